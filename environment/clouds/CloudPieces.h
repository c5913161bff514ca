// Clouds drawn as many small textured billboards (pieces) lying on a shallow
// dome over the camera. An operator owns a group of pieces scattered over a
// disc and spawns, fades, drifts and retires them; a renderer owns one vertex
// buffer, the cloud atlas and the texture-stage set-up and draws the quads the
// operators write into it. Every ground position and horizontal direction in
// the cloud code is a pair with Z first and X second.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/device/DeviceMemory.h"

class CCamera;
class CDX3DDevice;
class CDXTexture;
class IFile;
class IResourceCreator;

// The cloud lighting record: owned by its user, read by the renderers.
class CCloudSettings
{
public:
    CCloudSettings();

    D3DXVECTOR4 lightDirection;  // the direction the light travels, w = 0
    D3DXCOLOR lightColor;        // added in proportion to the lighting term; the lit modes' texture factor
    D3DXCOLOR baseColor;         // every piece's colour before light is added
    float g;                     // forward-scattering asymmetry of the phase term
    float dot3;                  // scale of the light vector packed into the specular colour
    float shade;                 // weight of the density shading
    DWORD lit;                   // non-zero asks for the normal-mapped modes
};

// The process-wide cloud-shade factor (0.1 at start).
float GetCloudShadeFactor();
void SetCloudShadeFactor(float factor);

// Invisible when, for one of x, y or z, all four transformed points lie
// below -w, or all four above w.
BOOL IsQuadVisible(const D3DXMATRIX& m, const D3DXVECTOR4 points[4]);

// Texture rectangle of an atlas cell: u from (cell mod columns) / columns,
// v from (cell div columns) / rows, one cell wide and high.
struct SCloudUV {
    float umin, vmin, umax, vmax;
};

// A texture holding columns x rows equal images, numbered row by row.
class CCloudAtlas
{
public:
    CCloudAtlas();
    ~CCloudAtlas();

    // Record index of a cloud container ("PRES" of "CDPT" records); an index
    // past the end takes the last record. FALSE leaves the atlas empty.
    BOOL LoadRecord(IResourceCreator* creator, IFile* file, UINT index);
    // A whole file as one image.
    BOOL LoadWhole(IResourceCreator* creator, IFile* file);
    void Release();
    SCloudUV GetCellUV(int cell) const;
    int GetCellCount() const { return columns * rows; }

    CDXTexture* texture;
    int columns;
    int rows;
};

struct SCloudVertexPlain {
    float x, y, z;
    DWORD diffuse;
    float u, v;
};
struct SCloudVertexLit {
    float x, y, z;
    DWORD diffuse;
    DWORD specular;
    float u, v;
};
const DWORD kCloudPlainFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
const DWORD kCloudLitFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
// Piece and far-cloud counts come from data files: a renderer holds at most
// this many triangles.
const int kMaxCloudTriangles = 0x20000;

// The disc a group of pieces lies on: fade start and end, dome radius, centre.
struct SCloudDisc {
    float fadeStart;
    float fadeEnd;
    float radius;
    float centre[2];  // Z, X
};

class CCloudPiecesRenderer;

enum ECloudPieceState
{
    kPieceFadingIn = 0,
    kPieceShown = 1,
    kPieceFadingOut = 2,
    kPieceDead = 3,
};

// One billboard.
struct SCloudPiece {
    SCloudPiece();

    // Corner offsets from the half size h and the angle a.
    void SetHalfSize(float h);
    // Random position on the disc, random atlas cell, size from density.
    void Scatter(const SCloudDisc& disc, float size, float density, int cells);
    // Random position on the disc, in the half facing the anchor.
    void PlaceToward(const SCloudDisc& disc, const float anchor[2]);
    void ScatterToward(const SCloudDisc& disc, float size, float density, int cells, const float anchor[2]);

    // The four world corners and their alphas; FALSE when the piece gives
    // nothing this frame (dead, faded, outside the view, all alphas 0).
    BOOL ComputeCorners(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                        float baseHeight, D3DXVECTOR4 corners[4], float alphas[4], float relative[4][2]);
    BOOL BuildPlainQuad(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                        const CCloudAtlas& atlas, const CCloudSettings& settings, SCloudVertexPlain* out,
                        float baseHeight);
    BOOL BuildLitQuad(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                      const CCloudAtlas& atlas, const CCloudSettings& settings, SCloudVertexLit* out,
                      float baseHeight);

    float angle;
    float density;
    float position[2];  // Z, X
    float offsets[4];
    float alpha;
    int cell;
    BYTE state;
    BOOL visible;
};

// Linear filtering with mipmaps on a texture stage.
void SetCloudFilters(CDX3DDevice* device, UINT stage);

