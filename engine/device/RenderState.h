// The cached state layer of the device: every render, texture-stage and
// sampler state, transform, light, fog value and the vertex-processing mode
// goes through here. A setter whose value is already in force sends nothing;
// lock bits pin states against nested drawing code; the whole state can be
// sent again after a reset (ApplyAll) and saved around overlays (the stack).
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

#include "engine/device/DeviceRequirement.h"
#include "engine/device/LinkedList.h"

class CCamera;
class CLight;
class CDXVertexShader;
class CDXRenderState;

// Marks a cached value that was never set: the next setter call goes through.
const DWORD kStateUnset = 0x7FFFFFFF;
const DWORD kStageStateUnset = 0xFFFFFFFF;
const UINT kMaxCachedStages = 8;
const UINT kMaxLights = 8;
const UINT kMaxTextureLayers = 4;
const UINT kVSConstantBlockSize = 32;
const UINT kFogConstant = 26;

// The device object's Direct3D handles, chosen modes and window state.
class CDX3DDeviceBase
{
public:
    CDX3DDeviceBase();
    ~CDX3DDeviceBase();

    BOOL Create(HWND frame, HWND view, CDX3DDeviceRequirement* req, DWORD* error);
    void Release();

    UINT EnumerateDevices(std::vector<SDX3DDeviceMode>* out, CDX3DDeviceRequirement* req);
    BOOL ChooseDevices(CDX3DDeviceRequirement* req, DWORD* error);
    BOOL CreateDevice(DWORD* error);
    void BuildPresentParameters();
    BOOL ResetDevice();

    void SaveWindowState();
    void RestoreWindowState();
    BOOL IsMinimized() const;

    // Queries against the current mode's adapter, device type and format.
    BOOL CheckTextureFormat(D3DFORMAT fmt, DWORD usage) const;
    BOOL CheckRenderTargetFormat(D3DFORMAT fmt, DWORD usage) const;
    BOOL CheckDepthStencilFormat(D3DFORMAT fmt, DWORD usage) const;
    BOOL CanAutoGenMipmap(D3DFORMAT fmt) const;
    BOOL CheckMultiSample(D3DMULTISAMPLE_TYPE type, DWORD* quality) const;
    BOOL CheckFormatConversion(D3DFORMAT src, D3DFORMAT dst) const;
    HRESULT GetAdapterIdentifier(D3DADAPTER_IDENTIFIER9* out) const;
    BOOL IsLimitedAdapter() const;

    IDirect3DDevice9* GetD3DDevice() const { return m_pDevice; }
    IDirect3D9* GetD3D() const { return m_pD3D; }
    BOOL IsWindowed() const { return m_bWindowed; }
    // The record of the mode in force (windowed record while windowed).
    const SDX3DDeviceMode& GetCurrentMode() const { return m_bWindowed ? m_windowedMode : m_fullScreenMode; }
    UINT GetBackBufferWidth() const { return m_backBufferDesc.Width; }
    UINT GetBackBufferHeight() const { return m_backBufferDesc.Height; }
    const D3DCAPS9& GetCaps() const { return m_deviceCaps; }

    SDX3DDeviceMode m_windowedMode;
    SDX3DDeviceMode m_fullScreenMode;
    BOOL m_bWindowed;
    D3DPRESENT_PARAMETERS m_presentParams;
    HWND m_hFocusWindow;
    IDirect3D9* m_pD3D;
    IDirect3DDevice9* m_pDevice;
    D3DCAPS9 m_deviceCaps;
    D3DSURFACE_DESC m_backBufferDesc;
    LONG m_savedStyle;
    LONG m_savedExStyle;
    RECT m_savedWindowRect;
    RECT m_viewClientRect;
    HMENU m_hSavedMenu;
    float m_depthUnit;
    UINT m_stencilBits;
    CDX3DDeviceRequirement* m_pRequirement;
    BOOL m_bBuilding;

protected:
    BOOL FindDepthStencilFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                CDX3DDeviceRequirement* req, D3DFORMAT* out);
    void ReadBackBufferDesc();

