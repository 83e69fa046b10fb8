/*
 * Drives the command channel against the emulated keyboard firmware that the fixture provides.
 * Each test calls m_channel and then inspects what the firmware recorded: its frames per command,
 * frame counts, stored tables, memory and light data. Transfers longer than one frame are checked
 * as lists of (length, offset) pairs read back from each frame; a frame's chunk holds at most 56
 * bytes. Faults injected into the firmware check the result codes, that a refused call sends
 * nothing, and that a command left unanswered marks the channel unresponsive until MarkAnswered or
 * a reconnect. Time-outs advance the fixture's clock through RunPastTimeouts, and several tests
 * check that light frames stay out of configuration transactions, including from a second thread.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <numeric>
#include <thread>

#include "ChannelFixture.h"
#include "platform/Trace.h"
#include "profiles/KeyCodeTables.h"
#include "support/ClockDriver.h"

namespace warden {
namespace {

using CommandChannel = ChannelFixture;

// Counts up from seed and wraps modulo 256 because the elements are uint8_t, so Pattern(3, 254) is
// {254, 255, 0}; the distinct bytes make a misplaced or repeated chunk show up as a mismatch.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

// The offset is little-endian across two bytes, so offset 280 (0x118) is stored as low byte 0x18
// and high byte 0x01.
std::vector<std::pair<int, int>> LengthsAndOffsets(const std::vector<Frame>& frames) {
    std::vector<std::pair<int, int>> out;
    for (const Frame& f : frames) {
        out.emplace_back(f[kFrameLengthByte],
                         f[kFrameOffsetLowByte] | (f[kFrameOffsetHighByte] << 8));
    }
    return out;
}

// The whole info reply arrives as one 33-byte chunk at offset 0. A bad-checksum count of zero
// shows that the channel sealed its own request.
TEST_F(CommandChannel, ReadInfoFitsOneFrame) {
    DeviceInfoBlock info;
    EXPECT_EQ(m_channel.ReadInfo(info), 1);
    const std::vector<Frame> frames = FramesOf(kCmdReadInfo);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(LengthsAndOffsets(frames), (std::vector<std::pair<int, int>>{{33, 0}}));
    EXPECT_EQ(info.KeyPositions(), 126);
    EXPECT_EQ(info.MacroUnits(), 32);
    EXPECT_EQ(Firmware().BadChecksumCount(), 0u);
}

TEST_F(CommandChannel, KeyTableAndLedMapOf104PositionsAreChunked) {
    // 312 bytes is three per key position for 104 positions. In 56-byte chunks, five full chunks
    // cover 280 bytes and the sixth carries the remaining 32.
    ASSERT_EQ(m_channel.SetTableSize(312), 1);
    std::vector<uint8_t> table(312);
    EXPECT_EQ(m_channel.ReadKeyTable(table), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdReadKeyTable)),
              (std::vector<std::pair<int, int>>{
                  {56, 0}, {56, 56}, {56, 112}, {56, 168}, {56, 224}, {32, 280}}));
    // Position 103's three bytes start at 103 * 3 = 309, so they are the last three bytes of the
    // table.
    EXPECT_EQ(KeyCode(table[309], table[310], table[311]), kStandardKeyCodes[103]);

    // The LED map has one byte per position: 104 = 56 + 48, which gives two chunks.
    std::vector<uint8_t> leds(104);
    EXPECT_EQ(m_channel.ReadLedMap(leds), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdReadLedMap)),
              (std::vector<std::pair<int, int>>{{56, 0}, {48, 56}}));
    EXPECT_EQ(leds[103], 103);

    // The write uses the same chunking, so its last chunk is again 32 bytes at 280. Only the first
    // 312 stored bytes are compared, since the firmware's table may be longer.
    const std::vector<uint8_t> written = Pattern(312, 1);
    EXPECT_EQ(m_channel.WriteKeyTable(written, 0), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdWriteKeyTable)).back(),
              (std::pair<int, int>{32, 280}));
    const std::vector<uint8_t> stored = Firmware().KeyTable();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), stored.begin()));
}

// A refused size returns 0 and keeps the size already set.
TEST_F(CommandChannel, SetTableSizeAcceptsUpTo512) {
    EXPECT_EQ(m_channel.SetTableSize(512), 1);
    EXPECT_EQ(m_channel.SetTableSize(513), 0);
    EXPECT_EQ(m_channel.TableSize(), 512);
}

// A memory frame's offset field holds the start address plus the chunk's position: 85 bytes at
// 0x80 go out as 56 bytes at 0x80 and then 29 bytes at 0xB8.
TEST_F(CommandChannel, MemoryFramesCarryAddressPlusOffset) {
    const std::vector<uint8_t> block = Pattern(85, 3);
    EXPECT_EQ(m_channel.WriteMemory(block, 0x80), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdWriteMemory)),
              (std::vector<std::pair<int, int>>{{56, 0x80}, {29, 0x80 + 56}}));
    std::vector<uint8_t> back(85);
    EXPECT_EQ(m_channel.ReadMemory(back, 0x80), 1);
    EXPECT_EQ(back, block);
}

TEST_F(CommandChannel, MismatchingEchoIsSkippedOnceThenAccepted) {
    ASSERT_EQ(m_channel.BeginConfig(), 1);
    // One stale reply naming another command is queued ahead of the real one. ReadInfo skips it
    // and still reads the real block.
    Firmware().InjectFault(MakeFault(FaultKind::EchoOther, kCmdReadInfo, 0, 1));
    DeviceInfoBlock info;
    EXPECT_EQ(m_channel.ReadInfo(info), 1);
    EXPECT_EQ(info.KeyPositions(), 126);

    // With two stale replies the channel skips only the first. It hands back the second, whose
    // command byte is kCmdReadInfo, not the status command that was sent.
    Firmware().InjectFault(MakeFault(FaultKind::EchoOther, kCmdReadStatus, 0, 2));
    Frame request = MakeFrame(kCmdReadStatus, 6, 0);
    // Exchange sends the caller's frame as it is, so the frame must be sealed first.
    // UnsealedRequestIsAnsweredWithStatusFF shows what an unsealed frame draws.
    SealFrame(request);
    Frame reply{};
    EXPECT_EQ(m_channel.Exchange(request, reply), 1);
    EXPECT_EQ(reply[kFrameCommandByte], kCmdReadInfo) << "the second stale reply is accepted";
    // The real answer still waits in the queue; the next command skips it.
    EXPECT_EQ(m_channel.EndConfig(), 1);
}

TEST_F(CommandChannel, StatusFEInThirdMacroChunkStopsAfterTwoChunks) {
    // The fault hits chunk 2, the third. With 56-byte chunks of 200 bytes, the first two chunks
    // (112 bytes) are stored, the third is answered with FE, and a fourth is never sent, so
    // memory[112] stays 0.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFE, kCmdWriteMacroImage, 2));
    const std::vector<uint8_t> image = Pattern(200, 10);
    EXPECT_EQ(m_channel.WriteMacroImage(image), kResultStatusFE);
    EXPECT_EQ(FramesOf(kCmdWriteMacroImage).size(), 3u);
    const std::vector<uint8_t> memory = Firmware().MacroMemory();
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 112, memory.begin()));
    EXPECT_EQ(memory[112], 0);
}

TEST_F(CommandChannel, StatusFFGivesMinus102) {
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdBeginConfig));
    EXPECT_EQ(m_channel.BeginConfig(), kResultStatusFF);
}

// One row of the IsLinkUp table: the link state the firmware reports, an optional fault on the
// link-state command, and the answer expected.
struct LinkCase {
    const char* name;
    bool linkUp;
    std::optional<FaultKind> fault;
    bool expected;
};

// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandChannelLink : public ChannelFixture, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(CommandChannelLink, IsLinkUp) {
    const LinkCase& c = GetParam();
    Firmware().SetLinkUp(c.linkUp);
    if (c.fault) Firmware().InjectFault(MakeFault(*c.fault, kCmdLinkState));
    EXPECT_EQ(m_channel.IsLinkUp(), c.expected);
}

// Both status faults turn a link the firmware reports as up into false. The lambda names each
// instantiated test after its row.
INSTANTIATE_TEST_SUITE_P(Cases, CommandChannelLink,
                         ::testing::Values(LinkCase{"Up", true, std::nullopt, true},
                                           LinkCase{"Down", false, std::nullopt, false},
                                           LinkCase{"StatusFF", true, FaultKind::StatusFF, false},
                                           LinkCase{"StatusFE", true, FaultKind::StatusFE, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CommandChannel, WriteKeyTableIndexOneSendsNothing) {
    const std::vector<uint8_t> table(512);
    // The index is checked before any frame is built, so the firmware counts no frame at all.
    EXPECT_EQ(m_channel.WriteKeyTable(table, 1), kResultBadTableIndex);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

TEST_F(CommandChannel, ClosedChannelAnswersZeroWithoutTraffic) {
    m_channel.Disconnect();
    // The sizes passed are ones the open channel accepts (378 bytes is a full light frame, 6 a
    // status read), so each zero here comes from the closed channel, not from a size check.
    std::vector<uint8_t> buffer(512);
    DeviceInfoBlock info;
    EXPECT_EQ(m_channel.BeginConfig(), 0);
    EXPECT_EQ(m_channel.EndConfig(), 0);
    EXPECT_EQ(m_channel.ReadInfo(info), 0);
    EXPECT_EQ(m_channel.ReadMemory(std::span(buffer).first(25), 0), 0);
    EXPECT_EQ(m_channel.WriteMemory(std::span(buffer).first(85), 0), 0);
    EXPECT_EQ(m_channel.ReadKeyTable(buffer), 0);
    EXPECT_EQ(m_channel.WriteKeyTable(buffer, 0), 0);
    EXPECT_EQ(m_channel.StreamLight(std::span(buffer).first(378)), 0);
    EXPECT_EQ(m_channel.WriteMacroImage(std::span(buffer).first(100)), 0);
    EXPECT_EQ(m_channel.WriteShootImage(std::span(buffer).first(100)), 0);
    EXPECT_EQ(m_channel.ReadStatus(std::span(buffer).first(6), 0), 0);
    EXPECT_EQ(m_channel.ReadLedMap(buffer), 0);
    EXPECT_FALSE(m_channel.IsLinkUp());
    EXPECT_EQ(Firmware().FrameCount(), 0u);
    // Checked last, after every refused call, so that any path that set the flag and returned
    // early would show here.
    EXPECT_FALSE(m_channel.IsBusy()) << "a refused exchange must not leave the busy flag set";
}

TEST_F(CommandChannel, UndersizedBuffersAreRefusedWithoutTraffic) {
    std::vector<uint8_t> small(100);
    // A 100-byte table is below the 312-byte table size in effect. Each call returns 0 before
    // sending, which the frame count below proves.
    EXPECT_EQ(m_channel.ReadKeyTable(small), 0);
    EXPECT_EQ(m_channel.WriteKeyTable(small, 0), 0);
    EXPECT_EQ(m_channel.ReadLedMap(std::span(small).first(50)), 0);
    EXPECT_EQ(m_channel.ReadStatus(std::span(small).first(57), 0), 0);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

TEST_F(CommandChannel, ChunkSizeStaysWithinAFrameAndShootImageIgnoresIt) {
    // SetChunkSize clamps to 1..56: 0 becomes 1 and 200 becomes 56.
    m_channel.SetChunkSize(0);
    EXPECT_EQ(m_channel.ChunkSize(), 1);
    m_channel.SetChunkSize(200);
    EXPECT_EQ(m_channel.ChunkSize(), 56);
    m_channel.SetChunkSize(20);
    // With a chunk size of 20, the 50 macro bytes go out as 20, 20 and 10.
    EXPECT_EQ(m_channel.WriteMacroImage(Pattern(50, 0)), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdWriteMacroImage)),
              (std::vector<std::pair<int, int>>{{20, 0}, {20, 20}, {10, 40}}));
    // The shoot image keeps 56-byte chunks whatever chunk size is set: 120 = 56 + 56 + 8.
    EXPECT_EQ(m_channel.WriteShootImage(Pattern(120, 0)), 1);
    EXPECT_EQ(LengthsAndOffsets(FramesOf(kCmdWriteShootImage)),
              (std::vector<std::pair<int, int>>{{56, 0}, {56, 56}, {8, 112}}));
}

TEST_F(CommandChannel, ReadStatusCopiesTheRequestedBytes) {
    // The six status bytes come back in the firmware's order, one to one.
    Firmware().SetStatus({1, 2, 3, 4, 5, 6});
    std::vector<uint8_t> status(6);
    EXPECT_EQ(m_channel.ReadStatus(status, 0), 1);
    EXPECT_EQ(status, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST_F(CommandChannel, ExchangeTracesRequestAndReply) {
    TraceCapture capture;
    EXPECT_EQ(m_channel.BeginConfig(), 1);
    const std::vector<std::string> entries = capture.Entries();
    // One exchange writes six trace entries. Entry 0 and entry 3 are fixed header lines, and entry
    // 1 starts with the request's leading bytes in hex.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0], "命令\n");
    EXPECT_EQ(entries[1].substr(0, 14), "04 01 00 01   ");
    EXPECT_EQ(entries[3], "返回\n");
}

TEST_F(CommandChannel, UnplugInTheMiddleOfATransfer) {
    // The unplug comes at the second WriteMemory chunk, so two frames are recorded and the
    // transfer gives kResultNoReply. The next command can no longer be written and gets
    // kResultWriteFailed.
    Firmware().InjectFault(MakeFault(FaultKind::Unplug, kCmdWriteMemory, 1));
    EXPECT_EQ(m_channel.WriteMemory(Pattern(85, 0), 0), kResultNoReply);
    EXPECT_EQ(FramesOf(kCmdWriteMemory).size(), 2u);
    EXPECT_EQ(m_channel.BeginConfig(), kResultWriteFailed);
}

TEST_F(CommandChannel, AnUnansweredCommandCostsOneTimeOutThenCommandsFailAtOnce) {
    TraceCapture capture;
    // The firmware answers BeginConfig only late. RunPastTimeouts moves the clock until the call
    // returns.
    Firmware().InjectFault(MakeFault(FaultKind::LateReply, kCmdBeginConfig));
    const uint32_t start = m_clock.TickCount();
    EXPECT_EQ(test::RunPastTimeouts(m_clock, [&] { return m_channel.BeginConfig(); }),
              kResultNoReply);
    // Exactly one wired time-out elapsed, so the channel waited once and did not read again.
    EXPECT_EQ(m_clock.TickCount() - start, kWiredTimeoutMs) << "no second read after a time-out";
    EXPECT_TRUE(m_channel.IsUnresponsive());
    EXPECT_TRUE(m_channel.InTransaction()) << "the device may have begun it";

    // Refused on this thread, without a frame and without waiting: a wait
    // would block for good, since nothing moves the clock here.
    const size_t frames = Firmware().FrameCount();
    DeviceInfoBlock info;
    // Each call is refused with kResultNoReply before sending, which covers reads, writes and
    // light streaming.
    EXPECT_EQ(m_channel.ReadInfo(info), kResultNoReply);
    EXPECT_EQ(m_channel.WriteMemory(Pattern(10, 0), 0), kResultNoReply);
    EXPECT_EQ(m_channel.StreamLight(Pattern(30, 0)), kResultNoReply);
    EXPECT_EQ(Firmware().FrameCount(), frames);
    EXPECT_EQ(capture.Count("no reply to command 01"), 1u) << "traced once";

    // It answered (on its notification interface): used again, and the late
    // reply is not taken for the next answer.
    EXPECT_TRUE(m_channel.MarkAnswered());
    EXPECT_FALSE(m_channel.MarkAnswered());
    // ReadInfo succeeds, so the late BeginConfig reply still queued was skipped rather than
    // returned as the info.
    EXPECT_EQ(m_channel.ReadInfo(info), 1);
    EXPECT_EQ(info.KeyPositions(), 126);
}

TEST_F(CommandChannel, TwoThreadsWaitingOnADeadDeviceShareOneTimeOut) {
    // The firmware never answers. BeginConfig on this thread and IsLinkUp on the second thread
    // both end after the same single time-out.
    Firmware().SetAnswering(false);
    const uint32_t start = m_clock.TickCount();
    int other = 99;
    const int own = test::RunPastTimeouts(m_clock, [&] {
        std::thread second([&] { other = m_channel.IsLinkUp() ? 1 : 0; });
        const int result = m_channel.BeginConfig();
        second.join();
        return result;
    });
    EXPECT_EQ(own, kResultNoReply);
    // IsLinkUp gives false without sending: the frame count of 1 shows that only the first request
    // reached the device.
    EXPECT_EQ(other, 0);
    EXPECT_EQ(m_clock.TickCount() - start, kWiredTimeoutMs);
    EXPECT_EQ(Firmware().FrameCount(), 1u) << "the second request never went out";
}

TEST_F(CommandChannel, OpeningAgainGivesAnUnresponsiveDeviceAFreshStart) {
    Firmware().SetAnswering(false);
    std::array<uint8_t, 6> status{};
    // A read that times out leaves the channel unresponsive.
    EXPECT_EQ(test::RunPastTimeouts(m_clock, [&] { return m_channel.ReadStatus(status, 0); }),
              kResultNoReply);
    ASSERT_TRUE(m_channel.IsUnresponsive());
    Firmware().SetAnswering(true);
    // Disconnecting and connecting again resets that state, so the first read afterwards is sent
    // and answered.
    m_channel.Disconnect();
    ASSERT_EQ(m_channel.Connect(m_device->CommandPath()), 1);
    EXPECT_FALSE(m_channel.IsUnresponsive());
    EXPECT_EQ(m_channel.ReadStatus(status, 0), 1);
}

TEST_F(CommandChannel, ADeviceThatLeftIsNotUnresponsive) {
    // An unplug makes the read fail at once, so no time-out passes and the channel is not marked
    // unresponsive.
    Firmware().InjectFault(MakeFault(FaultKind::Unplug, kCmdBeginConfig));
    EXPECT_EQ(m_channel.BeginConfig(), kResultNoReply);
    EXPECT_FALSE(m_channel.IsUnresponsive()) << "its read failed at once: nothing waited";
}

TEST_F(CommandChannel, UnsealedRequestIsAnsweredWithStatusFF) {
    // Exchange returns 1 because a reply did arrive. The failure shows only in the reply's status
    // byte and in the firmware's bad-checksum count.
    Frame request = MakeFrame(kCmdBeginConfig, 0, 0);  // checksum left 0
    Frame reply{};
    EXPECT_EQ(m_channel.Exchange(request, reply), 1);
    EXPECT_EQ(reply[kFrameStatusByte], kStatusFailFF);
    EXPECT_EQ(Firmware().BadChecksumCount(), 1u);
}

TEST_F(CommandChannel, LateReplyOfTheSameCommandIsNotTakenForTheNextAnswer) {
    // The memory holds Pattern(50, 1), so bytes 25..49 are 26..50, which is Pattern(25, 26).
    Firmware().WriteMemoryDirect(0, Pattern(50, 1));
    // The answer to an earlier one-byte read that gave up waiting arrives
    // only now, before the next read of the same command goes out.
    Frame late = MakeFrame(kCmdReadMemory, 1, 0);
    // 0xEE differs from every stored byte, so taking this late reply as data would be visible.
    late[kFramePayloadByte] = 0xEE;
    SealFrame(late);
    ASSERT_EQ(m_device->Interface().QueueInputReport(late), 1u);

    TraceCapture capture;
    std::vector<uint8_t> block(25);
    // The 25-byte read at offset 25 must discard the queued one-byte reply of the same command and
    // return the real bytes. The trace records the discard once.
    EXPECT_EQ(m_channel.ReadMemory(block, 25), 1);
    EXPECT_EQ(block, Pattern(25, 26));
    EXPECT_EQ(capture.Count("stale reply to command 05 discarded"), 1u);
    std::vector<uint8_t> first(1);
    // A second read at offset 0 gets the stored 1. It gets neither 0xEE nor an answer meant for
    // the previous request.
    EXPECT_EQ(m_channel.ReadMemory(first, 0), 1);
    EXPECT_EQ(first[0], 1) << "later answers must not lag one behind";
}

TEST_F(CommandChannel, ClosedChannelGivesZeroAlsoWhenNothingWouldBeSent) {
    m_channel.Disconnect();
    // Even calls that would send no frame (empty buffers) report 0 when the channel is closed.
    EXPECT_EQ(m_channel.WriteMacroImage({}), 0);
    EXPECT_EQ(m_channel.ReadMemory({}, 0), 0);
    EXPECT_EQ(m_channel.StreamLight({}), 0);
    // In wireless mode an open channel drops light and returns 1. A closed channel still returns
    // 0.
    m_channel.SetWireless(true);
    EXPECT_EQ(m_channel.StreamLight(Pattern(378, 0)), 0) << "dropped frames of a closed channel";
}

TEST_F(CommandChannel, TransferPastTheSixteenBitAddressSpaceSendsNothing) {
    // 0xFFE0 + 100 and 0xFFF0 + 40 both pass 0xFFFF, so both are refused with 0 before any frame
    // goes out.
    EXPECT_EQ(m_channel.WriteMemory(Pattern(100, 0), 0xFFE0), 0);
    std::vector<uint8_t> back(40);
    EXPECT_EQ(m_channel.ReadMemory(back, 0xFFF0), 0);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

TEST_F(CommandChannel, ReplyShorterThanAFrameIsNoReply) {
    // The command collection's usage, but input reports of 7 bytes after the
    // report id.
    const std::vector<uint8_t> descriptor = {
        0x06, 0x1C, 0xFF, 0x09, 0x92, 0xA1, 0x01, 0x85, 0x04, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
        0x08, 0x95, 0x07, 0x09, 0x01, 0x81, 0x02, 0x95, 0x3F, 0x09, 0x01, 0x91, 0x02, 0xC0};
    // A fresh firmware, separate from the fixture's, answers each output report by queuing its
    // reply reports on the new interface.
    auto firmware = std::make_shared<CEmulatedFirmware>(KeyboardFirmware());
    EmulatedHidInterfaceConfig config;
    config.interfaceNumber = 1;
    config.reportDescriptor = descriptor;
    config.onOutputReport = [firmware](EmulatedHidInterface& target,
                                       std::span<const uint8_t> report, EmulatedOutputPath) {
        for (const Frame& reply : firmware->HandleFrame(report).reports) {
            target.QueueInputReport(reply);
        }
        return true;
    };
    const std::shared_ptr<EmulatedHidInterface> iface = m_backend->Plug(config);
    ASSERT_NE(iface, nullptr);
    CCommandChannel channel;
    // A second channel is connected to the new interface's first path, independent of m_channel.
    ASSERT_EQ(channel.Connect(iface->Paths().front()), 1);

    DeviceInfoBlock info;
    // Every request reaches the firmware (three frames counted), yet each call reports
    // kResultNoReply, including light streaming.
    EXPECT_EQ(channel.ReadInfo(info), kResultNoReply);
    EXPECT_EQ(channel.BeginConfig(), kResultNoReply);
    EXPECT_EQ(channel.StreamLight(Pattern(30, 0)), kResultNoReply);
    EXPECT_EQ(firmware->FrameCount(), 3u);
}

TEST_F(CommandChannel, StreamLightSendsChunksAndStoresThem) {
    // 378 bytes in 56-byte chunks are six full chunks plus 42 bytes: seven frames. The firmware
    // assembles them into one light frame equal to the input.
    const std::vector<uint8_t> colours = Pattern(378, 0);
    EXPECT_EQ(m_channel.StreamLight(colours), 1);
    EXPECT_EQ(FramesOf(kCmdStreamLight).size(), 7u);
    const std::vector<uint8_t> stored = Firmware().LightBuffer();
    EXPECT_TRUE(std::equal(colours.begin(), colours.end(), stored.begin()));
    EXPECT_EQ(Firmware().LightFrameCount(), 1u);
    EXPECT_EQ(Firmware().LastLightFrame(), colours);
}

TEST_F(CommandChannel, StreamLightPastTheFrameIsRefused) {
    // The keyboard's frame holds 126 LEDs: 378 bytes.
    EXPECT_EQ(m_channel.StreamLight(Pattern(379, 0)), kResultStatusFF);
    EXPECT_EQ(Firmware().LightFrameCount(), 0u);
}

TEST_F(CommandChannel, StreamLightDropsSilentlyInWirelessMode) {
    // In wireless mode StreamLight returns 1 and sends nothing. It does not write the per-chunk
    // drop trace that StreamLightDropsWhileAnotherThreadExchanges counts.
    m_channel.SetWireless(true);
    TraceCapture capture;
    EXPECT_EQ(m_channel.StreamLight(Pattern(378, 0)), 1);
    EXPECT_EQ(capture.Count("放弃灯光数据"), 0u);
    EXPECT_EQ(Firmware().FrameCount(), 0u);
}

TEST_F(CommandChannel, LightFramesStayOutOfATransactionAndItsPause) {
    EXPECT_FALSE(m_channel.InTransaction());
    ASSERT_EQ(m_channel.BeginConfig(), 1);
    EXPECT_TRUE(m_channel.InTransaction());
    size_t dropped = 0;
    // 168 bytes are three 56-byte chunks. Inside a transaction all three are dropped, the call
    // still returns 1, and the count goes to dropped.
    EXPECT_EQ(m_channel.StreamLight(Pattern(168, 0), &dropped), 1);
    EXPECT_EQ(dropped, 3u) << "the caller sends the frame again after the transaction";
    ASSERT_EQ(m_channel.EndConfig(), 1);
    EXPECT_FALSE(m_channel.InTransaction());
    // After EndConfig the same three chunks go out, which makes the three frames counted below.
    EXPECT_EQ(m_channel.StreamLight(Pattern(168, 0), &dropped), 1);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(FramesOf(kCmdStreamLight).size(), 3u);
    EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
}

TEST_F(CommandChannel, ARefusedBeginConfigOpensNoTransaction) {
    // A BeginConfig answered with FF does not count as an open transaction.
    Firmware().InjectFault(MakeFault(FaultKind::StatusFF, kCmdBeginConfig));
    EXPECT_EQ(m_channel.BeginConfig(), kResultStatusFF);
    EXPECT_FALSE(m_channel.InTransaction());
}

// The device took BeginConfig and the write, then stopped answering: its
// EndConfig never went out, so it is still in configuration mode when it
// answers again. Light waits until an EndConfig reached it.
TEST_F(CommandChannel, ATransactionCutShortBySilenceHoldsLightBackUntilTheNextOneEnded) {
    // WriteMemory is never answered. After its time-out the channel is unresponsive, so EndConfig
    // is refused without being sent.
    Firmware().InjectFault(MakeFault(FaultKind::NoReply, kCmdWriteMemory));
    ASSERT_EQ(m_channel.BeginConfig(), 1);
    EXPECT_EQ(
        test::RunPastTimeouts(m_clock, [&] { return m_channel.WriteMemory(Pattern(20, 0), 0); }),
        kResultNoReply);
    EXPECT_EQ(m_channel.EndConfig(), kResultNoReply);
    ASSERT_TRUE(Firmware().InConfig());

    // Once the channel is usable again, it still counts the transaction as open, because no
    // EndConfig reached the device.
    ASSERT_TRUE(m_channel.MarkAnswered());
    EXPECT_TRUE(m_channel.InTransaction());
    size_t dropped = 0;
    // Light is held back while the device may still be configuring: all three chunks are dropped
    // and none is sent.
    EXPECT_EQ(m_channel.StreamLight(Pattern(168, 0), &dropped), 1);
    EXPECT_EQ(dropped, 3u) << "sent again once the device left configuration mode";
    EXPECT_EQ(FramesOf(kCmdStreamLight).size(), 0u);

    // Only a complete BeginConfig and EndConfig pair closes the transaction and lets light
    // through.
    ASSERT_EQ(m_channel.BeginConfig(), 1);
    ASSERT_EQ(m_channel.EndConfig(), 1);
    EXPECT_FALSE(m_channel.InTransaction());
    EXPECT_EQ(m_channel.StreamLight(Pattern(168, 0), &dropped), 1);
    EXPECT_EQ(dropped, 0u);
    EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
}

TEST_F(CommandChannel, BeginConfigRefusedToASilentChannelOpensNoTransaction) {
    Firmware().SetAnswering(false);
    std::array<uint8_t, 6> status{};
    // The time-out leaves the channel unresponsive, so BeginConfig is refused unsent and opens
    // nothing.
    ASSERT_EQ(test::RunPastTimeouts(m_clock, [&] { return m_channel.ReadStatus(status, 0); }),
              kResultNoReply);
    EXPECT_EQ(m_channel.BeginConfig(), kResultNoReply) << "nothing sent";
    EXPECT_EQ(m_channel.EndConfig(), kResultNoReply);
    EXPECT_FALSE(m_channel.InTransaction());
}

TEST_F(CommandChannel, NoLightFrameLandsInsideTransactionsRunBesideAStream) {
    std::atomic<bool> done{false};
    std::atomic<int> attempts{0};
    // This thread streams full light frames until done is set, counting every attempt, sent or
    // dropped.
    std::thread lighting([&] {
        while (!done.load()) {
            m_channel.StreamLight(Pattern(378, 0));
            attempts.fetch_add(1);
        }
    });
    while (Firmware().FrameCountOf(kCmdStreamLight) == 0) std::this_thread::yield();
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(m_channel.BeginConfig(), 1);
        // The stream gets its chance inside every transaction.
        const int before = attempts.load();
        while (attempts.load() < before + 2) std::this_thread::yield();
        ASSERT_EQ(m_channel.WriteMemory(Pattern(85, static_cast<uint8_t>(i)), 0), 1);
        ASSERT_EQ(m_channel.EndConfig(), 1);
    }
    done.store(true);
    lighting.join();
    // All 100 transactions reached the firmware, and no light frame arrived while one was open.
    EXPECT_EQ(Firmware().ConfigTransactions(), 100u);
    EXPECT_EQ(Firmware().LightFramesInConfig(), 0u);
}

TEST_F(CommandChannel, StreamLightDropsWhileAnotherThreadExchanges) {
    // The device leaves one key table chunk unanswered, so that exchange
    // stays busy until it is aborted below.
    Firmware().InjectFault(MakeFault(FaultKind::NoReply, kCmdWriteKeyTable));
    std::vector<uint8_t> table(512);
    int keyResult = 99;
    // The writer thread blocks on the unanswered key-table chunk and keeps the channel busy. The
    // yield loop waits for that state.
    std::thread writer([&] { keyResult = m_channel.WriteKeyTable(table, 0); });
    while (!m_channel.IsBusy()) std::this_thread::yield();

    TraceCapture capture;
    size_t dropped = 0;
    // While another exchange is running, all three light chunks are dropped with one trace each.
    // The call still returns 1 and reports them through dropped.
    EXPECT_EQ(m_channel.StreamLight(Pattern(168, 0), &dropped), 1);
    EXPECT_EQ(capture.Count("放弃灯光数据"), 3u);
    EXPECT_EQ(dropped, 3u) << "the caller learns the frame is incomplete";
    EXPECT_TRUE(FramesOf(kCmdStreamLight).empty());

    // Closing cuts the waiting read short and fails the re-read at once.
    m_channel.Disconnect();
    writer.join();
    // Closed while waiting for the reply, or before its request was out.
    EXPECT_TRUE(keyResult == kResultNoReply || keyResult == kResultWriteFailed) << keyResult;
    // The aborted exchange releases the busy flag.
    EXPECT_FALSE(m_channel.IsBusy());
}

}  // namespace
}  // namespace warden
