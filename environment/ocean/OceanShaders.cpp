#include "environment/ocean/OceanShaders.h"

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "platform/afx/AfxCore.h"

namespace
{
const char kShaderResourceType[] = "SHADER";
const DWORD kShaderEndToken = 0x0000FFFF;

const D3DXMACRO kMacroTemplate[kOceanShaderMacroCount] = {
    {"SHOAL", "0"}, {"REFRACT", "0"}, {"REFLECT", "0"}, {"FOAM", "0"},  {"SUN", "0"},
    {"SHADOW", "0"}, {"SHADOW_TEX", "0"}, {"CAP", "0"}, {NULL, NULL},
};

// The bytes of a "SHADER" resource of the resource module, or FALSE.
BOOL FindShaderResource(WORD id, const BYTE** bytes, DWORD* size)
{
    HMODULE module = AfxGetResourceHandle();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), kShaderResourceType);
    if (info == NULL)
        return FALSE;
    HGLOBAL data = LoadResource(module, info);
    const void* locked = data ? LockResource(data) : NULL;
    const DWORD length = SizeofResource(module, info);
    if (locked == NULL || length == 0)
        return FALSE;
    *bytes = static_cast<const BYTE*>(locked);
    *size = length;
    return TRUE;
}

// Direct3D reads byte code up to its end token without being told the
// length: only whole tokens that close with one are handed over.
const DWORD* CheckedByteCode(const BYTE* bytes, DWORD size)
{
    if (size < 2 * sizeof(DWORD) || size % sizeof(DWORD) != 0)
        return NULL;
    const DWORD* tokens = reinterpret_cast<const DWORD*>(bytes);
    return tokens[size / sizeof(DWORD) - 1] == kShaderEndToken ? tokens : NULL;
}

template <typename T>
void ReleaseShaderObject(T** p)
{
    if (*p)
    {
        (*p)->Release();
        *p = NULL;
    }
}

// The device and the bytes of a shader resource; NULL without either.
IDirect3DDevice9* FindDeviceShaderResource(CDX3DDevice* device, WORD id, const BYTE** bytes, DWORD* size)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL || !FindShaderResource(id, bytes, size))
        return NULL;
    return d3d;
}

// The device, the text of a shader resource and the macros of the options;
// NULL without the device or the resource.
IDirect3DDevice9* FindShaderText(CDX3DDevice* device, WORD id, IOceanShaderOptions* options, BOOL flag1, BOOL flag2,
                                 const BYTE** text, DWORD* size, D3DXMACRO macros[kOceanShaderMacroCount])
{
    IDirect3DDevice9* d3d = FindDeviceShaderResource(device, id, text, size);
    if (d3d != NULL)
        BuildOceanShaderMacros(macros, options, flag1, flag2);
    return d3d;
}

HRESULT CreateShader(IDirect3DDevice9* d3d, const DWORD* code, IDirect3DVertexShader9** shader)
{
    return d3d->CreateVertexShader(code, shader);
}

HRESULT CreateShader(IDirect3DDevice9* d3d, const DWORD* code, IDirect3DPixelShader9** shader)
{
    return d3d->CreatePixelShader(code, shader);
}

// The shader made from byte code, or NULL without code or when the device
// refuses it.
template <typename T>
T* ShaderFromCode(IDirect3DDevice9* d3d, const DWORD* code)
{
    T* shader = NULL;
    if (code == NULL || FAILED(CreateShader(d3d, code, &shader)))
        return NULL;
    return shader;
}

// The shader of a byte-code resource, or NULL.
template <typename T>
T* LoadShaderResource(CDX3DDevice* device, WORD id)
{
    const BYTE* bytes = NULL;
    DWORD size = 0;
    IDirect3DDevice9* d3d = FindDeviceShaderResource(device, id, &bytes, &size);
    if (d3d == NULL)
        return NULL;
    return ShaderFromCode<T>(d3d, CheckedByteCode(bytes, size));
}

// The shader made from the byte code an assembler or compiler built (its
// result hr); the buffer is released either way.
template <typename T>
T* ShaderFromBuffer(IDirect3DDevice9* d3d, HRESULT hr, ID3DXBuffer* code)
{
    if (FAILED(hr) || code == NULL)
    {
        ReleaseShaderObject(&code);
        return NULL;
    }
    T* shader = ShaderFromCode<T>(d3d, static_cast<const DWORD*>(code->GetBufferPointer()));
    code->Release();
    return shader;
}
}  // namespace

void BuildOceanShaderMacros(D3DXMACRO out[kOceanShaderMacroCount], IOceanShaderOptions* options, BOOL flag1,
                            BOOL flag2)
{
    for (UINT i = 0; i < kOceanShaderMacroCount; ++i)
        out[i] = kMacroTemplate[i];
    const BOOL on[8] = {
        options->GetShoalMode() != 0, options->IsRefractionEnabled(), options->IsReflectionEnabled(),
        options->IsFoamEnabled(),     options->IsSunEnabled(),        options->IsShadowEnabled(),
        flag1,                        flag2,
    };
    for (UINT i = 0; i < 8; ++i)
    {
        if (on[i])
            out[i].Definition = "1";
    }
}

