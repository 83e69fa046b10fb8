/*
 * Stands in for the platform host in tests. Construction installs it as the global host, binds the
 * message queue to the calling thread and clears any quit request; destruction pumps what is left
 * and reinstalls the previous host. Windows and the tray icon are plain records for tests to
 * inspect, and each window removes itself from the host when destroyed. Time moves only through
 * AdvanceTime, which fires due timers in due order and pumps after each. Input helpers send
 * clicks, keys, the wheel and text as window messages by handle and pump them at once, and images
 * and text get sizes without drawing.
 */
#include "ui/testhost/TestHost.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Trace.h"
#include "ui/MessageQueue.h"

namespace warden {
namespace {

class TestImage : public NativeImage {
public:
    explicit TestImage(Size size) : m_size(size) {}
    Size GetSize() const override { return m_size; }
    bool HasAlpha() const override { return true; }

private:
    Size m_size;
};

// Width and height from a PNG's IHDR chunk; nothing for other files.
std::optional<Size> PngSize(const std::string& path) {
    // Only the first 24 bytes are read, so a shorter file yields nothing. Width and height are
    // read as big-endian 32-bit values at offsets 16 and 20.
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(kSignature, kSignature + 8, header)) return std::nullopt;
    auto be32 = [&](int at) {
        return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) |
                                (header[at + 2] << 8) | header[at + 3]);
    };
    Size size{be32(16), be32(20)};
    if (size.cx <= 0 || size.cy <= 0) return std::nullopt;
    return size;
}

size_t CodePoints(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so each code point counts
        // once: the two bytes of "é" count as 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

TestHost::Window::Window(TestHost& owner, NativeWindowClient& windowClient,
                         const NativeWindowParams& windowParams)
    : host(owner),
      client(windowClient),
      params(windowParams),
      title(windowParams.title),
      rect(windowParams.rect),
      topmost(windowParams.topmost) {}

TestHost::Window::~Window() {
    // The host's window list drops the window as it is destroyed.
    host.Forget(this);
}

void TestHost::Window::Show(bool show, bool activate) {
    visible = show;
    // Showing never clears `active` and hiding leaves it as it was; any show also clears
    // minimized.
    if (show && activate) active = true;
    if (show) minimized = false;
}

bool TestHost::Window::SetIcon(const std::string& path) {
    // The icon path is kept only when the file exists.
    if (!std::filesystem::exists(path)) return false;
    icon = path;
    return true;
}

TestHost::Tray::~Tray() {
    // The host's pointer is cleared only if it still points to this tray, since creating a newer
    // tray replaces it.
    if (host.m_tray == this) host.m_tray = nullptr;
}

bool TestHost::Tray::SetIcon(const std::string& path) {
    // The path is stored whether or not the file exists; the result reports whether it exists.
    icon = path;
    return std::filesystem::exists(path);
}

// The previous host is captured before SetHost so the destructor can put it back, which restores
// nested hosts in reverse order.
TestHost::TestHost() : m_previous(GetHost()) {
    SetHost(this);
    MessageQueue::Instance().BindUiThread();
    MessageQueue::Instance().ResetQuit();
}

TestHost::~TestHost() {
    // Pending messages are dispatched while this host is still installed.
    Pump();
    SetHost(m_previous);
}

std::unique_ptr<NativeWindow> TestHost::CreateNativeWindow(NativeWindowClient& client,
                                                           const NativeWindowParams& params) {
    auto window = std::make_unique<Window>(*this, client, params);
    // A window given an empty rectangle gets 400×300 at the origin.
    if (window->rect.IsEmpty()) window->rect = {0, 0, 400, 300};
    m_windows.push_back(window.get());
    return window;
}

void TestHost::Forget(Window* window) {
    std::erase(m_windows, window);
}

bool TestHost::RunLoop(const std::function<bool()>& finished) {
    for (;;) {
        // Returns true as soon as `finished` holds. Returns false when there is no idle handler,
        // or when the idle handler left nothing pending and `finished` is still false.
        Pump();
        if (finished()) return true;
        if (!m_idle) return false;
        // A copy is called so the handler can replace m_idle while it runs.
        auto idle = m_idle;
        idle();
        Pump();
        if (finished()) return true;
        if (!MessageQueue::Instance().HasPending()) {
            // The idle handler did not move things on: give up rather than hang.
            Trace("TestHost: loop idle\n");
            return false;
        }
    }
}

uint64_t TestHost::StartTimer(uint32_t periodMs, std::function<void()> fire) {
    uint64_t id = m_nextTimer++;
    // A period of 0 becomes 1 ms, so every firing moves the due time forward and AdvanceTime's
    // loop can reach its end.
    uint32_t period = std::max<uint32_t>(periodMs, 1);
    m_timers[id] = Timer{period, m_clock.TickCount() + period, std::move(fire)};
    return id;
}

void TestHost::StopTimer(uint64_t id) {
    m_timers.erase(id);
}

size_t TestHost::TimersWithPeriod(uint32_t ms) const {
    return static_cast<size_t>(
        std::count_if(m_timers.begin(), m_timers.end(),
                      [ms](const auto& timer) { return timer.second.period == ms; }));
}

void TestHost::AdvanceTime(uint32_t ms) {
    const uint32_t start = m_clock.TickCount();
    // Unsigned wrap-around is allowed; all positions are taken as offsets from `start`.
    const uint32_t end = start + ms;
    for (;;) {
        // The earliest due timer within the step (ties: the older timer). A
        // timer the clock already passed (worker threads' waits move it too)
        // is due at the start of the step.
        auto offsetOf = [&](uint32_t due) {
            // A due time behind `start` gives a negative signed difference and is treated as
            // offset 0: with start 1000 and due 990, the offset is 0.
            const auto ahead = static_cast<int32_t>(due - start);
            return ahead < 0 ? 0u : static_cast<uint32_t>(ahead);
        };
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            const uint32_t offset = offsetOf(it->second.due);
            if (offset > ms) continue;
            // Strict less-than keeps the first timer found in iteration order when offsets tie.
            if (next == m_timers.end() || offset < offsetOf(next->second.due)) next = it;
        }
        if (next == m_timers.end()) break;
        const uint32_t firesAt = start + offsetOf(next->second.due);
        m_clock.MoveForwardTo(firesAt);
        // The next due time counts from the step's own firing time. A 10 ms timer started at 0
        // fires at 10, 20 and 30 in a 35 ms step, then the clock ends at 35.
        next->second.due = firesAt + next->second.period;
        // The callback is copied because stopping its own timer erases the map entry that holds
        // it.
        auto fire = next->second.fire;  // the callback may stop its own timer
        fire();
        Pump();
    }
    m_clock.MoveForwardTo(end);
    Pump();
}

