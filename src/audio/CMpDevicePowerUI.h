#pragma once
// The power panel of a device page: battery level as text and as a ring
// gauge, the charging state picture, the wireless mark of a mouse and the
// phone lying on a mousepad's charging surface. It only displays what the
// device object reads (IPowerPanel). UI thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/IPowerPanel.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class CCircleProgressUI;

class CMpDevicePowerUI : public CHorizontalLayoutUI, public IPowerPanel {
public:
    static constexpr size_t kStatusCapacity = 64;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    // The page's device kind (6, a mouse behind a receiver, counts as 2)
    // and interface role (kept only). The phone picture shows on the
    // mousepad's panel only.
    void SetPowerKind(int kind, int role);
    int GetPowerKind() const { return m_kind; }
    // Shows "device_power_Layout" for a flag other than 0, hides it for 0.
    void ShowPowerLayout(int flag);

    // Copies at most 64 bytes (the rest 0) and shows them; nothing happens
    // while any of the five display controls is missing from the skin.
    void ShowPowerStatus(const uint8_t* bytes, size_t length);

    // IPowerPanel.
    void SetPowerPanelMode(int mode) override { ShowPowerLayout(mode); }
    void ShowPowerStatus(std::span<const uint8_t, device::kPowerStatusSize> status) override;

    // A click raises "selectchanged" for the panel.
    bool Activate() override;
    void DoEvent(TEventUI& event) override;

private:
    struct Parts {
        CControlUI* value = nullptr;
        CControlUI* wirelessMark = nullptr;
        CCircleProgressUI* gauge = nullptr;
        CControlUI* chargeState = nullptr;
        CControlUI* phoneType = nullptr;
    };
    // The child controls, looked up on first use; incomplete while the skin
    // lacks one.
    bool FindParts();
    void ShowPhone(uint8_t kind);

    int m_kind = 0;
    int m_role = 0;
    Parts m_parts;
    std::array<uint8_t, kStatusCapacity> m_status{};
};

}  // namespace warden
