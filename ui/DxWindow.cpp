#include "platform/pch.h"

#include "ui/DxWindow.h"

#include <vector>

#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CDxWindow, CObject)

namespace {

const SDxFrame kNoFrame = {0, 0, 0, 0, 0};
const int kMaxSize = 0x7FFFFFFF;

BOOL PtIn(const RECT& rc, const POINT* pt) { return ::PtInRect(&rc, *pt); }

struct SDragData
{
    UINT edges;
    POINT last;
};

// Clamps a pointer into the parent's client area (both bounds inclusive).
void ClampToParent(CDxWindow* w, POINT* pt)
{
    RECT area;
    if (w->IsChild() && w->GetParent() != NULL)
        w->GetParent()->GetClientScreenRect(&area);
    else
        CDxWindowManager::GetScreenRect(&area);
    pt->x = pt->x < area.left ? area.left : (pt->x > area.right ? area.right : pt->x);
    pt->y = pt->y < area.top ? area.top : (pt->y > area.bottom ? area.bottom : pt->y);
}

// Both procedures act only on moves and the left release; the pointer is
// clamped into the parent's client area. FALSE for any other record.
BOOL ReadDragRecord(CDxWindow* w, const SDxTrackRecord* rec, SDragData* data, POINT* pt)
{
    if (rec->message != WM_MOUSEMOVE && rec->message != WM_LBUTTONUP)
        return FALSE;
    memcpy(data, rec->data, sizeof(*data));
    pt->x = rec->x;
    pt->y = rec->y;
    ClampToParent(w, pt);
    return TRUE;
}

BOOL CaptionDragProc(CDxWindow* w, SDxTrackRecord* rec)
{
    SDragData data;
    POINT pt;
    if (!ReadDragRecord(w, rec, &data, &pt))
        return TRUE;
    RECT rc = w->GetWindowRect();
    ::OffsetRect(&rc, pt.x - data.last.x, pt.y - data.last.y);
    w->MoveWindow(&rc);
    data.last = pt;
    memcpy(rec->data, &data, sizeof(data));
    return rec->message != WM_LBUTTONUP;
}

// Moves one edge toward the pointer, keeping the size within [minSize, maxSize];
// returns the movement applied.
int MoveEdge(LONG* edge, LONG opposite, int delta, BOOL low, int minSize, int maxSize)
{
    LONG moved = *edge + delta;
    int size = low ? opposite - moved : moved - opposite;
    if (size < minSize)
        size = minSize;
    if (size > maxSize)
        size = maxSize;
    moved = low ? opposite - size : opposite + size;
    const int applied = moved - *edge;
    *edge = moved;
    return applied;
}

BOOL BorderResizeProc(CDxWindow* w, SDxTrackRecord* rec)
{
    SDragData data;
    POINT pt;
    if (!ReadDragRecord(w, rec, &data, &pt))
        return TRUE;
    const UINT edges = data.edges & w->GetResizeEdges();
    SDxMinMax mm;
    w->GetMinMaxSize(&mm);
    RECT rc = w->GetWindowRect();
    if (edges & CDxWindow::kEdgeLeft)
        data.last.x += MoveEdge(&rc.left, rc.right, pt.x - data.last.x, TRUE, mm.minWidth, mm.maxWidth);
    else if (edges & CDxWindow::kEdgeRight)
        data.last.x += MoveEdge(&rc.right, rc.left, pt.x - data.last.x, FALSE, mm.minWidth, mm.maxWidth);
    if (edges & CDxWindow::kEdgeTop)
        data.last.y += MoveEdge(&rc.top, rc.bottom, pt.y - data.last.y, TRUE, mm.minHeight, mm.maxHeight);
    else if (edges & CDxWindow::kEdgeBottom)
        data.last.y += MoveEdge(&rc.bottom, rc.top, pt.y - data.last.y, FALSE, mm.minHeight, mm.maxHeight);
    w->MoveWindow(&rc);
    memcpy(rec->data, &data, sizeof(data));
    return rec->message != WM_LBUTTONUP;
}

// The parent's client rectangle in screen coordinates clips a child's tests.
void ClippedScreenRect(const CDxWindow* w, RECT* out)
{
    w->GetWindowScreenRect(out);
    if (w->IsChild() && w->GetParent() != NULL) {
        RECT parent;
        w->GetParent()->GetClientScreenRect(&parent);
        ::IntersectRect(out, out, &parent);
    }
}

}  // namespace

