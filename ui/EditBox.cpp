#include "platform/pch.h"

#include "ui/EditBox.h"

#include <imm.h>

#include <algorithm>
#include <cmath>

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/ImageFont.h"
#include "ui/ImeManager.h"
#include "ui/RestoreManager.h"
#include "ui/ScrollBar.h"
#include "ui/SideMenuCursor.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "ui/command/ImeCandidatePanel.h"

IMPLEMENT_DYNAMIC(CMvEditBox, CMvBaseWindow)

namespace
{
const int kMargin = 4;
const int kLineSpacing = 4;
const int kScrollWidth = 16;
const int kVisibleSlack = 16;  // pixels kept visible beside the caret
const int kBlinkPeriod = 32;
const int kCaretWidth = 4;
const DWORD kCaretColor = 0xFFE0E080;
const UINT kCaretLayer = 3;
const UINT kTextLayer = 4;
const UINT kCompLayer = 6;
const DWORD kPlainTextColor = 0xFFFFFFFF;
const DWORD kSelectedBackColor = 0xA0A0A040;
const WORD kAttrSelected = 0x8000;
const WORD kAttrClause = 0x4000;
const WORD kSoundClick = 0x600;
const WCHAR kEllipsis = 0x2026;
const int kCandidateWholeChars = 5;
const int kCandidateShortChars = 4;
const DWORD kClauseTextColors[6] = {0xFF80FFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF80FFFF, 0xFFFF8080, 0xFFFF8080};
const DWORD kClauseBackColors[6] = {0xFF32508C, 0xFF32508C, 0xFF404040, 0xFF508C32, 0xFF2020C4, 0xFF2020C4};
const BYTE kAttrTargetConverted = 1;
const BYTE kAttrTargetNotConverted = 3;

CImeCandidatePanel* g_pCandidatePanel = NULL;

DWORD TextColor(WORD attr)
{
    if (attr & kAttrClause && !(attr & kAttrSelected))
        return kClauseTextColors[(attr - kAttrClause) % 6];
    return kPlainTextColor;
}

// 0: no background.
DWORD BackColor(WORD attr)
{
    if (attr & kAttrSelected)
        return kSelectedBackColor;
    if (attr & kAttrClause)
        return kClauseBackColors[(attr - kAttrClause) % 6];
    return 0;
}

BOOL IsKeyHeld(int vk)
{
    // Modifiers count only while the program has the keyboard.
    return ::GetFocus() != NULL && (::GetKeyState(vk) & 0x8000) != 0;
}

BOOL IsNumericChar(WCHAR ch, BOOL atStart) { return (ch >= L'0' && ch <= L'9') || (ch == L'-' && atStart); }

std::list<CEditUCS2>::iterator At(std::list<CEditUCS2>& chars, int index)
{
    std::list<CEditUCS2>::iterator it = chars.begin();
    std::advance(it, std::min<int>(index, (int)chars.size()));
    return it;
}

// The clipboard needs an owner window; the module keeps a message-only one.
HWND ClipboardOwner()
{
    static HWND owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    return owner;
}

HGLOBAL CopyToGlobal(const void* data, size_t bytes)
{
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == NULL)
        return NULL;
    void* p = ::GlobalLock(memory);
    if (p == NULL) {
        ::GlobalFree(memory);
        return NULL;
    }
    memcpy(p, data, bytes);
    ::GlobalUnlock(memory);
    return memory;
}
}  // namespace

CMvEditBox::CMvEditBox(int maxLength)
    : m_pEditLink(NULL), m_nMargin(kMargin), m_nLineSpacing(kLineSpacing), m_nMaxLength(maxLength), m_nCaret(0),
      m_nAnchor(0), m_nCompCaret(-1), m_nCompLength(0), m_dwFlags(0), m_nBlink(0), m_pScroll(NULL),
      m_pCaretTile(NULL)
{
    m_ptCandidate.x = m_ptCandidate.y = 0;
}

CMvEditBox::~CMvEditBox()
{
    if (GetImeContext().GetReceiver() == this)
        GetImeContext().SetReceiver(NULL);
    CloseCandidateWindow();
    DestroyWindow();
    delete m_pScroll;
}

BOOL CMvEditBox::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

CImeCandidatePanel* CMvEditBox::GetCandidatePanel() { return g_pCandidatePanel; }

BOOL CMvEditBox::IsReceiver() const { return GetImeContext().GetReceiver() == this; }

// ---------------------------------------------------------------------------
// Text and layout.

void CMvEditBox::GetTextArea(RECT* out) const
{
    GetClientScreenRect(out);
    if (IsMultiLine())
        out->right -= kScrollWidth;
    ::InflateRect(out, -m_nMargin, -m_nMargin);
}

BOOL CMvEditBox::FitsAfter(const RECT& rc) const
{
    RECT area;
    GetTextArea(&area);
    return area.right - area.left >= rc.right + kVisibleSlack;
}

POINT CMvEditBox::GetCaretPoint(int index) const
{
    POINT pt = {0, 0};
    if (index <= 0 || m_text.empty())
        return pt;
    index = std::min<int>(index, (int)m_text.size());
    std::list<CEditUCS2>::const_iterator it = m_text.begin();
    std::advance(it, index - 1);
    const CEditUCS2& c = *it;
    pt.x = c.rect.right;
    pt.y = c.rect.top;
    if (IsMultiLine() && (c.ch == L'\n' || !FitsAfter(c.rect))) {
        pt.x = 0;
        pt.y = c.rect.bottom + m_nLineSpacing;
    }
    return pt;
}

