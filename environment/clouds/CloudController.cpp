#include "platform/pch.h"

#include "environment/clouds/CloudController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "environment/clouds/CloudMath.h"
#include "environment/clouds/CloudTextureFile.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyOptions.h"
#include "world/GameCore.h"

namespace
{
float g_cellSize = kLargeCloudCellSize;

const float kCloudFadeRate = 0.2f;
const float kCloudCellAlphaRate = 0.03f;
const float kCloudWindBlendRate = 0.04f;

int WrapCloudSlot(int v)
{
    return ((v % 3) + 3) % 3;
}

int TruncToCloudCell(float v)
{
    if (!std::isfinite(v)) return 0;
    const double hundredths = std::trunc(static_cast<double>(v) * 0.01);
    return static_cast<int>(std::trunc(hundredths / 25600.0));
}

// (1 - t) a + t b of the direction, normalised, and of the strength, truncated.
SCloudWind BlendCloudWind(const SCloudWind& a, const SCloudWind& b, float t)
{
    SCloudWind out;
    out.z = (1.0f - t) * a.z + t * b.z;
    out.x = (1.0f - t) * a.x + t * b.x;
    const float l = sqrtf(out.z * out.z + out.x * out.x);
    if (l > 0.0f) {
        out.z /= l;
        out.x /= l;
    }
    const float s = (1.0f - t) * a.strength + t * b.strength;
    out.strength = static_cast<BYTE>(std::min(std::max(static_cast<int>(s), 0), 255));
    return out;
}
}  // namespace

float GetCloudCellSize()
{
    return g_cellSize;
}

void PositionToCell(int cell[2], const D3DXVECTOR4& position)
{
    cell[0] = TruncToCloudCell(position.x);
    cell[1] = TruncToCloudCell(position.z);
}

SCloudWorld::SCloudWorld()
    : cloudTypes(0), kind18(FALSE), kind18Weather(0), kind18WindStrength(0), field8A40000(FALSE), windZ(0.0f),
      windX(0.0f), windStrength(0), weatherOverride(FALSE), overrideStrength(1), hasPlayer(FALSE),
      player(0.0f, 0.0f, 0.0f, 1.0f), hasPreset(FALSE), presetCloudAmount(0.0f), presetFogStart(0.0f),
      presetFogEnd(0.0f)
{
}

int SCloudWorld::TypeAt(int k) const
{
    if (kind18) return static_cast<int>(kind18Weather);
    if (field8A40000) return 0;
    return static_cast<int>((cloudTypes >> (3 * k)) & 7);
}

void GetCloudWorld(SCloudWorld* out)
{
    *out = SCloudWorld();
    out->weatherOverride = CSkyController::IsWeatherOverridden();
    out->overrideStrength = CSkyController::GetWeatherOverrideByte();
    SSkyScenePreset preset;
    if (GetSkyScene().GetEnvironmentPreset(preset)) {
        out->hasPreset = TRUE;
        out->presetCloudAmount = preset.cloudAmount;
        out->presetFogStart = preset.fogStart;
        out->presetFogEnd = preset.fogEnd;
    }
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    out->hasPlayer = TRUE;
    core->GetPlayer().GetPosition(out->player.x, out->player.y, out->player.z, out->player.w);
    out->cloudTypes = core->GetCellWeatherWord();
    out->kind18 = core->IsFieldKind18();
    out->kind18Weather = core->GetKind18Weather();
    out->kind18WindStrength = core->GetKind18WindStrength();
    out->field8A40000 = core->GetMap().IsField8A40000();
    const float* wind = core->GetWindDirection();
    out->windX = wind[0];
    out->windZ = wind[2];
    out->windStrength = core->GetWindStrength();
}

// --- cells ----------------------------------------------------------------------

CCloudCell::CCloudCell() : centre(FALSE), alpha(0.0f), type(-1)
{
    cell[0] = cell[1] = -50;
}

