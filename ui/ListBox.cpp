#include "platform/pch.h"

#include "ui/ListBox.h"

#include <algorithm>

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/RestoreManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CMvListBox, CMvBaseWindow)

namespace
{
const WORD kClickSound = 1536;
const UINT kKeyRepeatBit = 0x4000;
const DWORD kBarColor = 0xFF40BBA9;

int MeasureText(LPCWSTR text)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(text, &rc, -1, 0, 0);
    return rc.right - rc.left;
}
}

CMvListBox::CMvListBox()
    : m_nCurrent(-1),
      m_nCount(0),
      m_nAnchor(-1),
      m_pLink(NULL),
      m_selectionColor(kBarColor),
      m_bDirty(TRUE),
      m_nGap(0),
      m_nFrameMode(2)
{
    m_rows.reserve(16);
}

CMvListBox::~CMvListBox()
{
    DestroyWindow();
    for (CMvListItem* item : m_rows)
        delete item;
    m_rows.clear();
    ReleaseDrawLinks();
}

BOOL CMvListBox::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int rowGap, int frameMode)
{
    m_nGap = rowGap;
    m_nFrameMode = frameMode;
    m_nCurrent = -1;
    m_bDirty = TRUE;
    // Rows left from an earlier life of the window go with it.
    while (m_nCount > 0)
        DeleteItem(0);
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

// ---------------------------------------------------------------------------
// Rows

void CMvListBox::AddItem(LPCWSTR text, DWORD color, DWORD data)
{
    CMvListItem* item = new CMvListItem{FALSE, data, color, MeasureText(text != NULL ? text : L""),
                                        CStringW(text != NULL ? text : L""), NULL, NULL};
    m_rows.push_back(item);
    ++m_nCount;
    if (m_nCurrent < 0) {
        m_nCurrent = 0;
        m_rows[0]->selected = TRUE;
    }
    UpdateScrollBars();
    m_bDirty = TRUE;
}

void CMvListBox::RemovePrims(CMvListItem* item)
{
    if (m_pLink != NULL) {
        if (item->textPrim != NULL)
            m_pLink->Remove(item->textPrim, TRUE);
        if (item->bar != NULL)
            m_pLink->Remove(item->bar, TRUE);
    }
    item->textPrim = NULL;
    item->bar = NULL;
}

void CMvListBox::SetItemText(int index, LPCWSTR text)
{
    if (!IsValidIndex(index))
        return;
    CMvListItem* item = m_rows[static_cast<size_t>(index)];
    RemovePrims(item);
    item->text = text != NULL ? text : L"";
    item->width = MeasureText(item->text);
    m_bDirty = TRUE;
}

int CMvListBox::DeleteItem(int index)
{
    if (IsValidIndex(index)) {
        CMvListItem* item = m_rows[static_cast<size_t>(index)];
        RemovePrims(item);
        m_rows.erase(m_rows.begin() + index);
        delete item;
        // The current index keeps naming the same row, as the marks do.
        if (m_nCurrent == index)
            m_nCurrent = -1;
        else if (index < m_nCurrent)
            --m_nCurrent;
        --m_nCount;
    }
    UpdateScrollBars();
    m_bDirty = TRUE;
    return m_nCount;
}

void CMvListBox::ResetContent()
{
    while (m_nCount > 0)
        DeleteItem(0);
    UpdateScrollBars();
}

CMvListItem* CMvListBox::GetItem(int index) const
{
    return IsValidIndex(index) ? m_rows[static_cast<size_t>(index)] : NULL;
}

LPCWSTR CMvListBox::GetText(int index) const
{
    const CMvListItem* item = GetItem(index);
    return item != NULL ? static_cast<LPCWSTR>(item->text) : NULL;
}

void CMvListBox::SetItemData(int index, DWORD data)
{
    if (CMvListItem* item = GetItem(index))
        item->data = data;
}

DWORD CMvListBox::GetItemData(int index) const
{
    const CMvListItem* item = GetItem(index);
    return item != NULL ? item->data : 0;
}

void CMvListBox::SetItemColor(int index, DWORD color)
{
    CMvListItem* item = GetItem(index);
    if (item == NULL)
        return;
    item->color = color;
    if (item->textPrim != NULL)
        item->textPrim->SetColor(color);
}

DWORD CMvListBox::GetItemColor(int index) const
{
    const CMvListItem* item = GetItem(index);
    return item != NULL ? item->color : 0;
}

// ---------------------------------------------------------------------------
// Selection

BOOL CMvListBox::HasParentToTell() const
{
    return m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot();
}

void CMvListBox::UnmarkAll()
{
    for (CMvListItem* item : m_rows)
        item->selected = FALSE;
    m_bDirty = TRUE;
}

void CMvListBox::SetCurSel(int index)
{
    UnmarkAll();
    if (m_dwStyle & kStyleNoSelect)
        return;
    if (IsValidIndex(index)) {
        m_nCurrent = index;
        m_rows[static_cast<size_t>(index)]->selected = TRUE;
    } else {
        m_nCurrent = -1;
    }
}

BOOL CMvListBox::SelectByData(DWORD data)
{
    for (int i = 0; i < m_nCount; ++i) {
        if (m_rows[static_cast<size_t>(i)]->data == data) {
            SetCurSel(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CMvListBox::SetSel(int index, BOOL select)
{
    if (!select) {
        if (CMvListItem* item = GetItem(index))
            item->selected = FALSE;
        m_bDirty = TRUE;
        return;
    }
    if (m_dwStyle & kStyleNoSelect)
        return;
    if (!(m_dwStyle & kStyleMulti))
        UnmarkAll();
    if (IsValidIndex(index)) {
        m_nCurrent = index;
        m_rows[static_cast<size_t>(index)]->selected = TRUE;
    } else {
        m_nCurrent = -1;
    }
    m_bDirty = TRUE;
}

void CMvListBox::SelectRow(int index, BOOL clear, BOOL notify)
{
    if (m_dwStyle & kStyleNoSelect) {
        UnmarkAll();
        return;
    }
    const int old = m_nCurrent;
    if (!(m_dwStyle & kStyleMulti) || clear)
        UnmarkAll();
    if (IsValidIndex(index)) {
        m_nCurrent = index;
        m_rows[static_cast<size_t>(index)]->selected = TRUE;
    } else {
        m_nCurrent = -1;
    }
    m_bDirty = TRUE;
    if (notify && m_nCurrent != old && HasParentToTell())
        m_pParent->PostCommand(m_nId, kSelChange, static_cast<UINT>(m_nCurrent));
}

BOOL CMvListBox::IsSelected(int index) const
{
    if (m_dwStyle & kStyleMulti) {
        const CMvListItem* item = GetItem(index);
        return item != NULL && item->selected;
    }
    return index == m_nCurrent && m_nCurrent != -1;
}

int CMvListBox::GetSelCount() const
{
    if (!(m_dwStyle & kStyleMulti))
        return m_nCurrent != -1 ? 1 : 0;
    int n = 0;
    for (int i = 0; i < m_nCount; ++i)
        n += m_rows[static_cast<size_t>(i)]->selected ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------
// Geometry and scrolling

int CMvListBox::GetRowRect(int index, RECT* out) const
{
    const int top = Pitch() * index + m_nGap;
    ::SetRect(out, 0, top, ClientWidth() - kBarWidth, top + kRowHeight);
    return out->bottom;
}

int CMvListBox::GetContentRect(RECT* out) const
{
    ::SetRect(out, 0, 0, ClientWidth() - kBarWidth, Pitch() * m_nCount + m_nGap);
    return m_nGap;
}

void CMvListBox::GetViewRect(RECT* out) const { ::SetRect(out, 0, 0, ClientWidth() - kBarWidth, ClientHeight()); }

int CMvListBox::HitTestRow(const POINT* pt) const
{
    POINT p = *pt;
    if (m_pLink != NULL) {
        const POINT offset = m_pLink->GetOffset();
        p.x += offset.x;
        p.y += offset.y;
    }
    p.y -= m_nGap;
    RECT content;
    GetContentRect(&content);
    if (!PtInRect(&content, p) || p.y < 0)
        return -1;
    const int row = p.y / Pitch();
    if (row >= m_nCount || p.y - row * Pitch() >= kRowHeight)
        return -1;
    return row;
}

void CMvListBox::UpdateScrollBars()
{
    if (m_pLink == NULL)
        return;
    RECT view;
    GetClientScreenRect(&view);
    view.right = std::max(view.right - kBarWidth, view.left);
    int widest = 0;
    for (const CMvListItem* item : m_rows)
        widest = std::max(widest, item->width);
    const int W = ClientWidth(), H = ClientHeight();
    if (view.right - view.left < widest + 2 * m_nGap) {
        view.bottom = std::max(view.top, view.bottom - kBarWidth);
        m_hScroll.DestroyWindow();
        const RECT rc = {0, H - kBarWidth, W - kBarWidth, H};
        const SScrollRange init = {widest + 2 * m_nGap, view.right - view.left, 0, 16};
        m_hScroll.Create(&rc, kHScrollId, &init, this);
        m_hScroll.SetRepeatIntervals(4, 4);
        m_hScroll.ShowWindow(2);
    } else {
        m_hScroll.DestroyWindow();
    }
    m_pLink->SetRect(&view);
    if (m_vScroll.IsCreated()) {
        m_vScroll.MoveWindowTo(W - kBarWidth, 0, kBarWidth, m_hScroll.IsCreated() ? H - kBarWidth : H);
        m_vScroll.SetRange(Pitch() * m_nCount + m_nGap, view.bottom - view.top);
    }
    m_pLink->SetOffsetXY(m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0,
                         m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0);
}

void CMvListBox::OnVScroll(int id)
{
    if (id != kVScrollId && id != kHScrollId)
        return;
    if (m_pLink != NULL)
        m_pLink->SetOffsetXY(m_hScroll.IsCreated() ? m_hScroll.GetPos() : 0,
                             m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0);
    m_bDirty = TRUE;
}

void CMvListBox::OnHScroll(int id) { OnVScroll(id); }

void CMvListBox::ScrollBy(int delta)
{
    m_vScroll.SetPos((m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0) + delta);
    if (m_pLink != NULL)
        m_pLink->SetOffsetXY(0, m_vScroll.IsCreated() ? m_vScroll.GetPos() : 0);
    m_bDirty = TRUE;
}

void CMvListBox::EnsureVisible()
{
    if (!IsValidIndex(m_nCurrent) || m_pLink == NULL)
        return;
    RECT row, visible;
    GetRowRect(m_nCurrent, &row);
    m_pLink->GetScreenRect(&visible);
    if (row.top < visible.top)
        ScrollBy(row.top - m_nGap - visible.top);
    else if (row.bottom > visible.bottom)
        ScrollBy(row.bottom + m_nGap - visible.bottom);
}

// ---------------------------------------------------------------------------
// Window and drawing

void CMvListBox::OnCreate()
{
    RECT client;
    GetClientScreenRect(&client);
    m_pLink = new CMvDrawLink;
    m_pLink->SetRect(&client);
    m_pLink->SetOffsetXY(0, 0);
    m_pLink->SetStyleVariant(GetStyleVariant());
    CRestoreManager::AddLink(m_pLink);
    SetFocusCursor(GetSideMenuCursor());
    CMvBaseWindow::OnCreate();
    if (m_nFrameMode == 0) {
        const RECT rc = {ClientWidth() - kBarWidth, 0, ClientWidth(), ClientHeight()};
        const SScrollRange init = {0, 0, 0, Pitch()};
        m_vScroll.Create(&rc, kVScrollId, &init, this);
        m_vScroll.SetRepeatIntervals(4, 4);
        m_vScroll.ShowWindow(2);
    }
}

void CMvListBox::CreateFrameBrush()
{
    if (m_pLink == NULL || (m_nFrameMode != 0 && m_nFrameMode != 1))
        return;
    const RECT& r = m_pLink->GetRect();
    const RECT rc = {0, 0, r.right - r.left, r.bottom - r.top};
    m_pLink->AddWindowBrushRect(0, &rc, 0, 0xFFFFFFFF, 0);
}

void CMvListBox::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    UpdateScrollBars();
    m_bDirty = TRUE;
}

void CMvListBox::OnParentPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnParentPosChanged(moved, sized);
    if (m_pParent == NULL || m_pLink == NULL)
        return;
    CDxWindow* clipOwner = m_pParent->IsChild() ? GetTopLevelParent(this) : m_pParent;
    RECT clip;
    clipOwner->GetClientScreenRect(&clip);
    m_pLink->SetClipRect(&clip);
    if (moved) {
        RECT rc;
        GetClientScreenRect(&rc);
        if (m_vScroll.IsCreated())
            rc.right -= kBarWidth;
        if (m_hScroll.IsCreated())
            rc.bottom -= kBarWidth;
        m_pLink->SetRect(&rc);
    }
}

void CMvListBox::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pLink != NULL)
        m_pLink->Draw();
}

void CMvListBox::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    if (m_pLink == NULL)
        return;
    m_pLink->RemoveAll(TRUE);
    CRestoreManager::RemoveLink(m_pLink);
    delete m_pLink;
    m_pLink = NULL;
    for (CMvListItem* item : m_rows)
        item->textPrim = NULL, item->bar = NULL;
}

void CMvListBox::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    for (CMvListItem* item : m_rows) {
        RemovePrims(item);
        delete item;
    }
    m_rows.clear();
    m_nCount = 0;
    m_nCurrent = -1;
}

