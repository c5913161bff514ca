#include "platform/pch.h"

#include "environment/ocean/Ocean.h"

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/3DObject.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/OceanShaders.h"
#include "environment/ocean/WaterSurface.h"

namespace
{
const WORD kCommonVertexShaderId = 500;
// How far below an object the clip plane and above the water the fade start.
const float kBelowObjectDepth = 100.0f;
}  // namespace

CDXOcean::CDXOcean()
    : m_bCreated(FALSE),
      m_waterLevel(0.0f),
      m_vertexConstantScale(0.25f),
      m_pOceanTexture(NULL),
      m_pReflectionMap(NULL),
      m_pRefractionMap(NULL),
      m_pShoalMap(NULL),
      m_pFoamMap(NULL),
      m_pShadowMap(NULL),
      m_pDepthSurface(NULL),
      m_pSurfaceClipRamp(NULL),
      m_pDepthFadeRamp(NULL),
      m_shaderParameter1(1000.0f),
      m_shaderParameter2(100.0f),
      m_repeatPeriod(5000.0f),
      m_pCommonVertexShader(NULL)
{
}

CDXOcean::~CDXOcean()
{
    ReleaseMaps();
    if (m_pOceanTexture != NULL)
    {
        C3DResource::Release(m_pOceanTexture);
        m_pOceanTexture = NULL;
    }
    // The vertex shader is gone by now unless the device never destroyed it.
    if (m_pCommonVertexShader != NULL)
    {
        m_pCommonVertexShader->Release();
        m_pCommonVertexShader = NULL;
    }
    Remove();
}

BOOL CDXOcean::Create(CDX3DDevice* device)
{
    if (device == NULL)
        return FALSE;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d != NULL && SUCCEEDED(GetDeviceSeam()->TestCooperativeLevel(d3d)))
    {
        m_bCreated = TRUE;
        m_rampCreator.SetDevice(device);
        if (m_pOceanTexture == NULL)
        {
            m_pOceanTexture = m_pEnvironment != NULL ? m_pEnvironment->LoadOceanTexture() : NULL;
            if (m_pOceanTexture == NULL)
                return FALSE;
        }
        if (!RestoreDeviceObjects(device))
            return FALSE;
    }
    // A lost device makes nothing now; its reset completes the ocean.
    if (!IsLinked())
        device->AddDeviceObject(this);
    return TRUE;
}

void CDXOcean::Release(CDX3DDevice* device)
{
    OnDestroyDevice(device);
}

BOOL CDXOcean::RestoreDeviceObjects(CDX3DDevice* device)
{
    if (!CreateMaps(device))
        return FALSE;
    return CreateShaders(device);
}

BOOL CDXOcean::CreateShaders(CDX3DDevice* device)
{
    if (m_pCommonVertexShader == NULL)
        m_pCommonVertexShader = LoadVertexShaderResource(device, kCommonVertexShaderId);
    return m_pCommonVertexShader != NULL;
}

void CDXOcean::ReleaseShaders()
{
    if (m_pCommonVertexShader != NULL)
    {
        m_pCommonVertexShader->Release();
        m_pCommonVertexShader = NULL;
    }
}

void CDXOcean::OnLostDevice(CDX3DDevice*)
{
    ReleaseShaders();
    ReleaseMaps();
}

BOOL CDXOcean::OnResetDevice(CDX3DDevice* device)
{
    if (m_bCreated)
        return RestoreDeviceObjects(device);
    return Create(device);
}

void CDXOcean::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseMaps();
    ReleaseShaders();
}

void CDXOcean::SetSurfaceClip(CDX3DDevice* device, float height)
{
    SetSurfaceClipTransform(device, height);
}

void CDXOcean::SetSurfaceClipAtObject(CDX3DDevice* device, C3DObject* object)
{
    D3DXMATRIX world;
    object->GetMatrix(&world, 0);
    SetSurfaceClip(device, GetHeight(D3DXVECTOR4(world._41, world._42, world._43, 1.0f)));
}

void CDXOcean::SetSurfaceClipBelowObject(CDX3DDevice* device, C3DObject* object)
{
    D3DXMATRIX world;
    object->GetMatrix(&world, 0);
    SetSurfaceClip(device, GetHeight(D3DXVECTOR4(world._41, world._42, world._43, 1.0f)) - kBelowObjectDepth);
}

void CDXOcean::SetSurfaceClipBelowWaves(CDX3DDevice* device)
{
    SetSurfaceClip(device, -GetMaxWaveHeight());
}

void CDXOcean::SetDepthFadeAt(CDX3DDevice* device, float height, float range)
{
    SetDepthFadeTransform(device, m_waterLevel, height, range);
}

void CDXOcean::SetDepthFadeRange(CDX3DDevice* device, float range)
{
    SetDepthFadeAt(device, GetMaxWaveHeight(), range);
}

void CDXOcean::SetDepthFade(CDX3DDevice* device)
{
    SetDepthFadeRange(device, m_pEnvironment != NULL ? m_pEnvironment->GetWaterLevelRange() : 5000.0f);
}

void CDXOcean::SetDepthFadeForObjectRange(CDX3DDevice* device, C3DObject* object, float range)
{
    // The highest water along the object's length, so a long hull fades from
    // its highest wave.
    D3DXMATRIX world;
    object->GetMatrix(&world, 0);
    const D3DXVECTOR4 position(world._41, world._42, world._43, 1.0f);
    const D3DXVECTOR4 forward(world._31, world._32, world._33, 0.0f);
    D3DXVECTOR4 lo, hi;
    object->GetBoundingBox(&lo, &hi);
    const D3DXVECTOR4 front = position + forward * hi.z;
    const D3DXVECTOR4 back = position + forward * lo.z;
    float highest = GetHeight(position);
    highest = std::max(highest, GetHeight(front));
    highest = std::max(highest, GetHeight(back));
    SetDepthFadeAt(device, highest + kBelowObjectDepth, range);
}

void CDXOcean::SetDepthFadeForObject(CDX3DDevice* device, C3DObject* object)
{
    SetDepthFadeForObjectRange(device, object,
                               m_pEnvironment != NULL ? m_pEnvironment->GetWaterLevelRange() : 5000.0f);
}

void CDXOcean::MakeReflectionCamera(CCamera* out, const CCamera* in, float planeHeight)
{
    ::MakeReflectionCamera(out, in, planeHeight);
}

void CDXOcean::UpdateTextureScroll(float o[4], const float direction[3], float elapsed)
{
    float a = direction[0];
    float c = direction[2];
    const float length = sqrtf(direction[0] * direction[0] + direction[1] * direction[1] +
                               direction[2] * direction[2]);
    if (length > 0.0f)
    {
        a /= length;
        c /= length;
    }
    const float k = 0.1f * elapsed;
    o[0] += (a + c) * k;
    o[1] -= (c - a) * k;
    o[2] -= (a + c) * k;
    o[3] += (a - c) * k;
    for (int i = 0; i < 4; ++i)
        o[i] -= floorf(o[i]);
}
