// Scene 6: the client's first contact with the login server. It connects
// without a cipher, sends the installed version for checking, asks for the
// world list on the same connection, closes it, and turns the server's
// verdict into the next step: the notice pages and the terms scene (9), or a
// message and the start scene (3) or the end-logo scene (25).
#pragma once

#include "login/dialogs/StartupInformationDialog.h"
#include "login/scenes/PrepareScene.h"
#include "ui/WideString.h"

class CStartInfoScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CStartInfoScene)

public:
    enum
    {
        kStateConnect = 6,
        kStateSendVersion = 7,
        kStateWaitAnswers = 8,
        kStateWaitClosed = 11,
        kStateEvaluate = 12,
        kStateNotices = 13,
        kStateDialog = 14,
        kStateCloseForNext = 15,
        kStateWaitClosedForNext = 16,
        kStateWait = 17,
    };

    CStartInfoScene();
    ~CStartInfoScene() override;

    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CStartupInformationDialog* GetInformationDialog() const { return m_pDialog; }
    CYesNoSceneWindow& GetRetryBox() { return *m_pRetryBox; }
    int GetNextScene() const { return m_nNextScene; }

protected:
    BOOL ConnectLoginServer();
    BOOL SendVersionWhenConnected();
    BOOL WaitVersionAndWorldList();
    BOOL EvaluateVersionResult();
    BOOL LoadNoticePages();
    BOOL ShowInformationDialog();
    void CloseInformationDialog();

    // A failure: the text and where its box leads (back to start or quit).
    void ShowError(const CStringW& text, PFN_SCENE_BOX_CLOSED onClosed);
    void ShowLoginError(int kind, int number, PFN_SCENE_BOX_CLOSED onClosed);
    void AskRetry(int resumeState);
    static void OnErrorBackToStart(void* scene);
    static void OnErrorQuit(void* scene);
    static void OnRetryAnswered(BOOL yes, void* scene);

    int m_nRetryState;
    int m_nNextScene;
    CUStringList m_pages;
    CYesNoSceneWindow* m_pRetryBox;
    CStartupInformationDialog* m_pDialog;
};
