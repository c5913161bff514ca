#include "engine/shader/VertexShader.h"

#include <d3dx9shader.h>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"

namespace
{
const DWORD kDirtyFormat = 0x1;
const DWORD kDirtyFlags = 0x2;
const DWORD kDirtyTexMatrices = 0xC;  // bits 2 and 3, set together; bit 3 is tested
const DWORD kDirtyTexMatrixTest = 0x8;
const DWORD kDirtyModuleConstants = 0x10;
const DWORD kDirtyLights = 0xFF00;
const DWORD kNotShaderBits = 0xFC;  // bits 2-7 do not choose a shader

const UINT kModuleBaseRegister = 32;
const UINT kLightBaseRegister = 34;
const UINT kTexMatrixBaseRegister = 36;

const DWORD kFlagLighting = 0x4000;
const DWORD kFlagSpecular = 0x20;

const char* const kUsageNames[14] = {
    "dcl_position", "dcl_blendweight", "dcl_blendindices", "dcl_normal",    "dcl_psize",
    "dcl_texcoord", "dcl_tangent",     "dcl_binormal",     "dcl_tessfactor", "dcl_positiont",
    "dcl_color",    "dcl_fog",         "dcl_depth",        "dcl_sample",
};

UINT LightBlockSize(DWORD type)
{
    switch (type)
    {
    case D3DLIGHT_POINT:
        return 3;
    case D3DLIGHT_SPOT:
        return 5;
    case D3DLIGHT_DIRECTIONAL:
    case 4:
        return 2;
    default:
        return 0;
    }
}

inline DWORD LowStages(const BYTE* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | ((DWORD)bytes[3] << 24);
}

inline DWORD HighStages(const BYTE* bytes)
{
    return LowStages(bytes + 4);
}
}  // namespace

CDXVertexShader::CDXVertexShader()
    : m_fvf(0), m_fvfMask(0), m_flags(0), m_flagsMask(0), m_lights(0), m_lightsMask(0), m_dirty(0),
      m_stageCount(0), m_viewPositionRequest(0), m_clipPositionRequest(0), m_eyeVectorRequest(0),
      m_viewNormalRequest(0), m_pDevice(NULL), m_lastTexKey(0xFFFFFFFF, 0xFFFFFFFF), m_pLastTexEntry(NULL),
      m_moduleCount(0), m_pNeutralBlock(NULL), m_pSavedBlock(NULL), m_emitted(0), m_pCurrentShader(NULL),
      m_pShaderDevice(NULL), m_generations(0)
{
    memset(m_texCoords, 0, sizeof(m_texCoords));
    memset(m_texCoordsMask, 0, sizeof(m_texCoordsMask));
    memset(m_modules, 0, sizeof(m_modules));
    for (UINT i = 0; i < 8; ++i)
    {
        m_moduleBase[i] = (float)kFirstFreeRegister;
        m_lightBase[i] = (float)kFirstFreeRegister;
        m_texMatrixBase[i] = (float)kFirstFreeRegister;
    }
}

CDXVertexShader::~CDXVertexShader()
{
    for (UINT i = 0; i < m_moduleCount; ++i)
        delete m_modules[i];
    if (m_pDevice)
        ReleaseStateBlocks();
    ReleaseCache();
    Remove();
}

void CDXVertexShader::AddModule(CDXVSModule* module)
{
    if (m_moduleCount >= kMaxModules)
    {
        delete module;
        return;
    }
    m_modules[m_moduleCount++] = module;
    module->RequestRegisters(this);
    DWORD mask;
    module->GetFVFMask(&mask);
    m_fvfMask |= mask;
    module->GetFlagsMask(&mask);
    m_flagsMask |= mask;
    module->GetLightMask(&mask);
    m_lightsMask |= mask;
    DWORD low, high;
    module->GetTexCoordMask(&low, &high);
    for (UINT i = 0; i < 4; ++i)
    {
        m_texCoordsMask[i] |= (BYTE)(low >> (8 * i));
        m_texCoordsMask[4 + i] |= (BYTE)(high >> (8 * i));
    }
}

