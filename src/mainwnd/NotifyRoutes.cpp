// The rows of the routing table and what each one does.

#include "mainwnd/NotifyRoutes.h"

#include <algorithm>
#include <array>

#include "devices/COrmandelMouseDevice.h"
#include "devices/COrmandelUSBDevice.h"
#include "devices/ILightingPanel.h"
#include "devices/IRoutedSettings.h"
#include "macros/ShootPatterns.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MacroCommands.h"
#include "mainwnd/MacroRoutes.h"
#include "mainwnd/MainWndMessages.h"
#include "mainwnd/NotifyRouter.h"
#include "mainwnd/ProfileCommands.h"
#include "platform/Folders.h"
#include "platform/JsonFile.h"
#include "platform/Text.h"
#include "platform/pointer/DesktopSettings.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CContainerUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CProgressUI.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

using S = RoutedSetting;
using P = PanelAction;
using R = CNotifyRouter;
using M = TNotifyUI;

// Index bounds of the indexed names.
constexpr int kLastKey = 125;
// The highest preset colour index.
constexpr int kLastPreset = 15;
constexpr int kLastStage = 6;
// Used as the maximum index for rows whose handler clamps or maps the index itself, such as
// Polling.
constexpr int kAnyIndex = 999999;  // the row handles every index itself
constexpr int kLastOption = 15;
constexpr int kLastEqBand = 9;
constexpr int kLastEqPreset = 13;  // 13: the custom equaliser
// Gun and bullet bounds follow the shoot tables' sizes, so they change together with those tables.
constexpr int kLastGun = kGunCount - 1;
constexpr int kLastBullet = kBulletCount - 1;

// DPI: codes 0-48 for 200-5000 in steps of 100, then steps of 200; the
// stage table holds codes 0-73.
constexpr int kMinDpi = 200;
// Above this value codes advance by 200 instead of 100.
constexpr int kDpiStepChange = 5000;
constexpr int kDpiCodeAtChange = 48;
constexpr int kLastDpiCode = 73;
// The upper clamp for the tavix DPI edits; the lower clamp is kMinDpi.
constexpr int kMaxTavixDpi = 6500;
// Polling options above this are sent as option 0.
constexpr int kLastPollingOption = 4;
constexpr int kChannelMax = 255;

// Maps a DPI value to its slider code, rounding down and clamping. Examples: 150 is raised to 200
// and gives 0; 5000 gives (4800)/100 = 48; 6000 gives 1000/200 + 48 = 53; 5100 gives 48 again;
// 20000 gives 123, clamped to 73.
int DpiCodeOfValue(int value) {
    const int v = std::max(value, kMinDpi);
    const int code =
        v <= kDpiStepChange ? (v - kMinDpi) / 100 : (v - kDpiStepChange) / 200 + kDpiCodeAtChange;
    return std::min(code, kLastDpiCode);
}

// The inverse of DpiCodeOfValue for codes in range. Examples: code 0 gives 200, 48 gives 5000, 53
// gives 6000, and 73 gives 25*200 + 5000 = 10000.
int DpiValueOfCode(int code) {
    return code <= kDpiCodeAtChange ? code * 100 + kMinDpi
                                    : (code - kDpiCodeAtChange) * 200 + kDpiStepChange;
}

// Compares with SelectedKind, so a wireless mouse passes the kKindMouse test and no selection
// passes none.
bool Is(R& r, int kind) {
    return r.SelectedKind() == kind;
}

// A sender that is not an option control counts as unchecked.
bool Checked(M& msg) {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    return option != nullptr && option->IsSelected();
}

// Any control that is not a progress control (sliders included) reads as 0, and so does null.
int ValueOf(CControlUI* control) {
    auto* progress = dynamic_cast<CProgressUI*>(control);
    return progress != nullptr ? progress->GetValue() : 0;
}

// Null, or a control that is not a progress control, is left untouched, so a missing named slider
// is ignored.
void SetValueOf(CControlUI* control, int value) {
    if (auto* progress = dynamic_cast<CProgressUI*>(control)) progress->SetValue(value);
}

// Example: ("DPI_edit_", 3) gives "DPI_edit_3", the partner control of the row whose index was 3.
std::string Indexed(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index);
}

// --- Handlers -------------------------------------------------------------------

