// The main scene's life as the frame and the server drive it: loading the
// field, waiting for the field data and the entry, running, and the fades
// into the next scene; the failures that end in the fatal warning.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include "platform/seams/GameClock.h"
#include "scenes/cameras/SceneCamera.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

class LifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.SetHost(&m_requests);
        m_scene.m_bRenderFull = FALSE;  // as Create leaves it
        m_scene.Enter(0);
        Host().calls.clear();
    }
    CScriptedSceneHost& Host() { return m_scope.host; }
    void Frame() { m_scene.Update(0.016f); }
    void Advance(DWORD ms) { m_scope.clockMs += ms; }

    CSceneHostScope m_scope;
    CRecordingSceneRequests m_requests;
    CScriptedWorldScene m_scene;
};

TEST_F(LifecycleTest, TheFieldIsBuiltThenDataThenEntryThenTheWorldRuns)
{
    EXPECT_EQ(CMainScene::kStateLoading, m_scene.State());
    EXPECT_FALSE(m_scene.m_bRenderFull);
    Frame();
    EXPECT_TRUE(Host().Has("SendField1"));
    EXPECT_EQ(CMainScene::kStateFieldBuilt, m_scene.State());
    Frame();  // no field data yet
    EXPECT_EQ(CMainScene::kStateFieldBuilt, m_scene.State());
    EXPECT_EQ(0, Host().Count("SendField1") - 1);

    m_scene.SetFieldReady();
    Frame();  // state 9 runs in the same frame: world tick and a first report
    EXPECT_EQ(CMainScene::kStateWaitingEntry, m_scene.State());
    EXPECT_TRUE(Host().Has("RunWorldTick"));
    EXPECT_EQ(0u, m_scene.GetSceneFlags() & CMainScene::kFieldReady);
    // Reports at least 250 ms apart.
    for (int i = 0; i < 6; ++i) {
        Advance(100);
        Frame();
    }
    ASSERT_EQ(3u, Host().positionReportTimes.size());
    for (size_t i = 1; i < Host().positionReportTimes.size(); ++i)
        EXPECT_GE(Host().positionReportTimes[i] - Host().positionReportTimes[i - 1], 250u);

    // The entry is confirmed: OnWorldReady at once, the world on the next frame.
    m_scene.SetWorldEntered();
    EXPECT_EQ(1, m_scene.worldReadyCount);
    EXPECT_EQ(CMainScene::kStateWaitingEntry, m_scene.State());
    m_scene.m_bRenderPlain = TRUE;
    Frame();
    EXPECT_EQ(CMainScene::kStateRunning, m_scene.State());
    EXPECT_TRUE(m_scene.m_bRenderFull);
    EXPECT_FALSE(m_scene.m_bRenderPlain);
    EXPECT_EQ(1, m_scene.updateWorldCount);
    Host().calls.clear();
    Frame();
    EXPECT_TRUE(Host().Has("FadeIn"));
    EXPECT_EQ(1, m_scene.worldReadyCount);
}

