#include "platform/pch.h"

#include "chat/ChatWindow.h"

#include "ui/WindowManager.h"
#include "world/services/ServiceCallObserver.h"

CChatWindow::CChatWindow()
    : m_bCreated(FALSE),
      m_bShown(FALSE),
      m_bEnabled(TRUE),
      m_bActive(FALSE),
      m_bInputFocused(FALSE),
      m_bOtherEditFocused(FALSE),
      m_nChannel(0),
      m_nId(0),
      m_nFoldMode(0),
      m_nUnfoldedHeight(0)
{
    SetRectEmpty(&m_rect);
}

CChatWindow::~CChatWindow() {}

BOOL CChatWindow::Create(const RECT& rect, UINT id)
{
    m_rect = rect;
    m_nId = id;
    m_bCreated = TRUE;
    m_bShown = TRUE;
    NotifyServiceCall("ChatWindow.Create(%ld,%ld,%ld,%ld,%u)", rect.left, rect.top, rect.right, rect.bottom, id);
    return TRUE;
}

void CChatWindow::Destroy()
{
    m_bCreated = FALSE;
    m_bShown = FALSE;
    NotifyServiceCall("ChatWindow.Destroy");
}

void CChatWindow::FocusInput()
{
    m_bActive = TRUE;
    m_bInputFocused = TRUE;
    NotifyServiceCall("ChatWindow.FocusInput");
}

void CChatWindow::SetInputText(LPCWSTR text)
{
    m_strInput = text != NULL ? text : L"";
    NotifyServiceCall("ChatWindow.SetInputText(%ls)", static_cast<LPCWSTR>(m_strInput));
}

void CChatWindow::SetChannel(int channel, LPCWSTR name)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    m_nChannel = channel;
    m_strName = name != NULL ? name : L"";
    m_bActive = TRUE;
    m_bInputFocused = TRUE;
    NotifyServiceCall("ChatWindow.SetChannel(%d,%ls)", channel, static_cast<LPCWSTR>(m_strName));
}

void CChatWindow::StartInput(LPCWSTR text)
{
    m_bActive = TRUE;
    m_nChannel = kTellChannel;
    m_strName = text != NULL ? text : L"";
    m_bInputFocused = TRUE;
    NotifyServiceCall("ChatWindow.StartInput(%ls)", static_cast<LPCWSTR>(m_strName));
}

BOOL CChatWindow::CanTakeInput() const
{
    return GetWindowManager()->GetModalWindow() == NULL && m_bCreated && m_bShown && m_bEnabled;
}

void CChatWindow::Fold()
{
    const int height = m_rect.bottom - m_rect.top;
    if (height > kFoldedHeight) {
        m_nUnfoldedHeight = height;
        m_rect.bottom = m_rect.top + kFoldedHeight;
    }
    NotifyServiceCall("ChatWindow.Fold");
}

void CChatWindow::Unfold()
{
    if (m_nUnfoldedHeight > 0)
        m_rect.bottom = m_rect.top + m_nUnfoldedHeight;
    NotifyServiceCall("ChatWindow.Unfold");
}

void CChatWindow::SetFoldMode(int value)
{
    m_nFoldMode = value;
    NotifyServiceCall("ChatWindow.SetFoldMode(%d)", value);
}

void CChatWindow::SendCommand(UINT id, int code, LPARAM param)
{
    NotifyServiceCall("ChatWindow.SendCommand(%u,%d,%ld)", id, code, static_cast<long>(param));
}

void CChatWindow::AlignBottomLeft(const RECT& screen, int margin)
{
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    m_rect.left = screen.left + margin;
    m_rect.top = screen.bottom - margin - height;
    if (m_rect.top < screen.top) m_rect.top = screen.top;
    m_rect.right = m_rect.left + width;
    m_rect.bottom = m_rect.top + height;
}
