#include "engine/objects/ShapeTests.h"

#include <cfloat>
#include <cmath>

namespace
{
const float kZero = 0.000001f;

inline float Dot3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline D3DXVECTOR4 Sub3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return D3DXVECTOR4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f);
}

inline D3DXVECTOR4 Cross3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return D3DXVECTOR4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

inline D3DXVECTOR4 Scaled3(const D3DXVECTOR4& a, float s)
{
    return D3DXVECTOR4(a.x * s, a.y * s, a.z * s, 0.0f);
}

// x, y, z as a row times the 3x3 part of m (D3DXVec3TransformNormal).
inline D3DXVECTOR4 TransformNormal3(const D3DXVECTOR4& v, const D3DXMATRIX& m)
{
    return D3DXVECTOR4(v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
                       v.x * m._13 + v.y * m._23 + v.z * m._33, 0.0f);
}

// x, y, z as a row times three row vectors.
inline D3DXVECTOR4 TransformByRows(const D3DXVECTOR4& v, const D3DXVECTOR4 rows[3])
{
    return D3DXVECTOR4(v.x * rows[0].x + v.y * rows[1].x + v.z * rows[2].x,
                       v.x * rows[0].y + v.y * rows[1].y + v.z * rows[2].y,
                       v.x * rows[0].z + v.y * rows[1].z + v.z * rows[2].z, 0.0f);
}

// The cylinder against origin + t x v for t in [0, tLimit].
BOOL CylinderInterval(const SCylinder& c, const D3DXVECTOR4* line, float tLimit, float* tIn, float* tOut)
{
    const D3DXVECTOR4& origin = line[0];
    const D3DXVECTOR4& v = line[1];
    const D3DXVECTOR4 m = Sub3(origin, c.base);
    D3DXVECTOR4 n = Cross3(c.axis, v);
    const float e = Dot3(c.axis, v);
    const float f = Dot3(c.axis, m);
    float enter;
    float leave;

    if (fabsf(n.x) < kZero && fabsf(n.y) < kZero && fabsf(n.z) < kZero)
    {
        // Along the axis: inside the infinite cylinder or not at all. The
        // end planes are met where the height f + t e reaches 0 and length.
        if (Dot3(m, m) - f * f >= c.radius * c.radius)
            return FALSE;
        if (fabsf(e) < kZero)
        {
            // No length: the point itself.
            if (f < 0.0f || f > c.length)
                return FALSE;
            enter = 0.0f;
            leave = 0.0f;
        }
        else
        {
            const float t0 = -f / e;
            const float t1 = (c.length - f) / e;
            enter = t0 < t1 ? t0 : t1;
            leave = t0 < t1 ? t1 : t0;
        }
    }
    else
    {
        D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(&n), reinterpret_cast<const D3DXVECTOR3*>(&n));
        if (fabsf(Dot3(m, n)) > c.radius)
            return FALSE;
        float tNear = -FLT_MAX;
        float tFar = FLT_MAX;
        const BOOL clipped = fabsf(e) >= kZero;
        if (clipped)
        {
            const float t0 = (c.length - f) / e;
            const float t1 = -f / e;
            tNear = t0 < t1 ? t0 : t1;
            tFar = t0 < t1 ? t1 : t0;
            if (tFar < 0.0f || tNear > tLimit)
                return FALSE;
        }
        else if (f < 0.0f || f > c.length)
        {
            return FALSE;
        }
        const float a = Dot3(v, v) - e * e;
        const float b = Dot3(v, m) - f * e;
        const float cc = Dot3(m, m) - f * f - c.radius * c.radius;
        const float disc = b * b - a * cc;
        if (disc < 0.0f)
            return FALSE;
        const float root = sqrtf(disc);
        enter = (-b - root) / a;
        leave = (root - b) / a;
        if (clipped)
        {
            if (tFar < enter || leave < tNear)
                return FALSE;
            if (enter < tNear)
                enter = tNear;
            if (leave > tFar)
                leave = tFar;
        }
    }

    if (leave < 0.0f || enter > tLimit)
        return FALSE;
    if (enter < 0.0f)
        enter = leave;
    *tIn = enter;
    *tOut = leave;
    return TRUE;
}
}  // namespace

