/*
 * Carries out command-line requests inside the running window. Run first checks that the request
 * serves the same emulated devices, then answers --list at once or starts --apply-profile. Apply
 * finds the first visible, connected device of the kind, selects the profile in its strip and has
 * the window send the write. It keeps a Pending record holding the write's ticket. The constructor
 * installs OnLongWrite as the window's long-write observer; it answers the matching request when a
 * profile write ends. The destructor removes the observer and fails whatever is still pending.
 */
#include "app/CliService.h"

#include <algorithm>

#include "app/DeviceListing.h"
#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/ProfileCommands.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CDeviceProfileUI.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "profiles/ProfileName.h"
#include "transport/DeviceKindTable.h"

namespace warden {
namespace {

// The kind number of a kDeviceKindNames name (the kind table has their
// order); 0 for none.
int KindOfName(std::string_view kindName) {
    // An unknown name falls through to 0, which ConnectedDevice then looks up like any other kind.
    for (size_t i = 0; i < std::size(kDeviceKindNames); ++i) {
        if (kDeviceKindNames[i] == kindName) return kDeviceKinds[i].deviceKind;
    }
    return 0;
}

CDeviceProfileUI* StripOf(const COrmandelUSBDevice& device) {
    // Null when the device has no profile panel or the panel is not a CDeviceProfileUI.
    return dynamic_cast<CDeviceProfileUI*>(device.GetProfilePanel());
}

}  // namespace

CliService::CliService(CMainWnd& window, std::string emulateKinds)
    : m_window(window), m_emulateKinds(std::move(emulateKinds)) {
    m_window.SetLongWriteObserver([this](COrmandelUSBDevice* device, const LongWriteEvent& event) {
        OnLongWrite(device, event);
    });
}

CliService::~CliService() {
    // The observer lambda captures this, so it is cleared before anything else; a later write
    // event then cannot reach a destroyed service.
    m_window.SetLongWriteObserver({});
    for (Pending& pending : m_pending) {
        pending.done(
            CliFailure("the program ended before the " + pending.kindName + " took the profile"));
    }
}

COrmandelUSBDevice* CliService::ConnectedDevice(std::string_view kindName, size_t* count) const {
    const int kind = KindOfName(kindName);
    COrmandelUSBDevice* first = nullptr;
    size_t connected = 0;
    // A device counts only when it is in the window's list for this kind and its entry is visible
    // and connected. The first such entry, in the window's entry order, is returned.
    const auto& devices = m_window.DevicesOfKind(kind);
    for (const CDeviceOptionUI* entry : m_window.Entries()) {
        COrmandelUSBDevice* device = entry->GetDevice();
        if (device == nullptr || !entry->IsEntryVisible() || !entry->IsConnected() ||
            std::find(devices.begin(), devices.end(), device) == devices.end()) {
            continue;
        }
        if (first == nullptr) first = device;
        ++connected;
    }
    if (count != nullptr) *count = connected;
    return first;
}

void CliService::Run(const CommandLine& options, Done done) {
    // Compared as whole strings, so "mouse,keyboard" against a window running "keyboard,mouse" is
    // refused.
    if (options.emulateKinds != m_emulateKinds) {
        done(CliFailure(m_emulateKinds.empty()
                            ? "the running instance serves real devices: end it to use --emulate"
                            : "the running instance serves other devices (--emulate " +
                                  m_emulateKinds + "): give the same --emulate, or end it"));
        return;
    }
    // --list is tried before --apply-profile; CheckCombination already refuses the two together.
    if (options.listDevices) {
        done(List(options.json));
        return;
    }
    if (!options.applyProfileKind.empty()) {
        Apply(options.applyProfileKind, options.applyProfileName, std::move(done));
        return;
    }
    done(CliFailure("the running instance takes only --list and --apply-profile"));
}

CliAnswer CliService::List(bool json) const {
    DeviceListing listing = ListDevices();
    if (!listing.ok) return CliFailure("the HID devices cannot be listed");
    // The window's selection may be newer than what its queued writes have
    // put on disk yet.
    for (ListedDevice& listed : listing.devices) {
        // Kinds whose device the window does not have connected keep the profile name ListDevices
        // read from disk.
        const COrmandelUSBDevice* device = ConnectedDevice(listed.kind);
        const CDeviceProfileUI* strip = device != nullptr ? StripOf(*device) : nullptr;
        // A negative Selected() means no selection; the name from disk then stays.
        if (strip == nullptr || strip->Store().Selected() < 0) continue;
        listed.profile =
            strip->Store().Entries()[static_cast<size_t>(strip->Store().Selected())].name;
    }
    return {0, FormatDeviceList(listing.devices, json), {}};
}

void CliService::Apply(const std::string& kindName, const std::string& profile, Done done) {
    size_t count = 0;
    COrmandelUSBDevice* device = ConnectedDevice(kindName, &count);
    if (device == nullptr) {
        done(CliFailure("no " + kindName + " is connected"));
        return;
    }
    std::string err;
    // With two mice connected, err starts with this warning and the first mouse takes the profile.
    // The warning travels in Pending and reaches standard error with the final answer.
    if (count > 1) {
        err =
            Format("vdl-k42-warden: %zu devices of the kind %s are connected; the first is used\n",
                   count, kindName.c_str());
    }
    CDeviceProfileUI* strip = StripOf(*device);
    if (strip == nullptr || strip->GetSelectedUUID().empty()) {
        done(CliFailure("the " + kindName + "'s profiles cannot be read"));
        return;
    }
    // The window refuses a switch while keys are edited or a macro records.
    if (!m_window.PanelsEnabled()) {
        done(CliFailure("the window is editing keys or recording a macro: finish that first"));
        return;
    }
    // As the list spells names: typed with a stray tab or in other letter
    // case, the name still finds its profile (no two fold alike).
    const std::string wanted = FoldProfileName(NormaliseProfileName(profile));
    const auto& entries = strip->Store().Entries();
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const ProfileEntry& entry) {
        // An empty wanted name never matches, so a name that normalises to nothing is reported as
        // a missing profile.
        return !wanted.empty() && FoldProfileName(entry.name) == wanted;
    });
    if (found == entries.end()) {
        done(CliFailure("the " + kindName + " has no profile '" + profile + "'"));
        return;
    }
    // The iterator's distance from the start is the entry's index in the store, which
    // SelectProfile takes.
    const ProfileOutcome selected = strip->SelectProfile(static_cast<int>(found - entries.begin()));
    if (!selected.Ok()) {
        done(CliFailure(std::string("the profile cannot be selected: ") + selected.reason));
        return;
    }
    // No box on failure: the answer says it.
    const uint16_t ticket = profilecommands::LoadSelected(m_window, *device, false);
    if (ticket == 0) {
        done(CliFailure("the " + kindName + " took no write"));
        return;
    }
    Trace("command line: profile %s of the %s goes out as write %u\n", profile.c_str(),
          kindName.c_str(), unsigned{ticket});
    // done is not called here; OnLongWrite calls it once the write with this ticket ends.
    m_pending.push_back({device, ticket, kindName, std::move(err), std::move(done)});
}

