// The two list rows: the combo-edit row built from the program's own
// layout, each with its own children, and the cloud share row.

#include <gtest/gtest.h>

#include "ui/UiFixture.h"
#include "ui/controls/CEditUI.h"
#include "widgets/CCloudShareListItemUI.h"
#include "widgets/CComboEditContainerElementUI.h"

namespace warden {
namespace {

// Fixture whose rows load their own children from the program's skin folder when the window is
// opened.
class ListRows : public UiTest {
protected:
    void SetUp() override {
        // The row's layout is the program's; this window's is a test file.
        CPaintManagerUI::SetResourcePath(std::string(WARDEN_SOURCE_DIR) + "/data/skin/");
        m_window = &Open(WARDEN_TESTDATA_DIR "/ui/list_rows.xml",
                         [](std::string_view name) -> CControlUI* {
                             if (name == CComboEditContainerElementUI::kClassName)
                                 return new CComboEditContainerElementUI;
                             if (name == CCloudShareListItemUI::kClassName)
                                 return new CCloudShareListItemUI;
                             return nullptr;
                         });
    }
    // Returns nullptr when no control is named row_n; otherwise returns the GetInterface result
    // for the row class.
    CComboEditContainerElementUI* Row(int n) {
        CControlUI* row = m_window->Find("row_" + std::to_string(n));
        return row ? static_cast<CComboEditContainerElementUI*>(
                         row->GetInterface(CComboEditContainerElementUI::kClassName))
                   : nullptr;
    }
    // Walks the parent chain starting at the child itself; a null child returns false.
    static bool IsInside(const CControlUI* child, const CControlUI* row) {
        for (const CControlUI* c = child; c; c = c->GetParent())
            if (c == row) return true;
        return false;
    }

    TestWindow* m_window = nullptr;
};

// For each row, every getter must return a control inside that same row, and the two rows must
// hold different delay edits. The row must also answer the ListItem interface.
TEST_F(ListRows, EveryComboEditRowFindsItsOwnChildren) {
    for (int n : {0, 1}) {
        CComboEditContainerElementUI* row = Row(n);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetText1(), nullptr);
        ASSERT_NE(row->GetText2(), nullptr);
        ASSERT_NE(row->GetDelayEdit(), nullptr);
        EXPECT_TRUE(IsInside(row->GetText1(), row)) << n;
        EXPECT_TRUE(IsInside(row->GetText2(), row)) << n;
        EXPECT_TRUE(IsInside(row->GetDelayEdit(), row)) << n;
    }
    EXPECT_NE(Row(0)->GetDelayEdit(), Row(1)->GetDelayEdit());
    EXPECT_NE(Row(0)->GetInterface("ListItem"), nullptr);
}

TEST_F(ListRows, ComboEditRowSelectsClicksAndReturns) {
    // The click lands 20 px in from the row's left edge, at the row's vertical centre.
    host.Click(*m_window, {Row(1)->GetPos().left + 20, Center(Row(1)).y});
    EXPECT_TRUE(Row(1)->IsSelected());
    EXPECT_EQ(m_window->Notes("itemclick", "row_1").size(), 1u);
    Row(1)->SetFocus();
    // Return goes to the window with the row focused. The pump delivers queued notifications, so
    // return and itemactivate are counted only after it.
    m_window->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    host.Pump();
    EXPECT_EQ(m_window->Notes("return", "row_1").size(), 1u);
    EXPECT_EQ(m_window->Notes("itemactivate", "row_1").size(), 1u);
}

TEST_F(ListRows, CloudShareRowActivatesOnDoubleClick) {
    CControlUI* share = m_window->Find("share");
    ASSERT_NE(share->GetInterface(CCloudShareListItemUI::kClassName), nullptr);
    // As with Return, itemactivate is counted only after the pump delivers it.
    host.DoubleClick(*m_window, Center(share));
    host.Pump();
    EXPECT_EQ(m_window->Notes("itemactivate", "share").size(), 1u);
}

}  // namespace
}  // namespace warden
