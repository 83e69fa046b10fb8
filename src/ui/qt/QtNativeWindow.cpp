#include "ui/qt/QtNativeWindow.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/Clock.h"
#include "platform/StartClock.h"
#include "platform/Trace.h"
#include "platform/hook/ScanCodes.h"
#include "ui/qt/QtBands.h"
#include "ui/qt/QtConvert.h"
#include "ui/qt/QtKeyMap.h"
#include "ui/qt/QtNativeImage.h"
#include "ui/qt/QtPainter.h"

namespace warden {
namespace {

// Hit testing: the library answers HTCAPTION for the caption area that is
// not covered by a control taking input.
constexpr uint32_t kWmNcHitTest = 0x0084;
constexpr LResult kHtCaption = 2;

Qt::WindowFlags FlagsFor(const NativeWindowParams& params) {
    Qt::WindowFlags flags = params.toolWindow ? Qt::Tool : Qt::Window;
    if (params.popup) flags |= Qt::FramelessWindowHint;
    if (params.topmost) flags |= Qt::WindowStaysOnTopHint;
    if (params.noActivate) flags |= Qt::WindowDoesNotAcceptFocus;
    return flags;
}

LParam PointParam(const QPointF& p) {
    return MakeLParam(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

}  // namespace

QtNativeWindow::QtNativeWindow(NativeWindowClient& client, const NativeWindowParams& params,
                               QWidget* owner)
    : QWidget(owner, FlagsFor(params)), m_client(client), m_layered(params.layered) {
    setAttribute(Qt::WA_OpaquePaintEvent, !params.layered);
    setAttribute(Qt::WA_TranslucentBackground, params.layered);
    setAttribute(Qt::WA_ShowWithoutActivating, params.noActivate);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMouseTracking(true);
    setFocusPolicy(params.noActivate ? Qt::NoFocus : Qt::StrongFocus);
    setWindowTitle(ToQString(params.title));
    if (!params.rect.IsEmpty()) SetRect(params.rect);
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { PaintFrame(); });
    // A screen added, removed or resized is a display change for the
    // window, which chooses its scale again.
    const auto displayChanged = [this] { Send(WM_DISPLAYCHANGE, 0, 0); };
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, displayChanged);
    }
    connect(qApp, &QGuiApplication::screenAdded, this, [this, displayChanged](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, displayChanged);
        displayChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, displayChanged);
}

Rect QtNativeWindow::GetMonitorRect() const {
    const QScreen* monitor = screen();
    if (monitor == nullptr) monitor = QGuiApplication::primaryScreen();
    if (monitor == nullptr) return {};
    const QRect area = monitor->geometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

QtNativeWindow::~QtNativeWindow() {
    EndTextInput();
}

LResult QtNativeWindow::Send(uint32_t message, WParam wParam, LParam lParam) {
    return m_client.OnNativeMessage(message, wParam, lParam);
}

QImage QtNativeWindow::Render() {
    const QSize area = size();
    Send(WM_SIZE, 0, MakeLParam(area.width(), area.height()));
    QImage image(area, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter qpainter(&image);
    {
        QtPainter painter(qpainter);
        m_client.OnNativePaint(painter, {0, 0, area.width(), area.height()});
    }
    qpainter.end();
    return image;
}

void QtNativeWindow::SetOwner(QtNativeWindow* owner) {
    m_owner = owner;
    if (owner == nullptr) return;
    winId();
    owner->winId();
    if (windowHandle() != nullptr && owner->windowHandle() != nullptr)
        windowHandle()->setTransientParent(owner->windowHandle());
}

void QtNativeWindow::Show(bool show, bool activate) {
    if (!show) {
        hide();
        return;
    }
    if (isMinimized())
        showNormal();
    else
        QWidget::show();
    if (activate) {
        Activate();
    } else {
        RaiseOwned();
    }
}

QtNativeWindow* QtNativeWindow::RaiseOwned() {
    QtNativeWindow* top = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* owned = dynamic_cast<QtNativeWindow*>(widget);
        if (owned == nullptr || owned->m_owner != this || !owned->isVisible()) continue;
        owned->raise();
        QtNativeWindow* above = owned->RaiseOwned();
        top = above != nullptr ? above : owned;
    }
    return top;
}

void QtNativeWindow::SetRect(const Rect& screenRect) {
    setGeometry(ToQRect(screenRect));
}

Rect QtNativeWindow::GetRect() const {
    return FromQRect(geometry());
}

void QtNativeWindow::SetTitle(std::string_view title) {
    setWindowTitle(ToQString(title));
}

void QtNativeWindow::SetTopmost(bool topmost) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    // Changing window flags hides a window; put it back as it was.
    if (visible) {
        QWidget::show();
        RaiseOwned();
    }
}

