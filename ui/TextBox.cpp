#include "platform/pch.h"

#include "ui/TextBox.h"

#include <string>
#include <vector>

#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/LineBreaker.h"
#include "ui/RestoreManager.h"
#include "ui/SideMenuCursor.h"
#include "ui/UrlOpener.h"
#include "ui/WindowBrush.h"

IMPLEMENT_DYNAMIC(CMvTextBox, CMvBaseWindow)

namespace
{
const SDxFrame kTextBoxFrame = {0, 0, 0, 0, 0};
const DWORD kDefaultTextColor = 0xFFFFFFFF;
const DWORD kLinkTopColor = 0xFFFFFFFF;
const DWORD kLinkBottomColor = 0xFF40FFFF;
const DWORD kHoveredLinkBottomColor = 0xFFFFFF40;
const int kRepeatFrames = 4;
const WCHAR kAddressStop = 0xAC42;

BOOL EndsAddress(WCHAR c)
{
    return c == 0 || c == L'\n' || c == L'\r' || c == L'\f' || c == L')' || c == kAddressStop || c == L' ';
}

// Where each character of the text is drawn: the glyph index in the text
// primitive of the broken text, or -1 for a character that makes no glyph.
// The breaker only inserts line feeds and drops spaces, carriage returns and
// form feeds, so one walk over both texts pairs them up.
std::vector<int> MapGlyphs(LPCWSTR text, LPCWSTR broken)
{
    const size_t length = wcslen(text);
    std::vector<int> glyphOf(length, -1);
    size_t j = 0;
    int glyph = 0;
    for (size_t i = 0; i < length; ++i) {
        const WCHAR c = text[i];
        while (broken[j] == L'\n' && c != L'\n') {
            ++j;  // a break the breaker put in
        }
        if (broken[j] == 0 || broken[j] != c)
            continue;  // dropped by the breaker
        if (c != L'\n')
            glyphOf[i] = glyph++;
        ++j;
    }
    return glyphOf;
}

// The address in the system code page, cut to whole characters within the limit.
CString ToAnsiAddress(LPCWSTR address, int length)
{
    int count = length;
    for (;;) {
        const int bytes = ::WideCharToMultiByte(CP_ACP, 0, address, count, NULL, 0, NULL, NULL);
        if (bytes <= CMvTextBox::kMaxAddressBytes || count == 0) {
            std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
            if (bytes > 0)
                ::WideCharToMultiByte(CP_ACP, 0, address, count, &out[0], bytes, NULL, NULL);
            return CString(out.c_str());
        }
        --count;
    }
}
}  // namespace

CMvTextBox::CMvTextBox()
    : m_pTextLink(NULL),
      m_pTextPrimitive(NULL),
      m_textColor(kDefaultTextColor),
      m_bDirty(TRUE),
      m_pendingLine(-1),
      m_hoveredLink(-1),
      m_topMargin(kDefaultMargin),
      m_bottomMargin(kDefaultMargin),
      m_leftMargin(kDefaultMargin),
      m_rightMargin(kDefaultMargin),
      m_lineGap(kDefaultMargin),
      m_pointer(),
      m_bPointerKnown(FALSE)
{
    m_linkGlyphs.RemoveAll();
}

CMvTextBox::~CMvTextBox()
{
    DestroyWindow();
    ReleaseDrawLinks();
}

BOOL CMvTextBox::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    return Create(rect, style, id, parent, kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin,
                  kDefaultMargin);
}

