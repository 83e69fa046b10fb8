/*
 * Describes each chip property as a constant row: the endpoint record it is sent to, the binary
 * kind a write carries, what the second slot holds and the inclusive value range. Thirty rows sit
 * in kAudioProperties and two more stand on their own. FindAudioProperty reaches the surround row
 * and the table, but not the support-feature row. Each of the 24 names in kAudioDefaultOrder
 * resolves through FindAudioProperty. The seven table rows left out of that order are the six
 * range getters and Enable_MICECHO.
 */
#pragma once
// The chip properties the headset uses: which endpoint each belongs to, the
// kind and range of its value and what travels in the second slot. One
// table, read by the binding and the emulated chip.

#include <array>
#include <limits>
#include <optional>
#include <string_view>

namespace warden {

// Which endpoint record a property is sent to: Render is the playback endpoint, Capture the
// microphone one.
enum class AudioEndpoint { Render, Capture };
// The binary type a write puts at the start of the first slot; reads come back as text whatever
// the kind. Text is used only by the support-feature row.
enum class AudioValueKind { Int, Float, Text };
// What a write puts in the second slot; None means the property takes nothing there.
enum class AudioSecondSlot {
    None,
    MinusOne,        // integer -1 (all channels)
    Zero,            // integer 0
    Cleared,         // a cleared buffer
    SurroundRecord,  // three integers 4, -1, 0
};

struct AudioProperty {
    std::string_view name;
    AudioEndpoint endpoint;
    AudioValueKind kind;
    AudioSecondSlot second;
    double minimum;  // accepted values, both ends included
    double maximum;
};

// The largest finite double, so a range of -kAnyValue..kAnyValue accepts every finite value. A
// check written as minimum <= value <= maximum still refuses NaN, which fails both comparisons.
inline constexpr double kAnyValue = std::numeric_limits<double>::max();

// FindAudioProperty returns the first match, so names must stay unique. The microphone volume rows
// put -1 (all channels) in the second slot, and their AA counterparts put 0. MagicVoice_Selection
// takes 0..3 and each EQ slider -20..20, while the RFX rows and the dB volumes are unbounded.
inline constexpr std::array<AudioProperty, 30> kAudioProperties{{
    {"GetMaxVol", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None, -kAnyValue,
     kAnyValue},
    {"GetMinVol", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None, -kAnyValue,
     kAnyValue},
    {"GetVolStep", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None, -kAnyValue,
     kAnyValue},
    {"VolumeControl", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::MinusOne,
     -kAnyValue, kAnyValue},
    {"VolumeScalarControl", AudioEndpoint::Capture, AudioValueKind::Float,
     AudioSecondSlot::MinusOne, 0, 1},
    {"MuteControl", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"GetAAMaxVol", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None,
     -kAnyValue, kAnyValue},
    {"GetAAMinVol", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None,
     -kAnyValue, kAnyValue},
    {"GetAAVolStep", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::None,
     -kAnyValue, kAnyValue},
    {"AAVolumeControl", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::Zero,
     -kAnyValue, kAnyValue},
    {"AAVolumeScalarControl", AudioEndpoint::Capture, AudioValueKind::Float, AudioSecondSlot::Zero,
     0, 1},
    {"AAMuteControl", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"Enable_MAGICVOICE", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"Enable_MICECHO", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"MagicVoice_Selection", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::None, 0,
     3},
    {"Enable_ENC_LFX", AudioEndpoint::Capture, AudioValueKind::Int, AudioSecondSlot::Cleared, 0, 1},
    {"Enable_EQ_GFX", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"EQ_Slider1", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider2", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider3", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider4", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider5", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider6", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider7", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider8", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider9", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"EQ_Slider10", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -20, 20},
    {"Enable_RFX_GFX", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, 0, 1},
    {"RFX_ENVIRONMENT", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None,
     -kAnyValue, kAnyValue},
    {"RFX_ROOMSIZE", AudioEndpoint::Render, AudioValueKind::Int, AudioSecondSlot::None, -kAnyValue,
     kAnyValue},
}};

// Answered by both endpoints; read only at start.
inline constexpr AudioProperty kSupportFeatureProperty{
    "GetSupportFeature", AudioEndpoint::Capture, AudioValueKind::Text, AudioSecondSlot::None, 0, 0};
// Kept outside the table, with three integers in its second slot. FindAudioProperty checks it
// first.
inline constexpr AudioProperty kSurroundProperty{"VirtualSurroundEffectControl",
                                                 AudioEndpoint::Render,
                                                 AudioValueKind::Int,
                                                 AudioSecondSlot::SurroundRecord,
                                                 -kAnyValue,
                                                 kAnyValue};

// The row of `name` (the surround property included); none for another name.
inline std::optional<AudioProperty> FindAudioProperty(std::string_view name) {
    // The support-feature row is never returned here, so "GetSupportFeature" gives none.
    if (name == kSurroundProperty.name) return kSurroundProperty;
    for (const AudioProperty& row : kAudioProperties) {
        // An exact, case-sensitive match in a linear scan of the thirty rows.
        if (row.name == name) return row;
    }
    return std::nullopt;
}

// The default check at start, in its order: read; only when the read
// fails, write 0 (0.0 for the float properties).
inline constexpr std::array<std::string_view, 24> kAudioDefaultOrder{"VirtualSurroundEffectControl",
                                                                     "Enable_ENC_LFX",
                                                                     "VolumeControl",
                                                                     "Enable_EQ_GFX",
                                                                     "EQ_Slider1",
                                                                     "EQ_Slider2",
                                                                     "EQ_Slider3",
                                                                     "EQ_Slider4",
                                                                     "EQ_Slider5",
                                                                     "EQ_Slider6",
                                                                     "EQ_Slider7",
                                                                     "EQ_Slider8",
                                                                     "EQ_Slider9",
                                                                     "EQ_Slider10",
                                                                     "Enable_RFX_GFX",
                                                                     "RFX_ENVIRONMENT",
                                                                     "RFX_ROOMSIZE",
                                                                     "MuteControl",
                                                                     "VolumeScalarControl",
                                                                     "AAVolumeControl",
                                                                     "AAMuteControl",
                                                                     "AAVolumeScalarControl",
                                                                     "Enable_MAGICVOICE",
                                                                     "MagicVoice_Selection"};

}  // namespace warden