BOOL CCloudCell::Create(CCloudPiecesRenderer* renderer, float S, float farDistance)
{
    SCloudDisc disc;
    disc.fadeStart = 0.5f * S;
    disc.fadeEnd = 0.5f * sqrtf(2.0f) * S;
    disc.radius = farDistance;
    disc.centre[0] = disc.centre[1] = 0.0f;
    if (!pieces.Create(kCloudPiecesPerCell, 0.5f, disc, renderer, FALSE)) return FALSE;
    const SCloudPlaneParameters p = {kPlaneFixed, -0.75f * S, -0.75f * S, 1.5f * S, 12, 5.0f};
    plane.Create(p);
    alpha = 0.0f;
    centre = FALSE;
    cell[0] = cell[1] = -50;
    type = -1;
    return TRUE;
}

void CCloudCell::ApplyType(BOOL immediate, const SCloudWorld& world)
{
    float fraction = 0.0f;
    switch (type) {
    case 0:
        plane.Hide(immediate);
        fraction = static_cast<float>(rand()) * 0.5f / 32767.0f;
        break;
    case 1:
        plane.Show(immediate);
        fraction = static_cast<float>(rand()) * 0.2f / 32767.0f;
        break;
    case 2:
    case 3:
        plane.Show(immediate);
        fraction = 0.2f;
        if (static_cast<float>(rand()) * 0.5f / 32767.0f >= 0.2f)
            fraction = static_cast<float>(rand()) * 0.5f / 32767.0f;
        break;
    case 4:
    case 5:
        plane.Show(immediate);
        fraction = 1.0f;
        break;
    default:  // 6, 7: the plane stays as it is
        break;
    }
    if (!centre) fraction *= 0.5f;
    if (world.hasPreset) fraction = world.presetCloudAmount;
    const int count = pieces.GetCount();
    const float wanted = static_cast<float>(count) * fraction;
    pieces.SetTarget(wanted >= static_cast<float>(count) ? count : std::max(static_cast<int>(wanted), 0));
}

void CCloudCell::Place(const float ground[2], int cx, int cz, int type_, BOOL centre_, float S,
                       const SCloudWorld& world)
{
    const int count = pieces.GetCount();
    if (cx == cell[0] && cz == cell[1]) {
        if (centre && !centre_) pieces.SetTarget(std::min(pieces.GetTarget() / 2, count));
        if (!centre && centre_) pieces.SetTarget(std::min(2 * pieces.GetTarget(), count));
        centre = centre_;
        return;
    }
    centre = centre_;
    cell[0] = cx;
    cell[1] = cz;
    const float zc = static_cast<float>(cz) * S, xc = static_cast<float>(cx) * S;
    plane.SetOrigin(zc - 0.25f * S, xc - 0.25f * S);
    type = type_;
    ApplyType(TRUE, world);
    SCloudDisc disc = pieces.GetDisc();
    disc.centre[0] = zc + 0.5f * S;
    disc.centre[1] = xc + 0.5f * S;
    if (centre) {
        pieces.Regenerate(&disc, NULL);
        alpha = 1.0f;
    } else {
        const float anchor[2] = {ground[0] - disc.centre[0], ground[1] - disc.centre[1]};
        pieces.Regenerate(&disc, anchor);
        alpha = 0.1f;
    }
}

void CCloudCell::Update(float dt, const CCamera* camera, int type_, const SCloudWind& wind, BOOL thin, float S,
                        const SCloudWorld& world)
{
    if (type_ != type) {
        type = type_;
        ApplyType(FALSE, world);
    }
    if (centre)
        alpha = std::min(alpha + kCloudCellAlphaRate * dt, 1.0f);
    else if (alpha > 0.1f)
        alpha = std::max(alpha - kCloudCellAlphaRate * dt, 0.1f);
    if (camera == NULL) return;
    const float q = S / kLargeCloudCellSize;
    const float planeStep = static_cast<float>(wind.strength) / 255.0f * dt * 0.2f * q;
    const float scroll[2] = {wind.z * planeStep, wind.x * planeStep};
    plane.Update(camera, scroll, dt, thin, 0.0f);
    const float pieceStep = (static_cast<float>(wind.strength) * 0.03125f * 60000.0f * q + 100.0f) * dt * alpha;
    const float drift[2] = {wind.z * pieceStep, wind.x * pieceStep};
    float anchor[2];
    if (centre) {
        anchor[0] = -wind.z;
        anchor[1] = -wind.x;
    } else {
        anchor[0] = camera->GetEye().z - pieces.GetDisc().centre[0];
        anchor[1] = camera->GetEye().x - pieces.GetDisc().centre[1];
    }
    pieces.Update(dt, camera, drift, anchor);
}

