// The keyboard device against an emulated keyboard: the key layout, the
// settings block, the key table and the light stream.

#include <gtest/gtest.h>

#include <algorithm>

#include "devices/KeyboardFixture.h"
#include "platform/Clock.h"
#include "profiles/KeyboardProfiledata.h"
#include "transport/CommandFrame.h"

namespace warden {
namespace {

using test::KeyboardFixture;
using test::PermutedLed;

constexpr uint32_t kStaticRed = 0x0000FF00u;  // word 2: multi-colour 0, red 255

// Word 1 of a light record: effect, brightness, speed, Fx.
constexpr uint32_t Word1(uint8_t effect, uint8_t light = 4, uint8_t speed = 4, uint8_t fx = 1) {
    // Word1(30, 3, 1) gives 0x0101031E: effect 0x1E in the low byte, then light 3, speed 1 and Fx
    // 1.
    return effect | (uint32_t{light} << 8) | (uint32_t{speed} << 16) | (uint32_t{fx} << 24);
}

// Collapses runs of equal command bytes, so a read spread over several frames counts once. The
// same command after a different one still appears again.
std::vector<uint8_t> CommandsOf(const std::vector<Frame>& frames) {
    std::vector<uint8_t> commands;
    for (const Frame& frame : frames) {
        const uint8_t command = frame[kFrameCommandByte];
        if (commands.empty() || commands.back() != command) commands.push_back(command);
    }
    return commands;
}

// The standard layout repeats 20 00 00 at positions 18, 19, 20, 62 and 104;
// the four later ones serve no UI key, so their LEDs stay dark.
bool ServesAKey(size_t position) {
    return position != 19 && position != 20 && position != 62 && position != 104;
}

// Any frame that is not 126 LEDs of three bytes fails. Each position is checked at its permuted
// LED, which must be red 254 only where the position serves a key and dark otherwise.
bool FrameIsRed(const std::vector<uint8_t>& frame) {
    if (frame.size() != 378) return false;
    for (size_t position = 0; position < 126; ++position) {
        const size_t led = PermutedLed(position);
        const uint8_t red = ServesAKey(position) ? 254 : 0;
        if (frame[3 * led] != red || frame[3 * led + 1] != 0 || frame[3 * led + 2] != 0) {
            return false;
        }
    }
    return true;
}

TEST_F(KeyboardFixture, ConnectReadsTheLayoutInOneTransaction) {
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    // Five distinct commands from BeginConfig to EndConfig: the whole layout is read in one
    // transaction.
    const std::vector<uint8_t> expected{kCmdBeginConfig, kCmdReadInfo, kCmdReadKeyTable,
                                        kCmdReadLedMap, kCmdEndConfig};
    EXPECT_EQ(CommandsOf(Firmware().ReceivedFrames()), expected);
    // On the default emulated keyboard each key sits at its own position.
    for (int key : {0, 51, 125}) {
        EXPECT_EQ(m_device->KeyPosition(key), key);
        EXPECT_EQ(m_device->KeyLed(key), PermutedLed(static_cast<size_t>(key)));
    }
}

TEST_F(KeyboardFixture, ReverseKeyTableMapsEachKeyToItsMirrorPosition) {
    std::vector<uint8_t> order(126);
    // Position p holds key 125 - p. Key 51 lands at 74 and key 110 at 15.
    for (size_t p = 0; p < 126; ++p) order[p] = static_cast<uint8_t>(125 - p);
    Plug(test::PermutedKeyboard(order));
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    EXPECT_EQ(m_device->KeyPosition(0), 125);
    EXPECT_EQ(m_device->KeyPosition(51), 74);
    EXPECT_EQ(m_device->KeyPosition(110), 15);
    // Keys 18, 19, 20, 62 and 104 share 20 00 00: all take its lowest
    // position, which holds key 104.
    for (int key : {18, 19, 20, 62, 104}) EXPECT_EQ(m_device->KeyPosition(key), 21) << key;
}

TEST_F(KeyboardFixture, RefusedLayoutKeepsTheOldMapsAndEndsTheConfiguration) {
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    // The LED-map read fails, so this layout read returns 0. The LED map from the earlier read
    // stays.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdReadLedMap));
    EXPECT_EQ(m_device->ReadKeyLayout(), 0);
    EXPECT_EQ(m_device->KeyLed(51), PermutedLed(51));
    EXPECT_FALSE(Firmware().InConfig());

    m_keyboard.reset();
    FirmwareConfig tooMany = test::PermutedKeyboard();
    // A position count of 171 makes ReadKeyLayout return 0.
    tooMany.keyPositions = 171;
    Plug(tooMany);
    // Closed before Connect so the channel reopens on the newly plugged firmware.
    m_device->CloseCommand();
    Connect();
    EXPECT_EQ(m_device->ReadKeyLayout(), 0);
    EXPECT_EQ(m_device->KeyPosition(51), 51) << "the maps of the last connection stay";
    EXPECT_FALSE(Firmware().InConfig()) << "a refused size still ends the configuration";
}

TEST_F(KeyboardFixture, NoKeyPositionsMapsNothing) {
    FirmwareConfig none = test::PermutedKeyboard();
    none.keyPositions = 0;
    Plug(none);
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    // 255 marks a key with no position.
    for (int key = 0; key < 126; ++key) ASSERT_EQ(m_device->KeyPosition(key), 255);
}

TEST_F(KeyboardFixture, SendWritesTheSettingsBlockAndReadBackKeepsACustomEffect) {
    Connect();
    m_device->LoadCurrentProfile();
    m_device->SetLightInfo(Word1(30, 3, 1), kStaticRed, 0);
    m_device->SetSystemWords(0x00020005u, 0x00030001u, 0x00010001u);
    ASSERT_EQ(m_device->Send(0, 0, 1, 0, 0), 1);
    const std::vector<uint8_t> block = Firmware().Memory(0, 25);
    EXPECT_EQ(block[1], 0) << "a custom effect is sent as 0";
    EXPECT_EQ(block[2], 3);
    EXPECT_EQ(block[3], 3) << "speed 1 is written as 4 - 1";
    // Red 255 from the second word lands at byte 6.
    EXPECT_EQ(block[6], 0xFF);
    EXPECT_EQ(block[19], 1);
    EXPECT_EQ(block[20], 1);
    EXPECT_EQ(block[21], 1);
    EXPECT_EQ(block[22], 3);

    ASSERT_EQ(m_device->ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device->GetLightSettings().selectItem, 30) << "0 is what Send wrote";

    std::vector<uint8_t> changed = block;
    changed[1] = 5;
    // Written straight into firmware memory, bypassing Send. Speed byte 0 then decodes as 4 - 0 =
    // 4 on the next read.
    changed[3] = 0;
    changed[4] = 0;
    Firmware().WriteMemoryDirect(0, changed);
    ASSERT_EQ(m_device->ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device->GetLightSettings().selectItem, 5);
    EXPECT_EQ(m_device->GetLightSettings().speed, 4);
    EXPECT_EQ(m_device->GetLightSettings().fx, 1) << "the direction is not read back";

    CKeyboardProfiledata saved;
    // Reloading the saved profile from disk shows that the read also wrote the file.
    saved.LoadProfile(m_device->GetProfileFile());
    EXPECT_EQ(saved.GetLightInfo().selectItem, 5) << "the profile file follows the device";
}

TEST_F(KeyboardFixture, LightAndReportRateGoOutAsThePageShowsThem) {
    Connect();
    m_device->LoadCurrentProfile();
    // Light 5 shows as 4 on the slider, report rate 7 as the first choice.
    m_device->SetLightInfo(Word1(3, 5), kStaticRed, 0);
    m_device->SetSystemWords(0x00020005u, 0x00070000u, 0);
    ASSERT_EQ(m_device->Send(0, 0, 1, 0, 0), 1);
    const std::vector<uint8_t> block = Firmware().Memory(0, 25);
    EXPECT_EQ(block[2], 4);
    EXPECT_EQ(block[22], 0);
}

// A keyboard of 100 positions holding UI keys 125 down to 26: the keys 100
// to 125 are found on the device, yet only UI keys below P own an LED.
TEST_F(KeyboardFixture, SmallerKeyboardLightsNoLedForKeysAtOrAbovePositionCount) {
    constexpr size_t kPositions = 100;
    std::vector<uint8_t> order(kPositions);
    // Positions 0-25 hold UI keys 125-100. Those keys are found, but with only 100 LEDs none of
    // them owns one.
    for (size_t p = 0; p < kPositions; ++p) order[p] = static_cast<uint8_t>(125 - p);
    FirmwareConfig config = KeyboardFirmware(order, kPositions);
    for (size_t p = 0; p < config.ledMap.size(); ++p) config.ledMap[p] = PermutedLed(p);
    Plug(config);
    Connect();
    m_device->OnConnected();
    for (int key = 100; key < 126; ++key) {
        EXPECT_NE(m_device->KeyPosition(key), 255) << key;
        EXPECT_EQ(m_device->KeyLed(key), 255) << key;
    }
    for (int key = 26; key < 100; ++key) EXPECT_NE(m_device->KeyLed(key), 255) << key;

    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    // LEDs of positions 0-25 (UI keys 125-100) stay dark; those of the
    // positions of keys below 100 turn red.
    auto redAt = [&](const std::vector<uint8_t>& frame, size_t position) {
        const size_t led = PermutedLed(position);
        // An LED index at or past 100 falls outside the 300-byte frame and counts as dark.
        return led < kPositions ? frame[3 * led] : 0;
    };
    ASSERT_TRUE(Eventually([&] {
        const std::vector<uint8_t> frame = Firmware().LastLightFrame();
        // Waits for a full 300-byte frame in which position 30's LED, key 95's, shows red above
        // 200.
        return frame.size() == kPositions * 3 && redAt(frame, 30) > 200;
    }));
    const std::vector<uint8_t> frame = Firmware().LastLightFrame();
    for (size_t p = 0; p < 26; ++p) EXPECT_EQ(redAt(frame, p), 0) << p;
}

TEST_F(KeyboardFixture, FailedBlockReadsChangeNothing) {
    Connect();
    m_device->LoadCurrentProfile();
    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    const LightInfoRecord before = m_device->GetLightSettings();
    for (FaultKind fault : {FaultKind::StatusFF, FaultKind::StatusFE}) {
        // Both a StatusFF and a StatusFE reply to the memory read must leave the light settings
        // unchanged.
        Firmware().InjectFault(MakeFault(fault, kCmdReadMemory));
        EXPECT_EQ(m_device->ReadSettingsBlock(), 0);
        EXPECT_EQ(m_device->GetLightSettings(), before);
    }
    // Bytes 0, 3, 9, 9: light byte 9 is clamped to 4, and speed byte 9 reads as speed 0.
    Firmware().WriteMemoryDirect(0, std::vector<uint8_t>{0, 3, 9, 9});
    ASSERT_EQ(m_device->ReadSettingsBlock(), 1);
    EXPECT_EQ(m_device->GetLightSettings().light, 4) << "levels above 4 are clamped";
    EXPECT_EQ(m_device->GetLightSettings().speed, 0);
}

TEST_F(KeyboardFixture, SendKeysWritesTheAssignmentsAtTheirPositions) {
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    m_device->LoadCurrentProfile();
    std::vector<KeyAssignmentRecord> list = m_device->GetKeyAssignments();
    ASSERT_GE(list.size(), 52u);
    list[51] = {.keyIndex = 51, .kind = 0x30, .high = 0xCD, .low = 0x00};
    list.resize(60);  // keys beyond a short list keep the device's bytes
    ASSERT_EQ(m_device->SendKeyAssignments(0, list), 1);
    const std::vector<uint8_t> table = Firmware().KeyTable();
    // Key 51 sits at position 51, so its bytes start at 51 x 3 = 153. Position 100 lies past the
    // 60-entry list and keeps the standard code.
    EXPECT_EQ(table[51 * 3], 0x30);
    EXPECT_EQ(table[51 * 3 + 1], 0xCD);
    EXPECT_EQ(table[100 * 3 + 2], kStandardKeyCodes[100].byte3);
}

TEST_F(KeyboardFixture, EffectThreeStreamsRedOnEveryLed) {
    Connect();
    m_device->OnConnected();
    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    EXPECT_TRUE(Eventually([&] { return FrameIsRed(Firmware().LastLightFrame()); }));
}

TEST_F(KeyboardFixture, RefusedChunkMakesTheFrameGoAgain) {
    Connect();
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdStreamLight, 2));
    m_device->OnConnected();
    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    EXPECT_TRUE(Eventually([&] { return FrameIsRed(Firmware().LastLightFrame()); }));
}

