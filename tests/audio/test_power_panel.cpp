/*
 * Tests the power panel and its ring gauge on the skin's own layout. The cases check the level
 * text, gauge value, charging picture, wireless mark and phone-type control against a six-byte
 * status. In the cases, byte 0 carries the level, byte 1 the charging state, byte 3 the wireless
 * flag and byte 5 the phone type. Each case opens a fresh window through OpenPanel, which sets the
 * device kind and shows the layout before any status arrives. The last test paints the gauge into
 * a recording painter and checks the ring's start angle and sweep.
 */
#include <gtest/gtest.h>

#include <array>

#include "audio/CCircleProgressUI.h"
#include "audio/CMpDevicePowerUI.h"
#include "transport/DeviceCatalogue.h"
#include "ui/UiFixture.h"

namespace warden {
namespace {

using Status = std::array<uint8_t, 6>;

// Creates the panel and the gauge for the builder; any other class name gets null.
CControlUI* CreatePowerControls(std::string_view name) {
    if (name == "MpDevicePower") return new CMpDevicePowerUI;
    if (name == "CircleProgress") return new CCircleProgressUI;
    return nullptr;
}

// The panel of the skin's own layout on the test host.
class PowerPanel : public UiTest {
protected:
    PowerPanel() { CPaintManagerUI::SetResourcePath(WARDEN_SOURCE_DIR "/data/skin/"); }

    // `skin` is a layout file path by default, or inline XML as in the phone-less test. Setting
    // the kind and showing the layout here means each case starts from a shown panel.
    CMpDevicePowerUI& OpenPanel(int kind, std::string_view skin = kSkin) {
        m_window = &Open(std::string(skin), &CreatePowerControls);
        auto* panel = static_cast<CMpDevicePowerUI*>(
            m_window->Manager().FindControl("device_power")->GetInterface("MpDevicePower"));
        panel->SetPowerKind(kind, 0);
        panel->ShowPowerLayout(1);
        return *panel;
    }
    CControlUI* Find(std::string_view name) { return m_window->Find(name); }
    CCircleProgressUI* Gauge() {
        return static_cast<CCircleProgressUI*>(Find("device_Power_progress"));
    }

