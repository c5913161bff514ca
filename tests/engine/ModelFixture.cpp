#include "tests/engine/ModelFixture.h"

#include <cstring>

namespace
{
void Put(std::vector<BYTE>* out, const void* p, size_t n)
{
    out->insert(out->end(), (const BYTE*)p, (const BYTE*)p + n);
}

void Put32(std::vector<BYTE>* out, DWORD v)
{
    Put(out, &v, 4);
}

void Set32(std::vector<BYTE>* out, UINT at, DWORD v)
{
    memcpy(&(*out)[at], &v, 4);
}

void Set16(std::vector<BYTE>* out, UINT at, WORD v)
{
    memcpy(&(*out)[at], &v, 2);
}

DWORD Get32(const std::vector<BYTE>& in, UINT at)
{
    DWORD v;
    memcpy(&v, &in[at], 4);
    return v;
}

// A table of offsets from its own start followed by its records.
UINT PutTable(std::vector<BYTE>* out, const std::vector<std::vector<BYTE> >& records, std::vector<UINT>* at)
{
    const UINT table = (UINT)out->size();
    UINT next = 4 * (UINT)records.size();
    for (const std::vector<BYTE>& r : records)
    {
        Put32(out, next);
        next += (UINT)r.size();
    }
    for (const std::vector<BYTE>& r : records)
    {
        if (at)
            at->push_back((UINT)out->size());
        Put(out, r.data(), r.size());
    }
    return table;
}
}  // namespace

