/*
 * Tests ProfileStore through a fixture that supplies m_store, m_dir and helpers such as List,
 * Names, SelectedFile and MakeProfiles. Each operation (New, Copy, Rename, Delete, Reset, Import,
 * Export, Select, Load) is checked against both the store's entries and the list it writes.
 * Refused operations are compared against a Snapshot of the folder taken before the call, so any
 * stray write fails the test. Parameterised suites feed damaged import files and damaged
 * ProfileList.ini contents. A final test ties the ProfileKinds member tables to the shipped
 * default profiles.
 */
#include <gtest/gtest.h>

#include <set>

#include "profiles/ProfileKinds.h"
#include "profiles/ProfileStore.h"
#include "profiles/ProfileStoreFixture.h"

namespace warden {
namespace {

using test::Parse;
using test::ReadText;
using test::Snapshot;
using test::WriteText;

// A local subclass so these TEST_F cases run on the shared fixture under this suite name.
class ProfileStoreTest : public test::ProfileStoreTest {};

// A fresh folder gets exactly two files: the list and Profile1's file. Profile1's Device content
// matches the mouse default, and its UUID matches the list entry.
TEST_F(ProfileStoreTest, FreshFolderGetsProfile1FromTheDefaultFile) {
    const Json::Value list = List();
    ASSERT_EQ(list["profilelist"].size(), 1u);
    EXPECT_EQ(list["profilelist"][0]["profilename"], "Profile1");
    EXPECT_EQ(list["profilelist"][0]["profileislink"], 0);
    EXPECT_EQ(list["profilelist"][0]["profilelinkmame"], "");
    EXPECT_EQ(list["profileselect"], 0);
    const Json::Value file = SelectedFile();
    EXPECT_EQ(file["profilename"], "Profile1");
    EXPECT_EQ(file["profileUUID"], list["profilelist"][0]["profileUUID"]);
    EXPECT_EQ(file["Device"], Parse(ReadText(test::DefaultProfile("mouse")))["Device"]);
    EXPECT_EQ(Snapshot(m_dir.Path()).size(), 2u);
}

// Numbers are compared without case: "profile1" and "Profile3" are taken, so 2 is used. After
// "PROFILE1" replaces "profile1", 1, 2 and 3 are all taken, so the next is 4.
TEST_F(ProfileStoreTest, NewTakesTheLowestFreeNumberInAnyCase) {
    MakeProfiles({"profile1", "Profile3"});
    ASSERT_TRUE(m_store.New().Ok());
    EXPECT_EQ(Names().back(), "profile2");
    ASSERT_TRUE(m_store.Select(0).Ok());
    ASSERT_TRUE(m_store.Rename("PROFILE1").Ok());
    ASSERT_TRUE(m_store.New().Ok());
    EXPECT_EQ(Names().back(), "profile4");
}

TEST_F(ProfileStoreTest, NewLeavesTheSelectionAlone) {
    ASSERT_TRUE(m_store.New().Ok());
    EXPECT_EQ(m_store.Selected(), 0);
    EXPECT_EQ(List()["profileselect"], 0);
    EXPECT_EQ(List()["profilelist"].size(), 2u);
}

// The loop starts at 1 because the fresh folder already holds one profile, so the store is at
// kMaxNewProfiles when the extra New is refused.
TEST_F(ProfileStoreTest, NewStopsAtFiftyAndChangesNothing) {
    for (int i = 1; i < ProfileStore::kMaxNewProfiles; ++i) ASSERT_TRUE(m_store.New().Ok());
    const auto before = Snapshot(m_dir.Path());
    EXPECT_STREQ(m_store.New().reason, ProfileStore::kTooMany);
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// The selection stays on "Game", so the second copy collides with "Game copy" and gains the suffix
// again. Imports add "(n)": the first gives "Game(1)"; the second finds that name taken and
// appends "(2)".
TEST_F(ProfileStoreTest, CopiesAndImportsGrowTheirSuffixes) {
    MakeProfiles({"Game"});
    ASSERT_TRUE(m_store.Copy().Ok());
    ASSERT_TRUE(m_store.Copy().Ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Game", "Game copy", "Game copy copy"}));
    test::TempDir outside;
    ASSERT_TRUE(m_store.Export(outside / "game.json").Ok());
    ASSERT_TRUE(m_store.Import(outside / "game.json").Ok());
    ASSERT_TRUE(m_store.Import(outside / "game.json").Ok());
    EXPECT_EQ(Names().at(3), "Game(1)");
    EXPECT_EQ(Names().at(4), "Game(1)(2)");
    EXPECT_EQ(m_store.Selected(), 0) << "copy and import leave the selection";
}

// Twenty copies of a 64-character name must all differ and stay within 64 bytes, so the base is
// cut to fit each suffix.
TEST_F(ProfileStoreTest, CopyOfALongNameStaysWithinTheLimit) {
    MakeProfiles({std::string(64, 'L')});
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(m_store.Copy().Ok());
    const auto names = Names();
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 21u);
    for (const auto& name : names) EXPECT_LE(name.size(), 64u);
}

// The marker is written straight into profile 0's file. The copy at index 1 must carry it while
// taking its own name and its own list UUID.
TEST_F(ProfileStoreTest, CopyWritesTheSourceSettingsUnderTheNewName) {
    Json::Value source = SelectedFile();
    source["Device"][0]["Marker"] = 42;
    ASSERT_TRUE(StoreJsonFile(m_store.ProfileFile(0), source));
    ASSERT_TRUE(m_store.Copy().Ok());
    const Json::Value copy = Parse(ReadText(m_store.ProfileFile(1)));
    EXPECT_EQ(copy["Device"][0]["Marker"], 42);
    EXPECT_EQ(copy["profilename"], "Profile1 copy");
    EXPECT_EQ(copy["profileUUID"], m_store.Entries()[1].uuid);
}

// Renaming to the profile's own name in another case succeeds. Another profile's name in a
// different case is kNameTaken, a blank name is kNameInvalid, and neither refusal touches the
// folder.
TEST_F(ProfileStoreTest, RenameComparesWithoutCaseAndFailsWithoutChange) {
    MakeProfiles({"ärger", "Other"});
    ASSERT_TRUE(m_store.Select(0).Ok());
    EXPECT_TRUE(m_store.Rename("ÄRGER").Ok()) << "its own name in another case";
    EXPECT_EQ(SelectedFile()["profilename"], "ÄRGER");
    const auto before = Snapshot(m_dir.Path());
    EXPECT_STREQ(m_store.Rename("OTHER").reason, ProfileStore::kNameTaken);
    EXPECT_STREQ(m_store.Rename(" \t ").reason, ProfileStore::kNameInvalid);
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// Path-like names are stored as text. The folder still holds two files after each rename, so no
// file or folder was made from a name. An oversized name is cut to 64 characters.
TEST_F(ProfileStoreTest, NamesNeverBecomePaths) {
    for (const char* name : {"a/b", "..", "../../x", "/etc/passwd"}) {
        ASSERT_TRUE(m_store.Rename(name).Ok()) << name;
        EXPECT_EQ(List()["profilelist"][0]["profilename"], name);
        EXPECT_EQ(Snapshot(m_dir.Path()).size(), 2u) << name;
    }
    ASSERT_TRUE(m_store.Rename(std::string(10000, 'n')).Ok());
    EXPECT_EQ(Names()[0], std::string(64, 'n'));
}

// MakeProfiles leaves the last profile selected. Deleting index 2 moves the selection to 1.
// Deleting index 0 keeps 0, since nothing comes before it. The last remaining profile cannot be
// deleted.
TEST_F(ProfileStoreTest, DeleteSelectsTheOneBeforeInFileAndState) {
    MakeProfiles({"A", "B", "C"});
    EXPECT_EQ(m_store.Selected(), 2);
    const auto removed = m_store.ProfileFile(2);
    ASSERT_TRUE(m_store.Delete().Ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(m_store.Selected(), 1);
    EXPECT_EQ(List()["profileselect"], 1);
    EXPECT_FALSE(std::filesystem::exists(removed));
    ASSERT_TRUE(m_store.Select(0).Ok());
    ASSERT_TRUE(m_store.Delete().Ok());
    EXPECT_EQ(m_store.Selected(), 0);
    EXPECT_EQ(List()["profileselect"], 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"B"});
    EXPECT_STREQ(m_store.Delete().reason, ProfileStore::kLastProfile);
}

// The headset reset restores defaults such as SystemSetStages. It carries over the custom
// equaliser names and values, and keeps the profile name.
TEST_F(ProfileStoreTest, ResetOnTheHeadsetKeepsTheCustomEqualisers) {
    Open(kKindHeadset, "HD");
    Json::Value file = SelectedFile();
    file["Device"][0]["CustomEQNameInfo"][0] = "Mine";
    file["Device"][0]["CustomEQHzValueInfo"][0][0] = 7;
    file["Device"][0]["SystemSetStages"] = 99;
    ASSERT_TRUE(StoreJsonFile(m_store.ProfileFile(0), file));
    ASSERT_TRUE(m_store.Reset().Ok());
    const Json::Value reset = SelectedFile();
    EXPECT_EQ(reset["Device"][0]["CustomEQNameInfo"], file["Device"][0]["CustomEQNameInfo"]);
    EXPECT_EQ(reset["Device"][0]["CustomEQHzValueInfo"], file["Device"][0]["CustomEQHzValueInfo"]);
    EXPECT_EQ(reset["Device"][0]["SystemSetStages"],
              Parse(ReadText(test::DefaultProfile("HD")))["Device"][0]["SystemSetStages"]);
    EXPECT_EQ(reset["profilename"], "Profile1");
}

// The second folder argument is the default profile file. When it is missing, Reset refuses with
// kUnreadable before writing anything.
TEST_F(ProfileStoreTest, ResetWithoutADefaultFileIsRefused) {
    m_store.SetFolders(m_dir.Path(), m_dir / "missing.Json");
    const auto before = Snapshot(m_dir.Path());
    EXPECT_STREQ(m_store.Reset().reason, ProfileStore::kUnreadable);
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// With profile 0's file removed, Copy and Export have no source. They must refuse without creating
// the export target or changing the folder.
TEST_F(ProfileStoreTest, CopyAndExportOfAMissingFileAreRefused) {
    std::filesystem::remove(m_store.ProfileFile(0));
    const auto before = Snapshot(m_dir.Path());
    EXPECT_STREQ(m_store.Copy().reason, ProfileStore::kUnreadable);
    test::TempDir outside;
    EXPECT_STREQ(m_store.Export(outside / "x.json").reason, ProfileStore::kUnreadable);
    EXPECT_FALSE(std::filesystem::exists(outside / "x.json"));
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

TEST_F(ProfileStoreTest, ExportIntoTheUserFolderIsRefused) {
    ASSERT_TRUE(m_store.New().Ok());
    const auto before = Snapshot(m_dir.Path());
    // The last target passes through a nonexistent "sub" yet still lands in the user folder, and
    // it is refused all the same.
    for (const auto& target :
         {m_store.ProfileFile(1), m_dir / "ProfileList.ini", m_dir / "sub/../new.json"}) {
        EXPECT_STREQ(m_store.Export(target).reason, ProfileStore::kExportInside) << target;
    }
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

struct ImportCase {
    const char* label;
    std::string content;
    const char* reason;
};

class ImportRefusalTest : public test::ProfileStoreTest,
                          public ::testing::WithParamInterface<ImportCase> {};

// Each refused import must leave the user folder byte-for-byte as it was.
TEST_P(ImportRefusalTest, RefusesAndChangesNoFile) {
    test::TempDir outside;
    WriteText(outside / "in.json", GetParam().content);
    const auto before = Snapshot(m_dir.Path());
    EXPECT_STREQ(m_store.Import(outside / "in.json").reason, GetParam().reason);
    EXPECT_EQ(Snapshot(m_dir.Path()), before);
}

// Produces a valid default profile of the given kind, renamed. Only its kind differs from an
// acceptable mouse import.
std::string WithName(const char* defaults) {
    Json::Value profile = Parse(ReadText(test::DefaultProfile(defaults)));
    profile["profilename"] = "Foreign";
    return StyledJsonText(profile);
}

// An empty file is unreadable, not parse-failed. Bad JSON, non-objects and names that are missing
// or not text are kNotAProfile. A missing or wrong Device, or another kind's members, is
// kOtherKind. The last case inserts a member of 1<<20 bytes right after the opening brace, pushing
// the file over one megabyte, and is kUnreadable.
INSTANTIATE_TEST_SUITE_P(
    Files, ImportRefusalTest,
    ::testing::Values(
        ImportCase{"Empty", "", ProfileStore::kUnreadable},
        ImportCase{"Garbage", "{not json", ProfileStore::kNotAProfile},
        ImportCase{"Array", "[1,2]", ProfileStore::kNotAProfile},
        ImportCase{"NoName", R"({"profileUUID":"x","Device":[{}]})", ProfileStore::kNotAProfile},
        ImportCase{"NameNotText", R"({"profilename":3,"profileUUID":"x"})",
                   ProfileStore::kNotAProfile},
        ImportCase{"NoDevice", R"({"profilename":"a","profileUUID":"x"})",
                   ProfileStore::kOtherKind},
        ImportCase{"DeviceWrongType", R"({"profilename":"a","profileUUID":"x","Device":[7]})",
                   ProfileStore::kOtherKind},
        ImportCase{"KeyboardOnMouse", WithName("keyboard"), ProfileStore::kOtherKind},
        ImportCase{"HeadsetOnMouse", WithName("HD"), ProfileStore::kOtherKind},
        ImportCase{"OverOneMegabyte",
                   WithName("mouse").insert(1, "\"pad\":\"" + std::string(1 << 20, 'p') + "\","),
                   ProfileStore::kUnreadable}),
    [](const auto& p) { return std::string(p.param.label); });

// Import normalises the name, trimming blanks and dropping the control byte to leave "Shared". It
// replaces the foreign path-like UUID with the store's own and keeps unknown Device members.
TEST_F(ProfileStoreTest, ImportKeepsExtraMembersAndTakesANewUUID) {
    test::TempDir outside;
    Json::Value profile = Parse(ReadText(test::DefaultProfile("mouse")));
    profile["profilename"] = "  Shared\x01 ";
    profile["profileUUID"] = "../../evil";
    profile["Device"][0]["Extra"] = 1;
    ASSERT_TRUE(StoreJsonFile(outside / "in.json", profile));
    ASSERT_TRUE(m_store.Import(outside / "in.json").Ok());
    EXPECT_EQ(Names().back(), "Shared");
    const Json::Value stored = Parse(ReadText(m_store.ProfileFile(1)));
    EXPECT_EQ(stored["profileUUID"], m_store.Entries()[1].uuid);
    EXPECT_EQ(stored["Device"][0]["Extra"], 1);
}

struct ListCase {
    const char* label;
    std::string list;
    std::vector<std::string> names;
    int selected;
};

class DamagedListTest : public test::ProfileStoreTest,
                        public ::testing::WithParamInterface<ListCase> {};

// The existing profile is renamed "Kept" first. Its real UUID then replaces each five-character
// "$UUID" placeholder, so list entries can point at a file that exists.
TEST_P(DamagedListTest, LoadsWhatCanBeTrustedAndWritesItBack) {
    ASSERT_TRUE(m_store.Rename("Kept").Ok());
    const std::string uuid = m_store.SelectedUUID();
    std::string list = GetParam().list;
    for (size_t at; (at = list.find("$UUID")) != std::string::npos;) list.replace(at, 5, uuid);
    WriteText(m_dir / "ProfileList.ini", list);
    ASSERT_TRUE(m_store.Load().Ok());
    EXPECT_EQ(Names(), GetParam().names);
    EXPECT_EQ(m_store.Selected(), GetParam().selected);
    const Json::Value written = List();
    EXPECT_EQ(written["profilelist"].size(), GetParam().names.size());
    EXPECT_EQ(written["profileselect"], GetParam().selected);
    // The path-like UUID case must not create anything outside the folder.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "etc")) << "nothing outside the folder";
}

// Lists that cannot be used are rebuilt around the existing file, with selection 0. Out-of-range
// or negative selections fall back to 0. An entry with a path-like UUID is dropped, which moves
// Kept to index 0. A name equal to an earlier one without case gains "(1)".
INSTANTIATE_TEST_SUITE_P(
    Lists, DamagedListTest,
    ::testing::Values(
        ListCase{"Unparsable", "{\"profilelist\":[", {"Kept"}, 0},
        ListCase{"WrongType", "[\"profilelist\"]", {"Kept"}, 0},
        ListCase{"ListNotArray", R"({"profilelist":{"a":1}})", {"Kept"}, 0},
        ListCase{"EmptyList", R"({"profilelist":[],"profileselect":0})", {"Kept"}, 0},
        ListCase{
            "SelectionOutOfRange",
            R"({"profilelist":[{"profilename":"Kept","profileUUID":"$UUID"}],"profileselect":900})",
            {"Kept"},
            0},
        ListCase{
            "NegativeSelection",
            R"({"profilelist":[{"profilename":"Kept","profileUUID":"$UUID"}],"profileselect":-3})",
            {"Kept"},
            0},
        ListCase{"PathLikeUUIDDropped",
                 R"({"profilelist":[{"profilename":"Evil","profileUUID":"../../etc/x"},
                     {"profilename":"Kept","profileUUID":"$UUID"}],"profileselect":1})",
                 {"Kept"},
                 0},
        ListCase{"RepeatedNamesMadeUnique",
                 R"({"profilelist":[{"profilename":"Kept","profileUUID":"$UUID"},
                     {"profilename":"KEPT","profileUUID":"other"}],"profileselect":1})",
                 {"Kept", "KEPT(1)"},
                 1}),
    [](const auto& p) { return std::string(p.param.label); });

// The unparsable list is renamed aside with a "ProfileList.ini.corrupt-" prefix, and the three
// profiles are recovered from their files.
TEST_F(ProfileStoreTest, AnUnparsableListIsKeptAsideAndRebuiltFromTheFiles) {
    MakeProfiles({"A", "B", "C"});
    WriteText(m_dir / "ProfileList.ini", "garbage");
    ASSERT_TRUE(m_store.Load().Ok());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(test::CountFilesStartingWith(m_dir.Path(), "ProfileList.ini.corrupt-"), 1);
}

// Load deletes leftover dot-prefixed temporaries of the list and profile files but keeps any other
// hidden file.
TEST_F(ProfileStoreTest, LoadRemovesCrashTemporariesOnly) {
    WriteText(m_dir / ".ProfileList.ini.a1B2c3", "half");
    WriteText(m_dir / ".2026_01_01_00_00_00_000.Json.Zz9Yy8", "half");
    WriteText(m_dir / ".hidden-note", "the user's");
    ASSERT_TRUE(m_store.Load().Ok());
    EXPECT_FALSE(std::filesystem::exists(m_dir / ".ProfileList.ini.a1B2c3"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / ".2026_01_01_00_00_00_000.Json.Zz9Yy8"));
    EXPECT_TRUE(std::filesystem::exists(m_dir / ".hidden-note"));
}

// Out-of-range positions in either direction are kNotAProfile and leave the recorded selection at
// 1.
TEST_F(ProfileStoreTest, SelectRecordsThePositionAndRefusesOthers) {
    ASSERT_TRUE(m_store.New().Ok());
    ASSERT_TRUE(m_store.Select(1).Ok());
    EXPECT_EQ(List()["profileselect"], 1);
    EXPECT_EQ(m_store.SelectedUUID(), m_store.Entries()[1].uuid);
    EXPECT_STREQ(m_store.Select(2).reason, ProfileStore::kNotAProfile);
    EXPECT_STREQ(m_store.Select(-1).reason, ProfileStore::kNotAProfile);
    EXPECT_EQ(List()["profileselect"], 1);
}

// The hook counts every file step; selecting the already-selected profile must take none.
TEST_F(ProfileStoreTest, SelectingTheSelectedProfileWritesNothing) {
    int steps = 0;
    ScopedFileStepHook count([&](FileStep, const std::filesystem::path&) {
        ++steps;
        return kFileStepGo;
    });
    EXPECT_TRUE(m_store.Select(0).Ok());
    EXPECT_EQ(steps, 0);
}

// For each kind, ProfileMembersOf must list the same member names as Device[0] of that kind's
// default profile. IsProfileOfKind must accept that profile only as its own kind.
TEST(ProfileKinds, TheMemberTablesMatchTheDefaultProfiles) {
    const std::pair<int, const char*> kinds[] = {{kKindKeyboard, "keyboard"},
                                                 {kKindMouse, "mouse"},
                                                 {kKindMousePad, "MousePad"},
                                                 {kKindHeadset, "HD"}};
    for (const auto& [kind, file] : kinds) {
        const Json::Value profile = Parse(ReadText(test::DefaultProfile(file)));
        const auto members = profile["Device"][0].getMemberNames();
        const auto table = ProfileMembersOf(kind);
        EXPECT_EQ(members, std::vector<std::string>(table.begin(), table.end())) << file;
        for (const auto& [other, otherFile] : kinds) {
            EXPECT_EQ(ProfileStore::IsProfileOfKind(profile, other), other == kind)
                << file << " as " << otherFile;
        }
    }
}

}  // namespace
}  // namespace warden
