#include "platform/pch.h"

#include "ui/command/ImeCandidatePanel.h"

#include <imm.h>

#include "ui/DrawPrimitive.h"
#include "ui/EditBox.h"
#include "ui/FlatTile.h"
#include "ui/ImageFont.h"
#include "ui/ImeContext.h"
#include "ui/ImeManager.h"
#include "ui/RestoreManager.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"

namespace
{
const int kFrameExtraHeight = 34;   // frame top and the button strip below the rows
const int kListLeft = 24;
const int kListTop = 8;
const int kListWidth = 80;
const int kButtonRowFromBottom = 20;
const int kAboveCaretGap = 20;
const int kPageRepeatFrames = 16;
const int kPositionRight = 84;
const int kRowNumberX = 3;
const DWORD kHighlightColor = 0xFF40BBA9;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kShadow = 0xFF000000;
const int kFrameTopImage = 1070;
const int kFrameMiddleImage = 1071;
const int kFrameBottomImage = 1072;
const int kPreviousImages[2] = {846, 847};
const int kNextImages[2] = {849, 850};
const int kPreviousX = 6;
const int kNextX = 90;

UINT ClampPageSize(DWORD size) { return size < 1 ? 1 : (size > CImeCandidatePanel::kMaxRows ? CImeCandidatePanel::kMaxRows : size); }

BOOL PointIn(const RECT& rc, POINT pt) { return ::PtInRect(&rc, pt); }
}  // namespace

CImeCandidatePanel::CImeCandidatePanel()
    : m_pListLink(NULL), m_pFrameLink(NULL), m_bDirty(TRUE), m_nCount(0), m_nSelection(0), m_nPageStart(0),
      m_nPageSize(1), m_pHighlight(NULL), m_pPosition(NULL), m_nPress(kPressNone), m_nRepeat(0), m_pOwner(NULL)
{
    ::SetRectEmpty(&m_rect);
    for (int i = 0; i < kMaxRows; ++i)
        m_rowTexts[i] = m_rowNumbers[i] = NULL;
    m_previous[0] = m_previous[1] = m_next[0] = m_next[1] = NULL;
}

CImeCandidatePanel::~CImeCandidatePanel() { Destroy(); }

BOOL CImeCandidatePanel::Create(int x, int y, CMvEditBox* owner)
{
    Destroy();
    m_pOwner = owner;
    if (const CANDIDATELIST* list = GetImeManager().GetCandidateData().GetList())
        m_nPageSize = ClampPageSize(list->dwPageSize);

    const int height = (int)m_nPageSize * kRowHeight + kFrameExtraHeight;
    ::SetRect(&m_rect, x, y, x + kWidth, y + height);
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    if (m_rect.bottom > screen.bottom)
        ::OffsetRect(&m_rect, 0, -(height + kAboveCaretGap));
    if (m_rect.right > screen.right)
        ::OffsetRect(&m_rect, screen.right - m_rect.right, 0);
    else if (m_rect.left < screen.left)
        ::OffsetRect(&m_rect, screen.left - m_rect.left, 0);

    // The list column holds exactly one page of rows, so every row of a page
    // can be seen and clicked.
    const RECT listRect = {m_rect.left + kListLeft, m_rect.top + kListTop, m_rect.left + kListLeft + kListWidth,
                           m_rect.top + kListTop + (int)m_nPageSize * kRowHeight};
    m_pFrameLink = new CMvDrawLink;
    m_pFrameLink->SetRect(&m_rect);
    m_pFrameLink->SetOffset(NULL);
    CRestoreManager::AddLink(m_pFrameLink);
    m_pListLink = new CMvDrawLink;
    m_pListLink->SetRect(&listRect);
    m_pListLink->SetOffset(NULL);
    CRestoreManager::AddLink(m_pListLink);

    m_pFrameLink->AddSprite(kFrameTopImage, 0, 0, 0, kWhite)->SetFollowOffset(TRUE);
    CSprite* middle = m_pFrameLink->AddSprite(kFrameMiddleImage, 0, 8, 0, kWhite);
    middle->SetFollowOffset(TRUE);
    RECT middleRect = middle->GetContentRect();
    middle->SetSize(middleRect.right - middleRect.left, height - 36);
    m_pFrameLink->AddSprite(kFrameBottomImage, 0, height - 28, 0, kWhite)->SetFollowOffset(TRUE);

    const RECT highlight = {0, 0, kListWidth, 16};
    CSelectWordBrush* bar = new CSelectWordBrush;
    bar->AddRef();  // the link's reference
    m_pListLink->AddPrimitive(bar, 1);
    bar->SetRectColor(&highlight, kHighlightColor);
    m_pHighlight = bar;
    for (int i = 0; i < kMaxRows; ++i) {
        m_rowTexts[i] = m_pListLink->AddTextShadow(L"/", 0, 0, 2, kWhite, kShadow, -1);
        WCHAR number[8];
        wsprintfW(number, L"%2d", i + 1);
        m_rowNumbers[i] = m_pFrameLink->AddTextShadow(number, 0, 0, 1, kWhite, kShadow, -1);
    }
    m_pPosition = m_pFrameLink->AddTextShadow(L"xx/xx", 0, 0, 1, kWhite, kShadow, -1);
    for (int i = 0; i < 2; ++i) {
        m_previous[i] = m_pFrameLink->AddSprite(kPreviousImages[i], kPreviousX, height - kButtonRowFromBottom, 3, kWhite);
        m_next[i] = m_pFrameLink->AddSprite(kNextImages[i], kNextX, height - kButtonRowFromBottom, 3, kWhite);
        m_previous[i]->SetHitTestable(TRUE);
        m_next[i]->SetHitTestable(TRUE);
    }
    ShowButton(kPressPrevious, FALSE);
    ShowButton(kPressNext, FALSE);
    m_bDirty = TRUE;
    return TRUE;
}