// --- controller -----------------------------------------------------------------

CCloudController::CCloudController()
    : m_overcast(0.0f), m_ready(FALSE), m_windBlend(0.0f), m_clear(1.0f), m_brightness(1.0f), m_viewCover(0.0f),
      m_lightCover(0.0f), m_mode(0), m_hasPresetFog(FALSE)
{
    m_cell[0] = m_cell[1] = 0;
    memset(m_slots, 0, sizeof(m_slots));
    m_wind.z = m_wind.x = 0.0f;
    m_wind.strength = 0;
    m_previousWind = m_windUsed = m_wind;
    m_presetFog[0] = m_presetFog[1] = 0.0f;
    SetCloudShadeFactor(0.1f);
}

CCloudController::~CCloudController()
{
    Destroy();
}

void CCloudController::Destroy()
{
    m_ready = FALSE;
    m_piecesRenderer.ReleaseAll();
    m_piecesRenderer.Remove();
    m_planeRenderer.Release();
    m_planeRenderer.Remove();
}

BOOL CCloudController::Create(C3DDevice* device, int mode)
{
    m_ready = FALSE;
    Destroy();
    m_mode = mode;
    const float S = mode != 0 ? kSmallCloudCellSize : kLargeCloudCellSize;
    g_cellSize = S;
    m_settings.lit = GetSkyOptions().cloudLit ? 1 : 0;
    if (device == NULL) return FALSE;
    device->AddDeviceObject(&m_piecesRenderer);
    device->AddDeviceObject(&m_planeRenderer);
    const float farDistance = device->GetCamera() != NULL ? device->GetCamera()->GetFar() : 0.0f;
    CCloudPiecesOperator* operators[kCloudCellCount];
    CCloudPlane* planes[kCloudCellCount];
    for (int k = 0; k < kCloudCellCount; ++k) {
        m_slots[k] = static_cast<BYTE>(k);
        if (!m_cells[k].Create(&m_piecesRenderer, S, farDistance)) return FALSE;
        operators[k] = &m_cells[k].pieces;
        planes[k] = &m_cells[k].plane;
    }
    IResourceCreator* creator = GetCloudTextureCreator(device);
    CString path;
    if (!GetDataFileName(kCloudPiecesFile, path) ||
        !m_piecesRenderer.Create(device, creator, operators, kCloudCellCount, &m_settings, path, 0, TRUE))
        return FALSE;
    if (!GetDataFileName(kCloudPlaneFile, path)) return FALSE;
    return m_planeRenderer.Create(device, creator, &m_settings, path, planes, kCloudCellCount);
}

void CCloudController::Start(const CSeaGridLocator* locator)
{
    if (locator == NULL) return;
    SCloudWorld world;
    GetCloudWorld(&world);
    Start(world);
}

void CCloudController::Start(const SCloudWorld& world)
{
    m_wind.z = world.windZ;
    m_wind.x = world.windX;
    m_wind.strength = world.windStrength;
    m_previousWind = m_windUsed = m_wind;
    m_windBlend = 1.0f;
    PositionToCell(m_cell, world.player);
    const float ground[2] = {world.player.z, world.player.x};
    for (int k = 0; k < kCloudCellCount; ++k) {
        m_cells[k].Place(ground, m_cell[0] + k % 3 - 1, m_cell[1] + k / 3 - 1, world.TypeAt(k), k == 4, g_cellSize,
                         world);
        m_slots[k] = static_cast<BYTE>(k);
    }
    m_ready = TRUE;
    const int t = world.TypeAt(4);
    const BOOL clear = t == 0 || t == 1;
    m_overcast = clear ? 0.0f : 1.0f;
    m_clear = clear ? 1.0f : 0.0f;
    m_brightness = t == 4 || t == 5 ? 0.0f : 1.0f;
    m_viewCover = m_lightCover = 0.0f;
}

