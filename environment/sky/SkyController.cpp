#include "platform/pch.h"

#include "environment/sky/SkyController.h"

#include <math.h>

#include <algorithm>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "environment/sky/SkyDome.h"
#include "environment/sky/SkyOptions.h"
#include "environment/sky/Stars.h"
#include "environment/sky/SunMoon.h"
#include "world/GameCore.h"

namespace SkyController {

float g_timeOfDayOverride = 0.0f;
BOOL g_weatherOverrideEnabled = FALSE;
DWORD g_weatherOverrideCode = 0;
BYTE g_weatherOverrideByte = 1;

ISkyScene g_noScene;
ISkyScene* g_scene = &g_noScene;
IResourceCreator* g_textureCreator = NULL;

const float kPi = 3.14159265f;
const float kDegree = kPi / 180.0f;
const float kDefaultDayFraction = 0.6f;
// The dome reaches 0.9 of the camera's far plane; sun and moon stand on a
// plane just inside it.
const float kRadiusOfFar = 0.9f;
const float kRadiusWithoutCamera = 10000.0f;
const float kBodyDistance = 0.94f;
const float kSunHalfSize = 0.05f;
const float kMoonHalfSize = 0.02f;
const int kSunKind = 0;
const int kMoonKind = 2;
const DWORD kDomeStacks = 10;
const DWORD kDomeSlices = 24;
const DWORD kDomeFlags = 7;
// Weather steps per second.
const float kClearnessRate = 0.2f;
const float kCloudRate = 0.24f;
const float kMaxOvercast = 2.0f;
// The sun's path is tilted by the earth's axis; the moon's by its orbit.
const float kSunAxisTilt = -23.4f * kDegree;
const float kMoonAxisTilt = -0.09613984f;
const float kEquinoxMonth = 3.7f;
const float kRotationMonth = 9.7f;
const float kLastMonth = 13.0f;
// The dome's centre height in the field 0x8A40000.
const float kLowFieldY = -7500.0f;

BOOL IsClearCode(int code) { return code == 0 || code == 1; }
BOOL IsStormCode(int code) { return code == 4 || code == 5; }

float Approach(float value, float target, float step)
{
    if (value < target) return std::min(value + step, target);
    if (value > target) return std::max(value - step, target);
    return value;
}

// (0, 0, 1) turned by angle about the axis (sin tilt, cos tilt, 0), then by the
// sky rotation.
D3DXVECTOR4 BodyDirection(const D3DXMATRIX& sky, float tilt, float angle)
{
    const D3DXVECTOR3 axis(sinf(tilt), cosf(tilt), 0.0f);
    D3DXMATRIX orbit;
    D3DXMatrixRotationAxis(&orbit, &axis, angle);
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &orbit, &sky);
    const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    D3DXVECTOR3 d;
    D3DXVec3TransformNormal(&d, &forward, &m);
    return D3DXVECTOR4(d.x, d.y, d.z, 0.0f);
}

}  // namespace SkyController

void SetSkyScene(ISkyScene* scene)
{
    SkyController::g_scene = scene != NULL ? scene : &SkyController::g_noScene;
}

ISkyScene& GetSkyScene()
{
    return *SkyController::g_scene;
}

void SetSkyTextureCreator(IResourceCreator* creator)
{
    SkyController::g_textureCreator = creator;
}

IResourceCreator* GetSkyTextureCreator()
{
    return SkyController::g_textureCreator;
}

int GetSkyWeatherCode()
{
    CGameCore* core = GetGameCore();
    int code = core == NULL || core->GetMap().IsField8A40000() ? 0 : core->GetPlayerCellWeather();
    if (SkyController::g_weatherOverrideEnabled) code = (int)SkyController::g_weatherOverrideCode;
    if (core != NULL && core->IsFieldKind18()) code = (int)core->GetKind18Weather();
    return code;
}

CSkyController::CSkyController()
    : m_sun(NULL), m_moon(NULL), m_stars(NULL), m_sky(NULL), m_overcast(0.0f), m_cloudCover(0.0f),
      m_clearness(0.0f), m_dayFraction(0.0f), m_heading(0.0f), m_sunDirection(0.0f, 1.0f, 0.0f, 0.0f),
      m_moonDirection(0.0f, 1.0f, 0.0f, 0.0f)
{
    D3DXMatrixIdentity(&m_skyRotation);
}

