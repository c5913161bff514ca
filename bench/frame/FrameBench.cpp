// The idle frame cost of the game's application object: the real start
// (data, device, interface services, main frame), then the empty frame with
// the interface layers drawn, as fast as frames can run and at the program's
// own pace. Prints frames per second and processor time per frame, and the
// unpaced frame's time against the floor measured in the same run: a bare
// device of the same size and present parameters doing Clear + Present.
#include <cstdio>

#include "app/MarivelApp.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"
#include "bench/support/BenchApp.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/FrameFloor.h"

namespace {

const int kUnpacedFrames = 600;
const DWORD kPacedRunMs = 3000;

class CBenchApp : public CMarivelApp
{
public:
    long frames = 0;
    DWORD stopAtMs = 0;

    BOOL Update(float seconds) override
    {
        ++frames;
        if (stopAtMs != 0 && GameTimeMs() >= stopAtMs)
            ::PostQuitMessage(0);
        return CMarivelApp::Update(seconds);
    }
};

void Report(const char* label, long frames, double wallMs, double cpuMs)
{
    std::printf("%s\n", label);
    std::printf("  %ld frames in %.0f ms: %.1f frames per second\n", frames, wallMs,
                wallMs > 0 ? frames * 1000.0 / wallMs : 0.0);
    std::printf("  processor time %.1f ms (%.1f%% of one core), %.3f ms per frame\n", cpuMs,
                wallMs > 0 ? 100.0 * cpuMs / wallMs : 0.0, frames ? cpuMs / frames : 0.0);
}

}  // namespace

int main()
{
    CBenchApp app;
    if (!StartBenchApp(app))
        return 1;
    MSG msg;
    std::printf("display modes: %d\n", static_cast<int>(app.GetDisplayModes().GetCount()));

    SFrameFloorSetup floorSetup;
    if (!CaptureFrameFloorSetup(app.GetDevice().GetD3DDevice(), &floorSetup)) {
        std::printf("the game's device did not give its parameters\n");
        app.ExitInstance();
        return 1;
    }
    double frameWallMs = 0;
    {
        // Unpaced: the clock moves one interval per call, so every call is a frame.
        volatile DWORD now = GameTimeMs();
        SetManualClock(&now);
        app.ResetFrameTime();
        const double wallStart = NowMs();
        const double cpuStart = CpuMs();
        const long before = app.frames;
        for (int i = 0; i < kUnpacedFrames; ++i) {
            now += app.GetFrameInterval();
            app.OnFrame();
            while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
        const double cpuMs = CpuMs() - cpuStart;
        const double wallMs = NowMs() - wallStart;
        SetManualClock(NULL);
        const long frames = app.frames - before;
        frameWallMs = frames > 0 ? wallMs / frames : 0.0;
        Report("idle frame, unpaced (update, interface layers, present)", frames, wallMs, cpuMs);
    }
    // The floor, while the game's device sits idle.
    const SFrameFloor floor = MeasureFrameFloor(floorSetup, kUnpacedFrames);
    if (floor.measured)
        std::printf("floor: bare device, Clear + Present: %.3f ms per frame, processor time %.3f ms per frame\n",
                    floor.wallMsPerFrame, floor.cpuMsPerFrame);
    PrintAgainstFloor("idle frame, unpaced", frameWallMs, floor, floorSetup);
    {
        // The program's own loop at its 16 ms pace.
        app.ResetFrameTime();
        const long before = app.frames;
        const DWORD wallStart = GameTimeMs();
        app.stopAtMs = wallStart + kPacedRunMs;
        const double cpuStart = CpuMs();
        app.CWinThread::Run();
        const double cpuMs = CpuMs() - cpuStart;
        const double wallMs = (double)(GameTimeMs() - wallStart);
        Report("idle frame at the program's pace (16 ms), message loop included", app.frames - before, wallMs, cpuMs);
    }
    if (app.m_pMainWnd != NULL)
        app.m_pMainWnd->DestroyWindow();
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    app.ExitInstance();
    return floor.measured ? 0 : 1;
}