void CMvEditBox::LayoutChars(std::list<CEditUCS2>& chars, int start)
{
    POINT pt = GetCaretPoint(start);
    const BOOL multi = IsMultiLine();
    for (CEditUCS2& c : chars) {
        const SIZE size = GetTextRenderer().GetGlyphSize(c.ch);
        ::SetRect(&c.rect, pt.x, pt.y, pt.x + size.cx, pt.y + kLineHeight);
        pt.x = c.rect.right;
        if (multi && (c.ch == L'\n' || !FitsAfter(c.rect))) {
            pt.x = 0;
            pt.y = c.rect.bottom + m_nLineSpacing;
        }
    }
}

void CMvEditBox::BuildRows(const std::list<CEditUCS2>& chars, std::vector<CImeEditGridRow>* rows) const
{
    rows->clear();
    int index = 0;
    for (const CEditUCS2& c : chars) {
        if (rows->empty() || rows->back().front().rect.top != c.rect.top)
            rows->push_back(CImeEditGridRow());
        CEditCheck cell;
        static_cast<CEditUCS2&>(cell) = c;
        cell.index = index++;
        rows->back().push_back(cell);
    }
    CEditCheck end;
    memset(&end, 0, sizeof(end));
    end.index = (int)chars.size();
    if (chars.empty()) {
        ::SetRect(&end.rect, 0, 0, 0, kLineHeight);
        rows->push_back(CImeEditGridRow(1, end));
        return;
    }
    const CEditUCS2& last = chars.back();
    if (last.ch == L'\n') {
        const int pitch = kLineHeight + m_nLineSpacing;
        ::SetRect(&end.rect, 0, last.rect.top + pitch, last.rect.right - last.rect.left, last.rect.bottom + pitch);
        rows->push_back(CImeEditGridRow(1, end));
        return;
    }
    ::SetRect(&end.rect, last.rect.right, last.rect.top, last.rect.right + (last.rect.right - last.rect.left),
              last.rect.bottom);
    rows->back().push_back(end);
}

int CMvEditBox::HitTest(POINT pt)
{
    std::vector<CImeEditGridRow> rows;
    BuildRows(m_text, &rows);
    for (const CImeEditGridRow& row : rows) {
        const RECT& first = row.front().rect;
        if (pt.y < first.top || pt.y > first.bottom)
            continue;
        for (const CEditCheck& cell : row)
            if (cell.rect.right > pt.x)
                return cell.index;
        return row.back().index;
    }
    return -1;
}

void CMvEditBox::EnsureVisible(POINT p)
{
    if (m_pEditLink == NULL)
        return;
    const RECT& link = m_pEditLink->GetRect();
    const POINT offset = m_pEditLink->GetOffset();
    RECT view = {offset.x, offset.y, offset.x + (link.right - link.left), offset.y + (link.bottom - link.top)};
    const int viewHeight = view.bottom - view.top;

    int contentBottom = p.y + kLineHeight;
    const std::list<CEditUCS2>* lists[] = {&m_text, &m_composition};
    for (const std::list<CEditUCS2>* chars : lists) {
        if (chars->empty())
            continue;
        const CEditUCS2& last = chars->back();
        contentBottom = std::max<int>(contentBottom, last.rect.bottom + (last.ch == L'\n' ? kLineHeight : 0));
    }

    POINT next = offset;
    if (!IsMultiLine()) {
        if (p.x - kVisibleSlack < view.left)
            next.x = std::max<int>(0, p.x - kVisibleSlack);
        else if (p.x + kVisibleSlack > view.right)
            next.x += p.x + kVisibleSlack - view.right;
    } else {
        if (p.y < view.top)
            next.y = p.y;
        else if (p.y + kLineHeight > view.bottom)
            next.y += p.y + kLineHeight - view.bottom;
        else if (view.bottom > contentBottom && view.top > 0)
            next.y = std::max<int>(0, view.top - (view.bottom - contentBottom));
    }
    if (next.x != offset.x || next.y != offset.y) {
        m_pEditLink->SetOffset(&next);
        m_dwFlags |= kFlagTextDirty | kFlagCompDirty;
    }
    if (m_pScroll != NULL && m_pScroll->IsCreated()) {
        m_pScroll->SetRange(std::max(contentBottom, viewHeight), viewHeight);
        m_pScroll->SetPos(m_pEditLink->GetOffset().y);
    }
}

void CMvEditBox::Notify(UINT code)
{
    if (m_pParent != NULL)
        m_pParent->PostCommand(m_nId, code, 0);
}

void CMvEditBox::SetCaret(int index, BOOL extend)
{
    const int limit = std::min<int>((int)m_text.size(), m_nMaxLength);
    index = std::max(0, std::min(index, limit));
    const int oldCaret = m_nCaret;
    const int oldAnchor = m_nAnchor;
    m_nCaret = index;
    if (!extend)
        m_nAnchor = index;
    if (m_nCaret != oldCaret || m_nAnchor != oldAnchor) {
        const int from = std::min(m_nCaret, m_nAnchor);
        const int to = std::max(m_nCaret, m_nAnchor);
        int i = 0;
        for (CEditUCS2& c : m_text) {
            c.textAttr = c.backAttr = (i >= from && i < to) ? kAttrSelected : 0;
            ++i;
        }
        m_dwFlags |= kFlagTextDirty;
    }
    const POINT pt = GetCaretPoint(m_nCaret);
    if (m_nCaret != oldCaret && m_pCaretTile != NULL) {
        const RECT rc = {pt.x, pt.y, pt.x + kCaretWidth, pt.y + kLineHeight};
        m_pCaretTile->SetRect(&rc);
    }
    m_nBlink = 0;
    EnsureVisible(pt);
}

