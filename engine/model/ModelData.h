// Model data: the XKMD model file read into one image, checked once when the
// resource is made, with the positions of its tables, the converted colour
// materials and layer animations and each mesh's Direct3D buffers kept beside
// it (the image itself holds no addresses). The base class is what model
// objects read (skeleton frames, bounding box, attach table, per-object state
// and the four draw passes); CDXModelDataXKM2 is a loaded model file and
// CDXModelDataCreator the resource creator that reads, upgrades and checks it.
// The layered mesh and texture tables at the end are the interface of the
// multi-pass layer routines (engine/resources/ModelMaterial.h).
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/File.h"
#include "engine/device/DeviceMemory.h"
#include "engine/objects/3DResource.h"
#include "engine/resources/ModelMaterial.h"
#include "engine/resources/ResourceManager.h"

class C3DDevice;
class CDX3DDevice;
class CDXRenderState;
class CChildModelObject;
class CModelNodeSet;

//---------------------------------------------------------------------------
// File records (little-endian, packed)
//---------------------------------------------------------------------------

#pragma pack(push, 1)
// A skeleton frame in its rest pose (44 bytes).
struct SModelFrameRecord
{
    WORD reserved;
    WORD parent;  // kNoParentFrame: a root
    float translation[3];
    float rotation[4];  // quaternion x, y, z, w
    float scale[3];
};

// One entry of the attach table (8 bytes).
struct SModelAttachEntry
{
    WORD ownFrame;
    WORD ownerFrame;  // frame of the skeleton owner
    DWORD reserved;
};

// A node: the frames a blend matrix of a draw part comes from (8 bytes).
struct SModelNodeRecord
{
    WORD restFrame;      // posed matrix used unchanged without animated frame
    WORD animatedFrame;  // kNoFrame: none
    WORD reserved;
    BYTE flags;  // kNodeOwnerFrame
    BYTE reserved2;
};

// One mesh: one vertex buffer and one index buffer (52 bytes).
struct SModelMeshRecord
{
    DWORD fvf;
    DWORD stride;
    DWORD vertexCount;
    DWORD vertexOffset;  // inside the vertex block
    DWORD reserved0;
    DWORD usage;  // replaced by the creator's usage when made
    DWORD vertexBuffer;  // 0 in the file; the buffer is kept beside the image
    DWORD indexFormat;   // kIndexFormat16 or kIndexFormat32, else no index buffer
    DWORD indexCount;
    DWORD indexOffset;  // inside the index block
    DWORD reserved1;
    DWORD reserved2;
    DWORD indexBuffer;  // 0 in the file
};

// The settings of one texture stage (32 bytes).
struct SModelMaterialRecord
{
    DWORD flags;
    WORD image;
    WORD layerAnimation;
    BYTE addressU;
    BYTE addressV;
    WORD texCoordIndex;
    WORD colorOp;
    WORD alphaOp;
    WORD colorArg1;
    WORD alphaArg1;
    WORD colorArg2;
    WORD alphaArg2;
    WORD colorArg0;
    WORD alphaArg0;
    DWORD textureFactor;
};

// One draw of one mesh; its primitive groups follow it.
struct SModelDrawPartRecord
{
    DWORD flags;
    WORD reserved;
    WORD mesh;
    WORD colorMaterial;
    BYTE srcBlend;
    BYTE destBlend;
    WORD layerCount;       // 1 to kMaxPartLayers
    BYTE multiPassMode;    // computed when made
    BYTE specialLayers;    // computed when made
    WORD materials[8];     // per layer
    WORD bones[4];         // nodes; kNoFrame ends the list
    DWORD groupCount;
};

struct SModelPrimitiveGroup
{
    DWORD type;
    DWORD minIndex;
    DWORD vertexCount;
    DWORD startIndex;
    DWORD primitiveCount;
};
#pragma pack(pop)

const WORD kNoParentFrame = 0xFFFF;
const WORD kNoFrame = 0xFFFF;
const BYTE kNodeOwnerFrame = 0x1;
const DWORD kIndexFormat16 = 101;
const DWORD kIndexFormat32 = 102;
const UINT kMaxPartLayers = 8;
const UINT kModelHeaderSize = 128;
const UINT kMeshRecordSize = 52;
const UINT kDrawPartHeaderSize = 0x2C;
const UINT kPrimitiveGroupSize = 20;

// Material flags.
const DWORD kMaterialTextured = 0x1;
const DWORD kMaterialAnimated = 0x2;
const DWORD kMaterialColorArg0 = 0x4;
const DWORD kMaterialAlphaArg0 = 0x8;
const DWORD kMaterialTextureFactor = 0x10;
const DWORD kMaterialResultTemp = 0x20;
const DWORD kMaterialTexGenMask = 0x30000;  // or-ed into the coordinate index

