#pragma once
// What the mousepad and the headset share: their lighting (zones previewed
// on the device picture, a 1 ms tick, the pad's effects 0-8 with the kind's
// wave, custom effects from the profile) and their 21-byte settings block
// in the device's memory, read from the active slot and written at profile
// number x 64.

#include <cstdint>
#include <string_view>

#include "devices/COrmandelUSBDevice.h"
#include "devices/ChaseSteps.h"
#include "devices/PadSettingsBlock.h"
#include "profiles/BasicProfiledata.h"

namespace warden {

class CPadBlockDevice : public COrmandelUSBDevice {
public:
    // What sets a kind apart.
    struct Kind {
        int deviceKind;
        const char* traceName;         // "mousepad", "headset"
        std::string_view pictureName;  // the container of the picture's buttons
        WaveShapes wave;               // effect 0
    };

    // Light settings from the profile, also into the block's bytes 1-8;
    // zone settings and custom steps anew. When the effect changed the
    // chases restart from one lit place. Returns 1.
    int ReloadLighting() override;
    // ReadSettingsBlock; on success message 3328 with the active slot.
    void ReloadFromDevice() override;
    // 1, or 0 when the selected profile's name is refused.
    int LoadCurrentProfile() override;
    // The panels show the profile's lighting.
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

    // Binds the picture's zones, the profile strip and the lighting panel.
    void InitLayout();
    // Reads the active slot and its block. Returns 1 when the block was
    // taken; otherwise nothing changes and the result is the failing
    // read's, or 0 for a closed channel, slot 0xFF or a block the device
    // cannot hold (traced).
    int ReadSettingsBlock();
    const padblock::Block& SettingsBlock() const { return m_block; }
    int ActiveSlot() const { return m_activeSlot; }

protected:
    // `profile` is the kind's profile data, a member of the kind: only
    // stored here.
    CPadBlockDevice(const Kind& kind, CBasicProfiledata& profile);
    ~CPadBlockDevice() override;

    // The settings block as it is now, written to slot 0 on the I/O worker.
    DeviceIoWorker::Job MakeProfileJob(const ProfileWriteRequest& request) override;
    void StepEffect() override;
    bool EffectIsStill() const override;
    bool PlaysCustomEffect() const override;
    void ApplyPostedLighting() override;
    uint32_t TickMs() const override { return 1; }

private:
    const Kind m_kind;
    CBasicProfiledata& m_padProfile;
    padblock::Block m_block{};
    ChaseState m_chaseState;
    ChaseRestart m_chaseRestart;
    int m_activeSlot = 0;
};

}  // namespace warden
