#include "platform/pch.h"

#include "environment/weather/FallParticle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/device/DX3DDevice.h"

namespace
{
// A frame of 1/30 s stands in for dt = 0 when the spawn rate is spread.
const float kFallIdleFrameSeconds = 1.0f / 30.0f;

float FallMaxAbs(float a, float b)
{
    return std::max(fabsf(a), fabsf(b));
}
}  // namespace

float FallRandom()
{
    return (float)(rand() & 0x7FFF) / 32767.0f;
}

CFallParticle::CFallParticle()
    : m_pVertexBuffer(NULL), m_bPool(FALSE), m_drawn(0), m_active(0), m_displacement(0.0f, -1.0f, 0.0f, 0.0f),
      m_lastReference(0.0f, 0.0f, 0.0f, 0.0f)
{
    memset(&m_params, 0, sizeof(m_params));
}

CFallParticle::~CFallParticle()
{
    m_particles.clear();
    m_bPool = FALSE;
    ReleaseVertexBuffer();
    Remove();
}

void CFallParticle::ReleaseVertexBuffer()
{
    if (m_pVertexBuffer)
    {
        m_pVertexBuffer->Release();
        m_pVertexBuffer = NULL;
    }
}

BOOL CFallParticle::CreateVertexBuffer(CDX3DDevice* device, UINT bytes, DWORD fvf)
{
    ReleaseVertexBuffer();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : NULL;
    if (!d3d)
        return FALSE;
    IDirect3DVertexBuffer9* buffer = NULL;
    if (FAILED(d3d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, fvf, D3DPOOL_DEFAULT, &buffer,
                                       NULL)))
        return FALSE;
    m_pVertexBuffer = buffer;
    return TRUE;
}

void CFallParticle::OnLostDevice(CDX3DDevice*)
{
    ReleaseVertexBuffer();
}

BOOL CFallParticle::OnResetDevice(CDX3DDevice* device)
{
    return CreateDeviceObjects(device);
}

void CFallParticle::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseVertexBuffer();
}

void CFallParticle::Release()
{
    m_particles.clear();
    m_bPool = FALSE;
    ReleaseVertexBuffer();
}

BOOL CFallParticle::CreateDeviceObjects(CDX3DDevice*)
{
    return TRUE;
}

void CFallParticle::BuildVertices(CDX3DDevice*, const D3DXVECTOR4&) {}

BOOL CFallParticle::Create(CDX3DDevice* device, const SFallParticleParams& params)
{
    Release();
    m_active = 0;
    m_drawn = 0;
    if (params.fallSpeed == 0.0f)
        return FALSE;
    m_params = params;
    m_particles.resize(params.count);
    m_bPool = TRUE;
    for (SFallParticle& p : m_particles)
    {
        p.position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
        p.active = 0;
        p.randomFactor = FallRandom();
    }
    return CreateDeviceObjects(device);
}

void CFallParticle::Prefill(const D3DXVECTOR4& reference, float strength)
{
    if (!m_bPool || !m_pVertexBuffer)
        return;
    if (strength == 0.0f && m_active == 0)
    {
        m_lastReference = reference;
        return;
    }
    const float r = m_params.radius;
    const float wanted = (float)m_params.count * std::min(std::max(strength, 0.0f), 1.0f);
    const UINT n = std::min((UINT)wanted, m_params.count);
    for (UINT i = 0; i < m_params.count; ++i)
    {
        SFallParticle& p = m_particles[i];
        if (i >= n)
        {
            p.active = 0;
            continue;
        }
        const float r1 = FallRandom();
        const float r2 = FallRandom();
        const float r3 = FallRandom();
        p.position = D3DXVECTOR4(reference.x + (r1 - 0.5f) * 2.0f * r, r2 * m_params.top,
                                 reference.z + (r3 - 0.5f) * 2.0f * r, reference.w);
        p.active = 1;
    }
    m_active = n;
    m_lastReference = reference;
}

