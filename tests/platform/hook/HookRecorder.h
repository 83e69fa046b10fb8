#pragma once
// A message target that keeps what each hook message carried (the record
// is only readable during the send), and can stop answering like a hung
// window: its send then returns only on the abort event or its bound.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/MessageTarget.h"
#include "platform/RegisteredMessages.h"
#include "platform/hook/HookMessages.h"

namespace warden::test {

struct HookCall {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    hook::KeyboardRecord key;
    hook::MouseRecord mouse;
};

class HookRecorder : public MessageTarget {
public:
    explicit HookRecorder(bool answers = true) : m_answers(answers) {}

    LResult Send(uint32_t message, WParam wParam, LParam lParam, Event* abort,
                 uint32_t boundMs) override {
        HookCall call{message, wParam, {}, {}};
        if (IsMouse(message)) {
            call.mouse = *reinterpret_cast<const hook::MouseRecord*>(lParam);
        } else {
            call.key = *reinterpret_cast<const hook::KeyboardRecord*>(lParam);
        }
        {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(call);
        }
        m_changed.notify_all();
        if (!m_answers) {
            Event never;
            Event* events[] = {&never, abort ? abort : &never};
            Event::WaitAny(events, boundMs);
            return 0;
        }
        return 1;
    }
    bool Post(uint32_t, WParam, LParam) override { return false; }

    // Waits (a safety bound only) until `count` messages arrived; returns
    // every message so far.
    std::vector<HookCall> WaitFor(size_t count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_calls.size() >= count; });
        return m_calls;
    }
    std::vector<HookCall> Calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

    static bool IsMouse(uint32_t message) {
        for (uint32_t mode : {hook::HOOK_MODE_MACRO, hook::HOOK_MODE_MACRO_PREVIOUS,
                              hook::HOOK_MODE_MACRO_LATER, hook::HOOK_MODE_MACRO_SINGLE}) {
            if (message == RegisterWindowMessage(hook::MouseMessageOfMode(mode))) return true;
        }
        return false;
    }

private:
    const bool m_answers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<HookCall> m_calls;
};

}  // namespace warden::test
