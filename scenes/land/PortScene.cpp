#include "platform/pch.h"

#include "scenes/land/PortScene.h"

#include <algorithm>
#include <cmath>
#include <math.h>

#include "battle/AccessoryManager.h"
#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/ModelObject.h"
#include "environment/clouds/CloudController.h"
#include "environment/clouds/FarSky.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyEnvironmentTable.h"
#include "environment/weather/WeatherController.h"
#include "models/character/MvCharacter.h"
#include "models/ship/MvShipModel.h"
#include "protocol/CharacterRequests.h"
#include "scenes/cameras/SceneCamera.h"
#include "scenes/land/LandSceneOptions.h"
#include "scenes/land/LandSky.h"
#include "scenes/renderers/SeaRenderers.h"
#include "scenes/sea/SeaGridLocator.h"
#include "terrain/ground/GroundDeviceResource.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"
#include "world/services/NetServices.h"

namespace PortScene {
const UINT kGroundFileIndex = 58;
const DWORD kGroundFileBase = 0x20000;
const int kSeaMode = 0;
const int kLandColorTable = 1;
const int kOceanMode = 1;
const DWORD kPortFieldKind = 6;
const float kDefaultFarClip = 100000.0f;
}  // namespace PortScene

IMPLEMENT_DYNCREATE(CRealTimePortScene, CMainScene)

CRealTimePortScene::CRealTimePortScene()
    : m_waterHeight(0.0f),
      m_pGroundInfo(NULL),
      m_pGridLocator(NULL),
      m_pSkyController(NULL),
      m_pClouds(NULL),
      m_pColorManager(NULL),
      m_pOcean(NULL),
      m_pWeatherParticles(NULL),
      m_hazeColor(0.5f, 0.5f, 0.5f, 1.0f)
{
    SetDefaultSceneFog(m_fogMain);
    SetDefaultSceneFog(m_fogSecond);
    ResetSceneLightSet(m_sceneLights);
    m_shipModels.SetOwningModels(TRUE);
}

CRealTimePortScene::~CRealTimePortScene()
{
    m_shipModels.DeleteAll();
    ReleaseWorldParts();
}

void CRealTimePortScene::ReleaseWorldParts()
{
    LandSky::ReleaseSkyParts(GetCurrent3DDevice(), m_pColorManager, m_pSkyController, m_pClouds, m_pWeatherParticles,
                             m_pOcean);
    delete m_pGridLocator;
    m_pGridLocator = NULL;
    delete m_pGroundInfo;
    m_pGroundInfo = NULL;
}

BOOL CRealTimePortScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    delete m_pCamera;
    m_pCamera = new CPortSceneCamera(this);
    if (!CMainScene::Create(device, frame, param)) return FALSE;
    delete m_pGridLocator;
    m_pGridLocator = new CSeaGridLocator;
    // A port without the weather field's grid runs with an empty locator,
    // which answers every query as blocked at cell (0, 0).
    m_pGridLocator->InitForField(kWeatherFieldId);
    return TRUE;
}

BOOL CRealTimePortScene::Destroy()
{
    ReleaseWorldParts();
    m_shipModels.DeleteAll();
    GetAccessoryManager().DetachScene(this);
    return CMainScene::Destroy();
}

void CRealTimePortScene::Leave()
{
    CMainScene::Leave();
    m_shipModels.DeleteAll();
}

BOOL CRealTimePortScene::MakeGround(C3DDevice* device, DWORD fieldDataId)
{
    delete m_pGroundInfo;
    m_pGroundInfo = new CGroundDeviceResource;
    const SLandSceneOptions options = GetLandSceneOptions();
    CString groundFile;
    if (!FormatDataFileName(PortScene::kGroundFileIndex, groundFile, (int)(PortScene::kGroundFileBase + fieldDataId)))
        return FALSE;
    return m_pGroundInfo->Load(device, fieldDataId, GetGroundLoadFlags(options), options.textureSize, groundFile);
}

