/*
 * Carries out the profile buttons on the selected device's profile strip. LoadedStrip finds that
 * strip and accepts it only when the selected device's profile panel is a CDeviceProfileUI with a
 * selected UUID. Any modal step, whether a confirmation box or a file dialog, is followed by a
 * second lookup, and the action is dropped if the strip has changed in the meantime. The strip's
 * operations return a ProfileOutcome, and Succeeded shows it only when it is refused. A successful
 * delete or reset then hands over to LoadSelected, which makes the device take the strip's new
 * selection.
 */
#include "mainwnd/ProfileCommands.h"

#include <filesystem>
#include <optional>

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/NotifyRouter.h"
#include "panels/CDeviceProfileUI.h"
#include "platform/Folders.h"
#include "ui/Host.h"
#include "widgets/CMsgWnd.h"
#include "widgets/ExportFile.h"

namespace warden::profilecommands {

namespace {

constexpr std::string_view kDeleteQuestion = "message_text_25";
constexpr std::string_view kResetQuestion = "message_text_22";
// Profiles from other systems keep their extension's case.
constexpr std::string_view kFilterText = "Profile Files(*.json)";
constexpr std::string_view kFilterPatterns = "*.json *.Json *.JSON";
constexpr std::string_view kExportExtension = ".json";

// A null device gives null, and so does a profile panel of any other type, because dynamic_cast
// fails on it.
CDeviceProfileUI* StripOf(COrmandelUSBDevice* device) {
    return device != nullptr ? dynamic_cast<CDeviceProfileUI*>(device->GetProfilePanel()) : nullptr;
}

// The selected device's strip when it holds a profile list, else null.
CDeviceProfileUI* LoadedStrip(CNotifyRouter& router) {
    CDeviceProfileUI* strip = StripOf(router.Selected());
    return strip != nullptr && !strip->GetSelectedUUID().empty() ? strip : nullptr;
}

// Shows the text under `key` over the window at the window's scale and returns the number of the
// pressed button.
int Ask(CMainWnd& window, std::string_view key, CMsgWnd::Buttons buttons) {
    return CMsgWnd::MessageBox(window.GetHWND(), "", key, window.GetScale(), true, buttons);
}

bool Confirmed(CMainWnd& window, std::string_view question) {
    // Only an answer of 1 counts as confirmation; any other answer declines.
    return Ask(window, question, CMsgWnd::Buttons::ConfirmCancel) == 1;
}

// True on success; a refusal is shown and gives false.
bool Succeeded(CMainWnd& window, const ProfileOutcome& outcome) {
    if (outcome.Ok()) return true;
    // The refusal's reason is shown with a single button, and the answer to that box is ignored.
    Ask(window, outcome.reason, CMsgWnd::Buttons::ConfirmOnly);
    return false;
}

// Import and export share this request: one filter entry and the main window as owner.
FileDialogRequest FileRequest(CMainWnd& window, const std::string& suggestedName) {
    FileDialogRequest request;
    request.fileName = suggestedName;
    request.filters = {{std::string(kFilterText), std::string(kFilterPatterns)}};
    request.owner = window.GetHWND();
    return request;
}

// The selected profile's name as an export file name, when it can be one.
std::string ExportName(const CDeviceProfileUI& strip) {
    const ProfileStore& store = strip.Store();
    // With no selected profile (Selected() below 0) there is no name to suggest.
    if (store.Selected() < 0) return {};
    const std::string& name = store.Entries()[static_cast<size_t>(store.Selected())].name;
    // For example, a profile named "Game 1" becomes "Game 1.json", which is kept only if
    // folders::IsSafeFileNameComponent accepts it; otherwise the request carries an empty name.
    const std::string file = name + std::string(kExportExtension);
    return folders::IsSafeFileNameComponent(file) ? file : std::string();
}

}  // namespace

uint16_t LoadSelected(CMainWnd& window, COrmandelUSBDevice& device, bool tellUser) {
    // Returns 0 when the device takes no selected profile. Otherwise it loads, applies and then
    // writes the profile in that order, and passes on WriteProfile's value.
    if (!device.TakeSelectedProfile()) return 0;
    device.LoadCurrentProfile();
    device.ApplyProfile();
    return device.WriteProfile({kWriteSettings | kWriteKeys | kWriteMacros, tellUser,
                                window.ScreenWidth(), window.ScreenHeight()});
}

void Add(CNotifyRouter& router, TNotifyUI&, int) {
    // The outcome is only visible to the user when it is a refusal.
    if (CDeviceProfileUI* strip = LoadedStrip(router))
        Succeeded(router.Window(), strip->NewProfile());
}

void Copy(CNotifyRouter& router, TNotifyUI&, int) {
    if (CDeviceProfileUI* strip = LoadedStrip(router))
        Succeeded(router.Window(), strip->CopyProfile());
}

void Rename(CNotifyRouter& router, TNotifyUI&, int) {
    CDeviceProfileUI* strip = LoadedStrip(router);
    if (strip == nullptr) return;
    const std::string name = strip->GetNameEditText();
    // The rename uses the name box's current text.
    if (!name.empty()) Succeeded(router.Window(), strip->RenameProfile(name));
}

void Delete(CNotifyRouter& router, TNotifyUI&, int) {
    CDeviceProfileUI* strip = LoadedStrip(router);
    if (strip == nullptr || !Confirmed(router.Window(), kDeleteQuestion)) return;
    // The question's loop may have let the device go; it is asked again.
    if (strip != LoadedStrip(router)) return;
    // Only a successful delete reloads; the device then takes whatever profile the strip selected
    // after the deletion, and the returned ticket is ignored.
    if (Succeeded(router.Window(), strip->DeleteProfile()))
        LoadSelected(router.Window(), *router.Selected());
}

void Reset(CNotifyRouter& router, TNotifyUI&, int) {
    CDeviceProfileUI* strip = LoadedStrip(router);
    if (strip == nullptr || !Confirmed(router.Window(), kResetQuestion)) return;
    if (strip != LoadedStrip(router)) return;
    if (Succeeded(router.Window(), strip->ResetProfile())) {
        // Same order as Delete: confirm, look the strip up again, reset, then reload.
        LoadSelected(router.Window(), *router.Selected());
        // Key edits of the old profile are gone: the strip is free again.
        router.Window().EnableState(false, true);
    }
}

void RestoreFactory(CNotifyRouter& router, TNotifyUI&, int) {
    // Works on the device rather than the strip, so it needs no loaded profile list; the selected
    // device is compared again after the box. Only the settings are written, and the user is told
    // of a failure.
    COrmandelUSBDevice* device = router.Selected();
    if (device == nullptr || !Confirmed(router.Window(), kResetQuestion)) return;
    if (device != router.Selected()) return;
    device->RestoreDefaults();
    device->WriteProfile(
        {kWriteSettings, true, router.Window().ScreenWidth(), router.Window().ScreenHeight()});
}

void Import(CNotifyRouter& router, TNotifyUI&, int) {
    CDeviceProfileUI* strip = LoadedStrip(router);
    if (strip == nullptr) return;
    // The import dialog starts with no suggested name; when it is cancelled `file` is empty and
    // nothing happens.
    const auto file = ChooseImportFile(FileRequest(router.Window(), {}));
    if (file && strip == LoadedStrip(router))
        Succeeded(router.Window(), strip->ImportProfile(*file));
}

void Export(CNotifyRouter& router, TNotifyUI&, int) {
    CDeviceProfileUI* strip = LoadedStrip(router);
    if (strip == nullptr) return;
    // The export dialog gets the suggested name, the extension and the window's scale.
    const auto file = ChooseExportFile(FileRequest(router.Window(), ExportName(*strip)),
                                       kExportExtension, router.Window().GetScale());
    if (file && strip == LoadedStrip(router))
        Succeeded(router.Window(), strip->ExportProfile(*file));
}

}  // namespace warden::profilecommands
