// Cost of the empty frame loop: the framework's message loop with the game's
// never-blocking pump, idle series and paced frames, with nothing to draw.
// Prints frames per second, idle series per second and processor time.
#include <cstdio>

#include "app/GameMainFrame.h"
#include "app/GameWinApp.h"
#include "platform/seams/GameClock.h"
#include "bench/support/BenchMeasure.h"

namespace {

class CBenchApp : public CGameWinApp
{
public:
    DWORD runMs = 2000;
    DWORD startMs = 0;
    bool sleeps = true;
    long frames = 0;
    long series = 0;
    long sleepsDone = 0;

    BOOL OnIdleFrame(LONG count) override
    {
        ++series;
        if (GameTimeMs() - startMs >= runMs)
            ::PostQuitMessage(0);
        return CGameWinApp::OnIdleFrame(count);
    }
    BOOL Update(float seconds) override
    {
        ++frames;
        return CGameWinApp::Update(seconds);
    }
    void IdleSleep() override
    {
        ++sleepsDone;
        if (sleeps) {
            CGameWinApp::IdleSleep();
        } else {
            m_msgCur.message = WM_NULL;
        }
    }
};

void RunOnce(const char* label, DWORD intervalMs, bool sleeps)
{
    CBenchApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    CGameMainFrame* frame = new CGameMainFrame;
    if (!frame->Create(NULL, "bench", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240))) {
        std::printf("%s: frame window could not be created\n", label);
        return;
    }
    app.m_pMainWnd = frame;
    app.sleeps = sleeps;
    app.StartFrameClock(intervalMs);
    const double cpuStart = CpuMs();
    const DWORD wallStart = GameTimeMs();
    app.startMs = wallStart;
    app.Run();
    const double wallMs = (double)(GameTimeMs() - wallStart);
    const double cpuMs = CpuMs() - cpuStart;
    std::printf("%s\n", label);
    std::printf("  wall %.0f ms, frames %ld (%.1f per second), idle series %ld (%.0f per second), pump sleeps %ld\n",
                wallMs, app.frames, app.frames * 1000.0 / wallMs, app.series, app.series * 1000.0 / wallMs,
                app.sleepsDone);
    std::printf("  processor time %.1f ms (%.1f%% of one core), %.3f ms per frame, %.2f us per idle series\n",
                cpuMs, 100.0 * cpuMs / wallMs, app.frames ? cpuMs / app.frames : 0.0,
                app.series ? 1000.0 * cpuMs / app.series : 0.0);
    app.m_pMainWnd = NULL;
    if (::IsWindow(frame->m_hWnd))
        frame->DestroyWindow();
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace

int main()
{
    RunOnce("frame period 16 ms, 1 ms alertable sleep per idle series (the program's loop)", 16, true);
    RunOnce("frame period 16 ms, no sleep (the loop's own cost per idle series)", 16, false);
    return 0;
}
