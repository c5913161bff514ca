#include "platform/pch.h"

#include "ui/WindowManager.h"

#include <algorithm>
#include <deque>
#include <list>
#include <unordered_map>
#include <vector>

#include "platform/seams/GameClock.h"

namespace {

struct SDxNotify
{
    UINT serial;
    UINT id;
    UINT code;
    UINT param;
};

// The desktop root is never created: its rectangles are the screen.
class CDesktopRoot : public CDxWindow
{
public:
    void SetScreen(int cx, int cy)
    {
        ::SetRect(&m_rcWindow, 0, 0, cx, cy);
        ::SetRect(&m_rcClient, 0, 0, cx, cy);
    }
};

struct SManagerState
{
    CDxWindow* active = NULL;
    CDxWindow* focus = NULL;
    CDxWindow* capture = NULL;
    CDxWindow* hover = NULL;
    CDxWindow* lastHit = NULL;
    CDxWindow* tracker = NULL;
    PFN_DX_TRACK_MSG trackMsgProc = NULL;
    PFN_DX_TRACK_TICK trackTickProc = NULL;
    SDxTrackRecord trackRecord = {};
    DWORD lastTick = 0;
    std::list<CDxWindow*> modalList;   // newest first
    std::list<CDxWindow*> zOrderList;  // bottom first
    CDesktopRoot desktopRoot;
    std::deque<SDxNotify> notifyQueue;
    std::unordered_map<UINT, CDxWindow*> registry;
    UINT nextSerial = 1;
    HWND mainWindow = NULL;
    POINT cursor = {0, 0};  // the last pointer position seen
};

SManagerState& State()
{
    static SManagerState s_state;
    return s_state;
}

BOOL IsInTree(CDxWindow* w, CDxWindow* top)
{
    for (int links = 0; w != NULL && links < CDxWindow::kMaxLinks; w = w->GetParent(), ++links) {
        if (w == top)
            return TRUE;
    }
    return FALSE;
}

std::vector<CDxWindow*> TopDown()
{
    const std::list<CDxWindow*>& z = State().zOrderList;
    return std::vector<CDxWindow*>(z.rbegin(), z.rend());
}

BOOL IsModalUp(CDxWindow* modal) { return modal != NULL && modal->IsWindowVisible(); }

typedef BOOL (CDxWindow::*PFN_MOUSE_HANDLER)(UINT, const POINT*);

struct SMouseMessage
{
    UINT message;
    BOOL activate;
    BOOL dragStart;
    BOOL rightDown;
    BOOL move;
    PFN_MOUSE_HANDLER client;
    PFN_MOUSE_HANDLER frame;
};

// A tracker takes every mouse message while it is installed.
BOOL OfferToTracker(UINT message, UINT flags, short delta, const POINT* pt)
{
    SManagerState& s = State();
    if (s.tracker == NULL)
        return FALSE;
    s.trackRecord.message = message;
    s.trackRecord.keyFlags = flags;
    s.trackRecord.wheelDelta = delta;
    s.trackRecord.x = pt->x;
    s.trackRecord.y = pt->y;
    CDxWindow* const tracker = s.tracker;
    if (s.trackMsgProc == NULL) {
        CDxWindowManager::EndMouseTrack(tracker);
    } else if (!s.trackMsgProc(tracker, &s.trackRecord)) {
        CDxWindowManager::EndMouseTrack(tracker);
    }
    return s.tracker != NULL;
}

BOOL TargetIsMouseTarget(CDxWindow* w, const POINT* screenPt)
{
    POINT pt = *screenPt;
    w->ScreenToClient(&pt);
    return w->IsMouseTarget(&pt);
}

BOOL RouteMouse(const SMouseMessage& m, UINT flags, const POINT* pt)
{
    SManagerState& s = State();
    if (OfferToTracker(m.message, flags, 0, pt))
        return TRUE;
    CDxWindow* const target = CDxWindowManager::GetMouseTarget(pt, m.activate);
    CDxWindow* const modal = CDxWindowManager::GetModalWindow();
    if (target == NULL)
        return IsModalUp(modal);
    if (m.dragStart && target->StartDragOrResize(pt))
        return TRUE;
    if (!m.move && !TargetIsMouseTarget(target, pt))
        return FALSE;
    if (m.rightDown && s.capture == NULL) {
        if (target->IsEnabled() && (target->GetStyle() & CDxWindow::kStyleClosable)) {
            if (target->CanClose() && target->Close(1))
                return TRUE;
        } else {
            CDxWindow* const top = CDxWindow::GetTopLevelParent(target);
            if (top != NULL && top != target && (top->GetStyle() & CDxWindow::kStyleClosable) &&
                top->IsEnabled() && target->CanClose()) {
                top->Close(1);
                return TRUE;
            }
        }
    }
    if (!m.move) {
        if (!target->IsEnabled())
            return TRUE;
        s.lastHit = target;
    }
    POINT local = *pt;
    if (target == s.capture || target == modal || target->HitTestClient(pt)) {
        target->ScreenToClient(&local);
        return (target->*m.client)(flags, &local);
    }
    target->ScreenToWindow(&local);
    return (target->*m.frame)(flags, &local);
}

BOOL OfferWheel(CDxWindow* target, UINT flags, short delta, const POINT* pt)
{
    std::vector<CDxWindow*> order(1, target);
    target->CollectChildren(order);
    for (CDxWindow* w : order) {
        if (w->IsEnabled() && TargetIsMouseTarget(w, pt) && w->OnMouseWheel(flags, delta, pt))
            return TRUE;
    }
    return FALSE;
}

}  // namespace

