// Reading XKMD model files: splitting the file into main image and blocks,
// the version upgrade, the checks made once when a model is made, and the
// device choices (buffers, address modes, multi-pass modes).
#include <cstring>
#include <new>

#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"

UINT CDXModelDataXKM2::s_typeId = NextTypeId();

namespace
{
// Header fields.
const UINT kMagicAt = 0x00;
const UINT kVersionAt = 0x04;
const UINT kTotalSizeAt = 0x08;
const UINT kLoadTagAt = 0x12;
const UINT kBoxMinAt = 0x14;
const UINT kBoxMaxAt = 0x20;
const UINT kMeshCountAt = 0x2C;
const UINT kFrameCountAt = 0x30;
const UINT kColorMaterialCountAt = 0x32;
const UINT kMaterialCountAt = 0x34;
const UINT kLayerAnimationCountAt = 0x36;
const UINT kOpaqueCountAt = 0x38;
const UINT kTranslucentCountAt = 0x3C;
const UINT kVertexBlockSizeAt = 0x40;
const UINT kIndexBlockSizeAt = 0x44;
const UINT kAttachTableAt = 0x48;
const UINT kMeshesAt = 0x4C;
const UINT kMatricesAt = 0x50;
const UINT kNodesAt = 0x54;
const UINT kFramesAt = 0x58;
const UINT kFrameDataTableAt = 0x5C;
const UINT kColorMaterialTableAt = 0x60;
const UINT kMaterialsAt = 0x64;
const UINT kLayerAnimationTableAt = 0x68;
const UINT kOpaqueTableAt = 0x6C;
const UINT kTranslucentTableAt = 0x70;
const UINT kVertexBlockFileAt = 0x74;
const UINT kIndexBlockFileAt = 0x78;
const UINT kTailFileAt = 0x7C;

const UINT kFrameRecordSize = 44;
const UINT kNodeRecordSize = 8;
const UINT kMatrixSize = 64;
const UINT kMaterialRecordSize = 32;
const UINT kLayerAnimationSize = 12;
const UINT kAttachHeaderSize = 8;

const char kMagic[4] = {'X', 'K', 'M', 'D'};
const char kCurrentVersion[4] = {'0', '2', '1', '1'};
const char kOldestVersion[4] = {'0', '2', '0', '0'};
const char kFilterVersion[4] = {'0', '2', '1', '0'};

// Filter fields of materials before "0211": both become linear.
const DWORD kOldFilterBitsDropped = 0xDD00;
const DWORD kOldFilterBitsSet = 0x2200;

typedef unsigned long long U64;

WORD Read16(const BYTE* p, UINT at)
{
    WORD v;
    memcpy(&v, p + at, 2);
    return v;
}

DWORD Read32(const BYTE* p, UINT at)
{
    DWORD v;
    memcpy(&v, p + at, 4);
    return v;
}

void Write32(BYTE* p, UINT at, DWORD v)
{
    memcpy(p + at, &v, 4);
}

// Four-character versions compare character by character as signed bytes.
int CompareVersion(const BYTE* version, const char* other)
{
    for (int i = 0; i < 4; ++i)
    {
        const signed char a = (signed char)version[i], b = (signed char)other[i];
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

BOOL Fits(U64 offset, U64 length, U64 size)
{
    return offset <= size && length <= size - offset;
}

// For "0200" and older: the mesh offsets counted from elsewhere.
void UpgradeMeshOffsets(BYTE* image, UINT size)
{
    const UINT meshes = Read32(image, kMeshesAt);
    const UINT count = Read16(image, kMeshCountAt);
    if (!Fits(meshes, (U64)count * kMeshRecordSize, size))
        return;  // the checks at creation refuse it
    const DWORD vertexBlock = Read32(image, kVertexBlockFileAt);
    const DWORD indexBlock = Read32(image, kIndexBlockFileAt);
    for (UINT i = 0; i < count; ++i)
    {
        const UINT at = meshes + kMeshRecordSize * i;
        const DWORD position = (DWORD)at;
        Write32(image, at + offsetof(SModelMeshRecord, vertexOffset),
                Read32(image, at + offsetof(SModelMeshRecord, vertexOffset)) + position - indexBlock);
        Write32(image, at + offsetof(SModelMeshRecord, indexOffset),
                Read32(image, at + offsetof(SModelMeshRecord, indexOffset)) + position - vertexBlock);
    }
}

void UpgradeMaterialFilters(BYTE* image, UINT size)
{
    const UINT materials = Read32(image, kMaterialsAt);
    const UINT count = Read16(image, kMaterialCountAt);
    if (!Fits(materials, (U64)count * kMaterialRecordSize, size))
        return;
    for (UINT i = 0; i < count; ++i)
    {
        const UINT at = materials + kMaterialRecordSize * i;
        Write32(image, at, (Read32(image, at) & ~kOldFilterBitsDropped) | kOldFilterBitsSet);
    }
}

UINT BlendWeightsOf(DWORD fvf)
{
    switch (fvf & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZB1:
        return 1;
    case D3DFVF_XYZB2:
        return 2;
    case D3DFVF_XYZB3:
        return 3;
    case D3DFVF_XYZB4:
        return 4;
    case D3DFVF_XYZB5:
        return 5;
    default:
        return 0;
    }
}

// Indices a primitive group of the type reads; 0 for an unknown type.
U64 IndicesOf(DWORD type, DWORD primitives)
{
    const U64 n = primitives;
    switch (type)
    {
    case D3DPT_POINTLIST:
        return n;
    case D3DPT_LINELIST:
        return 2 * n;
    case D3DPT_LINESTRIP:
        return n ? n + 1 : 0;
    case D3DPT_TRIANGLELIST:
        return 3 * n;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
        return n ? n + 2 : 0;
    default:
        return 0;
    }
}

// The colour-material record size by its type; unknown types draw as type 0.
UINT ColorMaterialSize(WORD type)
{
    switch (type)
    {
    case 1:
        return 0x14;
    case 2:
        return 0x20;
    case 3:
        return 0x30;
    default:
        return 4;
    }
}

D3DTEXTUREADDRESS NextAddressMode(DWORD mode)
{
    switch (mode)
    {
    case D3DTADDRESS_MIRRORONCE:
        return D3DTADDRESS_MIRROR;
    case D3DTADDRESS_BORDER:
        return D3DTADDRESS_CLAMP;
    default:
        return D3DTADDRESS_WRAP;
    }
}

D3DTEXTUREADDRESS FirstSupported(const CDXRenderState* rs, DWORD mode)
{
    D3DTEXTUREADDRESS m = (D3DTEXTUREADDRESS)mode;
    while (m != D3DTADDRESS_WRAP && !rs->IsTextureAddressSupported(m, m))
        m = NextAddressMode(m);
    return m;
}

// Checks one table of offsets (count entries measured from the table start)
// and gives the positions of its records, each at least minimum bytes long.
BOOL ResolveTable(const BYTE* image, UINT size, UINT tableField, U64 count, UINT minimum, std::vector<UINT>* out)
{
    out->clear();
    const UINT table = Read32(image, tableField);
    if (!Fits(table, count * 4, size))
        return FALSE;
    out->reserve((size_t)count);
    for (UINT i = 0; i < count; ++i)
    {
        const U64 at = (U64)table + Read32(image, table + 4 * i);
        if (!Fits(at, minimum, size))
            return FALSE;
        out->push_back((UINT)at);
    }
    return TRUE;
}

// The end of a table without a stored count: the nearest table start after
// it, or the end of the image.
UINT TableEnd(const BYTE* image, UINT size, UINT table)
{
    static const UINT kTableFields[] = {kAttachTableAt,     kMeshesAt,
                                        kMatricesAt,        kNodesAt,
                                        kFramesAt,          kFrameDataTableAt,
                                        kColorMaterialTableAt, kMaterialsAt,
                                        kLayerAnimationTableAt, kOpaqueTableAt,
                                        kTranslucentTableAt};
    UINT end = size;
    for (UINT field : kTableFields)
    {
        const UINT start = Read32(image, field);
        if (start > table && start < end)
            end = start;
    }
    return end;
}

// Frame parents lie among the frames and form no cycle.
BOOL FramesFormATree(const SModelFrameRecord* frames, UINT count)
{
    enum
    {
        kUnseen = 0,
        kOnPath = 1,
        kDone = 2
    };
    std::vector<BYTE> state(count, kUnseen);
    for (UINT start = 0; start < count; ++start)
    {
        UINT f = start;
        while (f != kNoParentFrame && state[f] == kUnseen)
        {
            state[f] = kOnPath;
            const WORD parent = frames[f].parent;
            if (parent != kNoParentFrame && parent >= count)
                return FALSE;
            f = parent;
        }
        if (f != kNoParentFrame && state[f] == kOnPath)
            return FALSE;
        for (UINT g = start; g != kNoParentFrame && state[g] == kOnPath; g = frames[g].parent)
            state[g] = kDone;
    }
    return TRUE;
}
}  // namespace

//---------------------------------------------------------------------------
// Splitting the file
//---------------------------------------------------------------------------

BOOL SplitModelFile(const BYTE* file, UINT size, CRefBuffer* image, CRefBuffer* vertices, CRefBuffer* indices)
{
    if (size < kModelHeaderSize || memcmp(file + kMagicAt, kMagic, 4) != 0 ||
        CompareVersion(file + kVersionAt, kOldestVersion) < 0)
        return FALSE;
    // Offsets of a relocated image would be taken for positions.
    if (Read16(file, kLoadTagAt) != 0)
        return FALSE;
    const U64 total = Read32(file, kTotalSizeAt);
    const U64 v = Read32(file, kVertexBlockSizeAt), i = Read32(file, kIndexBlockSizeAt);
    const U64 t = Read32(file, kTailFileAt);
    const U64 vAt = Read32(file, kVertexBlockFileAt), iAt = Read32(file, kIndexBlockFileAt);
    if (total > size || v + i > total)
        return FALSE;
    const U64 mainSize = total - v - i;
    if (mainSize < kModelHeaderSize || !Fits(vAt, v, total) || !Fits(iAt, i, total))
        return FALSE;
    U64 tail = 0;
    if (mainSize <= t)
    {
        tail = total - t;
        if (t < vAt)
        {
            if (tail < v)
                return FALSE;
            tail -= v;
        }
        if (t < iAt)
        {
            if (tail < i)
                return FALSE;
            tail -= i;
        }
    }
    if (tail > mainSize - kModelHeaderSize)
        return FALSE;
    const U64 head = mainSize - tail;
    if (!image->Allocate((UINT)mainSize) || !vertices->Allocate((UINT)v) || !indices->Allocate((UINT)i))
        return FALSE;
    BYTE* out = image->GetData();
    memcpy(out, file, (size_t)head);
    if (tail)
        memcpy(out + head, file + t, (size_t)tail);
    memcpy(vertices->GetData(), file + vAt, (size_t)v);
    memcpy(indices->GetData(), file + iAt, (size_t)i);

    if (CompareVersion(out + kVersionAt, kCurrentVersion) != 0)
    {
        if (CompareVersion(out + kVersionAt, kOldestVersion) <= 0)
            UpgradeMeshOffsets(out, (UINT)mainSize);
        if (CompareVersion(out + kVersionAt, kFilterVersion) <= 0)
            UpgradeMaterialFilters(out, (UINT)mainSize);
        memcpy(out + kVersionAt, kCurrentVersion, 4);
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// The creator
//---------------------------------------------------------------------------

CDXModelDataCreator::CDXModelDataCreator() : m_resourcePriority(0), m_usage(D3DUSAGE_WRITEONLY), m_pDevice(NULL) {}

BOOL CDXModelDataCreator::ReadFile(IFile* file, CRefBuffer* out)
{
    CRefBuffer raw;
    const DWORD size = file->GetSize();
    if (!raw.Allocate(size))
        return FALSE;
    if (size > 0 && file->Read(raw.GetData(), size) != size)
        return FALSE;
    CRefBuffer image, vertices, indices;
    if (!SplitModelFile(raw.GetData(), size, &image, &vertices, &indices))
    {
        *out = raw;
        return TRUE;
    }
    image.Append(vertices);
    image.Append(indices);
    *out = image;
    return TRUE;
}

C3DResource* CDXModelDataCreator::Create(IFile* file)
{
    if (!m_pDevice)
        return NULL;
    return CResourceCreator::Create(file);
}

void CDXModelDataCreator::Destroy(C3DResource* resource)
{
    CDXModelDataXKM2* model = static_cast<CDXModelDataXKM2*>(resource->CastTo(CDXModelDataXKM2::s_typeId));
    if (model)
        model->ReleaseBuffers();
    delete resource;
}

namespace
{
// Everything the drawing reads, checked against the image and the blocks.
class CModelChecker
{
public:
    CModelChecker(CDXModelDataXKM2* model, UINT nodeCapacity, const CRefBuffer& vertices, const CRefBuffer& indices)
        : m_model(model), m_image(model->GetImage()), m_size(model->GetImageSize()), m_nodeCapacity(nodeCapacity),
          m_vertices(vertices), m_indices(indices)
    {
    }

    BOOL CheckMesh(const SModelMeshRecord& mesh, UINT* indexCount) const;
    BOOL CheckPart(const SModelDrawPartRecord& part, const SModelPrimitiveGroup* groups,
                   const std::vector<UINT>& indexCounts) const;

private:
    BOOL CheckOwnFrame(UINT frame) const { return frame < m_model->GetFrameCount(); }

    CDXModelDataXKM2* m_model;
    const BYTE* m_image;
    UINT m_size;
    UINT m_nodeCapacity;
    const CRefBuffer& m_vertices;
    const CRefBuffer& m_indices;
};

BOOL CModelChecker::CheckMesh(const SModelMeshRecord& mesh, UINT* indexCount) const
{
    *indexCount = 0;
    if (mesh.stride < D3DXGetFVFVertexSize(mesh.fvf))
        return FALSE;
    if (!Fits(mesh.vertexOffset, (U64)mesh.vertexCount * mesh.stride, m_vertices.GetSize()))
        return FALSE;
    const UINT indexSize = mesh.indexFormat == kIndexFormat16 ? 2 : mesh.indexFormat == kIndexFormat32 ? 4 : 0;
    if (indexSize == 0 || mesh.indexCount == 0)
        return TRUE;
    if (!Fits(mesh.indexOffset, (U64)mesh.indexCount * indexSize, m_indices.GetSize()))
        return FALSE;
    const BYTE* p = m_indices.GetData() + mesh.indexOffset;
    for (UINT i = 0; i < mesh.indexCount; ++i)
    {
        const DWORD index = indexSize == 2 ? Read16(p, 2 * i) : Read32(p, 4 * i);
        if (index >= mesh.vertexCount)
            return FALSE;
    }
    *indexCount = mesh.indexCount;
    return TRUE;
}

BOOL CModelChecker::CheckPart(const SModelDrawPartRecord& part, const SModelPrimitiveGroup* groups,
                              const std::vector<UINT>& indexCounts) const
{
    if (part.layerCount < 1 || part.layerCount > kMaxPartLayers || part.mesh >= m_model->GetMeshCount())
        return FALSE;
    for (UINT j = 0; j < part.layerCount; ++j)
    {
        if (part.materials[j] >= m_model->GetMaterialCount())
            return FALSE;
        const SModelMaterialRecord& material = m_model->GetMaterial(part.materials[j]);
        if ((material.flags & kMaterialTextured) && (material.flags & kMaterialAnimated) &&
            material.layerAnimation >= m_model->GetLayerAnimationCount())
            return FALSE;
    }
    if ((part.flags & kPartOwnColorMaterial) && part.colorMaterial >= m_model->GetColorMaterialCount())
        return FALSE;
    const UINT weights = part.flags & kPartWeightMask;
    for (UINT k = 0; k <= weights; ++k)
    {
        const WORD n = part.bones[k];
        // Nodes of the skeleton owner's model are checked when drawn.
        if (n == kNoFrame || (part.flags & (kPartOwnerBone0 << k)))
            continue;
        if (n >= m_nodeCapacity)
            return FALSE;
        SModelNodeRecord node;
        memcpy(&node, m_image + Read32(m_image, kNodesAt) + kNodeRecordSize * n, sizeof(node));
        if (node.animatedFrame != kNoFrame)
        {
            if (!(node.flags & kNodeOwnerFrame) && !CheckOwnFrame(node.animatedFrame))
                return FALSE;
        }
        else if (!(part.flags & kPartRestFromOwner) && !CheckOwnFrame(node.restFrame))
        {
            return FALSE;
        }
    }
    const SModelMeshRecord& mesh = *m_model->GetMesh(part.mesh).record;
    for (UINT g = 0; g < part.groupCount; ++g)
    {
        SModelPrimitiveGroup group;
        memcpy(&group, &groups[g], sizeof(group));
        if (group.type < D3DPT_POINTLIST || group.type > D3DPT_TRIANGLEFAN)
            return FALSE;
        if (!Fits(group.minIndex, group.vertexCount, mesh.vertexCount))
            return FALSE;
        if (!Fits(group.startIndex, IndicesOf(group.type, group.primitiveCount), indexCounts[part.mesh]))
            return FALSE;
    }
    return TRUE;
}

BOOL ResolveParts(CDXModelDataXKM2* model, UINT size, UINT tableField, U64 count, std::vector<SModelDrawPart>* out,
                  const CModelChecker& checker, const std::vector<UINT>& indexCounts)
{
    BYTE* image = const_cast<BYTE*>(model->GetImage());
    std::vector<UINT> positions;
    if (!ResolveTable(image, size, tableField, count, kDrawPartHeaderSize, &positions))
        return FALSE;
    out->resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i)
    {
        SModelDrawPartRecord* part = (SModelDrawPartRecord*)(image + positions[i]);
        if (!Fits((U64)positions[i] + kDrawPartHeaderSize, (U64)part->groupCount * kPrimitiveGroupSize, size))
            return FALSE;
        const SModelPrimitiveGroup* groups = (const SModelPrimitiveGroup*)(image + positions[i] + kDrawPartHeaderSize);
        if (!checker.CheckPart(*part, groups, indexCounts))
            return FALSE;
        (*out)[i].record = part;
        (*out)[i].groups = groups;
    }
    return TRUE;
}

// A layer-animation record as the animator routines read it. Counting
// frames, the frame counter stands in the millisecond field of the clock and
// the frames per step in the interval.
void ReadLayerAnimation(const BYTE* r, STextureAnimator* a)
{
    memset(a, 0, sizeof(*a));
    a->kind = r[2];
    a->flags = r[3] & kTextureAnimatorIntegerTiming;
    switch (a->kind)
    {
    case TEXANIM_SCROLL:
        memcpy(&a->speedU, r + 4, 4);
        memcpy(&a->speedV, r + 8, 4);
        break;
    case TEXANIM_FLIPBOOK:
        a->columns = Read16(r, 4);
        a->rows = Read16(r, 6);
        memcpy(&a->rate, r + 8, 4);
        a->intervalMs = Read32(r, 8);
        break;
    default:
        a->frameCount = Read32(r, 4);
        memcpy(&a->rate, r + 8, 4);
        a->intervalMs = Read32(r, 8);
        break;
    }
}
}  // namespace

BOOL CDXModelDataXKM2::ResolveImage(const CRefBuffer& vertices, const CRefBuffer& indices,
                                    std::vector<UINT>* indexCounts)
{
    BYTE* image = m_image.GetData();
    const UINT size = m_image.GetSize();
    if (size < kModelHeaderSize || memcmp(image + kMagicAt, kMagic, 4) != 0 ||
        CompareVersion(image + kVersionAt, kCurrentVersion) != 0 || Read16(image, kLoadTagAt) != 0)
        return FALSE;
    memcpy(&m_boxMin, image + kBoxMinAt, sizeof(m_boxMin));
    memcpy(&m_boxMax, image + kBoxMaxAt, sizeof(m_boxMax));

    // Frames.
    const UINT frameCount = Read16(image, kFrameCountAt);
    const UINT frames = Read32(image, kFramesAt);
    if (!Fits(frames, (U64)frameCount * kFrameRecordSize, size))
        return FALSE;
    const SModelFrameRecord* frameRecords = (const SModelFrameRecord*)(image + frames);
    if (!FramesFormATree(frameRecords, frameCount))
        return FALSE;
    UseFrames(frameRecords, frameCount);

    // The per-frame data is not read; its table must still lie in the image.
    std::vector<UINT> positions;
    if (Read32(image, kFrameDataTableAt) != 0 &&
        !ResolveTable(image, size, kFrameDataTableAt, frameCount, 0, &positions))
        return FALSE;

    // Attach table.
    const UINT attach = Read32(image, kAttachTableAt);
    if (attach != 0)
    {
        if (!Fits(attach, kAttachHeaderSize, size))
            return FALSE;
        const UINT count = Read16(image, attach + 6);
        if (!Fits((U64)attach + kAttachHeaderSize, (U64)count * sizeof(SModelAttachEntry), size))
            return FALSE;
        UseAttachTable((const SModelAttachEntry*)(image + attach + kAttachHeaderSize), count);
    }

    // Node and matrix tables: no count is stored; each ends where the next table begins.
    const UINT nodeTable = Read32(image, kNodesAt), matrixTable = Read32(image, kMatricesAt);
    if (nodeTable > size || matrixTable > size)
        return FALSE;
    m_matrixCapacity = (TableEnd(image, size, matrixTable) - matrixTable) / kMatrixSize;
    m_nodeCapacity = (TableEnd(image, size, nodeTable) - nodeTable) / kNodeRecordSize;
    if (m_nodeCapacity > m_matrixCapacity)
        m_nodeCapacity = m_matrixCapacity;
    m_pNodes = (const SModelNodeRecord*)(image + nodeTable);
    m_pMatrices = image + matrixTable;

    // Colour materials, converted to the material-type records.
    const UINT colorCount = Read16(image, kColorMaterialCountAt);
    m_colorMaterials.clear();
    if (Read32(image, kColorMaterialTableAt) != 0)
    {
        if (!ResolveTable(image, size, kColorMaterialTableAt, colorCount, 4, &positions))
            return FALSE;
        m_colorMaterials.resize(colorCount);
        for (UINT i = 0; i < colorCount; ++i)
        {
            SModelMaterial& m = m_colorMaterials[i];
            memset(&m, 0, sizeof(m));
            m.type = Read16(image, positions[i] + 2);
            const UINT bytes = ColorMaterialSize(m.type);
            if (!Fits(positions[i], bytes, size))
                return FALSE;
            memcpy(m.c, image + positions[i] + 4, bytes - 4);
        }
    }

    // Layer animations, converted to the animator records.
    const UINT animationCount = Read16(image, kLayerAnimationCountAt);
    m_layerAnimations.clear();
    if (Read32(image, kLayerAnimationTableAt) != 0)
    {
        if (!ResolveTable(image, size, kLayerAnimationTableAt, animationCount, kLayerAnimationSize, &positions))
            return FALSE;
        m_layerAnimations.resize(animationCount);
        for (UINT i = 0; i < animationCount; ++i)
            ReadLayerAnimation(image + positions[i], &m_layerAnimations[i]);
    }

    // Materials.
    m_materialCount = Read16(image, kMaterialCountAt);
    const UINT materialTable = Read32(image, kMaterialsAt);
    if (!Fits(materialTable, (U64)m_materialCount * kMaterialRecordSize, size))
        return FALSE;
    m_pMaterials = (SModelMaterialRecord*)(image + materialTable);

    // Meshes.
    const UINT meshCount = Read16(image, kMeshCountAt);
    const UINT meshTable = Read32(image, kMeshesAt);
    if (!Fits(meshTable, (U64)meshCount * kMeshRecordSize, size))
        return FALSE;
    m_meshes.assign(meshCount, SModelMesh());
    indexCounts->assign(meshCount, 0);
    CModelChecker checker(this, m_nodeCapacity, vertices, indices);
    for (UINT i = 0; i < meshCount; ++i)
    {
        SModelMesh& mesh = m_meshes[i];
        memset(&mesh, 0, sizeof(mesh));
        mesh.record = (const SModelMeshRecord*)(image + meshTable + kMeshRecordSize * i);
        if (!checker.CheckMesh(*mesh.record, &(*indexCounts)[i]))
            return FALSE;
        mesh.blendWeights = BlendWeightsOf(mesh.record->fvf);
    }

    // Draw parts.
    return ResolveParts(this, size, kOpaqueTableAt, Read32(image, kOpaqueCountAt), &m_parts[0], checker,
                        *indexCounts) &&
           ResolveParts(this, size, kTranslucentTableAt, Read32(image, kTranslucentCountAt), &m_parts[1], checker,
                        *indexCounts);
}

BOOL CDXModelDataXKM2::MakeBuffers(CDX3DDevice* device, DWORD usage, const CRefBuffer& vertices,
                                   const CRefBuffer& indices, const std::vector<UINT>& indexCounts)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (!d3d)
        return FALSE;
    const D3DCAPS9& caps = device->GetCaps();
    const BOOL mixed = (device->GetCurrentMode().behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0;
    for (size_t i = 0; i < m_meshes.size(); ++i)
    {
        SModelMesh& mesh = m_meshes[i];
        SModelMeshRecord* record = const_cast<SModelMeshRecord*>(mesh.record);
        mesh.usage = usage;
        if (caps.MaxVertexBlendMatrices < mesh.blendWeights + 1 && mixed)
            mesh.usage |= D3DUSAGE_SOFTWAREPROCESSING;
        record->usage = mesh.usage;
        const UINT bytes = record->vertexCount * record->stride;
        void* p = NULL;
        if (FAILED(d3d->CreateVertexBuffer(bytes, mesh.usage, record->fvf, D3DPOOL_MANAGED, &mesh.vertexBuffer,
                                           NULL)) ||
            FAILED(mesh.vertexBuffer->Lock(0, 0, &p, 0)))
            return FALSE;
        memcpy(p, vertices.GetData() + record->vertexOffset, bytes);
        mesh.vertexBuffer->Unlock();
        mesh.vertexBuffer->SetPriority(m_resourcePriority);
        if (indexCounts[i] == 0)
            continue;
        const UINT indexBytes = indexCounts[i] * (record->indexFormat == kIndexFormat16 ? 2u : 4u);
        if (FAILED(d3d->CreateIndexBuffer(indexBytes, mesh.usage, (D3DFORMAT)record->indexFormat, D3DPOOL_MANAGED,
                                          &mesh.indexBuffer, NULL)) ||
            FAILED(mesh.indexBuffer->Lock(0, 0, &p, 0)))
            return FALSE;
        memcpy(p, indices.GetData() + record->indexOffset, indexBytes);
        mesh.indexBuffer->Unlock();
        mesh.indexBuffer->SetPriority(m_resourcePriority);
    }
    return TRUE;
}

void CDXModelDataXKM2::ChooseAddressModes(const CDXRenderState* rs)
{
    for (UINT i = 0; i < m_materialCount; ++i)
    {
        SModelMaterialRecord& m = m_pMaterials[i];
        const D3DTEXTUREADDRESS u = (D3DTEXTUREADDRESS)m.addressU, v = (D3DTEXTUREADDRESS)m.addressV;
        if (!(m.flags & kMaterialTextured) || rs->IsTextureAddressSupported(u, v))
            continue;
        D3DTEXTUREADDRESS chosenU, chosenV;
        if (u == v)
        {
            chosenU = chosenV = FirstSupported(rs, u);
        }
        else if (rs->IsTextureAddressSupported(u, u))
        {
            chosenU = chosenV = u;
        }
        else if (rs->IsTextureAddressSupported(v, v))
        {
            chosenU = chosenV = v;
        }
        else
        {
            chosenU = FirstSupported(rs, u);
            chosenV = FirstSupported(rs, v);
            if (!rs->IsTextureAddressSupported(chosenU, chosenV))
                chosenV = chosenU;
        }
        m.addressU = (BYTE)chosenU;
        m.addressV = (BYTE)chosenV;
    }
}

void CDXModelDataXKM2::ChooseMultiPassModes(UINT simultaneousTextures)
{
    for (UINT list = 0; list < 2; ++list)
    {
        for (size_t i = 0; i < m_parts[list].size(); ++i)
        {
            SModelDrawPartRecord* part = m_parts[list][i].record;
            BYTE mode = 0, special = 0;
            if (part->layerCount >= 2 && simultaneousTextures >= 2)
            {
                for (UINT j = 0; j < part->layerCount; ++j)
                {
                    const SModelMaterialRecord& m = m_pMaterials[part->materials[j]];
                    if (!(m.flags & kMaterialTextured))
                        continue;
                    if (m.alphaOp == D3DTOP_MODULATE)
                    {
                        if (mode == 0)
                        {
                            special = (BYTE)j;
                            mode = 2;
                        }
                        else if (mode == 1 && simultaneousTextures > 2)
                        {
                            special = (BYTE)(special * 16 + j);
                            mode = 3;
                        }
                        else if (mode == 1)
                        {
                            special = (BYTE)j;
                            mode = 2;
                        }
                    }
                    else if (m.colorOp == D3DTOP_MODULATE)
                    {
                        if (mode == 0)
                        {
                            special = (BYTE)j;
                            mode = 1;
                        }
                        else if (mode == 2 && simultaneousTextures > 2)
                        {
                            special = (BYTE)(special + j * 16);
                            mode = 3;
                        }
                    }
                }
            }
            part->multiPassMode = mode;
            part->specialLayers = special;
        }
    }
}

C3DResource* CDXModelDataCreator::CreateFromBuffer(const CRefBuffer& chain)
{
    if (!m_pDevice || chain.IsNull())
        return NULL;
    const CRefBuffer* vertices = chain.GetNext();
    const CRefBuffer* indices = vertices->IsNull() ? NULL : vertices->GetNext();
    if (!indices || indices->IsNull())
        return NULL;
    CDXModelDataXKM2* model = new (std::nothrow) CDXModelDataXKM2;
    if (!model)
        return NULL;
    model->m_image = chain;
    model->m_resourcePriority = m_resourcePriority;
    std::vector<UINT> indexCounts;
    if (!model->ResolveImage(*vertices, *indices, &indexCounts) ||
        !model->MakeBuffers(m_pDevice, m_usage, *vertices, *indices, indexCounts))
    {
        model->ReleaseBuffers();
        delete model;
        return NULL;
    }
    model->ChooseAddressModes(m_pDevice);
    model->ChooseMultiPassModes(m_pDevice->GetCaps().MaxSimultaneousTextures);
    const WORD made = 1;
    memcpy(model->m_image.GetData() + kLoadTagAt, &made, 2);
    m_pDevice->AddDeviceObject(model);
    return model;
}

//---------------------------------------------------------------------------
// The model
//---------------------------------------------------------------------------

CDXModelDataXKM2::CDXModelDataXKM2()
    : m_pMaterials(NULL), m_materialCount(0), m_pNodes(NULL), m_pMatrices(NULL), m_nodeCapacity(0),
      m_matrixCapacity(0), m_resourcePriority(0)
{
}

CDXModelDataXKM2::~CDXModelDataXKM2()
{
    ReleaseBuffers();
}

void CDXModelDataXKM2::ReleaseBuffers()
{
    for (size_t i = 0; i < m_meshes.size(); ++i)
    {
        if (m_meshes[i].vertexBuffer)
            m_meshes[i].vertexBuffer->Release();
        if (m_meshes[i].indexBuffer)
            m_meshes[i].indexBuffer->Release();
        m_meshes[i].vertexBuffer = NULL;
        m_meshes[i].indexBuffer = NULL;
    }
}

void CDXModelDataXKM2::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseBuffers();
}

BOOL CDXModelDataXKM2::InitPose(CModelNodeSet* pose) const
{
    return pose->InitNodes(this);
}

BOOL CDXModelDataXKM2::CreateTextureParam(CModelPrimBuffer** out) const
{
    if (m_layerAnimations.empty())
        return TRUE;
    *out = new (std::nothrow) CXKM2TextueTransformParam;
    return *out != NULL;
}

void* CDXModelDataXKM2::CreateObjectState(CChildModelObject*)
{
    CModelPrimBuffer* param = NULL;
    CreateTextureParam(&param);
    return param;
}

void CDXModelDataXKM2::UpdateObjectState(void* state, CChildModelObject* object, float dt)
{
    if (state)
        static_cast<CModelPrimBuffer*>(state)->Update(object, dt);
}

void CDXModelDataXKM2::DestroyObjectState(void* state, CChildModelObject*)
{
    delete static_cast<CModelPrimBuffer*>(state);
}

void CDXModelDataXKM2::GetTableMatrix(UINT n, D3DXMATRIX* out) const
{
    if (n < m_matrixCapacity)
        memcpy(out, m_pMatrices + kMatrixSize * n, kMatrixSize);
    else
        D3DXMatrixIdentity(out);
}

void CDXModelDataXKM2::GetNodeRestMatrix(int node, D3DXMATRIX* out) const
{
    D3DXMatrixIdentity(out);
    if (node < 0 || (UINT)node >= m_nodeCapacity)
        return;
    GetTableMatrix(m_pNodes[node].restFrame, out);
    // The frames form a tree (checked when made), so the walk ends.
    UINT frame = (UINT)node;
    while (frame < GetFrameCount())
    {
        const WORD parent = GetFrame(frame).parent;
        if (parent == kNoParentFrame || parent >= m_nodeCapacity)
            break;
        D3DXMATRIX m;
        GetTableMatrix(m_pNodes[parent].restFrame, &m);
        D3DXMatrixMultiply(out, out, &m);
        frame = parent;
    }
}
