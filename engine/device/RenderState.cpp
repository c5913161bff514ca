#include "engine/device/RenderState.h"

#include "engine/DeviceSeam.h"
#include "engine/shader/VertexShader.h"
#include "engine/texture/Texture.h"

namespace
{
const DWORD kTexCoordOwnStage = 0xFFFE;

// TRUE when an operation of the layer reads a texture argument.
BOOL OpReadsTexture(DWORD op, DWORD arg1, DWORD arg2)
{
    if (op == D3DTOP_DISABLE)
        return FALSE;
    const BOOL t1 = (arg1 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
    const BOOL t2 = (arg2 & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
    if (op == D3DTOP_SELECTARG1)
        return t1;
    if (op == D3DTOP_SELECTARG2)
        return t2;
    return t1 || t2;
}
}  // namespace

//---------------------------------------------------------------------------
// Texture layers

CDXTextureLayer::CDXTextureLayer() : texture(NULL)
{
    Reset();
}

CDXTextureLayer::~CDXTextureLayer()
{
    SetD3DTexture(NULL);
}

void CDXTextureLayer::Reset()
{
    D3DXMatrixIdentity(&transform);
    colorOp = D3DTOP_MODULATE;
    alphaOp = D3DTOP_MODULATE;
    colorArg1 = D3DTA_TEXTURE;
    colorArg2 = D3DTA_CURRENT;
    alphaArg1 = D3DTA_TEXTURE;
    alphaArg2 = D3DTA_CURRENT;
    minFilter = magFilter = mipFilter = D3DTEXF_LINEAR;
    addressU = addressV = D3DTADDRESS_WRAP;
    texCoordIndex = kTexCoordOwnStage;
    transformFlags = 0;
    SetD3DTexture(NULL);
}

void CDXTextureLayer::SetColorOp(D3DTEXTUREOP op, DWORD arg1, DWORD arg2)
{
    colorOp = op;
    colorArg1 = arg1;
    colorArg2 = arg2;
}

void CDXTextureLayer::SetAlphaOp(D3DTEXTUREOP op, DWORD arg1, DWORD arg2)
{
    alphaOp = op;
    alphaArg1 = arg1;
    alphaArg2 = arg2;
}

void CDXTextureLayer::SetFilter(D3DTEXTUREFILTERTYPE minF, D3DTEXTUREFILTERTYPE magF)
{
    minFilter = minF;
    magFilter = magF;
}

void CDXTextureLayer::SetAddress(D3DTEXTUREADDRESS u, D3DTEXTUREADDRESS v)
{
    addressU = u;
    addressV = v;
}

void CDXTextureLayer::SetTexCoordIndex(DWORD value)
{
    texCoordIndex = value;
}

void CDXTextureLayer::SetTransform(DWORD flags, const D3DXMATRIX& m)
{
    transformFlags = flags;
    transform = m;
}

void CDXTextureLayer::SetD3DTexture(IDirect3DBaseTexture9* newTexture)
{
    if (newTexture)
        newTexture->AddRef();
    if (texture)
        texture->Release();
    texture = newTexture;
}

void CDXTextureLayer::SetTexture(CDXTexture* engineTexture, UINT image)
{
    SetD3DTexture(engineTexture ? engineTexture->GetTexture(image) : NULL);
}

BOOL CDXTextureLayer::UsesTexture() const
{
    return OpReadsTexture(colorOp, colorArg1, colorArg2) || OpReadsTexture(alphaOp, alphaArg1, alphaArg2);
}

//---------------------------------------------------------------------------
// Construction and sending

CDXRenderState::CDXRenderState()
    : m_layerBaseStage(0), m_bMirrored(FALSE), m_layerCount(0), m_locks(0), m_pIndices(NULL)
{
    SRenderStateBlock& c = m_cache;
    c.stateBits = SB_LIGHTING | SB_ZENABLE | SB_ZWRITE | SB_RGBWRITE | SB_ALPHAWRITE | SB_MULTISAMPLE |
                  SB_TABLEFOG;  // 0x6607
    c.shadeMode = c.fillMode = c.cullMode = kStateUnset;
    c.fogMode = D3DFOG_NONE;
    c.fogStart = 0.0f;
    c.fogEnd = 0.0f;
    c.fogColor = 0;
    c.blendOp = c.srcBlend = c.destBlend = c.zFunc = c.alphaFunc = kStateUnset;
    c.alphaRef = 0;
    c.stencilFunc = kStateUnset;
    c.stencilRef = 0;
    c.stencilPass = c.stencilFail = c.stencilZFail = kStateUnset;
    c.stencilMask = 0xFFFFFFFF;
    c.stencilWriteMask = 0xFFFFFFFF;
    c.ambient = 0;
    c.textureFactor = 0;
    c.diffuseSource = c.ambientSource = c.specularSource = c.emissiveSource = kStateUnset;
    for (UINT s = 0; s < kMaxCachedStages; ++s)
    {
        for (UINT t = 0; t < 32; ++t)
            c.stageStates[s][t] = kStageStateUnset;
        c.stageStates[s][D3DTSS_TEXCOORDINDEX] = s;
        c.stageStates[s][D3DTSS_TEXTURETRANSFORMFLAGS] = 0;
        for (UINT t = 0; t < 16; ++t)
            c.samplerStates[s][t] = kStageStateUnset;
        D3DXMatrixIdentity(&m_textureMatrices[s]);
    }
    c.vertexMode = VP_FIXED;
    c.vertexShader = NULL;
    c.pixelShader = NULL;
    c.generator = NULL;
    c.fvf = 0;
    c.blendWeights = 0;
    c.depthBias = 0;

    memset(&m_lights, 0, sizeof(m_lights));
    for (UINT i = 0; i < kVSConstantBlockSize; ++i)
        m_constants[i] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_constants[0] = D3DXVECTOR4(0.0f, 0.5f, 2.0f, 1.0f);
    for (UINT m = 0; m < 6; ++m)  // view x projection, view and the four world matrices
        D3DXMatrixIdentity(reinterpret_cast<D3DXMATRIX*>(&m_constants[1 + 4 * m]));
    D3DXMatrixIdentity(&m_projection);
    memset(&m_viewport, 0, sizeof(m_viewport));
}

CDXRenderState::~CDXRenderState()
{
}

UINT CDXRenderState::GetMaxStages() const
{
    return std::min<UINT>(m_deviceCaps.MaxTextureBlendStages, kMaxCachedStages);
}

void CDXRenderState::SendRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (!m_pDevice)
        return;
    GetDeviceSeam()->OnStateSent(DEVCALL_RENDERSTATE, 0, state);
    m_pDevice->SetRenderState(state, value);
}

void CDXRenderState::SendStageState(UINT stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (!m_pDevice)
        return;
    GetDeviceSeam()->OnStateSent(DEVCALL_TEXTURESTAGESTATE, stage, type);
    m_pDevice->SetTextureStageState(stage, type, value);
}

void CDXRenderState::SendSamplerState(UINT sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (!m_pDevice)
        return;
    GetDeviceSeam()->OnStateSent(DEVCALL_SAMPLERSTATE, sampler, type);
    m_pDevice->SetSamplerState(sampler, type, value);
}

void CDXRenderState::SendConstants(UINT first, UINT count)
{
    if (!m_pDevice)
        return;
    GetDeviceSeam()->OnStateSent(DEVCALL_VSCONSTANT, first, count);
    m_pDevice->SetVertexShaderConstantF(first, &m_constants[first].x, count);
}

void CDXRenderState::SendWholeConstantBlock()
{
    SendConstants(0, kVSConstantBlockSize);
}

void CDXRenderState::SetStateBit(DWORD bit, BOOL on, D3DRENDERSTATETYPE state)
{
    if (((m_cache.stateBits & bit) != 0) == (on != FALSE))
        return;
    if (on)
        m_cache.stateBits |= bit;
    else
        m_cache.stateBits &= ~bit;
    SendRenderState(state, on ? TRUE : FALSE);
}

void CDXRenderState::SetCachedValue(DWORD* cached, D3DRENDERSTATETYPE state, DWORD value)
{
    if (*cached == value)
        return;
    *cached = value;
    SendRenderState(state, value);
}

//---------------------------------------------------------------------------
// Boolean states

void CDXRenderState::SetLightingEnable(BOOL on)
{
    if (((m_cache.stateBits & SB_LIGHTING) != 0) == (on != FALSE))
        return;
    SetStateBit(SB_LIGHTING, on, D3DRS_LIGHTING);
    if (m_cache.generator)
        m_cache.generator->SetLighting(on);
}

void CDXRenderState::SetZEnable(BOOL on)
{
    if (m_locks & LOCK_ZENABLE)
        return;
    SetStateBit(SB_ZENABLE, on, D3DRS_ZENABLE);
}

void CDXRenderState::SetZWriteEnable(BOOL on)
{
    if (m_locks & LOCK_ZWRITE)
        return;
    SetStateBit(SB_ZWRITE, on, D3DRS_ZWRITEENABLE);
}

void CDXRenderState::SetAlphaTestEnable(BOOL on)
{
    if (m_locks & LOCK_ALPHATEST)
        return;
    SetStateBit(SB_ALPHATEST, on, D3DRS_ALPHATESTENABLE);
}

void CDXRenderState::SetAlphaBlendEnable(BOOL on)
{
    if (m_locks & LOCK_ALPHABLEND)
        return;
    SetStateBit(SB_ALPHABLEND, on, D3DRS_ALPHABLENDENABLE);
}

void CDXRenderState::SetFogEnable(BOOL on)
{
    if (m_cache.fogMode == D3DFOG_NONE)
        on = FALSE;
    SetStateBit(SB_FOG, on, D3DRS_FOGENABLE);
}

void CDXRenderState::SetNormalizeNormals(BOOL on)
{
    if (((m_cache.stateBits & SB_NORMALIZE) != 0) == (on != FALSE))
        return;
    SetStateBit(SB_NORMALIZE, on, D3DRS_NORMALIZENORMALS);
    if (m_cache.generator)
        m_cache.generator->SetNormalizeNormals(on);
}

void CDXRenderState::SetSpecularEnable(BOOL on)
{
    if (((m_cache.stateBits & SB_SPECULAR) != 0) == (on != FALSE))
        return;
    SetStateBit(SB_SPECULAR, on, D3DRS_SPECULARENABLE);
    if (m_cache.generator)
        m_cache.generator->SetSpecularEnable(on);
}

void CDXRenderState::SetSoftwareVertexProcessing(BOOL on)
{
    if (!(GetCurrentMode().behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING))
        return;
    if (((m_cache.stateBits & SB_SOFTWAREVP) != 0) == (on != FALSE))
        return;
    if (on)
        m_cache.stateBits |= SB_SOFTWAREVP;
    else
        m_cache.stateBits &= ~SB_SOFTWAREVP;
    m_cache.vertexShader = NULL;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_OTHER, 0, 0);
        m_pDevice->SetSoftwareVertexProcessing(on);
    }
}

