#include "platform/pch.h"

#include <algorithm>
#include <cmath>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "environment/ocean/Ocean.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/RampTextures.h"
#include "environment/ocean/WaterSurface.h"

namespace
{
const D3DFORMAT kDepthFormats[] = {D3DFMT_D32, D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D15S1};

template <class T>
void ReleaseInterface(T** p)
{
    if (*p != NULL)
    {
        (*p)->Release();
        *p = NULL;
    }
}

void ReleaseResource(C3DResource** p)
{
    if (*p != NULL)
    {
        C3DResource::Release(*p);
        *p = NULL;
    }
}

// How a pass treats the depth-stencil surface while it draws into a map.
enum EMapDepth
{
    MAP_DEPTH_OWN,       // the ocean's own surface when it has one, else the device's
    MAP_DEPTH_TOGETHER,  // set with the target in one call
    MAP_DEPTH_NONE,      // no depth surface at all
};

// Switches render target 0 (and the depth surface) to a map for one pass
// and puts back the target, the depth surface and the viewport afterwards.
class CMapTarget
{
public:
    CMapTarget(CDX3DDevice* device, IDirect3DTexture9* texture, IDirect3DSurface9* ownDepth, EMapDepth depth)
        : m_pDevice(device), m_pSurface(NULL), m_pPreviousTarget(NULL), m_pPreviousDepth(NULL), m_bSet(FALSE)
    {
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        if (d3d == NULL || texture == NULL || FAILED(texture->GetSurfaceLevel(0, &m_pSurface)))
            return;
        m_pPreviousTarget = device->GetRenderTarget(0);
        m_pPreviousDepth = device->GetDepthStencilSurface();
        switch (depth)
        {
        case MAP_DEPTH_OWN:
            m_bSet = device->SetRenderTarget(m_pSurface);
            if (ownDepth != NULL)
                d3d->SetDepthStencilSurface(ownDepth);
            break;
        case MAP_DEPTH_TOGETHER:
            m_bSet = device->SetRenderTargets(m_pSurface, ownDepth != NULL ? ownDepth : m_pPreviousDepth);
            break;
        case MAP_DEPTH_NONE:
            m_bSet = device->SetRenderTargets(m_pSurface, NULL);
            break;
        }
    }

    ~CMapTarget()
    {
        if (m_pPreviousTarget != NULL)
        {
            m_pDevice->SetRenderTargets(m_pPreviousTarget, m_pPreviousDepth);
            // Setting a target resets the device's viewport; the cache's is the one to keep.
            const D3DVIEWPORT9& viewport = m_pDevice->GetViewport();
            if (viewport.Width != 0 && viewport.Height != 0)
                m_pDevice->SetViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
        }
        ReleaseInterface(&m_pPreviousDepth);
        ReleaseInterface(&m_pPreviousTarget);
        ReleaseInterface(&m_pSurface);
    }

    BOOL IsSet() const { return m_bSet; }

private:
    CDX3DDevice* m_pDevice;
    IDirect3DSurface9* m_pSurface;
    IDirect3DSurface9* m_pPreviousTarget;
    IDirect3DSurface9* m_pPreviousDepth;
    BOOL m_bSet;
};

void ClearMap(CDX3DDevice* device, DWORD flags, D3DCOLOR colour)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d != NULL)
        d3d->Clear(0, NULL, flags, colour, 1.0f, 0);
}

// The extra stage that reads a ramp at the camera-space position.
void PrepareRampStage(CDX3DDevice* device, C3DResource* ramp, D3DTEXTUREOP colorOp, DWORD colorArg1,
                      DWORD colorArg2, D3DTEXTUREOP alphaOp, DWORD alphaArg1, DWORD alphaArg2)
{
    device->SetExtraStageCount(1);
    CDXTextureLayer& stage = device->GetExtraStage();
    stage.SetTexture(ramp != NULL ? static_cast<CDXTexture*>(ramp->CastTo(CDXTexture::s_typeId)) : NULL, 0);
    stage.SetTexCoordIndex(D3DTSS_TCI_CAMERASPACEPOSITION | 0xFFFE);
    stage.SetAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
    stage.SetFilter(D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    stage.SetColorOp(colorOp, colorArg1, colorArg2);
    stage.SetAlphaOp(alphaOp, alphaArg1, alphaArg2);
}

void RemoveRampStage(CDX3DDevice* device)
{
    device->GetExtraStage().SetTexture(NULL, 0);
    device->SetExtraStageCount(0);
    device->SetLayerBaseStage(1);
}

D3DCOLOR PackVector(const D3DXVECTOR4& c)
{
    return PackColor(c.x, c.y, c.z, c.w);
}
}  // namespace