void CCloudController::Recentre(const int cell[2], const SCloudWorld& world)
{
    const int dx = cell[0] - m_cell[0], dz = cell[1] - m_cell[1];
    m_cell[0] = cell[0];
    m_cell[1] = cell[1];
    if (abs(dx) > 1 || abs(dz) > 1) {
        for (int k = 0; k < kCloudCellCount; ++k) m_slots[k] = static_cast<BYTE>(k);
    } else {
        for (int k = 0; k < kCloudCellCount; ++k) {
            const int e = m_slots[k];
            m_slots[k] = static_cast<BYTE>(3 * WrapCloudSlot(e / 3 + dz) + WrapCloudSlot(e % 3 + dx));
        }
    }
    if (!world.hasPlayer) return;
    const float ground[2] = {world.player.z, world.player.x};
    for (int k = 0; k < kCloudCellCount; ++k)
        m_cells[m_slots[k]].Place(ground, m_cell[0] + k % 3 - 1, m_cell[1] + k / 3 - 1, world.TypeAt(k), k == 4,
                                  g_cellSize, world);
}

void CCloudController::Update(const CSeaGridLocator* locator, const CCamera* camera, float dt, float weather,
                              const D3DXVECTOR4& lightDirection)
{
    (void)locator;
    SCloudWorld world;
    GetCloudWorld(&world);
    Update(world, camera, dt, weather, lightDirection);
}

void CCloudController::Update(const SCloudWorld& world, const CCamera* camera, float dt, float weather,
                              const D3DXVECTOR4& lightDirection)
{
    if (!m_ready) return;
    m_hasPresetFog = world.hasPreset;
    m_presetFog[0] = world.presetFogStart;
    m_presetFog[1] = world.presetFogEnd;
    int cell[2];
    PositionToCell(cell, world.player);
    if (cell[0] != m_cell[0] || cell[1] != m_cell[1]) Recentre(cell, world);

    SCloudWind target;
    target.z = world.windZ;
    target.x = world.windX;
    target.strength = world.kind18 ? world.kind18WindStrength : world.windStrength;
    if (world.weatherOverride) target.strength = world.overrideStrength;
    if (target.z != m_wind.z || target.x != m_wind.x || target.strength != m_wind.strength) {
        m_previousWind = m_windBlend == 1.0f ? m_wind : BlendCloudWind(m_previousWind, m_wind, m_windBlend);
        m_wind = target;
        m_windBlend = 0.0f;
    }
    if (m_windBlend < 1.0f) {
        m_windBlend += kCloudWindBlendRate * dt;
        m_windUsed = BlendCloudWind(m_previousWind, m_wind, m_windBlend);
    } else {
        m_windUsed = m_wind;
    }

    if (camera != NULL)
        for (int k = 0; k < kCloudCellCount; ++k)
            m_cells[m_slots[k]].Update(dt, camera, world.TypeAt(k), m_windUsed, weather < 0.2f, g_cellSize, world);

    const float step = kCloudFadeRate * dt;
    const int t = world.TypeAt(4);
    if (t == 0 || t == 1) {
        m_overcast = CloudClamp01(m_overcast - step);
        m_clear = CloudClamp01(m_clear + step);
    } else {
        m_clear = CloudClamp01(m_clear - step);
        if (weather > 0.5f) m_overcast = CloudClamp01(m_overcast + step);
    }
    m_brightness = CloudClamp01(t == 4 || t == 5 ? m_brightness - step : m_brightness + step);

    if (camera == NULL) return;
    const float F = camera->GetFar();
    const D3DXVECTOR3 eye(camera->GetEye().x, camera->GetEye().y, camera->GetEye().z);
    D3DXVECTOR3 view(camera->GetTarget().x - eye.x, 0.0f, camera->GetTarget().z - eye.z);
    if (D3DXVec3LengthSq(&view) > 0.0f) D3DXVec3Normalize(&view, &view);
    m_viewCover = GetCloudCover(eye, view * F);
    const D3DXVECTOR4& D = lightDirection;
    if (D.x != 0.0f || D.y != 0.0f || D.z != 0.0f) {
        const D3DXVECTOR3 light(-D.x * F, std::max(-D.y, 0.0f) * F, -D.z * F);
        m_lightCover = GetCloudCover(eye, light);
    }
}

