// Control names and edit texts through the main window's routing: a mouse
// page (the device base class standing in for the kind) with its emulated
// device present receives notifications from a control whose name and text
// are the input. Input: one byte choosing the notification type, then the
// name, a newline, the text.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "devices/COrmandelUSBDevice.h"
#include "emulator/CVirtualDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/IndexedName.h"
#include "mainwnd/NotifyRoutes.h"
#include "panels/CDeviceOptionUI.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/controls/CContainerUI.h"
#include "ui/controls/CEditUI.h"
#include "ui/testhost/TestHost.h"

namespace {

using namespace warden;

constexpr std::array<const char*, 8> kTypes{
    "click",     "selectchanged", "valuechanged", "movevaluechanged",
    "killfocus", "itemselect",    "colorchanged", "windowsize"};

struct Session {
    Clock& realTime = CurrentClock();
    TestHost host;
    // The discovery thread's waits pass in real time.
    ScopedClock realWaits{realTime};
    std::shared_ptr<EmulatedHidBackend> backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped{backend};
    std::unique_ptr<CVirtualDevice> mouse;
    std::unique_ptr<CMainWnd> window;
    CEditUI* control = nullptr;

    Session() {
        auto* factory = CControlFactory::GetInstance();
        factory->RegistControl("CDeviceOptionUI", [] { return new CDeviceOptionUI; });
        factory->RegistControl("COrmandelMouseDevice", [] { return new COrmandelUSBDevice; });
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        CResourceManager::GetInstance().LoadResource("res.xml");
        window = std::make_unique<CMainWnd>();
        window->Create(0, "VDL-K42 WARDEN", 0x96CA0000u, 0, 0, 0, 800, 572);
        window->GetPaintManager().UpdateLayout();
        mouse = CVirtualDevice::Plug(*backend, EmulatedKind::Mouse);
        for (int i = 0; i < 1000 && window->SelectedDevice() == nullptr; ++i) {
            host.Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        control = new CEditUI;
        static_cast<CContainerUI*>(window->SelectedDevice())->Add(control);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Session session;
    if (size == 0 || session.window->SelectedDevice() == nullptr) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = std::min(input.find('\n'), input.size());
    const std::string name(input.substr(0, cut));
    const std::string text(cut < input.size() ? input.substr(cut + 1) : std::string_view());
    // The desktop's settings program is a process of its own: not started here.
    if (EqualsNoCase(SplitIndexedName(name).prefix, "windowdeviceset_")) return 0;
    ParseEditNumber(text);
    session.control->SetName(name);
    session.control->SetText(text);
    session.window->GetPaintManager().SendNotify(session.control, kTypes[data[0] % kTypes.size()]);
    session.host.Pump();
    return 0;
}