CSelectWordBrush* CMvListBox::CreateSelectionBrush(const RECT* rect)
{
    CSelectWordBrush* bar = new CSelectWordBrush;
    bar->AddRef();
    m_pLink->AddPrimitive(bar, 2);
    bar->SetRectColor(rect, m_selectionColor);
    bar->SetColor(kBarColor);
    return bar;
}

CImageFont* CMvListBox::AddItemText(LPCWSTR text, DWORD color, int x, int y)
{
    return m_pLink->AddText(text, x, y, 3, color, -1);
}

void CMvListBox::UpdateShown(DWORD elapsedMs)
{
    CMvBaseWindow::UpdateShown(elapsedMs);
    if (!m_bDirty || m_pLink == NULL)
        return;
    RECT visible;
    m_pLink->GetScreenRect(&visible);
    int R = ClientWidth() - kBarWidth - 2 * m_nGap;
    for (const CMvListItem* item : m_rows)
        R = std::max(R, item->width);
    const BOOL barsAllowed = !(m_dwStyle & kStyleNoSelect);
    std::vector<int> make, marks;
    for (int i = m_nCount - 1; i >= 0; --i) {
        CMvListItem* item = m_rows[static_cast<size_t>(i)];
        const int top = Pitch() * i + m_nGap;
        RECT rc = {m_nGap, top, m_nGap + R, top + kRowHeight}, hit;
        if (!IntersectRect(&hit, &rc, &visible)) {
            if (item->textPrim != NULL)
                RemovePrims(item);
            continue;
        }
        if (item->textPrim == NULL) {
            make.push_back(i);
            continue;
        }
        if ((item->selected != FALSE) != (item->bar != NULL))
            marks.push_back(i);
        item->textPrim->MoveTo(m_nGap, top);
        if (item->bar != NULL) {
            ::InflateRect(&rc, 2, 2);
            item->bar->SetRect(&rc);
        }
    }
    for (int i : make) {
        CMvListItem* item = m_rows[static_cast<size_t>(i)];
        const int top = Pitch() * i + m_nGap;
        item->textPrim = AddItemText(item->text, item->color, m_nGap, top);
        if (item->selected && barsAllowed) {
            RECT rc = {m_nGap, top, m_nGap + R, top + kRowHeight};
            ::InflateRect(&rc, 2, 2);
            item->bar = CreateSelectionBrush(&rc);
        }
    }
    for (int i : marks) {
        CMvListItem* item = m_rows[static_cast<size_t>(i)];
        if (item->selected && item->bar == NULL && barsAllowed) {
            const int top = Pitch() * i + m_nGap;
            RECT rc = {m_nGap, top, m_nGap + R, top + kRowHeight};
            ::InflateRect(&rc, 2, 2);
            item->bar = CreateSelectionBrush(&rc);
        } else if (!item->selected && item->bar != NULL) {
            m_pLink->Remove(item->bar, TRUE);
            item->bar = NULL;
        }
    }
    ShowFocusCursor();
    m_bDirty = FALSE;
}

