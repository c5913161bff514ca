#include "platform/pch.h"

#include "environment/sky/SkyDome.h"

#include <cmath>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "environment/ocean/OceanShaders.h"

// Named rather than anonymous: sources are built together in unity batches.
namespace SkyDome
{
const float kDefaultRadius = 10000.0f;
const float kHorizonThreshold = 0.34202014f;  // sin 20 degrees
const float kMoonFullDepth = 0.5f;            // sin 30 degrees
const DWORD kMaxFlags = 7;
// 16-bit indices address every vertex.
const unsigned long long kMaxVertices = 0xFFFF;

const DWORD kColorVertexFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;
const UINT kPositionStride = 12;
const UINT kColorStride = 16;

struct SColorVertex
{
    float x, y, z;
    D3DCOLOR color;
};

BOOL Finite(float v)
{
    return std::isfinite(v) ? TRUE : FALSE;
}

BOOL FiniteColor(const D3DXCOLOR& c)
{
    return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a);
}

BOOL ValidLayer(const SSkyColorLayer& l)
{
    return l.height != 0.0f && FiniteColor(l.color) && Finite(l.height) && Finite(l.amount);
}

BOOL ValidLight(const SSkyLightSource& d)
{
    return d.mieG != 1.0f && d.mieG != -1.0f && FiniteColor(d.color) && Finite(d.intensity) && Finite(d.mieG) &&
           Finite(d.mie) && Finite(d.rayleigh);
}

