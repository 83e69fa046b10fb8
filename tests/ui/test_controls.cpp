/*
 * Tests the UI controls by opening a layout through the UiTest fixture, driving it with the host's
 * simulated clicks, drags, keys and paints, and checking control state and the notifications the
 * test window records. Every test except the tab layout and list-info ones opens a fresh window
 * from main.xml. Notes(type, sender) filters the recorded notifications, and RecordingPainter
 * keeps the draw calls so a test can tell which picture was drawn. Several tests count notes
 * cumulatively, so each expectation depends on every click and key that came before it in the same
 * test.
 */
#include "UiFixture.h"
#include "ui/Painter.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CEditUI.h"
#include "ui/controls/CListUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"
#include "ui/controls/CTabLayoutUI.h"

namespace warden {
namespace {

using ControlsTest = UiTest;

TEST_F(ControlsTest, LookupByNameWholeWindowAndBelowAControl) {
    TestWindow& w = Open("main.xml");
    CPaintManagerUI& pm = w.Manager();
    EXPECT_NE(pm.FindControl("slider"), nullptr);
    EXPECT_EQ(pm.FindControl("nothing"), nullptr);
    CControlUI* titlebar = pm.FindControl("titlebar");
    // FindSubControlByName only searches below the given control: minbtn sits under titlebar and
    // is the same object the whole-window lookup finds, slider lies outside it, and a null parent
    // finds nothing.
    EXPECT_EQ(pm.FindSubControlByName(titlebar, "minbtn"), pm.FindControl("minbtn"));
    EXPECT_EQ(pm.FindSubControlByName(titlebar, "slider"), nullptr);
    EXPECT_EQ(pm.FindSubControlByName(nullptr, "slider"), nullptr);
}

TEST_F(ControlsTest, OptionGroupKeepsOneSelected) {
    TestWindow& w = Open("main.xml");
    auto* a = static_cast<COptionUI*>(w.Find("opt_a"));
    auto* b = static_cast<COptionUI*>(w.Find("opt_b"));
    auto* c = static_cast<COptionUI*>(w.Find("opt_c"));
    EXPECT_TRUE(a->IsSelected());
    // Moving the selection to b raises selectchanged on both sides, once for b gaining it and once
    // for a losing it.
    host.Click(w, Center(b));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    EXPECT_FALSE(c->IsSelected());
    EXPECT_EQ(w.Notes("selectchanged", "opt_b").size(), 1u);
    EXPECT_EQ(w.Notes("selectchanged", "opt_a").size(), 1u);  // the one that lost it
    // Clicking the selected option of a group keeps it selected.
    host.Click(w, Center(b));
    EXPECT_TRUE(b->IsSelected());
    // Silent selection.
    w.notes.clear();
    // The second argument turns off notification: c takes the group's selection from b, yet no
    // note of any kind is recorded.
    c->Selected(true, false);
    EXPECT_TRUE(c->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_TRUE(w.notes.empty());
}

TEST_F(ControlsTest, CheckBoxTogglesAndClicks) {
    TestWindow& w = Open("main.xml");
    auto* check = static_cast<CCheckBoxUI*>(w.Find("check"));
    // Each click toggles the check and raises both a click and a selectchanged note, so two clicks
    // leave the box unchecked with two of each.
    host.Click(w, Center(check));
    EXPECT_TRUE(check->GetCheck());
    host.Click(w, Center(check));
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(w.Notes("click", "check").size(), 2u);
    EXPECT_EQ(w.Notes("selectchanged", "check").size(), 2u);
}

TEST_F(ControlsTest, SliderClampsAndRaisesMoveThenValueChanged) {
    TestWindow& w = Open("main.xml");
    auto* slider = static_cast<CSliderUI*>(w.Find("slider"));
    // The clamps show the range from main.xml: 500 becomes 100 and -5 becomes 0.
    slider->SetValue(500);
    EXPECT_EQ(slider->GetValue(), 100);
    slider->SetValue(-5);
    EXPECT_EQ(slider->GetValue(), 0);
    slider->SetMaxValue(-10);  // below the minimum: ignored
    EXPECT_EQ(slider->GetMaxValue(), 100);
    EXPECT_TRUE(w.Notes("valuechanged", "slider").empty());  // code changes are silent

    const Rect& rc = slider->GetPos();
    Point thumb = Center(slider);
    // The press lands two pixels inside the thumb's left edge, then the drag goes to the middle
    // and past the right end. Each move raises movevaluechanged (two in all), the value stops at
    // 100, and valuechanged waits for the button's release.
    thumb.x = slider->GetThumbRect().left + 2;
    host.MouseDown(w, thumb);
    host.MouseMove(w, {rc.left + rc.Width() / 2, thumb.y});
    host.MouseMove(w, {rc.right + 50, thumb.y});
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(w.Notes("movevaluechanged", "slider").size(), 2u);
    EXPECT_TRUE(w.Notes("valuechanged", "slider").empty());
    // Releasing past the end commits exactly once, at the clamped value.
    host.MouseUp(w, {rc.right + 50, thumb.y});
    ASSERT_EQ(w.Notes("valuechanged", "slider").size(), 1u);
    EXPECT_EQ(slider->GetValue(), 100);
}

// A disabled slider looks it: its fill and thumb take their disabled
// pictures; one without them keeps its own.
TEST_F(ControlsTest, DisabledSliderDrawsItsDisabledFillAndThumb) {
    // Each picture is registered with its own size, so the sizes of the recorded DrawImage calls
    // show which file was drawn: the disabled variants are one pixel taller than their enabled
    // pictures.
    const struct {
        const char* name;
        bool withDisabledImages;
        bool enabled;
        std::vector<Size> drawn;  // fill, thumb (told apart by size)
    } cases[] = {
        {"enabled", true, true, {{24, 18}, {16, 16}}},
        {"disabled", true, false, {{24, 19}, {16, 17}}},
        {"disabled without disabled pictures", false, false, {{24, 18}, {16, 16}}},
    };
    host.AddImage(WARDEN_TESTDATA_DIR "/ui/fill.png", {24, 18});
    host.AddImage(WARDEN_TESTDATA_DIR "/ui/fill_off.png", {24, 19});
    host.AddImage(WARDEN_TESTDATA_DIR "/ui/thumb.png", {16, 16});
    host.AddImage(WARDEN_TESTDATA_DIR "/ui/thumb_off.png", {16, 17});
    for (const auto& c : cases) {
        // Each case opens its own window, so attributes and the enabled state set in one case do
        // not reach the next.
        TestWindow& w = Open("main.xml");
        auto* slider = static_cast<CSliderUI*>(w.Find("slider"));
        slider->SetAttribute("foreimage", "fill.png");
        slider->SetAttribute("thumbimage", "thumb.png");
        if (c.withDisabledImages) {
            slider->SetAttribute("disabledforeimage", "fill_off.png");
            slider->SetAttribute("thumbdisabledimage", "thumb_off.png");
        }
        // In the third case no disabled pictures are set, so the disabled slider draws the same
        // two sizes as the enabled one.
        slider->SetEnabled(c.enabled);
        RecordingPainter painter;
        host.Paint(w, painter);
        std::vector<Size> drawn;
        // Only DrawImage calls are kept; fills, text and rectangles do not affect the comparison.
        for (const auto& call : painter.Calls())
            if (call.op == RecordingPainter::Op::DrawImage) drawn.push_back(call.image->GetSize());
        EXPECT_EQ(drawn, c.drawn) << c.name;
    }
}

TEST_F(ControlsTest, ComboSelectionByCodeKeysAndDropDown) {
    TestWindow& w = Open("main.xml");
    auto* combo = static_cast<CComboUI*>(w.Find("combo"));
    // -1 means no item is selected yet.
    EXPECT_EQ(combo->GetCurSel(), -1);
    // Selecting by code sets the combo's text to the item's text and raises one itemselect note,
    // with wParam 1 and lParam -1.
    EXPECT_TRUE(combo->SelectItem(1));
    EXPECT_EQ(combo->GetText(), "two");
    auto notes = w.Notes("itemselect", "combo");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].wParam, 1u);
    EXPECT_EQ(notes[0].lParam, -1);
    // An index past the items returns false. Selecting with both flags false still succeeds but
    // raises no note, so the count stays at one.
    EXPECT_FALSE(combo->SelectItem(7));
    EXPECT_TRUE(combo->SelectItem(2, false, false));
    EXPECT_EQ(w.Notes("itemselect", "combo").size(), 1u);

