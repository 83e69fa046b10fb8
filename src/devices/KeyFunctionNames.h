#pragma once
// What a key assignment is called on the keyboard page: the name of the
// function a code (kind, byte 2, byte 3) stands for, and the name of a UI
// key itself.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "profiles/KeyCodeTables.h"

namespace warden {

using TranslateText = std::function<std::string(std::string_view key)>;

// The (translated) name of the function of `code`; macro kinds give the
// macro's name from `macroNames` as it stands. Nullopt when the code names
// nothing the tables know (the key keeps its label then).
std::optional<std::string> KeyFunctionName(KeyCode code, std::span<const std::string> macroNames,
                                           const TranslateText& translate);

// The translated name of the key name table row holding `code`; empty when
// no row does.
std::string KeyName(KeyCode code, const TranslateText& translate);

}  // namespace warden