// True when key `key` is the only key of a mouse holding the left button:
// given away, the mouse could not click any more.
bool IsSoleLeftButton(COrmandelUSBDevice& device, int key) {
    // Only mouse devices can lose their left button; every other device type gives false.
    const auto* mouse = dynamic_cast<const COrmandelMouseDevice*>(&device);
    if (mouse == nullptr) return false;
    const KeyCode left = kMouseFactoryKeys[0].factoryCode;
    const auto& keys = mouse->GetKeyList();
    int holders = 0;
    bool held = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (KeyCode{keys[i].kind, keys[i].high, keys[i].low} != left) continue;
        ++holders;
        // Counts every key holding the factory left-button code and notes whether `key` is one of
        // them; two holders means either can be reassigned.
        held = held || static_cast<int>(i) == key;
    }
    return held && holders == 1;
}

// A custom equaliser the headset did not save (no name and none selected,
// a full list, a taken name) is said.
void SaveCustomEqualiser(R& r, M&, int) {
    if (!Is(r, kKindHeadset)) return;
    const std::optional<int> saved = r.ApplySetting(static_cast<int>(S::CustomEqSave), 0, 0);
    // Only an explicit result of 0 or less is reported; nullopt (no headset interface) shows
    // nothing.
    if (saved && *saved <= 0) {
        CMsgWnd::MessageBox(r.Window().GetHWND(), "", "message_text_5", r.Window().GetScale(), true,
                            CMsgWnd::Buttons::ConfirmOnly);
    }
}

void ClickKey(R& r, M&, int key) {
    COrmandelUSBDevice* device = r.Selected();
    // Keys act only while the device's profile file can be read.
    if (device == nullptr || !FileReadable(device->ProfilePath())) return;
    // Tab numbers are PageTab's table position plus one: 2 is "key_Op_tab" (choose the key to
    // edit) and 1 is "deng_Op_tab" (per-key lighting, keyboards only).
    if (device->GetPageTab() == 2) {
        if (IsSoleLeftButton(*device, key)) {
            CMsgWnd::MessageBox(r.Window().GetHWND(), "", "message_text_6", r.Window().GetScale(),
                                true, CMsgWnd::Buttons::ConfirmOnly);
            return;
        }
        device->SelectKey(key);
    } else if (device->GetPageTab() == 1 && Is(r, kKindKeyboard)) {
        r.ApplySetting(static_cast<int>(S::LightingKey), key, 1);
    }
}

void ClickPreset(R& r, M& msg, int) {
    // The colour is split into bytes: bits 16-23 are red, 8-15 green, 0-7 blue. Example:
    // 0x00FF3366 gives 0xFF, 0x33, 0x66.
    const Color colour = msg.pSender->GetBkColor();
    r.SetColour(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                static_cast<uint8_t>(colour));
}

void ClickDesktopSettings(R&, M&, int index) {
    // The row allows indexes 0 and 1 only: 0 opens the keyboard page and 1 the mouse page.
    OpenDesktopSettings(index == 0 ? SettingsPage::Keyboard : SettingsPage::Mouse);
}

template <P action, int index = 0>
void Profile(R& r, M&, int) {
    // The template fixes both the action and the index, so one handler function serves each row.
    r.RunPanelAction(kProfileActionsInterface, static_cast<int>(action), index);
}

// Editing keys keeps the user on the device and profile until the edit is
// stored or cancelled; the lock follows only an action the panel took.
template <P action, bool enabled>
void KeyLocking(R& r, M&, int) {
    if (!(Is(r, kKindKeyboard) || Is(r, kKindMouse))) return;
    // Only the lock depends on `enabled`, and only after the panel reports 1; the cancel row is
    // the only one that passes true.
    if (r.RunPanelAction(kKeyActionsInterface, static_cast<int>(action), 0) == 1)
        r.Window().EnableState(false, enabled);
}

template <P action, int index = 0>
void Macro(R& r, M&, int) {
    r.RunPanelAction(kMacroActionsInterface, static_cast<int>(action), index);
}

template <P action, int index = 0>
void Shoot(R& r, M&, int) {
    // Shoot settings exist for mice only; other kinds ignore these rows.
    if (Is(r, kKindMouse))
        r.RunPanelAction(kShootActionsInterface, static_cast<int>(action), index);
}

template <P action>
void ShootIndexed(R& r, M&, int index) {
    // Unlike Shoot, the index comes from the control's name rather than from the template.
    if (Is(r, kKindMouse))
        r.RunPanelAction(kShootActionsInterface, static_cast<int>(action), index);
}

template <int kind, S setting, int value = 1>
void KindSetting(R& r, M&, int) {
    if (Is(r, kind)) r.ApplySetting(static_cast<int>(setting), 0, value);
}

template <int kind, S setting>
void KindChecked(R& r, M& msg, int) {
    // The option's checked state is sent as 1 or 0.
    if (Is(r, kind)) r.ApplySetting(static_cast<int>(setting), 0, Checked(msg) ? 1 : 0);
}

