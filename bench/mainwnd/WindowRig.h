#pragma once
// The main window of the benchmarks: the real skin and custom controls on
// the test host, with emulated devices.

#include <functional>
#include <memory>
#include <optional>

#include "audio/CCircleProgressUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "mainwnd/CMainWnd.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CDeviceProfileUI.h"
#include "panels/CKeySetControlUI.h"
#include "panels/CMacroControlUI.h"
#include "panels/CShootControlUI.h"
#include "platform/Clock.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/testhost/TestHost.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden {

// The main window on the test host with the real skin, its custom controls
// and `makeKind` building the page of the kind registered as `kindClass`;
// torn down in reverse. With
// `realTime` the window's threads wait on the real clock instead of the
// host's manual one.
struct WindowRig {
    WindowRig(const char* kindClass, std::function<CControlUI*()> makeKind, bool realTime)
        : kind(kindClass) {
        if (realTime) realWaits.emplace(realClock);
        auto* factory = CControlFactory::GetInstance();
        factory->RegistControl("CDeviceOptionUI", [] { return new CDeviceOptionUI; });
        factory->RegistControl("CMpDevicePowerUI", [] { return new CMpDevicePowerUI; });
        factory->RegistControl("CCircleProgressUI", [] { return new CCircleProgressUI; });
        factory->RegistControl(kind, std::move(makeKind));
        factory->RegistControl("CDeviceProfileUI", [] { return new CDeviceProfileUI; });
        factory->RegistControl("CKeySetControlUI", [] { return new CKeySetControlUI; });
        factory->RegistControl("CShootControlUI", [] { return new CShootControlUI; });
        factory->RegistControl("CMacroControlUI", [] { return new CMacroControlUI; });
        factory->RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
        factory->RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        CResourceManager::GetInstance().LoadResource("res.xml");
        window = std::make_unique<CMainWnd>();
        window->Create(0, "VDL-K42 WARDEN", 0x96CA0000u, 0, 0, 0, 800, 572);
        window->GetPaintManager().UpdateLayout();
    }
    ~WindowRig() {
        window->DestroyWindow();
        window.reset();
        host.Pump();
        CResourceManager::GetInstance().Reset();
        auto* factory = CControlFactory::GetInstance();
        for (const char* name : {"CDeviceOptionUI", "CMpDevicePowerUI", "CCircleProgressUI", kind,
                                 "CDeviceProfileUI", "CKeySetControlUI", "CShootControlUI",
                                 "CMacroControlUI", "CDeviceKeyButtonUI", "CSelectPanelUI"}) {
            factory->UnregistControl(name);
        }
    }

    const char* kind;
    Clock& realClock = CurrentClock();  // before the host puts in its manual one
    TestHost host;
    std::optional<ScopedClock> realWaits;
    std::shared_ptr<EmulatedHidBackend> backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend scoped{backend};
    std::unique_ptr<CMainWnd> window;
};

}  // namespace warden