void CFallParticle::Update(float dt, const D3DXVECTOR4& reference, const D3DXVECTOR4& w, BYTE windLevel,
                           float strength)
{
    m_drawn = 0;
    if (!m_bPool || !m_pVertexBuffer)
        return;
    if (strength == 0.0f && m_active == 0)
    {
        m_lastReference = reference;
        return;
    }
    const SFallParticleParams& prm = m_params;
    const float r = prm.radius;
    D3DXVECTOR4 c = reference;
    c.y = 0.0f;
    const float k = (float)windLevel * prm.windFactor;

    const D3DXVECTOR4 d(w.x * k * dt, -prm.fallSpeed * dt, w.z * k * dt, w.w * k * dt);
    m_displacement = d;
    const D3DXVECTOR4 m = c - m_lastReference;
    const D3DXVECTOR4 e = d + m;

    const float fallTime = prm.top / prm.fallSpeed;
    const D3DXVECTOR4 o(-fallTime * k * w.x, prm.top, -fallTime * k * w.z, -fallTime * k * w.w);

    const float clamped = std::min(std::max(strength, 0.0f), 1.0f);
    const UINT target = std::min((UINT)((float)prm.count * clamped), prm.count);

    // Respawning is spread over the time a particle needs to cross the column.
    float spread = fallTime;
    if (k != 0.0f)
        spread = std::min(fallTime, 2.0f * r / k);
    const float frames = spread / (dt == 0.0f ? kFallIdleFrameSeconds : dt);
    float rate = frames > 0.0f ? (float)target / frames : (float)prm.count;
    if (!(rate < (float)prm.count))  // also a NaN rate
        rate = (float)prm.count;
    UINT perFrame = rate > 0.0f ? (UINT)rate : 0;
    if (perFrame == 0 && m_active < target)
        perFrame = 1;

    // The jitter spreads new particles along one frame's path, at most one
    // column high and one column wide; with no fall step there is none.
    D3DXVECTOR4 j(0.0f, 0.0f, 0.0f, 0.0f);
    if (d.y != 0.0f)
    {
        j = d * (std::min(prm.top, -d.y) / -d.y);
        const float h = sqrtf(j.x * j.x + j.z * j.z);
        if (h != 0.0f)
            j *= std::min(2.0f * r, h) / h;
    }

    UINT spawned = 0;
    for (SFallParticle& p : m_particles)
    {
        if (p.active)
        {
            p.position += e;
            p.position.x += p.randomFactor * d.x;
            p.position.z += p.randomFactor * d.z;
            if (p.position.y < prm.bottom)
            {
                p.active = 0;
                --m_active;
            }
            else
            {
                const D3DXVECTOR4 off = p.position - c;
                if (FallMaxAbs(off.x, off.z) > r)
                {
                    const D3DXVECTOR4 prev = off + m;
                    if (FallMaxAbs(prev.x, prev.z) <= r)
                    {
                        // Left behind by the moving reference: it reappears on the other side.
                        p.position.x = c.x - prev.x;
                        p.position.z = c.z - prev.z;
                        p.position.w = c.w + prev.w;
                    }
                    else if (m_active < target)
                    {
                        Respawn(p, c, o, j);
                    }
                    else
                    {
                        p.active = 0;
                        --m_active;
                    }
                }
            }
        }
        if (!p.active && spawned < perFrame)
        {
            Respawn(p, c, o, j);
            ++spawned;
            ++m_active;
        }
    }
    m_lastReference = c;
}

void CFallParticle::FillVertices(CDX3DDevice* device)
{
    m_drawn = 0;
    if (m_bPool && m_pVertexBuffer && m_active > 0)
        BuildVertices(device, m_displacement);
}

void CFallParticle::Respawn(SFallParticle& particle, const D3DXVECTOR4& c, const D3DXVECTOR4& o,
                            const D3DXVECTOR4& j)
{
    particle.active = 1;
    const float r = m_params.radius;
    const float a = (FallRandom() - 0.5f) * 2.0f;
    const float b = FallRandom();
    const float cz = (FallRandom() - 0.5f) * 2.0f;
    const D3DXVECTOR4 base(a * r, b * r, cz * r, 0.0f);
    const D3DXVECTOR4 q = o + base;
    D3DXVECTOR4 placed(0.0f, 0.0f, 0.0f, 0.0f);
    BOOL fits = FALSE;
    if (q.x >= -r && q.x <= r && q.z >= -r && q.z <= r)
    {
        placed = c + q;
        fits = TRUE;
    }
    else
    {
        // Pulled back along the spawn offset onto the face of the column it crosses.
        if (!fits && q.x < -r)
        {
            const float t = (-r - a * r) / o.x;
            const float z = o.z * t + cz * r;
            if (z >= -r && z <= r)
                placed = D3DXVECTOR4(c.x - r, c.y + o.y * t + b * r, c.z + z, c.w), fits = TRUE;
        }
        if (!fits && q.x > r)
        {
            const float t = (r - a * r) / o.x;
            const float z = o.z * t + cz * r;
            if (z >= -r && z <= r)
                placed = D3DXVECTOR4(c.x + r, c.y + o.y * t + b * r, c.z + z, c.w), fits = TRUE;
        }
        if (!fits && q.z < -r)
        {
            const float t = (-r - cz * r) / o.z;
            const float x = o.x * t + a * r;
            if (x >= -r && x <= r)
                placed = D3DXVECTOR4(c.x + x, c.y + o.y * t + b * r, c.z - r, c.w), fits = TRUE;
        }
        if (!fits && q.z > r)
        {
            const float t = (r - cz * r) / o.z;
            const float x = o.x * t + a * r;
            if (x >= -r && x <= r)
                placed = D3DXVECTOR4(c.x + x, c.y + o.y * t + b * r, c.z + r, c.w), fits = TRUE;
        }
    }
    if (!fits)
        return;  // keeps its old position
    const float s = FallRandom();
    placed.x += j.x * s;
    placed.y += j.y * s;
    placed.z += j.z * s;
    particle.position = placed;
}

float CFallParticle::Fade(const D3DXVECTOR4& p, const D3DXVECTOR4& f) const
{
    const SFallParticleParams& prm = m_params;
    float a = 1.0f;
    const float m = FallMaxAbs(p.x - f.x, p.z - f.z);
    if (m > prm.radius - prm.edgeFade)
    {
        a = prm.edgeFade == 0.0f ? 0.0f : (prm.radius - m) / prm.edgeFade;
        // Beyond the radius the fade ends too: a negative edge factor must not
        // be turned positive by the height fade of a particle above the top.
        if (a <= 0.0f)
            return 0.0f;
    }
    if (p.y > prm.topFade)
        a = prm.top == prm.topFade ? 0.0f : a * (prm.top - p.y) / (prm.top - prm.topFade);
    else if (p.y < prm.bottomFade)
        a = prm.bottomFade == prm.bottom ? 0.0f : a * (p.y - prm.bottom) / (prm.bottomFade - prm.bottom);
    return std::min(std::max(a, 0.0f), 1.0f);
}
