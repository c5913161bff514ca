#include "platform/pch.h"

#include "environment/sky/SkyController.h"

namespace SkyController {
float g_timeOfDayOverride = 0.0f;
BOOL g_weatherOverrideEnabled = FALSE;
DWORD g_weatherOverrideCode = 0;
BYTE g_weatherOverrideFlag = 0;
const float kDefaultDayFraction = 0.6f;
}  // namespace SkyController

CSkyController::CSkyController()
    : m_sky(NULL), m_overcast(0.0f), m_cloudCover(0.0f), m_clearness(0.0f), m_dayFraction(0.0f), m_heading(0.0f),
      m_mode(0)
{
}

CSkyController::~CSkyController()
{
    Destroy(NULL);
}

BOOL CSkyController::Create(C3DDevice* device, int mode)
{
    (void)device;
    Destroy(device);
    m_mode = mode;
    m_dayFraction = SkyController::kDefaultDayFraction;
    // The dome, sun, moon and stars come with the sky renderer; without them
    // the controller still keeps the weather and the time.
    return TRUE;
}

void CSkyController::Destroy(C3DDevice* device)
{
    (void)device;
    delete m_sky;
    m_sky = NULL;
}

void CSkyController::OnFarPlaneChanged(C3DDevice* device)
{
    (void)device;
}

void CSkyController::InitWeather()
{
    // The weather code of the player's cell is not kept by the world state
    // yet: the sky starts clear.
    m_overcast = 0.0f;
    m_cloudCover = 0.0f;
    m_clearness = 1.0f;
}

void CSkyController::UpdateTime(float dt, float latitude)
{
    (void)dt;
    (void)latitude;
}

void CSkyController::ApplySkyKey(const BYTE* key)
{
    (void)key;
}

void CSkyController::UpdateLights(C3DDevice* device, float cloudiness)
{
    (void)device;
    (void)cloudiness;
}

void CSkyController::Render(C3DDevice* device, float cloudCover)
{
    (void)device;
    (void)cloudCover;
}

void CSkyController::RenderStars(C3DDevice* device)
{
    (void)device;
}

void CSkyController::GetLightDirection(D3DXVECTOR4& out) const
{
    out = D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
    if (m_sky == NULL) return;
    const D3DXVECTOR4& d = m_sky->GetConstants()[0];
    if (d.x * d.x + d.y * d.y + d.z * d.z != 0.0f) out = d;
}

float CSkyController::GetSkyBrightness() const
{
    if (m_sky == NULL) return 0.0f;
    const float sun = m_sky->GetSunVisibility();
    const float moon = m_sky->GetMoonStrength();
    return sun > moon ? sun : moon;
}

void CSkyController::GetSkyColor(D3DXCOLOR& out, const CCamera* camera) const
{
    if (m_sky == NULL)
        out = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    else
        m_sky->GetHorizonColor(&out, camera);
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
    SkyController::g_weatherOverrideFlag = flag;
}

BOOL CSkyController::IsWeatherOverridden()
{
    return SkyController::g_weatherOverrideEnabled;
}
