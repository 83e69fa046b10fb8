/*
 * Reads, parses and writes the program's JSON files. Every read goes through the queued writer
 * first, so content that has been queued but not yet written counts as the file's content;
 * otherwise ReadRegularFile reads a capped regular file. Parsing uses one JsonCpp reader per
 * thread and turns exceptions into false. Writing goes through StyledWriter, which builds the
 * whole text in one string, and the result is then either written atomically at once
 * (StoreJsonFile) or queued for the writer thread (QueueJsonFile). MakeTimeStampName and
 * KeepCorruptFile name and move aside files that fail to load.
 */
#include "platform/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FileSteps.h"
#include "platform/QueuedFileWriter.h"
#include "platform/Text.h"
#include "platform/Trace.h"

namespace warden {
namespace fs = std::filesystem;
namespace {

// Our files nest five levels deep; the parser recurses per level.
constexpr int kMaxJsonDepth = 256;

std::unique_ptr<Json::CharReader> MakeReader() {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["stackLimit"] = kMaxJsonDepth;
    builder["skipBom"] = true;
    return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// The indented layout of JsonCpp's stream writer with every comment kept
// (which puts each array element on its own line) and CR LF line ends,
// written straight into one string: the stream writer spends most of a save
// in stream inserts and member-name copies, and a 1,000-entry profile list is
// saved on every selection.
class StyledWriter {
public:
    // Appends to the caller's string, which must outlive the writer.
    explicit StyledWriter(std::string& out) : m_out(out) {}

    void WriteRoot(const Json::Value& root) {
        WriteCommentBefore(root);
        // m_indented true means the current line is already positioned for the next token; a
        // comment written before the root clears it, which puts the value on a fresh line.
        if (!m_indented) NewLine();
        m_indented = true;
        WriteValue(root);
        WriteCommentsAfter(root);
        LineEnd();
    }

private:
    static constexpr std::string_view kIndentation = "   ";

    // Every line feed, the writer's own and those inside comments, ends a
    // line as CR LF.
    void LineEnd() {
        // A comment line that ends in CR LF has its CR copied by WriteComment, so here only LF is
        // added; for example "// a\r\n// b" stays CR LF and never becomes CR CR LF.
        if (m_out.empty() || m_out.back() != '\r') m_out.push_back('\r');
        m_out.push_back('\n');
    }
    void NewLine() {
        LineEnd();
        m_out.append(m_indent);
    }
    void WriteComment(const std::string& comment) {
        for (size_t i = 0; i < comment.size(); ++i) {
            if (comment[i] != '\n') {
                m_out.push_back(comment[i]);
                continue;
            }
            LineEnd();
            // Further comment lines line up with the value.
            if (i + 1 < comment.size() && comment[i + 1] == '/') m_out.append(m_indent);
        }
    }
    void WriteWithIndent(std::string_view text) {
        if (!m_indented) NewLine();
        m_out.append(text);
        m_indented = false;
    }
    void WriteQuoted(const char* begin, const char* end) {
        m_out.push_back('"');
        // Runs of ordinary bytes are appended in one piece from plain up to the byte that needs
        // escaping.
        const char* plain = begin;
        for (const char* c = begin; c != end; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            if (byte >= 0x20 && byte != '"' && byte != '\\') continue;  // UTF-8 as it stands
            m_out.append(plain, c);
            plain = c + 1;
            switch (byte) {
                case '"':
                    m_out.append("\\\"");
                    break;
                case '\\':
                    m_out.append("\\\\");
                    break;
                case '\b':
                    m_out.append("\\b");
                    break;
                case '\f':
                    m_out.append("\\f");
                    break;
                case '\n':
                    m_out.append("\\n");
                    break;
                case '\r':
                    m_out.append("\\r");
                    break;
                case '\t':
                    m_out.append("\\t");
                    break;
                default:
                    m_out.append(Format("\\u%04x", byte));
            }
        }
        m_out.append(plain, end);
        m_out.push_back('"');
    }
    void WriteCommentBefore(const Json::Value& value) {
        if (!value.hasComment(Json::commentBefore)) return;
        if (!m_indented) NewLine();
        WriteComment(value.getComment(Json::commentBefore));
        m_indented = false;
    }
    void WriteCommentsAfter(const Json::Value& value) {
        if (value.hasComment(Json::commentAfterOnSameLine)) {
            m_out.push_back(' ');
            WriteComment(value.getComment(Json::commentAfterOnSameLine));
        }
        if (value.hasComment(Json::commentAfter)) {
            NewLine();
            WriteComment(value.getComment(Json::commentAfter));
        }
    }
    // One member or element with what surrounds it; `last` omits the comma.
    void WriteChild(const Json::Value& child, bool last) {
        if (!last) m_out.push_back(',');
        WriteCommentsAfter(child);
    }
    void WriteValue(const Json::Value& value) {
        switch (value.type()) {
            case Json::nullValue:
                m_out.append("null");
                break;
            case Json::intValue:
                m_out.append(Json::valueToString(value.asLargestInt()));
                break;
            case Json::uintValue:
                m_out.append(Json::valueToString(value.asLargestUInt()));
                break;
            case Json::realValue:
                m_out.append(Json::valueToString(value.asDouble()));
                break;
            case Json::booleanValue:
                m_out.append(value.asBool() ? "true" : "false");
                break;
            case Json::stringValue: {
                const char* begin = nullptr;
                const char* end = nullptr;
                if (value.getString(&begin, &end)) WriteQuoted(begin, end);
                break;
            }
            case Json::arrayValue:
                WriteArray(value);
                break;
            case Json::objectValue:
                WriteObject(value);
                break;
        }
    }
    void WriteArray(const Json::Value& array) {
        if (array.empty()) {
            m_out.append("[]");
            return;
        }
        WriteWithIndent("[");
        m_indent.append(kIndentation);
        // An array is a map underneath: walk it in index order, with nulls
        // where an element was never set, rather than look each index up.
        static const Json::Value kMissing;
        auto element = array.begin();
        const Json::ArrayIndex size = array.size();
        for (Json::ArrayIndex i = 0; i < size; ++i) {
            // The iterator advances only when its index matches i, which keeps it aligned with the
            // gaps.
            const bool present = element != array.end() && element.index() == i;
            const Json::Value& child = present ? *element++ : kMissing;
            WriteCommentBefore(child);
            if (!m_indented) NewLine();
            m_indented = true;
            WriteValue(child);
            m_indented = false;
            WriteChild(child, i + 1 == size);
        }
        // The indent is restored before the closing bracket so that it lines up with the line of
        // the opening bracket.
        m_indent.resize(m_indent.size() - kIndentation.size());
        WriteWithIndent("]");
    }
    void WriteObject(const Json::Value& object) {
        if (object.empty()) {
            m_out.append("{}");
            return;
        }
        WriteWithIndent("{");
        m_indent.append(kIndentation);
        // Members iterate in byte order of their names, as the stream
        // writer sorts them.
        for (auto member = object.begin(); member != object.end();) {
            const Json::Value& child = *member;
            WriteCommentBefore(child);
            if (!m_indented) NewLine();
            char const* nameEnd = nullptr;
            const char* name = member.memberName(&nameEnd);
            WriteQuoted(name, nameEnd);
            m_indented = false;
            m_out.append(" : ");
            WriteValue(child);
            // The iterator is advanced before the comparison so that the final member gets last
            // set and writes no comma.
            WriteChild(child, ++member == object.end());
        }
        m_indent.resize(m_indent.size() - kIndentation.size());
        WriteWithIndent("}");
    }

    std::string& m_out;
    std::string m_indent;
    bool m_indented = true;
};

// Reads at most `maxBytes` + 1 bytes of a regular file into `out`; false
// with errno set otherwise. The open never blocks (a FIFO without writer)
// and never takes a terminal as the process's own.
bool ReadRegularFile(const fs::path& path, uintmax_t maxBytes, std::string& out) {
    // O_NONBLOCK lets the open of a FIFO that has no writer return at once, so fstat can then
    // reject it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        // A folder reports EISDIR and every other non-regular type reports EINVAL.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ok = false;
    }
    std::string text;
    // A file whose reported size is already over the cap is refused before anything is read.
    if (ok && static_cast<uintmax_t>(info.st_size) > maxBytes) {
        errno = EFBIG;
        ok = false;
    }
    // The extra byte lets end of file be seen within the buffer; a file of exactly st_size bytes
    // ends with a read that returns 0 and needs no growth.
    if (ok) text.resize(static_cast<size_t>(info.st_size) + 1);
    size_t used = 0;
    // The size may change while we read: read to the end, one byte past the cap at most.
    while (ok) {
        if (used == text.size()) {
            // A buffer that is full and already one byte past the cap ends the loop with used at
            // maxBytes + 1, which the check below turns into EFBIG.
            if (text.size() > maxBytes) break;
            // A file that reports size 0 but has content grows its buffer from 1 byte to 4098,
            // then to 12292, and so on, never beyond maxBytes + 1.
            text.resize(std::min<uintmax_t>(maxBytes + 1, text.size() * 2 + 4096));
        }
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        used += static_cast<size_t>(got);
    }
    // errno is saved before close, which could overwrite it.
    const int readError = errno;
    ::close(fd);
    errno = readError;
    if (!ok) return false;
    if (used > maxBytes) {
        errno = EFBIG;
        return false;
    }
    text.resize(used);
    out = std::move(text);
    // errno is cleared so a caller never sees a stale error after success.
    errno = 0;
    return true;
}

}  // namespace

bool FileReadable(const fs::path& path) {
    // Content that is queued but not yet written makes the file readable even if nothing is on
    // disk.
    if (FileWrites().Pending(path).has_value()) return true;
    // Never an open: opening a FIFO without a writer would block.
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), R_OK) == 0;
}