    static constexpr std::string_view kSkin = "XML/CustomControlXML/MpDevicePower.xml";
    TestWindow* m_window = nullptr;
};

TEST_F(PowerPanel, LayoutShowsOnlyForAPollingMode) {
    // Mode 0 hides the layout and mode 1 shows it again.
    CMpDevicePowerUI& panel = OpenPanel(kKindMouse);
    EXPECT_TRUE(Find("device_power_Layout")->IsVisible());
    panel.SetPowerPanelMode(0);
    EXPECT_FALSE(Find("device_power_Layout")->IsVisible());
    panel.SetPowerPanelMode(1);
    EXPECT_TRUE(Find("device_power_Layout")->IsVisible());
}

TEST_F(PowerPanel, ChargingStatesByKindAndWireless) {
    const struct {
        const char* name;
        int kind;
        Status status;
        const char* picture;
        bool gaugeVisible;
        bool markVisible;
    } cases[] = {
        {"wired charging",
         kKindMouse,
         {80, 1, 0, 0, 0, 0},
         "file='power/powering.png'",
         true,
         false},
        {"wireless charging mouse",
         kKindMouse,
         {80, 1, 0, 1, 0, 0},
         "file='power/wuxian_powering.png'",
         false,
         true},
        {"receiver mouse counts as mouse",
         kKindWirelessMouse,
         {80, 1, 0, 1, 0, 0},
         "file='power/wuxian_powering.png'",
         false,
         true},
        {"wireless keyboard leaves the mark",
         kKindKeyboard,
         {80, 1, 0, 1, 0, 0},
         "file='power/wuxian_powering.png'",
         false,
         false},
        {"charged", kKindMouse, {100, 0, 0, 0, 0, 0}, "file='power/powered.png'", true, false},
        {"on battery", kKindMouse, {35, 2, 0, 0, 0, 0}, "file='power/power.png'", true, false},
        {"unknown state keeps the picture",
         kKindMouse,
         {35, 9, 0, 0, 0, 0},
         "file='power/power.png'",
         true,
         false},
    };
    // Reopens the window for each case so no earlier status carries over.
    for (const auto& c : cases) {
        CMpDevicePowerUI& panel = OpenPanel(c.kind);
        // Passes a pointer and length here, while other tests pass the array directly.
        panel.ShowPowerStatus(c.status.data(), c.status.size());
        EXPECT_EQ(Find("device_power_status")->GetBkImage(), c.picture) << c.name;
        EXPECT_EQ(Gauge()->IsVisible(), c.gaugeVisible) << c.name;
        EXPECT_EQ(Find("device_wuxian_logo")->IsVisible(), c.markVisible) << c.name;
    }
}

TEST_F(PowerPanel, LevelTextAndGauge) {
    const struct {
        uint8_t level;
        const char* text;
        int gauge;
    } cases[] = {{80, "80%", 20}, {0, "0%", 100}, {100, "100%", 0}, {250, "100%", 0}};
    for (const auto& c : cases) {
        CMpDevicePowerUI& panel = OpenPanel(kKindMouse);
        const Status status{c.level, 2, 0, 0, 0, 0};
        panel.ShowPowerStatus(status);
        EXPECT_EQ(Find("device_power_value")->GetText(), c.text);
        EXPECT_EQ(Gauge()->GetValue(), c.gauge);
    }
}

// Only the mousepad kind shows the phone control with its own picture; phone codes 7 and 0 and any
// mouse kind fall back to the no-device tip.
TEST_F(PowerPanel, PhoneKindOnlyOnTheMousepad) {
    const struct {
        int kind;
        uint8_t phone;
        const char* tip;
    } cases[] = {
        {kKindMousePad, 1, "Phone_type_iphone"},    {kKindMousePad, 2, "Phone_type_samsung"},
        {kKindMousePad, 3, "Phone_type_other"},     {kKindMousePad, 7, "Phone_type_no_device"},
        {kKindMousePad, 0, "Phone_type_no_device"}, {kKindMouse, 1, "Phone_type_no_device"}};
    for (const auto& c : cases) {
        CMpDevicePowerUI& panel = OpenPanel(c.kind);
        const Status status{50, 2, 0, 0, 0, c.phone};
        panel.ShowPowerStatus(status);
        CControlUI* phone = Find("device_phone_type");
        // The tooltip is the text resource named by the tip, not the tip name itself.
        EXPECT_EQ(phone->GetToolTip(), CResourceManager::GetInstance().GetText(c.tip)) << c.tip;
        EXPECT_EQ(phone->GetBkImage(), c.kind == kKindMousePad
                                           ? "file='power/" + std::string(c.tip) + ".png'"
                                           : "file='power/Phone_type_no_device.png'");
        EXPECT_EQ(phone->IsVisible(), c.kind == kKindMousePad) << c.tip;
    }
}

TEST_F(PowerPanel, ASkinWithoutThePhoneShowsNothing) {
    // An inline layout with no phone control: the status is not shown at all, so the text stays
    // "?" and the gauge keeps 7.
    CMpDevicePowerUI& panel = OpenPanel(kKindMouse, R"(<MpDevicePower name="device_power">
        <HorizontalLayout name="device_power_Layout">
          <CircleProgress name="device_Power_progress" value="7"/>
          <Label name="device_power_value" text="?"/>
          <Control name="device_power_status"/>
          <Control name="device_wuxian_logo"/>
        </HorizontalLayout></MpDevicePower>)");
    const Status status{80, 1, 0, 1, 0, 0};
    panel.ShowPowerStatus(status);
    EXPECT_EQ(Find("device_power_value")->GetText(), "?");
    EXPECT_EQ(Gauge()->GetValue(), 7);
}

TEST_F(PowerPanel, AClickRaisesSelectChanged) {
    CMpDevicePowerUI& panel = OpenPanel(kKindMouse);
    // Pump delivers the click's notifications before they are counted.
    host.Click(*m_window, Center(&panel));
    host.Pump();
    EXPECT_EQ(m_window->Notes("selectchanged", "device_power").size(), 1u);
}

TEST_F(PowerPanel, TheRingStartsAtTheBottomAndSweepsItsShare) {
    OpenPanel(kKindMouse);
    CCircleProgressUI* gauge = Gauge();
    gauge->SetPos(Rect{100, 10, 148, 58});
    gauge->SetValue(25);
    RecordingPainter painter;
    gauge->PaintBkColor(painter);
    gauge->PaintStatusImage(painter);
    const auto& calls = painter.Calls();
    // Three calls in order: the background ellipse, the pie for the value, and a white inner
    // ellipse inset by 10.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, RecordingPainter::Op::FillEllipse);
    EXPECT_EQ(calls[1].op, RecordingPainter::Op::FillPie);
    // The ring starts at 90 degrees, the bottom, and 25 of 0..100 sweeps a quarter turn.
    EXPECT_DOUBLE_EQ(calls[1].start, 90.0);
    EXPECT_DOUBLE_EQ(calls[1].sweep, 90.0);
    EXPECT_EQ(calls[2].op, RecordingPainter::Op::FillEllipse);
    EXPECT_EQ(calls[2].color, 0xFFFFFFFFu);
    EXPECT_EQ(calls[2].rect.left, gauge->GetPos().left + 10);

    const struct {
        int min, max, value;
        double sweep;
    } cases[] = {{0, 100, 25, 90}, {50, 150, 75, 90}, {0, 100, 100, 360}, {10, 10, 10, 0}};
    for (const auto& c : cases) {
        CCircleProgressUI ring;
        ring.SetMaxValue(c.max);
        ring.SetMinValue(c.min);
        ring.SetValue(c.value);
        EXPECT_DOUBLE_EQ(ring.SweepDegrees(), c.sweep) << c.min << ".." << c.max;
    }
}

}  // namespace
}  // namespace warden