size_t TestHost::Pump() {
    size_t total = 0;
    while (size_t handled = MessageQueue::Instance().DispatchPending()) total += handled;
    return total;
}

Size TestHost::MeasureText(std::string_view text, const FontInfo& font) {
    // Each code point is half the font size wide and the height is the size, with 12 used when
    // none is set: "abc" at size 12 measures 18×12.
    int size = font.size > 0 ? font.size : 12;
    return {static_cast<int>(CodePoints(text)) * size / 2, size};
}

NativeImagePtr TestHost::LoadImage(const std::string& path) {
    // A registered fake size takes precedence over reading the file.
    if (auto it = m_fakeImages.find(path); it != m_fakeImages.end())
        return std::make_shared<TestImage>(it->second);
    if (auto size = PngSize(path)) return std::make_shared<TestImage>(*size);
    return nullptr;
}

bool TestHost::AddFontFile(const std::string& path) {
    return std::filesystem::exists(path);
}

std::optional<std::string> TestHost::ShowFileDialog(const FileDialogRequest& request) {
    m_dialogRequests.push_back(request);
    // The hook runs before an answer is taken, so it can queue the answer for this request.
    // Answers are used first in, first out, and none means the dialog was cancelled.
    if (m_dialogHook) m_dialogHook();
    if (m_dialogAnswers.empty()) return std::nullopt;
    auto answer = m_dialogAnswers.front();
    m_dialogAnswers.pop_front();
    return answer;
}

std::unique_ptr<NativeTrayIcon> TestHost::CreateTrayIcon(std::function<void(uint32_t)> onMouse) {
    auto tray = std::make_unique<Tray>(*this, std::move(onMouse));
    // The newest tray icon becomes the host's tray.
    m_tray = tray.get();
    return tray;
}

TestHost::Window* TestHost::Native(CWindowWnd& window) {
    return static_cast<Window*>(window.GetNative());
}

// Input goes by handle: a window may delete itself while handling it (a
// menu or a drop-down closing on a click), and later steps must not touch it.
void TestHost::Send(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    // A null handle is ignored, and every send is followed by a pump.
    if (!window) return;
    MessageQueue::Instance().Send(window, message, wParam, lParam);
    Pump();
}

