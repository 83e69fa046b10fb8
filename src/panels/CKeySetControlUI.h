#pragma once
// The key assignment panel: shows the selected key's function and turns the
// user's choice into an assignment code, which its owner (the device page)
// stores. A thin binding of the panel's controls to KeyAssignmentCodec:
// every field of KeyPanelState has one control, looked up by name; a
// control the skin lacks reads as its field's empty value. UI thread.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "devices/IKeyPanel.h"
#include "panels/IRoutedPanel.h"
#include "panels/KeyAssignmentCodec.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CComboUI;

class CKeySetControlUI : public CHorizontalLayoutUI, public IKeyPanel, public IRoutedPanel {
public:
    static constexpr std::string_view kClassName = "KeySetControl";
    static constexpr int kMacroItemHeight = 30;
    static constexpr int kItemHeight = 26;

    std::string_view GetClass() const override;
    // kClassName, kKeyPanelInterface and kKeyActionsInterface.
    void* GetInterface(std::string_view name) override;

    // IKeyPanel.
    void InitControls() override;
    void SetDeviceKind(int kind) override;
    void SetKeyOwner(IKeyAssignmentOwner* owner) override { m_owner = owner; }
    void SetKeyCount(int count) override { m_keyCount = count; }
    void HideEditor() override;
    // Unchanged names change nothing; new ones show the key afresh.
    void SetMacroNames(std::span<const std::string> names) override;
    // Nothing for a key outside the key count.
    void ShowAssignment(int key, KeyCode current, KeyCode defaultCode) override;

    // The macro chooser kept in step with the macro editor; an index outside
    // the list changes nothing.
    void AddMacroName(std::string_view name);
    void RemoveMacroName(int index);
    void RenameMacroName(int index, std::string_view name);

    void ShowDefaultAssignment();
    void ShowCurrentAssignment();
    // The code the controls describe (see KeyFromPanel); it becomes the
    // stored current code, and the edits show the clamped values read.
    KeyCode GetAssignment();
    // A key captured from the keyboard (set-1 scan code, extended flag)
    // for the keyboard-key page. False for a key the table does not know.
    bool CaptureKey(uint8_t scanCode, bool extended);
    // "key_butt_keysave", "key_butt_keycancel" and "key_butt_prosave".
    void SetButtonsEnabled(bool enabled);
    // Selects modifier box n (0-4) and clears the others; -1 clears all.
    void SelectModifier(int n);
    int GetModifier();
    // Shows the text of language key `key` in the keyboard-key edit.
    void SetKeyText(std::string_view key);

    int GetSelectedKey() const { return m_key; }
    KeyCode GetCurrentCode() const { return m_current; }

    // The routed actions: apply (the code goes to the owner), default,
    // cancel, a modifier box, the function chooser (shows its page only),
    // the play-mode chooser. Writing to the device is the window's: the
    // panel refuses it (0).
    int OnPanelAction(PanelAction action, int index, std::string_view text) override;
    // The single-key hook message (key capture): a pressed key of the
    // macro key table is captured (CaptureKey) and applied as "Apply" does;
    // releases and other keys change nothing (0).
    int OnHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam) override;

private:
    CControlUI* Part(std::string_view name) const;
    CComboUI* Combo(std::string_view name) const;
    KeyPanelContext Context() const;
    KeyPanelState ReadState();
    void WriteState(const KeyPanelState& state);
    void ShowCode(KeyCode code);
    // Shows page `function` (the page area hidden for kNoPage).
    void ShowPage(int function);
    // The function chooser's choice: its page; the keyboard-key page starts
    // empty.
    void ShowChosenPage();
    void ShowRepeatCount(int playMode);
    int ApplyAssignment();
    void FillChoosers();

    std::map<std::string, CControlUI*, std::less<>> m_parts;
    IKeyAssignmentOwner* m_owner = nullptr;
    int m_kind = 0;
    int m_keyCount = 0;
    int m_key = -1;
    KeyCode m_current{};
    KeyCode m_default{};
    // What the editor showed last, and for which code.
    KeyPanelState m_shownState;
    KeyCode m_shownCode{};
    uint8_t m_keyUsage = 0;  // the key behind the keyboard-key edit's text
};

}  // namespace warden
