#include "platform/pch.h"

#include "ui/command/SelectGridChild.h"

#include <algorithm>

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/ScrollBar.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CSelectGridChild, CMvBaseWindow)

namespace
{
const int kSoundClick = 1536;
const int kSoundStyleA = 1557;
const int kSoundStyleB = 1556;
const int kDefaultMargin = 8;
const int kDefaultGap = 6;
}

// ---------------------------------------------------------------------------
// Cells

CSelectGridItem::CSelectGridItem() : m_pOwnerLink(NULL), m_state(0), m_itemId(0), m_cellRect() {}

CSelectGridItem::~CSelectGridItem() {}

void CSelectGridItem::ReleasePrims()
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

BOOL CSelectGridItem::Place(const RECT* cellRect, CDrawPrimitiveLink* link)
{
    m_pOwnerLink = link;
    m_cellRect = *cellRect;
    const int shift = IsPressed() ? kPressShift : 0;
    BOOL any = FALSE;
    for (SPrim& p : m_prims) {
        if (p.prim == NULL)
            continue;
        any = TRUE;
        int x = cellRect->left + p.x, y = cellRect->top + p.y;
        if (p.flags & kPrimBottomRight) {
            const RECT& r = p.prim->GetContentRect();
            x -= r.right - r.left;
            y -= r.bottom - r.top;
        }
        if (p.flags & kPrimMovesPressed) {
            x += shift;
            y += shift;
        }
        p.prim->MoveTo(x, y);
    }
    return any;
}

BOOL CSelectGridItem::HitTestPrim(const POINT* pt) const
{
    for (const SPrim& p : m_prims) {
        if (p.prim == NULL || !(p.flags & kPrimHitTest))
            continue;
        RECT r = p.prim->GetContentRect();
        if (PtInRect(&r, *pt))
            return TRUE;
        if (p.flags & kPrimMovesPressed) {
            OffsetRect(&r, -kPressShift, -kPressShift);
            if (PtInRect(&r, *pt))
                return TRUE;
        }
    }
    return FALSE;
}

void CSelectGridItem::MovePressed(int d)
{
    for (SPrim& p : m_prims) {
        if (p.prim != NULL && (p.flags & kPrimMovesPressed))
            p.prim->MoveBy(d, d);
    }
}

void CSelectGridItem::Press()
{
    if (IsPressed())
        return;
    MovePressed(kPressShift);
    m_state |= kPressed;
}

void CSelectGridItem::Release()
{
    if (!IsPressed())
        return;
    MovePressed(-kPressShift);
    m_state &= ~static_cast<DWORD>(kPressed);
}

void CSelectGridItem::SetPrims(const SPrimDef* defs, int count)
{
    m_prims.clear();
    for (int i = 0; defs != NULL && i < count; ++i)
        m_prims.push_back(SPrim{NULL, defs[i].x, defs[i].y, defs[i].flags});
}

int CSelectGridItem::ClearPrims()
{
    for (SPrim& p : m_prims)
        p.prim = NULL;
    return GetPrimCount();
}

POINT* CSelectGridItem::GetPrimPos(POINT* out, int i) const
{
    const SPrim& p = m_prims[static_cast<size_t>(i)];
    const int shift = IsPressed() && (p.flags & kPrimMovesPressed) ? kPressShift : 0;
    out->x = m_cellRect.left + p.x + shift;
    out->y = m_cellRect.top + p.y + shift;
    return out;
}

BOOL CSelectGridItem::GetScreenRect(RECT* out) const
{
    *out = m_cellRect;
    if (m_pOwnerLink == NULL)
        return FALSE;
    m_pOwnerLink->OffsetToScreen(out);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The grid

CSelectGridChild::CSelectGridChild(int cellWidth, int cellHeight, int frameWidth, int frameHeight)
    : m_bDirty(TRUE),
      m_nCellWidth(cellWidth),
      m_nCellHeight(cellHeight),
      m_nFrameWidth(frameWidth),
      m_nFrameHeight(frameHeight),
      m_pCellLink(NULL),
      m_pHover(NULL),
      m_pNotifiedHover(NULL),
      m_pPressed(NULL),
      m_nMarginLeft(kDefaultMargin),
      m_nMarginTop(kDefaultMargin),
      m_nColumnGap(kDefaultGap),
      m_nRowGap(kDefaultGap)
{
}

CSelectGridChild::~CSelectGridChild()
{
    DestroyWindow();
    for (CSelectGridItem* cell : m_cells)
        delete cell;
    m_cells.clear();
    ReleaseDrawLinks();
}

BOOL CSelectGridChild::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

void CSelectGridChild::AddItem(CSelectGridItem* cell)
{
    if (cell == NULL)
        return;
    m_cells.push_back(cell);
    UpdateLayout();
    m_bDirty = TRUE;
}

void CSelectGridChild::RemoveAllItems()
{
    CancelHover();
    for (CSelectGridItem* cell : m_cells) {
        // A queued click for a cell that is gone would name another one.
        if (HasParentToTell())
            CDxWindowManager::CancelCommandByParam(m_pParent, m_nId, cell->GetItemId());
        cell->ReleasePrims();
        delete cell;
    }
    m_cells.clear();
    UpdateLayout();
    m_bDirty = TRUE;
}

CSelectGridItem* CSelectGridChild::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_cells[static_cast<size_t>(index)] : NULL;
}

void CSelectGridChild::UpdateLayout()
{
    if (m_pCellLink == NULL)
        return;
    RECT view;
    GetClientScreenRect(&view);
    m_pCellLink->SetRect(&view);
    m_bDirty = TRUE;
}

