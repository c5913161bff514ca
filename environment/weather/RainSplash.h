// Rain ripples on the sea: up to eight short-lived ripples, each one pass of
// the tiled ripple texture over the band of water the camera sees, at its own
// rotation and offset, drawn into the ocean's foam map. The grid is 16 x 16
// vertices whatever the screen size, rebuilt at every drawing.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"

class C3DResource;
class CDX3DDevice;
class IResourceCreator;

struct SRainRipple
{
    float age;       // seconds since the start
    float strength;  // current
    float peak;      // strength at the end of the rise
    float uOffset;
    float vOffset;
    float cosine;    // of the ripple's rotation
    float sine;
};

struct SRippleVertex
{
    float x, y, z;
    D3DCOLOR colour;
};

class CRainSplash : public CDXDeviceMemory
{
public:
    static constexpr UINT kMaxRipples = 8;
    static constexpr UINT kGridSide = 16;
    static constexpr UINT kIndexCount = 508;     // 15 rows of 32, 14 joins of 2
    static constexpr UINT kTriangleCount = 506;  // the strip with its degenerate joins
    static constexpr UINT kRippleTextureFile = 100;
    static constexpr DWORD kFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    CRainSplash();
    ~CRainSplash() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // Buffers, indices and the ripple texture (data file 100); FALSE when any fails.
    BOOL Create(CDX3DDevice* device, IResourceCreator* textureCreator);
    void SetIntensity(float intensity) { m_intensity = intensity >= 1.0f ? 1.0f : intensity; }
    void Update(float dt);
    // The caller has the foam map set as the render target.
    void RenderToFoamMap(CDX3DDevice* device);

    float GetIntensity() const { return m_intensity; }
    UINT GetRippleCount() const { return m_rippleCount; }
    float GetRippleAmount() const { return m_rippleAmount; }
    const SRainRipple& GetRipple(UINT i) const { return m_ripples[i]; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndexBuffer; }
    C3DResource* GetTexture() const { return m_pTexture; }
    // Vertices written by the last drawing (0 when it drew nothing).
    UINT GetWrittenVertexCount() const { return m_written; }

private:
    void SpawnRipple();
    BOOL CreateVertexBuffer(CDX3DDevice* device);
    void ReleaseAll();
    // Writes the grid over the visible water; FALSE when nothing is to be drawn.
    BOOL FillGrid(CDX3DDevice* device, const class CCamera& camera);

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    IDirect3DIndexBuffer9* m_pIndexBuffer;
    UINT m_rippleCount;
    float m_rippleAmount;
    float m_intensity;
    float m_farDistance;
    SRainRipple m_ripples[kMaxRipples];
    float m_tileU;
    float m_tileV;
    C3DResource* m_pTexture;
    D3DXCOLOR m_colour;
    UINT m_written;
};