void CMvEditBox::ClearText()
{
    if (!m_text.empty() || !m_composition.empty()) {
        m_text.clear();
        m_nCaret = m_nAnchor = 0;
        m_dwFlags |= kFlagTextDirty | kFlagCompDirty;
        m_composition.clear();
        m_nCompCaret = -1;
        m_nCompLength = 0;
        if (g_pCandidatePanel != NULL && IsReceiver())
            NotifyIme(NI_CLOSECANDIDATE, 0, 0);
    }
    if (m_pCaretTile != NULL) {
        const RECT rc = {0, 0, kCaretWidth, kLineHeight};
        m_pCaretTile->SetRect(&rc);
    }
}

BOOL CMvEditBox::InsertText(LPCWSTR text, int count)
{
    // The numeric filter, and never more characters than the box can keep:
    // a huge text costs no more than a full box.
    std::vector<WCHAR> kept;
    const BOOL numeric = (GetStyle() & kStyleNumeric) != 0;
    for (int i = 0; text != NULL && i < count && (int)kept.size() < m_nMaxLength; ++i) {
        if (!numeric || IsNumericChar(text[i], m_nCaret == 0))
            kept.push_back(text[i]);
    }
    if (kept.empty()) {
        EnsureVisible(GetCaretPoint(m_nCaret));
        return TRUE;
    }
    const int from = std::min(m_nCaret, m_nAnchor);
    DeleteRange(from, std::max(m_nCaret, m_nAnchor));
    std::list<CEditUCS2>::iterator where = At(m_text, from);
    for (WCHAR ch : kept) {
        CEditUCS2 c;
        memset(&c, 0, sizeof(c));
        c.ch = ch;
        m_text.insert(where, c);
    }
    while ((int)m_text.size() > m_nMaxLength)
        m_text.pop_back();
    LayoutText();
    Notify(kNotifyChanged);
    m_dwFlags |= kFlagTextDirty;
    m_nCaret = m_nAnchor = std::min<int>(from, (int)m_text.size());
    SetCaret(from + (int)kept.size(), FALSE);
    m_nBlink = 0;
    return TRUE;
}

void CMvEditBox::DeleteRange(int from, int to)
{
    if (to <= from)
        return;
    m_text.erase(At(m_text, from), At(m_text, to));
}

BOOL CMvEditBox::DeleteSelection()
{
    if (!HasSelection())
        return FALSE;
    const int from = std::min(m_nCaret, m_nAnchor);
    DeleteRange(from, std::max(m_nCaret, m_nAnchor));
    m_nCaret = m_nAnchor = -1;  // forces the attributes to be rebuilt
    LayoutText();
    SetCaret(from, FALSE);
    return TRUE;
}

void CMvEditBox::DeleteKey(BOOL backward)
{
    const size_t before = m_text.size();
    if (!DeleteSelection()) {
        if (backward && m_nCaret > 0) {
            const int at = m_nCaret - 1;
            DeleteRange(at, at + 1);
            LayoutText();
            SetCaret(at, FALSE);
        } else if (!backward && m_nCaret < (int)m_text.size()) {
            DeleteRange(m_nCaret, m_nCaret + 1);
            LayoutText();
        }
    }
    m_dwFlags |= kFlagTextDirty;
    EnsureVisible(GetCaretPoint(m_nCaret));
    if (m_text.size() != before)
        Notify(kNotifyChanged);
}

void CMvEditBox::DeleteToEnd()
{
    if (HasSelection())
        DeleteKey(TRUE);
    DeleteRange(m_nCaret, (int)m_text.size());
    LayoutText();
    m_dwFlags |= kFlagTextDirty;
}

void CMvEditBox::SetText(LPCWSTR text)
{
    ClearText();
    if (text == NULL)
        return;
    for (const WCHAR* p = text; *p != 0; ++p) {
        if (*p == L'\r' || *p == L'\t' || (*p == L'\n' && !IsMultiLine()))
            continue;
        InsertText(p, 1);
    }
}

void CMvEditBox::SetInt(int value)
{
    WCHAR text[16];
    wsprintfW(text, L"%d", value);
    SetText(text);
}

int CMvEditBox::GetText(CStringW* out) const
{
    if (out != NULL) {
        std::vector<WCHAR> chars;
        for (const CEditUCS2& c : m_text)
            chars.push_back(c.ch);
        *out = CStringW(chars.data(), (int)chars.size());
    }
    return (int)m_text.size();
}

int CMvEditBox::GetInt(BOOL* empty) const
{
    if (m_text.empty()) {
        if (empty != NULL)
            *empty = TRUE;
        return 0;
    }
    if (empty != NULL)
        *empty = FALSE;
    CStringW text;
    GetText(&text);
    return _wtoi(text);
}

int CMvEditBox::GetTextLength()
{
    int length = (int)m_text.size();
    CImeManager& ime = GetImeManager();
    if (ime.IsKoreanLayout()) {
        const int comp = ime.GetCompositionData().GetStringLength(CImeCompositionData::kCompStr);
        length += std::min(comp, m_nMaxLength);
    }
    return length;
}

// ---------------------------------------------------------------------------
// Clipboard.

