// The command line (--list, --apply-profile) of the built program against
// its emulated devices, standalone and through a running instance.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;
using warden::test::Program;
using warden::test::ReadFile;
using warden::test::WaitUntil;

// The mouse block's byte of DPI stage 2's X code, Profile1's code there and
// the one the second profile carries.
constexpr int kStage2Byte = 17;
constexpr int kDefaultStage2Code = 14;
// MakeMouseProfiles writes this to both X and Y of stage 2, so a dump showing it at kStage2Byte
// proves the second profile reached the mouse.
constexpr int kSecondProfileCode = 48;

// A missing or unparsable file gives an empty object, because a null QJsonDocument's object() is
// empty.
QJsonObject ReadJson(const fs::path& path) {
    const std::string text = ReadFile(path);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Truncates and rewrites the file; the temporary stream flushes and closes at the end of the
// statement.
void WriteJson(const fs::path& path, const QJsonObject& object) {
    std::ofstream(path, std::ios::binary) << QJsonDocument(object).toJson().toStdString();
}

class CliProgramTest : public warden::test::ProgramHomeTest {
protected:
    // The mouse's data folder under the test home's data folder, which XDG_DATA_HOME points the
    // program at.
    fs::path MouseFolder() const { return m_dir / "data" / "VDL-K42 WARDEN" / "mouse"; }

    // The mouse's profiles: "Profile1" (selected) as the defaults, and
    // `second` whose DPI stage 2 has another code.
    void MakeMouseProfiles(const std::string& second) {
        // Made first, because writing through an ofstream does not create missing folders.
        fs::create_directories(MouseFolder());
        const QJsonObject defaults =
            ReadJson(fs::path(WARDEN_SOURCE_DIR) / "data" / "DefaultData" / "mouse.Json");
        QJsonArray list;
        // p1 and p2 serve both as file names and as the profileUUID values the list points at.
        for (const auto& [uuid, name] :
             {std::pair<std::string, std::string>{"p1", "Profile1"}, {"p2", second}}) {
            QJsonObject profile = defaults;
            profile["profileUUID"] = QString::fromStdString(uuid);
            profile["profilename"] = QString::fromStdString(name);
            // Qt JSON values are copies, so each nested level is taken out, changed and put back,
            // from the stage up to the profile.
            if (uuid == "p2") {
                QJsonArray device = profile["Device"].toArray();
                QJsonObject block = device[0].toObject();
                QJsonObject dpi = block["DPIStages"].toObject();
                QJsonArray stages = dpi["StageDPIs"].toArray();
                // Index 2 is DPI stage 2, whose X code the mouse block keeps at byte kStage2Byte.
                QJsonObject stage = stages[2].toObject();
                stage["StageDPIX"] = kSecondProfileCode;
                stage["StageDPIY"] = kSecondProfileCode;
                stages[2] = stage;
                dpi["StageDPIs"] = stages;
                block["DPIStages"] = dpi;
                device[0] = block;
                profile["Device"] = device;
            }
            WriteJson(MouseFolder() / (uuid + ".Json"), profile);
            // The list order puts the second profile at index 1, which SelectedProfile reads back
            // after a switch.
            list.append(QJsonObject{{"profileUUID", QString::fromStdString(uuid)},
                                    {"profileislink", 0},
                                    {"profilelinkmame", ""},
                                    {"profilename", QString::fromStdString(name)}});
        }
        // profileselect 0 makes Profile1 the selected profile at the start.
        WriteJson(MouseFolder() / "ProfileList.ini",
                  QJsonObject{{"profilelist", list}, {"profileselect", 0}});
    }
    // Gives -1 when the list file or its key is missing, so tests expecting 0 or 1 fail.
    int SelectedProfile() const {
        return ReadJson(MouseFolder() / "ProfileList.ini")["profileselect"].toInt(-1);
    }
    // Finds the mouse in the emulator's dump and returns its memory byte kStage2Byte, or -1 when
    // there is no mouse or no such byte.
    int MouseStage2Code(const fs::path& dump) const {
        for (const auto device : ReadJson(dump)["devices"].toArray()) {
            if (device.toObject()["kind"].toString() == "mouse") {
                return device.toObject()["memory"].toArray()[kStage2Byte].toInt(-1);
            }
        }
        return -1;
    }
    // Runs the program to its end; returns its exit code, output in m_out.
    int Run(const std::vector<std::string>& args, const char* name) {
        // Files are named after `name`, so each run in a test keeps its own .out and .err in
        // m_dir.
        Program program(args, m_env, m_dir / (std::string(name) + ".err"),
                        m_dir / (std::string(name) + ".out"));
        // A run that has not ended after 60 seconds gives -1, and Program's destructor then kills
        // it.
        const int code = program.Wait(60);
        // Read after Wait, so a finished child's output is complete.
        m_out = ReadFile(m_dir / (std::string(name) + ".out"));
        m_err = ReadFile(m_dir / (std::string(name) + ".err"));
        return code;
    }

    std::string m_out;
    std::string m_err;
};

TEST_F(CliProgramTest, ListJsonNamesEachEmulatedKindWithItsVersion) {
    // --emulate all plugs in every kind, and --json prints the list on standard output.
    ASSERT_EQ(Run({"--emulate", "all", "--list", "--json"}, "list"), 0) << m_err;
    const QJsonArray devices =
        QJsonDocument::fromJson(QByteArray::fromStdString(m_out)).object()["devices"].toArray();
    std::vector<std::string> found;
    for (const auto device : devices) {
        found.push_back(
            (device.toObject()["kind"].toString() + " " + device.toObject()["firmware"].toString())
                .toStdString());
    }
    // Both the order of the kinds and each firmware version string are checked.
    EXPECT_EQ(found, (std::vector<std::string>{"mouse 0102", "keyboard 0105", "mousepad 0101",
                                               "headset 0100"}))
        << m_out;
}

TEST_F(CliProgramTest, StandaloneApplyWritesTheProfilesBlockAndSelectsIt) {
    MakeMouseProfiles("P2");
    const fs::path dump = m_dir / "dump.json";
    ASSERT_EQ(Run({"--emulate", "mouse", "--emulator-dump", dump.string(), "--apply-profile",
                   "mouse", "P2"},
                  "apply"),
              0)
        << m_err;
    // Byte 17 holding 48 shows that P2's block was written to the mouse.
    EXPECT_EQ(MouseStage2Code(dump), kSecondProfileCode);
    // Index 1 is P2's place in the list MakeMouseProfiles wrote.
    EXPECT_EQ(SelectedProfile(), 1);
    // The trace must contain InitWindow: a standalone apply does its work through the hidden
    // window.
    EXPECT_EQ(m_err.find("InitWindow") == std::string::npos, false) << "the hidden window ran";
}

TEST_F(CliProgramTest, AnUnknownProfileGivesOneAndSwitchesNothing) {
    MakeMouseProfiles("P2");
    const fs::path dump = m_dir / "dump.json";
    ASSERT_EQ(Run({"--emulate", "mouse", "--emulator-dump", dump.string(), "--apply-profile",
                   "mouse", "P3"},
                  "unknown"),
              1);
    EXPECT_NE(m_err.find("the mouse has no profile 'P3'"), std::string::npos) << m_err;
    EXPECT_EQ(SelectedProfile(), 0);
    // Only the connection's write of the selected profile reached the mouse.
    EXPECT_EQ(MouseStage2Code(dump), kDefaultStage2Code);
}

TEST_F(CliProgramTest, ARunningInstanceAppliesAndListsForTheCommandLine) {
    // Spaces and non-ASCII text in the stored name test matching beyond plain ASCII.
    MakeMouseProfiles("Spiel游戏 Zwei");
    // A tab (dropped from stored names) and another letter case still name it.
    const std::string name = "spiel\t游戏 ZWEI";
    const fs::path dump = m_dir / "dump.json";
    // No output file: this instance only serves later runs, and its trace goes to instance.err.
    Program instance({"--emulate", "mouse", "--emulator-dump", dump.string()}, m_env,
                     m_dir / "instance.err");
    // The connection's write has ended: the mouse is ready for a switch.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(m_dir / "instance.err").find("ended with 0") != std::string::npos; },
        30))
        << ReadFile(m_dir / "instance.err");

    // This run finds the instance and forwards its arguments; its exit 0 comes from the instance's
    // answer.
    ASSERT_EQ(Run({"--emulate", "mouse", "--apply-profile", "mouse", name}, "apply"), 0) << m_err;
    // No InitWindow in this run's trace, because the running instance did the work.
    EXPECT_EQ(m_err.find("InitWindow"), std::string::npos) << "the instance did the work";
    EXPECT_EQ(MouseStage2Code(dump), kSecondProfileCode);
    EXPECT_EQ(SelectedProfile(), 1);

    // The instance's page shows the profile: its list says so.
    ASSERT_EQ(Run({"--emulate", "mouse", "--list", "--json"}, "list"), 0) << m_err;
    const QJsonArray devices =
        QJsonDocument::fromJson(QByteArray::fromStdString(m_out)).object()["devices"].toArray();
    ASSERT_EQ(devices.size(), 1);
    // The stored name is reported, not the tab and upper-case variant given on the command line.
    EXPECT_EQ(devices[0].toObject()["profile"].toString().toStdString(), "Spiel游戏 Zwei");

    // A request for other devices than the instance serves is refused.
    EXPECT_EQ(Run({"--emulate", "all", "--list"}, "other"), 1);
    EXPECT_NE(m_err.find("serves other devices"), std::string::npos) << m_err;
    // The instance's refusal of an unknown name comes back as exit 1 with its message.
    EXPECT_EQ(Run({"--emulate", "mouse", "--apply-profile", "mouse", "P3"}, "unknown"), 1);
    EXPECT_NE(m_err.find("no profile 'P3'"), std::string::npos) << m_err;

    // SIGTERM should end the instance with exit 0; Wait reaps it so the destructor does not kill
    // it.
    instance.Terminate();
    EXPECT_EQ(instance.Wait(30), 0);
}

}  // namespace
