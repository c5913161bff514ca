// A test application and frame for the main frame's tests: the frame answers
// for the application object's screenshot, movie and display parts, the
// device and the sound output, and records what it is asked; scenes record
// their lifecycle and drawing in StandInLog.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/MarivelBaseApp.h"
#include "tests/support/TestProductApp.h"
#include "ui/DxWindow.h"
#include "world/scene/BaseScene.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "tests/support/StandInLog.h"

class CFrameTestApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    enum { kRecSceneId = 90, kFailSceneId = 91, kRecMainSceneId = 92 };

    CFrameTestApp() : CTestProductApp<CMarivelBaseApp>("HBFrameTest") {}
    CRuntimeClass* GetSceneClass(int sceneId) override;
};

// A scene that records its lifecycle and drawing; the tag tells instances apart.
class CRecScene : public CBaseScene
{
    DECLARE_DYNCREATE(CRecScene)

public:
    CRecScene();
    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;
    BOOL PreRender(C3DDevice* device) override;
    BOOL BeginRender(C3DDevice* device) override;
    BOOL Render(C3DDevice* device) override;
    void OnReleaseCapture() override;
    BOOL OnLButtonDown(UINT flags, POINT point) override;
    BOOL OnRButtonDown(UINT flags, POINT point) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnWindowModeChanged(int width, int height) override;

    static int s_nextTag;
    int m_nTag;
};

class CFailScene : public CBaseScene
{
    DECLARE_DYNCREATE(CFailScene)

public:
    BOOL Create(C3DDevice*, CGameMainFrame*, int) override
    {
        StandInLogAdd("FailScene.Create");
        return FALSE;
    }
};

class CRecMainScene : public CMainScene
{
    DECLARE_DYNCREATE(CRecMainScene)

public:
    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    BOOL OnRButtonUp(UINT flags, POINT point) override;
    BOOL HasCamera() const override { return m_bHasCamera; }
    void UpdateCameraAspect() override;

    BOOL m_bHasCamera = FALSE;
};

class CTestFrame : public CMainFrame
{
public:
    CTestFrame();

    BOOL LoadGameData(int* error) override;
    BOOL StartEngine(int* error) override;
    BOOL FindSoundDevice(const char* name, GUID* device) override;
    BOOL StartSoundOutput(const GUID* device) override;
    void GetModifierKeys(BOOL* ctrl, BOOL* shift, BOOL* alt) override;
    CWnd* GetMovieWindow() override { return m_pMovie; }
    HCURSOR GetArrowCursor() override { return m_hArrowCursor; }
    BOOL IsScreenshotPending() override { return m_bScreenshotPending; }
    BOOL IsInterfaceHiddenForScreenshot() override { return m_bHideInterface; }
    void RequestScreenshot(BOOL firstVariant, BOOL secondVariant) override;
    BOOL IsScreenshotWriterBusy() override { return m_bWriterBusy; }
    void RunScreenshotCapture() override { StandInLogAdd("ScreenshotCapture"); }
    BOOL ChooseDisplayMode(BOOL allowFallback) override;
    void SetWorkAreaLimits() override { StandInLogAdd("SetWorkAreaLimits"); }
    void BuildDisplayModeList() override { StandInLogAdd("BuildDisplayModeList"); }
    void EvictManagedResources() override { StandInLogAdd("EvictManagedResources"); }
    void ResetDeviceForScene() override { StandInLogAdd("ResetDevice"); }
    C3DDevice* GetDevice() override { return NULL; }
    BOOL RenderNoScene1(C3DDevice*) override { StandInLogAdd("NoScene1"); return TRUE; }
    BOOL RenderNoScene2(C3DDevice*) override { StandInLogAdd("NoScene2"); return TRUE; }
    BOOL RenderNoScene3(C3DDevice*) override { StandInLogAdd("NoScene3"); return TRUE; }
    BOOL RenderNoScene4(C3DDevice*) override { StandInLogAdd("NoScene4"); return TRUE; }

    // A frame window of the test (deleted when it is destroyed).
    BOOL CreateTestWindow();
    CGameScene* Scene() const { return m_pScene; }

    BOOL m_bDataOk;
    BOOL m_bDeviceFound;
    BOOL m_bNamedStarts;
    BOOL m_bDefaultStarts;
    BOOL m_bCtrl, m_bShift, m_bAlt;
    CWnd* m_pMovie;
    HCURSOR m_hArrowCursor;
    BOOL m_bScreenshotPending;
    BOOL m_bHideInterface;
    BOOL m_bWriterBusy;
    BOOL m_bDisplayModeOk;
};

// An engine window of the test that logs its update, drawing, keys and
// moves as "<name>.<call>"; it takes the keys only when told to.
class CLogWindow : public CDxWindow
{
public:
    explicit CLogWindow(const char* name) : m_name(name), m_bTakeKeys(FALSE) {}
    ~CLogWindow() override { DestroyWindow(); }
    BOOL CreateAt(int x, int y, int width, int height, int kind, DWORD style, CDxWindow* parent);
    void Update(DWORD) override { StandInLogAdd("%s.Update", m_name.c_str()); }
    void Draw() override { StandInLogAdd("%s.Draw", m_name.c_str()); }
    BOOL OnKeyDown(UINT vk, UINT, UINT) override
    {
        StandInLogAdd("%s.OnKeyDown(%u)", m_name.c_str(), vk);
        return m_bTakeKeys;
    }
    void OnWindowPosChanged(BOOL, BOOL) override { StandInLogAdd("%s.Moved", m_name.c_str()); }

    std::string m_name;
    BOOL m_bTakeKeys;
};

// The shown, inactive window that ResetFrameStandIns puts in a corner of
// the screen, away from the points the tests click: its update and drawing
// show where the frame runs the window manager.
CLogWindow& FrameLogWindow();

// Resets every stand-in the frame reaches, so that each test starts clean.
void ResetFrameStandIns();
// The log lines from the first one that starts with the prefix on.
std::vector<std::string> LogFrom(const std::string& prefix);
bool LogContains(const std::string& line);
// Message boxes shown through the seam while the recorder is installed.
struct SRecordedBox
{
    std::string text;
    UINT type;
};
class CBoxRecorder
{
public:
    CBoxRecorder();
    ~CBoxRecorder();
    static std::vector<SRecordedBox> s_boxes;

private:
    void* m_previous;
};
void DrainThreadMessages(MSG* quit = NULL);
