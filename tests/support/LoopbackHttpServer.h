#pragma once
// The update service's test peer: an HTTP(S) server on 127.0.0.1 that answers
// each request as a script says, faults included. Its certificate authority
// and server certificate are made when it starts; the authority's PEM file is
// what a client under test trusts. One connection at a time, each closed
// after its answer.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace warden::test {

enum class AnswerFault {
    None,
    Cut,       // Content-Length of the whole body, half of it sent, then closed
    Stall,     // Content-Length of the whole body, half of it sent, then silence
    NoLength,  // no Content-Length: the body ends when the connection closes
    Surplus,   // more bytes after the body than Content-Length announced
};

struct ScriptedAnswer {
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines ("Location: ...")
    AnswerFault fault = AnswerFault::None;
};

struct ReceivedRequest {
    std::string method;
    std::string target;                          // path and query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

using AnswerScript = std::function<ScriptedAnswer(const ReceivedRequest&)>;

struct LoopbackServerOptions {
    bool tls = true;
    // Names the server certificate is valid for.
    std::string certificateNames = "IP:127.0.0.1,DNS:localhost";
    uint16_t port = 0;  // 0: any free port
};

class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(AnswerScript script, LoopbackServerOptions options = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False when the socket, the certificates or TLS could not be set up.
    bool IsListening() const { return m_port != 0; }
    uint16_t Port() const { return m_port; }
    // "https://127.0.0.1:PORT" (or http) followed by `path`.
    std::string Url(const std::string& path) const;
    // The authority's certificate (PEM); empty without TLS.
    const std::filesystem::path& CaFile() const { return m_caFile; }

    std::vector<ReceivedRequest> Requests() const;
    // Blocks until an answer with AnswerFault::Stall has sent its first half
    // (false when none did within a generous safety bound).
    bool WaitUntilStalled();
    // Ends a stall, closes the socket and joins the thread. Idempotent.
    void Stop();

private:
    struct Tls;
    void Run();
    void Serve(int client);

    AnswerScript m_script;
    LoopbackServerOptions m_options;
    TempDir m_folder;
    std::filesystem::path m_caFile;
    std::unique_ptr<Tls> m_tls;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stalledChanged;
    bool m_stalled = false;
    std::vector<ReceivedRequest> m_requests;
    std::thread m_thread;
};

}  // namespace warden::test
