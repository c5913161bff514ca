// A textured cloud layer: a square grid bent into a shallow dome over the
// camera, with a scrolling texture and an alpha falling off toward the grid's
// edge. Its renderer draws every plane of its list from one dynamic vertex
// buffer and one shared serpentine index strip. A plane also tells how much
// cloud a line of sight crosses.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/device/DeviceMemory.h"

class CCamera;
class CCloudSettings;
class CDX3DDevice;
class CDXTexture;
class CViewFrustum;
class IResourceCreator;
struct SCloudVertexPlain;

enum ECloudPlaneMode
{
    kPlaneFixed = 0,   // fixed in the world
    kPlaneFollow = 1,  // follows the camera and scales with its far distance
};

enum ECloudPlaneState
{
    kPlaneHidden = 0,
    kPlaneShown = 1,
    kPlaneFadingIn = 2,
    kPlaneFadingOut = 3,
};

struct SCloudPlaneParameters {
    int mode;
    float originZ;
    float originX;
    float size;
    int grid;
    float repeat;
};

struct SCloudPlaneHit {
    D3DXVECTOR3 point;
    float alpha;
    float t;  // along the segment, 0..1
};

class CCloudPlane
{
public:
    CCloudPlane();

    void Create(const SCloudPlaneParameters& p);
    void Show(BOOL immediate);
    void Hide(BOOL immediate);
    // camera may be NULL; scroll is (Z, X).
    void Update(const CCamera* camera, const float scroll[2], float dt, BOOL allowFadeOut, float baseHeight);
    BOOL IsVisible(const CViewFrustum& view);
    // (grid + 1)^2 vertices into out; FALSE when nothing was written.
    BOOL BuildVertices(const float camera[2], const CCloudSettings& settings, SCloudVertexPlain* out);
    BOOL IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, SCloudPlaneHit* hit) const;

    // Dome height at horizontal distance d from the camera.
    float HeightAt(float d) const;
    // Edge alpha of grid vertex (row i, column j), times the fade while fading.
    float EdgeAlpha(int i, int j) const;
    // Column (from X) or row (from Z) of a ground coordinate.
    int WorldToGrid(float value, float origin) const;

    int GetGrid() const { return m_grid; }
    int GetVertexCount() const { return (m_grid + 1) * (m_grid + 1); }
    float GetSpacing() const { return m_spacing; }
    float GetReferenceFar() const { return m_referenceFar; }
    const float* GetOrigin() const { return m_origin; }
    const float* GetScroll() const { return m_scroll; }
    int GetState() const { return m_state; }
    float GetAlpha() const { return m_alpha; }
    BOOL GetVisibleFlag() const { return m_visible; }
    float GetBaseHeight() const { return m_baseHeight; }
    void SetOrigin(float z, float x)
    {
        m_origin[0] = z;
        m_origin[1] = x;
    }

private:
    BOOL IntersectCell(const D3DXVECTOR3& start, const D3DXVECTOR3& end, int row, int column,
                       SCloudPlaneHit* hit) const;
    BOOL IntersectTriangle(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const int rows[3], const int columns[3],
                           SCloudPlaneHit* hit) const;
    D3DXVECTOR3 GridPoint(int i, int j) const;

    float m_origin[2];  // Z, X
    int m_grid;
    float m_repeat;
    float m_spacing;
    float m_referenceFar;
    float m_scroll[2];  // Z, X
    BYTE m_mode;
    BYTE m_state;
    float m_alpha;
    BOOL m_visible;
    float m_baseHeight;
};

class CCloudPlaneRenderer : public CDXDeviceMemory
{
public:
    CCloudPlaneRenderer();
    ~CCloudPlaneRenderer() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // An empty list succeeds with nothing to draw.
    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, const CCloudSettings* settings, const char* path,
                CCloudPlane* const* planes, int count);
    BOOL CreateBuffers(CDX3DDevice* device);
    void Fill(CDX3DDevice* device);
    void Render(CDX3DDevice* device);
    void RenderMask(CDX3DDevice* device, float alphaRef);
    void Release();

    int GetWritten() const { return m_written; }
    int GetIndexCount() const { return m_grid * (m_grid + 1) * 2; }
    int GetStripTriangles() const { return (m_grid + 1) * m_grid * 2 - 2; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndexBuffer; }
    CDXTexture* GetTexture() const { return m_pTexture; }

private:
    void ReleaseBuffers();
    void Draw(CDX3DDevice* device);

    IDirect3DIndexBuffer9* m_pIndexBuffer;
    IDirect3DVertexBuffer9* m_pVertexBuffer;
    std::vector<CCloudPlane*> m_planes;
    int m_written;
    int m_grid;
    CDXTexture* m_pTexture;
    const CCloudSettings* m_pSettings;
};

// The serpentine strip over a grid: grid x (grid + 1) x 2 indices.
void BuildCloudPlaneIndices(int grid, WORD* out);
