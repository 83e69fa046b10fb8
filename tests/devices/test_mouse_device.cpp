// The mouse against its emulated mouse: the page's DPI, polling and key
// changes reach the mouse's memory and key table; read-back, faults, bad
// input and the pointer settings.

#include <gtest/gtest.h>

#include "devices/COrmandelMouseDevice.h"
#include "devices/EmulatedDeviceFixture.h"
#include "devices/IRoutedSettings.h"
#include "emulator/DeviceButtons.h"
#include "platform/JsonFile.h"
#include "platform/pointer/IPointerSettings.h"
#include "platform/pointer/MemoryPointerSettings.h"
#include "support/ClockDriver.h"
#include "ui/CDialogBuilder.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"

namespace warden {
namespace {

using test::CommandSlot;
using Bytes = std::vector<uint8_t>;

// Expected block bytes 24 to 44, shared by the block test and the routed-settings test and
// compared whole.
const Bytes kStageColours = {255, 0,   0,  0, 0, 255, 0,   255, 0,   255, 0,
                             255, 255, 50, 0, 0, 255, 255, 255, 255, 255};

// Each test gets a fresh emulated mouse, mouse page and in-memory pointer store, so block bytes
// and pointer state start from the default profile.
class Mouse : public test::EmulatedDeviceTest {
protected:
    void SetUp() override {
        m_mouse = Plug(EmulatedKind::Mouse);
        ASSERT_NE(m_mouse, nullptr);
        // The callback makes the builder create the device control. The device is reached through
        // the root's GetInterface and kept as a raw pointer while m_root holds the tree.
        test::DeviceLayoutCallback callback([] { return new COrmandelMouseDevice; });
        CDialogBuilder builder;
        m_root.reset(builder.Create(WARDEN_TESTDATA_DIR "/devices/mouse_page.xml", &callback));
        ASSERT_NE(m_root, nullptr);
        m_device = static_cast<COrmandelMouseDevice*>(m_root->GetInterface("OrmandelMouseDevice"));
        ASSERT_NE(m_device, nullptr);
        // Key and zone counts, folder and base names are set before BindLayout binds the page, and
        // the pointer store is installed last, ready for Connect.
        m_device->SetKeyCount(10);
        m_device->SetZoneCount(6);
        m_device->SetDeviceFolderName("mouse");
        m_device->SetProfileBaseName("2026_01_01_12_00_00_000");
        m_device->SetLightConfigBaseName("tavix_light");
        m_device->BindLayout();
        SetPointerSettings(m_pointer);
    }
    // Selects effect row `item` (2 breathing, 3 static) as the panel does.
    void SelectEffect(uint8_t item) {
        // Only the effect row changes; the other light fields are written back as read, through
        // the three words SetLightInfo takes.
        LightInfoRecord light = m_device->GetLightSettings();
        light.selectItem = item;
        m_device->SetLightInfo(light.Word1(), light.Word2(), light.Word3());
    }
    // Uninstalls the store set in SetUp so it does not outlive this test.
    void TearDown() override { SetPointerSettings(nullptr); }

    CEmulatedFirmware& Firmware() { return m_mouse->Firmware(); }
    void Connect(uint16_t kind = kKindMouse) {
        // Every test keeps this order: the channel opens first, then the key layout is read, then
        // the profile is loaded and applied.
        ASSERT_EQ(m_device->OpenCommand(CommandSlot(*m_mouse, kind)), 1);
        m_device->ReadKeyLayout();
        ASSERT_EQ(m_device->LoadCurrentProfile(), 1);
        m_device->ApplyProfile();
    }
    template <typename T>
    T* Control(const std::string& name, std::string_view iface) {
        // Keeps the control whose name matches. No match gives nullptr; otherwise it gives the
        // control's GetInterface result for iface, cast to T unchecked.
        CControlUI* found = nullptr;
        m_root->ForEach([&](CControlUI* c) {
            if (c->GetName() != name) return false;
            found = c;
            return true;
        });
        return found ? static_cast<T*>(found->GetInterface(iface)) : nullptr;
    }
    // Controls are named by stage: Slider(2) finds DPI_slider_2, Box(2) finds DPI_enable_check_2
    // and Edit(2) finds DPI_edit_2.
    CSliderUI* Slider(int stage) {
        return Control<CSliderUI>("DPI_slider_" + std::to_string(stage), "Slider");
    }
    COptionUI* Box(int stage) {
        return Control<COptionUI>("DPI_enable_check_" + std::to_string(stage), "Option");
    }
    CControlUI* Edit(int stage) {
        return Control<CControlUI>("DPI_edit_" + std::to_string(stage), "Control");
    }
    // The tests read byte 14 as the polling option, bytes 15 to 18 as the positions of stages 0 to
    // 3, byte 19 as the active stage and bytes 20 to 22 as stages 4 to 6.
    Bytes Block() { return Firmware().Memory(0, 85); }