BOOL CMvEditBox::Copy()
{
    // A password reaches only the owner, through GetText.
    if ((GetStyle() & kStylePassword) || !HasSelection())
        return FALSE;
    const int from = std::min(m_nCaret, m_nAnchor);
    const int to = std::max(m_nCaret, m_nAnchor);
    std::vector<WCHAR> wide;
    int i = 0;
    for (const CEditUCS2& c : m_text) {
        if (i >= from && i < to) {
            if (c.ch == L'\n')
                wide.push_back(L'\r');
            wide.push_back(c.ch);
        }
        ++i;
    }
    wide.push_back(0);
    const int narrowBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), -1, NULL, 0, NULL, NULL);
    std::vector<char> narrow(narrowBytes > 0 ? narrowBytes : 1, 0);
    if (narrowBytes > 0)
        ::WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data(), -1, narrow.data(), narrowBytes, NULL, NULL);

    HGLOBAL wideMemory = CopyToGlobal(wide.data(), wide.size() * sizeof(WCHAR));
    HGLOBAL narrowMemory = CopyToGlobal(narrow.data(), narrow.size());
    if (wideMemory == NULL || narrowMemory == NULL || !::OpenClipboard(ClipboardOwner())) {
        if (wideMemory != NULL)
            ::GlobalFree(wideMemory);
        if (narrowMemory != NULL)
            ::GlobalFree(narrowMemory);
        return FALSE;
    }
    ::EmptyClipboard();
    if (::SetClipboardData(CF_UNICODETEXT, wideMemory) == NULL)
        ::GlobalFree(wideMemory);
    if (::SetClipboardData(CF_TEXT, narrowMemory) == NULL)
        ::GlobalFree(narrowMemory);
    ::CloseClipboard();
    return TRUE;
}

BOOL CMvEditBox::Cut()
{
    if (!Copy() || IsReadOnly())
        return FALSE;
    DeleteKey(TRUE);
    return TRUE;
}

BOOL CMvEditBox::Paste()
{
    if (IsReadOnly() || !::OpenClipboard(ClipboardOwner()))
        return FALSE;
    std::vector<WCHAR> text;
    const BOOL multi = IsMultiLine();
    const BOOL numeric = (GetStyle() & kStyleNumeric) != 0;
    // At most a full box is taken: only the characters the box would keep
    // are counted, so the result is that of inserting the whole text.
    auto take = [&](WCHAR ch) -> BOOL {
        if (ch == L'\t' || ch == L'\r')
            return TRUE;
        if (ch == L'\n' && !multi)
            return FALSE;
        if (!numeric || IsNumericChar(ch, m_nCaret == 0))
            text.push_back(ch);
        return (int)text.size() < m_nMaxLength;
    };
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        const SIZE_T units = ::GlobalSize(data) / sizeof(WCHAR);
        if (const WCHAR* p = static_cast<const WCHAR*>(::GlobalLock(data))) {
            for (SIZE_T i = 0; i < units && p[i] != 0 && take(p[i]); ++i) {
            }
            ::GlobalUnlock(data);
        }
    } else if (HANDLE narrowData = ::GetClipboardData(CF_TEXT)) {
        const SIZE_T bytes = ::GlobalSize(narrowData);
        if (const char* p = static_cast<const char*>(::GlobalLock(narrowData))) {
            const int length = (int)strnlen(p, bytes);
            const int chars = ::MultiByteToWideChar(CP_ACP, 0, p, length, NULL, 0);
            std::vector<WCHAR> wide(chars > 0 ? chars : 0);
            if (chars > 0)
                ::MultiByteToWideChar(CP_ACP, 0, p, length, wide.data(), chars);
            ::GlobalUnlock(narrowData);
            for (WCHAR ch : wide)
                if (!take(ch))
                    break;
        }
    }
    ::CloseClipboard();
    if (!text.empty())
        InsertText(text.data(), (int)text.size());
    return TRUE;
}

// ---------------------------------------------------------------------------
// Window handlers.

void CMvEditBox::OnCreate()
{
    CMvBaseWindow::OnCreate();
    m_pEditLink = new CMvDrawLink;
    PlaceLink();
    m_pEditLink->SetOffset(NULL);
    CRestoreManager::AddLink(m_pEditLink);
    m_pCaretTile = m_pEditLink->AddTileXYWH(0, 0, kCaretWidth, kLineHeight, kCaretLayer, kCaretColor);
    m_pCaretTile->SetVisible(FALSE);
    SetFocusCursor(GetSideMenuCursor());
    ClearText();
    const POINT pt = GetCaretPoint(m_nCaret);
    m_pCaretTile->SetRectXYWH(pt.x, pt.y, kCaretWidth, kLineHeight);
    if (IsMultiLine()) {
        const int width = m_rcClient.right - m_rcClient.left;
        const int height = m_rcClient.bottom - m_rcClient.top;
        const RECT bar = {width - kScrollWidth, 0, width, height};
        const SScrollRange range = {0, 0, 0, 20};
        if (m_pScroll == NULL)
            m_pScroll = new CMvScrollV;
        m_pScroll->Create(&bar, kScrollId, &range, this);
        m_pScroll->ShowWindow(1);
    }
    if (!(GetStyle() & (kStyleNumeric | kStyleNoIme | kStylePassword | kStyleReadOnly)))
        m_dwFlags |= kFlagImeAllowed | kFlagImeWasOpen;
}

