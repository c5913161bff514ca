// The scene contract and the game frame: requests, the change of scene and
// its order, input routing with default processing, the close command, the
// idle timer and the frame layout.
#include "AppTestSupport.h"

#include "app/GameDevice.h"
#include "app/GameMainFrame.h"
#include "world/scene/GameScene.h"
#include "app/GameWinApp.h"

namespace {

CEventLog g_log;

// Scenes that record their life; the name tells them apart in the log.
class CSceneA : public CGameScene
{
    DECLARE_DYNCREATE(CSceneA)

public:
    CSceneA() : m_name("A") {}
    const char* Name() const { return m_name; }
    ~CSceneA() override { g_log.push_back(std::string(Name()) + ".deleted"); }

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override
    {
        g_log.push_back(std::string(Name()) + ".Create " + std::to_string(param));
        return CGameScene::Create(device, frame, param) && createResult;
    }
    void Enter(int param) override { g_log.push_back(std::string(Name()) + ".Enter " + std::to_string(param)); }
    void Leave() override { g_log.push_back(std::string(Name()) + ".Leave"); }
    BOOL Destroy() override
    {
        g_log.push_back(std::string(Name()) + ".Destroy");
        return CGameScene::Destroy();
    }
    BOOL Update(float) override
    {
        g_log.push_back(std::string(Name()) + ".Update");
        for (const auto& request : requests)
            RequestSceneChange(request.first, request.second);
        requests.clear();
        return updateResult;
    }
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        g_log.push_back("scene key " + std::to_string(key) + " " + std::to_string(repeat) + " " + std::to_string(flags));
        return handlesInput;
    }
    BOOL OnLButtonDown(UINT flags, POINT point) override
    {
        g_log.push_back("scene lbutton " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                        std::to_string(point.y));
        return handlesInput;
    }
    BOOL OnMouseWheel(UINT, short delta, POINT) override
    {
        g_log.push_back("scene wheel " + std::to_string(delta));
        return handlesInput;
    }
    void OnActivateApp(BOOL active) override { g_log.push_back("scene activate " + std::to_string(active)); }
    BOOL PreRender(C3DDevice*) override { return Logged(".PreRender"); }
    BOOL RenderScene(C3DDevice*) override { return Logged(".RenderScene"); }
    BOOL PostRender(C3DDevice*) override { return Logged(".PostRender"); }
    BOOL Logged(const char* what)
    {
        g_log.push_back(std::string(Name()) + what);
        return TRUE;
    }

    BOOL createResult = TRUE;
    BOOL updateResult = TRUE;
    BOOL handlesInput = TRUE;
    std::vector<std::pair<int, int>> requests;

protected:
    const char* m_name;
};
IMPLEMENT_DYNCREATE(CSceneA, CGameScene)

class CSceneB : public CSceneA
{
    DECLARE_DYNCREATE(CSceneB)

public:
    CSceneB() { m_name = "B"; }
};
IMPLEMENT_DYNCREATE(CSceneB, CSceneA)

class CSceneC : public CSceneA
{
    DECLARE_DYNCREATE(CSceneC)

public:
    CSceneC()
    {
        m_name = "C";
        createResult = FALSE;
    }
};
IMPLEMENT_DYNCREATE(CSceneC, CSceneA)

// A class that cannot be created from its run-time class.
class CAbstractScene : public CGameScene
{
    DECLARE_DYNAMIC(CAbstractScene)
};
IMPLEMENT_DYNAMIC(CAbstractScene, CGameScene)

class CSceneApp : public CGameWinApp
{
public:
    CRuntimeClass* GetSceneClass(int sceneId) override
    {
        switch (sceneId) {
        case 1: return RUNTIME_CLASS(CSceneA);
        case 2: return RUNTIME_CLASS(CSceneB);
        case 3: return RUNTIME_CLASS(CSceneC);  // Create fails
        case 4: return RUNTIME_CLASS(CAbstractScene);
        default: return NULL;
        }
    }
    void SetActive(BOOL active) override
    {
        g_log.push_back("app active " + std::to_string(active));
        CGameWinApp::SetActive(active);
    }
};