void CDXRenderState::SendColorWrite()
{
    if (!(m_deviceCaps.PrimitiveMiscCaps & D3DPMISCCAPS_COLORWRITEENABLE))
        return;
    DWORD value = 0;
    if (m_cache.stateBits & SB_RGBWRITE)
        value |= 7;
    if (m_cache.stateBits & SB_ALPHAWRITE)
        value |= 8;
    SendRenderState(D3DRS_COLORWRITEENABLE, value);
}

void CDXRenderState::SetRGBWriteEnable(BOOL on)
{
    if (((m_cache.stateBits & SB_RGBWRITE) != 0) == (on != FALSE))
        return;
    m_cache.stateBits ^= SB_RGBWRITE;
    SendColorWrite();
}

void CDXRenderState::SetAlphaWriteEnable(BOOL on)
{
    if (((m_cache.stateBits & SB_ALPHAWRITE) != 0) == (on != FALSE))
        return;
    m_cache.stateBits ^= SB_ALPHAWRITE;
    SendColorWrite();
}

void CDXRenderState::SetColorWriteEnable(BOOL on)
{
    const DWORD both = SB_RGBWRITE | SB_ALPHAWRITE;
    const DWORD wanted = on ? both : 0;
    if ((m_cache.stateBits & both) == wanted)
        return;
    m_cache.stateBits = (m_cache.stateBits & ~both) | wanted;
    SendColorWrite();
}