void TestHost::SetKeyDown(uint32_t virtualKey, bool down) {
    if (down)
        m_keysDown.insert(virtualKey);
    else
        m_keysDown.erase(virtualKey);
}

WParam TestHost::MouseKeys() const {
    WParam state = 0;
    // Only Control and Shift are reported as mouse-key flags.
    if (m_keysDown.count(VK_CONTROL)) state |= MK_CONTROL;
    if (m_keysDown.count(VK_SHIFT)) state |= MK_SHIFT;
    return state;
}

void TestHost::MouseMove(CWindowWnd& window, Point pt) {
    Send(window.GetHWND(), WM_MOUSEMOVE, MouseKeys(), MakeLParam(pt.x, pt.y));
}

void TestHost::MouseDown(CWindowWnd& window, Point pt) {
    PressAt(window.GetHWND(), pt);
}

void TestHost::MouseUp(CWindowWnd& window, Point pt) {
    ReleaseAt(window.GetHWND(), pt);
}

// The press may close the window (a drop-down picks its item on button down),
// so the release goes to the handle, which outlives the window object.
void TestHost::Click(CWindowWnd& window, Point pt) {
    const WindowHandle handle = window.GetHWND();
    PressAt(handle, pt);
    ReleaseAt(handle, pt);
}

void TestHost::PressAt(WindowHandle handle, Point pt) {
    Send(handle, WM_MOUSEMOVE, MouseKeys(), MakeLParam(pt.x, pt.y));
    // The move goes first so hover state is updated before the press. The press carries MK_LBUTTON
    // and the release does not.
    Send(handle, WM_LBUTTONDOWN, MouseKeys() | MK_LBUTTON, MakeLParam(pt.x, pt.y));
}

void TestHost::ReleaseAt(WindowHandle handle, Point pt) {
    Send(handle, WM_LBUTTONUP, MouseKeys(), MakeLParam(pt.x, pt.y));
}

void TestHost::DoubleClick(CWindowWnd& window, Point pt) {
    const WindowHandle handle = window.GetHWND();
    PressAt(handle, pt);
    ReleaseAt(handle, pt);
    // The second press arrives as WM_LBUTTONDBLCLK after a full click, followed by its own
    // release.
    Send(handle, WM_LBUTTONDBLCLK, MouseKeys() | MK_LBUTTON, MakeLParam(pt.x, pt.y));
    Send(handle, WM_LBUTTONUP, MouseKeys(), MakeLParam(pt.x, pt.y));
}

void TestHost::RightClick(CWindowWnd& window, Point pt) {
    WindowHandle handle = window.GetHWND();
    Send(handle, WM_MOUSEMOVE, MouseKeys(), MakeLParam(pt.x, pt.y));
    Send(handle, WM_RBUTTONDOWN, MouseKeys() | MK_RBUTTON, MakeLParam(pt.x, pt.y));
    Send(handle, WM_RBUTTONUP, MouseKeys(), MakeLParam(pt.x, pt.y));
    Send(handle, WM_CONTEXTMENU, 0, MakeLParam(pt.x, pt.y));
}

void TestHost::Wheel(CWindowWnd& window, Point pt, int delta) {
    // The delta goes in the high word as a 16-bit two's-complement value, so -120 becomes 0xFF88.
    WParam w = (static_cast<WParam>(static_cast<uint16_t>(delta)) << 16) | MouseKeys();
    Send(window.GetHWND(), WM_MOUSEWHEEL, w, MakeLParam(pt.x, pt.y));
}

void TestHost::KeyDown(CWindowWnd& window, uint32_t virtualKey) {
    WindowHandle handle = window.GetHWND();
    Send(handle, WM_KEYDOWN, virtualKey, 0);
    Send(handle, WM_KEYUP, virtualKey, 0);
}

void TestHost::TypeText(CWindowWnd& window, std::string_view text) {
    WindowHandle handle = window.GetHWND();
    // Decodes UTF-8 into WM_CHAR code points.
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        uint32_t cp = c;
        // The lead byte sets the number of continuation bytes, and the mask keeps its payload
        // bits. For "é" (C3 A9), (0x03 << 6) | 0x29 gives 0xE9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += 1 + extra;
        Send(handle, WM_CHAR, cp, 0);
    }
}

void TestHost::Paint(CWindowWnd& window, Painter& painter) {
    Rect client = window.GetClientRect();
    window.OnNativePaint(painter, client);
    // The invalid area is cleared only for windows made by this host.
    if (Window* native = Native(window)) native->invalid = {};
}

}  // namespace warden