IDirect3DSurface9* CreateDepthSurface(CDX3DDevice* device, UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multisample, DWORD quality, BOOL discard)
{
    IDirect3D9* d3d = device->GetD3D();
    IDirect3DDevice9* d3dDevice = device->GetD3DDevice();
    if (d3d == NULL || d3dDevice == NULL)
        return NULL;
    const SDX3DDeviceMode& mode = device->GetCurrentMode();
    DWORD levels = 0;
    if (FAILED(d3d->CheckDeviceMultiSampleType(mode.adapter, mode.deviceType, format, device->IsWindowed(),
                                               multisample, &levels)))
        return NULL;
    quality = levels > 0 ? std::min<DWORD>(levels - 1, quality) : 0;
    IDirect3DSurface9* surface = NULL;
    if (FAILED(d3dDevice->CreateDepthStencilSurface(width, height, format, multisample, quality, discard, &surface,
                                                    NULL)))
        return NULL;
    return surface;
}

void CDXOcean::ReleaseMaps()
{
    ReleaseInterface(&m_pReflectionMap);
    ReleaseInterface(&m_pRefractionMap);
    ReleaseInterface(&m_pShoalMap);
    ReleaseInterface(&m_pFoamMap);
    ReleaseInterface(&m_pShadowMap);
    ReleaseInterface(&m_pDepthSurface);
    ReleaseResource(&m_pSurfaceClipRamp);
    ReleaseResource(&m_pDepthFadeRamp);
}

BOOL CDXOcean::CreateMaps(CDX3DDevice* device)
{
    ReleaseMaps();
    IOceanEnvironment* env = m_pEnvironment;
    if (env == NULL)
        return TRUE;
    const D3DFORMAT format = (D3DFORMAT)env->GetOffscreenFormat();
    if (format == 0 || !device->CheckTextureFormat(format, D3DUSAGE_RENDERTARGET))
        return TRUE;

    UINT largest = 0;
    const BOOL shadow = env->IsSunHighQuality();
    if (env->IsReflectionEnabled() || shadow)
    {
        const UINT size = (UINT)env->GetTextureSize0();
        m_pReflectionMap = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
        m_pSurfaceClipRamp = CreateLinearRamp(&m_rampCreator, kSurfaceClipRampWidth, 1);
        largest = size;
    }
    if (env->IsRefractionEnabled())
    {
        const UINT size = (UINT)env->GetTextureSize1();
        m_pRefractionMap = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
        const float exponent = -logf(256.0f);
        m_pDepthFadeRamp = CreateExponentialRamp(&m_rampCreator, kDepthFadeRampWidth, 1, &exponent);
        largest = std::max(largest, size);
    }
    if (env->GetShoalLevel() == 2)
    {
        const UINT size = (UINT)env->GetTextureSize2();
        m_pShoalMap = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
        largest = std::max(largest, size);
    }
    if (env->IsWaveEnabled())
    {
        const UINT size = (UINT)env->GetTextureSize3();
        m_pFoamMap = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
        largest = std::max(largest, size);
    }
    if (shadow)
    {
        if (m_pReflectionMap != NULL && (device->GetCaps().PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE))
        {
            // The reflection writes colour only, the shadow alpha only.
            m_pShadowMap = m_pReflectionMap;
            m_pShadowMap->AddRef();
            m_shadowBlur.Destroy(device);
        }
        else
        {
            const UINT size = (UINT)env->GetTextureSize4();
            m_pShadowMap = device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT);
            const int blur = env->GetWaterLevel();
            if (m_pShadowMap != NULL && blur > 0)
                m_shadowBlur.Create(device, size, size, format, (UINT)blur);
            else
                m_shadowBlur.Destroy(device);
            largest = std::max(largest, size);
        }
    }
    else
    {
        m_shadowBlur.Destroy(device);
    }

    // Full screen, the maps share the device's depth buffer.
    if (largest > 0 && device->IsWindowed())
    {
        for (D3DFORMAT depthFormat : kDepthFormats)
        {
            if (!device->CheckDepthStencilFormat(depthFormat, 0))
                continue;
            m_pDepthSurface = CreateDepthSurface(device, largest, largest, depthFormat, D3DMULTISAMPLE_NONE, 0, TRUE);
            break;
        }
        if (m_pDepthSurface == NULL)
            return FALSE;
    }
    return TRUE;
}

