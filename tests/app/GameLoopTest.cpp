// The engine application's loop: frame pacing on the game clock, the idle
// series inside the framework's message loop, frames during menu and
// move/size loops, and the delivery of finished file reads.
#include "AppTestSupport.h"

#include <cmath>
#include <fstream>

#include "app/GameMainFrame.h"
#include "app/GameWinApp.h"

namespace {

class CPacedApp : public CGameWinApp
{
public:
    std::vector<float> updates;
    int renders = 0;

    BOOL Update(float seconds) override
    {
        updates.push_back(seconds);
        return TRUE;
    }
    BOOL Render() override
    {
        ++renders;
        return TRUE;
    }
};

}  // namespace

TEST(GameLoopTest, FramesComeNoCloserThanTheIntervalAndSeeTheWholeElapsedTime)
{
    CManualClock clock(1000);
    CPacedApp app;
    app.StartFrameClock(16);
    EXPECT_EQ(1, app.renders);  // starting the clock draws once
    EXPECT_TRUE(app.updates.empty());

    struct
    {
        DWORD now;
        bool frame;
        float seconds;
    } steps[] = {
        {1015, false, 0}, {1016, true, 0.016f},  {1031, false, 0}, {1032, true, 0.016f},
        {1132, true, 0.100f},  // a slow frame: one update with everything, no catching up
        {1147, false, 0},      {1148, true, 0.016f},
    };
    for (const auto& step : steps) {
        clock.Set(step.now);
        app.updates.clear();
        const int renders = app.renders;
        EXPECT_TRUE(app.OnFrame());
        if (step.frame) {
            ASSERT_EQ(1u, app.updates.size()) << step.now;
            EXPECT_FLOAT_EQ(step.seconds, app.updates[0]) << step.now;
            EXPECT_EQ(renders + 1, app.renders);
        } else {
            EXPECT_TRUE(app.updates.empty()) << step.now;
            EXPECT_EQ(renders, app.renders);
        }
    }
}

TEST(GameLoopTest, ElapsedTimeAcrossTheCounterWrapFollowsTickDiff)
{
    CManualClock clock;
    CPacedApp app;
    app.StartFrameClock(16);

    struct
    {
        DWORD last;
        DWORD now;
        DWORD elapsedMs;
    } cases[] = {
        {0xFFFFFFF0, 0x10, 0x1F},       // one less than the modular difference
        {10, 5, 4294967290u},           // a clock that went back looks like a very late frame
        {0xFFFFFFF0, 0xFFFFFFFF, 15},   // no wrap, short of the interval
    };
    for (const auto& c : cases) {
        clock.Set(c.last);
        app.ResetFrameTime();
        clock.Set(c.now);
        app.updates.clear();
        app.OnFrame();
        if (c.elapsedMs < 16) {
            EXPECT_TRUE(app.updates.empty());
            continue;
        }
        ASSERT_EQ(1u, app.updates.size());
        EXPECT_EQ((float)(c.elapsedMs / 1000.0), app.updates[0]) << c.last << " -> " << c.now;
    }
}

TEST(GameLoopTest, IntervalZeroRunsNoFrameWhileIdlePassesGoOn)
{
    CManualClock clock;
    CPacedApp app;
    InitTestApp();
    for (int series = 0; series < 3; ++series) {
        clock.Advance(1000);
        EXPECT_TRUE(app.OnIdle(0));
        EXPECT_TRUE(app.OnIdle(1));
        EXPECT_FALSE(app.OnIdle(2));  // the engine class ends the series with its frame pass
        EXPECT_FALSE(app.OnFrame());
    }
    EXPECT_TRUE(app.updates.empty());
    EXPECT_EQ(0, app.renders);
}

namespace {

// A frame that notes the framework's user-interface idle message.
class CLoggingFrame : public CGameMainFrame
{
public:
    CEventLog* log = nullptr;

protected:
    afx_msg LRESULT OnIdleUi(WPARAM, LPARAM)
    {
        log->push_back("ui");
        return 0;
    }
    afx_msg LRESULT OnPosted(WPARAM, LPARAM)
    {
        log->push_back("message");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLoggingFrame, CGameMainFrame)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUi)
    ON_MESSAGE(WM_APP + 9, OnPosted)
END_MESSAGE_MAP()

// Runs the real message loop; the pump's sleep advances the manual clock
// instead of waiting, and the loop ends after a number of sleeps.
class CSeriesApp : public CGameWinApp
{
public:
    CEventLog log;
    CManualClock* clock = nullptr;
    int sleepsLeft = 0;
    bool twoStage = false;  // count 2 is a service pass and count 3 the frame, as the online layer does
    bool postAtCount2 = false;