void CMvEditBox::PlaceLink()
{
    if (m_pEditLink == NULL)
        return;
    RECT area;
    GetTextArea(&area);
    m_pEditLink->SetRect(&area);
    if ((GetStyle() & kStyleClipToParent) && m_pParent != NULL) {
        RECT clip;
        GetClientScreenRect(&clip);
        m_pEditLink->SetClipRect(&clip);
    }
}

void CMvEditBox::ReleaseDrawLinks()
{
    CloseCandidateWindow();
    if (m_pEditLink != NULL) {
        m_pEditLink->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(m_pEditLink);
        delete m_pEditLink;
        m_pEditLink = NULL;
        m_pCaretTile = NULL;
    }
    CMvBaseWindow::ReleaseDrawLinks();
}

void CMvEditBox::CreateFrameBrush() { CreateFrameBrushStyle(1, 0xFFFFFFFF); }

void CMvEditBox::Relayout()
{
    PlaceLink();
    LayoutText();
    LayoutChars(m_composition, m_nCompCaret);
    m_dwFlags |= kFlagTextDirty | kFlagCompDirty;
}

void CMvEditBox::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    Relayout();
}

void CMvEditBox::OnParentPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnParentPosChanged(moved, sized);
    Relayout();
}

void CMvEditBox::OnVScroll(int pos)
{
    if (m_pEditLink == NULL)
        return;
    m_pEditLink->SetOffsetXY(m_pEditLink->GetOffset().x, pos);
    m_dwFlags |= kFlagTextDirty | kFlagCompDirty;
}

BOOL CMvEditBox::IsClippedToParent() { return g_pCandidatePanel != NULL; }

void CMvEditBox::Update(DWORD elapsedMs)
{
    if (CDxWindowManager::GetFocus() == this) {
        m_dwFlags &= ~kFlagKeyHandled;
        if (g_pCandidatePanel != NULL && IsReceiver())
            g_pCandidatePanel->Refresh();
    }
    CMvBaseWindow::Update(elapsedMs);
}

void CMvEditBox::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pEditLink != NULL)
        m_pEditLink->Draw();
}

void CMvEditBox::UpdateShown(DWORD elapsedMs)
{
    if (CDxWindowManager::GetFocus() == this && m_pCaretTile != NULL) {
        if (++m_nBlink > kBlinkPeriod)
            m_nBlink = 0;
        const double degrees = (double)(m_nBlink * 180 / kBlinkPeriod);
        const int alpha = std::max(128, std::min(255, (int)std::lround(400.0 * std::sin(degrees * 3.14159265358979 / 180.0))));
        m_pCaretTile->SetColor(((DWORD)alpha << 24) | (kCaretColor & 0xFFFFFF));
    }
    if (m_dwFlags & kFlagTextDirty) {
        RebuildPrimitives(m_text, kTextPrimId, kTextLayer, (GetStyle() & kStylePassword) != 0);
        m_dwFlags &= ~kFlagTextDirty;
    }
    if (m_dwFlags & kFlagCompDirty) {
        RebuildPrimitives(m_composition, kCompPrimId, kCompLayer, FALSE);
        m_dwFlags &= ~kFlagCompDirty;
    }
    CMvBaseWindow::UpdateShown(elapsedMs);
}

void CMvEditBox::RebuildPrimitives(std::list<CEditUCS2>& chars, DWORD id, UINT lowLayer, BOOL password)
{
    if (m_pEditLink == NULL)
        return;
    m_pEditLink->RemoveById(id, TRUE);
    const RECT& link = m_pEditLink->GetRect();
    const POINT offset = m_pEditLink->GetOffset();
    const RECT view = {offset.x, offset.y, offset.x + (link.right - link.left), offset.y + (link.bottom - link.top)};
    std::vector<CImeEditGridRow> rows;
    BuildRows(chars, &rows);
    for (const CImeEditGridRow& row : rows) {
        std::vector<WCHAR> text;
        std::vector<DWORD> colors;
        RECT rowRect = {0, 0, 0, 0};
        RECT run = {0, 0, 0, 0};
        DWORD runColor = 0;
        auto flushRun = [&]() {
            RECT visible;
            if (runColor != 0 && ::IntersectRect(&visible, &run, &view))
                m_pEditLink->AddTile(&run, lowLayer, runColor)->SetId(id);
            runColor = 0;
        };
        for (const CEditCheck& cell : row) {
            if (cell.index >= (int)chars.size())
                continue;  // the caret cell
            if (::IsRectEmpty(&rowRect))
                rowRect = cell.rect;
            else
                ::UnionRect(&rowRect, &rowRect, &cell.rect);
            const DWORD back = BackColor(cell.backAttr);
            if (back != runColor || back == 0) {
                flushRun();
                run = cell.rect;
                runColor = back;
            } else {
                run.right = cell.rect.right;
            }
            if (cell.ch == L'\n' || cell.ch == 0)
                continue;
            text.push_back(password ? L'*' : cell.ch);
            colors.push_back(TextColor(cell.textAttr));
        }
        flushRun();
        RECT visible;
        if (text.empty() || !::IntersectRect(&visible, &rowRect, &view))
            continue;
        text.push_back(0);
        CImageFont* font = m_pEditLink->AddText(text.data(), rowRect.left, rowRect.top, lowLayer + 1, kPlainTextColor, -1);
        font->SetId(id);
        for (int i = 0; i < font->GetGlyphCount() && i < (int)colors.size(); ++i) {
            SGlyphRecord* glyph = font->GetGlyph(i);
            if (glyph != NULL)
                for (int k = 0; k < 4; ++k)
                    glyph->colors[k] = colors[i];
        }
        font->Invalidate(TRUE);
    }
}

