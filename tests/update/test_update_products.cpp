/*
 * Checks the fixed table of update products and the helpers that turn it into request keys and
 * version numbers. The table lists the devices in page order and ends with the application row,
 * and every row shares one brand and a flag of 1. ApplicationKey joins a row's fields with
 * underscores, or gives the text NULL for version zero. ParseDottedVersion drops the dots and
 * leading zeros, so 0.1.0 becomes 10 and 1.0.2 becomes 102. It returns -1 for empty, non-digit,
 * signed or overflowing text.
 */
#include <gtest/gtest.h>

#include "update/UpdateProducts.h"

namespace warden {
namespace {

TEST(UpdateProducts, DevicesInPageOrderThenTheApplication) {
    EXPECT_EQ(kUpdateProducts[0].deviceKind, kKindMouse);
    EXPECT_EQ(kUpdateProducts[1].deviceKind, kKindKeyboard);
    EXPECT_EQ(kUpdateProducts[2].deviceKind, kKindMousePad);
    const UpdateProduct& application = kUpdateProducts.back();
    EXPECT_EQ(application.type, kUpdateTypeApplication);
    EXPECT_STREQ(application.modelCode, "ALL");
    EXPECT_STREQ(application.secondName, "AP");
    for (const UpdateProduct& product : kUpdateProducts) {
        EXPECT_STREQ(product.brand, "TAVIX");
        EXPECT_EQ(product.flag, 1);
    }
}

TEST(UpdateProducts, ApplicationKeyJoinsTheRowOrIsNullForVersionZero) {
    EXPECT_EQ(ApplicationKey(kUpdateProducts[0], 0x0102), "TAVIX_1_K42M_VDL-K42 Gaming mouse_1");
    EXPECT_EQ(ApplicationKey(kUpdateProducts.back(), 10),
              "TAVIX_0_ALL_VDL-K42 Gaming mouse_VDL-K42 Gaming keyboard_VDL-K42 Gaming "
              "mousepad_1");
    EXPECT_EQ(ApplicationKey(kUpdateProducts[1], 0), "NULL");
}

TEST(UpdateProducts, DottedVersionLosesItsDotsAndLeadingZeros) {
    struct Case {
        const char* text;
        int number;
    };
    for (const Case& c :
         {Case{"0.1.0", 10}, Case{"1.0.2", 102}, Case{"0.0.7", 7}, Case{"9.9.9", 999}, Case{"", -1},
          Case{"...", -1}, Case{"1.a.0", -1}, Case{"-1.0", -1}, Case{"99999999999", -1}}) {
        EXPECT_EQ(ParseDottedVersion(c.text), c.number) << c.text;
    }
    EXPECT_GT(ApplicationVersion(), 0);
    EXPECT_EQ(ApplicationVersionText().front(), 'V');
}

}  // namespace
}  // namespace warden
