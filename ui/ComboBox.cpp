#include "platform/pch.h"

#include "ui/ComboBox.h"

#include <algorithm>

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/RestoreManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CMvComboBox, CMvBaseWindow)

namespace
{
const WORD kClickSound = 0x600;
const WORD kCloseSound = 0x601;
const DWORD kBarColor = 0xFF40BBA9;
const DWORD kTextId = 0x80000000;
const DWORD kImageId = 0x40000000;
const int kFocusCursorDx = -24;

int ImageWidth(int image)
{
    SIZE size = {0, 0};
    if (image != -1)
        if (CGraphicManager* gm = GetCurrentGraphicManager())
            gm->GetImageSize(&size, static_cast<DWORD>(image));
    return size.cx;
}

// The row's text and image.
int TextWidth(const CMvComboItem* item)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(item->text, &rc, -1, 0, 0);
    return (rc.right - rc.left) + ImageWidth(item->image);
}

// Half the red channel in all three, alpha kept.
DWORD DisabledColor(DWORD c)
{
    const DWORD half = ((c >> 16) & 0xFF) / 2;
    return (c & 0xFF000000) | (half << 16) | (half << 8) | half;
}
}

CMvComboBox::CMvComboBox()
    : m_nCreatedWidth(0),
      m_nCreatedHeight(0),
      m_nCurrent(-1),
      m_nCount(0),
      m_bDirty(TRUE),
      m_pHoverBar(NULL),
      m_pCurrentItem(NULL),
      m_pItemsLink(NULL),
      m_pBackLink(NULL)
{
}

CMvComboBox::~CMvComboBox()
{
    DestroyWindow();
    FreeItems();
    ReleaseDrawLinks();
}

int CMvComboBox::CalcDropHeight(int n)
{
    return (std::max(0, n - 1) + (n + 1) * 4) * 4;
}

BOOL CMvComboBox::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    m_nCreatedWidth = rect != NULL ? rect->right - rect->left : 0;
    m_nCreatedHeight = rect != NULL ? rect->bottom - rect->top : 0;
    m_nCurrent = -1;
    m_nCount = static_cast<int>(m_items.size());
    m_bDirty = TRUE;
    return CDxWindow::Create(rect, kTopLevel, style, id, parent);
}

BOOL CMvComboBox::HasParentToTell() const
{
    return m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot();
}

// ---------------------------------------------------------------------------
// Items

int CMvComboBox::AddItem(LPCWSTR text, DWORD argb, DWORD data)
{
    CMvComboItem* item = new CMvComboItem{TRUE, data, argb, RECT(), -1, CStringW(text != NULL ? text : L"")};
    m_items.push_back(item);
    m_nCount = static_cast<int>(m_items.size());
    Layout();
    // Once created, rows span the list; the widening measures the text.
    const int width = TextWidth(item) + kWidthPad;
    if (IsCreated() && width > m_nCreatedWidth && width > m_rcWindow.right - m_rcWindow.left) {
        RECT rc;
        GetWindowScreenRect(&rc);
        MoveWindowTo(rc.left, rc.top, width, m_nCreatedHeight);
    }
    UpdateRange();
    m_bDirty = TRUE;
    return m_nCount - 1;
}

BOOL CMvComboBox::EnableItem(int index, BOOL enable)
{
    CMvComboItem* item = GetItem(index);
    if (item == NULL)
        return FALSE;
    item->enabled = enable;
    m_bDirty = TRUE;
    return TRUE;
}

int CMvComboBox::DeleteString(int index)
{
    CMvComboItem* item = GetItem(index);
    if (item == NULL)
        return m_nCount;
    m_items.erase(m_items.begin() + index);
    m_nCount = static_cast<int>(m_items.size());
    if (m_nCurrent == index)
        m_nCurrent = -1;
    // The hovered row goes with its pointer.
    if (m_pCurrentItem == item)
        m_pCurrentItem = NULL;
    delete item;
    Layout();
    UpdateRange();
    m_bDirty = TRUE;
    return m_nCount;
}

void CMvComboBox::FreeItems()
{
    for (CMvComboItem* item : m_items)
        delete item;
    m_items.clear();
    m_nCount = 0;
    m_nCurrent = -1;
    m_pCurrentItem = NULL;
}