// Notes every message that reaches default processing.
class CTestGameFrame : public CGameMainFrame
{
public:
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        defaults.push_back(message);
        return CGameMainFrame::DefWindowProc(message, wParam, lParam);
    }
    BOOL RenderNoScene1(C3DDevice*) override { return Logged("NoScene1"); }
    BOOL RenderNoScene2(C3DDevice*) override { return Logged("NoScene2"); }
    BOOL RenderNoScene3(C3DDevice*) override { return Logged("NoScene3"); }
    BOOL RenderNoScene4(C3DDevice*) override { return Logged("NoScene4"); }
    static BOOL Logged(const char* what)
    {
        g_log.push_back(what);
        return TRUE;
    }
    std::vector<UINT> defaults;
};

class GameFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestApp();
        DrainMessages();
        g_log.clear();
        GetFrameLayout().bFullScreen = FALSE;
        ASSERT_NO_FATAL_FAILURE(NewFrame());
    }
    void NewFrame()
    {
        m_frame = new CTestGameFrame;
        ASSERT_TRUE(m_frame->Create(NULL, "game frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
    }
    void TearDown() override
    {
        if (m_frame != NULL && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();
        DrainMessages();
        g_log.clear();
    }
    CSceneA* Scene() const { return static_cast<CSceneA*>(m_frame->GetScene()); }

    CSceneApp m_app;
    CTestGameFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(GameFrameTest, ASceneChangeCreatesEntersLeavesAndDestroysInOrder)
{
    ASSERT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 7, FALSE));
    CEventLog first = {"A.Create 7", "A.Enter 7"};
    EXPECT_EQ(first, g_log);
    EXPECT_EQ(m_frame, Scene()->GetFrame());

    g_log.clear();
    ASSERT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneB), 9, FALSE));
    CEventLog second = {"B.Create 9", "A.Leave", "B.Enter 9", "A.Destroy", "A.deleted"};
    EXPECT_EQ(second, g_log);
}

TEST_F(GameFrameTest, TheLastRequestOfAFrameWinsAfterTheScenesUpdate)
{
    m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 0, FALSE);
    Scene()->requests = {{3, 11}, {2, 12}};
    g_log.clear();
    EXPECT_TRUE(m_frame->Update(0.016f));
    CEventLog expected = {"A.Update", "B.Create 12", "A.Leave", "B.Enter 12", "A.Destroy", "A.deleted"};
    EXPECT_EQ(expected, g_log);
    EXPECT_STREQ("B", Scene()->Name());
    EXPECT_EQ(0, m_frame->GetPendingSceneId());
    EXPECT_EQ(12, m_frame->GetPendingParam());  // the parameter is left as it was
}

TEST_F(GameFrameTest, RequestsThatChangeNothing)
{
    m_frame->ChangeScene(RUNTIME_CLASS(CSceneB), 0, FALSE);
    CGameScene* current = Scene();

    // The class that is current (or a base of it), without force: same object, no Enter.
    g_log.clear();
    EXPECT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 5, FALSE));
    EXPECT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneB), 5, FALSE));
    EXPECT_EQ(current, Scene());
    EXPECT_TRUE(g_log.empty());

    // With force the scene is replaced even by its own class.
    EXPECT_TRUE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneB), 5, TRUE));
    EXPECT_NE(current, Scene());
    current = Scene();

    // A failed Create: the new scene is deleted, the old one neither left nor destroyed.
    g_log.clear();
    EXPECT_FALSE(m_frame->ChangeScene(RUNTIME_CLASS(CSceneC), 1, FALSE));
    CEventLog failed = {"C.Create 1", "C.deleted"};
    EXPECT_EQ(failed, g_log);
    EXPECT_EQ(current, Scene());

    // No class, or one that cannot be created.
    g_log.clear();
    EXPECT_FALSE(m_frame->ChangeScene(NULL, 0, FALSE));
    EXPECT_FALSE(m_frame->ChangeScene(RUNTIME_CLASS(CAbstractScene), 0, TRUE));
    EXPECT_FALSE(m_frame->ChangeScene(RUNTIME_CLASS(CWnd), 0, TRUE));  // not a scene
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(current, Scene());

    // An id without a class keeps the scene; a refused request stores nothing.
    Scene()->requests = {{99, 0}};
    m_frame->Update(0.0f);
    EXPECT_EQ(current, Scene());
    EXPECT_FALSE(Scene()->RequestChange(TRUE, 1, 0));
    EXPECT_EQ(0, m_frame->GetPendingSceneId());
}

