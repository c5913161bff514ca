#include "platform/pch.h"

#include "ui/DxButton.h"

#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CDxButton, CDxWindow)

namespace {

const SDxFrame kButtonFrame = {0, 0, 0, 0, 0};
const UINT kPreviousKeyDown = 0x4000;

}  // namespace

const SDxFrame* CDxButton::GetFrame() { return &kButtonFrame; }

BOOL CDxButton::Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent)
{
    m_dwButtonState = 0;
    m_bKeyPushed = FALSE;
    if ((style & 0xFFFF) == 0) {
        style |= kStyleClipToParent;
        if (!(style & kStyleNoFocus))
            style |= kStyleFocusable;
    }
    return CDxWindow::Create(rect, kChild, style, id, parent);
}

void CDxButton::SetCheck(BOOL check)
{
    if (check) {
        m_dwButtonState |= kChecked;
        OnCheck();
    } else {
        m_dwButtonState &= ~kChecked;
        OnUncheck();
    }
}

void CDxButton::OnPush()
{
    SetCapture();
    m_dwButtonState |= kPushed;
    OnPushMove();
}

void CDxButton::OnPushMove() { m_dwButtonState |= kPressedLook; }
void CDxButton::OnRelease() { m_dwButtonState &= ~kPressedLook; }

void CDxButton::Notify(UINT code, UINT param)
{
    if (m_pParent != NULL)
        m_pParent->PostCommand(m_nId, code, param);
}

void CDxButton::EndPush()
{
    if (CDxWindowManager::GetCapture() == this)
        ReleaseCapture();
    if (IsPushed()) {
        m_dwButtonState &= ~kPushed;
        OnRelease();
    }
}

void CDxButton::ApplyClickCheck()
{
    if (m_dwStyle & kStyleToggle)
        SetCheck(!GetCheck());
    else if (IsStayChecked() && !GetCheck()) {
        m_dwButtonState |= kChecked;
        OnCheck();
    }
}

BOOL CDxButton::OnLButtonDown(UINT, const POINT*)
{
    if (!m_bKeyPushed && !(IsStayChecked() && GetCheck()) && !IsPushed())
        OnPush();
    return TRUE;
}

BOOL CDxButton::OnMouseMove(UINT, const POINT* pt)
{
    if (IsPushed() && !m_bKeyPushed) {
        if (::PtInRect(&m_rcClient, *pt))
            OnPushMove();
        else
            OnRelease();
    }
    return TRUE;
}

BOOL CDxButton::OnLButtonUp(UINT, const POINT* pt)
{
    if (m_bKeyPushed)
        return TRUE;
    const BOOL wasPushed = IsPushed();
    EndPush();
    if (wasPushed && ::PtInRect(&m_rcClient, *pt)) {
        ApplyClickCheck();
        Notify(kNoticeClick, 0);
    }
    return TRUE;
}

BOOL CDxButton::OnKeyDown(UINT vk, UINT, UINT flags)
{
    if (vk != VK_RETURN)
        return FALSE;
    if (!(flags & kPreviousKeyDown)) {
        if (IsStayChecked() && GetCheck())
            return TRUE;
        if (!IsPushed())
            OnPush();
        m_bKeyPushed = TRUE;
    } else if (m_bKeyPushed) {
        // A held Enter clicks once, at its first auto-repeat.
        KeyClick();
    }
    return TRUE;
}

BOOL CDxButton::OnKeyUp(UINT vk, UINT, UINT)
{
    if (vk == VK_RETURN && m_bKeyPushed)
        KeyClick();
    return TRUE;
}

void CDxButton::KeyClick()
{
    m_bKeyPushed = FALSE;
    ApplyClickCheck();
    EndPush();
    // Reached as the capture or modal target, a button that lacks the focus
    // pushes and releases but does not click.
    if (CDxWindowManager::GetFocus() == this)
        Notify(kNoticeClick, 0);
}

void CDxButton::OnActivate(BOOL active)
{
    if (!active) {
        EndPush();
        m_bKeyPushed = FALSE;
    }
}

void CDxButton::OnActivateApp(BOOL active) { OnActivate(active); }

BOOL CDxButton::OnMouseEnter()
{
    m_dwButtonState |= kHover;
    if (m_dwStyle & kStyleHoverNotices)
        Notify(kNoticeEnter, 0);
    return TRUE;
}

void CDxButton::OnHoverUpdate(BOOL underMouse)
{
    if (underMouse)
        m_dwButtonState |= kHover;
    else
        m_dwButtonState &= ~kHover;
    if (m_dwStyle & kStyleHoverNotices)
        Notify(kNoticeHover, underMouse ? TRUE : FALSE);
}

BOOL CDxButton::OnMouseLeave()
{
    m_dwButtonState &= ~kHover;
    if (m_dwStyle & kStyleHoverNotices)
        Notify(kNoticeLeave, 0);
    return TRUE;
}