void CliService::OnLongWrite(COrmandelUSBDevice* device, const LongWriteEvent& event) {
    // Started phases and writes of other kinds are ignored; only the end of a profile write
    // settles a request.
    if (event.kind != LongWrite::Profile || event.phase == LongWritePhase::Started) return;
    const auto found = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending& p) {
        return p.device == device && p.ticket == event.ticket;
    });
    if (found == m_pending.end()) return;
    // The record is moved out and erased before done runs, so done may start a new request without
    // disturbing this entry.
    Pending pending = std::move(*found);
    m_pending.erase(found);
    CliAnswer answer{0, {}, pending.err};
    // A positive result counts the macro events that do not fit: 12 gives exit 1 and "need 12
    // events less". Any other value except kLongWriteDone is a plain failure.
    if (event.result > 0) {
        answer.exitCode = 1;
        answer.err += Format(
            "vdl-k42-warden: the %s's macros need %d events less to fit; its keys and macros "
            "were not written\n",
            pending.kindName.c_str(), event.result);
    } else if (event.result != kLongWriteDone) {
        answer.exitCode = 1;
        answer.err +=
            "vdl-k42-warden: writing the profile to the " + pending.kindName + " failed\n";
    }
    pending.done(std::move(answer));
}

}  // namespace warden
