/*
 * Parses the command line and then either answers at once (errors, usage, version, a device
 * listing, a request a running instance answers) or sets up the process-wide services and runs the
 * program. The order matters. A running instance is asked before anything starts, and libcurl is
 * set up before any thread exists. Emulation starts before devices are listed and before the
 * pointer and audio back ends are chosen, because those choices depend on whether emulation is on.
 * Emulation is stopped after a listing and after the program returns.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/DeviceListing.h"
#include "app/Program.h"
#include "emulator/CEmulatedAudioChip.h"
#include "emulator/Emulation.h"
#include "platform/audio/AudioConfChoice.h"
#include "platform/http/HttpClient.h"
#include "platform/pointer/IPointerSettings.h"
#include "transport/DeviceCatalogue.h"
#include "transport/DeviceIdOverrides.h"

int main(int argc, char** argv) {
    // Skips argv[0], so args holds only the options.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto parsed = warden::ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "vdl-k42-warden: %s\n%s", parsed.error.c_str(),
                     warden::CommandLineUsage().c_str());
        // Status 2 marks a usage error, here and for the emulation errors below.
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(warden::CommandLineUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("vdl-k42-warden %s\n", WARDEN_VERSION);
        return 0;
    }
    // Owned copies of the options, forwarded both to a running instance and to RunProgram.
    const std::vector<std::string> arguments(args.begin(), args.end());
    if (parsed.options.listDevices || !parsed.options.applyProfileKind.empty()) {
        // A running instance has the devices (its own virtual ones too).
        if (const auto answered = warden::AskRunningInstance(parsed.options, arguments)) {
            return *answered;
        }
    }
    // libcurl's global set-up is not thread-safe: before any thread starts.
    if (!warden::InitHttpGlobal()) std::fputs("vdl-k42-warden: libcurl could not start\n", stderr);
    if (!parsed.options.emulateKinds.empty()) {
        std::string error;
        if (!warden::StartEmulation(parsed.options.emulateKinds, &error)) {
            std::fprintf(stderr, "vdl-k42-warden: %s\n", error.c_str());
            return 2;
        }
        if (!parsed.options.emulatorDumpFile.empty() &&
            !warden::StartEmulatorDump(parsed.options.emulatorDumpFile)) {
            std::fprintf(stderr, "vdl-k42-warden: cannot write the emulator dump to '%s'\n",
                         parsed.options.emulatorDumpFile.c_str());
            return 2;
        }
    } else if (!parsed.options.emulatorDumpFile.empty()) {
        std::fputs("vdl-k42-warden: --emulator-dump needs --emulate\n", stderr);
        return 2;
    }
    if (parsed.options.listDevices) {
        const warden::DeviceListing listing = warden::ListDevices();
        // Stopped before either return, so the emulated devices go away whatever the listing
        // result.
        warden::StopEmulation();
        if (!listing.ok) {
            std::fputs("vdl-k42-warden: the HID devices cannot be listed\n", stderr);
            return 1;
        }
        std::fputs(warden::FormatDeviceList(listing.devices, parsed.options.json).c_str(), stdout);
        return 0;
    }
    // The mouse's X devices carry the catalogue's ids.
    const auto& mouse =
        *std::find_if(warden::kDeviceCatalogue.begin(), warden::kDeviceCatalogue.end(),
                      [](const auto& row) { return row.deviceKind == warden::kKindMouse; });
    warden::SetPointerSettings(warden::ChoosePointerSettings(!parsed.options.emulateKinds.empty(),
                                                             mouse.vendorId, mouse.productId));
    // The headset's sound card carries its USB ids, which "deviceIds" may
    // set after this point: asked at each search.
    warden::SetAudioConfBackend(warden::ChooseAudioConfBackend(
        !parsed.options.emulateKinds.empty(), warden::EmulatedAudioChip(), [] {
            // Runs at each search, so ids that "deviceIds" sets later are seen. It gathers the
            // effective ids of every headset row in the catalogue.
            warden::AlsaUsbIds ids;
            for (const auto& row : warden::kDeviceCatalogue) {
                const auto effective = warden::EffectiveCatalogueRow(row);
                if (row.deviceKind == warden::kKindHeadset)
                    ids.emplace_back(effective.vendorId, effective.productId);
            }
            return ids;
        }));
    // Qt must not see our options: pass only the program name.
    int qtArgc = 1;
    warden::EmulationHotPlug hotPlug;
    // The hot-plug callback stays empty unless emulating. When set, it plugs or unplugs an
    // emulated kind, reports a failure on stderr and returns whether it succeeded.
    if (!parsed.options.emulateKinds.empty()) {
        hotPlug = [](bool plug, std::string_view kind) {
            std::string error;
            const bool done =
                plug ? warden::EmulationPlug(kind, &error) : warden::EmulationUnplug(kind, &error);
            if (!done) std::fprintf(stderr, "vdl-k42-warden: %s\n", error.c_str());
            return done;
        };
    }
    const int exitCode = warden::RunProgram(parsed.options, qtArgc, argv, hotPlug, arguments);
    // Called whether or not emulation was started.
    warden::StopEmulation();
    return exitCode;
}
