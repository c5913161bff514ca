#include "platform/pch.h"

#include "engine/Geometry.h"

#include <math.h>

namespace {

const float kEpsilon = 1e-6f;

D3DXVECTOR3 Xyz(const D3DXVECTOR4* v) { return D3DXVECTOR3(v->x, v->y, v->z); }

}  // namespace

BOOL ClipSlab(float p, float q, float* enter, float* leave)
{
    if (p > 0.0f) {
        const float r = q / p;
        if (r - *leave > kEpsilon) return FALSE;
        if (r > *enter) *enter = r;
    } else if (p < 0.0f) {
        const float r = q / p;
        if (r - *enter < -kEpsilon) return FALSE;
        if (r < *leave) *leave = r;
    } else if (q > 0.0f) {
        return FALSE;
    }
    return TRUE;
}

BOOL SegmentHitsRect(const D3DXVECTOR4* start, const D3DXVECTOR4* delta, const D3DXVECTOR4* min,
                     const D3DXVECTOR4* max)
{
    if (start->x >= min->x && start->x <= max->x && start->y >= min->y && start->y <= max->y) return TRUE;
    float enter = 0.0f;
    float leave = 1.0f;
    // Each side as p t >= q: y-min, y-max, x-min, x-max.
    return ClipSlab(delta->y, min->y - start->y, &enter, &leave) &&
           ClipSlab(-delta->y, start->y - max->y, &enter, &leave) &&
           ClipSlab(delta->x, min->x - start->x, &enter, &leave) &&
           ClipSlab(-delta->x, start->x - max->x, &enter, &leave);
}

int SegmentsIntersect2D(const D3DXVECTOR4* p, const D3DXVECTOR4* dp, const D3DXVECTOR4* q, const D3DXVECTOR4* dq,
                        D3DXVECTOR4* hit)
{
    const float cross = dp->x * dq->y - dq->x * dp->y;
    const float wx = cross < 0.0f ? p->x - q->x : q->x - p->x;
    const float wy = cross < 0.0f ? p->y - q->y : q->y - p->y;
    const float c = fabsf(cross);
    if (c < kEpsilon) return 0;
    const float s = dq->y * wx - dq->x * wy;
    const float r = dp->y * wx - dp->x * wy;
    if (s < 0.0f || s > c || r < 0.0f || r > c) return 0;
    if (hit != NULL) {
        hit->x = p->x + s / c * dp->x;
        hit->y = p->y + s / c * dp->y;
    }
    return cross < 0.0f ? 1 : -1;
}

int SegmentHitsTriangle(const D3DXVECTOR4* start, const D3DXVECTOR4* end, const D3DXVECTOR4* a,
                        const D3DXVECTOR4* b, const D3DXVECTOR4* c, D3DXVECTOR4* hit, D3DXVECTOR4* normal,
                        float* parameter)
{
    const D3DXVECTOR3 S = Xyz(start);
    const D3DXVECTOR3 A = Xyz(a);
    const D3DXVECTOR3 d = Xyz(end) - S;
    const D3DXVECTOR3 e1 = Xyz(b) - A;
    const D3DXVECTOR3 e2 = Xyz(c) - A;
    D3DXVECTOR3 n;
    D3DXVec3Cross(&n, &e1, &e2);
    const float det = D3DXVec3Dot(&n, &d);
    const BOOL front = det < 0.0f;
    const D3DXVECTOR3 s = front ? A - S : S - A;
    const float D = front ? -det : det;
    if (D < kEpsilon) return 0;
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &s, &d);
    const float u = -D3DXVec3Dot(&e2, &q);
    const float v = D3DXVec3Dot(&e1, &q);
    if (u < 0.0f || v < 0.0f || u + v > D) return 0;
    const float t = -D3DXVec3Dot(&s, &n);
    if (t < 0.0f || t > D) return 0;
    const float k = t / D;
    if (hit != NULL) *hit = D3DXVECTOR4(S.x + k * d.x, S.y + k * d.y, S.z + k * d.z, 1.0f);
    if (normal != NULL) *normal = D3DXVECTOR4(n.x, n.y, n.z, 0.0f);
    if (parameter != NULL) *parameter = k;
    return front ? 1 : -1;
}
