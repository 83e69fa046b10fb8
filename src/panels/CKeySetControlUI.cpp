/*
 * Edits the assignment of one key. The keyset conversions turn a KeyCode into a KeyPanelState, and
 * WriteState spreads that state over combos, number boxes, modifier option boxes and a read-only
 * key text box. ReadState gathers the controls back into a state, and KeyFromPanel turns it into a
 * KeyCode. InitControls must run first: it indexes every named control in m_parts, and each later
 * lookup goes through that map. ShowAssignment must pick a key before an assignment can be
 * applied. The last shown code and state are kept as the baseline for reading and for Default,
 * Cancel and Apply. The keyboard hook feeds captured keys through CaptureKey.
 */
#include "panels/CKeySetControlUI.h"

#include <array>

#include "macros/MacroKeyTable.h"
#include "platform/Text.h"
#include "platform/hook/HookMessages.h"
#include "ui/CResourceManager.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden {

namespace {

using namespace keyset;

constexpr std::string_view kFunctionCombo = "keyset_function_combo";
constexpr std::string_view kMacroCombo = "keyset_macro_combo";
constexpr std::string_view kKeyEdit = "keyset_keyboard_text_edit";
constexpr std::string_view kPages = "function_switch_tablayout";
constexpr std::string_view kPageArea = "keyset_layout";
constexpr std::string_view kEditor = "keyset_editor";
constexpr std::string_view kHint = "keyset_hint";
constexpr std::string_view kRepeatLayout = "keyset_macro_cycle_layout";
// Modifier boxes are named with this prefix followed by their index, starting at 0.
constexpr std::string_view kModifierPrefix = "key_ComBox_check_";
constexpr std::array<std::string_view, 3> kEditButtons{
    {"key_butt_keysave", "key_butt_keycancel", "key_butt_prosave"}};

// A member pointer lets one table drive WriteState, ReadState and GetAssignment for every bound
// control.
struct FieldBinding {
    std::string_view name;
    int KeyPanelState::*field;
};

// For these combos the field's value is the item position: WriteState selects item n for value n,
// and ReadState stores GetCurSel, which is -1 when nothing is selected.
constexpr std::array<FieldBinding, 10> kComboFields{{
    {"keyset_mousekey_combo", &KeyPanelState::mouseButton},
    {"keyset_mouseswing_combo", &KeyPanelState::movementDirection},
    {"keyset_mousewheel_combo", &KeyPanelState::wheelDirection},
    {"keyset_mousedpi_combo", &KeyPanelState::dpi},
    {"keyset_media_combo", &KeyPanelState::media},
    {"keyset_system_combo", &KeyPanelState::system},
    {kMacroCombo, &KeyPanelState::macro},
    {"keyset_macro_over_combo", &KeyPanelState::playMode},
    {"keyset_gunkey_combo", &KeyPanelState::gun},
    {"keyset_combokey_combo", &KeyPanelState::combination},
}};

// Values are written as decimal text and read back with ParseEditNumber.
constexpr std::array<FieldBinding, 9> kEditFields{{
    {"keyset_mouseswing_delay_edit", &KeyPanelState::movementDelay},
    {"keyset_mouseswing_speed_edit", &KeyPanelState::movementSpeed},
    {"keyset_mouseswing_num_edit", &KeyPanelState::movementCount},
    {"keyset_mousewheel_delay_edit", &KeyPanelState::wheelDelay},
    {"keyset_mousewheel_speed_edit", &KeyPanelState::wheelSpeed},
    {"keyset_mousewheel_num_edit", &KeyPanelState::wheelCount},
    {"keyset_mousefire_interval_edit", &KeyPanelState::fireInterval},
    {"keyset_mousefire_num_edit", &KeyPanelState::fireCount},
    {"keyset_macro_cycle_edit", &KeyPanelState::repeatCount},
}};

CListLabelElementUI* MakeItem(std::string_view text, bool languageKey, int height) {
    auto* item = new CListLabelElementUI;
    item->SetFixedHeight(height);
    item->SetResourceText(languageKey);
    item->SetText(text);
    return item;
}

// Replaces the combo's items with one per row, texts from `name`.
template <typename Rows, typename Name>
void Fill(CComboUI* combo, const Rows& rows, Name name) {
    if (combo == nullptr) return;
    combo->RemoveAll();
    for (const auto& row : rows)
        combo->Add(MakeItem(name(row), true, CKeySetControlUI::kItemHeight));
}

// Selects without notification. An item out of range, such as 12 in a 10-item combo or -1, clears
// any current selection instead of leaving a stale one.
void ShowItem(CComboUI* combo, int item) {
    if (combo == nullptr) return;
    if (item >= 0 && item < combo->GetCount()) {
        combo->SelectItem(item, false, false);
    } else if (combo->GetCurSel() >= 0) {
        combo->UnSelectItem(combo->GetCurSel());
    }
}

void ShowIf(CControlUI* control, bool visible) {
    if (control != nullptr) control->SetVisible(visible);
}

}  // namespace