    BOOL OnIdle(LONG count) override
    {
        log.push_back("idle " + std::to_string(count));
        return CGameWinApp::OnIdle(count);
    }
    BOOL OnIdleFrame(LONG count) override
    {
        if (twoStage && count == 2) {
            log.push_back("service");
            if (postAtCount2) {
                postAtCount2 = false;
                m_pMainWnd->PostMessage(WM_APP + 9);
            }
            return TRUE;
        }
        return CGameWinApp::OnIdleFrame(count);
    }
    BOOL OnFrame() override
    {
        log.push_back("frame");
        return CGameWinApp::OnFrame();
    }
    BOOL Update(float) override
    {
        log.push_back("update");
        if (quitInUpdate)
            ::PostQuitMessage(-1);
        return TRUE;
    }
    int ExitInstance() override
    {
        log.push_back("exit");
        return CGameWinApp::ExitInstance();
    }
    BOOL Render() override { return TRUE; }
    bool quitInUpdate = false;
    void IdleSleep() override
    {
        log.push_back("sleep");
        clock->Advance(8);
        m_msgCur.message = WM_NULL;
        if (--sleepsLeft == 0)
            ::PostQuitMessage(3);
    }
};

class GameLoopRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestApp();
        DrainMessages();
        m_frame = new CLoggingFrame;
        m_frame->log = &m_app.log;
        ASSERT_TRUE(m_frame->Create(NULL, "series", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)));
        m_app.m_pMainWnd = m_frame;
        m_app.clock = &m_clock;
        m_frame->ShowWindow(SW_SHOWNOACTIVATE);
        m_frame->UpdateWindow();
        PumpPending();
        m_app.StartFrameClock(16);
        m_app.log.clear();
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = NULL;
        if (::IsWindow(m_hWnd()))
            m_frame->DestroyWindow();
        DrainMessages();
    }
    HWND m_hWnd() const { return m_frame ? m_frame->m_hWnd : NULL; }
    static void PumpPending()
    {
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }

    CManualClock m_clock;
    CSeriesApp m_app;
    CLoggingFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(GameLoopRunTest, EachIdleSeriesDoesItsWorkInOrderAndTheLoopNeverBlocks)
{
    m_app.sleepsLeft = 3;
    EXPECT_EQ(3, m_app.Run());  // the quit code comes back through ExitInstance
    const CEventLog expected = {
        "idle 0", "ui", "idle 1", "idle 2", "frame", "sleep",            // 0 ms elapsed
        "idle 0", "ui", "idle 1", "idle 2", "frame", "sleep",            // 8 ms
        "idle 0", "ui", "idle 1", "idle 2", "frame", "update", "sleep",  // 16 ms: a frame
        "exit",
    };
    EXPECT_EQ(expected, m_app.log);
}

TEST_F(GameLoopRunTest, AMessageBetweenCounts2And3PostponesTheFrame)
{
    m_clock.Advance(100);
    m_app.twoStage = true;
    m_app.postAtCount2 = true;
    m_app.sleepsLeft = 1;
    EXPECT_EQ(3, m_app.Run());
    const CEventLog expected = {
        "idle 0", "ui", "idle 1", "idle 2", "service", "message",  // the message ends the series
        "idle 0", "ui", "idle 1", "idle 2", "service", "idle 3", "frame", "update", "sleep", "exit",
    };
    EXPECT_EQ(expected, m_app.log);
}

TEST_F(GameLoopRunTest, AnEndAskedForDuringAFrameLeavesTheLoopInOrderWithItsCode)
{
    // A fatal failure inside a frame ends the program through the loop, not on
    // the spot: the rest of the series is skipped, ExitInstance runs (and
    // stops the file reader) and the code comes back out of Run.
    ASSERT_TRUE(m_app.StartFileReader(m_frame->m_hWnd));
    m_clock.Advance(100);
    m_app.quitInUpdate = true;
    m_app.twoStage = true;
    m_app.sleepsLeft = 100;
    EXPECT_EQ(-1, m_app.Run());
    const CEventLog expected = {"idle 0", "ui", "idle 1", "idle 2", "service", "idle 3", "frame", "update", "exit"};
    EXPECT_EQ(expected, m_app.log);
    EXPECT_EQ(nullptr, m_app.GetFileReader());
}