TEST_F(KeyboardFixture, UnplugStopsTheStreamAndReplugResumesIt) {
    Connect();
    m_device->OnConnected();
    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    // Saved so that the profile loaded after the replug still holds static red.
    m_device->Save();
    ASSERT_TRUE(Eventually([&] { return FrameIsRed(Firmware().LastLightFrame()); }));
    m_keyboard->Unplug();
    m_device->CloseCommand();
    // The next Plug() builds a fresh emulated keyboard, so any red frame seen afterwards was sent
    // after the replug.
    m_keyboard.reset();

    Plug();
    Connect();
    m_device->OnConnected();
    // The profile's frame goes to the keyboard again.
    EXPECT_TRUE(Eventually([&] { return FrameIsRed(Firmware().LastLightFrame()); }));
    EXPECT_TRUE(m_device->IsLightingThreadRunning());
}

TEST_F(KeyboardFixture, PressFadeLightsThePressedKeysLedThenFades) {
    Connect();
    m_device->OnConnected();
    m_device->SetLightInfo(Word1(21, 4, 4), kStaticRed, 0);
    ASSERT_EQ(m_device->OpenNotification(m_keyboard->NotificationPath()), 1);
    const size_t led = PermutedLed(51);
    auto ledRed = [&] {
        const std::vector<uint8_t> frame = Firmware().LastLightFrame();
        // -1 until a full 378-byte frame arrives, which is below any threshold checked.
        return frame.size() == 378 ? frame[3 * led] : -1;
    };
    ASSERT_TRUE(Eventually([&] {
        // The key-down is repeated on every try of the wait. A press that lands before the effect
        // or the notification thread is ready is simply sent again.
        m_keyboard->NotifyKey(51, 1);
        return ledRed() > 200;
    }));
    m_keyboard->NotifyKey(51, 2);
    EXPECT_TRUE(Eventually([&] { return ledRed() == 0; }));
}

