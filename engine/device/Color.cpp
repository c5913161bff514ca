#include "engine/device/Color.h"

#include <cmath>

#include "engine/shader/MatrixBuilders.h"

namespace
{
inline float Clamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

inline D3DXVECTOR4& Row(D3DXMATRIX& m, int i)
{
    return *reinterpret_cast<D3DXVECTOR4*>(m.m[i]);
}
}  // namespace

void CColorValue::ColorAdd(const D3DXCOLOR& c)
{
    r += c.r; g += c.g; b += c.b; a += c.a;
}

void CColorValue::ColorModulate(const D3DXCOLOR& c)
{
    r *= c.r; g *= c.g; b *= c.b; a *= c.a;
}

void CColorValue::ColorScale(float s)
{
    r *= s; g *= s; b *= s; a *= s;
}

void CColorValue::ColorLerp(const D3DXCOLOR& x, const D3DXCOLOR& y, float t)
{
    const float u = 1.0f - t;
    r = x.r * u + y.r * t;
    g = x.g * u + y.g * t;
    b = x.b * u + y.b * t;
    a = x.a * u + y.a * t;
}

void CColorValue::ColorMulAdd(const D3DXCOLOR& x, const D3DXCOLOR& y, float s)
{
    r = x.r + y.r * s;
    g = x.g + y.g * s;
    b = x.b + y.b * s;
    a = x.a + y.a * s;
}

void CColorValue::ColorAddScaled(const D3DXCOLOR& c, float s)
{
    r += c.r * s; g += c.g * s; b += c.b * s; a += c.a * s;
}

void CColorValue::ColorSaturate()
{
    r = Clamp01(r); g = Clamp01(g); b = Clamp01(b); a = Clamp01(a);
}

void SCornerBox::SetFromCorners(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    halfSize = (a - b) * 0.5f;
    centre = (a + b) * 0.5f;
}

void SColorModulation::Combine(const SColorModulation& other)
{
    D3DXColorModulate(&multiplyA, &multiplyA, &other.multiplyA);
    D3DXColorModulate(&multiplyB, &multiplyB, &other.multiplyB);
    if (other.weight > 0.0f)
    {
        addA += other.addA;
        weight += other.weight;
    }
    addB += other.addB;
    addB = D3DXCOLOR(Clamp01(addB.r), Clamp01(addB.g), Clamp01(addB.b), Clamp01(addB.a));
}

CKeyCurve::CKeyCurve() : m_capacity(0), m_used(0), m_pSegments(NULL)
{
}

CKeyCurve::~CKeyCurve()
{
    Clear();
}

void CKeyCurve::Clear()
{
    AlignedFree(m_pSegments);
    m_pSegments = NULL;
    m_capacity = 0;
    m_used = 0;
}

BOOL CKeyCurve::Allocate(UINT n)
{
    Clear();
    if (n == 0 || n > 0x7FFFFFFFu / sizeof(CurveSegment))
        return FALSE;
    m_pSegments = static_cast<CurveSegment*>(AlignedAllocZero16(n * sizeof(CurveSegment)));
    if (!m_pSegments)
        return FALSE;
    m_capacity = n;
    m_used = n;
    return TRUE;
}

BOOL CKeyCurve::InitIdentity(UINT n)
{
    if (!Allocate(n))
        return FALSE;
    for (UINT i = 0; i < n; ++i)
        m_pSegments[i].rows._44 = 1.0f;
    return TRUE;
}

BOOL CKeyCurve::SetLinear(float t0, const D3DXVECTOR4& value, const D3DXVECTOR4& slope)
{
    if (m_capacity == 0)
        Allocate(1);
    if (!m_pSegments)
        return FALSE;
    m_used = 1;
    m_pSegments[0].InitLinear(t0, &value, &slope);
    return TRUE;
}

BOOL CKeyCurve::Build(UINT n, const float* times, const D3DXVECTOR4* keys, const D3DXVECTOR4& startSlope)
{
    if (n < 2)
        return FALSE;
    if (m_capacity < n)
        Allocate(n);
    if (!m_pSegments)
        return FALSE;
    m_used = n;
    D3DXVECTOR4 m = startSlope;
    for (UINT i = 0; i + 2 < n; ++i)
    {
        const D3DXVECTOR4 d0 = keys[i + 1] - keys[i];
        const float len0 = D3DXVec4Length(&d0);
        const D3DXVECTOR4 s0 = d0 / (times[i + 1] - times[i]);
        const D3DXVECTOR4 d1 = keys[i + 2] - keys[i + 1];
        const float len1 = D3DXVec4Length(&d1);
        const D3DXVECTOR4 s1 = d1 / (times[i + 2] - times[i + 1]);
        D3DXVECTOR4 m1;
        if (len0 + len1 > 0.000001f)
        {
            const float w = len0 / (len0 + len1);
            m1 = s0 * (1.0f - w) + s1 * w;
        }
        else
        {
            m1 = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
            if (fabsf(m.x) >= 0.000001f || fabsf(m.y) >= 0.000001f || fabsf(m.z) >= 0.000001f ||
                fabsf(m.w) >= 0.000001f)
            {
                D3DXVec4Normalize(&m, &m);
                m *= len0;
            }
        }
        m_pSegments[i].InitHermite(times[i], &keys[i], &m, times[i + 1], &keys[i + 1], &m1);
        m = m1;
    }
    CurveSegment& last = m_pSegments[n - 2];
    const float h = times[n - 1] - times[n - 2];
    last.t0 = times[n - 2];
    Row(last.rows, 3) = keys[n - 2];
    Row(last.rows, 0) = m;
    Row(last.rows, 1) = (keys[n - 1] - keys[n - 2] - m * h) / (h * h);
    Row(last.rows, 2) = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);

    D3DXVECTOR4 endSlope;
    last.Derivative(&endSlope, times[n - 1]);
    m_pSegments[n - 1].InitLinear(times[n - 1], &keys[n - 1], &endSlope);
    return TRUE;
}

CurveSegment* CKeyCurve::FindSegment(float t)
{
    if (m_used == 0)
        return NULL;
    if (m_used >= 8)
    {
        UINT lo = 0, hi = m_used;  // answer in [lo, hi)
        while (hi - lo > 1)
        {
            const UINT mid = (lo + hi) / 2;
            if (m_pSegments[mid].t0 <= t)
                lo = mid;
            else
                hi = mid;
        }
        return &m_pSegments[lo];
    }
    UINT i = 0;
    while (i + 1 < m_used && m_pSegments[i + 1].t0 <= t)
        ++i;
    return &m_pSegments[i];
}
