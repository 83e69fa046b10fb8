#pragma once
// The main window on the headless test host with the program's real skin,
// the emulated HID backend and the real discovery thread. Device kinds are
// stood in for by TestDevice (the base class counting what the window and
// its list entry ask of it), registered under the kinds' class names.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "audio/CCircleProgressUI.h"
#include "audio/CMagicControlUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "audio/CVoice6533ControlUI.h"
#include "devices/COrmandelUSBDevice.h"
#include "devices/IRoutedSettings.h"
#include "emulator/CVirtualDevice.h"
#include "mainwnd/CMainWnd.h"
#include "panels/CDeviceOptionUI.h"
#include "panels/CDeviceProfileUI.h"
#include "panels/CLightControlUI.h"
#include "panels/CShootControlUI.h"
#include "platform/SettingsStore.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"
#include "transport/DeviceIdOverrides.h"
#include "ui/CControlFactory.h"
#include "ui/CPaintManagerUI.h"
#include "ui/CResourceManager.h"
#include "ui/MessageQueue.h"
#include "ui/testhost/RecordingPainter.h"
#include "ui/testhost/TestHost.h"
#include "widgets/CMsgWnd.h"

namespace warden::test {

struct AppliedSetting {
    RoutedSetting setting;
    int index;
    int value;
    bool operator==(const AppliedSetting&) const = default;
};

class TestDevice : public COrmandelUSBDevice, public IRoutedSettings {
public:
    void* GetInterface(std::string_view name) override {
        if (name == kRoutedSettingsInterface) return static_cast<IRoutedSettings*>(this);
        return COrmandelUSBDevice::GetInterface(name);
    }
    void OnConnected() override { ++connected; }
    void ReloadFromDevice() override { ++reloaded; }
    void Save() override { ++saved; }
    int Send(int, int, int, int, int) override { return ++sent, 1; }
    int ApplyRoutedSetting(RoutedSetting setting, int index, int value) override {
        applied.push_back({setting, index, value});
        return routedResult;
    }
    int routedResult = 1;  // what every routed setting gives
    int connected = 0;
    int reloaded = 0;
    int saved = 0;
    int sent = 0;
    std::vector<AppliedSetting> applied;
};

inline constexpr const char* kKindClasses[] = {"COrmandelMouseDevice", "COrmandelKeyboardDevice",
                                               "COrmandelMousePadDevice", "COrmandelHS6533Device"};

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceIdOverrides::Clear();
        DeviceIdOverrides::Set(kKindKeyboard, {0x320F, 0x5A01});
        auto* factory = CControlFactory::GetInstance();
        factory->RegistControl("CDeviceOptionUI", [] { return new CDeviceOptionUI; });
        factory->RegistControl("CMpDevicePowerUI", [] { return new CMpDevicePowerUI; });
        factory->RegistControl("CCircleProgressUI", [] { return new CCircleProgressUI; });
        factory->RegistControl("CDeviceProfileUI", [] { return new CDeviceProfileUI; });
        factory->RegistControl("CShootControlUI", [] { return new CShootControlUI; });
        factory->RegistControl("CLightControlUI", [] { return new CLightControlUI; });
        factory->RegistControl("CVoice6533ControlUI", [] { return new CVoice6533ControlUI; });
        factory->RegistControl("CMagicControlUI", [] { return new CMagicControlUI; });
        for (const char* name : kKindClasses) {
            factory->RegistControl(name, [] { return new TestDevice; });
        }
        RegisterKinds(*factory);
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        ASSERT_TRUE(CResourceManager::GetInstance().LoadResource("res.xml"));
        m_window = std::make_unique<CMainWnd>();
        BeforeWindowInit(*m_window);
        m_handle = m_window->Create(0, "VDL-K42 WARDEN", 0x96CA0000u, 0, 0, 0, 800, 572);
        ASSERT_NE(m_handle, 0u);
        m_window->GetPaintManager().UpdateLayout();  // "windowinit": pages, threads
    }
    void TearDown() override {
        host.SetIdleHandler({});
        if (IsWindow(m_handle)) m_window->DestroyWindow();
        m_window.reset();
        m_devices.clear();
        host.Pump();
        MessageQueue::Instance().ResetQuit();
        CResourceManager::GetInstance().Reset();
        auto* factory = CControlFactory::GetInstance();
        factory->UnregistControl("CDeviceOptionUI");
        factory->UnregistControl("CMpDevicePowerUI");
        factory->UnregistControl("CCircleProgressUI");
        factory->UnregistControl("CDeviceProfileUI");
        factory->UnregistControl("CShootControlUI");
        factory->UnregistControl("CLightControlUI");
        factory->UnregistControl("CVoice6533ControlUI");
        factory->UnregistControl("CMagicControlUI");
        for (const char* name : kKindClasses) factory->UnregistControl(name);
        DeviceIdOverrides::Clear();
    }

    // Lets a test put a real kind in place of its stand-in before the pages
    // are built.
    virtual void RegisterKinds(CControlFactory&) {}
    // Lets a test set the window up before "windowinit" starts its threads.
    virtual void BeforeWindowInit(CMainWnd&) {}

    CVirtualDevice& Plug(EmulatedKind kind) {
        m_devices.push_back(CVirtualDevice::Plug(*m_backend, kind));
        return *m_devices.back();
    }

    // Lets the discovery thread and the window work until `done` holds,
    // moving the manual clock a millisecond at a time (the thread's waits
    // and the window's timers run on it); false when it did not within ten
    // simulated seconds.
    template <typename Condition>
    bool PumpUntil(Condition done) {
        for (int i = 0; i < 10000; ++i) {
            host.Pump();
            if (done()) return true;
            host.AdvanceTime(1);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return false;
    }

    // Pumps until no device has a long write queued or running (the
    // settings block after timer 1001 is one); false when one stays.
    bool LongWritesSettled() {
        return PumpUntil([&] {
            for (CDeviceOptionUI* entry : m_window->Entries()) {
                if (entry->GetDevice() != nullptr && entry->GetDevice()->IsLongWriteBusy())
                    return false;
            }
            return true;
        });
    }

    CDeviceOptionUI* EntryOfKind(int kind) {
        for (CDeviceOptionUI* entry : m_window->Entries()) {
            if (entry->GetDevice() != nullptr && entry->GetDevice()->GetDeviceKind() == kind) {
                return entry;
            }
        }
        return nullptr;
    }
    // Pumps until the list entry of `kind` is shown; false when it is not.
    bool EntryShown(int kind) {
        return PumpUntil([&] {
            const CDeviceOptionUI* entry = EntryOfKind(kind);
            return entry != nullptr && entry->IsEntryVisible();
        });
    }
    TestDevice* DeviceOfKind(int kind) {
        const auto& devices = m_window->DevicesOfKind(kind);
        return devices.empty() ? nullptr : static_cast<TestDevice*>(devices.front());
    }
    CControlUI* Find(const char* name) { return m_window->GetPaintManager().FindControl(name); }

    // From now on every message box is answered as the user would, with
    // its confirm button, and its text kept in `shown`.
    void AnswerMessageBoxes() {
        host.SetIdleHandler([this] {
            for (TestHost::Window* native : host.Windows()) {
                auto* box = dynamic_cast<CMsgWnd*>(&native->client);
                if (box == nullptr) continue;
                shown.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                RecordingPainter painter;
                host.Paint(*box, painter);
                const Rect& rc = box->GetPaintManager().FindControl("confirm_btn")->GetPos();
                host.Click(*box, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            }
        });
    }

    // The user's own settings file is never read or written by a test.
    TempDir m_userConfig;
    ScopedUserSettings m_userSettings{m_userConfig / "settings.json"};
    TestHost host;
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scopedBackend{m_backend};
    std::vector<std::unique_ptr<CVirtualDevice>> m_devices;
    std::unique_ptr<CMainWnd> m_window;
    WindowHandle m_handle = 0;
    std::vector<std::string> shown;  // texts of the boxes answered
};

}  // namespace warden::test
