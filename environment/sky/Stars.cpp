#include "platform/pch.h"

#include "environment/sky/Stars.h"

#include <math.h>
#include <stdlib.h>

#include "data/DataFileNames.h"
#include "engine/ByteOrder.h"
#include "engine/EntryPack.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "environment/ocean/OceanShaders.h"
#include "environment/sky/SkyOptions.h"

namespace Stars {
const DWORD kEntryCount = 2;
const DWORD kDataHeaderBytes = 12;
const DWORD kFVFMode0 = D3DFVF_XYZ | D3DFVF_DIFFUSE;
const DWORD kFVFMode1 = D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE;
const UINT kStrideMode0 = 16;
const UINT kStrideMode1 = 20;
const float kDegrees = D3DX_PI / 180.0f;

DWORD FloatBits(float f)
{
    DWORD d;
    memcpy(&d, &f, sizeof(d));
    return d;
}

void SetPointState(CDX3DDevice* device, D3DRENDERSTATETYPE state, DWORD value)
{
    if (IDirect3DDevice9* d3d = device->GetD3DDevice())
        d3d->SetRenderState(state, value);
}
}  // namespace Stars

// ---------------------------------------------------------------------------
// CEarthRotation

CEarthRotation::CEarthRotation()
{
    D3DXMatrixIdentity(&m_rotation);
}

void CEarthRotation::SetTime(float latitude, float month, float dayFraction)
{
    const float t = dayFraction > 0.5f ? dayFraction - 1.0f : dayFraction;
    D3DXMATRIX turn, tilt;
    D3DXMatrixRotationY(&turn, -((month - 9.7f) * 30.0f + t * 360.0f) * Stars::kDegrees);
    D3DXMatrixRotationX(&tilt, -(D3DX_PI * 0.5f - latitude));
    D3DXMatrixMultiply(&m_rotation, &turn, &tilt);
}

void CEarthRotation::GetRotation(D3DXMATRIX* out) const
{
    *out = m_rotation;
    out->_41 = out->_42 = out->_43 = 0.0f;
    out->_44 = 1.0f;
}

void CEarthRotation::GetTransposedRotation(D3DXMATRIX* out) const
{
    GetRotation(out);
    std::swap(out->_12, out->_21);
    std::swap(out->_13, out->_31);
    std::swap(out->_23, out->_32);
}

// ---------------------------------------------------------------------------
// CStar

