// Raw event sequences (first byte: the mode; then three bytes an event:
// kind, and a 16-bit key code or button number) through the translation:
// each event gives nothing or one of the mode's two messages, with a wParam
// of its kind and a record that says only what a key or button can.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/hook/CaptureTranslate.h"

namespace {

using namespace warden::hook;

void Require(bool holds) {
    if (!holds) std::abort();
}

constexpr std::array<uint32_t, 10> kModes{HOOK_MODE_SINGLEKEY,     HOOK_MODE_HITKEY,
                                          HOOK_MODE_MACRO,         HOOK_MODE_MACRO_PREVIOUS,
                                          HOOK_MODE_MACRO_LATER,   HOOK_MODE_MACRO_SINGLE,
                                          HOOK_MODE_MOU_SINGLEKEY, HOOK_MODE_MOU_HITKEY,
                                          HOOK_MODE_MOU_KBMACRO,   64};

void CheckKey(const HookEvent& event, uint32_t mode, bool press) {
    Require(event.isKey && event.message == KeyboardMessageOfMode(mode));
    Require(press ? IsKeyPress(event.wParam)
                  : (event.wParam == kKeyUp || event.wParam == kSysKeyUp));
    Require(event.key.scanCode != 0 && event.key.scanCode < 0x80);
    Require((event.key.flags & ~kRecordExtended) == 0);
}

void CheckButton(const HookEvent& event, uint32_t mode, bool press) {
    Require(!event.isKey && event.message == MouseMessageOfMode(mode));
    const uintptr_t down = press ? event.wParam : event.wParam - 1;
    Require(down == kLeftDown || down == kRightDown || down == kMiddleDown || down == kXDown);
    const uint32_t xButton = event.mouse.mouseData >> 16;
    Require((event.mouse.mouseData & 0xFFFF) == 0);
    Require(down == kXDown ? (xButton == 1 || xButton == 2) : xButton == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint32_t mode = kModes[data[0] % kModes.size()];
    CaptureTranslator translator(mode);
    for (size_t at = 1; at + 3 <= size; at += 3) {
        RawInput input;
        input.kind = static_cast<RawKind>(data[at] % 4);
        input.detail = static_cast<uint32_t>(data[at + 1] | (data[at + 2] << 8));
        const auto event = translator.Translate(input);
        if (!event) continue;
        const bool press = input.kind == RawKind::KeyDown || input.kind == RawKind::ButtonDown;
        if (input.kind == RawKind::KeyDown || input.kind == RawKind::KeyUp) {
            CheckKey(*event, mode, press);
        } else {
            CheckButton(*event, mode, press);
        }
    }
    return 0;
}
