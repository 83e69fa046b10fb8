/*
 * Keeps the background choice. A process-wide observer forwards each pick to the registered
 * receivers. A user's picture is checked and copied into the custom folder. A pick's text form
 * goes into the user settings and is read back by LoadSkinChoice. ObserverImpl and ReceiverImpl
 * hold raw pointers to each other, and each side's destructor removes itself from the other. A
 * pick flows from ParseSkinChoice or AdoptCustomPicture to Broadcast and round-trips through
 * StoreSkinChoice and LoadSkinChoice.
 */
#include "widgets/SkinChoice.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/AtomicFile.h"
#include "platform/FileSteps.h"
#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/Host.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// Every adopted copy starts with this prefix; it is how RemoveOtherCopies tells its own copies
// from other files in the folder.
constexpr std::string_view kCopyPrefix = "custom-";
// The host picks the decoder by extension for vector pictures; raster ones
// are recognised by their content.
constexpr std::array<std::string_view, 7> kKeptExtensions = {".png", ".jpg", ".jpeg", ".bmp",
                                                             ".gif", ".svg", ".webp"};

// True for any quote or "="; text holding one is refused wherever it would go into an image
// string.
bool EndsImageString(std::string_view text) {
    return text.find_first_of("'\"=") != std::string_view::npos;
}

std::string KeptExtension(const fs::path& source) {
    // Lowercased, so ".PNG" is kept as ".png"; an extension not in the list gives an empty one,
    // and the copy then has none.
    const std::string extension = ToLowerAscii(source.extension().string());
    return std::find(kKeptExtensions.begin(), kKeptExtensions.end(), extension) !=
                   kKeptExtensions.end()
               ? extension
               : std::string();
}

void RemoveOtherCopies(const fs::path& folder, const fs::path& keep) {
    std::error_code error;
    // With the error_code overload, a missing or unreadable folder ends the loop without throwing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path() != keep && entry.path().filename().string().starts_with(kCopyPrefix))
            RemoveFile(entry.path());
    }
}

}  // namespace

ObserverImpl& ObserverImpl::Instance() {
    static ObserverImpl observer;
    return observer;
}

ObserverImpl::~ObserverImpl() {
    // The map holds raw pointers, so each receiver is told to drop its pointer back to this
    // observer.
    for (auto& [key, receiver] : m_receivers) std::erase(receiver->m_observers, this);
}

void ObserverImpl::AddReceiver(ReceiverImpl* receiver) {
    if (receiver == nullptr) return;
    // Keys only grow, so receivers are called in the order they were added; adding one receiver
    // twice gives it two keys and two calls per broadcast.
    m_receivers[m_nextKey++] = receiver;
    receiver->AddObserver(this);
}

void ObserverImpl::RemoveReceiver(ReceiverImpl* receiver) {
    // Removes every key that holds this receiver; the receiver's own list of observers is left as
    // it is.
    std::erase_if(m_receivers, [receiver](const auto& row) { return row.second == receiver; });
}

void ObserverImpl::Broadcast(SkinChangedParam param) {
    // A receiver may leave while it receives: walk a copy.
    const auto receivers = m_receivers;
    for (const auto& [key, receiver] : receivers) receiver->Receive(param);
}

void ObserverImpl::Notify(SkinChangedParam param) {
    // Walks a copy, as Broadcast does, so a receiver may leave while it responds.
    const auto receivers = m_receivers;
    for (const auto& [key, receiver] : receivers) receiver->Respond(param);
}

ReceiverImpl::~ReceiverImpl() {
    RemoveObserver();
}

void ReceiverImpl::AddObserver(ObserverImpl* observer) {
    m_observers.push_back(observer);
}

void ReceiverImpl::RemoveObserver() {
    // The list is moved out first, so the RemoveReceiver calls below never walk it; clear() makes
    // the moved-from vector certainly empty.
    const std::vector<ObserverImpl*> observers = std::move(m_observers);
    m_observers.clear();
    for (ObserverImpl* observer : observers) observer->RemoveReceiver(this);
}

int ReceiverImpl::Receive(SkinChangedParam) {
    return 0;
}

int ReceiverImpl::Respond(SkinChangedParam) {
    return 0;
}

fs::path CustomPictureFolder() {
    const fs::path base = folders::UserDataFolder();
    // Empty when no user data folder is known; AdoptCustomPicture and ParseSkinChoice then refuse
    // custom pictures.
    return base.empty() ? fs::path() : base / "background";
}

std::optional<fs::path> AdoptCustomPicture(const fs::path& source, const fs::path& folder) {
    // The read is bounded by kMaxCustomPictureBytes; an empty result is refused below, as are a
    // missing host or folder.
    const std::string bytes = readjsonFile(source, kMaxCustomPictureBytes);
    Host* host = GetHost();
    if (bytes.empty() || host == nullptr || folder.empty() || !folders::EnsureFolder(folder)) {
        Trace("custom picture %s refused: unreadable or too large\n", source.c_str());
        return std::nullopt;
    }
    const fs::path copy =
        folder / (std::string(kCopyPrefix) + MakeTimeStampName() + KeptExtension(source));
    // The check covers the whole path, since the folder part also ends up in the image string.
    if (EndsImageString(copy.string()) || !WriteFileAtomic(copy, bytes)) return std::nullopt;
    // The copy must decode before the earlier copies are removed; a failed decode removes only the
    // new copy.
    if (host->LoadImage(copy.string()) == nullptr) {
        Trace("custom picture %s refused: it does not decode\n", source.c_str());
        RemoveFile(copy);
        return std::nullopt;
    }
    RemoveOtherCopies(folder, copy);
    return copy;
}

std::string SkinChoiceText(const SkinChangedParam& param) {
    // %08X gives eight uppercase hex digits, so 0xFF336699 becomes "#FF336699", which
    // ParseSkinChoice reads back.
    return param.bColor ? Format("#%08X", param.bkcolor) : param.bgimage;
}

std::optional<SkinChangedParam> ParseSkinChoice(std::string_view text,
                                                const fs::path& customFolder) {
    if (text.starts_with('#')) {
        uint32_t colour = 0;
        // Exactly "#" plus eight characters; "#FFF" is refused rather than read as a short value.
        if (text.size() != 9) return std::nullopt;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + 9, colour, 16);
        // from_chars must consume all eight characters: "#FF33669Z" stops early and is refused.
        if (error == std::errc() && end == text.data() + 9)
            return SkinChangedParam{true, colour, {}};
        return std::nullopt;
    }
    if (text.empty() || EndsImageString(text)) return std::nullopt;
    const fs::path image(text);
    if (image.is_absolute()) {
        // An absolute path must sit directly in the custom folder; a file in one of its subfolders
        // has another parent_path and is refused.
        if (customFolder.empty() || image.parent_path() != customFolder) return std::nullopt;
    } else {
        for (const fs::path& part : image) {
            // A relative name is kept only if no part of it is "..", so "../x.png" is refused.
            if (part == "..") return std::nullopt;
        }
    }
    return SkinChangedParam{false, 0, std::string(text)};
}

bool StoreSkinChoice(const SkinChangedParam& param) {
    return SettingsStore::User().SetString(kSkinSetting, SkinChoiceText(param));
}

std::optional<SkinChangedParam> LoadSkinChoice() {
    const std::optional<std::string> stored = SettingsStore::User().GetString(kSkinSetting);
    // A stored value that no longer parses gives nullopt, just as a missing one does.
    return stored ? ParseSkinChoice(*stored, CustomPictureFolder()) : std::nullopt;
}

}  // namespace warden
