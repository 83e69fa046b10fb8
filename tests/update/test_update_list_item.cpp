/*
 * Checks how an update list row presents each update state. The fixture loads the program skin
 * through SkinTest, adds a fresh list to the owner window's root container and puts one
 * CUpdateInfoListItemUI in that list. The row's named sub-controls are then looked up through the
 * owner's paint manager. The first test walks every state, checking the status text, which
 * progress and done marks are visible, whether the check box is enabled, and that a progress state
 * restarts at zero. The second test covers percent clamping and hiding the new-version label while
 * it is empty.
 */
#include <gtest/gtest.h>

#include "ui/controls/CListUI.h"
#include "ui/controls/CProgressUI.h"
#include "update/CUpdateInfoListItemUI.h"
#include "widgets/SkinFixture.h"

namespace warden {
namespace {

class UpdateListItem : public test::SkinTest {
protected:
    void SetUp() override {
        SkinTest::SetUp();
        auto* list = new CListUI();
        // GetRoot gives a plain control, so it is cast through GetInterface("Container"); this
        // relies on the main skin's root being a container.
        static_cast<CContainerUI*>(m_owner->Manager().GetRoot()->GetInterface("Container"))
            ->Add(list);
        m_item = new CUpdateInfoListItemUI();
        list->Add(m_item);
    }
    // Uses IsOwnVisible rather than IsVisible, and a name the row does not contain counts as
    // hidden instead of failing the test.
    bool Shown(const char* name) {
        CControlUI* control = m_owner->Manager().FindSubControlByName(m_item, name);
        return control != nullptr && control->IsOwnVisible();
    }
    CUpdateInfoListItemUI* m_item = nullptr;
};

TEST_F(UpdateListItem, EachStateShowsItsTextProgressMarkAndBox) {
    struct Case {
        int state;
        const char* text;
        bool progress;
        bool done;
        bool box;
    };
    const Case cases[] = {
        {kItemUnchecked, "Not checked", false, false, false},
        {kItemNeedUpdate, "New version", false, false, true},
        {kItemWaiting, "Waiting", false, false, false},
        {kItemDownloading, "Downloading", true, false, false},
        {kItemDownloaded, "Downloaded", false, true, false},
        {kItemInstalling, "Updating", true, false, false},
        {kItemCurrent, "Up to date", false, false, false},
        {kItemFailed, "Failed", false, false, true},
    };
    for (const Case& c : cases) {
        // The percent is set to 40 before each state, so the check at the end can see that
        // entering a progress state resets it to 0%.
        m_item->SetPercent(40);
        m_item->SetState(c.state);
        EXPECT_EQ(m_owner->Manager().FindSubControlByName(m_item, "update_status_label")->GetText(),
                  c.text);
        EXPECT_EQ(Shown("update_status_ing"), c.progress) << c.state;
        EXPECT_EQ(Shown("update_progress_value"), c.progress) << c.state;
        EXPECT_EQ(Shown("update_status_ok"), c.done) << c.state;
        // Only the two states that call for action, a new version or a failure, leave the row's
        // check box enabled.
        EXPECT_EQ(m_item->IsCheckEnabled(), c.box) << c.state;
        if (c.progress) {
            EXPECT_EQ(m_item->GetPercentText(), "0%") << "a new run starts at 0";
        }
    }
}

TEST_F(UpdateListItem, PercentIsClampedAndTheNewVersionHiddenWhileEmpty) {
    m_item->SetState(kItemDownloading);
    // Traced clamping: 55 stays 55%, -3 is raised to 0% and 250 is lowered to 100%.
    for (const auto& [given, shown] : {std::pair{55, "55%"}, {-3, "0%"}, {250, "100%"}}) {
        m_item->SetPercent(given);
        EXPECT_EQ(
            m_owner->Manager().FindSubControlByName(m_item, "update_progress_value")->GetText(),
            shown);
    }
    m_item->SetNewVersion("V0103");
    EXPECT_TRUE(Shown("updateRev"));
    m_item->SetNewVersion("");
    EXPECT_FALSE(Shown("updateRev"));
    EXPECT_EQ(m_item->GetClass(), "UpdateInfoListItemUI");
}

}  // namespace
}  // namespace warden