TEST_F(KeyboardFixture, KeyEventFloodKeepsTheNewest) {
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    m_device->SetLightInfo(Word1(21), kStaticRed, 0);
    ManualClock clock(100);
    ScopedClock scoped(clock);
    m_device->LightingPass(clock.TickCount());
    // A hundred presses are queued between two passes, which is more than kKeyEventQueue holds.
    for (int position = 0; position < 100; ++position) m_device->OnDeviceKeyEvent(position, 1);
    m_device->LightingPass(clock.TickCount());
    int lit = 0;
    // Counts the keys whose press effect is still lit after the second pass.
    for (size_t key = 0; key < 126; ++key) lit += m_device->Effects().Intensity(key) != 0;
    // The newest 64 name positions 36-99; position 62 serves no key.
    EXPECT_EQ(lit, static_cast<int>(COrmandelKeyboardDevice::kKeyEventQueue) - 1);
    EXPECT_EQ(m_device->Effects().Intensity(0), 0) << "the oldest were dropped";
    EXPECT_NE(m_device->Effects().Intensity(99), 0);
}

TEST_F(KeyboardFixture, AWaveStreamsOnBesideSettingsAndKeyWrites) {
    Connect();
    m_device->OnConnected();
    m_device->SetLightInfo(Word1(0, 4, 4), kStaticRed, 0);  // a frame every 14 ms
    ASSERT_TRUE(Eventually([&] { return Firmware().LightFrameCount() > 2; }));
    const std::vector<KeyAssignmentRecord> keys = m_device->GetKeyAssignments();
    const size_t frames = Firmware().LightFrameCount();
    const size_t transactions = Firmware().ConfigTransactions();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(m_device->Send(0, 0, 1, 0, 0), 1);
        ASSERT_EQ(m_device->SendKeyAssignments(0, keys), 1);
    }
    // Each Send and each SendKeyAssignments opens its own transaction, so twenty rounds make at
    // least forty.
    EXPECT_GE(Firmware().ConfigTransactions(), transactions + 40);
    EXPECT_TRUE(Eventually([&] { return Firmware().LightFrameCount() > frames; }))
        << "the stream goes on between the transactions";
    // The wave keeps streaming between transactions, but never inside one.
    EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
}

