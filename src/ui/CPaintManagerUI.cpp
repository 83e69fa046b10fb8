/*
 * Implements the per-window manager of a control tree. It owns the root, indexes controls by name,
 * and hands notifications to registered notifiers, either at once or through a queue that is
 * flushed when kMsgFlushNotify is posted to the window. It runs per-control timers through the
 * host. Function-local static tables hold the resource path, the live managers, and the fonts,
 * default attributes and styles shared by every manager; each lookup tries the manager's own table
 * before the shared one. ReapObjects removes a departing control from the focus, hover, click,
 * name, timer, notification and option-group state. Replaced roots are deleted later by
 * CleanupDelayed.
 */
#include "ui/CPaintManagerUI.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/CResourceManager.h"
#include "ui/CWindowWnd.h"
#include "ui/Host.h"
#include "ui/MessageQueue.h"
#include "ui/controls/CControlUI.h"

namespace warden {
namespace {

// Function-local statics are built on first use, so their order of construction across files does
// not matter.
std::string& ResourcePath() {
    static std::string path;
    return path;
}

std::vector<CPaintManagerUI*>& Managers() {
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}

struct SharedTables {
    std::map<int, FontInfo> fonts;
    std::unique_ptr<FontInfo> defaultFont;
    std::map<std::string, std::string, std::less<>> defaultAttrs;
    std::map<std::string, std::string, std::less<>> styles;
};

SharedTables& Shared() {
    static SharedTables tables;
    return tables;
}

}  // namespace

struct CPaintManagerUI::TimerInfo {
    CControlUI* control;
    uint32_t id;
    uint64_t hostId;
};

CPaintManagerUI::CPaintManagerUI() {
    Managers().push_back(this);
}

// Timers are stopped and pending deletions are run before the root is deleted. m_pRoot is cleared
// first, so ReapObjects calls made while the tree is torn down find no root to reset.
CPaintManagerUI::~CPaintManagerUI() {
    RemoveAllTimers();
    CleanupDelayed();
    CControlUI* root = m_pRoot;
    m_pRoot = nullptr;
    delete root;
    auto& all = Managers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CPaintManagerUI::Init(CWindowWnd* window, std::string_view name) {
    m_pWindow = window;
    m_sName = name;
}

WindowHandle CPaintManagerUI::GetPaintWindowHandle() const {
    return m_pWindow ? m_pWindow->GetHWND() : 0;
}

// Backslashes become slashes and a trailing slash is added, so "res\\skin" becomes "res/skin/". An
// empty path stays empty, and ResolvePath then returns names with only their slashes changed.
void CPaintManagerUI::SetResourcePath(const std::string& path) {
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (!p.empty() && p.back() != '/') p += '/';
    ResourcePath() = p;
}

const std::string& CPaintManagerUI::GetResourcePath() {
    return ResourcePath();
}

// For example, with the resource path "res/", "XML\\a.xml" gives "res/XML/a.xml", while
// "/data/a.xml" is returned as it stands.
std::string CPaintManagerUI::ResolvePath(std::string_view name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!path.empty() && path.front() == '/') return path;
    return ResourcePath() + path;
}

// BindUiThread runs on the calling thread before the loop starts. The loop ends once a quit has
// been posted; -1 means there was no host.
int CPaintManagerUI::MessageLoop() {
    Host* host = GetHost();
    MessageQueue& queue = MessageQueue::Instance();
    if (!host) {
        Trace("MessageLoop: no host\n");
        return -1;
    }
    queue.BindUiThread();
    host->RunLoop([&queue] { return queue.IsQuitPosted(); });
    return queue.ExitCode();
}

const std::vector<CPaintManagerUI*>& CPaintManagerUI::GetPaintManagers() {
    return Managers();
}

// 48 to 480 is half to five times the base of 96. Values outside that range are traced and
// ignored, keeping the old DPI. A valid change forces a new layout and a full repaint.
void CPaintManagerUI::SetDPI(int dpi) {
    if (dpi < 48 || dpi > 480) {
        Trace("SetDPI: %d ignored\n", dpi);
        return;
    }
    m_dpi = dpi;
    m_bUpdateNeeded = true;
    Invalidate();
}

// Uses the live client rectangle once a native window exists; before that, it uses the scaled
// initial size from the layout.
Size CPaintManagerUI::GetClientSize() const {
    if (m_pWindow && m_pWindow->GetNative()) {
        Rect rc = m_pWindow->GetClientRect();
        return {rc.Width(), rc.Height()};
    }
    return GetInitSize();
}

// Focus, hover and click are cleared first because they point into the old tree. The old root is
// queued for delayed deletion instead of being deleted now. Attaching the same root again never
// deletes it. m_bFirstLayout makes the next layout raise windowinit again.
bool CPaintManagerUI::AttachDialog(CControlUI* root) {
    if (!root) return false;
    SetFocus(nullptr);
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    CControlUI* old = m_pRoot;
    m_pRoot = nullptr;
    if (old && old != root) AddDelayedCleanup(old);
    m_pRoot = root;
    m_bUpdateNeeded = true;
    m_bFirstLayout = true;
    InitControls(root, nullptr);
    Invalidate();
    return true;
}

// Each named control in the subtree enters the name index once. Different controls may share a
// name and are all kept. The callback returns false to keep the walk going.
void CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
    if (!control) return;
    control->SetManager(this, parent ? parent : control->GetParent(), true);
    control->ForEach([this](CControlUI* c) {
        if (c->GetName().empty()) return false;
        auto [first, last] = m_names.equal_range(c->GetName());
        for (auto it = first; it != last; ++it)
            if (it->second == c) return false;
        m_names.emplace(c->GetName(), c);
        return false;
    });
}

