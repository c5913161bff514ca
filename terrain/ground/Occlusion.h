// An occlusion volume of a field: four planes around a space that walls
// hide from the camera. Characters wholly inside are not drawn.
#pragma once

#include "engine/objects/3DObject.h"

class COcclusion : public C3DObject
{
public:
    static UINT s_typeId;

    COcclusion();

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // The volume draws nothing; it is listed by the renderers like any object.
    BOOL CheckVisible(C3DDevice* device, float* depth) override;
    void Render(C3DDevice*) override {}
    void RenderTranslucent(C3DDevice*) override {}
    void GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max) override;
    void GetMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }

    // Plane i as (a, b, c, d): a point is inside when a x + b y + c z + d w
    // is at most 0 for all four planes.
    void SetPlane(int i, const D3DXVECTOR4& plane);
    const D3DXVECTOR4& GetPlane(int i) const { return m_planes[i & 3]; }
    // The depth the volume is listed under (the renderers walk by it).
    void SetDepth(float depth) { m_depth = depth; }

    BOOL ContainsPoint(const D3DXVECTOR4& point) const;
    BOOL ContainsTransformedPoint(const D3DXVECTOR4& point, const D3DXMATRIX& matrix) const;
    // TRUE when the four top corners of the model's bounding box, placed by
    // its rigid matrix of point 0, all lie inside.
    BOOL HidesModel(C3DObject* model) const;

private:
    D3DXVECTOR4 m_planes[4];
    float m_depth;
};
