/*
 * Carries out delete, rename, import and export of macros for the selected keyboard or mouse. Each
 * handler first resolves a MacroPage with PageOf, which is empty unless a keyboard or mouse is
 * selected, no recording runs and its editor control gives the macro panel interface. Message
 * boxes and file dialogs let other events run, so handlers resolve the page again after each one
 * and stop when it differs. File changes are made in the device's user folder. ShowListChange then
 * brings the editor, the device's lists and the key labels up to date, and a delete that
 * renumbered keys also writes them to the device.
 */
#include "mainwnd/MacroCommands.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "devices/COrmandelKeyboardDevice.h"
#include "devices/COrmandelMouseDevice.h"
#include "devices/IMacroPanel.h"
#include "macros/MacroFiles.h"
#include "macros/MacroList.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/NotifyRouter.h"
#include "platform/Folders.h"
#include "widgets/CMsgWnd.h"
#include "widgets/ExportFile.h"

namespace warden::macrocommands {

namespace {

// Resource text keys of the questions and refusals shown in message boxes, not the texts
// themselves.
constexpr std::string_view kDeleteQuestion = "message_text_4";
constexpr std::string_view kAssignedQuestion = "message_text_2";
constexpr std::string_view kNameRefused = "message_text_5";
constexpr std::string_view kImportRefused = "macro_import_refused";
constexpr std::string_view kListFull = "macro_list_full";
constexpr std::string_view kFilesFailed = "macro_file_failed";
// Files from other systems keep their extension's case.
constexpr std::string_view kFilterText = "Macro Files(*.mac)";
constexpr std::string_view kFilterPatterns = "*.mac *.Mac *.MAC";
constexpr std::string_view kEditorName = "MacroControlItem";
constexpr std::string_view kNameEdit = "macro_edit_macroname";

// The selected keyboard or mouse with its macro editor.
struct MacroPage {
    COrmandelUSBDevice* device = nullptr;
    CControlUI* control = nullptr;
    IMacroPanel* panel = nullptr;

