#pragma once
// One frameless top-level QWidget per UI library window: paints through the
// library's painter and turns Qt input, focus, activation, size and close
// events into the window messages the library expects. The layout draws the
// caption itself; a press on it moves the window.

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/Host.h"
#include "ui/qt/FramePacer.h"
#include "ui/qt/QtPaintMemo.h"

class QLineEdit;

namespace warden {

class QtNativeWindow : public QWidget, public NativeWindow {
public:
    // `owner` stacks this window above it (may be null).
    QtNativeWindow(NativeWindowClient& client, const NativeWindowParams& params, QWidget* owner);
    ~QtNativeWindow() override;

    NativeWindowClient& Client() const { return m_client; }

    // The window this one belongs to (a dialog's main window): stacked
    // below this one, whether or not a window manager keeps it so.
    void SetOwner(QtNativeWindow* owner);
    QtNativeWindow* Owner() const { return m_owner.data(); }

    // Lays out (through WM_SIZE) and paints the whole window into an image
    // of its current size, shown or not.
    QImage Render();

    void Show(bool show, bool activate) override;
    bool IsVisible() const override { return isVisible(); }
    unsigned long X11Id() const override;
    void SetRect(const Rect& screenRect) override;
    Rect GetRect() const override;
    Rect GetMonitorRect() const override;
    void SetTitle(std::string_view title) override;
    void SetTopmost(bool topmost) override;
    void Minimize() override { showMinimized(); }
    void Maximize() override { showMaximized(); }
    void Restore() override { showNormal(); }
    bool IsMinimized() const override { return isMinimized(); }
    bool IsMaximized() const override { return isMaximized(); }
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void Activate() override;
    // Adds `rect` to the region painted at the next display frame; frames
    // come no faster than 60 a second, however often the library invalidates.
    void Invalidate(const Rect& rect) override;
    // Qt grabs the mouse implicitly from press to release, which is all the
    // library uses capture for; an explicit grab could lock the desktop.
    void SetCapture(bool) override {}
    void SetCursor(int cursorId) override;
    bool SetIcon(const std::string& path) override;
    bool BeginTextInput(const Rect& rect, std::string_view text, const FontInfo& font,
                        bool password, std::function<void(std::string)> onChanged) override;
    void EndTextInput() override;

    // Screen rectangle of the monitor showing most of this window.
    Rect MonitorRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LResult Send(uint32_t message, WParam wParam, LParam lParam);
    WParam MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) const;
    bool SendKey(QKeyEvent* event, bool down);
    void PaintFrame();
    // Raises the visible windows owned by this one (and theirs) above it;
    // returns the topmost of them, or null. A window manager does that for
    // transient windows; on a bare X server a raised owner would hide its
    // modal dialog and, disabled by it, take no input either.
    QtNativeWindow* RaiseOwned();
    // Paints the library's window into m_buffer where `dirty` says.
    void PaintBuffer(const QRegion& dirty);
    // Copies `region` of m_buffer into the window's backing store image row
    // by row, which `qpainter` (on this widget) paints; false when it paints
    // something else or the copy would have to blend.
    bool CopyToStore(QPainter& qpainter, const QRegion& region);
    // `dirty`, or its bounding rectangle when that is mostly dirty anyway.
    static QRegion Coalesced(const QRegion& dirty);

    NativeWindowClient& m_client;
    const bool m_layered;
    // The window's pixels, painted only where they changed: a paint clipped
    // to a rectangle of its own costs less than one clipped to the region of
    // a paint event.
    QImage m_buffer;
    // What stays the same under the previews from frame to frame.
    QtPaintMemo m_memo;
    QPointer<QLineEdit> m_editor;
    QPointer<QtNativeWindow> m_owner;
    bool m_painted = false;
    QRegion m_dirty;
    QTimer m_frameTimer;
    FramePacer m_pacer;
};

}  // namespace warden
