/*
 * Tests reading and writing the macro files of a device folder: ParseMacroList, ParseMacroEvents,
 * MacroFilePath, and the save, queue and load functions. The fixture tests use MacroFolder, under
 * the name MacroFiles, for a temporary folder with list and file helpers. They check that bad
 * input yields empty results without errors escaping the folder.
 */
#include <gtest/gtest.h>

#include "MacroFolder.h"
#include "macros/MacroFiles.h"
#include "platform/QueuedFileWriter.h"

namespace warden {
namespace {

using MacroFiles = test::MacroFolder;

// A non-object entry becomes an empty entry in its place, and a non-string Guid becomes "" while
// the name is kept. The list therefore stays as long as the array.
TEST(ParseMacroList, WrongTypedEntriesKeepTheirPosition) {
    std::vector<MacroListEntry> list;
    ASSERT_TRUE(ParseMacroList(
        R"({"MacroInfo":[{"Guid":"a","MacroName":"one"},7,{"Guid":3,"MacroName":"three"},null]})",
        list));
    const std::vector<MacroListEntry> expected{{"a", "one"}, {}, {"", "three"}, {}};
    EXPECT_EQ(list, expected);
}

// Unparsable JSON, a non-array MacroInfo or a top-level array returns false and clears the list.
// {} returns true with an empty list, so a missing key is not an error.
TEST(ParseMacroList, MissingOrCorruptIsAnEmptyList) {
    std::vector<MacroListEntry> list{{"x", "y"}};
    EXPECT_FALSE(ParseMacroList("{\"MacroInfo\":[", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(ParseMacroList(R"({"MacroInfo":{}})", list));
    EXPECT_FALSE(ParseMacroList("[]", list));
    EXPECT_TRUE(ParseMacroList("{}", list));
    EXPECT_TRUE(list.empty());
}

// A null element reads as the default event, and a text delay of 70000 keeps its full value at
// this level. A missing Events array or non-JSON text returns false and clears the events.
TEST(ParseMacroEvents, NeedsAnEventsArrayAndReadsEveryElement) {
    MacroRecord events;
    ASSERT_TRUE(ParseMacroEvents(
        R"({"Events":[{"Action":"down","Button":4,"Delay":"70000","Type":10},null]})", events));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (MacroEvent{kEventKey, true, 4, 70000}));
    EXPECT_EQ(events[1], MacroEvent{});
    EXPECT_FALSE(ParseMacroEvents(R"({"Event":[]})", events));
    EXPECT_FALSE(ParseMacroEvents("hello", events));
    EXPECT_TRUE(events.empty());
}

// Only a plain name gets ".mac" appended. Empty names, "." and "..", either path separator, 201
// characters and an embedded NUL all give an empty path.
TEST(MacroFilePath, OnlyPlainNamesNameAFile) {
    const std::filesystem::path folder = "/data/mouse";
    EXPECT_EQ(MacroFilePath(folder, "2020_01_03_14_05_09_123"),
              folder / "2020_01_03_14_05_09_123.mac");
    const std::vector<std::string> refused{
        "", ".", "..", "../x", "a/b", "a\\b", std::string(201, 'a'), std::string("a\0b", 3)};
    for (const std::string& guid : refused) {
        EXPECT_TRUE(MacroFilePath(folder, guid).empty()) << guid;
    }
}

// The saved file takes Guid and MacroName from list entry 0, with Version 64 and each delay as
// text. Loading it by identifier gives back the same events.
TEST_F(MacroFiles, SaveWritesTheFileFormatAndLoadReadsItBack) {
    WriteList({"macro_1"});
    const MacroRecord events{{kEventKey, true, 4, 120}, {kEventModifier, false, 0x01, 0}};
    ASSERT_TRUE(SaveMacroEvents(Folder(), 0, events));
    const Json::Value file = ReadJson("id0.mac");
    EXPECT_EQ(file["Guid"].asString(), "id0");
    EXPECT_EQ(file["MacroName"].asString(), "macro_1");
    EXPECT_EQ(file["Version"].asInt(), 64);
    EXPECT_EQ(file["Events"][0]["Delay"].asString(), "120");
    EXPECT_EQ(file["Events"][1]["Action"].asString(), "up");
    EXPECT_EQ(LoadMacroEvents(Folder(), "id0"), events);
}

// Queued content is visible to readers before the flush. A flush within kStopBoundMs puts it on
// disk, and index 1 of a one-entry list queues nothing.
TEST_F(MacroFiles, QueuedSaveIsReadAtOnceAndReachesTheDisk) {
    WriteList({"macro_1"});
    const MacroRecord events{{kEventMouseButton, true, 2, 40}};
    ASSERT_TRUE(QueueMacroEvents(Folder(), 0, events));
    EXPECT_EQ(LoadMacroEvents(Folder(), "id0"), events) << "readers see the queued content";
    ASSERT_TRUE(FileWrites().Flush(QueuedFileWriter::kStopBoundMs));
    EXPECT_EQ(ReadJson("id0.mac")["Events"][0]["Delay"].asString(), "40");
    EXPECT_FALSE(QueueMacroEvents(Folder(), 1, events)) << "no such macro: nothing queued";
}

// An unparsable file is moved to a name containing "id0.mac.corrupt-" before the new file is
// written.
TEST_F(MacroFiles, SaveKeepsACorruptFileAside) {
    WriteList({"macro_1"});
    Write("id0.mac", "{ not json");
    ASSERT_TRUE(SaveMacroEvents(Folder(), 0, {}));
    EXPECT_EQ(CountFiles("id0.mac.corrupt-"), 1u);
    EXPECT_TRUE(ReadJson("id0.mac")["Events"].isArray());
}

// Index 0 names "../escape", which MacroFilePath refuses, while 1 and -1 are outside a one-entry
// list. Nothing is written beside the folder and loading the escaping identifier gives nothing.
TEST_F(MacroFiles, SaveRefusesBadIndexesAndEscapingIdentifiers) {
    Write("macro.config", R"({"MacroInfo":[{"Guid":"../escape","MacroName":"m"}]})");
    EXPECT_FALSE(SaveMacroEvents(Folder(), 0, {}));
    EXPECT_FALSE(SaveMacroEvents(Folder(), 1, {}));
    EXPECT_FALSE(SaveMacroEvents(Folder(), -1, {}));
    EXPECT_FALSE(std::filesystem::exists(Folder().parent_path() / "escape.mac"));
    EXPECT_TRUE(LoadMacroEvents(Folder(), "../escape").empty());
}

// A missing list, a file without an Events object and a missing file all give empty results.
TEST_F(MacroFiles, LoadOfMissingOrCorruptFilesGivesNoEvents) {
    EXPECT_TRUE(LoadMacroList(Folder()).empty());
    Write("bad.mac", "[1,2]");
    EXPECT_TRUE(LoadMacroEvents(Folder(), "bad").empty());
    EXPECT_TRUE(LoadMacroEvents(Folder(), "none").empty());
}

}  // namespace
}  // namespace warden
