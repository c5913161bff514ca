// The flat ocean's draw and the choice of its surface passes. The grid of
// view rays never changes: each frame the draw fits it to the band of the
// screen where the water lies between the near plane and the far distance,
// and hands the vertex shaders the ray matrix, the camera, the water plane
// and the colours in constant registers.
#include "platform/pch.h"

#include <algorithm>
#include <cmath>

#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "environment/ocean/flat/SurfaceTechniques.h"

namespace
{
const float kLevelCosine = 0.000001f;

void SetVertexConstant(IDirect3DDevice9* d3d, UINT reg, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    d3d->SetVertexShaderConstantF(reg, v, 1);
}

void SetVertexConstant(IDirect3DDevice9* d3d, UINT reg, const D3DXVECTOR4& v)
{
    d3d->SetVertexShaderConstantF(reg, &v.x, 1);
}

// Four matrix rows from reg on, transposed so that a dp4 with each gives one
// output component.
void SetTransposedMatrix(IDirect3DDevice9* d3d, UINT reg, const D3DXMATRIX& m)
{
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &m);
    d3d->SetVertexShaderConstantF(reg, &t._11, 4);
}

D3DXVECTOR4 Modulate(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return D3DXVECTOR4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
}

// The light that falls on a level surface: diffuse x max(0, -direction y)
// + ambient, each component held to 0..1.
D3DXVECTOR4 LevelSurfaceLight(const CLight& light)
{
    const float falloff = light.m_direction.y < 0.0f ? -light.m_direction.y : 0.0f;
    return D3DXVECTOR4(OceanSaturate(light.m_color.r * falloff + light.m_ambient.r),
                       OceanSaturate(light.m_color.g * falloff + light.m_ambient.g),
                       OceanSaturate(light.m_color.b * falloff + light.m_ambient.b),
                       OceanSaturate(light.m_color.a * falloff + light.m_ambient.a));
}

// The light a scene without a sun of its own gives: straight down, white.
const CParallelLight& DefaultSun()
{
    static CParallelLight light = [] {
        CParallelLight l;
        l.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        l.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
        l.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
        return l;
    }();
    return light;
}
}  // namespace

BOOL CDXFlatOcean::CreateShaders(CDX3DDevice* device)
{
    m_technique = TECHNIQUE_NONE;
    IOceanEnvironment* environment = m_pEnvironment;
    if (environment == NULL || !CDXOcean::CreateShaders(device))
        return FALSE;
    const BOOL pixelShader11 = environment->SupportsPixelShader(device, 1, 1);
    m_bPixelShader20 = environment->SupportsPixelShader(device, 2, 0);

    // The baseline every pass is recorded against.
    device->SetDefaultState();
    device->SetTexture(0, NULL);
    device->SetFVF(kFlatOceanVertexFVF);
    device->SetStreamSource(0, m_pVertexBuffer, sizeof(SFlatOceanVertex));
    if (device->GetD3DDevice() != NULL)
        device->GetD3DDevice()->SetIndices(m_pIndexBuffer);

    COceanSurfaceTechniques techniques(this, &m_passes, FALSE);
    const EOceanTechniqueKind kind = techniques.ChooseTechnique(device, pixelShader11, m_bPixelShader20);
    if (kind == OCEAN_TECHNIQUE_FAILED)
    {
        // A partly recorded technique is never drawn.
        ClearOceanPasses(&m_passes);
        return FALSE;
    }
    m_technique = kind == OCEAN_TECHNIQUE_PIXEL_SHADER_20 ? TECHNIQUE_PIXEL_SHADER : TECHNIQUE_FIXED_FUNCTION;
    return TRUE;
}