CDxWindow::CDxWindow()
    : m_nId(0xFFFFFFFF),
      m_nSerial(0),
      m_pParent(NULL),
      m_pPrevSibling(NULL),
      m_pNextSibling(NULL),
      m_pListOwner(NULL),
      m_pFirstChild(NULL),
      m_pFocusChild(NULL),
      m_nKind(0),
      m_dwStyle(0),
      m_dwState(0),
      m_nResizeEdges(15),
      m_rcWindow(),
      m_rcClient(),
      m_ptClientOrigin(),
      m_ptSpare(),
      m_nTabOrder(0),
      m_nUserValue(0)
{
}

// The owner destroys a created window before deleting it; the destructor
// neither destroys nor unlinks.
CDxWindow::~CDxWindow() {}

const SDxFrame* CDxWindow::GetFrame() { return &kNoFrame; }

BOOL CDxWindow::Create(const RECT* rect, int kind, DWORD style, UINT id, CDxWindow* parent)
{
    m_nId = id;
    m_nKind = kind;
    m_pPrevSibling = m_pNextSibling = m_pListOwner = m_pFirstChild = m_pFocusChild = NULL;
    m_dwState = 0;
    m_pParent = parent != NULL ? parent : CDxWindowManager::GetDesktopRoot();
    if (style & kStyleMovable)
        style |= kStyleCaption | kStyleBorder;
    else if (style & (kStyleResizable | kStyleCaption))
        style |= kStyleBorder;
    m_dwStyle = style;
    m_rcWindow = rect != NULL ? *rect : RECT();
    ComputeClientArea();

    CDxWindowManager::Register(this);
    if (m_pParent->m_pFirstChild == NULL) {
        m_pParent->m_pFirstChild = this;
        m_pListOwner = m_pParent;
    } else {
        CDxWindow* last = m_pParent->m_pFirstChild;
        int links = 0;
        while (last->m_pNextSibling != NULL && links < kMaxLinks) {
            last = last->m_pNextSibling;
            ++links;
        }
        if (last->m_pNextSibling != NULL)
            last = m_pParent->m_pFirstChild;
        m_pNextSibling = last->m_pNextSibling;
        if (m_pNextSibling != NULL)
            m_pNextSibling->m_pPrevSibling = this;
        last->m_pNextSibling = this;
        m_pPrevSibling = last;
    }
    if (kind != kChild)
        CDxWindowManager::InsertZOrder(this);
    OnCreate();
    OnWindowPosChanged(TRUE, TRUE);
    if (m_dwStyle & kStyleModal)
        CDxWindowManager::PushModal(this);
    if ((m_dwStyle & kStyleFocusable) && m_pFocusChild == NULL)
        m_pFocusChild = this;
    return TRUE;
}

void CDxWindow::ComputeClientArea()
{
    const SDxFrame* frame = GetFrame();
    int bw = 0, bh = 0, caption = 0;
    if (m_dwStyle & kStyleBorder) {
        bw = frame->borderWidth;
        bh = frame->borderHeight;
    }
    if (m_dwStyle & kStyleCaption)
        caption = frame->captionHeight;
    m_ptClientOrigin.x = bw;
    m_ptClientOrigin.y = bh + caption;
    ::SetRect(&m_rcClient, 0, 0, (m_rcWindow.right - m_rcWindow.left) - 2 * bw,
              (m_rcWindow.bottom - m_rcWindow.top) - 2 * bh - caption);
}

void CDxWindow::DestroyWindow()
{
    if (!IsCreated())
        return;
    CDxWindowManager::Unregister(this);
    m_nSerial = 0;
    // Leaves first: the deepest window along the first-child links goes
    // before its parent, until this window has no child.
    while (m_pFirstChild != NULL) {
        CDxWindow* leaf = m_pFirstChild;
        for (int depth = 0; leaf->m_pFirstChild != NULL && depth < kMaxLinks; ++depth)
            leaf = leaf->m_pFirstChild;
        leaf->DestroyWindow();
        if (leaf->IsCreated())
            break;  // a damaged tree: stop rather than loop
    }
    CDxWindowManager::RemoveModal(this);
    CDxWindowManager::ReleaseCapture(this);
    if (CDxWindowManager::GetMouseTracker() == this)
        CDxWindowManager::EndMouseTrack(this);
    if (CDxWindowManager::GetActiveWindow() == this)
        SetActiveState(FALSE);
    if (CDxWindowManager::GetHoverWindow() == this)
        CDxWindowManager::ReleaseWindow(this);
    CDxWindowManager::ClearFocusChildOf(this);
    CDxWindowManager::ReleaseWindow(this);
    OnDestroy();
}

