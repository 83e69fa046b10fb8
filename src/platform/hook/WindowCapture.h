#pragma once
// Capture without a global backend (no X11, Wayland): only the program's
// own window's keys and clicks, which the window hands over while started.

#include "platform/hook/InputCapture.h"

namespace warden::hook {

class WindowCapture : public IInputCapture {
public:
    StartResult Start(MessageTarget& target, uint32_t mode) override;
    void Stop() override;
    bool IsRunning() const override { return m_target != nullptr; }
    bool IsGlobal() const override { return false; }
    bool TakeWindowKey(uintptr_t message, uint32_t scanCode, bool extended) override;
    bool TakeWindowButton(uintptr_t message, int32_t x, int32_t y, uint32_t xButton) override;

private:
    MessageTarget* m_target = nullptr;
    uint32_t m_mode = 0;
};

}  // namespace warden::hook
