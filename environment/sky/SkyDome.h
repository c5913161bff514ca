// The scattering sky: a hemisphere of triangles around the viewer coloured by
// a small analytic model of scattered light (Rayleigh and Henyey-Greenstein
// terms, per-channel extinction, height-dependent inscatter, ambient and
// haze). The model's constants are worked out on the processor whenever
// something changes; the per-vertex colour comes from vertex shader 501
// (mode 0) or is written into the vertex buffer by the processor (mode 1 at
// every update, mode 2 once). The continuous sky adds the night: a second
// extinction and inscatter layer and the moon's light, blended by the sun's
// height.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include "engine/device/DeviceMemory.h"

class CCamera;
class CDX3DDevice;

// Resource id of the dome's vertex shader in the resource library.
const WORD kSkyDomeShaderId = 501;

// A colour layer: colour, scale height (a fraction of the dome radius, not 0)
// and a unitless amount.
struct SSkyColorLayer
{
    D3DXCOLOR color;
    float height;
    float amount;
};

// A light source: colour, intensity and its scattering (mie_g is the
// Henyey-Greenstein asymmetry and must be neither 1 nor -1).
struct SSkyLightSource
{
    D3DXCOLOR color;
    float intensity;
    float mieG;
    float mie;
    float rayleigh;
};

// A sky: inscatter A, extinction B, haze C, ambient E and the light D.
struct SSkyDescription
{
    SSkyColorLayer inscatter;   // A
    SSkyColorLayer extinction;  // B
    SSkyColorLayer haze;        // C
    D3DXCOLOR ambient;          // E
    SSkyLightSource light;      // D
};

// A day and night sky: the description and the night's extinction B2,
// inscatter A2 and moon light D2 (200 bytes, the form the scenes hand over).
struct SSkyKey
{
    SSkyDescription day;
    SSkyColorLayer nightExtinction;  // B2
    SSkyColorLayer nightInscatter;   // A2
    SSkyLightSource moonLight;       // D2
};

#pragma pack(push, 1)
// The packed layers: red, green, blue bytes (/255), amount or intensity in
// percent, then the floats.
struct SPackedSkyLayer
{
    BYTE rgb[3];
    BYTE amount;
    float height;
};

struct SPackedSkyLight
{
    BYTE rgb[3];
    BYTE intensity;
    float mieG;
    float mie;
    float rayleigh;
};

// A sky key as the sky data file stores it (76 bytes, little-endian).
struct SPackedSkyKey
{
    SPackedSkyLight light;              // D
    SPackedSkyLayer inscatter;          // A
    SPackedSkyLayer extinction;         // B
    SPackedSkyLayer haze;               // C
    BYTE ambient[4];                    // E, alpha kept
    SPackedSkyLight moonLight;          // D2
    SPackedSkyLayer nightInscatter;     // A2
    SPackedSkyLayer nightExtinction;    // B2
};

// The dome's creation record (68 bytes): what the controller builds and what
// the land scenes' environment files carry for their far sky.
struct SSkyDomeDescriptor
{
    float lightDirection[3];  // normalised on use
    SPackedSkyLight light;    // D
    SPackedSkyLayer inscatter;   // A
    SPackedSkyLayer extinction;  // B
    SPackedSkyLayer haze;        // C
    BYTE ambient[4];             // E, red, green, blue, alpha
    DWORD stacks;                // at least 2
    DWORD slices;                // at least 3
    DWORD flags;                 // above 7 taken as 0
};
#pragma pack(pop)

static_assert(sizeof(SSkyKey) == 200, "sky key is 200 bytes");
static_assert(sizeof(SPackedSkyKey) == 76, "packed sky key is 76 bytes");
static_assert(sizeof(SSkyDomeDescriptor) == 68, "dome descriptor is 68 bytes");

// Dome flags.
const DWORD kSkyFadeBelowHorizon = 1;   // base dome: light fades out below the horizon
const DWORD kSkyHeightExtinction = 2;   // extinction exponent follows the light's height
const DWORD kSkyAmbientByIntensity = 4; // ambient scaled by (1 - intensity)

// Validity: non-zero heights, mie_g neither 1 nor -1, and every float finite
// (they feed divisions and colour packing).
BOOL IsValidSkyDescription(const SSkyDescription& d);
BOOL IsValidSkyKey(const SSkyKey& key);
BOOL IsValidSkyDomeDescriptor(const SSkyDomeDescriptor& d);
// Unpacks a stored key; every alpha but the ambient's becomes 1.
void UnpackSkyKey(const SPackedSkyKey& packed, SSkyKey* out);
void UnpackSkyLayer(const SPackedSkyLayer& packed, SSkyColorLayer* out);
void UnpackSkyLight(const SPackedSkyLight& packed, SSkyLightSource* out);

class CScatteringSkyDome : public CDXDeviceMemory
{
public:
    enum EMode
    {
        MODE_SHADER = 0,   // colours from vertex shader 501
        MODE_DYNAMIC = 1,  // processor colours rewritten at every Update
        MODE_STATIC = 2,   // processor colours written once per buffer
    };
    // The eight vertex-shader registers c5 to c12 of the model.
    enum
    {
        kFirstConstant = 5,
        kConstantCount = 8
    };