BOOL SCylinder::IntersectSegment(const D3DXVECTOR4* segment) const
{
    float tIn;
    float tOut;
    return IntersectSegmentEx(&tIn, &tOut, segment);
}

BOOL SCylinder::IntersectSegmentEx(float* tIn, float* tOut, const D3DXVECTOR4* segment) const
{
    return CylinderInterval(*this, segment, 1.0f, tIn, tOut);
}

BOOL SEllipsoid::IntersectRay(const D3DXVECTOR4* ray) const
{
    const D3DXVECTOR4 m = TransformNormal3(Sub3(ray[0], centre), worldToUnit);
    const D3DXVECTOR4 d = TransformNormal3(ray[1], worldToUnit);
    const float b = Dot3(m, d);
    const float a = Dot3(d, d);
    const float c = Dot3(m, m) - 1.0f;
    if (b * b - a * c < 0.0f)
        return FALSE;
    return c < 0.0f || b <= 0.0f;
}

BOOL SEllipsoid::IntersectRect(D3DXVECTOR4* point, const SRectangle* rect) const
{
    const D3DXVECTOR4 d = TransformNormal3(Sub3(centre, rect->centre), worldToUnit);
    // The normal goes with the transpose of the way back to the world.
    const D3DXVECTOR4 n(Dot3(unitToWorld[0], rect->normal), Dot3(unitToWorld[1], rect->normal),
                        Dot3(unitToWorld[2], rect->normal), 0.0f);
    const float nd = Dot3(n, d);
    const float nn = Dot3(n, n);
    if (nd * nd >= nn)
        return FALSE;
    const float h2 = nd * nd / nn;

    const D3DXVECTOR4 p = TransformNormal3(rect->axisP, worldToUnit);
    const D3DXVECTOR4 q = TransformNormal3(rect->axisQ, worldToUnit);
    const float pp = Dot3(p, p);
    const float qq = Dot3(q, q);
    const float pq = Dot3(p, q);
    const float det = pp * qq - pq * pq;
    // Edges of no length or along one line: no area to touch (the plane
    // coordinates below would be NaN and pass every comparison).
    if (!(det > kZero * pp * qq) || !(pp > 0.0f) || !(qq > 0.0f))
        return FALSE;
    const float pd = Dot3(p, d);
    const float qd = Dot3(q, d);
    const float s = (pd * qq - qd * pq) / det;
    const float t = (qd * pp - pd * pq) / det;
    const float es = s > rect->halfP ? s - rect->halfP : (s < -rect->halfP ? s + rect->halfP : 0.0f);
    const float et = t > rect->halfQ ? t - rect->halfQ : (t < -rect->halfQ ? t + rect->halfQ : 0.0f);

    // Nearest point of the rectangle in unit space, as d - offset.
    float sNear = s - es;
    float tNear = t - et;
    float distance2;
    if (es == 0.0f && et == 0.0f)
    {
        distance2 = h2;
    }
    else if (et == 0.0f)
    {
        distance2 = h2 + es * es * pp * (1.0f - pq * pq / (pp * qq));
        tNear = (qd - sNear * pq) / qq;
    }
    else if (es == 0.0f)
    {
        distance2 = h2 + et * et * qq * (1.0f - pq * pq / (pp * qq));
        sNear = (pd - tNear * pq) / pp;
    }
    else
    {
        distance2 = h2 + es * es * pp + 2.0f * es * et * pq + et * et * qq;
    }
    if (point)
    {
        const D3DXVECTOR4 offset(d.x - sNear * p.x - tNear * q.x, d.y - sNear * p.y - tNear * q.y,
                                 d.z - sNear * p.z - tNear * q.z, 0.0f);
        const D3DXVECTOR4 world = TransformByRows(offset, unitToWorld);
        *point = D3DXVECTOR4(centre.x - world.x, centre.y - world.y, centre.z - world.z, centre.w);
    }
    return distance2 < 1.0f;
}

