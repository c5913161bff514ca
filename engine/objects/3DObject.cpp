#include "engine/objects/3DObject.h"

namespace
{
// Constant-initialised, so it is ready before any dynamic initialiser runs.
UINT g_nextTypeId = 0;
}

UINT NextTypeId()
{
    return g_nextTypeId++;
}

UINT AssignTypeId(UINT* identifier)
{
    *identifier = NextTypeId();
    return *identifier;
}

UINT C3DObject::s_typeId = NextTypeId();

namespace
{
typedef void (IAttachment::*MatrixOf)(D3DXMATRIX*, int);

void TransformPoint(IAttachment* a, MatrixOf matrix, D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    D3DXMATRIX m;
    (a->*matrix)(&m, point);
    D3DXVec3Transform(out, in, &m);
}

void TransformDirection(IAttachment* a, MatrixOf matrix, D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    D3DXMATRIX m;
    (a->*matrix)(&m, point);
    D3DXVECTOR3 n;
    D3DXVec3TransformNormal(&n, in, &m);
    *out = D3DXVECTOR4(n.x, n.y, n.z, 0.0f);
}

void MultiplyBy(IAttachment* a, MatrixOf matrix, D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    D3DXMATRIX m;
    (a->*matrix)(&m, point);
    D3DXMatrixMultiply(out, in, &m);
}

void PreMultiplyBy(IAttachment* a, MatrixOf matrix, D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    D3DXMATRIX m;
    (a->*matrix)(&m, point);
    D3DXMatrixMultiply(out, &m, in);
}
}  // namespace

void CAttachment::TransformVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformPoint(this, &IAttachment::GetMatrix, out, in, point);
}

void CAttachment::TransformRigidVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformPoint(this, &IAttachment::GetRigidMatrix, out, in, point);
}

void CAttachment::TransformInverseVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformPoint(this, &IAttachment::GetInverseMatrix, out, in, point);
}

void CAttachment::TransformNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformDirection(this, &IAttachment::GetMatrix, out, in, point);
}

void CAttachment::TransformRigidNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformDirection(this, &IAttachment::GetRigidMatrix, out, in, point);
}

void CAttachment::TransformInverseNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point)
{
    TransformDirection(this, &IAttachment::GetInverseMatrix, out, in, point);
}

void CAttachment::MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    MultiplyBy(this, &IAttachment::GetMatrix, out, in, point);
}

void CAttachment::MultiplyRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    MultiplyBy(this, &IAttachment::GetRigidMatrix, out, in, point);
}

void CAttachment::MultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    MultiplyBy(this, &IAttachment::GetInverseMatrix, out, in, point);
}

void CAttachment::MultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    MultiplyBy(this, &IAttachment::GetInverseRigidMatrix, out, in, point);
}

void CAttachment::RotateRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    D3DXMATRIX r;
    GetRigidMatrix(&r, point);
    const D3DXMATRIX turn = *in;
    for (int row = 0; row < 4; ++row)
    {
        const float x = r.m[row][0];
        const float y = r.m[row][1];
        const float z = r.m[row][2];
        out->m[row][0] = x * turn._11 + y * turn._21 + z * turn._31;
        out->m[row][1] = x * turn._12 + y * turn._22 + z * turn._32;
        out->m[row][2] = x * turn._13 + y * turn._23 + z * turn._33;
        out->m[row][3] = r.m[row][3];
    }
}

void CAttachment::PreMultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    PreMultiplyBy(this, &IAttachment::GetMatrix, out, in, point);
}

void CAttachment::PreMultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    PreMultiplyBy(this, &IAttachment::GetInverseRigidMatrix, out, in, point);
}

void CAttachment::PreMultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point)
{
    PreMultiplyBy(this, &IAttachment::GetInverseMatrix, out, in, point);
}
