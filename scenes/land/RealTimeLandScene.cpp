#include "platform/pch.h"

#include "scenes/land/RealTimeLandScene.h"

#include <algorithm>
#include <cmath>
#include <math.h>

#include "battle/AccessoryManager.h"
#include "battle/LandBattleTextures.h"
#include "data/DataFileNames.h"
#include "data/tables/PlacementEffects.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/ModelObject.h"
#include "environment/clouds/CloudController.h"
#include "environment/effects/LensFlare.h"
#include "environment/effects/Shadow.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyEnvironmentTable.h"
#include "environment/weather/WeatherController.h"
#include "models/character/MvCharacter.h"
#include "scenes/cameras/SceneCamera.h"
#include "scenes/land/LandSceneOptions.h"
#include "scenes/land/LandSky.h"
#include "scenes/renderers/LandRenderers.h"
#include "scenes/sea/SeaGridLocator.h"
#include "terrain/ground/GroundDeviceResource.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"

namespace RealTimeLandScene {
const float kEquatorZ = 40960000.0f;
const float kRegionDepth = 2560000.0f;
const float kPi = 3.14159265358979f;
const float kSin3Degrees = 0.05233596f;
const UINT kGroundFileIndex = 58;
const DWORD kGroundFileBase = 0x20000;
const DWORD kMaxDeviceLights = 8;
const DWORD kSpecialMapId = 0x8A40000;
const int kLandMode = 1;

// Point-light definitions by effect id.
struct SLightEffect {
    int effectId;
    int definition;
};
const SLightEffect kLightEffects[] = {{4, 0}, {31, 1}, {30, 2}, {35, 3}, {36, 4}, {37, 5}, {85, 6}};

int DefinitionOfEffect(int effectId)
{
    for (const SLightEffect& e : kLightEffects)
        if (e.effectId == effectId) return e.definition;
    return -1;
}

// Lens flare elements: kind, position, size, fourth value, colour.
struct SFlareElement {
    int kind;
    float position, size, fourth, r, g, b, a;
};
const SFlareElement kFlareElements[] = {
    {4, 1.0f, 1.5f, 0.05f, 1, 1, 1, 1},      {4, 0.87f, 0.7f, 0.04f, 1, 1, 1, 1},
    {4, 0.76f, 1.0f, 0.05f, 1, 0.1f, 0.1f, 1}, {3, 0.68f, 0.3f, 0.7f, 1, 1, 1, 1},
    {3, 0.57f, 0.2f, 0.7f, 1, 1, 1, 1},      {4, 0.25f, 0.6f, 0.04f, 0.1f, 0.6f, 1, 1},
    {2, 0.21f, 0.8f, 0.19f, 0.1f, 0.6f, 1, 1}, {4, 0.21f, 1.2f, 0.05f, 0.1f, 1, 1, 1},
    {2, 0.1f, 0.2f, 0.5f, 1, 1, 1, 1},       {5, 0.0f, 1.6f, 1.0f, 0.5f, 0, 0, 1},
    {4, -0.36f, 1.5f, 0.03f, 1, 1, 1, 1},    {1, -0.18f, 0.7f, 0.05f, 1, 1, 0.1f, 1},
};

D3DXCOLOR Lerp(const D3DXCOLOR& a, const D3DXCOLOR& b, float t)
{
    D3DXCOLOR out;
    D3DXColorLerp(&out, &a, &b, t);
    return out;
}

D3DXCOLOR Modulate(const D3DXCOLOR& a, const D3DXCOLOR& b)
{
    return D3DXCOLOR(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace RealTimeLandScene

SRealTimeLighting::SRealTimeLighting()
{
    sunLight.m_color = sunLight.m_ambient = D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f);
    D3DXVECTOR3 d(1.0f, -1.0f, -1.0f);
    D3DXVec3Normalize(&sunLight.m_direction, &d);
    viewLight.m_color = viewLight.m_ambient = D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f);
    viewLight.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
}

void SRealTimeLighting::Update(const CSkyController* sky, const CCloudController* clouds, const D3DXCOLOR* keys,
                               const D3DXVECTOR3& eye, const D3DXVECTOR3& target)
{
    using namespace RealTimeLandScene;
    using LandSky::Clamp1;
    const BOOL hasSun = sky != NULL && sky->GetSky() != NULL;
    const float b = hasSun ? sky->GetSkyBrightness() : 0.0f;
    const float d = hasSun ? 1.0f - sky->GetSunVisibility() : 0.0f;
    const float c = sky != NULL ? Clamp1(sky->GetOvercast()) : 0.0f;

    D3DXVECTOR3 view = target - eye;
    if (D3DXVec3LengthSq(&view) > 0.0f) D3DXVec3Normalize(&viewLight.m_direction, &view);
    viewLight.m_color = keys[2] * (keys[2].a * b + 1.0f - b);
    viewLight.m_color.a = 1.0f;
    viewLight.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);

