#include "platform/pch.h"

#include "environment/sky/SunMoon.h"

#include <math.h>

#include "data/DataFileNames.h"
#include "engine/EntryPack.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "environment/sky/SkyOptions.h"

namespace SunMoon {
const DWORD kSunFVF = D3DFVF_XYZ | D3DFVF_TEX1;
const DWORD kMoonFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const UINT kSunStride = 20;
const UINT kMoonStride = 24;
const DWORD kMoonDiscEntry = 2;
const DWORD kMoonNormalEntry = 3;
const DWORD kMoonHaloEntry = 4;
const float kHaloScale = 4.0f;

struct SSunVertex
{
    float x, y, z;
    float u, v;
};

struct SMoonVertex
{
    float x, y, z;
    DWORD color;
    float u, v;
};

static_assert(sizeof(SSunVertex) == kSunStride, "sun vertex");
static_assert(sizeof(SMoonVertex) == kMoonStride, "moon vertex");

// The quad's corners in strip order with their texture coordinates.
const float kCorners[4][4] = {{-1, -1, 0, 0}, {-1, 1, 0, 1}, {1, -1, 1, 0}, {1, 1, 1, 1}};

IDirect3DVertexBuffer9* CreateBuffer(CDX3DDevice* device, UINT bytes, DWORD fvf)
{
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    IDirect3DVertexBuffer9* buffer = NULL;
    if (d3d == NULL || FAILED(d3d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_DEFAULT, &buffer, NULL)))
        return NULL;
    return buffer;
}

void ReleaseBuffer(IDirect3DVertexBuffer9*& buffer)
{
    if (buffer)
        buffer->Release();
    buffer = NULL;
}

DWORD PackColorValue(const D3DXCOLOR& c)
{
    return PackColor(c.r, c.g, c.b, c.a);
}

// To the nearest integer, for values that stay well inside 0..255.
DWORD RoundByte(float v)
{
    const float r = floorf(v + 0.5f);
    return r <= 0.0f ? 0 : r >= 255.0f ? 255 : static_cast<DWORD>(r);
}

// Stage 0 back to texture times current colour and alpha, addressing wrap.
void RestoreStage0(CDX3DDevice* device)
{
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
                        D3DTA_CURRENT);
}
}  // namespace SunMoon

// ---------------------------------------------------------------------------
// CSunBase

CSunBase::CSunBase()
    : m_pVertexBuffer(NULL), m_pTexture(NULL), m_halfSize(0.0f), m_distance(0.0f), m_color(1.0f, 1.0f, 1.0f, 1.0f),
      m_kind(0), m_bVisible(FALSE), m_pPack(NULL)
{
    D3DXMatrixIdentity(&m_billboard);
}

CSunBase::~CSunBase()
{
    ReleaseTexture(m_pTexture);
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
    Remove();
}

void CSunBase::OnLostDevice(CDX3DDevice*)
{
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
}

BOOL CSunBase::OnResetDevice(CDX3DDevice* device)
{
    return CreateGeometry(device, m_distance, m_halfSize);
}

void CSunBase::OnDestroyDevice(CDX3DDevice*)
{
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
}

void CSunBase::Release()
{
    ReleaseTextures();
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
}

void CSunBase::ReleaseTextures()
{
    ReleaseTexture(m_pTexture);
}

BOOL CSunBase::LoadTextures(IResourceCreator*)
{
    return TRUE;
}

BOOL CSunBase::CreateGeometry(CDX3DDevice*, float, float)
{
    return TRUE;
}

BOOL CSunBase::CreateBase(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind)
{
    Release();
    m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    D3DXMatrixIdentity(&m_billboard);
    m_kind = kind;
    m_bVisible = FALSE;
    if (device)
        device->AddDeviceObject(this);
    if (!LoadTextures(creator))
        return FALSE;
    return CreateGeometry(device, distance, halfSize);
}

void CSunBase::ReleaseTexture(CDXTexture*& texture)
{
    if (texture)
        C3DResource::Release(texture);
    texture = NULL;
}

