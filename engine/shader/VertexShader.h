// The fixed-function vertex-shader generator: turns the fixed-function state
// tracked by the render-state cache into a vs.1.1 shader written by a chain
// of modules, assembles it and keeps it in a cache keyed by exactly the state
// the modules depend on. Used in vertex-processing mode 2.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <map>
#include <string>

#include "engine/device/DeviceMemory.h"
#include "engine/device/RenderState.h"

class CDXRenderState;
class CDXVSModule;

// One input declaration per register v0-v15 (usage 0xFF = none).
struct SVSInputDecl
{
    BYTE usage;
    BYTE usageIndex;
};

class CDXVertexShader : public CDXDeviceMemory
{
public:
    // Bits of the `emitted` word: which temporaries have been computed.
    enum EEmitted
    {
        EMIT_R4_WORLDPOS = 0x10,
        EMIT_R5_VIEWPOS = 0x20,
        EMIT_R6_CLIPPOS = 0x40,
        EMIT_R7_WORLDNORMAL = 0x80,
        EMIT_R8_VIEWNORMAL = 0x100,
        EMIT_R9_DIFFUSE = 0x200,
        EMIT_R10_SPECULAR = 0x400,
        EMIT_R11_EYEVECTOR = 0x800,
    };
    static const UINT kMaxModules = 8;
    static const UINT kFirstFreeRegister = 38;

    CDXVertexShader();
    ~CDXVertexShader();

    void AddModule(CDXVSModule* module);
    BOOL Create(CDX3DDevice* device);

    void OnLostDevice(CDX3DDevice* device) override;
    BOOL OnResetDevice(CDX3DDevice* device) override;
    void OnDestroyDevice(CDX3DDevice* device) override;

    // State setters, called by the render-state cache.
    BOOL SetFVF(DWORD fvf);
    BOOL SetVertexBlend(DWORD n);
    BOOL SetFogVertexMode(DWORD mode);
    BOOL SetDiffuseMaterialSource(DWORD src);
    BOOL SetAmbientMaterialSource(DWORD src);
    BOOL SetSpecularMaterialSource(DWORD src);
    BOOL SetEmissiveMaterialSource(DWORD src);
    BOOL SetNormalizeNormals(BOOL on);
    BOOL SetSpecularEnable(BOOL on);
    BOOL SetLighting(BOOL on);
    BOOL SetLightType(UINT i, DWORD type);
    BOOL EnableLight(UINT i, BOOL on);
    BOOL SetTexCoordIndex(UINT stage, DWORD value);
    BOOL SetTextureTransformFlags(UINT stage, DWORD flags);
    BOOL SetTextureStageCount(UINT n);
    void SyncFromDevice(CDXRenderState* device);
    // Everything is sent and chosen again at the next Apply.
    void MarkChanged() { m_dirty = 0xFFFFFFFF; }
    // The shader set by the last successful Apply, or NULL.
    IDirect3DVertexShader9* GetCurrentShader() const { return m_pCurrentShader; }

    // Before and after every draw in mode 2.
    BOOL Apply(CDXRenderState* device);
    void End(CDXRenderState* device);

    // Shared with the modules.
    BOOL NeedsRegister(DWORD request) const;
    UINT GetBlendWeightCount() const;
    // Decoded Direct3D texture-coordinate index of a stage.
    DWORD GetStageSource(UINT stage) const;
    UINT GetStageTransformCount(UINT stage) const { return (m_texCoords[stage] >> 4) & 7; }
    BOOL IsStageProjected(UINT stage) const { return (m_texCoords[stage] & 0x80) != 0; }
    // TRUE when the stage produces texture coordinates with the current format.
    BOOL IsStageActive(UINT stage) const;

    // Generates the text for the current state (no assembly); FALSE when a
    // module cannot produce its part. Used by GenerateShader and by tests.
    BOOL GenerateText(std::string* text);
    BOOL IsEmitted(DWORD bits) const { return (m_emitted & bits) == bits; }
    void MarkEmitted(DWORD bits) { m_emitted |= bits; }

    // Counters for tests and benchmarks.
    UINT GetGenerationCount() const { return m_generations; }
    size_t GetCachedShaderCount() const;

    // Keys and state words.
    DWORD m_fvf, m_fvfMask;
    DWORD m_flags, m_flagsMask;
    DWORD m_lights, m_lightsMask;
    BYTE m_texCoords[8];
    BYTE m_texCoordsMask[8];
    DWORD m_dirty;
    UINT m_stageCount;
    DWORD m_viewPositionRequest;
    DWORD m_clipPositionRequest;
    DWORD m_eyeVectorRequest;
    DWORD m_viewNormalRequest;
    float m_moduleBase[8];
    float m_lightBase[8];
    float m_texMatrixBase[8];

private:
    struct SFormatLevel
    {
        std::map<DWORD, IDirect3DVertexShader9*> shaders;
        DWORD lastKey;
        IDirect3DVertexShader9* lastShader;
    };
    struct SFlagsLevel
    {
        std::map<DWORD, SFormatLevel> next;
        DWORD lastKey;
        SFormatLevel* lastEntry;
    };
    struct SLightLevel
    {
        std::map<DWORD, SFlagsLevel> next;
        DWORD lastKey;
        SFlagsLevel* lastEntry;
    };
    typedef std::pair<DWORD, DWORD> TexKey;  // (high stages 4-7, low stages 0-3)

    BOOL CreateStateBlocks();
    void ReleaseStateBlocks();
    void ReleaseCache();
    IDirect3DVertexShader9* GetShader(CDXRenderState* device);
    IDirect3DVertexShader9* GenerateShader(CDXRenderState* device);
    BOOL UploadModuleConstants(CDXRenderState* device);
    BOOL UploadLights(CDXRenderState* device);
    BOOL UploadTextureMatrices(CDXRenderState* device);
    BOOL SetFlagsField(DWORD shift, DWORD bits, DWORD value);
    TexKey GetTexKey() const;

    CDX3DDevice* m_pDevice;
    std::map<TexKey, SLightLevel> m_cache;
    TexKey m_lastTexKey;
    SLightLevel* m_pLastTexEntry;
    UINT m_moduleCount;
    CDXVSModule* m_modules[kMaxModules];
    IDirect3DStateBlock9* m_pNeutralBlock;
    IDirect3DStateBlock9* m_pSavedBlock;
    DWORD m_emitted;
    IDirect3DVertexShader9* m_pCurrentShader;
    IDirect3DDevice9* m_pShaderDevice;  // the Direct3D device the cached shaders belong to
    UINT m_generations;
};

// One stage of fixed-function vertex processing written as shader text.
class CDXVSModule
{
public:
    virtual ~CDXVSModule() {}
    virtual DWORD GetShaderVersion() const { return D3DVS_VERSION(1, 1); }
    virtual void RequestRegisters(CDXVertexShader* gen) {}
    virtual UINT GetConstantCount() const { return 0; }
    virtual const float* GetConstants() const { return NULL; }
    virtual void GetFVFMask(DWORD* out) const { *out = 0; }
    virtual void GetFlagsMask(DWORD* out) const { *out = 0; }
    virtual void GetLightMask(DWORD* out) const { *out = 0; }
    virtual void GetTexCoordMask(DWORD* low, DWORD* high) const { *low = 0; *high = 0; }
    virtual BOOL EmitCode(CDXVertexShader* gen, std::string* text) = 0;
    virtual BOOL DeclareInputs(CDXVertexShader* gen, SVSInputDecl* decls) { return TRUE; }
};
