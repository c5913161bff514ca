#include "platform/pch.h"

#include "scenes/land/LandBaseScene.h"

#include <algorithm>
#include <vector>

#include "engine/device/DX3DDevice.h"
#include "environment/effects/LensFlare.h"
#include "environment/effects/Shadow.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "terrain/ground/GroundDeviceResource.h"
#include "world/GameCore.h"
#include "world/services/ServiceCallObserver.h"

namespace LandBaseScene {
const int kNoisePeriod = 256;
const int kDaylightDefinition = 6;
const float kDaylightShare = 0.7f;
const float kNightShare = 0.3f;
const int kLastDeviceLight = 7;

// A fixed hash of the lattice points: any smooth value noise with the same
// period and range serves the flicker.
float Lattice(int i)
{
    unsigned int n = (unsigned int)(i & (kNoisePeriod - 1));
    n = (n << 13) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    return (float)(n & 0x7FFFFFFFu) / 2147483647.0f;
}

D3DXCOLOR Scaled(const D3DXCOLOR& c, float f)
{
    return D3DXCOLOR(c.r * f, c.g * f, c.b * f, c.a * f);
}
}  // namespace LandBaseScene

void CopySceneLight(CParallelLight& out, const SSceneLightRecord& in)
{
    out.m_color = in.diffuse;
    out.m_ambient = in.ambient;
    D3DXVECTOR3 d(in.direction.x, in.direction.y, in.direction.z);
    if (D3DXVec3LengthSq(&d) > 0.0f) D3DXVec3Normalize(&d, &d);
    out.m_direction = d;
}

void ResetSceneLightSet(CParallelLight lights[4])
{
    for (int i = 0; i < 4; ++i) {
        lights[i].m_color = lights[i].m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
        lights[i].m_direction = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    }
}

float Noise1D(float x)
{
    const float f = floorf(x);
    const int i = (int)f;
    const float t = x - f;
    const float s = t * t * (3.0f - 2.0f * t);
    const float a = LandBaseScene::Lattice(i);
    const float b = LandBaseScene::Lattice(i + 1);
    return a + (b - a) * s;
}

IMPLEMENT_DYNCREATE(CLandBaseScene, CMainScene)

CLandBaseScene::CLandBaseScene()
    : m_waterHeight(0.0f),
      m_pGroundInfo(NULL),
      m_pShadow(NULL),
      m_pLensFlare(NULL),
      m_preloadedMotionSet(0),
      m_bPointLightMode(FALSE),
      m_lastFlickerTick(timeGetTime()),
      m_activePointLights(0)
{
    SetDefaultSceneFog(m_fogMain);
    SetDefaultSceneFog(m_fogSecond);
    m_fogMain.color[0] = m_fogMain.color[1] = m_fogMain.color[2] = m_fogMain.color[3] = 0.0f;
    m_fogSecond = m_fogMain;
    ResetSceneLightSet(m_sceneLights);
    m_characterModels.SetOwningModels(TRUE);
}

CLandBaseScene::~CLandBaseScene()
{
    m_pointLights.RemoveAll();
    m_pointLightDefs.RemoveAll();
    m_characterModels.DeleteAll();
    ReleaseLandParts();
}

void CLandBaseScene::ReleaseLandParts()
{
    delete m_pLensFlare;
    m_pLensFlare = NULL;
    delete m_pShadow;
    m_pShadow = NULL;
    delete m_pGroundInfo;
    m_pGroundInfo = NULL;
}

void CLandBaseScene::SetGroundInfo(CGroundDeviceResource* ground)
{
    if (ground == m_pGroundInfo) return;
    delete m_pGroundInfo;
    m_pGroundInfo = ground;
}

void CLandBaseScene::Leave()
{
    CMainScene::Leave();
    m_characterModels.DeleteAll();
}

BOOL CLandBaseScene::BeginRender(C3DDevice* device)
{
    UpdateFlicker(timeGetTime());
    return CMainScene::BeginRender(device);
}

void CLandBaseScene::UpdateFlicker(DWORD nowMs)
{
    // Unsigned difference: wraps with the clock.
    if (nowMs - m_lastFlickerTick <= kFlickerPeriodMs) return;
    m_lastFlickerTick = nowMs;
    const float base = (float)nowMs / (float)kFlickerPeriodMs;
    for (INT_PTR i = 0; i < m_pointLights.GetSize(); ++i) {
        SScenePointLight& light = m_pointLights[i];
        const float flicker = m_pointLightDefs[light.definition].flicker;
        light.intensity = flicker * Noise1D(base + light.phase) + (1.0f - flicker);
    }
}

void CLandBaseScene::AddPointLight(int definition, const D3DXVECTOR4& position, float phase)
{
    if (definition < 0 || definition >= m_pointLightDefs.GetSize()) return;
    SScenePointLight light;
    light.definition = definition;
    light.position = position;
    light.phase = phase;
    light.intensity = 0.0f;
    light.distanceSq = 0.0f;
    m_pointLights.Add(light);
}