void CDXRenderState::SetDitherEnable(BOOL on)
{
    SetStateBit(SB_DITHER, on, D3DRS_DITHERENABLE);
}

void CDXRenderState::SetStencilEnable(BOOL on)
{
    SetStateBit(SB_STENCIL, on, D3DRS_STENCILENABLE);
}

void CDXRenderState::SetMultiSampleAntiAlias(BOOL on)
{
    SetStateBit(SB_MULTISAMPLE, on, D3DRS_MULTISAMPLEANTIALIAS);
}

void CDXRenderState::SetTableFog(BOOL on)
{
    const DWORD needed = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    const BOOL allowed = on && m_cache.vertexMode == VP_FIXED && (m_deviceCaps.RasterCaps & needed) == needed;
    const DWORD wanted = allowed ? SB_TABLEFOG : 0;
    if ((m_cache.stateBits & SB_TABLEFOG) == wanted)
        return;
    m_cache.stateBits = (m_cache.stateBits & ~SB_TABLEFOG) | wanted;
    ApplyFogMode();
}

//---------------------------------------------------------------------------
// Value states

void CDXRenderState::SetBlendFunc(DWORD src, DWORD dest)
{
    if (m_locks & LOCK_ALPHABLEND)
        return;
    SetCachedValue(&m_cache.srcBlend, D3DRS_SRCBLEND, src);
    SetCachedValue(&m_cache.destBlend, D3DRS_DESTBLEND, dest);
}