    D3DXVECTOR3 direction(0.0f, -1.0f, 0.0f);
    if (hasSun) {
        D3DXVECTOR4 light;
        sky->GetLightDirection(light);
        direction = D3DXVECTOR3(light.x, light.y, light.z);
    }
    D3DXVec3Normalize(&sunLight.m_direction, &direction);
    D3DXCOLOR diffuse = Lerp(keys[0], keys[1], d);
    if (hasSun) {
        D3DXCOLOR tint;
        sky->GetSunColor(tint);
        diffuse = Modulate(diffuse, D3DXCOLOR(tint.r, tint.g, tint.b, 1.0f));
    }
    sunLight.m_color = diffuse * ((1.0f - c) * b);
    D3DXCOLOR ambient = Lerp(keys[8], keys[9], d);
    if (clouds != NULL) {
        D3DXCOLOR shaded;
        clouds->ShadeColor(shaded, ambient);
        ambient = shaded;
    }
    sunLight.m_ambient = ambient;
}

float LatitudeOfWorldZ(float z)
{
    using namespace RealTimeLandScene;
    float degrees = z <= kEquatorZ ? (kEquatorZ - z) * 90.0f / kEquatorZ : -(z - kEquatorZ) * 90.0f / kEquatorZ;
    degrees = std::min(std::max(degrees, -90.0f), 90.0f);
    return degrees * kPi / 180.0f;
}

float SkyHeadingOfRecord(const BYTE* record)
{
    float x, z;
    memcpy(&x, record, 4);
    memcpy(&z, record + 8, 4);
    const float length = sqrtf(x * x + z * z);
    const float heading = length > 0.0f ? acosf(z / length) : acosf(NAN);
    return std::isnan(heading) ? 0.0f : heading;
}

void MakeOceanSunLight(CParallelLight& out, const CParallelLight& sunLight, float cover)
{
    using namespace RealTimeLandScene;
    out = sunLight;
    out.m_color = sunLight.m_color * (1.0f - cover);
    const float y = out.m_direction.y;
    if (y > -kSin3Degrees && y < kSin3Degrees) {
        out.m_color = out.m_color * ((kSin3Degrees - y) / (2.0f * kSin3Degrees));
        D3DXVECTOR3 d(out.m_direction.x, -kSin3Degrees, out.m_direction.z);
        D3DXVec3Normalize(&out.m_direction, &d);
    }
}

D3DXCOLOR MixFogColor(const D3DXCOLOR& sky, const D3DXCOLOR& clouds, float mix)
{
    const float f2 = mix * mix;
    return sky * (1.0f - f2) + clouds * f2;
}

int GetWeatherKind(DWORD environmentWord, BOOL specialMap)
{
    return specialMap ? 0 : (int)((environmentWord >> 12) & 7);
}

IMPLEMENT_DYNCREATE(CRealTimeLandScene, CLandBaseScene)

CRealTimeLandScene::CRealTimeLandScene()
    : m_pGridLocator(NULL),
      m_pSkyController(NULL),
      m_pClouds(NULL),
      m_pColorManager(NULL),
      m_pOcean(NULL),
      m_pWeatherParticles(NULL),
      m_hazeColor(0.5f, 0.5f, 0.5f, 1.0f),
      m_bLandBattleTextures(FALSE)
{
}

CRealTimeLandScene::~CRealTimeLandScene()
{
    ReleaseWeatherParts(NULL);
    delete m_pGridLocator;
    m_pGridLocator = NULL;
}