void CMvEditBox::EndDrag()
{
    if (m_dwFlags & kFlagDragging) {
        m_dwFlags &= ~kFlagDragging;
        ReleaseCapture();
    }
}

void CMvEditBox::OnActivate(BOOL active)
{
    if (!active)
        EndDrag();
    CMvBaseWindow::OnActivate(active);
}

void CMvEditBox::OnActivateApp(BOOL active)
{
    if (!active)
        EndDrag();
    CMvBaseWindow::OnActivateApp(active);
}

namespace
{
POINT ClientToContent(const CDxWindow* box, CMvDrawLink* link, const POINT* pt)
{
    POINT p = *pt;
    box->ClientToScreen(&p);
    link->ScreenToClient(&p);
    link->ClientToContent(&p);
    return p;
}
}  // namespace

BOOL CMvEditBox::OnLButtonDown(UINT flags, const POINT* pt)
{
    if (m_pEditLink == NULL)
        return TRUE;
    const int index = HitTest(ClientToContent(this, m_pEditLink, pt));
    if (index >= 0)
        SetCaret(index, (flags & MK_SHIFT) != 0);
    m_dwFlags |= kFlagDragging;
    SetCapture();
    return TRUE;
}

BOOL CMvEditBox::OnMouseMove(UINT, const POINT* pt)
{
    if ((m_dwFlags & kFlagDragging) && m_pEditLink != NULL) {
        const int index = HitTest(ClientToContent(this, m_pEditLink, pt));
        if (index >= 0)
            SetCaret(index, TRUE);
    }
    return TRUE;
}

BOOL CMvEditBox::OnLButtonUp(UINT, const POINT*)
{
    EndDrag();
    return TRUE;
}

BOOL CMvEditBox::OnChar(UINT ch, UINT repeat, UINT flags)
{
    if (IsReadOnly())
        return TRUE;
    const BYTE code = (BYTE)(ch & 0xFF);
    if (code == VK_RETURN) {
        if (IsMultiLine()) {
            InsertText(L"\n", 1);
        } else if (GetTextLength() > 0 || !m_composition.empty()) {
            PlaySoundEffect(kSoundClick);
            Notify(kNotifyEnter);
        }
        return TRUE;
    }
    if (code >= 0x20 && code < 0x7F) {
        const WCHAR text = code;
        InsertText(&text, 1);
        return TRUE;
    }
    return CMvBaseWindow::OnChar(ch, repeat, flags);
}

BOOL CMvEditBox::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (m_dwFlags & kFlagKeyHandled)
        return CMvBaseWindow::OnKeyDown(vk, repeat, flags);
    const BOOL ctrl = IsKeyHeld(VK_CONTROL);
    const BOOL shift = IsKeyHeld(VK_SHIFT);
    const int length = (int)m_text.size();
    int target = m_nCaret;
    switch (vk) {
    case VK_BACK:
        if (!IsReadOnly())
            DeleteKey(TRUE);
        m_dwFlags |= kFlagKeyHandled;
        return TRUE;
    case VK_DELETE:
        if (!IsReadOnly()) {
            if (ctrl)
                DeleteToEnd();
            else
                DeleteKey(FALSE);
        }
        m_dwFlags |= kFlagKeyHandled;
        return TRUE;
    case VK_LEFT:
        target = ctrl ? 0 : m_nCaret - 1;
        break;
    case VK_RIGHT:
        target = ctrl ? length : m_nCaret + 1;
        break;
    case VK_HOME:
    case VK_END: {
        const BOOL home = vk == VK_HOME;
        if (!IsMultiLine() || (ctrl && (home ? length > 0 : TRUE))) {
            target = home ? 0 : length;
            break;
        }
        std::vector<CImeEditGridRow> rows;
        BuildRows(m_text, &rows);
        for (const CImeEditGridRow& row : rows) {
            if (m_nCaret >= row.front().index && m_nCaret <= row.back().index) {
                target = home ? row.front().index : row.back().index;
                break;
            }
        }
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        if (!IsMultiLine() || m_pCaretTile == NULL)
            return CMvBaseWindow::OnKeyDown(vk, repeat, flags);
        const RECT& caret = m_pCaretTile->GetContentRect();
        const POINT probe = {caret.left, caret.top + (vk == VK_UP ? -16 : 32)};
        const int hit = HitTest(probe);
        if (hit < 0) {
            m_dwFlags |= kFlagKeyHandled;
            return TRUE;
        }
        target = hit;
        break;
    }
    default:
        return CMvBaseWindow::OnKeyDown(vk, repeat, flags);
    }
    SetCaret(target, shift);
    m_dwFlags |= kFlagKeyHandled;
    return TRUE;
}

void CMvEditBox::OnSetFocus()
{
    CMvBaseWindow::OnSetFocus();
    CImeManager& ime = GetImeManager();
    GetImeContext().SetReceiver(this);
    ime.SetOpenStatus(FALSE);
    if (m_pCaretTile != NULL)
        m_pCaretTile->SetVisible(TRUE);
    m_nBlink = 0;
    if (m_dwFlags & kFlagImeAllowed) {
        ime.SetMode(0);
        if (m_dwFlags & kFlagImeWasOpen)
            ime.SetOpenStatus(TRUE);
    }
}

