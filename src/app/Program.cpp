#include "app/Program.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/CFontFile.h"
#include "app/CLightingBroadcast.h"
#include "app/CLogindWatcher.h"
#include "app/CliService.h"
#include "app/CustomControls.h"
#include "app/DisplayChoice.h"
#include "app/FontFiles.h"
#include "app/FontStandIns.h"
#include "app/SingleInstanceGuard.h"
#include "app/TerminationSignals.h"
#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MainWndMessages.h"
#include "panels/ProfileTabTable.h"
#include "platform/AtomicFile.h"
#include "platform/Deadline.h"
#include "platform/Event.h"
#include "platform/Folders.h"
#include "platform/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/StartClock.h"
#include "platform/Trace.h"
#include "transport/DeviceCatalogue.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/Messages.h"
#include "ui/controls/COptionUI.h"
#include "ui/qt/QtHost.h"
#include "update/UpdateCheck.h"

namespace warden {
namespace {

using namespace mainwnd;

// Hot-plug requests of a second start, over the instance socket.
constexpr const char* kEmulatePlugMessage = "vdl-k42-warden-emulate-plug";      // wParam = kind
constexpr const char* kEmulateUnplugMessage = "vdl-k42-warden-emulate-unplug";  // wParam = kind

// How long a screenshot waits for emulated devices to connect, and how long
// after the last arrival for their pages to read the devices.
constexpr qint64 kScreenshotWaitMs = 4000;
constexpr qint64 kScreenshotSettleMs = 700;

// How long the running instance's window may take for a command line
// request, and how much longer its client waits for the answer (which
// then says why the window did not finish).
constexpr uint32_t kCliListBoundMs = 2000;
constexpr uint32_t kCliApplyBoundMs = 15000;
constexpr uint32_t kCliClientMarginMs = 1000;
// Without a running instance, how long --apply-profile waits for its
// device to arrive and be read.
constexpr uint32_t kCliConnectWaitMs = 5000;

// Device kinds by the names of the command line, in kDeviceKindNames order.
constexpr std::array<int, 4> kKindOfName{kKindMouse, kKindKeyboard, kKindMousePad, kKindHeadset};

int KindIndex(std::string_view name) {
    for (size_t i = 0; i < std::size(kDeviceKindNames); ++i) {
        if (kDeviceKindNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// The device kinds named by --emulate ("all" or a comma-separated list).
std::vector<int> EmulatedDeviceKinds(std::string_view list) {
    std::vector<int> kinds;
    for (size_t i = 0; i < std::size(kDeviceKindNames); ++i) {
        if (list.find("all") != std::string_view::npos ||
            list.find(kDeviceKindNames[i]) != std::string_view::npos) {
            kinds.push_back(kKindOfName[i]);
        }
    }
    return kinds;
}

// Lets the window run until every page of an emulated kind shows its
// connected device, within a bound.
void WaitForEmulatedDevices(CMainWnd& window, const std::vector<int>& kinds) {
    size_t expected = 0;
    for (const int kind : kinds) expected += window.DevicesOfKind(kind).empty() ? 0 : 1;
    QElapsedTimer clock;
    clock.start();
    qint64 settledAt = -1;
    while (clock.elapsed() < kScreenshotWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        MessageQueue::Instance().DispatchPending();
        if (settledAt < 0 && static_cast<size_t>(window.VisibleEntryCount()) >= expected) {
            settledAt = clock.elapsed();
        }
        if (settledAt >= 0 && clock.elapsed() - settledAt >= kScreenshotSettleMs) return;
    }
    Trace("screenshot: not every emulated device connected in time\n");
}

// `--page KIND` for a kind without a connected device: the picture shows the
// page that is selected instead, and the user should know why.
void ReportMissingPage(const CMainWnd& window, std::string_view page) {
    const int index = KindIndex(page);
    if (index < 0) return;
    const int kind = kKindOfName[static_cast<size_t>(index)];
    if (window.SelectedPageKind() == kind) return;
    std::fprintf(stderr, "vdl-k42-warden: no %.*s is connected; its page cannot be shown\n",
                 static_cast<int>(page.size()), page.data());
}

// `--page KIND:TAB`: the tab is chosen as a click on it would; a tab the
// page hides is said instead, and the picture shows the tab that is open.
void SelectPageTab(CMainWnd& window, std::string_view page, int tab) {
    COrmandelUSBDevice* device = window.SelectedDevice();
    if (device == nullptr || tab < 1 || tab > static_cast<int>(kProfileTabNames.size())) return;
    CControlUI* control = window.GetPaintManager().FindSubControlByName(
        device, kProfileTabNames[static_cast<size_t>(tab - 1)]);
    auto* option = control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
    if (option == nullptr || !option->IsVisible()) {
        std::fprintf(stderr, "vdl-k42-warden: the %.*s page has no tab %d\n",
                     static_cast<int>(page.size()), page.data(), tab);
        return;
    }
    option->Selected(true);
}

// A second start asking the running instance to plug or unplug. Returns the
// exit code.
int SendHotPlug(const CommandLine& options, SingleInstanceGuard& guard) {
    const bool plug = !options.emulatePlug.empty();
    const int kind = KindIndex(plug ? options.emulatePlug : options.emulateUnplug);
    if (guard.TryClaim() != SingleInstanceGuard::Claim::Second ||
        !guard.SendToFirst(plug ? kEmulatePlugMessage : kEmulateUnplugMessage,
                           static_cast<uintptr_t>(kind), 0)) {
        std::fprintf(stderr, "vdl-k42-warden: no running instance started with --emulate\n");
        return 1;
    }
    return 0;
}

uint32_t CliBoundMs(const CommandLine& options) {
    return options.listDevices ? kCliListBoundMs : kCliApplyBoundMs;
}

void PrintCliAnswer(const CliAnswer& answer) {
    std::fputs(answer.out.c_str(), stdout);
    std::fputs(answer.err.c_str(), stderr);
}

// Lets the hidden window run (Qt's events and the window messages) once.
void PumpOnce() {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    MessageQueue::Instance().DispatchPending();
}

// --apply-profile without a running instance: the hidden window waits for
// the device to connect, then applies. Returns the answer.
CliAnswer RunCliInWindow(CMainWnd& window, const CommandLine& options) {
    auto answer = std::make_shared<std::optional<CliAnswer>>();
    {
        CliService service(window, options.emulateKinds);
        const Deadline connectWait(kCliConnectWaitMs, nullptr);
        // Connected: read, and its connection's write has ended.
        const auto connected = [&] {
            const COrmandelUSBDevice* device = service.ConnectedDevice(options.applyProfileKind);
            return device != nullptr && !device->IsLongWriteBusy();
        };
        while (!connected() && !connectWait.Passed()) PumpOnce();
        service.Run(options, [answer](CliAnswer given) { *answer = std::move(given); });
        const Deadline writeWait(CliBoundMs(options), nullptr);
        while (!answer->has_value() && !writeWait.Passed()) PumpOnce();
        if (!answer->has_value()) {
            *answer =
                CliFailure("the " + options.applyProfileKind + " did not take the profile in time");
        }
    }
    return **answer;
}

// The running instance's side of a command line request, on the listener
// thread: the UI thread runs it through `service` (queued on `context`,
// which goes before the service does); the answer waits for it within the
// request's bound, or until `ending` is set (the loop has ended).
CliAnswer AnswerCliRequest(QObject& context, CliService& service, Event& ending,
                           std::vector<std::string> args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    const CommandLineResult parsed = ParseCommandLine(views);
    if (!parsed.ok) return {2, {}, "vdl-k42-warden: " + parsed.error + "\n"};
    struct Exchange {
        std::mutex mutex;
        CliAnswer answer;
        Event done;
    };
    auto exchange = std::make_shared<Exchange>();
    const CommandLine options = parsed.options;
    QMetaObject::invokeMethod(
        &context,
        [&service, options, exchange] {
            service.Run(options, [exchange](CliAnswer answer) {
                std::lock_guard lock(exchange->mutex);
                exchange->answer = std::move(answer);
                exchange->done.Set();
            });
        },
        Qt::QueuedConnection);
    const std::array<Event*, 2> events{&exchange->done, &ending};
    const int woken = Event::WaitAny(events, CliBoundMs(options));
    if (woken == 1) return CliFailure("the running instance is ending");
    if (woken != 0) return CliFailure("the running instance's window did not finish in time");
    std::lock_guard lock(exchange->mutex);
    return exchange->answer;
}

// Main window style: popup, visible, clip siblings and children, caption,
// system menu, minimise box.
constexpr uint32_t kMainWindowStyle = 0x96CA0000u;
constexpr int kMainWindowWidth = 800;
constexpr int kMainWindowHeight = 572;

void SetupSkinResources(const std::filesystem::path& dataFolder) {
    CPaintManagerUI::SetResourcePath((dataFolder / "skin").string() + "/");
    if (!CResourceManager::GetInstance().LoadResource("res.xml")) {
        Trace("skin resource list res.xml not loaded\n");
    }
    RegisterCustomControls();
}

// Paints the main window into the PNG `file`; false (reported) when it
// cannot be painted or written.
bool WriteScreenshot(CMainWnd& window, const std::string& file) {
    const QImage image = QtHost::RenderWindow(window.GetNative());
    Trace("screenshot painted %lld ms after process start\n", MillisecondsSinceProcessStart());
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") ||
        !WriteFileAtomic(file,
                         std::string_view(png.constData(), static_cast<size_t>(png.size())))) {
        std::fprintf(stderr, "vdl-k42-warden: cannot write the screenshot to '%s'\n", file.c_str());
        return false;
    }
    return true;
}

// Creates the main window and runs it (or paints it once for a screenshot).
// Returns the exit code.
int RunMainWindow(const CommandLine& options, SingleInstanceGuard& guard,
                  const EmulationHotPlug& hotPlug) {
    const bool screenshot = !options.screenshotFile.empty();
    const bool applyProfile = !options.applyProfileKind.empty();
    // A screenshot or a command paints the window without ever putting it
    // on screen.
    const uint32_t style =
        screenshot || applyProfile ? kMainWindowStyle & ~WS_VISIBLE : kMainWindowStyle;
    auto window = std::make_unique<CMainWnd>();
    // A picture of the window or a command asks no service.
    if (!screenshot && !applyProfile) {
        window->SetUpdateService(UpdateServerAddress(SettingsStore::User(), options.updateServer));
        window->SetLightControlBroadcast(
            [](int flag) { BroadcastLightingControl(QDBusConnection::sessionBus(), flag); });
    }
    if (window->Create(0, folders::kProductName, style, 0, 0, 0, kMainWindowWidth,
                       kMainWindowHeight) == 0) {
        Trace("main window not created\n");
        return 0;
    }
    window->CenterWindow();
    window->SetStayInTray(options.startInTray && !screenshot);
    if (const int kind = KindIndex(options.page); kind >= 0) {
        window->SetPreferredPage(kKindOfName[static_cast<size_t>(kind)]);
    }
    if (applyProfile) {
        // Arrivals must not show it either.
        window->SetStayInTray(true);
        window->GetPaintManager().UpdateLayout();
        const CliAnswer answer = RunCliInWindow(*window, options);
        window->DestroyWindow();
        PrintCliAnswer(answer);
        return answer.exitCode;
    }
    if (screenshot) {
        // The first layout starts the window's threads; the devices then
        // arrive as in a normal run.
        window->GetPaintManager().UpdateLayout();
        if (!options.emulateKinds.empty()) {
            WaitForEmulatedDevices(*window, EmulatedDeviceKinds(options.emulateKinds));
        }
        ReportMissingPage(*window, options.page);
        if (options.pageTab > 0) SelectPageTab(*window, options.page, options.pageTab);
        const bool written = WriteScreenshot(*window, options.screenshotFile);
        window->DestroyWindow();
        return written ? 0 : 1;
    }
    const WindowHandle handle = window->GetHWND();
    const CLogindWatcher logind(
        QDBusConnection::systemBus(),
        [handle](WParam event) { PostMessage(handle, WM_POWERBROADCAST, event, 0); },
        [handle] { PostMessage(handle, kMsgSessionLocked, 0, 0); });
    std::vector<std::string> accepted{kProductMessage, kSettingsRelayMessage,
                                      kLightingRequestMessage};
    if (hotPlug) {
        accepted.insert(accepted.end(), {kEmulatePlugMessage, kEmulateUnplugMessage});
    }
    const uint32_t plugMessage = RegisterWindowMessage(kEmulatePlugMessage);
    const uint32_t unplugMessage = RegisterWindowMessage(kEmulateUnplugMessage);
    CliService cli(*window, options.emulateKinds);
    Event cliEnding;
    QObject cliContext;  // its queued requests go with it, before the service
    guard.Listen(
        accepted,
        [&, handle](uint32_t message, WParam wParam, LParam lParam) {
            if (message == plugMessage || message == unplugMessage) {
                if (wParam < std::size(kDeviceKindNames)) {
                    hotPlug(message == plugMessage, kDeviceKindNames[wParam]);
                }
                return;
            }
            PostMessage(handle, message, wParam, lParam);
        },
        [&cliContext, &cli, &cliEnding](std::vector<std::string> args) {
            return AnswerCliRequest(cliContext, cli, cliEnding, std::move(args));
        });
    // The same exit as the tray menu's.
    const TerminationSignals termination([handle] { PostMessage(handle, WM_CLOSE, IDOK, 0); });
    CPaintManagerUI::MessageLoop();
    cliEnding.Set();
    guard.StopListening();
    return 0;
}

}  // namespace

std::optional<int> AskRunningInstance(const CommandLine& options,
                                      const std::vector<std::string>& args) {
    SingleInstanceGuard guard(folders::RuntimeFolder(), folders::kProductName);
    if (guard.TryClaim() != SingleInstanceGuard::Claim::Second) return std::nullopt;
    const CliAnswer answer = guard.AskFirst(args, CliBoundMs(options) + kCliClientMarginMs);
    PrintCliAnswer(answer);
    return answer.exitCode;
}

int RunProgram(const CommandLine& options, int& argc, char** argv, EmulationHotPlug hotPlug,
               const std::vector<std::string>& args) {
    const bool windowless = !options.screenshotFile.empty() || !options.emulatePlug.empty() ||
                            !options.emulateUnplug.empty() || !options.applyProfileKind.empty();
    switch (ChooseDisplay(CurrentDisplayEnvironment(), windowless)) {
        case DisplayChoice::NoDisplay:
            std::fputs(
                "vdl-k42-warden: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
                stderr);
            return 1;
        case DisplayChoice::Xcb:
            qputenv("QT_QPA_PLATFORM", "xcb");
            break;
        case DisplayChoice::Offscreen:
            qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case DisplayChoice::Unchanged:
            break;
    }
    // The UI library scales by the window's DPI itself (96 or 144); Qt's own
    // scaling on top of it would scale twice.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING")) {
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    }
    // The window repaints a few small lights at the display's pace. With
    // X's shared-memory images every frame that paints where the last one
    // did first waits for a round trip to the server; the few bytes of such
    // a frame cost less through the socket.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    QApplication::setApplicationName(folders::kProductName);
    QApplication::setDesktopFileName("vdl-k42-warden");

    const std::filesystem::path dataFolder = folders::DataFolder();
    std::vector<std::unique_ptr<CFontFile>> fonts;
    for (const char* file : kFontFiles) {
        fonts.push_back(std::make_unique<CFontFile>(dataFolder));
        fonts.back()->Load(file);
    }
    UseSystemStandIns();

    const uint32_t productMessage = RegisterWindowMessage(kProductMessage);
    Trace("软件标示：%d\n", productMessage);

    // A screenshot is a one-off picture, not a running instance: it neither
    // claims the lock nor wakes a running program.
    std::string refusal;
    auto guard = std::make_unique<SingleInstanceGuard>(folders::RuntimeFolder(&refusal),
                                                       folders::kProductName);
    const bool screenshot = !options.screenshotFile.empty();
    if (!screenshot && !refusal.empty()) {
        // Never a lock or socket where someone else could take them.
        std::fprintf(stderr, "vdl-k42-warden: %s; running without the single-instance guard\n",
                     refusal.c_str());
    }
    if (!options.emulatePlug.empty() || !options.emulateUnplug.empty()) {
        const int code = SendHotPlug(options, *guard);
        guard.reset();
        while (!fonts.empty()) fonts.pop_back();
        return code;
    }
    const auto claim = screenshot ? SingleInstanceGuard::Claim::Failed : guard->TryClaim();
    int exitCode = 0;
    if (claim == SingleInstanceGuard::Claim::Second && !options.applyProfileKind.empty()) {
        // An instance started since the caller looked: it does the work.
        const CliAnswer answer = guard->AskFirst(args, kCliApplyBoundMs + kCliClientMarginMs);
        PrintCliAnswer(answer);
        exitCode = answer.exitCode;
    } else if (claim == SingleInstanceGuard::Claim::Second) {
        guard->SendToFirst(kProductMessage, 0, 1);
    } else {
        QtHost host;
        SetHost(&host);
        SetupSkinResources(dataFolder);
        for (const char* name :
             {kSettingsRelayMessage, kLightingBroadcastMessage, kLightingRequestMessage}) {
            RegisterWindowMessage(name);
        }
        exitCode = RunMainWindow(options, *guard, hotPlug);
        CResourceManager::GetInstance().Reset();
        SetHost(nullptr);
    }
    guard.reset();
    // Fonts go in the reverse order of loading.
    while (!fonts.empty()) fonts.pop_back();
    return exitCode;
}

}  // namespace warden
