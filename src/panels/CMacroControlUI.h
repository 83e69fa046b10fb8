#pragma once
// The macro editor of a keyboard's or mouse's page: the device's macros in
// "macro_name_list", the selected macro's events as rows of
// "macro_action_list", and the recorder that turns the input hook's
// messages into rows. Manual edits save the macro at once, a recording when
// it stops. The panel never talks to the device: the macros reach it with
// the key assignments ("key_butt_prosave"), on the device's I/O worker.
//
// The window starts and stops the capture: it asks the panel to begin
// (MacroStartRecording, which locks the panel), installs the capture, and on
// every stop (button, page change, device gone, session locked, window
// closed) asks it to end (MacroStopRecording: unlocked, saved).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/IMacroPanel.h"
#include "macros/MacroFiles.h"
#include "macros/MacroRecorder.h"
#include "panels/IRoutedPanel.h"
#include "platform/hook/HookMessages.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CListUI;

class CMacroControlUI : public CVerticalLayoutUI, public IRoutedPanel, public IMacroPanel {
public:
    static constexpr std::string_view kClassName = "MacroControl";
    static constexpr uint32_t kScrollTimer = 4101;
    static constexpr uint32_t kScrollTimerMs = 50;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;
    void DoEvent(TEventUI& event) override;

    // --- IMacroPanel ----------------------------------------------------------
    // Finds the controls (the panel must be in its window), shows the list
    // and selects its first macro.
    void SetMacroFolder(const std::filesystem::path& userFolder) override;
    void SetListChanged(std::function<void()> changed) override {
        m_listChanged = std::move(changed);
    }
    void RefreshMacroList() override;
    bool SelectMacro(int index) override;
    int SelectedMacro() const override;

    // --- Macros ---------------------------------------------------------------
    // The rows of the selected macro from its file; none without one.
    void LoadSelectedMacro();
    // The rows to the selected macro's file (delays from the delay edits,
    // up to the first row whose event does not parse), queued to the file
    // writer (its failure is shown by the window). False without a selected
    // macro or when it cannot be saved.
    bool SaveSelectedMacro();
    // Adds a macro, offers it to the device and selects it. False when the
    // list is full or could not be written.
    bool AddMacro();

    // --- Rows -----------------------------------------------------------------
    int RowCount() const;
    int SelectedRow() const;
    bool SelectRow(int row);
    // The event a row holds, its delay as the delay edit shows it.
    std::optional<MacroEvent> EventAt(int row) const;
    // Up (0), down (1), top (2), bottom (3), then saved.
    void MoveSelectedRow(int where);
    // The selected row (all rows when `all`), then saved.
    void DeleteRows(bool all);
    // A button row of MouseActionTable (0-9) after the selected row, then
    // saved.
    void InsertButton(size_t tableRow);
    // A move left (0), right (1), up (2) or down (3) by the distance of its
    // edit (low 8 bits), then saved.
    void InsertMove(int direction);

    // --- Recording ------------------------------------------------------------
    // Locks the panel and arms the recorder for hook mode `mode` (4, 8, 16,
    // 32) with delay mode `delay`. False, nothing changed, while recording,
    // without a selected macro or for another mode.
    bool BeginRecording(uint32_t mode, DelayMode delay);
    // Unlocks the panel and saves the macro. False when not recording.
    bool EndRecording();
    bool IsRecording() const { return m_recordingMode != 0; }
    uint32_t FixedDelay() const { return m_recorder.FixedDelay(); }

    // --- IRoutedPanel ---------------------------------------------------------
    // MacroStartRecording: index = hook mode (0: the start button, mode 4),
    // text = the menu item naming the delay mode; 1 when the panel is ready
    // for the window to capture. MacroStopRecording: 1 when a recording
    // ended. The others as named; 1 when done.
    int OnPanelAction(PanelAction action, int index, std::string_view text) override;
    // The eight macro messages while recording; 1 when a row changed.
    int OnHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam) override;

private:
    CControlUI* Find(std::string_view name) const;
    CListUI* NameList() const;
    CListUI* ActionList() const;
    void ShowMacroList(const std::vector<MacroListEntry>& entries, const std::string& selectGuid);
    void EnableEditor(bool enabled);
    void Lock(bool locked);
    DelayMode DelayOfItem(std::string_view item) const;
    void TakeFixedDelayFromEdit();
    // Inserts `event` as the recording mode of handler `handler` says.
    bool Record(size_t handler, const MacroEvent& event);
    bool ReplaceSelected(const MacroEvent& captured);
    // A new row at `index` showing `event`; it becomes the selected row.
    CControlUI* InsertRow(int index, const MacroEvent& event);
    void InsertManual(const MacroEvent& event);
    bool OnStopButton(const hook::MouseRecord& record) const;
    void ScrollSoon();

    std::filesystem::path m_folder;
    std::function<void()> m_listChanged;
    MacroRecorder m_recorder;
    uint32_t m_recordingMode = 0;
};

}  // namespace warden