std::string_view CKeySetControlUI::GetClass() const {
    return kClassName;
}

void* CKeySetControlUI::GetInterface(std::string_view name) {
    if (name == kClassName) return this;
    if (name == kKeyPanelInterface) return static_cast<IKeyPanel*>(this);
    if (name == kKeyActionsInterface) return static_cast<IRoutedPanel*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

// Null for any name before InitControls has run.
CControlUI* CKeySetControlUI::Part(std::string_view name) const {
    const auto found = m_parts.find(name);
    return found == m_parts.end() ? nullptr : found->second;
}

CComboUI* CKeySetControlUI::Combo(std::string_view name) const {
    CControlUI* control = Part(name);
    return control ? static_cast<CComboUI*>(control->GetInterface("Combo")) : nullptr;
}

// try_emplace keeps the first control met for a name that appears twice. The key box is read-only
// because its text is only written by WriteState and CaptureKey. The kind is applied again because
// SetDeviceKind can run before the function items exist.
void CKeySetControlUI::InitControls() {
    m_parts.clear();
    ForEach([this](CControlUI* control) {
        if (control != this && !control->GetName().empty())
            m_parts.try_emplace(control->GetName(), control);
        return false;
    });
    if (auto* edit = Part(kKeyEdit)) edit->SetAttribute("readonly", "true");
    FillChoosers();
    SetDeviceKind(m_kind);
}

void CKeySetControlUI::FillChoosers() {
    if (CComboUI* functions = Combo(kFunctionCombo)) {
        functions->RemoveAll();
        // Each function item carries its number as user data. Hiding items for a kind therefore
        // leaves the mapping intact, because WriteState, ReadState and ShowChosenPage look
        // functions up by that number, not by position.
        for (int number = 0; number < kFunctionCount; ++number) {
            CListLabelElementUI* item =
                MakeItem(kFunctionNames[static_cast<size_t>(number)], true, kItemHeight);
            item->SetUserData(std::to_string(number));
            functions->Add(item);
        }
    }
    const auto byName = [](const auto& row) { return row.name; };
    const auto itself = [](std::string_view name) { return name; };
    Fill(Combo("keyset_mousekey_combo"), kMouseButtonItems, byName);
    Fill(Combo("keyset_mouseswing_combo"), kMovementDirectionNames, itself);
    Fill(Combo("keyset_mousewheel_combo"), kWheelDirectionNames, itself);
    Fill(Combo("keyset_mousedpi_combo"), kDpiItems, byName);
    Fill(Combo("keyset_media_combo"), kMediaItems, byName);
    Fill(Combo("keyset_system_combo"), kSystemItems, byName);
    Fill(Combo("keyset_macro_over_combo"), kPlayModeNames, itself);
    Fill(Combo("keyset_gunkey_combo"), kGunNames, itself);
    Fill(Combo("keyset_combokey_combo"), kCombinationItems,
         [](const CombinationItem& row) { return row.nameId; });
}

// Hidden items stay in the combo, so positions do not shift. Before InitControls only the kind is
// stored.
void CKeySetControlUI::SetDeviceKind(int kind) {
    m_kind = kind;
    CComboUI* functions = Combo(kFunctionCombo);
    if (functions == nullptr) return;
    for (int i = 0; i < functions->GetCount(); ++i) {
        CControlUI* item = functions->GetItemAt(i);
        item->SetVisible(IsFunctionOffered(ParseEditNumber(item->GetUserData()), kind));
    }
}

void CKeySetControlUI::HideEditor() {
    ShowIf(Part(kEditor), false);
    ShowIf(Part(kHint), true);
}

// --- Macro names ------------------------------------------------------------------

void CKeySetControlUI::SetMacroNames(std::span<const std::string> names) {
    // An identical list, for example the same three names in the same order, is left alone so its
    // selection survives. Otherwise the items are rebuilt, and a shown key is shown again so its
    // macro item matches the new positions.
    CComboUI* combo = Combo(kMacroCombo);
    if (combo == nullptr) return;
    bool same = combo->GetCount() == static_cast<int>(names.size());
    for (int i = 0; same && i < combo->GetCount(); ++i)
        same = combo->GetItemAt(i)->GetText() == names[static_cast<size_t>(i)];
    if (same) return;
    combo->RemoveAll();
    for (const std::string& name : names) combo->Add(MakeItem(name, false, kMacroItemHeight));
    // The shown key's macro item moved or went: show it afresh.
    if (m_key >= 0) ShowCode(m_shownCode);
}

void CKeySetControlUI::AddMacroName(std::string_view name) {
    // The new name becomes the last item. Removing and renaming ignore an index outside the list,
    // and neither shows the key again.
    if (CComboUI* combo = Combo(kMacroCombo)) combo->Add(MakeItem(name, false, kMacroItemHeight));
}

void CKeySetControlUI::RemoveMacroName(int index) {
    CComboUI* combo = Combo(kMacroCombo);
    if (combo != nullptr && index >= 0 && index < combo->GetCount()) combo->RemoveAt(index);
}

void CKeySetControlUI::RenameMacroName(int index, std::string_view name) {
    CComboUI* combo = Combo(kMacroCombo);
    if (combo != nullptr && index >= 0 && index < combo->GetCount())
        combo->GetItemAt(index)->SetText(name);
}

// --- Showing and reading ----------------------------------------------------------

KeyPanelContext CKeySetControlUI::Context() const {
    // The macro count given to the conversions is the number of items in the macro combo, or 0
    // without that combo.
    const CComboUI* macros = Combo(kMacroCombo);
    return {m_default, m_kind, macros ? macros->GetCount() : 0};
}

void CKeySetControlUI::ShowAssignment(int key, KeyCode current, KeyCode defaultCode) {
    // A key outside 0 to m_keyCount-1 is ignored, and the previous key stays shown. The current
    // and default codes are kept for the Cancel and Default actions.
    if (key < 0 || key >= m_keyCount) return;
    m_key = key;
    m_current = current;
    m_default = defaultCode;
    ShowIf(Part(kEditor), true);
    ShowIf(Part(kHint), false);
    ShowCode(current);
}

void CKeySetControlUI::ShowDefaultAssignment() {
    ShowCode(m_default);
}

void CKeySetControlUI::ShowCurrentAssignment() {
    ShowCode(m_current);
}

void CKeySetControlUI::ShowCode(KeyCode code) {
    // The state and code become the baseline that ReadState starts from and that KeyFromPanel
    // compares against.
    m_shownState = ShowKeyCode(code, Context());
    m_shownCode = code;
    WriteState(m_shownState);
}

void CKeySetControlUI::ShowPage(int function) {
    // The page area shows only for a function between 0 and kFunctionCount-1. A negative function
    // leaves the tab layout's page unchanged.
    ShowIf(Part(kPageArea), function >= 0 && function < kFunctionCount);
    if (CControlUI* pages = Part(kPages)) {
        if (auto* tabs = static_cast<CTabLayoutUI*>(pages->GetInterface("TabLayout")))
            if (function >= 0) tabs->SelectItem(function);
    }
}

void CKeySetControlUI::WriteState(const KeyPanelState& state) {
    if (CComboUI* functions = Combo(kFunctionCombo)) {
        int item = -1;
        // The function item is matched by user data; with duplicates the last match wins, and no
        // match clears the combo.
        for (int i = 0; i < functions->GetCount(); ++i) {
            if (ParseEditNumber(functions->GetItemAt(i)->GetUserData()) == state.function) item = i;
        }
        ShowItem(functions, state.function >= 0 ? item : -1);
    }
    ShowPage(state.function);
    for (const FieldBinding& binding : kComboFields)
        ShowItem(Combo(binding.name), state.*binding.field);
    for (const FieldBinding& binding : kEditFields) {
        if (CControlUI* edit = Part(binding.name))
            edit->SetText(std::to_string(state.*binding.field));
    }
    SelectModifier(state.modifier);
    // The key box shows only a name, so the usage is kept here for ReadState. A usage of 0, or one
    // not found in the key table, empties the box.
    m_keyUsage = state.keyUsage;
    const std::optional<size_t> row = FindMacroKeyByUsage(state.keyUsage);
    if (state.keyUsage != 0 && row) {
        SetKeyText(MacroKeyTable[*row].nameId);
    } else if (CControlUI* edit = Part(kKeyEdit)) {
        edit->SetText("");
    }
    ShowRepeatCount(state.playMode);
}

KeyPanelState CKeySetControlUI::ReadState() {
    // A control the skin lacks keeps what was shown.
    KeyPanelState state = m_shownState;
    // With no item selected, or no item at the selected position, the function reads as kNoPage.
    if (CComboUI* functions = Combo(kFunctionCombo)) {
        const CControlUI* item = functions->GetItemAt(functions->GetCurSel());
        state.function = item ? ParseEditNumber(item->GetUserData()) : kNoPage;
    }
    for (const FieldBinding& binding : kComboFields) {
        if (CComboUI* combo = Combo(binding.name)) state.*binding.field = combo->GetCurSel();
    }
    for (const FieldBinding& binding : kEditFields) {
        if (CControlUI* edit = Part(binding.name))
            state.*binding.field = ParseEditNumber(edit->GetText());
    }
    // Modifiers are read only when box 0 exists, so a skin without boxes keeps the shown modifier.
    if (Part(std::string(kModifierPrefix) + "0") != nullptr) state.modifier = GetModifier();
    // An empty key box reads as no key; otherwise the usage remembered from the last write or
    // capture is used.
    if (CControlUI* edit = Part(kKeyEdit))
        state.keyUsage = edit->GetText().empty() ? 0 : m_keyUsage;
    return state;
}

KeyCode CKeySetControlUI::GetAssignment() {
    // The result becomes both the current and the shown assignment. The number boxes are rewritten
    // with the clamped values so they show what was stored.
    const KeyPanelState read = ReadState();
    const KeyCode code = KeyFromPanel(read, m_shownState, m_shownCode, Context());
    m_current = code;
    m_shownState = ClampEdits(read);
    m_shownCode = code;
    for (const FieldBinding& binding : kEditFields) {
        if (CControlUI* edit = Part(binding.name))
            edit->SetText(std::to_string(m_shownState.*binding.field));
    }
    return code;
}

// --- Modifier boxes, captured keys, buttons ------------------------------------

void CKeySetControlUI::SelectModifier(int n) {
    // Exactly box n is selected and the others are cleared, without notification. An n that
    // matches no box clears all of them.
    for (int i = 0; i < kModifierBoxes; ++i) {
        CControlUI* control = Part(std::string(kModifierPrefix) + std::to_string(i));
        if (auto* box =
                control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr)
            box->Selected(i == n, false);
    }
}

int CKeySetControlUI::GetModifier() {
    // Returns the index of the first selected box, or kNone when none is selected.
    for (int i = 0; i < kModifierBoxes; ++i) {
        CControlUI* control = Part(std::string(kModifierPrefix) + std::to_string(i));
        auto* box = control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
        if (box != nullptr && box->IsSelected()) return i;
    }
    return kNone;
}

void CKeySetControlUI::SetKeyText(std::string_view key) {
    // The box shows the language text of the key's name id, not the id itself.
    if (CControlUI* edit = Part(kKeyEdit))
        edit->SetText(CResourceManager::GetInstance().GetText(key));
}

bool CKeySetControlUI::CaptureKey(uint8_t scanCode, bool extended) {
    // A scan code missing from the macro key table returns false and changes nothing. Otherwise
    // the panel is read, CaptureKeyRow updates the state, and only the modifier boxes and the key
    // box are written back, so other controls keep their edits.
    const std::optional<size_t> row = FindMacroKeyByScanCode(scanCode, extended);
    if (!row) return false;
    KeyPanelState state = ReadState();
    CaptureKeyRow(state, *row);
    SelectModifier(state.modifier);
    m_keyUsage = state.keyUsage;
    if (state.keyUsage != 0) {
        SetKeyText(MacroKeyTable[*row].nameId);
    } else if (CControlUI* edit = Part(kKeyEdit)) {
        edit->SetText("");
    }
    return true;
}

int CKeySetControlUI::OnHookMessage(HookMessage message, uintptr_t wParam, intptr_t lParam) {
    const auto* record = reinterpret_cast<const hook::KeyboardRecord*>(lParam);
    // Only key presses of single-key messages with a scan code that fits the uint8_t cast are
    // taken. Anything else returns 0.
    if (message != HookMessage::SingleKey || record == nullptr || !hook::IsKeyPress(wParam) ||
        record->scanCode > 0xFF)
        return 0;
    const bool extended = (record->flags & hook::kRecordExtended) != 0;
    if (!CaptureKey(static_cast<uint8_t>(record->scanCode), extended)) return 0;
    // A captured key is stored at once, and the store's result is returned.
    return ApplyAssignment();
}

void CKeySetControlUI::SetButtonsEnabled(bool enabled) {
    for (std::string_view name : kEditButtons) {
        if (CControlUI* button = Part(name)) button->SetEnabled(enabled);
    }
}

void CKeySetControlUI::ShowRepeatCount(int playMode) {
    ShowIf(Part(kRepeatLayout), playMode == kRepeatPlayMode);
}

// --- Routed actions ----------------------------------------------------------------

void CKeySetControlUI::ShowChosenPage() {
    CComboUI* functions = Combo(kFunctionCombo);
    const CControlUI* item = functions ? functions->GetItemAt(functions->GetCurSel()) : nullptr;
    const int function = item ? ParseEditNumber(item->GetUserData()) : kNoPage;
    ShowPage(function);
    // Choosing the keyboard-key page clears the remembered key, the key box and the modifiers, so
    // the next capture starts from nothing.
    if (function != kKeyboardKey) return;
    m_keyUsage = 0;
    if (CControlUI* edit = Part(kKeyEdit)) edit->SetText("");
    SelectModifier(kNone);
}

int CKeySetControlUI::ApplyAssignment() {
    // Returns 0 when no key is shown. Without an owner the panel still adopts the read assignment,
    // but 0 is returned.
    if (m_key < 0) return 0;
    const KeyCode code = GetAssignment();
    const int stored = m_owner != nullptr ? m_owner->StoreKeyAssignment(m_key, code) : 0;
    SetButtonsEnabled(true);
    return stored;
}

int CKeySetControlUI::OnPanelAction(PanelAction action, int index, std::string_view) {
    switch (action) {
        case PanelAction::KeyApply:
            return ApplyAssignment();
        // Default only shows the default code; it is stored only when Apply follows, which is why
        // the buttons are enabled.
        case PanelAction::KeyDefault:
            if (m_key < 0) return 0;
            ShowDefaultAssignment();
            SetButtonsEnabled(true);
            return 1;
        // Cancel shows the stored assignment again, and with nothing left to save the buttons are
        // disabled.
        case PanelAction::KeyCancel:
            if (m_key < 0) return 0;
            ShowCurrentAssignment();
            SetButtonsEnabled(false);
            return 1;
        case PanelAction::KeyModifier:
            if (index < 0 || index >= kModifierBoxes) return 0;
            SelectModifier(index);
            return 1;
        case PanelAction::KeyFunctionClass:
            ShowChosenPage();
            return 1;
        // Here the index is the play mode chosen in the list.
        case PanelAction::KeyMacroRepeat:
            ShowRepeatCount(index);
            return 1;
        default:
            return 0;
    }
}

}  // namespace warden
