// Arbitrary bytes as profile, default profile and light configuration: every
// kind loads them, runs every getter and saves. Nothing may crash or throw.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "FuzzFolder.h"
#include "profiles/Hs6533Profiledata.h"
#include "profiles/KeyboardProfiledata.h"
#include "profiles/MouseProfiledata.h"

namespace {

namespace fs = std::filesystem;

using warden::fuzz::Folder;
using warden::fuzz::Write;

// Runs the steps every kind shares, in order: paths and the effect count are set first, then the
// profile and light file are loaded, each getter is called, and the values read are written back
// unchanged.
void Exercise(warden::CBasicProfiledata& data, const fs::path& profile) {
    data.SetDefaultPath(Folder() / "default.Json");
    data.SetProfilePath(profile);
    data.SetBuiltInEffectCount(9);
    data.LoadProfile(profile);
    data.LoadLightConfig(Folder() / "tavix_light.config");
    const warden::LightInfoRecord info = data.GetLightInfo();
    data.GetLightList();
    data.GetEffectSteps();
    auto keys = data.GetKeyList();
    // The setters are given the getters' own output, so a loaded profile must survive being
    // written back.
    data.SetKeyList(keys);
    data.SetLightInfo(info.Word1(), info.Word2(), info.Word3());
}

void ExerciseKinds(const fs::path& profile) {
    warden::CKeyboardProfiledata keyboard;
    Exercise(keyboard, profile);
    const auto words = keyboard.GetSystemStages();
    // Each of the three stage words is written back as it was read.
    keyboard.SetSystemStages(words[0], words[1], words[2]);
    const int group = keyboard.GetCustomGroupIndex();
    keyboard.SetCustomColors(keyboard.GetCustomColors(group, 126), group);
    keyboard.Save();

    warden::CMouseProfiledata mouse;
    Exercise(mouse, profile);
    mouse.SetDPIStages(mouse.GetDPIStages());
    mouse.SetActiveStage(mouse.GetActiveStage());
    const auto mouseWords = mouse.GetSystemStages();
    mouse.SetSystemStages(mouseWords[0], mouseWords[1], mouseWords[2]);
    mouse.GetCorrectInfo();
    mouse.Save();

    warden::CHs6533Profiledata headset;
    Exercise(headset, profile);
    const auto values = headset.GetSystemSetStages();
    headset.SetSystemSetStages(values);
    // Every preset from 0 through 14, fifteen in all, is read and written back.
    for (int preset = 0; preset <= 14; ++preset)
        headset.SetEQValues(preset, headset.GetEQValues(preset));
    headset.SetCustomEQNames(headset.GetCustomEQNames());
    // The fourth system value is used as the custom preset index here.
    headset.SetCustomEQValues(values[3], headset.GetCustomEQValues(values[3]));
    headset.Save();
}

}  // namespace

// All three files get the same bytes, so one input acts as profile, default profile and light
// configuration at once.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    const fs::path profile = folder / "p.Json";
    Write(profile, data, size);
    Write(folder / "default.Json", data, size);
    Write(folder / "tavix_light.config", data, size);
    ExerciseKinds(profile);
    // The folder is emptied so the next input starts without the files this run's saves wrote.
    warden::fuzz::Clear(folder);
    return 0;
}
