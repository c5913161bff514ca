#include "ui/CardGameRegistry.h"

#include "ui/MvBaseWindow.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"
#include "world/services/FeatureServices.h"

CCardGameRegistry::CCardGameRegistry() : m_pScene(NULL), m_dwActive(0), m_pHost(NULL) {}

CCardGameRegistry::~CCardGameRegistry()
{
    // The windows are gone with the window system by exit; forget them only.
    m_windows.RemoveAll();
}

void CCardGameRegistry::LeaveScene(CMainScene* scene)
{
    if (scene == NULL || scene != m_pScene)
        return;
    CloseAll();
    m_pScene = NULL;
}

void CCardGameRegistry::OpenCardPoker() { Open(kPokerTitleId, kPokerTextId, TRUE); }

void CCardGameRegistry::OpenCardBattle() { Open(kBattleTitleId, kBattleTextId, FALSE); }

void CCardGameRegistry::CloseCardPoker() { Close(); }

void CCardGameRegistry::CloseCardBattle() { Close(); }

void CCardGameRegistry::Open(int titleId, int textId, BOOL poker)
{
    ResetCommandController();
    if (m_pScene == NULL)
        return;
    if (m_pHost != NULL)
        m_pHost->CollapseChat();
    COperationManager& parts = GetOperationManager();
    parts.HideParts();
    parts.SendToParts(kFleetPanelPart, 1, 0);
    parts.SendToParts(kWorldClockPart, 0, 0);
    ShowTitleWindow(titleId, (UINT)textId, FALSE);
    m_dwActive = 1;
    CMvBaseWindow* dialog = NULL;
    if (m_pHost != NULL)
        dialog = poker ? m_pHost->CreateCardPokerDlg() : m_pHost->CreateCardBattleDlg();
    if (dialog == NULL)
        return;
    m_windows.SetAt((int)dialog->GetId(), dialog);
    dialog->ShowWindow(0);
}

void CCardGameRegistry::Close()
{
    ResetCommandController();
    CloseAll();
    if (m_pHost != NULL)
        m_pHost->RestoreChat();
    COperationManager& parts = GetOperationManager();
    parts.ShowParts();
    parts.SendToParts(kFleetPanelPart, 1, 1);
    CDxWindow* active = CDxWindowManager::GetActiveWindow();
    if (active != NULL)
        CDxWindowManager::SetActive(active, FALSE);
    m_dwActive = 0;
    ResetCommandController();
}

void CCardGameRegistry::CloseAll()
{
    POSITION pos = m_windows.GetStartPosition();
    while (pos != NULL) {
        int id = 0;
        CMvBaseWindow* dialog = NULL;
        m_windows.GetNextAssoc(pos, id, dialog);
        if (dialog == NULL)
            continue;
        if (dialog->IsCreated())
            dialog->DestroyWindow();
        delete dialog;
    }
    m_windows.RemoveAll();
    HideTitleWindow();
}

CMvBaseWindow* CCardGameRegistry::FindWindow(int windowId) const
{
    CMvBaseWindow* dialog = NULL;
    return m_windows.Lookup(windowId, dialog) ? dialog : NULL;
}

CCardGameRegistry& GetCardGameRegistry()
{
    static CCardGameRegistry registry;
    return registry;
}