// Clamps to 0..1; NaN becomes 0.
float Saturate(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

BYTE ToByte(float v)
{
    return (BYTE)(Saturate(v) * 255.0f + 0.5f);
}

D3DCOLOR PackNearest(const D3DXCOLOR& c)
{
    return D3DCOLOR_ARGB(255, ToByte(c.r), ToByte(c.g), ToByte(c.b));
}

D3DXCOLOR ByteColor(const BYTE rgb[3])
{
    return D3DXCOLOR(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

// The unit vector of a direction; FALSE for a zero or non-finite one.
BOOL NormalizeDirection(float x, float y, float z, D3DXVECTOR4* out)
{
    if (!Finite(x) || !Finite(y) || !Finite(z))
        return FALSE;
    const float length = sqrtf(x * x + y * y + z * z);
    if (!(length > 0.0f) || !Finite(length))
        return FALSE;
    *out = D3DXVECTOR4(x / length, y / length, z / length, 0.0f);
    return TRUE;
}

SSkyColorLayer LerpLayer(const SSkyColorLayer& from, const SSkyColorLayer& to, float t)
{
    SSkyColorLayer out;
    D3DXColorLerp(&out.color, &from.color, &to.color, t);
    out.height = from.height + (to.height - from.height) * t;
    out.amount = from.amount + (to.amount - from.amount) * t;
    return out;
}

SSkyLightSource LerpLight(const SSkyLightSource& from, const SSkyLightSource& to, float t)
{
    SSkyLightSource out;
    D3DXColorLerp(&out.color, &from.color, &to.color, t);
    out.intensity = from.intensity + (to.intensity - from.intensity) * t;
    out.mieG = from.mieG + (to.mieG - from.mieG) * t;
    out.mie = from.mie + (to.mie - from.mie) * t;
    out.rayleigh = from.rayleigh + (to.rayleigh - from.rayleigh) * t;
    return out;
}

template <typename T>
void ReleaseObject(T** p)
{
    if (*p)
    {
        (*p)->Release();
        *p = NULL;
    }
}
}  // namespace SkyDome

BOOL IsValidSkyDescription(const SSkyDescription& d)
{
    using namespace SkyDome;
    return ValidLayer(d.inscatter) && ValidLayer(d.extinction) && ValidLayer(d.haze) && FiniteColor(d.ambient) &&
           ValidLight(d.light);
}

BOOL IsValidSkyKey(const SSkyKey& key)
{
    using namespace SkyDome;
    return IsValidSkyDescription(key.day) && ValidLayer(key.nightExtinction) && ValidLayer(key.nightInscatter) &&
           ValidLight(key.moonLight);
}

void UnpackSkyLayer(const SPackedSkyLayer& packed, SSkyColorLayer* out)
{
    out->color = SkyDome::ByteColor(packed.rgb);
    out->amount = packed.amount / 100.0f;
    out->height = packed.height;
}

void UnpackSkyLight(const SPackedSkyLight& packed, SSkyLightSource* out)
{
    out->color = SkyDome::ByteColor(packed.rgb);
    out->intensity = packed.intensity / 100.0f;
    out->mieG = packed.mieG;
    out->mie = packed.mie;
    out->rayleigh = packed.rayleigh;
}

void UnpackSkyKey(const SPackedSkyKey& packed, SSkyKey* out)
{
    UnpackSkyLight(packed.light, &out->day.light);
    UnpackSkyLayer(packed.inscatter, &out->day.inscatter);
    UnpackSkyLayer(packed.extinction, &out->day.extinction);
    UnpackSkyLayer(packed.haze, &out->day.haze);
    out->day.ambient = D3DXCOLOR(packed.ambient[0] / 255.0f, packed.ambient[1] / 255.0f, packed.ambient[2] / 255.0f,
                                 packed.ambient[3] / 255.0f);
    UnpackSkyLight(packed.moonLight, &out->moonLight);
    UnpackSkyLayer(packed.nightInscatter, &out->nightInscatter);
    UnpackSkyLayer(packed.nightExtinction, &out->nightExtinction);
}

static void UnpackDescriptor(const SSkyDomeDescriptor& d, SSkyDescription* out)
{
    UnpackSkyLight(d.light, &out->light);
    UnpackSkyLayer(d.inscatter, &out->inscatter);
    UnpackSkyLayer(d.extinction, &out->extinction);
    UnpackSkyLayer(d.haze, &out->haze);
    out->ambient =
        D3DXCOLOR(d.ambient[0] / 255.0f, d.ambient[1] / 255.0f, d.ambient[2] / 255.0f, d.ambient[3] / 255.0f);
}

BOOL IsValidSkyDomeDescriptor(const SSkyDomeDescriptor& d)
{
    if (d.stacks < 2 || d.slices < 3)
        return FALSE;
    // Records come from scene files: the grid must fit 16-bit indices.
    if ((unsigned long long)d.stacks * d.slices + 1 > SkyDome::kMaxVertices)
        return FALSE;
    D3DXVECTOR4 light;
    if (!SkyDome::NormalizeDirection(d.lightDirection[0], d.lightDirection[1], d.lightDirection[2], &light))
        return FALSE;
    SSkyDescription description;
    UnpackDescriptor(d, &description);
    return IsValidSkyDescription(description);
}

// ---------------------------------------------------------------------------

CScatteringSkyDome::CScatteringSkyDome()
    : m_pVertexBuffer(NULL), m_pIndexBuffer(NULL), m_pVertexShader(NULL), m_pDeclaration(NULL), m_mode(MODE_SHADER),
      m_radius(SkyDome::kDefaultRadius), m_bDirty(TRUE), m_lightDirection(0.0f, -1.0f, 0.0f, 0.0f), m_slices(0),
      m_stacks(0), m_flags(0), m_horizonThreshold(SkyDome::kHorizonThreshold)
{
    const SSkyColorLayer layer = {D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f), 0.1f, 0.5f};
    m_description.inscatter = layer;
    m_description.extinction = layer;
    m_description.haze = layer;
    m_description.ambient = D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f);
    const SSkyLightSource light = {D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, 0.5f, 0.5f, 0.5f};
    m_description.light = light;
    for (UINT i = 0; i < kConstantCount; ++i)
        m_constants[i] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
}

CScatteringSkyDome::~CScatteringSkyDome()
{
    Release();
}

void CScatteringSkyDome::OnLostDevice(CDX3DDevice*)
{
    ReleaseBuffers();
}

BOOL CScatteringSkyDome::OnResetDevice(CDX3DDevice* device)
{
    ReleaseBuffers();
    // Nothing to rebuild for a dome that was never made (or was refused).
    if (m_stacks < 2 || m_slices < 3)
        return TRUE;
    return CreateBuffers(device);
}

void CScatteringSkyDome::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseBuffers();
}

void CScatteringSkyDome::ReleaseBuffers()
{
    SkyDome::ReleaseObject(&m_pVertexBuffer);
    SkyDome::ReleaseObject(&m_pIndexBuffer);
}

