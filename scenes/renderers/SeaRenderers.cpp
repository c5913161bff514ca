#include "scenes/renderers/SeaRenderers.h"

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "models/ship/MvShipModel.h"
#include "scenes/effects/SceneEffectSystem.h"

namespace SeaRenderersFile
{
const DWORD kSeaCullNone = 1;

C3DObject* AsSeaObject(I3DObject* o)
{
    return dynamic_cast<C3DObject*>(o);
}

BOOL IsShip(I3DObject* o)
{
    C3DObject* typed = AsSeaObject(o);
    return typed && typed->IsExactType(CMvShipModel::s_typeId);
}

float ClampSea(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace SeaRenderersFile

using namespace SeaRenderersFile;

//---------------------------------------------------------------------------
// Sea
//---------------------------------------------------------------------------

void CSeaRenderer::SetTranslucentLights()
{
    C3DDevice* device = m_pDevice;
    device->SetLight(0, scene->GetSeaLight(1));
    device->SetLight(1, scene->GetSeaLight(3));
    // The hemisphere light takes lights 2 and 3.
    device->SetLight(2, scene->GetHemisphereLight());
    if (scene->GetFlashIntensity() > 0.0f)
        device->SetLight(4, scene->GetSeaLight(4));
    else
        device->LightEnable(4, FALSE);
}

void CSeaRenderer::RenderOpaque(const std::vector<I3DObject*>& list)
{
    C3DDevice* device = m_pDevice;
    device->SetDefaultState();
    device->SetAlphaBlendEnable(FALSE);
    device->SetCullMode(kSeaCullNone);
    SetTranslucentLights();
    for (I3DObject* o : list)
        o->Render(device);
    device->SetLight(2, NULL);
    device->LightEnable(4, FALSE);
    device->LightEnable(1, FALSE);
    device->SetLight(0, scene->GetSeaLight(0));
    if (device->m_stencilBits == 0)
        return;
    // The insides of the hulls go into the stencil buffer; the water is then
    // drawn only where it stays 0.
    device->Clear(D3DCLEAR_STENCIL, 0, 1.0f, 0);
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetStencilEnable(TRUE);
    device->SetStencilFunc(D3DCMP_ALWAYS, 1);
    device->SetStencilMask(0xFFFFFFFF, 0xFFFFFFFF);
    device->SetStencilOp(D3DSTENCILOP_REPLACE, D3DSTENCILOP_REPLACE, D3DSTENCILOP_REPLACE);
    device->SetColorWriteEnable(FALSE);
    for (CModelObject* m : visibleModels)
    {
        if (m->IsExactType(CMvShipModel::s_typeId))
            static_cast<CMvShipModel*>(m)->RenderWaterMask(device);
    }
    device->SetColorWriteEnable(TRUE);
    device->SetZEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetStencilFunc(D3DCMP_EQUAL, 0);
    device->SetStencilOp(D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP);
}

void CSeaRenderer::Render()
{
    C3DDevice* device = m_pDevice;
    device->SetDefaultState();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetWorldMatrix(identity, 0);

    std::vector<I3DObject*> list;
    list.reserve(m_objects.size());
    for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        if (IsShip(it->second) && !static_cast<CMvShipModel*>(AsSeaObject(it->second))->IsShown())
            continue;
        list.push_back(it->second);
    }

    const D3DXCOLOR ambient = scene->GetHazeColor();
    if (scene->HasSkyController())
        DrawWeatherSky(ambient);
    if (scene->HasTerrain())
        scene->DrawTerrain(device, scene->GetSeaLight(0), scene->GetSeaLight(2));
    RenderOpaque(list);
    scene->SetSceneFogSimple(device, ambient);
    if (scene->HasOcean())
        scene->DrawOcean(device);
    device->SetStencilEnable(FALSE);
    IRendererWorld* world = GetRendererWorld();
    if (world->IsSeaBattle())
        world->RenderSeaBattleFieldObjects(device);
    DrawOverlay(1);
    device->SetAlphaBlendEnable(TRUE);
    device->SetCullMode(kSeaCullNone);
    SetTranslucentLights();
    for (std::vector<I3DObject*>::reverse_iterator it = list.rbegin(); it != list.rend(); ++it)
        (*it)->RenderTranslucent(device);
    device->SetLight(2, NULL);
    device->LightEnable(4, FALSE);
    device->LightEnable(1, FALSE);
    device->SetLight(0, scene->GetSeaLight(0));
    scene->SetSceneFog(device, ambient, -1.0f);
    // The storm shares the effects' depth-sorted batch.
    CSceneEffectSystem* effects = scene->GetEffectSystem();
    if (effects && effects->PrepareRender())
    {
        if (scene->HasStormParticles())
            scene->DrawStormParticles(device);
        effects->RenderQueued();
    }
    scene->SetSceneFogSimple(device, ambient);
    if (scene->HasWeatherParticles())
        scene->DrawWeatherParticles(device);
    DrawWeatherLensFlare(1.0f - scene->GetCloudCover(), FALSE);
    DrawOverlay(2);
    scene->DrawFlash(device);
    DrawOverlay(4);
    m_objects.clear();
}

//---------------------------------------------------------------------------
// Ports
//---------------------------------------------------------------------------

void CRealTimePortRenderer::DrawPortPasses(BOOL fogAfterOcean)
{
    C3DDevice* device = m_pDevice;
    const SSceneFog* fogMain = scene->GetFogMain();
    scene->SetSceneLights(device);
    device->SetCullMode(kSeaCullNone);
    ApplySceneFog(device, fogMain);
    device->SetFogEnable(TRUE);
    // Ships are drawn without fog, everything else in the world fog.
    for (ObjectMap::reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        if (IsShip(it->second))
            device->SetFogEnable(FALSE);
        else
            ApplySceneFog(device, fogMain);
        it->second->Render(device);
    }
    if (scene->HasOcean())
    {
        device->SetAlphaTestEnable(FALSE);
        ApplySceneFog(device, scene->GetFogSecond());
        device->SetFogEnable(TRUE);
        scene->DrawOcean(device);
        if (fogAfterOcean)
        {
            ApplySceneFog(device, fogMain);
            device->SetFogEnable(TRUE);
        }
    }
    DrawOverlay(1);
    scene->SetSceneLights(device);
    device->SetAlphaBlendEnable(TRUE);
    device->SetCullMode(kSeaCullNone);
    for (ObjectMap::iterator it = m_objects.begin(); it != m_objects.end(); ++it)
    {
        if (IsShip(it->second))
            device->SetFogEnable(FALSE);
        else
            ApplySceneFog(device, fogMain);
        it->second->RenderTranslucent(device);
    }
    DrawOverlay(2);
    ApplySceneFog(device, fogMain);
    device->SetAlphaTestEnable(FALSE);
    DrawEffects();
}

void CRealTimePortRenderer::Render()
{
    // Without its scene the renderer draws nothing and keeps its list.
    if (!scene)
        return;
    C3DDevice* device = m_pDevice;
    device->SetDefaultState();
    scene->UpdateFogColors();
    const D3DXCOLOR haze = scene->GetHazeColor();
    const BOOL hasSky = scene->HasSkyController();
    BeginWeatherFrame(device, haze, hasSky);
    scene->SetSceneFog(device, haze, -1.0f);
    float factor = 1.0f;
    if (hasSky)
    {
        SRendererSun sun;
        sun.visible = FALSE;
        factor = scene->GetSun(&sun) ? ClampSea(sun.brightness, 0.5f, 1.0f) : 0.5f;
    }
    for (ObjectMap::iterator it = m_objects.begin(); it != m_objects.end(); ++it)
        it->second->SetFade(factor);
    DrawPortPasses(TRUE);
    if (scene->HasWeatherParticles())
        scene->DrawWeatherParticles(device);
    DrawOverlay(4);
    device->SetFogEnable(FALSE);
    m_objects.clear();
}

void CPortRenderer::Render()
{
    C3DDevice* device = m_pDevice;
    device->SetDefaultState();
    if (scene->HasSceneSky())
        scene->DrawSceneSky(device);
    device->SetAlphaBlendEnable(FALSE);
    DrawPortPasses(FALSE);
    DrawOverlay(4);
    device->SetFogEnable(FALSE);
    m_objects.clear();
}
