// Model files written out by the tests from the format's tables: a small
// model described field by field, laid out with its blocks after the head,
// the index block first or part of the head moved into a tail, in the
// current version or made older by inverting the upgrade.
#pragma once

#include <string>
#include <vector>

#include "engine/model/ModelData.h"

struct SFixtureMesh
{
    DWORD fvf;
    DWORD stride;
    UINT vertexCount;
    std::vector<BYTE> vertices;
    DWORD indexFormat;
    UINT indexCount;
    std::vector<BYTE> indices;
};

struct SFixturePart
{
    SModelDrawPartRecord record;
    std::vector<SModelPrimitiveGroup> groups;
};

struct SModelFixture
{
    std::string version = "0211";
    D3DXVECTOR3 boxMin = D3DXVECTOR3(-1, -1, -1);
    D3DXVECTOR3 boxMax = D3DXVECTOR3(1, 1, 1);
    std::vector<SModelFrameRecord> frames;
    std::vector<SModelNodeRecord> nodes;
    std::vector<D3DXMATRIX> matrices;  // one per node
    std::vector<SModelMaterialRecord> materials;
    std::vector<std::vector<BYTE> > colorMaterials;   // whole records
    std::vector<std::vector<BYTE> > layerAnimations;  // 12-byte records
    std::vector<SFixtureMesh> meshes;
    std::vector<SFixturePart> parts[2];  // opaque, translucent
    BOOL hasAttachTable = FALSE;
    std::vector<SModelAttachEntry> attach;
};

enum EFixtureLayout
{
    FIXTURE_BLOCKS_AFTER_HEAD,
    FIXTURE_INDEX_BLOCK_FIRST,
    FIXTURE_WITH_TAIL,  // the draw-part tables and what follows them in a tail
};

// Where the writer put things, as positions in the main image (equal to file
// offsets for the layouts without tail).
struct SFixturePositions
{
    UINT meshes;
    UINT matrices;
    UINT nodes;
    UINT frames;
    UINT materials;
    UINT colorTable;
    UINT animationTable;
    UINT partTables[2];
    std::vector<UINT> parts[2];
    UINT attach;
    UINT mainSize;
};

std::vector<BYTE> WriteModelFile(const SModelFixture& model, EFixtureLayout layout = FIXTURE_BLOCKS_AFTER_HEAD,
                                 SFixturePositions* positions = NULL);

// Vertex formats of the fixtures.
struct SColorVertex
{
    float x, y, z;
    DWORD color;
};
struct SBlendVertex
{
    float x, y, z;
    float weight;
    DWORD color;
};
const DWORD kColorVertexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
const DWORD kBlendVertexFvf = D3DFVF_XYZB1 | D3DFVF_DIFFUSE;

SFixtureMesh QuadMesh(float x0, float y0, float x1, float y1, DWORD color);
// A quad whose left edge follows blend matrix 0 and right edge matrix 1.
SFixtureMesh BlendQuadMesh(float x0, float y0, float x1, float y1, DWORD color);
SModelFrameRecord Frame(WORD parent, const D3DXVECTOR3& t, const D3DXQUATERNION& q, const D3DXVECTOR3& s);
SModelMaterialRecord Material(DWORD flags, WORD colorOp, WORD alphaOp);
SFixturePart Part(WORD mesh, DWORD flags, std::vector<WORD> materials, std::vector<WORD> bones);
std::vector<BYTE> ColorMaterial2(const D3DXCOLOR& ambient, const D3DXCOLOR& diffuse);
std::vector<BYTE> ScrollAnimation(float u, float v);

// Two frames, two nodes, two meshes (a coloured quad and a blended quad),
// two materials, one colour material, one layer animation, two opaque parts,
// one translucent part and an attach table of two entries.
SModelFixture SampleModel();
