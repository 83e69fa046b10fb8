/*
 * Runs a scripted HTTP or HTTPS server on the loopback address in a background thread. The
 * constructor builds a TLS context from freshly made certificates, binds and listens, then starts
 * Run, which accepts one client at a time and hands it to Serve. Serve wraps the socket in a
 * Connection, parses one request with ReadRequest, records it under the mutex, asks the script for
 * an answer and writes it with Head, applying any scripted fault. A byte written to the wake pipe
 * ends both Run's wait for clients and a stalled answer's wait, which is how Stop ends the thread.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string_view>

#include "support/TestCertificates.h"

namespace warden::test {

// Owns the server context for the server's lifetime; each accepted TLS session is made from it.
struct LoopbackHttpServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() { SSL_CTX_free(context); }
};

namespace {

// One accepted connection, plain or TLS.
class Connection {
public:
    Connection(int fd, SSL* ssl) : m_fd(fd), m_ssl(ssl) {}
    ~Connection() {
        if (m_ssl != nullptr) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }
    long Read(char* data, size_t size) {
        if (m_ssl != nullptr) return SSL_read(m_ssl, data, static_cast<int>(size));
        return recv(m_fd, data, size, 0);
    }
    // Sends in pieces of at most 1 MiB because SSL_write takes an int length, looping over partial
    // sends and failing on the first error or closed peer; MSG_NOSIGNAL keeps a plain socket from
    // raising SIGPIPE.
    bool Write(std::string_view data) {
        while (!data.empty()) {
            const size_t piece = std::min<size_t>(data.size(), 1 << 20);
            const long sent = m_ssl != nullptr
                                  ? SSL_write(m_ssl, data.data(), static_cast<int>(piece))
                                  : send(m_fd, data.data(), piece, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data.remove_prefix(static_cast<size_t>(sent));
        }
        return true;
    }

private:
    int m_fd;
    SSL* m_ssl;
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Strips leading spaces and tabs and trailing spaces and carriage returns, so "  a \r" becomes
// "a".
std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// Reads one request; false when the client closed or sent nonsense.
bool ReadRequest(Connection& connection, ReceivedRequest& request) {
    // Reads until the blank line that ends the header, giving up on a closed or failing read or
    // once more than 1 MiB has arrived without it.
    std::string data;
    char buffer[16384];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        const long got = connection.Read(buffer, sizeof buffer);
        if (got <= 0 || data.size() > (1u << 20)) return false;
        data.append(buffer, static_cast<size_t>(got));
    }
    std::string_view head(data.data(), headerEnd);
    const size_t lineEnd = head.find("\r\n");
    const std::string_view first = head.substr(0, lineEnd);
    // The request line must hold two spaces: "GET /x HTTP/1.1" gives method "GET" and target "/x".
    const size_t space1 = first.find(' ');
    const size_t space2 = first.find(' ', space1 + 1);
    if (space1 == std::string_view::npos || space2 == std::string_view::npos) return false;
    request.method = std::string(first.substr(0, space1));
    request.target = std::string(first.substr(space1 + 1, space2 - space1 - 1));
    size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        const size_t end = std::min(head.find("\r\n", at), head.size());
        const std::string_view line = head.substr(at, end - at);
        const size_t colon = line.find(':');
        // Lines without a colon are skipped; a repeated header name keeps its last value.
        if (colon != std::string_view::npos) {
            request.headers[Lower(std::string(line.substr(0, colon)))] =
                Trim(line.substr(colon + 1));
        }
        at = end + 2;
    }
    // Body bytes that arrived with the header count toward Content-Length; without that header the
    // body is whatever came along and nothing more is read.
    request.body = data.substr(headerEnd + 4);
    const auto length = request.headers.find("content-length");
    const size_t wanted = length == request.headers.end() ? 0 : std::stoul(length->second);
    while (request.body.size() < wanted) {
        const long got = connection.Read(buffer, sizeof buffer);
        if (got <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(got));
    }
    return true;
}

// The reason phrase is always "Scripted". For Cut and Stall the length still names the whole body,
// so the client sees a short answer; NoLength leaves the end to the closing connection.
std::string Head(const ScriptedAnswer& answer) {
    std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\n";
    if (answer.fault != AnswerFault::NoLength) {
        head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    head += "Connection: close\r\n";
    for (const std::string& line : answer.headers) head += line + "\r\n";
    return head + "\r\n";
}

SSL_CTX* NewServerContext(const TestCertificates& certificates) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr) return nullptr;
    BIO* leaf =
        BIO_new_mem_buf(certificates.leafPem.data(), static_cast<int>(certificates.leafPem.size()));
    BIO* key =
        BIO_new_mem_buf(certificates.keyPem.data(), static_cast<int>(certificates.keyPem.size()));
    X509* cert = PEM_read_bio_X509(leaf, nullptr, nullptr, nullptr);
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key, nullptr, nullptr, nullptr);
    // The local certificate, key and buffers are freed on every path, and the context too on
    // failure, so the caller gets either a usable context or null.
    const bool ok = cert != nullptr && pkey != nullptr &&
                    SSL_CTX_use_certificate(context, cert) == 1 &&
                    SSL_CTX_use_PrivateKey(context, pkey) == 1;
    X509_free(cert);
    EVP_PKEY_free(pkey);
    BIO_free(leaf);
    BIO_free(key);
    if (!ok) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(AnswerScript script, LoopbackServerOptions options)
    : m_script(std::move(script)), m_options(std::move(options)) {
    // A client that hangs up mid-answer must not end the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // Any failure below returns with m_port still 0, which is what IsListening reports; the thread
    // starts only after every step succeeded.
    if (m_options.tls) {
        const TestCertificates certificates = MakeTestCertificates(m_options.certificateNames);
        m_tls = std::make_unique<Tls>();
        m_tls->context = NewServerContext(certificates);
        if (m_tls->context == nullptr) return;
        m_caFile = m_folder / "test-ca.pem";
        std::ofstream(m_caFile) << certificates.caPem;
    }
    if (pipe(m_wake) != 0) return;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads back the port actually bound.
    address.sin_port = htons(m_options.port);
    socklen_t length = sizeof address;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    for (int fd : {m_listen, m_wake[0], m_wake[1]}) {
        if (fd >= 0) close(fd);
    }
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return std::string(m_options.tls ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests() const {
    // Returns a copy so callers can inspect it while the server thread keeps appending.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackHttpServer::WaitUntilStalled() {
    std::unique_lock lock(m_mutex);
    // m_stalled is never cleared, so after the first stall every later call returns true at once.
    return m_stalledChanged.wait_for(lock, std::chrono::seconds(30), [this] { return m_stalled; });
}

void LoopbackHttpServer::Stop() {
    if (!m_thread.joinable()) return;
    const char byte = 1;
    // The byte is never read, so the wake pipe stays readable and any later poll on it also
    // returns at once.
    if (write(m_wake[1], &byte, 1) != 1) return;
    m_thread.join();
}

void LoopbackHttpServer::Run() {
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Clients are served one after another on this thread; a new one waits in the listen queue
        // of 16 until the current answer ends.
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) return;
        const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // A client that stops talking does not hold the server for ever.
        const timeval bound{10, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
        Serve(client);
        close(client);
    }
}

void LoopbackHttpServer::Serve(int client) {
    SSL* ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(m_tls->context);
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) != 1) {
            // The client refused the certificate: nothing more to say.
            SSL_free(ssl);
            ERR_clear_error();
            return;
        }
    }
    Connection connection(client, ssl);
    ReceivedRequest request;
    if (!ReadRequest(connection, request)) return;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the script runs, so Requests lists it even if writing the answer fails.
        m_requests.push_back(request);
    }
    const ScriptedAnswer answer = m_script(request);
    std::string_view body(answer.body);
    const bool partial = answer.fault == AnswerFault::Cut || answer.fault == AnswerFault::Stall;
    // Half of the body by integer division: a 9-byte body sends 4 bytes under a Content-Length of
    // 9.
    if (partial) body = body.substr(0, body.size() / 2);
    if (!connection.Write(Head(answer)) || !connection.Write(body)) return;
    // Sends 4096 'S' bytes beyond the announced length; a failure here is ignored.
    if (answer.fault == AnswerFault::Surplus) connection.Write(std::string(4096, 'S'));
    if (answer.fault != AnswerFault::Stall) return;
    {
        std::lock_guard lock(m_mutex);
        m_stalled = true;
    }
    m_stalledChanged.notify_all();
    // Silent until the client hangs up or the server stops.
    pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // Wakes when the client sends or hangs up, or when Stop writes to the wake pipe; the socket is
    // then closed by Run.
    poll(fds, 2, -1);
}

}  // namespace warden::test
