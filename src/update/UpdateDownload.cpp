/*
 * Downloads an update file into a ".part" file and renames it only after every check passes.
 * PartFile receives each body piece. It refuses a body with no Content-Length or one longer than
 * it, and it writes, optionally hashes and reports progress. Download then checks the transfer
 * outcome, the full length, the digest and the fsync result. Once the folder and name are
 * accepted, every failure goes through Failed, which deletes the part file.
 */
#include "update/UpdateDownload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/Folders.h"
#include "platform/Trace.h"
#include "update/Sha256.h"

namespace warden {
namespace {

bool IsPlainByte(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.';
}

// ".ext" of the last path part of `url` when short and plain, else empty.
std::string ExtensionOf(std::string_view url) {
    // The query and fragment are cut first. With no '/', rfind gives npos, and npos + 1 is 0, so
    // the whole text is the last part. Examples: "h/fw.tar.gz?x=1" gives ".gz"; ".profile" gives
    // nothing because its dot comes first.
    url = url.substr(0, url.find_first_of("?#"));
    const std::string_view last = url.substr(url.rfind('/') + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    const std::string_view extension = last.substr(dot);
    const bool plain = extension.size() >= 2 && extension.size() <= 10 &&
                       std::all_of(extension.begin() + 1, extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    return plain ? std::string(extension) : std::string();
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        // Interrupted writes are retried. A zero-byte write counts as failure, so the loop cannot
        // spin forever.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The body's way into the ".part" file, with what it saw.
struct PartFile {
    int fd = -1;
    Sha256 hash;
    uint64_t written = 0;
    int64_t length = -1;
    // Starts at -1 so the first piece always reports a percentage.
    int percent = -1;
    bool hashing = false;
    std::string error;
    const DownloadProgress* progress = nullptr;

    bool Take(std::string_view piece, int64_t contentLength) {
        length = contentLength;
        // Without a length a cut body cannot be told from a whole one.
        if (contentLength < 0) return Refuse("the answer gave no Content-Length");
        // Checked before writing, so the file never holds more than Content-Length bytes.
        if (written + piece.size() > static_cast<uint64_t>(contentLength)) {
            return Refuse("more bytes than Content-Length");
        }
        if (!WriteAll(fd, piece)) return Refuse(std::string("write: ") + std::strerror(errno));
        if (hashing) hash.Update(piece);
        written += piece.size();
        // Example: 250 of 1000 bytes gives 25. A zero length counts as 100 rather than dividing by
        // zero. *progress tests that a callback is set.
        const int now = contentLength == 0 ? 100 : static_cast<int>(written * 100 / contentLength);
        if (now != percent && *progress) (*progress)(now);
        percent = now;
        return true;
    }
    bool Refuse(std::string why) {
        error = std::move(why);
        return false;
    }
};

DownloadResult Failed(DownloadResult result, const std::filesystem::path& part, std::string why) {
    std::error_code ignored;
    // Errors are ignored because the part file may not exist.
    std::filesystem::remove(part, ignored);
    result.error = std::move(why);
    Trace("update download to %s failed: %s\n", result.file.c_str(), result.error.c_str());
    return result;
}

}  // namespace

std::filesystem::path UpdateDataFolder() {
    const std::filesystem::path cache = folders::CacheFolder();
    if (cache.empty()) return {};
    const std::filesystem::path folder = cache / "UpdateData";
    return folders::EnsureFolder(folder) ? folder : std::filesystem::path();
}

std::string DownloadFileName(std::string_view name, std::string_view url) {
    std::string base;
    for (unsigned char c : name) {
        // The name is capped at 100 bytes, then leading dots are stripped. A name of "..." leaves
        // nothing and becomes "update".
        if (base.size() == 100) break;
        base += IsPlainByte(c) ? static_cast<char>(c) : '_';
    }
    base.erase(0, base.find_first_not_of('.'));
    if (base.empty()) base = "update";
    return base + ExtensionOf(url);
}

DownloadResult Download(HttpClient& client, const std::string& url,
                        const std::filesystem::path& folder, const std::string& fileName,
                        const std::string& sha256, const DownloadProgress& progress) {
    DownloadResult result;
    result.file = folder / fileName;
    const std::filesystem::path part = folder / (fileName + ".part");
    // Returns without Failed because nothing has been opened or removed yet.
    if (folder.empty() || !folders::IsSafeFileNameComponent(fileName + ".part")) {
        result.error = "no folder or no usable file name";
        return result;
    }
    if (!IsAllowedAddress(url)) return Failed(result, part, "not https, nor http on this machine");
    PartFile file;
    file.progress = &progress;
    file.hashing = !sha256.empty();
    // O_NOFOLLOW refuses a symbolic link at the part path, and O_TRUNC drops whatever an earlier
    // attempt left there.
    file.fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (file.fd < 0) return Failed(result, part, std::string("open: ") + std::strerror(errno));
    // The umask may take bits away, never add the execute bit: 0644 exactly.
    fchmod(file.fd, 0644);
    const HttpResult got = client.Request(
        "GET", url, {},
        [&file](std::string_view piece, int64_t length) { return file.Take(piece, length); });
    const bool synced = fsync(file.fd) == 0;
    // errno is saved at once because close could change it.
    const int syncError = errno;
    close(file.fd);
    if (got.outcome != HttpOutcome::Done) {
        // When the callback stopped the transfer, its own reason is preferred to the client's.
        return Failed(result, part, file.error.empty() ? got.error : file.error);
    }
    if (got.contentLength <= 0) return Failed(result, part, "no Content-Length, or an empty file");
    if (file.written != static_cast<uint64_t>(got.contentLength)) {
        return Failed(result, part, "the body ended before Content-Length");
    }
    // The comparison ignores case. FinishHex runs only when a digest was given, which is exactly
    // when the pieces were hashed.
    if (!sha256.empty() && Lower(sha256) != file.hash.FinishHex()) {
        return Failed(result, part, "SHA-256 differs from the answer's");
    }
    if (!synced) return Failed(result, part, std::string("fsync: ") + std::strerror(syncError));
    std::error_code error;
    // Any earlier file of that name stays in place until this replaces it.
    std::filesystem::rename(part, result.file, error);
    if (error) return Failed(result, part, "rename: " + error.message());
    // Sends a final 100 when the last piece did not already report it.
    if (file.percent != 100 && progress) progress(100);
    result.downloaded = true;
    return result;
}

}  // namespace warden