BOOL CRealTimePortScene::BuildWorld()
{
    CMvMap* map = LandSky::WorldMap();
    const CMvField* field = map != NULL ? map->GetCurrentField() : NULL;
    if (field == NULL) return FALSE;
    C3DDevice* device = GetCurrent3DDevice();
    delete m_pRenderer;
    m_pRenderer = IsKindOf(RUNTIME_CLASS(CPortScene)) ? new CPortRenderer(this) : new CRealTimePortRenderer(this);
    if (!MakeGround(device, field->GetId())) return FALSE;
    CSceneEnvironmentFile file;
    if (file.Open(field->GetId()) != CSceneEnvironmentFile::kOpenOk) return FALSE;
    return ReadEnvironment(device, file);
}

BOOL CRealTimePortScene::CreateWorld()
{
    if (!CMainScene::CreateWorld() || !BuildWorld()) return FALSE;
    GetAccessoryManager().AttachScene(this, kAccessoryMask);
    return TRUE;
}

BOOL CRealTimePortScene::ReadSharedRecords(CSceneEnvironmentFile& file,
                                           BYTE firstSky[CSceneEnvironmentFile::kFirstSkyBytes])
{
    if (!file.ReadFog(CSceneEnvironmentFile::kFogMainAt, m_fogMain)) return FALSE;
    if (!file.ReadFog(CSceneEnvironmentFile::kFogSecondAt, m_fogSecond)) return FALSE;
    if (!file.ReadFirstSky(firstSky)) return FALSE;
    SSceneWater water;
    if (!file.ReadWater(water)) return FALSE;
    m_waterHeight = water.height;
    SSceneLightSet lights;
    if (!file.ReadLightSet(lights)) return FALSE;
    for (int i = 0; i < 3; ++i) CopySceneLight(m_sceneLights[i], lights.lights[i]);
    // The point-light words are not used here, but their count must still
    // fit the file like every other count.
    CPointLightDefArray defs;
    return file.ReadPointLightDefs(lights, defs);
}

BOOL CRealTimePortScene::ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file)
{
    BYTE firstSky[CSceneEnvironmentFile::kFirstSkyBytes];
    if (!ReadSharedRecords(file, firstSky)) return FALSE;
    delete m_pColorManager;
    const LandSky::SSkyModes modes = {PortScene::kLandColorTable, PortScene::kSeaMode, PortScene::kSeaMode,
                                      PortScene::kSeaMode, PortScene::kOceanMode};
    if (!LandSky::CreateSkyParts(device, *this, modes, SkyHeadingOfRecord(firstSky), m_pColorManager,
                                 m_pSkyController, m_pClouds, m_pWeatherParticles, m_pOcean))
        return FALSE;
    CEffectPlacementArray placements;
    if (!file.CheckSoundObjects() || !file.ReadEffectPlacements(placements)) return FALSE;
    if (!ReadSoundObjects(file.GetHeader(), file.GetPack()) || !ReadEffectPlacements(file.GetHeader(), file.GetPack()))
        return FALSE;
    if (m_pGroundInfo != NULL) m_pGroundInfo->ReadEnvironment(file.GetHeader(), file.GetPack());
    return TRUE;
}

void CRealTimePortScene::UpdateWorld(float dt)
{
    if (m_pColorManager != NULL && m_pGridLocator != NULL)
        m_pColorManager->UpdateToRecord(LandSky::EnvironmentByte(), dt);
    if (m_pSkyController != NULL && m_pColorManager != NULL) {
        m_pSkyController->UpdateTime(dt, GetLatitude());
        LandSky::ApplySkyKey(m_pSkyController, m_fogMain);
    }
    if (m_pClouds != NULL) {
        float overcast = 0.0f;
        D3DXVECTOR4 direction(m_lighting.sunLight.m_direction.x, m_lighting.sunLight.m_direction.y,
                              m_lighting.sunLight.m_direction.z, 0.0f);
        if (m_pSkyController != NULL) {
            overcast = LandSky::Clamp1(m_pSkyController->GetOvercast());
            m_pSkyController->GetLightDirection(direction);
        }
        m_pClouds->Update(m_pGridLocator, NULL, dt, overcast, direction);
    }
    UpdateOcean(m_pOcean, dt);
    if (m_pWeatherParticles != NULL && m_pClouds != NULL) m_pWeatherParticles->Update(dt, m_pClouds->IsRaining());
}

