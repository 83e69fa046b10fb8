// A full macro image goes to a slow emulated mouse through the real window:
// the window keeps handling messages while the mouse's I/O worker sends it,
// the progress overlay shows and hides, the outcome comes back as a posted
// message, and an unplug in the middle ends the worker within its bound
// with the failure shown.

#include <gtest/gtest.h>

#include "devices/COrmandelMouseDevice.h"
#include "macros/ImageUpload.h"
#include "macros/MacroImage.h"
#include "mainwnd/MainWndMessages.h"
#include "platform/Trace.h"
#include "support/FullMacroImage.h"
#include "support/TempDir.h"
#include "tests/mainwnd/MainWindowFixture.h"

namespace warden::test {
namespace {

class LongWritesTest : public MainWindowFixture {
protected:
    void RegisterKinds(CControlFactory& factory) override {
        factory.RegistControl("COrmandelMouseDevice", [] { return new COrmandelMouseDevice; });
    }
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_devices.push_back(
            CVirtualDevice::Plug(*m_backend, EmulatedKind::Mouse, FullMacroMouseFirmware()));
        device = m_devices.back().get();
        ASSERT_TRUE(EntryShown(kKindMouse));
        mouse = static_cast<COrmandelMouseDevice*>(m_window->SelectedDevice());
        ASSERT_NE(mouse, nullptr);
        host.AdvanceTime(500);  // 1001: the mouse reads itself, its block goes out
        ASSERT_TRUE(PumpUntil([&] { return mouse->IsKeyTableRead(); }));
        ASSERT_TRUE(LongWritesSettled());
        records = WriteFullMacroFolder(mouse->UserFolder());
        ASSERT_FALSE(records.empty());
        // Slow enough that the upload is still running while the test looks.
        device->SetFrameDelay(std::chrono::milliseconds(1));
        AnswerMessageBoxes();
    }
    bool OverlayShown() { return Find("setting_progress")->IsVisible(); }
    // A message posted to the window now is handled within one pump.
    bool WindowAnswers() {
        traces.Clear();
        m_window->PostMessage(mainwnd::kMsgDpiTrace, 0, 0);
        host.Pump();
        return traces.Contains("界面 DPI 1发生变化");
    }

    TempDir home;
    ScopedEnv dataHome{"XDG_DATA_HOME", home.Path().string()};
    CVirtualDevice* device = nullptr;
    COrmandelMouseDevice* mouse = nullptr;
    std::vector<MacroRecord> records;
    TraceCapture traces;
};

TEST_F(LongWritesTest, AFullMacroImageLeavesTheWindowPumpingBehindTheOverlay) {
    const size_t framesBefore = device->Firmware().FrameCount();
    mouse->WriteProfile({kWriteMacros, true});
    ASSERT_TRUE(PumpUntil([&] { return OverlayShown(); }));
    // The upload runs while the window handles its messages.
    EXPECT_TRUE(mouse->IsLongWriteBusy());
    EXPECT_TRUE(WindowAnswers());
    EXPECT_TRUE(mouse->IsLongWriteBusy());
    EXPECT_LT(device->Firmware().FrameCount(), framesBefore + 583);

    TraceCapture outcome;
    ASSERT_TRUE(PumpUntil([&] { return !mouse->IsLongWriteBusy() && !OverlayShown(); }));
    ASSERT_TRUE(PumpUntil([&] { return outcome.Contains("ended with 0"); }));
    EXPECT_TRUE(shown.empty());
    const std::optional<std::vector<uint8_t>> image = PackMacroImage(records);
    ASSERT_TRUE(image.has_value());
    ASSERT_EQ(image->size(), size_t{kFullMacroUnits} * 128);
    const std::vector<uint8_t> memory = device->Firmware().MacroMemory();
    ASSERT_GE(memory.size(), image->size());
    EXPECT_TRUE(std::equal(image->begin(), image->end(), memory.begin()));
    EXPECT_EQ(device->Firmware().MacroImage().size(), records.size());
    EXPECT_FALSE(device->Firmware().InConfig());
}

TEST_F(LongWritesTest, AnUnplugDuringTheUploadEndsTheWorkerAndShowsTheFailure) {
    mouse->WriteProfile({kWriteMacros, true});
    ASSERT_TRUE(PumpUntil([&] { return OverlayShown(); }));
    const size_t frames = device->Firmware().FrameCount();
    ASSERT_TRUE(PumpUntil([&] { return device->Firmware().FrameCount() > frames + 20; }));
    device->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return !EntryOfKind(kKindMouse)->IsEntryVisible(); }));
    ASSERT_TRUE(PumpUntil([&] { return !OverlayShown() && !shown.empty(); }));
    EXPECT_FALSE(mouse->IsLongWriteBusy());
    EXPECT_FALSE(traces.Contains("线程退出：：对象处于非激发状态，超时"));
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Writing to the device failed. Check the connection and try again."});
    EXPECT_TRUE(WindowAnswers());
}

}  // namespace
}  // namespace warden::test