void CScatteringSkyDome::Release()
{
    ReleaseBuffers();
    SkyDome::ReleaseObject(&m_pVertexShader);
    SkyDome::ReleaseObject(&m_pDeclaration);
}

BOOL CScatteringSkyDome::Create(CDX3DDevice* device, const SSkyDomeDescriptor& descriptor, float radius, int mode)
{
    Release();
    if (!(radius > 0.0f) || !SkyDome::Finite(radius))
        return FALSE;
    m_radius = radius;
    m_mode = mode;
    if (!InitFromDescriptor(descriptor) || !CreateBuffers(device))
    {
        Fail();
        return FALSE;
    }
    if (m_mode == MODE_SHADER)
    {
        static const D3DVERTEXELEMENT9 kElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
            D3DDECL_END(),
        };
        m_pVertexShader = LoadVertexShaderResource(device, kSkyDomeShaderId);
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        if (m_pVertexShader == NULL || d3d == NULL || FAILED(d3d->CreateVertexDeclaration(kElements, &m_pDeclaration)))
        {
            Fail();
            return FALSE;
        }
    }
    return TRUE;
}

void CScatteringSkyDome::Fail()
{
    Release();
    // A refused dome stays empty, also across resets.
    m_stacks = 0;
    m_slices = 0;
}

BOOL CScatteringSkyDome::InitFromDescriptor(const SSkyDomeDescriptor& descriptor)
{
    if (!IsValidSkyDomeDescriptor(descriptor))
        return FALSE;
    UnpackDescriptor(descriptor, &m_description);
    m_flags = descriptor.flags > SkyDome::kMaxFlags ? 0 : descriptor.flags;
    m_slices = descriptor.slices;
    m_stacks = descriptor.stacks;
    const float* l = descriptor.lightDirection;
    SkyDome::NormalizeDirection(l[0], l[1], l[2], &m_lightDirection);
    m_bDirty = TRUE;
    RecomputeConstants();
    return TRUE;
}

BOOL CScatteringSkyDome::SetRadius(CDX3DDevice* device, float radius)
{
    if (!(radius > 0.0f) || !SkyDome::Finite(radius))
        return FALSE;
    if (radius == m_radius)
        return TRUE;
    m_radius = radius;
    m_bDirty = TRUE;
    RecomputeConstants();
    if (m_mode != MODE_DYNAMIC && m_pVertexBuffer != NULL)
    {
        SkyDome::ReleaseObject(&m_pVertexBuffer);
        return CreateVertexBuffer(device);
    }
    return TRUE;
}

BOOL CScatteringSkyDome::SetLightDirection(const D3DXVECTOR4& direction)
{
    if (m_mode == MODE_STATIC)
        return FALSE;
    D3DXVECTOR4 unit;
    if (!SkyDome::NormalizeDirection(direction.x, direction.y, direction.z, &unit))
        return FALSE;
    if (unit.x != m_lightDirection.x || unit.y != m_lightDirection.y || unit.z != m_lightDirection.z)
        m_bDirty = TRUE;
    m_lightDirection = unit;
    return TRUE;
}

void CScatteringSkyDome::Update()
{
    if (m_mode != MODE_SHADER && m_mode != MODE_DYNAMIC)
        return;
    RecomputeConstants();
    if (m_mode == MODE_DYNAMIC)
        FillVertexBuffer();
}

float CScatteringSkyDome::LightFadingFactor(const D3DXVECTOR4& lightDirection) const
{
    const float y = lightDirection.y;
    if (y <= 0.0f)
        return 1.0f;
    const float h0 = m_horizonThreshold;
    const float d = (y < h0 ? y : h0) - h0;
    return d * d / (h0 * h0);
}

void CScatteringSkyDome::RecomputeConstants()
{
    if (!m_bDirty)
        return;
    const float fade = (m_flags & kSkyFadeBelowHorizon) ? LightFadingFactor(m_lightDirection) : 1.0f;
    const SSkyDescription& d = m_description;
    ComputeScatterConstants(m_lightDirection, d.light, d.inscatter, d.extinction, d.haze, d.ambient, fade, 1.0f);
    m_bDirty = FALSE;
}

