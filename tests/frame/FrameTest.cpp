#include "FrameTestSupport.h"
#include "tests/support/SeamScope.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/FlatTile.h"
#include "ui/MvBaseWindow.h"

#include "app/settings/CursorManager.h"
#include "app/settings/RenderSettings.h"
#include "app/settings/ScreenFade.h"
#include "battle/SeaBattleOverlay.h"
#include "chat/ChatWindow.h"
#include "scenes/CoverPicture.h"
#include "scenes/KeyBindings.h"
#include "script/FlowList.h"
#include "sound/SoundManager.h"
#include "ui/OptionOverlay.h"
#include "ui/CutInList.h"
#include "ui/ImeContext.h"
#include "ui/ImeManager.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"
#include "data/mempack/MemPack.h"
#include "data/records/SceneParamTable.h"
#include "world/GameOptions.h"

namespace
{
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.reset(new CFrameTestApp);
        ResetFrameStandIns();
        CRecScene::s_nextTag = 1;
    }

    void TearDown() override
    {
        DrainThreadMessages();
        m_app.reset();
    }

    std::unique_ptr<CFrameTestApp> m_app;
};

// A frame with a real window, destroyed (and so deleted) at the end.
class CWindowedFrame
{
public:
    CWindowedFrame() : m_pFrame(new CTestFrame)
    {
        m_bCreated = m_pFrame->CreateTestWindow();
        if (!m_bCreated)
            m_pFrame = NULL;  // deleted with its failed window
    }
    ~CWindowedFrame()
    {
        if (m_pFrame != NULL && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        DrainThreadMessages();
    }
    CTestFrame* operator->() const { return m_pFrame; }
    CTestFrame* Get() const { return m_pFrame; }
    HWND Hwnd() const { return m_pFrame->m_hWnd; }
    BOOL m_bCreated;

private:
    CTestFrame* m_pFrame;
};

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

// The game's software cursors from the generator's cursor file.
BOOL LoadGameCursors(C3DDevice* device)
{
    char full[MAX_PATH] = {};
    ::GetFullPathNameA("gendata\\0010\\0000\\00000001.bin", MAX_PATH, full, NULL);
    CMemPackDecodeFile file;
    if (!file.Open(full))
        return FALSE;
    const BOOL loaded = GetCursorManager().LoadFromPack(file, device, TRUE);
    file.Close();
    return loaded;
}
}  // namespace

TEST_F(FrameTest, TheFirstButtonTakesTheCaptureAndTheLastReleasesIt)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    const HWND hwnd = frame.Hwnd();
    // Caption, system menu and minimise box: no sizing border, no maximise box.
    EXPECT_EQ(0x00CA0000, ::GetWindowLong(hwnd, GWL_STYLE) & 0x00FF0000);

    ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    EXPECT_EQ(1u, frame->GetCaptureFlags());
    EXPECT_EQ(hwnd, ::GetCapture());
    ::SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, Point(5, 5));
    EXPECT_EQ(3u, frame->GetCaptureFlags());
    ::SendMessage(hwnd, WM_LBUTTONUP, MK_RBUTTON, Point(5, 5));
    EXPECT_EQ(2u, frame->GetCaptureFlags());
    EXPECT_EQ(hwnd, ::GetCapture());
    ::SendMessage(hwnd, WM_RBUTTONUP, 0, Point(5, 5));
    EXPECT_EQ(0u, frame->GetCaptureFlags());
    EXPECT_TRUE(::GetCapture() == NULL);
    // The scene got the presses the windows did not take.
    EXPECT_TRUE(LogContains("Scene.OnLButtonDown"));
    EXPECT_TRUE(LogContains("Scene.OnRButtonDown"));

    // WM_CANCELMODE clears both bits at once, releases and tells the scene.
    PressKey('W');
    ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    ::SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, Point(5, 5));
    StandInLogClear();
    ::SendMessage(hwnd, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(0u, frame->GetCaptureFlags());
    EXPECT_TRUE(::GetCapture() == NULL);
    EXPECT_FALSE(IsKeyHeld('W'));
    EXPECT_EQ((std::vector<std::string>{"Scene.OnReleaseCapture"}), StandInLog());

    // A message the input-method manager consumes ends there with 0; the
    // receiver sees it all the same.
    struct CRecTerminal : CMvIMETerminal
    {
        void OnImeNotify(UINT message, WPARAM, LPARAM) override { seen.push_back(message); }
        std::vector<UINT> seen;
    } terminal;
    CImeManager& ime = GetImeManager();
    ime.Attach(hwnd, 0);
    GetImeContext().SetReceiver(&terminal);
    EXPECT_EQ(0, ::SendMessage(hwnd, WM_IME_CHAR, L'x', 0));
    EXPECT_EQ((std::vector<UINT>{WM_IME_CHAR}), terminal.seen);
    GetImeContext().SetReceiver(NULL);
    ime.Detach();
}