CDxWindowManager* CDxWindowManager::GetInstance()
{
    static CDxWindowManager s_manager;
    return &s_manager;
}

CDxWindow* CDxWindowManager::GetDesktopRoot() { return &State().desktopRoot; }
CDxWindow* CDxWindowManager::GetActiveWindow() { return State().active; }
CDxWindow* CDxWindowManager::GetFocus() { return State().focus; }
CDxWindow* CDxWindowManager::GetCapture() { return State().capture; }
CDxWindow* CDxWindowManager::GetHoverWindow() { return State().hover; }
CDxWindow* CDxWindowManager::GetLastHit() { return State().lastHit; }
CDxWindow* CDxWindowManager::GetMouseTracker() { return State().tracker; }
void CDxWindowManager::SetMainWindow(HWND hwnd) { State().mainWindow = hwnd; }

CDxWindow* CDxWindowManager::GetModalWindow()
{
    const std::list<CDxWindow*>& modal = State().modalList;
    return modal.empty() ? NULL : modal.front();
}

void CDxWindowManager::GetScreenRect(RECT* out) { *out = State().desktopRoot.GetWindowRect(); }

void CDxWindowManager::Reset()
{
    SManagerState& s = State();
    s.active = s.focus = s.capture = s.hover = s.lastHit = s.tracker = NULL;
    s.trackMsgProc = NULL;
    s.trackTickProc = NULL;
    s.zOrderList.clear();
    s.modalList.clear();
    s.lastTick = GameTimeMs();
}

void CDxWindowManager::Shutdown()
{
    SManagerState& s = State();
    // The root is never created, so its children go one by one.
    int links = 0;
    while (s.desktopRoot.GetFirstChild() != NULL && links++ < CDxWindow::kMaxLinks) {
        CDxWindow* const child = s.desktopRoot.GetFirstChild();
        child->DestroyWindow();
        if (s.desktopRoot.GetFirstChild() == child)
            break;
    }
    s.notifyQueue.clear();
    Reset();
}

// ---------------------------------------------------------------------------
// Registry, z-order and modal lists

void CDxWindowManager::Register(CDxWindow* w)
{
    SManagerState& s = State();
    // After the counter wraps, serials still registered are skipped; 0 means
    // "not registered" and is never given.
    for (;;) {
        s.nextSerial = s.nextSerial == 0xFFFFFFFFu ? 1u : s.nextSerial + 1;
        if (s.registry.find(s.nextSerial) == s.registry.end())
            break;
    }
    w->m_nSerial = s.nextSerial;
    s.registry[s.nextSerial] = w;
}

void CDxWindowManager::Unregister(CDxWindow* w)
{
    if (w->m_nSerial != 0)
        State().registry.erase(w->m_nSerial);
}

