#include "platform/pch.h"

#include "ui/command/PopupMenu.h"

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/SideMenuCursor.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"
#include "world/services/AppServices.h"

IMPLEMENT_DYNAMIC(CPopupMenu, CMvBaseWindow)

namespace
{
const SDxFrame kMenuFrame = {0, CPopupMenu::kBorder, CPopupMenu::kBorder, 0, 0};
const int kRowPitch = CPopupMenu::kRowHeight + CPopupMenu::kRowSpacing;
const int kCheckImage = 448;
const DWORD kHighlightColor = 0xFF40BBA9;
const DWORD kNoticeColor = 0xFF80AAFF;
const int kFirstNoticeValue = 323;
const int kSecondNoticeValue = 370;
const UINT kRowLayer = 3;
const WORD kChooseSound = 1536;
const WORD kCloseSound = 1537;
const int kFocusCursorDx = -24;

SIZE ImageSize(int image)
{
    SIZE size = {0, 0};
    if (CGraphicManager* gm = GetCurrentGraphicManager())
        gm->GetImageSize(&size, static_cast<DWORD>(image));
    return size;
}
}

CMenuItem* CMenuItemList::FindByValue(int value) const
{
    for (CMenuItem* item : *this)
        if (item->value == value)
            return item;
    return NULL;
}

void CMenuItemList::MarkAll(BOOL dirty)
{
    for (CMenuItem* item : *this)
        item->SetDirty(dirty);
}

const SMenuItemEntry* FindMenuEntry(const CMenuItemEntryList& list, int value)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const SMenuItemEntry& e = list.GetNext(pos);
        if (e.value == value)
            return &e;
    }
    return NULL;
}

CPopupMenu::CPopupMenu()
    : m_pHighlight(NULL),
      m_nHoverIndex(-1),
      m_bCheckColumn(FALSE),
      m_textColor(0xFFFFFFFF),
      m_disabledColor(0xFFA0A0A0),
      m_nRowSpacing(kRowSpacing)
{
}

CPopupMenu::~CPopupMenu() { DeleteItems(); }

const SDxFrame* CPopupMenu::GetFrame() { return &kMenuFrame; }

// ---------------------------------------------------------------------------
// Sizing

RECT* CPopupMenu::CalcMenuRect(RECT* out, int textWidth, int count, BOOL checkColumn)
{
    const int gaps = count - 1 > 0 ? count - 1 : 0;
    ::SetRect(out, 0, 0, textWidth + 2 * kBorder + 8, gaps * m_nRowSpacing + count * kRowHeight + 2 * kBorder);
    if (checkColumn)
        out->right += kCheckColumn;
    return out;
}

int CPopupMenu::MeasureRow(LPCWSTR text, int image)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(text, &rc, -1, 0, 0);
    int width = rc.right - rc.left;
    if (image != -1)
        width += ImageSize(image).cx;
    return width;
}

RECT* CPopupMenu::CalcRectForItems(RECT* out, const SMenuItemDef* defs, int count)
{
    int widest = 0;
    BOOL check = FALSE;
    for (int i = 0; defs != NULL && i < count; ++i) {
        if (defs[i].kind != 0)
            check = TRUE;
        if (defs[i].text == NULL)
            continue;
        const int w = MeasureRow(defs[i].text, defs[i].image);
        widest = w > widest ? w : widest;
    }
    return CalcMenuRect(out, widest, count > 0 ? count : 0, check);
}

RECT* CPopupMenu::CalcRectForList(RECT* out, const CMenuItemEntryList& list)
{
    int widest = 0;
    BOOL check = FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const SMenuItemEntry& e = list.GetNext(pos);
        if (e.kind != 0)
            check = TRUE;
        const int w = MeasureRow(e.text, e.image);
        widest = w > widest ? w : widest;
    }
    return CalcMenuRect(out, widest, static_cast<int>(list.GetCount()), check);
}

void CPopupMenu::PositionAtCursor(RECT* rect)
{
    const POINT pt = CDxWindowManager::GetCursorPoint();
    ::OffsetRect(rect, pt.x, pt.y);
    ClampRectToScreen(rect);
}

// ---------------------------------------------------------------------------
// Creation and items

BOOL CPopupMenu::Create(const RECT* rect, UINT id, CDxWindow* parent)
{
    return CreateWithStyle(rect, kStyle, id, parent);
}

BOOL CPopupMenu::CreateWithStyle(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    m_nHoverIndex = -1;
    m_bCheckColumn = FALSE;
    m_pHighlight = NULL;
    return CDxWindow::Create(rect, kTopLevel, style, id, parent);
}

int CPopupMenu::AddItem(int image, LPCWSTR text, int value, WORD kind)
{
    CMenuItem* item = new CMenuItem{image, value, kind, CMenuItem::kDirty, NULL, NULL, NULL,
                                    CStringW(text != NULL ? text : L"")};
    if ((kind == CMenuItem::kChecked || kind == CMenuItem::kToggle) && !m_bCheckColumn) {
        m_bCheckColumn = TRUE;
        m_items.MarkAll(TRUE);
    }
    m_items.push_back(item);
    return GetItemCount();
}