    std::unique_ptr<CVirtualDevice> m_mouse;
    std::unique_ptr<CControlUI> m_root;
    COrmandelMouseDevice* m_device = nullptr;
    std::shared_ptr<MemoryPointerSettings> m_pointer = std::make_shared<MemoryPointerSettings>();
};

// The default profile has four stages, with stage 1 active at position 6. It shows as 800 because
// positions up to 48 add 100 each to 200: 200 + 6 × 100.
TEST_F(Mouse, FindsItsTenKeysAndShowsTheDefaultProfile) {
    Connect();
    ASSERT_TRUE(m_device->IsKeyTableRead());
    for (int key = 0; key < 10; ++key) EXPECT_EQ(m_device->KeyPosition(key), key);
    EXPECT_EQ(m_device->GetDPIStageList().size(), 4u);
    EXPECT_EQ(Slider(1)->GetMaxValue(), 73);
    EXPECT_EQ(Slider(1)->GetValue(), 6);
    EXPECT_EQ(Edit(1)->GetText(), "800");
    EXPECT_EQ(Slider(1)->GetBkImage(), "Control/SliderBar_BK3.png") << "the active stage";
    EXPECT_EQ(Slider(0)->GetBkImage(), "Control/SliderBar_BK1.png");
    EXPECT_TRUE(Control<COptionUI>("polling_rate_option_0", "Option")->IsSelected());
    EXPECT_EQ(m_pointer->State().precision, 1) << "applied to the desktop";
    EXPECT_EQ(m_pointer->State().speed, 10);
    EXPECT_EQ(Firmware().FrameCount(), 4u)
        << "the key layout read; showing the profile sends nothing";
}

// Confirming 5000 in stage 2 writes position 48 to byte 17 at once. Choosing polling option 3 then
// sends the block whose head, colours and zero tail are checked.
TEST_F(Mouse, TypedStageResolutionReachesTheBlock) {
    Connect();
    Edit(2)->SetText("5000");
    m_device->ConfirmStageEdit(2);
    EXPECT_EQ(Block()[17], 48);
    m_device->SelectPollingRate(3);
    const Bytes block = Block();
    EXPECT_EQ(block[14], 3);
    EXPECT_EQ(Bytes(block.begin() + 24, block.begin() + 45), kStageColours);
    // Bytes 15 to 18 are the four stage positions, with stage 2 now at 48, and byte 19 is the
    // active stage 1.
    const Bytes head = {0, 0, 4, 2, 0, 1, 255, 0, 0, 0, 0, 0, 0, 0, 3, 2, 6, 48, 30, 1, 0, 0, 0};
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 23), head);
    EXPECT_EQ(block[46], 0);
    EXPECT_EQ(Bytes(block.begin() + 47, block.end()), Bytes(38, 0));
}