TEST_F(LifecycleTest, LeaveRequestsByStateTheLastTestWins)
{
    struct Row
    {
        int state;
        DWORD flags;
        int expected;
    } rows[] = {
        {CMainScene::kStateRunning, CMainScene::kWorldChange | CMainScene::kLeaveToEnd, CMainScene::kStateFadeToEnd},
        {CMainScene::kStateFieldBuilt, CMainScene::kWorldChange | CMainScene::kLeaveToEnd, CMainScene::kStateToEnd},
        {CMainScene::kStateWaitingEntry, CMainScene::kWorldChange | CMainScene::kLeaveToEnd, CMainScene::kStateToEnd},
        {CMainScene::kStateRunning, CMainScene::kWorldChange, CMainScene::kStateFadeToWorld},
        {CMainScene::kStateRunning, CMainScene::kLeaveToEnd | CMainScene::kLeaveToSelection,
         CMainScene::kStateFadeToSelection},
        {CMainScene::kStateFieldBuilt, CMainScene::kWorldChange, CMainScene::kStateToWorld},
        {CMainScene::kStateWaitingEntry, CMainScene::kLeaveToEnd, CMainScene::kStateToEnd},
    };
    for (const Row& r : rows) {
        m_scene.Enter(0);
        m_scene.SetState(r.state);
        m_scene.m_positionReportInterval = CMainScene::kPositionReportMs;
        if (r.flags & CMainScene::kWorldChange) m_scene.RequestWorldChange();
        if (r.flags & CMainScene::kLeaveToEnd) m_scene.RequestConnectionEnd();
        if (r.flags & CMainScene::kLeaveToSelection) m_scene.RequestCharacterSelect();
        Frame();
        EXPECT_EQ(r.expected, m_scene.State()) << r.state << " " << r.flags;
        EXPECT_EQ(0u, m_scene.m_positionReportInterval) << r.state << " " << r.flags;
    }
}

TEST_F(LifecycleTest, TheFadesEndInTheNextSceneOnceTheScreenIsBlack)
{
    struct Row
    {
        int fadeState;
        int request;
    } rows[] = {{CMainScene::kStateFadeToWorld, 20000}, {CMainScene::kStateFadeToEnd, 27000},
                {CMainScene::kStateFadeToSelection, 13000}};
    Host().fieldSceneId = 20;
    for (const Row& r : rows) {
        m_requests.requests.clear();
        Host().fadeLevel = 500;
        m_scene.SetState(r.fadeState);
        Frame();
        EXPECT_EQ(r.fadeState, m_scene.State());
        Host().fadeLevel = 1000;
        Frame();
        EXPECT_EQ(r.fadeState + 1, m_scene.State());
        Frame();  // asked each frame until the frame changes the scene
        Frame();
        EXPECT_EQ((std::vector<int>{r.request, r.request}), m_requests.requests) << r.fadeState;
    }
    EXPECT_EQ(2, Host().Count("ApplyFieldChange"));
}

TEST_F(LifecycleTest, AConfirmedEntryWaitsWhileReentryIsBlocked)
{
    m_scene.SetState(CMainScene::kStateWaitingEntry);
    m_scene.reentryBlocked = TRUE;
    m_scene.SetWorldEntered();
    Frame();
    Frame();
    EXPECT_EQ(CMainScene::kStateWaitingEntry, m_scene.State());
    EXPECT_FALSE(m_scene.m_bRenderFull);
    m_scene.reentryBlocked = FALSE;
    Frame();
    EXPECT_EQ(CMainScene::kStateRunning, m_scene.State());
}

TEST_F(LifecycleTest, FieldKindsThatSkipTheFileCheck)
{
    struct Row
    {
        int kind, subKind;
        bool checked;
    } rows[] = {{0, 0, false}, {13, 0, false}, {21, 0, false}, {24, 0, false}, {11, 1, false},
                {11, 2, true},  {1, 0, true},   {3, 0, true}};
    for (const Row& r : rows) {
        m_scene.Enter(0);
        Host().calls.clear();
        Host().fieldKind = r.kind;
        Host().fieldSubKind = r.subKind;
        Frame();
        EXPECT_EQ(r.checked, Host().Has("FieldFilesPresent")) << r.kind << "/" << r.subKind;
        EXPECT_EQ(CMainScene::kStateFieldBuilt, m_scene.State()) << r.kind;
    }
}

