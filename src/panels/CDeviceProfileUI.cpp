/*
 * Wraps a ProfileStore in the strip's controls. Each profile operation asks the store first and,
 * only when the store reports success, mirrors the change in the drop-down list and the name box,
 * so list positions and store positions stay equal. Controls are found by name on first use and
 * cached in members. The tabs get a per-kind option group from SetDeviceKind. ApplyKindTabs shows,
 * hides and relabels them from the tab tables for the store's kind, so the kind must be set before
 * LoadProfileList. SelectTab picks one of the eight tabs.
 */
#include "panels/CDeviceProfileUI.h"

#include "panels/ProfileTabTable.h"
#include "platform/Trace.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {

std::string_view CDeviceProfileUI::GetClass() const {
    return kClassName;
}

// The profile panel and routed panel names return this object cast to the matching interface; any
// other name goes to the base layout.
void* CDeviceProfileUI::GetInterface(std::string_view name) {
    if (name == kClassName) return this;
    if (name == kProfilePanelInterface) return static_cast<IProfilePanel*>(this);
    if (name == kProfileActionsInterface) return static_cast<IRoutedPanel*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

// A control that is found is cached, so later calls skip the walk. A name that is not found leaves
// the cache null and is searched for again on every call.
CControlUI* CDeviceProfileUI::Part(std::string_view name, CControlUI*& cache) {
    if (cache != nullptr) return cache;
    ForEach([&](CControlUI* control) {
        if (control == this || control->GetName() != name) return false;
        cache = control;
        return true;
    });
    return cache;
}

// Null when the part is absent or does not answer the "Combo" interface.
CComboUI* CDeviceProfileUI::Combo() {
    return static_cast<CComboUI*>(Part("device_profile_combo", m_combo) != nullptr
                                      ? m_combo->GetInterface("Combo")
                                      : nullptr);
}

void CDeviceProfileUI::SetDeviceKind(int kind) {
    m_store.SetDeviceKind(kind);
    // Every page's strip comes from one layout: a group of its own keeps a
    // tab chosen on one page from clearing the tabs of the others.
    const std::string group = std::string(kTabGroup) + "_" + std::to_string(kind);
    // For kind 3 every found tab joins "profile_function_tabs_3". Missing tabs and controls that
    // are not options are skipped.
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (CControlUI* control = Part(kProfileTabNames[i], m_tabs[i])) {
            if (auto* option = static_cast<COptionUI*>(control->GetInterface("Option")))
                option->SetGroup(group);
        }
    }
}

// The fixed size wins when the base layout reports a height or the first child is not a container.
// Otherwise the height is the sum of the first child's visible, non-floating rows plus the child
// padding between them. For example, rows of 40 and 30 with padding 5 give 75, and a hidden menu
// row adds nothing.
Size CDeviceProfileUI::EstimateSize(Size available) {
    const Size fixed = CHorizontalLayoutUI::EstimateSize(available);
    CControlUI* first = GetCount() > 0 ? GetItemAt(0) : nullptr;
    auto* column = first ? static_cast<CContainerUI*>(first->GetInterface("Container")) : nullptr;
    if (fixed.cy != 0 || column == nullptr) return fixed;
    int height = 0;
    int rows = 0;
    for (int i = 0; i < column->GetCount(); ++i) {
        CControlUI* row = column->GetItemAt(i);
        if (!row->IsVisible() || row->IsFloat()) continue;
        if (rows++ > 0) height += column->GetChildPadding();
        height += row->EstimateSize(available).cy;
    }
    return {fixed.cx, height};
}

void CDeviceProfileUI::SetFolders(const std::filesystem::path& userFolder,
                                  const std::filesystem::path& defaultProfile) {
    m_store.SetFolders(userFolder, defaultProfile);
}

// Text and user data are both the profile name. Without a combo nothing is added.
void CDeviceProfileUI::AppendItem(const std::string& name) {
    CComboUI* combo = Combo();
    if (combo == nullptr) return;
    auto* item = new CListLabelElementUI();
    item->SetFixedHeight(kItemHeight);
    item->SetText(name);
    item->SetUserData(name);
    combo->Add(item);
}