TEST_F(GameFrameTest, InputGoesToTheSceneAndOtherwiseToDefaultProcessing)
{
    const HWND hWnd = m_frame->m_hWnd;
    struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* sceneLog;
    } cases[] = {
        {WM_KEYDOWN, VK_SPACE, MAKELPARAM(2, 0x39), "scene key 32 2 57"},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34), "scene lbutton 1 12,34"},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(5, 5), "scene wheel 120"},
    };
    // No scene: every one gets default processing.
    for (const auto& c : cases) {
        m_frame->defaults.clear();
        ::SendMessage(hWnd, c.message, c.wParam, c.lParam);
        ASSERT_EQ(1u, m_frame->defaults.size()) << c.sceneLog;
        EXPECT_EQ(c.message, m_frame->defaults[0]);
    }
    m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 0, FALSE);
    for (BOOL handles : {TRUE, FALSE}) {
        Scene()->handlesInput = handles;
        for (const auto& c : cases) {
            g_log.clear();
            m_frame->defaults.clear();
            ::SendMessage(hWnd, c.message, c.wParam, c.lParam);
            ASSERT_EQ(1u, g_log.size());
            EXPECT_EQ(c.sceneLog, g_log[0]);
            EXPECT_EQ(handles ? 0u : 1u, m_frame->defaults.size()) << c.sceneLog;
        }
    }
}