// Non-numeric or negative text gives the lowest value 200, and a huge number is capped at 10000.
// 5100 is kept as typed, but it lies between position 48 (5000) and position 49 (5200), so it is
// stored as 48 in stage 0's byte 15.
TEST_F(Mouse, BadTypedTextIsRaisedAndCapped) {
    Connect();
    const struct {
        const char* text;
        int dpi;
        uint8_t position;
    } cases[] = {{"abc", 200, 0}, {"-5", 200, 0}, {"99999999999", 10000, 73}, {"5100", 5100, 48}};
    for (const auto& c : cases) {
        Edit(0)->SetText(c.text);
        EXPECT_EQ(m_device->GetStageEdit(0), c.dpi) << c.text;
        m_device->ConfirmStageEdit(0);
        EXPECT_EQ(Block()[15], c.position) << c.text;
    }
}

// With stages 1 to 6 unchecked only stage 0 is on, so its box stays selected but disabled until
// stage 3 is checked again. Stage 1 stays in the list with enable 0.
TEST_F(Mouse, StageChecksKeepTheLastStageOn) {
    Connect();
    for (int stage = 1; stage < 7; ++stage) m_device->SetStageEnabled(stage, false);
    EXPECT_TRUE(Box(0)->IsSelected());
    EXPECT_FALSE(Box(0)->IsEnabled()) << "the last checked stage cannot be unchecked";
    m_device->SetStageEnabled(3, true);
    EXPECT_TRUE(Box(0)->IsEnabled());
    EXPECT_EQ(m_device->GetDPIStageList()[1].enable, 0) << "the flag is stored";
}

// The profile stores four stages, but the page has rows up to stage 6. Ticking stage 5 grows the
// list to six: stage 4 is taken from its row as shown (slider 40, unticked, so enable 0) and stage
// 5 from its slider with enable 1.
TEST_F(Mouse, AStageTickedPastTheStoredOnesIsStoredAsShown) {
    Connect();
    ASSERT_EQ(m_device->GetDPIStageList().size(), 4u);
    Slider(4)->SetValue(40);  // rows 4 and 5 show what the skin gave them
    Box(4)->Selected(false, false);
    m_device->SetStageEnabled(5, true);
    const std::vector<DPIStageRecord> stages = m_device->GetDPIStageList();
    ASSERT_EQ(stages.size(), 6u);
    EXPECT_EQ(stages[4].enable, 0);
    EXPECT_EQ(stages[4].dpiX, 40);
    EXPECT_EQ(stages[5].enable, 1);
    EXPECT_EQ(stages[5].dpiX, Slider(5)->GetValue());
    // A reload shows what was ticked (every stored stage shows ticked).
    const int shown = Slider(5)->GetValue();
    Box(5)->Selected(false, false);
    Slider(5)->SetValue(0);
    ASSERT_EQ(m_device->LoadCurrentProfile(), 1);
    m_device->ApplyProfile();
    EXPECT_EQ(m_device->GetDPIStageList().size(), 6u);
    EXPECT_TRUE(Box(5)->IsSelected());
    EXPECT_EQ(Slider(5)->GetValue(), shown);
    EXPECT_EQ(Slider(4)->GetValue(), 40);
}

// The table holds three bytes per position, so key 1 lands in bytes 3 to 5 as the record's second
// to fourth values 0x70, 2, 0. Positions 0 and 2 on either side read 0x10, 1, 0 and 0x10, 4, 0.
TEST_F(Mouse, KeyAssignmentsLandOnTheirPositionsAndSurviveAReconnect) {
    Connect();
    std::vector<KeyAssignmentRecord> keys = m_device->GetKeyList();
    ASSERT_EQ(keys.size(), 10u);
    keys[1] = {1, 0x70, 2, 0, 1, 0x10, 0x02, 0};
    m_device->SetKeyList(keys);
    ASSERT_EQ(m_device->SendKeys(0), 1);
    const Bytes table = Firmware().KeyTable();
    EXPECT_EQ(Bytes(table.begin(), table.begin() + 9), (Bytes{0x10, 1, 0, 0x70, 2, 0, 0x10, 4, 0}));

    // Key 1 is still found at position 1 after a reconnect, although its table bytes were
    // rewritten, and a new assignment overwrites byte 3.
    m_device->CloseCommand();
    Connect();
    EXPECT_EQ(m_device->KeyPosition(1), 1) << "the factory codes are found again";
    keys[1] = {1, 0x10, 0x04, 0, 1, 0x10, 0x02, 0};
    m_device->SetKeyList(keys);
    ASSERT_EQ(m_device->SendKeys(0), 1);
    EXPECT_EQ(Firmware().KeyTable()[3], 0x10);
}