void CDXRenderState::SetBlendOp(DWORD op)
{
    if (m_locks & LOCK_ALPHABLEND)
        return;
    SetCachedValue(&m_cache.blendOp, D3DRS_BLENDOP, op);
}

void CDXRenderState::SetAlphaFunc(DWORD func, float reference)
{
    if (m_locks & LOCK_ALPHATEST)
        return;
    SetCachedValue(&m_cache.alphaFunc, D3DRS_ALPHAFUNC, func);
    SetCachedValue(&m_cache.alphaRef, D3DRS_ALPHAREF, (DWORD)(reference * 255.0f));
}

void CDXRenderState::SetStencilFunc(DWORD func, DWORD ref)
{
    SetCachedValue(&m_cache.stencilFunc, D3DRS_STENCILFUNC, func);
    SetCachedValue(&m_cache.stencilRef, D3DRS_STENCILREF, ref);
}

void CDXRenderState::SetStencilOp(DWORD pass, DWORD zfail, DWORD fail)
{
    SetCachedValue(&m_cache.stencilPass, D3DRS_STENCILPASS, pass);
    SetCachedValue(&m_cache.stencilZFail, D3DRS_STENCILZFAIL, zfail);
    SetCachedValue(&m_cache.stencilFail, D3DRS_STENCILFAIL, fail);
}

void CDXRenderState::SetStencilMask(DWORD mask, DWORD writeMask)
{
    SetCachedValue(&m_cache.stencilMask, D3DRS_STENCILMASK, mask);
    SetCachedValue(&m_cache.stencilWriteMask, D3DRS_STENCILWRITEMASK, writeMask);
}

void CDXRenderState::SetTextureFactor(D3DCOLOR color)
{
    SetCachedValue(&m_cache.textureFactor, D3DRS_TEXTUREFACTOR, color);
}

void CDXRenderState::SetAmbientColor(D3DCOLOR color)
{
    if (m_cache.ambient == color)
        return;
    SetCachedValue(&m_cache.ambient, D3DRS_AMBIENT, color);
    UpdateAmbientConstant();
}

void CDXRenderState::SetShadeMode(DWORD mode)
{
    SetCachedValue(&m_cache.shadeMode, D3DRS_SHADEMODE, mode);
}

void CDXRenderState::SetFillMode(DWORD mode)
{
    SetCachedValue(&m_cache.fillMode, D3DRS_FILLMODE, mode);
}

void CDXRenderState::SetZFunc(DWORD func)
{
    SetCachedValue(&m_cache.zFunc, D3DRS_ZFUNC, func);
}

void CDXRenderState::SetTextureStageState(UINT stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kMaxCachedStages || (UINT)type >= 32)
    {
        SendStageState(stage, type, value);
        return;
    }
    DWORD& cached = m_cache.stageStates[stage][type];
    if (cached == value)
        return;
    cached = value;
    SendStageState(stage, type, value);
    // The generator follows the coordinate sources and transforms whoever sets them.
    if (m_cache.generator)
    {
        if (type == D3DTSS_TEXCOORDINDEX)
            m_cache.generator->SetTexCoordIndex(stage, value);
        else if (type == D3DTSS_TEXTURETRANSFORMFLAGS)
            m_cache.generator->SetTextureTransformFlags(stage, value);
    }
}