TEST_F(FrameTest, FlowNoticesAndCutInsTakeClicksBeforeTheWindows)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecMainScene), 0, TRUE));
    const HWND hwnd = frame.Hwnd();
    CMainScene* scene = frame->GetMainScene();
    ASSERT_TRUE(scene != NULL);
    StandInLogClear();

    // A right click that closes a notice does nothing else.
    GetFlowList().m_nCount = 1;
    GetFlowList().m_bClosable = TRUE;
    ::SendMessage(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, Point(3, 4));
    EXPECT_EQ((std::vector<std::string>{"Flow.CloseFirst"}), StandInLog());
    ::SendMessage(hwnd, WM_RBUTTONUP, 0, Point(3, 4));
    // A left click closes one and still reaches the windows.
    GetFlowList().m_nCount = 1;
    StandInLogClear();
    ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 4));
    EXPECT_EQ((std::vector<std::string>{"Flow.CloseFirst", "CutIn.OnClick(3,4)"}),
              StandInLog());
    ::SendMessage(hwnd, WM_LBUTTONUP, 0, Point(3, 4));
    // While the notice holds the input the click stops after the capture.
    scene->m_bFlowLocked = TRUE;
    StandInLogClear();
    ::SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 4));
    EXPECT_TRUE(StandInLog().empty());
    EXPECT_EQ(1u, frame->GetCaptureFlags());
    ::SendMessage(hwnd, WM_LBUTTONUP, 0, Point(3, 4));
    scene->m_bFlowLocked = FALSE;

    // A right release the windows take ends the scene's right drag.
    scene->m_dragBits = CMainScene::kRightDragStarted | CMainScene::kRightDragMoved;
    CLogWindow under("Under");
    under.CreateAt(0, 0, 100, 100, CDxWindow::kTopLevel, 0, NULL);
    under.ShowWindow(0);
    ::SendMessage(hwnd, WM_RBUTTONUP, 0, Point(3, 4));
    EXPECT_EQ(0u, scene->m_dragBits);
    EXPECT_FALSE(LogContains("MainScene.OnRButtonUp"));
    under.DestroyWindow();
    scene->m_dragBits = CMainScene::kRightDragStarted;
    ::SendMessage(hwnd, WM_RBUTTONUP, 0, Point(3, 4));
    EXPECT_EQ(static_cast<DWORD>(CMainScene::kRightDragStarted), scene->m_dragBits);
    EXPECT_TRUE(LogContains("MainScene.OnRButtonUp"));
}