BOOL CDxWindowManager::IsRegistered(UINT serial) { return LookupSerial(serial) != NULL; }

CDxWindow* CDxWindowManager::LookupSerial(UINT serial)
{
    const std::unordered_map<UINT, CDxWindow*>& reg = State().registry;
    const auto it = reg.find(serial);
    return it == reg.end() ? NULL : it->second;
}

void CDxWindowManager::SetLastSerial(UINT serial) { State().nextSerial = serial; }

void CDxWindowManager::InsertZOrder(CDxWindow* w)
{
    std::list<CDxWindow*>& z = State().zOrderList;
    z.remove(w);
    const DWORD style = w->GetStyle();
    if (style & CDxWindow::kStyleBottommost) {
        z.push_front(w);
        return;
    }
    if (!(style & CDxWindow::kStyleTopmost)) {
        for (auto it = z.end(); it != z.begin();) {
            --it;
            if (!((*it)->GetStyle() & CDxWindow::kStyleTopmost)) {
                z.insert(std::next(it), w);
                return;
            }
        }
    }
    z.push_back(w);
}

void CDxWindowManager::PushModal(CDxWindow* w)
{
    RemoveModal(w);
    State().modalList.push_front(w);
}

void CDxWindowManager::RemoveModal(CDxWindow* w) { State().modalList.remove(w); }

void CDxWindowManager::ForgetWindow(CDxWindow* w)
{
    SManagerState& s = State();
    if (s.active == w)
        s.active = NULL;
    if (s.focus == w)
        s.focus = NULL;
    if (s.lastHit == w)
        s.lastHit = NULL;
    if (s.capture == w)
        s.capture = NULL;
    s.zOrderList.remove(w);
}

void CDxWindowManager::ReleaseWindow(CDxWindow* w)
{
    SManagerState& s = State();
    if (s.focus == w) {
        w->OnKillFocus();
        s.focus = NULL;
        s.lastHit = NULL;
    } else if (s.lastHit == w) {
        s.lastHit = NULL;
    }
    if (s.capture == w)
        s.capture = NULL;
    if (s.tracker == w)
        EndMouseTrack(w);
    if (s.hover == w) {
        w->OnMouseLeave();
        s.hover = NULL;
    }
}

void CDxWindowManager::ClearFocusChildOf(CDxWindow* w)
{
    CDxWindow* const top = w->IsChild() ? CDxWindow::GetTopLevelParent(w) : w;
    if (top != NULL && top->m_pFocusChild == w)
        top->m_pFocusChild = NULL;
}

// ---------------------------------------------------------------------------
// Active, focus, capture and tracking

BOOL CDxWindowManager::SetActive(CDxWindow* w, BOOL active)
{
    SManagerState& s = State();
    if (active) {
        if (s.active != NULL)
            s.active->SetActiveState(FALSE);
        s.active = w;
        if (w != NULL && w->m_pFocusChild != NULL)
            SetFocus(w->m_pFocusChild);
        return TRUE;
    }
    if (w == NULL || s.active != w)
        return TRUE;
    if (s.focus != NULL && IsInTree(s.focus, w)) {
        CDxWindow* const old = s.focus;
        s.focus = NULL;
        s.lastHit = NULL;
        old->OnKillFocus();
    }
    if (s.hover != NULL && IsInTree(s.hover, w)) {
        CDxWindow* const old = s.hover;
        s.hover = NULL;
        old->OnMouseLeave();
    }
    s.active = NULL;
    return TRUE;
}

BOOL CDxWindowManager::SetFocus(CDxWindow* w)
{
    SManagerState& s = State();
    if (w == NULL || !(w->GetStyle() & CDxWindow::kStyleFocusable))
        return FALSE;
    CDxWindow* const before = s.focus;
    if (s.focus != NULL && s.focus != w) {
        CDxWindow* const old = s.focus;
        s.focus = NULL;
        old->OnKillFocus();
    }
    if (s.focus != w) {
        CDxWindow* const top = w->IsChild() ? CDxWindow::GetTopLevelParent(w) : w;
        if (top != NULL) {
            top->m_pFocusChild = w;
            if (top == s.active && w->IsWindowVisible()) {
                s.focus = w;
                w->OnSetFocus();
            }
        }
    }
    s.lastHit = s.focus;
    return s.focus != before;
}

