#include "platform/pch.h"

#include "environment/weather/Rain.h"

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"

namespace
{
// Both points beyond the same one of the six clip planes (x, y, z against w).
BOOL RainBeyondOnePlane(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return (a.x < -a.w && b.x < -b.w) || (a.x > a.w && b.x > b.w) || (a.y < -a.w && b.y < -b.w) ||
           (a.y > a.w && b.y > b.w) || (a.z < -a.w && b.z < -b.w) || (a.z > a.w && b.z > b.w);
}

BYTE RainColourByte(float v)
{
    return (BYTE)(int)(v * 255.0f);
}
}  // namespace

CRain::CRain() : m_colour(1.0f, 1.0f, 1.0f, 1.0f) {}

BOOL CRain::CreateDeviceObjects(CDX3DDevice* device)
{
    ReleaseVertexBuffer();
    if (m_params.count == 0)
        return TRUE;
    return CreateVertexBuffer(device, m_params.count * 2 * sizeof(SRainVertex), kFVF);
}

void CRain::BuildVertices(CDX3DDevice* device, const D3DXVECTOR4& displacement)
{
    m_drawn = 0;
    if (!m_pVertexBuffer || !device || !device->GetCamera())
        return;
    D3DXVECTOR3 streak(displacement.x, displacement.y, displacement.z);
    D3DXVec3Normalize(&streak, &streak);
    streak *= -m_params.length;
    const D3DXVECTOR4& focus = device->GetCamera()->GetTarget();
    const D3DXMATRIX& viewProj = device->GetViewFrustum().m_viewProj;
    const DWORD rgb = ((DWORD)RainColourByte(m_colour.r) << 16) | ((DWORD)RainColourByte(m_colour.g) << 8) |
                      RainColourByte(m_colour.b);

    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, D3DLOCK_DISCARD)))
        return;
    SRainVertex* out = static_cast<SRainVertex*>(bits);
    for (const SFallParticle& particle : m_particles)
    {
        if (!particle.active)
            continue;
        const D3DXVECTOR4& p = particle.position;
        const int alpha = (int)(Fade(p, focus) * (float)kMaxAlpha);
        if (alpha == 0)
            continue;
        const float f = particle.randomFactor;
        // The horizontal part of the streak grows with the drop's random factor.
        const D3DXVECTOR3 tail(p.x + streak.x * (1.0f + f), p.y + streak.y, p.z + streak.z * (1.0f + f));
        const D3DXVECTOR4 head4(p.x, p.y, p.z, 1.0f);
        const D3DXVECTOR4 tail4(tail.x, tail.y, tail.z, 1.0f);
        D3DXVECTOR4 headClip, tailClip;
        D3DXVec4Transform(&headClip, &head4, &viewProj);
        D3DXVec4Transform(&tailClip, &tail4, &viewProj);
        if (RainBeyondOnePlane(headClip, tailClip))
            continue;
        SRainVertex* v = out + 2 * m_drawn;
        v[0].x = p.x;
        v[0].y = p.y;
        v[0].z = p.z;
        v[0].colour = ((DWORD)alpha << 24) | rgb;
        v[1].x = tail.x;
        v[1].y = tail.y;
        v[1].z = tail.z;
        v[1].colour = rgb;
        ++m_drawn;
    }
    m_pVertexBuffer->Unlock();
}

void CRain::Render(CDX3DDevice* device)
{
    if (m_drawn == 0 || !m_pVertexBuffer || !device || !device->GetD3DDevice())
        return;
    device->SetLightingEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    // Colour and alpha from the vertex.
    device->SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                        D3DTA_DIFFUSE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    device->SetVertexFormat(kFVF);
    device->GetD3DDevice()->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(SRainVertex));
    if (device->GetVertexMode() == CDXRenderState::VP_GENERATED)
        device->DrawPrimitiveShader(D3DPT_LINELIST, 0, m_drawn);
    else
        device->GetD3DDevice()->DrawPrimitive(D3DPT_LINELIST, 0, m_drawn);
    device->SetDefaultStageOps(0);
    device->SetLightingEnable(TRUE);
    device->SetZWriteEnable(TRUE);
}