std::vector<BYTE> WriteModelFile(const SModelFixture& model, EFixtureLayout layout, SFixturePositions* where)
{
    SFixturePositions local;
    SFixturePositions& pos = where ? *where : local;
    pos = SFixturePositions();
    std::vector<BYTE> m(kModelHeaderSize, 0);
    std::vector<BYTE> vertices, indices;

    pos.meshes = (UINT)m.size();
    for (const SFixtureMesh& mesh : model.meshes)
    {
        SModelMeshRecord r;
        memset(&r, 0, sizeof(r));
        r.fvf = mesh.fvf;
        r.stride = mesh.stride;
        r.vertexCount = mesh.vertexCount;
        r.vertexOffset = (DWORD)vertices.size();
        r.indexFormat = mesh.indexFormat;
        r.indexCount = mesh.indexCount;
        r.indexOffset = (DWORD)indices.size();
        r.usage = 0x200;  // replaced when made
        Put(&m, &r, sizeof(r));
        Put(&vertices, mesh.vertices.data(), mesh.vertices.size());
        Put(&indices, mesh.indices.data(), mesh.indices.size());
    }
    pos.matrices = (UINT)m.size();
    for (const D3DXMATRIX& matrix : model.matrices)
        Put(&m, &matrix, sizeof(matrix));
    pos.nodes = (UINT)m.size();
    for (const SModelNodeRecord& node : model.nodes)
        Put(&m, &node, sizeof(node));
    pos.frames = (UINT)m.size();
    for (const SModelFrameRecord& frame : model.frames)
        Put(&m, &frame, sizeof(frame));
    pos.materials = (UINT)m.size();
    for (const SModelMaterialRecord& material : model.materials)
        Put(&m, &material, sizeof(material));
    pos.colorTable = model.colorMaterials.empty() ? 0 : PutTable(&m, model.colorMaterials, NULL);
    pos.animationTable = model.layerAnimations.empty() ? 0 : PutTable(&m, model.layerAnimations, NULL);
    for (int list = 0; list < 2; ++list)
    {
        std::vector<std::vector<BYTE> > records;
        for (const SFixturePart& part : model.parts[list])
        {
            std::vector<BYTE> r;
            SModelDrawPartRecord record = part.record;
            record.groupCount = (DWORD)part.groups.size();
            Put(&r, &record, sizeof(record));
            Put(&r, part.groups.data(), part.groups.size() * sizeof(SModelPrimitiveGroup));
            records.push_back(r);
        }
        pos.partTables[list] = PutTable(&m, records, &pos.parts[list]);
    }
    pos.attach = 0;
    if (model.hasAttachTable)
    {
        pos.attach = (UINT)m.size();
        const BYTE head[8] = {0, 0, 0, 0, 0, 0, (BYTE)model.attach.size(), (BYTE)(model.attach.size() >> 8)};
        Put(&m, head, 8);
        Put(&m, model.attach.data(), model.attach.size() * sizeof(SModelAttachEntry));
    }
    pos.mainSize = (UINT)m.size();

    memcpy(&m[0], "XKMD", 4);
    memcpy(&m[4], model.version.data(), 4);
    memcpy(&m[0x14], &model.boxMin, 12);
    memcpy(&m[0x20], &model.boxMax, 12);
    Set16(&m, 0x2C, (WORD)model.meshes.size());
    Set16(&m, 0x30, (WORD)model.frames.size());
    Set16(&m, 0x32, (WORD)model.colorMaterials.size());
    Set16(&m, 0x34, (WORD)model.materials.size());
    Set16(&m, 0x36, (WORD)model.layerAnimations.size());
    Set32(&m, 0x38, (DWORD)model.parts[0].size());
    Set32(&m, 0x3C, (DWORD)model.parts[1].size());
    Set32(&m, 0x40, (DWORD)vertices.size());
    Set32(&m, 0x44, (DWORD)indices.size());
    Set32(&m, 0x48, pos.attach);
    Set32(&m, 0x4C, pos.meshes);
    Set32(&m, 0x50, pos.matrices);
    Set32(&m, 0x54, pos.nodes);
    Set32(&m, 0x58, pos.frames);
    Set32(&m, 0x60, pos.colorTable);
    Set32(&m, 0x64, pos.materials);
    Set32(&m, 0x68, pos.animationTable);
    Set32(&m, 0x6C, pos.partTables[0]);
    Set32(&m, 0x70, pos.partTables[1]);
    const DWORD v = (DWORD)vertices.size(), i = (DWORD)indices.size();
    Set32(&m, 0x08, pos.mainSize + v + i);

    std::vector<BYTE> file;
    DWORD vertexAt = 0, indexAt = 0, tailAt = 0;
    UINT split = pos.mainSize;
    if (layout == FIXTURE_WITH_TAIL)
    {
        // The reader takes a tail only when it is no longer than the blocks.
        split = pos.partTables[1];
        if (pos.mainSize - split > v + i)
            return std::vector<BYTE>();
    }
    if (layout == FIXTURE_INDEX_BLOCK_FIRST)
    {
        indexAt = split;
        vertexAt = split + i;
    }
    else
    {
        vertexAt = split;
        indexAt = split + v;
    }
    if (layout == FIXTURE_WITH_TAIL)
        tailAt = split + v + i;
    Set32(&m, 0x74, vertexAt);
    Set32(&m, 0x78, indexAt);
    Set32(&m, 0x7C, tailAt);

    // Older versions counted the mesh offsets from elsewhere: the upgrade inverted.
    if (model.version <= "0200")
    {
        for (UINT n = 0; n < model.meshes.size(); ++n)
        {
            const UINT at = pos.meshes + kMeshRecordSize * n;
            Set32(&m, at + 0x0C, Get32(m, at + 0x0C) - (at - indexAt));
            Set32(&m, at + 0x24, Get32(m, at + 0x24) - (at - vertexAt));
        }
    }

    Put(&file, m.data(), split);
    if (layout == FIXTURE_INDEX_BLOCK_FIRST)
    {
        Put(&file, indices.data(), i);
        Put(&file, vertices.data(), v);
    }
    else
    {
        Put(&file, vertices.data(), v);
        Put(&file, indices.data(), i);
    }
    Put(&file, m.data() + split, pos.mainSize - split);
    return file;
}

namespace
{
// Four vertices as two triangles of a 16-bit index list.
template <typename TVertex>
SFixtureMesh IndexedQuad(DWORD fvf, const TVertex (&quad)[4])
{
    SFixtureMesh mesh;
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    mesh.fvf = fvf;
    mesh.stride = sizeof(TVertex);
    mesh.vertexCount = 4;
    mesh.vertices.assign((const BYTE*)quad, (const BYTE*)quad + sizeof(quad));
    mesh.indexFormat = kIndexFormat16;
    mesh.indexCount = 6;
    mesh.indices.assign((const BYTE*)indices, (const BYTE*)indices + sizeof(indices));
    return mesh;
}
}  // namespace

SFixtureMesh QuadMesh(float x0, float y0, float x1, float y1, DWORD color)
{
    const SColorVertex quad[4] = {{x0, y0, 0, color}, {x0, y1, 0, color}, {x1, y0, 0, color}, {x1, y1, 0, color}};
    return IndexedQuad(kColorVertexFvf, quad);
}

SFixtureMesh BlendQuadMesh(float x0, float y0, float x1, float y1, DWORD color)
{
    const SBlendVertex quad[4] = {
        {x0, y0, 0, 1.0f, color}, {x0, y1, 0, 1.0f, color}, {x1, y0, 0, 0.0f, color}, {x1, y1, 0, 0.0f, color}};
    return IndexedQuad(kBlendVertexFvf, quad);
}

