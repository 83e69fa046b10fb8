// Arbitrary bytes as the profile list and as a file to import: the store
// loads, repairs and runs every operation. Nothing may crash, throw or touch
// a file outside the user folder.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "profiles/ProfileStore.h"
#include "transport/DeviceCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& root = warden::fuzz::Folder();
    const auto user = root / "user";
    std::filesystem::create_directory(user);
    warden::fuzz::Write(user / "ProfileList.ini", data, size);
    warden::fuzz::Write(root / "import.json", data, size);
    warden::fuzz::Write(root / "default.Json", data, size);
    for (const int kind : {warden::kKindMouse, warden::kKindHeadset}) {
        warden::ProfileStore store;
        store.SetDeviceKind(kind);
        store.SetFolders(user, root / "default.Json");
        store.Load();
        store.Import(root / "import.json");
        store.Select(store.Count() - 1);
        store.Copy();
        store.Rename(std::string(reinterpret_cast<const char*>(data), size));
        store.New();
        store.Reset();
        store.Export(root / "export.json");
        store.Delete();
        store.Load();
    }
    warden::fuzz::Clear(root);
    return 0;
}