void CDxWindowManager::SetCapture(CDxWindow* w) { State().capture = w; }

void CDxWindowManager::ReleaseCapture(CDxWindow* w)
{
    SManagerState& s = State();
    if (w == NULL || s.capture == w)
        s.capture = NULL;
}

void CDxWindowManager::BeginMouseTrack(CDxWindow* w, PFN_DX_TRACK_MSG msgProc, PFN_DX_TRACK_TICK tickProc,
                                       const void* data40)
{
    SManagerState& s = State();
    if (s.tracker != NULL && s.tracker != w)
        s.tracker->OnMouseTrackEnd(s.trackMsgProc);
    s.tracker = w;
    s.trackMsgProc = msgProc;
    s.trackTickProc = tickProc;
    if (data40 != NULL)
        memcpy(s.trackRecord.data, data40, sizeof(s.trackRecord.data));
}

void CDxWindowManager::EndMouseTrack(CDxWindow* w)
{
    SManagerState& s = State();
    if (s.tracker == NULL || (w != NULL && w != s.tracker))
        return;
    CDxWindow* const tracker = s.tracker;
    PFN_DX_TRACK_MSG const proc = s.trackMsgProc;
    s.tracker = NULL;
    s.trackMsgProc = NULL;
    s.trackTickProc = NULL;
    tracker->OnMouseTrackEnd(proc);
}

// ---------------------------------------------------------------------------
// Notifications

void CDxWindowManager::PostCommand(CDxWindow* w, UINT id, UINT code, UINT param)
{
    if (w == NULL || w->GetSerial() == 0)
        return;
    const SDxNotify n = {w->GetSerial(), id, code, param};
    std::deque<SDxNotify>& q = State().notifyQueue;
    for (const SDxNotify& queued : q) {
        if (queued.serial == n.serial && queued.id == id && queued.code == code && queued.param == param)
            return;
    }
    q.push_back(n);
}

void CDxWindowManager::CancelCommand(CDxWindow* w, UINT id, UINT code)
{
    std::deque<SDxNotify>& q = State().notifyQueue;
    const UINT serial = w->GetSerial();
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const SDxNotify& n) { return n.serial == serial && n.id == id && n.code == code; }),
            q.end());
}

void CDxWindowManager::CancelCommandByParam(CDxWindow* w, UINT id, UINT param)
{
    std::deque<SDxNotify>& q = State().notifyQueue;
    const UINT serial = w->GetSerial();
    q.erase(std::remove_if(q.begin(), q.end(),
                           [&](const SDxNotify& n) { return n.serial == serial && n.id == id && n.param == param; }),
            q.end());
}

int CDxWindowManager::GetPendingCommandCount() { return (int)State().notifyQueue.size(); }

// ---------------------------------------------------------------------------
// Hit testing

BOOL CDxWindowManager::ChildFromPoint(const POINT* pt, CDxWindow* w, CDxWindow** out)
{
    *out = NULL;
    if (w == NULL || !w->IsWindowVisible())
        return FALSE;
    const BOOL inSelf = w->HitTest(pt, FALSE);
    if (inSelf)
        *out = w;
    std::vector<CDxWindow*> children;
    w->CollectChildren(children);
    for (size_t i = children.size(); i-- > 0;) {
        CDxWindow* const c = children[i];
        if (!c->IsWindowVisible() || !TargetIsMouseTarget(c, pt))
            continue;
        if (!inSelf && c->IsClippedToParent() && !(c->GetStyle() & CDxWindow::kStyleClipToParent))
            continue;
        if (c->HitTest(pt, FALSE)) {
            *out = c;
            break;
        }
    }
    return *out != NULL && TargetIsMouseTarget(*out, pt);
}

CDxWindow* CDxWindowManager::FindWindowAt(const POINT* pt)
{
    for (CDxWindow* top : TopDown()) {
        CDxWindow* found = NULL;
        if (ChildFromPoint(pt, top, &found))
            return found != NULL ? found : top;
    }
    return NULL;
}

