// The ocean's shaders live in the resource module as "SHADER" resources:
// assembled vertex-shader byte code, pixel-shader byte code, and texts that
// are assembled or compiled at load time with macros switched by the graphics
// options. A pass record keeps one way of drawing the water: its shaders and
// the state blocks that set and undo its states.
#pragma once

#include <d3d9.h>
#include <d3dx9shader.h>

#include <vector>

class CDX3DDevice;

// The graphics options the shader macros follow. The scene's ocean
// environment answers them.
class IOceanShaderOptions
{
public:
    virtual ~IOceanShaderOptions() {}
    virtual int GetShoalMode() = 0;
    virtual BOOL IsRefractionEnabled() = 0;
    virtual BOOL IsReflectionEnabled() = 0;
    virtual BOOL IsFoamEnabled() = 0;
    virtual BOOL IsSunEnabled() = 0;
    virtual BOOL IsShadowEnabled() = 0;
    virtual BOOL IsPartialPrecisionEnabled() = 0;
};

// Eight macros and the closing empty entry.
const UINT kOceanShaderMacroCount = 9;

// Every macro is defined, "0" unless its option holds ("1"): SHOAL, REFRACT,
// REFLECT, FOAM, SUN, SHADOW, then SHADOW_TEX and CAP from the two flags.
void BuildOceanShaderMacros(D3DXMACRO out[kOceanShaderMacroCount], IOceanShaderOptions* options, BOOL flag1,
                            BOOL flag2);
// The compile target of the pixel-shader texts: "ps_2_a" when the device's
// pixel-shader 2.0 caps allow arbitrary swizzles, else "ps_2_0"; the flags
// are partial precision when the options ask for it, else none.
void GetOceanPixelShaderTarget(const D3DCAPS9& caps, IOceanShaderOptions* options, const char** profile,
                               DWORD* flags);

// The loaders look the resource up in the application's resource module each
// time. Any failure gives NULL and leaves nothing allocated.
IDirect3DVertexShader9* LoadVertexShaderResource(CDX3DDevice* device, WORD id);
IDirect3DPixelShader9* LoadPixelShaderResource(CDX3DDevice* device, WORD id);
IDirect3DVertexShader9* AssembleVertexShaderResource(CDX3DDevice* device, WORD id, IOceanShaderOptions* options,
                                                     BOOL flag1, BOOL flag2);
IDirect3DPixelShader9* CompilePixelShaderResource(CDX3DDevice* device, WORD id, IOceanShaderOptions* options,
                                                  BOOL flag1, BOOL flag2);

// The ocean's own pixel-shader texts.
const WORD kOceanPixelShaderText = 863;
const WORD kOceanPixelShaderTextNoCap = 862;
IDirect3DPixelShader9* CompileOceanPixelShader(CDX3DDevice* device, IOceanShaderOptions* options, BOOL flag1,
                                               BOOL flag2);
IDirect3DPixelShader9* CompileOceanPixelShaderNoCap(CDX3DDevice* device, IOceanShaderOptions* options, BOOL flag1);

// One recorded pass; it owns one reference on each interface it holds.
struct SOceanPass
{
    IDirect3DVertexShader9* vertexShader;
    IDirect3DPixelShader9* pixelShader;
    IDirect3DStateBlock9* applyBlock;
    IDirect3DStateBlock9* restoreBlock;
    int textureStage;  // the stage whose texture the renderer sets; -1 none

    // Releases the apply block, the restore block, the vertex and the pixel
    // shader, each only when set, and clears them.
    void Release();
    // Whether the device accepts the pass: its states are applied for the
    // check and the device's own put back afterwards.
    BOOL Validate(CDX3DDevice* device);
};

typedef std::vector<SOceanPass> COceanPassList;

// Releases every record front to back and empties the list (its storage stays).
void ClearOceanPasses(COceanPassList* passes);
