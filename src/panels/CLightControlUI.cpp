/*
 * Binds the lighting panel's named controls to light records and to the effect rules of the device
 * kind. Part finds a control by name on first use and caches it in m_parts. Combo, Slider and
 * Option ask that control for a typed interface, so a control that is missing or of another type
 * gives null, and each getter then falls back to its empty value. ShowLightInfo decodes three
 * words into a LightInfoRecord and writes each field to its control. UpdateControlsForEffect then
 * shows and enables only the parts that the kind's rules turn on for the selected effect; it and
 * FillEffectLists both read m_kind, which SetDeviceKind sets.
 */
#include "panels/CLightControlUI.h"

#include <algorithm>

#include "panels/LightControlTables.h"
#include "profiles/ProfileRecords.h"
#include "ui/controls/CColorPaletteUI.h"
#include "ui/controls/CComboUI.h"
#include "ui/controls/CListElementUI.h"
#include "ui/controls/COptionUI.h"
#include "ui/controls/CSliderUI.h"

namespace warden {

namespace {

constexpr std::string_view kEffectCombo = "light_combo_modeSelect";
constexpr std::string_view kLogoCombo = "Logolight_combo_modeSelect";
constexpr std::string_view kCustomCombo = "light_combo_custommodeSelect";
constexpr std::string_view kBrightnessSlider = "deng_light_slider";
constexpr std::string_view kSpeedSlider = "deng_speed_slider";
constexpr std::string_view kPalette = "deng_Color_Pallet";
constexpr std::string_view kColourButton = "deng_colordp_btn";
constexpr std::string_view kColourful = "deng_7color_check";
constexpr std::string_view kLeft = "deng_FXL_check";
constexpr std::string_view kRight = "deng_FXR_check";
constexpr std::string_view kSameModeButton = "deng_same_mode";
constexpr std::string_view kDirectionArea = "deng_fx_layout";
// The fallback colour for a missing palette or preset button, and also the top byte that Opaque
// puts on every colour it builds.
constexpr Color kNoColour = 0xFF000000;

// Each channel is converted to Color before shifting, giving 0xFFRRGGBB: Opaque(0x12, 0x34, 0x56)
// gives 0xFF123456.
Color Opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return kNoColour | (Color{red} << 16) | (Color{green} << 8) | Color{blue};
}

// Enabled or not with everything inside: a disabled layout alone would
// leave its controls working.
void SetEnabledDeep(CControlUI& control, bool enabled) {
    // Returning false never ends the walk, so every control it reaches is changed.
    control.ForEach([enabled](CControlUI* c) {
        c->SetEnabled(enabled);
        return false;
    });
}

// The effect number goes into the tag, which EffectOfRow and SelectEffectRow read back. A row
// marked not visible is still added, so row indices and effect numbers are separate.
CListLabelElementUI* MakeRow(const EffectRow& row) {
    auto* item = new CListLabelElementUI;
    item->SetFixedHeight(CLightControlUI::kRowHeight);
    item->SetResourceText(true);
    item->SetText(row.name);
    item->SetUserData(row.name);
    item->SetTag(static_cast<uintptr_t>(row.effect));
    item->SetVisible(row.visible);
    return item;
}

}  // namespace

std::string_view CLightControlUI::GetClass() const {
    return kClassName;
}

void* CLightControlUI::GetInterface(std::string_view name) {
    if (name == kClassName) return this;
    if (name == kLightingPanelInterface) return static_cast<ILightingPanel*>(this);
    return CHorizontalLayoutUI::GetInterface(name);
}

// Only a control that is found gets cached, so a name the skin lacks is searched again on every
// call.
CControlUI* CLightControlUI::Part(std::string_view name) const {
    if (const auto found = m_parts.find(name); found != m_parts.end()) return found->second;
    CControlUI* part = nullptr;
    // The walk skips the panel itself and stops at the first match. The const_cast is needed
    // because ForEach is not const, and m_parts is mutable for the same reason.
    const_cast<CLightControlUI*>(this)->ForEach([&](CControlUI* control) {
        if (control != this && control->GetName() == name) part = control;
        return part != nullptr;
    });
    if (part != nullptr) m_parts.emplace(std::string(name), part);
    return part;
}

