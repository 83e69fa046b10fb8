#pragma once
// The headset's voice changer panel: the switch and the four voices. A thin
// view like the equaliser panel; the whole group takes input only while
// the headset says the voice changer is available. UI thread.

#include "devices/IHeadsetPanels.h"
#include "ui/controls/CLinearLayoutUI.h"

namespace warden {

class COptionUI;

class CMagicControlUI : public CHorizontalLayoutUI, public IVoiceChangerPanel {
public:
    static constexpr std::string_view kClassName = "MagicControl";
    static constexpr int kVoices = 4;

    std::string_view GetClass() const override;
    void* GetInterface(std::string_view name) override;

    void SetAvailable(bool available) override;
    bool IsAvailable() const override { return m_available; }
    void SetVoiceChangerOn(bool on) override;
    void EnableVoices(bool enable) override;
    bool IsVoiceChangerOn() const override;
    void SetVoice(int voice) override;
    int GetVoice() const override { return m_voice; }

private:
    CControlUI* Find(std::string_view name) const;
    COptionUI* Option(std::string_view name) const;

    int m_voice = 0;
    bool m_voicesEnabled = false;
    bool m_available = false;  // until the headset says otherwise
};

}  // namespace warden
