// Every mutating step of every operation, failed as a full disk or a file
// size limit would fail it, or cut short by the process dying there: the
// folder afterwards holds the old or the new state, never a mixture, and
// nothing outside it changes. Each trial runs in a forked child.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include "platform/FileSteps.h"
#include "profiles/ProfileStoreFixture.h"

namespace warden {
namespace {

namespace fs = std::filesystem;
using test::Parse;
using test::ReadText;

// A store of three profiles "A", "B", "C" with "B" selected, a canary folder
// beside it, a file to import and an earlier export.
struct Scene {
    test::TempDir root;
    ProfileStore store;
    fs::path Folder() const { return root / "user"; }
    fs::path Canary() const { return root / "canary"; }
    fs::path Outside() const { return root / "outside"; }

    Scene() {
        // Building the scene needs no durability.
        ScopedFileStepHook fast([](FileStep step, const fs::path&) {
            return step == FileStep::Sync || step == FileStep::SyncFolder ? kFileStepSkip
                                                                          : kFileStepGo;
        });
        for (const fs::path& folder : {Folder(), Canary(), Outside()}) fs::create_directory(folder);
        test::WriteText(Canary() / "ProfileList.ini", "canary");
        store.SetDeviceKind(kKindMouse);
        store.SetFolders(Folder(), test::DefaultProfile("mouse"));
        store.Load();
        for (const char* name : {"B", "C"}) {
            store.New();
            store.Select(store.Count() - 1);
            store.Rename(name);
        }
        store.Select(0);
        store.Rename("A");
        store.Select(1);
        Json::Value imported = Parse(ReadText(test::DefaultProfile("mouse")));
        imported["profilename"] = "B";
        imported["Device"][0]["Imported"] = 1;
        StoreJsonFile(Outside() / "import.json", imported);
        test::WriteText(Outside() / "export.json", "earlier export");
    }
};

// A profile file's settings: its UUID left out (new ones differ per run) and
// its name, which mirrors the list entry (the list is the commit; a crash
// between the two writes of a rename leaves the mirror ahead, which nothing
// reads).
std::string Settings(const fs::path& file) {
    const std::string text = ReadText(file);
    Json::Value content = Parse(text);
    if (!content.isObject()) return text;
    content.removeMember("profileUUID");
    content.removeMember("profilename");
    return StyledJsonText(content);
}

// What the user sees of the folder: the selection and, per listed profile,
// its name and settings, plus the export destination.
std::string StateOf(const Scene& scene) {
    ProfileStore reader;
    reader.SetDeviceKind(kKindMouse);
    reader.SetFolders(scene.Folder(), test::DefaultProfile("mouse"));
    if (!reader.Load().Ok()) return "unloadable";
    std::string state = "select " + std::to_string(reader.Selected()) + "\n";
    for (int i = 0; i < reader.Count(); ++i) {
        state += reader.Entries()[i].name + ": " + Settings(reader.ProfileFile(i));
    }
    return state + "export: " + Settings(scene.Outside() / "export.json");
}

struct Operation {
    const char* label;
    std::function<ProfileOutcome(Scene&)> run;
};

const Operation kOperations[] = {
    {"Select", [](Scene& s) { return s.store.Select(2); }},
    {"New", [](Scene& s) { return s.store.New(); }},
    {"Copy", [](Scene& s) { return s.store.Copy(); }},
    {"Rename", [](Scene& s) { return s.store.Rename("Renamed"); }},
    {"Delete", [](Scene& s) { return s.store.Delete(); }},
    {"Reset", [](Scene& s) { return s.store.Reset(); }},
    {"Import", [](Scene& s) { return s.store.Import(s.Outside() / "import.json"); }},
    {"Export", [](Scene& s) { return s.store.Export(s.Outside() / "export.json"); }},
};

enum class Fault { Enospc, Exit, SizeLimit };

struct Trial {
    int operation;
    Fault fault;
    int step;  // the step that fails or ends the process; the size limit for SizeLimit
};

// Runs the operation in a child with the fault; returns the child's exit
// code: 0 the operation reported success, 1 failure, 2 died at the step.
int RunInChild(Scene& scene, const Trial& trial) {
    const pid_t child = fork();
    if (child == 0) {
        int seen = 0;
        ScopedFileStepHook hook([&](FileStep, const fs::path&) {
            if (trial.fault != Fault::SizeLimit && seen++ == trial.step) {
                if (trial.fault == Fault::Exit) _exit(2);
                return ENOSPC;
            }
            return kFileStepGo;
        });
        if (trial.fault == Fault::SizeLimit) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(trial.step), static_cast<rlim_t>(trial.step)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        _exit(kOperations[trial.operation].run(scene).Ok() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Steps the operation passes when nothing fails, and the state it leaves.
int CountSteps(int operation, std::string& newState) {
    Scene scene;
    int steps = 0;
    {
        ScopedFileStepHook count([&](FileStep, const fs::path&) {
            ++steps;
            return kFileStepGo;
        });
        EXPECT_TRUE(kOperations[operation].run(scene).Ok());
    }
    newState = StateOf(scene);
    return steps;
}

class ProfileStoreFaultTest : public ::testing::TestWithParam<int> {};

TEST_P(ProfileStoreFaultTest, EveryStepFailedOrCutLeavesTheOldOrTheNewState) {
    const int operation = GetParam();
    std::string newState;
    const int steps = CountSteps(operation, newState);
    ASSERT_GT(steps, 0);
    std::vector<Trial> trials;
    for (int step = 0; step < steps; ++step) {
        trials.push_back({operation, Fault::Enospc, step});
        trials.push_back({operation, Fault::Exit, step});
    }
    // Every file too big; lists fit, profiles do not.
    trials.push_back({operation, Fault::SizeLimit, 64});
    trials.push_back({operation, Fault::SizeLimit, 1500});
    for (const Trial& trial : trials) {
        Scene scene;
        const std::string oldState = StateOf(scene);
        const auto canary = test::Snapshot(scene.Canary());
        const int result = RunInChild(scene, trial);
        const std::string label = std::string(kOperations[operation].label) + " fault " +
                                  std::to_string(static_cast<int>(trial.fault)) + " at " +
                                  std::to_string(trial.step);
        ASSERT_GE(result, 0) << label;
        if ((trial.fault == Fault::SizeLimit && trial.step == 64) ||
            (trial.fault == Fault::Enospc && trial.step == 0)) {
            EXPECT_EQ(result, 1) << label << ": the first write cannot succeed";
        }
        const std::string after = StateOf(scene);
        if (result == 0) {
            EXPECT_EQ(after, newState) << label << ": reported done";
        } else if (result == 1) {
            EXPECT_EQ(after, oldState) << label << ": reported failed";
        } else {
            EXPECT_TRUE(after == oldState || after == newState) << label << ":\n" << after;
        }
        EXPECT_EQ(test::Snapshot(scene.Canary()), canary) << label;
        for (const auto& [name, bytes] : test::Snapshot(scene.Folder())) {
            EXPECT_NE(name[0], '.') << label << ": temporary " << name << " left after a load";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, ProfileStoreFaultTest,
                         ::testing::Range(0, static_cast<int>(std::size(kOperations))),
                         [](const auto& p) { return std::string(kOperations[p.param].label); });

}  // namespace
}  // namespace warden