namespace {

// Frames counted during a modal loop; each idle series moves the clock on by
// a frame period, and the loop is ended after a few frames.
class CModalApp : public CGameWinApp
{
public:
    CManualClock* clock = nullptr;
    int frames = 0;
    int framesWanted = 3;
    void (*endLoop)(HWND) = nullptr;

    BOOL OnIdleFrame(LONG count) override
    {
        clock->Advance(16);
        return CGameWinApp::OnIdleFrame(count);
    }
    BOOL Update(float) override
    {
        if (++frames == framesWanted)
            endLoop(m_pMainWnd->m_hWnd);
        return TRUE;
    }
    BOOL Render() override { return TRUE; }
};

bool g_watchdogFired = false;
HWND g_watchedWindow = NULL;

void CALLBACK EndMenuWatchdog(HWND, UINT, UINT_PTR, DWORD)
{
    g_watchdogFired = true;
    ::EndMenu();
    ::PostMessage(g_watchedWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

class GameLoopModalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestApp();
        DrainMessages();
        m_frame = new CGameMainFrame;
        ASSERT_TRUE(m_frame->Create(NULL, "modal", WS_OVERLAPPEDWINDOW, CRect(50, 50, 350, 250)));
        m_app.m_pMainWnd = m_frame;
        m_app.clock = &m_clock;
        m_frame->ShowWindow(SW_SHOW);
        m_frame->SetForegroundWindow();
        m_frame->UpdateWindow();
        m_app.StartFrameClock(16);
        g_watchdogFired = false;
        g_watchedWindow = m_frame->m_hWnd;
        // Ends a loop that the idle timer failed to drive, so that the test
        // fails instead of hanging.
        m_watchdog = ::SetTimer(NULL, 0, 5000, &EndMenuWatchdog);
    }
    void TearDown() override
    {
        ::KillTimer(NULL, m_watchdog);
        m_app.m_pMainWnd = NULL;
        m_frame->DestroyWindow();
        DrainMessages();
    }

    CManualClock m_clock;
    CModalApp m_app;
    CGameMainFrame* m_frame = nullptr;
    UINT_PTR m_watchdog = 0;
};

}  // namespace