void CDxWindow::UnlinkFromParent()
{
    if (m_pPrevSibling != NULL)
        m_pPrevSibling->m_pNextSibling = m_pNextSibling;
    if (m_pNextSibling != NULL)
        m_pNextSibling->m_pPrevSibling = m_pPrevSibling;
    if (m_pListOwner != NULL) {
        m_pListOwner->m_pFirstChild = m_pNextSibling;
        if (m_pNextSibling != NULL)
            m_pNextSibling->m_pListOwner = m_pListOwner;
    } else if (m_pParent != NULL && m_pParent->m_pFirstChild == this) {
        m_pParent->m_pFirstChild = m_pNextSibling;
        if (m_pNextSibling != NULL)
            m_pNextSibling->m_pListOwner = m_pParent;
    }
    m_pPrevSibling = m_pNextSibling = m_pListOwner = NULL;
}

void CDxWindow::OnDestroy()
{
    UnlinkFromParent();
    m_pParent = NULL;
    if (this != CDxWindowManager::GetDesktopRoot())
        CDxWindowManager::ForgetWindow(this);
}

void CDxWindow::SetSparePoint(const POINT* pt)
{
    if (pt != NULL)
        m_ptSpare = *pt;
}

BOOL CDxWindow::HitTest(const POINT* screenPt, BOOL outsideClientOnly)
{
    RECT rc;
    ClippedScreenRect(this, &rc);
    if (!PtIn(rc, screenPt))
        return FALSE;
    return !outsideClientOnly || !HitTestClient(screenPt);
}

BOOL CDxWindow::HitTestClient(const POINT* screenPt)
{
    RECT rc;
    GetClientScreenRect(&rc);
    if (IsChild() && m_pParent != NULL) {
        RECT parent;
        m_pParent->GetClientScreenRect(&parent);
        ::IntersectRect(&rc, &rc, &parent);
    }
    return PtIn(rc, screenPt);
}

BOOL CDxWindow::HitTestCaption(const POINT* screenPt)
{
    if (!(m_dwStyle & kStyleCaption))
        return FALSE;
    const SDxFrame* frame = GetFrame();
    RECT rc;
    ClippedScreenRect(this, &rc);
    if (m_dwStyle & kStyleBorder)
        rc.top += frame->borderHeight;
    rc.bottom = rc.top + frame->captionHeight;
    return PtIn(rc, screenPt);
}

UINT CDxWindow::HitTestSizeBorder(const POINT* screenPt)
{
    if (!(m_dwStyle & kStyleBorder) || !HitTest(screenPt, TRUE))
        return 0;
    const SDxFrame* frame = GetFrame();
    RECT rc;
    ClippedScreenRect(this, &rc);
    UINT mask = 0;
    if (screenPt->x < rc.left + frame->borderWidth)
        mask |= kEdgeLeft;
    else if (screenPt->x >= rc.right - frame->borderWidth)
        mask |= kEdgeRight;
    if (screenPt->y < rc.top + frame->borderHeight)
        mask |= kEdgeTop;
    else if (screenPt->y >= rc.bottom - frame->borderHeight)
        mask |= kEdgeBottom;
    return mask;
}

BOOL CDxWindow::IsMouseTarget(const POINT*) { return (m_dwStyle & kStyleMouseTransparent) == 0; }

BOOL CDxWindow::Close(int code)
{
    if (IsChild())
        return m_pParent != NULL ? m_pParent->Close(code) : FALSE;
    DestroyWindow();
    return TRUE;
}

BOOL CDxWindow::CanClose()
{
    if (IsChild())
        return m_pParent != NULL ? m_pParent->CanClose() : FALSE;
    return TRUE;
}

