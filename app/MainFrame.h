// The game's one top-level window: the keyboard shortcuts by action code, the
// chat window and its shortcuts, the mouse capture rules, the flow-notice and
// cut-in interplay with the mouse and keyboard, the scene change with the
// device-reset setting, the per-frame update and the drawing order of the
// interface layers, the cursor, the window placement, the sound start, and
// the exit command. The application reaches it through s_pInstance; the layers
// below it never include it (the world state learns the in-world scene through
// SetMainScene).
// Sources by responsibility: MainFrame.cpp (construction, engine and sound
// start, window messages), MainFrameInput.cpp (shortcuts, keyboard and mouse),
// MainFrameChat.cpp, MainFrameScene.cpp (scene change and update),
// MainFrameDraw.cpp (layers and cursor), MainFrameDisplay.cpp (placement and
// display mode); the action table is ActionTable.cpp.
#pragma once

#include "app/ActionTable.h"
#include "app/MMORPGBaseMainFrame.h"
#include "scenes/KeyBindings.h"

class C3DDevice;
class CBaseScene;
class CChatWindow;
class CMainScene;
class CPrepareScene;
struct SSceneParamRecord;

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

    // The window rectangle of the placement rules: the remembered position
    // kept inside the work area, or centred.
    static RECT PlaceWindow(const RECT& remembered, int width, int height, const RECT& workArea);
    // The placement of a window of extent W on one axis of the work area,
    // starting from the remembered position (see LoadFrame).
    static int PlaceOnAxis(BOOL rememberedEmpty, int remembered, int extent, int workStart, int workEnd);

    // Carries out the reaction of an action code; TRUE when the key is consumed.
    BOOL DispatchAction(DWORD action, BOOL modal);
    // The key lookup's view of the moment (modifiers, restricted states,
    // panel and battle states, flow lock).
    SKeyLookupState BuildKeyLookupState();
    // The drawing steps of one frame inside the device's scene.
    BOOL RenderFrame(C3DDevice* device);
    // The sound start of the engine start: the named device, else the
    // default one, else music and effects switched off.
    void StartSound();

protected:
    // What the frame asks of the application object, the device and the
    // sound output, kept apart so that a test frame can answer for them.
    virtual BOOL LoadGameData(int* error);
    virtual BOOL StartEngine(int* error);
    virtual BOOL FindSoundDevice(const char* name, GUID* device);
    virtual BOOL StartSoundOutput(const GUID* device);
    virtual void GetModifierKeys(BOOL* ctrl, BOOL* shift, BOOL* alt);
    virtual CWnd* GetMovieWindow();
    virtual HCURSOR GetArrowCursor();
    virtual BOOL IsScreenshotPending();
    virtual BOOL IsInterfaceHiddenForScreenshot();
    virtual void RequestScreenshot(BOOL firstVariant, BOOL secondVariant);
    virtual BOOL IsScreenshotWriterBusy();
    virtual void RunScreenshotCapture();
    virtual BOOL ChooseDisplayMode(BOOL allowFallback);
    virtual void SetWorkAreaLimits();
    virtual void BuildDisplayModeList();
    virtual void StoreDisplayRequirement(BOOL windowed, UINT width, UINT height, UINT refreshRate);
    virtual void EvictManagedResources();
    virtual void ResetDeviceForScene();
    virtual C3DDevice* GetDevice();
    virtual void GetWorkArea(RECT* out);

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
    // Keeps the world state's main scene (SetMainScene) in step with the
    // current scene: the leaving scene is withdrawn, an in-world scene that
    // becomes current is set.
    void WithdrawMainScene(CGameScene* leaving);
    void PublishMainScene();

    CChatWindow* m_pChatWindow;
    DWORD m_nCaptureFlags;
    BOOL m_bRestoreDisplay;
    // Set once a scene change failed: no scene is updated or drawn after it.
    BOOL m_bSceneFailed;

    DECLARE_MESSAGE_MAP()
};
