/*
 * Implements one row of the update list. DoInit builds the row's layout from its XML file, keeps
 * pointers to the named child controls and applies the current state. SetState looks that state up
 * in a table, and ApplyState turns the table row into a status text key, the visibility of the
 * progress bar, percent label and done mark, and the check box's enablement and colours. Each
 * setter does nothing when its child was not found, and each getter then returns empty text or
 * false.
 */
#include "update/CUpdateInfoListItemUI.h"

#include <algorithm>
#include <array>

#include "platform/Trace.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/Painter.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CProgressUI.h"

namespace warden {
namespace {

// One entry per item state, indexed by state number 0-8; grey selects white text, and the other
// entries use blue.
struct StateRow {
    const char* textKey;
    bool progress;
    bool doneMark;
    bool checkEnabled;
    bool grey;  // white text, dark grey when disabled
};

// Entries 1 and 2 are identical, so the two need-update states look the same. Only entries 1, 2
// and 8 enable the check box.
constexpr std::array<StateRow, 9> kStates{{
    {"LessUpdateText", false, false, false, true},
    {"NeedUpdateText", false, false, true, false},
    {"NeedUpdateText", false, false, true, false},
    {"DownloadWaitText", false, false, false, false},
    {"DownloadIngText", true, false, false, false},
    {"DownloadOkText", false, true, false, false},
    {"UpdateIngText", true, false, false, false},
    {"UpdateOkText", false, false, false, true},
    {"UpdateFailText", false, false, true, false},
}};

constexpr Color kBlue = 0xFF0099FF;
constexpr Color kBlueDisabled = 0xFF0078C8;
constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kGreyDisabled = 0xFF666666;

// The child is found by name, and the returned pointer is what that child's GetInterface gives for
// the requested interface name. The result is null when no child has that name.
template <typename T>
T* FindAs(CPaintManagerUI& manager, CControlUI* root, const char* name, const char* interface) {
    CControlUI* control = manager.FindSubControlByName(root, name);
    return control != nullptr ? static_cast<T*>(control->GetInterface(interface)) : nullptr;
}

std::string TextOf(const CControlUI* control) {
    return control != nullptr ? control->GetText() : std::string();
}

}  // namespace

CUpdateInfoListItemUI::CUpdateInfoListItemUI() {
    SetFixedHeight(kHeight);
}

std::string_view CUpdateInfoListItemUI::GetClass() const {
    return kClassName;
}

void* CUpdateInfoListItemUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CListContainerElementUI::GetInterface(name);
}

void CUpdateInfoListItemUI::DoInit() {
    if (m_pManager == nullptr) return;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(kLayoutFile, nullptr, m_pManager);
    // Any earlier content is removed before the null test, so a repeated DoInit does not stack a
    // second layout.
    RemoveAll();
    if (root == nullptr) {
        Trace("UpdateInfoListItem: %s not built\n", std::string(kLayoutFile).c_str());
        return;
    }
    Add(root);
    m_check = FindAs<CCheckBoxUI>(*m_pManager, this, "check_name_select", "CheckBox");
    m_newVersion = FindAs<CLabelUI>(*m_pManager, this, "updateRev", "Label");
    m_oldVersion = FindAs<CLabelUI>(*m_pManager, this, "OldRev", "Label");
    m_statusText = FindAs<CLabelUI>(*m_pManager, this, "update_status_label", "Label");
    m_progress = FindAs<CProgressUI>(*m_pManager, this, "update_status_ing", "Progress");
    m_progressValue = FindAs<CLabelUI>(*m_pManager, this, "update_progress_value", "Label");
    m_doneMark = m_pManager->FindSubControlByName(this, "update_status_ok");
    // A state set before init found every child null. Applying it here makes it show.
    ApplyState();
}

void CUpdateInfoListItemUI::PaintStatusImage(Painter& painter) {
    CListContainerElementUI::PaintStatusImage(painter);
    // A hovered, unticked row gets a 1-pixel frame in its border colour; a border colour of 0
    // turns the frame off.
    if (IsHot() && !IsChecked() && GetBorderColor() != 0) {
        painter.DrawRect(m_rcItem, 1, GetBorderColor());
    }
}

void CUpdateInfoListItemUI::SetState(int state) {
    // Repeating the current state is ignored. Otherwise ApplyState would reset a running progress
    // state to 0%, for example when a second Downloading report arrives.
    if (state < 0 || state >= static_cast<int>(kStates.size()) || state == m_state) return;
    m_state = state;
    ApplyState();
}

void CUpdateInfoListItemUI::ApplyState() {
    const StateRow& row = kStates[static_cast<size_t>(m_state)];
    if (m_statusText != nullptr) {
        m_statusText->SetResourceText(true);
        m_statusText->SetText(row.textKey);
    }
    // Each entry into a progress state restarts at 0%.
    if (row.progress) SetPercent(0);
    if (m_progress != nullptr) m_progress->SetVisible(row.progress);
    if (m_progressValue != nullptr) m_progressValue->SetVisible(row.progress);
    if (m_doneMark != nullptr) m_doneMark->SetVisible(row.doneMark);
    if (m_check != nullptr) {
        m_check->SetEnabled(row.checkEnabled);
        const Color text = row.grey ? kWhite : kBlue;
        m_check->SetTextColor(text);
        // The selected text colour is given as an attribute string with the same values as kWhite
        // and kBlue.
        m_check->SetAttribute("selectedtextcolor", row.grey ? "#FFFFFFFF" : "#FF0099FF");
        m_check->SetDisabledTextColor(row.grey ? kGreyDisabled : kBlueDisabled);
    }
    Invalidate();
}

void CUpdateInfoListItemUI::SetProductName(std::string_view name) {
    if (m_check != nullptr) m_check->SetText(name);
}

std::string CUpdateInfoListItemUI::GetProductName() const {
    return TextOf(m_check);
}

void CUpdateInfoListItemUI::SetInstalledVersion(std::string_view text) {
    if (m_oldVersion != nullptr) m_oldVersion->SetText(text);
}

std::string CUpdateInfoListItemUI::GetInstalledVersion() const {
    return TextOf(m_oldVersion);
}

void CUpdateInfoListItemUI::SetNewVersion(std::string_view text) {
    if (m_newVersion == nullptr) return;
    m_newVersion->SetText(text);
    m_newVersion->SetVisible(!text.empty());
}

std::string CUpdateInfoListItemUI::GetNewVersion() const {
    return TextOf(m_newVersion);
}

void CUpdateInfoListItemUI::SetPercent(int percent) {
    // For example, 140 shows "100%" and -5 shows "0%".
    m_percent = std::clamp(percent, 0, 100);
    if (m_progress != nullptr) m_progress->SetValue(m_percent);
    if (m_progressValue != nullptr) m_progressValue->SetText(GetPercentText());
}

std::string CUpdateInfoListItemUI::GetPercentText() const {
    return std::to_string(m_percent) + "%";
}

bool CUpdateInfoListItemUI::IsChecked() const {
    return m_check != nullptr && m_check->GetCheck();
}

void CUpdateInfoListItemUI::SetChecked(bool checked) {
    if (m_check != nullptr) m_check->SetCheck(checked, false);
}

bool CUpdateInfoListItemUI::IsCheckEnabled() const {
    return m_check != nullptr && m_check->IsEnabled();
}

void CUpdateInfoListItemUI::EnableCheck(bool enabled) {
    if (m_check != nullptr) m_check->SetEnabled(enabled);
}

CControlUI* CUpdateInfoListItemUI::CheckBox() const {
    return m_check;
}

}  // namespace warden
