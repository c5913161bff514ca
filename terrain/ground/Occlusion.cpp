#include "terrain/ground/Occlusion.h"

UINT COcclusion::s_typeId = NextTypeId();

COcclusion::COcclusion() : m_depth(0.0f)
{
    for (int i = 0; i < 4; ++i)
        m_planes[i] = D3DXVECTOR4(0, 0, 0, 0);
}

BOOL COcclusion::CheckVisible(C3DDevice*, float* depth)
{
    *depth = m_depth;
    return TRUE;
}

void COcclusion::GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max)
{
    *min = D3DXVECTOR4(0, 0, 0, 1);
    *max = D3DXVECTOR4(0, 0, 0, 1);
}

void COcclusion::SetPlane(int i, const D3DXVECTOR4& plane)
{
    if (i >= 0 && i < 4)
        m_planes[i] = plane;
}

BOOL COcclusion::ContainsPoint(const D3DXVECTOR4& p) const
{
    for (int i = 0; i < 4; ++i)
    {
        const D3DXVECTOR4& q = m_planes[i];
        if (q.x * p.x + q.y * p.y + q.z * p.z + q.w * p.w > 0.0f)
            return FALSE;
    }
    return TRUE;
}

BOOL COcclusion::ContainsTransformedPoint(const D3DXVECTOR4& point, const D3DXMATRIX& matrix) const
{
    D3DXVECTOR4 placed;
    D3DXVec4Transform(&placed, &point, &matrix);
    return ContainsPoint(placed);
}

BOOL COcclusion::HidesModel(C3DObject* model) const
{
    if (!model)
        return FALSE;
    D3DXVECTOR4 lo, hi;
    model->GetBoundingBox(&lo, &hi);
    D3DXMATRIX rigid;
    model->GetRigidMatrix(&rigid, 0);
    const D3DXVECTOR4 corners[4] = {
        D3DXVECTOR4(lo.x, hi.y, lo.z, 1.0f),
        D3DXVECTOR4(hi.x, hi.y, lo.z, 1.0f),
        D3DXVECTOR4(lo.x, hi.y, hi.z, 1.0f),
        D3DXVECTOR4(hi.x, hi.y, hi.z, 1.0f),
    };
    for (int i = 0; i < 4; ++i)
    {
        if (!ContainsTransformedPoint(corners[i], rigid))
            return FALSE;
    }
    return TRUE;
}
