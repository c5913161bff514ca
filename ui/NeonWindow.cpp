#include "platform/pch.h"

#include "ui/NeonWindow.h"

#include <math.h>

#include "data/MessageText.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/TextRenderer.h"

namespace {

const UINT kNeonLayer = 0;
const UINT kGlowLayer = 2;
const DWORD kGlowTextColor = 0xFFFFFFFF;
const int kSingleLine = -1;
const double kPi = 3.14159265358979323846;

const SDxFrame kPopupFrame = {0, 0, 0, 0, 0};

SIZE MeasureLine(LPCWSTR text)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(text, &rc, -1, 0, 0);
    const SIZE size = {rc.right, rc.bottom};
    return size;
}

}  // namespace

// ---------------------------------------------------------------------------
// CNeonWindow

CNeonWindow::CNeonWindow()
    : m_x(0), m_y(0), m_textWidth(0), m_textHeight(0), m_color(0), m_shadowColor(0), m_pLabel(NULL)
{
}

BOOL CNeonWindow::Create(const RECT* rect, UINT id, CDxWindow* parent, LPCWSTR text, DWORD color,
                         DWORD shadowColor)
{
    m_color = color;
    m_shadowColor = shadowColor;
    m_text = text != NULL ? text : L"";
    return CDxWindow::Create(rect, kChild, kStyle, id, parent);
}

void CNeonWindow::SetText(LPCWSTR text)
{
    m_text = text != NULL ? text : L"";
    Rebuild();
}

void CNeonWindow::Rebuild()
{
    if (m_pClientLink == NULL)
        return;
    m_pClientLink->RemoveAll(TRUE);
    m_pLabel = NULL;
    m_x = 0;
    m_displayText.Empty();
    if (m_text.IsEmpty())
        return;
    SIZE size = MeasureLine(m_text);
    m_displayText = m_text;
    const int clientWidth = m_rcClient.right - m_rcClient.left;
    if (clientWidth < size.cx) {
        // One loop is the text and a space; the repeat fills the strip while
        // the first copy scrolls out.
        m_displayText += (WCHAR)kLoopSpace;
        size = MeasureLine(m_displayText);
        m_displayText += m_text;
    }
    m_textWidth = size.cx;
    m_textHeight = size.cy;
    m_y = ((m_rcClient.bottom - m_rcClient.top) - m_textHeight) / 2;
    const POINT at = {m_x, m_y};
    m_pLabel = m_shadowColor != 0
                   ? m_pClientLink->AddTextShadowAt(m_displayText, at, kNeonLayer, m_color, m_shadowColor, kSingleLine)
                   : m_pClientLink->AddTextAt(m_displayText, at, kNeonLayer, m_color, kSingleLine);
}

void CNeonWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    Rebuild();
}

void CNeonWindow::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    Rebuild();
}

void CNeonWindow::Update(DWORD elapsedMs)
{
    if (m_pLabel == NULL || (m_rcClient.right - m_rcClient.left) >= m_textWidth)
        return;
    m_x -= std::max(1, MulDiv(kSpeedPxPer10s, (int)elapsedMs, 10000));
    if (m_x <= -m_textWidth)
        m_x += m_textWidth;
    m_pLabel->MoveTo(m_x, m_y);
}

// ---------------------------------------------------------------------------
// CGlowTextWindow

DWORD CGlowTextWindow::ColorAt(int degrees)
{
    const int red = (int)(240.0 * sin(degrees * kPi / 180.0));
    return 0xFF00F0F0 | ((DWORD)(red & 0xFF) << 16);
}

void CGlowTextWindow::AddGlowText(LPCWSTR text, int x, int y)
{
    if (m_pClientLink != NULL)
        m_pLabel = m_pClientLink->AddText(text, x, y, kGlowLayer, kGlowTextColor, kSingleLine);
    m_phase = 0;
}

void CGlowTextWindow::Update(DWORD elapsedMs)
{
    if (m_pLabel != NULL) {
        int p = m_phase;
        for (int i = 0; i < m_pLabel->GetGlyphCount(); ++i) {
            SGlyphRecord* glyph = m_pLabel->GetGlyph(i);
            const DWORD left = ColorAt(p);
            p = (p + kStepDegrees) % kPeriodDegrees;
            const DWORD right = ColorAt(p);
            glyph->colors[0] = glyph->colors[2] = left;
            glyph->colors[1] = glyph->colors[3] = right;
        }
        m_phase -= kStepDegrees;
        if (m_phase < 0)
            m_phase += kPeriodDegrees;
        m_pLabel->Invalidate();
    }
    CMvBaseWindow::Update(elapsedMs);
}

void CGlowTextWindow::ReleaseDrawLinks()
{
    m_pLabel = NULL;
    CMvBaseWindow::ReleaseDrawLinks();
}

// ---------------------------------------------------------------------------
// CMvNetWaitWindow

CMvNetWaitWindow::CMvNetWaitWindow(int messageId) : m_messageId(messageId), m_textRect() {}

CMvNetWaitWindow::~CMvNetWaitWindow() { DestroyWindow(); }

BOOL CMvNetWaitWindow::Create(const POINT* pos, UINT id, CDxWindow* parent)
{
    if (m_text.IsEmpty()) {
        m_text = GetMessageText((UINT)m_messageId);
        CalcTextRect(m_text, &m_textRect, -1, 0, 0);
    }
    RECT rc = m_textRect;
    OffsetRect(&rc, pos->x, pos->y);
    return CDxWindow::Create(&rc, kChild, kStyleClipToParent, id, parent);
}

void CMvNetWaitWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    AddGlowText(m_text, 0, 0);
}

// ---------------------------------------------------------------------------
// CMvPopupNeonWindow

CMvPopupNeonWindow::CMvPopupNeonWindow() : m_textRect() {}

CMvPopupNeonWindow::~CMvPopupNeonWindow() { DestroyWindow(); }

const SDxFrame* CMvPopupNeonWindow::GetFrame() { return &kPopupFrame; }

BOOL CMvPopupNeonWindow::Create(LPCWSTR text, UINT id, CDxWindow* parent)
{
    m_text = text != NULL ? text : L"";
    CalcTextRect(m_text, &m_textRect, -1, 0, 0);
    InflateRect(&m_textRect, kMargin, kMargin);
    RECT rc = {0, 0, m_textRect.right - m_textRect.left, m_textRect.bottom - m_textRect.top};
    CenterRectIn(&rc, FALSE, parent);
    return CDxWindow::Create(&rc, kTopLevel, kStyleModal, id, parent);
}

void CMvPopupNeonWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    AddGlowText(m_text, kMargin, kMargin);
}
