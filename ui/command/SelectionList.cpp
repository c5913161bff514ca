#include "platform/pch.h"

#include "ui/command/SelectionList.h"

#include <algorithm>

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/RestoreManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CListBaseChild, CMvBaseWindow)

namespace
{
const DWORD kBarColor = 0xFF40BBA9;
const DWORD kShadeColor = 0x6F000000;
const int kClickSound = 1536;
const UINT kBarLayer = 5;
const UINT kShadeLayer = 15;
const UINT kKeyRepeatBit = 0x4000;
const UINT kCtrlFlag = 0x8;
}

// ---------------------------------------------------------------------------
// Rows

CSelectListItem::CSelectListItem() : m_pOwnerLink(NULL), m_state(0), m_itemId(0), m_rowRect() {}

CSelectListItem::~CSelectListItem() {}

void CSelectListItem::ReleasePrims()
{
    if (m_pOwnerLink == NULL)
        return;
    for (SPrim& p : m_prims) {
        if (p.prim != NULL) {
            m_pOwnerLink->Remove(p.prim, TRUE);
            p.prim = NULL;
        }
    }
}

BOOL CSelectListItem::Place(const RECT* rowRect, CDrawPrimitiveLink* link)
{
    m_pOwnerLink = link;
    m_rowRect = *rowRect;
    BOOL any = FALSE;
    for (SPrim& p : m_prims) {
        if (p.prim == NULL)
            continue;
        any = TRUE;
        int x = rowRect->left + p.x, y = rowRect->top + p.y;
        if (p.flags & 1) {
            const RECT& r = p.prim->GetContentRect();
            x -= r.right - r.left;
            y -= r.bottom - r.top;
        }
        p.prim->MoveTo(x, y);
    }
    return any;
}

void CSelectListItem::SetPrims(const SPrimDef* defs, int count)
{
    m_prims.clear();
    for (int i = 0; defs != NULL && i < count; ++i)
        m_prims.push_back(SPrim{NULL, defs[i].x, defs[i].y, defs[i].flags});
}

int CSelectListItem::ClearPrims()
{
    for (SPrim& p : m_prims)
        p.prim = NULL;
    return GetPrimCount();
}

POINT* CSelectListItem::GetPrimPos(POINT* out, int i) const
{
    out->x = m_rowRect.left + m_prims[static_cast<size_t>(i)].x;
    out->y = m_rowRect.top + m_prims[static_cast<size_t>(i)].y;
    return out;
}

POINT* CSelectListItem::MovePrim(POINT* out, int i, int dx, int dy)
{
    SPrim& p = m_prims[static_cast<size_t>(i)];
    p.x += dx;
    p.y += dy;
    out->x = p.x;
    out->y = p.y;
    return out;
}

BOOL CSelectListItem::GetScreenRect(RECT* out) const
{
    *out = m_rowRect;
    if (m_pOwnerLink == NULL)
        return FALSE;
    m_pOwnerLink->OffsetToScreen(out);
    return TRUE;
}

DWORD CSelectListItem::GetNumberColor(int n)
{
    static const DWORD kColors[3] = {0xFFFFC080, 0xFFF2F279, 0xFF80FFFF};
    char digits[16];
    const int length = snprintf(digits, sizeof(digits), "%d", n);
    return kColors[(length > 0 ? length : 0) % 3];
}

// ---------------------------------------------------------------------------
// The list: creation and rows

CListBaseChild::CListBaseChild(int rowHeight)
    : m_bDirty(TRUE),
      m_nRowHeight(rowHeight),
      m_rcContent(),
      m_pRowLink(NULL),
      m_pHover(NULL),
      m_pNotifiedHover(NULL),
      m_pPressed(NULL),
      m_nSelected(-1),
      m_nMarginX(8),
      m_nMarginY(8),
      m_nRowGap(8),
      m_nInset(4)
{
}

CListBaseChild::~CListBaseChild()
{
    DestroyWindow();
    for (CSelectListItem* row : m_rows)
        delete row;
    m_rows.clear();
    ReleaseDrawLinks();
}

