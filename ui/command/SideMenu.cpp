#include "platform/pch.h"

#include "ui/command/SideMenu.h"

#include "data/MessageText.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/ImageFont.h"
#include "ui/SideMenuCursor.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"
#include "ui/command/PopupMenu.h"
#include "ui/command/StyleVariantMap.h"

IMPLEMENT_DYNAMIC(CSideMenu, CMvBaseWindow)

namespace
{
const DWORD kFixedId = 0x80000000;
const DWORD kTextId = 0x40000000;
const int kBackImage = 1145;
const int kBackStyle = 20;
const DWORD kBarColor = 0xFF40BBA9;
const int kBarHeight = 28;
const UINT kTextLayer = 5;

BOOL IsLowered(BYTE kind) { return kind == 2 || kind == 3; }

DWORD KindColor(BYTE kind)
{
    switch (kind) {
    case 1:
        return 0xFFE8CB2C;
    case 2:
        return 0xFFFB4F3D;
    case 3:
        return 0xFF10BEB8;
    default:
        return 0xFFFFFFFF;
    }
}
}

CSideMenu::CSideMenu()
    : m_pBar(NULL),
      m_nHoverIndex(-1),
      m_nFlag(0),
      m_pOwner(NULL),
      m_pHooks(NULL),
      m_bDirty(FALSE),
      m_pBackground(NULL)
{
}

CSideMenu::~CSideMenu() { DeleteEntries(); }

BOOL CSideMenu::Create(const RECT* rect, UINT id, int, CDxWindow* owner, int flag)
{
    m_nHoverIndex = -1;
    m_pBar = NULL;
    m_pOwner = owner;
    m_pHooks = dynamic_cast<ISideMenuOwner*>(owner);
    m_nFlag = flag;
    return CDxWindow::Create(rect, kChild, kStyle, id, owner);
}

RECT* CSideMenu::CalcMenuRect(RECT* out, int textWidth, int count)
{
    const int b = Margin();
    const int w = textWidth + 2 * b, h = kRowPitch * count + 2 * b;
    ::SetRect(out, 0, 0, w > kMinWidth ? w : kMinWidth, h > kMinHeight ? h : kMinHeight);
    return out;
}

RECT* CSideMenu::CalcRectForEntries(RECT* out, const SSideMenuEntry* rows, int count)
{
    int widest = 0;
    BOOL lowered = FALSE;
    for (int i = 0; rows != NULL && i < count; ++i) {
        RECT rc = {0, 0, 0, 0};
        CalcTextRect(GetMessageText(static_cast<UINT>(rows[i].textId)), &rc, -1, 0, 0);
        widest = rc.right - rc.left > widest ? rc.right - rc.left : widest;
        lowered = lowered || IsLowered(rows[i].kind);
    }
    CalcMenuRect(out, widest, count);
    if (lowered)
        out->bottom += kRowPitch;
    return out;
}

RECT* CSideMenu::CalcWindowRectForEntries(RECT* out, const SSideMenuEntry* rows, int count)
{
    CalcRectForEntries(out, rows, count);
    out->right += kSideOffset;
    out->bottom += kTopOffset;
    return out;
}

void CSideMenu::PositionAtCursor(RECT* rect) { CPopupMenu::PositionAtCursor(rect); }

int CSideMenu::RowTop(int index) const
{
    const int b = const_cast<CSideMenu*>(this)->Margin();
    const SNode* node = GetNode(index);
    return b + kTopOffset + kRowPitch * index + (node != NULL && IsLowered(node->entry.kind) ? kRowPitch : 0);
}

// ---------------------------------------------------------------------------
// Entries

int CSideMenu::AddEntry(const SSideMenuEntry* row)
{
    SNode* node = new SNode{*row, 0, NULL};
    if (m_pHooks != NULL && !m_pHooks->HasSideMenu(row->commandId))
        node->state |= kDisabled;
    m_entries.push_back(node);
    m_bDirty = TRUE;
    return GetEntryCount();
}

void CSideMenu::AddEntries(const SSideMenuEntry* rows, int count)
{
    for (int i = 0; rows != NULL && i < count; ++i)
        AddEntry(&rows[i]);
    RenderEntries();
    if (m_nHoverIndex != 0 && GetEntryCount() > 0)
        HoverAndTell(0);
}

void CSideMenu::SetEntries(const SSideMenuEntry* rows, int count, const RECT* rect)
{
    ClearEntries();
    for (int i = 0; rows != NULL && i < count; ++i)
        AddEntry(&rows[i]);
    RenderEntries();
    if (rect != NULL)
        MoveWindow(rect);
    SizeBackground();
    m_nHoverIndex = -1;
    HoverAndTell(GetEntryCount() > 0 ? 0 : -1);
}

