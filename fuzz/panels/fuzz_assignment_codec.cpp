// Any stored code, default code, device kind and macro count through the key
// panel's codec: nothing crashes, every shown field is one the controls can
// hold, an untouched panel gives back the code it showed, and a code the
// panel produces shows as a state producing it again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "panels/KeyAssignmentCodec.h"

namespace {

using namespace warden;

void Require(bool holds) {
    if (!holds) std::abort();
}

bool ItemOrNone(int item, size_t count) {
    return item == keyset::kNone || (item >= 0 && static_cast<size_t>(item) < count);
}

void CheckShown(const KeyPanelState& s, const KeyPanelContext& context) {
    Require(s.function == keyset::kNoPage || IsFunctionOffered(s.function, context.deviceKind));
    Require(ItemOrNone(s.mouseButton, keyset::kMouseButtonItems.size()));
    Require(ItemOrNone(s.dpi, keyset::kDpiItems.size()));
    Require(ItemOrNone(s.media, keyset::kMediaItems.size()));
    Require(ItemOrNone(s.system, keyset::kSystemItems.size()));
    Require(ItemOrNone(s.combination, keyset::kCombinationItems.size()));
    Require(ItemOrNone(s.gun, keyset::kGunNames.size()));
    Require(ItemOrNone(s.playMode, keyset::kPlayModeNames.size()));
    Require(ItemOrNone(s.macro, static_cast<size_t>(context.macroCount)));
    Require(ItemOrNone(s.modifier, keyset::kModifierBoxes));
    Require(s == ClampEdits(s));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const KeyCode code{data[0], data[1], data[2]};
    const KeyPanelContext context{{data[3], data[4], data[5]}, data[6] % 8, data[7]};
    const KeyPanelState shown = ShowKeyCode(code, context);
    CheckShown(shown, context);
    Require(KeyFromPanel(shown, shown, code, context) == code);
    if (const auto produced = EncodeKeyPanel(shown, context)) {
        const KeyPanelState again = ShowKeyCode(*produced, context);
        CheckShown(again, context);
        Require(EncodeKeyPanel(again, context) == produced);
    }
    return 0;
}