CComboUI* CLightControlUI::Combo(std::string_view name) const {
    CControlUI* control = Part(name);
    // Null also when the named control is not a combo.
    return control ? static_cast<CComboUI*>(control->GetInterface("Combo")) : nullptr;
}

CSliderUI* CLightControlUI::Slider(std::string_view name) const {
    CControlUI* control = Part(name);
    return control ? static_cast<CSliderUI*>(control->GetInterface("Slider")) : nullptr;
}

COptionUI* CLightControlUI::Option(std::string_view name) const {
    CControlUI* control = Part(name);
    return control ? static_cast<COptionUI*>(control->GetInterface("Option")) : nullptr;
}

void CLightControlUI::SetDeviceKind(int kind) {
    // Group names are renamed only when the kind changes, because each rename appends to the
    // current name: group "fx" becomes "fx_2" for kind 2.
    if (m_kind != kind) {
        ForEach([kind](CControlUI* control) {
            auto* option = static_cast<COptionUI*>(control->GetInterface("Option"));
            // Options without a group are left as they are.
            if (option != nullptr && !option->GetGroup().empty())
                option->SetGroup(option->GetGroup() + "_" + std::to_string(kind));
            return false;
        });
    }
    m_kind = kind;
    const lightcontrol::KindRules rules = lightcontrol::RulesOfKind(kind);
    // Parts no rule of the kind governs and that only some kinds have.
    for (const auto& [part, name] : lightcontrol::kPartControls) {
        // Only the logo and custom parts are hidden here, and only when the kind's rules do not
        // govern them; UpdateControlsForEffect handles the governed parts.
        const bool ownedByOthers = part == lightcontrol::kLogo || part == lightcontrol::kCustom;
        if (ownedByOthers && (rules.governed & part) == 0) {
            if (CControlUI* control = Part(name)) control->SetVisible(false);
        }
    }
}

void CLightControlUI::FillEffectLists(const Json::Value& defaultLights, const Json::Value&) {
    // The rows come from the light page of the current kind, and both slider maxima are fixed at
    // 4.
    FillEffects(EffectRowsOf(defaultLights, LightPageOfKind(m_kind)), 4, 4);
}

void CLightControlUI::FillEffects(const std::vector<EffectRow>& rows, int brightnessMax,
                                  int speedMax) {
    // Both lists get the same rows, so a row index means the same effect in either list.
    for (std::string_view name : {kEffectCombo, kLogoCombo}) {
        CComboUI* combo = Combo(name);
        if (combo == nullptr) continue;
        combo->RemoveAll();
        for (const EffectRow& row : rows) combo->Add(MakeRow(row));
    }
    if (CSliderUI* slider = Slider(kBrightnessSlider)) slider->SetMaxValue(brightnessMax);
    if (CSliderUI* slider = Slider(kSpeedSlider)) slider->SetMaxValue(speedMax);
    // With no rows nothing can be selected, so the parts show as they do when no effect is
    // selected.
    if (rows.empty()) UpdateControlsForEffect(-1);
}

int CLightControlUI::EffectOfRow(int row, bool logo) const {
    CComboUI* combo = Combo(logo ? kLogoCombo : kEffectCombo);
    // -1 when the combo is missing or has no item at that row.
    CControlUI* item = combo ? combo->GetItemAt(row) : nullptr;
    return item ? static_cast<int>(item->GetTag()) : -1;
}

int CLightControlUI::EffectOfSelection(std::string_view name) const {
    CComboUI* combo = Combo(name);
    // The logo flag comes from the combo's name, so EffectOfRow reads back from the same combo
    // that was asked about.
    return combo ? EffectOfRow(combo->GetCurSel(), name == kLogoCombo) : -1;
}

