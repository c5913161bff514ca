// The sun and the moon: camera-facing textured quads drawn over the sky dome
// in the direction of their body, on a plane at a fixed distance in front of
// the camera so that their apparent size does not change with the angle. The
// sun is blended additively against its own colour; the moon draws a faint
// halo four times its size and then its disc, tinted (simple form) or with
// its phase lit per pixel by a dot-3 normal map (bump form).
//
// The textures come from the sun and moon pack (data file 94): entries 0 and
// 1 the sun by kind, 2 the moon disc, 3 its normal map, 4 the halo.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"
#include "engine/objects/Light.h"

class CDX3DDevice;
class CDXTexture;
class IFile;
class IResourceCreator;

const UINT kSunMoonPackFile = 94;

class CSunBase : public CDXDeviceMemory
{
public:
    CSunBase();
    ~CSunBase() override;

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // Textures, then the vertex buffer.
    virtual void Release();
    virtual void ReleaseTextures();
    virtual BOOL LoadTextures(IResourceCreator* creator);
    virtual BOOL CreateGeometry(CDX3DDevice* device, float distance, float halfSize);

    // Places the quad towards the body (direction towards it); invisible
    // when the body lies at or behind the viewer's side.
    void UpdatePosition(CDX3DDevice* device, const D3DXVECTOR4& direction);

    // Reads the textures from this open pack instead of data file 94 (not
    // owned; NULL goes back to the data file).
    void SetPackFile(IFile* pack) { m_pPack = pack; }

    BOOL IsVisible() const { return m_bVisible; }
    float GetDistance() const { return m_distance; }
    float GetHalfSize() const { return m_halfSize; }
    const D3DXVECTOR4& GetPosition() const { return *reinterpret_cast<const D3DXVECTOR4*>(&m_billboard._41); }

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    CDXTexture* m_pTexture;
    float m_halfSize;
    float m_distance;
    D3DXCOLOR m_color;       // written by the sky controller each frame
    D3DXMATRIX m_billboard;  // last row: the quad's world position
    int m_kind;              // 0, 1 sun; 2, 3 moon
    BOOL m_bVisible;
    IFile* m_pPack;

protected:
    // Release; colour white; billboard identity; textures, then geometry.
    // Links the object into the device's object list.
    BOOL CreateBase(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind);
    // The pack entry as a texture; NULL when any step fails.
    CDXTexture* LoadPackTexture(IResourceCreator* creator, DWORD entry) const;
    static void ReleaseTexture(CDXTexture*& texture);
};

class CSun : public CSunBase
{
public:
    // FALSE (nothing drawn) without the texture of the kind (0 or 1) or a
    // vertex buffer.
    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind);
    BOOL LoadTextures(IResourceCreator* creator) override;
    BOOL CreateGeometry(CDX3DDevice* device, float distance, float halfSize) override;
    void Render(CDX3DDevice* device);
};

class CMoon : public CSunBase
{
public:
    CMoon();
    ~CMoon() override;

    // Kinds 2 and 3 only; the bump form follows the sky options' moon switch.
    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, float distance, float halfSize, int kind);
    void ReleaseTextures() override;
    // Disc and halo, and the normal map in bump form: FALSE unless all exist.
    BOOL LoadTextures(IResourceCreator* creator) override;
    BOOL CreateGeometry(CDX3DDevice* device, float distance, float halfSize) override;

    // Halo colour, position, bump light vector and the moon light's colour.
    void Update(CDX3DDevice* device, const D3DXVECTOR4& moonDirection, const D3DXVECTOR4& sunDirection,
                const D3DXCOLOR& haloColor);
    void Render(CDX3DDevice* device);

    // The air-mass tint of a moon at height y (1 straight up), times alpha.
    static D3DXCOLOR ExtinctionColor(float y, float alpha);
    // The sun direction in the moon's frame, packed as ARGB with the alpha.
    static DWORD PackLightVector(const D3DXVECTOR4& moonDirection, const D3DXVECTOR4& sunDirection, float alpha);

    BOOL IsBumpForm() const { return m_bBump && m_pNormalMap != NULL; }
    const D3DXCOLOR& GetLightColor() const { return m_light.m_ambient; }

    BOOL m_bBump;
    CDXTexture* m_pNormalMap;
    DWORD m_lightVector;
    // First colour 0, second the moon light colour, direction (1, 0, 0).
    CParallelLight m_light;
    CDXTexture* m_pHalo;
    D3DXCOLOR m_haloColor;
};
