/*
 * Provides the UI library's host services on Qt: native windows, the run loop and its wake-up,
 * timers, text measurement, images and fonts, the clipboard, file dialogs, the tray icon, and
 * screen and keyboard queries. RunLoop and WakeLoop both drive MessageQueue::DispatchPending, so
 * library messages move under the host's own loop and under Qt-run loops alike. Timers are QTimer
 * objects owned in m_timers under ids taken from m_nextTimer. Window handles are resolved through
 * CWindowWnd::FromHandle and downcast to QtNativeWindow wherever Qt needs a widget.
 */
#include "ui/qt/QtHost.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "ui/CWindowWnd.h"
#include "ui/MessageQueue.h"
#include "ui/qt/QtConvert.h"
#include "ui/qt/QtNativeImage.h"
#include "ui/qt/QtNativeWindow.h"
#include "ui/qt/QtTextLayouts.h"
#include "ui/qt/QtTrayIcon.h"

namespace warden {
namespace {

// The Alt key's virtual-key code, which IsKeyDown answers from Qt's Alt modifier.
constexpr uint32_t kVkMenu = 0x12;

QtNativeWindow* QtWindowOf(WindowHandle handle) {
    // A zero handle, or a window whose native part is not a QtNativeWindow, yields null, so
    // callers get no owner widget.
    CWindowWnd* window = handle == 0 ? nullptr : CWindowWnd::FromHandle(handle);
    return window == nullptr ? nullptr : dynamic_cast<QtNativeWindow*>(window->GetNative());
}

Rect ScreenRect(const QScreen* screen, bool available) {
    // A missing screen yields an empty rectangle. FromQRect turns Qt's inclusive right and bottom
    // edges into exclusive ones.
    if (screen == nullptr) return {};
    return FromQRect(available ? screen->availableGeometry() : screen->geometry());
}

// "Profile", "*.json;*.txt" -> "Profile (*.json *.txt)"; joined with ";;".
QString FilterText(const std::vector<std::pair<std::string, std::string>>& filters) {
    QStringList parts;
    for (const auto& [description, patterns] : filters) {
        QString list = ToQString(patterns);
        // Qt separates the patterns inside one filter with spaces, while the library's list uses
        // semicolons.
        list.replace(';', ' ');
        parts << ToQString(description) + " (" + list + ")";
    }
    return parts.join(";;");
}

}  // namespace

QtHost::QtHost() {
    // The window hides to the tray; closing it must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
}

QtHost::~QtHost() {
    // Timers still registered at destruction are owned here and freed with the host.
    for (auto& [id, timer] : m_timers) delete timer;
}

std::unique_ptr<NativeWindow> QtHost::CreateNativeWindow(NativeWindowClient& client,
                                                         const NativeWindowParams& params) {
    auto window = std::make_unique<QtNativeWindow>(client, params, nullptr);
    // The owner is only a stacking relation: a Qt parent would delete this
    // window with its owner behind the library's back.
    window->SetOwner(QtWindowOf(params.parent));
    // The window itself has no Qt parent (nullptr above).
    return window;
}

bool QtHost::RunLoop(const std::function<bool()>& finished) {
    auto& queue = MessageQueue::Instance();
    while (!finished()) {
        queue.DispatchPending();
        // Checked again after dispatching, so a message that ends the loop does not leave it
        // blocked waiting for Qt events.
        if (finished()) break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Flushes deferred deletions on every turn, including timers released by StopTimer, which
        // the blocking processEvents call can otherwise leave pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void QtHost::WakeLoop() {
    // Coalesces wake-ups: only the first call posts; later ones wait for that post to run. The
    // flag is cleared before dispatching, so a message posted during the dispatch schedules a new
    // wake-up.
    if (m_wakePending.exchange(true)) return;
    // Dispatching here as well keeps the queue moving while a Qt-run loop
    // (a file dialog) is open.
    QMetaObject::invokeMethod(
        &m_wakeTarget,
        [this] {
            m_wakePending = false;
            MessageQueue::Instance().DispatchPending();
        },
        Qt::QueuedConnection);
}

uint64_t QtHost::StartTimer(uint32_t periodMs, std::function<void()> fire) {
    // An empty callback starts nothing and returns 0.
    if (!fire) return 0;
    const uint64_t id = m_nextTimer++;
    auto* timer = new QTimer;
    // Short periods, such as frame pacing, get Qt's precise timer; periods of 50 ms and more
    // accept coarse timing.
    timer->setTimerType(periodMs < 50 ? Qt::PreciseTimer : Qt::CoarseTimer);
    // Using the timer as the connection's context ties the callback's lifetime to the timer.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fire));
    // QTimer takes an int interval, so periods above INT32_MAX are capped.
    timer->start(static_cast<int>(std::min<uint32_t>(periodMs, INT32_MAX)));
    m_timers.emplace(id, timer);
    return id;
}

void QtHost::StopTimer(uint64_t id) {
    const auto it = m_timers.find(id);
    // An unknown or already stopped id is ignored, so stopping twice does nothing.
    if (it == m_timers.end()) return;
    it->second->stop();
    // The timer may be stopping itself from its own callback.
    it->second->deleteLater();
    m_timers.erase(it);
}

Size QtHost::MeasureText(std::string_view text, const FontInfo& font) {
    const QFontMetrics metrics(ToQFont(font));
    // Measures the text as one unwrapped line: the width is its advance, the height is the font's
    // line height.
    return {metrics.horizontalAdvance(ToQString(text)), metrics.height()};
}

NativeImagePtr QtHost::LoadImage(const std::string& path) {
    return QtNativeImage::Load(path);
}

bool QtHost::AddFontFile(const std::string& path) {
    std::string data;
    if (!ReadWholeFile(path, data)) {
        Trace("font not added: %s cannot be read\n", path.c_str());
        return false;
    }
    // The file is read here and passed to Qt as bytes.
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(data.data(), static_cast<qsizetype>(data.size())));
    if (id < 0) {
        Trace("font not added: %s is not a usable font\n", path.c_str());
        return false;
    }
    // Text laid out before may take the new face now.
    QtTextLayouts::Shared().Clear();
    return true;
}

std::string QtHost::GetClipboardText() {
    // Converted to UTF-8.
    return QGuiApplication::clipboard()->text().toStdString();
}

void QtHost::SetClipboardText(std::string_view text) {
    QGuiApplication::clipboard()->setText(ToQString(text));
}

std::optional<std::string> QtHost::ShowFileDialog(const FileDialogRequest& request) {
    QWidget* owner = QtWindowOf(request.owner);
    QString start = ToQString(request.folder);
    if (!request.fileName.empty()) {
        // The starting path is folder/name, or the name alone when there is no folder.
        start = start.isEmpty() ? ToQString(request.fileName)
                                : start + "/" + ToQString(request.fileName);
    }
    const QString filter = FilterText(request.filters);
    // The program asks before replacing a file itself, once it has added the
    // kind's extension: Qt's prompt would see the name without it.
    const QString chosen =
        request.save ? QFileDialog::getSaveFileName(owner, ToQString(request.title), start, filter,
                                                    nullptr, QFileDialog::DontConfirmOverwrite)
                     : QFileDialog::getOpenFileName(owner, ToQString(request.title), start, filter);
    // A cancelled dialog returns an empty string, reported as no choice.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

std::unique_ptr<NativeTrayIcon> QtHost::CreateTrayIcon(
    std::function<void(uint32_t mouseMessage)> onMouse) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        Trace("no system tray on this desktop\n");
        // Callers get null when the desktop has no tray.
        return nullptr;
    }
    return std::make_unique<QtTrayIcon>(std::move(onMouse));
}

