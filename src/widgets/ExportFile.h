#pragma once
// The one way an import or export picks its file. An export: the save dialog, the kind's
// extension added when the name lacks it, and our own question before an
// existing file is replaced (the dialog's own question saw the name before
// the extension was added, so it is turned off).

#include <filesystem>
#include <optional>
#include <string_view>

#include "ui/Host.h"

namespace warden {

// The language key of the question before a file is replaced.
inline constexpr std::string_view kReplaceFileQuestion = "export_replace_text";

// `chosen` ending in `extension` (".json", ".mac", ".shoot"): as it is when
// it already ends so, in any case (".MAC" counts), else with it appended.
std::filesystem::path WithExtension(const std::filesystem::path& chosen,
                                    std::string_view extension);

// Shows the save dialog of `request` (its owner owns the question too, shown
// at `scale`), adds `extension`, and when that file exists asks
// kReplaceFileQuestion. The file to write; nullopt when the dialog was
// cancelled, gave an empty name, or the user declined to replace (nothing
// may be written then).
std::optional<std::filesystem::path> ChooseExportFile(FileDialogRequest request,
                                                      std::string_view extension, int scale);

// Shows the open dialog of `request`. The chosen file; nullopt when the
// dialog was cancelled or gave an empty name.
std::optional<std::filesystem::path> ChooseImportFile(const FileDialogRequest& request);

}  // namespace warden
