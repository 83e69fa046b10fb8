/*
 * Checks the parsing of "vendor:product" hex text into UsbIds, and how ids loaded or set in
 * DeviceIdOverrides reach CSlotTable's rows and EffectiveKindRow. The overrides are process-wide
 * state, so the fixture clears them before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/Trace.h"
#include "transport/CSlotTable.h"
#include "transport/DeviceIdOverrides.h"

namespace warden {
namespace {

class DeviceIdOverridesTest : public ::testing::Test {
protected:
    void SetUp() override { DeviceIdOverrides::Clear(); }
    void TearDown() override { DeviceIdOverrides::Clear(); }
};

TEST_F(DeviceIdOverridesTest, ParsesHexPairsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<UsbIds> ids;
    };
    // Each field takes one to four hex digits, in either case. An all-zero pair, a five-digit
    // field, a missing colon or field, and non-hex text are each refused.
    for (const Case& c :
         {Case{"1a2b:3C4D", UsbIds{0x1A2B, 0x3C4D}}, Case{"1:2", UsbIds{1, 2}},
          Case{"0:0", std::nullopt}, Case{"12345:1", std::nullopt}, Case{"1a2b", std::nullopt},
          Case{"xy:12", std::nullopt}, Case{":12", std::nullopt}, Case{"12:", std::nullopt}}) {
        const auto ids = ParseUsbIds(c.text);
        ASSERT_EQ(ids.has_value(), c.ids.has_value()) << c.text;
        if (ids) {
            EXPECT_EQ(ids->vendorId, c.ids->vendorId) << c.text;
            EXPECT_EQ(ids->productId, c.ids->productId) << c.text;
        }
    }
}

TEST_F(DeviceIdOverridesTest, SettingsMapGivesTheRowsWithoutIdsTheirIds) {
    TraceCapture traces;
    // Load returns 1 although two entries are not applied. The traces name both: the mouse's row
    // already has ids, and the headset's text does not parse.
    EXPECT_EQ(DeviceIdOverrides::Load(
                  {{"keyboard", "1a2b:3c4d"}, {"mouse", "1111:2222"}, {"headset", "bad"}}),
              1);
    EXPECT_TRUE(traces.Contains("\"mouse\""));
    EXPECT_TRUE(traces.Contains("\"headset\""));
    // An id set before (the emulator's) is kept.
    DeviceIdOverrides::Set(kKindMousePad, {0x5, 0x6});
    EXPECT_EQ(DeviceIdOverrides::Load({{"mousepad", "7:8"}}), 0);

    // Slot rows follow the kinds: keyboard rows take the loaded ids, the mouse keeps its own, the
    // pad takes the ids set above, and the headset's rows stay zero.
    const CSlotTable slots;
    EXPECT_EQ(slots.At(0).vendorId, 0x1A2B);  // keyboard rows
    EXPECT_EQ(slots.At(1).productId, 0x3C4D);
    EXPECT_EQ(slots.At(2).vendorId, 0x320F);  // the mouse keeps its ids
    EXPECT_EQ(slots.At(4).vendorId, 0x5);
    EXPECT_EQ(slots.At(6).vendorId, 0);  // the headset has none
    EXPECT_EQ(EffectiveKindRow(kDeviceKinds[1]).vendorId, 0x1A2B);
    EXPECT_EQ(EffectiveKindRow(kDeviceKinds[0]).productId, 0x220F);
}

TEST_F(DeviceIdOverridesTest, AnInterfaceMatchesTheOverriddenRowAndTheTraceNamesIt) {
    DeviceIdOverrides::Set(kKindMousePad, {0x320F, 0x5A03});
    CSlotTable slots;
    DeviceCatalogueEntry identity = DeviceCatalogueEntry::FromRow(kDeviceCatalogue[4]);
    identity.vendorId = 0x320F;
    identity.productId = 0x5A03;
    identity.devicePath = "pad";
    // An interface carrying the overridden ids counts as wanted and is claimed into slot 4. The
    // trace names the catalogue row it matched.
    ASSERT_TRUE(slots.IsWanted(identity));
    TraceCapture traces;
    EXPECT_EQ(slots.ClaimSlot(identity), 4u);
    EXPECT_TRUE(traces.Contains("matched catalogue row 4"));
}

}  // namespace
}  // namespace warden
