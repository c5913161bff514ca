// Login world (scene 12). It closes the login server's connection, connects
// the game connection to the chosen world's game server, waits until that
// server admits the client, sends the pre-login and goes on to character
// select (13). Every failure is reported and ends, once the connection is
// closed, in start select (5); a stopped account sees the stop notice first,
// whose buttons open a web page.
#pragma once

#include "login/dialogs/AccountWarnDialog.h"
#include "login/scenes/PrepareScene.h"

class CLoginWorldScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CLoginWorldScene)

public:
    enum EState {
        kStateStart = 0,
        kStateClose = 5,
        kStateWaitClosed = 6,
        kStateConnect = 7,
        kStateSendPrelogin = 8,
        kStateWaitPrelogin = 9,
        kStateShowStopNotice = 10,
        kStateWaitStopNotice = 11,
        kStateIdle = 12,
    };

    CLoginWorldScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CYesNoSceneWindow& GetRetryBox() { return m_retryBox; }
    CAccountStopDialog& GetStopNotice() { return m_stopNotice; }
    int GetNextScene() const { return m_nNextScene; }

private:
    BOOL ConnectGameServer();
    BOOL SendPrelogin();
    BOOL CheckPrelogin();
    void ShowMessage(int kind, int number);
    void AskRetry(int resumeState, int kind);
    void DestroyBoxes();

    static void OnErrorClosed(void* scene);
    static void OnRetryAnswered(BOOL yes, void* scene);

    int m_nResumeState;
    int m_nNextScene;
    CYesNoSceneWindow m_retryBox;
    CAccountStopDialog m_stopNotice;
};
