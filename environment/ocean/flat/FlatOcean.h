// The calm water plane of the lowest quality, drawn as a projected grid: a
// fixed grid of view-space ray directions, built once, that the vertex shader
// turns into the points of the water plane the camera sees. The ripples come
// from the animated ocean texture, the lighting from the surface techniques.
// The object, its clock, heights, grid and device handling are here; the
// draw and the choice of surface passes are in FlatOceanDraw.cpp.
#pragma once

#include "environment/ocean/Ocean.h"
#include "environment/ocean/OceanShaders.h"

// One grid vertex: a view-space direction, x across the screen (-1..1), y
// from 1 at the top row to -1 at the bottom, z = -1.
struct SFlatOceanVertex
{
    float x, y, z;
};
const DWORD kFlatOceanVertexFVF = D3DFVF_XYZ;

class CDXFlatOcean : public CDXOcean
{
public:
    CDXFlatOcean();
    ~CDXFlatOcean() override;

    BOOL Create(CDX3DDevice* device) override;
    void SetWaveSize(float) override {}
    void SetWaveHeight(float) override {}
    void SetWind(float, float) override {}
    void Update(float elapsed) override;
    void Render(CDX3DDevice* device) override;  // FlatOceanDraw.cpp
    float GetHeight(const D3DXVECTOR4& position) override;
    float GetHeightAndNormal(const D3DXVECTOR4& position, D3DXVECTOR4* normal) override;
    float GetMaxWaveHeight() override { return 0.0f; }
    float GetTime() override { return m_clock; }
    // The grid, then the maps and the passes.
    BOOL RestoreDeviceObjects(CDX3DDevice* device) override;
    BOOL CreateShaders(CDX3DDevice* device) override;  // FlatOceanDraw.cpp
    void ReleaseShaders() override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // Grid sizes of the flat ocean's strip.
    UINT GetVertexCount() const { return m_rows * m_columns; }
    UINT GetIndexCount() const { return (2 * m_columns + 1) * (m_rows - 1) - 1; }
    UINT GetTriangleCount() const { return (2 * m_columns + 1) * (m_rows - 1) - 3; }
    // The height of grid row j (1 at the top, -1 at the last row).
    static float RowHeight(UINT row, UINT rows);

    // Which kind of technique CreateShaders recorded: the draw's pixel-shader
    // constants follow it, not the device's pixel-shader version.
    enum ETechnique
    {
        TECHNIQUE_NONE = 0,
        TECHNIQUE_FIXED_FUNCTION,
        TECHNIQUE_PIXEL_SHADER,
    };

    float m_clock;             // seconds
    float m_minFarDistance;    // the water reaches at least this far
    BOOL m_bPixelShader20;     // the environment's answer for pixel shaders 2.0
    IDirect3DVertexBuffer9* m_pVertexBuffer;
    IDirect3DIndexBuffer9* m_pIndexBuffer;
    UINT m_columns;
    UINT m_rows;
    COceanPassList m_passes;
    ETechnique m_technique;

private:
    void ReleaseGrid();
    BOOL BuildGrid(CDX3DDevice* device);
};
