/*
 * Tests skin choices: the parser for a stored choice, and the popup CSkinFrame, which broadcasts
 * each pick to observers, saves it in user settings and copies custom pictures into a private
 * folder. The fixture redirects the data home and the settings file to temporary folders,
 * registers a Recorder, and opens the frame under a button rectangle. PickCustom answers the file
 * dialog, takes the frame's focus away while the dialog is up, and confirms any refusal box from
 * the idle handler while keeping its text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/SettingsStore.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "ui/MessageQueue.h"
#include "widgets/CMsgWnd.h"
#include "widgets/CSkinFrame.h"
#include "widgets/SkinChoice.h"
#include "widgets/SkinFixture.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

// What a picture needs to decode on the test host: a PNG header.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x10\0\0\0\x10", 24);

// One stored-text case: its test name, the text, and whether parsing must succeed.
struct ChoiceCase {
    const char* name;
    const char* text;
    bool usable;
};

class StoredSkin : public testing::TestWithParam<ChoiceCase> {};

// The allowed folder for custom copies is /data/background. A colour must be # plus eight hex
// digits. Names under skin/ are accepted, and absolute paths only inside the allowed folder.
// Parent steps, a quote, an equals sign and empty text are refused.
TEST_P(StoredSkin, OnlyColoursAndSafeImageNamesAreUsed) {
    EXPECT_EQ(ParseSkinChoice(GetParam().text, "/data/background").has_value(), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredSkin,
    testing::Values(ChoiceCase{"Colour", "#FF102030", true},
                    ChoiceCase{"ShortColour", "#102030", false},
                    ChoiceCase{"BadColour", "#FF10203G", false},
                    ChoiceCase{"SkinPicture", "skin/aurora.svg", true},
                    ChoiceCase{"CustomCopy", "/data/background/custom-1.png", true},
                    ChoiceCase{"OtherFolder", "/etc/background/custom-1.png", false},
                    ChoiceCase{"LeavesSkin", "../../secret.png", false},
                    ChoiceCase{"InjectsAttribute", "x.png' dest='0,0,1,1", false},
                    ChoiceCase{"Equals", "a=b.png", false}, ChoiceCase{"Empty", "", false}),
    [](const testing::TestParamInfo<ChoiceCase>& p) { return p.param.name; });

// A round trip through SkinChoiceText for a colour and for a skin picture. An empty folder is
// enough because neither choice is a custom copy.
TEST(StoredSkin, AChoiceReadsBackAsItWasStored) {
    for (const SkinChangedParam& param :
         {SkinChangedParam{true, 0xFF1B2233u, {}}, SkinChangedParam{false, 0, "skin/ember.svg"}}) {
        const auto back = ParseSkinChoice(SkinChoiceText(param), {});
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->bColor, param.bColor);
        EXPECT_EQ(back->bkcolor, param.bkcolor);
        EXPECT_EQ(back->bgimage, param.bgimage);
    }
}

class Recorder : public ReceiverImpl {
public:
    // Keeps every broadcast parameter in arrival order.
    int Receive(SkinChangedParam param) override {
        received.push_back(param);
        return 1;
    }
    std::vector<SkinChangedParam> received;
};

class SkinFrameTest : public test::SkinTest {
protected:
    // The base SetUp runs first because it creates m_owner. The recorder is registered before the
    // frame opens so no broadcast is missed, and the pump handles what Open queued.
    void SetUp() override {
        SkinTest::SetUp();
        ObserverImpl::Instance().AddReceiver(&m_recorder);
        ASSERT_TRUE(CSkinFrame::Open(m_owner->GetHWND(), {600, 8, 636, 44}));
        m_host.Pump();
    }
    // Clears the dialog hook and destroys a frame that is still open before the base fixture tears
    // down the owner.
    void TearDown() override {
        m_host.SetFileDialogHook({});
        if (CSkinFrame* frame = Frame()) frame->DestroyWindow();
        SkinTest::TearDown();
    }
    CSkinFrame* Frame() { return FindOpen<CSkinFrame>(); }
    // Because of the error_code, a custom folder that does not exist yet yields an empty list
    // instead of throwing.
    std::vector<std::string> Folder() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(CustomPictureFolder(), error))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // Picks `file` through the custom picture button while the frame loses
    // the focus to the dialog; a refusal box is answered and its text kept.
    void PickCustom(const fs::path& file) {
        // The hook stands in for the dialog taking the focus: the frame gets an inactive
        // WM_ACTIVATE, the same message that closes it in the first test.
        m_host.QueueFileDialogAnswer(file.string());
        m_host.SetFileDialogHook([this] {
            if (CSkinFrame* frame = Frame()) frame->SendMessage(WM_ACTIVATE, 0, 0);
        });
        m_host.SetIdleHandler([this] {
            if (auto* box = FindOpen<CMsgWnd>()) {
                m_refusals.push_back(box->GetPaintManager().FindControl("MessageText")->GetText());
                ClickControl(*box, "confirm_btn");
            }
        });
        ASSERT_TRUE(ClickControl(*Frame(), "skin_Custom"));
        m_host.SetIdleHandler({});
    }

    // Members initialise in declaration order, so both temporary folders exist before m_dataHome
    // and m_settings read their paths.
    test::TempDir m_data;
    test::TempDir m_config;
    test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path().string()};
    ScopedUserSettings m_settings{m_config / "settings.json"};
    Recorder m_recorder;
    std::vector<std::string> m_refusals;
};

// The frame's right edge lines up with the button's right edge (636), its top sits at the button's
// bottom (44), and it is 340 wide. A second Open fails while the frame is open. Focus loss and
// Escape each close it only after a pump, and OpenHandle then reads 0.
TEST_F(SkinFrameTest, OpensUnderTheButtonAndClosesOnFocusLossOrEscape) {
    const Rect rect = Frame()->GetWindowRect();
    EXPECT_EQ(rect.right, 636);
    EXPECT_EQ(rect.top, 44);
    EXPECT_EQ(rect.Width(), 340);
    EXPECT_FALSE(CSkinFrame::Open(m_owner->GetHWND(), {0, 0, 1, 1})) << "one at a time";
    Frame()->SendMessage(WM_ACTIVATE, 0, 0);
    m_host.Pump();
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_EQ(CSkinFrame::OpenHandle(), 0u);
    ASSERT_TRUE(CSkinFrame::Open(m_owner->GetHWND(), {600, 8, 636, 44}));
    Frame()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    m_host.Pump();
    EXPECT_EQ(Frame(), nullptr);
}

// A colour pick and a reset each produce one broadcast and one stored setting; the colour is
// stored as # followed by eight hex digits.
TEST_F(SkinFrameTest, PicksAreBroadcastAndStored) {
    ASSERT_TRUE(ClickControl(*Frame(), "skin_color"));
    ASSERT_TRUE(ClickControl(*Frame(), "skin_color_btn"));
    ASSERT_EQ(m_recorder.received.size(), 1u);
    EXPECT_TRUE(m_recorder.received[0].bColor);
    EXPECT_EQ(m_recorder.received[0].bkcolor, 0xFF0F1115u);
    EXPECT_EQ(SettingsStore::User().GetString(kSkinSetting), "#FF0F1115");
    ASSERT_TRUE(ClickControl(*Frame(), "skin_reset"));
    EXPECT_EQ(m_recorder.received.back().bgimage, kDefaultBackground);
    EXPECT_EQ(SettingsStore::User().GetString(kSkinSetting), std::string(kDefaultBackground));
}

// The source name holds a quote and an equals sign, both of which the parser refuses. The copy
// must take a new name without them but keep .png and the same bytes. It must sit in
// CustomPictureFolder, three parent steps from the temporary data home.
TEST_F(SkinFrameTest, ACustomPictureIsCopiedUnderOurNameAndOutlivesItsDialog) {
    test::WriteText(m_config / "it's=mine.png", kPng);
    PickCustom(m_config / "it's=mine.png");
    ASSERT_NE(Frame(), nullptr) << "the dialog's focus did not close the frame";
    ASSERT_EQ(m_recorder.received.size(), 1u);
    const fs::path copy = m_recorder.received[0].bgimage;
    EXPECT_EQ(copy.parent_path(), CustomPictureFolder());
    EXPECT_EQ(copy.parent_path().parent_path().parent_path(), m_data.Path());
    EXPECT_EQ(copy.extension(), ".png");
    EXPECT_EQ(copy.filename().string().find_first_of("'="), std::string::npos);
    EXPECT_EQ(test::ReadText(copy), kPng);
    EXPECT_EQ(SettingsStore::User().GetString(kSkinSetting), copy.string());
    // A second picture replaces the first copy.
    PickCustom(m_config / "it's=mine.png");
    EXPECT_EQ(Folder().size(), 1u);
}

// Four picks are refused: a non-picture, a FIFO, a folder, and a file one byte over the limit.
// Each raises exactly one refusal box and leaves the frame open, with nothing broadcast, copied or
// stored.
TEST_F(SkinFrameTest, UnusablePicturesAreRefusedAndChangeNothing) {
    test::WriteText(m_config / "text.png", "not a picture");
    ASSERT_EQ(mkfifo((m_config / "fifo.png").c_str(), 0600), 0);
    fs::create_directory(m_config / "folder.png");
    {
        std::ofstream big(m_config / "big.png", std::ios::binary);
        big << kPng;
    }
    // resize_file pads with zero bytes, so the PNG header still leads the file and only its size
    // can cause the refusal.
    fs::resize_file(m_config / "big.png", kMaxCustomPictureBytes + 1);
    for (const char* name : {"text.png", "fifo.png", "folder.png", "big.png"}) {
        PickCustom(m_config / name);
        ASSERT_NE(Frame(), nullptr) << name;
    }
    EXPECT_EQ(m_refusals.size(), 4u);
    EXPECT_TRUE(m_recorder.received.empty());
    EXPECT_TRUE(Folder().empty());
    EXPECT_EQ(SettingsStore::User().GetString(kSkinSetting), std::nullopt);
}

}  // namespace
}  // namespace warden