private:
    CDX3DDeviceBase(const CDX3DDeviceBase&);
    CDX3DDeviceBase& operator=(const CDX3DDeviceBase&);
};

// Names of the cache's state bits and lock bits.
class CDXRenderStateTypedefs
{
public:
    enum EStateBit
    {
        SB_LIGHTING = 0x1,
        SB_ZENABLE = 0x2,
        SB_ZWRITE = 0x4,
        SB_ALPHATEST = 0x8,
        SB_ALPHABLEND = 0x10,
        SB_FOG = 0x20,
        SB_NORMALIZE = 0x40,
        SB_SPECULAR = 0x80,
        SB_SOFTWAREVP = 0x100,
        SB_RGBWRITE = 0x200,
        SB_ALPHAWRITE = 0x400,
        SB_DITHER = 0x800,
        SB_STENCIL = 0x1000,
        SB_MULTISAMPLE = 0x2000,
        SB_TABLEFOG = 0x4000,
    };
    enum ELockBit
    {
        LOCK_ALPHATEST = 0x1,
        LOCK_ALPHABLEND = 0x2,
        LOCK_ZENABLE = 0x10,
        LOCK_ZWRITE = 0x20,
    };
    enum EVertexMode
    {
        VP_FIXED = 0,
        VP_SHADER = 1,
        VP_GENERATED = 2,
    };
};

// One light entry: the fields of D3DLIGHT9, where Type 0 is no light and
// Type 4 a hemisphere light (drawn as a pair of directional lights).
struct SDXLight
{
    DWORD Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};
const DWORD kLightHemisphere = 4;

struct SDXLightSet
{
    DWORD enableMask;
    SDXLight lights[kMaxLights];
};

class CDXTexture;

// One texture stage's settings, sent by ApplyTextureLayers.
class CDXTextureLayer
{
public:
    CDXTextureLayer();
    ~CDXTextureLayer();

    void Reset();
    void SetColorOp(D3DTEXTUREOP op, DWORD arg1, DWORD arg2);
    void SetAlphaOp(D3DTEXTUREOP op, DWORD arg1, DWORD arg2);
    void SetFilter(D3DTEXTUREFILTERTYPE minFilter, D3DTEXTUREFILTERTYPE magFilter);
    void SetAddress(D3DTEXTUREADDRESS u, D3DTEXTUREADDRESS v);
    void SetTexCoordIndex(DWORD value);
    void SetTransform(DWORD flags, const D3DXMATRIX& m);
    // The layer keeps one reference to the texture (NULL releases it).
    void SetD3DTexture(IDirect3DBaseTexture9* texture);
    // The Direct3D texture of one image of an engine texture (NULL releases).
    void SetTexture(CDXTexture* texture, UINT image);
    // TRUE when the colour or alpha operation reads a texture argument.
    BOOL UsesTexture() const;

    D3DXMATRIX transform;
    D3DTEXTUREOP colorOp;
    D3DTEXTUREOP alphaOp;
    DWORD colorArg1, colorArg2;
    DWORD alphaArg1, alphaArg2;
    D3DTEXTUREFILTERTYPE minFilter, magFilter, mipFilter;
    D3DTEXTUREADDRESS addressU, addressV;
    DWORD texCoordIndex;  // low word 0xFFFE stands for the layer's own stage
    DWORD transformFlags;
    IDirect3DBaseTexture9* texture;

private:
    CDXTextureLayer(const CDXTextureLayer&);
    CDXTextureLayer& operator=(const CDXTextureLayer&);
};