float CRealTimePortScene::GetLatitude() const
{
    return LandSky::PlayerLatitude(m_pGridLocator);
}

void CRealTimePortScene::UpdateLighting()
{
    if (m_pSkyController == NULL || m_pColorManager == NULL) return;
    m_lighting.Update(m_pSkyController, m_pClouds, GetCurrentSkyEnvironment().lightColors,
                      D3DXVECTOR3(0.0f, 1.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

BOOL CRealTimePortScene::BeginRender(C3DDevice* device)
{
    if (m_pSkyController != NULL && m_pColorManager != NULL && m_pClouds != NULL) {
        m_pSkyController->UpdateLights(device, m_pClouds->GetCover());
        UpdateLighting();
        m_hazeColor = LandSky::HazeColor(m_pSkyController, m_pClouds);
    }
    if (m_pWeatherParticles != NULL) m_pWeatherParticles->Render(device);
    ::DrawOcean(m_pOcean, device);
    return CMainScene::BeginRender(device);
}

BOOL CRealTimePortScene::RenderScene(C3DDevice* device)
{
    if (m_pRenderer == NULL || device == NULL) return FALSE;
    m_pRenderer->SetDevice(device);
    POSITION pos = m_shipModels.GetStartPosition();
    while (pos != NULL) {
        int id;
        CModelObject* model;
        m_shipModels.GetNextAssoc(pos, id, model);
        m_pRenderer->Add(model);
    }
    if (m_pGroundInfo != NULL) m_pGroundInfo->AddToRenderer(device, m_pRenderer);
    m_pRenderer->Render();
    return TRUE;
}

BOOL CRealTimePortScene::AddCharacterModel(CMvCharacter* character)
{
    if (character == NULL || character->GetID() == 0) return FALSE;
    if (m_shipModels.Find(character->GetID()) != NULL) return TRUE;
    CMvShipModel* model = new CMvShipModel;
    m_shipModels.Set(character->GetID(), model);
    character->AttachShipModel(model);
    return TRUE;
}

BOOL CRealTimePortScene::RemoveCharacterModel(int id)
{
    return m_shipModels.Delete(id);
}

void CRealTimePortScene::ReleaseCharacterModels() {}

void CRealTimePortScene::SetSceneLights(C3DDevice* device)
{
    if (device == NULL) return;
    for (UINT i = 0; i < 3; ++i) device->SetLight(i, &m_sceneLights[i]);
}

BOOL CRealTimePortScene::IsNight()
{
    return LandSky::IsNight(m_pSkyController);
}

CModelObject* CRealTimePortScene::GetPlayerShipModel()
{
    CGameCore* core = GetGameCore();
    if (core == NULL) return NULL;
    CMvCharacter& player = core->GetPlayer();
    if (player.GetShipModel() != NULL) return (CModelObject*)player.GetShipModel();
    return m_shipModels.Find(player.GetID());
}

BOOL CRealTimePortScene::CreateOcean()
{
    return LandSky::RecreateOcean(GetCurrent3DDevice(), *this, PortScene::kOceanMode, m_pOcean, m_pWeatherParticles);
}

void CRealTimePortScene::ResetWeather()
{
    LandSky::ResetWeather(LandSky::WeatherZone(), LandSky::EnvironmentByte(), m_pGridLocator, m_pColorManager,
                          m_pClouds, m_pSkyController, m_pWeatherParticles);
}

void CRealTimePortScene::OnWorldReady()
{
    CMainScene::OnWorldReady();
    ResetWeather();
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    core->GetPlayer().SetController(2);
    CMvSocket* socket = GetConnectedGameSocket();
    if (socket != NULL) SendCharacter63(*socket);
}

void CRealTimePortScene::UpdateFogColors()
{
    LandSky::UpdateFogColors(m_pSkyController, m_pClouds, m_fogMain, m_fogSecond);
}

void CRealTimePortScene::DrawSky(C3DDevice* device)
{
    if (m_pSkyController != NULL) m_pSkyController->Render(device);
}

void CRealTimePortScene::DrawStars(C3DDevice* device)
{
    if (m_pSkyController != NULL) m_pSkyController->RenderStars(device);
}

float CRealTimePortScene::GetCloudCover()
{
    return LandSky::CloudCover(m_pSkyController, m_pClouds);
}

IMPLEMENT_DYNCREATE(CPortScene, CRealTimePortScene)

CPortScene::CPortScene() : m_pSky(NULL) {}

CPortScene::~CPortScene()
{
    delete m_pSky;
    m_pSky = NULL;
}

BOOL CPortScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    delete m_pCamera;
    m_pCamera = new CPortSceneCamera(this);
    return CMainScene::Create(device, frame, param);
}

BOOL CPortScene::Destroy()
{
    C3DDevice* device = GetCurrent3DDevice();
    if (m_pSky != NULL) m_pSky->Release(device);
    delete m_pSky;
    m_pSky = NULL;
    return CRealTimePortScene::Destroy();
}

BOOL CPortScene::CreateWorld()
{
    return CRealTimePortScene::CreateWorld();
}

BOOL CPortScene::ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file)
{
    if (!file.ReadFog(CSceneEnvironmentFile::kFogMainAt, m_fogMain)) return FALSE;
    if (!file.ReadFog(CSceneEnvironmentFile::kFogSecondAt, m_fogSecond)) return FALSE;
    SSceneLightSet lights;
    if (!file.ReadLightSet(lights)) return FALSE;
    for (int i = 0; i < 3; ++i) CopySceneLight(m_sceneLights[i], lights.lights[i]);
    CPointLightDefArray defs;
    if (!file.ReadPointLightDefs(lights, defs)) return FALSE;
    BYTE first[CSceneEnvironmentFile::kFirstSkyBytes];
    BYTE second[CSceneEnvironmentFile::kSecondSkyBytes];
    BYTE tail[CSceneEnvironmentFile::kSecondSkyTailBytes];
    if (!file.ReadFirstSky(first) || !file.ReadSecondSky(second, tail)) return FALSE;
    delete m_pSky;
    m_pSky = new CFarSky;
    // The far distance is the camera's far clip; the port camera comes with
    // the scene cameras.
    if (!m_pSky->Create(device, first, PortScene::kDefaultFarClip, second, tail))
        return TraceError("Sky.Create Error"), FALSE;
    SSceneWater water;
    if (!file.ReadWater(water)) return FALSE;
    m_sceneLights[3].m_color = water.sunDiffuse;
    m_sceneLights[3].m_ambient = water.sunAmbient;
    m_sceneLights[3].m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
    m_waterHeight = water.height;
    m_pOcean = CreateFlatOcean(device, this, 0.0f);
    CEffectPlacementArray placements;
    if (!file.CheckSoundObjects() || !file.ReadEffectPlacements(placements)) return FALSE;
    if (!ReadSoundObjects(file.GetHeader(), file.GetPack()) || !ReadEffectPlacements(file.GetHeader(), file.GetPack()))
        return FALSE;
    if (m_pGroundInfo != NULL) m_pGroundInfo->ReadEnvironment(file.GetHeader(), file.GetPack());
    return TRUE;
}

void CPortScene::UpdateWorld(float dt)
{
    UpdateOcean(m_pOcean, dt);
}

BOOL CPortScene::BeginRender(C3DDevice* device)
{
    ::DrawOcean(m_pOcean, device);
    return CMainScene::BeginRender(device);
}

BOOL CPortScene::RenderScene(C3DDevice* device)
{
    return CRealTimePortScene::RenderScene(device);
}

BOOL CPortScene::IsNight()
{
    return FALSE;
}

BOOL CPortScene::CreateOcean()
{
    C3DDevice* device = GetCurrent3DDevice();
    ReleaseOcean(m_pOcean, device);
    m_pOcean = CreateFlatOcean(device, this, 0.0f);
    return m_pOcean != NULL;
}

void CPortScene::OnWorldReady()
{
    CMainScene::OnWorldReady();
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    core->GetPlayer().SetController(2);
    CMvSocket* socket = GetConnectedGameSocket();
    if (socket != NULL) SendCharacter63(*socket);
}

void CPortScene::DrawSceneSky(C3DDevice* device)
{
    if (m_pSky != NULL) m_pSky->Draw(device);
}
