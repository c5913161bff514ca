#include "engine/objects/ViewFrustum.h"

#include <cmath>

#include "engine/objects/Camera.h"

namespace
{
inline D3DXVECTOR4& Row(D3DXMATRIX& m, int i)
{
    return *reinterpret_cast<D3DXVECTOR4*>(m.m[i]);
}

inline const D3DXVECTOR4& Row(const D3DXMATRIX& m, int i)
{
    return *reinterpret_cast<const D3DXVECTOR4*>(m.m[i]);
}
}  // namespace

CViewFrustum::CViewFrustum()
    : m_xScale(1.0f), m_yScale(1.0f), m_invFar(1.0f), m_nearRatio(0.0f), m_cosX(1.0f), m_sinX(0.0f),
      m_cosY(1.0f), m_sinY(0.0f)
{
    D3DXMatrixIdentity(&m_viewProj);
}

void CViewFrustum::Build(const CCamera* camera, float screenAspect)
{
    const float viewScale = camera->GetViewScale();
    const float aspect = camera->GetAspect();
    const float nearZ = camera->GetNear();
    const float farZ = camera->GetFar();

    m_xScale = 2.0f / (farZ * viewScale * screenAspect * aspect);
    m_yScale = 2.0f / (farZ * viewScale);
    m_invFar = 1.0f / farZ;
    m_nearRatio = nearZ / farZ;
    const float tx = viewScale * 0.5f * aspect;
    m_cosX = 1.0f / sqrtf(tx * tx + 1.0f);
    m_sinX = sqrtf(1.0f - m_cosX * m_cosX);
    const float ty = viewScale * 0.5f;
    m_cosY = 1.0f / sqrtf(ty * ty + 1.0f);
    m_sinY = sqrtf(1.0f - m_cosY * m_cosY);

    static const float kZero[16] = {0};
    D3DXMATRIX p(kZero);
    p._11 = m_xScale;
    p._22 = m_yScale;
    p._33 = (nearZ + farZ) / ((farZ - nearZ) * farZ);
    p._34 = -1.0f / farZ;
    p._43 = 2.0f * nearZ / (farZ - nearZ);
    D3DXMatrixMultiply(&m_viewProj, &camera->GetViewMatrix(), &p);
}

BOOL CViewFrustum::TestClipBox(const D3DXMATRIX* box) const
{
    const D3DXVECTOR4& a0 = Row(*box, 0);
    const D3DXVECTOR4& a1 = Row(*box, 1);
    const D3DXVECTOR4& a2 = Row(*box, 2);
    const D3DXVECTOR4& c = Row(*box, 3);
    const float e = fabsf(a0.w) + fabsf(a1.w) + fabsf(a2.w);
    if (m_nearRatio > c.w + e || c.w - e > 1.0f)
        return FALSE;
    const float w0 = fabsf(a0.w), w1 = fabsf(a1.w), w2 = fabsf(a2.w);
    if (c.x < -c.w)
    {
        if (c.x + c.w + fabsf(a0.x + w0) + fabsf(a1.x + w1) + fabsf(a2.x + w2) < 0.0f)
            return FALSE;
    }
    else if (c.x > c.w)
    {
        if (c.x - c.w - fabsf(a0.x - w0) - fabsf(a1.x - w1) - fabsf(a2.x - w2) > 0.0f)
            return FALSE;
    }
    if (c.y < -c.w)
    {
        if (c.y + c.w + fabsf(a0.y + w0) + fabsf(a1.y + w1) + fabsf(a2.y + w2) < 0.0f)
            return FALSE;
    }
    else if (c.y > c.w)
    {
        if (c.y - c.w - fabsf(a0.y - w0) - fabsf(a1.y - w1) - fabsf(a2.y - w2) > 0.0f)
            return FALSE;
    }
    return TRUE;
}

void CViewFrustum::MakeClipBox(D3DXMATRIX* box, const D3DXMATRIX* world, const D3DXVECTOR4* min,
                               const D3DXVECTOR4* max) const
{
    const D3DXVECTOR4 centre((min->x + max->x) * 0.5f, (min->y + max->y) * 0.5f,
                             (min->z + max->z) * 0.5f, max->w);
    D3DXMATRIX local;
    if (world)
    {
        Row(local, 0) = Row(*world, 0) * ((max->x - min->x) * 0.5f);
        Row(local, 1) = Row(*world, 1) * ((max->y - min->y) * 0.5f);
        Row(local, 2) = Row(*world, 2) * ((max->z - min->z) * 0.5f);
        D3DXVec4Transform(&Row(local, 3), &centre, world);
    }
    else
    {
        Row(local, 0) = D3DXVECTOR4((max->x - min->x) * 0.5f, 0.0f, 0.0f, 0.0f);
        Row(local, 1) = D3DXVECTOR4(0.0f, (max->y - min->y) * 0.5f, 0.0f, 0.0f);
        Row(local, 2) = D3DXVECTOR4(0.0f, 0.0f, (max->z - min->z) * 0.5f, 0.0f);
        Row(local, 3) = centre;
    }
    D3DXMatrixMultiply(box, &local, &m_viewProj);
}