BOOL CRealTimeLandScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    delete m_pCamera;
    m_pCamera = new CRealTimeLandSceneCamera(this);
    if (!CMainScene::Create(device, frame, param)) return FALSE;
    delete m_pGridLocator;
    m_pGridLocator = new CSeaGridLocator;
    return m_pGridLocator->InitForField(kWeatherFieldId);
}

void CRealTimeLandScene::ReleaseWeatherParts(C3DDevice* device)
{
    LandSky::ReleaseSkyParts(device, m_pColorManager, m_pSkyController, m_pClouds, m_pWeatherParticles, m_pOcean);
}

BOOL CRealTimeLandScene::Destroy()
{
    C3DDevice* device = GetCurrent3DDevice();
    ReleaseWeatherParts(device);
    ReleaseLandParts();
    delete m_pGridLocator;
    m_pGridLocator = NULL;
    m_characterModels.DeleteAll();
    m_preloadedMotionSet = 0;
    if (m_bLandBattleTextures) ReleaseLandBattleTextures();
    m_bLandBattleTextures = FALSE;
    GetAccessoryManager().DetachScene(this);
    return CMainScene::Destroy();
}

BOOL CRealTimeLandScene::CreateWorld()
{
    return CMainScene::CreateWorld() && CreateLandWorld();
}

BOOL CRealTimeLandScene::CreateLandWorld()
{
    using namespace RealTimeLandScene;
    CMvMap* map = LandSky::WorldMap();
    const CMvField* field = map != NULL ? map->GetCurrentField() : NULL;
    if (field == NULL) return FALSE;
    const DWORD fieldDataId = field->GetId();
    C3DDevice* device = GetCurrent3DDevice();

    delete m_pRenderer;
    m_pRenderer = new CRealTimeLandRenderer(this);
    delete m_pGroundInfo;
    m_pGroundInfo = new CGroundDeviceResource;
    const SLandSceneOptions options = GetLandSceneOptions();
    CString groundFile;
    if (!FormatDataFileName(kGroundFileIndex, groundFile, (int)(kGroundFileBase + fieldDataId))) return FALSE;
    if (!m_pGroundInfo->Load(device, fieldDataId, GetGroundLoadFlags(options), options.textureSize, groundFile))
        return FALSE;

    CSceneEnvironmentFile file;
    if (file.Open(fieldDataId) != CSceneEnvironmentFile::kOpenOk) return FALSE;
    if (!ReadEnvironment(device, file, field->GetKind())) return FALSE;

    if (options.lens) {
        m_pLensFlare = new CLensFlare;
        if (!m_pLensFlare->Create(device, 1.0f)) {
            delete m_pLensFlare;
            m_pLensFlare = NULL;
        } else {
            for (const SFlareElement& e : kFlareElements)
                m_pLensFlare->AddFlare(e.kind, e.position, e.size, e.fourth, D3DXCOLOR(e.r, e.g, e.b, e.a));
        }
    }

    m_bLandBattleTextures = LoadLandBattleTextures();
    return m_bLandBattleTextures;
}

