/*
 * Runs an HTTP GET or POST through libcurl. Request checks the method and the address, then sets
 * up an easy handle inside a multi handle and drives it with perform and poll, so that Cancel on
 * another thread can wake the wait. The body goes piece by piece to the caller's sink through
 * OnBody, which also marks whether a bad status or a refusal stopped the transfer. OutcomeOf then
 * turns curl's code and those marks into an HttpOutcome. Only https, or http to a loopback host,
 * is allowed, and redirects may lead only to https.
 */
#include "platform/http/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/Trace.h"

namespace warden {
namespace {

// Case-insensitive for ASCII; strings of different length are never equal, because std::equal with
// four iterators compares lengths.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Loopback means "localhost" in any case, "[::1]" exactly, or a dotted IPv4 address whose first
// octet is 127, for example 127.0.0.2. A name that only resolves to loopback does not count.
bool IsLoopbackHost(const std::string& host) {
    if (EqualsNoCase(host, "localhost") || host == "[::1]") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Gives an empty string for a part the URL lacks or a failed get, so the callers' comparisons
// simply fail.
std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
    std::string out(text);
    curl_free(text);
    return out;
}

bool IsSuccess(long status) {
    return status >= 200 && status <= 299;
}

// What the write callback saw; read after the transfer.
struct Transfer {
    CURL* easy = nullptr;
    const HttpBodySink* sink = nullptr;
    HttpResult* result = nullptr;
    // Set by OnBody when it stopped the transfer, so that OutcomeOf can tell its own abort from a
    // network failure.
    bool badStatus = false;
    bool refused = false;
};

// curl calls this for each received piece; returning anything other than bytes makes curl fail the
// transfer.
size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto& transfer = *static_cast<Transfer*>(context);
    const size_t bytes = size * count;
    long status = 0;
    // Read for every piece, because following a redirect changes the status between responses.
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // The body of a redirect being followed is nobody's.
    if (status >= 300 && status <= 399) return bytes;
    if (!IsSuccess(status)) {
        transfer.badStatus = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // The length is -1 when the server sent none, and the sink gets it as it is.
    curl_off_t length = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const HttpBodySink& sink = *transfer.sink;
    if (sink && !sink(std::string_view(data, bytes), static_cast<int64_t>(length))) {
        transfer.refused = true;
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.result->bodyBytes += bytes;
    return bytes;
}

void SetOptions(CURL* easy, const std::string& url, bool post, std::string_view body,
                const std::filesystem::path& caFile, curl_slist* headers, Transfer& transfer,
                char* errorBuffer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps curl from using signals for its time-outs, which matters in a program with other
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The first request may be http to loopback, but a redirect can lead only to https, so the
    // loopback exception never reaches other hosts.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, HttpClient::kUserAgent);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, HttpClient::kConnectTimeoutMs);
    // Together with LOW_SPEED_TIME, a transfer slower than 1 byte per second for
    // kNoProgressTimeoutS seconds is ended; no overall time limit is set.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, HttpClient::kNoProgressTimeoutS);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A test CA file replaces the default store, and CAPATH is cleared so that only that file's
    // authorities verify the peer.
    if (!caFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // POSTFIELDS keeps a pointer to body rather than a copy; the transfer ends inside Request,
        // so the caller's body outlives it.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    // Fewer, larger pieces: a download's file writes and hashing run per piece.
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
}

// The marks from OnBody come first, because they explain the write error that curl reports.
HttpOutcome OutcomeOf(CURLcode code, const Transfer& transfer, long status) {
    // A finished transfer with a non-2xx status is reported here, for example when the error
    // response had no body, so OnBody never marked it.
    if (code == CURLE_OK) return IsSuccess(status) ? HttpOutcome::Done : HttpOutcome::BadStatus;
    if (transfer.badStatus) return HttpOutcome::BadStatus;
    if (transfer.refused) return HttpOutcome::Refused;
    // No answer at all: the request never reached a server that spoke.
    return status == 0 ? HttpOutcome::NotConnected : HttpOutcome::Failed;
}

}  // namespace

// Parses with curl's URL API, and an unparsable URL is refused. Only a scheme of https, or http
// with a loopback host, passes.
bool IsAllowedAddress(const std::string& url) {
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    const std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    if (EqualsNoCase(scheme, "https")) return true;
    return EqualsNoCase(scheme, "http") && IsLoopbackHost(UrlPart(parsed.get(), CURLUPART_HOST));
}

bool InitHttpGlobal() {
    return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

HttpClient::HttpClient(std::filesystem::path testCaFile) : m_testCaFile(std::move(testCaFile)) {}

// The flag is set before the lock, so a Request that has not yet published its multi handle sees
// it in its loop condition. A Request already waiting is woken through curl_multi_wakeup under the
// mutex that guards m_runningMulti. Nothing in this file clears the flag, so each later Request
// returns Cancelled at once.
void HttpClient::Cancel() {
    m_cancelled.store(true);
    std::lock_guard lock(m_mutex);
    if (m_runningMulti != nullptr) curl_multi_wakeup(static_cast<CURLM*>(m_runningMulti));
}

HttpResult HttpClient::Request(std::string_view method, const std::string& url,
                               std::string_view body, const HttpBodySink& sink) {
    HttpResult result;
    // Method names match in any case, so "post" and "Get" both pass.
    const bool post = EqualsNoCase(method, "POST");
    if (!post && !EqualsNoCase(method, "GET")) {
        result.outcome = HttpOutcome::BadMethod;
        return result;
    }
    if (!IsAllowedAddress(url)) {
        result.outcome = HttpOutcome::BadAddress;
        result.error = "not https, nor http on loopback";
        return result;
    }
    if (m_cancelled.load()) {
        result.outcome = HttpOutcome::Cancelled;
        return result;
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                &curl_multi_cleanup);
    // A null from any append leaves headers empty, which is reported below as out of memory.
    curl_slist* list = curl_slist_append(nullptr, (std::string("Accept: ") + kAccept).c_str());
    if (list != nullptr && post) {
        list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
    }
    // The body goes with the request, not after a "100 Continue" round trip.
    if (list != nullptr) list = curl_slist_append(list, "Expect:");
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    if (!easy || !multi || !headers) {
        result.error = "out of memory";
        return result;
    }
    // OnBody writes into result through this struct while the transfer runs.
    Transfer transfer{easy.get(), &sink, &result};
    // errorBuffer lives on this frame; every curl call on easy happens before Request returns.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    SetOptions(easy.get(), url, post, body, m_testCaFile, headers.get(), transfer, errorBuffer);
    curl_multi_add_handle(multi.get(), easy.get());
    {
        std::lock_guard lock(m_mutex);
        m_runningMulti = multi.get();
    }
    // Starts at 1 so that the loop runs at least once.
    int running = 1;
    while (running != 0 && !m_cancelled.load()) {
        // Leaves when perform fails or reports no transfer left; the cancel flag is checked again
        // on each round.
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK || running == 0) break;
        // Woken by the socket, curl's own time-outs or Cancel().
        curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
    }
    {
        std::lock_guard lock(m_mutex);
        m_runningMulti = nullptr;
    }
    // Stays "aborted by callback" when no DONE message arrives, as when a cancel broke the loop.
    CURLcode code = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    // Read even after a failure: a status of 0 then means no response arrived, which OutcomeOf
    // relies on.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    curl_off_t length = -1;
    curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    result.contentLength = static_cast<int64_t>(length);
    curl_multi_remove_handle(multi.get(), easy.get());
    // Cancelled is reported only while the transfer was still running; one that finished before
    // the cancel keeps its own result.
    if (running != 0 && m_cancelled.load()) {
        result.outcome = HttpOutcome::Cancelled;
        result.error = "cancelled";
        return result;
    }
    result.outcome = OutcomeOf(code, transfer, result.status);
    if (result.outcome == HttpOutcome::BadStatus) {
        result.error = "answered with status " + std::to_string(result.status);
    } else if (result.outcome == HttpOutcome::Refused) {
        result.error = "the body was refused";
    } else if (result.outcome != HttpOutcome::Done) {
        // curl's detailed text from the error buffer is preferred over the generic text of the
        // code.
        result.error = errorBuffer[0] != 0 ? errorBuffer : curl_easy_strerror(code);
    }
    // Every outcome other than Done that gets this far is traced with the method, URL and status.
    if (result.outcome != HttpOutcome::Done) {
        Trace("HTTP %s %s: %s (status %ld)\n", post ? "POST" : "GET", url.c_str(),
              result.error.c_str(), result.status);
    }
    return result;
}

}  // namespace warden