CStar::CStar()
    : m_pVertexBuffer(NULL), m_pTexture(NULL), m_pStars(NULL), m_starCount(0), m_maxPointSize(1.0f),
      m_pointSizeMode(0), m_pointScale(1.0f), m_pVertexShader(NULL), m_pDeclaration(NULL), m_twinklePhase(0.0f)
{
    for (UINT i = 0; i < kTwinkleRegisters; ++i)
        m_twinkle[i] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

CStar::~CStar()
{
    Release(NULL);
}

void CStar::Release(CDX3DDevice*)
{
    Remove();
    delete[] m_pStars;
    m_pStars = NULL;
    if (m_pTexture)
        C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
    if (m_pVertexShader)
        m_pVertexShader->Release();
    m_pVertexShader = NULL;
    if (m_pDeclaration)
        m_pDeclaration->Release();
    m_pDeclaration = NULL;
    m_starCount = 0;
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release();
    m_pVertexBuffer = NULL;
}

void CStar::BuildTwinkleTable(D3DXVECTOR4 out[kTwinkleRegisters])
{
    float v[49];
    for (int i = 0; i < 48; ++i)
    {
        float a = 2.0f * D3DX_PI * i / 48.0f;
        float w = (sinf(a) + 2.0f) * 0.06f;
        v[i] = 0.8f;
        for (int n = 0; n < 8; ++n)
        {
            w *= 0.85f;
            a *= 2.0f;
            v[i] += sinf(a) * w;
        }
    }
    v[48] = v[0];
    for (UINT u = 0; u < kTwinkleRegisters; ++u)
        out[u] = D3DXVECTOR4(v[3 * u], v[3 * u + 1], v[3 * u + 2], v[3 * u + 3]);
}

BOOL CStar::Create(CDX3DDevice* device, IResourceCreator* creator, BOOL farStars)
{
    CString path;
    CWinFile file;
    if (!GetDataFileName(kStarPackFile, path) || !file.Open(path))
    {
        Release(device);
        return FALSE;
    }
    return CreateFromFile(device, creator, &file, farStars);
}

BOOL CStar::CreateFromFile(CDX3DDevice* device, IResourceCreator* creator, IFile* file, BOOL farStars)
{
    Release(device);
    CCamera* camera = device ? device->GetCamera() : NULL;
    if (device == NULL || camera == NULL || creator == NULL || file == NULL)
        return FALSE;
    device->AddDeviceObject(this);
    const D3DCAPS9& caps = device->GetCaps();
    m_maxPointSize = caps.MaxPointSize;
    const BOOL starShader = GetSkyOptions().starShader;
    m_pointSizeMode = starShader || (caps.FVFCaps & D3DFVFCAPS_PSIZE) ? 1 : 0;

    if (starShader)
    {
        static const D3DVERTEXELEMENT9 kElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            {0, 12, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_PSIZE, 0},
            {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
            D3DDECL_END()};
        m_pVertexShader = LoadVertexShaderResource(device, kStarVertexShader);
        if (m_pVertexShader && device->GetD3DDevice() &&
            SUCCEEDED(device->GetD3DDevice()->CreateVertexDeclaration(kElements, &m_pDeclaration)))
        {
            BuildTwinkleTable(m_twinkle);
        }
        else
        {
            // The fixed-function path draws them instead.
            if (m_pVertexShader)
                m_pVertexShader->Release();
            m_pVertexShader = NULL;
        }
    }

    CEntryPack pack;
    DWORD start = 0, size = 0;
    if (!pack.Open(file) || pack.GetCount() != Stars::kEntryCount || !pack.GetEntry(0, &start, &size))
    {
        Release(device);
        return FALSE;
    }
    {
        CPartialFile data(file, start, size);
        BYTE head[Stars::kDataHeaderBytes];
        if (size < Stars::kDataHeaderBytes || data.Read(head, sizeof(head)) != sizeof(head) ||
            ReadLe32(head) != kDataMagic)
        {
            Release(device);
            return FALSE;
        }
        // The count is bounded by the entry before anything is sized by it.
        const DWORD count = ReadLe32(head + 8);
        if (count == 0 || count > (size - Stars::kDataHeaderBytes) / sizeof(SStarRecord))
        {
            Release(device);
            return FALSE;
        }
        m_pStars = new SStarRecord[count];
        const DWORD bytes = count * static_cast<DWORD>(sizeof(SStarRecord));
        if (data.Read(m_pStars, bytes) != bytes)
        {
            Release(device);
            return FALSE;
        }
        m_starCount = count;
    }

    const float nearZ = camera->GetNear();
    const float farZ = camera->GetFar();
    if (m_pointSizeMode == 0)
    {
        // The size is carried by the distance: point scaling alone gives it back.
        const float k = 2.0f * nearZ * (farStars ? 100.0f : 1.0f);
        for (DWORD i = 0; i < m_starCount; ++i)
        {
            SStarRecord& s = m_pStars[i];
            float scale = 0.9f * farZ;
            if (s.size != 0.0f && k / s.size < scale)
                scale = k / s.size;
            s.x *= scale;
            s.y *= scale;
            s.z *= scale;
        }
        m_pointScale = 1.0f / (4.0f * nearZ * nearZ);
    }
    else
    {
        const float scale = 20.0f * nearZ * (farStars ? 100.0f : 1.0f);
        for (DWORD i = 0; i < m_starCount; ++i)
        {
            m_pStars[i].x *= scale;
            m_pStars[i].y *= scale;
            m_pStars[i].z *= scale;
        }
        m_pointScale = 1.0f;
    }

    C3DResource* resource = pack.CreateResource(file, 1, creator);
    m_pTexture = resource ? static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId)) : NULL;
    if (m_pTexture == NULL)
    {
        if (resource)
            C3DResource::Release(resource);
        Release(device);
        return FALSE;
    }
    if (!CreateVertexBuffer(device))
    {
        Release(device);
        return FALSE;
    }
    return TRUE;
}

void CStar::OnLostDevice(CDX3DDevice*)
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release();
    m_pVertexBuffer = NULL;
}

BOOL CStar::OnResetDevice(CDX3DDevice* device)
{
    return m_starCount == 0 || CreateVertexBuffer(device);
}

