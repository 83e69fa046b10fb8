// Arbitrary bytes as each of the three light files (default names, the
// user's light configuration, a step file), read for pages 0 to 3. Nothing
// may crash, throw or read outside the folder.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "platform/JsonFile.h"
#include "profiles/LightConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& folder = warden::fuzz::Folder();
    warden::fuzz::Write(folder / "default_light.json", data, size);
    warden::fuzz::Write(folder / "tavix_light.config", data, size);
    warden::fuzz::Write(folder / "g.light", data, size);
    const Json::Value config = warden::ReadJsonValue(folder / "tavix_light.config");
    for (int page = 0; page < 4; ++page) {
        warden::LightNameLists lists;
        warden::LoadLightNameLists(folder / "default_light.json", folder / "tavix_light.config",
                                   page, lists);
        for (int custom = 0; custom < 4; ++custom) {
            warden::ReadCustomLightSteps(config, folder, page, custom);
        }
    }
    warden::fuzz::Clear(folder);
    return 0;
}