// A StatusFF reply to the key-table read leaves the table unread, though Connect still succeeds.
// SendKeys then returns 0 and writes nothing.
TEST_F(Mouse, AnUnreadKeyTableIsNeverWritten) {
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdReadKeyTable));
    Connect();
    EXPECT_FALSE(m_device->IsKeyTableRead());
    const Bytes before = Firmware().KeyTable();
    EXPECT_EQ(m_device->SendKeys(0), 0);
    EXPECT_EQ(Firmware().KeyTable(), before);
}

// The button moves the mouse's active stage from 1 to 2. The page follows only once
// ReloadFromDevice reads it back, which moves the BK3 background to slider 2.
TEST_F(Mouse, DpiButtonIsShownAfterTheReadBack) {
    Connect();
    EXPECT_EQ(PressDpiButton(*m_mouse), 2);
    m_device->ReloadFromDevice();
    EXPECT_EQ(m_device->Profile().GetActiveStage(), 2);
    EXPECT_EQ(Slider(2)->GetBkImage(), "Control/SliderBar_BK3.png");
    EXPECT_EQ(Slider(1)->GetBkImage(), "Control/SliderBar_BK1.png");
}

// The wireless block carries speed 1 as 1 in byte 3. Two read-backs in a row must both decode 1,
// so reading follows the same wireless rule as writing.
TEST_F(Mouse, WirelessSpeedIsReadByTheRuleItWasWrittenWith) {
    Connect(kKindWirelessMouse);
    LightInfoRecord light = m_device->GetLightSettings();
    light.speed = 1;
    m_device->SetLightInfo(light.Word1(), light.Word2(), light.Word3());
    ASSERT_EQ(m_device->Send(0, 0, 1, 0, 0), 1);
    EXPECT_EQ(Block()[3], 1);
    ASSERT_EQ(m_device->ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device->GetLightSettings().speed, 1);
    ASSERT_EQ(m_device->ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device->GetLightSettings().speed, 1) << "no flip on the next sync";
}

// Both fault kinds are tried on the first and the second read-memory frame; each read fails
// without touching the light settings. A slot byte of 0xFF then makes the read return 0, and the
// profile file stays as it was.
TEST_F(Mouse, FailedReadBackChangesNothing) {
    Connect();
    const std::string before = readjsonFile(m_device->GetProfileFile());
    const LightInfoRecord light = m_device->GetLightSettings();
    for (FaultKind kind : {FaultKind::StatusFF, FaultKind::StatusFE}) {
        for (uint32_t frame : {0u, 1u}) {
            Firmware().ClearFaults();
            Firmware().InjectFault(MakeFault(kind, kCmdReadMemory, frame));
            EXPECT_NE(m_device->ReadSettingsBlock(), 1);
            EXPECT_EQ(m_device->GetLightSettings(), light);
        }
    }
    Firmware().ClearFaults();
    const std::array<uint8_t, 1> noSlot{0xFF};
    Firmware().WriteMemoryDirect(0, noSlot);
    EXPECT_EQ(m_device->ReadSettingsBlock(), 0);
    EXPECT_EQ(readjsonFile(m_device->GetProfileFile()), before);
}

// blockUnchanged says whether the 85-byte block must match its state before the send.
struct SendFault {
    const char* name;
    FaultKind kind;
    uint8_t command;
    bool blockUnchanged;
};

// gtest prints the parameter by its name rather than by its bytes.
void PrintTo(const SendFault& c, std::ostream* os) {
    *os << c.name;
}

class MouseSendFault : public Mouse, public ::testing::WithParamInterface<SendFault> {};

