/*
 * Gives the mousepad its kind descriptor and profile, marks the profile as device index 0 with the
 * pad's built-in effect count, and on connection reads the information block, loads and applies
 * the profile, then starts the lighting thread. Teardown stops the worker threads before the base
 * class is destroyed.
 */
#include "devices/COrmandelMousePadDevice.h"

namespace warden {

namespace {

// The pad's wave: both kinds one phase a step, zones 7 entries apart.
constexpr CPadBlockDevice::Kind kPad{
    kKindMousePad, "mousepad", "mousepad_device_key_light", {{1, 1, 7}, {1, 1, 7}}};

}  // namespace

COrmandelMousePadDevice::COrmandelMousePadDevice() : CPadBlockDevice(kPad, m_profile) {
    m_profile.SetDeviceIndex(0);
    m_profile.SetBuiltInEffectCount(padblock::kBuiltInEffects);
}

COrmandelMousePadDevice::~COrmandelMousePadDevice() {
    // The threads stop here, while this class's overrides still exist; the I/O worker goes first,
    // as the base class requires.
    StopIoWorker();
    StopLightingThread();
    StopSyncThread();
}

std::string_view COrmandelMousePadDevice::GetClass() const {
    return "OrmandelMousePadDevice";
}

void* COrmandelMousePadDevice::GetInterface(std::string_view name) {
    return name == "OrmandelMousePadDevice" ? this : CPadBlockDevice::GetInterface(name);
}

void COrmandelMousePadDevice::BindLayout() {
    InitLayout();
}

void COrmandelMousePadDevice::OnConnected() {
    // Runs in the device's turn, so the read waits for any queued long writes and then holds the
    // device until the read ends.
    RunTransaction([this] { return m_command.ReadInfo(m_deviceInfo); });
    LoadCurrentProfile();
    ApplyProfile();
    StartLightingThread();
}

}  // namespace warden
