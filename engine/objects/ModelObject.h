// The drawable instance of a model: a counted reference to the shared model
// data, the object's own copy of the node hierarchy with a pose per node and
// the resulting world matrices, an optional texture, and where it hangs
// (its own world matrix, or a node of a parent model).
#pragma once

#include "engine/objects/3DObject.h"

class C3DResource;
class CDXModelDataBase;
class IModelController;

// One node of an object's hierarchy. The scale, rotation, angles and
// translation rows share their storage with the local matrix: once it is
// built (0x10) the rows hold the matrix and the components are gone.
class CModelNode
{
public:
    enum
    {
        kScale = 0x1,
        kQuaternion = 0x2,
        kAngles = 0x4,
        kTranslation = 0x8,
        kLocalBuilt = 0x10,
        kBlended = 0x20,
        kWorldCurrent = 0x1000,
        kFresh = 0x40000000,
    };

    CModelNode();

    D3DXVECTOR4& Scale() { return *(D3DXVECTOR4*)&m_local.m[0][0]; }
    D3DXQUATERNION& Rotation() { return *(D3DXQUATERNION*)&m_local.m[1][0]; }
    D3DXVECTOR4& Angles() { return *(D3DXVECTOR4*)&m_local.m[2][0]; }
    D3DXVECTOR4& Translation() { return *(D3DXVECTOR4*)&m_local.m[3][0]; }

    void BuildLocalMatrix();
    void BlendRotationAngles(float x, float y, float z, float t);
    void BlendRotation(const D3DXQUATERNION* q, float t);
    void BlendScale(const D3DXVECTOR4* scale, float t);
    void BlendTranslation(const D3DXVECTOR4* translation, float t);

    D3DXMATRIX m_world;
    D3DXMATRIX m_local;  // the component rows until built
    CModelNode* m_pParent;
    DWORD m_flags;
    DWORD m_user;
};

class CModelNodeSet
{
public:
    CModelNodeSet();
    ~CModelNodeSet();

    BOOL Allocate(UINT count);
    void Free();
    BOOL InitNodes(const CDXModelDataBase* data);
    void LinkNode(UINT index, UINT parentIndex);
    void UpdateAll(const D3DXMATRIX* root);
    void UpdateAllLocal();
    void Propagate(const D3DXMATRIX* root);
    void SetNodeWorldMatrix(UINT index, const D3DXMATRIX* world);

    DWORD m_pending;
    UINT m_count;
    CModelNode* m_pNodes;

private:
    CModelNodeSet(const CModelNodeSet&);
    CModelNodeSet& operator=(const CModelNodeSet&);
};

class CChildModelObject : public C3DObject
{
public:
    static UINT s_typeId;

    CChildModelObject();
    ~CChildModelObject() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void Update(float dt) override;
    BOOL CheckVisible(C3DDevice* device, float* depth) override;
    void Render(C3DDevice* device) override;
    void RenderTranslucent(C3DDevice* device) override;
    void RenderShadow(C3DDevice* device) override;
    void RenderShadowTranslucent(C3DDevice* device) override;
    void GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max) override;

    // Attachment: others follow this object's nodes.
    void GetMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseMatrix(D3DXMATRIX* out, int point) override;
    void GetRigidMatrix(D3DXMATRIX* out, int point) override;
    void GetInverseRigidMatrix(D3DXMATRIX* out, int point) override;

    // The own node for an index below the node count, else the parent's node
    // this object hangs on; null when there is no such node.
    CModelNode* GetNodeMatrix(UINT index);
    void AttachTo(CChildModelObject* parent, int defaultNode);
    CDXModelDataBase* ReplaceModelData(CDXModelDataBase* data);
    C3DResource* SetTexture(C3DResource* texture, DWORD flags);
    void FillBindPose();
    void BlendToBindPose(float t);

    CDXModelDataBase* GetModelData() const { return m_pModelData; }
    CModelNodeSet& GetNodeSet() { return m_nodes; }
    void* GetModelState() const { return m_pModelState; }
    C3DResource* GetTexture() const { return m_pTexture; }
    DWORD GetTextureFlags() const { return m_textureFlags; }
    CChildModelObject* GetParentObject() const { return m_pParentObject; }
    int GetParentNode() const { return m_parentNode; }

protected:
    // The matrix of an attachment point (identity when there is none).
    virtual void GetPointMatrix(D3DXMATRIX* out, int point);

    CDXModelDataBase* m_pModelData;
    CModelNodeSet m_nodes;
    void* m_pModelState;
    C3DResource* m_pTexture;
    DWORD m_textureFlags;
    CChildModelObject* m_pParentObject;
    int m_parentNode;

private:
    BOOL CheckVisibleFrom(C3DDevice* device, const D3DXMATRIX* reference, float* depth);
    friend class CModelObject;
};

class CModelObject : public CChildModelObject
{
public:
    static UINT s_typeId;

    CModelObject();
    ~CModelObject() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CChildModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void Update(float dt) override;
    BOOL CheckVisible(C3DDevice* device, float* depth) override;

    void SetMatrix(const D3DXMATRIX* m);
    void SetPosition(const D3DXVECTOR4* position);
    void Move(const D3DXVECTOR4* delta);
    void SetDirection(const D3DXVECTOR4* direction, const D3DXVECTOR4* up);
    void SetPositionDirection(const D3DXVECTOR4* position, const D3DXVECTOR4* direction);
    CDXModelDataBase* SetModelData(CDXModelDataBase* data);
    void SetController(IModelController* controller);

    const D3DXMATRIX& GetWorldMatrix() const { return m_world; }
    IModelController* GetController() const { return m_pController; }

protected:
    void GetPointMatrix(D3DXMATRIX* out, int point) override;

    D3DXMATRIX m_world;
    IModelController* m_pController;
};