TEST_F(GameFrameTest, CloseIsIgnoredWhileTheWindowMenusCloseIsGreyed)
{
    CMenu* menu = m_frame->GetSystemMenu(FALSE);
    ASSERT_NE(nullptr, menu);
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    m_frame->defaults.clear();
    ::SendMessage(m_frame->m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(::IsWindow(m_frame->m_hWnd));
    EXPECT_TRUE(m_frame->defaults.empty());

    menu = m_frame->GetSystemMenu(FALSE);
    menu->EnableMenuItem(SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    HWND hWnd = m_frame->m_hWnd;
    ::SendMessage(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // closes and destroys the frame
    EXPECT_FALSE(::IsWindow(hWnd));
    m_frame = nullptr;
}

TEST_F(GameFrameTest, ActivationReachesTheApplicationAndTheScene)
{
    m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 0, FALSE);
    g_log.clear();
    ::SendMessage(m_frame->m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
    CEventLog expected = {"app active 0", "scene activate 0"};
    EXPECT_EQ(expected, g_log);
    EXPECT_FALSE(m_app.IsActive());
}

TEST_F(GameFrameTest, TheIdleTimerRunsFromLoopStartToLoopEndAndAStrayTickStopsIt)
{
    const HWND hWnd = m_frame->m_hWnd;
    struct
    {
        UINT enter;
        UINT exit;
    } loops[] = {{WM_ENTERMENULOOP, WM_EXITMENULOOP}, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}};
    for (const auto& loop : loops) {
        ::SendMessage(hWnd, loop.enter, 0, 0);
        EXPECT_TRUE(m_frame->IsIdleTimerRunning());
        ::SendMessage(hWnd, loop.exit, 0, 0);
        EXPECT_FALSE(m_frame->IsIdleTimerRunning());
    }
    ::SendMessage(hWnd, WM_ENTERMENULOOP, 0, 0);
    m_frame->defaults.clear();
    ::SendMessage(hWnd, WM_TIMER, CGameMainFrame::kIdleTimerId, 0);
    EXPECT_FALSE(m_frame->IsIdleTimerRunning());
    EXPECT_TRUE(m_frame->defaults.empty());
    ::SendMessage(hWnd, WM_TIMER, 5, 0);  // other timers: default processing
    ASSERT_EQ(1u, m_frame->defaults.size());
    EXPECT_EQ((UINT)WM_TIMER, m_frame->defaults[0]);
}

TEST_F(GameFrameTest, DestroyingTheFrameDestroysItsScene)
{
    m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 0, FALSE);
    g_log.clear();
    m_frame->DestroyWindow();
    m_frame = nullptr;
    CEventLog expected = {"A.Destroy", "A.deleted"};
    EXPECT_EQ(expected, g_log);
}

TEST_F(GameFrameTest, RenderDrawsTheSceneOrTheFourNoSceneLayersOnlyOnAFrameTheDeviceBegan)
{
    struct
    {
        const char* name;
        BOOL device;
        BOOL scene;
        BOOL minimised;
        CEventLog drawn;
    } rows[] = {
        {"no device: nothing", FALSE, TRUE, FALSE, {}},
        {"a scene: its three passes", TRUE, TRUE, FALSE, {"A.PreRender", "A.RenderScene", "A.PostRender"}},
        {"no scene: the four layers in order", TRUE, FALSE, FALSE, {"NoScene1", "NoScene2", "NoScene3", "NoScene4"}},
        {"minimised: no frame, nothing", TRUE, TRUE, TRUE, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        C3DDevice& device = m_app.GetDevice();
        if (row.device) {
            int code = 0;
            ASSERT_TRUE(CreateGameDevice(device, m_frame->m_hWnd, NULL, &code)) << "no device: " << code;
        }
        if (row.scene)
            m_frame->ChangeScene(RUNTIME_CLASS(CSceneA), 0, TRUE);
        if (row.minimised)
            m_frame->ShowWindow(SW_MINIMIZE);
        g_log.clear();
        EXPECT_TRUE(m_frame->Render());
        EXPECT_EQ(row.drawn, g_log);
        ReleaseGameDevice(device);
        m_frame->DestroyWindow();  // the frame deletes itself
        DrainMessages();
        ASSERT_NO_FATAL_FAILURE(NewFrame());
    }
}

TEST(GameFrameLayoutTest, LayoutKeepsOrMovesThePosition)
{
    SFrameLayout saved = GetFrameLayout();
    SetFrameLayout(FALSE, 800, 600, 10, 20);
    SFrameLayout& layout = GetFrameLayout();
    EXPECT_EQ(10, layout.left);
    EXPECT_EQ(20, layout.top);
    EXPECT_EQ(810, layout.right);
    EXPECT_EQ(620, layout.bottom);
    SetFrameLayout(TRUE, 1024, 768, -1, -1);
    EXPECT_TRUE(layout.bFullScreen);
    EXPECT_EQ(10, layout.left);
    EXPECT_EQ(1034, layout.right);
    EXPECT_EQ(788, layout.bottom);
    layout = saved;
}

TEST(GameFrameLayoutTest, WindowedFramesCannotBeResizedAndFullScreenOnesTakeTheLayout)
{
    CSceneApp app;
    InitTestApp();
    SFrameLayout saved = GetFrameLayout();
    SetFrameLayout(FALSE, 640, 480, 0, 0);
    CGameMainFrame* frame = new CGameMainFrame;
    ASSERT_TRUE(frame->Create(NULL, "windowed", WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(0u, frame->GetStyle() & (WS_THICKFRAME | WS_MAXIMIZEBOX));
    RECT outer;
    frame->CalcFrameRect(outer);
    RECT expected = {0, 0, 640, 480};
    ::AdjustWindowRectEx(&expected, frame->GetStyle(), FALSE, frame->GetExStyle());
    EXPECT_EQ(expected.right - expected.left, outer.right - outer.left);
    EXPECT_EQ(expected.bottom - expected.top, outer.bottom - outer.top);

    // The stored layout is the normal position and the client size.
    frame->SetWindowPos(NULL, 30, 40, outer.right - outer.left, outer.bottom - outer.top, SWP_NOZORDER);
    frame->StoreFrameLayout();
    RECT client;
    frame->GetClientRect(&client);
    EXPECT_EQ(30, GetFrameLayout().left);
    EXPECT_EQ(40, GetFrameLayout().top);
    EXPECT_EQ(30 + client.right, GetFrameLayout().right);
    frame->DestroyWindow();

    SetFrameLayout(TRUE, 320, 200, 0, 0);
    frame = new CGameMainFrame;
    ASSERT_TRUE(frame->Create(NULL, "full", WS_OVERLAPPEDWINDOW));
    RECT window;
    frame->GetWindowRect(&window);
    EXPECT_EQ(0, window.left);
    EXPECT_EQ(320, window.right - window.left);
    EXPECT_EQ(200, window.bottom - window.top);
    frame->DestroyWindow();
    GetFrameLayout() = saved;
    DrainMessages();
}
