#pragma once
// The window background the user picks in the skin frame: a plain colour or
// a picture (one of the skin's, or a copy of the user's own), the
// skin-change observer that hands the pick to the windows, and the stored
// choice (settings.json "skin") that brings it back at the next start.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace warden {

struct SkinChangedParam {
    bool bColor = false;   // a plain colour was chosen
    uint32_t bkcolor = 0;  // ARGB, with bColor
    std::string bgimage;   // an image name the paint manager resolves, without bColor
};

inline constexpr const char* kSkinSetting = "skin";
// The skin's own background, also what "skin_reset" gives back.
inline constexpr std::string_view kDefaultBackground = "common/background.svg";
// A custom picture larger than this is refused (no background needs more).
inline constexpr uintmax_t kMaxCustomPictureBytes = 16u * 1024u * 1024u;

class ReceiverImpl;

// Hands a skin change to every receiver. One per process (Instance); UI
// thread only.
class ObserverImpl {
public:
    static ObserverImpl& Instance();
    virtual ~ObserverImpl();
    // Keeps `receiver` under the next key (from 0) and tells it.
    virtual void AddReceiver(ReceiverImpl* receiver);
    virtual void RemoveReceiver(ReceiverImpl* receiver);
    // Every receiver's Receive gets a copy of `param`.
    virtual void Broadcast(SkinChangedParam param);
    // Every receiver's Respond gets a copy of `param`.
    virtual void Notify(SkinChangedParam param);

private:
    std::map<int, ReceiverImpl*> m_receivers;
    int m_nextKey = 0;
};

// A window that takes skin changes. Leaves every observer when destroyed.
class ReceiverImpl {
public:
    virtual ~ReceiverImpl();
    virtual void AddObserver(ObserverImpl* observer);
    // Asks every observer to forget this receiver.
    virtual void RemoveObserver();
    // Default: nothing, 0.
    virtual int Receive(SkinChangedParam param);
    virtual int Respond(SkinChangedParam param);

private:
    friend class ObserverImpl;
    std::vector<ObserverImpl*> m_observers;
};

// The folder of the custom picture copies: UserDataFolder()/background.
std::filesystem::path CustomPictureFolder();

// Takes the user's picture `source`: it must be a regular file of at most
// kMaxCustomPictureBytes that the host decodes. It is copied into `folder`
// under a name of ours (no quote, "=" or path of the user's can reach an
// image string), earlier copies there are removed, and the copy's path is
// returned. nullopt, with the folder as it was, for anything else.
std::optional<std::filesystem::path> AdoptCustomPicture(const std::filesystem::path& source,
                                                        const std::filesystem::path& folder);

// The stored choice: "#AARRGGBB" for a colour, else the image name.
std::string SkinChoiceText(const SkinChangedParam& param);
// The choice a stored text gives; nullopt when it is neither a colour nor an
// image the skin can use: a skin-relative name without "..", or a file in
// `customFolder`, with no quote or "=" (which would end the image string).
std::optional<SkinChangedParam> ParseSkinChoice(std::string_view text,
                                                const std::filesystem::path& customFolder);

// settings.json "skin" through SettingsStore::User(): false when not written.
bool StoreSkinChoice(const SkinChangedParam& param);
std::optional<SkinChangedParam> LoadSkinChoice();

}  // namespace warden