void CScatteringSkyDome::ComputeScatterConstants(const D3DXVECTOR4& lightDirection, const SSkyLightSource& d,
                                                 const SSkyColorLayer& a, const SSkyColorLayer& b,
                                                 const SSkyColorLayer& c, const D3DXCOLOR& e, float intensityFactor,
                                                 float exponentFactor)
{
    D3DXVECTOR4 l(0.0f, -1.0f, 0.0f, 0.0f);
    SkyDome::NormalizeDirection(lightDirection.x, lightDirection.y, lightDirection.z, &l);

    float exponent = b.amount;
    if (m_flags & kSkyHeightExtinction)
        exponent = powf(2.0f * b.amount * exp2f(l.y / (5.0f * b.height)), 5.0f);
    exponent *= exponentFactor;
    const D3DXCOLOR t(powf(b.color.r, exponent), powf(b.color.g, exponent), powf(b.color.b, exponent), 1.0f);
    const float g = d.mieG;
    const float intensity = d.intensity * intensityFactor;
    const float ambientScale = (m_flags & kSkyAmbientByIntensity) ? 1.0f - intensity : 1.0f;

    D3DXVECTOR4* k = m_constants;
    k[0] = D3DXVECTOR4(l.x, l.y, l.z, 0.0f);
    k[1] = D3DXVECTOR4(t.r * d.color.r, t.g * d.color.g, t.b * d.color.b, intensity);
    k[2] = D3DXVECTOR4(a.color.r, a.color.g, a.color.b, -1.0f / (a.height * m_radius));
    k[3] = D3DXVECTOR4(t.r, t.g, t.b, -1.0f / (b.height * m_radius));
    k[4] = D3DXVECTOR4(e.r * ambientScale, e.g * ambientScale, e.b * ambientScale, -1.0f / m_radius);
    k[5] = D3DXVECTOR4(-2.0f * g, 1.0f + g * g, (1.0f - g) * (1.0f - g) * d.mie, d.rayleigh);
    k[6] = D3DXVECTOR4(d.rayleigh, a.amount, b.amount, c.amount);
    k[7] = D3DXVECTOR4(c.color.r, c.color.g, c.color.b, -1.0f / (c.height * m_radius));
}

D3DXCOLOR CScatteringSkyDome::ScatterColor(float cosTheta, float a, float b, float f) const
{
    const D3DXVECTOR4* k = m_constants;
    const D3DXVECTOR4& p = k[1];
    const float intensity = p.w;
    const float denominator = k[5].y + k[5].x * cosTheta;
    const float forward = cosTheta > 0.0f ? cosTheta : 0.0f;
    const float phase = (k[5].z / powf(denominator, 1.5f) + forward * forward * k[5].w) * intensity;
    const float s = k[6].y * a;
    const float pc[3] = {p.x, p.y, p.z};
    const float ac[3] = {k[2].x, k[2].y, k[2].z};
    const float tc[3] = {k[3].x, k[3].y, k[3].z};
    const float ec[3] = {k[4].x, k[4].y, k[4].z};
    const float cc[3] = {k[7].x, k[7].y, k[7].z};
    float out[3];
    for (int i = 0; i < 3; ++i)
    {
        float scattered = (ac[i] + pc[i] * s) * intensity + pc[i] * phase;
        if (scattered > 1.0f)
            scattered = 1.0f;
        float m = ec[i] + (tc[i] * b + (1.0f - b)) * scattered;
        if (f != 0.0f)
            m = cc[i] * f + (1.0f - f) * m;
        out[i] = SkyDome::Saturate(m);
    }
    return D3DXCOLOR(out[0], out[1], out[2], 1.0f);
}

D3DXCOLOR CScatteringSkyDome::ColorAt(const D3DXVECTOR3& point) const
{
    const D3DXVECTOR4* k = m_constants;
    const float length = D3DXVec3Length(&point);
    const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
    const float cosTheta = -(point.x * k[0].x + point.y * k[0].y + point.z * k[0].z) * inverse;
    const float y = point.y;
    float f = k[6].w * exp2f(k[7].w * y);
    if (f > 1.0f)
        f = 1.0f;
    return ScatterColor(cosTheta, exp2f(k[2].w * y), exp2f(k[3].w * y), f);
}

