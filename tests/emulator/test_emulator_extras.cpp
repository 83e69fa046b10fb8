/*
 * Covers the JSON dump of emulated devices, how the dump is rewritten after each completed
 * configuration write while an emulation runs, and the buttons that step a device's active DPI
 * stage or light effect. EmulatorDumpText renders a list of kind and firmware pairs.
 * StartEmulatorDump needs a running emulation and then keeps a file current. The buttons act on
 * virtual devices plugged into an EmulatedHidBackend.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>
#include <sstream>

#include "emulator/CVirtualDevice.h"
#include "emulator/DeviceButtons.h"
#include "emulator/Emulation.h"
#include "emulator/EmulatorDump.h"
#include "platform/hid/EmulatedHidBackend.h"
#include "support/TempDir.h"
#include "transport/CCommandChannel.h"

namespace warden {
namespace {

// A parse failure is recorded but does not stop the test, and the returned root then holds
// whatever was parsed.
Json::Value Parse(const std::string& text) {
    Json::Value root;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &root, &errors)) << errors;
    return root;
}

TEST(EmulatorDump, ListsEveryDeviceWithItsTrimmedImages) {
    CEmulatedFirmware mouse(MouseFirmware());
    CEmulatedFirmware headset(HeadsetFirmware());
    const std::array<uint8_t, 3> bytes{0, 48, 0};
    mouse.WriteMemoryDirect(16, bytes);
    const Json::Value root =
        Parse(EmulatorDumpText({{EmulatedKind::Mouse, &mouse}, {EmulatedKind::Headset, &headset}}));
    EXPECT_EQ(root["format"].asInt(), 1);
    ASSERT_EQ(root["devices"].size(), 2u);
    const Json::Value& dumped = root["devices"][0];
    EXPECT_EQ(dumped["kind"].asString(), "mouse");
    // The direct write of {0, 48, 0} at 16 puts 48 at byte 17. Byte 44 reads 255 in an otherwise
    // fresh mouse.
    EXPECT_EQ(dumped["memory"][17].asInt(), 48);
    EXPECT_EQ(dumped["memory"][44].asInt(), 255) << "last stage colour byte";
    // The key table is cut after its ten 3-byte factory codes, giving 30 entries. Empty macro
    // memory is dumped as an empty array.
    EXPECT_EQ(dumped["keyTable"].size(), 30u) << "ten factory keys, then zeros cut";
    EXPECT_EQ(dumped["factoryKeyTable"], dumped["keyTable"]);
    EXPECT_EQ(dumped["macroMemory"].size(), 0u);
    EXPECT_EQ(root["devices"][1]["kind"].asString(), "headset");
    EXPECT_EQ(Parse(EmulatorDumpText({}))["devices"].size(), 0u);
}

TEST(EmulatorDump, IsRewrittenAfterEachCompletedWrite) {
    test::TempDir folder;
    const auto file = folder / "dump.json";
    // Starting a dump fails when no emulation is running.
    ASSERT_FALSE(StartEmulatorDump(file)) << "no emulation runs";
    std::string error;
    ASSERT_TRUE(StartEmulation("mouse", &error)) << error;
    ASSERT_TRUE(StartEmulatorDump(file));
    const auto readDump = [&] {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return Parse(text.str());
    };
    EXPECT_EQ(readDump()["devices"][0]["configTransactions"].asInt(), 0);

    std::vector<std::string> paths;
    ASSERT_TRUE(CurrentHidBackend()->EnumerateInterfaces(paths));
    CCommandChannel channel;
    std::string commandPath;
    // The command interface is the path containing &col04. If several paths match, the last one
    // wins.
    for (const auto& path : paths) {
        if (path.find("&col04") != std::string::npos) commandPath = path;
    }
    ASSERT_EQ(channel.Connect(commandPath), 1);
    const std::array<uint8_t, 1> stage2{48};
    channel.BeginConfig();
    channel.WriteMemory(stage2, 17);
    // EndConfig completes the write, and that rewrites the dump. A read right afterwards therefore
    // shows one transaction and byte 17 set to 48.
    channel.EndConfig();
    const Json::Value root = readDump();
    EXPECT_EQ(root["devices"][0]["configTransactions"].asInt(), 1);
    EXPECT_EQ(root["devices"][0]["lightFramesInConfig"].asInt(), 0);
    EXPECT_EQ(root["devices"][0]["memory"][17].asInt(), 48);
    channel.Disconnect();
    StopEmulation();
}

TEST(DeviceButtons, ChangeTheActiveSlotAndAskForAReread) {
    EmulatedHidBackend backend;
    auto mouse = CVirtualDevice::Plug(backend, EmulatedKind::Mouse);
    auto pad = CVirtualDevice::Plug(backend, EmulatedKind::MousePad);
    ASSERT_TRUE(mouse && pad);
    // The button returns the new stage, and memory byte 19 holds it. From factory stage 1 one
    // press gives 2, and a step of -3 from 2 gives 6.
    EXPECT_EQ(PressDpiButton(*mouse), 2) << "factory stage 1 active";
    EXPECT_EQ(mouse->Firmware().Memory(19, 1)[0], 2);
    EXPECT_EQ(PressDpiButton(*mouse, -3), 6);
    // The light button steps the effect the same way, from factory 1 to 2, and stores it at memory
    // byte 1.
    EXPECT_EQ(PressLightButton(*pad), 2) << "factory effect 1";
    EXPECT_EQ(pad->Firmware().Memory(1, 1)[0], 2);
}

}  // namespace
}  // namespace warden
