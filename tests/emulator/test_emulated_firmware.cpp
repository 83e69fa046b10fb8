/*
 * Drives CEmulatedFirmware one frame at a time, as a host would, and checks each reply: echoed
 * headers with valid checksums, status bytes for bad checksums and out-of-range access, the
 * memory, key table and image stores, link and status reads, counting of configuration
 * transactions, the bounded frame log, and injected faults. Request builds a frame by filling the
 * header and payload and then sealing the checksum. OnlyReply expects exactly one report back.
 * Every test builds its own firmware from a profile factory, so no state carries over between
 * tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "emulator/CEmulatedFirmware.h"
#include "profiles/KeyCodeTables.h"

namespace warden {
namespace {

// The payload is copied in before SealFrame because the checksum has to cover it. The length
// argument is stored as given and need not match the payload's size, so the read requests send a
// length with no payload at all.
Frame Request(uint8_t command, uint8_t length, uint16_t offset, std::vector<uint8_t> payload = {}) {
    Frame frame = MakeFrame(command, length, offset);
    std::copy(payload.begin(), payload.end(), frame.begin() + kFramePayloadByte);
    SealFrame(frame);
    return frame;
}

// Records a test failure when the firmware answers with zero reports or with several. If there is
// no report it returns an empty Frame, so it never reads front() of an empty vector.
Frame OnlyReply(CEmulatedFirmware& firmware, const Frame& request) {
    FirmwareResponse response = firmware.HandleFrame(request);
    EXPECT_EQ(response.reports.size(), 1u);
    return response.reports.empty() ? Frame{} : response.reports.front();
}

TEST(EmulatedFirmware, RepliesEchoHeaderWithValidChecksum) {
    CEmulatedFirmware firmware(MouseFirmware());
    const Frame reply = OnlyReply(firmware, Request(kCmdReadInfo, 33, 0));
    EXPECT_EQ(reply[kFrameReportIdByte], kCommandReportId);
    EXPECT_EQ(reply[kFrameCommandByte], kCmdReadInfo);
    EXPECT_EQ(reply[kFrameLengthByte], 33);
    EXPECT_EQ(reply[kFrameStatusByte], 0);
    EXPECT_TRUE(HasValidChecksum(reply));
    EXPECT_EQ(reply[kFramePayloadByte + DeviceInfoBlock::kKeyPositionsByte], 16);
    EXPECT_EQ(reply[kFramePayloadByte + DeviceInfoBlock::kMacroUnitsByte], 32);
    EXPECT_EQ(reply[kFramePayloadByte + DeviceInfoBlock::kDpiStepByte], 100);
    EXPECT_EQ(reply[kFramePayloadByte + DeviceInfoBlock::kLowestDpiByte], 200);
}

// Flipping one bit of the low checksum byte makes the frame invalid. The firmware answers with
// status FF and does not apply the write, so memory at 0x100 stays zero, yet it still counts the
// frame.
TEST(EmulatedFirmware, BadChecksumIsAnsweredWithFFAndCounted) {
    CEmulatedFirmware firmware(MouseFirmware());
    Frame request = Request(kCmdWriteMemory, 2, 0x100, {7, 8});
    request[kFrameChecksumLowByte] ^= 1;
    const Frame reply = OnlyReply(firmware, request);
    EXPECT_EQ(reply[kFrameStatusByte], kStatusFailFF);
    EXPECT_EQ(firmware.BadChecksumCount(), 1u);
    EXPECT_EQ(firmware.Memory(0x100, 2), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(firmware.FrameCount(), 1u);
}

// A 17-byte report and a full frame with report id 5 are both counted as rejected and not as
// frames. So FrameCount only covers reports with the right shape and id.
TEST(EmulatedFirmware, ReportsOfWrongShapeAreRejectedUnanswered) {
    CEmulatedFirmware firmware(MouseFirmware());
    std::vector<uint8_t> shortReport(17, 0);
    shortReport[0] = 0xFF;
    EXPECT_TRUE(firmware.HandleFrame(shortReport).reports.empty());
    Frame wrongId = Request(kCmdBeginConfig, 0, 0);
    wrongId[0] = 5;
    EXPECT_TRUE(firmware.HandleFrame(wrongId).reports.empty());
    EXPECT_EQ(firmware.RejectedReportCount(), 2u);
    EXPECT_EQ(firmware.FrameCount(), 0u);
}

TEST(EmulatedFirmware, MemoryWritesAndReadsBack) {
    CEmulatedFirmware firmware(MouseFirmware());
    OnlyReply(firmware, Request(kCmdWriteMemory, 3, 0x80, {1, 2, 3}));
    const Frame reply = OnlyReply(firmware, Request(kCmdReadMemory, 3, 0x80));
    EXPECT_EQ(reply[kFramePayloadByte], 1);
    EXPECT_EQ(reply[kFramePayloadByte + 2], 3);
    // Byte +3 was not written and reads 0, so the read returns only the three written bytes and
    // the memory beyond them starts out zeroed.
    EXPECT_EQ(reply[kFramePayloadByte + 3], 0);
}

// Describes one request that must fail. The command, length and offset go into the frame, and
// status is the reply byte the test expects back.
struct OutOfRangeCase {
    uint8_t command;
    uint8_t length;
    uint16_t offset;
    uint8_t status;
};

// Builds a name gtest can use for the test, with the command in hex and the length and offset in
// decimal. For example, the unknown command gives Command55_Length0_Offset0. The 48-byte buffer
// holds the longest form, which has a 3-digit length and a 5-digit offset.
std::string CaseName(const OutOfRangeCase& c) {
    char name[48];
    std::snprintf(name, sizeof name, "Command%02X_Length%u_Offset%u", c.command, c.length,
                  c.offset);
    return name;
}
// Lets gtest print a failing parameter under the same name instead of as raw bytes.
void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
    *os << CaseName(c);
}

class EmulatedFirmwareRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(EmulatedFirmwareRange, OutOfRangeAccessFails) {
    CEmulatedFirmware firmware(MouseFirmware());  // 4 KiB memory, 4 KiB macros
    const OutOfRangeCase& c = GetParam();
    EXPECT_EQ(OnlyReply(firmware, Request(c.command, c.length, c.offset))[kFrameStatusByte],
              c.status);
}

// The cases are checked against the 4 KiB stores. Reading 8 bytes at 4092 would end at 4100.
// Writing 56 bytes at 4090 ends at 4146, past the end, and the two image commands answer FE rather
// than FF. A status read of 7 bytes fails, while 6 bytes succeeds in the status test. A length of
// 57 exceeds the payload, and 0x55 is an unknown command.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmulatedFirmwareRange,
    ::testing::Values(OutOfRangeCase{kCmdReadMemory, 8, 4092, kStatusFailFF},
                      OutOfRangeCase{kCmdReadInfo, 8, 30, kStatusFailFF},
                      OutOfRangeCase{kCmdWriteKeyTable, 8, 510, kStatusFailFF},
                      OutOfRangeCase{kCmdReadStatus, 7, 0, kStatusFailFF},
                      OutOfRangeCase{kCmdReadMemory, 57, 0, kStatusFailFF},
                      OutOfRangeCase{kCmdWriteMacroImage, 56, 4090, kStatusFailFE},
                      OutOfRangeCase{kCmdWriteShootImage, 56, 4090, kStatusFailFE},
                      OutOfRangeCase{0x55, 0, 0, kStatusFailFF}),
    [](const ::testing::TestParamInfo<OutOfRangeCase>& p) { return CaseName(p.param); });

// Each key takes three bytes, so key k sits at bytes 3k through 3k+2. The mouse table starts with
// each factory key's code, in order.
TEST(EmulatedFirmware, MouseKeyTableHoldsTheTenFactoryCodes) {
    CEmulatedFirmware firmware(MouseFirmware());
    const std::vector<uint8_t> table = firmware.KeyTable();
    for (size_t key = 0; key < kMouseFactoryKeys.size(); ++key) {
        const KeyCode& code = kMouseFactoryKeys[key].factoryCode;
        EXPECT_EQ(KeyCode(table[3 * key], table[3 * key + 1], table[3 * key + 2]), code) << key;
    }
}

// The three configured codes (5, 0, 125) fill the first three slots. The fourth slot holds
// standard code 3, and the keyboard's info block counts 126 key positions.
TEST(EmulatedFirmware, KeyboardKeyTableFollowsTheConfiguredOrder) {
    CEmulatedFirmware firmware(KeyboardFirmware({5, 0, 125}));
    const std::vector<uint8_t> table = firmware.KeyTable();
    EXPECT_EQ(KeyCode(table[0], table[1], table[2]), kStandardKeyCodes[5]);
    EXPECT_EQ(KeyCode(table[3], table[4], table[5]), kStandardKeyCodes[0]);
    EXPECT_EQ(KeyCode(table[6], table[7], table[8]), kStandardKeyCodes[125]);
    EXPECT_EQ(KeyCode(table[9], table[10], table[11]), kStandardKeyCodes[3]);
    EXPECT_EQ(firmware.InfoBlock().KeyPositions(), 126);
}

// The link-state payload is FF while the link is up and 00 after SetLinkUp(false). The status
// payload begins with a battery level of 80, both on the pad and on the mouse.
TEST(EmulatedFirmware, LinkStateAndStatusAreReported) {
    CEmulatedFirmware firmware(MousePadFirmware());
    EXPECT_EQ(OnlyReply(firmware, Request(kCmdLinkState, 0, 0))[kFramePayloadByte], 0xFF);
    firmware.SetLinkUp(false);
    EXPECT_EQ(OnlyReply(firmware, Request(kCmdLinkState, 0, 0))[kFramePayloadByte], 0x00);
    const Frame status = OnlyReply(firmware, Request(kCmdReadStatus, 6, 0));
    EXPECT_EQ(status[kFramePayloadByte], 80) << "battery level first";
    EXPECT_EQ(status[kFramePayloadByte + 1], 1) << "charging";
    EXPECT_EQ(status[kFramePayloadByte + 5], 1) << "phone kind";
    CEmulatedFirmware mouseFirmware(MouseFirmware());
    const Frame mouse = OnlyReply(mouseFirmware, Request(kCmdReadStatus, 6, 0));
    EXPECT_EQ(mouse[kFramePayloadByte], 80);
}

// A written assignment changes the live key table. Reading the key table through a frame still
// answers the factory codes, which FactoryKeyTable keeps apart.
TEST(EmulatedFirmware, KeyTableReadsGiveTheFactoryCodesAfterAnAssignment) {
    CEmulatedFirmware firmware(MouseFirmware());
    OnlyReply(firmware, Request(kCmdWriteKeyTable, 3, 0, {0x70, 0, 0}));
    EXPECT_EQ(firmware.KeyTable()[0], 0x70);
    const Frame read = OnlyReply(firmware, Request(kCmdReadKeyTable, 3, 0));
    EXPECT_EQ(
        KeyCode(read[kFramePayloadByte], read[kFramePayloadByte + 1], read[kFramePayloadByte + 2]),
        kMouseFactoryKeys[0].factoryCode);
    EXPECT_EQ(firmware.FactoryKeyTable()[0], kMouseFactoryKeys[0].factoryCode.kind);
}

TEST(EmulatedFirmware, EndConfigObserverSeesTheFinishedTransaction) {
    CEmulatedFirmware firmware(MouseFirmware());
    std::vector<size_t> seen;
    // The observer reads the counter from inside its callback, so it sees the count of finished
    // transactions at the moment it fires.
    firmware.SetEndConfigObserver([&] { seen.push_back(firmware.ConfigTransactions()); });
    OnlyReply(firmware, Request(kCmdEndConfig, 0, 0));
    // An EndConfig with no open transaction neither calls the observer nor counts. After a
    // Begin/End pair the observer sees 1, so it runs after the count has gone up.
    EXPECT_TRUE(seen.empty()) << "no transaction was open";
    OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));
    OnlyReply(firmware, Request(kCmdEndConfig, 0, 0));
    EXPECT_EQ(seen, std::vector<size_t>{1});
}

TEST(EmulatedFirmware, ConfigTransactionsAreCounted) {
    CEmulatedFirmware firmware(HeadsetFirmware());
    OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));
    EXPECT_TRUE(firmware.InConfig());
    OnlyReply(firmware, Request(kCmdEndConfig, 0, 0));
    // A second EndConfig leaves the count at 1, just as an unmatched one does.
    OnlyReply(firmware, Request(kCmdEndConfig, 0, 0));
    EXPECT_FALSE(firmware.InConfig());
    EXPECT_EQ(firmware.ConfigTransactions(), 1u);
}

TEST(EmulatedFirmware, LightFramesInsideATransactionAreCounted) {
    CEmulatedFirmware firmware(KeyboardFirmware());
    OnlyReply(firmware, Request(kCmdStreamLight, 3, 0, {1, 2, 3}));
    OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));
    OnlyReply(firmware, Request(kCmdStreamLight, 3, 0, {1, 2, 3}));
    OnlyReply(firmware, Request(kCmdStreamLight, 3, 3, {1, 2, 3}));
    OnlyReply(firmware, Request(kCmdEndConfig, 0, 0));
    OnlyReply(firmware, Request(kCmdStreamLight, 3, 0, {1, 2, 3}));
    // Only the two light frames sent between Begin and End are counted. The frames before and
    // after are still answered, because OnlyReply needs exactly one reply each time.
    EXPECT_EQ(firmware.LightFramesInConfig(), 2u);
}

// Sends kCapacity + 10 frames, alternating status reads and link-state reads. The offset field
// carries each frame's index, so frames can still be told apart after the log drops the oldest
// ten.
TEST(EmulatedFirmware, TheFrameLogKeepsTheRecentFramesAndCountsThemAll) {
    CEmulatedFirmware firmware(MouseFirmware());
    const size_t total = CFrameLog::kCapacity + 10;
    for (size_t i = 0; i < total; ++i) {
        const uint8_t command = i % 2 == 0 ? kCmdReadStatus : kCmdLinkState;
        firmware.HandleFrame(Request(command, 0, static_cast<uint16_t>(i)));
    }
    EXPECT_EQ(firmware.FrameCount(), total);
    EXPECT_EQ(firmware.FrameCountOf(kCmdReadStatus), total / 2);
    const std::vector<Frame> kept = firmware.ReceivedFrames();
    ASSERT_EQ(kept.size(), CFrameLog::kCapacity);
    EXPECT_EQ(kept.front()[kFrameOffsetLowByte], 10) << "the oldest ten are gone";
    // FramesSince takes an absolute frame number and returns only the frames still held. That is
    // why FramesSince(0) gives exactly kCapacity frames.
    const std::vector<Frame> last = firmware.FramesSince(total - 2);
    ASSERT_EQ(last.size(), 2u);
    // The cast is needed because the low offset byte holds only the low 8 bits of the index.
    EXPECT_EQ(last[1][kFrameOffsetLowByte], static_cast<uint8_t>(total - 1));
    EXPECT_EQ(firmware.FramesSince(0).size(), CFrameLog::kCapacity) << "only what is kept";
}

// While the device is not answering, frames are counted but are neither replied to nor applied.
// Turning answering back on resumes normal handling.
TEST(EmulatedFirmware, ADeviceThatStopsAnsweringTakesFramesUntilToldOtherwise) {
    CEmulatedFirmware firmware(MouseFirmware());
    firmware.SetAnswering(false);
    EXPECT_TRUE(firmware.HandleFrame(Request(kCmdWriteMemory, 1, 0x200, {5})).reports.empty());
    EXPECT_EQ(firmware.Memory(0x200, 1)[0], 0) << "a hung device carries nothing out";
    EXPECT_EQ(firmware.FrameCount(), 1u);
    firmware.SetAnswering(true);
    OnlyReply(firmware, Request(kCmdWriteMemory, 1, 0x200, {5}));
    EXPECT_EQ(firmware.Memory(0x200, 1)[0], 5);
}

// The fault is armed for WriteMacroImage with 2, and BeginConfig frames do not advance it. Trace:
// the loop sends WriteMacroImage frames 0 and 1 and both succeed. Frame 2 gets FE and its byte at
// macro offset 1 stays 0. Frame 3 succeeds again, so the fault fires only once.
TEST(EmulatedFirmware, StatusFaultFiresOnTheChosenFrameOfACommandOnly) {
    CEmulatedFirmware firmware(MouseFirmware());
    firmware.InjectFault(MakeFault(FaultKind::StatusFE, kCmdWriteMacroImage, 2));
    for (int chunk = 0; chunk < 2; ++chunk) {
        OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));  // not counted
        EXPECT_EQ(OnlyReply(firmware, Request(kCmdWriteMacroImage, 1, 0, {9}))[kFrameStatusByte],
                  0);
    }
    EXPECT_EQ(OnlyReply(firmware, Request(kCmdWriteMacroImage, 1, 1, {9}))[kFrameStatusByte],
              kStatusFailFE);
    EXPECT_EQ(firmware.MacroMemory()[1], 0) << "a refused frame is not applied";
    EXPECT_EQ(OnlyReply(firmware, Request(kCmdWriteMacroImage, 1, 1, {9}))[kFrameStatusByte], 0);
}

// A NoReply fault drops one answer. A LateReply fault holds back the ReadInfo reply and releases
// it ahead of the next frame's own reply, so the EndConfig response carries two reports with the
// stale one first.
TEST(EmulatedFirmware, NoReplyAndLateReply) {
    CEmulatedFirmware firmware(MouseFirmware());
    firmware.InjectFault(MakeFault(FaultKind::NoReply));
    EXPECT_TRUE(firmware.HandleFrame(Request(kCmdBeginConfig, 0, 0)).reports.empty());

    firmware.InjectFault(MakeFault(FaultKind::LateReply));
    EXPECT_TRUE(firmware.HandleFrame(Request(kCmdReadInfo, 33, 0)).reports.empty());
    const FirmwareResponse next = firmware.HandleFrame(Request(kCmdEndConfig, 0, 0));
    ASSERT_EQ(next.reports.size(), 2u);
    EXPECT_EQ(next.reports[0][kFrameCommandByte], kCmdReadInfo);
    EXPECT_EQ(next.reports[1][kFrameCommandByte], kCmdEndConfig);
}

// With these arguments, the EchoOther fault puts two copies of the previous reply (BeginConfig) in
// front of the real ReadInfo answer. Each copy still has a valid checksum.
TEST(EmulatedFirmware, EchoOtherPrecedesTheAnswerWithStaleReplies) {
    CEmulatedFirmware firmware(MouseFirmware());
    OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));
    firmware.InjectFault(MakeFault(FaultKind::EchoOther, std::nullopt, 0, 2));
    const FirmwareResponse response = firmware.HandleFrame(Request(kCmdReadInfo, 33, 0));
    ASSERT_EQ(response.reports.size(), 3u);
    EXPECT_EQ(response.reports[0][kFrameCommandByte], kCmdBeginConfig);
    EXPECT_EQ(response.reports[1][kFrameCommandByte], kCmdBeginConfig);
    EXPECT_TRUE(HasValidChecksum(response.reports[1]));
    EXPECT_EQ(response.reports[2][kFrameCommandByte], kCmdReadInfo);
}

// The Unplug fault is armed for WriteMemory with 1. The first write (index 0) goes through. The
// second write sets unplug, gets no reports, and is not applied.
TEST(EmulatedFirmware, UnplugFaultLeavesTheFrameUnanswered) {
    CEmulatedFirmware firmware(MouseFirmware());
    firmware.InjectFault(MakeFault(FaultKind::Unplug, kCmdWriteMemory, 1));
    EXPECT_FALSE(firmware.HandleFrame(Request(kCmdWriteMemory, 1, 0x200, {1})).unplug);
    const FirmwareResponse response = firmware.HandleFrame(Request(kCmdWriteMemory, 1, 0x201, {1}));
    EXPECT_TRUE(response.unplug);
    EXPECT_TRUE(response.reports.empty());
    EXPECT_EQ(firmware.Memory(0x201, 1)[0], 0);
}

TEST(EmulatedFirmware, StoresShootImageAndDirectMemoryAndForgetsClearedFaults) {
    CEmulatedFirmware firmware(MouseFirmware());
    // A 2-byte shoot write at offset 56 puts 0xAA at byte 56 and 0x55 at byte 57.
    OnlyReply(firmware, Request(kCmdWriteShootImage, 2, 56, {0xAA, 0x55}));
    EXPECT_EQ(firmware.ShootMemory()[57], 0x55);
    const uint8_t block[] = {3, 4};
    // WriteMemoryDirect skips frames entirely, yet a framed read sees the bytes it stored.
    firmware.WriteMemoryDirect(0, block);
    EXPECT_EQ(OnlyReply(firmware, Request(kCmdReadMemory, 1, 0))[kFramePayloadByte], 3);
    firmware.InjectFault(MakeFault(FaultKind::NoReply));
    firmware.ClearFaults();
    // ClearFaults removed the pending NoReply, so BeginConfig gets its one reply and OnlyReply's
    // check passes.
    OnlyReply(firmware, Request(kCmdBeginConfig, 0, 0));
}

}  // namespace
}  // namespace warden
