// World select (scene 11). It uses the world list the start information
// scene received, or fetches it from the login server itself, lets the
// player choose in the world select dialog, keeps the chosen world's game
// server, touches the login server once more and asks for the login world
// scene (12). Back, the dialog's idle time-out and every failure lead to
// start select (5); the login connection is closed before any next scene.
#pragma once

#include "login/dialogs/WorldSelectDialog.h"
#include "login/scenes/PrepareScene.h"

class CWorldSelectScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CWorldSelectScene)

public:
    enum EState {
        kStateClose = 5,
        kStateWaitClosed = 6,
        kStateConnect = 7,
        kStateRequestList = 8,
        kStateWaitList = 9,
        kStateWaitListClosed = 10,
        kStateShowDialog = 11,
        kStateWaitPlayer = 12,
        kStateCloseChosen = 13,
        kStateWaitChosenClosed = 14,
        kStateTouch = 15,
        kStateWaitTouch = 16,
        kStateIdle = 17,
    };
    enum { kWorldListComplete = 9 };

    CWorldSelectScene();

    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CWorldSelectDialog& GetDialog() { return m_dialog; }
    CYesNoSceneWindow& GetRetryBox() { return m_retryBox; }

private:
    BOOL ConnectLoginServer();
    // 1 connected, 0 wait, -1 failed (reported).
    int WaitConnected(int retryState);
    BOOL RequestWorldList();
    int WaitWorldList();
    BOOL ShowWorldSelect();
    const SLoginWorld* FindWorld(int worldId);
    void ShowMessage(int kind, int number);
    void AskRetry(int kind);
    void DestroyBoxes();

    static void OnErrorClosed(void* scene);
    static void OnRetryAnswered(BOOL yes, void* scene);

    int m_nRetryState;
    int m_nNextScene;
    CWorldSelectDialog m_dialog;
    CYesNoSceneWindow m_retryBox;
    std::vector<SLoginWorld> m_worlds;
};
