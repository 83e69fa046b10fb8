/*
 * Checks how the main window chooses its language: at start from a stored settings ID, otherwise
 * from the locale, and on a pick made through kMsgLanguageChanged. A pick must retext every open
 * window, rebuild the fonts only when needed, and store the new ID. Each test runs in its own
 * world: a temporary data directory holding a copy of the shipped DefaultData, and a temporary
 * config directory that has a settings file only when a case provides one. The settings text is
 * captured at construction, so tests that expect no write can compare it afterwards.
 */
#include <sys/stat.h>

#include "mainwnd/MainWindowFixture.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "support/TempDir.h"
#include "support/TextFiles.h"
#include "ui/Messages.h"
#include "widgets/CAboutWnd.h"

namespace warden::test {
namespace {

// Indices into the language list, in the order the shipped list gives them: the choices test
// expects the keys to be the Chinese name followed by the English name.
constexpr int kChinese = 0;
constexpr int kEnglish = 1;

// The window starts in a world of the test's making: the locale, the
// program data (the shipped list unless a test writes its own) and a
// settings file of its own.
class LanguageWindow : public MainWindowFixture {
protected:
    // Member initializers run in declaration order: the temporary directories, then the
    // environment overrides, then the settings scope. The body then copies the data and writes the
    // settings before gtest calls SetUp, so those files are in place for every later step.
    explicit LanguageWindow(const std::string& locale = "C",
                            const std::optional<std::string>& stored = std::nullopt)
        : m_lang("LANG", locale) {
        std::filesystem::copy(WARDEN_SOURCE_DIR "/data/DefaultData", m_data / "DefaultData");
        // The stored value is always written as a JSON string, even when it is a number: "2052"
        // becomes {"LANGUAGE":"2052"}.
        if (stored) WriteText(SettingsFile(), "{\"LANGUAGE\":\"" + *stored + "\"}");
        m_settingsBefore = SettingsText();
    }

    std::filesystem::path SettingsFile() const { return m_config / "settings.json"; }
    // A missing file reads as "(none)", so a comparison with m_settingsBefore also catches the
    // file being created.
    std::string SettingsText() const {
        return std::filesystem::exists(SettingsFile()) ? ReadText(SettingsFile()) : "(none)";
    }
    void WriteList(const std::string& text) {
        WriteText(m_data / "DefaultData" / "Language.config", text);
    }
    void Pick(int index) {
        m_window->SendMessage(kMsgLanguageChanged, static_cast<WParam>(index), 0);
    }
    std::string Caption() { return Find("devices_caption")->GetText(); }
    std::string Face() { return m_window->GetPaintManager().GetFont(0).face; }