BOOL CViewFrustum::IsBoxVisible(const D3DXMATRIX* world, const D3DXVECTOR4* min, const D3DXVECTOR4* max) const
{
    D3DXMATRIX box;
    MakeClipBox(&box, world, min, max);
    return TestClipBox(&box);
}

BOOL CViewFrustum::IsWorldBoxVisible(const D3DXVECTOR4* min, const D3DXVECTOR4* max) const
{
    D3DXMATRIX box;
    MakeClipBox(&box, NULL, min, max);
    return TestClipBox(&box);
}

BOOL CViewFrustum::ClassifyWorldBox(const D3DXVECTOR4* min, const D3DXVECTOR4* max, BOOL* crossing) const
{
    *crossing = FALSE;
    D3DXMATRIX box;
    MakeClipBox(&box, NULL, min, max);
    const D3DXVECTOR4& a0 = Row(box, 0);
    const D3DXVECTOR4& a1 = Row(box, 1);
    const D3DXVECTOR4& a2 = Row(box, 2);
    const D3DXVECTOR4& c = Row(box, 3);
    const float e = fabsf(a0.w) + fabsf(a1.w) + fabsf(a2.w);
    if (m_nearRatio > c.w + e || c.w - e > 1.0f)
        return FALSE;

    // Extents of (x + w), (x - w), (y + w) and (y - w) over the box.
    const float leftReach = fabsf(a0.x + a0.w) + fabsf(a1.x + a1.w) + fabsf(a2.x + a2.w);
    const float rightReach = fabsf(a0.x - a0.w) + fabsf(a1.x - a1.w) + fabsf(a2.x - a2.w);
    const float bottomReach = fabsf(a0.y + a0.w) + fabsf(a1.y + a1.w) + fabsf(a2.y + a2.w);
    const float topReach = fabsf(a0.y - a0.w) + fabsf(a1.y - a1.w) + fabsf(a2.y - a2.w);
    const float left = c.x + c.w, right = c.x - c.w;
    const float bottom = c.y + c.w, top = c.y - c.w;
    if (left + leftReach < 0.0f || right - rightReach > 0.0f)
        return FALSE;
    if (bottom + bottomReach < 0.0f || top - topReach > 0.0f)
        return FALSE;
    if (left < 0.0f || right > 0.0f || bottom < 0.0f || top > 0.0f)
        *crossing = TRUE;
    else if (left - leftReach < 0.0f || right + rightReach > 0.0f || bottom - bottomReach < 0.0f ||
             top + topReach > 0.0f)
        *crossing = TRUE;
    return TRUE;
}

BOOL CViewFrustum::IsSphereVisible(const D3DXVECTOR4* centre, float radius) const
{
    D3DXVECTOR4 p;
    D3DXVec4Transform(&p, centre, &m_viewProj);
    const float r = radius * m_invFar;
    if (m_nearRatio > p.w + r || p.w > 1.0f + r)
        return FALSE;
    const float lx = m_cosX * radius * m_xScale + p.w + m_sinX * r;
    if (p.x < -lx || p.x > lx)
        return FALSE;
    const float ly = m_cosY * radius * m_yScale + p.w + m_sinY * r;
    if (p.y < -ly || p.y > ly)
        return FALSE;
    return TRUE;
}

BOOL CViewFrustum::IsRectVisible(const D3DXVECTOR4* centre, float width, float height) const
{
    D3DXVECTOR4 p;
    D3DXVec4Transform(&p, centre, &m_viewProj);
    if (m_nearRatio > p.w || p.w > 1.0f)
        return FALSE;
    const float lx = width * 0.5f * m_xScale + p.w;
    if (p.x < -lx || p.x > lx)
        return FALSE;
    const float ly = height * 0.5f * m_yScale + p.w;
    if (p.y < -ly || p.y > ly)
        return FALSE;
    return TRUE;
}
