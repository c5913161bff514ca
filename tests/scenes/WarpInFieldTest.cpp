// The warp-in-field presentation and the download screen.
#include <gtest/gtest.h>

#include "scenes/base/WarpInField.h"
#include "world/affairs/AffairStack.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
// Holds a main scene for the warp window's creation.
class CWarpSceneHolder
{
public:
    CWarpSceneHolder() : m_previous(GetMainScene()) { SetMainScene(&m_scene); }
    ~CWarpSceneHolder() { SetMainScene(m_previous); }

private:
    CMainScene m_scene;
    CMainScene* m_previous;
};

// One frame of 100 ms: the window's step, then the controller's.
void WarpFrame(CWarpInField& warp)
{
    if (warp.m_window.IsOpen())
        warp.m_window.Update(100);
    warp.Update(0.1f);
}
}  // namespace

TEST(WarpInFieldTest, TargetFourWithoutAnAffairResetsAtTheEnd)
{
    CWarpSceneHolder scene;
    CWarpInField& warp = GetWarpInField();
    warp.Reset();
    warp.StartWithText(L"moving");
    ASSERT_TRUE(warp.m_window.IsOpen());
    warp.SetTarget(4, CWarpInField::kNoAffair, 0.0f);
    const INT_PTR affairs = GetAffairStack().GetCount();

    struct Seen
    {
        BOOL finished;
        BOOL active;
    };
    Seen byPhase[5] = {};
    BOOL seen[5] = {};
    int frames = 0;
    while (warp.IsActive() && frames < 200)
    {
        WarpFrame(warp);
        ++frames;
        const int phase = warp.m_window.m_phase;
        if (warp.IsActive() && !seen[phase])
        {
            seen[phase] = TRUE;
            byPhase[phase].finished = warp.IsFinished();
        }
    }
    EXPECT_FALSE(warp.IsActive());
    EXPECT_FALSE(warp.m_window.IsOpen());
    EXPECT_LT(frames, 100);
    EXPECT_EQ(affairs, GetAffairStack().GetCount());  // no affair for 521
    ASSERT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
    EXPECT_TRUE(byPhase[0].finished);
    EXPECT_TRUE(byPhase[1].finished);
    EXPECT_FALSE(byPhase[2].finished);
    EXPECT_FALSE(byPhase[3].finished);
}

TEST(WarpInFieldTest, AnotherAffairIsQueuedOnceAndTheWarpRunsOnAfterTheDelay)
{
    CWarpSceneHolder scene;
    CWarpInField& warp = GetWarpInField();
    warp.Reset();
    GetAffairStack().ClearAffairs();
    warp.StartWithColour(0xFF102030);
    ASSERT_TRUE(warp.m_window.IsOpen());
    warp.SetTarget(4, 600, 0.45f);
    EXPECT_EQ(4, warp.m_window.m_stopPhase);

    int frames = 0;
    while (!warp.m_bPending && frames < 200)
    {
        WarpFrame(warp);
        ++frames;
    }
    ASSERT_TRUE(warp.m_bPending);
    EXPECT_TRUE(warp.IsActive());
    EXPECT_TRUE(warp.IsFinished());
    EXPECT_FALSE(warp.m_window.IsOpen());  // closed at 8,000 ms
    ASSERT_EQ(1, GetAffairStack().GetCount());
    EXPECT_EQ(600, GetAffairStack().PeekAffair(0)->m_affairId);

    // The delay runs out in the fifth frame; the warp then runs on and ends.
    for (int i = 0; i < 4; ++i)
        WarpFrame(warp);
    EXPECT_TRUE(warp.m_bPending);
    WarpFrame(warp);
    EXPECT_FALSE(warp.m_bPending);
    EXPECT_TRUE(warp.m_bRunning);
    WarpFrame(warp);
    EXPECT_FALSE(warp.IsActive());
    EXPECT_EQ(1, GetAffairStack().GetCount());  // queued once
    GetAffairStack().ClearAffairs();
}

TEST(WarpInFieldTest, AWindowHeldAtItsStopPhaseRestartsAtThatPhase)
{
    CWarpInFieldWindow window;
    window.ResetSequence();
    window.m_stopPhase = 2;
    window.m_elapsed = 6400;
    window.StepSequence(200);  // still phase 2
    EXPECT_TRUE(window.m_bRunning);
    window.StepSequence(200);  // phase 3 begins: the picture holds
    EXPECT_EQ(3, window.m_phase);
    EXPECT_FALSE(window.m_bRunning);
    window.RestartAtPhase(window.m_phase);
    EXPECT_EQ(6500u, window.m_elapsed);
}

TEST(WarpInFieldTest, TheSequenceByTime)
{
    struct Row
    {
        DWORD t;
        int phase;
        int alpha;
    };
    const Row rows[] = {{0, 0, 0},        {1999, 0, 0},      {2000, 1, 0},  {2750, 1, 127}, {3500, 2, 255},
                        {6499, 2, 255},   {6500, 3, 255},    {7250, 3, 128}, {8000, 4, 0}};
    for (const Row& r : rows)
    {
        CWarpInFieldWindow window;
        window.ResetSequence();
        window.m_elapsed = r.t;
        EXPECT_EQ(r.alpha, window.StepSequence(10)) << r.t;
        EXPECT_EQ(r.phase, window.m_phase) << r.t;
        EXPECT_EQ(r.t + 10, window.m_elapsed) << r.t;
    }
    CWarpInFieldWindow window;
    window.ResetSequence();
    window.m_elapsed = 5000;
    window.StepSequence(0);
    EXPECT_EQ(255, window.m_textAlpha);  // sin x 400, limited to 255
}

TEST(DownloadScreenTest, TheWalkerLoopsWithoutATotalAndStopsAtItsShare)
{
    CDownloadScreen screen;
    screen.Start();
    screen.m_bActive = TRUE;
    screen.Reset();
    screen.SetProgressTotal(0, 5044);
    screen.SetProgressDone(0);
    // The picture fades in first: four seconds before the walker shows.
    for (int i = 0; i < 9; ++i)
        screen.Step(1000, 800, 0.5f);
    EXPECT_GT(screen.m_fade[2], 255.0f);
    float before = screen.m_walker;
    BOOL wrapped = FALSE;
    for (int i = 0; i < 80 && !wrapped; ++i)
    {
        screen.Step(1000, 800, 0.5f);
        wrapped = screen.m_walker < before;
        before = screen.m_walker;
    }
    EXPECT_TRUE(wrapped);  // past 1,060 it starts again at 0

    screen.Reset();
    screen.SetProgressTotal(1000, 5044);
    screen.SetProgressDone(500);
    for (int i = 0; i < 400; ++i)
        screen.Step(1000, 800, 0.05f);
    EXPECT_NEAR(137.0f, screen.m_walker, 1.5f);  // half of 275

    // Progress that is not shown keeps its counts.
    CDownloadScreen hidden;
    hidden.Start();
    hidden.SetProgressDone(7);
    EXPECT_EQ(0u, hidden.m_done);
}