BOOL CDXVertexShader::Create(CDX3DDevice* device)
{
    m_pDevice = device;
    CreateStateBlocks();
    device->AddDeviceObject(this);
    return TRUE;
}

BOOL CDXVertexShader::CreateStateBlocks()
{
    if (!m_pDevice || !m_pDevice->GetD3DDevice())
        return FALSE;
    IDirect3DDevice9* d3d = m_pDevice->GetD3DDevice();
    IDirect3DStateBlock9** blocks[2] = {&m_pNeutralBlock, &m_pSavedBlock};
    const UINT stages = m_pDevice->GetCaps().MaxTextureBlendStages;
    for (UINT b = 0; b < 2; ++b)
    {
        if (*blocks[b])
            continue;
        CRenderStateStack& stack = m_pDevice->GetStateStack();
        if (!stack.Push(m_pDevice))
        {
            stack.Pop(m_pDevice);
            return FALSE;
        }
        BOOL ok = SUCCEEDED(d3d->BeginStateBlock());
        if (ok)
        {
            for (UINT s = 0; s < stages; ++s)
            {
                d3d->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, s);
                d3d->SetTextureStageState(s, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
            }
            ok = SUCCEEDED(d3d->EndStateBlock(blocks[b])) && *blocks[b];
        }
        stack.Pop(m_pDevice);
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

void CDXVertexShader::ReleaseStateBlocks()
{
    if (m_pNeutralBlock)
    {
        m_pNeutralBlock->Release();
        m_pNeutralBlock = NULL;
    }
    if (m_pSavedBlock)
    {
        m_pSavedBlock->Release();
        m_pSavedBlock = NULL;
    }
}

void CDXVertexShader::ReleaseCache()
{
    for (std::map<TexKey, SLightLevel>::iterator t = m_cache.begin(); t != m_cache.end(); ++t)
        for (std::map<DWORD, SFlagsLevel>::iterator l = t->second.next.begin(); l != t->second.next.end(); ++l)
            for (std::map<DWORD, SFormatLevel>::iterator f = l->second.next.begin(); f != l->second.next.end(); ++f)
                for (std::map<DWORD, IDirect3DVertexShader9*>::iterator s = f->second.shaders.begin();
                     s != f->second.shaders.end(); ++s)
                {
                    if (s->second)
                        s->second->Release();
                }
    m_cache.clear();
    m_lastTexKey = TexKey(0xFFFFFFFF, 0xFFFFFFFF);
    m_pLastTexEntry = NULL;
    m_pCurrentShader = NULL;
}

size_t CDXVertexShader::GetCachedShaderCount() const
{
    size_t count = 0;
    for (std::map<TexKey, SLightLevel>::const_iterator t = m_cache.begin(); t != m_cache.end(); ++t)
        for (std::map<DWORD, SFlagsLevel>::const_iterator l = t->second.next.begin(); l != t->second.next.end(); ++l)
            for (std::map<DWORD, SFormatLevel>::const_iterator f = l->second.next.begin();
                 f != l->second.next.end(); ++f)
                count += f->second.shaders.size();
    return count;
}

void CDXVertexShader::OnLostDevice(CDX3DDevice*)
{
    ReleaseStateBlocks();
}

BOOL CDXVertexShader::OnResetDevice(CDX3DDevice* device)
{
    // Shaders survive a reset, but not a recreation of the Direct3D device.
    if (m_pShaderDevice && device->GetD3DDevice() != m_pShaderDevice)
    {
        ReleaseCache();
        m_pShaderDevice = NULL;
        m_dirty = 0xFFFFFFFF;
    }
    return CreateStateBlocks();
}

void CDXVertexShader::OnDestroyDevice(CDX3DDevice*)
{
    if (m_pDevice)
        ReleaseCache();
    ReleaseStateBlocks();
    m_pDevice = NULL;
    m_pShaderDevice = NULL;
}

//---------------------------------------------------------------------------
// State setters

BOOL CDXVertexShader::SetFVF(DWORD fvf)
{
    const BOOL changed = ((fvf ^ m_fvf) & m_fvfMask) != 0;
    m_fvf = fvf;
    if (!changed)
        return FALSE;
    m_dirty |= kDirtyFormat;
    return TRUE;
}

BOOL CDXVertexShader::SetFlagsField(DWORD shift, DWORD bits, DWORD value)
{
    const DWORD field = ((1u << bits) - 1) << shift;
    if (!(m_flagsMask & field))
        return FALSE;
    const DWORD wanted = (value << shift) & field;
    if ((m_flags & field) == wanted)
        return FALSE;
    m_flags = (m_flags & ~field) | wanted;
    m_dirty |= kDirtyFlags;
    return TRUE;
}

BOOL CDXVertexShader::SetVertexBlend(DWORD n)
{
    return SetFlagsField(0, 2, n);
}

BOOL CDXVertexShader::SetFogVertexMode(DWORD mode)
{
    return SetFlagsField(2, 2, mode);
}

BOOL CDXVertexShader::SetNormalizeNormals(BOOL on)
{
    return SetFlagsField(4, 1, on ? 1 : 0);
}

BOOL CDXVertexShader::SetSpecularEnable(BOOL on)
{
    return SetFlagsField(5, 1, on ? 1 : 0);
}

BOOL CDXVertexShader::SetDiffuseMaterialSource(DWORD src)
{
    return SetFlagsField(6, 2, src);
}

BOOL CDXVertexShader::SetAmbientMaterialSource(DWORD src)
{
    return SetFlagsField(8, 2, src);
}

BOOL CDXVertexShader::SetSpecularMaterialSource(DWORD src)
{
    return SetFlagsField(10, 2, src);
}

BOOL CDXVertexShader::SetEmissiveMaterialSource(DWORD src)
{
    return SetFlagsField(12, 2, src);
}

BOOL CDXVertexShader::SetLighting(BOOL on)
{
    return SetFlagsField(14, 1, on ? 1 : 0);
}

BOOL CDXVertexShader::SetLightType(UINT i, DWORD type)
{
    if (i >= 8)
        return FALSE;
    const DWORD field = 7u << (3 * i);
    if (!(m_lightsMask & field))
        return FALSE;
    m_dirty |= (0x100u << i) | kDirtyTexMatrices;
    m_lights = (m_lights & ~field) | ((type << (3 * i)) & field);
    return TRUE;
}

BOOL CDXVertexShader::EnableLight(UINT i, BOOL on)
{
    if (i >= 8)
        return FALSE;
    const DWORD bit = 1u << (24 + i);
    if (!(m_lightsMask & bit))
        return FALSE;
    if (((m_lights & bit) != 0) == (on != FALSE))
        return TRUE;
    m_dirty |= (0x100u << i) | kDirtyTexMatrices;
    m_lights ^= bit;
    return TRUE;
}

DWORD CDXVertexShader::GetStageSource(UINT stage) const
{
    const DWORD nibble = m_texCoords[stage] & 0xF;
    return nibble < 8 ? nibble : (nibble - 8) * 65536;
}

BOOL CDXVertexShader::SetTexCoordIndex(UINT stage, DWORD value)
{
    if (stage >= 8 || !(m_texCoordsMask[stage] & 0xF))
        return FALSE;
    const DWORD nibble = value < 8 ? value : ((value / 65536 + 8) & 0xF);
    const DWORD decoded = nibble < 8 ? nibble : (nibble - 8) * 65536;
    if (decoded == GetStageSource(stage))
        return FALSE;
    m_texCoords[stage] = (BYTE)((m_texCoords[stage] & 0xF0) | nibble);
    m_dirty |= 0x10000u << stage;
    return TRUE;
}

BOOL CDXVertexShader::SetTextureTransformFlags(UINT stage, DWORD flags)
{
    if (stage >= 8 || !(m_texCoordsMask[stage] & 0xF0))
        return FALSE;
    m_dirty |= kDirtyTexMatrixTest;
    const BYTE wanted = (BYTE)(((flags & 7) << 4) | ((flags & D3DTTFF_PROJECTED) ? 0x80 : 0));
    if ((m_texCoords[stage] & 0xF0) == wanted)
        return FALSE;
    m_texCoords[stage] = (BYTE)((m_texCoords[stage] & 0x0F) | wanted);
    m_dirty |= 0x1000000u << stage;
    return TRUE;
}

BOOL CDXVertexShader::SetTextureStageCount(UINT n)
{
    if (n > 8)
        n = 8;
    if (n == m_stageCount)
        return FALSE;
    const UINT low = std::min(n, m_stageCount), high = std::max(n, m_stageCount);
    for (UINT s = low; s < high; ++s)
        m_dirty |= 0x10000u << s;
    m_stageCount = n;
    return TRUE;
}

void CDXVertexShader::SyncFromDevice(CDXRenderState* device)
{
    const SRenderStateBlock& cache = device->GetCache();
    SetFVF(cache.fvf);
    const DWORD bits = cache.stateBits;
    SetNormalizeNormals((bits & CDXRenderState::SB_NORMALIZE) != 0);
    SetFogVertexMode(device->GetFogVertexMode());
    SetSpecularEnable((bits & CDXRenderState::SB_SPECULAR) != 0);
    SetLighting((bits & CDXRenderState::SB_LIGHTING) != 0);
    if (cache.diffuseSource != kStateUnset)
        SetDiffuseMaterialSource(cache.diffuseSource);
    if (cache.ambientSource != kStateUnset)
        SetAmbientMaterialSource(cache.ambientSource);
    if (cache.specularSource != kStateUnset)
        SetSpecularMaterialSource(cache.specularSource);
    if (cache.emissiveSource != kStateUnset)
        SetEmissiveMaterialSource(cache.emissiveSource);
    const SDXLightSet& lights = device->GetLights();
    for (UINT i = 0; i < 8; ++i)
    {
        SetLightType(i, lights.lights[i].Type);
        // The enables follow too: lights switched on before the generator was
        // attached, or restored after a reset, must not be missing from the shader.
        EnableLight(i, (lights.enableMask & (1u << i)) != 0);
    }
    SetTextureStageCount(device->GetActiveStageCount());
    for (UINT s = 0; s < m_stageCount && s < kMaxCachedStages; ++s)
    {
        SetTexCoordIndex(s, cache.stageStates[s][D3DTSS_TEXCOORDINDEX]);
        SetTextureTransformFlags(s, cache.stageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS]);
    }
    m_dirty |= kDirtyTexMatrices | kDirtyModuleConstants;
}

//---------------------------------------------------------------------------
// Per draw

BOOL CDXVertexShader::Apply(CDXRenderState* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (!d3d)
        return FALSE;
    if (m_dirty)
    {
        if ((m_dirty & kDirtyModuleConstants) && !UploadModuleConstants(device))
            return FALSE;
        if (m_dirty & kDirtyLights)
            UploadLights(device);
        if (m_dirty & kDirtyTexMatrixTest)
            UploadTextureMatrices(device);
        if (m_dirty & ~kNotShaderBits)
        {
            IDirect3DVertexShader9* shader = GetShader(device);
            if (!shader)
                return FALSE;
            GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
            d3d->SetVertexShader(shader);
            m_pCurrentShader = shader;
        }
        m_dirty = 0;
    }
    if (m_pSavedBlock)
        m_pSavedBlock->Capture();
    if (m_pNeutralBlock)
        m_pNeutralBlock->Apply();
    if (device->GetCache().generator)
        device->RefreshVertexShaderGenerator();
    return TRUE;
}

void CDXVertexShader::End(CDXRenderState* device)
{
    if (m_pSavedBlock)
        m_pSavedBlock->Apply();
    if (device->GetCache().generator)
        device->RefreshVertexShaderGenerator();
}

BOOL CDXVertexShader::NeedsRegister(DWORD request) const
{
    if (request == 0)
        return FALSE;
    if (request & 0x1)
        return TRUE;
    if ((request & 0x2) && (m_flags & 0xC))
        return TRUE;
    if ((request & 0x4) && (m_flags & kFlagLighting) && m_lights)
        return TRUE;
    if ((request & 0x8) && (m_flags & kFlagSpecular) && m_lights)
        return TRUE;
    DWORD mask = 0;
    if (request & 0x10)
        mask |= 0x10000;
    if (request & 0x20)
        mask |= 0x20000;
    if (request & 0x40)
        mask |= 0x30000;
    if (!mask)
        return FALSE;
    for (UINT s = 0; s < m_stageCount; ++s)
    {
        if (GetStageSource(s) & mask)
            return TRUE;
    }
    return FALSE;
}

UINT CDXVertexShader::GetBlendWeightCount() const
{
    const DWORD blend = m_flags & 0x3;
    switch (m_fvf & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZB1:
        return blend ? 1 : 0;
    case D3DFVF_XYZB2:
        return std::min<DWORD>(blend, 2);
    case D3DFVF_XYZB3:
        return std::min<DWORD>(blend, 3);
    default:
        return 0;
    }
}

BOOL CDXVertexShader::IsStageActive(UINT stage) const
{
    const DWORD nibble = m_texCoords[stage] & 0xF;
    if (nibble >= 9)
        return TRUE;
    const DWORD set = nibble == 8 ? 0 : nibble;
    return set < ((m_fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
}

CDXVertexShader::TexKey CDXVertexShader::GetTexKey() const
{
    BYTE masked[8];
    for (UINT i = 0; i < 8; ++i)
        masked[i] = m_texCoords[i] & m_texCoordsMask[i];
    return TexKey(HighStages(masked), LowStages(masked));
}

IDirect3DVertexShader9* CDXVertexShader::GetShader(CDXRenderState* device)
{
    const DWORD formatKey = m_fvf & m_fvfMask;
    const DWORD flagsKey = m_flags & m_flagsMask;
    const DWORD lightKey = m_lights & m_lightsMask;
    const TexKey texKey = GetTexKey();

    SLightLevel* texEntry = NULL;
    if (m_pLastTexEntry && m_lastTexKey == texKey)
    {
        texEntry = m_pLastTexEntry;
    }
    else
    {
        std::map<TexKey, SLightLevel>::iterator it = m_cache.find(texKey);
        if (it != m_cache.end())
        {
            texEntry = &it->second;
            m_lastTexKey = texKey;
            m_pLastTexEntry = texEntry;
        }
    }
    SFlagsLevel* lightEntry = NULL;
    if (texEntry)
    {
        if (texEntry->lastEntry && texEntry->lastKey == lightKey)
        {
            lightEntry = texEntry->lastEntry;
        }
        else
        {
            std::map<DWORD, SFlagsLevel>::iterator it = texEntry->next.find(lightKey);
            if (it != texEntry->next.end())
            {
                lightEntry = &it->second;
                texEntry->lastKey = lightKey;
                texEntry->lastEntry = lightEntry;
            }
        }
    }
    SFormatLevel* flagsEntry = NULL;
    if (lightEntry)
    {
        if (lightEntry->lastEntry && lightEntry->lastKey == flagsKey)
        {
            flagsEntry = lightEntry->lastEntry;
        }
        else
        {
            std::map<DWORD, SFormatLevel>::iterator it = lightEntry->next.find(flagsKey);
            if (it != lightEntry->next.end())
            {
                flagsEntry = &it->second;
                lightEntry->lastKey = flagsKey;
                lightEntry->lastEntry = flagsEntry;
            }
        }
    }
    if (flagsEntry)
    {
        if (flagsEntry->lastShader && flagsEntry->lastKey == formatKey)
            return flagsEntry->lastShader;
        std::map<DWORD, IDirect3DVertexShader9*>::iterator it = flagsEntry->shaders.find(formatKey);
        if (it != flagsEntry->shaders.end())
        {
            flagsEntry->lastKey = formatKey;
            flagsEntry->lastShader = it->second;
            return it->second;
        }
    }

    // A miss: generate once and keep the result, a failure (NULL) included.
    IDirect3DVertexShader9* shader = GenerateShader(device);
    if (!texEntry)
    {
        SLightLevel& created = m_cache[texKey];
        if (created.next.empty())
        {
            created.lastKey = 0xFFFFFFFF;
            created.lastEntry = NULL;
        }
        texEntry = &created;
    }
    m_lastTexKey = texKey;
    m_pLastTexEntry = texEntry;
    if (!lightEntry)
    {
        std::pair<std::map<DWORD, SFlagsLevel>::iterator, bool> r =
            texEntry->next.insert(std::make_pair(lightKey, SFlagsLevel()));
        if (r.second)
        {
            r.first->second.lastKey = 0xFFFFFFFF;
            r.first->second.lastEntry = NULL;
        }
        lightEntry = &r.first->second;
    }
    texEntry->lastKey = lightKey;
    texEntry->lastEntry = lightEntry;
    if (!flagsEntry)
    {
        std::pair<std::map<DWORD, SFormatLevel>::iterator, bool> r =
            lightEntry->next.insert(std::make_pair(flagsKey, SFormatLevel()));
        if (r.second)
        {
            r.first->second.lastKey = 0;
            r.first->second.lastShader = NULL;
        }
        flagsEntry = &r.first->second;
    }
    lightEntry->lastKey = flagsKey;
    lightEntry->lastEntry = flagsEntry;
    flagsEntry->shaders[formatKey] = shader;
    flagsEntry->lastKey = formatKey;
    flagsEntry->lastShader = shader;
    return shader;
}

BOOL CDXVertexShader::GenerateText(std::string* text)
{
    m_emitted = 0;
    text->clear();
    text->reserve(5120);
    DWORD version = 0;
    for (UINT i = 0; i < m_moduleCount; ++i)
        version = std::max(version, m_modules[i]->GetShaderVersion());
    char line[64];
    snprintf(line, sizeof(line), "vs.%u.%u\n", (unsigned)((version >> 8) & 0xFF), (unsigned)(version & 0xFF));
    *text += line;

    SVSInputDecl decls[16];
    for (UINT v = 0; v < 16; ++v)
    {
        decls[v].usage = 0xFF;
        decls[v].usageIndex = 0;
    }
    for (UINT i = 0; i < m_moduleCount; ++i)
    {
        if (!m_modules[i]->DeclareInputs(this, decls))
            return FALSE;
    }
    for (UINT v = 0; v < 16; ++v)
    {
        if (decls[v].usage == 0xFF || decls[v].usage >= 14)
            continue;
        snprintf(line, sizeof(line), "%s%u v%u\n", kUsageNames[decls[v].usage], (unsigned)decls[v].usageIndex, v);
        *text += line;
    }
    for (UINT i = 0; i < m_moduleCount; ++i)
    {
        if (!m_modules[i]->EmitCode(this, text))
            return FALSE;
    }
    return TRUE;
}

IDirect3DVertexShader9* CDXVertexShader::GenerateShader(CDXRenderState* device)
{
    ++m_generations;
    std::string text;
    if (!GenerateText(&text))
        return NULL;
    ID3DXBuffer* code = NULL;
    if (FAILED(D3DXAssembleShader(text.c_str(), (UINT)text.size(), NULL, NULL, 0, &code, NULL)) || !code)
    {
        if (code)
            code->Release();
        return NULL;
    }
    IDirect3DVertexShader9* shader = NULL;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (!d3d || FAILED(d3d->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader)))
        shader = NULL;
    code->Release();
    if (shader)
        m_pShaderDevice = d3d;
    return shader;
}

//---------------------------------------------------------------------------
// Constant uploads

BOOL CDXVertexShader::UploadModuleConstants(CDXRenderState* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const UINT first = (UINT)m_moduleBase[0];
    UINT next = first;
    const UINT limit = device->GetCaps().MaxVertexShaderConst;
    for (UINT i = 0; i < m_moduleCount; ++i)
    {
        m_moduleBase[i] = (float)next;
        const UINT n = m_modules[i]->GetConstantCount();
        if (!n)
            continue;
        if (next + n >= limit)
            return FALSE;
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, next, n);
        d3d->SetVertexShaderConstantF(next, m_modules[i]->GetConstants(), n);
        next += n;
    }
    if (next != first)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, kModuleBaseRegister, 2);
        d3d->SetVertexShaderConstantF(kModuleBaseRegister, m_moduleBase, 2);
    }
    if ((float)next != m_lightBase[0])
    {
        m_lightBase[0] = (float)next;
        m_dirty |= 0x100 | kDirtyTexMatrices;
    }
    return TRUE;
}