BOOL CMvTextBox::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int top, int bottom, int left,
                        int right, int lineGap)
{
    m_topMargin = top;
    m_bottomMargin = bottom;
    m_leftMargin = left;
    m_rightMargin = right;
    m_lineGap = lineGap;
    m_pendingLine = -1;
    m_hoveredLink = -1;
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

const SDxFrame* CMvTextBox::GetFrame() { return &kTextBoxFrame; }

// ---------------------------------------------------------------------------
// Setters

void CMvTextBox::SetText(LPCWSTR text)
{
    m_text.Empty();
    for (LPCWSTR p = text; p != NULL && *p != 0; ++p)
        if (*p != L'\t')
            m_text += *p;
    m_bDirty = TRUE;
}

void CMvTextBox::Clear()
{
    m_text.Empty();
    m_bDirty = TRUE;
}

void CMvTextBox::SetTextColor(DWORD argb)
{
    m_textColor = argb;
    m_bDirty = TRUE;
}

void CMvTextBox::ScrollToLine(int line)
{
    m_pendingLine = line;
    m_bDirty = TRUE;
}

void CMvTextBox::ScrollToTop()
{
    if (m_scrollBar.IsCreated())
        m_scrollBar.SetPos(0);
    FollowBar();
    m_bDirty = TRUE;
}

BOOL CMvTextBox::GetAddress(int linkId, SAddress* out) const { return m_addresses.Lookup(linkId, *out); }

// ---------------------------------------------------------------------------
// Creation and links

void CMvTextBox::OnCreate()
{
    RECT client;
    GetClientScreenRect(&client);
    m_pTextLink = new CMvDrawLink;
    m_pTextLink->SetRect(&client);
    m_pTextLink->SetOffsetXY(0, 0);
    CRestoreManager::AddLink(m_pTextLink);
    SetFocusCursor(GetSideMenuCursor());
    if (!(m_dwStyle & kStyleNoScrollBar)) {
        const int width = m_rcClient.right - m_rcClient.left, height = m_rcClient.bottom - m_rcClient.top;
        const RECT bar = {width - kScrollBarWidth, 0, width, height};
        const SScrollRange range = {0, 0, 0, GetLineStep()};
        m_scrollBar.SetStyleVariant(GetStyleVariant());
        m_scrollBar.Create(&bar, kScrollBarId, &range, this);
        m_scrollBar.SetRepeatIntervals(kRepeatFrames, kRepeatFrames);
        m_scrollBar.ShowWindow(0);
    }
    CMvBaseWindow::OnCreate();
}

void CMvTextBox::CreateFrameBrush()
{
    if (m_pTextLink == NULL)
        return;
    m_pTextLink->SetStyleVariant(GetStyleVariant());
    const RECT& r = m_pTextLink->GetRect();
    const RECT brush = {0, 0, r.right - r.left, r.bottom - r.top + m_topMargin + m_bottomMargin};
    m_pTextLink->AddWindowBrushRect(0, &brush, 0, 0xFFFFFFFF, 0);
}

void CMvTextBox::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    if (m_pTextLink != NULL) {
        m_pTextLink->RemoveAll(TRUE);
        CRestoreManager::RemoveLink(m_pTextLink);
        delete m_pTextLink;
        m_pTextLink = NULL;
    }
    m_pTextPrimitive = NULL;
}

void CMvTextBox::Draw()
{
    CMvBaseWindow::Draw();
    if (m_pTextLink != NULL)
        m_pTextLink->Draw();
}

// ---------------------------------------------------------------------------
// Text and layout

CImageFont* CMvTextBox::BuildText(LPCWSTR text)
{
    if (m_pTextLink == NULL)
        return NULL;
    int width = m_rcClient.right - m_rcClient.left - m_rightMargin - m_leftMargin;
    if (!(m_dwStyle & kStyleNoScrollBar))
        width -= kScrollBarWidth;
    CStringW broken;
    CReviseLineList::Build(broken, text, width);
    if (m_dwStyle & kStyleLinks)
        FindLinks(text, broken);
    return m_pTextLink->AddText(broken, m_leftMargin, m_topMargin, 0, m_textColor, m_lineGap);
}

void CMvTextBox::FollowBar()
{
    if (m_pTextLink != NULL)
        m_pTextLink->SetOffsetXY(0, m_scrollBar.IsCreated() ? m_scrollBar.GetPos() : 0);
}

