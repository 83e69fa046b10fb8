/*
 * Wraps the host's file dialog for import and export. Both return nullopt when there is no host,
 * the dialog is cancelled or it gives an empty name. The export path also adds the extension
 * through WithExtension and asks before an existing file is replaced.
 */
#include "widgets/ExportFile.h"

#include "platform/Text.h"
#include "platform/Trace.h"
#include "widgets/CMsgWnd.h"

namespace warden {

std::filesystem::path WithExtension(const std::filesystem::path& chosen,
                                    std::string_view extension) {
    const std::string name = chosen.filename().string();
    // The name must be strictly longer, so a name that is only the extension gets it again
    // (".json" becomes ".json.json"), while "data.JSON" is returned unchanged.
    if (name.size() > extension.size() &&
        EqualsNoCase(std::string_view(name).substr(name.size() - extension.size()), extension)) {
        return chosen;
    }
    std::filesystem::path target = chosen;
    target += std::string(extension);
    return target;
}

std::optional<std::filesystem::path> ChooseImportFile(const FileDialogRequest& request) {
    Host* host = GetHost();
    if (host == nullptr) return std::nullopt;
    const std::optional<std::string> chosen = host->ShowFileDialog(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return std::filesystem::path(*chosen);
}

std::optional<std::filesystem::path> ChooseExportFile(FileDialogRequest request,
                                                      std::string_view extension, int scale) {
    Host* host = GetHost();
    if (host == nullptr) return std::nullopt;
    // The request is taken by value, so forcing save mode leaves the caller's request unchanged.
    request.save = true;
    const std::optional<std::string> chosen = host->ShowFileDialog(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    const std::filesystem::path target = WithExtension(*chosen, extension);
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as existing; when the check
    // itself fails, no question is asked and the target is returned.
    const bool exists = std::filesystem::symlink_status(target, error).type() !=
                        std::filesystem::file_type::not_found;
    if (exists && !error &&
        CMsgWnd::MessageBox(request.owner, "", kReplaceFileQuestion, scale, true,
                            CMsgWnd::Buttons::ConfirmCancel) != 1) {
        Trace("export to %s declined: the file stays\n", target.c_str());
        return std::nullopt;
    }
    return target;
}

}  // namespace warden