TEST_F(FrameTest, KeyPressesGoThroughFlowCutInTabAndWindowsBeforeTheScene)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    const HWND hwnd = frame.Hwnd();
    struct Row
    {
        const char* name;
        UINT key;
        LPARAM lParam;
        BOOL flowClosable;
        BOOL cutInSkippable;
        BOOL windowsTake;
        BOOL tabMoves;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {"Esc closes a flow notice", VK_ESCAPE, 1, TRUE, FALSE, FALSE, FALSE, {"Flow.CloseFirst"}},
        {"Esc skips a cut-in", VK_ESCAPE, 1, FALSE, TRUE, FALSE, FALSE, {"Flow.CloseFirst", "CutIn.Skip"}},
        {"Esc goes to the windows", VK_ESCAPE, 1, FALSE, FALSE, TRUE, FALSE,
         {"Flow.CloseFirst", "CutIn.Skip", "Focused.OnKeyDown(27)"}},
        {"Esc reaches the scene", VK_ESCAPE, 1, FALSE, FALSE, FALSE, FALSE,
         {"Flow.CloseFirst", "CutIn.Skip", "Scene.OnKeyDown(27)"}},
        {"Tab moves the focus", VK_TAB, 1, FALSE, FALSE, FALSE, TRUE, {}},
        {"a repeated Tab does not", VK_TAB, 2 | 0x40000000, FALSE, FALSE, FALSE, TRUE,
         {"Focused.OnKeyDown(9)", "Scene.OnKeyDown(9)"}},
        {"A goes to the scene", 'A', 1, FALSE, FALSE, FALSE, FALSE, {"Scene.OnKeyDown(65)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetFrameStandIns();
        GetFlowList().m_nCount = row.flowClosable ? 1 : 0;
        GetFlowList().m_bClosable = row.flowClosable;
        GetCutInList().m_bCurrent = row.cutInSkippable;
        GetCutInList().m_bSkippable = row.cutInSkippable;
        // A window with a focused control (and a second one to Tab to).
        CLogWindow top("Top"), focused("Focused"), next("Next");
        if (row.windowsTake || row.tabMoves) {
            top.CreateAt(200, 200, 100, 100, CDxWindow::kTopLevel, 0, NULL);
            focused.CreateAt(0, 0, 10, 10, CDxWindow::kChild, CDxWindow::kStyleFocusable, &top);
            next.CreateAt(20, 0, 10, 10, CDxWindow::kChild, CDxWindow::kStyleFocusable, &top);
            focused.m_bTakeKeys = row.windowsTake;
            focused.ShowWindow(2);
            next.ShowWindow(2);
            top.ShowWindow(0);
            focused.SetFocus();
            ASSERT_EQ(&focused, GetWindowManager()->GetFocus());
            StandInLogClear();
        }
        ::SendMessage(hwnd, WM_KEYDOWN, row.key, row.lParam);
        EXPECT_EQ(row.log, StandInLog());
        if (row.tabMoves)
            EXPECT_EQ(row.lParam == 1 ? &next : &focused, GetWindowManager()->GetFocus());
    }
}

TEST_F(FrameTest, InterfaceLayersAreDrawnInTheirOrder)
{
    CTestFrame frame;
    GetGameOptions().SetFlag(64, TRUE);
    CServiceAnswer overlay("OptionOverlayPresent", TRUE);
    GetSeaBattleOverlay().m_bShown = TRUE;
    CStillSprite sprite;
    StillSpriteSlot() = &sprite;

    const std::vector<std::string> tail = {"CoverPicture::Render", "ScreenshotCapture"};
    const std::vector<std::string> layers = {
        "SeaBattleOverlay.Draw", "Window.Draw", "DetailPanel.Draw", "Flow.DrawCurrent",
        "CutIn.DrawCurrent", "OptionOverlay.Draw"};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // No scene: the four hooks, the fourth not while the interface is hidden.
    frame.RenderFrame(NULL);
    EXPECT_EQ((std::vector<std::string>{"NoScene1", "NoScene2", "NoScene3", "NoScene4", "ScreenshotCapture"}),
              StandInLog());
    StandInLogClear();
    frame.m_bHideInterface = TRUE;
    frame.RenderFrame(NULL);
    EXPECT_EQ((std::vector<std::string>{"NoScene1", "NoScene2", "NoScene3", "ScreenshotCapture"}), StandInLog());
    frame.m_bHideInterface = FALSE;

    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    CRecScene* scene = static_cast<CRecScene*>(frame.Scene());
    const std::vector<std::string> scenePart = {"Scene.PreRender", "Scene.BeginRender", "Scene.Render"};
    struct Row
    {
        const char* name;
        BOOL hide;
        BOOL full;
        BOOL plain;
        BOOL cover;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"everything", FALSE, TRUE, FALSE, FALSE, join(join(scenePart, layers), tail)},
        {"screenshot without interface", TRUE, TRUE, FALSE, FALSE, join(scenePart, tail)},
        {"plain drawing", FALSE, FALSE, TRUE, FALSE, join(scenePart, tail)},
        {"windows only", FALSE, FALSE, FALSE, FALSE, join({"Scene.PreRender", "Window.Draw"}, tail)},
        {"under the cover picture", FALSE, TRUE, FALSE, TRUE, join({"Scene.PreRender", "Window.Draw"}, tail)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frame.m_bHideInterface = row.hide;
        scene->m_bRenderFull = row.full;
        scene->m_bRenderPlain = row.plain;
        if (row.cover)
            GetCoverPicture().Begin();
        else
            GetCoverPicture().Clear();
        StandInLogClear();
        frame.RenderFrame(NULL);
        EXPECT_EQ(row.expected, StandInLog());
    }
    GetCoverPicture().Clear();
    GetGameOptions().SetFlag(64, FALSE);
}

TEST_F(FrameTest, AWholeFrameOfSceneWindowsAndCursorNestsNoScene)
{
    // A device on a window of its own, gone before the test's messages are
    // drained (an undispatched paint of a live window would never drain).
    struct SDeviceOnWindow
    {
        SDeviceOnWindow() : hwnd(CreateTestWindow(320, 240)), error(0)
        {
            created = device.Create(hwnd, hwnd, &requirement, &error);
            if (created) {
                SetCurrent3DDevice(&device);
                device.SetDefaultState();
            }
        }
        ~SDeviceOnWindow()
        {
            SetCurrent3DDevice(NULL);
            device.Shutdown();
            ::DestroyWindow(hwnd);
        }
        HWND hwnd;
        CDX3DDeviceRequirement requirement;
        C3DDevice device;
        DWORD error;
        BOOL created;
    } target;
    ASSERT_TRUE(target.created) << "no device: " << std::hex << target.error;
    C3DDevice* device = &target.device;
    struct SSceneLogSeam : CSceneWatchSeam
    {
        HRESULT BeginScene(IDirect3DDevice9* d) override
        {
            StandInLogAdd("BeginScene");
            return CSceneWatchSeam::BeginScene(d);
        }
        // Every begun device frame asks for the cooperative level first.
        HRESULT TestCooperativeLevel(IDirect3DDevice9* d) override
        {
            ++framesBegun;
            return CSceneWatchSeam::TestCooperativeLevel(d);
        }
        int framesBegun = 0;
    } seam;
    CSeamScope scope(&seam);

    // The software cursor, over the back buffer.
    CDxCursorManager& cursors = GetCursorManager();
    ASSERT_TRUE(LoadGameCursors(device));
    POINT mouse = {40, 40};
    if (CWnd* main = AfxGetMainWnd())
        ::ClientToScreen(main->GetSafeHwnd(), &mouse);
    cursors.SetCursorPosition(NULL, mouse);
    cursors.ShowCursor(NULL, TRUE);

    // A game window with a tile, and the frame's still sprite.
    CMvBaseWindow window;
    const RECT rc = {100, 60, 200, 120};
    window.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
    ASSERT_NE(nullptr, window.GetClientLink());
    CFlatTile* tile = window.GetClientLink()->AddTileXYWH(0, 0, 40, 20, 0, 0xFF00FF00);
    window.ShowWindow(2);
    CStillSprite sprite;
    StillSpriteSlot() = &sprite;

    // The frame's drawing pass on this device, inside the frame the
    // application began: it neither begins nor presents a frame of its own.
    struct SDeviceFrame : CTestFrame
    {
        C3DDevice* GetDevice() override { return device; }
        C3DDevice* device = NULL;
    } frame;
    frame.device = device;
    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    CRecScene* scene = static_cast<CRecScene*>(frame.Scene());
    scene->m_bRenderFull = TRUE;
    scene->m_bRenderPlain = FALSE;
    GetCoverPicture().Clear();
    window.GetClientLink()->DeviceReset(FALSE);  // what the frame's link refresh does first
    ASSERT_TRUE(device->PrepareFrame());
    seam.framesBegun = 0;
    EXPECT_TRUE(frame.Render());
    EXPECT_EQ(0, seam.framesBegun);

    // The scene, the window's two links (frame and client), the still
    // sprite's link and the cursor: each in a scene of its own, in the order
    // of the frame's layers, none inside another.
    ASSERT_NE(nullptr, window.GetFrameLink());
    ASSERT_NE(0u, window.GetFrameLink()->GetPrimitiveCount());
    const std::vector<std::string> expected = {"Scene.Render", "BeginScene", "Window.Draw", "BeginScene",
                                               "BeginScene", "DetailPanel.Draw", "Flow.DrawCurrent",
                                               "CutIn.DrawCurrent", "BeginScene", "CoverPicture::Render",
                                               "BeginScene", "ScreenshotCapture"};
    EXPECT_EQ(expected, LogFrom("Scene.Render"));
    EXPECT_EQ(5, seam.begun);
    EXPECT_EQ(1, seam.deepest);
    EXPECT_EQ(0, seam.depth);
    EXPECT_TRUE(tile->WasDrawn());

    StillSpriteSlot() = NULL;
    window.DestroyWindow();
    cursors.Release();
}

TEST_F(FrameTest, ForcedChangeReplacesTheSceneAfterTheOldOneIsGone)
{
    CTestFrame frame;
    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 1, TRUE));
    StandInLogClear();
    // Not forced, same class: nothing happens.
    EXPECT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 2, FALSE));
    EXPECT_TRUE(StandInLog().empty());
    // Forced: the old scene leaves and is destroyed before the new is created.
    EXPECT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 3, TRUE));
    EXPECT_EQ((std::vector<std::string>{"Scene1.Leave", "Scene1.Destroy", "Scene2.Create(3)", "Scene2.Enter(3)"}),
              StandInLog());

    // "dvrst" acts only around an in-world scene.
    struct Row
    {
        int dvrst;
        CRuntimeClass* to;
        const char* expected;
    };
    const Row rows[] = {
        {1, RUNTIME_CLASS(CRecScene), NULL},
        {1, RUNTIME_CLASS(CRecMainScene), "EvictManagedResources"},
        {2, RUNTIME_CLASS(CRecScene), "ResetDevice"},  // leaving the in-world scene
        {2, RUNTIME_CLASS(CRecMainScene), "ResetDevice"},
        {0, RUNTIME_CLASS(CRecScene), NULL},
    };
    for (const Row& row : rows) {
        GetGraphicOptions().m_current.dvrst = row.dvrst;
        StandInLogClear();
        EXPECT_TRUE(frame.ChangeScene(row.to, 0, TRUE));
        const bool evicted = LogContains("EvictManagedResources");
        const bool reset = LogContains("ResetDevice");
        EXPECT_EQ(row.expected != NULL && std::string(row.expected) == "EvictManagedResources", evicted) << row.dvrst;
        EXPECT_EQ(row.expected != NULL && std::string(row.expected) == "ResetDevice", reset) << row.dvrst;
    }
    GetGraphicOptions().m_current.dvrst = 0;
}

