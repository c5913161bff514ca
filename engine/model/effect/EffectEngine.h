// The least of the effect engine that the engine core's effect system,
// effect elements and operator library call: render items and the engine
// interface that collects them, the effect device that draws them, the
// duplicator, the effect memory, effect pieces with their factory, the
// element block reader, the effect data resource, parameter records, and
// the layout descriptor, field and parameter nodes of the operator trees.
// The effect engine proper replaces the bodies; until then nothing here
// claims work it did not do.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/objects/3DResource.h"

class C3DDevice;
class CEffectCamera;
class CEffectContainer;
class CEffectSystem;

// One drawable item handed to the render queue by a piece.
struct SEffectRenderItem
{
    int kind;  // index into the effect device's draw routines
    short priority;
    WORD reserved;
    WORD sortKey;
    WORD reserved2;
    SEffectRenderItem* next;  // used by the queue
};

// Whatever collects the render items of the pieces.
class IEffectEngine
{
public:
    virtual ~IEffectEngine() {}
    virtual void Submit(SEffectRenderItem* item, float key) = 0;
};

// The effect memory: the process-wide pool elements and the duplicator
// allocate from.
class CEffectMemory
{
public:
    static BOOL CreateSharedPool(size_t bytes);
    static void FreeSharedPool();
    static BOOL HasSharedPool();

    void* Allocate(size_t bytes);
    void Free(void* block);
};

struct SEffectLight
{
    D3DXVECTOR4 direction;
    D3DXCOLOR colour;
};

class CEffectDevice;
typedef void (*PFNEffectDraw)(CEffectDevice* device, SEffectRenderItem* item);

class CEffectDevice
{
public:
    enum
    {
        kLightCount = 4,
        kDrawKindCount = 32,
    };

    CEffectDevice();
    BOOL Initialize(C3DDevice* device, std::vector<C3DResource*>* textures, UINT capacity);
    // FALSE without a render device: nothing may be drawn.
    BOOL Begin(const CEffectCamera* camera);
    void End();
    // Draws one item with the routine of its kind; unknown kinds draw nothing.
    void Draw(SEffectRenderItem* item);
    void ReleaseResources();

    C3DDevice* GetRenderDevice() const { return m_pDevice; }

    PFNEffectDraw m_drawRoutines[kDrawKindCount];
    SEffectLight m_lights[kLightCount];
    D3DXCOLOR m_ambient;

private:
    C3DDevice* m_pDevice;
    std::vector<C3DResource*>* m_pTextures;
    UINT m_capacity;
};

// Instances of effect data made in bulk (wakes, splashes). No instance pools
// exist yet: nothing is ever instanced.
class CEffectDuplicator
{
public:
    explicit CEffectDuplicator(CEffectSystem* owner) : m_pOwner(owner) {}
    void FreeInstancePools(CEffectMemory* memory);
    BOOL SetInstancePools(const void* config, CEffectMemory* memory);
    BOOL AllocateInstancePools(UINT a, UINT b, UINT c, CEffectMemory* memory);
    void ForgetElement(CEffectContainer* element);
    void DropAll();
    void Submit(IEffectEngine* engine, CEffectCamera* camera);

private:
    CEffectSystem* m_pOwner;
};

// A piece record inside an element block: type, byte size of its data, data.
struct SEffectPieceRecord
{
    DWORD type;
    DWORD size;
};

namespace orx
{
class IConnector;
}

// An emitter, particle set, mesh or trail of an element.
class IEffectPiece
{
public:
    enum
    {
        kActive = 0x1,
        kPlaying = 0x2,
    };

    IEffectPiece() : m_time(0), m_delay(0), m_flags(kActive), m_pOwner(NULL), m_pConnector(NULL) {}
    virtual ~IEffectPiece() {}
    virtual BOOL Initialize(const SEffectPieceRecord* record, CEffectMemory* memory) = 0;
    virtual void Reset() = 0;
    virtual void Submit(IEffectEngine* engine, CEffectCamera* camera) = 0;
    virtual void Update(float dt) = 0;
    virtual void Command(int code, const void* data) = 0;
    virtual void Start(const void* data) = 0;
    virtual void Terminate() = 0;
    virtual BOOL IsPlaying() = 0;