void QtNativeWindow::Activate() {
    raise();
    QtNativeWindow* top = RaiseOwned();
    // Disabled by its open dialog, the owner leaves the keyboard to it.
    if (top != nullptr && !isEnabled()) {
        top->activateWindow();
    } else {
        activateWindow();
    }
}

void QtNativeWindow::Invalidate(const Rect& rect) {
    if (rect.IsEmpty()) return;
    m_dirty += ToQRect(rect);
    if (m_frameTimer.isActive()) return;
    m_frameTimer.start(static_cast<int>(m_pacer.Schedule(GetTickCount())));
}

void QtNativeWindow::PaintFrame() {
    const QRegion dirty = std::exchange(m_dirty, QRegion());
    // Painted at once: the frame is due now, not after Qt's own update delay.
    if (isVisible()) repaint(dirty);
}

QRegion QtNativeWindow::Coalesced(const QRegion& dirty) {
    // Each rectangle painted on its own walks the control tree and draws
    // every picture under it once more: that costs about as much as painting
    // a few thousand pixels. Lights scattered far apart keep their own
    // rectangles; a cluster of them (a pad's edge, a keyboard) is painted
    // as its bounding rectangle, and still sent to the display as it is:
    // fewer bytes for the X server.
    constexpr qint64 kPixelsPerRect = 3000;
    const QRect bounds = dirty.boundingRect();
    qint64 area = 0;
    for (const QRect& rect : dirty) area += qint64{rect.width()} * rect.height();
    const qint64 extra = qint64{bounds.width()} * bounds.height() - area;
    return extra <= (dirty.rectCount() - 1) * kPixelsPerRect ? QRegion(bounds) : dirty;
}

void QtNativeWindow::SetCursor(int cursorId) {
    setCursor(ToQtCursor(cursorId));
}

bool QtNativeWindow::SetIcon(const std::string& path) {
    const auto image = QtNativeImage::Load(path);
    if (!image) {
        Trace("window icon not set: %s cannot be loaded\n", path.c_str());
        return false;
    }
    QIcon icon;
    for (double scale : {0.5, 1.0, 2.0}) icon.addPixmap(QPixmap::fromImage(image->Pixels(scale)));
    setWindowIcon(icon);
    return true;
}

bool QtNativeWindow::BeginTextInput(const Rect& rect, std::string_view text, const FontInfo& font,
                                    bool password, std::function<void(std::string)> onChanged) {
    EndTextInput();
    auto* editor = new QLineEdit(this);
    editor->setFrame(false);
    editor->setFont(ToQFont(font));
    editor->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    editor->setText(ToQString(text));
    editor->setGeometry(ToQRect(rect));
    editor->setStyleSheet(
        "QLineEdit { background: #161A21; color: #E6E9EF; selection-background-color: #22D3EE;"
        " selection-color: #0F1115; border: 1px solid #22D3EE; border-radius: 4px;"
        " padding: 0 6px; }");
    QObject::connect(editor, &QLineEdit::textChanged, editor, [onChanged](const QString& value) {
        if (onChanged) onChanged(value.toStdString());
    });
    // Enter and Escape still belong to the edit control.
    QObject::connect(editor, &QLineEdit::returnPressed, editor,
                     [this] { Send(WM_KEYDOWN, VK_RETURN, 0); });
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    editor->selectAll();
    m_editor = editor;
    return true;
}

void QtNativeWindow::EndTextInput() {
    if (m_editor.isNull()) return;
    QLineEdit* editor = m_editor.data();
    m_editor.clear();
    editor->hide();
    editor->deleteLater();
    if (isVisible()) setFocus(Qt::OtherFocusReason);
}

Rect QtNativeWindow::MonitorRect() const {
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (screen == nullptr) screen = this->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? Rect{} : FromQRect(screen->geometry());
}