D3DCOLOR CDXOcean::GetWaterBodyColor()
{
    if (m_pEnvironment == NULL)
        return 0;
    D3DXVECTOR4 water;
    m_pEnvironment->GetWaterColor(&water);
    const CParallelLight* sun = m_pEnvironment->GetSunLight();
    const float facing = sun != NULL ? std::max(-sun->m_direction.y, 0.0f) : 0.0f;
    const D3DXCOLOR diffuse = sun != NULL ? sun->m_color : D3DXCOLOR(0, 0, 0, 0);
    const D3DXCOLOR ambient = sun != NULL ? sun->m_ambient : D3DXCOLOR(0, 0, 0, 0);
    return PackColor(water.x * OceanSaturate(diffuse.r * facing + ambient.r),
                     water.y * OceanSaturate(diffuse.g * facing + ambient.g),
                     water.z * OceanSaturate(diffuse.b * facing + ambient.b), 0.0f);
}

BOOL CDXOcean::IsReflectionActive()
{
    return m_pEnvironment != NULL && m_pEnvironment->IsReflectionEnabled() && m_pReflectionMap != NULL;
}

BOOL CDXOcean::IsRefractionActive()
{
    return m_pEnvironment != NULL && m_pEnvironment->IsRefractionEnabled() && m_pRefractionMap != NULL;
}

void CDXOcean::PreRender(CDX3DDevice* device)
{
    IOceanEnvironment* env = m_pEnvironment;
    const BOOL reflection = env != NULL && env->IsReflectionEnabled();
    if (reflection && m_pReflectionMap != NULL)
        RenderReflectionMap(device, m_pReflectionMap);
    if (env != NULL && env->IsRefractionEnabled() && m_pRefractionMap != NULL)
        RenderRefractionMap(device, m_pRefractionMap);
    if (m_pShoalMap != NULL)
        RenderShoalMap(device, m_pShoalMap);
    if (m_pFoamMap != NULL)
        RenderFoamMap(device, m_pFoamMap);
    if (env != NULL && env->IsSunHighQuality() && m_pShadowMap != NULL)
    {
        // A shared map already holds this frame's reflection in its colours.
        const BOOL shared = reflection && m_pReflectionMap != NULL && m_pShadowMap == m_pReflectionMap;
        RenderShadowMap(device, m_pShadowMap, !shared);
    }
}

BOOL CDXOcean::RenderReflectionMap(CDX3DDevice* device, IDirect3DTexture9* target)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    CMapTarget map(device, target, m_pDepthSurface, MAP_DEPTH_OWN);
    if (!map.IsSet())
        return TRUE;
    // The colour is cleared with the depth, while alpha can still be written:
    // the reflection leaves alpha 0 for the shadow that may share the map.
    D3DCOLOR background = PackColor(1.0f, 1.0f, 1.0f, 0.0f);
    if (m_pEnvironment != NULL)
    {
        D3DXVECTOR4 sun;
        m_pEnvironment->GetSunColor(&sun);
        background = PackColor(sun.x, sun.y, sun.z, 0.0f);
    }
    ClearMap(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background);
    device->SetColorWriteAlpha(FALSE);
    if (BeginDeviceScene(d3d))
    {
        if (m_pEnvironment != NULL)
        {
            device->SetAlphaBlendEnable(TRUE);
            device->SetAlphaTestEnable(TRUE);
            device->SetAlphaFunc(D3DCMP_GREATER, 0.0f);
            PrepareRampStage(device, m_pSurfaceClipRamp, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT,
                             D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
            device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            CCamera* previous = device->GetCamera();
            if (previous != NULL)
            {
                // The mirrored view swaps the cull order by itself.
                CCamera mirrored(*previous);
                MakeReflectionCamera(&mirrored, previous, GetWaterLevel());
                device->SetCamera(&mirrored);
                m_pEnvironment->RenderReflection(device);
                device->SetCamera(previous);
            }
            RemoveRampStage(device);
        }
        EndDeviceScene(d3d);
    }
    device->SetColorWriteAlpha(TRUE);
    ClearMap(device, D3DCLEAR_ZBUFFER, 0);
    return TRUE;
}

