/*
 * Tests for the JSON file helpers: readjsonFile reads a file's text up to a size cap,
 * ReadJsonValue parses it into a Json::Value and gives null for anything unusable, and
 * StyledJsonText and WriteJsonFile produce JsonCpp's indented layout with CR LF line ends, written
 * atomically. MakeTimeStampName and KeepCorruptFile name damaged files and set them aside, and
 * TraceCapture checks the traces each step leaves.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/JsonFile.h"
#include "platform/Trace.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"

namespace warden {
namespace {

using test::ReadText;
using test::TempDir;
using test::WriteText;

TEST(JsonFile, ReadsWholeFileAndTracesTheOpenResult) {
    TempDir dir;
    WriteText(dir / "a.json", "{\"x\":1}");
    TraceCapture traces;
    EXPECT_EQ(readjsonFile(dir / "a.json"), "{\"x\":1}");
    // The number that ends the trace is the errno of the open: 0 when it worked, 2 for a missing
    // file.
    EXPECT_TRUE(traces.Contains("readjsonFile 错误吗：：0\n"));
    traces.Clear();
    EXPECT_EQ(readjsonFile(dir / "missing.json"), "");
    EXPECT_TRUE(traces.Contains("readjsonFile 错误吗：：2\n"));  // ENOENT
}

// What is not a regular file, or is larger than the cap, is refused at once:
// a FIFO without a writer would block a plain open, /dev/zero never ends.
TEST(JsonFile, ReadsOnlyRegularFilesUpToTheCap) {
    TempDir dir;
    // The cap passed to readjsonFile: exactly kCap bytes are read, while kCap + 1 is refused
    // whole.
    constexpr uintmax_t kCap = 1000;
    WriteText(dir / "cap.json", std::string(kCap, ' '));
    WriteText(dir / "over.json", std::string(kCap + 1, ' '));
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    // A link to /dev/zero is not a regular file and is refused, while the link to cap.json leads
    // to a regular file and is read.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    std::filesystem::create_symlink(dir / "cap.json", dir / "link.json");
    struct Case {
        const char* name;
        bool regular;
        bool read;
    };
    for (const Case& c : {Case{"fifo", false, false}, Case{"zero.json", false, false},
                          Case{"folder", false, false}, Case{"over.json", true, false},
                          Case{"cap.json", true, true}, Case{"link.json", true, true}}) {
        // A refused read gives an empty string, and FileReadable is true for regular files even
        // above the cap.
        EXPECT_EQ(readjsonFile(dir / c.name, kCap).size(), c.read ? kCap : 0u) << c.name;
        EXPECT_EQ(FileReadable(dir / c.name), c.regular) << c.name;
    }
}

TEST(JsonFile, UnusableFilesReadAsNull) {
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"empty.json", ""},
        {"broken.json", "{\"Device\": [ {\"LightInfo\": "},
        {"garbage.json", "\x01\x02\xff"},
        {"deep.json", nullptr},
    };
    for (const Case& c : cases) {
        // nullptr stands for 100000 opening brackets, nested deep and never closed.
        const std::string text = c.text ? c.text : std::string(100000, '[');
        WriteText(dir / c.name, text);
        EXPECT_TRUE(ReadJsonValue(dir / c.name).isNull()) << c.name;
    }
    // A missing file also reads as null.
    EXPECT_TRUE(ReadJsonValue(dir / "missing.json").isNull());
}

TEST(JsonFile, EmptyTextTracesThePath) {
    TempDir dir;
    TraceCapture traces;
    ReadJsonValue(dir / "nothing.json");
    EXPECT_TRUE(traces.Contains((dir / "nothing.json").string()));
}

TEST(JsonFile, WritesStyledSortedCrLfUtf8WithoutBom) {
    TempDir dir;
    Json::Value value;
    value["zeta"] = 1;
    value["alpha"] = "Grüße 配置";
    value["mid"]["b"] = Json::Value();
    value["mid"]["a"] = -5;
    // 0 is the success value of WriteJsonFile.
    EXPECT_EQ(WriteJsonFile(dir / "out.json", value), 0);

    const std::string text = ReadText(dir / "out.json");
    ASSERT_FALSE(text.empty());
    // No UTF-8 byte order mark is written, and the non-ASCII text appears as is rather than as
    // escapes.
    EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("Grüße 配置"), std::string::npos);
    // Member names are sorted at every level, nested objects included.
    EXPECT_LT(text.find("\"alpha\""), text.find("\"mid\""));
    EXPECT_LT(text.find("\"mid\""), text.find("\"zeta\""));
    EXPECT_LT(text.find("\"a\""), text.find("\"b\""));
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every newline in the file must be part of a CR LF pair.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_EQ(text[i - 1], '\r') << "bare LF at " << i;
        }
    }
    // Reading the file back gives a value equal to the one written.
    EXPECT_EQ(ReadJsonValue(dir / "out.json"), value);
}

TEST(JsonFile, ByteOrderMarkOfImportedFilesIsSkipped) {
    TempDir dir;
    // The three leading bytes are the UTF-8 byte order mark, which must not stop the object from
    // parsing.
    WriteText(dir / "bom.json", "\xEF\xBB\xBF{\"profilename\": \"x\"}");
    EXPECT_EQ(ReadJsonValue(dir / "bom.json")["profilename"].asString(), "x");
}

TEST(JsonFile, CommentsSurviveARoundTrip) {
    TempDir dir;
    WriteText(dir / "c.json", "{\n// kept\n\"a\": 1\n}");
    const Json::Value value = ReadJsonValue(dir / "c.json");
    // Comments parsed into the value are written back out with it.
    WriteJsonFile(dir / "c.json", value);
    EXPECT_NE(ReadText(dir / "c.json").find("// kept"), std::string::npos);
}

// The styled text is JsonCpp's own indented layout with comments kept and
// CR LF line ends: files written by earlier versions compare equal.
TEST(JsonFile, StyledTextMatchesJsonCppsStreamWriter) {
    // Three-space indentation, all comments kept and UTF-8 emitted unescaped: the settings the
    // styled text must match.
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["commentStyle"] = "All";
    builder["emitUTF8"] = true;
    const std::unique_ptr<Json::StreamWriter> writer(builder.newStreamWriter());
    const char* const kTexts[] = {
        "null",
        "0",
        "[]",
        "{}",
        "-9223372036854775808",
        "18446744073709551615",
        "[0.1, 1e300, -2.5, 3.0, 1e-7]",
        "[true, false, null, \"\", [], {}]",
        R"({"s": "quote\" back\\ \b\f\n\r\t \u0001\u001f \u007f Grüße 配置 /"})",
        R"({"a\u0000b": 1, "": 2, "Z": 3, "a": {"x": [1, [2, [3]], {"y": {}}]}})",
        "// before\n{\n// member\n\"a\": 1, // same line\n\"b\": [1, // one\n2]\n}\n// after",
        "{\"a\": [ /* inside */ 1, 2 /* after two */ ],\n/* block\n   more */ \"b\": {}}",
        "[\n// one\n// two\n1]",
    };
    std::vector<Json::Value> values;
    for (const char* text : kTexts) {
        ASSERT_TRUE(ParseJsonText(text, values.emplace_back())) << text;
    }
    // Assigning index 3 grows the array, leaving elements 0 to 2 null, so the writer's handling of
    // unset elements is compared too.
    Json::Value& sparse = values.emplace_back(Json::arrayValue);
    sparse[3] = "set";  // elements 0 to 2 were never set
    sparse[5]["a"] = 1;
    for (const Json::Value& value : values) {
        std::ostringstream expected;
        writer->write(value, &expected);
        std::string crlf;
        // The expected text is the writer's output plus a final newline, with each LF not already
        // after a CR turned into CR LF; "a\nb" becomes "a\r\nb\r\n".
        for (const char c : expected.str() + "\n") {
            if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf.push_back('\r');
            crlf.push_back(c);
        }
        EXPECT_EQ(StyledJsonText(value), crlf) << expected.str();
    }
}

