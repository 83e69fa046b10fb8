/*
 * Reads the "Events" array of a plain JSON macro text in one pass, without building a JSON tree.
 * Reader walks the text with a single cursor, m_at. Document reads the root object, EventList each
 * array element, Event the members of one event, and SkipValue steps over anything else while
 * checking its syntax. Any departure from the plain form makes the whole read return nullopt,
 * never a partial record.
 */
#include "macros/QuickEventReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/Text.h"

namespace warden {
namespace {

// SkipValue refuses nesting deeper than this, which bounds its recursion.
constexpr int kMaxDepth = 64;
constexpr size_t kMaxDigits = 18;  // always fits a 64-bit integer

// A value as far as an event member needs it.
struct Scalar {
    // Other stands for false, null, objects and arrays; Apply reads all of them as 0.
    enum Kind { Other, Number, Text, True } kind = Other;
    int64_t number = 0;
    std::string_view text;
};

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    // The root must be one object holding an "Events" array, followed by nothing but white space;
    // other root members are skipped at depth 1. A root without "Events" gives nullopt, not an
    // empty record.
    std::optional<MacroRecord> Document() {
        MacroRecord events;
        bool haveEvents = false;
        SkipSpace();
        if (!Take('{')) return std::nullopt;
        SkipSpace();
        if (!Take('}')) {
            do {
                SkipSpace();
                std::string_view key;
                if (!String(key) || !Colon()) return std::nullopt;
                if (key == "Events") {
                    // The general reader keeps the last of repeated members.
                    events.clear();
                    if (!EventList(events)) return std::nullopt;
                    haveEvents = true;
                } else if (!SkipValue(1)) {
                    return std::nullopt;
                }
                SkipSpace();
            } while (Take(','));
            if (!Take('}')) return std::nullopt;
        }
        SkipSpace();
        if (m_at != m_text.size() || !haveEvents) return std::nullopt;
        return events;
    }

private:
    bool EventList(MacroRecord& events) {
        SkipSpace();
        if (!Take('[')) return false;
        SkipSpace();
        if (Take(']')) return true;
        do {
            SkipSpace();
            // Every element adds an event, even one that is not an object, so positions in the
            // record match positions in the array; such an element stays a default event.
            MacroEvent& event = events.emplace_back();
            if (Peek() == '{') {
                if (!Event(event)) return false;
            } else if (!SkipValue(2)) {
                return false;
            }
            SkipSpace();
        } while (Take(','));
        return Take(']');
    }

    bool Event(MacroEvent& event) {
        // The caller has already seen the '{'. Unknown members are read and ignored, and a missing
        // member leaves the event's default.
        Take('{');
        SkipSpace();
        if (Take('}')) return true;
        do {
            SkipSpace();
            std::string_view key;
            Scalar value;
            // Member values sit at depth 3.
            if (!String(key) || !Colon() || !Value(value, 3)) return false;
            Apply(key, value, event);
            SkipSpace();
        } while (Take(','));
        return Take('}');
    }

    static void Apply(std::string_view key, const Scalar& value, MacroEvent& event) {
        // True counts as 1; text, false, null, objects and arrays count as 0.
        const int64_t number = value.kind == Scalar::Number ? value.number
                               : value.kind == Scalar::True ? 1
                                                            : 0;
        if (key == "Action") {
            // Only the text "down", in any case, sets down; any other value, true included, gives
            // a release.
            event.down = value.kind == Scalar::Text && EqualsNoCase(value.text, "down");
        } else if (key == "Button") {
            // Only the low 8 bits are kept: 300 becomes 44.
            event.button = static_cast<uint8_t>(number);
        } else if (key == "Type") {
            event.type = static_cast<uint8_t>(number);
        } else if (key == "Delay") {
            // Text goes through ParseDelayText; a number is clamped to the int32 range, so
            // 3000000000 becomes 2147483647.
            event.delay = value.kind == Scalar::Text
                              ? ParseDelayText(value.text)
                              : static_cast<int32_t>(
                                    std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
        }
    }

    bool Value(Scalar& value, int depth) {
        SkipSpace();
        const char c = Peek();
        if (c == '"') {
            value.kind = Scalar::Text;
            return String(value.text);
        }
        // A leading '-' or digit commits to a number, and a malformed one fails the whole read.
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = Scalar::Number;
            return Integer(value.number);
        }
        if (Word("true")) {
            value.kind = Scalar::True;
            return true;
        }
        if (Word("false") || Word("null")) return true;
        // Containers are skipped; any other character ends the read.
        return (c == '{' || c == '[') && SkipValue(depth);
    }

    // Checks syntax only. A non-container goes through Value, and a container's members are
    // skipped at depth + 1.
    bool SkipValue(int depth) {
        if (depth > kMaxDepth) return false;
        SkipSpace();
        const char open = Peek();
        if (open != '{' && open != '[') {
            Scalar ignored;
            return Value(ignored, depth);
        }
        // Steps over the opening bracket that Peek just saw.
        ++m_at;
        const char close = open == '{' ? '}' : ']';
        SkipSpace();
        if (Take(close)) return true;
        do {
            SkipSpace();
            if (open == '{') {
                std::string_view key;
                if (!String(key) || !Colon()) return false;
            }
            if (!SkipValue(depth + 1)) return false;
            SkipSpace();
        } while (Take(','));
        return Take(close);
    }

    // A string without escapes or control characters.
    bool String(std::string_view& out) {
        if (!Take('"')) return false;
        const size_t begin = m_at;
        for (; m_at < m_text.size(); ++m_at) {
            const auto c = static_cast<unsigned char>(m_text[m_at]);
            if (c == '"') {
                // The view excludes both quotes, and m_at moves past the closing one.
                out = m_text.substr(begin, m_at++ - begin);
                return true;
            }
            // An escape or a control character leaves the text to the general reader.
            if (c == '\\' || c < 0x20) return false;
        }
        return false;
    }

    // A plain integer of at most 18 digits, as JSON writes it.
    bool Integer(int64_t& out) {
        // The '-' is taken right before the digits, so "-5" gives -5 while "- 5" fails.
        const bool negative = Take('-');
        const size_t begin = m_at;
        int64_t value = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            value = value * 10 + (m_text[m_at++] - '0');
            // A 19th digit fails the read.
            if (m_at - begin > kMaxDigits) return false;
        }
        const size_t digits = m_at - begin;
        // No digits (a lone '-') or a leading zero as in "07" fail, as JSON forbids them; "0"
        // alone passes.
        if (digits == 0 || (digits > 1 && m_text[begin] == '0')) return false;
        const char next = Peek();
        // A fraction or exponent hands the text to the general reader.
        if (next == '.' || next == 'e' || next == 'E') return false;
        out = negative ? -value : value;
        return true;
    }

    bool Word(std::string_view word) {
        // substr is clipped at the end of the text, so a short tail never matches.
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }
    bool Colon() {
        SkipSpace();
        return Take(':');
    }
    void SkipSpace() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t' ||
                                        m_text[m_at] == '\r' || m_text[m_at] == '\n')) {
            ++m_at;
        }
    }
    char Peek() const { return m_at < m_text.size() ? m_text[m_at] : '\0'; }
    bool Take(char c) {
        // Peek yields '\0' past the end; the size check keeps Take('\0') from succeeding there.
        if (Peek() != c || m_at >= m_text.size()) return false;
        ++m_at;
        return true;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

}  // namespace

std::optional<MacroRecord> ReadEventsQuickly(std::string_view text) {
    return Reader(text).Document();
}

}  // namespace warden
