// The engine-level frame window: owns the current scene, drives it with the
// elapsed time, the drawing pass and raw input, and carries out a requested
// change of scene at the end of the frame's update. It also keeps frames going
// while a menu or move/size loop holds the thread (the idle timer).
#pragma once

#include "world/scene/GameScene.h"

class C3DDevice;

// The program-wide frame layout: window or full screen, position and client size.
struct SFrameLayout
{
    BOOL bFullScreen;
    int left;
    int top;
    int right;   // left + client width
    int bottom;  // top + client height
};

SFrameLayout& GetFrameLayout();
// x and y both negative keep the position and change only the size.
void SetFrameLayout(BOOL fullScreen, int width, int height, int x, int y);

class CGameMainFrame : public CFrameWnd, public ISceneHost
{
    DECLARE_DYNCREATE(CGameMainFrame)

public:
    // The idle timer keeps idle passes (and frames) going in modal loops.
    static const UINT_PTR kIdleTimerId = 20030114;
    static const UINT kFileReadDoneMessage = 0x8001;

    CGameMainFrame();
    virtual ~CGameMainFrame();

    virtual BOOL InitEngine(int* error);
    virtual BOOL ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force);
    // A flag of TRUE refuses the request; otherwise the latest request of a
    // frame is carried out at the end of its update.
    virtual BOOL RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param);
    virtual BOOL Update(float seconds);
    virtual BOOL Render();
    virtual BOOL RenderNoScene1(C3DDevice* device);
    virtual BOOL RenderNoScene2(C3DDevice* device);
    virtual BOOL RenderNoScene3(C3DDevice* device);
    virtual BOOL RenderNoScene4(C3DDevice* device);
    virtual CGameScene* GetScene() const { return m_pScene; }
    virtual BOOL UpdateCursor();
    virtual UINT GetIdleTimerInterval() const { return 10; }

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // Stores a pending change without any check.
    void SetPendingScene(int sceneId, int param);
    int GetPendingSceneId() const { return m_nPendingSceneId; }
    int GetPendingParam() const { return m_nPendingParam; }
    BOOL IsIdleTimerRunning() const { return m_bIdleTimer; }

    void StoreFrameLayout();
    void CalcFrameRect(RECT& out) const;

protected:
    // A new scene of the class, created on the device; NULL when the class
    // makes no scene or the scene's Create fails (nothing is left behind).
    CGameScene* CreateScene(CRuntimeClass* sceneClass, C3DDevice* device, int param);
    void StartIdleTimer();
    void StopIdleTimer();

    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnEnterMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnExitMenuLoop(BOOL bIsTrackPopupMenu);
    afx_msg void OnEnterSizeMove();
    afx_msg void OnExitSizeMove();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnFileReadDone(WPARAM wParam, LPARAM lParam);

    CGameScene* m_pScene;
    int m_nPendingSceneId;
    int m_nPendingParam;
    BOOL m_bIdleTimer;

    DECLARE_MESSAGE_MAP()
};
