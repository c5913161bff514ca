#include "platform/pch.h"

#include "environment/weather/RainSplash.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/texture/Texture.h"
#include "environment/weather/Snow.h"

namespace
{
const float kRippleRiseSeconds = 0.2f;
const float kRippleHalfLifeSeconds = 0.1f;  // strength / (1 + dt / 0.1)
const float kRippleFloor = 1.0f / 64.0f;
const float kRippleMaxStep = 0.2f;
const float kRipplePi = 3.14159265358979f;
const float kRippleZero[16] = {0};

const D3DXVECTOR4& RippleRow(const D3DXMATRIX& m, int i)
{
    return *reinterpret_cast<const D3DXVECTOR4*>(m.m[i]);
}
}  // namespace

CRainSplash::CRainSplash()
    : m_pVertexBuffer(NULL), m_pIndexBuffer(NULL), m_rippleCount(0), m_rippleAmount(0.0f), m_intensity(0.0f),
      m_farDistance(100000.0f), m_tileU(1000.0f), m_tileV(1000.0f), m_pTexture(NULL),
      m_colour(1.0f, 1.0f, 1.0f, 1.0f), m_written(0)
{
    memset(m_ripples, 0, sizeof(m_ripples));
}

CRainSplash::~CRainSplash()
{
    ReleaseAll();
}

void CRainSplash::ReleaseAll()
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release(), m_pVertexBuffer = NULL;
    if (m_pIndexBuffer)
        m_pIndexBuffer->Release(), m_pIndexBuffer = NULL;
    if (m_pTexture)
        C3DResource::Release(m_pTexture), m_pTexture = NULL;
    Remove();
}

void CRainSplash::OnLostDevice(CDX3DDevice*)
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release(), m_pVertexBuffer = NULL;
}

BOOL CRainSplash::OnResetDevice(CDX3DDevice* device)
{
    return CreateVertexBuffer(device);
}

void CRainSplash::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseAll();
}

BOOL CRainSplash::CreateVertexBuffer(CDX3DDevice* device)
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release(), m_pVertexBuffer = NULL;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    if (!d3d)
        return FALSE;
    return SUCCEEDED(d3d->CreateVertexBuffer(kGridSide * kGridSide * sizeof(SRippleVertex),
                                             D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kFVF, D3DPOOL_DEFAULT,
                                             &m_pVertexBuffer, NULL));
}

BOOL CRainSplash::Create(CDX3DDevice* device, IResourceCreator* textureCreator)
{
    if (!CreateVertexBuffer(device))
        return FALSE;
    if (m_pIndexBuffer)
        m_pIndexBuffer->Release(), m_pIndexBuffer = NULL;
    m_pIndexBuffer = device->CreateIndexBuffer(kIndexCount * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                               D3DPOOL_MANAGED);
    if (!m_pIndexBuffer)
    {
        m_pVertexBuffer->Release(), m_pVertexBuffer = NULL;
        return FALSE;
    }
    void* bits = NULL;
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &bits, 0)))
    {
        m_pVertexBuffer->Release(), m_pVertexBuffer = NULL;
        return FALSE;
    }
    // Rows of the grid as one strip; two joining indices make the degenerate
    // triangles between rows.
    WORD* index = static_cast<WORD*>(bits);
    for (UINT r = 0; r + 1 < kGridSide; ++r)
    {
        if (r > 0)
        {
            *index++ = (WORD)(kGridSide * r + kGridSide - 1);
            *index++ = (WORD)(kGridSide * r);
        }
        for (UINT c = 0; c < kGridSide; ++c)
        {
            *index++ = (WORD)(kGridSide * r + c);
            *index++ = (WORD)(kGridSide * r + c + kGridSide);
        }
    }
    m_pIndexBuffer->Unlock();

    if (m_pTexture)
        C3DResource::Release(m_pTexture), m_pTexture = NULL;
    m_pTexture = LoadWeatherTexture(kRippleTextureFile, textureCreator);
    if (!m_pTexture)
        return FALSE;
    if (!IsLinked())
        device->AddDeviceObject(this);
    return TRUE;
}