CSelectGridItem* CSelectGridChild::ItemFromPoint(const POINT* pt) const
{
    if (m_pCellLink == NULL)
        return NULL;
    const POINT offset = m_pCellLink->GetOffset();
    const POINT content = {pt->x + offset.x, pt->y + offset.y};
    for (CSelectGridItem* cell : m_cells) {
        const RECT& r = cell->GetCellRect();
        if (PtInRect(&r, content) && cell->HitTestPrim(&content))
            return cell;
    }
    return NULL;
}

void CSelectGridChild::OnCreate()
{
    m_pCellLink = CreateControlLink(this);
    CMvBaseWindow::OnCreate();
    UpdateLayout();
}

void CSelectGridChild::CreateFrameBrush()
{
    if (m_pCellLink == NULL || (m_dwStyle & kStyleNoFrame))
        return;
    CWindowBrush* brush = new CWindowBrush;
    brush->AddRef();
    m_pCellLink->AddPrimitive(brush, 0);
    brush->SetStyleVariant(GetStyleVariant());
    const RECT& r = m_pCellLink->GetRect();
    const RECT rc = {0, 0, r.right - r.left, r.bottom - r.top};
    brush->SetStyle(0, &rc, 0xFFFFFFFF);
}

void CSelectGridChild::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    DestroyControlLink(&m_pCellLink);
    for (CSelectGridItem* cell : m_cells)
        cell->ClearPrims();
}

void CSelectGridChild::OnDestroy()
{
    RemoveAllItems();
    CMvBaseWindow::OnDestroy();
}

void CSelectGridChild::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pCellLink != NULL)
        m_pCellLink->Draw();
}

void CSelectGridChild::UpdateShown(DWORD elapsedMs)
{
    CMvBaseWindow::UpdateShown(elapsedMs);
    if (!m_bDirty || m_pCellLink == NULL)
        return;
    RECT view;
    // The visible part of the contents.
    m_pCellLink->GetScreenRect(&view);
    const int width = m_pCellLink->GetRect().right - m_pCellLink->GetRect().left;
    const int columns = std::max((width - m_nMarginLeft) / std::max(m_nCellWidth + m_nColumnGap, 1), 1);
    int x = m_nMarginLeft, y = m_nMarginTop, i = 0;
    for (CSelectGridItem* cell : m_cells) {
        const RECT rc = {x, y, x + m_nCellWidth, y + m_nCellHeight};
        RECT hit;
        if (!IntersectRect(&hit, &rc, &view)) {
            cell->SetCellRect(rc);
            cell->ReleasePrims();
        } else {
            cell->Render(&rc, m_pCellLink);
        }
        if (++i % columns == 0) {
            x = m_nMarginLeft;
            y += m_nCellHeight + m_nRowGap;
        } else {
            x += m_nCellWidth + m_nColumnGap;
        }
    }
    m_bDirty = FALSE;
}

void CSelectGridChild::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    UpdateLayout();
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
}

void CSelectGridChild::OnParentPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnParentPosChanged(moved, sized);
    FollowParentWithLink(this, m_pCellLink, moved, FALSE, FALSE);
}

BOOL CSelectGridChild::HasParentToTell() const
{
    return m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot();
}

void CSelectGridChild::Post(UINT code, DWORD param)
{
    if (HasParentToTell())
        m_pParent->PostCommand(m_nId, code, param);
}

int CSelectGridChild::ClickSound() const
{
    if (m_dwStyle & kStyleSound1557)
        return kSoundStyleA;
    if (m_dwStyle & kStyleSound1556)
        return kSoundStyleB;
    return kSoundClick;
}

void CSelectGridChild::CancelHover()
{
    if (m_pPressed != NULL) {
        m_pPressed->Release();
        ReleaseCapture();
        m_pPressed = NULL;
    }
    if (m_pHover != NULL || m_pNotifiedHover != NULL) {
        Post(kHoverChange, 0);
        OnItemHover(NULL);
    }
    m_pHover = m_pNotifiedHover = NULL;
}

void CSelectGridChild::OnActivate(BOOL active)
{
    if (!active)
        CancelHover();
}

void CSelectGridChild::OnActivateApp(BOOL active)
{
    if (!active)
        CancelHover();
}

void CSelectGridChild::OnHoverUpdate(BOOL over)
{
    CMvBaseWindow::OnHoverUpdate(over);
    if (m_cells.empty() || m_bDirty)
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

BOOL CSelectGridChild::OnLButtonDown(UINT, const POINT* pt)
{
    CSelectGridItem* cell = ItemFromPoint(pt);
    if (cell == NULL || cell->IsDisabled())
        return TRUE;
    const BOOL changed = m_pPressed != cell;
    m_pPressed = cell;
    SetCapture();
    if (cell->IsPressed())
        return TRUE;
    if (changed)
        PlaySoundEffect(static_cast<WORD>(ClickSound()));
    cell->Press();
    return TRUE;
}

BOOL CSelectGridChild::OnMouseMove(UINT, const POINT* pt)
{
    if (m_pPressed == NULL)
        return TRUE;
    const BOOL on = ItemFromPoint(pt) == m_pPressed;
    if (on)
        m_pPressed->Press();
    else
        m_pPressed->Release();
    return TRUE;
}

BOOL CSelectGridChild::OnLButtonUp(UINT, const POINT* pt)
{
    if (m_pPressed == NULL)
        return TRUE;
    CSelectGridItem* cell = m_pPressed;
    const BOOL inside = ItemFromPoint(pt) == cell;
    cell->Release();
    m_pPressed = NULL;
    ReleaseCapture();
    if (inside)
        Post(kClick, cell->GetItemId());
    return TRUE;
}