    TempDir m_data;
    TempDir m_config;
    ScopedEnv m_dataDir{"WARDEN_DATA_DIR", m_data.Path().string()};
    // LC_ALL and LC_MESSAGES are emptied because they take precedence over LANG in POSIX locale
    // lookup; without this, m_lang alone would not decide the locale.
    ScopedEnv m_all{"LC_ALL", ""};
    ScopedEnv m_messages{"LC_MESSAGES", ""};
    ScopedEnv m_lang;
    ScopedUserSettings m_settings{m_config / "settings.json"};
    std::string m_settingsBefore;
};

// Each case has a test-name suffix, a LANG value, an optional stored ID, and the list index the
// window is expected to start with.
struct StartCase {
    const char* name;
    const char* locale;
    std::optional<std::string> stored;
    int index;
};

class LanguageStart : public LanguageWindow, public testing::WithParamInterface<StartCase> {
protected:
    LanguageStart() : LanguageWindow(GetParam().locale, GetParam().stored) {}
};

TEST_P(LanguageStart, FollowsTheStoredChoiceElseTheLocaleWritingNothing) {
    EXPECT_EQ(m_window->CurrentLanguage(), GetParam().index);
    EXPECT_EQ(Caption(), GetParam().index == kChinese ? "设备" : "DEVICES");
    EXPECT_EQ(Face(), GetParam().index == kChinese ? "汉仪菱心体简" : "Solvanta");
    EXPECT_EQ(SettingsText(), m_settingsBefore);
}

// A stored ID picks the language only when it matches an entry. With 77 the Chinese locale still
// wins, and with the non-numeric "Chinese" the C locale gives English.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageStart,
    testing::Values(StartCase{"C", "C", std::nullopt, kEnglish},
                    StartCase{"Chinese", "zh_CN.UTF-8", std::nullopt, kChinese},
                    StartCase{"StoredChineseWithC", "C", "2052", kChinese},
                    StartCase{"UnknownIdFollowsLocale", "zh_CN.UTF-8", "77", kChinese},
                    StartCase{"NoNumberFollowsLocale", "C", "Chinese", kEnglish}),
    [](const testing::TestParamInfo<StartCase>& p) { return p.param.name; });

class LanguageSwitch : public LanguageWindow {};

// The idle handler runs while the about window is open. It clears itself so it acts only once,
// picks Chinese, reads the version label, rebuilds the same text through a probe control, and
// closes the window. The version label must equal the probe's retexted text followed by "1.2.3",
// and the probe must not be the English text, which shows that an already open window was
// retexted.
TEST_F(LanguageSwitch, PickRetextsEveryOpenWindowAndIsStored) {
    ASSERT_EQ(m_window->CurrentLanguage(), kEnglish);
    std::string aboutVersion;
    std::string aboutProbe;
    host.SetIdleHandler([&] {
        for (TestHost::Window* native : host.Windows()) {
            auto* about = dynamic_cast<CAboutWnd*>(&native->client);
            if (about == nullptr) continue;
            host.SetIdleHandler({});
            TraceCapture traces;
            Pick(kChinese);
            EXPECT_TRUE(traces.Contains("写成功！"));
            CPaintManagerUI& pm = about->GetPaintManager();
            aboutVersion = pm.FindControl("software_ver_label")->GetText();
            CControlUI* probe = pm.FindControl("text_test");
            // With resource text on, SetText takes a key and the probe shows that key as text in
            // the current language.
            probe->SetResourceText(true);
            probe->SetText("software_rev_text");
            aboutProbe = probe->GetText();
            about->Close(IDOK);
        }
    });
    ASSERT_TRUE(CAboutWnd::Open(m_handle, "1.2.3"));
    EXPECT_EQ(aboutVersion, aboutProbe + "1.2.3");
    EXPECT_NE(aboutProbe, "Software version ");
    EXPECT_EQ(Caption(), "设备");
    EXPECT_EQ(Face(), "汉仪菱心体简");
    EXPECT_EQ(SettingsStore(SettingsFile()).GetString("LANGUAGE"), "2052");
    const CMainWnd::LanguageChoices choices = m_window->GetLanguageChoices();
    EXPECT_EQ(choices.keys, (std::vector<std::string>{"language_name_cn", "language_name_en"}));
    EXPECT_EQ(choices.current, kChinese);
}

// Index 1 is already the current language, 2 lies past the two-entry list, and -1 is negative, so
// none of the three may change the language or write the settings.
TEST_F(LanguageSwitch, SameIndexOrOneOutsideTheListChangesNothing) {
    TraceCapture traces;
    for (const int index : {kEnglish, 2, -1}) Pick(index);
    EXPECT_FALSE(traces.Contains("写成功！"));
    EXPECT_EQ(m_window->CurrentLanguage(), kEnglish);
    EXPECT_EQ(Caption(), "DEVICES");
    EXPECT_EQ(SettingsText(), m_settingsBefore);
}

TEST_F(LanguageSwitch, UnreadableListRefusesThePickAndWritesNothing) {
    std::filesystem::remove(m_data / "DefaultData" / "Language.config");
    // A FIFO stands at the list's path in place of the file, so the list cannot be read. The pick
    // is then refused and the choices come back empty.
    ASSERT_EQ(mkfifo((m_data / "DefaultData" / "Language.config").c_str(), 0600), 0);
    Pick(kChinese);
    EXPECT_EQ(m_window->CurrentLanguage(), kEnglish);
    EXPECT_EQ(Caption(), "DEVICES");
    EXPECT_EQ(SettingsText(), m_settingsBefore);
    EXPECT_TRUE(m_window->GetLanguageChoices().keys.empty());
}

// Fonts are built anew only when the old or the new language has a face of
// its own: a marker face put in by the test shows which.
TEST_F(LanguageSwitch, FontsStayBetweenLanguagesSharingTheCommonFace) {
    // Five entries: even entries use lan_cn.xml and odd ones lan_en.xml, with keys k0 to k4 and
    // IDs 100 to 104.
    std::string list = "{\"Language\":[";
    for (int i = 0; i < 5; ++i) {
        list += (i ? "," : "") + Format(R"({"Language_name":"L%d","Language_file":"%s",)"
                                        R"("Language_text":"k%d","Language_ID":%d})",
                                        i, i % 2 ? "lan_en.xml" : "lan_cn.xml", i, 100 + i);
    }
    WriteList(list + "]}");
    CPaintManagerUI& pm = m_window->GetPaintManager();
    // Face 0 is replaced by a marker. If the next pick rebuilds the fonts, the marker is gone; if
    // it does not, the marker is still there.
    const auto mark = [&] { pm.AddFont(0, "Marker", 15, false, false, false, true); };
    // From the English start, entry 3 gets the common face. After marking, 3 to 4 keeps the
    // marker, 4 to 1 brings back the own face, and 1 to 3 rebuilds again. The last stored ID is
    // 100 + 3, which is "103".
    Pick(3);
    EXPECT_EQ(Face(), "Verdana Unicode MS");
    mark();
    Pick(4);
    EXPECT_EQ(Face(), "Marker") << "3 -> 4: both use the common face";
    EXPECT_EQ(Caption(), "设备");
    Pick(1);
    EXPECT_EQ(Face(), "Solvanta");
    mark();
    Pick(3);
    EXPECT_EQ(Face(), "Verdana Unicode MS") << "1 -> 3: 1 has a face of its own";
    EXPECT_EQ(SettingsStore(SettingsFile()).GetString("LANGUAGE"), "103");
}

}  // namespace
}  // namespace warden::test