int CPopupMenu::AddItems(const SMenuItemDef* defs, int count)
{
    for (int i = 0; defs != NULL && i < count; ++i)
        AddItem(defs[i].image, defs[i].text, defs[i].value, defs[i].kind);
    return GetItemCount();
}

int CPopupMenu::AddItemsFromList(const CMenuItemEntryList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const SMenuItemEntry& e = list.GetNext(pos);
        AddItem(e.image, e.text, e.value, e.kind);
    }
    return GetItemCount();
}

void CPopupMenu::SelectIndex(int index)
{
    if (index >= 0 && index < GetItemCount())
        HoverAndNotify(index);
}

void CPopupMenu::SetItemCheck(int value, BOOL check)
{
    if (CMenuItem* item = m_items.FindByValue(value)) {
        item->SetChecked(check);
        item->SetDirty(TRUE);
    }
}

void CPopupMenu::SetItemEnabled(int value, BOOL enable)
{
    if (CMenuItem* item = m_items.FindByValue(value)) {
        item->SetEnabled(enable);
        item->SetDirty(TRUE);
    }
}

BOOL CPopupMenu::IsItemChecked(int value) const
{
    const CMenuItem* item = m_items.FindByValue(value);
    return item != NULL && item->IsChecked();
}

BOOL CPopupMenu::GetItemText(CStringW& out, int value) const
{
    out.Empty();
    const CMenuItem* item = m_items.FindByValue(value);
    if (item == NULL)
        return FALSE;
    out = item->text;
    return TRUE;
}

void CPopupMenu::SetColors(DWORD textColor, DWORD disabledColor)
{
    m_textColor = textColor;
    m_disabledColor = disabledColor;
    m_items.MarkAll(TRUE);
}

CMenuItem* CPopupMenu::GetHoverItem() const { return GetItem(m_nHoverIndex); }

int CPopupMenu::GetHoverValue() const
{
    const CMenuItem* item = GetHoverItem();
    return item != NULL ? item->value : -1;
}

void CPopupMenu::DeleteItems()
{
    for (CMenuItem* item : m_items)
        delete item;
    m_items.clear();
}

// ---------------------------------------------------------------------------
// Window

void CPopupMenu::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pClientLink != NULL) {
        CSelectWordBrush* bar = new CSelectWordBrush;
        bar->AddRef();
        m_pClientLink->AddPrimitive(bar, 2);
        const RECT rc = {0, 0, m_rcClient.right - m_rcClient.left, kRowHeight};
        bar->SetRectColor(&rc, kHighlightColor);
        bar->SetVisible(FALSE);
        m_pHighlight = bar;
    }
    m_nHoverIndex = -1;
    SetFocusCursor(GetSideMenuCursor());
}

void CPopupMenu::CreateFrameBrush() { CreateFrameBrushStyle(5, 0xFFFFFFFF); }

void CPopupMenu::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    DeleteItems();
}

void CPopupMenu::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    m_items.MarkAll(TRUE);
}

void CPopupMenu::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    for (CMenuItem* item : m_items) {
        item->icon = NULL;
        item->check = NULL;
        item->label = NULL;
        item->SetDirty(TRUE);
    }
    m_pHighlight = NULL;
}

void CPopupMenu::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    int y = 0;
    for (CMenuItem* item : m_items) {
        if (item->state & CMenuItem::kDirty) {
            RenderItem(item, y);
            item->SetDirty(FALSE);
        }
        y += kRowPitch;
    }
}

void CPopupMenu::RenderItem(CMenuItem* item, int y)
{
    if (m_pClientLink == NULL)
        return;
    int x = m_bCheckColumn ? 20 : 4;
    DWORD color = item->IsDisabled() ? m_disabledColor : m_textColor;
    if ((item->value == kFirstNoticeValue && GetAppNoticeFlag(0)) ||
        (item->value == kSecondNoticeValue && GetAppNoticeFlag(1)))
        color = kNoticeColor;

    if (item->IsChecked()) {
        if (item->check == NULL)
            item->check = m_pClientLink->AddSprite(kCheckImage, 4, y, kRowLayer, color);
        else {
            item->check->MoveTo(4, y);
            item->check->SetColor(color);
        }
    } else if (item->check != NULL) {
        m_pClientLink->Remove(item->check, TRUE);
        item->check = NULL;
    }

    if (item->image != -1) {
        // Icons shorter than a row sit centred on it, new or moved.
        const SIZE size = ImageSize(item->image);
        const int iconY = y + (kRowHeight - size.cy) / 2;
        if (item->icon == NULL)
            item->icon = m_pClientLink->AddSprite(item->image, x, iconY, kRowLayer, color);
        else {
            item->icon->MoveTo(x, iconY);
            item->icon->SetColor(color);
        }
        x += size.cx;
    }

    if (item->label != NULL && item->label->GetColor() == color) {
        item->label->MoveTo(x, y);
        return;
    }
    if (item->label != NULL)
        m_pClientLink->Remove(item->label, TRUE);
    item->label = m_pClientLink->AddText(item->text, x, y, kRowLayer, color, -1);
}

