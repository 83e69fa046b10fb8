/*
 * Table-driven checks of ReadUpdateAnswer, which turns a service body, a local version and a hex
 * flag into an UpdateResult. Each case names its expected status, name and service version text.
 * Status 1 is the one the member tests below call kUpdateNewer, 7 comes from a version that is not
 * newer, and 0 marks a rejected body, which also leaves name and text empty. The two member tests
 * then check path, device id and digest, including members of the wrong type.
 */
#include <gtest/gtest.h>

#include "update/UpdateAnswer.h"

namespace warden {
namespace {

struct AnswerCase {
    const char* label;
    const char* body;
    int localVersion;
    bool hex;
    int status;
    const char* name;
    const char* serviceVersionText;
};

// Lets gtest print only the label for a failing case instead of the struct's raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.label;
}

class UpdateAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(UpdateAnswer, GivesItsDefinedResult) {
    const AnswerCase& c = GetParam();
    const UpdateResult result = ReadUpdateAnswer(c.body, c.localVersion, c.hex);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.name, c.name);
    EXPECT_EQ(result.serviceVersionText, c.serviceVersionText);
    // Every hex case uses 0x0102 and every decimal case uses 5, so one expectation covers all of
    // them: "V0102" or "V5".
    EXPECT_EQ(result.localVersionText, c.hex ? "V0102" : "V5");
}

const char* const kDevice0103 =
    R"({"name":"K42M","version":"0103","version_name":"V1.3","device_id":1,"path":"https://x/f.bin"})";

// Device versions read as hex, so "01a0" is above 0x0102 and newer. Application versions read as
// decimal, so "1f" is rejected and "4" is below 5. A missing version counts as 0. "10000" is too
// wide for a device, and "2147483648" is one past the largest int.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateAnswer,
    ::testing::Values(
        AnswerCase{"DeviceNewer", kDevice0103, 0x0102, true, 1, "K42M", "V0103"},
        AnswerCase{"DeviceSame", R"({"name":"K42M","version":"0102"})", 0x0102, true, 7, "K42M",
                   "V0102"},
        AnswerCase{"DeviceHexDigits", R"({"name":"K42M","version":"01a0"})", 0x0102, true, 1,
                   "K42M", "V01a0"},
        AnswerCase{"ApplicationNewerShowsVersionName",
                   R"({"name":"AP","version":"12","version_name":"V1.2"})", 5, false, 1, "AP",
                   "V1.2"},
        AnswerCase{"ApplicationDecimalNotHex", R"({"name":"AP","version":"4"})", 5, false, 7, "AP",
                   ""},
        AnswerCase{"MissingVersionReadsAsZero", R"({"name":"AP"})", 5, false, 7, "AP", ""},
        AnswerCase{"NotJson", "<html>502</html>", 5, false, 0, "", ""},
        AnswerCase{"NotAnObject", R"(["name"])", 5, false, 0, "", ""},
        AnswerCase{"NoName", R"({"version":"12"})", 5, false, 0, "", ""},
        AnswerCase{"NameNotAString", R"({"name":3,"version":"12"})", 5, false, 0, "", ""},
        AnswerCase{"VersionNotAString", R"({"name":"AP","version":12})", 5, false, 0, "", ""},
        AnswerCase{"VersionNotDigits", R"({"name":"AP","version":"1.2"})", 5, false, 0, "", ""},
        AnswerCase{"HexLettersInADecimalVersion", R"({"name":"AP","version":"1f"})", 5, false, 0,
                   "", ""},
        AnswerCase{"VersionTooBigForAnInt", R"({"name":"AP","version":"2147483648"})", 5, false, 0,
                   "", ""},
        AnswerCase{"DeviceVersionOver16Bits", R"({"name":"K42M","version":"10000"})", 0x0102, true,
                   0, "", ""},
        AnswerCase{"EmptyVersion", R"({"name":"K42M","version":""})", 0x0102, true, 0, "", ""}),
    [](const ::testing::TestParamInfo<AnswerCase>& p) { return std::string(p.param.label); });

// Only name and version must be strings. Other members of the wrong type read as empty or zero,
// and the answer still counts as newer.
TEST(UpdateAnswerMembers, WrongTypesReadAsEmpty) {
    const UpdateResult result = ReadUpdateAnswer(
        R"({"name":"K42M","version":"0103","path":7,"version_name":[],"device_id":"1","sha256":{}})",
        0x0102, true);
    EXPECT_EQ(result.status, kUpdateNewer);
    EXPECT_EQ(result.path, "");
    EXPECT_EQ(result.versionName, "");
    EXPECT_EQ(result.deviceId, 0);
    EXPECT_EQ(result.sha256, "");
}

// "ab" is kept as given, so this reader does not check the digest's length.
TEST(UpdateAnswerMembers, KeepsPathDeviceIdAndDigest) {
    const UpdateResult result = ReadUpdateAnswer(
        R"({"name":"K42M","version":"0103","path":"https://x/f.bin","device_id":1,"sha256":"ab"})",
        0x0102, true);
    EXPECT_EQ(result.path, "https://x/f.bin");
    EXPECT_EQ(result.deviceId, 1);
    EXPECT_EQ(result.sha256, "ab");
}

}  // namespace
}  // namespace warden
