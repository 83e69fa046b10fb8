#pragma once
// Downloads the file an update answer names into the cache. The file is
// written as "<name>.part" and takes its name only once it is whole: exactly
// Content-Length bytes and, when the answer gave one, the right SHA-256.
// Nothing downloaded is ever executed or made executable.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/http/HttpClient.h"

namespace warden {

struct DownloadResult {
    bool downloaded = false;     // the file is whole at `file`
    std::filesystem::path file;  // where it is (or would have been)
    std::string error;           // why not, for traces
};

// Called with the percentage done, 0 to 100, each time it changes.
using DownloadProgress = std::function<void(int percent)>;

// CacheFolder()/"UpdateData"; empty when it cannot be made.
std::filesystem::path UpdateDataFolder();

// The file name for a product named `name` whose file is at `url`: the name
// with every byte other than letters, digits, '-', '_' and '.' replaced by
// '_', no leading dot, at most 100 bytes ("update" when nothing is left),
// followed by the extension of the address's last path part when it is a
// short plain one (".bin", ".deb").
std::string DownloadFileName(std::string_view name, std::string_view url);

// GETs `url` into `folder`/`fileName` (mode 0644). Fails, with no file and no
// ".part" left behind, when the address is not https (nor http on
// loopback), the answer is not 2xx or has no Content-Length, the body is cut
// or longer, the disk refuses it, the request is cancelled, or `sha256` (hex,
// any case; empty: not checked) does not match. A file of that name that
// was there before stays until the new one is whole.
DownloadResult Download(HttpClient& client, const std::string& url,
                        const std::filesystem::path& folder, const std::string& fileName,
                        const std::string& sha256, const DownloadProgress& progress);

}  // namespace warden