// The part of the cache that the render-state stack saves and restores.
struct SRenderStateBlock
{
    DWORD stateBits;
    DWORD shadeMode;
    DWORD fillMode;
    DWORD cullMode;
    DWORD fogMode;
    float fogStart;
    float fogEnd;
    D3DCOLOR fogColor;
    DWORD blendOp;
    DWORD srcBlend;
    DWORD destBlend;
    DWORD zFunc;
    DWORD alphaFunc;
    DWORD alphaRef;
    DWORD stencilFunc;
    DWORD stencilRef;
    DWORD stencilPass;
    DWORD stencilFail;
    DWORD stencilZFail;
    DWORD stencilMask;
    DWORD stencilWriteMask;
    DWORD ambient;
    DWORD textureFactor;
    DWORD diffuseSource;
    DWORD ambientSource;
    DWORD specularSource;
    DWORD emissiveSource;
    DWORD stageStates[kMaxCachedStages][32];
    DWORD samplerStates[kMaxCachedStages][16];
    UINT vertexMode;
    IDirect3DVertexShader9* vertexShader;
    IDirect3DPixelShader9* pixelShader;
    CDXVertexShader* generator;
    DWORD fvf;
    DWORD blendWeights;
    DWORD depthBias;
};

// Saves the whole state (a Direct3D state block and the cache block) around
// overlays. Every Pop pairs with an earlier Push.
class CRenderStateStack
{
public:
    CRenderStateStack();
    ~CRenderStateStack();

    BOOL Push(CDXRenderState* state);
    void Pop(CDXRenderState* state);
    BOOL IsEmpty() const { return m_head.m_pNext == &m_tail; }

private:
    struct SEntry;
    CLinkedListItem m_head;
    CLinkedListItem m_tail;
    UINT m_failedAtBottom;
};

class CDXRenderState : public CDX3DDeviceBase, public CDXRenderStateTypedefs
{
    friend class CRenderStateStack;

public:
    CDXRenderState();
    ~CDXRenderState();

    // Boolean states.
    void SetLightingEnable(BOOL on);
    void SetZEnable(BOOL on);
    void SetZWriteEnable(BOOL on);
    void SetAlphaTestEnable(BOOL on);
    void SetAlphaBlendEnable(BOOL on);
    void SetFogEnable(BOOL on);
    void SetNormalizeNormals(BOOL on);
    void SetSpecularEnable(BOOL on);
    void SetSoftwareVertexProcessing(BOOL on);
    void SetRGBWriteEnable(BOOL on);
    void SetAlphaWriteEnable(BOOL on);
    void SetColorWriteEnable(BOOL on);
    void SetDitherEnable(BOOL on);
    void SetStencilEnable(BOOL on);
    void SetMultiSampleAntiAlias(BOOL on);
    void SetTableFog(BOOL on);

