#pragma once
// The lighting mousepad: its light state, zone settings and custom effect
// steps from the profile, previewed on the picture of the pad, and a 21-byte
// settings block in the pad's memory.

#include <array>
#include <cstdint>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ChaseSteps.h"
#include "devices/PadSettingsBlock.h"
#include "profiles/BasicProfiledata.h"

namespace warden {

class COrmandelMousePadDevice : public COrmandelUSBDevice {
public:
    COrmandelMousePadDevice();
    ~COrmandelMousePadDevice() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void BindLayout() override;
    // Light settings from the profile, also into the block's bytes 1-8;
    // zone settings and custom steps anew. When the effect changed the
    // ripple row restarts from one lit place. Returns 1.
    int ReloadLighting() override;
    // Reads the information block (in a closed transaction), loads and
    // shows the profile, (re)starts the lighting thread.
    void OnConnected() override;
    // ReadSettingsBlock; on success message 3328 with the active slot.
    void ReloadFromDevice() override;
    // 1, or 0 when the selected profile's name is refused.
    int LoadCurrentProfile() override;
    void ApplyProfile() override;
    void RestoreDefaults() override;
    // Writes the block at profile number x 64. Returns 1 when written or
    // the channel is closed (nothing to do), otherwise the failing result
    // (see RunConfigTransaction); -201 for a profile number whose block
    // would not fit the address space.
    int Send(int profileNumber, int value, int reserved, int screenWidth,
             int screenHeight) override;
    void LoadPanelLists() override;
    void LightPressedKeys() override;
    void LoadProfileFiles() override;
    void SetPageType(int type) override;

    void InitLayout();

    // Reads the active slot and its block. Returns 1 when the block was
    // taken; otherwise nothing changes and the result is the failing
    // read's, or 0 for a closed channel, slot 0xFF or a block the pad
    // cannot hold (traced).
    int ReadSettingsBlock();
    const padblock::Block& SettingsBlock() const { return m_block; }
    int ActiveSlot() const { return m_activeSlot; }
    CBasicProfiledata& Profile() { return m_profile; }

protected:
    // The settings block as it is now, written on the I/O worker.
    DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& request) override;
    void StepEffect() override;
    bool EffectIsStill() const override;
    bool PlaysCustomEffect() const override;
    void ApplyPostedLighting() override;
    uint32_t TickMs() const override { return 1; }

private:
    CBasicProfiledata m_profile;
    padblock::Block m_block{};
    ChaseState m_chaseState;
    int m_activeSlot = 0;
    ChaseRestart m_chaseRestart;
};

}  // namespace warden
