/*
 * Reads and writes the autostart entry of the program. AutostartEntryText builds the entry's text
 * with the path quoted for the Exec key; IsEnabled reads the file and looks for Hidden=true in its
 * [Desktop Entry] group; Set either removes the file or makes the folder and writes the text
 * through WriteFileAtomic. Failures come back as texts for the user; an empty text means done.
 */
#include "platform/AutostartEntry.h"

#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace warden {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGroup = "[Desktop Entry]";

// One Exec argument: inside double quotes '"', '`', '$' and '\' take a
// backslash; then the value's own escaping doubles every backslash, and a
// literal '%' is "%%" (field codes).
std::string QuotedExecArgument(std::string_view argument) {
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$') {
            // The quoting adds one backslash and the value escaping doubles it, so '$' is written
            // as \\$.
            quoted += "\\\\";
        } else if (c == '\\') {
            quoted += "\\\\\\";
        } else if (c == '%') {
            // With the character appended below, "50%" becomes "50%%".
            quoted += '%';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // '\r' is trimmed at the end too, so lines of a file with CRLF endings still compare equal.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// "Hidden=true" in the [Desktop Entry] group; other groups do not count.
bool IsHidden(std::string_view text) {
    bool inGroup = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // For a last line with no '\n', find gives npos, substr takes the rest and the whole text
        // is consumed, ending the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('[')) {
            // Only a trimmed line exactly "[Desktop Entry]" enters the group; any other header,
            // such as "[Desktop Action x]", leaves it.
            inGroup = line == kGroup;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        // Key and value are trimmed, so "Hidden = true" counts; the match is exact, so
        // "Hidden=True" does not.
        if (Trimmed(line.substr(0, equals)) == "Hidden" &&
            Trimmed(line.substr(equals + 1)) == "true") {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string AutostartEntryText(const fs::path& program) {
    const std::string path = program.string();
    for (const char c : path) {
        // Control characters below 0x20 and DEL cannot be written in the Exec key; the empty text
        // makes Set refuse.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
    }
    return std::string(kGroup) +
           "\n"
           "Type=Application\n"
           "Name=VDL-K42 WARDEN\n"
           "Comment=Configure VDL-K42 WARDEN devices from the tray\n"
           "Exec=" +
           QuotedExecArgument(path) +
           " --tray\n"
           "Icon=vdl-k42-warden\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

AutostartEntry::AutostartEntry(fs::path configHome, fs::path program)
    : m_configHome(std::move(configHome)), m_program(std::move(program)) {}

AutostartEntry AutostartEntry::ForCurrentUser() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    // When the link cannot be read the program path is empty, which Set rejects as not absolute.
    return AutostartEntry(folders::ConfigHome(), error ? fs::path() : program);
}

fs::path AutostartEntry::Path() const {
    return m_configHome / "autostart" / kFileName;
}

bool AutostartEntry::IsEnabled() const {
    std::string text;
    return ReadWholeFile(Path(), text) && !IsHidden(text);
}

std::string AutostartEntry::Set(bool enabled) const {
    const fs::path path = Path();
    std::error_code error;
    if (!enabled) {
        // remove returns false without an error when there is no file, so clearing an absent entry
        // succeeds.
        if (!fs::remove(path, error) && error) {
            return Format("the autostart entry %s cannot be removed: %s", path.c_str(),
                          error.message().c_str());
        }
        return {};
    }
    // Only existence and the absence of Hidden=true are checked, so an enabled entry whose Exec
    // differs is kept.
    if (IsEnabled()) return {};
    if (!m_program.is_absolute()) return "the program's own path is unknown";
    const std::string text = AutostartEntryText(m_program);
    if (text.empty()) {
        return Format("the program's path %s cannot be written in an autostart entry",
                      m_program.c_str());
    }
    if (!folders::EnsureFolder(path.parent_path())) {
        return Format("the folder %s cannot be made", path.parent_path().c_str());
    }
    // An existing entry with Hidden=true is replaced whole, dropping that key.
    if (!WriteFileAtomic(path, text)) {
        return Format("the autostart entry %s cannot be written", path.c_str());
    }
    return {};
}

}  // namespace warden
