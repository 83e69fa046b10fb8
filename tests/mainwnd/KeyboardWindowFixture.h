#pragma once
// The main window with the real keyboard kind against the emulated keyboard,
// in a user data folder of its own. After every test no light frame may have
// reached the keyboard inside a configuration transaction.

#include <gtest/gtest.h>

#include "devices/COrmandelKeyboardDevice.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "widgets/CDeviceKeyButtonUI.h"
#include "widgets/CSelectPanelUI.h"

namespace warden::test {

class KeyboardWindowFixture : public MainWindowFixture {
protected:
    // With `withPicture` the keyboard's picture has its key buttons.
    explicit KeyboardWindowFixture(bool withPicture = false) : m_withPicture(withPicture) {}

    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelKeyboardDevice",
                              [] { return new COrmandelKeyboardDevice; });
        if (!m_withPicture) return;
        factory.RegistControl("CDeviceKeyButtonUI", [] { return new CDeviceKeyButtonUI; });
        factory.RegistControl("CSelectPanelUI", [] { return new CSelectPanelUI; });
    }
    void TearDown() override {
        if (virtualKeyboard != nullptr) {
            EXPECT_EQ(KeyboardFirmware().LightFramesInConfig(), 0u);
        }
        MainWindowFixture::TearDown();
        if (m_withPicture) {
            CControlFactory::GetInstance()->UnregistControl("CDeviceKeyButtonUI");
            CControlFactory::GetInstance()->UnregistControl("CSelectPanelUI");
        }
    }

    // Plugs the keyboard and waits until its entry shows and it is the
    // selected device (`keyboard`).
    void PlugKeyboard() {
        virtualKeyboard = &Plug(EmulatedKind::Keyboard);
        ASSERT_TRUE(EntryShown(kKindKeyboard));
        keyboard = dynamic_cast<COrmandelKeyboardDevice*>(m_window->SelectedDevice());
        ASSERT_NE(keyboard, nullptr);
    }
    // Timer 1001: the keyboard reads its layout and profile, and its first
    // settings block goes out.
    void ConnectKeyboard() {
        host.AdvanceTime(500);
        ASSERT_TRUE(PumpUntil([&] { return !keyboard->Profile().GetProfilePath().empty(); }));
        ASSERT_TRUE(LongWritesSettled());
    }
    CEmulatedFirmware& KeyboardFirmware() { return virtualKeyboard->Firmware(); }
    // A control of the keyboard's page.
    CControlUI* OnPage(const std::string& name) {
        return m_window->GetPaintManager().FindSubControlByName(keyboard, name);
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    CVirtualDevice* virtualKeyboard = nullptr;
    COrmandelKeyboardDevice* keyboard = nullptr;

private:
    bool m_withPicture;
};

}  // namespace warden::test
