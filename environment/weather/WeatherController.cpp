#include "platform/pch.h"

#include "environment/weather/WeatherController.h"

#include <algorithm>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/EngineMath.h"
#include "environment/sky/SkyController.h"
#include "environment/weather/Rain.h"
#include "environment/weather/RainSplash.h"
#include "environment/weather/Snow.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "world/GameCore.h"

namespace
{
const DWORD kDryField = 0x8A40000;
const int kShelterField = 0x10600000;
const UINT kShelterGroundKind = 3;

const float kRainSlowBand = 0.1f;  // below it rain changes slowly
const float kRainSlowRate = 0.04f;
const float kRainRiseRate = 0.4f;
const float kRainFallRate = 0.2f;
const float kSnowSlowBand = 0.03f;
const float kSnowSlowRate = 0.004f;
const float kSnowRiseRate = 0.4f;
const float kSnowFallRate = 0.2f;

float WeatherToward(float value, float target, float up, float down)
{
    if (value < target)
        return std::min(value + up, target);
    if (value > target)
        return std::max(value - down, target);
    return value;
}
}  // namespace

DWORD SWeatherInputs::CurrentCode() const
{
    if (fieldKind18)
        return fieldWeather;
    if (overridden)
        return overrideCode;
    return cellCode;
}

void ReadWeatherInputs(SWeatherInputs* out)
{
    *out = SWeatherInputs();
    out->windDirection = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    out->playerPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    CGameCore* core = GetGameCore();
    if (core)
    {
        const CMvMap& map = core->GetMap();
        out->cellCode = map.IsField8A40000() ? 0 : (DWORD)core->GetPlayerCellWeather();
        const float* wind = core->GetWindDirection();
        out->windDirection = D3DXVECTOR4(wind[0], wind[1], wind[2], wind[3]);
        out->windLevel = core->GetWindStrength();
        out->fieldKind18 = core->IsFieldKind18();
        out->fieldWeather = core->GetKind18Weather();
        out->fieldWind = core->GetKind18WindStrength();
        out->landBattle = core->GetLandBattle().IsActive();
        CMvCharacter& player = core->GetPlayer();
        player.GetPosition(out->playerPosition.x, out->playerPosition.y, out->playerPosition.z,
                           out->playerPosition.w);
        CMvCharacterModel* model = player.GetModel();
        out->sheltered = core->GetCurrentFieldNumber() == kShelterField && model != NULL &&
                         model->GetGroundKind() == kShelterGroundKind;
    }
    out->overridden = CSkyController::IsWeatherOverridden();
    if (out->overridden)
    {
        out->overrideCode = CSkyController::GetWeatherOverrideCode();
        out->overrideWind = CSkyController::GetWeatherOverrideByte();
    }
}

CWeatherController::CWeatherController()
    : m_pRain(NULL), m_pSnow(NULL), m_pRipples(NULL), m_rainStrength(0.0f), m_snowStrength(0.0f)
{
}

CWeatherController::~CWeatherController() {}

void CWeatherController::MakeRainParams(SFallParticleParams* out, BOOL landScale, float o1, float o2)
{
    // The land scale keeps the sea's count and its 8000 below the bottom fade.
    if (landScale)
        *out = {5000, 800.0f, 4000.0f, 80.0f, 6000.0f, 200.0f, 4100.0f + o1, 4000.0f + o1, o2, o2 - 8000.0f};
    else
        *out = {5000, 4000.0f, 40000.0f, 800.0f, 60000.0f, 2000.0f, 41000.0f, 40000.0f, 0.0f, -8000.0f};
}

void CWeatherController::MakeSnowParams(SFallParticleParams* out, BOOL landScale, float o1, float o2)
{
    if (landScale)
        *out = {4000, 30.0f, 4000.0f, 80.0f, 400.0f, 65.0f, 4000.0f + o1, 3950.0f + o1, 600.0f + o2, 150.0f + o2};
    else
        *out = {4000, 300.0f, 40000.0f, 800.0f, 4000.0f, 650.0f, 40000.0f, 39500.0f, 600.0f, 150.0f};
}

void CWeatherController::TargetsOf(DWORD code, float* rain, float* snow)
{
    *rain = 0.0f;
    *snow = 0.0f;
    switch (code)
    {
    case 2: *rain = 0.2f; break;
    case 3: *snow = 0.4f; break;
    case 4: *rain = 1.0f; break;
    case 5: *snow = 1.0f; break;
    default: break;
    }
}

float CWeatherController::StepRain(float strength, float target, float dt)
{
    const BOOL slow = strength <= kRainSlowBand;
    return WeatherToward(strength, target, dt * (slow ? kRainSlowRate : kRainRiseRate),
                         dt * (slow ? kRainSlowRate : kRainFallRate));
}

