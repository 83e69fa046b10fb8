// End-to-end runs of the built program: offscreen screenshot, start-up
// without fonts, and the second start waking the first.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ProgramProcess.h"

namespace {

namespace fs = std::filesystem;

using warden::test::Program;
using warden::test::ReadFile;
using warden::test::WaitUntil;

using ProgramTest = warden::test::ProgramHomeTest;

bool Near(QColor actual, QColor expected, int tolerance = 24) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

TEST_F(ProgramTest, ScreenshotShowsTitleBarAndNoDeviceOverlay) {
    const fs::path shot = m_dir / "shot.png";
    Program program({"--screenshot", shot.string()}, m_env, m_dir / "stderr.txt");
    ASSERT_EQ(program.Wait(30), 0) << ReadFile(m_dir / "stderr.txt");
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1000, 640));
    // Title bar: dark band with its separator line under it.
    EXPECT_TRUE(Near(image.pixelColor(600, 26), QColor(0x12, 0x15, 0x1B)));
    EXPECT_TRUE(Near(image.pixelColor(600, 51), QColor(0x1F, 0x24, 0x2D), 8));
    // The centre of the close button's cross: the last button of the title bar.
    EXPECT_TRUE(Near(image.pixelColor(972, 26), QColor(0x8A, 0x93, 0xA3), 40));
    // The overlay, centred in the page area right of the device list: the
    // accent scroll wheel of the mouse in its picture.
    EXPECT_TRUE(Near(image.pixelColor(694, 266), QColor(0x22, 0xD3, 0xEE), 40));
}

