#include "scenes/renderers/LandRenderers.h"

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/MvFixModel.h"
#include "terrain/ground/GroundObject.h"

namespace LandRenderersFile
{
const DWORD kCullNone = 1;

float ClampLand(float v, float lo, float hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

C3DObject* AsObject(I3DObject* o)
{
    return dynamic_cast<C3DObject*>(o);
}
}  // namespace LandRenderersFile

using namespace LandRenderersFile;

void CLandFamilyRenderer::GroupDrawList(Group* a, Group* b, BOOL drawCharacters, BOOL fixModelsLate) const
{
    a->reserve(m_objects.size());
    b->reserve(m_objects.size());
    for (ObjectMap::const_reverse_iterator it = m_objects.rbegin(); it != m_objects.rend(); ++it)
    {
        I3DObject* object = it->second;
        C3DObject* typed = AsObject(object);
        if (typed && typed->IsExactType(CMvCharacterModel::s_typeId))
        {
            CMvCharacterModel* model = static_cast<CMvCharacterModel*>(typed);
            if (model->IsVisible() && drawCharacters)
                b->push_back(object);
        }
        else if (typed && typed->IsExactType(CMvGroundObject::s_typeId))
        {
            if (static_cast<CMvGroundObject*>(typed)->IsSeeThrough())
                b->push_back(object);
            else
                a->push_back(object);
        }
        else if (typed && typed->IsExactType(CMvFixModel::s_typeId) && fixModelsLate)
            b->push_back(object);
        else
            a->push_back(object);
    }
}

void CLandFamilyRenderer::DrawOpaque(C3DDevice* device, const Group& a, const Group& b)
{
    for (I3DObject* o : a)
        o->Render(device);
    for (I3DObject* o : b)
        o->Render(device);
}

void CLandFamilyRenderer::DrawTranslucent(const Group& a, const Group& b, BOOL shadows)
{
    for (Group::const_reverse_iterator it = a.rbegin(); it != a.rend(); ++it)
        (*it)->RenderTranslucent(m_pDevice);
    if (shadows)
        scene->DrawShadows(m_pDevice);
    for (Group::const_reverse_iterator it = b.rbegin(); it != b.rend(); ++it)
        (*it)->RenderTranslucent(m_pDevice);
}

void CLandFamilyRenderer::FinishWeatherFrame(C3DDevice* device, const Group& a, const Group& b, BOOL overlays)
{
    if (overlays)
    {
        DrawOverlay(1);
        DrawOverlay(2);
    }
    scene->SetSceneLights(device);
    device->SetAlphaBlendEnable(TRUE);
    device->SetCullMode(kCullNone);
    DrawTranslucent(a, b, TRUE);
    scene->ClearSceneLights(device);
    if (overlays)
        DrawOverlay(3);
    device->SetAlphaTestEnable(FALSE);
    DrawEffects();
    if (scene->HasWeatherParticles())
        scene->DrawWeatherParticles(device);
    DrawWeatherLensFlare(1.0f - scene->GetCloudCover(), TRUE);
    device->SetFogEnable(FALSE);
    if (overlays)
        DrawOverlay(4);
    m_objects.clear();
}

void CLandRenderer::RenderLand(BOOL drawCharacters, BOOL fixModelsLate, BOOL overlays, BOOL ocean)
{
    C3DDevice* device = m_pDevice;
    Group a, b;
    GroupDrawList(&a, &b, drawCharacters, fixModelsLate);
    device->SetDefaultState();
    if (scene->HasSceneSky())
        scene->DrawSceneSky(device);
    device->SetAlphaBlendEnable(FALSE);
    ApplySceneFog(device, scene->GetFogMain());
    scene->SetSceneLights(device);
    device->SetCullMode(kCullNone);
    DrawOpaque(device, a, b);
    scene->ClearSceneLights(device);
    if (ocean && scene->HasOcean())
    {
        device->SetAlphaTestEnable(FALSE);
        ApplySceneFog(device, scene->GetFogSecond());
        device->SetFogEnable(TRUE);
        scene->DrawOcean(device);
        ApplySceneFog(device, scene->GetFogMain());
    }
    if (overlays)
    {
        DrawOverlay(1);
        DrawOverlay(2);
    }
    scene->SetSceneLights(device);
    device->SetAlphaBlendEnable(TRUE);
    device->SetCullMode(kCullNone);
    DrawTranslucent(a, b, drawCharacters);
    scene->ClearSceneLights(device);
    if (overlays)
        DrawOverlay(3);
    device->SetAlphaTestEnable(FALSE);
    DrawEffects();
    DrawSceneSkyLensFlare();
    device->SetFogEnable(FALSE);
    if (overlays)
        DrawOverlay(4);
    m_objects.clear();
}

void CLandRenderer::Render()
{
    RenderLand(TRUE, TRUE, TRUE, TRUE);
}

void CArenaRenderer::Render()
{
    // Read once: a change during the frame counts from the next one. The
    // fighters appear 20 seconds before the start, the overlays at it.
    const float countdown = GetRendererWorld()->GetArenaCountdown();
    RenderLand(countdown <= 20.0f, FALSE, !(countdown > 0.0f), FALSE);
}

void CNewTownRenderer::Render()
{
    RenderLand(scene->IsDrawingCharacters(), FALSE, TRUE, TRUE);
}

void CDeckRenderer::Render()
{
    C3DDevice* device = m_pDevice;
    const BOOL overlays = GetRendererWorld()->GetDeckCountdown() <= 0.0f;
    Group a, b;
    GroupDrawList(&a, &b, TRUE, FALSE);
    device->SetDefaultState();
    const D3DXCOLOR haze = scene->GetHazeColor();
    BeginWeatherFrame(device, haze, scene->HasSkyController());
    scene->SetSceneFog(device, haze, -1.0f);
    scene->SetSceneLights(device);
    device->SetCullMode(kCullNone);
    DrawOpaque(device, a, b);
    scene->ClearSceneLights(device);
    scene->SetSceneFogSimple(device, haze);
    if (scene->HasOcean())
        scene->DrawOcean(device);
    FinishWeatherFrame(device, a, b, overlays);
}

void CRealTimeLandRenderer::Render()
{
    C3DDevice* device = m_pDevice;
    IRendererWorld* world = GetRendererWorld();
    const BOOL overlays = world->GetDeckCountdown() <= 0.0f;
    if (scene)
        scene->UpdateFogColors();
    Group a, b;
    GroupDrawList(&a, &b, TRUE, FALSE);
    device->SetDefaultState();
    const D3DXCOLOR haze = scene->GetHazeColor();
    const BOOL hasSky = scene->HasSkyController();
    BeginWeatherFrame(device, haze, hasSky);
    scene->SetSceneLights(device);
    device->SetCullMode(kCullNone);

    float factor = 1.0f;
    if (hasSky)
    {
        SRendererSun sun;
        sun.visible = FALSE;
        const BOOL hasSun = scene->GetSun(&sun);
        const float brightness = hasSun ? sun.brightness : 0.0f;
        const D3DXCOLOR colour = hasSun ? sun.colour : D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        const D3DXVECTOR4 raw = hasSun ? sun.direction : D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f);
        const float strength = ClampLand(brightness * 0.25f, 0.1f, 0.25f);
        const float ambient = brightness * 0.3f + 0.2f;
        CParallelLight light;
        light.m_color = D3DXCOLOR(colour.r * strength, colour.g * strength, colour.b * strength, 1.0f);
        light.m_ambient = D3DXCOLOR(ambient, ambient, ambient, 1.0f);
        D3DXVECTOR3 direction(raw.x, raw.y, raw.z);
        D3DXVec3Normalize(&direction, &direction);
        light.m_direction = direction;
        scene->SetLightRecord(0, light);
        scene->SetSkyParameter(raw);
        factor = ClampLand(brightness, 0.5f, 1.0f);
    }
    for (I3DObject* o : a)
        o->SetFade(factor);
    for (I3DObject* o : b)
        o->SetFade(factor);

    ApplySceneFog(device, scene->GetFogMain());
    device->SetFogEnable(TRUE);
    DrawOpaque(device, a, b);
    scene->ClearSceneLights(device);
    if (scene->HasOcean() && !world->IsSpecialField() && world->GetFieldLevel(0) == 0.0f)
    {
        device->SetAlphaTestEnable(FALSE);
        ApplySceneFog(device, scene->GetFogSecond());
        device->SetFogEnable(TRUE);
        scene->DrawOcean(device);
        ApplySceneFog(device, scene->GetFogMain());
        device->SetFogEnable(TRUE);
    }
    FinishWeatherFrame(device, a, b, overlays);
}