// Draw-part flags.
const DWORD kPartWeightMask = 0x3;
const DWORD kPartRestFromOwner = 0x4;
const DWORD kPartOwnColorMaterial = 0x8;
const DWORD kPartColorMaterialMask = 0x18;
const DWORD kPartOwnerBone0 = 0x20;  // << k for blend matrix k
const DWORD kPartNoDepthWrite = 0x800;
const DWORD kPartAlphaTest = 0x1000;
const DWORD kPartNoLighting = 0x2000;
const DWORD kPartUntextured = 0x4000;
const DWORD kPartBlendFactors = 0x8000;
const DWORD kPartDepthBiasShift = 16;
const DWORD kPartStateMask = 0xFB800;

//---------------------------------------------------------------------------
// Model data base
//---------------------------------------------------------------------------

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

    // Model data built in code (no file): the records are copied.
    void SetFrames(const SModelFrameRecord* records, WORD count);
    void SetBoundingBox(const D3DXVECTOR3& min, const D3DXVECTOR3& max);
    void SetAttachTable(const SModelAttachEntry* entries, WORD count);

    UINT GetFrameCount() const { return m_frameCount; }
    const SModelFrameRecord& GetFrame(UINT i) const { return m_pFrames[i]; }
    const D3DXVECTOR3& GetBoxMin() const { return m_boxMin; }
    const D3DXVECTOR3& GetBoxMax() const { return m_boxMax; }

    // The attach table's count; without a table 1 when the model has frames, else 0.
    UINT GetAttachCount() const;
    // Entry i (own frame, frame of the skeleton owner). FALSE with the own
    // frame set to 0 without a table; FALSE past the count.
    BOOL GetAttachEntry(int i, int* ownFrame, int* ownerFrame) const;

    // Per-object state (the texture-animation clock of a loaded model).
    virtual void* CreateObjectState(CChildModelObject* object);
    virtual void UpdateObjectState(void* state, CChildModelObject* object, float dt);
    virtual void DestroyObjectState(void* state, CChildModelObject* object);

    // The four draw passes; this base draws nothing.
    virtual void RenderOpaque(C3DDevice* device, CChildModelObject* object);
    virtual void RenderTranslucent(C3DDevice* device, CChildModelObject* object);
    virtual void RenderShadow(C3DDevice* device, CChildModelObject* object);
    virtual void RenderShadowTranslucent(C3DDevice* device, CChildModelObject* object);

protected:
    // Frames and attach entries read in place from a loaded image.
    void UseFrames(const SModelFrameRecord* frames, UINT count);
    void UseAttachTable(const SModelAttachEntry* entries, UINT count);

    D3DXVECTOR3 m_boxMin;
    D3DXVECTOR3 m_boxMax;

private:
    std::vector<SModelFrameRecord> m_ownFrames;
    std::vector<SModelAttachEntry> m_ownAttach;
    const SModelFrameRecord* m_pFrames;
    UINT m_frameCount;
    const SModelAttachEntry* m_pAttach;
    UINT m_attachCount;
    BOOL m_hasAttachTable;
};

//---------------------------------------------------------------------------
// Per-object texture-animation clock
//---------------------------------------------------------------------------

class CModelPrimBuffer
{
public:
    virtual ~CModelPrimBuffer() {}
    virtual void Update(CChildModelObject* object, float seconds) = 0;
};

class CXKM2TextueTransformParam : public CModelPrimBuffer
{
public:
    CXKM2TextueTransformParam() : m_time(0.0f), m_counter(0) {}
    // Once per object update, after its controller.
    void Update(CChildModelObject* object, float seconds) override;

    float m_time;
    DWORD m_counter;
};

//---------------------------------------------------------------------------
// A loaded model file
//---------------------------------------------------------------------------

class CDXModelDataCreator;

// One mesh with its buffers, beside the image.
struct SModelMesh
{
    const SModelMeshRecord* record;
    IDirect3DVertexBuffer9* vertexBuffer;
    IDirect3DIndexBuffer9* indexBuffer;
    DWORD usage;
    UINT blendWeights;  // of the vertex format
};

// One draw part: its record in the image and its primitive groups.
struct SModelDrawPart
{
    SModelDrawPartRecord* record;
    const SModelPrimitiveGroup* groups;
};

class CDXModelDataXKM2 : public CDXModelDataBase, public CDXDeviceMemory
{
public:
    static UINT s_typeId;

    CDXModelDataXKM2();
    ~CDXModelDataXKM2() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CDXModelDataBase::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Sizes the node set to the frames and takes their rest pose.
    BOOL InitPose(CModelNodeSet* pose) const;
    // A clock for a model with layer animations; TRUE and untouched without.
    BOOL CreateTextureParam(CModelPrimBuffer** out) const;
    // Matrix-table entries composed along the frame chain of the node;
    // identity for a node the model does not have.
    void GetNodeRestMatrix(int node, D3DXMATRIX* out) const;
    // Matrix-table entry n (identity past the table).
    void GetTableMatrix(UINT n, D3DXMATRIX* out) const;

    void* CreateObjectState(CChildModelObject* object) override;
    void UpdateObjectState(void* state, CChildModelObject* object, float dt) override;
    void DestroyObjectState(void* state, CChildModelObject* object) override;