CDxWindow* CDxWindowManager::WindowFromPoint(const POINT* pt)
{
    SManagerState& s = State();
    for (CDxWindow* top : TopDown()) {
        CDxWindow* found = NULL;
        if (!ChildFromPoint(pt, top, &found))
            continue;
        if (top->IsEnabled() && top != s.active)
            top->Activate();
        if (found != NULL && found->IsEnabled())
            found->SetFocus();
        return found;
    }
    if (s.active != NULL)
        s.active->SetActiveState(FALSE);
    CDxWindow* found = NULL;
    if (ChildFromPoint(pt, &s.desktopRoot, &found)) {
        if (found != NULL && found->IsEnabled())
            found->SetFocus();
        return found;
    }
    return NULL;
}

CDxWindow* CDxWindowManager::GetMouseTarget(const POINT* pt, BOOL activate)
{
    SManagerState& s = State();
    if (s.zOrderList.empty() && s.desktopRoot.GetFirstChild() == NULL)
        return NULL;
    if (s.capture != NULL)
        return s.capture->IsCreated() && !(s.capture->GetState() & CDxWindow::kStateDisabled) ? s.capture : NULL;
    CDxWindow* const modal = GetModalWindow();
    if (IsModalUp(modal)) {
        CDxWindow* found = NULL;
        if (ChildFromPoint(pt, modal, &found) && found != NULL) {
            if (activate) {
                if (s.active != modal)
                    modal->Activate();
                found->SetFocus();
            }
            return found;
        }
        // The modal window swallows the click.
        return modal;
    }
    if (activate)
        return WindowFromPoint(pt);
    CDxWindow* found = NULL;
    if (s.active != NULL && ChildFromPoint(pt, s.active, &found))
        return found;
    return NULL;
}

// ---------------------------------------------------------------------------
// Mouse and keyboard

#define MRV_MOUSE(name, msg, activate, drag, rightDown, move, client, frame)                         \
    BOOL CDxWindowManager::name(UINT flags, const POINT* pt)                                         \
    {                                                                                                \
        static const SMouseMessage m = {msg, activate, drag, rightDown, move, &CDxWindow::client,    \
                                        &CDxWindow::frame};                                          \
        State().cursor = *pt;                                                                        \
        return RouteMouse(m, flags, pt);                                                             \
    }
// A middle press starts no caption drag or border resize: only a left
// release would end it, and it would swallow every mouse message until then.
MRV_MOUSE(OnLButtonDown, WM_LBUTTONDOWN, TRUE, TRUE, FALSE, FALSE, OnLButtonDown, OnNcLButtonDown)
MRV_MOUSE(OnLButtonUp, WM_LBUTTONUP, FALSE, FALSE, FALSE, FALSE, OnLButtonUp, OnNcLButtonUp)
MRV_MOUSE(OnLButtonDblClk, WM_LBUTTONDBLCLK, TRUE, FALSE, FALSE, FALSE, OnLButtonDblClk, OnNcLButtonDblClk)
MRV_MOUSE(OnRButtonDown, WM_RBUTTONDOWN, TRUE, FALSE, TRUE, FALSE, OnRButtonDown, OnNcRButtonDown)
MRV_MOUSE(OnRButtonUp, WM_RBUTTONUP, FALSE, FALSE, FALSE, FALSE, OnRButtonUp, OnNcRButtonUp)
MRV_MOUSE(OnRButtonDblClk, WM_RBUTTONDBLCLK, TRUE, FALSE, FALSE, FALSE, OnRButtonDblClk, OnNcRButtonDblClk)
MRV_MOUSE(OnMButtonDown, WM_MBUTTONDOWN, TRUE, FALSE, FALSE, FALSE, OnMButtonDown, OnNcMButtonDown)
MRV_MOUSE(OnMButtonUp, WM_MBUTTONUP, FALSE, FALSE, FALSE, FALSE, OnMButtonUp, OnNcMButtonUp)
MRV_MOUSE(OnMouseMove, WM_MOUSEMOVE, FALSE, FALSE, FALSE, TRUE, OnMouseMove, OnNcMouseMove)
#undef MRV_MOUSE

POINT CDxWindowManager::GetCursorPoint() { return State().cursor; }