void CLightControlUI::SelectEffectRow(std::string_view name, int effect) {
    CComboUI* combo = Combo(name);
    if (combo == nullptr) return;
    // Searches the tags in order and selects the first match. Without a match the selection is
    // cleared, so an earlier row is never left standing for an effect the record does not have.
    for (int i = 0; i < combo->GetCount(); ++i) {
        if (static_cast<int>(combo->GetItemAt(i)->GetTag()) == effect) {
            combo->SelectItem(i, false, false);
            return;
        }
    }
    combo->UnSelectItem(combo->GetCurSel());
}

int CLightControlUI::GetEffect() const {
    return EffectOfSelection(kEffectCombo);
}

int CLightControlUI::GetLogoEffect() const {
    return EffectOfSelection(kLogoCombo);
}

void CLightControlUI::SetEffect(int effect) {
    SelectEffectRow(kEffectCombo, effect);
}

void CLightControlUI::SetLogoEffect(int effect) {
    SelectEffectRow(kLogoCombo, effect);
}

void CLightControlUI::SetCustomGroup(int group) {
    CComboUI* combo = Combo(kCustomCombo);
    if (combo == nullptr) return;
    // Here the group is a row index: a value out of range clears the selection.
    if (group >= 0 && group < combo->GetCount()) {
        combo->SelectItem(group, false, false);
    } else {
        combo->UnSelectItem(combo->GetCurSel());
    }
}

int CLightControlUI::GetCustomGroup() const {
    CComboUI* combo = Combo(kCustomCombo);
    return combo ? combo->GetCurSel() : -1;
}

int CLightControlUI::GetBrightness() const {
    CSliderUI* slider = Slider(kBrightnessSlider);
    return slider ? slider->GetValue() : 0;
}

void CLightControlUI::SetBrightness(int value) {
    if (CSliderUI* slider = Slider(kBrightnessSlider)) slider->SetValue(value);
}

int CLightControlUI::GetSpeed() const {
    CSliderUI* slider = Slider(kSpeedSlider);
    return slider ? slider->GetValue() : 0;
}

void CLightControlUI::SetSpeed(int value) {
    if (CSliderUI* slider = Slider(kSpeedSlider)) slider->SetValue(value);
}

std::string CLightControlUI::GetRed() const {
    // The text exactly as the edit holds it, not parsed and not range checked.
    CControlUI* edit = Part("deng_edit_R");
    return edit ? edit->GetText() : std::string();
}

std::string CLightControlUI::GetGreen() const {
    CControlUI* edit = Part("deng_edit_G");
    return edit ? edit->GetText() : std::string();
}

std::string CLightControlUI::GetBlue() const {
    CControlUI* edit = Part("deng_edit_B");
    return edit ? edit->GetText() : std::string();
}

void CLightControlUI::SetEditNumber(std::string_view name, int value) {
    if (CControlUI* edit = Part(name)) edit->SetText(std::to_string(value));
}

void CLightControlUI::SetRed(int value) {
    SetEditNumber("deng_edit_R", value);
}

void CLightControlUI::SetGreen(int value) {
    SetEditNumber("deng_edit_G", value);
}

void CLightControlUI::SetBlue(int value) {
    SetEditNumber("deng_edit_B", value);
}

Color CLightControlUI::GetPaletteColor() const {
    CControlUI* control = Part(kPalette);
    auto* palette =
        control ? static_cast<CColorPaletteUI*>(control->GetInterface("ColorPalette")) : nullptr;
    return palette ? palette->GetSelectColor() : kNoColour;
}

void CLightControlUI::SetPaletteColor(Color colour) {
    CControlUI* control = Part(kPalette);
    if (auto* palette = control
                            ? static_cast<CColorPaletteUI*>(control->GetInterface("ColorPalette"))
                            : nullptr) {
        palette->SetSelectColor(colour);
    }
    // The colour button follows the colour even when the palette control is missing.
    if (CControlUI* button = Part(kColourButton)) button->SetBkColor(colour);
}