// Under each fault, a polling change must stay in the profile, and a plain send afterwards must
// deliver it as byte 14 = 2.
TEST_P(MouseSendFault, LeavesProfileAndMouseWhole) {
    const SendFault& c = GetParam();
    Connect();
    const Bytes before = Block();
    Firmware().InjectFault(MakeFault(c.kind, c.command));
    test::RunPastTimeouts(m_clock, [&] {
        m_device->SelectPollingRate(2);
        return 0;
    });
    // Polling option 2 sits in the high half of system stage word 2, although the send failed.
    EXPECT_EQ(HighHalf(m_device->Profile().GetSystemStages()[2]), 2) << "the choice is kept";
    if (c.blockUnchanged) {
        EXPECT_EQ(Block(), before);
    }
    if (c.kind == FaultKind::Unplug) return;
    if (c.kind == FaultKind::NoReply) {
        // Nothing more went out, EndConfig included, until it answers again.
        EXPECT_TRUE(m_device->CommandChannel().IsUnresponsive());
        // MarkAnswered clears the unresponsive flag so the next send is let out.
        m_device->CommandChannel().MarkAnswered();
    } else {
        EXPECT_FALSE(Firmware().InConfig());
    }
    EXPECT_EQ(m_device->Send(0, 0, 1, 0, 0), 1) << "the next write goes through";
    EXPECT_FALSE(Firmware().InConfig());
    EXPECT_EQ(Block()[14], 2);
}

// Gives test names such as Frames/MouseSendFault.LeavesProfileAndMouseWhole/BeginFF. Only the
// unanswered write and the unplug at EndConfig may leave the block changed.
INSTANTIATE_TEST_SUITE_P(
    Frames, MouseSendFault,
    ::testing::Values(SendFault{"BeginFF", FaultKind::StatusFF, kCmdBeginConfig, true},
                      SendFault{"WriteFE", FaultKind::StatusFE, kCmdWriteMemory, true},
                      SendFault{"WriteUnanswered", FaultKind::NoReply, kCmdWriteMemory, false},
                      SendFault{"UnplugAtBegin", FaultKind::Unplug, kCmdBeginConfig, true},
                      SendFault{"UnplugAtWrite", FaultKind::Unplug, kCmdWriteMemory, true},
                      SendFault{"UnplugAtEnd", FaultKind::Unplug, kCmdEndConfig, false}),
    [](const ::testing::TestParamInfo<SendFault>& p) { return std::string(p.param.name); });

// Stages 4 to 6 get positions 24 to 26, and stage 6's 26 reaches byte 22. After loading a
// four-stage profile and sending, bytes 20 to 22 must be zero and bytes 15 to 18 must hold the new
// 2, 6, 14, 30.
TEST_F(Mouse, AFourStageProfileAfterASevenStageOneSendsNoOldStages) {
    Connect();
    for (int stage = 4; stage < 7; ++stage) m_device->SetStageSlider(stage, 20 + stage);
    EXPECT_EQ(Block()[22], 26);
    m_device->SetProfileBaseName("2026_01_02_12_00_00_000");  // a new profile: four stages
    ASSERT_EQ(m_device->LoadCurrentProfile(), 1);
    ASSERT_EQ(m_device->Send(0, 0, 1, 0, 0), 1);
    const Bytes block = Block();
    EXPECT_EQ(Bytes(block.begin() + 15, block.begin() + 19), (Bytes{2, 6, 14, 30}));
    for (size_t byte : {20u, 21u, 22u}) EXPECT_EQ(block[byte], 0) << byte;
}

// CheckMacroAssignments resets key 3. The expected 0x101000 is the record's last three values
// 0x10, 0x10, 0 packed high to low.
TEST_F(Mouse, MacroKeysWithoutTheirMacroReturnToTheirDefault) {
    Connect();
    std::vector<KeyAssignmentRecord> keys = m_device->GetKeyList();
    keys[3] = {3, 0x70, 5, 0, 3, 0x10, 0x10, 0};
    m_device->SetKeyList(keys);
    m_device->CheckMacroAssignments();
    EXPECT_EQ(m_device->GetKeyList()[3].Assignment(), 0x101000u);
}