void CMvComboBox::Layout()
{
    int top = kPad;
    for (CMvComboItem* item : m_items) {
        int right;
        if (m_pItemsLink != NULL) {
            const RECT& r = m_pItemsLink->GetRect();
            right = (r.right - r.left) - kPad;
        } else {
            right = kPad + TextWidth(item);
        }
        ::SetRect(&item->rect, kPad, top, right, top + kRowHeight);
        top += kRowPitch;
    }
}

void CMvComboBox::UpdateRange()
{
    if (!m_scroll.IsCreated())
        return;
    const int W = m_rcClient.right - m_rcClient.left, H = m_rcClient.bottom - m_rcClient.top;
    const int content = m_items.empty() ? 0 : m_items.back()->rect.bottom + kPad;
    m_scroll.MoveWindowTo(W - kBarWidth, 0, kBarWidth, H);
    m_scroll.SetRange(content, H - 2 * kPad);
    if (m_pItemsLink != NULL)
        m_pItemsLink->SetOffsetXY(0, m_scroll.GetPos());
}

// ---------------------------------------------------------------------------
// Window

void CMvComboBox::OnCreate()
{
    RECT client;
    GetClientScreenRect(&client);
    CMvDrawLink** links[2] = {&m_pItemsLink, &m_pBackLink};
    for (CMvDrawLink** link : links) {
        *link = new CMvDrawLink;
        (*link)->SetRect(&client);
        (*link)->SetOffsetXY(0, 0);
        (*link)->SetStyleVariant(GetStyleVariant());
        CRestoreManager::AddLink(*link);
    }
    SetFocusCursor(GetSideMenuCursor());
    CMvBaseWindow::OnCreate();
    const int W = m_rcClient.right - m_rcClient.left, H = m_rcClient.bottom - m_rcClient.top;
    const RECT rc = {W - kBarWidth, 0, W, H};
    const SScrollRange init = {0, 0, 0, kRowPitch};
    m_scroll.Create(&rc, kScrollId, &init, this);
    m_pHoverBar = new CSelectWordBrush;
    m_pHoverBar->AddRef();
    m_pItemsLink->AddPrimitive(m_pHoverBar, 3);
    const RECT none = {0, 0, 0, 0};
    m_pHoverBar->SetRectColor(&none, kBarColor);
    m_pHoverBar->SetVisible(FALSE);
}

void CMvComboBox::CreateFrameBrush()
{
    CreateFrameBrushStyle(0, 0xFFFFFFFF);
    if (m_pBackLink == NULL)
        return;
    const RECT& r = m_pBackLink->GetRect();
    const RECT rc = {0, 0, r.right - r.left, r.bottom - r.top};
    m_pBackLink->AddWindowBrushRect(5, &rc, 2, 0xFFFFFFFF, 0);
}

void CMvComboBox::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    RECT client;
    GetClientScreenRect(&client);
    if (m_pBackLink != NULL)
        m_pBackLink->SetRect(&client);
    if (m_pItemsLink != NULL) {
        RECT items = client;
        ::InflateRect(&items, -kPad, -kPad);
        items.right -= kBarWidth;
        m_pItemsLink->SetRect(&items);
    }
    Layout();
    UpdateRange();
    m_bDirty = TRUE;
}

void CMvComboBox::OnVScroll(int id)
{
    if (id != kScrollId || m_pItemsLink == NULL)
        return;
    m_pItemsLink->SetOffsetXY(0, m_scroll.GetPos());
    m_bDirty = TRUE;
}

void CMvComboBox::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    CMvDrawLink** links[2] = {&m_pItemsLink, &m_pBackLink};
    for (CMvDrawLink** link : links) {
        if (*link == NULL)
            continue;
        (*link)->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(*link);
        delete *link;
        *link = NULL;
    }
    m_pHoverBar = NULL;
}

void CMvComboBox::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    FreeItems();
}

void CMvComboBox::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pBackLink != NULL)
        m_pBackLink->Draw();
    if (m_pItemsLink != NULL)
        m_pItemsLink->Draw();
}

