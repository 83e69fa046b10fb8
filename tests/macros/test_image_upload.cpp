/*
 * Tests WriteMacros and WriteShootPatterns, which upload the macro list and the gun files from a
 * folder to an emulated mouse over a CCommandChannel. The fixture adds a ManualClock installed
 * through ScopedClock, an emulated backend, and a mouse plugged in SetUp with 32 macro units and
 * its command channel connected. Tests compare the image the firmware stores with PackRecord of
 * the saved records. They count frames per command byte and check the result: kUploadDone,
 * kUploadFailed, or a positive count when the image is over capacity. Faults injected into the
 * firmware drive the failure paths.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MacroFolder.h"
#include "emulator/CVirtualDevice.h"
#include "macros/ImageUpload.h"
#include "macros/MacroImage.h"
#include "macros/MacroList.h"
#include "macros/ShootPatterns.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/ClockDriver.h"

namespace warden {
namespace {

// A folder of macro files and a mouse on the emulated bus, its command
// channel open.
class ImageUpload : public test::MacroFolder {
protected:
    // Copies the stock mouse configuration and changes only the macro units. Calling it again
    // replaces m_device, which destroys the previous device, and reconnects m_channel to the new
    // command path.
    void Plug(uint8_t macroUnits) {
        FirmwareConfig config = MouseFirmware();
        config.macroUnits = macroUnits;
        m_device = CVirtualDevice::Plug(*m_backend, EmulatedKind::Mouse, config);
        ASSERT_NE(m_device, nullptr);
        ASSERT_EQ(m_channel.Connect(m_device->CommandPath()), 1);
    }
    // WriteMacros reports these 32 units back through the information block.
    void SetUp() override { Plug(32); }

    CEmulatedFirmware& Firmware() { return m_device->Firmware(); }
    // Counts the frames with this command byte that the firmware received.
    size_t FramesOf(uint8_t command) { return Firmware().FrameCountOf(command); }
    // `macros` saved as macro files of a fresh list.
    void SaveMacros(const std::vector<MacroRecord>& macros) {
        // AddMacro appends one list entry, and SaveMacroEvents fills entry i, so record i ends up
        // at position i of the image.
        for (size_t i = 0; i < macros.size(); ++i) {
            ASSERT_FALSE(AddMacro(Folder()).empty());
            ASSERT_TRUE(SaveMacroEvents(Folder(), static_cast<int>(i), macros[i]));
        }
    }
    // Alternates press and release from a press, with delays 0, 10, 20 and so on. Three events
    // give down/0, up/10, down/20.
    static MacroRecord Events(size_t count, uint8_t usage) {
        MacroRecord record;
        for (size_t i = 0; i < count; ++i) {
            record.push_back({kEventKey, i % 2 == 0, usage, static_cast<int32_t>(10 * i)});
        }
        return record;
    }
    // The per-record form that Firmware().MacroImage() returns, used as the expected value.
    static std::vector<PackedMacroRecord> Packed(const std::vector<MacroRecord>& records) {
        std::vector<PackedMacroRecord> packed;
        for (const MacroRecord& record : records) packed.push_back(PackRecord(record));
        return packed;
    }
    // Four guns of 180 events with distinct values in every bullet.
    void SaveGuns() {
        for (int gun = 0; gun < kGunCount; ++gun) {
            Json::Value root;
            Json::Value& list = root["Events"] = Json::Value(Json::arrayValue);
            for (int bullet = 0; bullet < kBulletCount; ++bullet) {
                // Gives each gun and bullet its own value: gun 2, bullet 5 gives v = 65 and a
                // third field of 195.
                const auto v = static_cast<uint8_t>(gun * 30 + bullet);
                const BulletSettings settings{bullet % 2 == 0, v, gun % 2 == 0, v,
                                              static_cast<uint16_t>(v * 3)};
                for (const MacroEvent& event : BulletEvents(settings)) {
                    // Delays are stored as JSON numbers, one of the two forms EventToJson can
                    // write.
                    list.append(EventToJson(event, DelayForm::Number));
                }
            }
            ASSERT_TRUE(StoreJsonFile(GunFilePath(Folder(), gun), root));
        }
    }

    // The clock only moves when a test advances it, so timeouts cost no real time and elapsed
    // ticks are exact.
    ManualClock m_clock;
    ScopedClock m_scopedClock{m_clock};
    // Declared before m_device and m_channel, which are therefore destroyed before the backend and
    // its scope.
    std::shared_ptr<EmulatedHidBackend> m_backend = std::make_shared<EmulatedHidBackend>();
    ScopedHidBackend m_scopedBackend{m_backend};
    std::unique_ptr<CVirtualDevice> m_device;
    CCommandChannel m_channel;
    DeviceInfoBlock m_info;
};

TEST_F(ImageUpload, DeviceHoldsExactlyTheFilesEvents) {
    const std::vector<MacroRecord> macros{
        Events(5, 0x04), {}, Events(200, 0x2C), {{kEventKey, true, 4, 70000}}};
    SaveMacros(macros);
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(m_info.MacroUnits(), 32);
    EXPECT_EQ(Firmware().MacroImage(), Packed(macros));
    EXPECT_EQ(Firmware().MalformedImageCount(), 0u);
    EXPECT_EQ(Firmware().ConfigTransactions(), 1u);
    // 16 + 24 + 4 * 206 = 864 bytes in 56-byte chunks.
    EXPECT_EQ(FramesOf(kCmdWriteMacroImage), 16u);
}

TEST_F(ImageUpload, OverCapacitySaysHowManyEventsToRemoveAndSendsNothing) {
    // A result above zero is a count of events to remove rather than a status, and nothing reaches
    // the device.
    Plug(2);                                           // 256 bytes
    SaveMacros({Events(30, 0x04), Events(38, 0x05)});  // 16 + 12 + 272 = 300 bytes
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), 12);
    EXPECT_EQ(FramesOf(kCmdWriteMacroImage), 0u);
    EXPECT_EQ(FramesOf(kCmdBeginConfig), 0u);
}

TEST_F(ImageUpload, NoListOrEmptyListSendsNothing) {
    // Neither a missing list nor an unparsable one is an error, and neither opens a configuration
    // transaction.
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    Write("macro.config", "{{{");
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(FramesOf(kCmdBeginConfig), 0u);
    // Each of the two calls still reads the information block once.
    EXPECT_EQ(FramesOf(kCmdReadInfo), 2u);
}

// "../x" is refused as an identifier and 3 is not an object. Both entries keep their places as
// empty macros, so the image holds three records.
TEST_F(ImageUpload, UnusableIdentifiersCountAsEmptyMacros) {
    Write("macro.config",
          R"({"MacroInfo":[{"Guid":"../x","MacroName":"a"},3,{"Guid":"ok","MacroName":"b"}]})");
    Write("ok.mac", R"({"Events":[{"Action":"down","Button":4,"Delay":0,"Type":10}]})");
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    const std::vector<PackedMacroRecord> expected{{}, {}, {{0, 0x8A, 4}}};
    EXPECT_EQ(Firmware().MacroImage(), expected);
}

// All 60 entries share the identifier "g" and read the same file. The string delay "7" becomes 7
// in every record.
TEST_F(ImageUpload, HandEditedListsBeyondFiftyStillPack) {
    std::string list = R"({"MacroInfo":[)";
    for (int i = 0; i < 60; ++i)
        list += std::string(i ? "," : "") + R"({"Guid":"g","MacroName":"m"})";
    Write("macro.config", list + "]}");
    Write("g.mac", R"({"Events":[{"Action":"down","Button":4,"Delay":"7","Type":10}]})");
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    const std::vector<PackedMacroRecord> expected(60, PackedMacroRecord{{7, 0x8A, 4}});
    EXPECT_EQ(Firmware().MacroImage(), expected);
}

// One injected fault. The name becomes the test name, and endConfigs is how many EndConfig frames
// must still reach the device.
struct UploadFault {
    std::string name;
    Fault fault;
    size_t endConfigs;  // EndConfig frames the device saw
};

class ImageUploadFaults : public ImageUpload, public testing::WithParamInterface<UploadFault> {};

// On every fault the upload reports kUploadFailed, macro.config stays byte-for-byte as it was, and
// a trace mentioning WriteMacros is emitted.
TEST_P(ImageUploadFaults, FailReadsAsFailureAndLeavesFilesAlone) {
    SaveMacros({Events(100, 0x04)});
    const std::string before = Read("macro.config");
    Firmware().InjectFault(GetParam().fault);
    TraceCapture traces;
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadFailed);
    EXPECT_EQ(FramesOf(kCmdEndConfig), GetParam().endConfigs);
    EXPECT_EQ(Read("macro.config"), before);
    EXPECT_GT(traces.Count("WriteMacros"), 0u);
}

// Faults after BeginConfig still see one EndConfig. A failed information read stops before the
// transaction starts, and an unplugged device receives nothing more.
INSTANTIATE_TEST_SUITE_P(
    Faults, ImageUploadFaults,
    testing::Values(
        UploadFault{"StatusFEAtChunk3", MakeFault(FaultKind::StatusFE, kCmdWriteMacroImage, 2), 1},
        UploadFault{"StatusFFOnBegin", MakeFault(FaultKind::StatusFF, kCmdBeginConfig), 1},
        UploadFault{"StatusFEOnEnd", MakeFault(FaultKind::StatusFE, kCmdEndConfig), 1},
        UploadFault{"InfoNotAnswered", MakeFault(FaultKind::StatusFF, kCmdReadInfo), 0},
        UploadFault{"UnplugMidImage", MakeFault(FaultKind::Unplug, kCmdWriteMacroImage, 3), 0}),
    [](const testing::TestParamInfo<UploadFault>& p) { return p.param.name; });

// RunPastTimeouts advances the manual clock while the upload waits. The elapsed ticks must equal
// exactly one wired timeout, so the missing reply is waited for only once.
TEST_F(ImageUpload, ImageNotAnsweredFailsAfterOneTimeOut) {
    SaveMacros({Events(20, 0x04)});
    Firmware().InjectFault(MakeFault(FaultKind::NoReply, kCmdWriteMacroImage, 1));
    const uint32_t start = m_clock.TickCount();
    EXPECT_EQ(
        test::RunPastTimeouts(m_clock, [&] { return WriteMacros(m_channel, m_info, Folder()); }),
        kUploadFailed);
    EXPECT_EQ(m_clock.TickCount() - start, kWiredTimeoutMs) << "one reply wait ran out, once";
    EXPECT_EQ(FramesOf(kCmdEndConfig), 0u) << "nothing more goes to a device that does not answer";
}

// With the link down, both uploads report done without reading the information block. After the
// link is back, the six link checks are one per earlier call plus the four of the new upload.
TEST_F(ImageUpload, WirelessLinkDownSendsNothing) {
    SaveMacros({Events(2, 0x04)});
    m_channel.SetWireless(true);
    Firmware().SetLinkUp(false);
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(WriteShootPatterns(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(FramesOf(kCmdReadInfo), 0u);
    Firmware().SetLinkUp(true);
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(FramesOf(kCmdLinkState), 6u);  // before info, begin, image, end
}

// The transaction was begun, so the failure before the image still closes it with EndConfig.
TEST_F(ImageUpload, WirelessLinkLostBeforeTheImageIsAFailure) {
    SaveMacros({Events(2, 0x04)});
    m_channel.SetWireless(true);
    // Link checks: before the information block, BeginConfig, then the image.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdLinkState, 2));
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadFailed);
    EXPECT_EQ(FramesOf(kCmdWriteMacroImage), 0u);
    EXPECT_EQ(FramesOf(kCmdEndConfig), 1u);  // the link is back for EndConfig
}

// A disconnected channel is not an error, and the firmware receives no frame of any kind.
TEST_F(ImageUpload, ClosedChannelSendsNothing) {
    SaveMacros({Events(2, 0x04)});
    m_channel.Disconnect();
    EXPECT_EQ(WriteMacros(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(WriteShootPatterns(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

// Four guns of 180 events give 16 + 8 + 4 * (4 + 720) = 2920 bytes. That is 52 full 56-byte chunks
// plus one partial chunk, so 53 frames.
TEST_F(ImageUpload, FourFullGunsAre2920BytesIn53Frames) {
    SaveGuns();
    EXPECT_EQ(WriteShootPatterns(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(FramesOf(kCmdWriteShootImage), 53u);
    // Bytes 2 and 3 of the image hold its length, low byte first.
    EXPECT_EQ(Firmware().ShootMemory()[2] | (Firmware().ShootMemory()[3] << 8), 2920);
    const std::vector<PackedMacroRecord> guns = Firmware().ShootImage();
    ASSERT_EQ(guns.size(), 4u);
    for (int gun = 0; gun < kGunCount; ++gun) {
        EXPECT_EQ(guns[gun], PackRecord(LoadGunEvents(Folder(), gun))) << gun;
    }
}

// Only gun 1 has a file. Its 5000 events are cut to kGunEvents and the original count is traced
// once, while the guns without files upload as empty records.
TEST_F(ImageUpload, LongGunsAreCutTo180EventsAndMissingGunsAreEmpty) {
    Json::Value root;
    // Indexing a null JsonCpp value turns it into an object and then an array, so no explicit
    // array setup is needed.
    for (int i = 0; i < 5000; ++i)
        root["Events"][i] = EventToJson({4, true, 1, 5}, DelayForm::Number);
    ASSERT_TRUE(StoreJsonFile(GunFilePath(Folder(), 1), root));
    TraceCapture traces;
    EXPECT_EQ(WriteShootPatterns(m_channel, m_info, Folder()), kUploadDone);
    EXPECT_EQ(traces.Count("gun 1: 5000 events"), 1u);
    const std::vector<PackedMacroRecord> guns = Firmware().ShootImage();
    ASSERT_EQ(guns.size(), 4u);
    EXPECT_TRUE(guns[0].empty());
    EXPECT_EQ(guns[1].size(), kGunEvents);
}

// A failure in the shoot image also reports kUploadFailed, and the transaction is still closed
// with one EndConfig.
TEST_F(ImageUpload, ShootImageFailureIsReported) {
    SaveGuns();
    Firmware().InjectFault(MakeFault(FaultKind::StatusFE, kCmdWriteShootImage, 10));
    EXPECT_EQ(WriteShootPatterns(m_channel, m_info, Folder()), kUploadFailed);
    EXPECT_EQ(FramesOf(kCmdEndConfig), 1u);
}

}  // namespace
}  // namespace warden
