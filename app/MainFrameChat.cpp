// The main frame's chat window: creation, input focus, folding and the
// choice of channel.
#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/MainFrameShared.h"
#include "app/MarivelBaseApp.h"
#include "chat/ChatRoomManager.h"
#include "chat/ChatWindow.h"

using namespace mainframe;

namespace
{
const int kChatWindowWidth = 608;
const int kChatWindowHeight = 160;

int SessionValueA()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL ? app->GetSessionValueA() : 0;
}
}  // namespace

BOOL CMainFrame::ChatWindowUsable() const
{
    return m_pChatWindow != NULL && m_pChatWindow->IsCreated() && m_pChatWindow->IsShown();
}

BOOL CMainFrame::CreateChatWindow()
{
    if (m_pChatWindow == NULL)
        m_pChatWindow = new CChatWindow;
    RECT rect = {0, 0, kChatWindowWidth, kChatWindowHeight};
    return m_pChatWindow->Create(rect, kChatWindowId);
}

BOOL CMainFrame::StartChatInput(LPCWSTR text)
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->StartInput(text);
    return TRUE;
}

BOOL CMainFrame::FocusChatInput()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->FocusInput();
    return TRUE;
}

BOOL CMainFrame::IsChatInputFocused() { return ChatWindowUsable() && m_pChatWindow->IsInputFocused(); }
BOOL CMainFrame::IsChatEditFocused() { return ChatWindowUsable() && m_pChatWindow->IsAnyEditFocused(); }
BOOL CMainFrame::IsChatWindowActive() { return ChatWindowUsable() && m_pChatWindow->IsActive(); }

BOOL CMainFrame::FoldChatWindow()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->Fold();
    return TRUE;
}

BOOL CMainFrame::UnfoldChatWindow()
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->Unfold();
    return TRUE;
}

BOOL CMainFrame::SetChatFoldMode(int value)
{
    if (!ChatWindowUsable())
        return FALSE;
    m_pChatWindow->SetFoldMode(value);
    return TRUE;
}

BOOL CMainFrame::SelectChatRoomChannel(int room)
{
    if (!ChatWindowUsable())
        return FALSE;
    CChatRoomManager& rooms = GetChatRoomManager();
    CChatRoom* found = rooms.FindRoom(rooms.GetRoomId(room));
    if (found == NULL)
        return FALSE;
    m_pChatWindow->SetChannel(2 + room, found->GetName());
    return TRUE;
}

BOOL CMainFrame::CycleChatChannel(BOOL forward)
{
    if (!ChatWindowUsable())
        return FALSE;
    const int count = CChatWindow::kChannelCount;
    CChatRoomManager& rooms = GetChatRoomManager();
    int channel = m_pChatWindow->GetChannel();
    for (int tries = 0; tries < count; ++tries) {
        channel = forward ? (channel + 1) % count : (channel + count - 1) % count;
        CStringW name;
        BOOL available = FALSE;
        switch (channel) {
        case 2:
        case 3:
        case 4:
            if (CChatRoom* room = rooms.FindRoom(rooms.GetRoomId(channel - 2))) {
                name = room->GetName();
                available = TRUE;
            }
            break;
        case 5: available = PlayerHasCompany(); break;
        case 6: available = HasSchool(); break;
        case 8: available = SessionValueA() != 0; break;
        default: available = TRUE; break;
        }
        if (available) {
            m_pChatWindow->SetChannel(channel, name);
            return TRUE;
        }
    }
    return FALSE;
}