TEST_F(FrameTest, PendingSceneChangesAtTheEndOfTheUpdate)
{
    CTestFrame frame;
    frame.SetPendingScene(CFrameTestApp::kRecSceneId, 4);
    EXPECT_TRUE(frame.Update(0.1f));
    EXPECT_EQ((std::vector<std::string>{"Window.Update", "Scene1.Create(4)", "Scene1.Enter(4)"}), StandInLog());
    EXPECT_EQ(0, frame.GetPendingSceneId());
    // The same id again replaces the scene (forced).
    StandInLogClear();
    frame.SetPendingScene(CFrameTestApp::kRecSceneId, 5);
    frame.Update(0.1f);
    EXPECT_EQ((std::vector<std::string>{"Scene1.Update", "Window.Update", "Scene1.Leave", "Scene1.Destroy",
                                        "Scene2.Create(5)", "Scene2.Enter(5)"}),
              StandInLog());
}

TEST_F(FrameTest, FailedSceneChangeQuitsInOrderWithMinusOneAndDrawsNoMore)
{
    CBoxRecorder boxes;
    CTestFrame frame;
    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    DrainThreadMessages();
    frame.SetPendingScene(CFrameTestApp::kFailSceneId, 0);
    StandInLogClear();
    frame.Update(0.1f);
    ASSERT_EQ(1u, CBoxRecorder::s_boxes.size());
    EXPECT_EQ(0x1010u, CBoxRecorder::s_boxes[0].type);
    EXPECT_FALSE(CBoxRecorder::s_boxes[0].text.empty());
    EXPECT_EQ(CMainFrame::kErrorSceneId, frame.GetPendingSceneId());
    EXPECT_TRUE(frame.Scene() == NULL);
    // Still running: the quit is queued for the application's orderly exit.
    MSG quit = {};
    DrainThreadMessages(&quit);
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), quit.message);
    EXPECT_EQ(-1, static_cast<int>(quit.wParam));

    // Until the loop ends nothing is updated, changed or drawn.
    StandInLogClear();
    frame.Update(0.1f);
    frame.RenderFrame(NULL);
    EXPECT_TRUE(StandInLog().empty());
    EXPECT_EQ(1u, CBoxRecorder::s_boxes.size());
}