float CCloudController::GetCloudCover(const D3DXVECTOR3& origin, const D3DXVECTOR3& vector) const
{
    const D3DXVECTOR3 end = origin + vector;
    float cover = 0.0f;
    for (int k = 0; k < kCloudCellCount; ++k) {
        SCloudPlaneHit hit;
        if (m_cells[m_slots[k]].plane.IntersectSegment(origin, end, &hit))
            cover = (1.0f - hit.alpha) * cover + hit.alpha;
    }
    return cover;
}

BOOL CCloudController::IsRaining() const
{
    return m_cells[m_slots[4]].plane.GetState() == kPlaneShown;
}

void CCloudController::ShadeColor(D3DXCOLOR& out, const D3DXCOLOR& colour) const
{
    const float m = std::min(std::min(colour.r, colour.g), colour.b);
    const D3DXCOLOR grey(m, m, m, 1.0f);
    out = grey * (1.0f - m_clear) + colour * m_clear;
    out *= 0.3f * m_brightness + 0.7f;
}

void CCloudController::SetSkyColours(const SCloudSkyLighting& lighting)
{
    D3DXVECTOR3 d(lighting.lightDirection.x, lighting.lightDirection.y, lighting.lightDirection.z);
    if (D3DXVec3LengthSq(&d) > 0.0f) D3DXVec3Normalize(&d, &d);
    m_settings.lightDirection = D3DXVECTOR4(d.x, d.y, d.z, 0.0f);
    m_settings.lightColor = lighting.lightColor;
    ShadeColor(m_settings.baseColor, lighting.skyColor);
    m_settings.g = 0.0f;
    m_settings.dot3 = 1.0f - m_lightCover;
    m_settings.shade = 1.0f;
}

void CCloudController::SetSunLight(const CLight& light)
{
    SCloudSkyLighting lighting;
    lighting.unused = 0;
    lighting.lightColor = light.m_color;
    lighting.skyColor = light.m_ambient;
    lighting.lightDirection = D3DXVECTOR4(light.m_direction.x, light.m_direction.y, light.m_direction.z, 0.0f);
    SetSkyColours(lighting);
}

void CCloudController::Fill(CDX3DDevice* device)
{
    if (!m_ready) return;
    m_piecesRenderer.Fill(device, 0.0f);
    m_planeRenderer.Fill(device);
}

void CCloudController::Render(CDX3DDevice* device, const D3DXCOLOR& fogColour)
{
    if (!m_ready || device == NULL) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetWorldMatrix(identity, 0);
    device->SetCullMode(D3DCULL_NONE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    const float c = std::max(m_overcast, m_viewCover);
    const float F = device->GetCamera() != NULL ? device->GetCamera()->GetFar() : 0.0f;
    float start = (1.0f - 0.7f * c) * F * 0.99f;
    float end = (1.0f - 0.3f * c * c) * F;
    if (m_hasPresetFog) {
        start = m_presetFog[0];
        end = m_presetFog[1];
    }
    device->SetFog(D3DFOG_LINEAR, start, end, PackColor(fogColour.r, fogColour.g, fogColour.b, fogColour.a));
    device->SetFogEnable(TRUE);
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetLightingEnable(FALSE);
    m_planeRenderer.Render(device);
    m_piecesRenderer.Render(device);
    device->SetLightingEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetZEnable(TRUE);
}

void CCloudController::RenderMask(CDX3DDevice* device, float alphaRef)
{
    if (!m_ready) return;
    m_piecesRenderer.RenderMask(device, alphaRef);
    m_planeRenderer.RenderMask(device, std::max(alphaRef, 0.6f));
}
