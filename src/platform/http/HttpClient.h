#pragma once
// The HTTP client of the update service, on libcurl. Each request has its own
// handles and settings, so clients on several threads share nothing. TLS
// certificates are always verified; only https is spoken off this machine.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace warden {

enum class HttpOutcome {
    Done,          // a 2xx answer, its body delivered whole
    BadMethod,     // neither "GET" nor "POST"
    BadAddress,    // not an http(s) address, or plain http off loopback
    NotConnected,  // nothing was sent: no name, no route, refused, TLS refused
    BadStatus,     // the answer was not 2xx; its body was not delivered
    Failed,        // the transfer broke after it began (cut, stalled, bad redirect)
    Refused,       // the body sink said stop (too large, disk full)
    Cancelled,     // Cancel() ended it
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::NotConnected;
    long status = 0;             // the final answer's status; 0 when none came
    int64_t contentLength = -1;  // its Content-Length; -1 when it gave none
    uint64_t bodyBytes = 0;      // bytes handed to the sink
    std::string error;           // why, for traces; empty on Done
};

// Receives the body in pieces. `contentLength` is that of the answer (-1 when
// unknown). Returning false ends the transfer with HttpOutcome::Refused.
using HttpBodySink = std::function<bool(std::string_view piece, int64_t contentLength)>;

class HttpClient {
public:
    static constexpr const char* kUserAgent = "WinHTTP Client/1.0";
    static constexpr const char* kAccept = "application/prs.Tavix.v1+json";
    static constexpr long kConnectTimeoutMs = 60000;  // name lookup included
    static constexpr long kNoProgressTimeoutS = 30;   // no byte for this long ends it
    static constexpr long kMaxRedirects = 5;

    // Certificates are checked against the system store. `testCaFile` (tests
    // only) names a PEM file that replaces it.
    explicit HttpClient(std::filesystem::path testCaFile = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends `method` ("GET" or "POST", any case) to `url`; a POST carries
    // `body` as a form. Redirects are followed to https addresses only, at
    // most kMaxRedirects. Proxies come from the environment (https_proxy,
    // no_proxy, ...). Only a 2xx answer's body reaches `sink` (empty: the
    // body is dropped).
    HttpResult Request(std::string_view method, const std::string& url, std::string_view body,
                       const HttpBodySink& sink);

    // Ends the running request within one wake-up (it returns Cancelled), and
    // makes every later one return Cancelled at once. Any thread.
    void Cancel();
    bool IsCancelled() const { return m_cancelled.load(); }

private:
    const std::filesystem::path m_testCaFile;
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    void* m_runningMulti = nullptr;  // CURLM* of the running request, under m_mutex
};

// True for "http"/"https" addresses that this client may ask: https anywhere,
// http only on loopback (127.0.0.0/8, ::1, localhost).
bool IsAllowedAddress(const std::string& url);

// Once per process, before any thread starts: libcurl's global set-up.
bool InitHttpGlobal();

}  // namespace warden