TEST(FramePlacementTest, RememberedRectangleIsKeptInsideTheWorkArea)
{
    const RECT work = {0, 0, 1000, 800};
    struct Row
    {
        const char* name;
        RECT remembered;
        int width, height;
        POINT expected;
    };
    const Row rows[] = {
        {"empty: centred", {0, 0, 0, 0}, 400, 300, {300, 250}},
        {"inside: kept", {100, 120, 500, 420}, 400, 300, {100, 120}},
        {"wholly outside right: centred", {1200, 100, 1600, 400}, 400, 300, {300, 100}},
        {"wholly outside above: centred", {100, -500, 500, -200}, 400, 300, {100, 250}},
        {"before the start: moved to it", {-50, -20, 350, 280}, 400, 300, {0, 0}},
        {"past the end: pushed in", {800, 700, 1200, 1000}, 400, 300, {600, 500}},
        {"larger than the work area: at its start", {10, 10, 1210, 910}, 1200, 900, {0, 0}},
        {"empty and larger: at the start", {0, 0, 0, 0}, 1200, 900, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const RECT placed = CMainFrame::PlaceWindow(row.remembered, row.width, row.height, work);
        EXPECT_EQ(row.expected.x, placed.left);
        EXPECT_EQ(row.expected.y, placed.top);
        EXPECT_EQ(row.width, placed.right - placed.left);
        EXPECT_EQ(row.height, placed.bottom - placed.top);
    }
    // Centring truncates toward zero and never goes before the work start.
    EXPECT_EQ(50 + 150, CMainFrame::PlaceOnAxis(TRUE, 0, 301, 50, 652));
}

TEST_F(FrameTest, WindowMayGrowBeyondTheDesktopAndExitFollowsTheLoginState)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    MINMAXINFO info = {};
    ::SendMessage(frame.Hwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(32767, info.ptMaxTrackSize.x);
    EXPECT_EQ(32767, info.ptMaxTrackSize.y);

    // The exit command is offered only in an in-world scene.
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecMainScene), 0, TRUE));

    struct Row
    {
        int state;
        int subState;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {3, 0, {"SendCharacter98"}},
        {2, 1, {"SendLogin2(1)"}},
        {2, 0, {"SendLogin2(0)"}},
    };
    for (const Row& row : rows) {
        m_app->m_nLoginState = row.state;
        m_app->m_nLoginSubState = row.subState;
        StandInLogClear();
        ::SendMessage(frame.Hwnd(), WM_COMMAND, ID_APP_EXIT, 0);
        for (const std::string& line : row.expected)
            EXPECT_TRUE(LogContains(line)) << row.state;
        EXPECT_TRUE(::IsWindow(frame.Hwnd()));
    }
    // In state 3 the options go first.
    m_app->m_nLoginState = 3;
    StandInLogClear();
    ::SendMessage(frame.Hwnd(), WM_COMMAND, ID_APP_EXIT, 0);
    const std::vector<std::string> fromOptions = LogFrom("SendCharacter81");
    ASSERT_FALSE(fromOptions.empty());
    EXPECT_EQ("SendCharacter98", fromOptions.back());
    // Otherwise the window closes.
    m_app->m_nLoginState = 0;
    const HWND hwnd = frame.Hwnd();
    ::SendMessage(hwnd, WM_COMMAND, ID_APP_EXIT, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(FrameTest, ActivationTellsSoundAndRestoresTheDisplayOnce)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    const HWND hwnd = frame.Hwnd();
    SetFrameLayout(FALSE, 320, 240, -1, -1);

    PressKey('Q');
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    EXPECT_FALSE(IsKeyHeld('Q'));
    EXPECT_FALSE(GetSoundManager().IsActive());
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    EXPECT_TRUE(GetSoundManager().IsActive());
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
    EXPECT_FALSE(GetSoundManager().IsActive());

    // A settings change whose display mode fails minimises and marks a restore.
    frame->m_bDisplayModeOk = FALSE;
    StandInLogClear();
    ::SendMessage(hwnd, WM_SETTINGCHANGE, 0, 0);
    // (Minimising then runs the screen-size step.)
    const std::vector<std::string> settings(StandInLog().begin(), StandInLog().begin() + 3);
    EXPECT_EQ((std::vector<std::string>{"SetWorkAreaLimits", "BuildDisplayModeList", "ChooseDisplayMode(0)"}),
              settings);
    EXPECT_TRUE(frame->IsRestoreDisplayPending());
    // A change with another flag is only the framework's.
    StandInLogClear();
    ::SendMessage(hwnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    EXPECT_TRUE(StandInLog().empty());
    // A minimised activation keeps the mark; the next real one restores once.
    StandInLogClear();
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
    EXPECT_TRUE(frame->IsRestoreDisplayPending());
    EXPECT_FALSE(LogContains("ChooseDisplayMode(1)"));
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_TRUE(LogContains("ChooseDisplayMode(1)"));
    EXPECT_FALSE(frame->IsRestoreDisplayPending());
    StandInLogClear();
    ::SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    EXPECT_FALSE(LogContains("ChooseDisplayMode(1)"));
}

TEST_F(FrameTest, SystemCursorIsHiddenWithoutGameCursorsOrBaseScene)
{
    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    ASSERT_EQ(0u, GetCursorManager().GetCount());
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    EXPECT_TRUE(frame->UpdateCursor());
    EXPECT_TRUE(::GetCursor() == NULL);
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    EXPECT_TRUE(frame->UpdateCursor());
    EXPECT_TRUE(::GetCursor() == NULL);
}

TEST_F(FrameTest, SoundStartsOnTheNamedDeviceElseTheDefaultElseGoesSilent)
{
    CBoxRecorder boxes;
    CSoundOptions& options = GetSoundOptions();
    const CSoundOptions saved = options;
    struct Row
    {
        const char* name;
        const char* device;
        BOOL found, namedStarts, defaultStarts;
        std::vector<std::string> log;
        bool box;
        bool silent;
    };
    const Row rows[] = {
        {"named device", "Speakers", TRUE, TRUE, TRUE,
         {"FindSoundDevice(Speakers)", "StartSoundOutput(named)"}, false, false},
        {"named device missing", "Speakers", FALSE, TRUE, TRUE,
         {"FindSoundDevice(Speakers)", "StartSoundOutput(default)"}, true, false},
        {"named device fails", "Speakers", TRUE, FALSE, TRUE,
         {"FindSoundDevice(Speakers)", "StartSoundOutput(named)", "StartSoundOutput(default)"}, true, false},
        {"no name", "", TRUE, TRUE, TRUE, {"StartSoundOutput(default)"}, false, false},
        {"nothing starts", "Speakers", FALSE, FALSE, FALSE,
         {"FindSoundDevice(Speakers)", "StartSoundOutput(default)"}, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        options = saved;
        options.musicControl = 1;
        options.effectsControl = 1;
        options.deviceName = row.device;
        options.locSoftware = 1;
        options.algorithm3d = 2;
        GetSoundManager().SetEffectOptions(0, 0);
        CTestFrame frame;
        frame.m_bDeviceFound = row.found;
        frame.m_bNamedStarts = row.namedStarts;
        frame.m_bDefaultStarts = row.defaultStarts;
        CBoxRecorder::s_boxes.clear();
        StandInLogClear();
        frame.StartSound();
        EXPECT_EQ(row.log, StandInLog());
        EXPECT_EQ(1, GetSoundManager().GetLocSoftware());
        EXPECT_EQ(2, GetSoundManager().GetAlgorithm3d());
        ASSERT_EQ(row.box ? 1u : 0u, CBoxRecorder::s_boxes.size());
        if (row.box) {
            EXPECT_NE(std::string::npos, CBoxRecorder::s_boxes[0].text.find("Speakers"));
            EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), CBoxRecorder::s_boxes[0].type);
        }
        EXPECT_EQ(row.silent ? 0 : 1, options.musicControl);
        EXPECT_EQ(row.silent ? 0 : 1, options.effectsControl);
    }
    // Data tables that do not load end the engine start before the sound.
    options = saved;
    CTestFrame frame;
    frame.m_bDataOk = FALSE;
    StandInLogClear();
    int error = 0;
    EXPECT_FALSE(frame.InitEngine(&error));
    EXPECT_EQ((std::vector<std::string>{"LoadGameData"}), StandInLog());
    frame.m_bDataOk = TRUE;
    StandInLogClear();
    EXPECT_TRUE(frame.InitEngine(&error));
    EXPECT_EQ("BaseEngineStart", StandInLog().back());
    options = saved;
}