// Without any display Qt would abort: a window start says so in one line
// and ends with 1; a screenshot and a hot-plug request need no display.
TEST_F(ProgramTest, WithoutDisplayWindowsRefuseAndWindowlessRunsGoOffscreen) {
    std::vector<std::string> env;
    for (const auto& entry : m_env) {
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0) env.push_back(entry);
    }
    env.insert(env.end(), {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"});

    Program window({}, env, m_dir / "window.txt");
    EXPECT_EQ(window.Wait(30), 1);
    const std::string said = ReadFile(m_dir / "window.txt");
    EXPECT_NE(said.find("vdl-k42-warden: no display found"), std::string::npos) << said;
    EXPECT_EQ(said.find("qt.qpa"), std::string::npos) << said;

    const fs::path shot = m_dir / "headless.png";
    Program screenshot({"--screenshot", shot.string()}, env, m_dir / "shot.txt");
    ASSERT_EQ(screenshot.Wait(30), 0) << ReadFile(m_dir / "shot.txt");
    EXPECT_EQ(QImage(QString::fromStdString(shot.string())).size(), QSize(1000, 640));

    // Nobody runs to take the request: refused with 1, not aborted.
    Program plug({"--emulate-plug", "mouse"}, env, m_dir / "plug.txt");
    EXPECT_EQ(plug.Wait(30), 1) << ReadFile(m_dir / "plug.txt");
}

TEST_F(ProgramTest, StartsWithoutFontFolder) {
    // A data folder with the skin but no Font folder.
    const fs::path data = m_dir / "share";
    fs::create_directories(data);
    fs::create_directory_symlink(fs::path(WARDEN_SOURCE_DIR) / "data" / "skin", data / "skin");
    auto env = m_env;
    env.push_back("WARDEN_DATA_DIR=" + data.string());
    const fs::path shot = m_dir / "nofont.png";
    Program program({"--screenshot", shot.string()}, env, m_dir / "stderr.txt");
    ASSERT_EQ(program.Wait(30), 0) << ReadFile(m_dir / "stderr.txt");
    EXPECT_EQ(QImage(QString::fromStdString(shot.string())).size(), QSize(1000, 640));
    EXPECT_NE(ReadFile(m_dir / "stderr.txt").find("font skipped"), std::string::npos);
}

TEST_F(ProgramTest, EmulateServesVirtualDevicesAndRefusesUnknownKinds) {
    const fs::path shot = m_dir / "emulated.png";
    Program emulated({"--emulate", "all", "--screenshot", shot.string()}, m_env,
                     m_dir / "emulated.txt");
    ASSERT_EQ(emulated.Wait(30), 0) << ReadFile(m_dir / "emulated.txt");
    const std::string trace = ReadFile(m_dir / "emulated.txt");
    for (const char* kind : {"mouse", "keyboard", "mousepad", "headset"}) {
        EXPECT_NE(trace.find(std::string("emulator: ") + kind + " plugged in"), std::string::npos)
            << kind;
    }

    Program refused({"--emulate", "mouse,toaster"}, m_env, m_dir / "refused.txt");
    EXPECT_EQ(refused.Wait(30), 2);
    EXPECT_NE(ReadFile(m_dir / "refused.txt").find("toaster"), std::string::npos);
}

// Each emulated device's page shows its profile strip: the list made on
// first use and the lighting tab selected in the accent colour.
TEST_F(ProgramTest, EveryEmulatedPageShowsItsProfileStrip) {
    struct Page {
        const char* kind;
        const char* folder;
        int tabX;
        int tabY;
    };
    for (const Page& page :
         {Page{"mouse", "mouse", 486, 166}, Page{"keyboard", "keyboard", 262, 353},
          Page{"mousepad", "MousePad", 486, 166}, Page{"headset", "HD", 486, 166}}) {
        const fs::path shot = m_dir / (std::string(page.kind) + ".png");
        const fs::path log = m_dir / (std::string(page.kind) + ".txt");
        Program program({"--emulate", "all", "--page", page.kind, "--screenshot", shot.string()},
                        m_env, log);
        ASSERT_EQ(program.Wait(30), 0) << ReadFile(log);
        const fs::path list = m_dir / "data" / "VDL-K42 WARDEN" / page.folder / "ProfileList.ini";
        EXPECT_NE(ReadFile(list).find("\"Profile1\""), std::string::npos) << page.kind;
        const QImage image(QString::fromStdString(shot.string()));
        EXPECT_TRUE(Near(image.pixelColor(page.tabX, page.tabY), QColor(0x22, 0xD3, 0xEE), 40))
            << page.kind;
    }
}

// `--page KIND:TAB` opens the tab for the picture; a tab the page hides is
// said, an unknown one is a usage error.
TEST_F(ProgramTest, PageTabOpensTheTabOrSaysWhyNot) {
    const fs::path shot = m_dir / "system.png";
    Program system({"--emulate", "all", "--page", "keyboard:system", "--screenshot", shot.string()},
                   m_env, m_dir / "system.txt");
    ASSERT_EQ(system.Wait(30), 0) << ReadFile(m_dir / "system.txt");
    const QImage image(QString::fromStdString(shot.string()));
    EXPECT_TRUE(Near(image.pixelColor(564, 344), QColor(0x22, 0xD3, 0xEE), 40));

    const fs::path hidden = m_dir / "hidden.png";
    Program keys({"--emulate", "all", "--page", "mousepad:keys", "--screenshot", hidden.string()},
                 m_env, m_dir / "hidden.txt");
    EXPECT_EQ(keys.Wait(30), 0);
    EXPECT_NE(ReadFile(m_dir / "hidden.txt").find("the mousepad page has no tab 2"),
              std::string::npos);

    const fs::path sound = m_dir / "sound.png";
    Program headsetSound(
        {"--emulate", "all", "--page", "headset:6", "--screenshot", sound.string()}, m_env,
        m_dir / "sound.txt");
    ASSERT_EQ(headsetSound.Wait(30), 0) << ReadFile(m_dir / "sound.txt");
    EXPECT_TRUE(Near(QImage(QString::fromStdString(sound.string())).pixelColor(600, 166),
                     QColor(0x22, 0xD3, 0xEE), 40))
        << "the Sound tab is selected";

    const fs::path absent = m_dir / "absent.png";
    Program headset({"--emulate", "mouse", "--page", "headset", "--screenshot", absent.string()},
                    m_env, m_dir / "absent.txt");
    EXPECT_EQ(headset.Wait(30), 0);
    EXPECT_NE(ReadFile(m_dir / "absent.txt").find("no headset is connected"), std::string::npos);

    Program unknown({"--page", "mouse:lights"}, m_env, m_dir / "unknown.txt");
    EXPECT_EQ(unknown.Wait(30), 2);
    EXPECT_NE(ReadFile(m_dir / "unknown.txt").find("unknown page tab"), std::string::npos);
}

// A headset profile at preset 7 with a static (255, 128, 0) at brightness
// 4 reaches the emulated headset whole: the preset's bands on its sound
// chip and the capped colour on every zone of both targets, in a few
// twelve-report frames.
TEST_F(ProgramTest, TheHeadsetsProfileReachesTheEmulatedHeadsetsChipAndZones) {
    const fs::path data = m_dir / "share";
    fs::create_directories(data);
    fs::create_directory_symlink(fs::path(WARDEN_SOURCE_DIR) / "data" / "skin", data / "skin");
    fs::copy(fs::path(WARDEN_SOURCE_DIR) / "data" / "DefaultData", data / "DefaultData");
    const fs::path profile = data / "DefaultData" / "HD.Json";
    QJsonObject root =
        QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(profile))).object();
    QJsonArray devices = root["Device"].toArray();
    QJsonObject entry = devices[0].toObject();
    QJsonObject stages = entry["SystemSetStages"].toObject();
    stages["EqType"] = 7;
    entry["SystemSetStages"] = stages;
    QJsonObject light = entry["LightInfo"].toObject();
    for (const auto& [key, value] : {std::pair{"SelectItem", 3},
                                     {"Red", 255},
                                     {"Green", 128},
                                     {"Blue", 0},
                                     {"Light", 4},
                                     {"MultiColor", 0}})
        light[key] = value;
    entry["LightInfo"] = light;
    devices[0] = entry;
    root["Device"] = devices;
    std::ofstream(profile, std::ios::trunc) << QJsonDocument(root).toJson().toStdString();
    auto env = m_env;
    env.push_back("WARDEN_DATA_DIR=" + data.string());
    const fs::path dump = m_dir / "dump.json";
    Program program({"--emulate", "headset", "--emulator-dump", dump.string(), "--screenshot",
                     (m_dir / "headset.png").string()},
                    env, m_dir / "headset.txt");
    ASSERT_EQ(program.Wait(30), 0) << ReadFile(m_dir / "headset.txt");
    const QJsonObject headset = QJsonDocument::fromJson(QByteArray::fromStdString(ReadFile(dump)))
                                    .object()["devices"]
                                    .toArray()[0]
                                    .toObject();
    ASSERT_EQ(headset["kind"].toString(), "headset") << ReadFile(dump);
    const QJsonObject audio = headset["audio"].toObject();
    EXPECT_EQ(audio["Enable_EQ_GFX"].toInt(), 1);
    const int preset7[] = {14, 10, 4, 0, -4, -3, -1, 1, 2, 3};
    for (int band = 0; band < 10; ++band) {
        EXPECT_EQ(audio["EQ_Slider" + QString::number(band + 1)].toInt(), preset7[band])
            << "band " << band + 1;
    }
    for (const QJsonValue target : headset["lightZones"].toArray()) {
        const QJsonArray zones = target.toArray();
        ASSERT_EQ(zones.size(), 13 * 3);
        for (int zone = 0; zone < 13; ++zone) {
            EXPECT_EQ(zones[3 * zone].toInt(), 247) << "zone " << zone;
            EXPECT_EQ(zones[3 * zone + 1].toInt(), 127) << "zone " << zone;
            EXPECT_EQ(zones[3 * zone + 2].toInt(), 0) << "zone " << zone;
        }
    }
    EXPECT_GE(headset["lightReports"].toInt(), 12);
    EXPECT_LT(headset["lightReports"].toInt(), 600);
}