// The diffuse colour of a corner seen along v (light scattering and density).
D3DXCOLOR CloudCornerColor(const CCloudSettings& settings, const D3DXVECTOR3& v, float density);

// A group of pieces over a disc.
class CCloudPiecesOperator
{
public:
    CCloudPiecesOperator();
    ~CCloudPiecesOperator();

    // FALSE (no pieces) without a renderer or with a piece size of 0 or less.
    BOOL Create(int count, float pieceSize, const SCloudDisc& disc, CCloudPiecesRenderer* renderer, BOOL follow);
    BOOL CreateDisc(int count, float pieceSize, float r, CCloudPiecesRenderer* renderer);
    // disc and anchor (Z, X) may be NULL.
    void Regenerate(const SCloudDisc* disc, const float* anchor);
    // camera may be NULL; wind and anchor are (Z, X), wind already scaled.
    void Update(float dt, const CCamera* camera, const float wind[2], const float anchor[2]);
    void WriteVertices(CDX3DDevice* device, float baseHeight);

    int GetCount() const { return static_cast<int>(m_pieces.size()); }
    int GetTarget() const { return m_target; }
    void SetTarget(int target) { m_target = target; }
    int GetLive() const { return m_live; }
    int GetWritten() const { return m_written; }
    const SCloudDisc& GetDisc() const { return m_disc; }
    float GetPieceSize() const { return m_pieceSize; }
    BOOL IsFollowing() const { return m_follow; }
    std::vector<SCloudPiece>& Pieces() { return m_pieces; }
    const std::vector<SCloudPiece>& Pieces() const { return m_pieces; }

private:
    SCloudDisc m_disc;
    float m_pieceSize;
    BOOL m_follow;
    std::vector<SCloudPiece> m_pieces;
    int m_written;
    int m_target;
    int m_live;
    CCloudPiecesRenderer* m_pRenderer;
};

// Draws the quads written into its one vertex buffer with the atlas.
// Modes: 0 plain, 1 three-stage lit, 2 multiply-add lit.
class CCloudPiecesRenderer : public CDXDeviceMemory
{
public:
    CCloudPiecesRenderer();
    ~CCloudPiecesRenderer() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;
    // Writes what the buffer holds; nothing in this class.
    virtual void Fill(CDX3DDevice* device);

    // Record index of the cloud container at path (an index past the end
    // takes the last record; an empty file is refused).
    BOOL CreateFromFile(CDX3DDevice* device, IResourceCreator* creator, int capacity, const CCloudSettings* settings,
                        const char* path, UINT index, BOOL dynamic);
    BOOL Init(CDX3DDevice* device, IResourceCreator* creator, int capacity, const CCloudSettings* settings,
              IFile* file, UINT index, BOOL dynamic);
    void SelectMode(CDX3DDevice* device, DWORD lit);
    BOOL CreateVertexBuffer(CDX3DDevice* device);
    BOOL Lock();
    void Unlock();
    SCloudVertexPlain* ReservePlain(int triangles);
    SCloudVertexLit* ReserveLit(int triangles);
    void Commit(int triangles);
    void Render(CDX3DDevice* device);
    void RenderMask(CDX3DDevice* device, float alphaRef);
    // The buffer and the atlas released (the renderer stays linked).
    void ReleaseAll();

    int GetMode() const { return m_mode; }
    BOOL IsLitMode() const { return m_mode != 0; }
    int GetWritten() const { return m_written; }
    int GetCapacity() const { return m_capacity; }
    BOOL IsLocked() const { return m_pLocked != NULL; }
    BOOL IsDynamic() const { return m_dynamic; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
    const CCloudAtlas& GetAtlas() const { return m_atlas; }
    const CCloudSettings* GetSettings() const { return m_pSettings; }

protected:
    const CCloudSettings* m_pSettings;
    CCloudAtlas m_atlas;
    IDirect3DVertexBuffer9* m_pVertexBuffer;
    BOOL m_dynamic;
    BYTE* m_pLocked;
    int m_written;
    int m_capacity;
    int m_mode;
    CDX3DDevice* m_pDevice;

private:
    UINT VertexStride() const;
    void SetStages(CDX3DDevice* device);
    void Draw(CDX3DDevice* device);
};

// The renderer of a list of operators (the cloud controller, the far sky).
class CCloudPiecesOperatorRenderer : public CCloudPiecesRenderer
{
public:
    CCloudPiecesOperatorRenderer();

    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, CCloudPiecesOperator* const* operators, int count,
                const CCloudSettings* settings, const char* path, UINT index, BOOL dynamic);
    void Fill(CDX3DDevice* device, float baseHeight);
    using CCloudPiecesRenderer::Fill;

private:
    std::vector<CCloudPiecesOperator*> m_operators;
};
