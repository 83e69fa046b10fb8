/*
 * Tests HttpClient against a loopback HTTPS server that signs its certificate with a test
 * authority of its own. The tests cover certificate and host-name checks, the headers and form
 * body that are sent, which methods and addresses are allowed, and a cancel from another thread.
 * Request takes a method, a URL, a body and a callback that is given each piece of the answer
 * body. It returns an HttpResult whose outcome says how the request ended.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/WorkerThread.h"
#include "platform/http/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace warden {
namespace {

using test::AnswerFault;
using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ScriptedAnswer;

// Appends each body piece; the callback always returns true.
HttpResult Get(HttpClient& client, const std::string& url, std::string& body) {
    return client.Request("GET", url, {}, [&body](std::string_view piece, int64_t) {
        body.append(piece);
        return true;
    });
}

// Every request gets a 200 answer with the body "hello"; the options go to the server, for example
// the names on its certificate.
LoopbackHttpServer HelloServer(test::LoopbackServerOptions options = {}) {
    return LoopbackHttpServer(
        [](const ReceivedRequest&) {
            return ScriptedAnswer{200, "hello", {}, AnswerFault::None};
        },
        std::move(options));
}

TEST(HttpClientTls, AcceptsTheServerWithTheTestAuthority) {
    LoopbackHttpServer server = HelloServer();
    ASSERT_TRUE(server.IsListening());
    HttpClient client(server.CaFile());
    std::string body;
    const HttpResult result = Get(client, server.Url("/x"), body);
    EXPECT_EQ(result.outcome, HttpOutcome::Done) << result.error;
    EXPECT_EQ(result.status, 200);
    // 5 is the length of "hello".
    EXPECT_EQ(result.contentLength, 5);
    EXPECT_EQ(body, "hello");
}

TEST(HttpClientTls, RefusesTheServerWithoutTheTestAuthority) {
    LoopbackHttpServer server = HelloServer();
    HttpClient client;  // the system store does not know the test authority
    std::string body;
    EXPECT_EQ(Get(client, server.Url("/x"), body).outcome, HttpOutcome::NotConnected);
    EXPECT_TRUE(body.empty());
    // The connection fails during TLS setup, so the server recorded no request.
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClientTls, RefusesACertificateForAnotherName) {
    // The certificate is made for updates.example, but the URL names the loopback server, so the
    // name check must fail.
    LoopbackHttpServer server = HelloServer({.certificateNames = "DNS:updates.example"});
    HttpClient client(server.CaFile());
    std::string body;
    EXPECT_EQ(Get(client, server.Url("/x"), body).outcome, HttpOutcome::NotConnected);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpClient, SendsTheServiceHeadersAndAFormBody) {
    LoopbackHttpServer server = HelloServer();
    HttpClient client(server.CaFile());
    std::string body;
    // The lowercase "post" is accepted and sent as "POST".
    const HttpResult result = client.Request("post", server.Url("/api/updates"), "a=1&b=%20",
                                             [](std::string_view, int64_t) { return true; });
    ASSERT_EQ(result.outcome, HttpOutcome::Done) << result.error;
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/updates");
    EXPECT_EQ(request.body, "a=1&b=%20");
    EXPECT_EQ(request.headers.at("user-agent"), "WinHTTP Client/1.0");
    EXPECT_EQ(request.headers.at("accept"), "application/prs.Tavix.v1+json");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    // 9 bytes: "a=1" is 3, "&" is 1, "b=" is 2 and "%20" is 3.
    EXPECT_EQ(request.headers.at("content-length"), "9");
}

TEST(HttpClient, OnlyGetAndPostAreSent) {
    LoopbackHttpServer server = HelloServer();
    HttpClient client(server.CaFile());
    // The empty method and "GETX" are refused as well, and none of these reach the server: only
    // the later GET is recorded.
    for (const char* method : {"PUT", "HEAD", "", "GETX"}) {
        std::string body;
        EXPECT_EQ(client.Request(method, server.Url("/"), {}, {}).outcome, HttpOutcome::BadMethod)
            << method;
    }
    std::string body;
    EXPECT_EQ(Get(client, server.Url("/"), body).outcome, HttpOutcome::Done);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpClient, PlainHttpOnlyOnLoopback) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Plain http is allowed only for loopback hosts (any 127 address, localhost, [::1]), while
    // https may name any host; "127.evil.example" is a name, not an address, so it is refused.
    for (const Case& c :
         {Case{"https://updates.example/api/", true}, Case{"http://127.0.0.1:8642/api/", true},
          Case{"http://127.9.9.9/api/", true}, Case{"http://localhost/api/", true},
          Case{"http://[::1]:80/", true}, Case{"http://updates.example/api/", false},
          Case{"http://127.evil.example/", false}, Case{"http://10.0.0.1/", false},
          Case{"ftp://127.0.0.1/file", false}, Case{"file:///etc/passwd", false},
          Case{"not an address", false}}) {
        EXPECT_EQ(IsAllowedAddress(c.url), c.allowed) << c.url;
    }
    HttpClient client;
    // A refused address ends the request with BadAddress before any connection is made.
    EXPECT_EQ(client.Request("GET", "file:///etc/passwd", {}, {}).outcome, HttpOutcome::BadAddress);
}

TEST(HttpClient, CancelEndsAStalledTransferAndTheWorkerStops) {
    LoopbackHttpServer server([](const ReceivedRequest&) {
        // The server starts a 64 KiB answer and then stalls, so the transfer hangs until it is
        // cancelled.
        return ScriptedAnswer{200, std::string(64 * 1024, 'x'), {}, AnswerFault::Stall};
    });
    HttpClient client(server.CaFile());
    // Stop waits on a clock that never moves by itself: only the worker's
    // end can finish it, however slow the machine.
    ManualClock clock;
    ScopedClock scoped(clock);
    HttpResult result;
    WorkerThread worker;
    // The request runs on a worker so the test thread can call Cancel while it hangs.
    worker.Start(nullptr, [&](WorkerContext) {
        std::string body;
        result = Get(client, server.Url("/stall"), body);
    });
    ASSERT_TRUE(server.WaitUntilStalled());
    client.Cancel();
    // Stop must end with Ended within the 1000 bound, and on the manual clock only the worker's
    // own end can give that.
    EXPECT_EQ(worker.Stop(1000), StopOutcome::Ended);
    EXPECT_EQ(result.outcome, HttpOutcome::Cancelled);
    std::string body;
    // The cancel stays in force: a later request on the same client also ends as Cancelled.
    EXPECT_EQ(Get(client, server.Url("/after"), body).outcome, HttpOutcome::Cancelled);
}

}  // namespace
}  // namespace warden