    // Value states.
    void SetBlendFunc(DWORD src, DWORD dest);
    void SetBlendOp(DWORD op);
    void SetAlphaFunc(DWORD func, float reference);
    void SetStencilFunc(DWORD func, DWORD ref);
    void SetStencilOp(DWORD pass, DWORD zfail, DWORD fail);
    void SetStencilMask(DWORD mask, DWORD writeMask);
    void SetTextureFactor(D3DCOLOR color);
    void SetAmbientColor(D3DCOLOR color);
    void SetShadeMode(DWORD mode);
    void SetFillMode(DWORD mode);
    void SetZFunc(DWORD func);
    void SetTextureStageState(UINT stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    void SetSamplerState(UINT sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    void SetColorOp(UINT stage, DWORD op, DWORD arg1, DWORD arg2);
    void SetAlphaOp(UINT stage, DWORD op, DWORD arg1, DWORD arg2);
    void SetStageOps(UINT stage, DWORD colorOp, DWORD colorArg1, DWORD colorArg2,
                     DWORD alphaOp, DWORD alphaArg1, DWORD alphaArg2);
    void SetTexCoordIndex(UINT stage, DWORD value);
    void DisableTextureTransform(UINT stage);
    // Textures are not cached: the drawing code sets them every draw.
    void SetTexture(UINT stage, IDirect3DBaseTexture9* texture);

    void SetDefaultState();
    void SetDefaultTextureState();
    void SetDefaultStageOps(UINT stage);
    void ResetTexCoordIndices();
    void ApplyAll();
    BOOL IsTextureAddressSupported(D3DTEXTUREADDRESS u, D3DTEXTUREADDRESS v) const;

    // Texture layers: layer i drives stage layerBaseStage + i.
    UINT GetFreeStageCount() const;
    UINT GetFreeTextureCount() const;
    UINT GetNextFreeStage() const { return m_layerBaseStage + m_layerCount; }
    void SetLayerCount(UINT n);
    BOOL SetLayerBaseStage(UINT stage);
    void ApplyTextureLayers();
    CDXTextureLayer& GetLayer(UINT i) { return m_layers[i]; }
    UINT GetLayerCount() const { return m_layerCount; }
    UINT GetLayerBaseStage() const { return m_layerBaseStage; }

    // Lock bits pin states against nested drawing code.
    void SetLocks(DWORD locks) { m_locks = locks; }
    DWORD GetLocks() const { return m_locks; }
    CRenderStateStack& GetStateStack() { return m_stack; }

    // Transforms.
    void SetViewMatrix(const D3DXMATRIX& m);
    void SetViewMatrixRaw(const D3DXMATRIX& m);
    void SetProjection(const D3DXMATRIX& p);
    void GetProjectionLH(D3DXMATRIX* out, const CCamera* camera) const;
    void GetProjectionRH(D3DXMATRIX* out, const CCamera* camera) const;
    void GetViewProjectionRH(D3DXMATRIX* out, const CCamera* camera) const;
    void SetTextureTransform(UINT stage, DWORD flags, const D3DXMATRIX& m);
    void SetDepthBias(DWORD units);
    void SetCullMode(DWORD cull);
    void SetViewport(DWORD x, DWORD y, DWORD width, DWORD height);
    void SetFullViewport();
    void SetWorldMatrix(const D3DXMATRIX& m, UINT n);
    BOOL SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT stride);
    // Always sent (a released buffer's address may come back for a new one);
    // the cache only records what was last set.
    BOOL SetIndices(IDirect3DIndexBuffer9* buffer);
    IDirect3DIndexBuffer9* GetIndices() const { return m_pIndices; }
    // The inverse of the view matrix on the device (camera space to world).
    void GetInverseViewMatrix(D3DXMATRIX* out) const;
    BOOL DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count);
    BOOL DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT numVertices,
                              UINT startIndex, UINT primitiveCount);
    void SetMaterial(const D3DMATERIAL9& material);

    // Lights.
    BOOL SetLight(UINT index, const CLight* light);
    BOOL LightEnable(UINT index, BOOL on);
    void DisableAllLights();
    void RestoreLights(const SDXLightSet& set);
    void UpdateAmbientConstant();
    void SetDiffuseMaterialSource(D3DMATERIALCOLORSOURCE src);
    void SetAmbientMaterialSource(D3DMATERIALCOLORSOURCE src);
    void SetSpecularMaterialSource(D3DMATERIALCOLORSOURCE src);
    void SetEmissiveMaterialSource(D3DMATERIALCOLORSOURCE src);
    void SetDefaultMaterial();

    // Fog.
    void SetFog(D3DFOGMODE mode, float start, float end, D3DCOLOR color);
    void ApplyFogMode();

    // Vertex processing: 0 fixed function, 1 caller's shader, 2 generated.
    void SetVertexProcessingMode(UINT mode);
    void SetVertexShader(IDirect3DVertexShader9* vs);
    void SetVertexShaderGenerator(CDXVertexShader* gen);
    void RefreshVertexShaderGenerator();
    void SetVertexFormat(DWORD fvf);
    void SetFVF(DWORD fvf);
    void SetPixelShader(IDirect3DPixelShader9* ps);
    BOOL SetVertexBlend(DWORD count);
    BOOL DrawPrimitiveShader(D3DPRIMITIVETYPE type, UINT start, UINT count);
    BOOL DrawIndexedPrimitiveShader(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                    UINT numVertices, UINT startIndex, UINT primitiveCount);

    // The same operations under the names the sea and sky code uses.
    void SetColorWriteRGB(BOOL on) { SetRGBWriteEnable(on); }
    void SetColorWriteAlpha(BOOL on) { SetAlphaWriteEnable(on); }
    BOOL SupportsAddressModes(D3DTEXTUREADDRESS u, D3DTEXTUREADDRESS v) const
    {
        return IsTextureAddressSupported(u, v);
    }
    UINT GetFreeTextureStages() const { return GetFreeStageCount(); }
    // Device state was changed outside the cache (state blocks, validation).
    void NotifyShaderGenerator() { RefreshVertexShaderGenerator(); }
    void BuildViewProjection(D3DXMATRIX* out, const CCamera* camera) const { GetViewProjectionRH(out, camera); }
    // The reserved extra texture stage is texture layer 0: it follows the
    // stages the drawing code uses, so a scene drawn into an ocean map keeps
    // its own stages and the ramp stage rides after them.
    void SetExtraStageCount(UINT n) { SetLayerCount(n ? 1 : 0); }
    UINT GetExtraStageCount() const { return m_layerCount ? 1 : 0; }
    CDXTextureLayer& GetExtraStage() { return m_layers[0]; }
    void ApplyExtraStage() { ApplyTextureLayers(); }
    // The fog factors kept for the vertex shaders (constant c26).
    const D3DXVECTOR4& GetFogParameters() const { return m_constants[kFogConstant]; }

    // Read by the vertex-shader generator and by tests.
    const SRenderStateBlock& GetCache() const { return m_cache; }
    DWORD GetStateBits() const { return m_cache.stateBits; }
    UINT GetVertexMode() const { return m_cache.vertexMode; }
    // The fog mode as the vertex pipeline sees it (none while table fog is used).
    DWORD GetFogVertexMode() const;
    const SDXLightSet& GetLights() const { return m_lights; }
    const D3DXMATRIX& GetTextureMatrix(UINT stage) const { return m_textureMatrices[stage]; }
    const D3DXVECTOR4* GetConstantBlock() const { return m_constants; }
    const D3DXMATRIX& GetViewMatrix() const { return *(const D3DXMATRIX*)&m_constants[5]; }
    const D3DXMATRIX& GetProjection() const { return m_projection; }
    const D3DVIEWPORT9& GetViewport() const { return m_viewport; }
    BOOL IsMirrored() const { return m_bMirrored; }
    // The texture stages in use: up to the end of the texture layers.
    UINT GetActiveStageCount() const { return m_layerBaseStage + m_layerCount; }

