#include "scenes/renderers/MainRenderer.h"

#include <cmath>

#include "battle/AccessoryManager.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/MvFixModel.h"
#include "models/ship/MvShipModel.h"
#include "scenes/base/MainScene.h"
#include "scenes/effects/GraphicOptions.h"
#include "scenes/effects/SceneEffectSystem.h"
#include "terrain/ground/Occlusion.h"
#include "world/GameCore.h"

namespace MainRendererFile
{
// The world as the game core keeps it. Parts the world does not keep yet
// (the command target, the land-battle members, the home modes, the owner
// links, the other-battle record, the countdowns) answer as "none"; the Esc
// hold counter is the current main scene's.
class CGameCoreRendererWorld : public IRendererWorld
{
public:
    BOOL IsPlayer(const CMvCharacter* c) override { return c && c->IsPlayer(); }
    BOOL IsTarget(const CMvCharacter*) override { return FALSE; }
    BOOL IsLandBattleMember(const CMvCharacter*) override { return FALSE; }
    int GetEscHoldCount() override
    {
        CMainScene* scene = GetMainScene();
        return scene != NULL ? scene->GetEscHoldFrames() : 0;
    }
    BOOL IsHomeMoveMode() override { return FALSE; }
    BOOL IsHomeArrangeMode() override { return FALSE; }
    CMvCharacter* FindCharacter(DWORD id) override
    {
        CGameCore* core = GetGameCore();
        return core ? core->FindCharacter(id) : NULL;
    }
    DWORD GetOwnerId(const CMvCharacter*) override { return 0; }
    DWORD GetMasterId(const CMvCharacter*) override { return 0; }
    BOOL IsSeaBattle() override
    {
        CGameCore* core = GetGameCore();
        return core && core->GetSeaBattle().IsInBattle();
    }
    BOOL IsSeaBattleParticipant(const CMvCharacter* c) override
    {
        CGameCore* core = GetGameCore();
        return core && core->GetSeaBattle().IsParticipant(c);
    }
    DWORD GetSeaBattleId() override { return 0; }
    BOOL IsOtherBattleSet() override { return FALSE; }
    BOOL IsOtherBattleMember(const CMvCharacter*) override { return FALSE; }
    float GetArenaCountdown() override { return 0.0f; }
    float GetDeckCountdown() override { return 0.0f; }
    BOOL IsSpecialField() override
    {
        CGameCore* core = GetGameCore();
        return core && core->GetMap().IsSpecialField();
    }
    float GetFieldLevel(int) override { return 0.0f; }
    void DrawOverlay(int pass, C3DDevice* device) override
    {
        // The accessory manager draws all it has in its first pass.
        if (pass == 1 && GetAccessoryManager().IsStarted())
            GetAccessoryManager().Draw(device);
    }
    void RenderSeaBattleFieldObjects(C3DDevice*) override {}
};

CGameCoreRendererWorld g_gameCoreWorld;
IRendererWorld* g_world = &g_gameCoreWorld;

int ClampModelLimit(int value)
{
    return value < 10 ? 10 : (value > 100 ? 100 : value);
}

BOOL IsExact(I3DObject* object, UINT typeId)
{
    C3DObject* o = dynamic_cast<C3DObject*>(object);
    return o && o->IsExactType(typeId);
}

BOOL HasHighIdBits(const CMvCharacter* c)
{
    return (((DWORD)c->GetID()) & 0xFF000000u) != 0;
}
}  // namespace MainRendererFile

using namespace MainRendererFile;

int GetVisibleModelLimit()
{
    return ClampModelLimit(GetGraphicOptions().m_current.visibleModel);
}

int GetTextureModelLimit()
{
    return ClampModelLimit(GetGraphicOptions().m_current.texModel);
}

IRendererWorld* GetRendererWorld()
{
    return g_world;
}

IRendererWorld* SetRendererWorld(IRendererWorld* world)
{
    IRendererWorld* previous = g_world;
    g_world = world ? world : &g_gameCoreWorld;
    return previous == &g_gameCoreWorld ? NULL : previous;
}