void CMvListBox::ShowFocusCursor()
{
    if (m_pFocusCursor == NULL || CDxWindowManager::GetFocus() != this)
        return;
    const CMvListItem* item = GetItem(m_nCurrent);
    if (item == NULL)
        return;
    if (item->bar == NULL && item->textPrim == NULL) {
        CMvBaseWindow::ShowFocusCursor();
        return;
    }
    m_pFocusCursor->AttachToWindow(this, 0);
}

// ---------------------------------------------------------------------------
// Input

void CMvListBox::ClickRow(int row)
{
    if (row != m_nCurrent)
        PlaySoundEffect(kClickSound);
    if (m_dwStyle & kStyleNoSelect)
        UnmarkAll();
    else
        SelectRow(row, TRUE, TRUE);
    m_nAnchor = row;
}

BOOL CMvListBox::OnLButtonDown(UINT flags, const POINT* pt)
{
    const int row = HitTestRow(pt);
    if (row == -1)
        return CMvBaseWindow::OnLButtonDown(flags, pt);
    if ((m_dwStyle & kStyleMulti) && (flags & MK_CONTROL)) {
        if (!IsSelected(row))
            SelectRow(row, FALSE, TRUE);
        else
            SetSel(row, FALSE);
        PlaySoundEffect(kClickSound);
        m_nAnchor = row;
        return TRUE;
    }
    if ((m_dwStyle & kStyleMulti) && (flags & MK_SHIFT) && m_nAnchor != -1) {
        UnmarkAll();
        const int step = row > m_nAnchor ? 1 : -1;
        for (int i = m_nAnchor; i != row; i += step) {
            if (!IsSelected(i))
                SelectRow(i, FALSE, TRUE);
        }
        PlaySoundEffect(kClickSound);
        SelectRow(row, FALSE, TRUE);
        return TRUE;
    }
    ClickRow(row);
    return CMvBaseWindow::OnLButtonDown(flags, pt);
}

