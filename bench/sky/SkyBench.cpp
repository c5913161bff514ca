// The frame cost of the open air at 1024 x 768 against the floor of the same
// device in the same run (Clear + Present of the same size): a clear night
// under the sky controller (dome, moon, stars), a storm (nine cloud cells of
// type 4 with every piece alive, full rain, ripples, 300 spray sprites) and a
// land scene's far sky. The frames run interleaved in rounds; the medians of
// wall and processor time per frame are printed with their ratio to the
// floor. The sky's data is the port profile's, written beside the program;
// without the application's texture table the spray sprites draw untextured.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/3DResource.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EffectSystem.h"
#include "engine/objects/Light.h"
#include "engine/texture/Texture.h"
#include "environment/clouds/CloudController.h"
#include "environment/clouds/FarSky.h"
#include "environment/ocean/Ocean.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyEnvironmentTable.h"
#include "environment/sky/SkyOptions.h"
#include "environment/weather/StormParticle.h"
#include "environment/weather/WeatherController.h"
#include "models/common/ModelResources.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "world/GameCore.h"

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

// A sea at one height for the storm spray.
class CLevelSea : public COcean
{
public:
    BOOL Create(CDX3DDevice*) override { return TRUE; }
    void Release(CDX3DDevice*) override {}
    void SetWaterLevel(float) override {}
    float GetWaterLevel() override { return 0.0f; }
    void SetWaveSize(float) override {}
    void SetWaveHeight(float) override {}
    void SetWind(float, float) override {}
    void Update(float) override {}
    void PreRender(CDX3DDevice*) override {}
    void Render(CDX3DDevice*) override {}
    void SetSurfaceClipAtObject(CDX3DDevice*, C3DObject*) override {}
    void SetSurfaceClipBelowObject(CDX3DDevice*, C3DObject*) override {}
    void SetSurfaceClipBelowWaves(CDX3DDevice*) override {}
    void SetSurfaceClip(CDX3DDevice*, float) override {}
    void SetDepthFade(CDX3DDevice*) override {}
    void SetDepthFadeForObjectRange(CDX3DDevice*, C3DObject*, float) override {}
    void SetDepthFadeForObject(CDX3DDevice*, C3DObject*) override {}
    void SetDepthFadeRange(CDX3DDevice*, float) override {}
    void SetDepthFadeAt(CDX3DDevice*, float, float) override {}
    void MakeReflectionCamera(CCamera*, const CCamera*, float) override {}
    float GetHeight(const D3DXVECTOR4&) override { return 0.0f; }
    float GetHeightAndNormal(const D3DXVECTOR4&, D3DXVECTOR4* normal) override
    {
        *normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        return 0.0f;
    }
    float GetMaxWaveHeight() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
};

// The application's texture table as far as the spray asks it: without the
// application the sprites draw untextured.
class CBenchResources : public IModelResources
{
public:
    C3DResource* Acquire(UINT, UINT) override
    {
        m_texture.AddRef();
        return &m_texture;
    }
    void Request(UINT, UINT, IResourceRequest*) override {}
    void Cancel(UINT, IResourceRequest*) override {}
    BOOL GetAsyncReads() const override { return FALSE; }
    void SetAsyncReads(BOOL) override {}

private:
    C3DResource m_texture;
};

const DWORD kStormCode = 4;
const int kSpraySprites = 300;
const float kSprayRadius = 200000.0f;
const UINT kFoamMapSize = 512;
const DWORD kPortField = 6001;

// The storm: nine cloud cells of type 4 (plane shown, every piece alive),
// full rain with its ripples drawn into a foam map, and the storm spray.
struct SStorm {
    CGameCore& core;
    CCloudController clouds;
    CWeatherController weather;
    CEffectSystem effects;
    CStormParticle spray;
    CLevelSea sea;
    SCloudWorld world;
    IDirect3DTexture9* foam = NULL;
    BOOL hasSpray = FALSE;

    explicit SStorm(CGameCore& c) : core(c) {}

    BOOL Create(C3DDevice* device)
    {
        core.SetCellWeatherWord(kStormCode << 12);
        core.SetWindDirection(0.0f, 0.0f, 1.0f, 0.0f);
        core.SetWindStrength(2);
        const D3DXVECTOR4& eye = device->GetCamera()->GetEye();
        core.GetPlayer().m_position = D3DXVECTOR4(eye.x, 0.0f, eye.z, 1.0f);
        if (!clouds.Create(device, 1)) {
            std::printf("storm: the clouds were not made\n");
            return FALSE;
        }
        for (int k = 0; k < kCloudCellCount; ++k) world.cloudTypes |= kStormCode << (3 * k);
        world.hasPlayer = TRUE;
        world.player = core.GetPlayer().m_position;
        world.windZ = 1.0f;
        world.windStrength = 2;
        clouds.Start(world);
        if (!weather.Create(device, TRUE, FALSE)) {
            std::printf("storm: the rain was not made\n");
            return FALSE;
        }
        if (!weather.HasRippleLayer()) std::printf("storm: no ripple layer\n");
        weather.ResetNow();
        foam = device->CreateTexture(kFoamMapSize, kFoamMapSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT);
        hasSpray = effects.Initialize(device, 64, 16, 4) && spray.Create(kSprayRadius, &effects, kSpraySprites);
        if (!hasSpray) std::printf("storm: no storm spray\n");
        // The spray waits for a storm of 25 s before it starts.
        if (hasSpray) spray.Update(25.0f, &sea);
        return TRUE;
    }