BOOL CListBaseChild::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return CreateEx4(rect, style, id, parent, 8, 8, 8, 4);
}

BOOL CListBaseChild::CreateEx(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int margin, int inset)
{
    return CreateEx4(rect, style, id, parent, margin, margin, margin, inset);
}

BOOL CListBaseChild::CreateEx3(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int marginX, int marginY,
                               int rowGap)
{
    return CreateEx4(rect, style, id, parent, marginX, marginY, rowGap, 4);
}

BOOL CListBaseChild::CreateEx4(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int marginX, int marginY,
                               int rowGap, int inset)
{
    m_nMarginX = marginX;
    m_nMarginY = marginY;
    m_nRowGap = rowGap;
    m_nInset = inset;
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

void CListBaseChild::ClientScreenRect(RECT* out) const { GetClientScreenRect(out); }

void CListBaseChild::AddItem(CSelectListItem* row, int width)
{
    if (row == NULL)
        return;
    m_rows.push_back(row);
    row->SetRowRect(RECT{0, 0, width, m_nRowHeight});
    Relayout();
    UpdateLayout();
    m_bDirty = TRUE;
}

void CListBaseChild::InsertItemHead(CSelectListItem* row, int width)
{
    if (row == NULL)
        return;
    m_rows.insert(m_rows.begin(), row);
    row->SetRowRect(RECT{0, 0, width, m_nRowHeight});
    Relayout();
    UpdateLayout();
    m_bDirty = TRUE;
}

void CListBaseChild::DeleteRow(CSelectListItem* row)
{
    row->ReleasePrims();
    delete row;
}

void CListBaseChild::RemoveItem(CSelectListItem* row)
{
    CancelHover();
    if (HasParentToTell() && row != NULL)
        CDxWindowManager::CancelCommandByParam(m_pParent, m_nId, row->GetItemId());
    auto it = std::find(m_rows.begin(), m_rows.end(), row);
    if (it != m_rows.end()) {
        m_rows.erase(it);
        DeleteRow(row);
    }
    Relayout();
    UpdateLayout();
    ClearHover();
    m_bDirty = TRUE;
}

BOOL CListBaseChild::RemoveItemById(DWORD itemId)
{
    for (CSelectListItem* row : m_rows) {
        if (row->GetItemId() == itemId) {
            RemoveItem(row);
            return TRUE;
        }
    }
    return FALSE;
}

void CListBaseChild::RemoveItemAt(int index)
{
    CSelectListItem* row = GetItem(index);
    if (row == NULL)
        return;
    if (HasParentToTell())
        CDxWindowManager::CancelCommandByParam(m_pParent, m_nId, row->GetItemId());
    m_rows.erase(m_rows.begin() + index);
    DeleteRow(row);
    Relayout();
    UpdateLayout();
    ClearHover();
    m_bDirty = TRUE;
}

void CListBaseChild::RemoveAllItems()
{
    CancelHover();
    ClearHover();
    for (CSelectListItem* row : m_rows) {
        if (HasParentToTell())
            CDxWindowManager::CancelCommandByParam(m_pParent, m_nId, row->GetItemId());
        DeleteRow(row);
    }
    m_rows.clear();
    Relayout();
    UpdateLayout();
    m_bDirty = TRUE;
}

CSelectListItem* CListBaseChild::GetItem(int index) const
{
    return IsValidIndex(index) ? m_rows[static_cast<size_t>(index)] : NULL;
}

int CListBaseChild::IndexOfItem(const CSelectListItem* row) const
{
    auto it = std::find(m_rows.begin(), m_rows.end(), row);
    return it != m_rows.end() ? static_cast<int>(it - m_rows.begin()) : -1;
}

BOOL CListBaseChild::IsSelectedItem(const CSelectListItem* row) const
{
    return row != NULL && GetItem(m_nSelected) == row;
}

void CListBaseChild::SetCurSel(int index)
{
    if (!IsSelectable() || IsLocked())
        return;
    m_nSelected = IsValidIndex(index) ? index : -1;
    PlaceSelection();
}

// ---------------------------------------------------------------------------
// Layout and scrolling

void CListBaseChild::Relayout()
{
    const int count = GetItemCount();
    const int gaps = count - 1 > 0 ? count - 1 : 0;
    const int height = 2 * m_nMarginY + m_nRowHeight * count + m_nRowGap * gaps;
    int y = m_nMarginY, width = 0;
    for (CSelectListItem* row : m_rows) {
        const RECT& old = row->GetRowRect();
        const int w = old.right - old.left, h = old.bottom - old.top;
        row->SetRowRect(RECT{m_nMarginX, y, m_nMarginX + w, y + h});
        y += m_nRowHeight + m_nRowGap;
        width = std::max(width, 2 * m_nMarginX + w);
    }
    ::SetRect(&m_rcContent, 0, 0, width, height);
}

void CListBaseChild::ApplyOffset()
{
    if (m_pRowLink == NULL)
        return;
    const int x = m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0;
    const int y = m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0;
    m_pRowLink->SetOffsetXY(x, y);
    m_bDirty = TRUE;
}

void CListBaseChild::UpdateLayout()
{
    if (!IsCreated())
        return;
    RECT view;
    ClientScreenRect(&view);
    const int listW = m_rcClient.right - m_rcClient.left, listH = m_rcClient.bottom - m_rcClient.top;
    const int contentH = m_rcContent.bottom, contentW = m_rcContent.right;
    auto makeV = [&](int pos, BOOL variant) {
        const RECT rc = {listW - kBarWidth, 0, listW, listH};
        const SScrollRange init = {contentH, view.bottom - view.top, pos, m_nRowHeight + m_nRowGap};
        if (variant)
            m_vScroll.SetStyleVariant(GetStyleVariant());
        m_vScroll.Create(&rc, kVScrollId, &init, this);
        m_vScroll.SetRepeatIntervals(4, 4);
        m_vScroll.ShowWindow(2);
    };

    if (view.bottom - view.top < contentH) {
        const int pos = m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0;
        m_vScroll.DestroyWindow();
        view.right -= kBarWidth;
        makeV(pos, TRUE);
    } else if (m_dwStyle & kStyleKeepVScroll) {
        view.right -= kBarWidth;
    } else {
        m_vScroll.DestroyWindow();
    }

    if (view.right - view.left < contentW) {
        const int pos = m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0;
        m_hScroll.DestroyWindow();
        view.bottom -= kBarWidth;
        const RECT rc = {0, listH - kBarWidth, listW, listH};
        const SScrollRange init = {contentW, view.right - view.left, pos, 16};
        m_hScroll.SetStyleVariant(GetStyleVariant());
        m_hScroll.Create(&rc, kHScrollId, &init, this);
        m_hScroll.SetRepeatIntervals(4, 4);
        m_hScroll.ShowWindow(2);
        if (!m_vScroll.IsCreated() && view.bottom - view.top < contentH) {
            view.right -= kBarWidth;
            makeV(0, FALSE);
        }
    } else {
        m_hScroll.DestroyWindow();
    }

    if (m_pRowLink != NULL)
        m_pRowLink->SetRect(&view);
    if (m_vScroll.IsCreated() && m_hScroll.IsCreated()) {
        m_vScroll.MoveWindowTo(listW - kBarWidth, 0, kBarWidth, listH - kBarWidth);
        m_vScroll.SetRange(contentH, view.bottom - view.top);
        m_hScroll.MoveWindowTo(0, listH - kBarWidth, listW - kBarWidth, kBarWidth);
        m_hScroll.SetRange(contentW, view.right - view.left);
    }
    ApplyOffset();
}

void CListBaseChild::OnVScroll(int id)
{
    if (id == kVScrollId)
        ApplyOffset();
}

void CListBaseChild::OnHScroll(int id)
{
    if (id == kHScrollId)
        ApplyOffset();
}

int CListBaseChild::GetScrollPos()
{
    if (!IsSelectable() || m_nSelected == -1)
        return -1;
    return m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0;
}

void CListBaseChild::SetScrollPos(int pos)
{
    if (!IsSelectable() || pos < 0)
        return;
    m_vScroll.SetPos(pos);
    if (m_pRowLink != NULL)
        m_pRowLink->SetOffsetXY(0, m_vScroll.GetPos());
    m_bDirty = TRUE;
}

void CListBaseChild::GetScrollState(int out[3])
{
    out[0] = m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0;
    out[1] = m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0;
    out[2] = IsSelectable() ? m_nSelected : -1;
}

void CListBaseChild::SetScrollState(const int in[3])
{
    if (m_vScroll.IsCreated())
        m_vScroll.SetPos(in[0]);
    if (m_hScroll.IsCreated())
        m_hScroll.SetPos(in[1]);
    if (m_vScroll.IsCreated() && m_pRowLink != NULL) {
        m_pRowLink->SetOffsetXY(m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0, m_vScroll.GetPos());
        m_bDirty = TRUE;
    }
    if (IsSelectable() && !IsLocked())
        SetCurSel(in[2]);
}

void CListBaseChild::EnsureSelVisible()
{
    CSelectListItem* row = GetSelectedItem();
    if (!IsSelectable() || row == NULL || m_pRowLink == NULL)
        return;
    RECT v;
    m_pRowLink->GetScreenRect(&v);
    const int T = row->GetRowRect().top, B = T + m_nRowHeight;
    const int pos = m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0;
    int next;
    if (T >= v.top && B <= v.bottom)
        return;
    if (T >= v.top)
        next = pos + (B + m_nMarginY - v.bottom);
    else
        next = pos - (v.top - (T - m_nMarginY));
    m_vScroll.SetPos(next);
    m_pRowLink->SetOffsetXY(0, m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0);
    m_bDirty = TRUE;
}

BOOL CListBaseChild::CreateScrollBar()
{
    m_vScroll.DestroyWindow();
    const int listW = m_rcClient.right - m_rcClient.left, listH = m_rcClient.bottom - m_rcClient.top;
    const RECT rc = {listW - kBarWidth, 0, listW, listH};
    const SScrollRange init = {0, 0, 0, m_nRowHeight + m_nRowGap};
    if (!m_vScroll.Create(&rc, kVScrollId, &init, this))
        return FALSE;
    m_vScroll.SetRepeatIntervals(4, 4);
    m_vScroll.ShowWindow(2);
    return TRUE;
}

RECT* CListBaseChild::GetItemRect(RECT* out, DWORD itemId) const
{
    ::SetRectEmpty(out);
    for (CSelectListItem* row : m_rows) {
        if (row->GetItemId() != itemId)
            continue;
        *out = row->GetRowRect();
        if (m_pRowLink != NULL)
            m_pRowLink->OffsetToScreen(out);
        break;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Drawing

void CListBaseChild::OnCreate()
{
    RECT client;
    GetClientScreenRect(&client);
    m_pRowLink = new CMvDrawLink;
    m_pRowLink->SetRect(&client);
    m_pRowLink->SetOffsetXY(0, 0);
    m_pRowLink->SetStyleVariant(GetStyleVariant());
    CRestoreManager::AddLink(m_pRowLink);
    CMvBaseWindow::OnCreate();
    const RECT rc = {0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
    CSelectWordBrush* bars[2] = {&m_selectionBar, &m_pressedBar};
    for (CSelectWordBrush* bar : bars) {
        // Members of the list: the link borrows them (no reference taken).
        m_pRowLink->AddPrimitive(bar, kBarLayer);
        bar->SetRectColor(&rc, kBarColor);
        bar->SetVisible(FALSE);
    }
    RECT view;
    m_pRowLink->GetScreenRect(&view);
    m_pRowLink->AddPrimitive(&m_shade, kShadeLayer);
    m_shade.SetRectColor(&view, kShadeColor);
    m_shade.SetAutoSize(TRUE);
    m_shade.SetFollowOffset(TRUE);
    m_shade.SetVisible(!IsEnabled());
    if (m_dwStyle & kStyleKeepVScroll)
        CreateScrollBar();
    UpdateLayout();
    SetFocusCursor(GetSideMenuCursor());
}

void CListBaseChild::CreateFrameBrush()
{
    if (m_pRowLink == NULL)
        return;
    CWindowBrush* brush = new CWindowBrush;
    brush->AddRef();
    m_pRowLink->AddPrimitive(brush, 0);
    brush->SetStyleVariant(GetStyleVariant());
    const RECT& r = m_pRowLink->GetRect();
    const RECT rc = {0, 0, r.right - r.left, r.bottom - r.top};
    brush->SetStyle(0, &rc, 0xFFFFFFFF);
}

void CListBaseChild::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    if (m_pRowLink == NULL)
        return;
    m_pRowLink->RemoveAll(TRUE);
    CRestoreManager::RemoveLink(m_pRowLink);
    delete m_pRowLink;
    m_pRowLink = NULL;
    for (CSelectListItem* row : m_rows)
        row->ClearPrims();
}

void CListBaseChild::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pRowLink != NULL)
        m_pRowLink->Draw();
}

void CListBaseChild::UpdateShown(DWORD elapsedMs)
{
    CMvBaseWindow::UpdateShown(elapsedMs);
    if (!m_bDirty || m_pRowLink == NULL)
        return;
    RECT view;
    m_pRowLink->GetScreenRect(&view);
    for (CSelectListItem* row : m_rows) {
        RECT hit;
        const RECT& rc = row->GetRowRect();
        if (!IntersectRect(&hit, &rc, &view))
            row->ReleasePrims();
        else
            row->Render(&rc, m_pRowLink);
    }
    m_bDirty = FALSE;
}

void CListBaseChild::BarRect(int index, RECT* out) const
{
    const int top = (m_nRowHeight + m_nRowGap) * index + m_nMarginY;
    ::SetRect(out, m_rcContent.left, top, m_rcContent.right, top + m_nRowHeight);
    ::InflateRect(out, m_nInset - m_nMarginX, m_nInset);
}

void CListBaseChild::PlaceSelection()
{
    if (!InLink(m_selectionBar))
        return;
    RECT rc;
    BarRect(m_nSelected, &rc);
    m_selectionBar.SetRect(&rc);
    m_selectionBar.SetColor(kBarColor);
    m_selectionBar.SetVisible(IsValidIndex(m_nSelected));
    ShowFocusCursor();
}

void CListBaseChild::PlaceHover()
{
    if (!InLink(m_pressedBar))
        return;
    if (m_pPressed != NULL) {
        RECT rc;
        BarRect(IndexOfItem(m_pPressed), &rc);
        m_pressedBar.SetRect(&rc);
    }
    m_pressedBar.SetVisible(m_pPressed != NULL && m_pPressed == m_pHover);
}

void CListBaseChild::ShowSelection(BOOL show) { m_selectionBar.SetVisible(show); }

void CListBaseChild::ShowFocusCursor()
{
    if (m_pFocusCursor == NULL)
        return;
    if (CDxWindowManager::GetFocus() != this && !(m_dwStyle & kStyleCursorAlways))
        return;
    if (m_selectionBar.IsVisible())
        m_pFocusCursor->AttachToWindow(this, 0);
}

void CListBaseChild::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    UpdateLayout();
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
}