void QtNativeWindow::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_buffer.size() != pixels || m_buffer.devicePixelRatio() != ratio) {
        m_buffer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_buffer.setDevicePixelRatio(ratio);
        m_buffer.fill(Qt::transparent);
        m_memo.Clear();
    }
    PaintBuffer(event->region());
    QPainter qpainter(this);
    if (CopyToStore(qpainter, event->region())) return;
    if (m_layered) qpainter.setCompositionMode(QPainter::CompositionMode_Source);
    // Only the region's own rectangles, in bands (QtBands.h).
    for (const QRect& rect : event->region()) {
        ForEachBand(rect, [&](const QRect& area) {
            qpainter.drawImage(area, m_buffer,
                               QRectF(area.x() * ratio, area.y() * ratio, area.width() * ratio,
                                      area.height() * ratio));
        });
    }
    qpainter.end();
    if (!m_painted) {
        m_painted = true;
        Trace("first frame painted %lld ms after process start\n", MillisecondsSinceProcessStart());
    }
}

namespace {

// `rect` of `image` in its device pixels.
QRect DevicePixels(const QRect& rect, const QImage& image) {
    const qreal ratio = image.devicePixelRatio();
    return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect() &
           image.rect();
}

bool Opaque(const QImage& image, const QRect& pixels) {
    const uchar* bits = image.constBits();
    const auto stride = static_cast<size_t>(image.bytesPerLine());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* row =
            reinterpret_cast<const QRgb*>(bits + static_cast<size_t>(y) * stride) + pixels.x();
        QRgb all = 0xFFFFFFFFu;
        for (int x = 0; x < pixels.width(); ++x) all &= row[x];
        if (qAlpha(all) != 255) return false;
    }
    return true;
}

}  // namespace

bool QtNativeWindow::CopyToStore(QPainter& qpainter, const QRegion& region) {
    // Each QPainter copy of a light's rectangle costs Qt as much as a few
    // thousand pixels (clipped to the paint event's region). A raster
    // backing store is an image, painted on during this event: where the
    // copy would only replace pixels (a layered window's, or opaque ones),
    // its rows take the buffer's as they are.
    // A paint event sent for grab() or render() paints another device.
    QBackingStore* store = backingStore();
    QPaintEngine* engine = qpainter.paintEngine();
    if (store == nullptr || engine == nullptr || engine->paintDevice() != store->paintDevice())
        return false;
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (image == nullptr || image->devicePixelRatio() != m_buffer.devicePixelRatio()) return false;
    const QImage::Format format = image->format();
    if (format != QImage::Format_ARGB32_Premultiplied &&
        (m_layered || format != QImage::Format_RGB32)) {
        return false;
    }
    const QPoint offset =
        (QPointF(mapTo(window(), QPoint(0, 0))) * image->devicePixelRatio()).toPoint();
    for (const QRect& rect : region) {
        const QRect from = DevicePixels(rect, m_buffer);
        if (!image->rect().contains(from.translated(offset))) return false;
        if (!m_layered && !Opaque(m_buffer, from)) return false;
    }
    const uchar* source = m_buffer.constBits();
    uchar* target = image->bits();
    const auto sourceStride = static_cast<size_t>(m_buffer.bytesPerLine());
    const auto targetStride = static_cast<size_t>(image->bytesPerLine());
    for (const QRect& rect : region) {
        const QRect from = DevicePixels(rect, m_buffer);
        const QRect to = from.translated(offset);
        const size_t bytes = static_cast<size_t>(from.width()) * sizeof(QRgb);
        for (int y = 0; y < from.height(); ++y) {
            std::memcpy(target + static_cast<size_t>(to.y() + y) * targetStride +
                            static_cast<size_t>(to.x()) * sizeof(QRgb),
                        source + static_cast<size_t>(from.y() + y) * sourceStride +
                            static_cast<size_t>(from.x()) * sizeof(QRgb),
                        bytes);
        }
    }
    return true;
}

void QtNativeWindow::PaintBuffer(const QRegion& dirty) {
    const QRegion area = Coalesced(dirty);
    QPainter qpainter(&m_buffer);
    if (m_layered) {
        qpainter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& rect : area) qpainter.fillRect(rect, Qt::transparent);
        qpainter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    QtPainter painter(qpainter, &m_memo);
    for (const QRect& rect : area) {
        painter.BeginArea(m_buffer, rect);
        m_client.OnNativePaint(painter, FromQRect(rect));
        painter.EndArea();
    }
}