float CWeatherController::StepSnow(float strength, float target, float dt)
{
    return WeatherToward(strength, target, dt * (strength < kSnowSlowBand ? kSnowSlowRate : kSnowRiseRate),
                         dt * kSnowFallRate);
}

BOOL CWeatherController::Create(C3DDevice* device, BOOL withRipples, BOOL landScale)
{
    Destroy(device);
    float o1 = 0.0f, o2 = 0.0f;
    if (CGameCore* core = GetGameCore())
    {
        o1 = core->GetMap().GetFieldAltitudeOffset(1);
        o2 = core->GetMap().GetFieldAltitudeOffset(2);
    }
    SFallParticleParams params;
    m_pRain = new CRain;
    if (device)
        device->AddDeviceObject(m_pRain);
    MakeRainParams(&params, landScale, o1, o2);
    if (!m_pRain->Create(device, params))
        return FALSE;
    m_pSnow = new CSnow;
    if (device)
        device->AddDeviceObject(m_pSnow);
    MakeSnowParams(&params, landScale, o1, o2);
    if (!m_pSnow->Create(device, params, GetSkyTextureCreator()))
        return FALSE;
    if (withRipples)
        CreateRippleLayer(device);
    return TRUE;
}

void CWeatherController::Destroy(C3DDevice*)
{
    if (m_pRain)
    {
        m_pRain->Remove();
        m_pRain->Release();
        delete m_pRain;
        m_pRain = NULL;
    }
    if (m_pSnow)
    {
        m_pSnow->Remove();
        m_pSnow->Release();
        delete m_pSnow;
        m_pSnow = NULL;
    }
    DestroyRippleLayer();
}

void CWeatherController::CreateRippleLayer(C3DDevice* device)
{
    if (m_pRipples)
        return;
    // A layer whose creation failed stays and draws nothing.
    m_pRipples = new CRainSplash;
    m_pRipples->Create(device, GetSkyTextureCreator());
    SetRippleIntensity();
}

void CWeatherController::DestroyRippleLayer()
{
    delete m_pRipples;
    m_pRipples = NULL;
}

void CWeatherController::SetRippleIntensity()
{
    if (!m_pRipples)
        return;
    const float dry = 1.0f - m_rainStrength;
    m_pRipples->SetIntensity(1.0f - dry * dry);
}

void CWeatherController::Update(float dt, BOOL overcast)
{
    SWeatherInputs in;
    ReadWeatherInputs(&in);
    const DWORD code = in.CurrentCode();
    BYTE level = in.windLevel;
    if (in.fieldKind18)
        level = in.fieldWind;
    else if (in.overridden)
        level = in.overrideWind;

    float rainTarget = 0.0f, snowTarget = 0.0f;
    if (overcast && !in.sheltered)
        TargetsOf(code, &rainTarget, &snowTarget);
    m_rainStrength = StepRain(m_rainStrength, rainTarget, dt);
    m_snowStrength = StepSnow(m_snowStrength, snowTarget, dt);
    SetRippleIntensity();

    if (m_pRain)
        m_pRain->Update(dt, in.playerPosition, in.windDirection, level, m_rainStrength);
    if (m_pSnow)
        m_pSnow->Update(dt, in.playerPosition, in.windDirection, level, m_snowStrength);
    if (m_pRipples)
        m_pRipples->Update(dt);
}

void CWeatherController::ResetNow()
{
    SWeatherInputs in;
    ReadWeatherInputs(&in);
    float rainTarget = 0.0f, snowTarget = 0.0f;
    if (!in.sheltered)
        TargetsOf(in.CurrentCode(), &rainTarget, &snowTarget);
    m_rainStrength = rainTarget;
    m_snowStrength = snowTarget;
    SetRippleIntensity();
    D3DXVECTOR4 ground = in.playerPosition;
    ground.y = 0.0f;
    if (m_pRain)
        m_pRain->Prefill(ground, m_rainStrength);
    if (m_pSnow)
        m_pSnow->Prefill(ground, m_snowStrength);
}

void CWeatherController::FillVertices(C3DDevice* device)
{
    if (m_pRain)
        m_pRain->FillVertices(device);
    if (m_pSnow)
        m_pSnow->FillVertices(device);
}

void CWeatherController::Render(C3DDevice* device)
{
    if (!device)
        return;
    D3DXMATRIX identity;
    MatrixIdentity(&identity);
    device->SetWorldMatrix(identity, 0);
    if (m_pSnow)
        m_pSnow->Render(device);
    if (m_pRain)
        m_pRain->Render(device);
}

void CWeatherController::RenderFoam(C3DDevice* device)
{
    if (m_pRipples)
        m_pRipples->RenderToFoamMap(device);
}
