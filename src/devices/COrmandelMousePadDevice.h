#pragma once
// The lighting mousepad: its light state, zone settings and custom effect
// steps from the profile, previewed on the picture of the pad, and a 21-byte
// settings block in the pad's memory (CPadBlockDevice).

#include "devices/CPadBlockDevice.h"
#include "profiles/BasicProfiledata.h"

namespace warden {

class COrmandelMousePadDevice : public CPadBlockDevice {
public:
    COrmandelMousePadDevice();
    ~COrmandelMousePadDevice() override;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void BindLayout() override;
    // Reads the information block (in a closed transaction), loads and
    // shows the profile, (re)starts the lighting thread.
    void OnConnected() override;

    CBasicProfiledata& Profile() { return m_profile; }

private:
    CBasicProfiledata m_profile;
};

}  // namespace warden