BOOL CLandBaseScene::AddCharacterModel(CMvCharacter* character)
{
    if (character == NULL || character->GetID() == 0) return FALSE;
    if (m_characterModels.Find(character->GetID()) != NULL) return TRUE;
    CMvCharacterModel* model = new CMvCharacterModel(TRUE);
    m_characterModels.Set(character->GetID(), model);
    character->AttachModel(model);
    return TRUE;
}

BOOL CLandBaseScene::RemoveCharacterModel(int id)
{
    CModelObject* model = m_characterModels.Find(id);
    if (model == NULL) return FALSE;
    return m_characterModels.Delete(id);
}

void CLandBaseScene::ReleaseCharacterModels() {}

void CLandBaseScene::UpdateWorld(float dt)
{
    if (m_pGroundInfo != NULL) m_pGroundInfo->Update(dt);
}

void CLandBaseScene::SetSceneLights(C3DDevice* device)
{
    m_bPointLightMode = TRUE;
    if (device == NULL) return;
    device->SetLight(1, &m_sceneLights[1]);
    device->SetLight(2, &m_sceneLights[2]);
}

void CLandBaseScene::SetLightRecord(int index, const CLight& light)
{
    if (index < 0 || index > 3) return;
    m_sceneLights[index].m_color = light.m_color;
    m_sceneLights[index].m_ambient = light.m_ambient;
    m_sceneLights[index].m_direction = light.m_direction;
}

void CLandBaseScene::SetPointLights(C3DDevice* device, const D3DXVECTOR4& position, BOOL withAmbient)
{
    const DWORD n = m_activePointLights;
    if (n == 0 || device == NULL || m_pointLights.GetSize() == 0) return;
    std::vector<SScenePointLight*> order;
    order.reserve((size_t)m_pointLights.GetSize());
    for (INT_PTR i = 0; i < m_pointLights.GetSize(); ++i) {
        SScenePointLight& light = m_pointLights[i];
        const float dx = light.position.x - position.x;
        const float dy = light.position.y - position.y;
        const float dz = light.position.z - position.z;
        light.distanceSq = dx * dx + dy * dy + dz * dz;
        order.push_back(&light);
    }
    const size_t lit = std::min((size_t)n, order.size());
    std::partial_sort(order.begin(), order.begin() + lit, order.end(),
                      [](const SScenePointLight* a, const SScenePointLight* b) { return a->distanceSq < b->distanceSq; });
    const float daylight = GetDaylight() * LandBaseScene::kDaylightShare + LandBaseScene::kNightShare;
    for (size_t k = 0; k < lit; ++k) {
        const SScenePointLight& light = *order[k];
        const SPointLightDef& def = m_pointLightDefs[light.definition];
        const float scale = def.number == LandBaseScene::kDaylightDefinition ? daylight : 1.0f;
        CPointLight p;
        p.m_color = LandBaseScene::Scaled(def.diffuse, light.intensity * scale);
        p.m_ambient = withAmbient ? LandBaseScene::Scaled(def.ambient, light.intensity * scale)
                                  : D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
        p.m_range = def.range;
        for (int a = 0; a < 3; ++a) p.m_attenuation[a] = def.attenuation[a];
        p.m_position = D3DXVECTOR3(light.position.x, light.position.y, light.position.z);
        device->SetLight((UINT)(kFirstPointLight + k), &p);
        device->LightEnable((UINT)(kFirstPointLight + k), TRUE);
    }
}

void CLandBaseScene::SetModelLightsScaled(C3DDevice* device, const D3DXVECTOR4& position, float factor)
{
    if (device != NULL && m_bPointLightMode) {
        CParallelLight light = m_sceneLights[0];
        light.m_color.r *= factor;
        light.m_color.g *= factor;
        light.m_color.b *= factor;
        device->SetLight(0, &light);
    }
    SetPointLights(device, position, FALSE);
}

void CLandBaseScene::SetModelLights(C3DDevice* device, const D3DXVECTOR4& position)
{
    if (device != NULL)
        for (UINT i = 0; i < 3; ++i) device->SetLight(i, &m_sceneLights[i]);
    SetPointLights(device, position, TRUE);
}

void CLandBaseScene::ResetModelLights(C3DDevice* device)
{
    if (device == NULL) return;
    device->SetLight(0, &m_sceneLights[0]);
    for (DWORD i = 0; i < m_activePointLights; ++i) device->LightEnable(kFirstPointLight + i, FALSE);
}

void CLandBaseScene::ClearSceneLights(C3DDevice* device)
{
    m_bPointLightMode = FALSE;
    if (device == NULL) return;
    for (int i = kFirstPointLight; i <= LandBaseScene::kLastDeviceLight; ++i) device->LightEnable(i, FALSE);
}

BOOL CLandBaseScene::IntersectGround(const SGroundRay& ray, SGroundHit& hit)
{
    CGroundDeviceResource* ground = GetGroundResource();
    return ground != NULL && ground->IntersectRay(ray, hit);
}