D3DCOLOR PackFogColor(const float color[4])
{
    const DWORD a = (DWORD)(int)(color[3] * 255.0f) & 0xFF;
    const DWORD r = (DWORD)(int)(color[0] * 255.0f) & 0xFF;
    const DWORD g = (DWORD)(int)(color[1] * 255.0f) & 0xFF;
    const DWORD b = (DWORD)(int)(color[2] * 255.0f) & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void ApplySceneFog(C3DDevice* device, const SSceneFog* fog)
{
    if (!device || !fog)
        return;
    device->SetFog((D3DFOGMODE)fog->mode, fog->start, fog->end, PackFogColor(fog->color));
    // A record of mode 0 is "no fog".
    device->SetFogEnable(fog->mode != 0);
}

// The fog is the current main scene's: its camera's far distance or its
// environment preset.
void IRendererScene::SetSceneFog(C3DDevice* device, const D3DXCOLOR& colour, float value)
{
    if (CMainScene* main = GetMainScene())
        main->SetSceneFog(device, colour, 0.0f, value);
}

void IRendererScene::SetSceneFogSimple(C3DDevice* device, const D3DXCOLOR& colour)
{
    if (CMainScene* main = GetMainScene())
        main->SetSceneFogSimple(device, colour);
}

CMainRenderer::CMainRenderer(IRendererScene* s) : scene(s) {}

CMainRenderer::~CMainRenderer()
{
    visibleModels.clear();
    m_objects.clear();
}

BOOL CMainRenderer::CheckCharacterVisible(CMvCharacterModel* model)
{
    IRendererWorld* world = GetRendererWorld();
    CMvCharacter* c = model->GetCharacter();
    const BOOL mode3 = world->IsHomeMoveMode();
    const BOOL keyHeld = world->GetEscHoldCount() >= 24;
    BOOL visible;
    if (c && world->IsPlayer(c) && !mode3)
        visible = TRUE;
    else if (c && world->IsTarget(c))
        visible = TRUE;
    else if (c && world->IsLandBattleMember(c))
        visible = TRUE;
    else if ((int)visibleModels.size() >= GetVisibleModelLimit())
        visible = FALSE;
    else if (!keyHeld && !mode3)
        visible = TRUE;
    else if (!c)
        visible = FALSE;
    else if ((!HasHighIdBits(c) || c->GetCharaKind() == 27) && c->GetCharaKind() != 43 && c->GetCharaKind() != 44)
        visible = FALSE;
    else if (!c->IsMarkShown())
        visible = TRUE;
    else if (mode3)
        visible = TRUE;
    else
    {
        CMvCharacter* owner = world->FindCharacter(world->GetOwnerId(c));
        if (owner && world->IsPlayer(owner))
            visible = TRUE;
        else
            visible = world->IsHomeArrangeMode();
    }
    model->SetActive(visible);
    return visible;
}

BOOL CMainRenderer::CheckShipVisible(CMvShipModel* model)
{
    IRendererWorld* world = GetRendererWorld();
    CMvCharacter* c = model->GetCharacter();
    BOOL visible;
    if ((int)visibleModels.size() < GetVisibleModelLimit())
        visible = TRUE;
    else if (!c)
        visible = FALSE;
    else if (world->IsPlayer(c) || world->IsTarget(c))
        visible = TRUE;
    else if (world->IsSeaBattle())
    {
        const int kind = c->GetCharaKind();
        if (HasHighIdBits(c) && (kind == 35 || (kind == 49 && c->m_seaBattleId == world->GetSeaBattleId())))
            visible = TRUE;
        else
            visible = world->IsSeaBattleParticipant(c);
    }
    else if (!world->IsOtherBattleSet())
        visible = FALSE;
    else
        visible = world->IsOtherBattleMember(c);
    model->SetVisible(visible);
    return visible;
}

void CMainRenderer::AssignCharacterDetail()
{
    IRendererWorld* world = GetRendererWorld();
    const int limit = GetTextureModelLimit();
    int full = 0;
    for (CModelObject* m : visibleModels)
    {
        if (!m->IsExactType(CMvCharacterModel::s_typeId))
            continue;
        CMvCharacterModel* model = static_cast<CMvCharacterModel*>(m);
        if (full < limit)
        {
            model->SetLowDetail(FALSE);
            ++full;
            continue;
        }
        CMvCharacter* c = model->GetCharacter();
        if (c && (world->IsPlayer(c) || world->IsTarget(c) || world->IsLandBattleMember(c)))
        {
            model->SetLowDetail(FALSE);
            ++full;
        }
        else
            model->SetLowDetail(TRUE);
    }
}

void CMainRenderer::AssignShipDetail()
{
    IRendererWorld* world = GetRendererWorld();
    const int limit = GetTextureModelLimit();
    int full = 0;
    for (CModelObject* m : visibleModels)
    {
        if (!m->IsExactType(CMvShipModel::s_typeId))
            continue;
        CMvShipModel* ship = static_cast<CMvShipModel*>(m);
        if (full < limit)
        {
            ship->SetLowDetail(FALSE);
            ++full;
            continue;
        }
        CMvCharacter* c = ship->GetCharacter();
        BOOL keep = FALSE;
        if (c)
        {
            if (world->IsPlayer(c) || world->IsTarget(c))
                keep = TRUE;
            else if (world->IsSeaBattle() && world->IsSeaBattleParticipant(c))
                keep = TRUE;
            else if (c->GetCharaKind() == 17)
            {
                CMvCharacter* master = world->FindCharacter(world->GetMasterId(c));
                keep = master && world->IsPlayer(master);
            }
        }
        ship->SetLowDetail(!keep);
        if (keep)
            ++full;
    }
}

void CMainRenderer::UpdateVisibleListLand()
{
    visibleModels.clear();
    std::vector<COcclusion*> volumes;
    volumes.reserve(100);
    for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        I3DObject* object = it->second;
        if (IsExact(object, COcclusion::s_typeId))
        {
            volumes.push_back(static_cast<COcclusion*>(dynamic_cast<C3DObject*>(object)));
        }
        else if (IsExact(object, CMvCharacterModel::s_typeId))
        {
            CMvCharacterModel* model = static_cast<CMvCharacterModel*>(dynamic_cast<C3DObject*>(object));
            BOOL hidden = FALSE;
            for (COcclusion* volume : volumes)
            {
                if (volume->HidesModel(model))
                {
                    hidden = TRUE;
                    break;
                }
            }
            if (!hidden && CheckCharacterVisible(model))
                visibleModels.push_back(model);
        }
        else if (IsExact(object, CMvFixModel::s_typeId))
        {
            visibleModels.push_back(static_cast<CMvFixModel*>(dynamic_cast<C3DObject*>(object)));
        }
    }
    AssignCharacterDetail();
}

