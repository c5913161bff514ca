#include "platform/pch.h"

#include "environment/sky/SkyController.h"

#include <math.h>

#include <algorithm>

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
    if (core == NULL) return 0;
    int code = core->GetMap().IsField8A40000() ? 0 : core->GetPlayerCellWeather();
    if (SkyController::g_weatherOverrideEnabled) code = (int)SkyController::g_weatherOverrideCode;
    if (core->IsFieldKind18()) code = (int)core->GetKind18Weather();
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

BOOL CSkyController::Create(CDX3DDevice* device, int farStars)
{
    (void)farStars;
    Destroy(device);
    m_dayFraction = SkyController::kDefaultDayFraction;
    // The dome, sun, moon and stars come with the sky objects; until then
    // the controller keeps the weather and the time.
    return TRUE;
}

void CSkyController::Destroy(CDX3DDevice* device)
{
    (void)device;
    m_sky = NULL;
    m_sun = NULL;
    m_moon = NULL;
    m_stars = NULL;
}

void CSkyController::OnFarPlaneChanged(CDX3DDevice* device)
{
    (void)device;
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

    ComputeSkyRotation(m_skyRotation, latitude, month, t);
    m_sunDirection = BodyDirection(m_skyRotation, kSunAxisTilt, (month - kEquinoxMonth) * 30.0f * kDegree);
    const float phase = month - floorf(month);
    m_moonDirection =
        BodyDirection(m_skyRotation, kMoonAxisTilt, phase * 2.0f * kPi + (month - kEquinoxMonth) * 30.0f * kDegree);
}

void CSkyController::ApplySkyKey(const SSkyKey& key)
{
    (void)key;
}

void CSkyController::UpdateLights(CDX3DDevice* device, float cloudiness)
{
    (void)device;
    (void)cloudiness;
}

void CSkyController::Render(CDX3DDevice* device)
{
    (void)device;
}

void CSkyController::RenderStars(CDX3DDevice* device)
{
    (void)device;
}

void CSkyController::GetLightDirection(D3DXVECTOR4& out) const
{
    out = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
}

float CSkyController::GetSkyBrightness() const
{
    return std::max(GetSunVisibility(), GetMoonStrength());
}

float CSkyController::GetSunVisibility() const
{
    return 0.0f;
}

float CSkyController::GetMoonStrength() const
{
    return 0.0f;
}

void CSkyController::GetSunColor(D3DXCOLOR& out) const
{
    out = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
}

void CSkyController::GetSkyColor(D3DXCOLOR& out, const CCamera* camera) const
{
    (void)camera;
    out = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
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