void GetOceanPixelShaderTarget(const D3DCAPS9& caps, IOceanShaderOptions* options, const char** profile,
                               DWORD* flags)
{
    *profile = (caps.PS20Caps.Caps & D3DPS20CAPS_ARBITRARYSWIZZLE) ? "ps_2_a" : "ps_2_0";
    *flags = options->IsPartialPrecisionEnabled() ? D3DXSHADER_PARTIALPRECISION : 0;
}

IDirect3DVertexShader9* LoadVertexShaderResource(CDX3DDevice* device, WORD id)
{
    return LoadShaderResource<IDirect3DVertexShader9>(device, id);
}

IDirect3DPixelShader9* LoadPixelShaderResource(CDX3DDevice* device, WORD id)
{
    return LoadShaderResource<IDirect3DPixelShader9>(device, id);
}

IDirect3DVertexShader9* AssembleVertexShaderResource(CDX3DDevice* device, WORD id, IOceanShaderOptions* options,
                                                     BOOL flag1, BOOL flag2)
{
    const BYTE* text = NULL;
    DWORD size = 0;
    D3DXMACRO macros[kOceanShaderMacroCount];
    IDirect3DDevice9* d3d = FindShaderText(device, id, options, flag1, flag2, &text, &size, macros);
    if (d3d == NULL)
        return NULL;
    // The text is passed with its resource size: it carries no terminator.
    ID3DXBuffer* code = NULL;
    const HRESULT hr =
        D3DXAssembleShader(reinterpret_cast<LPCSTR>(text), size, macros, NULL, D3DXSHADER_SKIPVALIDATION, &code, NULL);
    return ShaderFromBuffer<IDirect3DVertexShader9>(d3d, hr, code);
}

IDirect3DPixelShader9* CompilePixelShaderResource(CDX3DDevice* device, WORD id, IOceanShaderOptions* options,
                                                  BOOL flag1, BOOL flag2)
{
    const BYTE* text = NULL;
    DWORD size = 0;
    D3DXMACRO macros[kOceanShaderMacroCount];
    IDirect3DDevice9* d3d = FindShaderText(device, id, options, flag1, flag2, &text, &size, macros);
    if (d3d == NULL)
        return NULL;
    const char* profile = NULL;
    DWORD flags = 0;
    GetOceanPixelShaderTarget(device->GetCaps(), options, &profile, &flags);
    ID3DXBuffer* code = NULL;
    const HRESULT hr = D3DXCompileShader(reinterpret_cast<LPCSTR>(text), size, macros, NULL, "main", profile, flags,
                                         &code, NULL, NULL);
    return ShaderFromBuffer<IDirect3DPixelShader9>(d3d, hr, code);
}

IDirect3DPixelShader9* CompileOceanPixelShader(CDX3DDevice* device, IOceanShaderOptions* options, BOOL flag1,
                                               BOOL flag2)
{
    return CompilePixelShaderResource(device, kOceanPixelShaderText, options, flag1, flag2);
}

IDirect3DPixelShader9* CompileOceanPixelShaderNoCap(CDX3DDevice* device, IOceanShaderOptions* options, BOOL flag1)
{
    return CompilePixelShaderResource(device, kOceanPixelShaderTextNoCap, options, flag1, FALSE);
}

void SOceanPass::Release()
{
    ReleaseShaderObject(&applyBlock);
    ReleaseShaderObject(&restoreBlock);
    ReleaseShaderObject(&vertexShader);
    ReleaseShaderObject(&pixelShader);
}

BOOL SOceanPass::Validate(CDX3DDevice* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL || applyBlock == NULL || restoreBlock == NULL)
        return FALSE;
    // Without vertex shaders 1.1 the pass can only run in software.
    const BOOL software = (device->GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0;
    const BOOL belowVS11 = device->GetCaps().VertexShaderVersion < D3DVS_VERSION(1, 1);
    if (belowVS11)
        device->SetSoftwareVertexProcessing(TRUE);
    restoreBlock->Capture();
    applyBlock->Apply();
    device->NotifyShaderGenerator();
    DWORD passes = 0;
    const HRESULT hr = GetDeviceSeam()->ValidateDevice(d3d, &passes);
    restoreBlock->Apply();
    device->NotifyShaderGenerator();
    if (belowVS11)
        device->SetSoftwareVertexProcessing(software);
    return SUCCEEDED(hr);
}

void ClearOceanPasses(COceanPassList* passes)
{
    for (SOceanPass& pass : *passes)
        pass.Release();
    passes->clear();
}