BOOL CDXOcean::RenderRefractionMap(CDX3DDevice* device, IDirect3DTexture9* target)
{
    if (m_pEnvironment == NULL)
        return FALSE;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    CMapTarget map(device, target, m_pDepthSurface, MAP_DEPTH_TOGETHER);
    if (!map.IsSet())
        return TRUE;
    const D3DCOLOR body = GetWaterBodyColor();
    ClearMap(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, body);
    PrepareRampStage(device, m_pDepthFadeRamp, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT, D3DTOP_MODULATE,
                     D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetTextureFactor(body);
    if (BeginDeviceScene(d3d))
    {
        SetDepthFade(device);
        m_pEnvironment->RenderRefraction(device);
        RemoveRampStage(device);
        EndDeviceScene(d3d);
    }
    else
    {
        RemoveRampStage(device);
    }
    ClearMap(device, D3DCLEAR_ZBUFFER, 0);
    return TRUE;
}

BOOL CDXOcean::RenderShoalMap(CDX3DDevice* device, IDirect3DTexture9* target)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    CMapTarget map(device, target, m_pDepthSurface, MAP_DEPTH_OWN);
    if (!map.IsSet())
        return TRUE;
    ClearMap(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0);
    if (m_pEnvironment != NULL && BeginDeviceScene(d3d))
    {
        const DWORD bits = device->GetStateBits();
        const BOOL software = device->GetCaps().VertexShaderVersion < D3DVS_VERSION(1, 1);
        if (software)
            device->SetSoftwareVertexProcessing(TRUE);
        device->SetVertexShader(m_pCommonVertexShader);
        device->SetAlphaBlendEnable(FALSE);
        device->SetLayerBaseStage(1);
        // The sun's light on the shoal colour, without clamping.
        const CParallelLight* sun = m_pEnvironment->GetSunLight();
        D3DXVECTOR4 shoal;
        m_pEnvironment->GetShallowWaterColor(&shoal);
        D3DXVECTOR4 light(0.0f, 0.0f, 0.0f, 1.0f);
        if (sun != NULL)
        {
            const float facing = -sun->m_direction.y;
            light = D3DXVECTOR4(sun->m_color.r * facing + sun->m_ambient.r, sun->m_color.g * facing + sun->m_ambient.g,
                                sun->m_color.b * facing + sun->m_ambient.b, 1.0f);
        }
        device->SetTextureFactor(
            PackVector(D3DXVECTOR4(light.x * shoal.x, light.y * shoal.y, light.z * shoal.z, light.w * shoal.w)));
        device->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TFACTOR,
                            D3DTA_CURRENT);
        device->SetFogEnable(FALSE);
        m_pEnvironment->RenderShoal(device);
        EndDeviceScene(d3d);
        device->SetVertexShader(NULL);
        device->SetDefaultTextureState();
        device->SetFogEnable((bits & CDXRenderState::SB_FOG) != 0);
        if (software)
            device->SetSoftwareVertexProcessing((bits & CDXRenderState::SB_SOFTWAREVP) != 0);
    }
    ClearMap(device, D3DCLEAR_ZBUFFER, 0);
    device->SetDefaultStageOps(0);
    return TRUE;
}

BOOL CDXOcean::RenderFoamMap(CDX3DDevice* device, IDirect3DTexture9* target)
{
    if (m_pEnvironment == NULL)
        return FALSE;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    CMapTarget map(device, target, m_pDepthSurface, MAP_DEPTH_TOGETHER);
    if (!map.IsSet())
        return TRUE;
    ClearMap(device, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, GetWaterBodyColor());
    if (BeginDeviceScene(d3d))
    {
        device->SetAlphaBlendEnable(TRUE);
        m_pEnvironment->RenderSurfaceEffects(device);
        EndDeviceScene(d3d);
    }
    ClearMap(device, D3DCLEAR_ZBUFFER, 0);
    return TRUE;
}