// A pressed control that goes away also ends the mouse capture. Every name entry pointing at the
// control is erased, whatever its key.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
    if (control == m_pEventClick) {
        m_pEventClick = nullptr;
        ReleaseCapture();
    }
    if (control == m_pEventHover) m_pEventHover = nullptr;
    if (control == m_pFocus) m_pFocus = nullptr;
    if (control == m_pRoot) m_pRoot = nullptr;
    KillTimer(control);
    for (auto it = m_names.begin(); it != m_names.end();) {
        it = it->second == control ? m_names.erase(it) : std::next(it);
    }
    std::erase_if(m_asyncNotify, [control](const TNotifyUI& n) { return n.pSender == control; });
    for (auto& [group, members] : m_optionGroups) std::erase(members, control);
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
    auto [first, last] = m_names.equal_range(std::string(name));
    CControlUI* found = nullptr;
    // The multimap keeps insertion order per key: the first registered wins.
    if (first != last) found = first->second;
    return found;
}

CControlUI* CPaintManagerUI::FindControl(Point pt) const {
    return m_pRoot ? m_pRoot->FindControlAt(pt) : nullptr;
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::string_view name) const {
    if (!parent) return nullptr;
    CControlUI* found = nullptr;
    // The callback returns true at the first match, which stops the walk, so the earliest control
    // in ForEach order wins.
    parent->ForEach([&](CControlUI* c) {
        if (c->GetName() == name) found = c;
        return found != nullptr;
    });
    return found;
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* parent, std::string_view className,
                                                   int index) const {
    if (!parent) return nullptr;
    CControlUI* found = nullptr;
    parent->ForEach([&](CControlUI* c) {
        // index counts down only on class matches, compared without case. For example, with index
        // 2 the first match sees 2, the second 1, and the third 0, so the third match is returned.
        if (EqualsNoCase(c->GetClass(), className) && index-- == 0) found = c;
        return found != nullptr;
    });
    return found;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
    // Null and duplicate notifiers are refused, so each notifier is told at most once per
    // notification.
    if (!notifier ||
        std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end())
        return false;
    m_notifiers.push_back(notifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
    return std::erase(m_notifiers, notifier) > 0;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
    if (!filter || std::find(m_filters.begin(), m_filters.end(), filter) != m_filters.end())
        return false;
    m_filters.push_back(filter);
    return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
    return std::erase(m_filters, filter) > 0;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
    // The mouse point and timestamp are stamped when the notification is raised, so a queued
    // notification keeps those values rather than the ones at delivery.
    msg.ptMouse = m_ptLastMouse;
    msg.dwTimestamp = GetTickCount();
    if (msg.pSender && msg.sVirtualWnd.empty()) msg.sVirtualWnd = msg.pSender->GetVirtualWnd();
    if (async) {
        m_asyncNotify.push_back(msg);
        // The post is made only once a native handle exists. Without one, the queue waits for the
        // next FlushAsyncNotify call, such as the one after a timer tick.
        if (m_pWindow && m_pWindow->GetHWND())
            MessageQueue::Instance().Post(m_pWindow->GetHWND(), kMsgFlushNotify, 0, 0);
        return;
    }
    // A notifier may remove itself (or others) while being told.
    std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers)
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end())
            notifier->Notify(msg);
}