TEST_F(KeyboardFixture, StaticEffectStreamsOncePerRefreshAndWaveOncePerStep) {
    Connect();
    ASSERT_EQ(m_device->ReadKeyLayout(), 1);
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    m_device->SetLightInfo(Word1(3), kStaticRed, 0);
    // A static pass asks to be called again after kRefreshMs.
    EXPECT_EQ(m_device->LightingPass(clock.TickCount()), LightFrameStream::kRefreshMs);
    // Nine steps of 100 ms reach 900 ms, short of the one-second refresh, so one frame is still
    // all that went. The tenth step, at 1000 ms, sends the second frame.
    for (int i = 0; i < 9; ++i) {
        clock.Advance(100);
        m_device->LightingPass(clock.TickCount());
    }
    EXPECT_EQ(Firmware().LightFrameCount(), 1u);
    clock.Advance(100);
    m_device->LightingPass(clock.TickCount());
    EXPECT_EQ(Firmware().LightFrameCount(), 2u) << "the refresh after a second";

    m_device->SetLightInfo(Word1(0, 4, 4), kStaticRed, 0);  // 7 ticks of 2 ms
    const size_t before = Firmware().LightFrameCount();
    for (int step = 0; step < 20; ++step) {
        // Each wave pass returns its own wait, at most 14 ms. Advancing by exactly that makes
        // every one of the 20 passes send a frame.
        const uint32_t wait = m_device->LightingPass(clock.TickCount());
        ASSERT_LE(wait, 14u);
        clock.Advance(wait);
    }
    EXPECT_EQ(Firmware().LightFrameCount() - before, 20u);
}

