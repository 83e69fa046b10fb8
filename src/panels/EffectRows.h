#pragma once
// The rows of a lighting panel's effect list, read from "default_light.json":
// "DefaultLightName"[page index] names the built-in effects in effect-number
// order. Every element is a row; its position is the effect number it stores,
// so that a hidden row ("visible" false) leaves the numbers of the others
// alone.

#include <json/json.h>

#include <string>
#include <vector>

namespace warden {

inline constexpr unsigned kMaxEffectRows = 256;

struct EffectRow {
    std::string name;  // a language key, or the text itself
    bool visible = true;
    int effect = 0;
};

// The rows of page `pageIndex`. Empty for a document of another shape, a
// missing list or a negative index; an element that is not an object gives
// a row without a name, a missing "visible" a visible row. At most
// kMaxEffectRows rows.
std::vector<EffectRow> EffectRowsOf(const Json::Value& defaultLights, int pageIndex);

// The page index of "DefaultLightName" for device kind `kind` (keyboard 0,
// mouse and wireless mouse 1, mousepad 2, headset 3); -1 for other kinds.
int LightPageOfKind(int kind);

}  // namespace warden
