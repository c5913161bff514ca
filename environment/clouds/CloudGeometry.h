// Segment tests of the cloud planes' cover queries, in the plane's ground
// coordinates (Z, X) and in the world.
#pragma once

#include <d3dx9math.h>

namespace CloudGeometry
{
// TRUE when start lies inside the rectangle, or start + t vector touches it
// for some t in 0..1; the touching part as [t0, t1] when asked.
BOOL ClipSegmentToRect(const D3DXVECTOR2& start, const D3DXVECTOR2& vector, const D3DXVECTOR2& minimum,
                       const D3DXVECTOR2& maximum, float* t0 = NULL, float* t1 = NULL);
// FALSE when the segment misses the triangle; else the crossing and the
// segment parameter 0..1.
BOOL IntersectSegmentTriangle(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const D3DXVECTOR3& a,
                              const D3DXVECTOR3& b, const D3DXVECTOR3& c, D3DXVECTOR3* point, float* t);
}  // namespace CloudGeometry