void CListBaseChild::OnParentPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnParentPosChanged(moved, sized);
    if (m_pParent == NULL || m_pRowLink == NULL)
        return;
    CDxWindow* clipOwner = m_pParent->IsChild() ? GetTopLevelParent(this) : m_pParent;
    RECT clip;
    clipOwner->GetClientScreenRect(&clip);
    m_pRowLink->SetClipRect(&clip);
    if (moved) {
        RECT rc;
        GetClientScreenRect(&rc);
        if (m_vScroll.IsCreated())
            rc.right -= kBarWidth;
        if (m_hScroll.IsCreated())
            rc.bottom -= kBarWidth;
        m_pRowLink->SetRect(&rc);
    }
}

void CListBaseChild::OnEnable(BOOL enabled)
{
    CMvBaseWindow::OnEnable(enabled);
    m_shade.SetVisible(!enabled);
}

void CListBaseChild::OnDestroy()
{
    RemoveAllItems();
    CMvBaseWindow::OnDestroy();
}

// ---------------------------------------------------------------------------
// Hover, mouse and keys

BOOL CListBaseChild::HasParentToTell() const
{
    return m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot();
}

void CListBaseChild::Post(UINT code, DWORD param)
{
    if (HasParentToTell())
        m_pParent->PostCommand(m_nId, code, param);
}