    // A page counts as present only with a panel; PageOf fills all three pointers or none.
    explicit operator bool() const { return panel != nullptr; }
    // Comparing all three pointers lets a handler notice that the device or its editor changed
    // while a question was open.
    bool operator==(const MacroPage&) const = default;
};

MacroPage PageOf(CNotifyRouter& router) {
    COrmandelUSBDevice* device = router.Selected();
    // No page while a recording runs, so none of these commands can change macros under it.
    if (device == nullptr || router.Window().IsRecording()) return {};
    const int kind = device->GetDeviceKind();
    if (kind != kKindKeyboard && kind != kKindMouse) return {};
    CControlUI* control =
        router.Window().GetPaintManager().FindSubControlByName(device, kEditorName);
    auto* panel =
        control ? static_cast<IMacroPanel*>(control->GetInterface(kMacroPanelInterface)) : nullptr;
    return panel != nullptr ? MacroPage{device, control, panel} : MacroPage{};
}

// The key assignments of a keyboard or a mouse; null for the other kinds.
const std::vector<KeyAssignmentRecord>* KeysOf(COrmandelUSBDevice& device) {
    if (auto* board = dynamic_cast<COrmandelKeyboardDevice*>(&device))
        return &board->GetKeyAssignments();
    if (auto* mouse = dynamic_cast<COrmandelMouseDevice*>(&device)) return &mouse->GetKeyList();
    return nullptr;
}

// Only the matching kind takes the keys; a device that is neither kind is left as it was.
void StoreKeys(COrmandelUSBDevice& device, const std::vector<KeyAssignmentRecord>& keys) {
    if (auto* board = dynamic_cast<COrmandelKeyboardDevice*>(&device)) board->SetKeyList(keys);
    if (auto* mouse = dynamic_cast<COrmandelMouseDevice*>(&device)) mouse->SetKeyList(keys);
}

// The keys show their functions again (macro names or indexes changed).
void RelabelKeys(COrmandelUSBDevice& device) {
    if (auto* board = dynamic_cast<COrmandelKeyboardDevice*>(&device)) board->RefreshKeyLabels();
    if (auto* mouse = dynamic_cast<COrmandelMouseDevice*>(&device)) mouse->RefreshKeyFunctionList();
}

// After the list file changed: the editor, the key panel's macro choices,
// the device's name lists and the key labels follow it.
void ShowListChange(const MacroPage& page) {
    page.panel->RefreshMacroList();
    page.device->LoadPanelLists();
    RelabelKeys(*page.device);
}

int Ask(CMainWnd& window, std::string_view key, CMsgWnd::Buttons buttons) {
    // The result is the box's button code; Confirmed takes 1 as the confirm button. The box is
    // owned by the main window.
    return CMsgWnd::MessageBox(window.GetHWND(), "", key, window.GetScale(), true, buttons);
}

void Tell(CMainWnd& window, std::string_view key) {
    Ask(window, key, CMsgWnd::Buttons::ConfirmOnly);
}

// True when confirmed and the same editor is still selected afterwards
// (the question's loop may have let the device go).
bool Confirmed(CNotifyRouter& router, std::string_view question, const MacroPage& page) {
    // The page check comes after the answer, because the selection can change while the box is
    // open.
    return Ask(router.Window(), question, CMsgWnd::Buttons::ConfirmCancel) == 1 &&
           PageOf(router) == page;
}

FileDialogRequest FileRequest(CMainWnd& window, const std::string& suggestedName) {
    FileDialogRequest request;
    request.fileName = suggestedName;
    request.filters = {{std::string(kFilterText), std::string(kFilterPatterns)}};
    request.owner = window.GetHWND();
    return request;
}

// The macro's name as an export file name, when it can be one.
std::string ExportName(const std::filesystem::path& folder, int macro) {
    const std::vector<MacroListEntry> list = LoadMacroList(folder);
    // An index outside the list gives an empty name, so the dialog opens without a suggestion.
    if (macro < 0 || static_cast<size_t>(macro) >= list.size()) return {};
    const std::string file =
        list[static_cast<size_t>(macro)].name + std::string(kMacroFileExtension);
    // A name that cannot be used as a file name component also gives no suggestion rather than a
    // changed name.
    return folders::IsSafeFileNameComponent(file) ? file : std::string();
}

}  // namespace

void WriteKeysAndMacros(CMainWnd& window, COrmandelUSBDevice& device) {
    // The profile is saved before the write, and the write carries both the macros and keys flags
    // with the screen size.
    device.Save();
    device.WriteProfile(
        {kWriteMacros | kWriteKeys, true, window.ScreenWidth(), window.ScreenHeight()});
    window.EnableState(false, true);
}

void Delete(CNotifyRouter& router, TNotifyUI&, int) {
    const MacroPage page = PageOf(router);
    if (!page || !Confirmed(router, kDeleteQuestion, page)) return;
    // The selection is read only after the first question, and nothing happens without a selected
    // macro or for a device with no key list.
    const int macro = page.panel->SelectedMacro();
    const std::vector<KeyAssignmentRecord>* current = KeysOf(*page.device);
    if (macro < 0 || current == nullptr) return;
    // The second question is asked only when some key assignment uses this macro.
    if (UsesMacro(*current, macro) && !Confirmed(router, kAssignedQuestion, page)) return;
    // The copy comes from a fresh lookup after the questions, and only the copy is renumbered, so
    // the device's keys stay untouched if the file delete fails.
    std::vector<KeyAssignmentRecord> keys = *KeysOf(*page.device);
    const bool keysChanged = RenumberMacroAssignments(keys, macro);
    // The list first: keys renumbered while the macro is still listed would
    // play their neighbours' macros.
    if (!DeleteMacro(page.device->UserFolder(), macro)) {
        Tell(router.Window(), kFilesFailed);
        return;
    }
    // The changed keys reach the device object before the views refresh, so the relabelled keys
    // show the new numbering. They are written to the hardware last, and only when something
    // changed.
    if (keysChanged) StoreKeys(*page.device, keys);
    ShowListChange(page);
    if (keysChanged) WriteKeysAndMacros(router.Window(), *page.device);
}

void Rename(CNotifyRouter& router, TNotifyUI&, int) {
    const MacroPage page = PageOf(router);
    if (!page) return;
    const int macro = page.panel->SelectedMacro();
    CControlUI* edit =
        router.Window().GetPaintManager().FindSubControlByName(page.control, kNameEdit);
    if (macro < 0 || edit == nullptr) return;
    // Each RenameResult has its own case; only success clears the name box and refreshes the
    // lists.
    switch (RenameMacro(page.device->UserFolder(), macro, edit->GetText())) {
        case RenameResult::Done:
            edit->SetText("");
            ShowListChange(page);
            return;
        case RenameResult::EmptyName:
        case RenameResult::NameTaken:
            Tell(router.Window(), kNameRefused);
            return;
        case RenameResult::Failed:
            Tell(router.Window(), kFilesFailed);
            return;
    }
}

void Import(CNotifyRouter& router, TNotifyUI&, int) {
    const MacroPage page = PageOf(router);
    if (!page) return;
    const std::filesystem::path folder = page.device->UserFolder();
    // Told before the user looks for a file that could not be taken.
    if (LoadMacroList(folder).size() >= kMaxMacros) {
        Tell(router.Window(), kListFull);
        return;
    }
    // Import suggests no file name.
    const auto file = ChooseImportFile(FileRequest(router.Window(), {}));
    // A cancelled dialog, or a device or editor changed while it was open, ends the import without
    // a message.
    if (!file || PageOf(router) != page) return;
    // An empty result from ImportMacro means the file was refused, and the list stays as it was.
    if (ImportMacro(folder, *file).empty()) {
        Tell(router.Window(), kImportRefused);
        return;
    }
    ShowListChange(page);
    // Selects the list's last entry: after an import that leaves 5 macros, index 4.
    page.panel->SelectMacro(static_cast<int>(LoadMacroList(folder).size()) - 1);
}

void Export(CNotifyRouter& router, TNotifyUI&, int) {
    const MacroPage page = PageOf(router);
    if (!page) return;
    const int macro = page.panel->SelectedMacro();
    if (macro < 0) return;
    const std::filesystem::path folder = page.device->UserFolder();
    const auto file = ChooseExportFile(FileRequest(router.Window(), ExportName(folder, macro)),
                                       kMacroFileExtension, router.Window().GetScale());
    // The selected macro must also be unchanged, so the file gets the macro whose name was
    // suggested.
    if (!file || PageOf(router) != page || page.panel->SelectedMacro() != macro) return;
    if (!ExportMacro(folder, macro, *file)) Tell(router.Window(), kFilesFailed);
}

}  // namespace warden::macrocommands
