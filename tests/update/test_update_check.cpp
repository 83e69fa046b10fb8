/*
 * Runs CheckForUpdate against a loopback service that is reached through its own CA file and whose
 * answer each test scripts through m_answer. Tests check both the UpdateResult and the request the
 * server recorded: method, target, headers and form body. A parameterised suite feeds answers that
 * are unusable and expects an unread result with an empty name. Other tests cover an unreachable
 * service, the form encoding of UpdateRequestBody, and the order in which UpdateServerAddress
 * chooses an address.
 */
#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "update/UpdateCheck.h"
#include "update/UpdatePeer.h"
#include "update/UpdateProducts.h"

namespace warden {
namespace {

using test::AnswerFault;
using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ScriptedAnswer;

class UpdateCheck : public ::testing::Test {
protected:
    // Posts to the server's "/api/" base, and the request lands on "/api/updates", as the first
    // test shows.
    UpdateResult Check(const std::string& key, int localVersion, bool hex) {
        return CheckForUpdate(m_client, m_server.Url("/api/"), key, localVersion, hex);
    }

    // The default answer is newer than 0x0102, so tests that keep it see kUpdateNewer.
    ScriptedAnswer m_answer = test::Answer(200, R"({"name":"K42M","version":"0103"})");
    // The lambda reads m_answer only when a request arrives, so assigning m_answer between checks
    // changes what the next request gets. m_answer is declared first so it exists before the
    // server can answer.
    LoopbackHttpServer m_server{[this](const ReceivedRequest&) { return m_answer; }};
    // Declared after m_server because it needs the server's CA file. Members are built in
    // declaration order.
    HttpClient m_client{m_server.CaFile()};
};

TEST_F(UpdateCheck, DevicePostsItsKeyAndHexVersionToTheService) {
    // 0x0102 goes out as hex text without leading zeros, "102", and comes back in the result
    // padded as "V0102".
    const UpdateResult result = Check(ApplicationKey(kUpdateProducts[0], 0x0102), 0x0102, true);
    EXPECT_EQ(result.status, kUpdateNewer);
    EXPECT_EQ(result.localVersionText, "V0102");
    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/api/updates");
    EXPECT_EQ(request.headers.at("accept"), "application/prs.Tavix.v1+json");
    EXPECT_EQ(request.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers.at("user-agent"), "WinHTTP Client/1.0");
    // No terminating zero travels with the form, and the key is encoded.
    EXPECT_EQ(request.body, "app_key=TAVIX_1_K42M_VDL-K42%20Gaming%20mouse_1&version=102");
}

// Read as hex, "0102" equals the local 0x0102 and gives current, while "0103" is one above and
// gives newer.
TEST_F(UpdateCheck, DeviceVersionsCompareAsHex) {
    m_answer = test::Answer(200, R"({"name":"K42M","version":"0102"})");
    EXPECT_EQ(Check("k", 0x0102, true).status, kUpdateCurrent);
    m_answer = test::Answer(200, R"({"name":"K42M","version":"0103"})");
    EXPECT_EQ(Check("k", 0x0102, true).status, kUpdateNewer);
}

// The decimal 5 is sent as "5", and the version shown is version_name rather than the raw "12".
TEST_F(UpdateCheck, ApplicationSendsDecimalAndShowsTheVersionName) {
    m_answer = test::Answer(200, R"({"name":"AP","version":"12","version_name":"V0.1.2"})");
    const UpdateResult result = Check("TAVIX_0_ALL_x_1", 5, false);
    EXPECT_EQ(result.status, kUpdateNewer);
    EXPECT_EQ(result.serviceVersionText, "V0.1.2");
    EXPECT_EQ(result.localVersionText, "V5");
    EXPECT_EQ(m_server.Requests().at(0).body, "app_key=TAVIX_0_ALL_x_1&version=5");
}

// "é" is two UTF-8 bytes, each percent-encoded. '&', '=' and '+' are encoded so they cannot split
// or alter the form, and space becomes "%20". 0x1a goes out as "1a".
TEST(UpdateRequestBody, EncodesUtf8AndFormCharacters) {
    EXPECT_EQ(UpdateRequestBody("a&b=c+d é", 0x1a, true),
              "app_key=a%26b%3Dc%2Bd%20%C3%A9&version=1a");
}

// Answers that are no answer: the caller goes on to the next product.
struct CheckFault {
    const char* label;
    ScriptedAnswer answer;
};

// Reuses the UpdateCheck fixture, so each fault is served by the same scripted server. The
// parameter replaces m_answer before the check.
class UpdateCheckFault : public UpdateCheck, public ::testing::WithParamInterface<CheckFault> {};

TEST_P(UpdateCheckFault, GivesAnUnreadResult) {
    m_answer = GetParam().answer;
    const UpdateResult result = Check("k", 0x0102, true);
    EXPECT_EQ(result.status, kUpdateUnread);
    EXPECT_EQ(result.name, "");
}

// Faults that carry this otherwise newer body show that the status code or the transport alone
// causes the rejection.
const std::string kNewer = R"({"name":"K42M","version":"0103"})";

// Even a newer body fails when it is padded with 200 KiB of spaces, cut short, sent with a 500 or
// 404 status, or replaced by a redirect to plain http.
INSTANTIATE_TEST_SUITE_P(
    Faults, UpdateCheckFault,
    ::testing::Values(
        CheckFault{"NotJson", test::Answer(200, "<html>hello</html>")},
        CheckFault{"ServerError", test::Answer(500, kNewer)},
        CheckFault{"NotFound", test::Answer(404, kNewer)},
        CheckFault{"Over102400Bytes", test::Answer(200, kNewer + std::string(200 * 1024, ' '))},
        CheckFault{"Cut", test::Answer(200, kNewer + std::string(64, ' '), AnswerFault::Cut)},
        CheckFault{"RedirectToHttp",
                   test::Answer(302, "", AnswerFault::None, {"Location: http://127.0.0.1:1/"})}),
    [](const ::testing::TestParamInfo<CheckFault>& p) { return std::string(p.param.label); });

// The server is destroyed at the end of its block, so `url` names a closed port. Both that port
// and an empty address put kNoLinkServer in the name.
TEST(UpdateCheckNoService, UnreachableServiceIsNoLinkServer) {
    std::string url;
    {
        LoopbackHttpServer gone([](const ReceivedRequest&) { return test::Answer(200, ""); });
        url = gone.Url("/api/");
    }
    HttpClient client;
    EXPECT_EQ(CheckForUpdate(client, url, "k", 1, true).name, kNoLinkServer);
    EXPECT_EQ(CheckForUpdate(client, "", "k", 1, true).name, kNoLinkServer);
}

TEST(UpdateServerAddress, CommandLineThenSettingsElseNone) {
    test::TempDir folder;
    SettingsStore settings(folder / "settings.json");
    EXPECT_EQ(UpdateServerAddress(settings, ""), "");
    ASSERT_TRUE(settings.SetString("updateServer", "https://updates.example/api/"));
    EXPECT_EQ(UpdateServerAddress(settings, ""), "https://updates.example/api/");
    EXPECT_EQ(UpdateServerAddress(settings, "http://127.0.0.1:8642/api/"),
              "http://127.0.0.1:8642/api/");
    // Plain http off this machine is never asked.
    EXPECT_EQ(UpdateServerAddress(settings, "http://updates.example/api/"), "");
}

}  // namespace
}  // namespace warden
