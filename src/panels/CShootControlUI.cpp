/*
 * The shooting panel's editor logic. It binds to its named controls, keeps the selected gun and
 * bullet, and moves one bullet's settings between the editor and the user folder's gun files
 * through the free warden:: pattern functions. Selecting a gun or bullet repaints the options and
 * reloads that bullet, and an edited value is clamped and saved back at once. Reset, import and
 * export act on the whole selected gun file, and the first two then reload the bullet.
 * OnPanelAction is the routing's single entry point to all of this.
 */
#include "panels/CShootControlUI.h"

#include <algorithm>
#include <string>

#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/CPaintManagerUI.h"
#include "ui/Host.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CTabLayoutUI.h"
#include "widgets/CMsgWnd.h"
#include "widgets/ExportFile.h"

namespace warden {
namespace {

constexpr std::string_view kGunOption = "shoot_gun_op_";
constexpr std::string_view kBulletOption = "bullet_op_";
constexpr int kMaxDistance = 255;
constexpr int kMaxDelay = 65535;

// Linux file dialogs match case-sensitively: offer both spellings.
const std::vector<std::pair<std::string, std::string>> kShootFilter{
    {"Shoot Files(*.shoot)", "*.shoot *.Shoot"}};
constexpr std::string_view kShootExtension = ".shoot";
constexpr std::string_view kImportQuestion = "shoot_import_question";

// A missing edit reads as 0; otherwise the parsed text is clamped, e.g. "300" with maximum 255
// gives 255 and a negative value gives 0, so the narrowing casts in SaveBullet never wrap.
int EditValue(const CEditUI* edit, int maximum) {
    if (edit == nullptr) return 0;
    return std::clamp<int>(ParseDelayText(edit->GetText()), 0, maximum);
}

void SetEditValue(CEditUI* edit, int value) {
    if (edit != nullptr) edit->SetText(std::to_string(value));
}

}  // namespace

std::string_view CShootControlUI::GetClass() const {
    return "ShootControlUI";
}

void* CShootControlUI::GetInterface(std::string_view name) {
    // The static_casts matter: with several bases each interface pointer sits at its own address,
    // and the routing and the mouse each get the one they expect.
    if (name == kShootActionsInterface) return static_cast<IRoutedPanel*>(this);
    if (name == kShootPanelInterface) return static_cast<IShootPanel*>(this);
    return name == "ShootControl" ? this : CVerticalLayoutUI::GetInterface(name);
}

void CShootControlUI::SetFolders(const std::filesystem::path& userFolder,
                                 const std::filesystem::path& defaultFolder) {
    m_userFolder = userFolder;
    m_defaultFolder = defaultFolder;
}

CControlUI* CShootControlUI::Find(std::string_view name) const {
    // Searches only this panel's subtree. Without a paint manager (the panel not yet in its
    // window) every lookup yields null.
    return m_pManager ? m_pManager->FindSubControlByName(const_cast<CShootControlUI*>(this), name)
                      : nullptr;
}

// Null when the control is missing or does not offer that interface, so every control member may
// be null and is checked at each use.
template <typename T>
static T* As(CControlUI* control, std::string_view interfaceName) {
    return control ? static_cast<T*>(control->GetInterface(interfaceName)) : nullptr;
}

void CShootControlUI::InitShootPanel() {
    // Control names are prefix plus index, e.g. gun 2 is "shoot_gun_op_2".
    for (int gun = 0; gun < kGunCount; ++gun) {
        m_gunOptions[gun] =
            As<COptionUI>(Find(std::string(kGunOption) + std::to_string(gun)), "Option");
    }
    for (int bullet = 0; bullet < kBulletCount; ++bullet) {
        m_bulletOptions[bullet] =
            As<COptionUI>(Find(std::string(kBulletOption) + std::to_string(bullet)), "Option");
    }
    m_gunPages = As<CTabLayoutUI>(Find("shoot_image_display_switch"), "TabLayout");
    m_bulletIndex = As<CLabelUI>(Find("bullet_select_index"), "Label");
    m_xCheck = As<COptionUI>(Find("bullet_x_check"), "Option");
    m_yCheck = As<COptionUI>(Find("bullet_y_check"), "Option");
    m_xEdit = As<CEditUI>(Find("bullet_x_eidt"), "Edit");
    m_yEdit = As<CEditUI>(Find("bullet_y_eidt"), "Edit");
    m_delayEdit = As<CEditUI>(Find("bullet_delay_eidt"), "Edit");
    // Without a user folder there is nothing to repair; otherwise each gun whose file fails
    // IsGunFileUsable is overwritten from the default folder.
    if (m_userFolder.empty()) return;
    for (int gun = 0; gun < kGunCount; ++gun) {
        if (!IsGunFileUsable(m_userFolder, gun))
            warden::ResetGun(m_userFolder, m_defaultFolder, gun);
    }
}

void CShootControlUI::SelectGun(int gun) {
    // Out-of-range indexes are pinned to the ends rather than refused. All options are cleared
    // first so only the chosen one stays selected.
    m_gun = std::clamp(gun, 0, kGunCount - 1);
    for (COptionUI* option : m_gunOptions) {
        if (option) option->Selected(false, false);
    }
    if (m_gunOptions[m_gun]) m_gunOptions[m_gun]->Selected(true, false);
    if (m_gunPages) m_gunPages->SelectItem(m_gun);
    LoadBullet();
}

void CShootControlUI::SelectBullet(int bullet) {
    m_bullet = std::clamp(bullet, 0, kBulletCount - 1);
    for (COptionUI* option : m_bulletOptions) {
        if (option) option->Selected(false, false);
    }
    if (m_bulletOptions[m_bullet]) m_bulletOptions[m_bullet]->Selected(true, false);
    // The label is 1-based: bullet 0 shows "1".
    if (m_bulletIndex) m_bulletIndex->SetText(std::to_string(m_bullet + 1));
    LoadBullet();
}

void CShootControlUI::LoadBullet() {
    // Qualified so it calls the free function that reads the file, not this member of the same
    // name.
    const BulletSettings settings = warden::LoadBullet(m_userFolder, m_gun, m_bullet);
    if (m_xCheck) m_xCheck->Selected(settings.left, false);
    if (m_yCheck) m_yCheck->Selected(settings.up, false);
    // Must follow the two Selected calls, since the labels are chosen from the checks' new state.
    ShowDirections();
    SetEditValue(m_xEdit, settings.x);
    SetEditValue(m_yEdit, settings.y);
    SetEditValue(m_delayEdit, settings.delay);
}

void CShootControlUI::SaveBullet() {
    BulletSettings settings;
    settings.left = m_xCheck && m_xCheck->IsSelected();
    settings.up = m_yCheck && m_yCheck->IsSelected();
    // Clamping to 255 and 65535 first keeps these casts exact.
    settings.x = static_cast<uint8_t>(EditValue(m_xEdit, kMaxDistance));
    settings.y = static_cast<uint8_t>(EditValue(m_yEdit, kMaxDistance));
    settings.delay = static_cast<uint16_t>(EditValue(m_delayEdit, kMaxDelay));
    // The edits show what was stored, so the panel never differs from the file.
    SetEditValue(m_xEdit, settings.x);
    SetEditValue(m_yEdit, settings.y);
    SetEditValue(m_delayEdit, settings.delay);
    // A failed write is only traced; the edits already show the clamped values.
    if (!warden::SaveBullet(m_userFolder, m_gun, m_bullet, settings)) {
        Trace("shoot panel: gun %d bullet %d not saved\n", m_gun, m_bullet);
    }
}

void CShootControlUI::ShowDirections() {
    if (m_xCheck) {
        // The texts are resource keys; a checked box means left or up.
        m_xCheck->SetResourceText(true);
        m_xCheck->SetText(m_xCheck->IsSelected() ? "mouse_move_to_left_text"
                                                 : "mouse_move_to_right_text");
    }
    if (m_yCheck) {
        m_yCheck->SetResourceText(true);
        m_yCheck->SetText(m_yCheck->IsSelected() ? "mouse_move_to_up_text"
                                                 : "mouse_move_to_down_text");
    }
}

void CShootControlUI::ResetGun() {
    // SelectBullet with the current bullet reloads it from the reset file without moving the
    // selection.
    warden::ResetGun(m_userFolder, m_defaultFolder, m_gun);
    SelectBullet(m_bullet);
}

bool CShootControlUI::ImportGun(const std::filesystem::path& path) {
    const bool imported = warden::ImportGun(m_userFolder, m_gun, path);
    if (!imported) Message("shoot_import_refused");
    // Reloads even after a refusal, so the editor still matches the file.
    SelectBullet(m_bullet);
    return imported;
}

bool CShootControlUI::ExportGun(const std::filesystem::path& path) {
    const bool exported = warden::ExportGun(m_userFolder, m_gun, path);
    if (!exported) Message("shoot_export_failed");
    return exported;
}

void CShootControlUI::ImportGunFromDialog() {
    Host* host = GetHost();
    if (host == nullptr) return;
    FileDialogRequest request;
    request.filters = kShootFilter;
    // 96 is the scale used when the panel has no paint manager, in which case the dialog has no
    // owner either.
    int scale = 96;
    if (m_pManager != nullptr) {
        request.owner = m_pManager->GetPaintWindowHandle();
        scale = m_pManager->GetDPI();
    }
    const auto path = host->ShowFileDialog(request);
    // A cancelled dialog or an empty path does nothing.
    if (!path || path->empty()) return;
    // The import replaces the selected gun's pattern: only when confirmed.
    if (CMsgWnd::MessageBox(request.owner, "", kImportQuestion, scale, true,
                            CMsgWnd::Buttons::ConfirmCancel) == 1)
        ImportGun(*path);
}

void CShootControlUI::ExportGunFromDialog() {
    FileDialogRequest request;
    request.filters = kShootFilter;
    // The suggested name comes from the selected gun.
    request.fileName = GunFileName(m_gun);
    int scale = 96;
    if (m_pManager != nullptr) {
        request.owner = m_pManager->GetPaintWindowHandle();
        scale = m_pManager->GetDPI();
    }
    // ChooseExportFile returns no path when the user cancels, and then nothing is written.
    if (const auto path = ChooseExportFile(request, kShootExtension, scale)) ExportGun(*path);
}

int CShootControlUI::StoreToDevice() {
    SaveBullet();
    // The bullet is saved even without an uploader, then 0 is returned.
    if (!m_uploader) return 0;
    const int result = m_uploader(m_userFolder);
    // -1 is the uploader's refusal to queue; any other result is passed back untouched.
    if (result == -1) Message("message_text_7");
    return result;
}

void CShootControlUI::Message(std::string_view key) const {
    if (m_showMessage) m_showMessage(key);
}

int CShootControlUI::OnPanelAction(PanelAction action, int index, std::string_view) {
    switch (action) {
        case PanelAction::ShootSave:
            // Only a refused queueing reports 0; other uploader results count as done.
            return StoreToDevice() == -1 ? 0 : 1;
        case PanelAction::ShootReset:
            ResetGun();
            return 1;
        case PanelAction::ShootBullet:
            // Only the sign of index matters: negative steps back, anything else forward, and
            // SelectBullet's clamp keeps bullet 0 at 0 when stepping back.
            SelectBullet(m_bullet + (index < 0 ? -1 : 1));
            return 1;
        case PanelAction::ShootGun:
            SelectGun(index);
            return 1;
        case PanelAction::ShootBulletOption:
            SelectBullet(index);
            return 1;
        case PanelAction::ShootAxis:
            // A toggled axis only relabels the checks; the value is saved by the separate
            // ShootValue action.
            ShowDirections();
            return 1;
        case PanelAction::ShootValue:
            SaveBullet();
            return 1;
        case PanelAction::ShootImport:
            ImportGunFromDialog();
            return 1;
        case PanelAction::ShootExport:
            ExportGunFromDialog();
            return 1;
        default:
            return 0;
    }
}

}  // namespace warden
