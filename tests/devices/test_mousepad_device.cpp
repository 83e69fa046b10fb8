// The mousepad against its emulated pad: settings block write and read,
// faults at every frame, the page binding and the hostile profile name.

#include <gtest/gtest.h>

#include "devices/COrmandelMousePadDevice.h"
#include "devices/EmulatedDeviceFixture.h"
#include "emulator/DeviceButtons.h"
#include "support/ClockDriver.h"
#include "ui/CDialogBuilder.h"

namespace warden {
namespace {

using test::CommandSlot;

// Holds the pad device directly, with no page. It has fifteen zones and a RecordingWindow as main
// window, which collects the messages the device posts.
class MousePad : public test::EmulatedDeviceTest {
protected:
    void SetUp() override {
        m_pad = Plug(EmulatedKind::MousePad);
        ASSERT_NE(m_pad, nullptr);
        m_device.SetDeviceFolderName("MousePad");
        m_device.SetProfileBaseName("2026_01_01_12_00_00_000");
        m_device.SetLightConfigBaseName("tavix_light");
        m_device.SetZoneCount(15);
        m_device.SetMainWindow(&m_window);
    }
    CEmulatedFirmware& Firmware() { return m_pad->Firmware(); }
    // Unlike the mouse, no key layout is read and the profile is not applied to a page.
    void Connect() {
        ASSERT_EQ(m_device.OpenCommand(CommandSlot(*m_pad, kKindMousePad)), 1);
        ASSERT_EQ(m_device.LoadCurrentProfile(), 1);
    }
    // The profile's lighting with `speed` and `effect`, as the routing
    // stores a lighting change.
    void SetLighting(uint8_t effect, uint8_t speed) {
        LightInfoRecord light = m_device.GetLightSettings();
        light.selectItem = effect;
        light.speed = speed;
        m_device.SetLightInfo(light.Word1(), light.Word2(), light.Word3());
        m_device.Save();
        m_device.ReloadLighting();
    }

