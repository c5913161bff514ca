// Scene 3, the first scene after the movies: it makes sure the application
// holds the player's web login (the launcher's token exchanged once a run)
// and then asks for scene 4, which the scene table turns into the warning
// scene the first time and the start select scene after that.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "login/scenes/PrepareScene.h"

// A window over the whole screen that reports "continue" once it exists.
class CStartSceneWindow : public CStartupWindow
{
    DECLARE_DYNAMIC(CStartSceneWindow)

public:
    enum { kWindowId = 10008 };

    CStartSceneWindow() : m_bContinueRequested(FALSE) {}

    BOOL CreateFullScreen(const RECT* rect);
    void OnCreate() override;
    void CreateFrameBrush() override {}
    void OnDisplayChange() override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnRButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

    BOOL IsContinueRequested() const { return m_bContinueRequested; }

private:
    void RequestContinue();

    BOOL m_bContinueRequested;
};

class CStartScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CStartScene)

public:
    enum
    {
        kStateWindow = 5,
        kStateExchange = 6,
        kStatePoll = 7,
        kStateWaitContinue = 9,
        kStateDone = 12,
    };

    CStartScene() {}

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CStartSceneWindow& GetStartWindow() { return m_window; }

protected:
    void BeginTokenExchange();
    void PollTokenExchange();
    void ShowError(const CStringW& text);
    static void OnErrorClosed(void* scene);

    CStartSceneWindow m_window;
};
