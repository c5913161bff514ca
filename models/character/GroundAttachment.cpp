#include "platform/pch.h"

#include "models/character/GroundAttachment.h"

#include "engine/objects/EngineMath.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelScene.h"

UINT CMvGroundAttachment::s_typeId = NextTypeId();

namespace
{
// How far the upright leans back against the walking direction.
const float kForwardLean = 0.5f;

void Normalize3(D3DXVECTOR4* v)
{
    D3DXVec3Normalize(reinterpret_cast<D3DXVECTOR3*>(v), reinterpret_cast<const D3DXVECTOR3*>(v));
    v->w = 0.0f;
}

D3DXVECTOR4 Cross3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return D3DXVECTOR4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
}  // namespace

void CMvGroundAttachment::GetMatrix(D3DXMATRIX* out, int)
{
    D3DXMatrixIdentity(out);
    if (!m_pOwner)
        return;
    const D3DXMATRIX& world = m_pOwner->GetWorldMatrix();
    out->_41 = world._41;
    out->_42 = world._42;
    out->_43 = world._43;
    out->_44 = world._44;

    IModelScene* scene = GetModelScene();
    if (!m_pOwner->GetCharacter() || !scene || !scene->HasGround())
        return;
    const D3DXVECTOR4 n = *m_pOwner->GetGroundNormal();
    const D3DXVECTOR4 x(world._11, world._12, world._13, 0.0f);
    const D3DXVECTOR4 z(world._31, world._32, world._33, 0.0f);

    D3DXVECTOR4 up(n.x - kForwardLean * z.x, n.y - kForwardLean * z.y, n.z - kForwardLean * z.z, 0.0f);
    Normalize3(&up);
    D3DXVECTOR4 forward = Cross3(x, n);
    Normalize3(&forward);
    const D3DXVECTOR4 side = Cross3(n, forward);
    out->_11 = side.x;
    out->_12 = side.y;
    out->_13 = side.z;
    out->_14 = 0.0f;
    out->_21 = up.x;
    out->_22 = up.y;
    out->_23 = up.z;
    out->_24 = 0.0f;
    out->_31 = forward.x;
    out->_32 = forward.y;
    out->_33 = forward.z;
    out->_34 = 0.0f;
}

void CMvGroundAttachment::GetRigidMatrix(D3DXMATRIX* out, int point)
{
    GetMatrix(out, point);
}

void CMvGroundAttachment::GetInverseMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetMatrix(&m, point);
    MatrixInverseAffine(out, &m);
}

void CMvGroundAttachment::GetInverseRigidMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetMatrix(&m, point);
    MatrixInverseRigid(out, &m);
}