void CPaintManagerUI::SendNotify(CControlUI* control, std::string_view type, WParam wParam,
                                 LParam lParam, bool async) {
    TNotifyUI msg;
    msg.pSender = control;
    msg.sType = type;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, async);
}

void CPaintManagerUI::FlushAsyncNotify() {
    // The front entry is copied and erased before it is delivered. Notifications queued by a
    // notifier during delivery are therefore delivered in the same flush, in order.
    while (!m_asyncNotify.empty()) {
        TNotifyUI msg = m_asyncNotify.front();
        m_asyncNotify.erase(m_asyncNotify.begin());
        SendNotify(msg, false);
    }
}

bool CPaintManagerUI::SetTimer(CControlUI* control, uint32_t id, uint32_t elapseMs) {
    Host* host = GetHost();
    if (!control || !host) return false;
    // The old timer with this id is killed first, so a restart leaves a single entry per control
    // and id.
    KillTimer(control, id);
    // The callback holds the raw control pointer. ReapObjects kills the control's timers when it
    // goes, which stops them together with the control.
    uint64_t hostId = host->StartTimer(elapseMs, [this, control, id] { FireTimer(control, id); });
    // A host id of 0 means the host refused the timer, and nothing is recorded.
    if (hostId == 0) {
        Trace("SetTimer: host refused timer %u\n", id);
        return false;
    }
    m_timers.push_back(std::make_unique<TimerInfo>(TimerInfo{control, id, hostId}));
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, uint32_t id) {
    // The loop stops at the first match, since SetTimer keeps at most one entry per control and
    // id.
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if ((*it)->control == control && (*it)->id == id) {
            if (Host* host = GetHost()) host->StopTimer((*it)->hostId);
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
    Host* host = GetHost();
    std::erase_if(m_timers, [&](const std::unique_ptr<TimerInfo>& t) {
        if (t->control != control) return false;
        if (host) host->StopTimer(t->hostId);
        return true;
    });
}

void CPaintManagerUI::RemoveAllTimers() {
    Host* host = GetHost();
    // Without a host the entries are only dropped; there is nothing to stop.
    for (auto& t : m_timers)
        if (host) host->StopTimer(t->hostId);
    m_timers.clear();
}

void CPaintManagerUI::FireTimer(CControlUI* control, uint32_t id) {
    TEventUI event = MakeEvent(UIEVENT_TIMER, control, m_ptLastMouse, id, 0);
    control->Event(event);
    // After the control handles the tick, queued notifications are delivered and delayed deletions
    // run, as after a message.
    FlushAsyncNotify();
    CleanupDelayed();
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
    if (control == m_pFocus) return;
    if (CControlUI* old = m_pFocus) {
        // m_pFocus is cleared before the kill-focus event, so the old control's handlers see no
        // focused control.
        m_pFocus = nullptr;
        TEventUI event = MakeEvent(UIEVENT_KILLFOCUS, old, m_ptLastMouse, 0, 0);
        old->Event(event);
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
    }
    // The new control must belong to this manager and be visible and enabled; otherwise the focus
    // is left empty.
    if (control && control->GetManager() == this && control->IsVisible() && control->IsEnabled()) {
        m_pFocus = control;
        TEventUI event = MakeEvent(UIEVENT_SETFOCUS, control, m_ptLastMouse, 0, 0);
        control->Event(event);
        SendNotify(control, DUI_MSGTYPE_SETFOCUS);
    }
}

void CPaintManagerUI::SetCapture() {
    m_bMouseCapture = true;
    if (m_pWindow && m_pWindow->GetNative()) m_pWindow->GetNative()->SetCapture(true);
}

void CPaintManagerUI::ReleaseCapture() {
    // The early return lets callers such as ReapObjects call this whether or not the mouse is
    // captured.
    if (!m_bMouseCapture) return;
    m_bMouseCapture = false;
    if (m_pWindow && m_pWindow->GetNative()) m_pWindow->GetNative()->SetCapture(false);
}

bool CPaintManagerUI::AddOptionGroup(std::string_view group, CControlUI* control) {
    // operator[] creates the group on first use; a control that is already in it is refused.
    auto& members = m_optionGroups[std::string(group)];
    if (std::find(members.begin(), members.end(), control) != members.end()) return false;
    members.push_back(control);
    return true;
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(std::string_view group) const {
    auto it = m_optionGroups.find(group);
    return it == m_optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(std::string_view group, CControlUI* control) {
    auto it = m_optionGroups.find(group);
    if (it == m_optionGroups.end()) return;
    std::erase(it->second, control);
    // An emptied group is removed from the map.
    if (it->second.empty()) m_optionGroups.erase(it);
}

void CPaintManagerUI::AddFont(int id, std::string_view face, int size, bool bold, bool underline,
                              bool italic, bool shared) {
    FontInfo font{std::string(face), size, bold, underline, italic};
    (shared ? Shared().fonts : m_fonts)[id] = font;
    Invalidate();
}

void CPaintManagerUI::SetDefaultFont(std::string_view face, int size, bool bold, bool underline,
                                     bool italic, bool shared) {
    auto font =
        std::make_unique<FontInfo>(FontInfo{std::string(face), size, bold, underline, italic});
    (shared ? Shared().defaultFont : m_defaultFont) = std::move(font);
}

bool CPaintManagerUI::HasFont(int id) const {
    return m_fonts.count(id) > 0 || Shared().fonts.count(id) > 0;
}

FontInfo CPaintManagerUI::GetFont(int id) const {
    // The lookup order is: own id, shared id, own default, shared default. With none of them, a
    // default-constructed FontInfo is used.
    FontInfo font;
    if (auto it = m_fonts.find(id); it != m_fonts.end())
        font = it->second;
    else if (auto sit = Shared().fonts.find(id); sit != Shared().fonts.end())
        font = sit->second;
    else if (m_defaultFont)
        font = *m_defaultFont;
    else if (Shared().defaultFont)
        font = *Shared().defaultFont;
    // The size is scaled on every call, so at 144 DPI a size of 12 gives 18.
    font.size = Scale(font.size);
    return font;
}

void CPaintManagerUI::RemoveAllFonts() {
    m_fonts.clear();
    m_defaultFont.reset();
    Invalidate();
}

void CPaintManagerUI::RemoveAllSharedFonts() {
    Shared().fonts.clear();
    Shared().defaultFont.reset();
}

void CPaintManagerUI::AddDefaultAttributeList(std::string_view className, std::string_view list,
                                              bool shared) {
    (shared ? Shared().defaultAttrs : m_defaultAttrs)[ToLowerAscii(className)] = std::string(list);
}

std::string CPaintManagerUI::GetDefaultAttributeList(std::string_view className) const {
    std::string key = ToLowerAscii(className);
    if (auto it = m_defaultAttrs.find(key); it != m_defaultAttrs.end()) return it->second;
    if (auto it = Shared().defaultAttrs.find(key); it != Shared().defaultAttrs.end())
        return it->second;
    return {};
}

void CPaintManagerUI::AddStyle(std::string_view name, std::string_view list, bool shared) {
    (shared ? Shared().styles : m_styles)[std::string(name)] = std::string(list);
}

std::string CPaintManagerUI::GetStyle(std::string_view name) const {
    if (auto it = m_styles.find(name); it != m_styles.end()) return it->second;
    if (auto it = Shared().styles.find(name); it != Shared().styles.end()) return it->second;
    return {};
}

void CPaintManagerUI::Invalidate() {
    // Every call is counted, even without a native window, so the count can change when nothing is
    // repainted.
    ++m_invalidations;
    if (m_pWindow && m_pWindow->GetNative()) {
        Size size = GetClientSize();
        m_pWindow->GetNative()->Invalidate({0, 0, size.cx, size.cy});
    }
}

void CPaintManagerUI::Invalidate(const Rect& rc) {
    ++m_invalidations;
    if (m_pWindow && m_pWindow->GetNative()) m_pWindow->GetNative()->Invalidate(rc);
}

void CPaintManagerUI::UpdateLayout() {
    if (!m_pRoot) return;
    // A layout runs when either the manager or the root asks for one.
    if (m_bUpdateNeeded || m_pRoot->IsUpdateNeeded()) {
        m_bUpdateNeeded = false;
        Size size = GetClientSize();
        m_pRoot->SetPos({0, 0, size.cx, size.cy}, false);
    }
    if (m_bFirstLayout && m_pRoot) {
        // The flag is cleared before windowinit is sent, so a layout started from a handler does
        // not raise it twice. The notification comes after the controls have been positioned.
        m_bFirstLayout = false;
        SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT);
    }
}

void CPaintManagerUI::Paint(Painter& painter, const Rect& dirty) {
    // Layout runs first, so a pending size change applies before drawing. All drawing is clipped
    // to `dirty`, and the focus ring is drawn last, on top.
    UpdateLayout();
    if (!m_pRoot) return;
    painter.PushClip(dirty);
    m_pRoot->DoPaint(painter, dirty);
    PaintFocusRing(painter, dirty);
    painter.PopClip();
}

void CPaintManagerUI::PaintFocusRing(Painter& painter, const Rect& dirty) {
    if (!m_bFocusVisible || !m_pFocus || !m_pFocus->IsVisible() || !m_pFocus->IsTabStop()) return;
    // Inside the control, and only where its containers show it (a list
    // scrolled part-way).
    Rect clip = dirty;
    // Each ancestor narrows the clip. For example, dirty 0,0,800,600 and focus 100,500,300,700
    // inside a list at 0,0,400,600 leave 100,500,300,600.
    for (CControlUI* c = m_pFocus; c && !clip.IsEmpty(); c = c->GetParent())
        clip = clip.Intersect(c->GetPos());
    if (clip.IsEmpty()) return;
    painter.PushClip(clip);
    // The ring width is Scale(2): 2 pixels at 96 DPI and 3 at 144, and never less than 1.
    painter.DrawRect(m_pFocus->GetPos(), std::max(1, Scale(2)), kFocusRingColor);
    painter.PopClip();
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* control) {
    if (!control) return;
    m_delayedCleanup.push_back(control);
    // The post makes the window handle the deletion soon. Without a window, the control waits for
    // the next CleanupDelayed call, from a timer tick or the destructor.
    if (m_pWindow && m_pWindow->GetHWND())
        MessageQueue::Instance().Post(m_pWindow->GetHWND(), kMsgFlushNotify, 0, 0);
}

void CPaintManagerUI::CleanupDelayed() {
    // The list is moved out before deleting. A destructor that queues more controls then adds them
    // to a fresh list, which waits for the next call. clear() gives the moved-from vector a known
    // empty state.
    auto doomed = std::move(m_delayedCleanup);
    m_delayedCleanup.clear();
    for (CControlUI* control : doomed) delete control;
}

TEventUI CPaintManagerUI::MakeEvent(int type, CControlUI* sender, Point pt, WParam wParam,
                                    LParam lParam) const {
    TEventUI event;
    event.Type = type;
    event.pSender = sender;
    event.dwTimestamp = GetTickCount();
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    return event;
}

}  // namespace warden