template <int kind, S setting>
void KindIndexed(R& r, M&, int index) {
    // The index from the control's name selects the setting, and the value is always 1.
    if (Is(r, kind)) r.ApplySetting(static_cast<int>(setting), index, 1);
}

template <int kind, S setting>
void KindValue(R& r, M& msg, int index) {
    // The slider's value is sent as it stands, without clamping.
    if (Is(r, kind)) r.ApplySetting(static_cast<int>(setting), index, ValueOf(msg.pSender));
}

void SameMode(R& r, M&, int) {
    r.Window().OnSameMode();
}
void Previous(R& r, M&, int) {
    r.Window().SelectNeighbour(-1);
}
void Next(R& r, M&, int) {
    r.Window().SelectNeighbour(1);
}
void SelectionChanged(R& r, M&, int) {
    r.Window().OnSelectionChanged();
}
void HideWindow(R& r, M&, int) {
    r.Window().HideToTray();
}
void ToggleLightControl(R& r, M&, int) {
    // Any non-zero state flips to 0, and 0 flips to 1.
    const int flag = r.Window().GetLightControl() == 0 ? 1 : 0;
    // The new state is broadcast before the window stores it.
    r.Window().BroadcastLightControl(flag);
    r.Window().SetLightControl(flag);
}

void Polling(R& r, M&, int index) {
    // Example: "polling_rate_option_7" becomes option 0, because every index reaches this handler.
    const int option = index <= kLastPollingOption ? index : 0;
    // The same index drives the mouse's polling rate or the keyboard's report rate, whichever kind
    // is selected.
    if (Is(r, kKindMouse)) r.ApplySetting(static_cast<int>(S::PollingRate), option, 1);
    if (Is(r, kKindKeyboard)) r.ApplySetting(static_cast<int>(S::ReportRate), option, 1);
}

void DpiEnable(R& r, M& msg, int stage) {
    if (Is(r, kKindMouse))
        r.ApplySetting(static_cast<int>(S::DpiEnabled), stage, Checked(msg) ? 1 : 0);
}

