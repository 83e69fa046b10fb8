// The headset's equaliser operations: presets, bands, and the user's custom
// equalisers kept in the profile. The chip gets the bands the page shows;
// its writes run on the I/O worker and are not waited for.

#include <algorithm>

#include "devices/COrmandelHS6533Device.h"
#include "devices/HeadsetSystemValues.h"
#include "platform/Trace.h"
#include "profiles/ProfileName.h"

namespace warden {

namespace {

// Copies the fixed band array into the vector form the profile setters take.
std::vector<int> ListOf(const EqualiserBands& bands) {
    return {bands.begin(), bands.end()};
}

}  // namespace

// m_bands is what every chip write is taken from. It changes even without a panel, and the sliders
// follow only when the panel exists.
void COrmandelHS6533Device::ShowBands(const EqualiserBands& bands) {
    m_bands = bands;
    if (m_equaliserPanel == nullptr) return;
    for (size_t band = 0; band < bands.size(); ++band)
        m_equaliserPanel->SetBandSlider(static_cast<int>(band), bands[band]);
}

// Starts from m_bands and takes only the sliders that exist, because a missing slider's -1 would
// otherwise read as a gain.
EqualiserBands COrmandelHS6533Device::SliderBands() const {
    EqualiserBands bands = m_bands;
    if (m_equaliserPanel == nullptr) return bands;
    for (size_t band = 0; band < bands.size(); ++band) {
        const int slider = static_cast<int>(band);
        if (m_equaliserPanel->HasBandSlider(slider)) {
            bands[band] = std::clamp(m_equaliserPanel->GetBandSlider(slider), headset::kMinGain,
                                     headset::kMaxGain);
        }
    }
    return bands;
}

// The bands are captured by value, so a later change to m_bands does not alter a write already
// queued. A failed write returns Recheck's reply.
void COrmandelHS6533Device::WriteCurrentBands() {
    if (!IsAudioGroupAvailable(AudioGroup::Equaliser)) return;
    // A newer set of bands replaces one still waiting.
    m_audioCalls.Run("bands", [this, bands = m_bands](CAudioConf& conf) -> AudioCallQueue::Reply {
        if (WriteEqualiserBands(conf, bands)) return {};
        return Recheck(conf);
    });
}

int COrmandelHS6533Device::SelectEqualiser(int preset) {
    // Valid presets are 1..kCustomEqualiserPreset; anything else returns 0 and changes nothing.
    if (preset <= 0 || preset > kCustomEqualiserPreset) return 0;
    if (preset == kCustomEqualiserPreset) {
        m_system[headset::kEqType] = kCustomEqualiserPreset;
        if (m_equaliserPanel != nullptr) {
            m_equaliserPanel->SetPreset(kCustomEqualiserPreset);
            m_equaliserPanel->SetCustomMode(true);
        }
        // Selecting a custom equaliser saves; with none selected, save here.
        if (SelectCustomEqualiser() == 0) StoreSystemValues();
        return 1;
    }
    // Preset n takes kEqualiserPresets[n - 1], so preset 1 is entry 0.
    ShowBands(kEqualiserPresets[static_cast<size_t>(preset - 1)]);
    WriteCurrentBands();
    m_system[headset::kEqType] = preset;
    if (m_equaliserPanel != nullptr) {
        m_equaliserPanel->SetPreset(preset);
        m_equaliserPanel->SetCustomMode(false);
    }
    // The preset and its bands are saved even when the equaliser does not answer. In that case
    // only the return value is 0.
    m_profile.SetSystemSetStages(m_system);
    m_profile.SetEQValues(preset, ListOf(m_bands));
    Save();
    return IsAudioGroupAvailable(AudioGroup::Equaliser) ? 1 : 0;
}

int COrmandelHS6533Device::SetBand(int band, int gain) {
    if (band < 0 || static_cast<size_t>(band) >= kEqualiserBandCount) return 0;
    // The first band moved while a preset is active switches to custom mode with no custom entry
    // selected; later moves skip this block.
    if (m_system[headset::kEqType] != kCustomEqualiserPreset) {
        m_system[headset::kEqType] = kCustomEqualiserPreset;
        if (m_equaliserPanel != nullptr) {
            m_equaliserPanel->SetPreset(kCustomEqualiserPreset);
            m_equaliserPanel->SelectCustom(-1);
            m_equaliserPanel->SetCustomMode(true);
        }
    }
    const int value = std::clamp(gain, headset::kMinGain, headset::kMaxGain);
    // The clamped gain is kept in m_bands even when the chip does not answer (return 0), so later
    // bulk writes and saves include it.
    m_bands[static_cast<size_t>(band)] = value;
    if (!IsAudioGroupAvailable(AudioGroup::Equaliser)) return 0;
    // Only a band's newest value goes out while it is dragged.
    m_audioCalls.Run("band" + std::to_string(band),
                     [this, band, value](CAudioConf& conf) -> AudioCallQueue::Reply {
                         if (WriteEqualiserBand(conf, band, value)) return {};
                         return Recheck(conf);
                     });
    return 1;
}

int COrmandelHS6533Device::SelectCustomEqualiser() {
    // Without a panel the selection is -1, so nothing loads.
    const int selection = m_equaliserPanel != nullptr ? m_equaliserPanel->GetCustomSelection() : -1;
    if (selection < 0 || static_cast<size_t>(selection) >= m_profile.GetCustomEQNames().size())
        return 0;
    // Profile values are clamped and padded to ten bands before being shown and written.
    ShowBands(headset::ClampedBands(m_profile.GetCustomEQValues(selection)));
    WriteCurrentBands();
    m_system[headset::kCustomEqIndex] = selection;
    // Only the system values are stored, because the bands already sit in the profile.
    StoreSystemValues();
    return 1;
}

// Returns -1 without a panel, for an empty name with no valid selection, or when the list is full.
// Returns 0 for a name that normalises to empty or matches an existing one.
int COrmandelHS6533Device::SaveCustomEqualiser() {
    if (m_equaliserPanel == nullptr) return -1;
    IEqualiserPanel& panel = *m_equaliserPanel;
    const std::string typed = panel.GetCustomName();
    std::vector<std::string> names = m_profile.GetCustomEQNames();
    int index = panel.GetCustomSelection();
    if (typed.empty()) {
        // Saves the bands into the selected custom equaliser.
        if (index < 0 || static_cast<size_t>(index) >= names.size()) return -1;
    } else {
        const std::string name = NormaliseProfileName(typed);
        if (name.empty()) return 0;
        if (names.size() >= headset::kMaxCustomEqualisers) return -1;
        const std::string folded = FoldProfileName(name);
        // Stored names pass through the same normalise and fold steps, so an unnormalised stored
        // name still counts as a duplicate.
        for (const std::string& existing : names) {
            if (FoldProfileName(NormaliseProfileName(existing)) == folded) return 0;
        }
        names.push_back(name);
        // A new entry goes last: with 3 names it gets index 3.
        index = static_cast<int>(names.size() - 1);
        panel.AddCustomName(name);
        panel.SelectCustom(index);
        m_profile.SetCustomEQNames(names);
    }
    // What is saved is the sliders' current values, not the last bands written; nothing is sent to
    // the chip here.
    m_bands = SliderBands();
    m_system[headset::kCustomEqIndex] = index;
    m_profile.SetSystemSetStages(m_system);
    m_profile.SetCustomEQValues(index, ListOf(m_bands));
    Save();
    return 1;
}

int COrmandelHS6533Device::DeleteCustomEqualiser() {
    const int selection = m_equaliserPanel != nullptr ? m_equaliserPanel->GetCustomSelection() : -1;
    std::vector<std::string> names = m_profile.GetCustomEQNames();
    if (selection < 0 || static_cast<size_t>(selection) >= names.size()) return 0;
    const auto removed = static_cast<size_t>(selection);
    // The entries after it move up by one.
    for (size_t i = removed; i + 1 < names.size(); ++i) {
        const int to = static_cast<int>(i);
        m_profile.SetCustomEQValues(to, m_profile.GetCustomEQValues(to + 1));
    }
    names.erase(names.begin() + selection);
    m_profile.SetCustomEQNames(names);
    // The panel is non-null here, because a null panel gives selection -1 and returns earlier.
    m_equaliserPanel->RemoveCustom(selection);
    // With no entries left, the page falls back to preset 1 and the profile's preset-1 bands.
    // Otherwise the first remaining entry is selected.
    if (names.empty()) {
        m_system[headset::kEqType] = 1;
        m_system[headset::kCustomEqIndex] = -1;
        m_equaliserPanel->SetPreset(1);
        m_equaliserPanel->SetCustomMode(false);
        ShowBands(headset::ClampedBands(m_profile.GetEQValues(1)));
    } else {
        m_system[headset::kCustomEqIndex] = 0;
        m_equaliserPanel->SelectCustom(0);
        ShowBands(headset::ClampedBands(m_profile.GetCustomEQValues(0)));
    }
    // The chip gets what the sliders now show.
    WriteCurrentBands();
    StoreSystemValues();
    return 1;
}

}  // namespace warden