std::string readjsonFile(const fs::path& path, uintmax_t maxBytes) {
    // Queued content is newer than what is on disk, so it is returned instead of the file.
    if (std::optional<std::string> newest = FileWrites().Pending(path)) {
        if (newest->size() <= maxBytes) return std::move(*newest);
        Trace("readjsonFile: %s is too large (%zu bytes)\n", path.c_str(), newest->size());
        return {};
    }
    std::string text;
    errno = 0;
    const bool ok = ReadRegularFile(path, maxBytes, text);
    Trace("readjsonFile 错误吗：：%d\n", ok ? 0 : errno);
    if (!ok) return {};
    return text;
}

bool ParseJsonText(const std::string& text, Json::Value& out) {
    // out is reset first so that every failure path leaves it null.
    out = Json::Value();
    try {
        // One reader per thread: each new one builds its settings anew.
        thread_local const auto reader = MakeReader();
        std::string errors;
        Json::Value parsed;
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed, &errors)) return false;
        out.swap(parsed);
        return true;
    } catch (const std::exception& e) {
        Trace("JSON text rejected: %s\n", e.what());
        return false;
    }
}

Json::Value ReadJsonValue(const fs::path& path) {
    // A missing, unreadable, oversized or empty file all give empty text and therefore null; a
    // parse failure also gives null, because ParseJsonText resets value.
    const std::string text = readjsonFile(path);
    if (text.empty()) {
        Trace("%s\n", path.c_str());
        return Json::Value();
    }
    Json::Value value;
    ParseJsonText(text, value);
    return value;
}