BOOL CDXOcean::RenderShadowMap(CDX3DDevice* device, IDirect3DTexture9* target, BOOL clear)
{
    {
        CMapTarget map(device, target, NULL, MAP_DEPTH_NONE);
        if (!map.IsSet())
            return TRUE;
        device->SetColorWriteRGB(FALSE);
        if (clear)
            ClearMap(device, D3DCLEAR_TARGET, 0);
        CCamera* camera = device->GetCamera();
        if (m_pSurfaceClipRamp != NULL && m_pEnvironment != NULL && camera != NULL)
        {
            device->SetAlphaBlendEnable(TRUE);
            device->SetLayerBaseStage(0);
            // Everything drawn lands on the water plane along the sun direction:
            // light and plane in the device's view space (z negated).
            const CParallelLight* sun = m_pEnvironment->GetSunLight();
            D3DXMATRIX view = camera->GetViewMatrix();
            view._13 = -view._13;
            view._23 = -view._23;
            view._33 = -view._33;
            view._43 = -view._43;
            D3DXVECTOR4 toSun(0.0f, 1.0f, 0.0f, 0.0f);
            if (sun != NULL)
                toSun = D3DXVECTOR4(-sun->m_direction.x, -sun->m_direction.y, -sun->m_direction.z, 0.0f);
            D3DXVECTOR4 light;
            D3DXVec4Transform(&light, &toSun, &view);
            D3DXMATRIX inverse;
            D3DXMatrixInverse(&inverse, NULL, &view);
            D3DXMATRIX inverseTranspose;
            D3DXMatrixTranspose(&inverseTranspose, &inverse);
            const D3DXPLANE water(0.0f, 1.0f, 0.0f, -GetWaterLevel());
            D3DXPLANE plane;
            D3DXPlaneTransform(&plane, &water, &inverseTranspose);
            D3DXMATRIX shadow;
            D3DXMatrixShadow(&shadow, &light, &plane);
            D3DXMATRIX projection;
            device->GetProjectionLH(&projection, camera);
            device->SetProjection(shadow * projection);
            const DWORD bits = device->GetStateBits();
            device->SetZEnable(FALSE);
            device->SetZWriteEnable(FALSE);
            device->SetAlphaTestEnable(TRUE);
            device->SetAlphaFunc(D3DCMP_GREATER, 0.0f);
            PrepareRampStage(device, m_pSurfaceClipRamp, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT,
                             D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
            device->SetBlendFunc(D3DBLEND_ONE, D3DBLEND_ONE);
            m_pEnvironment->RenderSunReflection(device);
            SetSurfaceClip(device, 0.0f);
            m_pEnvironment->RenderSunGlare(device);
            device->SetZEnable((bits & CDXRenderState::SB_ZENABLE) != 0);
            device->SetZWriteEnable((bits & CDXRenderState::SB_ZWRITE) != 0);
            device->SetAlphaTestEnable((bits & CDXRenderState::SB_ALPHATEST) != 0);
            RemoveRampStage(device);
            device->ApplyCamera();
        }
    }
    if (m_shadowBlur.GetWorkTexture() != NULL)
        m_shadowBlur.Blur(device, target);
    device->SetColorWriteRGB(TRUE);
    device->SetDefaultTextureState();
    return TRUE;
}

void CDXOcean::SetCommonConstants(CDX3DDevice* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL)
        return;
    const float s = m_vertexConstantScale;
    D3DXVECTOR4 constants[3];
    constants[0] = D3DXVECTOR4(0.5f * s, s, 0.5f, 0.25f);
    constants[1] = (device->GetStateBits() & CDXRenderState::SB_FOG) ? device->GetFogParameters()
                                                                      : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    constants[2] = D3DXVECTOR4(m_shaderParameter1, m_shaderParameter2, 1.0f / m_repeatPeriod, 0.0f);
    d3d->SetVertexShaderConstantF(25, &constants[0].x, 3);
}