void CSideMenu::DeleteEntries()
{
    for (SNode* node : m_entries)
        delete node;
    m_entries.clear();
}

void CSideMenu::ClearEntries()
{
    if (m_pClientLink != NULL)
        m_pClientLink->RemoveById(kTextId, TRUE);
    DeleteEntries();
    m_nHoverIndex = -1;
    m_bDirty = TRUE;
}

void CSideMenu::SetAllEnabled(BOOL enable)
{
    for (SNode* node : m_entries)
        node->state = enable ? (node->state & ~kDisabled) : (node->state | kDisabled);
    m_bDirty = TRUE;
}

void CSideMenu::SetEntryEnabled(int commandId, BOOL enable)
{
    for (SNode* node : m_entries) {
        if (node->entry.commandId != commandId)
            continue;
        const WORD state = enable ? (node->state & ~kDisabled) : (node->state | kDisabled);
        if (state != node->state) {
            node->state = state;
            m_bDirty = TRUE;
        }
        return;
    }
}

SSideMenuEntry* CSideMenu::GetHoverEntry()
{
    return m_nHoverIndex >= 0 && m_nHoverIndex < GetEntryCount() ? &m_entries[m_nHoverIndex]->entry : NULL;
}

int CSideMenu::GetHoverCommand()
{
    const SSideMenuEntry* e = GetHoverEntry();
    return e != NULL ? e->commandId : -1;
}

void CSideMenu::SelectIndex(int index)
{
    if (index >= 0 && index < GetEntryCount())
        HoverAndTell(index);
}

void CSideMenu::SelectLastColoured()
{
    for (int i = GetEntryCount() - 1; i >= 0; --i) {
        if (IsLowered(m_entries[i]->entry.kind)) {
            HoverAndTell(i);
            return;
        }
    }
}

void CSideMenu::HoverAndTell(int index)
{
    if (index == m_nHoverIndex)
        return;
    m_nHoverIndex = index;
    PlaceBar();
    if (m_pHooks != NULL)
        m_pHooks->OnSideMenuHover(GetHoverEntry());
}

// ---------------------------------------------------------------------------
// Drawing

void CSideMenu::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pClientLink == NULL)
        return;
    const BYTE v = GetStyleVariant();
    if (CSprite* back = m_pClientLink->AddSprite(kBackImage, 0, 0, 2, 0xFFFFFFFF))
        back->SetId(kFixedId);
    m_pBackground = AddWindowBrush(m_pClientLink, kBackStyle, kSideOffset, kTopOffset, 0, 0, 3, 0xFFFFFFFF);
    if (m_pBackground != NULL)
        m_pBackground->SetId(kFixedId);
    SizeBackground();
    m_pBar = new CSelectImagePlateFrameBrush;
    m_pBar->AddRef();
    m_pClientLink->AddPrimitive(m_pBar, 4);
    const RECT rc = {0, 0, 0, kBarHeight};
    m_pBar->SetPlate(MapPlateImage(v, 0), &rc, kBarColor);
    m_pBar->SetId(kFixedId);
    m_pBar->SetVisible(FALSE);
    SetFocusCursor(GetSideMenuCursor());
    ShowFocusCursor();
}

void CSideMenu::SizeBackground()
{
    if (m_pBackground == NULL)
        return;
    const int w = m_rcClient.right - m_rcClient.left, h = m_rcClient.bottom - m_rcClient.top;
    m_pBackground->SetRectXYWH(kSideOffset, kTopOffset, w - kSideOffset, h - kTopOffset);
}

void CSideMenu::PlaceBar()
{
    if (m_pBar == NULL)
        return;
    if (m_nHoverIndex < 0 || m_nHoverIndex >= GetEntryCount()) {
        m_pBar->SetVisible(FALSE);
        return;
    }
    const int b = Margin();
    const int width = (m_rcClient.right - m_rcClient.left) + 12 - 2 * b - kSideOffset;
    m_pBar->SetRectXYWH(b + 27, RowTop(m_nHoverIndex) - 6, width, kBarHeight);
    m_pBar->SetVisible(TRUE);
}

void CSideMenu::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    SizeBackground();
    PlaceBar();
    m_bDirty = TRUE;
}

void CSideMenu::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (m_bDirty)
        RenderEntries();
}

void CSideMenu::RenderEntries()
{
    for (int i = 0; i < GetEntryCount(); ++i)
        RenderEntry(m_entries[i], RowTop(i));
    m_bDirty = FALSE;
}