Color CLightControlUI::GetPresetColor(int n) const {
    // For n = 3 this reads the button "color_option_3".
    CControlUI* button = Part("color_option_" + std::to_string(n));
    return button ? button->GetBkColor() : kNoColour;
}

bool CLightControlUI::GetColorful() const {
    COptionUI* box = Option(kColourful);
    return box != nullptr && box->IsSelected();
}

void CLightControlUI::SetColorful(bool on) {
    if (COptionUI* box = Option(kColourful)) box->Selected(on, false);
}

void CLightControlUI::SetDirection(int fx) {
    if (COptionUI* left = Option(kLeft)) left->Selected(fx == 1, false);
    // Both boxes are set on each call, so when both exist exactly one is selected: fx 1 selects
    // left, while 0 or 2 select right.
    if (COptionUI* right = Option(kRight)) right->Selected(fx != 1, false);
}

void CLightControlUI::ShowSameModeButton(bool show) {
    // show = false always hides the button; show = true shows it only if m_sameModeAllowed.
    if (CControlUI* button = Part(kSameModeButton)) button->SetVisible(show && m_sameModeAllowed);
}

void CLightControlUI::ShowColour(uint8_t red, uint8_t green, uint8_t blue) {
    SetRed(red);
    SetGreen(green);
    SetBlue(blue);
    SetPaletteColor(Opaque(red, green, blue));
    // Showing a single colour always turns colourful mode off.
    SetColorful(false);
}

void CLightControlUI::ShowLightInfo(uint32_t word1, uint32_t word2, uint32_t word3) {
    const LightInfoRecord record = LightInfoRecord::FromWords(word1, word2, word3);
    // selectItem is matched against row tags, not row indices. An effect with no row leaves
    // nothing selected, so GetEffect gives -1 and every governed part shows.
    SetEffect(record.selectItem);
    // The parts of the record's effect are shown and enabled before their values are written. The
    // same update runs again once every field is set.
    UpdateControlsForEffect(GetEffect());
    SetLogoEffect(record.logoSelectItem);
    SetBrightness(record.light);
    SetSpeed(record.speed);
    SetRed(record.red);
    SetGreen(record.green);
    SetBlue(record.blue);
    SetPaletteColor(Opaque(record.red, record.green, record.blue));
    SetColorful(record.multiColor != 0);
    SetDirection(record.fx);
    UpdateControlsForEffect(GetEffect());
}

void CLightControlUI::UpdateControlsForEffect(int effect) {
    using namespace lightcontrol;
    // The direction area is re-enabled and the same-mode button hidden first, so nothing is left
    // over from the previous effect. The loop below may disable the area again if the rules govern
    // it.
    if (CControlUI* area = Part(kDirectionArea)) SetEnabledDeep(*area, true);
    ShowSameModeButton(false);
    const KindRules rules = RulesOfKind(m_kind);
    // No row selected (a custom light, or no list at all): everything shows.
    const uint16_t on = effect < 0 ? rules.governed & ~kSameMode : PartsOn(rules, effect);
    for (const auto& [part, name] : kPartControls) {
        // Parts the kind does not govern are left alone; SetDeviceKind has already hidden those of
        // them that belong to other kinds.
        if ((rules.governed & part) == 0) continue;
        CControlUI* control = Part(name);
        if (control == nullptr) continue;
        const bool isOn = (on & part) != 0;
        // Visibility changes only when the rules show parts, or for the custom part. Otherwise a
        // part that is off stays visible but is disabled.
        if (rules.showsParts || part == kCustom) control->SetVisible(isOn);
        SetEnabledDeep(*control, isOn);
    }
    // The button appears only when the kind governs it and the effect turns it on, and even then
    // only if ShowSameModeButton allows it.
    if ((rules.governed & kSameMode) != 0 && (on & kSameMode) != 0) ShowSameModeButton(true);
}

}  // namespace warden
