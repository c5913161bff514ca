#include "platform/pch.h"

#include "environment/weather/Snow.h"

#include <algorithm>
#include <cmath>

#include "data/DataFileNames.h"
#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"

namespace
{
BYTE SnowColourByte(float v)
{
    return (BYTE)(int)(v * 255.0f);
}

D3DXVECTOR3 SnowScaledDirection(const D3DXVECTOR3& v, const D3DXMATRIX& m, float length)
{
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &m);
    D3DXVec3Normalize(&out, &out);
    return out * length;
}
}  // namespace

C3DResource* LoadWeatherTexture(UINT dataFileIndex, IResourceCreator* textureCreator)
{
    CString path;
    if (!textureCreator || !GetDataFileName(dataFileIndex, path))
        return NULL;
    CWinFile file;
    if (!file.Open(path))
        return NULL;
    C3DResource* texture = textureCreator->Create(&file);
    file.Close();
    return texture;
}

CSnow::CSnow() : m_pTexture(NULL), m_colour(1.0f, 1.0f, 1.0f, 1.0f) {}

CSnow::~CSnow()
{
    if (m_pTexture)
        C3DResource::Release(m_pTexture);
}

BOOL CSnow::Create(CDX3DDevice* device, const SFallParticleParams& params, IResourceCreator* textureCreator)
{
    Release();
    if (!CFallParticle::Create(device, params))
        return FALSE;
    m_pTexture = LoadWeatherTexture(kFlakeTextureFile, textureCreator);
    return m_pTexture != NULL;
}

void CSnow::Release()
{
    CFallParticle::Release();
    if (m_pTexture)
    {
        C3DResource::Release(m_pTexture);
        m_pTexture = NULL;
    }
}

BOOL CSnow::CreateDeviceObjects(CDX3DDevice* device)
{
    ReleaseVertexBuffer();
    if (m_params.count == 0)
        return TRUE;
    return CreateVertexBuffer(device, m_params.count * 6 * sizeof(SSnowVertex), kFVF);
}

void CSnow::BuildVertices(CDX3DDevice* device, const D3DXVECTOR4& d)
{
    m_drawn = 0;
    if (!m_pVertexBuffer || !device || !device->GetCamera())
        return;
    const float size = m_params.length;
    // View-space directions back to the world.
    D3DXMATRIX toWorld = device->GetCamera()->GetViewMatrix();
    Transpose3x3(&toWorld);
    toWorld._41 = toWorld._42 = toWorld._43 = 0.0f;

    // Size times the tangent of the fall angle.
    float slant = size;
    if (d.y != 0.0f)
        slant = -(sqrtf(d.x * d.x + d.z * d.z) / d.y) * size;

    const D3DXMATRIX& view = device->GetViewMatrix();
    D3DXVECTOR3 dv, hv;
    const D3DXVECTOR3 step(d.x, d.y, d.z), back(-d.x, 0.0f, -d.z);
    D3DXVec3TransformNormal(&dv, &step, &view);
    D3DXVec3TransformNormal(&hv, &back, &view);

    const D3DXVECTOR4& focus = device->GetCamera()->GetTarget();
    const DWORD rgb = ((DWORD)SnowColourByte(m_colour.r) << 16) | ((DWORD)SnowColourByte(m_colour.g) << 8) |
                      SnowColourByte(m_colour.b);
    const CViewFrustum& frustum = device->GetViewFrustum();

    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, D3DLOCK_DISCARD)))
        return;
    SSnowVertex* out = static_cast<SSnowVertex*>(bits);
    for (const SFallParticle& particle : m_particles)
    {
        if (!particle.active)
            continue;
        const D3DXVECTOR4 p(particle.position.x, particle.position.y, particle.position.z, 1.0f);
        const int alpha = (int)(Fade(p, focus) * 255.0f);
        if (alpha == 0)
            continue;
        // Half-size rectangle around the flake, as the point test takes it.
        if (!frustum.IsRectVisible(&p, 2.0f * size, 2.0f * size))
            continue;
        D3DXVECTOR4 pv;
        D3DXVec4Transform(&pv, &p, &view);
        const float f = particle.randomFactor;
        // Where the flake was a frame ago, pushed back horizontally by its factor.
        const D3DXVECTOR3 q(pv.x - dv.x + hv.x * f, pv.y - dv.y + hv.y * f, pv.z - dv.z + hv.z * f);
        const float k = q.z != 0.0f ? pv.z / q.z : 0.0f;
        float dx = pv.x - q.x * k;
        float dy = pv.y - q.y * k;
        const float len = sqrtf(dx * dx + dy * dy);
        if (len == 0.0f)
        {
            dx = 0.0f;
            dy = -1.0f;
        }
        float lq = std::min(slant, len);
        lq = std::max(lq, size);
        lq = std::min(lq, 2.0f * size);
        const D3DXVECTOR3 u = SnowScaledDirection(D3DXVECTOR3(dx, dy, 0.0f), toWorld, lq);
        const D3DXVECTOR3 w = SnowScaledDirection(D3DXVECTOR3(-dy, dx, 0.0f), toWorld, size);
        const D3DXVECTOR3 c0 = D3DXVECTOR3(p.x, p.y, p.z) - u * 0.5f - w * 0.5f;
        const D3DXVECTOR3 corners[6] = {c0, c0 + u, c0 + w, c0 + w, c0 + u, c0 + u + w};
        static const float kUV[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
        const DWORD colour = ((DWORD)alpha << 24) | rgb;
        SSnowVertex* v = out + 6 * m_drawn;
        for (int i = 0; i < 6; ++i)
        {
            v[i].x = corners[i].x;
            v[i].y = corners[i].y;
            v[i].z = corners[i].z;
            v[i].colour = colour;
            v[i].u = kUV[i][0];
            v[i].v = kUV[i][1];
        }
        ++m_drawn;
    }
    m_pVertexBuffer->Unlock();
}

void CSnow::Render(CDX3DDevice* device)
{
    if (m_drawn == 0 || !m_pVertexBuffer || !m_pTexture || !device || !device->GetD3DDevice())
        return;
    CDXTexture* texture = static_cast<CDXTexture*>(m_pTexture->CastTo(CDXTexture::s_typeId));
    if (!texture)
        return;
    device->SetLightingEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    texture->SetToDevice(device, 0, 0, 0);
    device->SetVertexFormat(kFVF);
    device->GetD3DDevice()->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(SSnowVertex));
    if (device->GetVertexMode() == CDXRenderState::VP_GENERATED)
        device->DrawPrimitiveShader(D3DPT_TRIANGLELIST, 0, m_drawn * 2);
    else
        device->GetD3DDevice()->DrawPrimitive(D3DPT_TRIANGLELIST, 0, m_drawn * 2);
    device->SetLightingEnable(TRUE);
    device->SetZWriteEnable(TRUE);
}
