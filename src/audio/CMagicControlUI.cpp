/*
 * Keeps the voice changer panel's controls in step with two flags. m_available comes from the
 * headset and m_voicesEnabled from the switch. The voice options take input only while both are
 * true. Each setter finds its child controls by name through the paint manager at call time, so a
 * panel without a manager or without a child simply skips that part.
 */
#include "audio/CMagicControlUI.h"

#include <string>

#include "audio/AudioGroupView.h"
#include "ui/CPaintManagerUI.h"
#include "ui/controls/COptionUI.h"

namespace warden {

namespace {

constexpr std::string_view kEnableOption = "magic_enable_option";
constexpr std::string_view kVoiceLayout = "magic_option_layout";
constexpr std::string_view kVoicePrefix = "magic_option_";
constexpr std::string_view kGroup = "magic_group";
constexpr std::string_view kUnavailableLabel = "magic_unavailable";

}  // namespace

std::string_view CMagicControlUI::GetClass() const {
    return kClassName;
}

void* CMagicControlUI::GetInterface(std::string_view name) {
    if (name == kVoiceChangerPanelInterface) return static_cast<IVoiceChangerPanel*>(this);
    return name == kClassName ? this : CHorizontalLayoutUI::GetInterface(name);
}

CControlUI* CMagicControlUI::Find(std::string_view name) const {
    // FindSubControlByName wants a mutable root, hence the const_cast. Without a manager, no
    // control can be found.
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CMagicControlUI*>(this), name)
               : nullptr;
}

COptionUI* CMagicControlUI::Option(std::string_view name) const {
    return dynamic_cast<COptionUI*>(Find(name));
}

void CMagicControlUI::SetAvailable(bool available) {
    m_available = available;
    // Re-applies the last switch state afterwards, so the voices follow the new availability
    // without losing the user's setting.
    ShowGroupAvailable(Find(kGroup), Find(kUnavailableLabel), available);
    EnableVoices(m_voicesEnabled);
}

void CMagicControlUI::SetVoiceChangerOn(bool on) {
    // Sets the switch to match and then enables or disables the voices, so the two never disagree.
    if (COptionUI* option = Option(kEnableOption)) option->Selected(on, false);
    EnableVoices(on);
}

void CMagicControlUI::EnableVoices(bool enable) {
    m_voicesEnabled = enable;
    // An unavailable voice changer stays disabled whatever its switch says.
    ShowGroupAvailable(Find(kVoiceLayout), nullptr, enable && m_available);
}

bool CMagicControlUI::IsVoiceChangerOn() const {
    const COptionUI* option = Option(kEnableOption);
    return option != nullptr && option->IsSelected();
}

void CMagicControlUI::SetVoice(int voice) {
    // Deselects every voice option first, so at most one stays selected.
    for (int n = 1; n <= kVoices; ++n) {
        if (COptionUI* option = Option(std::string(kVoicePrefix) + std::to_string(n)))
            option->Selected(false, false);
    }
    // A number from 1 to kVoices selects the option named kVoicePrefix plus that number. Any other
    // value, 0 included, leaves all voices deselected and stores 0.
    m_voice = voice >= 1 && voice <= kVoices ? voice : 0;
    if (m_voice == 0) return;
    if (COptionUI* option = Option(std::string(kVoicePrefix) + std::to_string(m_voice)))
        option->Selected(true, false);
}

}  // namespace warden
