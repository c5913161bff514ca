// The game's application object: the start-up order with its boot errors,
// the engine start with the interface services, the order of one frame, the
// key pre-filter of the message pump, the exit order, the hook library around
// activation, the settings it loads and saves, display-mode switching, and the
// constant answers the online layer asks for.
#pragma once

#include "app/MarivelBaseApp.h"
#include "app/settings/DisplayMode.h"
#include "app/startup/FileInstaller.h"

class CDX3DDeviceRequirement;

// The two program-wide device requirements: the one the display modes are
// enumerated with, and the one the device is created (and re-created) with.
CAppDX3DDeviceRequirement& GetEnumerationRequirement();
CAppDX3DDeviceRequirement& GetSelectedRequirement();

// Where a window's top-left corner goes when its size changes within a window:
// the corner stays, pulled back to 32 pixels left of the work area's right
// edge and above its bottom edge when it lies beyond.
POINT ClampWindowCorner(POINT corner, const RECT& workArea);
// The window rectangle of the given size whose centre is the old window's
// centre, its corner never above or left of the screen's origin.
RECT CentreWindowOn(const RECT& oldWindow, int width, int height);

// The user folder of a kind under the documents folder (1 "Mail",
// 2 "ScreenShot", 3 "Log", 4 "PadConfig"), created when asked; FALSE when no
// folder results.
BOOL BuildUserFolder(int kind, CString& out, BOOL create);

class CMarivelApp : public CMarivelBaseApp
{
    DECLARE_DYNAMIC(CMarivelApp)

public:
    // Boot-error codes of this layer.
    enum
    {
        kBootMainFrame = 4,
        kBootChatLogStore = 8,
        kBootCom = 11,
        kBootMovieClass = 12,
        kBootOle = 13,
        kBootCursor = 14,
    };
    // Start errors of the interface services of the engine start.
    enum
    {
        kErrorKeyBindings = 0x20000001,
        kErrorTextRenderer = 0x20000002,
        kErrorFontCache1 = 0x20000003,
        kErrorFontCache2 = 0x20000004,
        kErrorGraphicManager = 0x20000005,
        kErrorCursorManager = 0x20000006,
    };
    // At most this many frames of the class run at once.
    static const int kMaxRunningCopies = 2;

    CMarivelApp();
    virtual ~CMarivelApp();

    // Framework and engine operations.
    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL InitEngine(HWND window, CDX3DDeviceRequirement* requirement, int* error) override;
    BOOL OnFrame() override;
    BOOL PumpMessage() override;
    BOOL Update(float seconds) override;
    void SetActive(BOOL active) override;

    // Answers to the online layer.
    void GetAppTitle(CString& title) override;
    const char* GetMutexName() override;
    const char* GetFrameClassName() override;
    UINT GetFrameClassStyle() override;
    HCURSOR GetFrameClassCursor() override { return NULL; }
    HICON GetFrameClassIcon() override;
    const char* GetResourceDllName() override;
    DWORD GetFramePeriod() override;
    int GetLoginServerPort() override;
    const char* GetLoginServerHost() override;
    DWORD GetServiceCode() override;
    DWORD GetServiceCodeAlt() override;
    int GetDefaultCodePage() override;
    BOOL IsSupportedCodePage(int cp) override;
    BOOL IsCodePageSwitch936() override;
    BOOL IsCodePageSwitchAlt() override;
    const char* GetLocalizeFileName() override;
    int GetLocalizeCode() override;
    BOOL GetLocalizeResource(int* id, int* type) override;
    UINT GetClientVersionMajor(BOOL* failed);
    UINT GetClientVersionMinor(BOOL* failed);

    // Boxes.
    void OnBootError(int code) override;
    void ShowNoticeBox() override;

    // Settings.
    void LoadSettings() override;
    void SaveSettings() override;
    void SaveSoundSettings();
    void SaveRenderSettings();
    void SaveLandMapAlpha();
    void SaveLoginSettings();
    BOOL GetUserDataFolder(CString& out);

