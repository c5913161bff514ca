// Segment tests on the engine's four-float vectors: a segment against a
// rectangle, two segments in a plane, and a segment against a triangle. The
// world's up axis is y; the two-dimensional tests read components x and y, so
// a caller that works in the ground plane passes its pair there. Every test
// uses the tolerance 1e-6 and allocates nothing.
#pragma once

#include <d3dx9math.h>

// One slab step of parametric clipping: narrows [enter, leave] to the t that
// keep p t >= q; FALSE when no t of the range is left.
BOOL ClipSlab(float p, float q, float* enter, float* leave);

// TRUE when start + t x delta, t in [0, 1], touches the rectangle [min, max]
// (x and y, bounds inclusive); a start inside the rectangle is a hit at once.
BOOL SegmentHitsRect(const D3DXVECTOR4* start, const D3DXVECTOR4* delta, const D3DXVECTOR4* min,
                     const D3DXVECTOR4* max);

// The segments p + s dp and q + r dq (x and y, s and r in [0, 1]): 0 when they
// are parallel or do not meet; else 1 when dp x dq < 0, -1 otherwise, with the
// meeting point in hit (x and y; hit may be NULL).
int SegmentsIntersect2D(const D3DXVECTOR4* p, const D3DXVECTOR4* dp, const D3DXVECTOR4* q, const D3DXVECTOR4* dq,
                        D3DXVECTOR4* hit);

// The segment from start to end against the triangle a, b, c, from either
// side: 1 when it meets the front (against the normal (b - a) x (c - a)), -1
// the back, 0 when it misses or lies in the triangle's plane. On a hit: hit is
// the point (w 1), normal the unnormalised face normal (w 0) and parameter
// the segment parameter of the point (0..1); each out may be NULL.
int SegmentHitsTriangle(const D3DXVECTOR4* start, const D3DXVECTOR4* end, const D3DXVECTOR4* a,
                        const D3DXVECTOR4* b, const D3DXVECTOR4* c, D3DXVECTOR4* hit, D3DXVECTOR4* normal,
                        float* parameter = NULL);
