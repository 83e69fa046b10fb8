/*
 * Tests RegisterWindowMessage: equal names map to equal numbers within the registered range, and
 * unknown names get successive numbers.
 */
#include <gtest/gtest.h>

#include "platform/RegisteredMessages.h"

namespace warden {
namespace {

TEST(RegisteredMessages, EqualNamesGiveEqualNumbersInTheRegisteredRange) {
    const uint32_t product = RegisterWindowMessage("VDL-K42 WARDEN");
    const uint32_t guid = RegisterWindowMessage("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}");
    // Numbers lie between kFirstRegisteredMessage and 0xFFFF inclusive.
    EXPECT_GE(product, kFirstRegisteredMessage);
    EXPECT_LE(product, 0xFFFFu);
    EXPECT_NE(product, guid);
    EXPECT_EQ(RegisterWindowMessage("VDL-K42 WARDEN"), product);
    // The std::string overload gives the same number as the literal overload.
    EXPECT_EQ(RegisterWindowMessage(std::string("{4695579F-999A-41d4-9FAF-EFFCE93EBF15}")), guid);
}

TEST(RegisteredMessages, NewNamesCountUpward) {
    const uint32_t first = RegisterWindowMessage("test.first-new-name");
    const uint32_t second = RegisterWindowMessage("test.second-new-name");
    // This holds only when both names are new and nothing else registers a name between the two
    // calls.
    EXPECT_EQ(second, first + 1);
}

}  // namespace
}  // namespace warden
