// The scene base as the login scenes use it: its 2D layer exists while the
// scene is current, follows the screen size and is drawn after the scene; the
// state word and the ping tracker start over on Enter; the wait timer.
#include "LoginTestSupport.h"

#include "engine/device/DX3DDevice.h"
#include "net/PingTracker.h"
#include "platform/seams/GameClock.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/RestoreManager.h"
#include "world/scene/BaseScene.h"

namespace
{
typedef LoginTest SceneBaseTest;

struct SSceneDeleter
{
    void operator()(CBaseScene* scene) const { scene->Destroy(); }
};
typedef std::unique_ptr<CBaseScene, SSceneDeleter> ScenePtr;
}  // namespace

TEST_F(SceneBaseTest, DrawLinkLivesFromEnterToLeaveRegisteredAndSizedToTheScreen)
{
    ScenePtr scene(new CBaseScene);
    ASSERT_TRUE(scene->Create(m_device, NULL, 0));
    EXPECT_EQ(NULL, scene->GetDrawLink());
    scene->OnWindowModeChanged(800, 600);  // before Enter: only the contract's handler
    EXPECT_EQ(NULL, scene->GetDrawLink());

    scene->Enter(0);
    CMvDrawLink* link = scene->GetDrawLink();
    ASSERT_TRUE(link != NULL);
    EXPECT_TRUE(GetRestoreManager()->IsRegistered(link));
    const RECT screen = {0, 0, kLoginScreenWidth, kLoginScreenHeight};
    EXPECT_TRUE(EqualRect(&screen, &link->GetRect()));
    EXPECT_EQ(0, link->GetOffset().x);
    EXPECT_EQ(0, link->GetOffset().y);

    SetScreenSize(1280, 720);
    scene->OnWindowModeChanged(1280, 720);
    const RECT wide = {0, 0, 1280, 720};
    EXPECT_TRUE(EqualRect(&wide, &link->GetRect())) << "a window-mode change resizes the link";

    scene->Leave();
    EXPECT_EQ(NULL, scene->GetDrawLink());
    EXPECT_FALSE(GetRestoreManager()->IsRegistered(link));
}

TEST_F(SceneBaseTest, EnterStartsTheStateWordAndThePingTrackerOver)
{
    ScenePtr scene(new CBaseScene);
    ASSERT_TRUE(scene->Create(m_device, NULL, 0));
    EXPECT_EQ(0, scene->GetSceneState());
    scene->SetSceneState(7);
    m_app->GetPingTracker().OnPingSent(100);
    ASSERT_EQ(CPingTracker::kSent, m_app->GetPingTracker().GetSlotState(0));
    scene->Enter(5);
    EXPECT_EQ(0, scene->GetSceneState());
    EXPECT_EQ(CPingTracker::kFree, m_app->GetPingTracker().GetSlotState(0));
    scene->Leave();
}

TEST_F(SceneBaseTest, RenderClearsThenDrawsTheSceneLayer)
{
    ScenePtr scene(new CBaseScene);
    ASSERT_TRUE(scene->Create(m_device, NULL, 0));
    scene->Enter(0);
    const RECT square = {100, 100, 200, 200};
    scene->GetDrawLink()->AddTile(&square, 0, 0xFF00FF00);
    GetRestoreManager()->RefreshLinks();
    std::vector<DWORD> pixels;
    ClearBack(m_device, 0xFFFF0000);
    scene->PreRender(m_device);
    scene->Render(m_device);
    ASSERT_TRUE(ReadBack(m_device, &pixels));
    EXPECT_TRUE(IsNear(0xFF000000, PixelAt(m_device, pixels, 20, 20))) << "PreRender clears to black";
    EXPECT_TRUE(IsNear(0xFF00FF00, PixelAt(m_device, pixels, 150, 150))) << "the 2D layer is drawn";
    scene->Leave();
}

TEST_F(SceneBaseTest, WaitTimerTimesOutAfterTheRequestTimeOutAndHalfOfItAcrossTheClockWrap)
{
    ScenePtr scene(new CBaseScene);
    volatile DWORD now = 0xFFFFF000u;
    SetManualClock(&now);
    scene->StartWaitTimer();
    const struct
    {
        DWORD elapsed;
        BOOL timedOut;
        BOOL halfTimedOut;
    } rows[] = {
        {0, FALSE, FALSE}, {5000, FALSE, FALSE}, {5001, FALSE, TRUE}, {10000, FALSE, TRUE}, {10001, TRUE, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.elapsed);
        // The tick difference across the wrap counts one millisecond less.
        now = 0xFFFFF000u + row.elapsed + (0xFFFFF000u + row.elapsed < 0xFFFFF000u ? 1 : 0);
        EXPECT_EQ(row.timedOut, scene->IsWaitTimedOut());
        EXPECT_EQ(row.halfTimedOut, scene->IsWaitHalfTimedOut());
    }
    SetManualClock(NULL);
}
