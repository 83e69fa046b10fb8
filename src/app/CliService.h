#pragma once
// The command line's actions as the main window carries them out, on its UI
// thread: --list with the profiles the window has selected, and
// --apply-profile as picking the profile in the window does (the profile
// switch's write sequence, answered when the device's write has ended).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CliWire.h"
#include "app/CommandLine.h"
#include "devices/DeviceIoWorker.h"

namespace warden {

class CMainWnd;
class COrmandelUSBDevice;

class CliService {
public:
    // Called once per request, on the UI thread, perhaps before Run returns.
    using Done = std::function<void(CliAnswer)>;

    // `emulateKinds`: the window's own --emulate (empty: real devices); a
    // request for other devices is refused.
    CliService(CMainWnd& window, std::string emulateKinds);
    // Requests still waiting for their write are answered as failed.
    ~CliService();
    CliService(const CliService&) = delete;
    CliService& operator=(const CliService&) = delete;

    // Runs a parsed --list or --apply-profile request. Exit 1 with the reason
    // when no device of the kind is connected, it has no such profile
    // (nothing written), the profile strip is locked by an edit, or the
    // write failed.
    void Run(const CommandLine& options, Done done);

    // The first connected device (read and given its profile since it
    // arrived) of the kind named as in kDeviceKindNames; null without.
    // `count` (when given) gets how many are connected.
    COrmandelUSBDevice* ConnectedDevice(std::string_view kindName, size_t* count = nullptr) const;

private:
    struct Pending {
        COrmandelUSBDevice* device;
        uint16_t ticket;
        std::string kindName;
        std::string err;
        Done done;
    };

    CliAnswer List(bool json) const;
    void Apply(const std::string& kindName, const std::string& profile, Done done);
    void OnLongWrite(COrmandelUSBDevice* device, const LongWriteEvent& event);

    CMainWnd& m_window;
    std::string m_emulateKinds;
    std::vector<Pending> m_pending;
};

}  // namespace warden