BOOL CDxWindowManager::OnMouseWheel(UINT flags, short delta, const POINT* pt)
{
    SManagerState& s = State();
    if (OfferToTracker(WM_MOUSEWHEEL, flags, delta, pt))
        return TRUE;
    CDxWindow* const target = s.capture != NULL ? s.capture : (s.lastHit != NULL ? s.lastHit : s.active);
    if (target == NULL)
        return FALSE;
    if (OfferWheel(target, flags, delta, pt))
        return TRUE;
    if (target->IsChild()) {
        CDxWindow* const top = CDxWindow::GetTopLevelParent(target);
        if (top != NULL && OfferWheel(top, flags, delta, pt))
            return TRUE;
    }
    return FALSE;
}

CDxWindow* CDxWindowManager::GetKeyboardTarget()
{
    SManagerState& s = State();
    const auto usable = [](CDxWindow* w) { return w->IsWindowVisible() && w->IsEnabled(); };
    if (s.capture != NULL && usable(s.capture))
        return s.capture;
    if (s.focus != NULL)
        return usable(s.focus) ? s.focus : NULL;
    CDxWindow* const modal = GetModalWindow();
    if (modal != NULL && usable(modal))
        return modal;
    return NULL;
}

BOOL CDxWindowManager::OnChar(UINT ch, UINT repeat, UINT flags)
{
    CDxWindow* const target = GetKeyboardTarget();
    return target != NULL && target->OnChar(ch, repeat, flags);
}

BOOL CDxWindowManager::OnKeyUp(UINT vk, UINT repeat, UINT flags)
{
    CDxWindow* const target = GetKeyboardTarget();
    return target != NULL && target->OnKeyUp(vk, repeat, flags);
}

BOOL CDxWindowManager::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    const UINT kPreviousKeyDown = 0x4000;
    if (vk == VK_ESCAPE && repeat == 1 && !(flags & kPreviousKeyDown) && CloseTopWindow())
        return TRUE;
    CDxWindow* const target = GetKeyboardTarget();
    return target != NULL && target->OnKeyDown(vk, repeat, flags);
}

BOOL CDxWindowManager::CloseTopWindow()
{
    SManagerState& s = State();
    CDxWindow* w = GetKeyboardTarget();
    if (w == NULL)
        w = s.active;
    if (w == NULL) {
        std::vector<RECT> transparent;
        for (CDxWindow* top : TopDown()) {
            RECT rc;
            top->GetWindowScreenRect(&rc);
            if (top->GetStyle() & CDxWindow::kStyleMouseTransparent) {
                transparent.push_back(rc);
                continue;
            }
            if (!(top->GetStyle() & CDxWindow::kStyleClosable) || !top->IsEnabled())
                return FALSE;
            for (const RECT& t : transparent) {
                RECT overlap;
                if (::IntersectRect(&overlap, &rc, &t))
                    return FALSE;
            }
            w = top;
            break;
        }
        if (w == NULL)
            return FALSE;
    }
    if (s.capture != NULL)
        return FALSE;
    if ((w->GetStyle() & CDxWindow::kStyleClosable) && w->IsEnabled() && w->CanClose() && w->Close(1))
        return TRUE;
    CDxWindow* const top = CDxWindow::GetTopLevelParent(w);
    if (top != NULL && top != w && (top->GetStyle() & CDxWindow::kStyleClosable) && top->IsEnabled() &&
        top->CanClose()) {
        top->Close(1);
        return TRUE;
    }
    return FALSE;
}

BOOL CDxWindowManager::OnTabKey(BOOL forward)
{
    if (State().focus == NULL)
        return FALSE;
    return MoveFocus(forward);
}

