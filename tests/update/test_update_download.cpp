/*
 * Tests Download, which fetches a URL into a folder under a given name, checks an optional SHA-256
 * and reports progress in percent. A loopback server serves a fixed payload, can play scripted
 * faulty answers, and chains redirects through "/r/N". The fault suite requires each failure to
 * leave neither the file nor its ".part" and a later retry with a new client to succeed. Other
 * tests cover surplus bytes, a full disk simulated by a file size limit, keeping an earlier file
 * after a failed retry, the cache folder, and the sanitising of file names.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"
#include "update/Sha256.h"
#include "update/UpdateDownload.h"
#include "update/UpdatePeer.h"

namespace warden {
namespace {

using test::AnswerFault;
using test::LoopbackHttpServer;
using test::ReceivedRequest;
using test::ScriptedAnswer;

// Byte i is i * 31 + 7 cut to a char, so the content is non-constant yet the same on every run.
std::string Payload(size_t size) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(i * 31 + 7);
    return data;
}

std::string DigestOf(const std::string& data) {
    Sha256 hash;
    hash.Update(data);
    return hash.FinishHex();
}

// 64 KiB plus 5 bytes, so the payload is not a multiple of 1024.
const std::string kFile = Payload(64 * 1024 + 5);

// Serves kFile at "/file.bin" unless the script says otherwise; "/r/N"
// redirects N more times before reaching it.
class UpdateDownload : public ::testing::Test {
protected:
    // "/r/3" sends the client to "/r/2", then "/r/1", then "/file.bin", which is N redirects in
    // all, each one to this same server.
    ScriptedAnswer Serve(const ReceivedRequest& request) {
        if (request.target.rfind("/r/", 0) == 0) {
            const int left = std::stoi(request.target.substr(3));
            const std::string next = left > 1 ? "/r/" + std::to_string(left - 1) : "/file.bin";
            return test::Answer(302, "", AnswerFault::None, {"Location: " + m_server.Url(next)});
        }
        // Counts how many coming "/file.bin" requests get m_answer. Redirect hops return earlier
        // and use none of it. It is atomic because the server thread decrements it while the test
        // sets it.
        if (m_scripted > 0) {
            --m_scripted;
            return m_answer;
        }
        return test::Answer(200, kFile);
    }

    // Clears the progress list so it holds only this call's reports. The file is always saved as
    // "K42M.bin".
    DownloadResult Fetch(const std::string& url, const std::string& sha256 = {}) {
        m_percents.clear();
        return Download(m_client, url, m_folder.Path(), "K42M.bin", sha256,
                        [this](int percent) { m_percents.push_back(percent); });
    }

    // Both the final name and its ".part" must be absent.
    bool NothingLeft() const {
        return !std::filesystem::exists(m_folder / "K42M.bin") &&
               !std::filesystem::exists(m_folder / "K42M.bin.part");
    }

    test::TempDir m_folder;
    std::atomic<int> m_scripted{0};
    ScriptedAnswer m_answer;
    std::vector<int> m_percents;
    LoopbackHttpServer m_server{[this](const ReceivedRequest& r) { return Serve(r); }};
    HttpClient m_client{m_server.CaFile()};
};

TEST_F(UpdateDownload, WholeFileTakesItsNameWithMode0644AndProgress) {
    const DownloadResult result = Fetch(m_server.Url("/file.bin"), DigestOf(kFile));
    ASSERT_TRUE(result.downloaded) << result.error;
    EXPECT_EQ(result.file, m_folder / "K42M.bin");
    std::string content;
    ASSERT_TRUE(ReadWholeFile(result.file, content));
    EXPECT_EQ(content, kFile);
    struct stat info {};
    ASSERT_EQ(stat(result.file.c_str(), &info), 0);
    // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, so only plain
    // 0644 passes.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "K42M.bin.part"));
    ASSERT_FALSE(m_percents.empty());
    EXPECT_TRUE(std::is_sorted(m_percents.begin(), m_percents.end()));
    // Sorted with no equal neighbours means every reported percent is above the one before it.
    EXPECT_EQ(std::adjacent_find(m_percents.begin(), m_percents.end()), m_percents.end());
    EXPECT_EQ(m_percents.back(), 100);
    EXPECT_EQ(m_server.Requests().at(0).method, "GET");
}

TEST_F(UpdateDownload, FiveRedirectsOverHttpsAreFollowed) {
    EXPECT_TRUE(Fetch(m_server.Url("/r/5")).downloaded);
}

struct DownloadFault {
    const char* label;
    ScriptedAnswer answer;
    std::string sha256;
    std::string path;  // empty: the scripted "/file.bin"; "/...": on the server
};

void PrintTo(const DownloadFault& c, std::ostream* os) {
    *os << c.label;
}

class UpdateDownloadFault : public UpdateDownload,
                            public ::testing::WithParamInterface<DownloadFault> {};

// m_scripted is 1, so only the first "/file.bin" request gets the faulty answer. Cases with their
// own path never reach "/file.bin" at all.
TEST_P(UpdateDownloadFault, FailsLeavesNothingAndARetryWorks) {
    const DownloadFault& c = GetParam();
    m_answer = c.answer;
    m_scripted = 1;
    // An empty path uses the scripted "/file.bin", a leading '/' is a path on this server, and
    // anything else is used as the whole URL.
    const std::string url = c.path.empty()          ? m_server.Url("/file.bin")
                            : c.path.front() == '/' ? m_server.Url(c.path)
                                                    : c.path;
    // For a stall, a second thread waits until the server hangs and then cancels the client, which
    // is what lets Fetch return. The thread is joined before the checks.
    std::thread canceller;
    if (c.answer.fault == AnswerFault::Stall) {
        canceller = std::thread([this] {
            if (m_server.WaitUntilStalled()) m_client.Cancel();
        });
    }
    const DownloadResult failed = Fetch(url, c.sha256);
    if (canceller.joinable()) canceller.join();
    EXPECT_FALSE(failed.downloaded);
    EXPECT_FALSE(failed.error.empty());
    EXPECT_TRUE(NothingLeft());
    // A retry of the same item with a sound answer goes through.
    m_scripted = 0;
    // A new client keeps the retry apart from anything Cancel did to m_client in the stall case.
    HttpClient fresh(m_server.CaFile());
    const DownloadResult retry =
        Download(fresh, m_server.Url("/file.bin"), m_folder.Path(), "K42M.bin", {}, {});
    EXPECT_TRUE(retry.downloaded) << retry.error;
}

// Has a digest's length, unlike "not a digest" in the malformed case.
const std::string kWrongDigest(64, '0');

INSTANTIATE_TEST_SUITE_P(
    Faults, UpdateDownloadFault,
    ::testing::Values(
        DownloadFault{"ServerError", test::Answer(500, kFile), {}, {}},
        DownloadFault{"Cut", test::Answer(200, kFile, AnswerFault::Cut), {}, {}},
        DownloadFault{"StallCancelled", test::Answer(200, kFile, AnswerFault::Stall), {}, {}},
        DownloadFault{"NoLength", test::Answer(200, kFile, AnswerFault::NoLength), {}, {}},
        DownloadFault{"EmptyFile", test::Answer(200, ""), {}, {}},
        DownloadFault{"BadSha256", test::Answer(200, kFile), kWrongDigest, {}},
        DownloadFault{"MalformedSha256", test::Answer(200, kFile), "not a digest", {}},
        DownloadFault{
            "RedirectToHttp",
            test::Answer(302, "", AnswerFault::None, {"Location: http://127.0.0.1:1/file.bin"}),
            {},
            {}},
        DownloadFault{"SixRedirects", test::Answer(200, kFile), {}, "/r/6"},
        DownloadFault{"FileAddress", test::Answer(200, kFile), {}, "file:///etc/passwd"},
        DownloadFault{"FtpAddress", test::Answer(200, kFile), {}, "ftp://127.0.0.1/f.bin"},
        DownloadFault{
            "HttpOffLoopback", test::Answer(200, kFile), {}, "http://updates.example/f.bin"}),
    [](const ::testing::TestParamInfo<DownloadFault>& p) { return std::string(p.param.label); });

// Six requests are the first one plus five followed redirects. The sixth redirect answer is not
// followed, so "/file.bin" is never asked.
TEST_F(UpdateDownload, SixRedirectsStopAtTheFifth) {
    EXPECT_FALSE(Fetch(m_server.Url("/r/6")).downloaded);
    EXPECT_EQ(m_server.Requests().size(), 6u);
    EXPECT_TRUE(NothingLeft());
}

// The server sends more bytes than its length says, and the file still ends at kFile's size, with
// the digest matching.
TEST_F(UpdateDownload, SurplusBytesAfterTheLengthAreNotPartOfTheFile) {
    m_answer = test::Answer(200, kFile, AnswerFault::Surplus);
    m_scripted = 1;
    const DownloadResult result = Fetch(m_server.Url("/file.bin"), DigestOf(kFile));
    ASSERT_TRUE(result.downloaded) << result.error;
    EXPECT_EQ(std::filesystem::file_size(result.file), kFile.size());
}

TEST_F(UpdateDownload, DiskFullFailsAndLeavesNoPart) {
    // A file size limit stands in for a full disk: writes past it fail.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns the
    // oversized write into a failed write.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const DownloadResult result = Fetch(m_server.Url("/file.bin"));
    // The limit and handler are restored before any assertion, so the final Fetch can write the
    // whole file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result.downloaded);
    EXPECT_TRUE(NothingLeft());
    EXPECT_TRUE(Fetch(m_server.Url("/file.bin")).downloaded);
}

// A cut second download must not replace the earlier complete "K42M.bin", whose size stays at
// kFile's.
TEST_F(UpdateDownload, AFailedRetryKeepsTheEarlierWholeFile) {
    ASSERT_TRUE(Fetch(m_server.Url("/file.bin")).downloaded);
    m_answer = test::Answer(200, kFile, AnswerFault::Cut);
    m_scripted = 1;
    EXPECT_FALSE(Fetch(m_server.Url("/file.bin")).downloaded);
    EXPECT_EQ(std::filesystem::file_size(m_folder / "K42M.bin"), kFile.size());
}

// With XDG_CACHE_HOME pointed at a temporary folder, the data folder is created beneath it under
// fixed subfolder names.
TEST(UpdateDataFolder, IsMadeInTheUsersCache) {
    test::TempDir cache;
    test::ScopedEnv env("XDG_CACHE_HOME", cache.Path().string());
    const std::filesystem::path folder = UpdateDataFolder();
    EXPECT_EQ(folder, cache / "VDL-K42 WARDEN" / "UpdateData");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Traced from the cases: '/', '\\', newline and spaces become '_', leading dots go
// ("../../etc/passwd" gives "_.._etc_passwd"), and nothing left falls back to "update". The
// extension is the URL's last suffix with the query dropped (".gz", ".exe"), and none is added
// when it holds other characters ("b!n") or is absent.
TEST(DownloadFileName, ComesFromTheNameSanitised) {
    struct Case {
        const char* name;
        const char* url;
        const char* file;
    };
    for (const Case& c :
         {Case{"K42M", "https://x/fw/K42M_v103.bin", "K42M.bin"},
          Case{"../../etc/passwd", "https://x/a", "_.._etc_passwd"},
          Case{"VDL-K42 Gaming mouse", "https://x/setup.exe?x=1", "VDL-K42_Gaming_mouse.exe"},
          Case{"", "https://x/f.tar.gz", "update.gz"}, Case{"...", "https://x/f", "update"},
          Case{"a/b\\c\n", "https://x/f.b!n", "a_b_c_"}}) {
        EXPECT_EQ(DownloadFileName(c.name, c.url), c.file) << c.name;
    }
    // A 300-character name is cut to 100 characters.
    EXPECT_EQ(DownloadFileName(std::string(300, 'a'), "https://x/f").size(), 100u);
}

}  // namespace
}  // namespace warden