    // Open the drop-down and pick the first row in it.
    host.Click(w, Center(combo));
    // Clicking the combo opens the drop-down as a second host window. Painting it shows the item
    // text, and clicking row 0 there closes it, selects 0 and leaves a single window.
    ASSERT_TRUE(combo->IsDropped());
    ASSERT_EQ(host.Windows().size(), 2u);
    auto& popup = dynamic_cast<CWindowWnd&>(host.Windows()[1]->client);
    RecordingPainter painter;
    host.Paint(popup, painter);
    EXPECT_NE(painter.FindText("one"), nullptr);
    host.Click(popup, Center(combo->GetItemAt(0)));
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(host.Windows().size(), 1u);
    EXPECT_EQ(w.Notes("itemselect", "combo").back().wParam, 0u);
    // Once the popup has closed, the item belongs to the main window's manager.
    EXPECT_EQ(combo->GetItemAt(0)->GetManager(), &w.Manager());
}

TEST_F(ControlsTest, ListSelectsClicksAndMultiSelectsWithCtrl) {
    TestWindow& w = Open("main.xml");
    auto* list = static_cast<CListUI*>(w.Find("list"));
    ASSERT_EQ(list->GetCount(), 3);
    // A plain click selects row 1, which raises itemselect on the list and itemclick on the row.
    host.Click(w, Center(w.Find("row1")));
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_EQ(w.Notes("itemselect", "list").size(), 1u);
    EXPECT_EQ(w.Notes("itemclick", "row1").size(), 1u);

    // With Ctrl held, row 2 is added to the selection. The key is let go straight after, so the
    // click on row0 is plain and replaces the whole selection with {0}.
    host.SetKeyDown(VK_CONTROL, true);
    host.Click(w, Center(w.Find("row2")));
    host.SetKeyDown(VK_CONTROL, false);
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{1, 2}));

    host.Click(w, Center(w.Find("row0")));
    EXPECT_EQ(list->GetSelectedItems(), (std::vector<int>{0}));

    host.DoubleClick(w, Center(w.Find("row0")));
    EXPECT_EQ(w.Notes("itemactivate", "row0").size(), 1u);

    // Removing the selected row leaves no selection and takes its name out of the lookup.
    EXPECT_TRUE(list->RemoveAt(0));
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(w.Find("row0"), nullptr);
}