CSkyController::~CSkyController()
{
    Destroy(NULL);
}

float CSkyController::SkyRadius(CDX3DDevice* device)
{
    const CCamera* camera = device != NULL ? device->GetCamera() : NULL;
    return camera != NULL ? SkyController::kRadiusOfFar * camera->GetFar() : SkyController::kRadiusWithoutCamera;
}

BOOL CSkyController::Create(CDX3DDevice* device, int farStars)
{
    using namespace SkyController;
    Destroy(device);
    m_dayFraction = kDefaultDayFraction;
    // The dome, sun, moon and stars all live on the device.
    if (device == NULL)
        return FALSE;
    const float radius = SkyRadius(device);

    SSkyDomeDescriptor descriptor;
    memset(&descriptor, 0, sizeof(descriptor));
    descriptor.lightDirection[1] = -1.0f;
    descriptor.light.rgb[0] = descriptor.light.rgb[1] = descriptor.light.rgb[2] = 255;
    descriptor.light.intensity = 100;
    descriptor.light.mieG = descriptor.light.mie = descriptor.light.rayleigh = 0.5f;
    SPackedSkyLayer* layers[3] = {&descriptor.inscatter, &descriptor.extinction, &descriptor.haze};
    for (SPackedSkyLayer* layer : layers) {
        layer->rgb[0] = layer->rgb[1] = layer->rgb[2] = 128;
        layer->amount = 100;
        layer->height = 0.1f;
    }
    descriptor.ambient[3] = 255;
    descriptor.stacks = kDomeStacks;
    descriptor.slices = kDomeSlices;
    descriptor.flags = kDomeFlags;
    const SSkyOptions& options = GetSkyOptions();
    const int mode = options.skyShader && options.vertexShader ? CScatteringSkyDome::MODE_SHADER
                                                               : CScatteringSkyDome::MODE_DYNAMIC;
    m_sky = new CScatteringContinuousSky;
    if (device != NULL) device->AddDeviceObject(m_sky);
    if (!m_sky->Create(device, descriptor, radius, mode)) return FALSE;

    // The sun, moon and stars may fail: the sky still draws without them.
    IResourceCreator* creator = GetSkyTextureCreator();
    m_sun = new CSun;
    if (device != NULL) device->AddDeviceObject(m_sun);
    m_sun->Create(device, creator, kBodyDistance * radius, kSunHalfSize * radius, kSunKind);
    m_moon = new CMoon;
    if (device != NULL) device->AddDeviceObject(m_moon);
    m_moon->Create(device, creator, kBodyDistance * radius, kMoonHalfSize * radius, kMoonKind);
    m_stars = new CStar;
    m_stars->Create(device, creator, farStars);
    return TRUE;
}

void CSkyController::Destroy(CDX3DDevice* device)
{
    if (m_sky != NULL) {
        m_sky->Remove();
        m_sky->Release();
        delete m_sky;
        m_sky = NULL;
    }
    if (m_sun != NULL) {
        m_sun->Remove();
        m_sun->Release();
        delete m_sun;
        m_sun = NULL;
    }
    if (m_moon != NULL) {
        m_moon->Remove();
        m_moon->Release();
        delete m_moon;
        m_moon = NULL;
    }
    if (m_stars != NULL) {
        m_stars->Release(device);
        delete m_stars;
        m_stars = NULL;
    }
}

void CSkyController::OnFarPlaneChanged(CDX3DDevice* device)
{
    using namespace SkyController;
    const float radius = SkyRadius(device);
    if (m_sky != NULL) m_sky->SetRadius(device, radius);
    if (m_sun != NULL) m_sun->CreateGeometry(device, kBodyDistance * radius, kSunHalfSize * radius);
    if (m_moon != NULL) m_moon->CreateGeometry(device, kBodyDistance * radius, kMoonHalfSize * radius);
}

void CSkyController::InitWeather()
{
    const int code = GetSkyWeatherCode();
    if (SkyController::IsClearCode(code)) {
        m_overcast = 0.0f;
        m_cloudCover = 0.0f;
        m_clearness = 1.0f;
    } else {
        m_overcast = SkyController::kMaxOvercast;
        m_cloudCover = 1.0f;
        m_clearness = SkyController::IsStormCode(code) ? 0.0f : 1.0f;
    }
}