void PageTab(R& r, M& msg, int) {
    static constexpr std::array<std::string_view, 8> kTabs{
        "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
        "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};
    COrmandelUSBDevice* device = r.Selected();
    // The deselect notification of the tab being left is ignored; only the tab that became checked
    // acts.
    if (device == nullptr || !Checked(msg)) return;
    // Another page of the device: a recording must not go on unseen.
    r.Window().StopCapture("page changed");
    for (size_t i = 0; i < kTabs.size(); ++i) {
        if (EqualsNoCase(kTabs[i], msg.pSender->GetName())) {
            // Tabs are numbered from 1, so "deng_Op_tab" is 1 and "Virtual7.1_Op_tab" is 8;
            // ClickKey relies on 1 and 2.
            const int tab = static_cast<int>(i) + 1;
            device->SetPageTab(tab);
            r.RunPanelAction(kProfileActionsInterface, static_cast<int>(P::ProfileTab), tab);
        }
    }
}

template <int direction>
void LightDirection(R& r, M& msg, int) {
    // Both direction options send selectchanged; acting only on the checked one writes the
    // direction once.
    if (!Checked(msg)) return;
    // "deng_FXL_check" stores 1 and "deng_FXR_check" stores 0.
    r.LightingUpdate([](LightInfoRecord& record) { record.fx = direction; });
}

void SevenColour(R& r, M& msg, int) {
    const bool on = Checked(msg);
    // Unlike LightDirection, both states are written, because unchecking must turn the cycle off.
    r.LightingUpdate([on](LightInfoRecord& record) { record.multiColor = on ? 1 : 0; });
}

void Brightness(R& r, M& msg, int) {
    // The slider value is kept within 0-4 before it becomes the record's byte.
    const int value = std::clamp(ValueOf(msg.pSender), 0, 4);
    r.LightingUpdate(
        [value](LightInfoRecord& record) { record.light = static_cast<uint8_t>(value); });
}

void Speed(R& r, M& msg, int) {
    const int value = std::clamp(ValueOf(msg.pSender), 0, 4);
    r.LightingUpdate(
        [value](LightInfoRecord& record) { record.speed = static_cast<uint8_t>(value); });
}

// The stored effect is the number the chosen row stands for, never the
// row's position: hidden rows keep the numbers of the others.
template <bool logo>
void LightMode(R& r, M& msg, int) {
    auto* combo = dynamic_cast<CComboUI*>(msg.pSender);
    ILightingPanel* panel = r.Selected() ? r.Selected()->LightingPanel() : nullptr;
    if (combo == nullptr || panel == nullptr) return;
    // A hidden row must not shift the stored number: the panel maps the row position to its effect
    // number.
    const int effect = panel->EffectOfRow(combo->GetCurSel(), logo);
    // A negative result (no effect for the row) or anything too large for the record's byte is
    // dropped.
    if (effect < 0 || effect > 0xFF) return;
    r.LightingUpdate([effect](LightInfoRecord& record) {
        (logo ? record.logoSelectItem : record.selectItem) = static_cast<uint8_t>(effect);
    });
    // Only the main effect changes which controls the panel shows; the logo effect leaves them
    // alone.
    if (!logo) panel->UpdateControlsForEffect(effect);
}

void Palette(R& r, M& msg, int) {
    auto* palette = dynamic_cast<CColorPaletteUI*>(msg.pSender);
    if (palette == nullptr) return;
    const Color colour = palette->GetSelectColor();
    r.SetColour(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                static_cast<uint8_t>(colour));
}

// R, G and B edits: 0-255, anything not a number is 0; the edit shows what
// was taken.
void ColourEdit(R& r, M& msg, int) {
    if (r.Selected() == nullptr) return;
    // Example: "300" becomes 255 and text that is not a number becomes 0; the edit is rewritten to
    // show the accepted value.
    const int value = std::clamp(ParseEditNumber(msg.pSender->GetText()), 0, kChannelMax);
    msg.pSender->SetText(std::to_string(value));
    const LightInfoRecord now = r.Selected()->GetLightSettings();
    const std::string& name = msg.pSender->GetName();
    const auto channel = static_cast<uint8_t>(value);
    // The channel is picked by the last letter of the edit's name. Example: "deng_edit_G" with 40
    // sends the stored red, 40 and the stored blue.
    r.SetColour(name.ends_with('R') ? channel : now.red, name.ends_with('G') ? channel : now.green,
                name.ends_with('B') ? channel : now.blue);
}

void DpiSliderValue(R& r, M& msg, int stage) {
    if (!Is(r, kKindMouse)) return;
    // Releasing the slider sends the code and shows its DPI value. Example: 53 shows 6000.
    const int code = std::clamp(ValueOf(msg.pSender), 0, kLastDpiCode);
    r.SetEditText(Indexed("DPI_edit_", stage), DpiValueOfCode(code));
    r.ApplySetting(static_cast<int>(S::DpiCode), stage, code);
}

void DpiSliderMoving(R& r, M& msg, int stage) {
    if (!Is(r, kKindMouse)) return;
    // While dragging, only the edit follows the slider; nothing is sent to the device.
    r.SetEditText(Indexed("DPI_edit_", stage),
                  DpiValueOfCode(std::clamp(ValueOf(msg.pSender), 0, kLastDpiCode)));
}

void DpiEdit(R& r, M& msg, int stage) {
    if (!Is(r, kKindMouse)) return;
    // Example: typing "6000" moves slider 53 and sends code 53; "10000" or more gives code 73.
    const int code = DpiCodeOfValue(ParseEditNumber(msg.pSender->GetText()));
    SetValueOf(r.Control(Indexed("DPI_slider_", stage)), code);
    r.ApplySetting(static_cast<int>(S::DpiCode), stage, code);
}

void TavixSliderMoving(R& r, M& msg, int index) {
    // Tavix rows only mirror the slider into its edit; no setting is sent and the kind is not
    // checked.
    r.SetEditText(Indexed("tavix_DPI_edit_", index), ValueOf(msg.pSender));
}

void TavixEdit(R& r, M& msg, int index) {
    // The value is clamped to 200-6500 and shown back in the edit before the slider follows it.
    const int value = std::clamp(ParseEditNumber(msg.pSender->GetText()), kMinDpi, kMaxTavixDpi);
    msg.pSender->SetText(std::to_string(value));
    SetValueOf(r.Control(Indexed("tavix_DPI_slider_", index)), value);
}

// The key panel's keyboard-key edit captures keys while it has the focus.
template <WParam kOn>
void KeyCapture(R& r, M&, int) {
    // Focus sends 1 and losing focus sends 0, so key capture is on only while the edit has focus.
    r.Window().SendMessage(mainwnd::kMsgKeyCaptureHook, kOn, 0);
}

void ProfileCombo(R& r, M& msg, int) {
    // Only schedules the switch; OnProfileSwitchTimer applies it later.
    if (r.Selected() != nullptr) r.ScheduleProfileSwitch(msg.pSender);
}

template <int kind, S setting>
void KindComboIndex(R& r, M& msg, int) {
    auto* combo = dynamic_cast<CComboUI*>(msg.pSender);
    // The value sent is the combo's row position.
    if (combo != nullptr && Is(r, kind))
        r.ApplySetting(static_cast<int>(setting), 0, combo->GetCurSel());
}

// The function chooser only shows the chosen function's page: nothing is
// assigned until a choice on that page.
void KeyFunctionPage(R& r, M&, int) {
    if (Is(r, kKindKeyboard) || Is(r, kKindMouse))
        r.RunPanelAction(kKeyActionsInterface, static_cast<int>(P::KeyFunctionClass));
}

template <P action>
void KeyCombo(R& r, M& msg, int) {
    auto* combo = dynamic_cast<CComboUI*>(msg.pSender);
    if (combo == nullptr || !(Is(r, kKindKeyboard) || Is(r, kKindMouse))) return;
    // The chosen row is passed as the index, then KeyApply stores the changed key at once.
    r.RunPanelAction(kKeyActionsInterface, static_cast<int>(action), combo->GetCurSel());
    r.RunPanelAction(kKeyActionsInterface, static_cast<int>(P::KeyApply));
}

void KeyApplyFromControl(R& r, M&, int) {
    if (Is(r, kKindKeyboard) || Is(r, kKindMouse))
        r.RunPanelAction(kKeyActionsInterface, static_cast<int>(P::KeyApply));
}

void KeyModifier(R& r, M&, int index) {
    if (!(Is(r, kKindKeyboard) || Is(r, kKindMouse))) return;
    // The modifier rows allow indexes 0-4, and each change is applied straight away.
    r.RunPanelAction(kKeyActionsInterface, static_cast<int>(P::KeyModifier), index);
    r.RunPanelAction(kKeyActionsInterface, static_cast<int>(P::KeyApply));
}

// "key_butt_prosave" (see macrocommands::WriteKeysAndMacros).
void StoreKeysAndMacros(R& r, M&, int) {
    COrmandelUSBDevice* device = r.Selected();
    if (device == nullptr || !(Is(r, kKindKeyboard) || Is(r, kKindMouse))) return;
    macrocommands::WriteKeysAndMacros(r.Window(), *device);
}

void ShootValue(R& r, M& msg, int) {
    if (Is(r, kKindMouse))
        r.RunPanelAction(kShootActionsInterface, static_cast<int>(P::ShootValue), 0,
                         msg.pSender->GetName());
}

// The selection rectangle of the mouse picture was released: when it chose
// every visible light button (and at least one), the mouse takes its
// lighting from the synchronised-lighting file again. (The keyboard's
// per-key selection needs nothing of the window.)
void SelectEnd(R& r, M& msg, int) {
    COrmandelUSBDevice* device = r.Selected();
    auto* picture = dynamic_cast<CContainerUI*>(msg.pSender);
    if (device == nullptr || !Is(r, kKindMouse) || picture == nullptr) return;
    int chosen = 0;
    for (int i = 0; i < picture->GetCount(); ++i) {
        CControlUI* child = picture->GetItemAt(i);
        // Only light buttons count, found by a "light_" prefix on the name or on the user data.
        if (!child->GetName().starts_with("light_") && !child->GetUserData().starts_with("light_"))
            continue;
        const auto* button = dynamic_cast<CDeviceKeyButtonUI*>(child);
        if (button != nullptr && button->IsRangeSelected()) {
            ++chosen;
        } else if (child->IsVisible()) {
            return;
        }
    }
    // A rectangle that selected no light button changes nothing.
    if (chosen == 0) return;
    const auto file = folders::UserDataFolder() / (r.Window().SyncFileBase() + ".json");
    // The lighting is reloaded only when the synchronised-lighting file exists and reads as a JSON
    // value.
    if (ReadJsonValue(file).isNull()) return;
    device->ReloadLighting();
    device->ApplyProfile();
    device->Send(0, 0, 1, r.Window().ScreenWidth(), r.Window().ScreenHeight());
}

constexpr std::string_view kClick = DUI_MSGTYPE_CLICK;
constexpr std::string_view kSelect = DUI_MSGTYPE_SELECTCHANGED;
constexpr std::string_view kValue = DUI_MSGTYPE_VALUECHANGED;
// Types without a DUI_MSGTYPE macro are spelled out as the controls send them.
constexpr std::string_view kMoving = "movevaluechanged";
constexpr std::string_view kSetFocus = DUI_MSGTYPE_SETFOCUS;
constexpr std::string_view kKillFocus = DUI_MSGTYPE_KILLFOCUS;
constexpr std::string_view kItemSelect = DUI_MSGTYPE_ITEMSELECT;
constexpr std::string_view kItemActivate = DUI_MSGTYPE_ITEMACTIVATE;
constexpr std::string_view kColour = "colorchanged";
constexpr std::string_view kSelectEnd = "click_select_end";

// Full matches the whole name, ignoring case, and carries no index.
constexpr RouteRow Full(std::string_view type, std::string_view name, RouteHandler handler) {
    return {type, name, false, false, 0, handler};
}
// Exact matches the whole name with case taken into account.
constexpr RouteRow Exact(std::string_view type, std::string_view name, RouteHandler handler) {
    return {type, name, false, true, 0, handler};
}
// Prefix matches the name's split prefix, ignoring case, and passes indexes 0 to maxIndex to the
// handler.
constexpr RouteRow Prefix(std::string_view type, std::string_view name, int maxIndex,
                          RouteHandler handler) {
    return {type, name, true, false, maxIndex, handler};
}

// Rows are tried in this order, and a row matches only when the notification type also matches.
constexpr auto kRouteTable = std::to_array<RouteRow>({
    Full(kColour, "deng_Color_Pallet", Palette),
    // click: the window's own controls, the indexed names, the full names.
    Full(kClick, "nodevice_ok_btn", HideWindow),
    Full(kClick, "control_light_status", ToggleLightControl),
    Prefix(kClick, "key_", kLastKey, ClickKey),
    Prefix(kClick, "color_option_", kLastPreset, ClickPreset),
    Prefix(kClick, "windowdeviceset_", 1, ClickDesktopSettings),
    Full(kClick, "default_btn", profilecommands::RestoreFactory),
    Full(kClick, "reset_repeat_btn", KindSetting<kKindKeyboard, S::RepeatTestClear>),
    Full(kClick, "device_add_btn", profilecommands::Add),
    Full(kClick, "device_sub_btn", profilecommands::Delete),
    Full(kClick, "device_export_btn", profilecommands::Export),
    Full(kClick, "device_import_btn", profilecommands::Import),
    Full(kClick, "device_copy_btn", profilecommands::Copy),
    Full(kClick, "device_reset_btn", profilecommands::Reset),
    Full(kClick, "device_profile_edit_save_btn", profilecommands::Rename),
    Full(kClick, "key_butt_keysave", KeyLocking<P::KeyApply, false>),
    Full(kClick, "key_butt_keydefalut", KeyLocking<P::KeyDefault, false>),
    Full(kClick, "key_butt_keycancel", KeyLocking<P::KeyCancel, true>),
    Full(kClick, "key_butt_prosave", StoreKeysAndMacros),
    Full(kClick, "macro_btn_starredio", macroroutes::Start),
    Full(kClick, "macro_btn_stopredio", macroroutes::Stop),
    Full(kClick, "macro_btn_name_add", Macro<P::MacroAdd>),
    Full(kClick, "macro_btn_name_sub", macrocommands::Delete),
    Full(kClick, "macro_btn_name_edit", macrocommands::Rename),
    Full(kClick, "macro_btn_import", macrocommands::Import),
    Full(kClick, "macro_btn_export", macrocommands::Export),
    Full(kClick, "macro_btn_save", Macro<P::MacroSave>),
    Full(kClick, "macro_btn_cancel", Macro<P::MacroCancel>),
    Full(kClick, "macro_btn_up", Macro<P::MacroMove, 0>),
    Full(kClick, "macro_btn_down", Macro<P::MacroMove, 1>),
    Full(kClick, "macro_btn_uptop", Macro<P::MacroMove, 2>),
    Full(kClick, "macro_btn_downbottom", Macro<P::MacroMove, 3>),
    Full(kClick, "macro_btn_delete", Macro<P::MacroDelete, 0>),
    Full(kClick, "macro_btn_deleteall", Macro<P::MacroDelete, 1>),
    Full(kClick, "shootdate_save_btn", Shoot<P::ShootSave>),
    Full(kClick, "shootdate_reset_btn", Shoot<P::ShootReset>),
    Full(kClick, "shootdate_import_btn", Shoot<P::ShootImport>),
    Full(kClick, "shootdate_export_btn", Shoot<P::ShootExport>),
    Full(kClick, "bullet_selected_prev", Shoot<P::ShootBullet, -1>),
    Full(kClick, "bullet_selected_next", Shoot<P::ShootBullet, 1>),
    Full(kClick, "custom_bright_color_btn", KindSetting<kKindKeyboard, S::CustomBright>),
    Full(kClick, "custom_off_color_btn", KindSetting<kKindKeyboard, S::CustomOff>),
    Full(kClick, "deng_same_mode", SameMode),
    Full(kClick, "hs_EQ_btn_save", SaveCustomEqualiser),
    Full(kClick, "hs_EQ_btn_delete", KindSetting<kKindHeadset, S::CustomEqDelete>),
    Exact(kClick, "profile_fun_spread_btn", Profile<P::ProfileToggleExpanded>),
    Exact(kClick, "macro_inset_moveleftkey_btn", Macro<P::MacroInsertMove, 0>),
    Exact(kClick, "macro_inset_moverightkey_btn", Macro<P::MacroInsertMove, 1>),
    Exact(kClick, "macro_inset_moveupkey_btn", Macro<P::MacroInsertMove, 2>),
    Exact(kClick, "macro_inset_movedownkey_btn", Macro<P::MacroInsertMove, 3>),
    Full(kClick, "device_select_prev", Previous),
    Full(kClick, "device_select_next", Next),
    // selectchanged
    Prefix(kSelect, "DPI_enable_check_", kLastStage, DpiEnable),
    Prefix(kSelect, "polling_rate_option_", kAnyIndex, Polling),
    Prefix(kSelect, "repeat_delay_check_", 3, KindIndexed<kKindKeyboard, S::RepeatDelay>),
    Prefix(kSelect, "mouse_device_seting_option_", 3, KindIndexed<kKindMouse, S::SettingsPage>),
    Prefix(kSelect, "mouse_macro_op_", 1, macroroutes::MouseMacroTab),
    Prefix(kSelect, "shoot_gun_op_", kLastGun, ShootIndexed<P::ShootGun>),
    Prefix(kSelect, "bullet_op_", kLastBullet, ShootIndexed<P::ShootBulletOption>),
    Prefix(kSelect, "magic_option_", kLastOption, KindIndexed<kKindHeadset, S::VoiceEffect>),
    Prefix(kSelect, "6533_eq_option_", kLastEqPreset, KindIndexed<kKindHeadset, S::EqPreset>),
    Prefix(kSelect, "key_ComBox_check_", 4, KeyModifier),
    Full(kSelect, "pointer_precision_check", KindChecked<kKindMouse, S::PointerPrecision>),
    Full(kSelect, "scrolls_page_check", KindChecked<kKindMouse, S::ScrollPage>),
    Full(kSelect, "winlockflag_option", KindChecked<kKindKeyboard, S::WindowsKeyLock>),
    Full(kSelect, "wflag_option", KindChecked<kKindKeyboard, S::WasdSwap>),
    Full(kSelect, "6flag_option", KindChecked<kKindKeyboard, S::SixKey>),
    Full(kSelect, "device_select", SelectionChanged),
    Full(kSelect, "deng_Op_tab", PageTab),
    Full(kSelect, "key_Op_tab", PageTab),
    Full(kSelect, "macro_Op_tab", PageTab),
    Full(kSelect, "system_Op_tab", PageTab),
    Full(kSelect, "cursor_Op_tab", PageTab),
    Full(kSelect, "6533_voice_Op_tab", PageTab),
    Full(kSelect, "magic_Op_tab", PageTab),
    Full(kSelect, "Virtual7.1_Op_tab", PageTab),
    Full(kSelect, "deng_FXL_check", LightDirection<1>),
    Full(kSelect, "deng_FXR_check", LightDirection<0>),
    Full(kSelect, "deng_7color_check", SevenColour),
    Full(kSelect, "bullet_x_check", Shoot<P::ShootAxis, 0>),
    Full(kSelect, "bullet_y_check", Shoot<P::ShootAxis, 1>),
    Full(kSelect, "magic_enable_option", KindChecked<kKindHeadset, S::VoiceEffectOn>),
    Full(kSelect, "6533_MicIn_option", KindChecked<kKindHeadset, S::MicrophoneOn>),
    Full(kSelect, "6533_MicMoniter_option", KindChecked<kKindHeadset, S::MonitorOn>),
    // valuechanged
    Prefix(kValue, "DPI_slider_", kLastStage, DpiSliderValue),
    Prefix(kValue, "6533_eq_hz_slider_", kLastEqBand, KindValue<kKindHeadset, S::EqBand>),
    Full(kValue, "pointer_speed_slider", KindValue<kKindMouse, S::PointerSpeed>),
    Full(kValue, "scroll_speed_slider", KindValue<kKindMouse, S::ScrollLines>),
    Full(kValue, "double_click_slider", KindValue<kKindMouse, S::DoubleClick>),
    Full(kValue, "repeat_rate_slider", KindValue<kKindKeyboard, S::RepeatRate>),
    Full(kValue, "deng_light_slider", Brightness),
    Full(kValue, "deng_speed_slider", Speed),
    Full(kValue, "6533_MicIn_slider", KindValue<kKindHeadset, S::MicrophoneLevel>),
    Full(kValue, "6533_MicMoniter_slider", KindValue<kKindHeadset, S::MonitorLevel>),
    // movevaluechanged
    Prefix(kMoving, "tavix_DPI_slider_", kLastStage, TavixSliderMoving),
    Prefix(kMoving, "DPI_slider_", kLastStage, DpiSliderMoving),
    // setfocus
    Full(kSetFocus, "keyset_keyboard_text_edit", KeyCapture<1>),
    // killfocus
    Prefix(kKillFocus, "tavix_DPI_edit_", kLastStage, TavixEdit),
    Prefix(kKillFocus, "DPI_edit_", kLastStage, DpiEdit),
    Full(kKillFocus, "deng_edit_R", ColourEdit),
    Full(kKillFocus, "deng_edit_G", ColourEdit),
    Full(kKillFocus, "deng_edit_B", ColourEdit),
    Full(kKillFocus, "keyset_keyboard_text_edit", KeyCapture<0>),
    Full(kKillFocus, "bullet_x_eidt", ShootValue),
    Full(kKillFocus, "bullet_y_eidt", ShootValue),
    Full(kKillFocus, "bullet_delay_eidt", ShootValue),
    Full(kKillFocus, "macro_delay", Macro<P::MacroSave>),
    Full(kKillFocus, "keyset_mouseswing_num_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mouseswing_delay_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mouseswing_speed_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mousewheel_num_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mousewheel_delay_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mousewheel_speed_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mousefire_interval_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_mousefire_num_edit", KeyApplyFromControl),
    Full(kKillFocus, "keyset_macro_cycle_edit", KeyApplyFromControl),
    // itemselect
    Full(kItemSelect, "device_profile_combo", ProfileCombo),
    Full(kItemSelect, "light_combo_modeSelect", LightMode<false>),
    Full(kItemSelect, "Logolight_combo_modeSelect", LightMode<true>),
    Full(kItemSelect, "light_combo_custommodeSelect", KindComboIndex<kKindKeyboard, S::CustomMode>),
    Full(kItemSelect, "keyset_function_combo", KeyFunctionPage),
    Full(kItemSelect, "keyset_macro_over_combo", KeyCombo<P::KeyMacroRepeat>),
    Full(kItemSelect, "macro_name_list", macroroutes::ShowSelected),
    Full(kItemActivate, "macro_action", macroroutes::RowMenu),
    Full(kItemSelect, "custom_eq_name_combo", KindComboIndex<kKindHeadset, S::CustomEqLoad>),
    Full(kItemSelect, "keyset_mousekey_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_mouseswing_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_mousewheel_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_mousedpi_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_media_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_system_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_macro_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_gunkey_combo", KeyApplyFromControl),
    Full(kItemSelect, "keyset_combokey_combo", KeyApplyFromControl),
    // click_select_end
    // The mouse's picture, by its usual name and by the one its page has.
    Full(kSelectEnd, "mouse_device_key_light", SelectEnd),
    Full(kSelectEnd, "mouse_device_key_select", SelectEnd),
});

// Each menu item maps to an action and an index. Recording rows pass their index to
// StartRecording; insert rows pass 0 for the down and up items and 1 for the click items.
constexpr auto kMenuTable = std::to_array<MenuRow>({
    {"redio_previous_record_time", P::MacroStartRecording, 8},
    {"redio_previous_constant_time", P::MacroStartRecording, 8},
    {"redio_previous_ignore_time", P::MacroStartRecording, 8},
    {"redio_later_record_time", P::MacroStartRecording, 16},
    {"redio_later_constant_time", P::MacroStartRecording, 16},
    {"redio_later_ignore_time", P::MacroStartRecording, 16},
    {"macro_action_edit", P::MacroStartRecording, 32},
    {"left_down", P::MacroInsertButton, 0},
    {"left_up", P::MacroInsertButton, 0},
    {"middle_down", P::MacroInsertButton, 0},
    {"middle_up", P::MacroInsertButton, 0},
    {"right_down", P::MacroInsertButton, 0},
    {"right_up", P::MacroInsertButton, 0},
    {"forward_down", P::MacroInsertButton, 0},
    {"forward_up", P::MacroInsertButton, 0},
    {"back_down", P::MacroInsertButton, 0},
    {"back_up", P::MacroInsertButton, 0},
    {"left_click", P::MacroInsertButton, 1},
    {"middle_click", P::MacroInsertButton, 1},
    {"right_click", P::MacroInsertButton, 1},
    {"forward_click", P::MacroInsertButton, 1},
    {"back_click", P::MacroInsertButton, 1},
});

}  // namespace

// The span refers to a namespace-scope array that lives for the whole program.
std::span<const RouteRow> Routes() {
    return kRouteTable;
}

std::span<const MenuRow> MenuRoutes() {
    return kMenuTable;
}

}  // namespace warden