void CListBaseChild::PlaySound(int id) { PlaySoundEffect(static_cast<WORD>(id)); }

void CListBaseChild::ClearHover()
{
    m_pHover = m_pNotifiedHover = m_pPressed = NULL;
    PlaceHover();
}

void CListBaseChild::CancelHover()
{
    if (m_pPressed != NULL) {
        if (m_pPressed->IsPressed())
            m_pPressed->Release();
        ReleaseCapture();
        m_pPressed = NULL;
        PlaceHover();
    }
    if (m_pHover != NULL) {
        Post(kHoverChange, 0);
        OnItemHover(NULL);
    }
    m_pHover = m_pNotifiedHover = NULL;
}

void CListBaseChild::OnActivate(BOOL active)
{
    if (!active)
        CancelHover();
}

void CListBaseChild::OnActivateApp(BOOL active)
{
    if (!active)
        CancelHover();
}

CSelectListItem* CListBaseChild::ItemFromPoint(const POINT* pt) const
{
    if (m_pRowLink == NULL)
        return NULL;
    POINT screen = *pt;
    ClientToScreen(&screen);
    if (!PtInRect(&m_pRowLink->GetRect(), screen))
        return NULL;
    const POINT offset = m_pRowLink->GetOffset();
    const POINT content = {pt->x + offset.x, pt->y + offset.y};
    const int pitch = m_nRowHeight + m_nRowGap;
    // Rows are evenly spaced: look at the one row the point can be on.
    const int index = pitch > 0 ? (content.y - m_nMarginY) / pitch : -1;
    for (int i = std::max(index - 1, 0); i <= index + 1 && i < GetItemCount(); ++i) {
        CSelectListItem* row = m_rows[static_cast<size_t>(i)];
        const RECT& r = row->GetRowRect();
        const RECT hit = {r.left, r.top, r.left + m_rcContent.right, r.top + m_nRowHeight};
        if (PtInRect(&hit, content))
            return row;
    }
    return NULL;
}