void CMvTextBox::UpdateLayout()
{
    if (m_pTextLink == NULL)
        return;
    RECT c;
    GetClientScreenRect(&c);
    const int contentHeight = m_topMargin + m_bottomMargin - m_lineGap +
                              (m_pTextPrimitive != NULL ? m_pTextPrimitive->GetHeight() : 0);
    if (HasScrollBar()) {
        c.right -= kScrollBarWidth;
        const int width = m_rcClient.right - m_rcClient.left, height = m_rcClient.bottom - m_rcClient.top;
        const RECT bar = {width - kScrollBarWidth, 0, width, height};
        m_scrollBar.MoveWindow(&bar);
        m_scrollBar.SetRange(contentHeight, height);
        FollowBar();
    }
    const RECT link = {c.left, c.top, c.right > c.left ? c.right : c.left, c.bottom};
    m_pTextLink->SetRect(&link);
}

void CMvTextBox::Update(DWORD)
{
    if (m_bDirty) {
        if (m_pTextPrimitive != NULL && m_pTextLink != NULL)
            m_pTextLink->Remove(m_pTextPrimitive, TRUE);
        m_pTextPrimitive = BuildText(m_text);
        UpdateLayout();
        if (m_pendingLine != -1 && m_pTextLink != NULL) {
            if (m_scrollBar.IsCreated())
                m_scrollBar.SetPos(GetLineStep() * m_pendingLine);
            FollowBar();
            m_pendingLine = -1;
        }
        m_bDirty = FALSE;
    }
    SAddress hovered;
    m_hoveredLink = FindLinkUnderCursor(&hovered) ? hovered.linkId : -1;
    HighlightLinks(m_hoveredLink);
}

void CMvTextBox::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    UpdateLayout();
    m_bDirty = TRUE;
}

void CMvTextBox::OnParentPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnParentPosChanged(moved, sized);
    if (m_pTextLink == NULL || m_pParent == NULL)
        return;
    CDxWindow* clipper = m_pParent->IsChild() ? GetTopLevelParent(this) : m_pParent;
    RECT clip;
    clipper->GetClientScreenRect(&clip);
    m_pTextLink->SetClipRect(&clip);
    if (moved) {
        RECT own;
        GetClientScreenRect(&own);
        if (HasScrollBar())
            own.right -= kScrollBarWidth;
        m_pTextLink->SetRect(&own);
    }
}

// ---------------------------------------------------------------------------
// Scrolling

void CMvTextBox::OnVScroll(int id)
{
    if (id != kScrollBarId || m_pTextLink == NULL)
        return;
    FollowBar();
    m_bDirty = TRUE;
}

