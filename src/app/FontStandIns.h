#pragma once
// System faces that stand in for the language faces when their private file
// is not in Font/: Debian ships no such files, but its fonts-noto-cjk package
// has the Chinese faces and fonts-dejavu-core the Latin one (both in
// scripts/deps.txt). Without a stand-in, Chinese
// texts would get whatever face the font configuration finds first for Han
// characters (often a Japanese one) or none at all.

#include <array>
#include <string_view>

#include "mainwnd/FontTable.h"

namespace warden {

struct FaceStandIns {
    std::string_view face;
    // Tried in order after the face itself; each glyph comes from the first
    // that has it.
    std::array<const char*, 3> standIns;
};

static_assert(mainwnd::kLanguageFaces[0].languageIndex == 0 &&
              mainwnd::kLanguageFaces[1].languageIndex == 1 &&
              mainwnd::kLanguageFaces[2].languageIndex == 2);

inline constexpr std::array<FaceStandIns, 4> kFaceStandIns = {{
    // Simplified Chinese
    {mainwnd::kLanguageFaces[0].face, {"Noto Sans CJK SC", "Noto Sans CJK TC", "DejaVu Sans"}},
    // English; Chinese names (of macros, of profiles) take the CJK faces.
    {mainwnd::kLanguageFaces[1].face, {"DejaVu Sans", "Noto Sans CJK SC", "Noto Sans CJK TC"}},
    // Traditional Chinese
    {mainwnd::kLanguageFaces[2].face, {"Noto Sans CJK TC", "Noto Sans CJK SC", "DejaVu Sans"}},
    // Every other language; the Chinese texts shown before a language is
    // chosen take the Simplified Chinese face.
    {mainwnd::kOtherLanguageFace, {"DejaVu Sans", "Noto Sans CJK SC", "Noto Sans CJK TC"}},
}};

// Registers the stand-ins with Qt's font matching. A face whose private file
// was loaded is still used first. Needs the Qt application object.
void UseSystemStandIns();

}  // namespace warden