// Runs without Connect. Colour 0x80302010 splits into level 0x80, its top byte, and colour
// 0x302010, its low three bytes. The logo bound to zone 2 gets them only once page 0 is selected
// and the lighting is shown again.
TEST_F(Mouse, PreviewButtonsAndLogoShowTheirZones) {
    ASSERT_EQ(m_device->GetPreviewButtons().size(), 6u);
    m_device->SetLogoZone(2);
    m_device->SetZoneColour(2, 0x80302010u);  // red 0x10, green 0x20, blue 0x30
    m_device->SetLightOutputEnabled(false);
    m_device->SelectSettingsPage(1);  // the page with the light picture
    EXPECT_TRUE(Control<COptionUI>("mouse_device_seting_option_1", "Option")->IsSelected());
    m_device->ShowLighting();
    const auto* preview = static_cast<test::TestKeyButton*>(m_device->GetPreviewButtons()[2]);
    EXPECT_EQ(preview->colour, 0x302010u) << "red in the low byte, whatever the output flag";
    EXPECT_EQ(preview->level, 0x80u);
    const auto* logo = Control<test::TestKeyButton>("mouse_logo", "Control");
    EXPECT_EQ(logo->updates, 0) << "hidden on the other page";
    m_device->SelectSettingsPage(0);
    m_device->ShowLighting();
    EXPECT_EQ(logo->colour, 0x302010u);
    EXPECT_EQ(m_device->GetZoneControls()[2], m_device->GetPreviewButtons()[2])
        << "its user data also made it zone control 2";
}

// What the list entry's preview sleeps on: a still effect changes nothing
// after its first pass, an animated one counts each step, and the first
// change after the preview fell asleep wakes it once.
TEST_F(Mouse, AStillEffectLetsThePreviewSleepUntilTheNextChange) {
    Connect();
    test::RecordingListEntry entry;
    m_device->AttachListEntry(&entry);
    // Breathing steps, so a pass 500 later raises the change counter.
    SelectEffect(2);  // breathing
    uint32_t now = 1000;
    m_device->LightingPass(now);
    uint64_t seen = m_device->PreviewChanges();
    m_device->LightingPass(now += 500);
    EXPECT_GT(m_device->PreviewChanges(), seen) << "breathing steps";

    SelectEffect(3);  // static
    // Static passes return kInfinite and, after the first, leave the counter unchanged.
    EXPECT_EQ(m_device->LightingPass(now += 10), kInfinite);
    seen = m_device->PreviewChanges();
    EXPECT_EQ(m_device->LightingPass(now += 500), kInfinite);
    EXPECT_EQ(m_device->PreviewChanges(), seen) << "a still pass changes nothing";
    // Sleeping on the current count succeeds, and the first zone change afterwards wakes the
    // entry.
    ASSERT_TRUE(m_device->SleepPreviewUntilChange(seen));
    EXPECT_EQ(entry.PreviewWakes(), 0);
    m_device->SetZoneColour(1, 0xFF00FF00u);
    EXPECT_EQ(entry.PreviewWakes(), 1);
    m_device->SetZoneColour(1, 0xFF0000FFu);
    EXPECT_EQ(entry.PreviewWakes(), 1) << "once per sleep";

    // A change while the entry looked: it keeps looking, nobody is woken.
    seen = m_device->PreviewChanges();
    m_device->SetZoneColour(2, 0xFF0000FFu);
    EXPECT_FALSE(m_device->SleepPreviewUntilChange(seen));
    m_device->SetZoneColour(2, 0xFF00FFFFu);
    EXPECT_EQ(entry.PreviewWakes(), 1);
    m_device->AttachListEntry(nullptr);
}

