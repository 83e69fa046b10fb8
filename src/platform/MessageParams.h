#pragma once
// The parameter types of window messages, shared by the UI library and the
// worker threads that send to windows. They are Win32's, so that a message's
// (wParam, lParam) keeps its meaning across the program.

#include <cstdint>

namespace warden {

using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// A window's identity for messages: never reused within a process, 0 = none.
using WindowHandle = uint32_t;

}  // namespace warden