BOOL CDXVertexShader::UploadLights(CDXRenderState* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const SDXLightSet& lights = device->GetLights();
    const UINT first = (UINT)m_lightBase[0];
    UINT next = first;
    for (UINT i = 0; i < 8; ++i)
    {
        const SDXLight& light = lights.lights[i];
        const UINT size = LightBlockSize(light.Type);
        if ((UINT)m_lightBase[i] == next && !(m_dirty & (0x100u << i)))
        {
            next += size;
            continue;
        }
        m_lightBase[i] = (float)next;
        if (size == 0)
            continue;
        D3DXVECTOR4 block[5];
        block[0] = D3DXVECTOR4(light.Diffuse.r, light.Diffuse.g, light.Diffuse.b, light.Diffuse.a);
        switch (light.Type)
        {
        case D3DLIGHT_POINT:
        case D3DLIGHT_SPOT:
            block[1] = D3DXVECTOR4(light.Position.x, light.Position.y, light.Position.z, 1.0f);
            block[2] = D3DXVECTOR4(light.Attenuation0, light.Attenuation1, light.Attenuation2, light.Range);
            if (light.Type == D3DLIGHT_SPOT)
            {
                const float inner = cosf(light.Theta * 0.5f), outer = cosf(light.Phi * 0.5f);
                block[3] = D3DXVECTOR4(light.Direction.x, light.Direction.y, light.Direction.z, 0.0f);
                block[4] = D3DXVECTOR4(inner, outer, 1.0f / (inner - outer), light.Falloff);
            }
            break;
        case D3DLIGHT_DIRECTIONAL:
            block[1] = D3DXVECTOR4(light.Direction.x, light.Direction.y, light.Direction.z, 0.0f);
            break;
        default:  // the hemisphere light keeps its direction negated
            block[1] = D3DXVECTOR4(-light.Direction.x, -light.Direction.y, -light.Direction.z, -0.0f);
            break;
        }
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, next, size);
        d3d->SetVertexShaderConstantF(next, &block[0].x, size);
        next += size;
    }
    if (next != first)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, kLightBaseRegister, 2);
        d3d->SetVertexShaderConstantF(kLightBaseRegister, m_lightBase, 2);
    }
    if ((float)next != m_texMatrixBase[0])
    {
        m_texMatrixBase[0] = (float)next;
        m_dirty |= kDirtyTexMatrixTest;
    }
    return TRUE;
}

BOOL CDXVertexShader::UploadTextureMatrices(CDXRenderState* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const UINT first = (UINT)m_texMatrixBase[0];
    UINT next = first;
    for (UINT s = 0; s < m_stageCount; ++s)
    {
        if (!IsStageActive(s))
            continue;
        const UINT rows = GetStageTransformCount(s);
        if ((UINT)m_texMatrixBase[s] == next && !(m_dirty & kDirtyTexMatrixTest))
        {
            next += rows;
            continue;
        }
        m_texMatrixBase[s] = (float)next;
        if (rows == 0)
            continue;
        D3DXMATRIX transposed;
        D3DXMatrixTranspose(&transposed, &device->GetTextureMatrix(s));
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, next, rows);
        d3d->SetVertexShaderConstantF(next, &transposed._11, rows);
        next += rows;
    }
    if (next != first)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, kTexMatrixBaseRegister, 2);
        d3d->SetVertexShaderConstantF(kTexMatrixBaseRegister, m_texMatrixBase, 2);
    }
    return TRUE;
}