void CRainSplash::Update(float dt)
{
    dt = std::min(dt, kRippleMaxStep);
    const float target = m_intensity == 0.0f ? 0.0f : std::max(floorf(m_intensity * 10.0f), 4.0f);
    if (target > m_rippleAmount)
    {
        const float whole = floorf(m_rippleAmount);
        m_rippleAmount = std::min(m_rippleAmount + target * dt, (float)kMaxRipples);
        const int starts = (int)(m_rippleAmount - whole);
        for (int i = 0; i < starts; ++i)
            SpawnRipple();
    }
    for (UINT i = 0; i < m_rippleCount; ++i)
    {
        SRainRipple& r = m_ripples[i];
        if (r.age < kRippleRiseSeconds)
        {
            r.strength = std::min(r.strength + r.peak * dt / kRippleRiseSeconds, r.peak);
        }
        else if (r.strength >= kRippleFloor)
        {
            r.strength = r.strength / (1.0f + dt / kRippleHalfLifeSeconds);
            if (r.strength < kRippleFloor)
            {
                r.strength = 0.0f;
                if (i + 1 == m_rippleCount)
                    --m_rippleCount;
                m_rippleAmount -= 1.0f;
            }
        }
        r.age += dt;
    }
}

void CRainSplash::SpawnRipple()
{
    UINT slot = m_rippleCount;
    for (UINT i = 0; i < m_rippleCount; ++i)
    {
        if (m_ripples[i].age > kRippleRiseSeconds && m_ripples[i].strength < kRippleFloor)
        {
            slot = i;
            break;
        }
    }
    if (slot == m_rippleCount)
    {
        if (m_rippleCount >= kMaxRipples)
        {
            m_rippleAmount -= 1.0f;
            return;
        }
        ++m_rippleCount;
    }
    SRainRipple& r = m_ripples[slot];
    r.age = 0.0f;
    r.strength = 0.0f;
    if (m_intensity * 10.0f >= 4.0f)
    {
        r.peak = 0.5f;
    }
    else
    {
        r.peak = m_intensity * 0.5f * 10.0f * 0.25f;
        if (r.peak < kRippleFloor)
        {
            if (slot + 1 == m_rippleCount)
                --m_rippleCount;
            m_rippleAmount -= 1.0f;
            return;
        }
    }
    const float angle = (GetRandomFloat() - 0.5f) * 2.0f * kRipplePi;
    float s = 0.0f, c = 1.0f;
    SinCosHalfAngle(&s, &c, angle);
    r.cosine = 1.0f - 2.0f * s * s;
    r.sine = 2.0f * s * c;
    r.uOffset = GetRandomFloat();
    r.vOffset = GetRandomFloat();
}