void CImeCandidatePanel::Destroy()
{
    CMvDrawLink* links[2] = {m_pListLink, m_pFrameLink};
    for (CMvDrawLink* link : links) {
        if (link == NULL)
            continue;
        link->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(link);
        delete link;
    }
    m_pListLink = m_pFrameLink = NULL;
    m_pHighlight = NULL;
    m_pPosition = NULL;
    for (int i = 0; i < kMaxRows; ++i)
        m_rowTexts[i] = m_rowNumbers[i] = NULL;
    m_previous[0] = m_previous[1] = m_next[0] = m_next[1] = NULL;
    m_texts.clear();
}

BOOL CImeCandidatePanel::SetCandidates(UINT count, UINT selection, UINT pageStart, UINT pageSize)
{
    BOOL refill = TRUE;
    if (count == m_nCount) {
        refill = count <= pageSize;
    } else {
        m_nCount = count;
        m_texts.assign((size_t)count * kTextChars, 0);
    }
    UINT page = m_nPageStart;
    if (selection != m_nSelection) {
        m_nSelection = selection;
        page = selection / m_nPageSize * m_nPageSize;
    }
    if (pageStart != m_nPageStart) {
        m_nPageStart = pageStart;
        m_bDirty = TRUE;
        return refill;
    }
    if (page != m_nPageStart) {
        m_nPageStart = page;
        if (m_pOwner != NULL)
            m_pOwner->NotifyIme(NI_SETCANDIDATE_PAGESTART, 0, page);
    }
    m_bDirty = TRUE;
    return refill;
}

void CImeCandidatePanel::SetCandidateText(UINT index, LPCWSTR text)
{
    if (index >= m_nCount || m_texts.empty() || text == NULL)
        return;
    WCHAR* entry = &m_texts[(size_t)index * kTextChars];
    lstrcpynW(entry, text, kTextChars);
    m_bDirty = TRUE;
}

const WCHAR* CImeCandidatePanel::GetText(UINT index) const
{
    return index < m_nCount && !m_texts.empty() ? &m_texts[(size_t)index * kTextChars] : NULL;
}

void CImeCandidatePanel::Refresh()
{
    if (!m_bDirty || m_pListLink == NULL)
        return;
    for (int i = 0; i < kMaxRows; ++i) {
        m_rowTexts[i]->SetVisible(FALSE);
        m_rowNumbers[i]->SetVisible(FALSE);
    }
    m_pHighlight->SetVisible(FALSE);
    const UINT end = m_nPageStart + m_nPageSize < m_nCount ? m_nPageStart + m_nPageSize : m_nCount;
    const BOOL korean = GetImeManager().IsKoreanLayout();
    for (UINT r = 0; m_nPageStart + r < end && r < kMaxRows; ++r) {
        const UINT index = m_nPageStart + r;
        const int y = (int)r * kRowHeight;
        m_rowTexts[r]->SetTextShadow(GetText(index), 0, y, kWhite, kShadow, -1);
        m_rowTexts[r]->SetVisible(TRUE);
        m_rowNumbers[r]->MoveTo(kRowNumberX, y + kListTop);
        m_rowNumbers[r]->SetVisible(TRUE);
        // The Korean input method marks the selection itself.
        if (index == m_nSelection && !korean) {
            m_pHighlight->MoveTo(0, y);
            m_pHighlight->SetVisible(TRUE);
        }
    }
    WCHAR position[32];
    wsprintfW(position, L"%u/%u", m_nSelection + 1, m_nCount);
    const int height = m_rect.bottom - m_rect.top;
    m_pPosition->SetTextShadow(position, 0, height - kButtonRowFromBottom, kWhite, kShadow, -1);
    m_pPosition->MoveTo(kPositionRight - m_pPosition->GetWidth(), height - kButtonRowFromBottom);
    m_bDirty = FALSE;
}