void CMainRenderer::UpdateVisibleListSea()
{
    visibleModels.clear();
    for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        I3DObject* object = it->second;
        if (IsExact(object, CMvShipModel::s_typeId))
        {
            CMvShipModel* ship = static_cast<CMvShipModel*>(dynamic_cast<C3DObject*>(object));
            if (CheckShipVisible(ship))
                visibleModels.push_back(ship);
        }
        else if (IsExact(object, CMvFixModel::s_typeId))
        {
            visibleModels.push_back(static_cast<CMvFixModel*>(dynamic_cast<C3DObject*>(object)));
        }
    }
    AssignShipDetail();
}

void CMainRenderer::UpdateVisibleListPort()
{
    visibleModels.clear();
    for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        if (!IsExact(it->second, CMvShipModel::s_typeId))
            continue;
        CMvShipModel* ship = static_cast<CMvShipModel*>(dynamic_cast<C3DObject*>(it->second));
        visibleModels.push_back(ship);
        ship->SetLowDetail(FALSE);
        ship->SetVisible(TRUE);
    }
}

void CMainRenderer::BeginWeatherFrame(C3DDevice* device, const D3DXCOLOR& haze, BOOL hasSky)
{
    if (hasSky)
        DrawWeatherSky(haze);
    device->SetDefaultState();
    device->SetAlphaBlendEnable(FALSE);
}

void CMainRenderer::DrawWeatherSky(const D3DXCOLOR& colour)
{
    C3DDevice* device = m_pDevice;
    scene->DrawSky(device);
    const BOOL clouds = scene->HasClouds();
    // The far clouds cover the stars.
    if (clouds)
        scene->DrawCloudMask(device, 0.2f);
    scene->DrawStars(device);
    device->Clear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    if (clouds)
        scene->DrawNearClouds(device, colour);
    scene->SetSceneFog(device, colour, -1.0f);
}

void CMainRenderer::DrawSceneSkyLensFlare()
{
    C3DDevice* device = m_pDevice;
    if (!scene->HasLensFlare() || !scene->HasSceneSky() || !device->GetCamera())
        return;
    SRendererSun sun;
    if (!scene->GetSun(&sun) || !sun.visible)
        return;
    // The sky's clouds cover the flare.
    scene->DrawSceneSkyCloudDepth(device);
    const CCamera* camera = device->GetCamera();
    D3DXVECTOR4 direction = camera->GetEye() - sun.position;
    direction.w = 0.0f;
    D3DXVec4Normalize(&direction, &direction);
    const float size = camera->GetFar() * 0.9f;
    scene->DrawLensFlare(device, direction, size * 0.94f, size * 0.1f, 1.0f);
}

void CMainRenderer::DrawWeatherLensFlare(float strength, BOOL needCamera)
{
    C3DDevice* device = m_pDevice;
    if (!scene->HasLensFlare() || !scene->HasSkyController() || (needCamera && !device->GetCamera()))
        return;
    SRendererSun sun;
    sun.visible = FALSE;
    sun.flareSizes[0] = sun.flareSizes[1] = 0.0f;
    const BOOL hasSunObject = scene->GetSun(&sun);
    if (!sun.visible)
        return;
    // The far clouds cover the flare.
    if (scene->HasClouds() && strength > 0.0f)
        scene->DrawCloudMask(device, 0.0f);
    const D3DXVECTOR4 direction = hasSunObject ? sun.direction : D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
    scene->DrawLensFlare(device, direction, sun.flareSizes[0], sun.flareSizes[1], strength);
}

void CMainRenderer::DrawOverlay(int pass)
{
    GetRendererWorld()->DrawOverlay(pass, m_pDevice);
}

void CMainRenderer::DrawEffects()
{
    CSceneEffectSystem* effects = scene->GetEffectSystem();
    if (effects)
        effects->Render(m_pDevice);
}
