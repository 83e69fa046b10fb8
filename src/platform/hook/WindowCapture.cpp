#include "platform/hook/WindowCapture.h"

#include "platform/Clock.h"
#include "platform/RegisteredMessages.h"
#include "platform/hook/HookMessages.h"

namespace warden::hook {

StartResult WindowCapture::Start(MessageTarget& target, uint32_t mode) {
    m_target = &target;
    m_mode = mode;
    return {};
}

void WindowCapture::Stop() {
    m_target = nullptr;
}

bool WindowCapture::TakeWindowKey(uintptr_t message, uint32_t scanCode, bool extended) {
    if (m_target == nullptr) return false;
    const std::string_view name = KeyboardMessageOfMode(m_mode);
    // Every key is held back while capturing, as the global backend does.
    if (name.empty()) return true;
    KeyboardRecord record;
    record.scanCode = scanCode;
    record.flags = extended ? kRecordExtended : 0;
    record.time = GetTickCount();
    m_target->Send(RegisterWindowMessage(name), message, reinterpret_cast<LParam>(&record));
    return true;
}

bool WindowCapture::TakeWindowButton(uintptr_t message, int32_t x, int32_t y, uint32_t xButton) {
    if (m_target == nullptr) return false;
    const std::string_view name = MouseMessageOfMode(m_mode);
    // Outside recording the window keeps its clicks (the key panel's edit
    // loses the focus by one).
    if (name.empty()) return false;
    MouseRecord record;
    record.x = x;
    record.y = y;
    record.mouseData = xButton << 16;
    m_target->Send(RegisterWindowMessage(name), message, reinterpret_cast<LParam>(&record));
    return true;
}

}  // namespace warden::hook