void CDXRenderState::SetSamplerState(UINT sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= kMaxCachedStages || (UINT)type >= 16)
    {
        SendSamplerState(sampler, type, value);
        return;
    }
    DWORD& cached = m_cache.samplerStates[sampler][type];
    if (cached == value)
        return;
    cached = value;
    SendSamplerState(sampler, type, value);
}

void CDXRenderState::SetColorOp(UINT stage, DWORD op, DWORD arg1, DWORD arg2)
{
    SetTextureStageState(stage, D3DTSS_COLOROP, op);
    SetTextureStageState(stage, D3DTSS_COLORARG1, arg1);
    SetTextureStageState(stage, D3DTSS_COLORARG2, arg2);
}

void CDXRenderState::SetAlphaOp(UINT stage, DWORD op, DWORD arg1, DWORD arg2)
{
    SetTextureStageState(stage, D3DTSS_ALPHAOP, op);
    SetTextureStageState(stage, D3DTSS_ALPHAARG1, arg1);
    SetTextureStageState(stage, D3DTSS_ALPHAARG2, arg2);
}

void CDXRenderState::SetStageOps(UINT stage, DWORD colorOp, DWORD colorArg1, DWORD colorArg2,
                                 DWORD alphaOp, DWORD alphaArg1, DWORD alphaArg2)
{
    SetColorOp(stage, colorOp, colorArg1, colorArg2);
    SetAlphaOp(stage, alphaOp, alphaArg1, alphaArg2);
}

void CDXRenderState::SetTexCoordIndex(UINT stage, DWORD value)
{
    SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, value);
}

void CDXRenderState::DisableTextureTransform(UINT stage)
{
    SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, 0);
}

void CDXRenderState::SetTexture(UINT stage, IDirect3DBaseTexture9* texture)
{
    if (!m_pDevice)
        return;
    GetDeviceSeam()->OnStateSent(DEVCALL_TEXTURE, stage, 0);
    m_pDevice->SetTexture(stage, texture);
}

//---------------------------------------------------------------------------
// Defaults

void CDXRenderState::SetDefaultState()
{
    SetLightingEnable(TRUE);
    SetAlphaBlendEnable(TRUE);
    SetBlendOp(D3DBLENDOP_ADD);
    SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    SetAlphaTestEnable(FALSE);
    SetZEnable(TRUE);
    SetZWriteEnable(TRUE);
    SetColorWriteEnable(TRUE);
    SetZFunc(D3DCMP_LESSEQUAL);
    SetShadeMode(D3DSHADE_GOURAUD);
    SetCullMode(D3DCULL_NONE);
    const D3DFORMAT format = m_backBufferDesc.Format;
    SetDitherEnable(format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5);
    SetMultiSampleAntiAlias(TRUE);
    SetDefaultMaterial();
    SetDefaultTextureState();
}