BOOL CRainSplash::FillGrid(CDX3DDevice* device, const CCamera& cam)
{
    const float h = cam.GetEye().y;
    D3DXMATRIX inverse;
    MatrixInverseRigid(&inverse, &cam.GetViewMatrix());
    const D3DXVECTOR4& back = RippleRow(inverse, 2);
    m_farDistance = cam.GetFar();
    const float nearZ = cam.GetNear();
    const float height = cam.GetViewScale();
    const D3DVIEWPORT9& vp = device->GetViewport();
    const float viewportAspect = vp.Height ? (float)vp.Width / (float)vp.Height : 1.0f;
    const float width = height * cam.GetAspect() * viewportAspect;
    float low = -height * 0.5f, high = height * 0.5f;

    // The band of the view (at unit distance) in which the water lies
    // between the near and the far plane.
    const float s = sqrtf(std::max(0.0f, 1.0f - back.y * back.y));
    if (s > 0.000001f)
    {
        const float yFar = (back.y * m_farDistance - h) / (m_farDistance * s);
        const float yNear = (back.y * nearZ - h) / (nearZ * s);
        const float lo = std::min(yNear, yFar), hi = std::max(yNear, yFar);
        if (hi < -height * 0.5f || lo > height * 0.5f)
            return FALSE;
        high = std::min(height * 0.5f, hi);
        low = std::max(-height * 0.5f, lo);
    }
    else if (back.y < 0.0f)
    {
        return FALSE;  // straight up
    }

    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, D3DLOCK_DISCARD)))
        return FALSE;
    SRippleVertex* out = static_cast<SRippleVertex*>(bits);
    const DWORD rgb = ((DWORD)(BYTE)(int)(m_colour.r * 255.0f) << 16) |
                      ((DWORD)(BYTE)(int)(m_colour.g * 255.0f) << 8) | (DWORD)(BYTE)(int)(m_colour.b * 255.0f);
    const float nearFade = 0.1f * m_farDistance / 1.1f;  // full strength up to far / 11
    for (UINT j = 0; j < kGridSide; ++j)
    {
        for (UINT i = 0; i < kGridSide; ++i)
        {
            const D3DXVECTOR3 view(((float)i / 15.0f - 0.5f) * width, low + (float)j * (high - low) / 15.0f, -1.0f);
            D3DXVECTOR3 d;
            D3DXVec3TransformNormal(&d, &view, &inverse);
            // Rays of the band go down to the water; keep the division finite at its rim.
            if (d.y > -1e-6f)
                d.y = -1e-6f;
            const float t = h / d.y;
            const D3DXVECTOR3 p(-d.x * t, 0.0f, -d.z * t);
            const float depth = -(p.x * back.x + (p.y - h) * back.y + p.z * back.z);
            float a = 1.0f;
            if (depth >= nearFade)
            {
                const float f = std::max(0.1f * m_farDistance / depth - 0.1f, 0.0f);
                a = f * f;
            }
            SRippleVertex& v = out[kGridSide * j + i];
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.colour = ((DWORD)(BYTE)(int)(a * m_colour.a * 255.0f) << 24) | rgb;
        }
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

void CRainSplash::RenderToFoamMap(CDX3DDevice* device)
{
    m_written = 0;
    if (m_rippleCount == 0 || !m_pVertexBuffer || !m_pIndexBuffer || !m_pTexture || !device ||
        !device->GetCamera() || !device->GetD3DDevice())
        return;
    CDXTexture* texture = static_cast<CDXTexture*>(m_pTexture->CastTo(CDXTexture::s_typeId));
    if (!texture)
        return;
    CCamera* original = device->GetCamera();
    // Built and drawn around the camera's horizontal position: the numbers
    // stay small and the texture pattern is placed by the texture matrix.
    CCamera cam(*original);
    const D3DXVECTOR4 origin(0.0f, original->GetEye().y, 0.0f, original->GetEye().w);
    cam.MoveTo(&origin);
    if (!FillGrid(device, cam))
        return;
    m_written = kGridSide * kGridSide;

    device->SetCamera(&cam);
    D3DXMATRIX identity;
    MatrixIdentity(&identity);
    device->SetWorldMatrix(identity, 0);
    device->SetLightingEnable(FALSE);
    device->SetAlphaTestEnable(TRUE);
    device->SetAlphaFunc(D3DCMP_GREATER, kRippleFloor);
    device->SetAlphaBlendEnable(TRUE);
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetBlendOp(D3DBLENDOP_ADD);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    texture->SetToDevice(device, 0, 0, 0);
    device->SetColorOp(2, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetAlphaOp(2, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetTexCoordIndex(0, D3DTSS_TCI_CAMERASPACEPOSITION);
    device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                        D3DTA_DIFFUSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetStageOps(1, D3DTOP_SELECTARG2, D3DTA_TFACTOR, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TFACTOR,
                        D3DTA_CURRENT);
    device->SetVertexFormat(kFVF);
    device->SetStreamSource(0, m_pVertexBuffer, sizeof(SRippleVertex));
    device->SetIndices(m_pIndexBuffer);
    D3DXMATRIX viewInverse;
    device->GetInverseViewMatrix(&viewInverse);
    const D3DXVECTOR4& eye = original->GetEye();

    for (UINT i = 0; i < m_rippleCount; ++i)
    {
        const SRainRipple& r = m_ripples[i];
        if (!(r.strength > kRippleFloor))
            continue;
        const float c = r.cosine, s = r.sine;
        // The camera's place in the ripple's rotated tiles, less than one tile.
        float rx = eye.x * c + eye.z * s;
        float rz = eye.z * c - eye.x * s;
        rx -= floorf(rx / m_tileU) * m_tileU;
        rz -= floorf(rz / m_tileV) * m_tileV;
        D3DXMATRIX vi = viewInverse;
        vi._41 = rx * c - rz * s;
        vi._43 = rx * s + rz * c;
        D3DXMATRIX t(kRippleZero);
        t._11 = c / m_tileU;
        t._12 = -s / m_tileV;
        t._31 = s / m_tileU;
        t._32 = c / m_tileV;
        t._41 = r.uOffset;
        t._42 = r.vOffset;
        t._44 = 1.0f;
        D3DXMATRIX m;
        D3DXMatrixMultiply(&m, &vi, &t);
        device->SetTextureTransform(0, D3DTTFF_COUNT2, m);
        device->SetTextureFactor(PackColor(1.0f, 1.0f, 1.0f, sqrtf(r.strength)));
        if (device->GetVertexMode() == CDXRenderState::VP_GENERATED)
            device->DrawIndexedPrimitiveShader(D3DPT_TRIANGLESTRIP, 0, 0, kGridSide * kGridSide, 0, kTriangleCount);
        else
            device->GetD3DDevice()->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, kGridSide * kGridSide, 0,
                                                         kTriangleCount);
    }

    device->SetColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetAlphaOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->DisableTextureTransform(0);
    device->SetTexCoordIndex(0, 0);
    device->SetZEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetCamera(original);
}