BOOL CMvListBox::OnLButtonDblClk(UINT flags, const POINT* pt)
{
    const int row = HitTestRow(pt);
    if (row == -1)
        return CMvBaseWindow::OnLButtonDblClk(flags, pt);
    if (!(m_dwStyle & kStyleNoSelect))
        SelectRow(row, TRUE, TRUE);
    if (HasParentToTell()) {
        PlaySoundEffect(kClickSound);
        m_pParent->PostCommand(m_nId, kDoubleClick, 0);
    }
    return TRUE;
}

BOOL CMvListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (m_nCurrent == -1)
        return FALSE;
    switch (key) {
    case VK_RETURN:
        if (repeat != 1 || (flags & kKeyRepeatBit) || !IsValidIndex(m_nCurrent))
            return FALSE;
        SelectRow(m_nCurrent, TRUE, TRUE);
        if (HasParentToTell()) {
            if (!(m_dwStyle & kStyleQuietEnter))
                PlaySoundEffect(kClickSound);
            m_pParent->PostCommand(m_nId, kEnter, 0);
        }
        return TRUE;
    case VK_LEFT:
    case VK_RIGHT: {
        const int page = std::max(1, static_cast<int>(m_rcWindow.bottom - m_rcWindow.top) / Pitch());
        int target = key == VK_LEFT ? m_nCurrent - page : m_nCurrent + page;
        target = std::max(0, std::min(target, m_nCount - 1));
        if (target == m_nCurrent)
            return FALSE;
        SelectRow(target, TRUE, TRUE);
        EnsureVisible();
        return TRUE;
    }
    case VK_UP:
        SelectRow(m_nCurrent - 1 < 0 ? m_nCount - 1 : m_nCurrent - 1, TRUE, TRUE);
        EnsureVisible();
        return TRUE;
    case VK_DOWN:
        SelectRow(m_nCurrent + 1 >= m_nCount ? 0 : m_nCurrent + 1, TRUE, TRUE);
        EnsureVisible();
        return TRUE;
    default:
        return FALSE;
    }
}