    void RenderOpaque(C3DDevice* device, CChildModelObject* object) override;
    void RenderTranslucent(C3DDevice* device, CChildModelObject* object) override;
    void RenderShadow(C3DDevice* device, CChildModelObject* object) override;
    void RenderShadowTranslucent(C3DDevice* device, CChildModelObject* object) override;

    void ApplyPartState(const SModelDrawPartRecord* part, CDXRenderState* device) const;
    // One material on one stage; the stage operations only when asked.
    void ApplyMaterial(CDX3DDevice* device, UINT stage, CChildModelObject* object, UINT material,
                       BOOL setOperations) const;
    void DrawPrimitiveGroups(const SModelDrawPart& part, CDXRenderState* device) const;
    void SetMeshStreams(UINT mesh, CDXRenderState* device) const;

    // The buffers are managed: only a destroyed device takes them.
    void OnLostDevice(CDX3DDevice*) override {}
    BOOL OnResetDevice(CDX3DDevice*) override { return TRUE; }
    void OnDestroyDevice(CDX3DDevice* device) override;
    void ReleaseBuffers();

    // The image (header first) and what was resolved from it.
    const BYTE* GetImage() const { return m_image.GetData(); }
    UINT GetImageSize() const { return m_image.GetSize(); }
    UINT GetMeshCount() const { return (UINT)m_meshes.size(); }
    const SModelMesh& GetMesh(UINT i) const { return m_meshes[i]; }
    UINT GetMaterialCount() const { return m_materialCount; }
    const SModelMaterialRecord& GetMaterial(UINT i) const { return m_pMaterials[i]; }
    UINT GetColorMaterialCount() const { return (UINT)m_colorMaterials.size(); }
    // A colour material to recolour before drawing (NULL past the count).
    SModelMaterial* GetColorMaterial(UINT i) { return i < m_colorMaterials.size() ? &m_colorMaterials[i] : NULL; }
    UINT GetLayerAnimationCount() const { return (UINT)m_layerAnimations.size(); }
    UINT GetNodeCapacity() const { return m_nodeCapacity; }
    // list 0 opaque, 1 translucent
    UINT GetDrawPartCount(UINT list) const { return (UINT)m_parts[list & 1].size(); }
    const SModelDrawPart& GetDrawPart(UINT list, UINT i) const { return m_parts[list & 1][i]; }

private:
    friend class CDXModelDataCreator;
    friend class CModelPartDrawer;

    BOOL ResolveImage(const CRefBuffer& vertices, const CRefBuffer& indices, std::vector<UINT>* indexCounts);
    BOOL MakeBuffers(CDX3DDevice* device, DWORD usage, const CRefBuffer& vertices, const CRefBuffer& indices,
                     const std::vector<UINT>& indexCounts);
    void ChooseAddressModes(const CDXRenderState* rs);
    void ChooseMultiPassModes(UINT simultaneousTextures);

    CRefBuffer m_image;
    std::vector<SModelMesh> m_meshes;
    std::vector<SModelDrawPart> m_parts[2];
    std::vector<SModelMaterial> m_colorMaterials;
    std::vector<STextureAnimator> m_layerAnimations;
    SModelMaterialRecord* m_pMaterials;
    UINT m_materialCount;
    const SModelNodeRecord* m_pNodes;
    const BYTE* m_pMatrices;  // 64-byte matrices, read by copy: the table may be unaligned
    UINT m_nodeCapacity;            // nodes with both a record and a matrix in the image
    UINT m_matrixCapacity;
    DWORD m_resourcePriority;
};

// Reads, upgrades, checks and makes models (resource kind 1).
class CDXModelDataCreator : public CResourceCreator
{
public:
    CDXModelDataCreator();

    // The main image, then the vertex block and the index block chained to
    // it. A file that is no usable model is handed on as read (one buffer),
    // so that creating from it fails; FALSE only when the file cannot be read.
    BOOL ReadFile(IFile* file, CRefBuffer* out) override;
    // NULL unless the chain holds image, vertex block and index block of a
    // model that passes every check, and the buffers were made.
    C3DResource* CreateFromBuffer(const CRefBuffer& chain) override;
    // NULL without a device.
    C3DResource* Create(IFile* file) override;
    void Destroy(C3DResource* resource) override;

    void SetDevice(C3DDevice* device) { m_pDevice = device; }
    C3DDevice* GetDevice() const { return m_pDevice; }

    DWORD m_resourcePriority;  // given to every buffer
    DWORD m_usage;             // buffer usage (write-only)

private:
    C3DDevice* m_pDevice;
};

// Splits a whole model file into main image, vertex block and index block
// and brings an older version up to the current one. FALSE when the file is
// no model this reader takes (wrong magic, version below "0200", a layout
// that does not fit the file, or the relocated tag set).
BOOL SplitModelFile(const BYTE* file, UINT size, CRefBuffer* image, CRefBuffer* vertices, CRefBuffer* indices);

//---------------------------------------------------------------------------
// Model controllers and the multi-pass layer interface
//---------------------------------------------------------------------------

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
