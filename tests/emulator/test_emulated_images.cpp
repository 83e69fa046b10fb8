/*
 * Checks three things about macro and shoot images sent to CEmulatedFirmware in frames. They are
 * decoded only when the transaction ends, they go into separate stores, and a malformed image is
 * counted and yields no records. SendImage cuts an image into payload-sized frames at rising
 * offsets between BeginConfig and an optional EndConfig. Image packs MacroRecords into the bytes
 * the firmware decodes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "emulator/CEmulatedFirmware.h"
#include "macros/MacroImage.h"

namespace warden {
namespace {

// Sends `image` with `command` in 56-byte frames inside one transaction.
void SendImage(CEmulatedFirmware& firmware, uint8_t command, const std::vector<uint8_t>& image,
               bool endConfig = true) {
    Frame begin = MakeFrame(kCmdBeginConfig, 0, 0);
    SealFrame(begin);
    firmware.HandleFrame(begin);
    // For a 60-byte image this sends 56 bytes at offset 0, then 4 bytes at offset 56. An empty
    // image sends only the transaction frames.
    for (size_t offset = 0; offset < image.size(); offset += kFramePayloadSize) {
        const size_t length = std::min(kFramePayloadSize, image.size() - offset);
        Frame frame =
            MakeFrame(command, static_cast<uint8_t>(length), static_cast<uint16_t>(offset));
        std::copy_n(image.begin() + static_cast<ptrdiff_t>(offset), length,
                    frame.begin() + kFramePayloadByte);
        SealFrame(frame);
        firmware.HandleFrame(frame);
    }
    if (endConfig) {
        Frame end = MakeFrame(kCmdEndConfig, 0, 0);
        SealFrame(end);
        firmware.HandleFrame(end);
    }
}

std::vector<uint8_t> Image(const std::vector<MacroRecord>& records) {
    // If packing fails the result is an empty image, so the test sends no image frames.
    return PackMacroImage(records).value_or(std::vector<uint8_t>{});
}

TEST(EmulatedImages, DecodedAtEndConfigOnly) {
    CEmulatedFirmware firmware(MouseFirmware());
    const std::vector<MacroRecord> macros{{{kEventKey, true, 4, 120}}, {}};
    // The transaction is left open here, so the bytes are stored but not yet decoded. The test
    // then sends EndConfig itself.
    SendImage(firmware, kCmdWriteMacroImage, Image(macros), false);
    EXPECT_TRUE(firmware.MacroImage().empty());
    Frame end = MakeFrame(kCmdEndConfig, 0, 0);
    SealFrame(end);
    firmware.HandleFrame(end);
    // The expected value is the packed form of the record. The trailing empty record survives
    // decoding as an empty entry.
    const std::vector<PackedMacroRecord> expected{{{120, 0x8A, 4}}, {}};
    EXPECT_EQ(firmware.MacroImage(), expected);
    EXPECT_TRUE(firmware.ShootImage().empty());
    EXPECT_EQ(firmware.MalformedImageCount(), 0u);
    EXPECT_EQ(firmware.ConfigTransactions(), 1u);
}

TEST(EmulatedImages, ShootImageIsKeptApartFromTheMacros) {
    CEmulatedFirmware firmware(MouseFirmware());
    const std::vector<MacroRecord> guns{{{kEventMoveY, false, 3, 85}}, {}, {}, {}};
    SendImage(firmware, kCmdWriteShootImage, Image(guns));
    ASSERT_EQ(firmware.ShootImage().size(), 4u);
    EXPECT_EQ(firmware.ShootImage()[0], (PackedMacroRecord{{85, 0x05, 3}}));
    EXPECT_TRUE(firmware.MacroImage().empty());
}

// With the first byte zeroed, decoding at EndConfig fails. Nothing is stored and the malformed
// count rises to 1.
TEST(EmulatedImages, MalformedImageIsCountedAndHoldsNoRecords) {
    CEmulatedFirmware firmware(MouseFirmware());
    std::vector<uint8_t> image = Image({{{kEventKey, true, 4, 1}}});
    image[0] = 0x00;  // marker gone
    SendImage(firmware, kCmdWriteMacroImage, image);
    EXPECT_TRUE(firmware.MacroImage().empty());
    EXPECT_EQ(firmware.MalformedImageCount(), 1u);
}

}  // namespace
}  // namespace warden