// Moves the combo without notification. A selection of -1 leaves both the combo and the name box
// as they were.
void CDeviceProfileUI::ShowSelection() {
    const int selected = m_store.Selected();
    if (CComboUI* combo = Combo(); combo != nullptr && selected >= 0) {
        combo->SelectItem(selected, false, false);
    }
    if (selected >= 0) SetNameEditText(m_store.Entries()[selected].name);
}

// A failed load is only traced; the list is still rebuilt from whatever entries the store holds.
void CDeviceProfileUI::LoadProfileList() {
    const ProfileOutcome outcome = m_store.Load();
    if (!outcome.Ok()) Trace("profile list: %s\n", outcome.reason);
    if (CComboUI* combo = Combo()) combo->RemoveAll();
    for (const ProfileEntry& entry : m_store.Entries()) AppendItem(entry.name);
    if (m_store.Selected() >= 0) SelectProfile(m_store.Selected(), false);
    ApplyKindTabs();
}

// When the store refuses, the combo and the name box are left untouched.
ProfileOutcome CDeviceProfileUI::SelectProfile(int position, bool notify) {
    const ProfileOutcome outcome = m_store.Select(position);
    if (!outcome.Ok()) return outcome;
    if (CComboUI* combo = Combo()) combo->SelectItem(position, true, notify);
    SetNameEditText(m_store.Entries()[position].name);
    return outcome;
}

// Reads the combo, not the store, so after the user picks an item this can differ from the store's
// selection until ProfileSelectChosen runs.
int CDeviceProfileUI::GetSelectedIndex() {
    CComboUI* combo = Combo();
    return combo != nullptr ? combo->GetCurSel() : -1;
}

// The store adds the new entry last, so appending it as the last item keeps list and store
// positions equal.
ProfileOutcome CDeviceProfileUI::NewProfile() {
    const ProfileOutcome outcome = m_store.New();
    if (outcome.Ok()) AppendItem(m_store.Entries().back().name);
    return outcome;
}

ProfileOutcome CDeviceProfileUI::CopyProfile() {
    const ProfileOutcome outcome = m_store.Copy();
    if (outcome.Ok()) AppendItem(m_store.Entries().back().name);
    return outcome;
}

ProfileOutcome CDeviceProfileUI::ImportProfile(const std::filesystem::path& file) {
    const ProfileOutcome outcome = m_store.Import(file);
    if (outcome.Ok()) AppendItem(m_store.Entries().back().name);
    return outcome;
}

// The store's stored name is shown rather than the argument, so the combo item and the name box
// match what the store kept.
ProfileOutcome CDeviceProfileUI::RenameProfile(std::string_view name) {
    const ProfileOutcome outcome = m_store.Rename(name);
    if (!outcome.Ok()) return outcome;
    const int selected = m_store.Selected();
    const std::string& stored = m_store.Entries()[selected].name;
    if (CComboUI* combo = Combo()) {
        if (CControlUI* item = combo->GetItemAt(selected)) {
            item->SetText(stored);
            item->SetUserData(stored);
        }
        combo->Invalidate();
    }
    SetNameEditText(stored);
    return outcome;
}

ProfileOutcome CDeviceProfileUI::DeleteProfile() {
    // The position is read before Delete, because deleting changes the store's selection.
    const int position = m_store.Selected();
    const ProfileOutcome outcome = m_store.Delete();
    if (!outcome.Ok()) return outcome;
    if (CComboUI* combo = Combo()) combo->RemoveAt(position);
    // Shows the selection the store chose after the delete.
    ShowSelection();
    return outcome;
}

// Changes only the store; the list is not touched.
ProfileOutcome CDeviceProfileUI::ResetProfile() {
    return m_store.Reset();
}

