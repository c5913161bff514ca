// The frame cost of the open air at 1024 x 768 against the floor of the same
// device in the same run (Clear + Present of the same size): a clear night
// under the sky controller (dome, moon, stars), a storm (nine cloud cells of
// type 4 with every piece alive, full rain, ripples, 300 spray sprites) and a
// land scene's far sky. The frames run interleaved in rounds; the medians of
// wall and processor time per frame are printed with their ratio to the
// floor. The sky's data is the port profile's, written beside the program.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyEnvironmentTable.h"
#include "environment/sky/SkyOptions.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kRounds = 7;
const int kFramesPerRound = 60;
const float kDt = 1.0f / 30.0f;
const float kPi = 3.14159265f;
const float kFar = 50000.0f;

struct SFrameCost {
    const char* label;
    std::function<BOOL(C3DDevice*)> draw;  // NULL: the floor; FALSE: not drawable
    std::vector<double> wall;
    std::vector<double> cpu;
    BOOL failed = FALSE;
};

double Median(std::vector<double> v)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// One round of frames: Clear, the drawing between BeginScene and EndScene,
// Present.
void RunRound(C3DDevice* device, SFrameCost& frame)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const double wall0 = NowMs(), cpu0 = CpuMs();
    for (int i = 0; i < kFramesPerRound && !frame.failed; ++i) {
        d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        if (frame.draw) {
            if (FAILED(d3d->BeginScene())) {
                frame.failed = TRUE;
                break;
            }
            device->ApplyCamera();
            if (!frame.draw(device)) frame.failed = TRUE;
            d3d->EndScene();
        }
        d3d->Present(NULL, NULL, NULL, NULL);
        Pump();
    }
    frame.wall.push_back((NowMs() - wall0) / kFramesPerRound);
    frame.cpu.push_back((CpuMs() - cpu0) / kFramesPerRound);
}

// The clear night: the sky controller at midnight with the colour table's
// first key, clear weather, the moon up and the stars out.
struct SClearNight {
    CSkyController sky;
    CSkyEnvironmentTable colors;

    BOOL Create(C3DDevice* device)
    {
        if (!colors.Load(1) || colors.GetRecordCount() == 0) {
            std::printf("clear night: the colour table of the port profile is missing\n");
            return FALSE;
        }
        colors.SelectRecordImmediate(0);
        if (!sky.Create(device, 0)) {
            std::printf("clear night: the sky dome was not made\n");
            return FALSE;
        }
        if (sky.GetMoon() == NULL || sky.GetStars() == NULL) std::printf("clear night: no moon or no stars\n");
        sky.InitWeather();
        return TRUE;
    }

    BOOL Draw(C3DDevice* device)
    {
        sky.UpdateTime(kDt, kPi / 4.0f);
        sky.ApplySkyKey(GetCurrentSkyEnvironment().skyKey);
        sky.UpdateLights(device, 0.0f);
        sky.Render(device);
        sky.RenderStars(device);
        return TRUE;
    }
};

}  // namespace

int main()
{
    HWND window = CreateBenchWindow("MrvSkyBench", kWidth, kHeight);
    C3DDevice device;
    CDX3DDeviceRequirement requirement;
    DWORD error = 0;
    if (window == NULL || !device.Create(window, window, &requirement, &error)) {
        std::printf("no device at %d x %d (error %lu)\n", kWidth, kHeight, (unsigned long)error);
        return 1;
    }
    device.SetDefaultState();
    device.SetDefaultTextureState();
    // The sky's shaders come from the resource library beside the program.
    HMODULE resources = LoadLibraryA("MrvNetRs.dll");
    if (resources == NULL) {
        std::printf("MrvNetRs.dll is missing beside the benchmark\n");
        return 1;
    }
    AfxSetResourceHandle(resources);

    CCamera camera;
    const D3DXVECTOR4 eye(0.0f, 100.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 target(0.0f, 400.0f, -1000.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(kPi / 3.0f, (float)kWidth / kHeight, 10.0f, kFar);
    device.SetCamera(&camera);

    CTextureCreator creator;
    creator.SetDevice(&device);
    SetSkyTextureCreator(&creator);
    SSkyOptions& options = GetSkyOptions();
    options.skyShader = options.starShader = TRUE;
    options.vertexShader = device.GetCaps().VertexShaderVersion >= D3DVS_VERSION(1, 1);
    // Midnight of a clear night.
    CSkyController::SetTimeOfDayOverride(0.02f);

    SClearNight night;
    std::vector<SFrameCost> frames(2);
    frames[0].label = "floor (Clear + Present)";
    frames[1].label = "clear night (dome, moon, stars)";
    if (night.Create(&device))
        frames[1].draw = [&night](C3DDevice* d) { return night.Draw(d); };
    else
        frames[1].failed = TRUE;

    // A round of each, warming up first; then the rounds, interleaved.
    for (SFrameCost& f : frames) RunRound(&device, f);
    for (SFrameCost& f : frames) f.wall.clear(), f.cpu.clear();
    for (int round = 0; round < kRounds; ++round)
        for (SFrameCost& f : frames)
            if (!f.failed) RunRound(&device, f);

    const double floorWall = Median(frames[0].wall), floorCpu = Median(frames[0].cpu);
    std::printf("%d x %d, %d rounds of %d frames, medians per frame\n", kWidth, kHeight, kRounds, kFramesPerRound);
    for (const SFrameCost& f : frames) {
        if (f.failed) {
            std::printf("%-40s not measured\n", f.label);
            continue;
        }
        const double wall = Median(f.wall), cpu = Median(f.cpu);
        std::printf("%-40s wall %.3f ms (%.2f x floor), processor %.3f ms (%.2f x floor)\n", f.label, wall,
                    floorWall > 0 ? wall / floorWall : 0.0, cpu, floorCpu > 0 ? cpu / floorCpu : 0.0);
    }
    CSkyController::SetTimeOfDayOverride(0.0f);
    night.sky.Destroy(&device);
    SetSkyTextureCreator(NULL);
    device.Shutdown();
    DestroyWindow(window);
    FreeLibrary(resources);
    return 0;
}
