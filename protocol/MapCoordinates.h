// Map coordinates and direction codes of the game messages turned into world
// positions and vectors: one map unit is 10 world units, and a direction code
// is a signed byte of two-degree steps, both ways.
#pragma once

#include <cstdint>

#include <d3dx9math.h>

const float kMapToWorldScale = 10.0f;
const int kDirectionCodeCount = 180;

// (x, y, z) times 10, w 1.
void MapToWorldPosition3D(D3DXVECTOR4* out, int32_t x, int32_t y, int32_t z);
void MapToWorldScalar(float* out, int32_t value);
// The unit vector (x, 0, z, 0) of a direction code, from the 180-entry table
// at index (code + 90) mod 180; codes outside -90..89 wrap round the circle.
void DirectionFromByte(D3DXVECTOR4* out, int code);
void DirectionFromByte(D3DXVECTOR4* out, const int8_t* code);
// The direction code of a movement vector's (x, z): its heading from the -z
// axis towards +x, rounded to two-degree steps.
signed char DirectionToByte(float x, float z);