void CScatteringSkyDome::GetHorizonColor(D3DXCOLOR* out, const CCamera* camera) const
{
    if (m_pVertexBuffer == NULL || m_pIndexBuffer == NULL)
    {
        *out = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        return;
    }
    const SSkyColorLayer& haze = m_description.haze;
    if (haze.amount >= 1.0f)
    {
        *out = D3DXCOLOR(haze.color.r, haze.color.g, haze.color.b, 1.0f);
        return;
    }
    // Behind the look direction, level with the horizon; a camera looking
    // straight up or down (or none) sees the horizon at right angles.
    float cosTheta = 0.0f;
    if (camera != NULL)
    {
        const D3DXVECTOR4& eye = camera->GetEye();
        const D3DXVECTOR4& target = camera->GetTarget();
        D3DXVECTOR4 back;
        if (SkyDome::NormalizeDirection(eye.x - target.x, 0.0f, eye.z - target.z, &back))
            cosTheta = back.x * m_constants[0].x + back.z * m_constants[0].z;
    }
    *out = ScatterColor(cosTheta, 1.0f, 1.0f, haze.amount < 1.0f ? haze.amount : 1.0f);
}

BOOL CScatteringSkyDome::CreateBuffers(CDX3DDevice* device)
{
    if (device == NULL)
        return FALSE;
    return CreateIndexBuffer(device) && CreateVertexBuffer(device);
}

BOOL CScatteringSkyDome::CreateIndexBuffer(CDX3DDevice* device)
{
    SkyDome::ReleaseObject(&m_pIndexBuffer);
    const UINT count = GetIndexCount();
    m_pIndexBuffer =
        device->CreateIndexBuffer(count * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT);
    if (m_pIndexBuffer == NULL)
        return FALSE;
    void* bits = NULL;
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &bits, 0)))
    {
        SkyDome::ReleaseObject(&m_pIndexBuffer);
        return FALSE;
    }
    WORD* index = static_cast<WORD*>(bits);
    const UINT s = m_slices;
    for (UINT i = 0; i <= s; ++i)
        *index++ = (WORD)i;
    *index++ = 1;
    for (UINT r = 0; r + 1 < m_stacks; ++r)
    {
        const UINT base = r * s + 1;
        *index++ = (WORD)(base + s);
        for (UINT k = 1; k < s; ++k)
        {
            *index++ = (WORD)(base + k);
            *index++ = (WORD)(base + s + k);
        }
        *index++ = (WORD)base;
        *index++ = (WORD)(base + s);
    }
    m_pIndexBuffer->Unlock();
    return TRUE;
}

BOOL CScatteringSkyDome::CreateVertexBuffer(CDX3DDevice* device)
{
    SkyDome::ReleaseObject(&m_pVertexBuffer);
    if (m_mode != MODE_SHADER && m_mode != MODE_DYNAMIC && m_mode != MODE_STATIC)
        m_mode = MODE_STATIC;
    IDirect3DDevice9* d3d = device != NULL ? device->GetD3DDevice() : NULL;
    if (d3d == NULL)
        return FALSE;
    const UINT count = GetVertexCount();
    HRESULT hr;
    if (m_mode == MODE_SHADER)
        hr = d3d->CreateVertexBuffer(count * SkyDome::kPositionStride, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                     &m_pVertexBuffer, NULL);
    else
        hr = d3d->CreateVertexBuffer(count * SkyDome::kColorStride,
                                     D3DUSAGE_WRITEONLY | (m_mode == MODE_DYNAMIC ? D3DUSAGE_DYNAMIC : 0),
                                     SkyDome::kColorVertexFVF, D3DPOOL_DEFAULT, &m_pVertexBuffer, NULL);
    if (FAILED(hr))
    {
        m_pVertexBuffer = NULL;
        return FALSE;
    }
    if (!FillVertexBuffer())
    {
        SkyDome::ReleaseObject(&m_pVertexBuffer);
        return FALSE;
    }
    return TRUE;
}