void CDxWindow::GetMinMaxSize(SDxMinMax* out)
{
    const SDxFrame* frame = GetFrame();
    int w = frame->minClientWidth, h = frame->minClientHeight;
    if (m_dwStyle & kStyleBorder) {
        w += 2 * frame->borderWidth;
        h += 2 * frame->borderHeight;
    }
    if (m_dwStyle & kStyleCaption)
        h += frame->captionHeight;
    out->minWidth = w;
    out->minHeight = h;
    out->maxWidth = kMaxSize;
    out->maxHeight = kMaxSize;
}

BOOL CDxWindow::IsActive() const
{
    const CDxWindow* top = GetTopLevelParent(const_cast<CDxWindow*>(this));
    return top != NULL && top == CDxWindowManager::GetActiveWindow();
}

void CDxWindow::ShowWindow(int cmd)
{
    if (cmd != 0 && cmd != 2 && cmd != 1)
        return;
    std::vector<CDxWindow*> children;
    if (cmd == 1) {
        m_dwState &= ~(kStateShown | kStateVisible);
        CollectChildren(children);
        if (!IsChild()) {
            CDxWindowManager::SetActive(this, FALSE);
            OnActivate(FALSE);
            for (CDxWindow* c : children)
                c->OnActivate(FALSE);
        }
        ReleaseOnHide();
        for (CDxWindow* c : children) {
            c->m_dwState &= ~kStateVisible;
            c->ReleaseOnHide();
            c->OnShowWindow(1);
        }
        OnShowWindow(1);
        return;
    }
    m_dwState |= kStateShown;
    BOOL visible = IsCreated();
    if (IsChild()) {
        int links = 0;
        for (CDxWindow* a = m_pParent; a != NULL && links < kMaxLinks; a = a->m_pParent, ++links) {
            if (a == CDxWindowManager::GetDesktopRoot())
                break;
            if (!a->IsWindowVisible()) {
                visible = FALSE;
                break;
            }
            if (!a->IsChild())
                break;
        }
    }
    if (visible)
        m_dwState |= kStateVisible;
    else
        m_dwState &= ~kStateVisible;
    if (visible) {
        // Descendants whose own shown bit is set follow; a hidden one keeps
        // its subtree hidden.
        struct SWalk
        {
            static BOOL Visit(CDxWindow* c, void* param)
            {
                if (!(c->m_dwState & kStateShown)) {
                    c->m_dwState &= ~kStateVisible;
                    return FALSE;
                }
                c->m_dwState |= kStateVisible;
                c->OnShowWindow(*static_cast<int*>(param));
                return TRUE;
            }
        };
        WalkChildrenPreOrder(&SWalk::Visit, &cmd);
    }
    if (IsWindowVisible()) {
        OnShowWindow(cmd);
        if (cmd == 0) {
            if (IsChild())
                SetActiveState(TRUE);
            else
                Activate();
        }
    }
}

void CDxWindow::ReleaseOnHide() { CDxWindowManager::ReleaseWindow(this); }

void CDxWindow::SetDisabledBit(BOOL disabled)
{
    if (disabled)
        m_dwState |= kStateDisabled;
    else
        m_dwState &= ~kStateDisabled;
}

void CDxWindow::EnableWindow(BOOL enable)
{
    if (enable)
        m_dwState &= ~(kStateDisabledRequested | kStateDisabled);
    else
        m_dwState |= kStateDisabledRequested | kStateDisabled;
    if (enable && IsChild() && (m_pParent == NULL || !m_pParent->IsEnabled())) {
        // It stays disabled through its parent: nothing below it changes and
        // it is not told it is enabled.
        m_dwState |= kStateDisabled;
        return;
    }
    if (!enable) {
        struct SWalk
        {
            static BOOL Visit(CDxWindow* c, void*)
            {
                c->m_dwState |= kStateDisabled;
                c->OnEnable(FALSE);
                return TRUE;
            }
        };
        WalkChildrenPreOrder(&SWalk::Visit, NULL);
    } else {
        struct SWalk
        {
            static BOOL Visit(CDxWindow* c, void*)
            {
                if (c->m_dwState & kStateDisabledRequested)
                    return FALSE;
                c->m_dwState &= ~kStateDisabled;
                c->OnEnable(TRUE);
                return TRUE;
            }
        };
        WalkChildrenPreOrder(&SWalk::Visit, NULL);
    }
    OnEnable(enable);
}

