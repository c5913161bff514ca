#include "engine/shader/MatrixBuilders.h"

#include <malloc.h>

#include <cmath>

void* AlignedAlloc(size_t alignment, size_t size)
{
    return _aligned_malloc(size, alignment);
}

void* AlignedAlloc16(size_t size)
{
    return _aligned_malloc(size, 16);
}

void* AlignedAllocZero16(size_t size)
{
    void* block = _aligned_malloc(size, 16);
    if (block)
        memset(block, 0, size);
    return block;
}

void AlignedFree(void* block)
{
    _aligned_free(block);
}

void MatrixShadow(D3DXMATRIX* out, const D3DXVECTOR4* light, const D3DXVECTOR4* plane)
{
    const float* l = &light->x;
    const float* p = &plane->x;
    const float d = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = (i == j ? d : 0.0f) - p[i] * l[j];
}

void MatrixBasisFromDirection(D3DXMATRIX* out, const D3DXVECTOR3* direction, const D3DXVECTOR3* up)
{
    D3DXVECTOR3 row2;
    D3DXVec3Normalize(&row2, direction);
    D3DXVECTOR3 reference = *up;
    const float tiny = 1e-6f;
    if (row2.x > -tiny && row2.x < tiny && row2.z > -tiny && row2.z < tiny)
        reference = D3DXVECTOR3(0.0f, 0.0f, up->y > 0.0f ? -row2.y : row2.y);
    D3DXVECTOR3 row0, row1;
    D3DXVec3Cross(&row0, &reference, &row2);
    D3DXVec3Normalize(&row0, &row0);
    D3DXVec3Cross(&row1, &row2, &row0);
    out->_11 = row0.x; out->_12 = row0.y; out->_13 = row0.z; out->_14 = 0.0f;
    out->_21 = row1.x; out->_22 = row1.y; out->_23 = row1.z; out->_24 = 0.0f;
    out->_31 = row2.x; out->_32 = row2.y; out->_33 = row2.z; out->_34 = 0.0f;
}

void MatrixLensProjection(D3DXMATRIX* out, float a, float b, float c, float farZ, float nearZ, float aspect)
{
    const float r = farZ / nearZ;
    D3DXMATRIX s, p, rx, sp;
    D3DXMatrixIdentity(&s);
    s._11 = 2.0f * c / (a * nearZ);
    s._22 = 2.0f * c * aspect / (b * nearZ);
    s._33 = 1.0f / nearZ;
    D3DXMatrixIdentity(&p);
    p._33 = -(r + 1.0f) / (r - 1.0f);
    p._34 = 1.0f;
    p._43 = 2.0f * r / (r - 1.0f);
    p._44 = 0.0f;
    D3DXMatrixRotationX(&rx, D3DX_PI);
    D3DXMatrixMultiply(&sp, &s, &p);
    D3DXMatrixMultiply(out, &rx, &sp);
}

void MatrixInverseGaussJordan(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    D3DXMATRIX work = *in;
    D3DXMATRIX result;
    D3DXMatrixIdentity(&result);
    for (int k = 0; k < 4; ++k)
    {
        for (int row = k + 1; row < 4; ++row)
        {
            if (fabsf(work.m[row][k]) > fabsf(work.m[k][k]))
            {
                for (int j = 0; j < 4; ++j)
                {
                    std::swap(work.m[row][j], work.m[k][j]);
                    std::swap(result.m[row][j], result.m[k][j]);
                }
            }
        }
        const float pivot = work.m[k][k];
        for (int j = 0; j < 4; ++j)
        {
            work.m[k][j] /= pivot;
            result.m[k][j] /= pivot;
        }
        for (int row = 0; row < 4; ++row)
        {
            if (row == k)
                continue;
            const float factor = work.m[row][k];
            for (int j = 0; j < 4; ++j)
            {
                work.m[row][j] -= factor * work.m[k][j];
                result.m[row][j] -= factor * result.m[k][j];
            }
        }
    }
    *out = result;
}

void MatrixInverseRigidTransposed(D3DXMATRIX* out, const D3DXMATRIX* in)
{
    D3DXMATRIX basis;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
            basis.m[i][j] = in->m[j][i];
        basis.m[i][3] = in->m[i][3];
    }
    basis._41 = 0.0f; basis._42 = 0.0f; basis._43 = 0.0f; basis._44 = 1.0f;
    const D3DXVECTOR4 negated(-in->_41, -in->_42, -in->_43, 1.0f);
    D3DXVECTOR4 translation;
    D3DXVec4Transform(&translation, &negated, &basis);
    *out = basis;
    out->_41 = translation.x;
    out->_42 = translation.y;
    out->_43 = translation.z;
    out->_44 = translation.w;
}