void CStar::OnDestroyDevice(CDX3DDevice* device)
{
    OnLostDevice(device);
}

BOOL CStar::CreateVertexBuffer(CDX3DDevice* device)
{
    OnLostDevice(device);
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    if (d3d == NULL || m_starCount == 0)
        return FALSE;
    D3DVIEWPORT9 viewport;
    if (m_pointSizeMode == 1 && SUCCEEDED(d3d->GetViewport(&viewport)))
    {
        const float scale = viewport.Height / 600.0f;
        if (scale != m_pointScale)
            m_pointScale = scale;
    }
    const UINT stride = m_pointSizeMode == 1 ? Stars::kStrideMode1 : Stars::kStrideMode0;
    const DWORD fvf = m_pointSizeMode == 1 ? Stars::kFVFMode1 : Stars::kFVFMode0;
    if (FAILED(d3d->CreateVertexBuffer(m_starCount * stride, D3DUSAGE_WRITEONLY | D3DUSAGE_POINTS, fvf,
                                       D3DPOOL_DEFAULT, &m_pVertexBuffer, NULL)))
    {
        m_pVertexBuffer = NULL;
        return FALSE;
    }
    BYTE* out = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, reinterpret_cast<void**>(&out), 0)))
    {
        OnLostDevice(device);
        return FALSE;
    }
    for (DWORD i = 0; i < m_starCount; ++i, out += stride)
    {
        const SStarRecord& s = m_pStars[i];
        float* f = reinterpret_cast<float*>(out);
        f[0] = s.x;
        f[1] = s.y;
        f[2] = s.z;
        DWORD color = s.color;
        // With the shader the alpha byte carries the star's own twinkle phase.
        if (m_pVertexShader)
            color = (color & 0x00FFFFFF) | static_cast<DWORD>(rand() * 255.0f / 32767.0f) << 24;
        if (m_pointSizeMode == 1)
        {
            f[3] = s.size;
            memcpy(out + 16, &color, 4);
        }
        else
        {
            memcpy(out + 12, &color, 4);
        }
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

void CStar::Update(float latitude, float month, float dayFraction, float dt)
{
    SetTime(latitude, month, dayFraction);
    m_twinklePhase += 0.5f * dt;
    if (m_twinklePhase >= 1.0f)
        m_twinklePhase -= 1.0f;
}

void CStar::BuildStarProjection(CDX3DDevice* device, D3DXMATRIX* out)
{
    *out = device->GetProjection();
    const CCamera* camera = device->GetCamera();
    float k = 0.999f;
    if (camera)
    {
        // The point at 0.9 x far straight ahead along the ground.
        const D3DXVECTOR4& eye = camera->GetEye();
        const D3DXVECTOR4& target = camera->GetTarget();
        D3DXVECTOR3 ahead(target.x - eye.x, 0.0f, target.z - eye.z);
        if (D3DXVec3LengthSq(&ahead) > 0.0f)
            D3DXVec3Normalize(&ahead, &ahead);
        const float d = 0.9f * camera->GetFar();
        const D3DXVECTOR4 point(eye.x + ahead.x * d, 0.0f, eye.z + ahead.z * d, 1.0f);
        D3DXMATRIX viewProjection;
        D3DXMatrixMultiply(&viewProjection, &device->GetViewMatrix(), &device->GetProjection());
        D3DXVECTOR4 p;
        D3DXVec4Transform(&p, &point, &viewProjection);
        if (p.w != 0.0f)
            k = p.z / p.w;
    }
    out->_33 = k * out->_34;
    out->_43 = 0.0f;
}

void CStar::Render(CDX3DDevice* device, float brightness)
{
    if (device == NULL || m_starCount == 0 || m_pTexture == NULL || m_pVertexBuffer == NULL || !(brightness > 0.0f))
        return;
    const float b = brightness;
    device->SetFogEnable(FALSE);
    device->SetLightingEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    Stars::SetPointState(device, D3DRS_POINTSPRITEENABLE, TRUE);
    Stars::SetPointState(device, D3DRS_POINTSIZE_MAX, Stars::FloatBits(m_maxPointSize));
    Stars::SetPointState(device, D3DRS_POINTSIZE_MIN, Stars::FloatBits(1.0f));
    m_pTexture->SetToDevice(device, 0, 0, 0);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_ONE);

    D3DXMATRIX starProjection;
    BuildStarProjection(device, &starProjection);

    if (m_pVertexShader && m_pDeclaration)
    {
        const UINT previousMode = device->GetVertexMode();
        // The declaration replaces the cache's vertex format.
        device->SetVertexProcessingMode(CDXRenderState::VP_FIXED);
        device->GetD3DDevice()->SetVertexDeclaration(m_pDeclaration);
        device->SetVertexShader(m_pVertexShader);
        device->SetStreamSource(0, m_pVertexBuffer, Stars::kStrideMode1);

        float c[28][4];
        D3DXMATRIX rotation;
        GetTransposedRotation(&rotation);
        memcpy(c[0], static_cast<const float*>(rotation), sizeof(float) * 16);
        D3DXMATRIX view = device->GetViewMatrix();
        view._41 = view._42 = view._43 = 0.0f;
        D3DXMATRIX placement;
        D3DXMatrixMultiply(&placement, &view, &starProjection);
        D3DXMatrixTranspose(&placement, &placement);
        memcpy(c[4], static_cast<const float*>(placement), sizeof(float) * 16);
        const float fixed[4][4] = {{0.0f, 1.0f, b, 0.0005f},
                                   {m_twinklePhase, 16.0f, 3.0f, m_pointScale},
                                   {1.0f, 0.0f, -1.0f, -2.0f},
                                   {1.0f, 2.0f, 3.0f, 4.0f}};
        memcpy(c[8], fixed, sizeof(fixed));
        for (UINT u = 0; u < kTwinkleRegisters; ++u)
            memcpy(c[12 + u], static_cast<const float*>(m_twinkle[u]), sizeof(float) * 4);
        device->GetD3DDevice()->SetVertexShaderConstantF(0, c[0], 28);
        device->DrawPrimitive(D3DPT_POINTLIST, 0, m_starCount);

        device->SetVertexShader(NULL);
        if (previousMode == CDXRenderState::VP_GENERATED)
            device->SetVertexProcessingMode(CDXRenderState::VP_GENERATED);
    }
    else
    {
        const D3DXMATRIX saved = device->GetProjection();
        device->SetProjection(starProjection);
        Stars::SetPointState(device, D3DRS_POINTSCALEENABLE, TRUE);
        device->SetAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR);
        device->SetTextureFactor(PackColor(1.0f, 0.0f, 0.0f, b));
        D3DXMATRIX world;
        GetRotation(&world);
        if (const CCamera* camera = device->GetCamera())
        {
            world._41 = camera->GetEye().x;
            world._42 = camera->GetEye().y;
            world._43 = camera->GetEye().z;
        }
        device->SetWorldMatrix(world, 0);
        const float size = b / 600.0f;
        UINT stride = Stars::kStrideMode0;
        if (m_pointSizeMode == 0)
        {
            device->SetVertexFormat(Stars::kFVFMode0);
            Stars::SetPointState(device, D3DRS_POINTSIZE, Stars::FloatBits(size));
            Stars::SetPointState(device, D3DRS_POINTSCALE_A, Stars::FloatBits(0.0f));
            Stars::SetPointState(device, D3DRS_POINTSCALE_B, Stars::FloatBits(0.0f));
            Stars::SetPointState(device, D3DRS_POINTSCALE_C, Stars::FloatBits(m_pointScale));
        }
        else
        {
            device->SetVertexFormat(Stars::kFVFMode1);
            Stars::SetPointState(device, D3DRS_POINTSCALE_A, Stars::FloatBits(1.0f / (size * size)));
            Stars::SetPointState(device, D3DRS_POINTSCALE_B, Stars::FloatBits(0.0f));
            Stars::SetPointState(device, D3DRS_POINTSCALE_C, Stars::FloatBits(0.0f));
            stride = Stars::kStrideMode1;
        }
        device->SetStreamSource(0, m_pVertexBuffer, stride);
        device->DrawPrimitive(D3DPT_POINTLIST, 0, m_starCount);
        device->SetProjection(saved);
        Stars::SetPointState(device, D3DRS_POINTSCALEENABLE, FALSE);
        device->SetAlphaOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    }

    Stars::SetPointState(device, D3DRS_POINTSPRITEENABLE, FALSE);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetZWriteEnable(TRUE);
    device->SetLightingEnable(TRUE);
    device->SetFogEnable(TRUE);
}