void CDxWindow::MoveWindow(const RECT* rc)
{
    RECT r = *rc;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    SDxMinMax mm;
    GetMinMaxSize(&mm);
    // In 64 bits: the maximum is 0x7FFFFFFF and may not fit beside the left edge.
    const long long width = (long long)r.right - r.left, height = (long long)r.bottom - r.top;
    if (width < mm.minWidth)
        r.right = r.left + mm.minWidth;
    else if (width > mm.maxWidth)
        r.right = (LONG)((long long)r.left + mm.maxWidth);
    if (height < mm.minHeight)
        r.bottom = r.top + mm.minHeight;
    else if (height > mm.maxHeight)
        r.bottom = (LONG)((long long)r.top + mm.maxHeight);
    const BOOL moved = r.left != m_rcWindow.left || r.top != m_rcWindow.top;
    const BOOL sized = (r.right - r.left) != (m_rcWindow.right - m_rcWindow.left) ||
                       (r.bottom - r.top) != (m_rcWindow.bottom - m_rcWindow.top);
    m_rcWindow = r;
    ComputeClientArea();
    OnWindowPosChanged(moved, sized);
    std::vector<CDxWindow*> children;
    CollectChildren(children);
    for (CDxWindow* c : children)
        c->OnParentPosChanged(moved, sized);
}

void CDxWindow::MoveWindowTo(int x, int y, int width, int height)
{
    RECT rc = {x, y, x + width, y + height};
    MoveWindow(&rc);
}

void CDxWindow::Activate()
{
    if (IsChild()) {
        CDxWindow* top = GetTopLevelParent(this);
        if (top == NULL || top != CDxWindowManager::GetActiveWindow())
            return;
        for (CDxWindow* f = top->m_pFocusChild; f != NULL; f = f->m_pParent) {
            if (f->m_pParent == this) {
                CDxWindowManager::SetFocus(top->m_pFocusChild);
                return;
            }
            if (!f->IsChild())
                return;
        }
        return;
    }
    SetActiveState(TRUE);
}

void CDxWindow::SetActiveState(BOOL active)
{
    if (IsChild()) {
        if (active)
            Activate();
        return;
    }
    CDxWindowManager::SetActive(this, active);
    if (active && !(m_dwStyle & (kStyleTopmost | kStyleBottommost)))
        CDxWindowManager::InsertZOrder(this);
    std::vector<CDxWindow*> children;
    CollectChildren(children);
    OnActivate(active);
    for (CDxWindow* c : children)
        c->OnActivate(active);
}

BOOL CDxWindow::SetFocus() { return CDxWindowManager::SetFocus(this); }
void CDxWindow::SetCapture() { CDxWindowManager::SetCapture(this); }
void CDxWindow::ReleaseCapture() { CDxWindowManager::ReleaseCapture(this); }
void CDxWindow::PostCommand(UINT id, UINT code, UINT param) { CDxWindowManager::PostCommand(this, id, code, param); }

CDxWindow* CDxWindow::FindChild(UINT id) const
{
    int links = 0;
    for (CDxWindow* c = m_pFirstChild; c != NULL && links < kMaxLinks; c = c->m_pNextSibling, ++links) {
        if (c->IsChild() && c->m_nId == id)
            return c;
    }
    return NULL;
}

void CDxWindow::GetWindowScreenRect(RECT* out) const
{
    *out = m_rcWindow;
    if (IsChild() && m_pParent != NULL) {
        RECT parent;
        m_pParent->GetClientScreenRect(&parent);
        ::OffsetRect(out, parent.left, parent.top);
    }
}

void CDxWindow::GetClientScreenRect(RECT* out) const
{
    RECT win;
    GetWindowScreenRect(&win);
    *out = m_rcClient;
    ::OffsetRect(out, win.left + m_ptClientOrigin.x, win.top + m_ptClientOrigin.y);
}

void CDxWindow::ClientToScreen(POINT* pt) const
{
    RECT rc;
    GetClientScreenRect(&rc);
    pt->x += rc.left;
    pt->y += rc.top;
}

void CDxWindow::ScreenToClient(POINT* pt) const
{
    RECT rc;
    GetClientScreenRect(&rc);
    pt->x -= rc.left;
    pt->y -= rc.top;
}

