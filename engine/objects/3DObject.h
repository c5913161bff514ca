// The contract between drawable objects and the draw lists, and the small
// interfaces shared by every engine object that can be followed or must be
// recognised at run time.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

class C3DDevice;

// Gives the identifier the next value of one program-wide counter. Run for
// every static type id before first use (static initialisation).
UINT AssignTypeId(UINT* identifier);
UINT NextTypeId();

// Run-time type ids with casting. Each class that takes part has one static
// id word; IsTypeOf and CastTo walk the chain of base classes.
class ITypeID
{
public:
    virtual UINT GetTypeID() const = 0;
    virtual BOOL IsTypeOf(UINT id) const = 0;
    virtual BOOL IsExactType(UINT id) const = 0;
    // The start of the whole object for its own id or a base class's id.
    virtual void* CastTo(UINT id) = 0;
    virtual const void* CastTo(UINT id) const = 0;
};

namespace orx
{
// The matrix of a numbered point of something that others can follow.
class IConnector : public ITypeID
{
public:
    virtual void GetMatrix(D3DXMATRIX* out, int point) = 0;
    virtual void GetInverseMatrix(D3DXMATRIX* out, int point) = 0;
    virtual void TransformVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    virtual void MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
};
}  // namespace orx

// The connector with its helper operations over the point's matrix, its
// rigid form (scale removed) and their inverses.
class IAttachment : public orx::IConnector
{
public:
    virtual void GetRigidMatrix(D3DXMATRIX* out, int point) = 0;
    virtual void GetInverseRigidMatrix(D3DXMATRIX* out, int point) = 0;
    virtual void MultiplyRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    virtual void TransformNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    virtual void MultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    virtual void MultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    virtual void TransformRigidVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    virtual void TransformInverseVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    virtual void TransformRigidNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    virtual void TransformInverseNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) = 0;
    // Every row of the rigid matrix (translation too) turned as a direction
    // by in's 3x3 part, the rows' w kept.
    virtual void RotateRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    // The point's matrices on the left of in: M x in, inverse(R) x in and
    // inverse(M) x in.
    virtual void PreMultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    virtual void PreMultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
    virtual void PreMultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) = 0;
};

// The helper operations of an attachment, all taken from its four matrices:
// a class that can be followed supplies GetMatrix, GetInverseMatrix and their
// rigid forms, and overrides an operation only where it has a faster way.
class CAttachment : public IAttachment
{
public:
    void TransformVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void TransformRigidVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void TransformInverseVector(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void TransformNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void TransformRigidNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void TransformInverseNormal(D3DXVECTOR4* out, const D3DXVECTOR3* in, int point) override;
    void MultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void MultiplyRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void MultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void MultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void RotateRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void PreMultiplyMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void PreMultiplyInverseRigidMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
    void PreMultiplyInverseMatrix(D3DXMATRIX* out, const D3DXMATRIX* in, int point) override;
};

// The per-frame contract of everything drawn in the 3D world.
class I3DObject
{
public:
    virtual void Update(float dt) = 0;
    // TRUE when the device's current camera can see the object; depth is the
    // view-space z of its reference point (negative in front of the camera).
    virtual BOOL CheckVisible(C3DDevice* device, float* depth) = 0;
    virtual void Render(C3DDevice* device) = 0;
    virtual void RenderTranslucent(C3DDevice* device) = 0;
    virtual void RenderShadow(C3DDevice* device) = 0;
    virtual void RenderShadowTranslucent(C3DDevice* device) = 0;
    virtual BOOL GetFadeColor(D3DXCOLOR* out) = 0;
    virtual void GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max) = 0;
    virtual ~I3DObject() {}
    virtual void SetFade(float value) = 0;
};

// Base of drawable objects that can also be attached to. Shadow passes draw
// what the object draws unless overridden.
class C3DObject : public I3DObject, public CAttachment
{
public:
    static UINT s_typeId;

    void Update(float) override {}
    void RenderShadow(C3DDevice* device) override { Render(device); }
    void RenderShadowTranslucent(C3DDevice* device) override { RenderTranslucent(device); }
    BOOL GetFadeColor(D3DXCOLOR*) override { return FALSE; }
    void SetFade(float) override {}

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId; }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return id == s_typeId ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override
    {
        return id == s_typeId ? dynamic_cast<const void*>(this) : NULL;
    }
};