TEST_F(GameLoopModalTest, TheIdleTimerKeepsFramesGoingInAMenuLoop)
{
    m_app.endLoop = [](HWND) { ::EndMenu(); };
    // Alt+Space: the window menu's modal loop runs inside this call.
    ::SendMessage(m_frame->m_hWnd, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    EXPECT_FALSE(g_watchdogFired);
    EXPECT_GE(m_app.frames, 3);
    EXPECT_FALSE(m_frame->IsIdleTimerRunning());  // stopped when the loop ended
}

TEST_F(GameLoopModalTest, TheIdleTimerKeepsFramesGoingInAMoveLoop)
{
    m_app.endLoop = [](HWND hWnd) { ::PostMessage(hWnd, WM_KEYDOWN, VK_ESCAPE, 0); };
    RECT rect;
    m_frame->GetWindowRect(&rect);
    // A move by the caption, as a press on the title bar starts it.
    ::SendMessage(m_frame->m_hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(rect.left + 40, rect.top + 8));
    EXPECT_FALSE(g_watchdogFired);
    EXPECT_GE(m_app.frames, 3);
    EXPECT_FALSE(m_frame->IsIdleTimerRunning());
}

TEST_F(GameLoopModalTest, TheFilterRunsAWholeSeriesForTheIdleTimerOnly)
{
    m_app.framesWanted = 100;
    MSG tick = {m_frame->m_hWnd, WM_TIMER, CGameMainFrame::kIdleTimerId, 0, 0, {0, 0}};
    EXPECT_TRUE(m_app.ProcessMessageFilter(MSGF_MENU, &tick));
    EXPECT_EQ(1, m_app.frames);
    MSG other = tick;
    other.wParam = 7;
    EXPECT_FALSE(m_app.ProcessMessageFilter(MSGF_MENU, &other));
    other = tick;
    other.message = WM_KEYDOWN;
    EXPECT_FALSE(m_app.ProcessMessageFilter(MSGF_MENU, &other));
    EXPECT_EQ(1, m_app.frames);
}

// ---------------------------------------------------------------------------
// File reads.

namespace {

class CFakeRequester : public IFileRequest
{
public:
    CEventLog log;
    BOOL cancelled = FALSE;

    void OnFinish(UINT id) override { log.push_back("finish " + std::to_string(id)); }
    BOOL ReadFile(UINT, IFile* file, CRefBuffer* data) override
    {
        const DWORD size = file->GetSize();
        return data->Allocate(size) && file->Read(data->GetData(), size) == size;
    }
    void OnFileLoaded(UINT id, CRefBuffer* data) override
    {
        log.push_back("loaded " + std::to_string(id) + " " +
                      std::string((const char*)data->GetData(), data->GetSize()));
    }
    void OnFileError(UINT id, int status) override
    {
        log.push_back("error " + std::to_string(id) + " " + std::to_string(status));
    }
    BOOL IsCancelled(UINT) override { return cancelled; }
};

class CFileApp : public CGameWinApp
{
public:
    BOOL Render() override { return TRUE; }
};

class GameLoopFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitTestApp();
        DrainMessages();
        m_frame = new CGameMainFrame;
        ASSERT_TRUE(m_frame->Create(NULL, "files"));
        m_app.m_pMainWnd = m_frame;
        ASSERT_TRUE(m_app.StartFileReader(m_frame->m_hWnd));
        char folder[MAX_PATH];
        ::GetTempPathA(MAX_PATH, folder);
        m_path = std::string(folder) + "mrv_app_read.txt";
        std::ofstream(m_path, std::ios::binary) << "bytes";
    }
    void TearDown() override
    {
        m_app.StopFileReader();
        m_app.m_pMainWnd = NULL;
        m_frame->DestroyWindow();
        ::DeleteFileA(m_path.c_str());
        DrainMessages();
    }
    // Services the reader and delivers completions until the requester is
    // finished; between passes it waits for the worker's completion message.
    void RunUntilFinished(CFakeRequester& requester)
    {
        for (int i = 0; i < 500 && (requester.log.empty() || requester.log.back().rfind("finish", 0) != 0); ++i) {
            m_app.GetFileReader()->Service();
            MSG msg;
            bool delivered = false;
            while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::DispatchMessage(&msg);
                delivered = true;
            }
            if (!delivered)
                ::MsgWaitForMultipleObjects(0, NULL, FALSE, kMessageGuardMs, QS_ALLINPUT);
        }
    }
    // Only ends a wait when no message comes at all.
    static const DWORD kMessageGuardMs = 100;

    CFileApp m_app;
    CGameMainFrame* m_frame = nullptr;
    std::string m_path;
};

}  // namespace

TEST_F(GameLoopFileTest, AFinishedReadReachesItsRequesterThroughTheFrame)
{
    CFakeRequester requester;
    ASSERT_TRUE(m_app.QueueFileReadPath(m_path.c_str(), &requester));
    RunUntilFinished(requester);
    const CEventLog expected = {"loaded 0 bytes", "finish 0"};
    EXPECT_EQ(expected, requester.log);

    CFakeRequester missing;
    ASSERT_TRUE(m_app.QueueFileReadPath((m_path + ".missing").c_str(), &missing));
    RunUntilFinished(missing);
    const CEventLog failed = {"error 0 6", "finish 0"};
    EXPECT_EQ(failed, missing.log);
}

TEST_F(GameLoopFileTest, ACancelledRequesterIsOnlyFinished)
{
    CFakeRequester requester;
    requester.cancelled = TRUE;
    ASSERT_TRUE(m_app.QueueFileReadPath(m_path.c_str(), &requester));
    RunUntilFinished(requester);
    const CEventLog expected = {"finish 0"};
    EXPECT_EQ(expected, requester.log);
}

TEST_F(GameLoopFileTest, AnIdNobodyKnowsQueuesNothing)
{
    CFakeRequester requester;
    EXPECT_FALSE(m_app.QueueFileRead(0x01000005, &requester));
    EXPECT_TRUE(m_app.GetFileReader()->IsIdle());
    EXPECT_TRUE(requester.log.empty());
}

TEST(GameLoopTest, CompletionWithoutAReaderIsRefused)
{
    CFileApp app;
    EXPECT_FALSE(app.OnFileReadDone(NULL, 0));
}