int CPopupMenu::ItemFromPoint(const POINT* pt) const
{
    if (!PtInRect(&m_rcClient, *pt))
        return -1;
    const int index = pt->y / kRowPitch;
    return index < GetItemCount() ? index : -1;
}

BOOL CPopupMenu::SetHoverIndex(int index)
{
    if (index == m_nHoverIndex)
        return FALSE;
    m_nHoverIndex = index;
    if (m_pHighlight != NULL) {
        m_pHighlight->SetVisible(index != -1);
        m_pHighlight->MoveTo(0, index * kRowPitch);
    }
    ShowFocusCursor();
    return TRUE;
}

void CPopupMenu::HoverAndNotify(int index)
{
    if (SetHoverIndex(index))
        Notify(m_nId, kHoverChanged, GetHoverValue());
}

void CPopupMenu::Notify(UINT id, int code, int param)
{
    if (m_pParent != NULL && m_pParent != CDxWindowManager::GetDesktopRoot())
        m_pParent->SendCommand(id, static_cast<UINT>(code), static_cast<UINT>(param));
}

void CPopupMenu::Choose()
{
    CMenuItem* item = GetHoverItem();
    if (item == NULL || item->IsDisabled())
        return;
    PlaySoundEffect(kChooseSound);
    if (item->kind == CMenuItem::kToggle) {
        item->SetChecked(!item->IsChecked());
        item->SetDirty(TRUE);
        Notify(m_nId, kToggled, item->value);
        return;
    }
    Notify(m_nId, kChosen, item->value);
    ShowWindow(1);
    Notify(m_nId, kHidden, 0);
}

BOOL CPopupMenu::Close(int)
{
    PlaySoundEffect(kCloseSound);
    Notify(m_nId, kClosed, 0);
    ShowWindow(1);
    Notify(m_nId, kHidden, 0);
    return TRUE;
}

BOOL CPopupMenu::OnLButtonDown(UINT, const POINT* pt)
{
    RECT whole = m_rcClient;
    ::InflateRect(&whole, kBorder, kBorder);
    if (!PtInRect(&whole, *pt))
        Close(FALSE);
    return TRUE;
}

BOOL CPopupMenu::OnMouseMove(UINT, const POINT* pt)
{
    const int index = ItemFromPoint(pt);
    if (index != -1)
        HoverAndNotify(index);
    return TRUE;
}

BOOL CPopupMenu::OnLButtonUp(UINT, const POINT* pt)
{
    if (PtInRect(&m_rcClient, *pt) && m_nHoverIndex != -1 && ItemFromPoint(pt) == m_nHoverIndex)
        Choose();
    return TRUE;
}

BOOL CPopupMenu::OnKeyDown(UINT key, UINT, UINT)
{
    const int count = GetItemCount();
    switch (key) {
    case VK_RETURN:
        Choose();
        return TRUE;
    case VK_UP:
        if (count == 0)
            return TRUE;
        if (m_nHoverIndex == -1)
            HoverAndNotify(count - 1);
        else if (count > 1)
            HoverAndNotify(m_nHoverIndex > 0 ? m_nHoverIndex - 1 : count - 1);
        return TRUE;
    case VK_DOWN:
        if (count == 0)
            return TRUE;
        if (m_nHoverIndex == -1)
            HoverAndNotify(0);
        else if (count > 1)
            HoverAndNotify(m_nHoverIndex + 1 < count ? m_nHoverIndex + 1 : 0);
        return TRUE;
    case VK_LEFT:
        if (count > 0)
            HoverAndNotify(0);
        return TRUE;
    case VK_RIGHT:
        if (count > 0)
            HoverAndNotify(count - 1);
        return TRUE;
    default:
        return FALSE;
    }
}

void CPopupMenu::OnDisplayChange() { Close(FALSE); }

BOOL CPopupMenu::OnHighlight()
{
    if (m_pHighlight != NULL)
        m_pHighlight->SetHighlight(TRUE);
    return CMvBaseWindow::OnHighlight();
}

BOOL CPopupMenu::OnUnhighlight()
{
    if (m_pHighlight != NULL)
        m_pHighlight->SetHighlight(FALSE);
    return CMvBaseWindow::OnUnhighlight();
}

void CPopupMenu::ShowFocusCursor()
{
    if (m_pFocusCursor != NULL && m_pHighlight != NULL && m_pHighlight->IsVisible()) {
        const RECT& bar = m_pHighlight->GetContentRect();
        m_pFocusCursor->PlaceAtPrim(m_pHighlight, kFocusCursorDx, (bar.bottom - bar.top) / 2);
        m_pFocusCursor->AttachToWindow(this, 0);
        return;
    }
    CMvBaseWindow::ShowFocusCursor();
}