void CDxWindow::ScreenToWindow(POINT* pt) const
{
    RECT rc;
    GetWindowScreenRect(&rc);
    pt->x -= rc.left;
    pt->y -= rc.top;
}

BOOL CDxWindow::IsClientPoint(const POINT* clientPt)
{
    POINT pt = *clientPt;
    ClientToScreen(&pt);
    return HitTestClient(&pt);
}

CDxWindow* CDxWindow::GetTopLevelParent(CDxWindow* window)
{
    CDxWindow* const root = CDxWindowManager::GetDesktopRoot();
    int links = 0;
    while (window != NULL && window != root && links < kMaxLinks) {
        if (!window->IsChild())
            return window;
        window = window->m_pParent;
        ++links;
    }
    return NULL;
}

void CDxWindow::SetZOrder(CDxWindow* sibling)
{
    if (sibling == NULL || sibling == this || m_pParent == NULL || sibling->m_pParent != m_pParent)
        return;
    CDxWindow* const parent = m_pParent;
    UnlinkFromParent();
    m_pParent = parent;
    m_pPrevSibling = sibling;
    m_pNextSibling = sibling->m_pNextSibling;
    if (m_pNextSibling != NULL)
        m_pNextSibling->m_pPrevSibling = this;
    sibling->m_pNextSibling = this;
}

BOOL CDxWindow::IsBelowSibling(const CDxWindow* sibling) const
{
    int links = 0;
    for (const CDxWindow* c = m_pNextSibling; c != NULL && links < kMaxLinks; c = c->m_pNextSibling, ++links) {
        if (c == sibling)
            return TRUE;
    }
    return FALSE;
}

void CDxWindow::SetResizeEdges(UINT mask, BOOL on)
{
    if (on)
        m_nResizeEdges |= mask;
    else
        m_nResizeEdges &= ~mask;
}

void CDxWindow::BeginMouseTrack(PFN_DX_TRACK_MSG msgProc, PFN_DX_TRACK_TICK tickProc, const void* data40)
{
    CDxWindowManager::BeginMouseTrack(this, msgProc, tickProc, data40);
}

BOOL CDxWindow::StartDragOrResize(const POINT* screenPt)
{
    SDragData data = {0, *screenPt};
    BYTE raw[40] = {};
    if ((m_dwStyle & kStyleMovable) && HitTestCaption(screenPt)) {
        memcpy(raw, &data, sizeof(data));
        BeginMouseTrack(&CaptionDragProc, NULL, raw);
        return TRUE;
    }
    if (m_dwStyle & kStyleResizable) {
        data.edges = HitTestSizeBorder(screenPt);
        if (data.edges != 0) {
            memcpy(raw, &data, sizeof(data));
            BeginMouseTrack(&BorderResizeProc, NULL, raw);
            return TRUE;
        }
    }
    return FALSE;
}

void CDxWindow::CollectChildren(std::vector<CDxWindow*>& out)
{
    int links = 0;
    for (CDxWindow* c = m_pFirstChild; c != NULL && links < kMaxLinks; c = c->m_pNextSibling, ++links) {
        if (!c->IsChild())
            continue;
        out.push_back(c);
        c->CollectChildren(out);
    }
}

void CDxWindow::WalkChildrenPreOrder(PFN_DX_WALK proc, void* param)
{
    int links = 0;
    for (CDxWindow* c = m_pFirstChild; c != NULL && links < kMaxLinks; ++links) {
        CDxWindow* const next = c->m_pNextSibling;
        if (c->IsChild() && proc(c, param))
            c->WalkChildrenPreOrder(proc, param);
        c = next;
    }
}

namespace {

// A child's children first, then the later siblings, then the child.
void WalkPostFrom(CDxWindow* c, PFN_DX_WALK proc, void* param, int links)
{
    if (c == NULL || links >= CDxWindow::kMaxLinks)
        return;
    if (c->IsChild())
        c->WalkChildrenPostOrder(proc, param);
    WalkPostFrom(c->GetNextSibling(), proc, param, links + 1);
    if (c->IsChild())
        proc(c, param);
}

}  // namespace

void CDxWindow::WalkChildrenPostOrder(PFN_DX_WALK proc, void* param)
{
    WalkPostFrom(m_pFirstChild, proc, param, 0);
}