CDXTexture* CSunBase::LoadPackTexture(IResourceCreator* creator, DWORD entry) const
{
    if (creator == NULL)
        return NULL;
    CWinFile dataFile;
    IFile* file = m_pPack;
    if (file == NULL)
    {
        CString path;
        if (!GetDataFileName(kSunMoonPackFile, path) || !dataFile.Open(path))
            return NULL;
        file = &dataFile;
    }
    CEntryPack pack;
    if (!pack.Open(file))
        return NULL;
    C3DResource* resource = pack.CreateResource(file, entry, creator);
    if (resource == NULL)
        return NULL;
    CDXTexture* texture = static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId));
    if (texture == NULL)
        C3DResource::Release(resource);
    return texture;
}

void CSunBase::UpdatePosition(CDX3DDevice* device, const D3DXVECTOR4& direction)
{
    CCamera* camera = device ? device->GetCamera() : NULL;
    if (camera == NULL)
    {
        m_bVisible = FALSE;
        return;
    }
    const D3DXVECTOR4& eye = camera->GetEye();
    const D3DXVECTOR4& target = camera->GetTarget();
    D3DXVECTOR3 view(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    D3DXVECTOR3 d(direction.x, direction.y, direction.z);
    D3DXVec3Normalize(&view, &view);
    D3DXVec3Normalize(&d, &d);
    const float c = D3DXVec3Dot(&d, &view);
    if (!(c > 0.0f))
    {
        m_bVisible = FALSE;
        return;
    }
    // On the plane at the distance in front of the camera the quad keeps its
    // apparent size whatever the angle to the view direction.
    const D3DXVECTOR3 p = d * (m_distance / c);
    camera->GetRigidMatrix(&m_billboard, 0);
    // The height is measured from 0, like the dome's centre, not from the eye.
    m_billboard._41 = eye.x + p.x;
    m_billboard._42 = p.y;
    m_billboard._43 = eye.z + p.z;
    m_billboard._44 = 1.0f;
    const D3DXVECTOR4 position(m_billboard._41, m_billboard._42, m_billboard._43, 1.0f);
    m_bVisible = device->GetViewFrustum().IsRectVisible(&position, 2.0f * m_halfSize, 2.0f * m_halfSize);
}

// ---------------------------------------------------------------------------
// CSun

BOOL CSun::Create(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind)
{
    return CreateBase(device, creator, distance, halfSize, kind);
}

BOOL CSun::LoadTextures(IResourceCreator* creator)
{
    ReleaseTextures();
    if (m_kind != 0 && m_kind != 1)
        return FALSE;
    m_pTexture = LoadPackTexture(creator, static_cast<DWORD>(m_kind));
    return m_pTexture != NULL;
}

BOOL CSun::CreateGeometry(CDX3DDevice* device, float distance, float halfSize)
{
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
    m_distance = distance;
    m_halfSize = halfSize;
    m_pVertexBuffer = SunMoon::CreateBuffer(device, 4 * SunMoon::kSunStride, SunMoon::kSunFVF);
    if (m_pVertexBuffer == NULL)
        return FALSE;
    SunMoon::SSunVertex* v = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
    {
        SunMoon::ReleaseBuffer(m_pVertexBuffer);
        return FALSE;
    }
    for (int i = 0; i < 4; ++i)
    {
        const float* k = SunMoon::kCorners[i];
        v[i].x = k[0] * halfSize;
        v[i].y = k[1] * halfSize;
        v[i].z = 0.0f;
        v[i].u = k[2];
        v[i].v = k[3];
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

void CSun::Render(CDX3DDevice* device)
{
    if (device == NULL || !m_bVisible || m_color.a == 0.0f || m_pTexture == NULL || m_pVertexBuffer == NULL)
        return;
    device->SetLightingEnable(FALSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
                        D3DTA_TFACTOR);
    device->SetTextureFactor(SunMoon::PackColorValue(m_color));
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_ONE, D3DBLEND_INVSRCCOLOR);
    device->SetWorldMatrix(m_billboard, 0);
    m_pTexture->SetToDevice(device, 0, 0, 0);
    device->SetVertexFormat(SunMoon::kSunFVF);
    device->SetStreamSource(0, m_pVertexBuffer, SunMoon::kSunStride);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->SetLightingEnable(TRUE);
    SunMoon::RestoreStage0(device);
}

// ---------------------------------------------------------------------------
// CMoon

CMoon::CMoon()
    : m_bBump(FALSE), m_pNormalMap(NULL), m_lightVector(0), m_pHalo(NULL), m_haloColor(0.0f, 0.0f, 0.0f, 0.0f)
{
    m_light.m_color = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    m_light.m_ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    m_light.m_direction = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
}

CMoon::~CMoon()
{
    ReleaseTexture(m_pNormalMap);
    ReleaseTexture(m_pHalo);
}

BOOL CMoon::Create(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind)
{
    Release();
    if (kind != 2 && kind != 3)
        return FALSE;
    m_bBump = GetSkyOptions().moonBump;
    return CreateBase(device, creator, distance, halfSize, kind);
}

void CMoon::ReleaseTextures()
{
    ReleaseTexture(m_pTexture);
    ReleaseTexture(m_pNormalMap);
    ReleaseTexture(m_pHalo);
}

BOOL CMoon::LoadTextures(IResourceCreator* creator)
{
    ReleaseTextures();
    m_pTexture = LoadPackTexture(creator, SunMoon::kMoonDiscEntry);
    m_pHalo = LoadPackTexture(creator, SunMoon::kMoonHaloEntry);
    if (m_bBump)
    {
        m_pNormalMap = LoadPackTexture(creator, SunMoon::kMoonNormalEntry);
        if (m_pNormalMap == NULL)
            return FALSE;
    }
    return m_pTexture != NULL && m_pHalo != NULL;
}

BOOL CMoon::CreateGeometry(CDX3DDevice* device, float distance, float halfSize)
{
    SunMoon::ReleaseBuffer(m_pVertexBuffer);
    m_distance = distance;
    m_halfSize = halfSize;
    m_pVertexBuffer = SunMoon::CreateBuffer(device, 8 * SunMoon::kMoonStride, SunMoon::kMoonFVF);
    if (m_pVertexBuffer == NULL)
        return FALSE;
    SunMoon::SMoonVertex* v = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&v), 0)))
    {
        SunMoon::ReleaseBuffer(m_pVertexBuffer);
        return FALSE;
    }
    // The disc first, then the halo four times its size.
    for (int i = 0; i < 8; ++i)
    {
        const float* k = SunMoon::kCorners[i & 3];
        const float s = i < 4 ? halfSize : halfSize * SunMoon::kHaloScale;
        v[i].x = k[0] * s;
        v[i].y = k[1] * s;
        v[i].z = 0.0f;
        v[i].color = 0xFFFFFFFF;
        v[i].u = k[2];
        v[i].v = k[3];
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

D3DXCOLOR CMoon::ExtinctionColor(float y, float alpha)
{
    // The relative air mass of a spherical atmosphere with radius ratio 5.28.
    static const float kLogRed = logf(0.98f);
    static const float kLogGreen = logf(0.9f);
    static const float kLogBlue = logf(0.75f);
    const float m = sqrtf(27.8784f * y * y + 10.56f + 1.0f) - 5.28f * y;
    return D3DXCOLOR(expf(m * kLogRed) * alpha, expf(m * kLogGreen) * alpha, expf(m * kLogBlue) * alpha, alpha);
}

DWORD CMoon::PackLightVector(const D3DXVECTOR4& moonDirection, const D3DXVECTOR4& sunDirection, float alpha)
{
    // The moon's frame: forward away from the viewer, up as near to the
    // world's up as it can be.
    D3DXVECTOR3 forward(-moonDirection.x, -moonDirection.y, -moonDirection.z);
    D3DXVec3Normalize(&forward, &forward);
    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXVECTOR3 right;
    D3DXVec3Cross(&right, &up, &forward);
    if (D3DXVec3LengthSq(&right) < 1e-12f)
    {
        up = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        D3DXVec3Cross(&right, &up, &forward);
    }
    D3DXVec3Normalize(&right, &right);
    D3DXVECTOR3 realUp;
    D3DXVec3Cross(&realUp, &forward, &right);
    const D3DXVECTOR3 sun(sunDirection.x, sunDirection.y, sunDirection.z);
    // The transposed 3 x 3 part turns a world direction into the frame.
    D3DXVECTOR3 local(D3DXVec3Dot(&right, &sun), D3DXVec3Dot(&realUp, &sun), D3DXVec3Dot(&forward, &sun));
    D3DXVec3Normalize(&local, &local);
    const DWORD a = SunMoon::RoundByte(alpha * 255.0f);
    const DWORD r = SunMoon::RoundByte(local.x * 127.0f + 128.0f);
    const DWORD g = SunMoon::RoundByte(local.y * 127.0f + 128.0f);
    const DWORD b = SunMoon::RoundByte(local.z * 127.0f + 128.0f);
    return a << 24 | r << 16 | g << 8 | b;
}

void CMoon::Update(CDX3DDevice* device, const D3DXVECTOR4& moonDirection, const D3DXVECTOR4& sunDirection,
                   const D3DXCOLOR& haloColor)
{
    m_haloColor = haloColor;
    UpdatePosition(device, moonDirection);
    if (m_bBump)
        m_lightVector = PackLightVector(moonDirection, sunDirection, m_color.a);
    D3DXVECTOR3 d(moonDirection.x, moonDirection.y, moonDirection.z);
    D3DXVec3Normalize(&d, &d);
    m_light.m_ambient = ExtinctionColor(d.y, m_color.a);
}

void CMoon::Render(CDX3DDevice* device)
{
    if (device == NULL || !m_bVisible || m_color.a == 0.0f || m_pTexture == NULL || m_pVertexBuffer == NULL)
        return;
    device->SetWorldMatrix(m_billboard, 0);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetVertexFormat(SunMoon::kMoonFVF);
    device->SetStreamSource(0, m_pVertexBuffer, SunMoon::kMoonStride);

    if (m_haloColor.a > 0.0f && m_pHalo != NULL)
    {
        device->SetLightingEnable(FALSE);
        device->SetZWriteEnable(FALSE);
        device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
                            D3DTA_TFACTOR);
        device->SetTextureFactor(SunMoon::PackColorValue(m_haloColor));
        device->SetAlphaBlendEnable(TRUE);
        device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        m_pHalo->SetToDevice(device, 0, 0, 0);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 4, 2);
        SunMoon::RestoreStage0(device);
        device->SetLightingEnable(TRUE);
        device->SetZWriteEnable(TRUE);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }

    const BOOL bump = IsBumpForm();
    if (bump)
    {
        // The phase: the normal map dotted with the sun's direction in the
        // moon's frame, the disc tinted by the moon light.
        device->SetLight(1, &m_light);
        device->SetLightingEnable(TRUE);
        device->LightEnable(0, FALSE);
        device->LightEnable(1, TRUE);
        device->SetTextureFactor(m_lightVector);
        device->SetStageOps(0, D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                            D3DTA_TFACTOR);
        m_pNormalMap->SetToDevice(device, 0, 0, 0);
        device->SetTexCoordIndex(1, 0);
        device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetStageOps(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE2X, D3DTA_TEXTURE,
                            D3DTA_CURRENT);
        m_pTexture->SetToDevice(device, 0, 1, 0);
        device->SetStageOps(2, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
                            D3DTA_CURRENT);
    }
    else
    {
        device->SetLightingEnable(FALSE);
        device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
                            D3DTA_TFACTOR);
        device->SetTextureFactor(SunMoon::PackColorValue(GetLightColor()));
        m_pTexture->SetToDevice(device, 0, 0, 0);
    }
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    SunMoon::RestoreStage0(device);
    if (bump)
    {
        device->LightEnable(0, TRUE);
        device->LightEnable(1, FALSE);
        device->SetTexture(1, NULL);
        device->SetStageOps(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
                            D3DTA_CURRENT);
    }
    else
    {
        device->SetLightingEnable(TRUE);
    }
}