std::string StyledJsonText(const Json::Value& value) {
    std::string text;
    StyledWriter(text).WriteRoot(value);
    return text;
}

// This writes at once through WriteFileAtomic and does not pass through the queued writer.
bool StoreJsonFile(const fs::path& path, const Json::Value& value) {
    const std::string text = StyledJsonText(value);
    return !text.empty() && WriteFileAtomic(path, text);
}

std::string QueueJsonFile(const fs::path& path, const Json::Value& value) {
    std::string text = StyledJsonText(value);
    // Once queued, the text is served by readjsonFile and FileReadable until the writer thread has
    // written it.
    if (!text.empty()) FileWrites().Queue(path, text);
    return text;
}

int WriteJsonFile(const fs::path& path, const Json::Value& value) {
    if (!StoreJsonFile(path, value)) Trace("WriteJsonFile failed: %s\n", path.c_str());
    // The result is always 0; callers that need to know whether the write succeeded use
    // StoreJsonFile instead.
    return 0;
}

std::string MakeTimeStampName() {
    using namespace std::chrono;
    static std::mutex mutex;
    static int64_t lastIssued = 0;
    int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Two calls in the same millisecond at ms = 1000 give 1000 and then 1001; a clock that
        // steps back also continues from lastIssued + 1.
        if (ms <= lastIssued) ms = lastIssued + 1;
        lastIssued = ms;
    }
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    return Format("%d_%02d_%02d_%02d_%02d_%02d_%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms % 1000));
}

fs::path KeepCorruptFile(const fs::path& path) {
    fs::path aside = path;
    // The suffix is appended to the whole name, so "a.json" becomes "a.json.corrupt-<stamp>" in
    // the same folder.
    aside += ".corrupt-" + MakeTimeStampName();
    if (!RenameFile(path, aside)) {
        Trace("cannot keep %s aside\n", path.c_str());
        return {};
    }
    Trace("unreadable %s kept as %s\n", path.c_str(), aside.c_str());
    return aside;
}

}  // namespace warden