TEST_F(FrameTest, StartErrorsShowTheirTextAndCodeZeroShowsNothing)
{
    CBoxRecorder boxes;
    CTestFrame frame;
    frame.On3DInitError(0);
    EXPECT_TRUE(CBoxRecorder::s_boxes.empty());
    frame.On3DInitError(static_cast<int>(0x82000004u));
    ASSERT_EQ(1u, CBoxRecorder::s_boxes.size());
    EXPECT_NE(std::string::npos, CBoxRecorder::s_boxes[0].text.find("82000004"));
    EXPECT_EQ(static_cast<UINT>(MB_ICONERROR), CBoxRecorder::s_boxes[0].type);
}

TEST_F(FrameTest, ChatOperationsRefuseWithoutAShownChatWindow)
{
    CTestFrame frame;
    EXPECT_FALSE(frame.FocusChatInput());
    EXPECT_FALSE(frame.StartChatInput(L"x"));
    EXPECT_FALSE(frame.FoldChatWindow());
    ASSERT_TRUE(frame.CreateChatWindow());
    CChatWindow* chat = frame.GetChatWindow();
    EXPECT_EQ(608, chat->m_rect.right);
    EXPECT_EQ(160, chat->m_rect.bottom);
    EXPECT_EQ(static_cast<UINT>(CMainFrame::kChatWindowId), chat->m_nId);
    chat->m_bShown = FALSE;
    EXPECT_FALSE(frame.FocusChatInput());
    EXPECT_FALSE(frame.IsChatWindowActive());
    chat->m_bShown = TRUE;
    EXPECT_TRUE(frame.FocusChatInput());
    EXPECT_TRUE(frame.IsChatInputFocused());
}