// The light picture on the tab that is not shown: the lighting thread's
// steps do not wake the window; the picture coming into sight does, and
// its steps wake it again.
TEST_F(Mouse, StepsOfAHiddenLightPictureLetThePreviewSleep) {
    Connect();
    test::RecordingListEntry entry;
    m_device->AttachListEntry(&entry);
    SelectEffect(2);                  // breathing
    // Page 0 is the key map, so the breathing picture is hidden while it steps.
    m_device->SelectSettingsPage(0);  // the key map
    uint32_t now = 1000;
    m_device->LightingPass(now);
    m_device->ShowLighting();
    ASSERT_TRUE(m_device->SleepPreviewUntilChange(m_device->PreviewChanges()));
    const int wakes = entry.PreviewWakes();
    m_device->LightingPass(now += 500);
    EXPECT_EQ(entry.PreviewWakes(), wakes) << "nobody sees the step";

    // Showing the light picture wakes the sleeping entry once. After it sleeps again, a step of
    // the shown picture wakes it again.
    m_device->SelectSettingsPage(1);  // the light picture
    EXPECT_EQ(entry.PreviewWakes(), wakes + 1);
    m_device->ShowLighting();
    ASSERT_TRUE(m_device->SleepPreviewUntilChange(m_device->PreviewChanges()));
    m_device->LightingPass(now += 500);
    EXPECT_EQ(entry.PreviewWakes(), wakes + 2) << "a step of the shown picture";
    m_device->AttachListEntry(nullptr);
}

// Each setter reaches the store at once: precision off gives 0, speed 9 gives 20 and scrolls-page
// gives wheel lines -1. Setting 4 wheel lines gives 5 and unticks the scrolls-page box.
TEST_F(Mouse, PointerControlsApplyAtOnce) {
    Connect();
    m_device->SetPointerPrecision(false);
    m_device->SetPointerSpeed(9);
    m_device->SetScrollsPage(true);
    EXPECT_EQ(m_pointer->State(), (PointerState{0, 20, -1, 600}));
    m_device->SetWheelLines(4);
    EXPECT_EQ(m_pointer->State().wheelLines, 5);
    EXPECT_FALSE(Control<COptionUI>("scrolls_page_check", "Option")->IsSelected());
}

// Each routed setting calls its operation and returns 1, except stage index 7 (past stages 0 to 6)
// and ReportRate, which return 0. The effects match the direct calls: byte 17 = 48 with 5000 in
// stage 2's edit, polling 3 in byte 14 and in the system word, stage 1 unchecked, and precision 0,
// speed 20 and wheel lines -1 in the store.
TEST_F(Mouse, RoutedSettingsCallTheirOperations) {
    Connect();
    auto* routed = static_cast<IRoutedSettings*>(m_device->GetInterface(kRoutedSettingsInterface));
    ASSERT_NE(routed, nullptr);
    const struct {
        RoutedSetting setting;
        int index;
        int value;
        int result;
    } cases[] = {
        {RoutedSetting::DpiCode, 2, 48, 1},     {RoutedSetting::PollingRate, 3, 1, 1},
        {RoutedSetting::DpiEnabled, 1, 0, 1},   {RoutedSetting::PointerPrecision, 0, 0, 1},
        {RoutedSetting::PointerSpeed, 0, 9, 1}, {RoutedSetting::ScrollPage, 0, 1, 1},
        {RoutedSetting::DoubleClick, 0, 4, 1},  {RoutedSetting::SettingsPage, 1, 1, 1},
        {RoutedSetting::DpiCode, 7, 10, 0},     {RoutedSetting::ReportRate, 0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(routed->ApplyRoutedSetting(c.setting, c.index, c.value), c.result)
            << static_cast<int>(c.setting);
    }
    const Bytes block = Block();
    EXPECT_EQ(block[17], 48);
    EXPECT_EQ(block[14], 3);
    EXPECT_EQ(Bytes(block.begin() + 24, block.begin() + 45), kStageColours);
    EXPECT_EQ(Edit(2)->GetText(), "5000");
    EXPECT_EQ(m_device->GetDPIStageList()[1].enable, 0);
    EXPECT_EQ(m_pointer->State().precision, 0);
    EXPECT_EQ(m_pointer->State().speed, 20);
    EXPECT_EQ(m_pointer->State().wheelLines, -1);
    EXPECT_EQ(HighHalf(m_device->GetSystemWords()[2]), 3u) << "polling option stored";
}

}  // namespace
}  // namespace warden