    BOOL Draw(C3DDevice* device)
    {
        core.SetCellWeatherWord(kStormCode << 12);
        CParallelLight light;
        light.m_color = D3DXCOLOR(0.3f, 0.3f, 0.3f, 1.0f);
        light.m_ambient = D3DXCOLOR(0.2f, 0.2f, 0.25f, 1.0f);
        light.m_direction = D3DXVECTOR3(0.3f, -1.0f, 0.2f);
        clouds.SetSunLight(light);
        clouds.Update(world, device->GetCamera(), kDt, 1.0f, D3DXVECTOR4(0.3f, -1.0f, 0.2f, 0.0f));
        weather.Update(kDt, TRUE);
        if (hasSpray) spray.Update(kDt, &sea);
        clouds.Fill(device);
        clouds.Render(device, D3DXCOLOR(0.4f, 0.4f, 0.45f, 1.0f));
        weather.FillVertices(device);
        weather.Render(device);
        if (hasSpray && effects.PrepareRender()) {
            spray.Render(device);
            effects.RenderQueued();
        }
        // The ripples go into the foam map, as the sea scene's foam pass has them.
        if (foam != NULL) {
            IDirect3DSurface9* previous = device->GetRenderTarget(0);
            IDirect3DSurface9* level = NULL;
            foam->GetSurfaceLevel(0, &level);
            device->SetRenderTarget(level);
            device->GetD3DDevice()->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
            weather.RenderFoam(device);
            device->SetRenderTarget(previous);
            level->Release();
            if (previous != NULL) previous->Release();
        }
        return TRUE;
    }

    void Release(C3DDevice* device)
    {
        if (foam != NULL) foam->Release();
        foam = NULL;
        weather.Destroy(device);
        clouds.Destroy();
        effects.Shutdown();
    }
};

// The far sky of the port scene, from its environment file: dome, sun and
// the far cloud layers.
struct SFarSky {
    CFarSky sky;

    BOOL Create(C3DDevice* device)
    {
        CSceneEnvironmentFile file;
        BYTE first[CSceneEnvironmentFile::kFirstSkyBytes];
        BYTE second[CSceneEnvironmentFile::kSecondSkyBytes];
        BYTE tail[CSceneEnvironmentFile::kSecondSkyTailBytes];
        if (file.Open(kPortField) != CSceneEnvironmentFile::kOpenOk || !file.ReadFirstSky(first) ||
            !file.ReadSecondSky(second, tail)) {
            std::printf("far sky: the port's environment file was not read\n");
            return FALSE;
        }
        if (!sky.Create(device, first, kFar, second, tail)) {
            std::printf("far sky: not made\n");
            return FALSE;
        }
        return TRUE;
    }

    BOOL Draw(C3DDevice* device)
    {
        sky.Update(device, kDt);
        sky.Draw(device);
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

    // In the middle of a small cloud cell, looking up over the horizon.
    CCamera camera;
    const D3DXVECTOR4 eye(50000.0f, 100.0f, 50000.0f, 1.0f);
    const D3DXVECTOR4 target(50000.0f, 600.0f, 49000.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(kPi / 3.0f, (float)kWidth / kHeight, 10.0f, kFar);
    device.SetCamera(&camera);

    CTextureCreator creator;
    creator.SetDevice(&device);
    SetSkyTextureCreator(&creator);
    CBenchResources resources3d;
    SetModelResources(&resources3d);
    CGameCore core;
    SSkyOptions& options = GetSkyOptions();
    options.skyShader = options.starShader = TRUE;
    options.vertexShader = device.GetCaps().VertexShaderVersion >= D3DVS_VERSION(1, 1);
    // Midnight of a clear night.
    CSkyController::SetTimeOfDayOverride(0.02f);

    SClearNight night;
    SStorm storm(core);
    SFarSky farSky;
    std::vector<SFrameCost> frames(4);
    frames[0].label = "floor (Clear + Present)";
    frames[1].label = "clear night (dome, moon, stars)";
    frames[2].label = "storm (9 cells type 4, rain, ripples, spray)";
    frames[3].label = "land scene far sky";
    if (night.Create(&device))
        frames[1].draw = [&night, &core](C3DDevice* d) {
            core.SetCellWeatherWord(0);
            return night.Draw(d);
        };
    else
        frames[1].failed = TRUE;
    if (storm.Create(&device))
        frames[2].draw = [&storm](C3DDevice* d) { return storm.Draw(d); };
    else
        frames[2].failed = TRUE;
    if (farSky.Create(&device))
        frames[3].draw = [&farSky](C3DDevice* d) { return farSky.Draw(d); };
    else
        frames[3].failed = TRUE;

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
    storm.Release(&device);
    farSky.sky.Release(&device);
    SetSkyTextureCreator(NULL);
    SetModelResources(NULL);
    device.Shutdown();
    DestroyWindow(window);
    FreeLibrary(resources);
    return 0;
}