TEST_F(FrameTest, SceneAccessorsAndTheScreenSizeStep)
{
    CTestFrame frame;
    EXPECT_TRUE(CMainFrame::GetSceneParamRecord() == NULL);
    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    EXPECT_TRUE(frame.GetBaseScene() != NULL);
    EXPECT_TRUE(frame.GetMainScene() == NULL);
    EXPECT_TRUE(frame.GetPrepareScene() == NULL);
    EXPECT_TRUE(CMainFrame::GetSceneParamRecord() == NULL);
    StandInLogClear();
    frame.OnScreenSizeChanged();
    EXPECT_EQ((std::vector<std::string>{"Scene.OnWindowModeChanged(0,0)", "Window.Moved",
                                        "BuildDisplayModeList"}),
              StandInLog());

    ASSERT_TRUE(frame.ChangeScene(RUNTIME_CLASS(CRecMainScene), 0, TRUE));
    CMainScene* scene = frame.GetMainScene();
    ASSERT_TRUE(scene != NULL);
    EXPECT_TRUE(GetMainScene() == scene);  // the world state's way in
    scene->m_nParamDefault = 2;
    EXPECT_EQ(GetSceneParamTableRecord(2), CMainFrame::GetSceneParamRecord());
    scene->m_nParamOverride = 14;
    EXPECT_EQ(GetSceneParamTableRecord(14), CMainFrame::GetSceneParamRecord());
    // The camera takes the aspect only when the scene has one.
    StandInLogClear();
    frame.OnScreenSizeChanged();
    EXPECT_FALSE(LogContains("UpdateCameraAspect"));
    static_cast<CRecMainScene*>(scene)->m_bHasCamera = TRUE;
    frame.OnScreenSizeChanged();
    EXPECT_TRUE(LogContains("UpdateCameraAspect"));
}