void CMvEditBox::OnKillFocus()
{
    CMvBaseWindow::OnKillFocus();
    m_composition.clear();
    m_dwFlags |= kFlagCompDirty;
    m_nCompCaret = -1;
    m_nCompLength = 0;
    CloseCandidateWindow();
    if (m_pCaretTile != NULL)
        m_pCaretTile->SetVisible(FALSE);
    if (IsReceiver())
        GetImeContext().SetReceiver(NULL);
    if (m_dwFlags & kFlagImeAllowed) {
        CImeManager& ime = GetImeManager();
        const BOOL open = ime.GetOpenStatus();
        m_dwFlags = open ? (m_dwFlags | kFlagImeWasOpen) : (m_dwFlags & ~kFlagImeWasOpen);
        if (open)
            ime.SetOpenStatus(FALSE);
        ime.SetMode(CImeManager::kModeOff);
    }
}

// ---------------------------------------------------------------------------
// Input-method composition.

BOOL CMvEditBox::NotifyIme(DWORD action, DWORD index, DWORD value)
{
    CImeManager& ime = GetImeManager();
    if (!IsReceiver() || ime.GetOwnContext() == NULL)
        return FALSE;
    const BOOL result = ime.NotifyIme(action, index, value);
    return action == NI_CLOSECANDIDATE || action == NI_SELECTCANDIDATESTR ? TRUE : result;
}

BOOL CMvEditBox::RefreshIfComposing()
{
    if (!GetImeManager().IsKoreanLayout())
        return FALSE;
    RefreshComposition();
    return TRUE;
}

void CMvEditBox::OnImeNotify(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
        OnStartComposition();
        RefreshComposition();
        break;
    case WM_IME_ENDCOMPOSITION:
        m_nCompCaret = -1;
        RefreshComposition();
        break;
    case WM_IME_COMPOSITION:
        OnComposition();
        RefreshComposition();
        break;
    case WM_IME_NOTIFY: {
        const BOOL hasList = GetImeManager().GetCandidateData().GetList() != NULL;
        if (wParam == IMN_CLOSECANDIDATE) {
            CloseCandidateWindow();
        } else if ((wParam == IMN_OPENCANDIDATE || wParam == IMN_CHANGECANDIDATE) && hasList) {
            OpenCandidateWindow();
            UpdateCandidateWindow();
        }
        break;
    }
    case WM_COMMAND:
        // Not while a composition is shown: the clipboard would see half a word.
        if (m_nCompCaret != -1 || !m_composition.empty())
            break;
        switch (LOWORD(wParam)) {
        case kCmdCopy:
            Copy();
            break;
        case kCmdCut:
            Cut();
            break;
        case kCmdPaste:
            Paste();
            break;
        }
        break;
    default:
        break;
    }
}

void CMvEditBox::OnStartComposition()
{
    m_nCompCaret = m_nCaret;
    const size_t before = m_text.size();
    if (DeleteSelection()) {
        m_nCompCaret = m_nCaret;
        if (m_text.size() != before)
            Notify(kNotifyChanged);
    }
}

void CMvEditBox::OnComposition()
{
    CImeCompositionData& data = GetImeManager().GetCompositionData();
    if (const wchar_t* result = data.GetString(CImeCompositionData::kResultStr)) {
        InsertText(result, data.GetStringLength(CImeCompositionData::kResultStr));
        LayoutText();
    }
    if (data.GetString(CImeCompositionData::kCompStr) != NULL) {
        m_nCompCaret = m_nCaret > 0 ? m_nCaret : -1;
        LayoutChars(m_composition, m_nCompCaret);
    } else {
        LayoutText();
    }
    m_dwFlags |= kFlagTextDirty | kFlagCompDirty;
}

void CMvEditBox::RefreshComposition()
{
    CImeManager& ime = GetImeManager();
    CImeCompositionData& data = ime.GetCompositionData();
    m_nCompLength = 0;
    const wchar_t* comp = data.GetString(CImeCompositionData::kCompStr);
    if (comp == NULL) {
        m_composition.clear();
        m_dwFlags |= kFlagCompDirty;
        return;
    }
    m_nCompLength = std::min(data.GetStringLength(CImeCompositionData::kCompStr), m_nMaxLength);
    m_composition.clear();
    for (int i = 0; i < m_nCompLength; ++i) {
        CEditUCS2 c;
        memset(&c, 0, sizeof(c));
        c.ch = comp[i];
        c.textAttr = c.backAttr = kAttrClause;
        m_composition.push_back(c);
    }

    // Clause offsets come from the input method: each is clamped to the
    // composition shown.
    int target = -1;
    int targetEnd = -1;
    int remembered = m_nCompLength - 1;
    const int offsets = data.GetDwordCount(CImeCompositionData::kCompClause);
    if (offsets >= 2) {
        BOOL otherSeen = FALSE;
        for (int i = 0; i + 1 < offsets; ++i) {
            const int from = (int)std::min<DWORD>(data.GetDword(CImeCompositionData::kCompClause, i), (DWORD)m_nCompLength);
            const int to = (int)std::min<DWORD>(data.GetDword(CImeCompositionData::kCompClause, i + 1), (DWORD)m_nCompLength);
            if (from >= to)
                continue;
            const BYTE attr = data.GetByte(CImeCompositionData::kCompAttr, from);
            std::list<CEditUCS2>::iterator it = At(m_composition, from);
            for (int k = from; k < to; ++k, ++it)
                it->textAttr = it->backAttr = (WORD)(kAttrClause + attr);
            if (target < 0 && (attr == kAttrTargetConverted || attr == kAttrTargetNotConverted)) {
                target = from;
                targetEnd = to - 1;
            } else if (!otherSeen) {
                otherSeen = TRUE;
                remembered = to - 1;
            }
        }
    }
    if (ime.IsKoreanLayout())
        Notify(kNotifyChanged);
    LayoutChars(m_composition, m_nCompCaret);
    m_dwFlags |= kFlagTextDirty | kFlagCompDirty;

    if (target >= 0) {
        const RECT& first = At(m_composition, target)->rect;
        const RECT& last = At(m_composition, targetEnd)->rect;
        const POINT a = {first.left, first.top};
        const POINT b = {last.left, last.top};
        EnsureVisible(a);
        EnsureVisible(b);
        SetCandidatePos(targetEnd);
        return;
    }
    POINT p = GetCaretPoint(m_nCompCaret);
    p.x += kVisibleSlack;
    if (remembered >= 0 && remembered < (int)m_composition.size()) {
        const RECT& rc = At(m_composition, remembered)->rect;
        p.x = rc.right;
        p.y = rc.top;
    }
    EnsureVisible(p);
    SetCandidatePos(remembered);
}