Rect QtHost::GetScreenRect() {
    return ScreenRect(QGuiApplication::primaryScreen(), false);
}

Rect QtHost::GetWorkArea() {
    return ScreenRect(QGuiApplication::primaryScreen(), true);
}

Point QtHost::GetCursorPos() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

bool QtHost::IsKeyDown(uint32_t virtualKey) {
    // Reads the current modifier state rather than tracking key events, so only Ctrl, Shift and
    // Alt can be answered; every other key reads as up.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    switch (virtualKey) {
        case VK_CONTROL:
            return modifiers & Qt::ControlModifier;
        case VK_SHIFT:
            return modifiers & Qt::ShiftModifier;
        case kVkMenu:
            return modifiers & Qt::AltModifier;
        default:
            return false;
    }
}

QImage QtHost::RenderWindow(NativeWindow* window) {
    auto* native = dynamic_cast<QtNativeWindow*>(window);
    // A window that is not Qt-backed renders as a null image.
    return native == nullptr ? QImage() : native->Render();
}

Rect QtHost::MonitorRect(NativeWindow* window) {
    auto* native = dynamic_cast<QtNativeWindow*>(window);
    // A window that is not Qt-backed gets the primary screen's full geometry.
    return native == nullptr ? ScreenRect(QGuiApplication::primaryScreen(), false)
                             : native->MonitorRect();
}

}  // namespace warden
