// Softens a render-target texture in place with a separable box filter of
// half-width R: a horizontal pass into a work texture, then a vertical pass
// back into the source. Each pass is screen-space quads whose two coordinate
// sets sample the source at symmetric offsets, weighted by the vertex colour
// and summed by additive blending; bilinear taps between texel pairs let one
// quad cover two texels on each side.
#pragma once

#include <d3d9.h>

#include "engine/device/DeviceMemory.h"

class CDX3DDevice;

// One filter vertex: pre-transformed position, the weight in every channel
// and two coordinate sets.
struct SBlurVertex
{
    float x, y, z, rhw;
    DWORD diffuse;
    float tu0, tv0, tu1, tv1;
};
const DWORD kBlurVertexFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2;

class CDXBlurTexture : public CDXDeviceMemory
{
public:
    CDXBlurTexture();
    ~CDXBlurTexture() override;

    // Stores the size, format and radius, links into the device's object list
    // and builds the device objects; the result is the build's.
    BOOL Create(CDX3DDevice* device, UINT width, UINT height, D3DFORMAT format, UINT radius);
    // Releases the device objects and unlinks; Create may follow.
    void Destroy(CDX3DDevice* device);
    // Filters the texture in place; it must be a render target of the stored
    // size and format. Nothing happens without a work texture.
    void Blur(CDX3DDevice* device, IDirect3DTexture9* texture);

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // Quads per direction for a radius.
    static UINT QuadCount(UINT radius) { return radius / 2 + 1; }

    UINT GetWidth() const { return m_width; }
    UINT GetHeight() const { return m_height; }
    UINT GetRadius() const { return m_radius; }
    BOOL IsLerpMode() const { return m_bLerpMode; }
    IDirect3DTexture9* GetWorkTexture() const { return m_pWorkTexture; }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndexBuffer; }

private:
    CDXBlurTexture(const CDXBlurTexture&);
    CDXBlurTexture& operator=(const CDXBlurTexture&);

    void ReleaseObjects();
    BOOL FillVertices(UINT quads);
    BOOL FillIndices(UINT quads);
    void SetStates(CDX3DDevice* device);
    void DrawPass(CDX3DDevice* device, IDirect3DTexture9* source, UINT baseVertex);

    UINT m_width;
    UINT m_height;
    D3DFORMAT m_format;
    UINT m_radius;
    BOOL m_bLerpMode;
    IDirect3DTexture9* m_pWorkTexture;
    IDirect3DVertexBuffer9* m_pVertexBuffer;
    IDirect3DIndexBuffer9* m_pIndexBuffer;
};
