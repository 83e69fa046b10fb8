#pragma once
// The mouse's 85-byte settings block, its read-back and the DPI formulas of
// the mouse page, as pure functions. Values out of range are brought to
// what the page shows before they reach the block, so the mouse and the
// page never disagree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "profiles/ProfileRecords.h"

namespace warden::mouseblock {

inline constexpr size_t kBlockSize = 85;
inline constexpr uint16_t kSlotBytes = 128;
inline constexpr size_t kReadBackWired = 49;
inline constexpr size_t kReadBackWireless = 90;

inline constexpr size_t kValueByte = 0;
inline constexpr size_t kEffectByte = 1;
inline constexpr size_t kBrightnessByte = 2;
inline constexpr size_t kSpeedByte = 3;
inline constexpr size_t kDirectionByte = 4;
inline constexpr size_t kMultiColorByte = 5;
inline constexpr size_t kRedByte = 6;
inline constexpr size_t kLogoByte = 9;
inline constexpr size_t kPollingByte = 14;
inline constexpr size_t kActiveStageByte = 19;
inline constexpr size_t kStageColoursByte = 24;
inline constexpr size_t kLogoAgainByte = 46;

inline constexpr size_t kStageCount = 7;
// Where the X position of stage i goes.
inline constexpr std::array<size_t, kStageCount> kStageXBytes{15, 16, 17, 18, 20, 21, 22};
// The stage colours the mouse is always given, whatever the profile holds.
inline constexpr std::array<std::array<uint8_t, 3>, kStageCount> kStageColours{{
    {255, 0, 0},
    {0, 0, 255},
    {0, 255, 0},
    {255, 0, 255},
    {255, 50, 0},
    {0, 255, 255},
    {255, 255, 255},
}};

inline constexpr int kBuiltInEffects = 9;
inline constexpr int kChaseEffect = 5;
inline constexpr int kMaxLevel = 4;  // brightness and speed sliders run 0..4
inline constexpr int kPollingOptions = 5;

inline constexpr int kMaxPosition = 73;
inline constexpr int kSplitPosition = 48;
inline constexpr int kLowestDpi = 200;
inline constexpr int kSplitDpi = 5000;
inline constexpr int kHighestDpi = 10000;
inline constexpr int kUnreadStep = 100;  // used while the info block gives step 0

// Resolution shown for slider position `position` (clamped to 0..73):
// position x step + 200 up to 48, then 200 per position up to 10000.
int DpiOfPosition(int position, int step);
// Slider position of a typed resolution: (r - 200) / 100 up to 5000, then
// (r - 5000) / 200 + 48; r is first kept within 200..10000.
int PositionOfDpi(int dpi);
// A typed resolution: decimal digits with an optional sign and blanks
// around; anything else reads as 0. Raised to `lowest`, capped at 10000;
// never overflows.
int ParseDpiText(std::string_view text, int lowest);
// Polling option the page shows for a stored index: 0 when out of range.
int PollingOption(int index);

struct BlockInput {
    int value = 0;  // byte 0
    LightInfoRecord light;
    bool wireless = false;
    int pollingIndex = 0;
    std::vector<DPIStageRecord> stages;  // stages beyond 7 are ignored
    int activeStage = 0;
};

// The block as the page shows it: effect 9 and above as 0, brightness and
// speed within 0..4, colourful 0 for effect 5, polling option, X positions
// within 0..73, active stage within the stages (else 0).
std::array<uint8_t, kBlockSize> BuildBlock(const BlockInput& input);

// The settings a read-back block gives.
struct ReadBack {
    uint8_t effect = 0;
    uint8_t light = 0;
    uint8_t speed = 0;
    uint8_t multiColor = 0;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t logo = 0;
    uint8_t activeStage = 0;
    bool operator==(const ReadBack&) const = default;
};

// Decodes the bytes read at the active slot; the speed by the rule it was
// written with (wireless: as it stands, wired: 4 - byte 3). Nullopt for a
// short read or any value outside what the mouse can hold (effect above 8,
// brightness or speed above 4, colourful above 1, active stage above 6).
std::optional<ReadBack> DecodeReadBack(std::span<const uint8_t> bytes, bool wireless);

}  // namespace warden::mouseblock
