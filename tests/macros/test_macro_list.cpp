/*
 * Exercises the macro list kept in macro.config inside the folder the MacroFolder fixture
 * supplies, through AddMacro, ImportMacro, RenameMacro, DeleteMacro and ExportMacro. Each fixture
 * test seeds the folder with the fixture's writers, calls one operation, and compares the return
 * value with the reread list and the files on disk. Plain tests then check how UsesMacro,
 * RenumberMacroAssignments and ResetMissingMacroAssignments rewrite vectors of KeyAssignmentRecord
 * when macros disappear.
 */
#include <gtest/gtest.h>

#include "MacroFolder.h"
#include "macros/MacroList.h"
#include "platform/Folders.h"

namespace warden {
namespace {

using MacroList = test::MacroFolder;
using Names = std::vector<std::string>;

// Numbering compares names without regard to case, so MACRO_1 occupies number 1. With 1 and 3
// taken, the first gap, 2, is used and the next add continues at 4. New entries are appended at
// the end, not sorted in.
TEST_F(MacroList, AddReusesTheFirstFreeNumberIgnoringCase) {
    WriteList({"MACRO_1", "macro_3"});
    EXPECT_EQ(AddMacro(Folder()), "macro_2");
    EXPECT_EQ(AddMacro(Folder()), "macro_4");
    EXPECT_EQ(ListedNames(), (Names{"MACRO_1", "macro_3", "macro_2", "macro_4"}));
    EXPECT_EQ(CountFiles(".mac"), 0u);  // no macro file until the first save
}

// Each add gets a guid of its own, and the guid must be usable as a file-name component because it
// names the macro's .mac file.
TEST_F(MacroList, AddStartsAListWithAFreshIdentifierEachTime) {
    EXPECT_EQ(AddMacro(Folder()), "macro_1");
    const std::vector<MacroListEntry> first = LoadMacroList(Folder());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(folders::IsSafeFileNameComponent(first[0].guid));
    EXPECT_EQ(AddMacro(Folder()), "macro_2");
    const std::vector<MacroListEntry> both = LoadMacroList(Folder());
    EXPECT_NE(both[1].guid, both[0].guid);
}

// With fifty entries listed, both add and import return an empty name. The unchanged config bytes
// and the lone source.mac show that neither wrote anything.
TEST_F(MacroList, FiftyMacrosIsTheLimitForAddAndImport) {
    Names names;
    for (int i = 1; i <= 50; ++i) names.push_back("m" + std::to_string(i));
    WriteList(names);
    Write("source.mac", R"({"Events":[]})");
    const std::string before = Read("macro.config");
    EXPECT_EQ(AddMacro(Folder()), "");
    EXPECT_EQ(ImportMacro(Folder(), File("source.mac")), "");
    EXPECT_EQ(Read("macro.config"), before);
    EXPECT_EQ(CountFiles(".mac"), 1u);
}

// An empty folder path fails every operation, and no macro.config appears in the working
// directory, so an empty path is not taken as the current directory.
TEST(MacroListWithoutFolder, NothingIsWrittenAnywhere) {
    EXPECT_EQ(AddMacro(""), "");
    EXPECT_EQ(RenameMacro("", 0, "x"), RenameResult::Failed);
    EXPECT_FALSE(DeleteMacro("", 0));
    EXPECT_FALSE(std::filesystem::exists("macro.config"));
}

// A truncated config is moved aside under a name beginning macro.config.corrupt- instead of being
// overwritten, and the add then starts a fresh list.
TEST_F(MacroList, AddKeepsACorruptListAside) {
    Write("macro.config", "{\"MacroInfo\": [");
    EXPECT_EQ(AddMacro(Folder()), "macro_1");
    EXPECT_EQ(CountFiles("macro.config.corrupt-"), 1u);
    EXPECT_EQ(ListedNames(), Names{"macro_1"});
}

// One row of the rename table: the gtest name suffix, the index to rename, the requested name and
// the expected result.
struct RenameCase {
    std::string name;
    int index;
    std::string newName;
    RenameResult result;
};

class RenameTable : public test::MacroFolder, public testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTable, GivesItsResult) {
    WriteList({"macro_1", "Fire"});
    const RenameCase& c = GetParam();
    EXPECT_EQ(RenameMacro(Folder(), c.index, c.newName), c.result);
    // Only a Done result changes the list, and only at the renamed index. Every other result must
    // leave both seeded names as they were.
    const Names expected =
        c.result == RenameResult::Done
            ? Names{c.index == 0 ? c.newName : "macro_1", c.index == 1 ? c.newName : "Fire"}
            : Names{"macro_1", "Fire"};
    EXPECT_EQ(ListedNames(), expected);
}

// A name already in the list is refused regardless of case, even when it is the entry's own
// current name. Indexes past the end or below zero fail.
INSTANTIATE_TEST_SUITE_P(
    Renames, RenameTable,
    testing::Values(RenameCase{"NewName", 1, "Reload", RenameResult::Done},
                    RenameCase{"Empty", 0, "", RenameResult::EmptyName},
                    RenameCase{"OtherNameOtherCase", 1, "MACRO_1", RenameResult::NameTaken},
                    RenameCase{"OwnName", 0, "macro_1", RenameResult::NameTaken},
                    RenameCase{"NoSuchMacro", 2, "x", RenameResult::Failed},
                    RenameCase{"Negative", -1, "x", RenameResult::Failed}),
    [](const testing::TestParamInfo<RenameCase>& p) { return p.param.name; });

// The test relies on WriteList giving entry i the guid id<i>, so deleting index 1 must remove
// id1.mac and keep id0.mac. After the delete only two entries remain, which puts index 2 out of
// range.
TEST_F(MacroList, DeleteRemovesEntryAndFileOnly) {
    WriteList({"a", "b", "c"});
    Write("id0.mac", "{}");
    Write("id1.mac", "{}");
    ASSERT_TRUE(DeleteMacro(Folder(), 1));
    EXPECT_EQ(ListedNames(), (Names{"a", "c"}));
    EXPECT_FALSE(std::filesystem::exists(File("id1.mac")));
    EXPECT_TRUE(std::filesystem::exists(File("id0.mac")));
    EXPECT_FALSE(DeleteMacro(Folder(), 2));
}

// The first entry's guid climbs out of the folder. Deleting it must drop the entry yet leave
// victim.mac in the parent directory. The bare 5 still loads as an entry, which is why the count
// goes from two to one.
TEST_F(MacroList, DeleteNeverTouchesAFileOutsideTheFolder) {
    const std::filesystem::path outside = Folder().parent_path() / "victim.mac";
    ASSERT_TRUE(WriteFileAtomic(outside, "keep"));
    Write("macro.config", R"({"MacroInfo":[{"Guid":"../victim","MacroName":"x"},5]})");
    EXPECT_EQ(LoadMacroList(Folder()).size(), 2u);
    ASSERT_TRUE(DeleteMacro(Folder(), 0));
    EXPECT_TRUE(std::filesystem::exists(outside));
    std::filesystem::remove(outside);
    EXPECT_EQ(LoadMacroList(Folder()).size(), 1u);
}

// Current fields get the given kind, high and low on key `index`. The default fields hold the same
// index, a fixed kind and a low byte offset by the index, so a reset shows in every field.
KeyAssignmentRecord Key(uint16_t index, uint8_t kind, uint8_t high, uint8_t low) {
    return {index, kind, high, low, index, 0x20, 0x00, static_cast<uint8_t>(0x04 + index)};
}

// Deleting macro 2 resets key A to its defaults, moves key B from macro 3 down to 2, and leaves
// the macro-1 key and the non-macro kind alone. Afterwards 5 lies above every assignment and -1 is
// negative, so both calls report no change.
TEST(RenumberMacroAssignments, DeletingMacroTwoOfFour) {
    std::vector<KeyAssignmentRecord> keys{
        Key(0, kAssignMacroPlayMode, 2, 1),  // key A plays macro 2
        Key(1, kAssignMacroRepeat, 3, 5),    // key B repeats macro 3
        Key(2, kAssignMacroPlayMode, 1, 0),  // macro 1 stays
        Key(3, 0x10, 3, 0),                  // not a macro assignment
    };
    EXPECT_TRUE(UsesMacro(keys, 2));
    EXPECT_FALSE(UsesMacro(keys, 0));
    std::vector<KeyAssignmentRecord> expected = keys;
    // These are exactly the defaults Key(0) gave key A.
    expected[0].kind = 0x20, expected[0].high = 0, expected[0].low = 0x04;
    expected[1].high = 2;
    EXPECT_TRUE(RenumberMacroAssignments(keys, 2));
    EXPECT_EQ(keys, expected);
    EXPECT_FALSE(RenumberMacroAssignments(keys, 5));
    EXPECT_FALSE(RenumberMacroAssignments(keys, -1));
}

TEST(ResetMissingMacroAssignments, KeysNamingAMacroTheDeviceDoesNotHoldReturnToTheirDefault) {
    // Two macros left: a key naming macro 2 or 7 plays nothing the device holds.
    std::vector<KeyAssignmentRecord> keys{
        Key(0, kAssignMacroPlayMode, 2, 1),
        Key(1, kAssignMacroRepeat, 7, 3),
        Key(2, kAssignMacroPlayMode, 1, 0),
        Key(3, 0x10, 9, 0),
    };
    keys[1].keyIndex = 40;  // moved elsewhere: the reset brings the index back too
    std::vector<KeyAssignmentRecord> expected = keys;
    // Keys 0 and 1 are expected to take every default field, the key index included.
    for (const size_t reset : {0u, 1u}) {
        KeyAssignmentRecord& key = expected[reset];
        key.keyIndex = key.defaultKeyIndex;
        key.kind = key.defaultKind, key.high = key.defaultHigh, key.low = key.defaultLow;
    }
    EXPECT_TRUE(ResetMissingMacroAssignments(keys, 2));
    EXPECT_EQ(keys, expected);
    // A second call finds nothing left to reset and returns false.
    EXPECT_FALSE(ResetMissingMacroAssignments(keys, 2));
}

// The key on the deleted macro gets all its defaults, including key index 0 after being moved to
// 33. The key on macro 2 only has its number lowered to 1.
TEST(RenumberMacroAssignments, TheDeletedMacrosKeysGetTheirKeyIndexBack) {
    std::vector<KeyAssignmentRecord> keys{Key(0, kAssignMacroPlayMode, 1, 0),
                                          Key(1, kAssignMacroPlayMode, 2, 0)};
    keys[0].keyIndex = 33;
    ASSERT_TRUE(RenumberMacroAssignments(keys, 1));
    EXPECT_EQ(keys[0].keyIndex, 0);
    EXPECT_EQ(keys[0].kind, 0x20);
    EXPECT_EQ(keys[1].high, 1) << "the next macro moves down, and is not reset with it";
}

// A text file, a JSON file without Events and a missing path are refused without touching the
// config. A valid file is added under the next free name and copied byte for byte, keeping its
// foreign Guid and MacroName inside the copy.
TEST_F(MacroList, ImportValidatesThenAddsAndCopiesUnchanged) {
    WriteList({"macro_1"});
    const std::string source = R"({"Events":[{"Action":"down","Button":4,"Delay":"5","Type":10}],)"
                               R"("Guid":"foreign","MacroName":"theirs","Version":64})";
    Write("in.mac", source);
    Write("notes.txt", "just some text");
    Write("other.json", R"({"profilename":"x"})");
    const std::string before = Read("macro.config");
    EXPECT_EQ(ImportMacro(Folder(), File("notes.txt")), "");
    EXPECT_EQ(ImportMacro(Folder(), File("other.json")), "");
    EXPECT_EQ(ImportMacro(Folder(), File("missing.mac")), "");
    EXPECT_EQ(Read("macro.config"), before);

    EXPECT_EQ(ImportMacro(Folder(), File("in.mac")), "macro_2");
    const std::vector<MacroListEntry> list = LoadMacroList(Folder());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(Read(list[1].guid + ".mac"), source);
}

// Index 0 has a file and is exported verbatim, its unknown member included. Index 1 never had a
// file, so export writes an empty Events array with the entry's name. Index 2 does not exist and
// fails.
TEST_F(MacroList, ExportCopiesTheFileOrWritesAnEmptyMacro) {
    WriteList({"macro_1", "never_saved"});
    Write("id0.mac", "{\"Events\":[],\"odd\":1}");
    ASSERT_TRUE(ExportMacro(Folder(), 0, File("out0.mac")));
    EXPECT_EQ(Read("out0.mac"), Read("id0.mac"));
    ASSERT_TRUE(ExportMacro(Folder(), 1, File("out1.mac")));
    const Json::Value empty = ReadJson("out1.mac");
    EXPECT_TRUE(empty["Events"].isArray());
    EXPECT_EQ(empty["Events"].size(), 0u);
    EXPECT_EQ(empty["MacroName"].asString(), "never_saved");
    EXPECT_FALSE(ExportMacro(Folder(), 2, File("out2.mac")));
}

}  // namespace
}  // namespace warden
