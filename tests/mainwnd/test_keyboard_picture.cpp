// The keyboard page's picture in the main window with the real keyboard kind
// and the real picture controls: a button over every key of the key grid,
// bound as that key and as its zone, lit by the effect, and safe to click
// while the page has no key panel.

#include <gtest/gtest.h>

#include <set>

#include "devices/KeyboardLightingTables.h"
#include "tests/mainwnd/KeyboardWindowFixture.h"
#include "widgets/CDeviceKeyButtonUI.h"

namespace warden::test {
namespace {

std::set<size_t> GridKeys() {
    std::set<size_t> keys;
    for (const auto& column : lighting::kKeyGrid)
        for (uint8_t key : column)
            if (key != lighting::kNoKey) keys.insert(key);
    return keys;
}

class KeyboardPictureTest : public KeyboardWindowFixture {
protected:
    KeyboardPictureTest() : KeyboardWindowFixture(true) {}
    void SetUp() override {
        KeyboardWindowFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(PlugKeyboard());
        ASSERT_NO_FATAL_FAILURE(ConnectKeyboard());
        m_window->GetPaintManager().UpdateLayout();
    }
    // The bound key buttons by UI key.
    std::map<size_t, CControlUI*> Keys() {
        std::map<size_t, CControlUI*> keys;
        const auto& buttons = keyboard->GetKeyButtons();
        for (size_t key = 0; key < buttons.size(); ++key)
            if (buttons[key] != nullptr) keys[key] = buttons[key];
        return keys;
    }
    static CDeviceKeyButtonUI& Button(CControlUI* control) {
        return *static_cast<CDeviceKeyButtonUI*>(control);
    }
    void Click(CControlUI* button) { m_window->GetPaintManager().SendNotify(button, "click"); }
};

TEST_F(KeyboardPictureTest, EveryKeyOfTheGridHasOneButtonOverTheDrawingAndLightsItsZone) {
    const std::map<size_t, CControlUI*> keys = Keys();
    std::set<size_t> bound;
    for (const auto& [key, button] : keys) bound.insert(key);
    EXPECT_EQ(bound, GridKeys()) << "the keys that the effects place are the keys drawn";
    ASSERT_EQ(keys.size(), 110u);

    CControlUI* picture =
        m_window->GetPaintManager().FindSubControlByName(keyboard, "keyboard_device_key_light");
    ASSERT_NE(picture, nullptr);
    const Rect area = picture->GetPos();
    const auto& zones = keyboard->GetZoneControls();
    for (const auto& [key, button] : keys) {
        EXPECT_EQ(button->GetClass(), "DeviceKeyButton");
        ASSERT_LT(key, zones.size());
        EXPECT_EQ(zones[key], button) << "key " << key << " shows its own zone";
        EXPECT_NE(keyboard->KeyLed(static_cast<int>(key)), 255) << "key " << key << " has a LED";
        EXPECT_EQ(button->GetToolTip().find("_"), std::string::npos)
            << "key " << key << " is named in words: " << button->GetToolTip();
        const Rect place = button->GetPos();
        EXPECT_FALSE(place.IsEmpty()) << key;
        EXPECT_EQ(place.Intersect(area), place) << "key " << key << " lies on the picture";
        for (const auto& [other, otherButton] : keys) {
            if (other > key) {
                EXPECT_FALSE(place.Intersects(otherButton->GetPos())) << key << " over " << other;
            }
        }
    }
}

TEST_F(KeyboardPictureTest, StaticEffectPaintsEveryKeyInItsColour) {
    LightInfoRecord light = keyboard->GetLightSettings();
    light.selectItem = 3;  // static
    light.light = 4;
    light.multiColor = 0;
    light.red = 0x20;
    light.green = 0x80;
    light.blue = 0xC0;
    keyboard->SetLightInfo(light.Word1(), light.Word2(), light.Word3());
    const uint32_t preview = 0xC08020;  // red in the low byte
    const std::map<size_t, CControlUI*> keys = Keys();
    ASSERT_FALSE(keys.empty());
    // The preview timer paints what the lighting thread has computed.
    EXPECT_TRUE(PumpUntil([&] {
        for (const auto& [key, button] : keys) {
            if (!Button(button).IsLightOn() || Button(button).GetLightColor() != preview)
                return false;
        }
        return true;
    }));
    const uint32_t level = Button(keys.begin()->second).GetLightLevel();
    EXPECT_GT(level, 0u);
    for (const auto& [key, button] : keys)
        EXPECT_EQ(Button(button).GetLightLevel(), level) << "key " << key;
}

TEST_F(KeyboardPictureTest, ClickingAKeyWithoutAKeyPanelOnlySelectsIt) {
    const std::map<size_t, CControlUI*> keys = Keys();
    ASSERT_TRUE(keys.count(44) && keys.count(45));
    keyboard->SetPageTab(2);
    Click(keys.at(44));
    EXPECT_EQ(keyboard->GetSelectedKey(), 44) << "selected, with no key panel to show it in";
    // On the lighting tab a click paints (custom colours only), never selects.
    keyboard->SetPageTab(1);
    Click(keys.at(45));
    EXPECT_EQ(keyboard->GetSelectedKey(), 44);
}

}  // namespace
}  // namespace warden::test