void CMvComboBox::UpdateShown(DWORD elapsedMs)
{
    CMvBaseWindow::UpdateShown(elapsedMs);
    if (!m_bDirty || m_pItemsLink == NULL)
        return;
    m_pItemsLink->RemoveById(kTextId, TRUE);
    m_pItemsLink->RemoveById(kImageId, TRUE);
    RECT visible;
    m_pItemsLink->GetScreenRect(&visible);
    for (const CMvComboItem* item : m_items) {
        RECT hit;
        if (!IntersectRect(&hit, &item->rect, &visible))
            continue;
        const DWORD color = item->enabled ? item->color : DisabledColor(item->color);
        POINT pos = {item->rect.left, item->rect.top};
        if (item->image != -1) {
            if (CSprite* s = m_pItemsLink->AddSprite(item->image, pos.x, pos.y, 4, color))
                s->SetId(kImageId);
            pos.x += ImageWidth(item->image);
        }
        if (CImageFont* text = m_pItemsLink->AddTextAt(item->text, pos, 5, color, -1))
            text->SetId(kTextId);
    }
    ShowFocusCursor();
    m_bDirty = FALSE;
}

void CMvComboBox::ShowFocusCursor()
{
    if (m_pFocusCursor == NULL || m_pHoverBar == NULL || !m_pHoverBar->IsVisible())
        return;
    const RECT& bar = m_pHoverBar->GetContentRect();
    const int pos = m_scroll.IsCreated() ? m_scroll.GetPos() : 0;
    m_pFocusCursor->PlaceAtPrim(m_pHoverBar, kFocusCursorDx, (bar.bottom - bar.top) / 2 - pos);
    m_pFocusCursor->AttachToWindow(this, 0);
}

// ---------------------------------------------------------------------------
// Input

int CMvComboBox::RowAt(const POINT* clientPt) const
{
    if (m_pItemsLink == NULL)
        return -1;
    POINT p = *clientPt;
    ClientToScreen(&p);
    m_pItemsLink->ScreenToClient(&p);
    m_pItemsLink->ClientToContent(&p);
    for (int i = 0; i < m_nCount; ++i)
        if (PtInRect(&m_items[static_cast<size_t>(i)]->rect, p))
            return i;
    return -1;
}

void CMvComboBox::TrackHover()
{
    POINT pt = CDxWindowManager::GetCursorPoint();
    ScreenToClient(&pt);
    const int row = RowAt(&pt);
    CMvComboItem* item = GetItem(row);
    if (m_pHoverBar != NULL) {
        if (item != NULL) {
            RECT rc = item->rect;
            ::InflateRect(&rc, 2, 2);
            m_pHoverBar->SetRect(&rc);
        }
        m_pHoverBar->SetVisible(item != NULL);
    }
    if (item != m_pCurrentItem) {
        m_pCurrentItem = item;
        m_nCurrent = row;
        if (HasParentToTell())
            m_pParent->PostCommand(m_nId, kHover, item != NULL ? item->data : 0);
    }
    ShowFocusCursor();
}

void CMvComboBox::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    TrackHover();
}

BOOL CMvComboBox::OnLButtonDown(UINT, const POINT* pt)
{
    TrackHover();
    const int row = RowAt(pt);
    if (row == -1) {
        if (!PtInRect(&m_rcClient, *pt))
            Close(0);
        return TRUE;
    }
    const CMvComboItem* item = m_items[static_cast<size_t>(row)];
    if (item->enabled && HasParentToTell()) {
        PlaySoundEffect(kClickSound);
        m_pParent->PostCommand(m_nId, kChosen, item->data);
    }
    return TRUE;
}

BOOL CMvComboBox::OnLButtonUp(UINT, const POINT* pt)
{
    const int row = RowAt(pt);
    CMvComboItem* item = GetItem(row);
    if (item != NULL && item == m_pCurrentItem && item->enabled && HasParentToTell())
        m_pParent->PostCommand(m_nId, kChosen, item->data);
    return TRUE;
}

BOOL CMvComboBox::Close(int)
{
    PlaySoundEffect(kCloseSound);
    if (HasParentToTell())
        m_pParent->PostCommand(m_nId, kClosed, 0);
    return TRUE;
}