BOOL CMvTextBox::OnKeyDown(UINT vk, UINT, UINT)
{
    if ((m_dwStyle & kStyleNoScrollBar) || !m_scrollBar.IsCreated())
        return FALSE;
    const int pos = m_scrollBar.GetPos(), page = m_scrollBar.GetPage(), range = m_scrollBar.GetRange();
    const int step = m_scrollBar.GetLineStep();
    switch (vk) {
    case VK_PRIOR:
        m_scrollBar.SetPos(pos - page > 0 ? pos - page : 0);
        break;
    case VK_NEXT:
        m_scrollBar.SetPos(pos + page < range ? pos + page : range);
        break;
    case VK_UP:
        m_scrollBar.SetPos(pos - step > 0 ? pos - step : 0);
        break;
    case VK_DOWN:
        m_scrollBar.SetPos(pos + step < range ? pos + step : range);
        break;
    default:
        return FALSE;
    }
    FollowBar();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Web addresses

void CMvTextBox::FindLinks(LPCWSTR text, LPCWSTR broken)
{
    m_addresses.RemoveAll();
    m_linkGlyphs.RemoveAll();
    const std::vector<int> glyphOf = MapGlyphs(text, broken);
    int counter = 1;
    FindLinksWithPrefix(text, glyphOf, counter, L"http://");
    FindLinksWithPrefix(text, glyphOf, counter, L"https://");
}

void CMvTextBox::FindLinksWithPrefix(LPCWSTR text, const std::vector<int>& glyphOf, int& counter, LPCWSTR prefix)
{
    const size_t prefixLength = wcslen(prefix);
    for (LPCWSTR from = text; (from = wcsstr(from, prefix)) != NULL;) {
        const int id = counter++;
        size_t length = prefixLength;
        while (!EndsAddress(from[length]))
            ++length;
        SAddress address;
        address.linkId = id;
        address.address = ToAnsiAddress(from, static_cast<int>(length));
        m_addresses.SetAt(id, address);
        const size_t start = static_cast<size_t>(from - text);
        for (size_t i = 0; i < length; ++i) {
            const SHttpInfo info = {id, glyphOf[start + i]};
            m_linkGlyphs.AddTail(info);
        }
        from += length;
    }
}

BOOL CMvTextBox::FindLinkUnderCursor(SAddress* out)
{
    if (!(m_dwStyle & kStyleLinks) || m_pTextLink == NULL || m_pTextPrimitive == NULL || !m_bPointerKnown)
        return FALSE;
    POINT pt = m_pointer;
    ScreenToClient(&pt);
    const RECT client = {0, 0, m_rcClient.right - m_rcClient.left, m_rcClient.bottom - m_rcClient.top};
    if (!::PtInRect(&client, pt))
        return FALSE;
    m_pTextLink->ClientToContent(&pt);
    const RECT& origin = m_pTextPrimitive->GetContentRect();
    const int glyphs = m_pTextPrimitive->GetGlyphCount();
    for (POSITION pos = m_linkGlyphs.GetHeadPosition(); pos != NULL;) {
        const SHttpInfo& info = m_linkGlyphs.GetNext(pos);
        if (info.glyphIndex < 0 || info.glyphIndex >= glyphs)
            continue;
        RECT r = m_pTextPrimitive->GetGlyph(info.glyphIndex)->rect;
        ::OffsetRect(&r, origin.left, origin.top);
        if (::PtInRect(&r, pt))
            return m_addresses.Lookup(info.linkId, *out);
    }
    return FALSE;
}

void CMvTextBox::HighlightLinks(int hoveredId)
{
    if (m_pTextPrimitive == NULL || m_linkGlyphs.IsEmpty())
        return;
    const int glyphs = m_pTextPrimitive->GetGlyphCount();
    for (POSITION pos = m_linkGlyphs.GetHeadPosition(); pos != NULL;) {
        const SHttpInfo& info = m_linkGlyphs.GetNext(pos);
        if (info.glyphIndex < 0 || info.glyphIndex >= glyphs)
            continue;
        SGlyphRecord* glyph = m_pTextPrimitive->GetGlyph(info.glyphIndex);
        const DWORD bottom = info.linkId == hoveredId ? kHoveredLinkBottomColor : kLinkBottomColor;
        glyph->colors[0] = glyph->colors[1] = kLinkTopColor;
        glyph->colors[2] = glyph->colors[3] = bottom;
    }
    m_pTextPrimitive->Invalidate(TRUE);
}

// ---------------------------------------------------------------------------
// Pointer

BOOL CMvTextBox::OnMouseMove(UINT, const POINT* pt)
{
    m_pointer = *pt;
    ClientToScreen(&m_pointer);
    m_bPointerKnown = TRUE;
    return TRUE;
}

BOOL CMvTextBox::OnMouseLeave()
{
    m_bPointerKnown = FALSE;
    return CMvBaseWindow::OnMouseLeave();
}

BOOL CMvTextBox::OnLButtonDown(UINT flags, const POINT* pt)
{
    OnMouseMove(flags, pt);
    SAddress address;
    if (FindLinkUnderCursor(&address))
        OpenUrlInFrame(address.address);
    return TRUE;
}
