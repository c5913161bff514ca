#include "platform/pch.h"

#include "environment/clouds/CloudGeometry.h"

#include <cmath>

namespace CloudGeometry
{
BOOL ClipSegmentToRect(const D3DXVECTOR2& start, const D3DXVECTOR2& vector, const D3DXVECTOR2& minimum,
                       const D3DXVECTOR2& maximum, float* t0, float* t1)
{
    float lo = 0.0f, hi = 1.0f;
    const float s[2] = {start.x, start.y}, v[2] = {vector.x, vector.y};
    const float a[2] = {minimum.x, minimum.y}, b[2] = {maximum.x, maximum.y};
    for (int k = 0; k < 2; ++k) {
        if (v[k] == 0.0f) {
            if (s[k] < a[k] || s[k] > b[k]) return FALSE;
            continue;
        }
        float ta = (a[k] - s[k]) / v[k], tb = (b[k] - s[k]) / v[k];
        if (ta > tb) {
            const float t = ta;
            ta = tb;
            tb = t;
        }
        if (ta > lo) lo = ta;
        if (tb < hi) hi = tb;
        if (lo > hi) return FALSE;
    }
    if (t0 != NULL) *t0 = lo;
    if (t1 != NULL) *t1 = hi;
    return TRUE;
}

BOOL IntersectSegmentTriangle(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& a,
                              const D3DXVECTOR3& b, const D3DXVECTOR3& c, D3DXVECTOR3* point, float* t)
{
    const D3DXVECTOR3 d = end - start, e1 = b - a, e2 = c - a;
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, &d, &e2);
    const float det = D3DXVec3Dot(&e1, &p);
    if (fabsf(det) < 1e-12f) return FALSE;
    const float inv = 1.0f / det;
    const D3DXVECTOR3 s = start - a;
    const float u = D3DXVec3Dot(&s, &p) * inv;
    if (u < 0.0f || u > 1.0f) return FALSE;
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &s, &e1);
    const float v = D3DXVec3Dot(&d, &q) * inv;
    if (v < 0.0f || u + v > 1.0f) return FALSE;
    const float k = D3DXVec3Dot(&e2, &q) * inv;
    if (k < 0.0f || k > 1.0f) return FALSE;
    if (point != NULL) *point = start + d * k;
    if (t != NULL) *t = k;
    return TRUE;
}
}  // namespace CloudGeometry