TEST_F(ControlsTest, EditTakesDigitsOnlyAndClampsToItsRange) {
    TestWindow& w = Open("main.xml");
    auto* edit = static_cast<CEditUI*>(w.Find("edit"));
    // The click gives the edit focus. The 'a' of "3a07" is dropped, so three characters are
    // accepted and three textchanged notes raised. Return then clamps 307 to 255 and raises
    // return, and clicking filler takes the focus away, raising killfocus.
    host.Click(w, Center(edit));
    EXPECT_EQ(w.Manager().GetFocus(), edit);
    host.TypeText(w, "3a07");
    EXPECT_EQ(edit->GetText(), "307");
    EXPECT_EQ(w.Notes("textchanged", "edit").size(), 3u);
    host.KeyDown(w, VK_RETURN);
    EXPECT_EQ(edit->GetText(), "255");
    EXPECT_EQ(w.Notes("return", "edit").size(), 1u);
    host.Click(w, Center(w.Find("filler")));
    EXPECT_EQ(w.Notes("killfocus", "edit").size(), 1u);
}

TEST_F(ControlsTest, TabLayoutShowsOnePage) {
    CPaintManagerUI manager;
    CTabLayoutUI tab;
    tab.SetManager(&manager, nullptr, false);
    auto* p0 = new CControlUI;
    auto* p1 = new CControlUI;
    tab.Add(p0);
    tab.Add(p1);
    // The first page added becomes the current one and is the only visible page. Selecting page 1
    // swaps the visibility, and the out-of-range index 5 returns false and leaves page 1 current.
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_TRUE(p0->IsVisible());
    EXPECT_FALSE(p1->IsVisible());
    EXPECT_TRUE(tab.SelectItem(1));
    EXPECT_FALSE(p0->IsVisible());
    EXPECT_TRUE(p1->IsVisible());
    EXPECT_FALSE(tab.SelectItem(5));
    EXPECT_EQ(tab.GetCurSel(), 1);
    tab.SetManager(nullptr, nullptr, false);
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenReleasedInside) {
    TestWindow& w = Open("main.xml");
    CControlUI* button = w.Find("minbtn");
    // A press inside followed by a release outside gives no click; a disabled button gives none
    // either. Once the button is enabled again, a full click raises one note and minimizes the
    // native window.
    host.MouseDown(w, Center(button));
    host.MouseMove(w, {1, 299});
    host.MouseUp(w, {1, 299});
    EXPECT_TRUE(w.Notes("click", "minbtn").empty());
    button->SetEnabled(false);
    host.Click(w, Center(button));
    EXPECT_TRUE(w.Notes("click", "minbtn").empty());
    button->SetEnabled(true);
    host.Click(w, Center(button));
    EXPECT_EQ(w.Notes("click", "minbtn").size(), 1u);
    EXPECT_TRUE(host.Native(w)->minimized);  // the title-bar button's default
}