protected:
    void SendRenderState(D3DRENDERSTATETYPE state, DWORD value);
    void SendStageState(UINT stage, D3DTEXTURESTAGESTATETYPE type, DWORD value);
    void SendSamplerState(UINT sampler, D3DSAMPLERSTATETYPE type, DWORD value);
    void SendConstants(UINT first, UINT count);
    void SendColorWrite();
    void SetStateBit(DWORD bit, BOOL on, D3DRENDERSTATETYPE state);
    void SetCachedValue(DWORD* cached, D3DRENDERSTATETYPE state, DWORD value);
    void ResetStage(UINT stage);
    void RecomputeViewProjection(const D3DXMATRIX& sentProjection);
    void MirrorCheck();
    BOOL SetHemisphereLight(UINT index, const SDXLight& entry);
    BOOL SendLightEnable(UINT index, BOOL on);
    void SendWholeConstantBlock();
    UINT GetMaxStages() const;

    SRenderStateBlock m_cache;
    CRenderStateStack m_stack;
    UINT m_layerBaseStage;
    BOOL m_bMirrored;
    SDXLightSet m_lights;
    D3DXMATRIX m_textureMatrices[kMaxCachedStages];
    // c0 to c31 of the vertex-shader constants (c1-c4 view x projection,
    // c5-c8 view, c9 + 4n world matrix n, c25 eye, c26 fog and power,
    // c27 ambient sum, c28-c31 material).
    D3DXVECTOR4 m_constants[kVSConstantBlockSize];
    D3DXMATRIX m_projection;
    D3DVIEWPORT9 m_viewport;
    UINT m_layerCount;
    CDXTextureLayer m_layers[kMaxTextureLayers];
    DWORD m_locks;
    IDirect3DIndexBuffer9* m_pIndices;  // not referenced: a record only
};