namespace
{
// The line start + t x move against the slabs low[i] <= x[i] <= high[i], for
// t in [0, tLimit].
BOOL LineMeetsSlabs(const float start[3], const float move[3], const float low[3], const float high[3],
                    float tLimit)
{
    float tNear = 0.0f;
    float tFar = tLimit;
    for (int i = 0; i < 3; ++i)
    {
        if (fabsf(move[i]) < kZero)
        {
            if (start[i] < low[i] || start[i] > high[i])
                return FALSE;
            continue;
        }
        float t0 = (low[i] - start[i]) / move[i];
        float t1 = (high[i] - start[i]) / move[i];
        if (t0 > t1)
        {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        if (t0 > tNear)
            tNear = t0;
        if (t1 < tFar)
            tFar = t1;
        if (tNear > tFar)
            return FALSE;
    }
    return TRUE;
}
}  // namespace

BOOL RayHitsOrientedBox(const SOrientedBox* box, const D3DXVECTOR4* ray)
{
    // In the box's frame the box is the slabs -half..half.
    const D3DXVECTOR4 m = Sub3(ray[0], box->centre);
    float start[3];
    float move[3];
    for (int i = 0; i < 3; ++i)
    {
        const D3DXVECTOR4 axis(box->axes.m[i][0], box->axes.m[i][1], box->axes.m[i][2], 0.0f);
        start[i] = Dot3(axis, m);
        move[i] = Dot3(axis, ray[1]);
    }
    const float high[3] = {box->halfSize.x, box->halfSize.y, box->halfSize.z};
    const float low[3] = {-high[0], -high[1], -high[2]};
    return LineMeetsSlabs(start, move, low, high, FLT_MAX);
}

BOOL SegmentHitsAlignedBox(const D3DXVECTOR4* start, const D3DXVECTOR4* end, const D3DXVECTOR4* boxMin,
                           const D3DXVECTOR4* boxMax)
{
    const float from[3] = {start->x, start->y, start->z};
    const float move[3] = {end->x - start->x, end->y - start->y, end->z - start->z};
    const float low[3] = {boxMin->x, boxMin->y, boxMin->z};
    const float high[3] = {boxMax->x, boxMax->y, boxMax->z};
    return LineMeetsSlabs(from, move, low, high, 1.0f);
}

BOOL RayHitsCylinder(const SCylinder* cylinder, const D3DXVECTOR4* ray)
{
    float tIn;
    float tOut;
    return CylinderInterval(*cylinder, ray, FLT_MAX, &tIn, &tOut);
}

BOOL RayHitsPolygon(const D3DXVECTOR4* ray, UINT count, const D3DXVECTOR4* points, const D3DXVECTOR4* normal)
{
    if (count < 3 || !points)
        return FALSE;
    const float facing = Dot3(*normal, ray[1]);
    if (fabsf(facing) < kZero)
        return FALSE;
    const float t = Dot3(*normal, Sub3(points[0], ray[0])) / facing;
    if (t < 0.0f)
        return FALSE;
    const D3DXVECTOR4 hit(ray[0].x + ray[1].x * t, ray[0].y + ray[1].y * t, ray[0].z + ray[1].z * t, 0.0f);
    // Inside when the hit lies on the same side of every edge.
    float sign = 0.0f;
    for (UINT i = 0; i < count; ++i)
    {
        const D3DXVECTOR4& a = points[i];
        const D3DXVECTOR4& b = points[(i + 1) % count];
        const float side = Dot3(Cross3(Sub3(b, a), Sub3(hit, a)), *normal);
        if (side == 0.0f)
            continue;
        if (sign == 0.0f)
            sign = side;
        else if ((side > 0.0f) != (sign > 0.0f))
            return FALSE;
    }
    return TRUE;
}