BOOL CDxWindowManager::MoveFocus(BOOL forward)
{
    CDxWindow* const focus = State().focus;
    CDxWindow* const top = CDxWindow::GetTopLevelParent(focus);
    if (top == NULL)
        return FALSE;
    std::vector<CDxWindow*> order;
    top->CollectChildren(order);
    if (order.empty())
        return FALSE;
    // Equal tab orders keep the tree order.
    std::stable_sort(order.begin(), order.end(),
                     [](CDxWindow* a, CDxWindow* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    const int count = (int)order.size();
    int start = (int)(std::find(order.begin(), order.end(), focus) - order.begin());
    if (start == count)
        start = forward ? count - 1 : 0;
    for (int step = 1; step <= count; ++step) {
        const int i = ((start + (forward ? step : -step)) % count + count) % count;
        CDxWindow* const c = order[i];
        if (c->IsChild() && (c->GetStyle() & CDxWindow::kStyleFocusable) && c->IsWindowVisible()) {
            if (c != focus)
                c->SetFocus();
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Per frame

void CDxWindowManager::UpdateHover(const POINT* pt)
{
    SManagerState& s = State();
    s.cursor = *pt;
    CDxWindow* hit = NULL;
    for (CDxWindow* top : TopDown()) {
        if (!top->IsWindowVisible())
            continue;
        CDxWindow* found = NULL;
        if (ChildFromPoint(pt, top, &found)) {
            hit = found != NULL ? found : top;
            break;
        }
    }
    if (hit != s.hover) {
        CDxWindow* const old = s.hover;
        s.hover = NULL;
        if (old != NULL)
            old->OnMouseLeave();
        if (hit != NULL && hit->IsActive()) {
            hit->OnMouseEnter();
            s.hover = hit;
        }
    }
    for (CDxWindow* top : TopDown()) {
        if (!top->IsWindowVisible())
            continue;
        struct SWalk
        {
            static BOOL Visit(CDxWindow* w, void* param)
            {
                if (w->IsWindowVisible())
                    w->OnHoverUpdate(w == static_cast<CDxWindow*>(param));
                return TRUE;
            }
        };
        top->WalkChildrenPostOrder(&SWalk::Visit, hit);
        top->OnHoverUpdate(top == hit);
    }
}

void CDxWindowManager::Tick()
{
    SManagerState& s = State();
    while (!s.notifyQueue.empty()) {
        const SDxNotify n = s.notifyQueue.front();
        s.notifyQueue.pop_front();
        CDxWindow* const w = LookupSerial(n.serial);
        if (w != NULL)
            w->OnCommand(n.id, n.code, n.param);
    }
    if (s.mainWindow != NULL) {
        POINT pt;
        if (::GetCursorPos(&pt) && ::ScreenToClient(s.mainWindow, &pt))
            UpdateHover(&pt);
    }
    if (s.tracker != NULL && s.trackTickProc != NULL)
        s.trackTickProc(s.tracker, &s.trackRecord);

    const DWORD now = GameTimeMs();
    const DWORD elapsed = now - s.lastTick;
    // Windows destroyed by an earlier Update of the pass are skipped by serial.
    std::vector<UINT> serials;
    for (CDxWindow* top : TopDown()) {
        struct SWalk
        {
            static BOOL Visit(CDxWindow* w, void* param)
            {
                static_cast<std::vector<UINT>*>(param)->push_back(w->GetSerial());
                return TRUE;
            }
        };
        top->WalkChildrenPostOrder(&SWalk::Visit, &serials);
        serials.push_back(top->GetSerial());
    }
    for (UINT serial : serials) {
        CDxWindow* const w = LookupSerial(serial);
        if (w != NULL)
            w->Update(elapsed);
    }
    const std::vector<CDxWindow*> bottomUp(s.zOrderList.begin(), s.zOrderList.end());
    for (CDxWindow* top : bottomUp) {
        if (!IsRegistered(top->GetSerial()) || !top->IsWindowVisible())
            continue;
        top->UpdateShown(elapsed);
        std::vector<CDxWindow*> children;
        top->CollectChildren(children);
        for (CDxWindow* c : children) {
            if (c->IsWindowVisible())
                c->UpdateShown(elapsed);
        }
    }
    s.lastTick = now;
}

void CDxWindowManager::DrawWindows()
{
    const std::list<CDxWindow*>& z = State().zOrderList;
    const std::vector<CDxWindow*> bottomUp(z.begin(), z.end());
    for (CDxWindow* top : bottomUp) {
        if (!top->IsWindowVisible())
            continue;
        top->Draw();
        struct SWalk
        {
            static BOOL Visit(CDxWindow* w, void*)
            {
                if (!w->IsWindowVisible())
                    return FALSE;
                w->Draw();
                return TRUE;
            }
        };
        top->WalkChildrenPreOrder(&SWalk::Visit, NULL);
    }
}

// ---------------------------------------------------------------------------
// Activation and screen size

void CDxWindowManager::OnActivateApp(BOOL active)
{
    SManagerState& s = State();
    if (!active) {
        s.capture = NULL;
        EndMouseTrack(NULL);
    }
    if (s.active == NULL)
        return;
    std::vector<CDxWindow*> order(1, s.active);
    s.active->CollectChildren(order);
    for (CDxWindow* w : order)
        w->OnActivateApp(active);
}

void CDxWindowManager::OnScreenSize(int cx, int cy)
{
    SManagerState& s = State();
    const RECT& rc = s.desktopRoot.GetWindowRect();
    if (cx == rc.right - rc.left && cy == rc.bottom - rc.top)
        return;
    s.desktopRoot.SetScreen(cx, cy);
    std::vector<UINT> serials;
    for (CDxWindow* top : TopDown())
        serials.push_back(top->GetSerial());
    for (UINT serial : serials) {
        CDxWindow* const w = LookupSerial(serial);
        if (w != NULL)
            w->OnDisplayChange();
    }
}

namespace {

LONG Overlap(LONG a0, LONG a1, LONG b0, LONG b1)
{
    const LONG lo = std::max(a0, b0), hi = std::min(a1, b1);
    return hi > lo ? hi - lo : 0;
}

void KeepOnScreen(CDxWindow* w, const RECT& screen)
{
    RECT rc;
    w->GetWindowScreenRect(&rc);
    const long long width = rc.right - rc.left, height = rc.bottom - rc.top;
    const long long onScreen = (long long)Overlap(rc.left, rc.right, screen.left, screen.right) *
                               Overlap(rc.top, rc.bottom, screen.top, screen.bottom);
    long long full = width * height;
    if (w->GetStyle() & CDxWindow::kStyleMovable)
        full /= 2;
    if (onScreen > full)
        return;
    LONG dx = 0, dy = 0;
    if (width < screen.right - screen.left) {
        if (rc.right > screen.right)
            dx = screen.right - rc.right;
        else if (rc.left < screen.left)
            dx = screen.left - rc.left;
    }
    if (height < screen.bottom - screen.top) {
        if (rc.bottom > screen.bottom)
            dy = screen.bottom - rc.bottom;
        else if (rc.top < screen.top)
            dy = screen.top - rc.top;
    }
    const RECT& own = w->GetWindowRect();
    w->MoveWindowTo(own.left + dx, own.top + dy, own.right - own.left, own.bottom - own.top);
}

void KeepTreeOnScreen(CDxWindow* parent, const RECT& screen)
{
    int links = 0;
    for (CDxWindow* c = parent->GetFirstChild(); c != NULL && links < CDxWindow::kMaxLinks;
         c = c->GetNextSibling(), ++links) {
        if (!c->IsChild())
            KeepOnScreen(c, screen);
        KeepTreeOnScreen(c, screen);
    }
}

}  // namespace

void CDxWindowManager::KeepWindowsOnScreen()
{
    RECT screen;
    GetScreenRect(&screen);
    KeepTreeOnScreen(&State().desktopRoot, screen);
}

CDxWindow* CDxWindowManager::FindWindow(UINT id)
{
    // Breadth first: all top-level windows before any child, siblings
    // before children.
    std::deque<CDxWindow*> queue;
    std::vector<CDxWindow*> children;
    for (CDxWindow* top : TopDown()) {
        if (top->GetId() == id)
            return top;
    }
    for (CDxWindow* top : TopDown())
        queue.push_back(top);
    while (!queue.empty()) {
        CDxWindow* const w = queue.front();
        queue.pop_front();
        int links = 0;
        for (CDxWindow* c = w->GetFirstChild(); c != NULL && links < CDxWindow::kMaxLinks;
             c = c->GetNextSibling(), ++links) {
            if (!c->IsChild())
                continue;
            if (c->GetId() == id)
                return c;
            queue.push_back(c);
        }
    }
    return NULL;
}