BOOL CScatteringSkyDome::FillVertexBuffer()
{
    if (m_pVertexBuffer == NULL)
        return FALSE;
    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, m_mode == MODE_DYNAMIC ? D3DLOCK_DISCARD : 0)))
        return FALSE;

    // Rings from the zenith down to the horizon by successive rotations.
    D3DXMATRIX rx, ry;
    D3DXMatrixRotationX(&rx, D3DXToRadian(90.0f / m_stacks));
    D3DXMatrixRotationY(&ry, D3DXToRadian(360.0f / m_slices));
    const UINT count = GetVertexCount();
    D3DXVECTOR3 ringStart(0.0f, m_radius, 0.0f);
    D3DXVECTOR3 point = ringStart;
    for (UINT i = 0; i < count; ++i)
    {
        if (i > 0)
        {
            D3DXVECTOR3 next;
            if ((i - 1) % m_slices == 0)
            {
                D3DXVec3TransformNormal(&next, &ringStart, &rx);
                ringStart = next;
            }
            else
                D3DXVec3TransformNormal(&next, &point, &ry);
            point = next;
        }
        if (m_mode == MODE_SHADER)
        {
            float* v = static_cast<float*>(bits) + 3 * i;
            v[0] = point.x;
            v[1] = point.y;
            v[2] = point.z;
        }
        else
        {
            SkyDome::SColorVertex& v = static_cast<SkyDome::SColorVertex*>(bits)[i];
            v.x = point.x;
            v.y = point.y;
            v.z = point.z;
            v.color = SkyDome::PackNearest(ColorAt(point));
        }
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

void CScatteringSkyDome::Render(CDX3DDevice* device, const D3DXVECTOR4& centre)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (m_pVertexBuffer == NULL || m_pIndexBuffer == NULL || d3d == NULL)
        return;
    device->SetAlphaBlendEnable(FALSE);
    device->SetCullMode(D3DCULL_NONE);
    device->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                        D3DTA_CURRENT);

    const UINT previousMode = device->GetVertexMode();
    UINT stride;
    if (m_mode == MODE_SHADER)
    {
        if (m_pVertexShader == NULL || m_pDeclaration == NULL)
            return;
        D3DXMATRIX viewProjection;
        if (device->GetCamera() != NULL)
            device->BuildViewProjection(&viewProjection, device->GetCamera());
        else
            D3DXMatrixMultiply(&viewProjection, &device->GetViewMatrix(), &device->GetProjection());
        D3DXVECTOR4 registers[5 + kConstantCount];
        D3DXMatrixTranspose(reinterpret_cast<D3DXMATRIX*>(&registers[0]), &viewProjection);
        registers[4] = D3DXVECTOR4(centre.x, centre.y, centre.z, 0.0f);
        for (UINT i = 0; i < kConstantCount; ++i)
            registers[kFirstConstant + i] = m_constants[i];
        d3d->SetVertexShaderConstantF(0, &registers[0].x, 5 + kConstantCount);
        device->SetVertexShader(m_pVertexShader);
        d3d->SetVertexDeclaration(m_pDeclaration);
        stride = SkyDome::kPositionStride;
    }
    else
    {
        device->SetLightingEnable(FALSE);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, centre.x, centre.y, centre.z);
        device->SetWorldMatrix(world, 0);
        device->SetVertexFormat(SkyDome::kColorVertexFVF);
        stride = SkyDome::kColorStride;
    }

    device->SetStreamSource(0, m_pVertexBuffer, stride);
    device->SetIndices(m_pIndexBuffer);
    const UINT vertices = GetVertexCount();
    device->DrawIndexedPrimitive(D3DPT_TRIANGLEFAN, 0, 0, vertices, 0, m_slices);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, vertices, m_slices + 1,
                                 (m_stacks - 1) * (2 * m_slices + 1) - 1);

    if (m_mode == MODE_SHADER)
    {
        // Back to the cache's vertex format and processing; the generated
        // shaders get their constants again.
        device->SetVertexShader(NULL);
        d3d->SetFVF(device->GetCache().fvf);
        if (previousMode == CDX3DDevice::VP_GENERATED)
            device->SetVertexProcessingMode(CDX3DDevice::VP_GENERATED);
    }
    else
        device->SetLightingEnable(TRUE);
    device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                        D3DTA_DIFFUSE);
}

// ---------------------------------------------------------------------------

