// Hit tests of the simple shapes used for picking and for the contact of a
// model with the ground objects under it. Vectors are the engine's four-float
// form; only x, y and z take part unless said otherwise. A ray or segment is
// an origin (w normally 1) followed by a direction or displacement.
#pragma once

#include <d3dx9math.h>

// A flat-ended cylinder running from base along the unit axis for length.
struct SCylinder
{
    D3DXVECTOR4 base;
    D3DXVECTOR4 axis;
    float length;
    float radius;

    // The segment's points are origin + t x displacement for t in [0, 1].
    BOOL IntersectSegment(const D3DXVECTOR4* segment) const;
    // The parameters where the segment enters and leaves; a segment that
    // starts inside reports its exit for both.
    BOOL IntersectSegmentEx(float* tIn, float* tOut, const D3DXVECTOR4* segment) const;
};

// A rectangle centre + s P + t Q with |s| <= halfP and |t| <= halfQ, in the
// plane of normal N.
struct SRectangle
{
    D3DXVECTOR4 axisP;
    D3DXVECTOR4 axisQ;
    D3DXVECTOR4 normal;
    D3DXVECTOR4 centre;
    float halfP;
    float halfQ;
};

// An ellipsoid, the unit sphere under the world-to-unit matrix; unitToWorld
// holds the 3x3 block back to the world in rows 0-2.
struct SEllipsoid
{
    D3DXVECTOR4 unitToWorld[3];
    D3DXVECTOR4 centre;
    D3DXMATRIX worldToUnit;

    BOOL IntersectRay(const D3DXVECTOR4* ray) const;
    // TRUE when the ellipsoid touches the rectangle. The point written is the
    // nearest point of the rectangle's plane region seen from the centre,
    // reflected through the centre (the caller compares its unit-space
    // distance from the centre); it is left alone when the ellipsoid does not
    // reach the plane. A rectangle without area touches nothing.
    BOOL IntersectRect(D3DXVECTOR4* point, const SRectangle* rect) const;
};

// An oriented box: centre, half sizes along the rows 0-2 of axes.
struct SOrientedBox
{
    D3DXVECTOR4 centre;
    D3DXVECTOR4 halfSize;
    D3DXMATRIX axes;
};

// Rays: origin then direction, hits at t >= 0 only.
BOOL RayHitsOrientedBox(const SOrientedBox* box, const D3DXVECTOR4* ray);
// The segment from start to end against an axis-aligned box.
BOOL SegmentHitsAlignedBox(const D3DXVECTOR4* start, const D3DXVECTOR4* end, const D3DXVECTOR4* boxMin,
                           const D3DXVECTOR4* boxMax);
BOOL RayHitsCylinder(const SCylinder* cylinder, const D3DXVECTOR4* ray);
// A flat convex polygon with its facing normal, hit from either side.
BOOL RayHitsPolygon(const D3DXVECTOR4* ray, UINT count, const D3DXVECTOR4* points, const D3DXVECTOR4* normal);