BOOL CListBaseChild::IsPointInItem(CSelectListItem* row, const POINT* pt) const
{
    return row != NULL && ItemFromPoint(pt) == row;
}

void CListBaseChild::OnHoverUpdate(BOOL over)
{
    CMvBaseWindow::OnHoverUpdate(over);
    if (m_rows.empty() || m_bDirty)
        return;
    CDxWindow* top = GetTopLevelParent(this);
    if (top != NULL && !top->IsActive()) {
        if (m_pNotifiedHover != NULL) {
            Post(kHoverChange, 0);
            OnItemHover(NULL);
        }
        m_pHover = m_pNotifiedHover = NULL;
        return;
    }
    POINT pt = CDxWindowManager::GetCursorPoint();
    ScreenToClient(&pt);
    m_pHover = over ? ItemFromPoint(&pt) : NULL;
    if (m_pHover != NULL) {
        m_pHover->OnHover();
        if (m_pHover != m_pNotifiedHover) {
            Post(kHoverChange, m_pHover->GetItemId());
            OnItemHover(m_pHover);
        }
    } else if (m_pNotifiedHover != NULL) {
        Post(kHoverChange, 0);
        OnItemHover(NULL);
    }
    m_pNotifiedHover = m_pHover;
}

BOOL CListBaseChild::OnLButtonDown(UINT, const POINT* pt)
{
    if (IsLocked())
        return TRUE;
    CSelectListItem* row = m_pHover;
    if (row == NULL || row->IsDisabled() || !IsPointInItem(row, pt))
        return TRUE;
    if (IsSelectable() && IsSelectedItem(row))
        return TRUE;
    const BOOL changed = m_pPressed != row;
    m_pPressed = row;
    SetCapture();
    if (row->IsPressed())
        return TRUE;
    if (changed)
        PlaySound(kClickSound);
    row->Press();
    PlaceHover();
    return TRUE;
}

