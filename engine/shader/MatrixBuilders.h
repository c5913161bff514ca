// 16-byte aligned allocation for structures holding D3DX matrices, and the
// matrix builders of the effect lights, effect containers and shadows.
#pragma once

#include <d3dx9math.h>

// Freed with AlignedFree; NULL when out of memory.
void* AlignedAlloc(size_t alignment, size_t size);
void* AlignedAlloc16(size_t size);
void* AlignedAllocZero16(size_t size);
void AlignedFree(void* block);

// Planar projection for shadows: d * I - plane (outer) light, d = plane . light.
void MatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXVECTOR4* plane);
// Rows 0-2: an orthonormal basis whose row 2 is the direction (row 3 untouched).
void MatrixBasisFromDirection(D3DXMATRIX* out, const D3DXVECTOR3* direction, const D3DXVECTOR3* up);
void MatrixLensProjection(D3DXMATRIX* out, float a, float b, float c, float farZ, float nearZ, float aspect);
// General 4x4 inverse with row pivoting; no test for a singular matrix.
void MatrixInverseGaussJordan(D3DXMATRIX* out, const D3DXMATRIX* in);
void MatrixInverseRigidTransposed(D3DXMATRIX* out, const D3DXMATRIX* in);
