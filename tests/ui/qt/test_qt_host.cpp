/*
 * Runs windows through QtHost and records what their client receives: RecordingClient logs each
 * native message and paint. Each test installs the fixture's host with SetHost and removes it
 * afterwards, and MakeWindow builds a window through the host and casts it to QtNativeWindow so
 * its Qt side can be inspected. The tests cover the host's timers and loop waking, Qt mouse,
 * wheel, key and close events turned into window messages with packed WParam and LParam, cursor
 * names, the coalescing of invalidations into frames, modal activation, and the line edit laid
 * over a text field.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <atomic>
#include <thread>
#include <vector>

#include "ui/CWindowWnd.h"
#include "ui/MessageQueue.h"
#include "ui/qt/QtHost.h"
#include "ui/qt/QtNativeWindow.h"

namespace warden {
namespace {

// One delivered message. The messages are kept in arrival order, so tests can search them or
// compare their sequence.
struct Message {
    uint32_t message;
    WParam wParam;
    LParam lParam;
};

// A window client that records what the host delivers and paints one colour.
class RecordingClient : public NativeWindowClient {
public:
    LResult OnNativeMessage(uint32_t message, WParam wParam, LParam lParam) override {
        messages.push_back({message, wParam, lParam});
        return message == 0x0084 ? hitTestResult : 0;
    }
    // Fills the dirty rectangle with one opaque colour, the 0x22D3EE that pixel checks look for,
    // and logs the rectangle so tests can count frames and their areas.
    void OnNativePaint(Painter& painter, const Rect& dirty) override {
        painter.FillRect(dirty, 0xFF22D3EEu);
        painted.push_back(dirty);
    }
    // Returns the first recorded message of that kind, or nullptr if none arrived.
    const Message* Find(uint32_t message) const {
        for (const auto& m : messages) {
            if (m.message == message) return &m;
        }
        return nullptr;
    }
    std::vector<Message> messages;
    std::vector<Rect> painted;
    LResult hitTestResult = 0;
};

class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override { SetHost(&m_host); }
    void TearDown() override { SetHost(nullptr); }

    std::unique_ptr<QtNativeWindow> MakeWindow(RecordingClient& client) {
        NativeWindowParams params;
        params.title = "test";
        // A 200 x 100 rectangle, which the tests below expect as the window's size.
        params.rect = {10, 10, 210, 110};
        auto window = m_host.CreateNativeWindow(client, params);
        return std::unique_ptr<QtNativeWindow>(dynamic_cast<QtNativeWindow*>(window.release()));
    }

    QtHost m_host;
};

TEST_F(QtHostTest, TimersRepeatUntilStoppedFromTheirOwnCallback) {
    int fired = 0;
    uint64_t id = 0;
    // The callback stops its own timer on the third firing. The processEvents call below would let
    // a fourth firing through if the stop did not hold.
    id = m_host.StartTimer(5, [&] {
        if (++fired == 3) m_host.StopTimer(id);
    });
    ASSERT_NE(id, 0u);
    m_host.RunLoop([&] { return fired >= 3; });
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 3);
    m_host.StopTimer(id);  // stopping twice is harmless
    // A timer without a callback is refused with id 0.
    EXPECT_EQ(m_host.StartTimer(5, nullptr), 0u);
}

TEST_F(QtHostTest, WakeFromAnotherThreadEndsTheWait) {
    std::atomic<bool> done{false};
    // The worker sets done and wakes the loop. The loop must then recheck its condition and return
    // true instead of waiting.
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        done = true;
        m_host.WakeLoop();
    });
    EXPECT_TRUE(m_host.RunLoop([&] { return done.load(); }));
    worker.join();
}

TEST_F(QtHostTest, RenderLaysOutAndPaintsTheWholeWindow) {
    RecordingClient client;
    auto window = MakeWindow(client);
    ASSERT_TRUE(window);
    // Rendering lays out the window at 200 x 100 first: the client receives WM_SIZE with that size
    // in LParam and paints the whole area, down to the corner pixel.
    const QImage image = QtHost::RenderWindow(window.get());
    ASSERT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.pixelColor(199, 99), QColor(0x22, 0xD3, 0xEE));
    const Message* size = client.Find(WM_SIZE);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(LParamX(size->lParam), 200);
    EXPECT_EQ(LParamY(size->lParam), 100);
    EXPECT_TRUE(QtHost::RenderWindow(nullptr).isNull());
}

TEST_F(QtHostTest, MouseInputArrivesAsWindowMessagesInClientCoordinates) {
    RecordingClient client;
    auto window = MakeWindow(client);
    const QPointF local(30, 40);
    // A Ctrl+left press at local (30, 40) becomes WM_LBUTTONDOWN with client coordinates in LParam
    // and the button and Ctrl flags in WParam.
    QMouseEvent press(QEvent::MouseButtonPress, local, window->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(window.get(), &press);
    // A right-button release gives both WM_RBUTTONUP and WM_CONTEXTMENU.
    QMouseEvent release(QEvent::MouseButtonRelease, local, window->mapToGlobal(local),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    // The vertical wheel delta of -120 arrives as a signed value in WParam's high 16 bits.
    QWheelEvent wheel(local, window->mapToGlobal(local), {}, {0, -120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &wheel);

    const Message* down = client.Find(WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(LParamX(down->lParam), 30);
    EXPECT_EQ(LParamY(down->lParam), 40);
    EXPECT_EQ(down->wParam, MK_LBUTTON | MK_CONTROL);
    EXPECT_NE(client.Find(WM_RBUTTONUP), nullptr);
    EXPECT_NE(client.Find(WM_CONTEXTMENU), nullptr);
    const Message* scroll = client.Find(WM_MOUSEWHEEL);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(static_cast<int16_t>(scroll->wParam >> 16), -120);
}

// Keys carry their place on the keyboard as the set-1 scan code and
// extended flag, from Qt's native scan code (the X key code); a key Qt has
// no code for still arrives, and a held key's repeats are marked.
TEST_F(QtHostTest, KeysArriveWithTheirScanCodeInLParam) {
    RecordingClient client;
    auto window = MakeWindow(client);
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeCode;
        bool repeat;
        uint32_t message;
        WParam virtualKey;
        LParam lParam;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 38, false, WM_KEYDOWN, 'A', KeyLParam(0x1E, false, false)},
        {Qt::Key_A, Qt::NoModifier, 38, true, WM_KEYDOWN, 'A', KeyLParam(0x1E, false, true)},
        // Qt counts a modifier key's own press in its modifiers, as X does not.
        {Qt::Key_Alt, Qt::NoModifier, 108, false, WM_SYSKEYDOWN, 0x12,
         KeyLParam(0x38, true, false)},
        {Qt::Key_AltGr, Qt::NoModifier, 108, false, WM_KEYDOWN, 0, KeyLParam(0x38, true, false)},
        {Qt::Key_Pause, Qt::NoModifier, 127, false, WM_KEYDOWN, 0x13,
         KeyLParam(0x45, false, false)},
        {Qt::Key_F1, Qt::NoModifier, 0, false, WM_KEYDOWN, 0x70, 0},  // no native code known
    };
    // Each key press must produce exactly one message, carrying its virtual key and an LParam
    // built from the scan code, the extended flag and the repeat flag.
    for (const auto& c : cases) {
        client.messages.clear();
        QKeyEvent press(QEvent::KeyPress, c.qtKey, c.modifiers, c.nativeCode, 0, 0, QString(),
                        c.repeat);
        QApplication::sendEvent(window.get(), &press);
        ASSERT_EQ(client.messages.size(), 1u) << c.qtKey;
        EXPECT_EQ(client.messages[0].message, c.message) << c.qtKey;
        EXPECT_EQ(client.messages[0].wParam, c.virtualKey) << c.qtKey;
        EXPECT_EQ(client.messages[0].lParam, c.lParam) << c.qtKey;
    }
}

TEST_F(QtHostTest, EveryNamedCursorHasItsShape) {
    struct Case {
        const char* name;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"arrow", Qt::ArrowCursor},        {"ibeam", Qt::IBeamCursor},
        {"wait", Qt::WaitCursor},          {"cross", Qt::CrossCursor},
        {"uparrow", Qt::UpArrowCursor},    {"size", Qt::SizeAllCursor},
        {"icon", Qt::ArrowCursor},         {"sizenwse", Qt::SizeFDiagCursor},
        {"sizenesw", Qt::SizeBDiagCursor}, {"sizewe", Qt::SizeHorCursor},
        {"sizens", Qt::SizeVerCursor},     {"sizeall", Qt::SizeAllCursor},
        {"no", Qt::ForbiddenCursor},       {"hand", Qt::PointingHandCursor},
    };
    RecordingClient client;
    auto window = MakeWindow(client);
    // Every name gives a nonzero id and a Qt shape. "icon" falls back to the arrow, and "size" and
    // "sizeall" share one shape.
    for (const Case& c : cases) {
        const int id = CursorFromName(c.name);
        ASSERT_NE(id, 0) << c.name;
        window->SetCursor(id);
        EXPECT_EQ(window->cursor().shape(), c.shape) << c.name;
    }
    // The lookup ignores case, and an unknown name gives 0.
    EXPECT_EQ(CursorFromName("SizeWE"), kCursorSizeWe);
    EXPECT_EQ(CursorFromName("pointer"), 0);
}

TEST_F(QtHostTest, AHeldKeyRepeatsItsKeyDownOnlyAndTabReachesTheLibrary) {
    RecordingClient client;
    auto window = MakeWindow(client);
    // One press followed by two held repeats, each repeat with an auto-repeat release. Only the
    // key-downs are delivered: three WM_KEYDOWN in all.
    for (bool autoRepeat : {false, true, true}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, {}, autoRepeat);
        QApplication::sendEvent(window.get(), &press);
        if (!autoRepeat) continue;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, {}, true);
        QApplication::sendEvent(window.get(), &release);
    }
    // The final, real release is the only WM_KEYUP.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &release);
    // Shift+Backtab reaches the client as a VK_TAB key-down. Qt does not keep it for its own focus
    // chain.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(window.get(), &tab);

    std::vector<uint32_t> keys;
    for (const Message& m : client.messages)
        if (m.message == WM_KEYDOWN || m.message == WM_KEYUP)
            keys.push_back(m.message == WM_KEYDOWN ? static_cast<uint32_t>(m.wParam)
                                                   : 0x10000u | static_cast<uint32_t>(m.wParam));
    EXPECT_EQ(keys,
              (std::vector<uint32_t>{VK_RIGHT, VK_RIGHT, VK_RIGHT, 0x10000u | VK_RIGHT, VK_TAB}));
}

// A preview invalidating far faster than the display changes gets one
// frame, and that frame paints only what was invalidated.
TEST_F(QtHostTest, InvalidationsBetweenFramesPaintOnceAndOnlyTheirRectangles) {
    RecordingClient client;
    auto window = MakeWindow(client);
    // The first paint after showing covers the window. It is cleared so that only the frames
    // caused by the invalidations are counted.
    window->Show(true, false);
    m_host.RunLoop([&] { return !client.painted.empty(); });
    client.painted.clear();
    const Rect left{2, 2, 12, 12}, right{180, 80, 190, 90};
    // Twenty invalidations of two rectangles, made within one frame's time, must end in one frame
    // that paints each rectangle once.
    for (int n = 0; n < 10; ++n) {
        window->Invalidate(left);
        window->Invalidate(right);
    }
    m_host.RunLoop([&] { return client.painted.size() >= 2; });
    // Extra event passes let any further frames run, so the count of two is final.
    for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
    ASSERT_EQ(client.painted.size(), 2u);
    EXPECT_EQ(client.painted[0], left);
    EXPECT_EQ(client.painted[1], right);
    // The window's pixels came from that frame: the rest stays as painted first.
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(0x22, 0xD3, 0xEE));
    // And they reached what is sent to the display.
    const auto* store = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->pixelColor(5, 5), QColor(0x22, 0xD3, 0xEE));
}

// Lights clustered together (a pad's edge, a keyboard's keys) are painted
// as one rectangle: one walk of the controls instead of one per light.
TEST_F(QtHostTest, ClusteredInvalidationsPaintTheirBoundsOnce) {
    RecordingClient client;
    auto window = MakeWindow(client);
    window->Show(true, false);
    m_host.RunLoop([&] { return !client.painted.empty(); });
    client.painted.clear();
    // The four 10 x 10 lights lie close together, so they are merged into one paint of their
    // bounding rectangle, {20, 20, 60, 60}.
    for (const Rect& light :
         {Rect{20, 20, 30, 30}, Rect{50, 20, 60, 30}, Rect{20, 50, 30, 60}, Rect{50, 50, 60, 60}})
        window->Invalidate(light);
    m_host.RunLoop([&] { return !client.painted.empty(); });
    for (int n = 0; n < 5; ++n) QCoreApplication::processEvents();
    ASSERT_EQ(client.painted.size(), 1u);
    EXPECT_EQ(client.painted[0], (Rect{20, 20, 60, 60}));
}

// Bringing a window forward while its modal dialog is open must leave the
// dialog on top with the keyboard: without a window manager nothing else
// does, and the owner, disabled by the dialog, takes no input itself.
TEST_F(QtHostTest, ADisabledOwnerBroughtForwardHandsActivationToItsDialog) {
    RecordingClient ownerClient;
    RecordingClient dialogClient;
    auto owner = MakeWindow(ownerClient);
    auto dialog = MakeWindow(dialogClient);
    // SetOwner makes the owner the dialog's Qt transient parent.
    dialog->SetOwner(owner.get());
    EXPECT_EQ(dialog->windowHandle()->transientParent(), owner->windowHandle());
    owner->Show(true, true);
    dialog->Show(true, true);
    owner->SetEnabled(false);

    // Activating the disabled owner passes activation to its visible dialog.
    owner->Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), dialog.get());

    // Without an open dialog the owner takes the keyboard itself.
    dialog->Show(false, false);
    owner->SetEnabled(true);
    owner->Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), owner.get());
}

TEST_F(QtHostTest, ClosingAsksTheLibraryInsteadOfClosing) {
    RecordingClient client;
    auto window = MakeWindow(client);
    window->Show(true, false);
    // A close request is delivered to the client as WM_CLOSE. The Qt event is ignored, so the
    // window stays visible until the client acts.
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    EXPECT_NE(client.Find(WM_CLOSE), nullptr);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(QtHostTest, LineEditLiesOverTheFocusedEditAndReportsChanges) {
    RecordingClient client;
    auto window = MakeWindow(client);
    std::string changed;
    // The edit sits over the given rectangle: {5, 6, 105, 30} becomes a 100 x 24 QLineEdit at (5,
    // 6), filled with the starting text.
    ASSERT_TRUE(window->BeginTextInput({5, 6, 105, 30}, "abc", FontInfo{"", 14}, false,
                                       [&](std::string text) { changed = std::move(text); }));
    auto* editor = window->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->geometry(), QRect(5, 6, 100, 24));
    EXPECT_EQ(editor->text(), "abc");
    // Each text change reaches the callback at once, with the full text.
    editor->setText("1600");
    EXPECT_EQ(changed, "1600");
    // Pressing Return in the edit is passed to the client as a VK_RETURN key-down.
    emit editor->returnPressed();
    const Message* key = client.Find(WM_KEYDOWN);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->wParam, VK_RETURN);
    window->EndTextInput();
    // EndTextInput schedules the editor's deletion. The posted deferred deletes are run so that
    // the editor is gone before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->findChild<QLineEdit*>(), nullptr);
}

}  // namespace
}  // namespace warden
