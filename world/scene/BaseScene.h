// The base of every scene the frame runs. Besides the scene contract it keeps
// the scene's state word, a 2D draw link over the whole game screen that
// exists while the scene is current, and the request wait timer the login
// scenes time their server requests with.
#pragma once

#include "world/scene/GameScene.h"
#include "world/scene/SceneLayer.h"

class CMvDrawLink;

class CBaseScene : public CGameScene
{
    DECLARE_DYNCREATE(CBaseScene)

public:
    CBaseScene();
    virtual ~CBaseScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    // Makes and registers the draw link, state 0, the ping tracker reset.
    void Enter(int param) override;
    // Removes the draw link.
    void Leave() override;
    BOOL Update(float seconds) override;
    // RenderScene, then the 2D layer unless a screenshot without the
    // interface is being taken.
    BOOL Render(C3DDevice* device) override;
    BOOL PreRender(C3DDevice* device) override;
    BOOL PostRender(C3DDevice* device) override;
    void OnWindowModeChanged(int width, int height) override;
    void OnReleaseCapture() override;

    // The frame calls it right before Render.
    virtual BOOL BeginRender(C3DDevice* device);
    // Colour 0, depth 1, stencil 0.
    virtual void ClearScreen(C3DDevice* device);
    // The default arrow; the frame calls it once a frame before drawing.
    virtual void ResetCursor();

    void StartWaitTimer();
    // More than the application's request time-out since StartWaitTimer.
    BOOL IsWaitTimedOut() const;
    // More than half of it (whole seconds).
    BOOL IsWaitHalfTimedOut() const;

    // Shows fatalWarning in errorWindow; FALSE when the window cannot be made.
    BOOL ShowFatalWarning();
    // The window's close callback: the error scene follows.
    static void OnFatalWarningClosed(void* context);
    // Takes the failure texts of the scene's parts; shows nothing.
    virtual void TraceError(LPCSTR text) {}
    const SSceneWarning& GetFatalWarning() const { return m_fatalWarning; }

    int GetSceneState() const { return m_nSceneState; }
    void SetSceneState(int state) { m_nSceneState = state; }
    // NULL while the scene is not current.
    CMvDrawLink* GetDrawLink() const { return m_pDrawLink; }

    // The frame draws the scene with every interface layer while set (the
    // default); with it clear, only the scene itself when m_bRenderPlain is
    // set, else only the windows.
    BOOL m_bRenderFull;
    BOOL m_bRenderPlain;

protected:
    // 0 at construction and on Enter; 1 to 3 belong to this class, derived
    // scenes use their own values above.
    int m_nSceneState;
    DWORD m_dwWaitStart;
    CMvDrawLink* m_pDrawLink;
    ISceneWarningWindow* m_pErrorWindow;
    SSceneWarning m_fatalWarning;

private:
    void CloseErrorWindow();
    void ReleaseDrawLink();
    BOOL WaitedLongerThan(DWORD ms) const;
};