    CScatteringSkyDome();
    virtual ~CScatteringSkyDome();

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;
    virtual void RecomputeConstants();

    BOOL Create(CDX3DDevice* device, const SSkyDomeDescriptor& descriptor, float radius, int mode);
    void Release();
    BOOL InitFromDescriptor(const SSkyDomeDescriptor& descriptor);
    BOOL SetRadius(CDX3DDevice* device, float radius);
    BOOL SetLightDirection(const D3DXVECTOR4& direction);
    void Update();
    void Render(CDX3DDevice* device, const D3DXVECTOR4& centre);
    // The fog colour of a scene: the sky at the horizon behind the camera's
    // look direction; white without buffers, pure haze at haze amount 1.
    void GetHorizonColor(D3DXCOLOR* out, const CCamera* camera) const;

    // The model for one view direction (cosTheta = -(view . light)), with
    // the inscatter, extinction and haze height factors a, b and f.
    D3DXCOLOR ScatterColor(float cosTheta, float a, float b, float f) const;
    // The model at a point of the dome (height 0 at the horizon).
    D3DXCOLOR ColorAt(const D3DXVECTOR3& point) const;
    // 1 with the light above the horizon, down to 0 at 20 degrees below.
    float LightFadingFactor(const D3DXVECTOR4& lightDirection) const;

    int GetMode() const { return m_mode; }
    float GetRadius() const { return m_radius; }
    UINT GetStacks() const { return m_stacks; }
    UINT GetSlices() const { return m_slices; }
    DWORD GetFlags() const { return m_flags; }
    const SSkyDescription& GetDescription() const { return m_description; }
    const D3DXVECTOR4& GetLightDirection() const { return m_lightDirection; }
    const D3DXVECTOR4* GetConstants() const { return m_constants; }
    UINT GetVertexCount() const { return m_slices * m_stacks + 1; }
    UINT GetIndexCount() const { return m_slices + 2 + (2 * m_slices + 1) * (m_stacks - 1); }
    IDirect3DVertexBuffer9* GetVertexBuffer() const { return m_pVertexBuffer; }
    IDirect3DIndexBuffer9* GetIndexBuffer() const { return m_pIndexBuffer; }
    IDirect3DVertexShader9* GetVertexShader() const { return m_pVertexShader; }

protected:
    void ComputeScatterConstants(const D3DXVECTOR4& lightDirection, const SSkyLightSource& d,
                                 const SSkyColorLayer& a, const SSkyColorLayer& b, const SSkyColorLayer& c,
                                 const D3DXCOLOR& e, float intensityFactor, float exponentFactor);
    BOOL CreateBuffers(CDX3DDevice* device);
    BOOL CreateIndexBuffer(CDX3DDevice* device);
    BOOL CreateVertexBuffer(CDX3DDevice* device);
    BOOL FillVertexBuffer();
    void ReleaseBuffers();
    void Fail();

    IDirect3DVertexBuffer9* m_pVertexBuffer;
    IDirect3DIndexBuffer9* m_pIndexBuffer;
    IDirect3DVertexShader9* m_pVertexShader;
    IDirect3DVertexDeclaration9* m_pDeclaration;
    int m_mode;
    float m_radius;
    BOOL m_bDirty;
    SSkyDescription m_description;
    D3DXVECTOR4 m_lightDirection;
    UINT m_slices;
    UINT m_stacks;
    DWORD m_flags;
    D3DXVECTOR4 m_constants[kConstantCount];
    float m_horizonThreshold;  // sin 20 degrees

private:
    CScatteringSkyDome(const CScatteringSkyDome&);
    CScatteringSkyDome& operator=(const CScatteringSkyDome&);
};

// The day and night sky the sky controller drives.
class CScatteringContinuousSky : public CScatteringSkyDome
{
public:
    CScatteringContinuousSky();

    void RecomputeConstants() override;

    // Light directions (pointing from the body towards the world). Sets the
    // sun visibility and the moon strength.
    void SetDirections(const D3DXVECTOR4& sunLight, const D3DXVECTOR4& moonLight);
    // An invalid key is ignored.
    void SetSkyKey(const SSkyKey& key);
    void SetExtinctionBlend(float value);
    // The sky's colour in the moon's direction.
    void GetColorTowards(D3DXCOLOR* out) const;

    float GetSunVisibility() const { return m_sunVisibility; }
    float GetMoonStrength() const { return m_moonStrength; }
    float GetExtinctionBlend() const { return m_extinctionBlend; }
    const D3DXVECTOR4& GetMoonDirection() const { return m_moonDirection; }
    // The light's colour at the viewer (c6): P with alpha 1.
    D3DXCOLOR GetSunColor() const;
    const SSkyLightSource& GetMoonLight() const { return m_moonLight; }
    const SSkyColorLayer& GetNightInscatter() const { return m_nightInscatter; }
    const SSkyColorLayer& GetNightExtinction() const { return m_nightExtinction; }

protected:
    float m_extinctionBlend;
    float m_sunVisibility;
    float m_moonStrength;
    D3DXVECTOR4 m_moonDirection;
    SSkyLightSource m_moonLight;       // D2
    SSkyColorLayer m_nightInscatter;   // A2
    SSkyColorLayer m_nightExtinction;  // B2
};
