// The ALSA backend's search for the headset's cards in /proc/asound.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/AlsaAudioConfBackend.h"
#include "platform/audio/AlsaCardScan.h"
#include "platform/audio/AsoundTree.h"

namespace warden {
namespace {

// The pair that the usbid text "0d8c:0014" parses to, used both as the wanted id and as the
// expected parse result.
constexpr std::pair<uint16_t, uint16_t> kHeadset{0x0d8c, 0x0014};

// The id source returns only kHeadset on every call.
AlsaIdSource HeadsetIds() {
    return [] { return AlsaUsbIds{kHeadset}; };
}

// Collects the records of one flow by index, from 0 up to the backend's count.
std::vector<AudioDeviceRecord> Records(AlsaAudioConfBackend& backend, uint32_t flow) {
    std::vector<AudioDeviceRecord> records;
    for (uint32_t i = 0; i < backend.GetDeviceCount(flow); ++i)
        records.push_back(backend.GetDeviceById(flow, i));
    return records;
}

struct UsbIdCase {
    const char* name;
    const char* text;
    bool valid;
};

class AsoundUsbId : public testing::TestWithParam<UsbIdCase> {};

TEST_P(AsoundUsbId, ParsesOnlyFourHexDigitsEachSide) {
    const auto parsed = ParseAsoundUsbId(GetParam().text);
    EXPECT_EQ(parsed.has_value(), GetParam().valid);
    // Only valid texts are compared, because the value is absent otherwise.
    if (GetParam().valid) {
        EXPECT_EQ(*parsed, kHeadset);
    }
}

// Upper-case hex and a trailing newline pass; a short side, another separator, non-hex characters,
// a sign, empty text or trailing characters all fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, AsoundUsbId,
    testing::Values(UsbIdCase{"Plain", "0d8c:0014", true},
                    UsbIdCase{"Newline", "0d8c:0014\n", true},
                    UsbIdCase{"Upper", "0D8C:0014", true}, UsbIdCase{"Short", "d8c:0014", false},
                    UsbIdCase{"NoColon", "0d8c-0014", false},
                    UsbIdCase{"Garbage", "zzzz:0014", false}, UsbIdCase{"Empty", "", false},
                    UsbIdCase{"Sign", "+d8c:0014", false},
                    UsbIdCase{"Trailing", "0d8c:0014x", false}),
    [](const testing::TestParamInfo<UsbIdCase>& p) { return std::string(p.param.name); });

// Card 0's id does not match, so only card 2 counts; its playback and capture folders give one
// record per flow with distinct ids, and index 1 is past the end and yields an empty record.
TEST(AlsaDiscovery, PlaybackAndCaptureOfTheHeadsetCardBecomeTheTwoRecords) {
    test::AsoundTree tree;
    tree.AddCard(0, "8086:1234\n", {"pcm0p", "pcm0c"});  // the built-in card
    tree.AddCard(2, "0d8c:0014\n", {"pcm0p", "pcm0c"});
    AlsaAudioConfBackend backend(tree.Root(), HeadsetIds());
    backend.CreateDeviceList();
    const auto render = Records(backend, kAudioFlowRender);
    const auto capture = Records(backend, kAudioFlowCapture);
    ASSERT_EQ(render.size(), 1u);
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(render[0].type, kAudioEndpointSpeakers);
    EXPECT_EQ(render[0].state, kAudioStateActive);
    EXPECT_EQ(render[0].field3, 2u);
    EXPECT_EQ(capture[0].type, kAudioEndpointMicrophone);
    EXPECT_NE(render[0].id, capture[0].id);
    EXPECT_EQ(backend.GetDeviceById(kAudioFlowRender, 1), AudioDeviceRecord{});
}

// Only card 3 survives: card 1's id is not hex, card 4 has no usbid, cardX has no number, card5 is
// a file and card6 is a dangling link; its flags follow its playback-only stream folder.
TEST(AlsaDiscovery, BrokenCardsAreSkipped) {
    test::AsoundTree tree;
    tree.AddCard(1, "0d8c:00zz\n", {"pcm0p", "pcm0c"});
    tree.AddCard(3, "0d8c:0014\n", {"pcm0p"});
    std::filesystem::create_directories(tree.Root() / "card4");  // no usbid
    std::filesystem::create_directories(tree.Root() / "cardX");
    std::ofstream(tree.Root() / "card5") << "not a folder";
    std::filesystem::create_directory_symlink(tree.Root() / "missing", tree.Root() / "card6");
    const auto cards = ScanAsoundCards(tree.Root(), {kHeadset});
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], (AsoundCard{3, 0x0d8c, 0x0014, true, false}));
}

// A zero pair matches nothing, not even a card whose usbid reads 0000:0000, and a missing root
// finds nothing.
TEST(AlsaDiscovery, NoRootNoIdsAndZeroIdsFindNothing) {
    test::AsoundTree tree;
    tree.AddCard(0, "0000:0000\n", {"pcm0p", "pcm0c"});
    AlsaAudioConfBackend zero(tree.Root(), [] { return AlsaUsbIds{{0, 0}}; });
    zero.CreateDeviceList();
    EXPECT_EQ(zero.GetDeviceCount(kAudioFlowRender), 0u);
    AlsaAudioConfBackend missing(tree.Root() / "absent", HeadsetIds());
    missing.CreateDeviceList();
    EXPECT_EQ(missing.GetDeviceCount(kAudioFlowCapture), 0u);
}

// A repeated search keeps the card's record; a card that returns under a new number gets a larger
// id, different from both the old id and its own render id.
TEST(AlsaDiscovery, IdsAreKeptForACardAndNeverReused) {
    test::AsoundTree tree;
    tree.AddCard(1, "0d8c:0014", {"pcm0p", "pcm0c"});
    AlsaAudioConfBackend backend(tree.Root(), HeadsetIds());
    backend.CreateDeviceList();
    const AudioDeviceRecord first = backend.GetDeviceById(kAudioFlowCapture, 0);
    backend.CreateDeviceList();
    EXPECT_EQ(backend.GetDeviceById(kAudioFlowCapture, 0), first);
    tree.RemoveCard(1);
    backend.CreateDeviceList();
    EXPECT_EQ(backend.GetDeviceCount(kAudioFlowCapture), 0u);
    tree.AddCard(2, "0d8c:0014", {"pcm0p", "pcm0c"});
    backend.CreateDeviceList();
    const AudioDeviceRecord second = backend.GetDeviceById(kAudioFlowCapture, 0);
    EXPECT_NE(second.id, first.id);
    EXPECT_NE(second.id, backend.GetDeviceById(kAudioFlowRender, 0).id);
    EXPECT_GT(second.id, first.id);
}

// The lambda captures `ids` by reference, so the second search sees the pair added between the two
// searches.
TEST(AlsaDiscovery, IdsAreAskedAtEachSearch) {
    test::AsoundTree tree;
    tree.AddCard(1, "1b1c:0a51", {"pcm0p", "pcm0c"});
    AlsaUsbIds ids;
    AlsaAudioConfBackend backend(tree.Root(), [&] { return ids; });
    backend.CreateDeviceList();
    EXPECT_EQ(backend.GetDeviceCount(kAudioFlowRender), 0u);
    ids = {{0x1b1c, 0x0a51}};
    backend.CreateDeviceList();
    EXPECT_EQ(backend.GetDeviceCount(kAudioFlowRender), 1u);
}

}  // namespace
}  // namespace warden