BOOL CListBaseChild::OnMouseMove(UINT, const POINT* pt)
{
    if (IsLocked() || m_pPressed == NULL)
        return TRUE;
    const BOOL on = ItemFromPoint(pt) == m_pPressed;
    if (on && !m_pPressed->IsPressed())
        m_pPressed->Press();
    else if (!on && m_pPressed->IsPressed())
        m_pPressed->Release();
    return TRUE;
}

BOOL CListBaseChild::OnLButtonUp(UINT flags, const POINT* pt)
{
    if (IsLocked() || m_pPressed == NULL)
        return TRUE;
    CSelectListItem* row = m_pPressed;
    const BOOL inside = IsPointInItem(row, pt);
    if (row->IsPressed())
        row->Release();
    if (inside && HasParentToTell()) {
        if (IsSelectable()) {
            SetCurSel(IndexOfItem(row));
            Post(kSelChange, row->GetItemId());
        } else if ((m_dwStyle & kStyleCtrlClick) && (flags & kCtrlFlag)) {
            Post(kCtrlClick, row->GetItemId());
        } else {
            Post(kClick, row->GetItemId());
        }
    }
    m_pPressed = NULL;
    PlaceHover();
    ReleaseCapture();
    return TRUE;
}

BOOL CListBaseChild::OnLButtonDblClk(UINT, const POINT* pt)
{
    if (IsLocked())
        return TRUE;
    CSelectListItem* row = m_pHover;
    if (row == NULL || row->IsDisabled() || !IsPointInItem(row, pt) || !HasParentToTell())
        return TRUE;
    PlaySound(kClickSound);
    if (IsSelectable()) {
        SetCurSel(IndexOfItem(row));
        Post(kSelChange, row->GetItemId());
    }
    Post(kDoubleClick, row->GetItemId());
    return TRUE;
}