TEST_F(KeyboardFixture, LightSettingsCrossThreadsAsWholeRecords) {
    Connect();
    m_device->OnConnected();
    // Two static colours whose bytes would mix if a step saw half a change.
    const uint32_t wordA = 0x03020100u;  // red 1, green 2, blue 3
    const uint32_t wordB = 0x06050400u;  // red 4, green 5, blue 6
    // The effect the device reported at connection shows until the lighting
    // thread takes the first change; start from a static colour on every key.
    m_device->SetLightInfo(Word1(3), wordB, 0);
    ASSERT_TRUE(Eventually([&] {
        for (int key : {0, 63, 125}) {
            // Only the low 24 bits carry the colour, so the top byte is masked off before
            // comparing.
            if ((m_device->GetZoneColour(key) & 0xFFFFFFu) != 0x060504u) return false;
        }
        return true;
    }));
    for (int round = 0; round < 400; ++round) {
        // Alternates between the two colours each round. A read may see 0, A or B, but never a mix
        // such as red 4 with green 2.
        m_device->SetLightInfo(Word1(3), round % 2 ? wordA : wordB, 0);
        for (int key : {0, 63, 125}) {
            const uint32_t rgb = m_device->GetZoneColour(key) & 0xFFFFFFu;
            ASSERT_TRUE(rgb == 0 || rgb == 0x030201u || rgb == 0x060504u) << std::hex << rgb;
        }
    }
}

TEST_F(KeyboardFixture, SynchronisationThreadWithoutAnInterfaceSleepsUntilStopped) {
    TraceCapture traces;
    EXPECT_EQ(m_device->OpenNotification("/no/such/interface"), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Exactly one pass after the failed open: with no interface the thread waits rather than
    // retrying.
    EXPECT_EQ(m_device->SyncThreadPasses(), 1u) << "no polling while nothing can be read";
    // Destroying the device must end the waiting thread. The expected line is the text of
    // kStopEndedTrace, matched here without its newline.
    m_device.reset();
    EXPECT_TRUE(traces.Contains("线程退出：：对象处于激发状态"));
}

}  // namespace
}  // namespace warden