void CImeCandidatePanel::Draw()
{
    if (m_pFrameLink != NULL)
        m_pFrameLink->Draw();
    if (m_pListLink != NULL)
        m_pListLink->Draw();
}

int CImeCandidatePanel::HitRow(POINT screenPt) const
{
    if (m_pListLink == NULL || !PointIn(m_pListLink->GetRect(), screenPt))
        return -1;
    const UINT row = (UINT)(screenPt.y - m_pListLink->GetRect().top) / kRowHeight;
    const UINT index = m_nPageStart + row;
    return row < m_nPageSize && index < m_nCount ? (int)index : -1;
}

int CImeCandidatePanel::HitButton(POINT screenPt) const
{
    if (m_pFrameLink == NULL)
        return -1;
    CDrawPrimitive* hit = m_pFrameLink->HitTestScreen(&screenPt);
    if (hit == NULL)
        return -1;
    if (hit == m_previous[0] || hit == m_previous[1])
        return kPressPrevious;
    if (hit == m_next[0] || hit == m_next[1])
        return kPressNext;
    return -1;
}

void CImeCandidatePanel::ShowButton(int button, BOOL pressed)
{
    CSprite** sprites = button == kPressPrevious ? m_previous : m_next;
    if (sprites[0] == NULL)
        return;
    sprites[0]->SetVisible(!pressed);
    sprites[1]->SetVisible(pressed);
}

void CImeCandidatePanel::Select(UINT index)
{
    if (m_pOwner != NULL)
        m_pOwner->NotifyIme(NI_SELECTCANDIDATESTR, 0, index);
}

void CImeCandidatePanel::OnLButtonDown(POINT screenPt)
{
    const int row = HitRow(screenPt);
    if (row >= 0 && (UINT)row != m_nSelection && m_pOwner != NULL) {
        m_nPress = kPressList;
        Select((UINT)row);
        return;
    }
    if (m_nCount <= m_nPageSize)
        return;
    const int button = HitButton(screenPt);
    if (button < 0)
        return;
    ShowButton(button, TRUE);
    m_nPress = (UINT)button;
    m_nRepeat = 0;
    ChangePage(button == kPressPrevious ? -1 : 1);
}

void CImeCandidatePanel::UpdatePress(POINT cursor)
{
    if (m_nPress == kPressNone)
        return;
    if (m_nPress == kPressList) {
        const int row = HitRow(cursor);
        if (row >= 0 && (UINT)row != m_nSelection && m_pOwner != NULL)
            Select((UINT)row);
        return;
    }
    ++m_nRepeat;
    const int button = (int)m_nPress;
    if (HitButton(cursor) != button) {
        ShowButton(button, FALSE);
        return;
    }
    ShowButton(button, TRUE);
    if (m_nRepeat % kPageRepeatFrames == 0)
        ChangePage(button == kPressPrevious ? -1 : 1);
}

void CImeCandidatePanel::OnLButtonUp()
{
    if (m_nPress == kPressPrevious || m_nPress == kPressNext) {
        ShowButton(kPressPrevious, FALSE);
        ShowButton(kPressNext, FALSE);
        m_nPress = kPressNone;
    } else if (m_nPress == kPressList) {
        m_nPress = kPressNone;
        if (m_pOwner != NULL)
            m_pOwner->NotifyIme(NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    }
}

void CImeCandidatePanel::ChangePage(int delta)
{
    if (m_pOwner == NULL || m_nPageSize == 0)
        return;
    const int pages = (int)((m_nCount + m_nPageSize - 1) / m_nPageSize);
    if (pages <= 1)
        return;
    int page = (int)(m_nSelection / m_nPageSize) + delta;
    if (page < 0)
        page = pages - 1;
    else if (page >= pages)
        page = 0;
    const UINT first = (UINT)page * m_nPageSize;
    UINT last = first + m_nPageSize - 1;
    if (last >= m_nCount)
        last = m_nCount - 1;
    UINT selection = first + m_nSelection % m_nPageSize;
    if (selection > last)
        selection = last;
    Select(selection);
}

// ---------------------------------------------------------------------------

void DrawImeCandidatePanel()
{
    if (CImeCandidatePanel* panel = CMvEditBox::GetCandidatePanel())
        panel->Draw();
}
