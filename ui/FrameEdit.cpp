#include "platform/pch.h"

#include "ui/FrameEdit.h"

#include "ui/DrawPrimitive.h"
#include "ui/WindowBrush.h"

namespace {

const SDxFrame kFrameEditFrame = {0, 4, 4, 4, 4};

CWindowBrush* AddFrameBrush(CMvDrawLink* link)
{
    CWindowBrush* brush = new CWindowBrush;
    brush->SetAutoSize(FALSE);
    brush->AddRef();  // the link's reference
    link->AddPrimitive(brush, 0);
    return brush;
}

}  // namespace

CMvFrameEdit::~CMvFrameEdit() { DestroyWindow(); }

const SDxFrame* CMvFrameEdit::GetFrame() { return &kFrameEditFrame; }

void CMvFrameEdit::CreateFrameBrush()
{
    if (m_pFrameLink == NULL || m_pFrameBrush != NULL)
        return;
    CWindowBrush* outer = AddFrameBrush(m_pFrameLink);
    outer->SetVisible(FALSE);
    m_pFrameBrush = outer;
    m_pClientBrush = AddFrameBrush(m_pFrameLink);
    PlaceFrames();
}

void CMvFrameEdit::PlaceFrames()
{
    CWindowBrush* outer = static_cast<CWindowBrush*>(m_pFrameBrush);
    CWindowBrush* inner = static_cast<CWindowBrush*>(m_pClientBrush);
    if (outer == NULL || inner == NULL)
        return;
    const int windowWidth = m_rcWindow.right - m_rcWindow.left, windowHeight = m_rcWindow.bottom - m_rcWindow.top;
    const int clientWidth = m_rcClient.right - m_rcClient.left, clientHeight = m_rcClient.bottom - m_rcClient.top;
    const RECT whole = {0, 0, windowWidth, windowHeight};
    outer->SetStyle(kOuterStyle, &whole, kOuterColor);
    RECT text = {0, 0, clientWidth, clientHeight};
    OffsetRect(&text, (windowWidth - clientWidth) / 2, (windowHeight - clientHeight) / 2);
    if (m_dwStyle & kStyleMultiLine)
        text.right -= kScrollBarWidth;  // the text's scroll bar stands outside the inner frame
    inner->SetStyle(kInnerStyle, &text, kInnerColor);
}

void CMvFrameEdit::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvEditBox::OnWindowPosChanged(moved, sized);
    PlaceFrames();
}

void CMvFrameEdit::OnSetFocus()
{
    if (m_pFrameBrush != NULL)
        m_pFrameBrush->SetVisible(TRUE);
    CMvEditBox::OnSetFocus();
}

void CMvFrameEdit::OnKillFocus()
{
    if (m_pFrameBrush != NULL)
        m_pFrameBrush->SetVisible(FALSE);
    CMvEditBox::OnKillFocus();
}
