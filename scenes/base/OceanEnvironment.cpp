#include "scenes/base/OceanEnvironment.h"

#include <stdio.h>

#include "data/DataFileNames.h"
#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"
#include "engine/objects/Light.h"
#include "models/common/ModelTables.h"
#include "scenes/effects/GraphicOptions.h"

namespace
{
CDXTexture* (*g_oceanTextureLoader)(UINT resourceId) = NULL;
IResourceCreator* g_oceanTextureCreator = NULL;
BOOL (*g_oceanUnusableShaderAdapter)(DWORD vendorId, DWORD deviceId) = NULL;

const UINT kOceanDataFileIndex = 73;
const int kOceanWaveEffectEntry = 20;
const UINT kOceanEffectTextureKind = 0x2010000;
const DWORD kOceanNvidiaVendor = 0x10DE;
}  // namespace

CMvOceanEnvironment::CMvOceanEnvironment()
    : m_waterColor(0.266667f, 0.439216f, 0.592157f, 1.0f),
      m_deepWaterColor(0.074510f, 0.098039f, 0.196078f, 1.0f),
      m_shallowWaterColor(0.352941f, 0.705882f, 0.745098f, 0.75f),
      m_sunColorScale(1.0f, 1.0f, 1.0f, 1.0f)
{
}

CMvOceanEnvironment::~CMvOceanEnvironment() {}

void CMvOceanEnvironment::SetTextureLoader(CDXTexture* (*loader)(UINT resourceId))
{
    g_oceanTextureLoader = loader;
}

void CMvOceanEnvironment::SetOceanTextureCreator(IResourceCreator* creator)
{
    g_oceanTextureCreator = creator;
}

IResourceCreator* CMvOceanEnvironment::GetOceanTextureCreator()
{
    return g_oceanTextureCreator;
}

void CMvOceanEnvironment::SetUnusableShaderAdapterTest(BOOL (*test)(DWORD vendorId, DWORD deviceId))
{
    g_oceanUnusableShaderAdapter = test;
}

CMvOceanEnvironment::SOceanOptions CMvOceanEnvironment::GetOceanOptions()
{
    const SGraphicSettings& s = GetGraphicOptions().m_current;
    SOceanOptions o;
    o.oceanType = s.oceanType;
    o.oceanWave = s.oceanWave;
    o.oceanReflect = s.oceanReflect;
    o.oceanRefract = s.oceanRefract;
    o.oceanShoal = s.oceanShoal;
    o.oceanSun = s.oceanSun;
    o.oceanTex = s.oceanTex;
    o.shadedReflection = s.oceanPixelShader;
    o.option26 = s.oceanExtra;
    o.offscreenFormat = s.renderTargetFormat;
    return o;
}

int CMvOceanEnvironment::GetOceanQuality()
{
    return GetOceanOptions().oceanType;
}

CDXTexture* CMvOceanEnvironment::LoadOceanTexture()
{
    if (g_oceanTextureCreator == NULL)
        return NULL;
    CString path;
    if (!GetDataFileName(kOceanDataFileIndex, path))
        return NULL;
    CWinFile file;
    if (!file.Open(path))
        return NULL;
    C3DResource* resource = g_oceanTextureCreator->Create(&file);
    if (resource == NULL)
        return NULL;
    CDXTexture* texture = static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId));
    if (texture == NULL)
        C3DResource::Release(resource);
    return texture;
}

CDXTexture* CMvOceanEnvironment::GetWaveTexture()
{
    if (GetOceanOptions().oceanWave != 3 || g_oceanTextureLoader == NULL)
        return NULL;
    SEffectTableEntry entry;
    if (!GetEffectTableEntry(&entry, kOceanWaveEffectEntry) || entry.textureNumber == 0xFFFF)
        return NULL;
    return g_oceanTextureLoader(kOceanEffectTextureKind | entry.textureNumber);
}

BOOL CMvOceanEnvironment::IsReflectionEnabled()
{
    return GetOceanOptions().oceanReflect != 0;
}

BOOL CMvOceanEnvironment::IsShadedReflectionEnabled()
{
    const SOceanOptions o = GetOceanOptions();
    return o.oceanReflect != 0 && o.shadedReflection != 0;
}

BOOL CMvOceanEnvironment::IsRefractionEnabled()
{
    return GetOceanOptions().oceanRefract != 0;
}

int CMvOceanEnvironment::GetShoalLevel()
{
    return GetOceanOptions().oceanShoal;
}

BOOL CMvOceanEnvironment::IsWaveEnabled()
{
    return GetOceanOptions().oceanWave != 0;
}

void CMvOceanEnvironment::GetSunColor(D3DXVECTOR4* out)
{
    const CParallelLight* sun = GetSunLight();
    const D3DXCOLOR& c = sun->m_color;
    *out = D3DXVECTOR4(c.r * m_sunColorScale.x, c.g * m_sunColorScale.y, c.b * m_sunColorScale.z,
                       c.a * m_sunColorScale.w);
}

BOOL CMvOceanEnvironment::IsSunEnabled()
{
    return GetOceanOptions().oceanSun != 0;
}

BOOL CMvOceanEnvironment::IsSunHighQuality()
{
    const int sun = GetOceanOptions().oceanSun;
    return sun != 0 && sun != 1;
}

BOOL CMvOceanEnvironment::IsWaveHighQuality()
{
    return GetOceanOptions().oceanWave == 3;
}

CParallelLight* CMvOceanEnvironment::GetSunLight()
{
    static CParallelLight* sun = NULL;
    if (sun == NULL)
    {
        static CParallelLight light;
        light.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
        light.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        light.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
        sun = &light;
    }
    return sun;
}

CSceneCamera* CMvOceanEnvironment::GetCamera()
{
    // The application's default camera is no scene camera; the main scene
    // answers its own.
    return NULL;
}

int CMvOceanEnvironment::GetOceanOption26()
{
    return GetOceanOptions().option26;
}

BOOL CMvOceanEnvironment::SupportsPixelShader(CDX3DDevice* device, int major, int minor)
{
    if (device == NULL || device->GetCaps().PixelShaderVersion < D3DPS_VERSION(major, minor))
        return FALSE;
    if (major < 2 || g_oceanUnusableShaderAdapter == NULL)
        return TRUE;
    D3DADAPTER_IDENTIFIER9 id;
    if (FAILED(device->GetAdapterIdentifier(&id)))
        return TRUE;
    return !(id.VendorId == kOceanNvidiaVendor && g_oceanUnusableShaderAdapter(id.VendorId, id.DeviceId));
}

int CMvOceanEnvironment::GetOffscreenFormat()
{
    return GetOceanOptions().offscreenFormat;
}

int CMvOceanEnvironment::TextureSize()
{
    // The current value is already limited to 0..1 by the application; a
    // value past that still means the large size.
    return GetOceanOptions().oceanTex == 1 ? 256 : 512;
}