    float m_time;
    float m_delay;
    DWORD m_flags;
    CEffectContainer* m_pOwner;
    orx::IConnector* m_pConnector;
};

class IEffectPieceFactory
{
public:
    virtual ~IEffectPieceFactory() {}
    virtual IEffectPiece* Create(DWORD type) = 0;
};

// The piece of a record's type; null while no factory knows the type.
IEffectPiece* CreateEffectPiece(DWORD type);
// Puts a factory in place; returns the previous one.
IEffectPieceFactory* SetEffectPieceFactory(IEffectPieceFactory* factory);

struct SElementTiming
{
    float delay;
    float endTime;
};

// Reads an element block after its first 64 bytes: delay and end time
// (floats), the piece count (u32), then each piece record with its data.
// FALSE when the block is shorter than what it declares.
BOOL ReadElementBlock(const BYTE* rest, size_t size, SElementTiming* timing,
                      std::vector<const SEffectPieceRecord*>* pieces);

// The bytes of one effect: element count (u32), one offset (u32, from the
// image start) per element, then the element blocks (64-byte matrix first).
class CEffectData : public C3DResource
{
public:
    void SetImage(const BYTE* bytes, size_t size) { m_image.assign(bytes, bytes + size); }
    // 0 without a body or when the offset table does not fit the image.
    UINT GetElementCount() const;
    // FALSE when element i's block does not lie inside the image.
    BOOL GetElementBlock(UINT i, const BYTE** block, size_t* size) const;

private:
    std::vector<BYTE> m_image;
};

// A value applied to an element by command 6: kind 0 a position (4 floats
// at value), 1 a matrix (16 floats), 14 a 32-bit word.
struct SEffectParameter
{
    DWORD kind;
    const void* value;
};

// Where each attribute lies in an element record, and the hook that
// element operator 11 calls.
struct SElementLayout
{
    UINT position;
    UINT velocity;
    UINT worldPosition;
    UINT localMatrix;
    UINT worldMatrix;
    UINT inverseWorldMatrix;
    UINT sourceMatrix;
    UINT parent;  // a pointer to the parent record
    UINT mass;
    UINT drag;
    UINT coupling;
    void (*hook)(const SElementLayout* layout, BYTE* element, float dt);
};

// The record an element's parent pointer points at.
struct SEffectParentRecord
{
    D3DXMATRIX world;
    D3DXMATRIX fieldFrame;
};

// The common header of every operator-tree node.
struct SEffectOpHeader
{
    DWORD leading;
    DWORD type;
    DWORD bound;
    DWORD entry;  // the kind-table row in use, set at bind
};

// A field object of the effect system. While a source evaluates it, parent
// names the element's parent record.
struct SFieldNode
{
    SEffectOpHeader header;
    const SEffectParentRecord* parent;
};

struct SParameterNode
{
    SEffectOpHeader header;
};

// Field evaluation: the installed evaluator, else zeros.
typedef void (*PFNFieldEvaluate)(SFieldNode* field, D3DXVECTOR4* out, const D3DXVECTOR4* point);
PFNFieldEvaluate SetFieldEvaluator(PFNFieldEvaluate evaluate);
void EvaluateField(SFieldNode* field, D3DXVECTOR4* out, const D3DXVECTOR4* point);

// The effect system's parts of operator trees. No parameter objects, noise
// or effect objects exist yet: binding them fails and they give zeros.
BOOL BindParameterNode(SParameterNode* node);
void ReadParameterNode(SParameterNode* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* out);
BOOL BindEffectObject(SEffectOpHeader* node);
void ApplyEffectObject(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, float dt);
void ApplyNoiseForce(SEffectOpHeader* node, const SElementLayout* layout, BYTE* element, D3DXVECTOR4* force,
                     float dt);

// The general 4 x 4 inverse the element uses.
void MatrixInverseGeneral(D3DXMATRIX* out, const D3DXMATRIX* in);
