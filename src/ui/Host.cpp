/*
 * Keeps the process's one Host pointer in an atomic and maps a layout's cursor names to the
 * Win32-style cursor ids, comparing case-insensitively through EqualsNoCase.
 */
#include "ui/Host.h"

#include <array>
#include <atomic>
#include <utility>

#include "platform/Text.h"

namespace warden {
namespace {
// Atomic because worker threads reach it through MessageQueue's wake while the UI thread may
// install the host.
std::atomic<Host*> g_host{nullptr};

constexpr std::array<std::pair<std::string_view, int>, 14> kCursorNames{{
    {"arrow", kCursorArrow},
    {"ibeam", kCursorIBeam},
    {"wait", kCursorWait},
    {"cross", kCursorCross},
    {"uparrow", kCursorUpArrow},
    {"size", kCursorSize},
    {"icon", kCursorIcon},
    {"sizenwse", kCursorSizeNwse},
    {"sizenesw", kCursorSizeNesw},
    {"sizewe", kCursorSizeWe},
    {"sizens", kCursorSizeNs},
    {"sizeall", kCursorSizeAll},
    {"no", kCursorNo},
    {"hand", kCursorHand},
}};

}  // namespace

int CursorFromName(std::string_view name) {
    for (const auto& [cursorName, id] : kCursorNames) {
        if (EqualsNoCase(cursorName, name)) return id;
    }
    // No listed id is 0, so callers can tell an unknown name apart.
    return 0;
}

Host* GetHost() {
    return g_host.load();
}
void SetHost(Host* host) {
    g_host.store(host);
}

}  // namespace warden
