// The water-surface transforms of the ocean's map passes: texture matrices
// that turn a vertex's camera-space position into a coordinate on a ramp
// texture (its height against a plane), and the camera mirrored at the
// water for the reflection.
#pragma once

#include <d3dx9math.h>

class CCamera;
class CDX3DDevice;

// The ramp stage's texture-transform flags: two coordinates, v always 0.
const DWORD kRampTransformFlags = D3DTTFF_COUNT2;

// u = world height - clip + 0.5: half the surface-clip ramp at the plane,
// 0 clearly below it. The view is the camera's (right-handed) view matrix;
// the device's camera space has its z negated.
void BuildSurfaceClipTransform(D3DXMATRIX* out, const D3DXMATRIX& view, float clipHeight);
// The fade length for a range: range x max(V[1][2], 0.5), V[1][2] being the
// height of the camera's backward axis; a view along the water never fades
// over less than half the range.
float GetDepthFadeLength(const D3DXMATRIX& view, float range);
// u = (waterLevel + offset - y) / k + 1/128 with k the fade length.
void BuildDepthFadeTransform(D3DXMATRIX* out, const D3DXMATRIX& view, const D3DXVECTOR4& eye, float waterLevel,
                             float offset, float range);

// Hand the transform for the device's current camera to the reserved extra
// texture stage and send that stage. Nothing happens without a camera.
void SetSurfaceClipTransform(CDX3DDevice* device, float clipHeight);
void SetDepthFadeTransform(CDX3DDevice* device, float waterLevel, float offset, float range);

// out = a copy of in, mirrored at the plane y = level.
void MakeReflectionCamera(CCamera* out, const CCamera* in, float level);