TEST_F(LifecycleTest, MissingDataDownloadsOrBecomesTheFatalWarning)
{
    Host().filesPresent = FALSE;
    Frame();
    EXPECT_TRUE(Host().Has("StartDataDownload(1,0)"));
    EXPECT_FALSE(Host().Has("SendField1"));
    EXPECT_EQ(CMainScene::kStateDownloading, m_scene.State());
    Host().downloaderBusy = TRUE;
    Frame();
    EXPECT_EQ(CMainScene::kStateDownloading, m_scene.State());
    Host().downloaderBusy = FALSE;
    Frame();
    EXPECT_EQ(CMainScene::kStateLoading, m_scene.State());

    // The field's music is missing once the field data came.
    Host().filesPresent = TRUE;
    Host().musicBank = 44;
    Frame();
    m_scene.SetFieldReady();
    Frame();
    EXPECT_TRUE(Host().Has("StartDataDownload(2,44)"));
    EXPECT_EQ(CMainScene::kStateDownloading, m_scene.State());
    Frame();  // the downloader is idle and flag 1 is still set
    EXPECT_EQ(CMainScene::kStateFieldBuilt, m_scene.State());

    // While the repair tool runs nothing may download.
    m_scene.Enter(0);
    Host().filesPresent = FALSE;
    Host().repairTool = TRUE;
    Frame();
    EXPECT_TRUE(Host().Has("Fatal(downloader)"));
    EXPECT_EQ(0, m_scene.State());
}

TEST_F(LifecycleTest, FailuresOfTheFieldRequestAndOfTheWorld)
{
    Host().connected = FALSE;
    Frame();
    EXPECT_TRUE(Host().Has("Fatal(2553)"));
    EXPECT_EQ(CMainScene::kStateFieldBuilt, m_scene.State());

    m_scene.Enter(0);
    Host().calls.clear();
    Host().connected = TRUE;
    m_scene.createWorld = FALSE;
    Frame();
    EXPECT_EQ((std::vector<std::string>{"FieldFilesPresent", "SendField1", "Fatal(20969)"}), Host().calls);
    EXPECT_EQ(0, m_scene.State());
    Frame();
    EXPECT_EQ(0, m_scene.State());
}

TEST_F(LifecycleTest, AffairsWaitWhileTheScreenFadesInOrTheSceneLeaves)
{
    struct Row
    {
        int state;
        int level, mode;
        bool pumped;
    } rows[] = {
        {CMainScene::kStateRunning, 500, 0, false},  // fading in
        {CMainScene::kStateRunning, 0, 2, true},     // clear
        // The running state starts a fade-in every frame; entering does not.
        {CMainScene::kStateRunning, 1000, 1, false},
        {CMainScene::kStateEntering, 500, 1, true},   // fading out
        {CMainScene::kStateEntering, 1000, 1, true},  // black by a fade out
        {CMainScene::kStateFadeToWorld, 0, 2, false},
        {CMainScene::kStateFadeToEnd, 0, 2, false},
        {CMainScene::kStateFadeToSelection, 0, 2, false},
    };
    for (const Row& r : rows) {
        m_scene.SetState(r.state);
        Host().calls.clear();
        Host().fadeLevel = r.level;
        Host().fadeMode = r.mode;
        Frame();
        EXPECT_EQ(r.pumped, Host().Has("PumpAffairs")) << r.state << " " << r.level << " " << r.mode;
    }
}

TEST_F(LifecycleTest, QueuedWarningsAreShownOneAfterAnother)
{
    CWarningMessageStore& store = GetWarningMessageStore();
    store.Clear();
    store.AddWarning(L"first", 2);
    store.AddWarning(L"second", 2);
    m_scene.SetState(CMainScene::kStateRunning);
    Frame();
    EXPECT_EQ(CStringW(L"first"), m_scene.m_warningShown.text);
    ASSERT_TRUE(m_scene.m_warningWindow.IsCreated());
    Frame();  // shown until closed
    EXPECT_EQ(CStringW(L"first"), m_scene.m_warningShown.text);
    m_scene.m_warningWindow.Close(0);
    EXPECT_EQ(0u, m_scene.m_warningShown.id);
    EXPECT_EQ(1, (int)store.GetWarningCount());
    Frame();
    EXPECT_EQ(CStringW(L"second"), m_scene.m_warningShown.text);
    m_scene.m_warningWindow.Close(0);
    EXPECT_EQ(0, (int)store.GetWarningCount());
    m_scene.Leave();
    store.Clear();
}

