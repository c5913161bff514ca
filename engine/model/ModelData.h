// The least of the model engine that the engine core draws and animates
// with: model data (node hierarchy, bounding box, link table, per-object
// state and the four draw passes), the model controller interface and the
// layered mesh with the model's texture tables that the layer-blend modes
// bind and draw. The model file reader fills these in; until it exists the
// data is filled by whoever creates it.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/objects/3DResource.h"

class C3DDevice;
class CDXRenderState;
class CChildModelObject;
struct STextureAnimator;
struct SAnimationTime;

// One node record as the model file stores it (44 bytes, little-endian).
#pragma pack(push, 1)
struct SModelNodeRecord
{
    WORD word;
    WORD parent;  // 0xFFFF: no parent
    float scale[3];
    float rotation[4];  // quaternion x, y, z, w
    float translation[3];
};
#pragma pack(pop)

const WORD kNoParentNode = 0xFFFF;

class CDXModelDataBase : public C3DResource
{
public:
    static UINT s_typeId;

    CDXModelDataBase();
    ~CDXModelDataBase() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DResource::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Node records are copied; the count is the file's 16-bit count.
    void SetNodes(const SModelNodeRecord* records, WORD count);
    void SetBoundingBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max);
    // Pairs of (own node, parent node); a model without a link table has none.
    void SetLinkTable(const WORD* pairs, WORD count);

    UINT GetNodeCount() const { return (UINT)m_nodes.size(); }
    const SModelNodeRecord& GetNode(UINT i) const { return m_nodes[i]; }
    const D3DXVECTOR3& GetBoxMin() const { return m_boxMin; }
    const D3DXVECTOR3& GetBoxMax() const { return m_boxMax; }

    // Without a link table: 1 when the model has nodes, else 0.
    UINT GetLinkCount() const;
    // FALSE (own node 0) without a link table: the caller uses its default.
    BOOL GetLink(UINT i, UINT* ownNode, UINT* parentNode) const;

    // Per-object state: this data needs none.
    virtual void* CreateObjectState(CChildModelObject* object);
    virtual void UpdateObjectState(void* state, CChildModelObject* object, float dt);
    virtual void DestroyObjectState(void* state, CChildModelObject* object);

    // The draw passes draw nothing until the model file's meshes exist.
    virtual void DrawOpaque(C3DDevice* device, CChildModelObject* object);
    virtual void DrawTranslucent(C3DDevice* device, CChildModelObject* object);
    virtual void DrawShadow(C3DDevice* device, CChildModelObject* object);
    virtual void DrawShadowTranslucent(C3DDevice* device, CChildModelObject* object);

private:
    std::vector<SModelNodeRecord> m_nodes;
    std::vector<WORD> m_links;
    BOOL m_hasLinkTable;
    D3DXVECTOR3 m_boxMin;
    D3DXVECTOR3 m_boxMax;
};

class CDXModelDataXKM2 : public CDXModelDataBase
{
};

class CModelObject;

// Animates a model object every frame (the motion player is one).
class IModelController
{
public:
    virtual ~IModelController() {}
    virtual void OnAttach(CModelObject* object) = 0;
    virtual void OnDetach(CModelObject* object) = 0;
    virtual void Update(CModelObject* object, float dt) = 0;
};

// A mesh made of texture layers: the stored layer count is the number of
// layers plus one; each layer names its texture parameter.
class CDXModelLayeredMesh
{
public:
    CDXModelLayeredMesh();
    virtual ~CDXModelLayeredMesh() {}

    UINT GetLayerCount() const { return m_layerCountPlusOne > 0 ? m_layerCountPlusOne - 1u : 0u; }
    // Draws the mesh once with the texture stages as they are set.
    virtual void Draw(CDXRenderState* rs);

    WORD m_layerCountPlusOne;
    std::vector<WORD> m_textureParams;
    BYTE m_specialLayers;  // low four bits: first special layer; high: second
    BYTE m_blendMode;
    // Pre-transformed vertices drawn as a triangle list.
    const void* m_pVertices;
    UINT m_vertexStride;
    DWORD m_fvf;
    UINT m_triangleCount;
};

// The model's textures and animators by texture parameter.
class CDXModelTextureTables
{
public:
    virtual ~CDXModelTextureTables() {}
    // Binds the layer's texture to the stage, applying its animator for the time.
    virtual BOOL Bind(UINT textureParam, CDXRenderState* rs, UINT stage, const SAnimationTime* time, UINT flags);

    std::vector<IDirect3DBaseTexture9*> m_textures;  // borrowed
    std::vector<const STextureAnimator*> m_animators;  // null: not animated
};