void CSideMenu::RenderEntry(SNode* node, int y)
{
    if (m_pClientLink == NULL || node->entry.textId < 0)
        return;
    const DWORD color = (node->state & (kDisabled | kUnfocused)) ? 0xFF909090 : KindColor(node->entry.kind);
    const int x = Margin() + kSideOffset;
    if (node->text != NULL && node->text->GetColor() == color) {
        node->text->MoveTo(x, y);
        return;
    }
    if (node->text != NULL)
        m_pClientLink->Remove(node->text, TRUE);
    node->text = m_pClientLink->AddText(GetMessageText(static_cast<UINT>(node->entry.textId)), x, y, kTextLayer,
                                        color, -1);
    if (node->text != NULL)
        node->text->SetId(kTextId);
}

void CSideMenu::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    for (SNode* node : m_entries)
        node->text = NULL;
    m_pBar = NULL;
    m_pBackground = NULL;
}

void CSideMenu::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    DeleteEntries();
}

// ---------------------------------------------------------------------------
// Input

int CSideMenu::ItemFromPoint(const POINT* pt) const
{
    if (!PtInRect(&m_rcClient, *pt))
        return -1;
    const int index = pt->y / kRowPitch;
    return index < GetEntryCount() ? index : -1;
}

BOOL CSideMenu::OnMouseMove(UINT, const POINT* pt)
{
    if (!IsEnabled())
        return TRUE;
    const int index = ItemFromPoint(pt);
    if (index != -1)
        HoverAndTell(index);
    return TRUE;
}

BOOL CSideMenu::OnLButtonUp(UINT, const POINT* pt)
{
    if (!IsEnabled())
        return TRUE;
    const int index = ItemFromPoint(pt);
    if (index != -1 && index == m_nHoverIndex) {
        SNode* node = m_entries[index];
        if (!(node->state & (kDisabled | kUnfocused)) && m_pHooks != NULL)
            m_pHooks->OnSideMenuSelect(&node->entry);
    }
    return TRUE;
}

BOOL CSideMenu::OnKeyDown(UINT key, UINT, UINT)
{
    const int count = GetEntryCount();
    switch (key) {
    case VK_RETURN:
        if (SNode* node = m_nHoverIndex >= 0 && m_nHoverIndex < count ? m_entries[m_nHoverIndex] : NULL) {
            if (!(node->state & (kDisabled | kUnfocused)) && m_pHooks != NULL)
                m_pHooks->OnSideMenuSelect(&node->entry);
        }
        return TRUE;
    case VK_UP:
        if (count > 0)
            HoverAndTell(m_nHoverIndex == -1 ? count - 1 : (m_nHoverIndex > 0 ? m_nHoverIndex - 1 : count - 1));
        return TRUE;
    case VK_DOWN:
        if (count > 0)
            HoverAndTell(m_nHoverIndex == -1 ? 0 : (m_nHoverIndex + 1 < count ? m_nHoverIndex + 1 : 0));
        return TRUE;
    case VK_LEFT:
        if (count > 0)
            HoverAndTell(0);
        return TRUE;
    case VK_RIGHT:
        if (count > 0)
            HoverAndTell(count - 1);
        return TRUE;
    default:
        return FALSE;
    }
}

void CSideMenu::OnKillFocus()
{
    CMvBaseWindow::OnKillFocus();
    EnableWindow(FALSE);
    for (SNode* node : m_entries)
        node->state |= kUnfocused;
    if (m_pBar != NULL)
        m_pBar->SetHighlight(FALSE);
    m_bDirty = TRUE;
}

void CSideMenu::OnSetFocus()
{
    CMvBaseWindow::OnSetFocus();
    EnableWindow(TRUE);
    for (SNode* node : m_entries)
        node->state &= ~kUnfocused;
    if (m_pBar != NULL)
        m_pBar->SetHighlight(TRUE);
    PlaceBar();
    m_bDirty = TRUE;
    if (m_pHooks != NULL)
        m_pHooks->OnSideMenuHover(GetHoverEntry());
}

void CSideMenu::ShowFocusCursor()
{
    if (m_pFocusCursor == NULL)
        return;
    m_pFocusCursor->AttachToWindow(this, 0);
    m_pFocusCursor->SetStyleVariant(GetStyleVariant());
}

BOOL CSideMenu::Close(int code)
{
    ShowWindow(1);
    if (m_pOwner != NULL)
        m_pOwner->Close(code);
    return TRUE;
}

void CSideMenu::Notify(UINT id, int code, int param)
{
    if (m_pOwner != NULL)
        m_pOwner->SendCommand(id, static_cast<UINT>(code), static_cast<UINT>(param));
}