TEST_F(FrameTest, GameCursorInsideTheClientAreaSystemCursorOutside)
{
    CDxCursorManager& cursors = GetCursorManager();
    ASSERT_TRUE(LoadGameCursors(NULL));
    ASSERT_NE(0u, cursors.GetCount());

    CWindowedFrame frame;
    ASSERT_TRUE(frame.m_bCreated);
    ASSERT_TRUE(frame->ChangeScene(RUNTIME_CLASS(CRecScene), 0, TRUE));
    POINT inside = {20, 20};
    ::ClientToScreen(frame.Hwnd(), &inside);
    POINT outside = {-40, -40};
    ::ClientToScreen(frame.Hwnd(), &outside);
    HCURSOR arrow = ::LoadCursor(NULL, IDC_ARROW);
    HCURSOR cross = ::LoadCursor(NULL, IDC_CROSS);
    CWnd movie;
    struct Row
    {
        const char* name;
        POINT at;
        BOOL movieOpen;
        BOOL fullScreen;
        HCURSOR system;
        BOOL gameCursorShown;
    };
    const Row rows[] = {
        {"inside", inside, FALSE, FALSE, NULL, TRUE},
        {"inside with a movie, windowed", inside, TRUE, FALSE, cross, FALSE},
        {"inside with a movie, full screen", inside, TRUE, TRUE, NULL, FALSE},
        {"outside, windowed", outside, FALSE, FALSE, arrow, FALSE},
        {"outside, full screen", outside, FALSE, TRUE, NULL, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        cursors.SetCursorPosition(NULL, row.at);
        frame->m_pMovie = row.movieOpen ? &movie : NULL;
        frame->m_hArrowCursor = cross;
        GetFrameLayout().bFullScreen = row.fullScreen;
        cursors.ShowCursor(NULL, !row.gameCursorShown);
        ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
        EXPECT_TRUE(frame->UpdateCursor());
        EXPECT_EQ(row.system, ::GetCursor());
        EXPECT_EQ(row.gameCursorShown, cursors.IsShown());
    }
    frame->m_pMovie = NULL;
    GetFrameLayout().bFullScreen = FALSE;
    cursors.Release();
}
