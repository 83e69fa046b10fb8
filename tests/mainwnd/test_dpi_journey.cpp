// A DPI edit on the real mouse page, through the routing and the mouse kind,
// into the emulated mouse's memory; then the mouse leaves mid-write, comes
// back, and comes back while the system sleeps.

#include <gtest/gtest.h>

#include "devices/COrmandelMouseDevice.h"
#include "devices/MouseSettingsBlock.h"
#include "emulator/FaultPlan.h"
#include "mainwnd/MainWndMessages.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"
#include "transport/CommandFrame.h"

namespace warden::test {
namespace {

// Position of stage 2's X value in the mouse's settings block, and the byte expected there after
// "5200" is typed into stage 2's edit.
constexpr size_t kStage2Byte = mouseblock::kStageXBytes[2];
constexpr uint8_t kCodeOf5200 = 49;

class DpiJourneyTest : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        device = &Plug(EmulatedKind::Mouse);
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = static_cast<COrmandelMouseDevice*>(m_window->SelectedDevice());
        ASSERT_NE(mouse, nullptr);
        ConnectAfterHalfASecond();
    }
    // Timer 1001 fires 500 ms after the arrival: the mouse reads itself and
    // gets its profile.
    void ConnectAfterHalfASecond() {
        // The transaction count is taken first so that the wait ends only after the connection has
        // written the profile.
        const size_t before = Firmware().ConfigTransactions();
        host.AdvanceTime(500);
        ASSERT_TRUE(PumpUntil([&] { return Firmware().ConfigTransactions() > before; }));
        ASSERT_TRUE(LongWritesSettled());
    }
    CEmulatedFirmware& Firmware() { return device->Firmware(); }
    std::vector<uint8_t> Block() { return Firmware().Memory(0, mouseblock::kBlockSize); }
    void EditDpi(const char* text) {
        CControlUI* edit = m_window->GetPaintManager().FindSubControlByName(mouse, "DPI_edit_2");
        ASSERT_NE(edit, nullptr);
        edit->SetText(text);
        // The edit's text is taken when it loses focus, as when the user leaves the field.
        m_window->GetPaintManager().SendNotify(edit, "killfocus");
    }
    int ProfileCodeOfStage2() {
        const auto stages = mouse->Profile().GetDPIStages();
        // -1 when the profile has fewer than three stages.
        return stages.size() > 2 ? stages[2].dpiX : -1;
    }
    void ForgetBlock() {
        // The block is zeroed straight in the emulated memory, with no frames, so that a later
        // rewrite can be seen.
        const std::vector<uint8_t> zeros(mouseblock::kBlockSize, 0);
        Firmware().WriteMemoryDirect(0, zeros);
    }

    TempDir home;
    // Anything the process keeps under XDG_DATA_HOME goes to the temporary directory for the
    // test's length.
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    CVirtualDevice* device = nullptr;
    COrmandelMouseDevice* mouse = nullptr;
};

TEST_F(DpiJourneyTest, EditedDpiEndsInTheMouseInsideOneWholeTransaction) {
    const size_t transactions = Firmware().ConfigTransactions();
    const size_t framesBefore = Firmware().FrameCount();
    EditDpi("5200");
    // The edit's whole transaction has ended by the time EditDpi returns.
    EXPECT_FALSE(Firmware().InConfig());
    EXPECT_EQ(Firmware().ConfigTransactions(), transactions + 1);
    EXPECT_EQ(Block().at(kStage2Byte), kCodeOf5200);
    EXPECT_EQ(ProfileCodeOfStage2(), kCodeOf5200);
    // The frames of the edit: begin, the block's writes, end.
    const std::vector<Frame> frames = Firmware().FramesSince(framesBefore);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front()[kFrameCommandByte], kCmdBeginConfig);
    // Every frame between begin and end must be a memory write.
    for (size_t i = 1; i + 1 < frames.size(); ++i)
        EXPECT_EQ(frames[i][kFrameCommandByte], kCmdWriteMemory) << i;
    EXPECT_EQ(frames.back()[kFrameCommandByte], kCmdEndConfig);
}

TEST_F(DpiJourneyTest, UnpluggedOnTheWriteNothingHangsAndTheProfileKeepsTheEdit) {
    // The mouse is pulled out at its first memory write, in the middle of the edit's transaction.
    Firmware().InjectFault(MakeFault(FaultKind::Unplug, kCmdWriteMemory));
    EditDpi("5200");  // returns within the channel's bound
    EXPECT_EQ(ProfileCodeOfStage2(), kCodeOf5200);
    ASSERT_TRUE(PumpUntil([&] { return !EntryOfKind(kKindMouse)->IsEntryVisible(); }));
    EXPECT_EQ(m_window->SelectedDevice(), nullptr);
    EXPECT_TRUE(Find("No_device_Link")->IsVisible());

    // Back again: 500 ms later the profile's block is in the mouse.
    ForgetBlock();
    ASSERT_TRUE(device->Replug());
    ASSERT_TRUE(EntryShown(kKindMouse));
    // Zero shows the memory was cleared and not yet rewritten before the connection.
    EXPECT_EQ(Block().at(kStage2Byte), 0);
    ConnectAfterHalfASecond();
    ASSERT_TRUE(PumpUntil([&] { return Block().at(kStage2Byte) == kCodeOf5200; }));
    EXPECT_FALSE(Firmware().InConfig());
}

TEST_F(DpiJourneyTest, ReplugWhileAsleepIsReappliedOnResume) {
    EditDpi("5200");
    m_window->SendMessage(WM_POWERBROADCAST, mainwnd::kPowerSuspend, 0);
    device->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !EntryOfKind(kKindMouse)->IsEntryVisible(); }));
    ForgetBlock();
    ASSERT_TRUE(device->Replug());
    ASSERT_TRUE(EntryShown(kKindMouse));
    // A second passes after the replug, twice the connection delay, yet nothing may be written
    // while the system sleeps.
    host.AdvanceTime(1000);
    host.Pump();
    EXPECT_EQ(Block().at(kStage2Byte), 0);  // not while the system sleeps

    m_window->SendMessage(WM_POWERBROADCAST, mainwnd::kPowerResumeAutomatic, 0);
    ConnectAfterHalfASecond();
    ASSERT_TRUE(PumpUntil([&] { return Block().at(kStage2Byte) == kCodeOf5200; }));
}

TEST_F(DpiJourneyTest, WithoutTheMouseAnEditSendsNoFrame) {
    device->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return m_window->VisibleEntryCount() == 0; }));
    const size_t frames = Firmware().FrameCount();
    // With no mouse the edit must send no frame, even after a second of timers.
    EditDpi("5200");
    host.AdvanceTime(1000);
    host.Pump();
    EXPECT_EQ(Firmware().FrameCount(), frames);
}

}  // namespace
}  // namespace warden::test