void CSkyController::StepWeather(float dt, int code)
{
    using namespace SkyController;
    m_clearness = Approach(m_clearness, IsStormCode(code) ? 0.0f : 1.0f, kClearnessRate * dt);
    const float step = kCloudRate * dt;
    if (IsClearCode(code)) {
        // The clouds go first, then the overcast clears.
        if (m_cloudCover > 0.0f)
            m_cloudCover = std::max(m_cloudCover - step, 0.0f);
        else
            m_overcast = std::max(m_overcast - step, 0.0f);
    } else {
        // The overcast gathers first, then the clouds.
        if (m_overcast < kMaxOvercast)
            m_overcast = std::min(m_overcast + step, kMaxOvercast);
        else
            m_cloudCover = std::min(m_cloudCover + step, 1.0f);
    }
    SSkyScenePreset preset;
    if (GetSkyScene().GetEnvironmentPreset(preset)) {
        m_overcast = preset.overcast;
        m_cloudCover = preset.cloudCover;
        m_clearness = preset.skyClearness;
    }
}

void CSkyController::UpdateTime(float dt, float latitude)
{
    using namespace SkyController;
    StepWeather(dt, GetSkyWeatherCode());

    float month = 1.0f;
    float t = 0.0f;
    CGameCore* core = GetGameCore();
    if (core != NULL) {
        CMvCharacter& player = core->GetPlayer();
        month = player.GetGameMonth();
        if (core->IsFieldKind18())
            t = core->GetKind18DayFraction();
        else if (core->IsFieldKind1() || core->IsFieldKind3() || core->IsFieldKind5() || core->IsFieldKind16() ||
                 core->IsFieldKind22())
            t = player.GetEasedDayFraction();
        else
            t = player.GetDayFraction();
    }
    if (month >= kLastMonth) month -= 12.0f;
    ISkyScene& scene = GetSkyScene();
    if (scene.GetDayFractionOverride() != 0.0f) t = scene.GetDayFractionOverride();
    if (scene.GetMonthOverride() != 0.0f) month = scene.GetMonthOverride();
    if (scene.GetLatitudeOverride() != 0.0f) latitude = scene.GetLatitudeOverride();
    if (g_timeOfDayOverride != 0.0f) t = g_timeOfDayOverride;
    m_dayFraction = t;

    // The star sphere turns with the month and the latitude only.
    if (m_stars != NULL) m_stars->Update(latitude, month, 0.0f, dt);
    ComputeSkyRotation(m_skyRotation, latitude, month, t);
    m_sunDirection = BodyDirection(m_skyRotation, kSunAxisTilt, (month - kEquinoxMonth) * 30.0f * kDegree);
    const float phase = month - floorf(month);
    m_moonDirection =
        BodyDirection(m_skyRotation, kMoonAxisTilt, phase * 2.0f * kPi + (month - kEquinoxMonth) * 30.0f * kDegree);
    if (m_sky != NULL) m_sky->SetDirections(-m_sunDirection, -m_moonDirection);
}

void CSkyController::ApplySkyKey(const SSkyKey& key)
{
    if (m_sky == NULL) return;
    SSkyKey k = key;
    SSkyScenePreset preset;
    k.day.haze.amount = GetSkyScene().GetEnvironmentPreset(preset) ? preset.haze : m_overcast;
    m_sky->SetSkyKey(k);
    m_sky->SetExtinctionBlend(ExtinctionBlendOfDay(m_dayFraction));
    m_sky->RecomputeConstants();
}

void CSkyController::UpdateLights(CDX3DDevice* device, float cloudiness)
{
    if (m_sky == NULL) return;
    m_sky->Update();
    const float k = 1.0f - cloudiness;
    const float o = std::max(1.0f - m_overcast, 0.0f);
    const float s = m_sky->GetSunVisibility();
    if (m_sun != NULL) {
        m_sun->m_color = D3DXCOLOR(k * o, k * o, k * o, k * o * s);
        m_sun->UpdatePosition(device, m_sunDirection);
    }
    if (m_moon != NULL) {
        D3DXCOLOR moon;
        m_sky->GetColorTowards(&moon);
        moon.a = (1.0f - 0.9f * s) * k * o;
        m_moon->m_color = moon;
        // The halo takes the sky's light at the viewer.
        const D3DXVECTOR4& light = m_sky->GetConstants()[1];
        const D3DXCOLOR halo(light.x * light.w, light.y * light.w, light.z * light.w,
                             k * m_sky->GetMoonStrength() * o);
        m_moon->Update(device, m_moonDirection, m_sunDirection, halo);
    }
}

