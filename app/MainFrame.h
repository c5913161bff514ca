// The game's one top-level window: the keyboard shortcuts by action code, the
// chat window and its shortcuts, the mouse capture rules, the flow-notice and
// cut-in interplay with the mouse and keyboard, the scene change with the
// device-reset setting, the per-frame update and the drawing order of the
// interface layers, the cursor, the window placement, the sound start, and
// the exit command. Every subsystem reaches it through s_pInstance.
#pragma once

#include "app/MMORPGBaseMainFrame.h"

class CBaseScene;
class CChatWindow;
class CMainScene;
class CPrepareScene;
struct SSceneParamRecord;

// One entry of the action table (codes 11..136; 0..10 unused).
struct SActionInfo
{
    WORD flags;   // 1 skill panel, 2 sea battle, 4 land battle
    WORD hidden;  // 1: not offered in the assignment dialog
    int name;     // text id; top bit set: menu command id; 0: none
    UINT order;   // position in the assignment dialog
};

const SActionInfo* GetActionInfo(DWORD action);  // NULL outside 0..136
const int kActionNameIsMenuCommand = static_cast<int>(0x80000000u);

class CMainFrame : public CMMORPGBaseMainFrame
{
    DECLARE_DYNCREATE(CMainFrame)

public:
    enum
    {
        kCaptureLeft = 1,
        kCaptureRight = 2,
        kChatWindowId = 10000,
        kChatEnterCommand = 10037,
        kErrorSceneId = 28,
        kFrameStyle = 0x00CA8000,
        kTitleFlag = 0x8000,
    };

    static CMainFrame* s_pInstance;

    CMainFrame();
    virtual ~CMainFrame();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL LoadFrame(UINT id, DWORD style, CWnd* parent = NULL, CCreateContext* ctx = NULL);
    virtual BOOL InitEngine(int* error);
    virtual BOOL ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force);
    virtual BOOL RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param);
    virtual BOOL Update(float seconds);
    virtual BOOL Render();
    virtual BOOL UpdateCursor();
    virtual void On3DInitError(int code);

    // Scenes.
    CMainScene* GetMainScene();
    CBaseScene* GetBaseScene();
    CPrepareScene* GetPrepareScene();
    static const SSceneParamRecord* GetSceneParamRecord();

    // The chat window.
    BOOL CreateChatWindow();
    CChatWindow* GetChatWindow() const { return m_pChatWindow; }
    BOOL StartChatInput(LPCWSTR text);
    BOOL FocusChatInput();
    BOOL IsChatInputFocused();
    BOOL IsChatEditFocused();
    BOOL IsChatWindowActive();
    BOOL FoldChatWindow();
    BOOL UnfoldChatWindow();
    BOOL SetChatFoldMode(int value);
    // Moves to the next (or previous) chat channel that is available now.
    BOOL CycleChatChannel(BOOL forward);
    BOOL SelectChatRoomChannel(int room);

    // Mouse capture owners (kCaptureLeft, kCaptureRight).
    void SetCaptureFlag(DWORD bits);
    void ClearCaptureFlag(DWORD bits);
    BOOL TestCaptureFlag(DWORD bits) const { return (m_nCaptureFlags & bits) != 0; }
    DWORD GetCaptureFlags() const { return m_nCaptureFlags; }

    BOOL CanTakeScreenshot();
    void CaptureScreenshot();
    void GetRememberedWindowRect(RECT* out) const;
    void OnScreenSizeChanged();
    void PlayUiSound(int id);
    BOOL IsRestoreDisplayPending() const { return m_bRestoreDisplay; }

    // Game-master calls.
    void RefreshGMCallWindow();
    void SetGMCallState(int number, LPCWSTR text);
    void PostGMChatLine(BOOL useStoredName, LPCWSTR text);
    void ResetGMCallRecord();
    void ResetGMCallRecordAll();
    void RefreshGMEnvironmentWindow(BOOL show);

    // The placement of a window of extent W on one axis of the work area,
    // starting from the remembered position (see LoadFrame).
    static int PlaceOnAxis(BOOL rememberedEmpty, int remembered, int extent, int workStart, int workEnd);

    // Carries out the reaction of an action code; TRUE when the key is consumed.
    BOOL DispatchAction(DWORD action, BOOL modal);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnCancelMode();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnAppExit();
    afx_msg void OnUpdateAppExit(CCmdUI* pCmdUI);

    BOOL IsFlowLocked();
    BOOL ChatWindowUsable() const;
    // The failed scene change: error box, minimise, orderly quit with -1.
    void OnSceneChangeFailed();

    CChatWindow* m_pChatWindow;
    DWORD m_nCaptureFlags;
    BOOL m_bRestoreDisplay;
    // Set once a scene change failed: no scene is updated or drawn after it.
    BOOL m_bSceneFailed;

    DECLARE_MESSAGE_MAP()
};