void CListBaseChild::MoveSelection(int step)
{
    const int count = GetItemCount();
    int index = m_nSelected;
    switch (step) {
    case VK_UP:
        index = (index > 0 ? index : count) - 1;
        break;
    case VK_DOWN:
        index = index >= 0 && index + 1 < count ? index + 1 : 0;
        break;
    default: {
        RECT rc;
        GetWindowScreenRect(&rc);
        const int pitch = m_nRowHeight + m_nRowGap;
        const int page = std::max(pitch > 0 ? static_cast<int>(rc.bottom - rc.top) / pitch : 1, 1);
        index = step == VK_LEFT ? std::max(index - page, 0) : std::min(index + page, count - 1);
        break;
    }
    }
    if (index == m_nSelected)
        return;
    m_nSelected = index;
    if (IsSelectable() && !IsLocked()) {
        if (!IsValidIndex(m_nSelected))
            m_nSelected = -1;
        PlaceSelection();
    }
    EnsureSelVisible();
    if (CSelectListItem* row = GetItem(m_nSelected)) {
        if (HasParentToTell()) {
            CDxWindowManager::CancelCommand(m_pParent, m_nId, kDoubleClick);
            CDxWindowManager::CancelCommand(m_pParent, m_nId, kEnter);
            Post(kSelChange, row->GetItemId());
        }
    }
}

BOOL CListBaseChild::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!IsSelectable() || IsLocked() || m_rows.empty())
        return TRUE;
    if (key == VK_RETURN) {
        if (repeat != 1 || (flags & kKeyRepeatBit) || !IsValidIndex(m_nSelected))
            return FALSE;
        SetCurSel(m_nSelected);
        if (CSelectListItem* row = GetSelectedItem()) {
            if (HasParentToTell()) {
                PlaySound(kClickSound);
                Post(kEnter, row->GetItemId());
            }
        }
        return TRUE;
    }
    if (key < VK_LEFT || key > VK_DOWN)
        return FALSE;
    MoveSelection(static_cast<int>(key));
    return TRUE;
}