// The request wait timer: strictly more than the time-out, across the wrap.
TEST(BaseSceneTest, WaitTimerRunsOutAfterTheTimeOutNotAtIt)
{
    volatile DWORD clock = 0;
    SetManualClock(&clock);
    const DWORD starts[] = {1000, 0xFFFFF000};
    for (DWORD start : starts) {
        // Across the wrap the clock's difference counts one less.
        const DWORD wrap = start > 0xFFFF0000 ? 1 : 0;
        CBaseScene scene;
        clock = start;
        scene.StartWaitTimer();
        clock = start + 5000 + wrap;
        EXPECT_FALSE(scene.IsWaitHalfTimedOut()) << start;
        clock = start + 5001 + wrap;
        EXPECT_TRUE(scene.IsWaitHalfTimedOut()) << start;
        clock = start + 10000 + wrap;
        EXPECT_FALSE(scene.IsWaitTimedOut()) << start;
        clock = start + 10001 + wrap;
        EXPECT_TRUE(scene.IsWaitTimedOut()) << start;
    }
    SetManualClock(NULL);
}

}  // namespace

namespace {

// A camera that records the scene's calls.
class CRecordingCamera : public CSceneCamera
{
public:
    CRecordingCamera() : CSceneCamera(NULL), turnBehind(0), resets(0), rotations(0) {}
    BOOL TurnBehind() override
    {
        ++turnBehind;
        return TRUE;
    }
    void ResetView() override { ++resets; }
    void RotateBy(const float delta[4], int) override
    {
        ++rotations;
        lastDelta[0] = delta[0];
        lastDelta[1] = delta[1];
    }
    int turnBehind, resets, rotations;
    float lastDelta[2] = {0.0f, 0.0f};
};

TEST(MainSceneInputTest, ARightClickReachesTheCameraADragTurnsIt)
{
    CSceneHostScope scope;
    CWarningLayerScope layer;
    const int dragX = ::GetSystemMetrics(SM_CXDRAG);
    struct Row
    {
        const char* name;
        int moveX;
        int clicks, rotations;
    } rows[] = {{"still", 0, 1, 0}, {"within the drag width", dragX, 1, 0}, {"one pixel beyond", dragX + 1, 0, 1}};
    for (const Row& r : rows) {
        CScriptedWorldScene scene;
        CRecordingCamera camera;
        scene.m_pCamera = &camera;
        const POINT down = {100, 100};
        const POINT moved = {100 + r.moveX, 100};
        scene.OnRButtonDown(0, down);
        scene.OnMouseMove(MK_RBUTTON, moved);
        scene.OnRButtonUp(0, moved);
        EXPECT_EQ(r.clicks, camera.turnBehind) << r.name;
        EXPECT_EQ(r.rotations, camera.rotations) << r.name;
        EXPECT_EQ(0u, scene.m_dragBits) << r.name;
        scene.m_pCamera = NULL;
    }
}

TEST(MainSceneInputTest, HomeResetsTheViewOncePerPressAndNotUnderAnEventLock)
{
    CSceneHostScope scope;
    CScriptedWorldScene scene;
    CRecordingCamera camera;
    scene.m_pCamera = &camera;
    EXPECT_TRUE(scene.OnKeyDown(VK_HOME, 1, 0));
    EXPECT_TRUE(scene.OnKeyDown(VK_HOME, 1, 0x4000));  // held: a repeat
    EXPECT_EQ(1, camera.resets);
    scene.m_eventCameraLock = TRUE;
    scene.OnKeyDown(VK_HOME, 1, 0);
    EXPECT_EQ(1, camera.resets);
    // The confirmed entry resets it too, at once.
    scene.m_eventCameraLock = FALSE;
    scene.SetWorldEntered();
    EXPECT_EQ(2, camera.resets);
    scene.m_pCamera = NULL;
}

}  // namespace