SModelFrameRecord Frame(WORD parent, const D3DXVECTOR3& t, const D3DXQUATERNION& q, const D3DXVECTOR3& s)
{
    SModelFrameRecord f = {0, parent, {t.x, t.y, t.z}, {q.x, q.y, q.z, q.w}, {s.x, s.y, s.z}};
    return f;
}

SModelMaterialRecord Material(DWORD flags, WORD colorOp, WORD alphaOp)
{
    SModelMaterialRecord m;
    memset(&m, 0, sizeof(m));
    m.flags = flags;
    m.addressU = D3DTADDRESS_WRAP;
    m.addressV = D3DTADDRESS_WRAP;
    m.colorOp = colorOp;
    m.alphaOp = alphaOp;
    m.colorArg1 = D3DTA_TEXTURE;
    m.colorArg2 = D3DTA_DIFFUSE;
    m.alphaArg1 = D3DTA_TEXTURE;
    m.alphaArg2 = D3DTA_DIFFUSE;
    return m;
}

SFixturePart Part(WORD mesh, DWORD flags, std::vector<WORD> materials, std::vector<WORD> bones)
{
    SFixturePart p;
    memset(&p.record, 0, sizeof(p.record));
    p.record.flags = flags;
    p.record.mesh = mesh;
    p.record.layerCount = (WORD)materials.size();
    for (size_t j = 0; j < materials.size() && j < 8; ++j)
        p.record.materials[j] = materials[j];
    for (int k = 0; k < 4; ++k)
        p.record.bones[k] = k < (int)bones.size() ? bones[k] : kNoFrame;
    SModelPrimitiveGroup group = {D3DPT_TRIANGLELIST, 0, 4, 0, 2};
    p.groups.push_back(group);
    return p;
}

std::vector<BYTE> ColorMaterial2(const D3DXCOLOR& ambient, const D3DXCOLOR& diffuse)
{
    std::vector<BYTE> r(0x20, 0);
    r[2] = 2;
    memcpy(&r[4], &ambient, 12);
    memcpy(&r[0x10], &diffuse, 12);
    memcpy(&r[0x1C], &diffuse.a, 4);
    return r;
}

std::vector<BYTE> ScrollAnimation(float u, float v)
{
    std::vector<BYTE> r(12, 0);
    memcpy(&r[4], &u, 4);
    memcpy(&r[8], &v, 4);
    return r;
}

SModelFixture SampleModel()
{
    SModelFixture m;
    const D3DXQUATERNION identity(0, 0, 0, 1);
    m.frames.push_back(Frame(kNoParentFrame, D3DXVECTOR3(0, 0, 0), identity, D3DXVECTOR3(1, 1, 1)));
    m.frames.push_back(Frame(0, D3DXVECTOR3(1, 0, 0), identity, D3DXVECTOR3(1, 1, 1)));
    const SModelNodeRecord nodes[2] = {{0, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
    m.nodes.assign(nodes, nodes + 2);
    D3DXMATRIX bind0, bind1;
    D3DXMatrixIdentity(&bind0);
    D3DXMatrixTranslation(&bind1, -1, 0, 0);
    m.matrices.push_back(bind0);
    m.matrices.push_back(bind1);
    m.materials.push_back(Material(kMaterialTextured | 0x1100, D3DTOP_MODULATE, D3DTOP_SELECTARG2));
    m.materials.push_back(Material(0x3300, D3DTOP_SELECTARG2, D3DTOP_SELECTARG2));
    m.colorMaterials.push_back(ColorMaterial2(D3DXCOLOR(0.2f, 0.2f, 0.2f, 1), D3DXCOLOR(1, 1, 1, 1)));
    m.layerAnimations.push_back(ScrollAnimation(0.25f, 0.0f));
    m.meshes.push_back(QuadMesh(-0.5f, -0.5f, 0.5f, 0.5f, 0xFFFF0000));
    m.meshes.push_back(BlendQuadMesh(0.0f, -0.25f, 1.0f, 0.25f, 0xFF0000FF));
    m.parts[0].push_back(Part(0, 0, {1}, {0}));
    m.parts[0].push_back(Part(1, 1, {1}, {0, 1}));
    m.parts[1].push_back(Part(0, kPartBlendFactors, {0}, {0}));
    m.parts[1][0].record.srcBlend = D3DBLEND_SRCALPHA;
    m.parts[1][0].record.destBlend = D3DBLEND_INVSRCALPHA;
    m.hasAttachTable = TRUE;
    const SModelAttachEntry attach[2] = {{0, 3, 0}, {1, 4, 0}};
    m.attach.assign(attach, attach + 2);
    return m;
}