void CMvEditBox::SetCandidatePos(int compIndex)
{
    POINT pt = {0, 0};
    if (m_pEditLink == NULL)
        return;
    if (compIndex >= 0 && compIndex < (int)m_composition.size()) {
        const RECT& rc = At(m_composition, compIndex)->rect;
        pt.x = rc.left;
        pt.y = rc.bottom;
        m_pEditLink->ContentToScreen(&pt);
    } else {
        ClientToScreen(&pt);
    }
    m_ptCandidate = pt;
}

void CMvEditBox::OpenCandidateWindow()
{
    if (g_pCandidatePanel != NULL)
        return;
    g_pCandidatePanel = new CImeCandidatePanel;
    g_pCandidatePanel->Create(m_ptCandidate.x, m_ptCandidate.y, this);
    struct STick
    {
        static void Proc(CDxWindow* window, SDxTrackRecord* record)
        {
            if (g_pCandidatePanel != NULL && DYNAMIC_DOWNCAST(CMvEditBox, window) != NULL) {
                const POINT cursor = {record->x, record->y};
                g_pCandidatePanel->UpdatePress(cursor);
            }
        }
    };
    CDxWindowManager::BeginMouseTrack(this, CandidateMouseProc, STick::Proc, NULL);
}

void CMvEditBox::UpdateCandidateWindow()
{
    CImeCandidateData& data = GetImeManager().GetCandidateData();
    const CANDIDATELIST* list = data.GetList();
    if (g_pCandidatePanel == NULL || list == NULL)
        return;
    const UINT held = g_pCandidatePanel->GetCount();
    if (held != list->dwCount && held >= 1 && held <= 8) {
        // The next change notification opens it again.
        CloseCandidateWindow();
        return;
    }
    const BOOL all = g_pCandidatePanel->SetCandidates(list->dwCount, list->dwSelection, list->dwPageStart,
                                                      list->dwPageSize);
    const UINT pageSize = g_pCandidatePanel->GetPageSize();
    const UINT page = list->dwSelection / pageSize * pageSize;
    if (page != list->dwPageStart)
        NotifyIme(NI_SETCANDIDATE_PAGESTART, 0, page);
    UINT from = 0;
    UINT to = list->dwCount;
    if (!all) {
        from = page;
        to = std::min<UINT>(page + pageSize, list->dwCount);
    }
    for (UINT i = from; i < to; ++i) {
        CStringW candidate = data.GetCandidate(i);
        // Five characters fit; a longer candidate shows four and an ellipsis.
        WCHAR shown[CImeCandidatePanel::kTextChars] = {0};
        const int length = candidate.GetLength();
        const int keep = length > kCandidateWholeChars ? kCandidateShortChars : length;
        for (int k = 0; k < keep; ++k)
            shown[k] = candidate[k];
        if (length > kCandidateWholeChars)
            shown[kCandidateShortChars] = kEllipsis;
        g_pCandidatePanel->SetCandidateText(i, shown);
    }
    g_pCandidatePanel->Refresh();
}

void CMvEditBox::CloseCandidateWindow()
{
    if (g_pCandidatePanel == NULL)
        return;
    CImeCandidatePanel* panel = g_pCandidatePanel;
    g_pCandidatePanel = NULL;
    panel->Destroy();
    delete panel;
    if (CDxWindowManager::GetMouseTracker() == this)
        CDxWindowManager::EndMouseTrack(this);
}

BOOL CMvEditBox::CandidateMouseProc(CDxWindow* window, SDxTrackRecord* record)
{
    CMvEditBox* box = DYNAMIC_DOWNCAST(CMvEditBox, window);
    if (box == NULL || g_pCandidatePanel == NULL)
        return TRUE;
    const POINT pt = {record->x, record->y};
    if (record->message == WM_LBUTTONDOWN) {
        if (!::PtInRect(&g_pCandidatePanel->GetRect(), pt)) {
            box->NotifyIme(NI_COMPOSITIONSTR, CPS_CANCEL, 0);
            box->NotifyIme(NI_CLOSECANDIDATE, 0, 0);
        } else {
            g_pCandidatePanel->OnLButtonDown(pt);
        }
    } else if (record->message == WM_LBUTTONUP) {
        g_pCandidatePanel->OnLButtonUp();
    }
    return TRUE;
}
