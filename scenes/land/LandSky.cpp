#include "platform/pch.h"

#include "scenes/land/LandSky.h"

#include <algorithm>

#include "engine/device/DX3DDevice.h"
#include "environment/clouds/CloudController.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyEnvironmentTable.h"
#include "environment/sky/SkyOptions.h"
#include "environment/weather/WeatherController.h"
#include "scenes/base/MainScene.h"
#include "scenes/land/LandSceneOptions.h"
#include "scenes/land/RealTimeLandScene.h"
#include "scenes/sea/SeaGridLocator.h"
#include "world/GameCore.h"

namespace LandSky {

namespace {
const float kNightBrightness = 0.8f;
const int kRippleWave = 3;

// What the sky reads of the running main scene: its sky overrides, its
// colour-set override and its active environment preset.
class CMainSceneSky : public ISkyScene
{
public:
    float GetDayFractionOverride() override { return Values() != NULL ? Values()->skyTimeOfDay : 0.0f; }
    float GetMonthOverride() override { return Values() != NULL ? Values()->skyDate : 0.0f; }
    float GetLatitudeOverride() override { return Values() != NULL ? Values()->skyLatitude : 0.0f; }
    int GetEnvironmentRecordOverride() override { return Values() != NULL ? Values()->colorSetOverride : -1; }
    BOOL GetEnvironmentPreset(SSkyScenePreset& out) override
    {
        const SEnvironmentPreset* preset = Values() != NULL ? Values()->GetEnvironmentPreset() : NULL;
        if (preset == NULL) return FALSE;
        // Columns 14 to 20: cloud amount, near-cloud fog, haze and the
        // weather step's three values.
        out.cloudAmount = preset->values[14];
        out.fogStart = preset->values[15];
        out.fogEnd = preset->values[16];
        out.haze = preset->values[17];
        out.overcast = preset->values[18];
        out.cloudCover = preset->values[19];
        out.skyClearness = preset->values[20];
        return TRUE;
    }

private:
    static CSceneEnvironmentValues* Values()
    {
        CMainScene* scene = GetMainScene();
        return scene != NULL ? &scene->GetEnvironmentValues() : NULL;
    }
};

// The camera the sky colour is seen from.
const CCamera* CurrentCamera()
{
    C3DDevice* device = GetCurrent3DDevice();
    return device != NULL ? device->GetCamera() : NULL;
}
}  // namespace

CMvMap* WorldMap()
{
    CGameCore* core = GetGameCore();
    return core != NULL ? &core->GetMap() : NULL;
}

DWORD FieldEnvironmentWord()
{
    return 0;
}

DWORD EnvironmentByte()
{
    return FieldEnvironmentWord() & 0xFF;
}

DWORD WeatherZone()
{
    return 0;
}

float Clamp1(float v)
{
    return v > 1.0f ? 1.0f : v;
}

D3DXCOLOR Saturate(const D3DXCOLOR& c)
{
    return D3DXCOLOR(std::min(std::max(c.r, 0.0f), 1.0f), std::min(std::max(c.g, 0.0f), 1.0f),
                     std::min(std::max(c.b, 0.0f), 1.0f), std::min(std::max(c.a, 0.0f), 1.0f));
}

BOOL CreateSkyParts(C3DDevice* device, CMainScene& scene, const SSkyModes& modes, float heading,
                    CSkyEnvironmentTable*& colorManager, CSkyController*& sky, CCloudController*& clouds,
                    CWeatherController*& particles, COcean*& ocean)
{
    colorManager = new CSkyEnvironmentTable;
    if (!colorManager->Load(modes.colorTable)) return scene.TraceError("ColorManager.Create Error"), FALSE;
    static CMainSceneSky mainSceneSky;
    SetSkyScene(&mainSceneSky);
    const SLandSceneOptions options = GetLandSceneOptions();
    SSkyOptions& skyOptions = GetSkyOptions();
    skyOptions.skyShader = options.skyShader;
    skyOptions.starShader = options.starShader;
    skyOptions.vertexShader = device != NULL && device->GetCaps().VertexShaderVersion >= D3DVS_VERSION(1, 1);
    skyOptions.cloudLit = options.cloudBlend;
    sky = new CSkyController;
    if (!sky->Create(device, modes.sky)) return scene.TraceError("Sky.Create Error"), FALSE;
    sky->SetHeading(heading);
    clouds = new CCloudController;
    if (!clouds->Create(device, modes.clouds)) return scene.TraceError("Clouds.Create Error"), FALSE;
    particles = new CWeatherController;
    if (!particles->Create(device, GetLandSceneOptions().oceanWave == kRippleWave, modes.particles))
        return scene.TraceError("FallParticle.Create Error"), FALSE;
    // The scene is the ocean's environment: its texture, colours and the
    // passes that draw into the ocean's maps.
    ocean = ::CreateOcean(device, &scene, modes.ocean);
    return TRUE;
}

void ReleaseSkyParts(C3DDevice* device, CSkyEnvironmentTable*& colorManager, CSkyController*& sky,
                     CCloudController*& clouds, CWeatherController*& particles, COcean*& ocean)
{
    if (sky != NULL) sky->Destroy(device);
    delete sky;
    sky = NULL;
    if (clouds != NULL) clouds->Release(device);
    delete clouds;
    clouds = NULL;
    if (particles != NULL) particles->Release(device);
    delete particles;
    particles = NULL;
    ReleaseOcean(ocean, device);
    ocean = NULL;
    delete colorManager;
    colorManager = NULL;
}

BOOL RecreateOcean(C3DDevice* device, CMainScene& scene, int oceanMode, COcean*& ocean, CWeatherController* particles)
{
    ReleaseOcean(ocean, device);
    ocean = ::CreateOcean(device, &scene, oceanMode);
    if (ocean == NULL) return FALSE;
    if (particles != NULL) {
        if (GetLandSceneOptions().oceanWave == kRippleWave)
            particles->CreateRippleLayer(device);
        else
            particles->DestroyRippleLayer();
    }
    return TRUE;
}

void ResetWeather(DWORD zone, DWORD environmentByte, CSeaGridLocator* grid, CSkyEnvironmentTable* colorManager,
                  CCloudController* clouds, CSkyController* sky, CWeatherController* particles)
{
    if (zone != 0 && grid != NULL) {
        grid->InitForField(zone);
        if (colorManager != NULL) colorManager->SelectRecordImmediate(environmentByte);
    }
    if (clouds != NULL) clouds->Start(grid);
    if (sky != NULL) sky->InitWeather();
    if (particles != NULL) particles->ResetNow();
}

void ApplySkyKey(CSkyController* sky, const SSceneFog& fog)
{
    SSkyKey key = GetCurrentSkyEnvironment().skyKey;
    key.day.haze.color = D3DXCOLOR(fog.color[0], fog.color[1], fog.color[2], fog.color[3]);
    key.day.haze.amount = Clamp1(sky->GetOvercast());
    sky->ApplySkyKey(key);
}

float PlayerLatitude(const CSeaGridLocator* grid)
{
    if (grid == NULL) return 0.0f;
    CGameCore* core = GetGameCore();
    if (core == NULL) return 0.0f;
    float x, y, z, w;
    core->GetPlayer().GetPosition(x, y, z, w);
    D3DXVECTOR4 origin;
    grid->GetOriginPosition(origin);
    // The map region byte of wrapped-off maps is not kept by the world state:
    // region 0.
    const float offset = grid->IsWrapping() ? origin.z : 0.0f;
    return LatitudeOfWorldZ(z + offset);
}

BOOL IsNight(const CSkyController* sky)
{
    return !(sky != NULL && sky->GetSky() != NULL && sky->GetSunVisibility() > kNightBrightness);
}

D3DXCOLOR CloudColor(const CCloudController* clouds)
{
    return Saturate(clouds->GetColor(0) + clouds->GetColor(1));
}

D3DXCOLOR HazeColor(const CSkyController* sky, const CCloudController* clouds)
{
    D3DXCOLOR skyColor;
    sky->GetSkyColor(skyColor, CurrentCamera());
    const D3DXCOLOR cloud = CloudColor(clouds);
    const float t = std::max(Clamp1(sky->GetOvercast()), clouds->GetMix());
    D3DXCOLOR out;
    D3DXColorLerp(&out, &skyColor, &cloud, t);
    return out;
}

void UpdateFogColors(const CSkyController* sky, const CCloudController* clouds, SSceneFog& fogMain,
                     SSceneFog& fogSecond)
{
    if (sky == NULL || clouds == NULL) return;
    D3DXCOLOR skyColor;
    sky->GetSkyColor(skyColor, CurrentCamera());
    const D3DXCOLOR fog = MixFogColor(skyColor, CloudColor(clouds), clouds->GetMix());
    const float c[4] = {fog.r, fog.g, fog.b, fog.a};
    memcpy(fogMain.color, c, sizeof(c));
    memcpy(fogSecond.color, c, sizeof(c));
}

float CloudCover(const CSkyController* sky, const CCloudController* clouds)
{
    const float overcast = sky != NULL ? Clamp1(sky->GetOvercast()) : 0.0f;
    const float cover = clouds != NULL ? clouds->GetCover() : 0.0f;
    return std::max(overcast, cover);
}

}  // namespace LandSky