BOOL CRealTimeLandScene::ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file, DWORD fieldKind)
{
    using namespace RealTimeLandScene;
    if (!ReadFogRecords(file)) return FALSE;
    BYTE firstSky[CSceneEnvironmentFile::kFirstSkyBytes];
    if (!file.ReadFirstSky(firstSky)) return FALSE;
    SSceneWater water;
    if (!file.ReadWater(water)) return FALSE;
    m_waterHeight = water.height;
    SSceneLightSet lights;
    if (!ReadLightRecord(file, lights)) return FALSE;

    m_pointLightDefs.RemoveAll();
    m_pointLights.RemoveAll();
    if (file.GetHeader().Word(CSceneEnvironmentFile::kPlacementsAt) != CSceneEnvironmentFile::kAbsent &&
        !file.ReadPointLightDefs(lights, m_pointLightDefs))
        return FALSE;
    if (m_pointLightDefs.GetSize() > 0) {
        CEffectPlacementArray placements;
        if (!file.ReadEffectPlacements(placements)) return FALSE;
        for (INT_PTR i = 0; i < placements.GetSize(); ++i) {
            const int number = DefinitionOfEffect(GetPlacementEffectId((int)placements[i].objectNumber));
            if (number < 0) continue;
            for (INT_PTR k = 0; k < m_pointLightDefs.GetSize(); ++k) {
                if (m_pointLightDefs[k].number != number) continue;
                const D3DXMATRIX& m = placements[i].matrix;
                AddPointLight((int)k, D3DXVECTOR4(m._41, m._42, m._43, m._44), (float)rand() / 32767.0f);
                break;
            }
        }
    }
    DWORD deviceLights = device != NULL ? device->GetCaps().MaxActiveLights : 0;
    deviceLights = std::min(deviceLights, kMaxDeviceLights);
    DWORD n = deviceLights > (DWORD)kFirstPointLight ? deviceLights - kFirstPointLight : 0;
    m_activePointLights = std::min(n, (DWORD)m_pointLights.GetSize());

    delete m_pShadow;
    m_pShadow = new CShadow(lights.shadowDirection, lights.shadowColour, 0);

    ReleaseWeatherParts(device);
    // Towns turn their sky by the record's direction, a quarter turn back.
    const float heading = fieldKind == 1 ? SkyHeadingOfRecord(firstSky) - kPi / 2.0f : 0.0f;
    const LandSky::SSkyModes modes = {kLandMode, kLandMode, kLandMode, kLandMode, kLandMode};
    if (!LandSky::CreateSkyParts(device, *this, modes, heading, m_pColorManager, m_pSkyController, m_pClouds,
                                 m_pWeatherParticles, m_pOcean))
        return FALSE;

    // The sound objects and effect placements are read by the main scene;
    // their counts must fit the file before anybody reads them.
    if (!CheckPlacementSections(file)) return FALSE;
    if (m_pGroundInfo != NULL) m_pGroundInfo->ReadEnvironment(file.GetHeader(), file.GetPack());
    return TRUE;
}

void CRealTimeLandScene::UpdateWorld(float dt)
{
    using namespace RealTimeLandScene;
    if (m_pColorManager != NULL && m_pGridLocator != NULL) m_pColorManager->UpdateToRecord(LandSky::EnvironmentByte(), dt);
    D3DXVECTOR4 sunDirection(0.0f, -1.0f, 0.0f, 0.0f);
    float overcast = 0.0f;
    if (m_pSkyController != NULL) {
        m_pSkyController->GetLightDirection(sunDirection);
        overcast = LandSky::Clamp1(m_pSkyController->GetOvercast());
        if (m_pColorManager != NULL) {
            m_pSkyController->UpdateTime(dt, GetLatitude());
        LandSky::ApplySkyKey(m_pSkyController, m_fogMain);
            LandSky::ApplySkyKey(m_pSkyController, m_fogMain);
        }
    }
    if (m_pClouds != NULL) m_pClouds->Update(m_pGridLocator, NULL, dt, overcast, sunDirection);
    UpdateOcean(m_pOcean, dt);
    if (m_pWeatherParticles != NULL && m_pClouds != NULL) m_pWeatherParticles->Update(dt, m_pClouds->IsRaining());
    CLandBaseScene::UpdateWorld(dt);
}

float CRealTimeLandScene::GetLatitude() const
{
    return LandSky::PlayerLatitude(m_pGridLocator);
}

