/*
 * Shows a device's battery report in a panel. ShowPowerStatus copies the raw status bytes, finds
 * the panel's child controls and sets the gauge, the percentage text and the charge state picture.
 * It also sets the wireless mark for a mouse and the phone picture for a mousepad. SetPowerKind
 * must come first for those kind-dependent parts to follow. Child controls are found by name and
 * kept once found. A button release inside the enabled panel activates it, which sends a selection
 * change notification.
 */
#include "audio/CMpDevicePowerUI.h"

#include <algorithm>
#include <string>

#include "audio/CCircleProgressUI.h"
#include "transport/DeviceCatalogue.h"
#include "ui/CPaintManagerUI.h"
#include "ui/UIDefine.h"

namespace warden {

namespace {

constexpr int kMaxLevel = 100;

enum ChargeState : uint8_t { kCharged = 0, kCharging = 1, kOnBattery = 2 };

struct PhonePicture {
    const char* tip;
    const char* image;
};

constexpr PhonePicture kNoPhone{"Phone_type_no_device", "file='power/Phone_type_no_device.png'"};
constexpr std::array<PhonePicture, 3> kPhones{{
    {"Phone_type_iphone", "file='power/Phone_type_iphone.png'"},
    {"Phone_type_samsung", "file='power/Phone_type_samsung.png'"},
    {"Phone_type_other", "file='power/Phone_type_other.png'"},
}};

}  // namespace

std::string_view CMpDevicePowerUI::GetClass() const {
    return "MpDevicePower";
}

void* CMpDevicePowerUI::GetInterface(std::string_view name) {
    if (name == kPowerPanelInterface) return static_cast<IPowerPanel*>(this);
    return name == "MpDevicePower" ? this : CHorizontalLayoutUI::GetInterface(name);
}

void CMpDevicePowerUI::SetPowerKind(int kind, int role) {
    // A wireless mouse is shown the same as a mouse, so later checks compare against kKindMouse
    // only.
    m_kind = kind == kKindWirelessMouse ? kKindMouse : kind;
    m_role = role;
    // Only the mousepad has a charging surface a phone can lie on.
    if (m_pManager == nullptr) return;
    if (CControlUI* phone = m_pManager->FindSubControlByName(this, "device_phone_type"))
        phone->SetVisible(m_kind == kKindMousePad);
}

void CMpDevicePowerUI::ShowPowerLayout(int flag) {
    if (m_pManager == nullptr) return;
    if (CControlUI* layout = m_pManager->FindSubControlByName(this, "device_power_Layout")) {
        layout->SetVisible(flag != 0);
    }
}

bool CMpDevicePowerUI::FindParts() {
    if (m_pManager == nullptr) return false;
    const auto find = [this](std::string_view name) {
        return m_pManager->FindSubControlByName(this, name);
    };
    // Each part is looked up only while still missing, so a later call retries parts that did not
    // exist yet.
    if (m_parts.value == nullptr) m_parts.value = find("device_power_value");
    if (m_parts.wirelessMark == nullptr) m_parts.wirelessMark = find("device_wuxian_logo");
    if (m_parts.gauge == nullptr) {
        CControlUI* gauge = find("device_Power_progress");
        m_parts.gauge = gauge
                            ? static_cast<CCircleProgressUI*>(gauge->GetInterface("CircleProgress"))
                            : nullptr;
    }
    if (m_parts.chargeState == nullptr) m_parts.chargeState = find("device_power_status");
    if (m_parts.phoneType == nullptr) m_parts.phoneType = find("device_phone_type");
    // All five parts must exist before anything is drawn. Otherwise ShowPowerStatus keeps the
    // bytes and draws nothing.
    return m_parts.value && m_parts.wirelessMark && m_parts.gauge && m_parts.chargeState &&
           m_parts.phoneType;
}

void CMpDevicePowerUI::ShowPowerStatus(std::span<const uint8_t, device::kPowerStatusSize> status) {
    ShowPowerStatus(status.data(), status.size());
}

void CMpDevicePowerUI::ShowPowerStatus(const uint8_t* bytes, size_t length) {
    // Zero-filling first means a short report reads 0 for its missing bytes. For example, a 2-byte
    // report gives wireless false and phone kind 0, shown as no phone. Bytes beyond
    // kStatusCapacity are dropped.
    m_status.fill(0);
    if (bytes != nullptr) std::copy_n(bytes, std::min(length, kStatusCapacity), m_status.begin());
    if (!FindParts()) return;
    // A level above 100 is a reading error; the display never passes full.
    const int level = std::min<int>(m_status[0], kMaxLevel);
    const uint8_t state = m_status[1];
    const bool wireless = m_status[3] != 0;

    // The gauge is given the missing share rather than the level. For example, level 80 sets it to
    // 20, while the text reads 80%.
    m_parts.gauge->SetValue(kMaxLevel - level);
    m_parts.value->SetText(std::to_string(level) + "%");
    if (m_kind == kKindMouse) m_parts.wirelessMark->SetVisible(wireless);
    switch (state) {
        case kCharged:
            m_parts.gauge->SetVisible(true);
            m_parts.chargeState->SetBkImage("file='power/powered.png'");
            break;
        case kCharging:
            // While charging wirelessly, the gauge is hidden and the wireless charging picture
            // stands alone.
            m_parts.gauge->SetVisible(!wireless);
            m_parts.chargeState->SetBkImage(wireless ? "file='power/wuxian_powering.png'"
                                                     : "file='power/powering.png'");
            break;
        case kOnBattery:
            m_parts.gauge->SetVisible(true);
            m_parts.chargeState->SetBkImage("file='power/power.png'");
            break;
        // An unknown state byte leaves the gauge's visibility and the picture as they were.
        default:
            break;
    }
    if (m_kind == kKindMousePad) ShowPhone(m_status[5]);
}

void CMpDevicePowerUI::ShowPhone(uint8_t kind) {
    // Phone kinds 1 to 3 pick kPhones[kind - 1]. For example, kind 2 gives the second picture.
    // Kind 0 or anything above 3 shows the no-device picture.
    const PhonePicture& phone = kind >= 1 && kind <= kPhones.size() ? kPhones[kind - 1] : kNoPhone;
    m_parts.phoneType->SetToolTip(phone.tip);
    m_parts.phoneType->SetBkImage(phone.image);
}

bool CMpDevicePowerUI::Activate() {
    if (!CHorizontalLayoutUI::Activate()) return false;
    // The notification is sent only when the base class accepted the activation.
    if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_SELECTCHANGED);
    return true;
}

void CMpDevicePowerUI::DoEvent(TEventUI& event) {
    // A release inside the enabled panel is consumed here and not passed to the base layout. All
    // other events go on to the base.
    if (event.Type == UIEVENT_BUTTONUP && IsEnabled() && m_rcItem.Contains(event.ptMouse)) {
        Activate();
        return;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

}  // namespace warden
