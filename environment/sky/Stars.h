// The star field: a fixed catalogue of stars drawn as point sprites, turned
// with the sky, pushed to the far end of the depth range and faded in as the
// sky darkens. With the star shader (502) each star also twinkles from its
// own random phase. CEarthRotation turns latitude, month and time of day into
// the rotation from the celestial frame to the world.
//
// Star pack (data file 98): an entry pack of exactly two entries, the star
// data ("SVD ", an unused word, the star count, 20-byte stars) and the star
// texture.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"

class CDX3DDevice;
class CDXTexture;
class IFile;
class IResourceCreator;

const UINT kStarPackFile = 98;
const WORD kStarVertexShader = 502;

class CEarthRotation
{
public:
    CEarthRotation();

    // latitude in radians; a day fraction above 0.5 turns as fraction - 1.
    void SetTime(float latitude, float month, float dayFraction);
    // The rotation with its translation cleared; the same with its 3 x 3
    // part transposed.
    void GetRotation(D3DXMATRIX* out) const;
    void GetTransposedRotation(D3DXMATRIX* out) const;

    D3DXMATRIX m_rotation;
};

#pragma pack(push, 4)
struct SStarRecord
{
    float x, y, z;  // a direction on the unit sphere, scaled at load
    float size;
    DWORD color;    // ARGB
};
#pragma pack(pop)
static_assert(sizeof(SStarRecord) == 20, "a star record is 20 bytes on disk");

class CStar : public CDXDeviceMemory, public CEarthRotation
{
public:
    static const DWORD kDataMagic = 0x20445653;  // "SVD "
    static const UINT kTwinkleRegisters = 16;

    CStar();
    ~CStar() override;

    // FALSE (no stars drawn) unless the data, the texture and the vertex
    // buffer were made; farStars puts the sphere a hundred times further.
    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, BOOL farStars);
    // The same from an open star pack (Create opens data file 98).
    BOOL CreateFromFile(CDX3DDevice* device, IResourceCreator* creator, IFile* file, BOOL farStars);
    void Release(CDX3DDevice* device);
    // The sphere turns with month and latitude; the twinkle phase runs at
    // half a cycle per second.
    void Update(float latitude, float month, float dayFraction, float dt);
    // Nothing is drawn at brightness 0.
    void Render(CDX3DDevice* device, float brightness);

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // The camera's projection with every depth moved to that of the point
    // at 0.9 x far along the camera's horizontal look direction.
    static void BuildStarProjection(CDX3DDevice* device, D3DXMATRIX* out);
    // Registers c12-c27 of the star shader: a small periodic noise.
    static void BuildTwinkleTable(D3DXVECTOR4 out[kTwinkleRegisters]);

    BOOL UsesShader() const { return m_pVertexShader != NULL; }
    DWORD GetStarCount() const { return m_starCount; }
    float GetTwinklePhase() const { return m_twinklePhase; }

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    CDXTexture* m_pTexture;
    SStarRecord* m_pStars;
    DWORD m_starCount;
    float m_maxPointSize;
    int m_pointSizeMode;  // 0: size in the distance; 1: a size per star
    float m_pointScale;
    IDirect3DVertexShader9* m_pVertexShader;
    IDirect3DVertexDeclaration9* m_pDeclaration;
    float m_twinklePhase;  // 0 <= phase < 1
    D3DXVECTOR4 m_twinkle[kTwinkleRegisters];

private:
    BOOL CreateVertexBuffer(CDX3DDevice* device);
};