ProfileOutcome CDeviceProfileUI::ExportProfile(const std::filesystem::path& destination) {
    return m_store.Export(destination);
}

// Unhandled actions return 0 without tracing. For the handled ones the result is whether the
// outcome is Ok, and a refused outcome's reason is traced.
int CDeviceProfileUI::OnPanelAction(PanelAction action, int index, std::string_view) {
    ProfileOutcome outcome;
    switch (action) {
        case PanelAction::ProfileToggleExpanded:
            ShowMenu(!IsMenuVisible());
            break;
        case PanelAction::ProfileTab:
            SelectTab(index);
            break;
        case PanelAction::ProfileSelectChosen:
            outcome = SelectProfile(GetSelectedIndex());
            break;
        default:
            return 0;
    }
    if (!outcome.Ok()) Trace("profile action refused: %s\n", outcome.reason);
    return outcome.Ok() ? 1 : 0;
}

std::string CDeviceProfileUI::GetNameEditText() {
    CControlUI* edit = Part("device_profile_name_edit", m_nameEdit);
    return edit != nullptr ? edit->GetText() : std::string();
}

void CDeviceProfileUI::SetNameEditText(std::string_view text) {
    if (CControlUI* edit = Part("device_profile_name_edit", m_nameEdit)) edit->SetText(text);
}

// Does nothing when the menu is absent or already in the requested state. The parent must re-lay
// out because EstimateSize depends on the visible rows.
void CDeviceProfileUI::ShowMenu(bool show) {
    CControlUI* menu = Part("profile_menu_layout", m_menu);
    if (menu == nullptr || menu->IsVisible() == show) return;
    menu->SetVisible(show);
    NeedParentUpdate();  // the strip's height follows its rows
}

bool CDeviceProfileUI::IsMenuVisible() {
    CControlUI* menu = Part("profile_menu_layout", m_menu);
    return menu != nullptr && menu->IsVisible();
}

void CDeviceProfileUI::ApplyKindTabs() {
    // Tab numbers in the tables start at 1, and numbers below 1 are ignored. Hidden tabs are
    // applied before shown ones, so a tab listed in both ends up visible.
    for (const ProfileTabRow& row : kProfileTabRows) {
        if (row.deviceKind != m_store.GetDeviceKind()) continue;
        auto show = [this](int tab, bool visible) {
            if (tab < 1) return;
            const size_t i = static_cast<size_t>(tab - 1);
            if (CControlUI* control = Part(kProfileTabNames[i], m_tabs[i])) {
                control->SetVisible(visible);
            }
        };
        for (const int tab : row.hidden) show(tab, false);
        for (const int tab : row.shown) show(tab, true);
    }
    // Each label row for the store's kind replaces the tab's text with its key.
    for (const ProfileTabLabel& label : kProfileTabLabels) {
        if (label.deviceKind != m_store.GetDeviceKind()) continue;
        const size_t i = static_cast<size_t>(label.tab - 1);
        if (CControlUI* control = Part(kProfileTabNames[i], m_tabs[i]))
            control->SetText(label.textKey);
    }
}

// Nothing happens unless all eight tabs exist as options. For n between 1 and 8, tab n is selected
// and the others are cleared, without notification; for example, n=3 selects the third tab. For
// any other n, tabs 1 to 7 are cleared and the eighth keeps its state.
void CDeviceProfileUI::SelectTab(int n) {
    std::array<COptionUI*, 8> tabs{};
    for (size_t i = 0; i < tabs.size(); ++i) {
        CControlUI* control = Part(kProfileTabNames[i], m_tabs[i]);
        tabs[i] =
            control != nullptr ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
        // Only a strip with all eight tabs takes part.
        if (tabs[i] == nullptr) return;
    }
    const bool inRange = n >= 1 && n <= static_cast<int>(tabs.size());
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool isTab = inRange && static_cast<int>(i) == n - 1;
        if (!inRange && i == tabs.size() - 1) continue;
        tabs[i]->Selected(isTab, false);
    }
}

}  // namespace warden
