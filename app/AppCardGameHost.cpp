#include "app/AppCardGameHost.h"

#include "app/MainFrame.h"
#include "ui/CardGameRegistry.h"

namespace
{
class CAppCardGameHost : public ICardGameHost
{
public:
    // A frame without a usable chat window leaves it as it is.
    void CollapseChat() override
    {
        if (CMainFrame::s_pInstance != NULL)
            CMainFrame::s_pInstance->FoldChatWindow();
    }
    void RestoreChat() override
    {
        if (CMainFrame::s_pInstance != NULL)
            CMainFrame::s_pInstance->UnfoldChatWindow();
    }
    // The card dialogs are not part of this client yet: no game window opens.
    CMvBaseWindow* CreateCardPokerDlg() override { return NULL; }
    CMvBaseWindow* CreateCardBattleDlg() override { return NULL; }
};
}  // namespace

ICardGameHost* GetAppCardGameHost()
{
    static CAppCardGameHost host;
    return &host;
}