void CDXRenderState::SetDefaultTextureState()
{
    SetLayerBaseStage(1);
    SetTexCoordIndex(0, 0);
    SetDefaultStageOps(0);
    SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

void CDXRenderState::SetDefaultStageOps(UINT stage)
{
    SetStageOps(stage, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
                D3DTA_CURRENT);
}

void CDXRenderState::ResetStage(UINT stage)
{
    SetTexCoordIndex(stage, stage);
    DisableTextureTransform(stage);
}

void CDXRenderState::ResetTexCoordIndices()
{
    const UINT maxStages = GetMaxStages();
    for (UINT s = 0; s < maxStages; ++s)
        ResetStage(s);
}

BOOL CDXRenderState::IsTextureAddressSupported(D3DTEXTUREADDRESS u, D3DTEXTUREADDRESS v) const
{
    struct SAddressBit
    {
        D3DTEXTUREADDRESS mode;
        DWORD bit;
    };
    static const SAddressBit kBits[] = {
        {D3DTADDRESS_WRAP, 0x1}, {D3DTADDRESS_MIRROR, 0x2}, {D3DTADDRESS_CLAMP, 0x4},
        {D3DTADDRESS_BORDER, 0x8}, {D3DTADDRESS_MIRRORONCE, 0x20},
    };
    DWORD bu = 0, bv = 0;
    for (size_t i = 0; i < sizeof(kBits) / sizeof(kBits[0]); ++i)
    {
        if (kBits[i].mode == u)
            bu = kBits[i].bit;
        if (kBits[i].mode == v)
            bv = kBits[i].bit;
    }
    const DWORD caps = m_deviceCaps.TextureAddressCaps;
    if (!bu || !bv)
        return FALSE;
    if (u == v)
        return (caps & bu) != 0;
    return (caps & bu) && (caps & bv) && (caps & D3DPTADDRESSCAPS_INDEPENDENTUV);
}

//---------------------------------------------------------------------------
// Texture layers

UINT CDXRenderState::GetFreeStageCount() const
{
    const UINT maxStages = m_deviceCaps.MaxTextureBlendStages;
    return maxStages > m_layerCount ? maxStages - m_layerCount : 0;
}

UINT CDXRenderState::GetFreeTextureCount() const
{
    UINT used = 0;
    for (UINT i = 0; i < m_layerCount; ++i)
    {
        if (m_layers[i].colorOp != D3DTOP_DISABLE && m_layers[i].UsesTexture())
            ++used;
    }
    const UINT maxTextures = m_deviceCaps.MaxSimultaneousTextures;
    return maxTextures > used ? maxTextures - used : 0;
}

void CDXRenderState::ApplyTextureLayers()
{
    for (UINT i = 0; i < m_layerCount; ++i)
    {
        const CDXTextureLayer& layer = m_layers[i];
        const UINT s = m_layerBaseStage + i;
        SetColorOp(s, layer.colorOp, layer.colorArg1, layer.colorArg2);
        if (layer.colorOp == D3DTOP_DISABLE)
            break;
        SetAlphaOp(s, layer.alphaOp, layer.alphaArg1, layer.alphaArg2);
        if (!layer.UsesTexture())
        {
            SetTexture(s, NULL);
            continue;
        }
        SetSamplerState(s, D3DSAMP_MINFILTER, layer.minFilter);
        SetSamplerState(s, D3DSAMP_MAGFILTER, layer.magFilter);
        SetSamplerState(s, D3DSAMP_MIPFILTER, layer.mipFilter);
        SetSamplerState(s, D3DSAMP_ADDRESSU, layer.addressU);
        SetSamplerState(s, D3DSAMP_ADDRESSV, layer.addressV);
        DWORD index = layer.texCoordIndex;
        if ((index & 0xFFFF) == kTexCoordOwnStage)
            index = (index & 0xFFFF0000) | s;
        SetTexCoordIndex(s, index);
        if (layer.transformFlags == 0)
            DisableTextureTransform(s);
        else
            SetTextureTransform(s, layer.transformFlags, layer.transform);
        SetTexture(s, layer.texture);
    }
}

void CDXRenderState::SetLayerCount(UINT n)
{
    if (n > kMaxTextureLayers || n == m_layerCount)
        return;
    const UINT maxStages = GetMaxStages();
    for (UINT i = n; i < m_layerCount; ++i)
    {
        const UINT s = m_layerBaseStage + i;
        SetTexture(s, NULL);
        if (s < maxStages)
            ResetStage(s);
    }
    m_layerCount = n;
    const UINT next = m_layerBaseStage + n;
    if (next < maxStages)
        SetTextureStageState(next, D3DTSS_COLOROP, D3DTOP_DISABLE);
    if (m_cache.generator)
        m_cache.generator->SetTextureStageCount(next);
}

BOOL CDXRenderState::SetLayerBaseStage(UINT stage)
{
    if (stage == m_layerBaseStage)
        return TRUE;
    const UINT maxStages = GetMaxStages();
    if (stage + m_layerCount > maxStages)
        return FALSE;
    const UINT low = std::min(stage, m_layerBaseStage);
    const UINT high = std::max(stage, m_layerBaseStage) + m_layerCount;
    for (UINT s = low; s < high; ++s)
    {
        ResetStage(s);
        SetTexture(s, NULL);
    }
    const UINT next = stage + m_layerCount;
    if (next < maxStages)
    {
        SetTextureStageState(next, D3DTSS_COLOROP, D3DTOP_DISABLE);
        ResetStage(next);
        SetTexture(next, NULL);
    }
    if (m_cache.generator)
        m_cache.generator->SetTextureStageCount(next);
    m_layerBaseStage = stage;
    ApplyTextureLayers();
    return TRUE;
}

//---------------------------------------------------------------------------
// Sending everything again after a reset

void CDXRenderState::ApplyAll()
{
    if (!m_pDevice)
        return;
    const SRenderStateBlock& c = m_cache;
    const DWORD bits = c.stateBits;
    SendRenderState(D3DRS_LIGHTING, (bits & SB_LIGHTING) ? TRUE : FALSE);
    SendRenderState(D3DRS_ALPHABLENDENABLE, (bits & SB_ALPHABLEND) ? TRUE : FALSE);
    SendRenderState(D3DRS_ALPHATESTENABLE, (bits & SB_ALPHATEST) ? TRUE : FALSE);
    if (c.alphaFunc != kStateUnset)
        SendRenderState(D3DRS_ALPHAFUNC, c.alphaFunc);
    SendRenderState(D3DRS_ALPHAREF, c.alphaRef);
    SendRenderState(D3DRS_ZENABLE, (bits & SB_ZENABLE) ? TRUE : FALSE);
    SendRenderState(D3DRS_ZWRITEENABLE, (bits & SB_ZWRITE) ? TRUE : FALSE);
    SendRenderState(D3DRS_STENCILENABLE, (bits & SB_STENCIL) ? TRUE : FALSE);
    SendRenderState(D3DRS_STENCILREF, c.stencilRef);
    SendRenderState(D3DRS_STENCILMASK, c.stencilMask);
    SendRenderState(D3DRS_STENCILWRITEMASK, c.stencilWriteMask);

    // Fog parameters again; the enable follows the cached bit, so fog that
    // drawing code switched off stays off.
    const DWORD fogBit = bits & SB_FOG;
    SetFog((D3DFOGMODE)c.fogMode, c.fogStart, c.fogEnd, c.fogColor);
    m_cache.stateBits = (m_cache.stateBits & ~SB_FOG) | fogBit;
    SendRenderState(D3DRS_FOGENABLE, fogBit ? TRUE : FALSE);
    SendRenderState(D3DRS_NORMALIZENORMALS, (bits & SB_NORMALIZE) ? TRUE : FALSE);
    SendRenderState(D3DRS_SPECULARENABLE, (bits & SB_SPECULAR) ? TRUE : FALSE);

    if (GetCurrentMode().behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING)
        m_pDevice->SetSoftwareVertexProcessing((bits & SB_SOFTWAREVP) ? TRUE : FALSE);

    SendColorWrite();
    SendRenderState(D3DRS_DITHERENABLE, (bits & SB_DITHER) ? TRUE : FALSE);
    SendRenderState(D3DRS_MULTISAMPLEANTIALIAS, (bits & SB_MULTISAMPLE) ? TRUE : FALSE);
    SendRenderState(D3DRS_AMBIENT, c.ambient);
    SendRenderState(D3DRS_TEXTUREFACTOR, c.textureFactor);

    struct SOptional
    {
        DWORD value;
        D3DRENDERSTATETYPE state;
    };
    const SOptional optional[] = {
        {c.blendOp, D3DRS_BLENDOP},
        {c.srcBlend, D3DRS_SRCBLEND},
        {c.destBlend, D3DRS_DESTBLEND},
        {c.zFunc, D3DRS_ZFUNC},
        {c.stencilFunc, D3DRS_STENCILFUNC},
        {c.stencilPass, D3DRS_STENCILPASS},
        {c.stencilZFail, D3DRS_STENCILZFAIL},
        {c.stencilFail, D3DRS_STENCILFAIL},
        {c.shadeMode, D3DRS_SHADEMODE},
        {c.fillMode, D3DRS_FILLMODE},
        {c.diffuseSource, D3DRS_DIFFUSEMATERIALSOURCE},
        {c.specularSource, D3DRS_SPECULARMATERIALSOURCE},
        {c.ambientSource, D3DRS_AMBIENTMATERIALSOURCE},
        {c.emissiveSource, D3DRS_EMISSIVEMATERIALSOURCE},
    };
    for (size_t i = 0; i < sizeof(optional) / sizeof(optional[0]); ++i)
    {
        if (optional[i].value != kStateUnset)
            SendRenderState(optional[i].state, optional[i].value);
    }
    if (c.cullMode != kStateUnset)
    {
        DWORD cull = c.cullMode;
        if (m_bMirrored && cull != D3DCULL_NONE)
            cull = (cull == D3DCULL_CW) ? D3DCULL_CCW : D3DCULL_CW;
        SendRenderState(D3DRS_CULLMODE, cull);
    }

    switch (c.vertexMode)
    {
    case VP_FIXED:
        m_pDevice->SetVertexShader(NULL);
        break;
    case VP_SHADER:
        if (c.vertexShader)
            m_pDevice->SetVertexShader(c.vertexShader);
        break;
    case VP_GENERATED:
        if (c.generator)
        {
            // After the device was re-created the generator still names a
            // shader of the old one until its cache is dropped: never set that.
            if (IDirect3DVertexShader9* vs = c.generator->GetCurrentShader())
            {
                IDirect3DDevice9* owner = NULL;
                if (SUCCEEDED(vs->GetDevice(&owner)) && owner)
                {
                    owner->Release();
                    if (owner == m_pDevice)
                        m_pDevice->SetVertexShader(vs);
                }
            }
            c.generator->MarkChanged();
        }
        SendWholeConstantBlock();
        break;
    }
    if (c.generator)
        c.generator->SyncFromDevice(this);

    if (c.fvf != 0)
        m_pDevice->SetFVF(c.fvf);
    if (c.pixelShader)
        m_pDevice->SetPixelShader(c.pixelShader);

    const UINT maxStages = GetMaxStages();
    for (UINT s = 0; s < maxStages; ++s)
    {
        for (UINT t = 0; t < 32; ++t)
        {
            if (c.stageStates[s][t] != kStageStateUnset)
                SendStageState(s, (D3DTEXTURESTAGESTATETYPE)t, c.stageStates[s][t]);
        }
        for (UINT t = 0; t < 16; ++t)
        {
            if (c.samplerStates[s][t] != kStageStateUnset)
                SendSamplerState(s, (D3DSAMPLERSTATETYPE)t, c.samplerStates[s][t]);
        }
    }

    const SDXLightSet lights = m_lights;
    RestoreLights(lights);
    SetDepthBias(0);
    SetFullViewport();
}

//---------------------------------------------------------------------------
// The render-state stack

struct CRenderStateStack::SEntry
{
    CLinkedListItem link;
    IDirect3DStateBlock9* block;
    UINT failedAbove;  // pushes that failed while this entry was on top
    SRenderStateBlock saved;
};

CRenderStateStack::CRenderStateStack() : m_failedAtBottom(0)
{
    CLinkedListItem::LinkSentinels(&m_head, &m_tail);
}

CRenderStateStack::~CRenderStateStack()
{
    while (!IsEmpty())
    {
        SEntry* entry = reinterpret_cast<SEntry*>(m_tail.m_pPrev);
        entry->link.Remove();
        if (entry->block)
            entry->block->Release();
        delete entry;
    }
}

BOOL CRenderStateStack::Push(CDXRenderState* state)
{
    static_assert(offsetof(SEntry, link) == 0, "the link starts the entry");
    SEntry* entry = state->m_pDevice ? new (std::nothrow) SEntry : NULL;
    if (entry)
    {
        entry->block = NULL;
        entry->failedAbove = 0;
        if (FAILED(state->m_pDevice->CreateStateBlock(D3DSBT_ALL, &entry->block)) || !entry->block)
        {
            delete entry;
            entry = NULL;
        }
    }
    if (!entry)
    {
        // Remember the failure so that its Pop does not take an older entry.
        if (IsEmpty())
            ++m_failedAtBottom;
        else
            ++reinterpret_cast<SEntry*>(m_tail.m_pPrev)->failedAbove;
        return FALSE;
    }
    entry->block->Capture();
    entry->saved = state->m_cache;
    m_tail.InsertBefore(&entry->link);
    return TRUE;
}

void CRenderStateStack::Pop(CDXRenderState* state)
{
    if (IsEmpty())
    {
        if (m_failedAtBottom)
            --m_failedAtBottom;
        return;
    }
    SEntry* entry = reinterpret_cast<SEntry*>(m_tail.m_pPrev);
    if (entry->failedAbove)
    {
        --entry->failedAbove;  // the pair of a Push that pushed nothing
        return;
    }
    entry->link.Remove();
    state->m_cache = entry->saved;
    entry->block->Apply();
    if (state->m_cache.generator)
        state->m_cache.generator->SyncFromDevice(state);
    entry->block->Release();
    delete entry;
}