void CDXFlatOcean::Render(CDX3DDevice* device)
{
    CCamera* current = device->GetCamera();
    IOceanEnvironment* environment = m_pEnvironment;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (current == NULL || environment == NULL || d3d == NULL)
        return;

    // The camera moved into the first repeat period, so that the shaders'
    // float positions stay small; fmod keeps the sign.
    CCamera camera(*current);
    const D3DXVECTOR4 eye = camera.GetEye();
    const float period = m_repeatPeriod;
    const float eyeX = period > 0.0f ? fmodf(eye.x, period) : eye.x;
    const float eyeZ = period > 0.0f ? fmodf(eye.z, period) : eye.z;
    const float shiftX = eyeX - eye.x;
    const float shiftZ = eyeZ - eye.z;
    const D3DXVECTOR4 shift(shiftX, 0.0f, shiftZ, 0.0f);
    camera.Translate(&shift);

    // The camera's right, up and backward axes in world space.
    const D3DXMATRIX& view = camera.GetViewMatrix();
    const D3DXVECTOR3 axes[3] = {
        D3DXVECTOR3(view._11, view._21, view._31),
        D3DXVECTOR3(view._12, view._22, view._32),
        D3DXVECTOR3(view._13, view._23, view._33),
    };
    const float s = axes[2].y;
    const float c = sqrtf(std::max(0.0f, 1.0f - s * s));

    // The view window at unit distance, a pixel wider on every side.
    D3DVIEWPORT9 viewport;
    if (FAILED(d3d->GetViewport(&viewport)))
        return;
    const float backWidth = (float)device->GetBackBufferWidth();
    const float backHeight = (float)device->GetBackBufferHeight();
    if (viewport.Height == 0 || backWidth <= 0.0f || backHeight <= 0.0f)
        return;
    const float h = camera.GetViewScale();
    const float w = ((float)viewport.Width / (float)viewport.Height) * camera.GetAspect() * h *
                    (backWidth + 2.0f) / backWidth;
    float top = h / 2.0f + h / backHeight;
    float bottom = -h / 2.0f - h / backHeight;

    // The band of window heights whose rays meet the water between the near
    // plane and the far distance: y = (level + d s - eye y) / (d c).
    const float eyeY = eye.y;
    const float level = m_waterLevel;
    if (c > kLevelCosine)
    {
        const float nearZ = camera.GetNear();
        const float farZ = std::max(camera.GetFar(), m_minFarDistance);
        const float t1 = (level + farZ * s - eyeY) / (farZ * c);
        const float t2 = (level + nearZ * s - eyeY) / (nearZ * c);
        const float lo = std::min(t1, t2);
        const float hi = std::max(t1, t2);
        if (bottom > hi || lo > top)
            return;
        top = std::min(top, hi);
        bottom = std::max(bottom, lo);
    }
    else if (s < 0.0f)
        return;  // straight up: no water in view

    const BOOL software = (device->GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0;
    const BOOL belowVS11 = device->GetCaps().VertexShaderVersion < D3DVS_VERSION(1, 1);
    if (belowVS11)
        device->SetSoftwareVertexProcessing(TRUE);

    D3DXMATRIX viewProjection;
    device->BuildViewProjection(&viewProjection, &camera);
    SetTransposedMatrix(d3d, 4, viewProjection);

    // Where the sun light goes: pixel-shader constants for the pixel-shader
    // technique, the texture factor for the fixed-function stages.
    D3DXVECTOR4 sunColor;
    environment->GetSunColor(&sunColor);
    if (m_technique == TECHNIQUE_PIXEL_SHADER)
    {
        const D3DCOLOR fog = device->GetCache().fogColor;
        const float fogColor[4] = {((fog >> 16) & 0xFF) / 255.0f, ((fog >> 8) & 0xFF) / 255.0f, (fog & 0xFF) / 255.0f,
                                   ((fog >> 24) & 0xFF) / 255.0f};
        d3d->SetPixelShaderConstantF(10, fogColor, 1);
        D3DXMATRIX t;
        D3DXMatrixTranspose(&t, &viewProjection);
        t._12 = 0.0f;
        t._22 = 0.0f;
        d3d->SetPixelShaderConstantF(4, &t._11, 2);
        if (!IsReflectionActive())
            d3d->SetPixelShaderConstantF(9, &sunColor.x, 1);
    }
    else if (!IsReflectionActive())
        device->SetTextureFactor(PackColor(sunColor.x, sunColor.y, sunColor.z, sunColor.w));

    const CParallelLight* sunLight = environment->GetSunLight();
    const CLight& light = sunLight != NULL ? *sunLight : DefaultSun();
    const D3DXVECTOR4 lit = LevelSurfaceLight(light);
    if (environment->IsSunEnabled())
    {
        SetVertexConstant(d3d, 15, light.m_color.r, light.m_color.g, light.m_color.b, environment->GetWaveSpeed());
        SetVertexConstant(d3d, 16, -light.m_direction.x, -light.m_direction.y, -light.m_direction.z,
                          environment->GetReflectionStrength());
    }
    SetVertexConstant(d3d, 19, eyeX, eyeY, eyeZ, 1.0f);
    SetVertexConstant(d3d, 20, 0.0f, 1.0f, 0.0f, level - eyeY);
    D3DXVECTOR4 water, dark;
    environment->GetWaterColor(&water);
    environment->GetDeepWaterColor(&dark);
    SetVertexConstant(d3d, 28, Modulate(lit, water));
    SetVertexConstant(d3d, 29, Modulate(lit, dark));
    COceanSurfaceTechniques techniques(this, &m_passes, FALSE);
    if (techniques.GetShoalKind() == 1)
    {
        const SOceanShoalRecord* shoal = static_cast<const SOceanShoalRecord*>(environment->GetRefractionTarget());
        if (shoal != NULL)
            SetVertexConstant(d3d, 18, shoal->x + shiftX, -shoal->height - eyeY, shoal->z + shiftZ,
                              1.0f / shoal->size);
    }
    SetCommonConstants(device);

    // The ray matrix: window point (x, y, -1) of the band to a world
    // direction, through the camera's axes.
    const D3DXMATRIX band(w / 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, (top - bottom) / 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                          0.0f, (top + bottom) / 2.0f, 0.0f, 1.0f);
    D3DXMATRIX rays;
    for (int row = 0; row < 4; ++row)
    {
        const D3DXVECTOR3 world = axes[0] * band(row, 0) + axes[1] * band(row, 1) + axes[2] * band(row, 2);
        rays(row, 0) = world.x;
        rays(row, 1) = world.y;
        rays(row, 2) = world.z;
        rays(row, 3) = band(row, 3);
    }
    SetTransposedMatrix(d3d, 0, rays);

    device->SetFVF(kFlatOceanVertexFVF);
    device->SetStreamSource(0, m_pVertexBuffer, sizeof(SFlatOceanVertex));
    d3d->SetIndices(m_pIndexBuffer);
    device->SetDefaultTextureState();
    device->SetTexture(0, NULL);

    const UINT images = m_pOceanTexture != NULL ? m_pOceanTexture->GetImageCount() : 0;
    const double frames = floor((double)m_clock * (double)environment->GetWaveHeightScale());
    const UINT image = images != 0 && frames >= 0.0 ? (UINT)fmod(frames, (double)images) : 0;
    for (SOceanPass& pass : m_passes)
    {
        if (pass.applyBlock == NULL || pass.restoreBlock == NULL)
            continue;
        pass.restoreBlock->Capture();
        pass.applyBlock->Apply();
        device->NotifyShaderGenerator();
        // An ocean texture without images leaves the stage empty.
        if (pass.textureStage >= 0 && images != 0)
            m_pOceanTexture->SetToDevice(device, image, (UINT)pass.textureStage, 0);
        // Drawn directly: the engine's shader generator would put its own
        // shader and constants in place of the pass's.
        d3d->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, GetVertexCount(), 0, GetTriangleCount());
        if (pass.textureStage >= 0)
            device->SetTexture((UINT)pass.textureStage, NULL);
        pass.restoreBlock->Apply();
        device->NotifyShaderGenerator();
    }

    if (belowVS11)
        device->SetSoftwareVertexProcessing(software);
}