void CRealTimeLandScene::UpdateLighting()
{
    if (m_pSkyController == NULL || m_pColorManager == NULL) return;
    // The camera's eye and target come with the land camera; until then the
    // view light looks straight down.
    m_lighting.Update(m_pSkyController, m_pClouds, GetCurrentSkyEnvironment().lightColors,
                      D3DXVECTOR3(0.0f, 1.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    if (m_pClouds != NULL) {
        CParallelLight light;
        light.m_direction = m_lighting.sunLight.m_direction;
        const float b = m_pSkyController->GetSkyBrightness();
        light.m_color = m_lighting.sunLight.m_color * b;
        const float d = m_pSkyController->GetSky() != NULL ? 1.0f - m_pSkyController->GetSunVisibility() : 0.0f;
        const D3DXCOLOR* keys = GetCurrentSkyEnvironment().lightColors;
        light.m_ambient = RealTimeLandScene::Lerp(keys[10], keys[11], d);
        m_pClouds->SetSunLight(light);
    }
}

void CRealTimeLandScene::AddCharacterModelsToRenderer(C3DDevice* device)
{
    m_pRenderer->SetDevice(device);
    POSITION pos = m_characterModels.GetStartPosition();
    while (pos != NULL) {
        int id;
        CModelObject* model;
        m_characterModels.GetNextAssoc(pos, id, model);
        m_pRenderer->Add(model);
    }
}

BOOL CRealTimeLandScene::BeginRender(C3DDevice* device)
{
    using namespace RealTimeLandScene;
    if (m_pRenderer != NULL) {
        // The visible list: the people of the field that may be shown.
        AddCharacterModelsToRenderer(device);
        m_pRenderer->UpdateVisibleList();
        m_pRenderer->ClearDrawList();
    }
    if (m_pSkyController != NULL && m_pColorManager != NULL && m_pClouds != NULL) {
        m_pSkyController->UpdateLights(device, m_pClouds->GetCover());
        UpdateLighting();
        m_hazeColor = LandSky::HazeColor(m_pSkyController, m_pClouds);
    }
    if (m_pWeatherParticles != NULL) m_pWeatherParticles->Render(device);
    ::DrawOcean(m_pOcean, device);
    if (m_pShadow != NULL && m_pShadow->IsProjectedOn()) {
        CModelObject* player = (CModelObject*)GetPlayerModel();
        if (player != NULL) m_pShadow->RenderCaster(device, player, 1.0f);
    }
    return CLandBaseScene::BeginRender(device);
}

BOOL CRealTimeLandScene::IsNight()
{
    return LandSky::IsNight(m_pSkyController);
}

float CRealTimeLandScene::GetDaylight()
{
    if (m_pSkyController == NULL) return 1.0f;
    return m_pSkyController->GetSunVisibility();
}

void CRealTimeLandScene::GetWeatherSounds(int w, int* nightSound, int* rainSound)
{
    *nightSound = (w == 0 || w == 1) && IsNight() ? kNightSound : -1;
    *rainSound = m_pWeatherParticles != NULL && m_pWeatherParticles->GetRainAmount() > 0.1f && (w == 2 || w == 4)
                     ? kRainSound
                     : -1;
}

BOOL CRealTimeLandScene::RenderScene(C3DDevice* device)
{
    if (m_pRenderer == NULL || device == NULL) return FALSE;
    AddCharacterModelsToRenderer(device);
    if (m_pGroundInfo != NULL) m_pGroundInfo->AddToRenderer(device, m_pRenderer);
    m_pRenderer->Render();
    return TRUE;
}

BOOL CRealTimeLandScene::OnRButtonDown(UINT flags, POINT point)
{
    return CMainScene::OnRButtonDown(flags, point);
}

BOOL CRealTimeLandScene::CreateOcean()
{
    return LandSky::RecreateOcean(GetCurrent3DDevice(), *this, RealTimeLandScene::kLandMode, m_pOcean, m_pWeatherParticles);
}

void CRealTimeLandScene::OnWorldReady()
{
    CMainScene::OnWorldReady();
    LandSky::ResetWeather(LandSky::WeatherZone(), LandSky::EnvironmentByte(), m_pGridLocator,
                          m_pColorManager, m_pClouds, m_pSkyController, m_pWeatherParticles);
    GetAccessoryManager().AttachScene(this, kAccessoryMask);
    CGameCore* core = GetGameCore();
    if (core != NULL) core->GetPlayer().SetController(1);
}

void CRealTimeLandScene::UpdateFogColors()
{
    LandSky::UpdateFogColors(m_pSkyController, m_pClouds, m_fogMain, m_fogSecond);
}

void CRealTimeLandScene::DrawSky(C3DDevice* device)
{
    if (m_pSkyController != NULL) m_pSkyController->Render(device);
}

void CRealTimeLandScene::DrawStars(C3DDevice* device)
{
    if (m_pSkyController != NULL) m_pSkyController->RenderStars(device);
}

float CRealTimeLandScene::GetCloudCover()
{
    return LandSky::CloudCover(m_pSkyController, m_pClouds);
}