TEST_F(ProgramTest, SecondStartWakesTheFirstAndEndsWithZero) {
    Program first({}, m_env, m_dir / "first.txt");
    const fs::path socket = m_dir / "runtime" / "VDL-K42 WARDEN" / "VDL-K42 WARDEN.sock";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(socket); }, 30)) << ReadFile(m_dir / "first.txt");
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(m_dir / "first.txt").find("InitWindow") != std::string::npos; }, 30));

    Program second({}, m_env, m_dir / "second.txt");
    EXPECT_EQ(second.Wait(30), 0) << ReadFile(m_dir / "second.txt");
    // The first traces the product-named message with wParam 0 and lParam 1.
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadFile(m_dir / "first.txt").find("，0d1d") != std::string::npos; }, 10))
        << ReadFile(m_dir / "first.txt");
    EXPECT_EQ(ReadFile(m_dir / "second.txt").find("InitWindow"), std::string::npos);
    first.Terminate();
    first.Wait(10);
}

// A service manager or a logout stops the program with SIGTERM: it leaves
// through its exit path (threads stopped) and ends with zero.
TEST_F(ProgramTest, TerminationSignalEndsThroughTheExitPath) {
    Program program({"--emulate", "mouse", "--tray"}, m_env, m_dir / "trace.txt");
    // Arrivals are handled in the message loop, after the handlers are in.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(m_dir / "trace.txt").find("device arrived") != std::string::npos; },
        30))
        << ReadFile(m_dir / "trace.txt");
    program.Terminate();
    EXPECT_EQ(program.Wait(30), 0) << ReadFile(m_dir / "trace.txt");
    const std::string trace = ReadFile(m_dir / "trace.txt");
    EXPECT_NE(trace.find("signal 15: leaving through the exit path"), std::string::npos) << trace;
    EXPECT_NE(trace.find("所有对象处于激发状态"), std::string::npos) << trace;
}

}  // namespace