WParam QtNativeWindow::MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const {
    WParam keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

void QtNativeWindow::mousePressEvent(QMouseEvent* event) {
    const WParam keys = MouseKeys(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        if (Send(kWmNcHitTest, 0, PointParam(event->globalPosition())) == kHtCaption) {
            if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
        }
        Send(WM_LBUTTONDOWN, keys, PointParam(event->position()));
    } else if (event->button() == Qt::RightButton) {
        Send(WM_RBUTTONDOWN, keys, PointParam(event->position()));
    }
}

void QtNativeWindow::mouseReleaseEvent(QMouseEvent* event) {
    const WParam keys = MouseKeys(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton) {
        Send(WM_LBUTTONUP, keys, PointParam(event->position()));
    } else if (event->button() == Qt::RightButton) {
        Send(WM_RBUTTONUP, keys, PointParam(event->position()));
        Send(WM_CONTEXTMENU, 0, PointParam(event->globalPosition()));
    }
}

void QtNativeWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Send(WM_LBUTTONDBLCLK, MouseKeys(event->buttons(), event->modifiers()),
         PointParam(event->position()));
}

void QtNativeWindow::mouseMoveEvent(QMouseEvent* event) {
    Send(WM_MOUSEMOVE, MouseKeys(event->buttons(), event->modifiers()),
         PointParam(event->position()));
}

void QtNativeWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    // The delta in the high word of wParam, as Win32; the point in client
    // coordinates like every other mouse message of the library.
    const WParam keys = MouseKeys(event->buttons(), event->modifiers());
    const WParam wParam = (static_cast<WParam>(static_cast<uint16_t>(delta)) << 16) | keys;
    Send(WM_MOUSEWHEEL, wParam, PointParam(event->position()));
}

bool QtNativeWindow::SendKey(QKeyEvent* event, bool down) {
    const uint32_t vk = VirtualKeyFromQt(event->key());
    // A held key repeats its key-down only, as on Windows: controls that
    // commit on key-up (a slider's device write) commit once per release.
    if (!down && event->isAutoRepeat()) return vk != 0;
    const bool alt = event->modifiers() & Qt::AltModifier;
    // A key Qt has no code for (AltGr on many layouts) still has its place
    // on the keyboard, which is what key capture needs.
    const std::optional<hook::Set1Key> key = hook::Set1KeyOfNativeCode(event->nativeScanCode());
    const bool sent = vk != 0 || key.has_value();
    if (sent) {
        const LParam lParam =
            key ? KeyLParam(key->scanCode, key->extended, event->isAutoRepeat()) : 0;
        Send(down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), vk,
             lParam);
    }
    if (!down) return sent;
    const QString text = event->text();
    for (const char32_t c : text.toUcs4()) {
        if (c >= 0x20 && c != 0x7F) Send(WM_CHAR, c, 0);
    }
    return sent || !text.isEmpty();
}

void QtNativeWindow::keyPressEvent(QKeyEvent* event) {
    if (!SendKey(event, true)) QWidget::keyPressEvent(event);
}

bool QtNativeWindow::focusNextPrevChild(bool) {
    // Tab and Shift+Tab walk the library's controls, not Qt's widgets.
    return false;
}

void QtNativeWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!SendKey(event, false)) QWidget::keyReleaseEvent(event);
}

void QtNativeWindow::enterEvent(QEnterEvent* event) {
    Send(WM_MOUSEHOVER, 0, PointParam(event->position()));
}

void QtNativeWindow::leaveEvent(QEvent*) {
    Send(WM_MOUSELEAVE, 0, 0);
}

void QtNativeWindow::focusInEvent(QFocusEvent*) {
    Send(WM_SETFOCUS, 0, 0);
}

void QtNativeWindow::focusOutEvent(QFocusEvent*) {
    // Focus moving into our own line edit stays inside the window.
    if (!m_editor.isNull() && QApplication::focusWidget() == m_editor.data()) return;
    Send(WM_KILLFOCUS, 0, 0);
}

void QtNativeWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        Send(WM_ACTIVATE, isActiveWindow() ? 1 : 0, 0);
    }
    QWidget::changeEvent(event);
}

void QtNativeWindow::resizeEvent(QResizeEvent*) {
    Send(WM_SIZE, 0, MakeLParam(width(), height()));
}

void QtNativeWindow::moveEvent(QMoveEvent*) {
    Send(WM_MOVE, 0, MakeLParam(x(), y()));
}

void QtNativeWindow::closeEvent(QCloseEvent* event) {
    // The library decides what closing means (the main window hides to the tray).
    event->ignore();
    Send(WM_CLOSE, 0, 0);
}

unsigned long QtNativeWindow::X11Id() const {
    if (QGuiApplication::platformName() != "xcb") return 0;
    // Creates the native window when it has none yet.
    return static_cast<unsigned long>(const_cast<QtNativeWindow*>(this)->winId());
}

}  // namespace warden