TEST(ListInfoAttributes, ListAndComboTakeTheSameItemAttributes) {
    CListUI list;
    CComboUI combo;
    // List and combo both expose IListOwnerUI, and the same item attribute names must land in
    // their TListInfoUI the same way. The unreadable itembkcolor value leaves dwBkColor at 0.
    for (IListOwnerUI* owner : std::initializer_list<IListOwnerUI*>{&list, &combo}) {
        auto* control = dynamic_cast<CControlUI*>(owner);
        ASSERT_NE(control, nullptr);
        control->SetAttribute("itemfont", "3");
        control->SetAttribute("itemalign", "right");
        control->SetAttribute("itemtextpadding", "1,2,3,4");
        control->SetAttribute("itemhotbkcolor", "#FF102030");
        control->SetAttribute("itemdisabledtextcolor", "#FF405060");
        control->SetAttribute("itemselectedimage", "sel.png");
        control->SetAttribute("itembkcolor", "not a colour");  // ignored
        const TListInfoUI& info = *owner->GetListInfo();
        EXPECT_EQ(info.nFont, 3);
        // Only the horizontal alignment bits are compared: "right" sets kDtRight without
        // kDtCenter.
        EXPECT_EQ(info.uTextStyle & (kDtCenter | kDtRight), kDtRight);
        EXPECT_EQ(info.rcTextPadding, (Rect{1, 2, 3, 4}));
        EXPECT_EQ(info.dwHotBkColor, 0xFF102030u);
        EXPECT_EQ(info.dwDisabledTextColor, 0xFF405060u);
        EXPECT_EQ(info.sSelectedImage, "sel.png");
        EXPECT_EQ(info.dwBkColor, 0u);
    }
}

}  // namespace
}  // namespace warden