    // Session.
    void SetCharacterSelectTime(__int64 time) { m_calendarTime = time; }
    BOOL GetMachineId(CString& out);
    void GoToErrorScene();
    void UpdateKeepAlive() override;
    void OnSystemReportFailed() override;
    void OnSystemReportDone() override;
    void OnDisconnected(int reason, int code) override;
    BOOL IsSystemReportFinished() const { return m_bSystemReportFinished; }
    BOOL IsGMCallAvailable() const { return m_bGMCallAvailable; }
    void SetGMCallAvailable(BOOL available) { m_bGMCallAvailable = available; }

    // The full-screen movie that plays (none mostly): frames run on every
    // idle series and nothing is drawn while it is set.
    CWnd* GetMovieWindow() const { return m_pMovieWindow; }
    void SetMovieWindow(CWnd* window) { m_pMovieWindow = window; }
    HCURSOR GetArrowCursor() const { return m_hArrowCursor; }

    // Screenshot request of the frame's shortcut keys.
    void RequestScreenshot(BOOL firstVariant, BOOL secondVariant)
    {
        m_bScreenshotRequested = TRUE;
        m_bScreenshotFirst = firstVariant;
        m_bScreenshotSecond = secondVariant;
    }
    void ClearScreenshotRequest() { m_bScreenshotRequested = m_bScreenshotFirst = m_bScreenshotSecond = FALSE; }
    BOOL IsScreenshotRequested() const { return m_bScreenshotRequested; }
    BOOL IsInterfaceHiddenForScreenshot() const { return m_bScreenshotRequested && m_bScreenshotSecond; }

    // Display modes.
    BOOL ChooseDisplayMode(BOOL allowFallback);
    void ApplyDisplayMode(CApp3DDeviceInfo entry);
    CApp3DDeviceInfoList& GetDisplayModes() { return m_displayModes; }
    int BuildDisplayModeList();
    void SetWorkAreaLimits();
    CAppDX3DDeviceRequirement* GetDisplayRequirement() { return &GetSelectedRequirement(); }

    CFileInstaller& GetFileInstaller() { return m_fileInstaller; }
    HMODULE GetHookLibrary() const { return m_hHookLibrary; }
    HANDLE GetHookHandle() const { return m_hHook; }

protected:
    // What start-up, the frame and display switching ask of the system, kept
    // apart so that a test can stand in for a failing system.
    virtual HRESULT StartCom();
    virtual BOOL RegisterMovieClass();
    virtual BOOL StartOle();
    virtual BOOL StartChatLogStore();
    virtual CWnd* CreateMainFrame();
    virtual HCURSOR LoadArrowCursor();
    virtual BOOL StartScreenShotWriter();
    // TRUE when the device runs in a window; the device's own answer here.
    virtual BOOL IsDeviceWindowed();
    // The device takes a full-screen mode (only stored while windowed).
    virtual void SetDeviceFullScreenMode(const SDX3DDeviceMode& mode);
    virtual void ToggleDeviceScreenMode();
    // Rebuilds the list from the device's enumeration.
    virtual int EnumerateDisplayModes(CApp3DDeviceInfoList& list);
    virtual BOOL BeginDeviceFrame();
    virtual void PresentDeviceFrame();

    // Installs the hook when the library is there (the handle is kept) and
    // removes one that is installed.
    void InstallHook();
    void RemoveHook();
    // The frames counted for "--exit-after-frames=N" (0: never).
    void ReadExitAfterFrames();

    CWnd* m_pMovieWindow;
    HCURSOR m_hArrowCursor;
    CApp3DDeviceInfoList m_displayModes;
    BOOL m_bScreenshotRequested;
    BOOL m_bScreenshotFirst;
    BOOL m_bScreenshotSecond;
    HMODULE m_hHookLibrary;
    HANDLE m_hHook;
    HRESULT m_hrCom;
    BOOL m_bOleStarted;
    BOOL m_bSystemReportFinished;
    CFileInstaller m_fileInstaller;
    BOOL m_bGMCallAvailable;
    int m_nExitAfterFrames;
    int m_nFramesRun;
    // The online layer's start succeeded: the profile is open.
    BOOL m_bOnlineStarted;
};

// The application object (NULL before it exists).
CMarivelApp* GetApp();