BOOL CLandBaseScene::IntersectGround(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* hit)
{
    SGroundRay ray;
    ray.kind = 2;
    ray.start = D3DXVECTOR4(from.x, from.y, from.z, 1.0f);
    ray.end = D3DXVECTOR4(to.x, to.y, to.z, 1.0f);
    SGroundHit found;
    found.object = -1;
    found.part = -1;
    found.distance = 0.0f;
    found.position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    if (!IntersectGround(ray, found)) return FALSE;
    if (hit != NULL) *hit = D3DXVECTOR3(found.position.x, found.position.y, found.position.z);
    return TRUE;
}

float CLandBaseScene::GetGroundHeight(float x, float z)
{
    CGroundDeviceResource* ground = GetLandGroundInfo();
    return ground != NULL ? ground->GetHeight(x, z) : 0.0f;
}

BOOL CLandBaseScene::IsWalkable(float x, float z)
{
    (void)x;
    (void)z;
    return TRUE;
}

BOOL CLandBaseScene::QueryGround(float x, float z, SGroundQuery& out)
{
    CGroundDeviceResource* ground = GetLandGroundInfo();
    return ground != NULL && ground->Query(x, z, out);
}

void CLandBaseScene::SetSkyParameter(const D3DXVECTOR4& direction)
{
    if (m_pShadow != NULL) m_pShadow->SetLightDirection(direction);
}

CMvCharacterModel* CLandBaseScene::GetPlayerModel()
{
    CGameCore* core = GetGameCore();
    if (core == NULL) return NULL;
    CMvCharacter& player = core->GetPlayer();
    if (player.GetModel() != NULL) return player.GetModel();
    return static_cast<CMvCharacterModel*>(m_characterModels.Find(player.GetID()));
}

BOOL CLandBaseScene::ApplyGraphicOptions()
{
    C3DDevice* device = GetCurrent3DDevice();
    if (m_pShadow != NULL) {
        m_pShadow->OnLostDevice(device);
        m_pShadow->OnResetDevice(device);
    }
    return TRUE;
}

void CLandBaseScene::ClampToGround(D3DXVECTOR3* position)
{
    if (position == NULL || m_pGroundInfo == NULL) return;
    const SGroundCellGrid* grid = m_pGroundInfo->GetCellGrid();
    if (grid == NULL) return;
    const float maxX = (float)grid->cellsX * grid->cellSizeX;
    const float maxZ = (float)grid->cellsZ * grid->cellSizeZ;
    position->x = std::min(std::max(position->x, 0.0f), maxX);
    position->z = std::min(std::max(position->z, 0.0f), maxZ);
    position->y = GetGroundHeight(position->x, position->z);
}

void CLandBaseScene::DrawShadows(C3DDevice* device)
{
    if (m_pShadow == NULL) return;
    // The projected shadow and the blobs need the shadow's textures and the
    // models' shadow sizes, which come with the shadow renderer.
    if (m_pShadow->IsProjectedOn()) {
        CModelObject* player = (CModelObject*)GetPlayerModel();
        if (player != NULL && m_pGroundInfo != NULL) {
            m_pShadow->BeginProjected(device, player, 0);
            const D3DXMATRIX& m = player->GetWorldMatrix();
            m_pGroundInfo->DrawShadowReceivers(device, D3DXVECTOR4(m._41, m._42, m._43, 1.0f));
            m_pShadow->EndProjected(device);
        }
    }
    if (m_pShadow->IsBlobOn()) {
        m_pShadow->BeginBlobs(device);
        m_pShadow->EndBlobs(device);
    }
}

BOOL CLandBaseScene::ReadFogRecords(CSceneEnvironmentFile& file)
{
    return file.ReadFog(CSceneEnvironmentFile::kFogMainAt, m_fogMain) &&
           file.ReadFog(CSceneEnvironmentFile::kFogSecondAt, m_fogSecond);
}

BOOL CLandBaseScene::ReadLightRecord(CSceneEnvironmentFile& file, SSceneLightSet& lights)
{
    if (!file.ReadLightSet(lights)) return FALSE;
    for (int i = 0; i < 3; ++i) CopySceneLight(m_sceneLights[i], lights.lights[i]);
    return TRUE;
}

BOOL CLandBaseScene::CheckPlacementSections(CSceneEnvironmentFile& file)
{
    CEffectPlacementArray placements;
    return file.CheckSoundObjects() && file.ReadEffectPlacements(placements) &&
           ReadSoundObjects(file.GetHeader(), file.GetPack()) && ReadEffectPlacements(file.GetHeader(), file.GetPack());
}

void CLandBaseScene::AddEventFirework(BYTE value, float x, float y, float z, float scale)
{
    // The fireworks list comes with the scene effects; the call is recorded
    // for the handlers' tests until then.
    NotifyServiceCall("LandScene::AddEventFirework(%u,%.1f,%.1f,%.1f,%.1f)", value, x, y, z, scale);
}

CLandBaseScene* GetCurrentLandScene()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CLandBaseScene)) ? static_cast<CLandBaseScene*>(scene)
                                                                            : NULL;
}