TEST(JsonFile, FailingWriteKeepsOldFileAndStillReturnsZero) {
    TempDir dir;
    // Long enough that the temporary sibling's name exceeds NAME_MAX.
    const auto target = dir / std::string(250, 'p');
    WriteText(target, "{\"old\":true}");
    Json::Value value;
    value["new"] = true;
    TraceCapture traces;
    // Even a failed write returns 0; the failure shows only in the trace and in the old file left
    // as it was.
    EXPECT_EQ(WriteJsonFile(target, value), 0);
    EXPECT_TRUE(traces.Contains("WriteJsonFile failed"));
    EXPECT_EQ(ReadText(target), "{\"old\":true}");
}

TEST(JsonFile, TimeStampNamesHaveTheFormatAndNeverRepeat) {
    // Seven digit groups joined by underscores, of 4, 2, 2, 2, 2, 2 and 3 digits.
    const std::regex format(R"(\d{4}_\d{2}_\d{2}_\d{2}_\d{2}_\d{2}_\d{3})");
    std::set<std::string> seen;
    // Names must stay distinct across 5000 calls made in rapid succession.
    for (int i = 0; i < 5000; ++i) {
        const std::string name = MakeTimeStampName();
        ASSERT_TRUE(std::regex_match(name, format)) << name;
        ASSERT_TRUE(seen.insert(name).second) << "repeated " << name;
    }
}

TEST(JsonFile, KeepCorruptFileMovesItAside) {
    TempDir dir;
    WriteText(dir / "p.Json", "not json");
    const auto aside = KeepCorruptFile(dir / "p.Json");
    ASSERT_FALSE(aside.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "p.Json"));
    EXPECT_EQ(ReadText(aside), "not json");
    // The moved file's name starts with the original name followed by ".corrupt-".
    EXPECT_EQ(aside.filename().string().rfind("p.Json.corrupt-", 0), 0u);
}

}  // namespace
}  // namespace warden
