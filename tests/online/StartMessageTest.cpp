#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MMORPGBaseMainFrame.h"
#include "app/MarivelBaseApp.h"
#include "tests/support/TestProductApp.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"

namespace
{
std::vector<std::string> g_frameBoxes;

int RecordFrameBox(HWND, const char* text, const char*, UINT)
{
    g_frameBoxes.push_back(text ? text : "");
    return IDOK;
}

class CStartApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CStartApp() : CTestProductApp<CMarivelBaseApp>("H10StartTest") {}
    DWORD GetFramePeriod() override { return 16; }
    BOOL Render() override { return TRUE; }
};

class CStartFrame : public CMMORPGBaseMainFrame
{
public:
    CStartFrame(BOOL ok, int code) : m_bOk(ok), m_nCode(code) {}
    BOOL InitEngine(int* error) override
    {
        *error = m_nCode;
        return m_bOk;
    }

private:
    BOOL m_bOk;
    int m_nCode;
};

BOOL TakeQueuedClose()
{
    MSG msg;
    BOOL found = FALSE;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        if (msg.message == WM_CLOSE)
            found = TRUE;
    return found;
}
}  // namespace

TEST(StartMessageTest, SuccessMakesTheFirstScenePendingAndStartsBothClocks)
{
    volatile DWORD now = 1000;
    SetManualClock(&now);
    {
        CStartApp app;
        CStartFrame frame(TRUE, 0);
        EXPECT_EQ(0, frame.OnStartGame(0, 0));
        EXPECT_TRUE(frame.IsStarted());
        EXPECT_EQ(1, frame.GetPendingSceneId());
        EXPECT_EQ(16u, app.GetFrameInterval());
        EXPECT_EQ(200u, app.m_dwNetworkInterval);
        EXPECT_EQ(1000u, app.m_dwNetworkTime);
        EXPECT_FALSE(TakeQueuedClose());
    }
    SetManualClock(NULL);
}

TEST(StartMessageTest, DeviceFailureShowsTheCodeClosesAndStartsNothing)
{
    g_frameBoxes.clear();
    PFN_MESSAGE_BOX previous = SetMessageBoxHandler(RecordFrameBox);
    {
        CStartApp app;
        for (int code : {-2005530520, 0}) {
            g_frameBoxes.clear();
            CStartFrame frame(FALSE, code);
            EXPECT_EQ(0, frame.OnStartGame(0, 0));
            ASSERT_EQ(1u, g_frameBoxes.size());
            EXPECT_EQ("Failed to initialize 3D-system(" + std::to_string(code) + ")", g_frameBoxes[0]);
            EXPECT_TRUE(TakeQueuedClose());
            EXPECT_FALSE(frame.IsStarted());
            EXPECT_EQ(0u, app.m_dwNetworkInterval);
            EXPECT_EQ(0u, app.GetFrameInterval());
            EXPECT_NE(1, frame.GetPendingSceneId());
        }
    }
    SetMessageBoxHandler(previous);
}

TEST(StartMessageTest, WaitCursorOnlyWhileTheApplicationIsBusy)
{
    CStartApp app;
    CStartFrame frame(TRUE, 0);
    HCURSOR wait = ::LoadCursor(NULL, IDC_WAIT);
    HCURSOR arrow = ::LoadCursor(NULL, IDC_ARROW);
    ::SetCursor(arrow);
    EXPECT_FALSE(frame.UpdateCursor());  // left to the framework
    EXPECT_EQ(arrow, ::GetCursor());
    app.m_nWaitCursorCount = 2;
    EXPECT_TRUE(frame.UpdateCursor());
    EXPECT_EQ(wait, ::GetCursor());
    app.m_nWaitCursorCount = 0;
    ::SetCursor(arrow);
    EXPECT_FALSE(frame.UpdateCursor());
    EXPECT_EQ(arrow, ::GetCursor());
}