void CSkyController::Render(CDX3DDevice* device)
{
    if (device == NULL) return;
    device->SetZWriteEnable(FALSE);
    device->SetFogEnable(FALSE);
    if (m_sky != NULL) {
        D3DXVECTOR4 centre(0.0f, 0.0f, 0.0f, 1.0f);
        if (const CCamera* camera = device->GetCamera()) {
            centre.x = camera->GetEye().x;
            centre.z = camera->GetEye().z;
        }
        CGameCore* core = GetGameCore();
        if (core != NULL) {
            if (core->GetMap().IsField8A40000()) centre.y = SkyController::kLowFieldY;
            centre.y -= core->GetMap().GetFieldAltitudeOffset(0);
        }
        m_sky->Render(device, centre);
    }
    device->SetZWriteEnable(TRUE);
    if (m_sun != NULL) m_sun->Render(device);
    if (m_moon != NULL) m_moon->Render(device);
    device->SetFogEnable(TRUE);
}

float CSkyController::GetStarBrightness() const
{
    const float b = std::max(1.0f - m_overcast, 0.0f) * (1.0f - GetSunVisibility());
    return b * b;
}

void CSkyController::RenderStars(CDX3DDevice* device)
{
    if (m_stars != NULL) m_stars->Render(device, GetStarBrightness());
}

void CSkyController::GetLightDirection(D3DXVECTOR4& out) const
{
    out = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
    if (m_sky == NULL) return;
    const D3DXVECTOR4& d = m_sky->GetConstants()[0];
    if (d.x * d.x + d.y * d.y + d.z * d.z != 0.0f) out = D3DXVECTOR4(d.x, d.y, d.z, 0.0f);
}

float CSkyController::GetSkyBrightness() const
{
    return std::max(GetSunVisibility(), GetMoonStrength());
}

float CSkyController::GetSunVisibility() const
{
    return m_sky != NULL ? m_sky->GetSunVisibility() : 0.0f;
}

float CSkyController::GetMoonStrength() const
{
    return m_sky != NULL ? m_sky->GetMoonStrength() : 0.0f;
}

void CSkyController::GetSunColor(D3DXCOLOR& out) const
{
    out = m_sky != NULL ? m_sky->GetSunColor() : D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
}

void CSkyController::GetSkyColor(D3DXCOLOR& out, const CCamera* camera) const
{
    if (m_sky == NULL || camera == NULL) {
        out = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    m_sky->GetHorizonColor(&out, camera);
}

float CSkyController::ExtinctionBlendOfDay(float t)
{
    if (t < 0.1f) return 0.5f - 5.0f * t;
    if (t <= 0.4f) return 0.0f;
    if (t < 0.6f) return 1.0f - (0.6f - t) / 0.2f;
    if (t <= 0.9f) return 1.0f;
    return (1.0f - t) * 5.0f + 0.5f;
}

void CSkyController::ComputeSkyRotation(D3DXMATRIX& out, float latitude, float month, float dayFraction)
{
    using namespace SkyController;
    // The second half of the day turns back from the far side.
    const float t = dayFraction > 0.5f ? dayFraction - 1.0f : dayFraction;
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, -((month - kRotationMonth) * 30.0f + t * 360.0f) * kDegree);
    D3DXMATRIX tilt;
    D3DXMatrixRotationX(&tilt, -(kPi / 2.0f - latitude));
    D3DXMatrixMultiply(&out, &turn, &tilt);
}

void CSkyController::SetTimeOfDayOverride(float value)
{
    SkyController::g_timeOfDayOverride = value;
}

float CSkyController::GetTimeOfDayOverride()
{
    return SkyController::g_timeOfDayOverride;
}

void CSkyController::SetWeatherOverride(BOOL enabled, DWORD code, BYTE flag)
{
    SkyController::g_weatherOverrideEnabled = enabled;
    SkyController::g_weatherOverrideCode = code;
    SkyController::g_weatherOverrideByte = flag;
}

BOOL CSkyController::IsWeatherOverridden()
{
    return SkyController::g_weatherOverrideEnabled;
}

DWORD CSkyController::GetWeatherOverrideCode()
{
    return SkyController::g_weatherOverrideCode;
}

BYTE CSkyController::GetWeatherOverrideByte()
{
    return SkyController::g_weatherOverrideByte;
}