CScatteringContinuousSky::CScatteringContinuousSky()
    : m_extinctionBlend(0.0f), m_sunVisibility(1.0f), m_moonStrength(0.0f), m_moonDirection(0.0f, -1.0f, 0.0f, 0.0f)
{
    const SSkyLightSource moon = {D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f), 0.3f, 0.6f, 0.0f, 0.0f};
    const SSkyColorLayer inscatter = {D3DXCOLOR(0.1f, 0.1f, 0.6f, 1.0f), 0.2f, 0.3f};
    const SSkyColorLayer extinction = {D3DXCOLOR(1.0f, 0.8f, 0.4f, 1.0f), 0.1f, 0.5f};
    m_moonLight = moon;
    m_nightInscatter = inscatter;
    m_nightExtinction = extinction;
}

void CScatteringContinuousSky::RecomputeConstants()
{
    if (!m_bDirty)
        return;
    const float s = m_sunVisibility;
    const float m = m_moonStrength;
    const SSkyDescription& day = m_description;
    const SSkyColorLayer a = SkyDome::LerpLayer(m_nightInscatter, day.inscatter, s);
    const SSkyColorLayer b = SkyDome::LerpLayer(m_nightExtinction, day.extinction, m_extinctionBlend);
    SSkyLightSource d = SkyDome::LerpLight(m_moonLight, day.light, s);
    // The moon's scattering follows its strength.
    d.mie += m_moonLight.mie * (m - 1.0f) * (1.0f - s);
    d.rayleigh += m_moonLight.rayleigh * (m - 1.0f) * (1.0f - s);
    const D3DXVECTOR4& direction = s != 0.0f ? m_lightDirection : m_moonDirection;
    ComputeScatterConstants(direction, d, a, b, day.haze, day.ambient, 1.0f, s);
    m_bDirty = FALSE;
}

void CScatteringContinuousSky::SetDirections(const D3DXVECTOR4& sunLight, const D3DXVECTOR4& moonLight)
{
    // A zero or non-finite direction keeps the one before.
    D3DXVECTOR4 unit;
    if (SkyDome::NormalizeDirection(sunLight.x, sunLight.y, sunLight.z, &unit) && unit != m_lightDirection)
    {
        m_lightDirection = unit;
        m_bDirty = TRUE;
    }
    if (SkyDome::NormalizeDirection(moonLight.x, moonLight.y, moonLight.z, &unit) && unit != m_moonDirection)
    {
        m_moonDirection = unit;
        m_bDirty = TRUE;
    }
    const float s = LightFadingFactor(m_lightDirection);
    float moon = 0.0f;
    if (s == 0.0f)
    {
        float f1 = (m_lightDirection.y - m_horizonThreshold) / (SkyDome::kMoonFullDepth - m_horizonThreshold);
        if (f1 > 1.0f)
            f1 = 1.0f;
        const float up = m_moonDirection.y < 0.0f ? m_moonDirection.y : 0.0f;
        float f2 = 8.0f * up * up;
        if (f2 > 1.0f)
            f2 = 1.0f;
        moon = f1 < f2 ? f1 : f2;
    }
    if (s != m_sunVisibility || moon != m_moonStrength)
        m_bDirty = TRUE;
    m_sunVisibility = s;
    m_moonStrength = moon;
}

void CScatteringContinuousSky::SetSkyKey(const SSkyKey& key)
{
    if (!IsValidSkyKey(key))
        return;
    m_description = key.day;
    m_moonLight = key.moonLight;
    m_nightInscatter = key.nightInscatter;
    m_nightExtinction = key.nightExtinction;
    m_bDirty = TRUE;
}

void CScatteringContinuousSky::SetExtinctionBlend(float value)
{
    if (value == m_extinctionBlend || !SkyDome::Finite(value))
        return;
    m_extinctionBlend = value;
    m_bDirty = TRUE;
}

void CScatteringContinuousSky::GetColorTowards(D3DXCOLOR* out) const
{
    const D3DXVECTOR4* k = m_constants;
    const D3DXVECTOR4& moon = m_moonDirection;
    const float y = -moon.y * m_radius;
    const float cosTheta = moon.x * k[0].x + moon.y * k[0].y + moon.z * k[0].z;
    float f = k[6].w * exp2f(k[7].w * y);
    if (f > 1.0f)
        f = 1.0f;
    *out = ScatterColor(cosTheta, exp2f(k[2].w * y), exp2f(k[3].w * y), f);
}

D3DXCOLOR CScatteringContinuousSky::GetSunColor() const
{
    return D3DXCOLOR(m_constants[1].x, m_constants[1].y, m_constants[1].z, 1.0f);
}