    std::unique_ptr<CVirtualDevice> m_pad;
    test::RecordingWindow m_window;
    COrmandelMousePadDevice m_device;
};

// Effect 2 and speed 1 go out as bytes 1 to 3 = 2, 4, 3. Read back, byte 3 is 1 again and byte 1
// is 2, and the send has closed its transaction.
TEST_F(MousePad, SpeedOneIsWrittenAsThreeAndReadBackAsOne) {
    Connect();
    SetLighting(2, 1);
    ASSERT_EQ(m_device.Send(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(Firmware().Memory(0, 4), (std::vector<uint8_t>{0, 2, 4, 3}));
    EXPECT_FALSE(Firmware().InConfig());

    ASSERT_EQ(m_device.ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device.SettingsBlock()[3], 1);
    EXPECT_EQ(m_device.SettingsBlock()[1], 2);
}

// The pad sends effect 12 as 0 in byte 1, as BuildBlock does for the mouse.
TEST_F(MousePad, EffectTwelveIsWrittenAsThePageShowsIt) {
    Connect();
    SetLighting(12, 2);
    ASSERT_EQ(m_device.Send(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(Firmware().Memory(1, 1)[0], 0);
}

// Without OpenCommand, Send still reports 1 but no frame reaches the pad. ReadSettingsBlock
// returns 0 and leaves the cached block as it was.
TEST_F(MousePad, ClosedChannelSendsNothingAndReadsNothing) {
    ASSERT_EQ(m_device.LoadCurrentProfile(), 1);
    EXPECT_EQ(m_device.Send(0, 0, 1, 0, 0), 1);
    const auto before = m_device.SettingsBlock();
    EXPECT_EQ(m_device.ReadSettingsBlock(), 0);
    EXPECT_EQ(m_device.SettingsBlock(), before);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

// result is Send's return under the fault; endConfigReceived says whether an EndConfig frame must
// reach the pad.
struct SendFault {
    const char* name;
    FaultKind kind;
    uint8_t command;
    int result;
    bool endConfigReceived;
    bool blockUnchanged;
};

void PrintTo(const SendFault& c, std::ostream* os) {
    *os << c.name;
}

class MousePadSendFault : public MousePad, public ::testing::WithParamInterface<SendFault> {};

// Send returns -102 for a StatusFF reply, -103 for StatusFE, and 0 when the pad stays silent or is
// unplugged. After a refused begin or write, EndConfig still goes out and the pad leaves
// configuration.
TEST_P(MousePadSendFault, ReportsTheFailureAndClosesTheTransaction) {
    const SendFault& c = GetParam();
    Connect();
    const std::vector<uint8_t> before = Firmware().Memory(0, 21);
    Firmware().ClearFaults();
    Firmware().InjectFault(MakeFault(c.kind, c.command));
    EXPECT_EQ(test::RunPastTimeouts(m_clock, [&] { return m_device.Send(0, 0, 1, 0, 0); }),
              c.result);
    EXPECT_EQ(FramesOf(Firmware(), kCmdEndConfig) > 0, c.endConfigReceived);
    // When EndConfig itself was refused, the pad's configuration state is not checked.
    if (c.endConfigReceived && c.command != kCmdEndConfig) {
        EXPECT_FALSE(Firmware().InConfig()) << "the transaction was closed";
    }
    if (c.blockUnchanged) {
        EXPECT_EQ(Firmware().Memory(0, 21), before);
    }
}

// Memory must be unchanged when the begin or the write was refused or the pad was unplugged at
// either. An unanswered write or a refused EndConfig may leave it changed.
INSTANTIATE_TEST_SUITE_P(
    Frames, MousePadSendFault,
    ::testing::Values(
        SendFault{"BeginRefused", FaultKind::StatusFF, kCmdBeginConfig, -102, true, true},
        SendFault{"WriteRefused", FaultKind::StatusFE, kCmdWriteMemory, -103, true, true},
        // Unanswered: nothing more goes to the device, EndConfig included,
        // until it answers again.
        SendFault{"WriteUnanswered", FaultKind::NoReply, kCmdWriteMemory, 0, false, false},
        SendFault{"EndRefused", FaultKind::StatusFF, kCmdEndConfig, -102, true, false},
        SendFault{"UnplugAtBegin", FaultKind::Unplug, kCmdBeginConfig, 0, false, true},
        SendFault{"UnplugAtWrite", FaultKind::Unplug, kCmdWriteMemory, 0, false, true}),
    [](const ::testing::TestParamInfo<SendFault>& p) { return std::string(p.param.name); });

// Pressing the light button sets the pad's effect to 2. After the reload, byte 1 shows it and
// exactly one kMsgSettingsRead message is posted, with wParam 0.
TEST_F(MousePad, LightButtonIsReadBackAndAnnouncedWithTheSlot) {
    Connect();
    EXPECT_EQ(PressLightButton(*m_pad), 2);
    m_device.ReloadFromDevice();
    EXPECT_EQ(m_device.SettingsBlock()[1], 2);
    ASSERT_EQ(m_window.messages.size(), 1u);
    EXPECT_EQ(m_window.messages[0].message, padblock::kMsgSettingsRead);
    EXPECT_EQ(m_window.messages[0].wParam, 0u);
}

// Each case prepares the pad and reloads: a refused slot or block read, a slot byte of 0xFF, or a
// speed code of 9 in byte 3. Each must leave the cached block unchanged and post no message.
TEST_F(MousePad, FailedOrImpossibleReadBacksChangeNothing) {
    Connect();
    const struct {
        const char* name;
        void (*prepare)(CEmulatedFirmware&);
    } cases[] = {
        {"slot read refused",
         [](CEmulatedFirmware& f) {
             f.InjectFault(MakeFault(FaultKind::StatusFF, kCmdReadMemory));
         }},
        {"block read refused",
         [](CEmulatedFirmware& f) {
             f.InjectFault(MakeFault(FaultKind::StatusFE, kCmdReadMemory, 1));
         }},
        {"slot 0xFF",
         [](CEmulatedFirmware& f) {
             const std::array<uint8_t, 1> slot{0xFF};
             f.WriteMemoryDirect(0, slot);
         }},
        {"speed code 9",
         [](CEmulatedFirmware& f) {
             const std::array<uint8_t, 1> speed{9};
             f.WriteMemoryDirect(3, speed);
         }},
    };
    for (const auto& c : cases) {
        const auto before = m_device.SettingsBlock();
        Firmware().ClearFaults();
        c.prepare(Firmware());
        m_window.messages.clear();
        m_device.ReloadFromDevice();
        EXPECT_EQ(m_device.SettingsBlock(), before) << c.name;
        EXPECT_TRUE(m_window.messages.empty()) << c.name;
    }
}

TEST_F(MousePad, HostileProfileNameIsRefused) {
    // "../x" contains a parent-directory part. Loading returns 0 with an empty profile path, and
    // Save writes no file for it.
    m_device.SetProfileBaseName("../x");
    EXPECT_EQ(m_device.LoadCurrentProfile(), 0);
    EXPECT_EQ(m_device.GetProfileFile(), "");
    m_device.Save();
    EXPECT_FALSE(std::filesystem::exists(m_userData.Path() / "VDL-K42 WARDEN" / "x.Json"));
}

// OnConnected sends one ReadInfo frame inside a single configuration transaction, starts the
// lighting thread and leaves the default profile's light field at 4.
TEST_F(MousePad, OnConnectedReadsTheInformationInAClosedTransaction) {
    ASSERT_EQ(m_device.OpenCommand(CommandSlot(*m_pad, kKindMousePad)), 1);
    m_device.OnConnected();
    EXPECT_EQ(FramesOf(Firmware(), kCmdReadInfo), 1u);
    EXPECT_EQ(Firmware().ConfigTransactions(), 1u);
    EXPECT_TRUE(m_device.IsLightingThreadRunning());
    EXPECT_EQ(m_device.GetLightSettings().light, 4) << "the default profile's lighting";
}

// Builds the pad page alone. Zones 0 and 1 bind by the names light_0 and light_1, zone 2 binds by
// user data to the control named pad_edge, and zone 3 stays null. The edge control shows white
// 0xFFFFFF with its light on.
TEST(MousePadPage, BindsThePictureButtonsByNameAndUserData) {
    test::DeviceLayoutCallback callback([] { return new COrmandelMousePadDevice; });
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(
        builder.Create(WARDEN_TESTDATA_DIR "/devices/mousepad_page.xml", &callback));
    ASSERT_NE(root, nullptr);
    auto* pad = static_cast<COrmandelMousePadDevice*>(root->GetInterface("OrmandelMousePadDevice"));
    ASSERT_NE(pad, nullptr);
    pad->SetKeyCount(1);
    pad->SetZoneCount(4);
    pad->BindLayout();
    const auto& zones = pad->GetZoneControls();
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_EQ(zones[0]->GetName(), "light_0");
    EXPECT_EQ(zones[1]->GetName(), "light_1");
    EXPECT_EQ(zones[2]->GetName(), "pad_edge") << "bound by its user data";
    EXPECT_EQ(zones[3], nullptr) << "outside the picture";
    EXPECT_EQ(pad->GetKeyButtons()[0]->GetName(), "key_0");
    const auto* white = static_cast<test::TestKeyButton*>(zones[2]);
    EXPECT_EQ(white->colour, 0xFFFFFFu);
    EXPECT_TRUE(white->lightOn);
}

}  // namespace
}  // namespace warden
