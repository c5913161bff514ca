#include "platform/pch.h"

#include "environment/ocean/flat/SurfaceTechniques.h"

#include "engine/device/DX3DDevice.h"
#include "environment/ocean/Ocean.h"
#include "environment/ocean/OceanEnvironment.h"

COceanSurfaceTechniques::COceanSurfaceTechniques(CDXOcean* ocean, COceanPassList* passes, BOOL simpleWave)
    : m_pOcean(ocean), m_pPasses(passes), m_bSimpleWave(simpleWave)
{
}

IOceanEnvironment* COceanSurfaceTechniques::Environment() const
{
    return m_pOcean->m_pEnvironment;
}

const D3DCAPS9& COceanSurfaceTechniques::Caps(CDX3DDevice* device) const
{
    return device->GetCaps();
}

BOOL COceanSurfaceTechniques::IsReflectionMapOn()
{
    return Environment()->IsReflectionEnabled() && m_pOcean->m_pReflectionMap != NULL;
}

int COceanSurfaceTechniques::GetShoalKind()
{
    IOceanEnvironment* environment = Environment();
    const int mode = environment->GetShoalLevel();
    if (mode == 1)
    {
        const SOceanShoalRecord* record = static_cast<const SOceanShoalRecord*>(environment->GetReflectionTarget());
        if (record != NULL && record->texture != NULL)
            return 1;
    }
    if (mode == 2 && m_pOcean->m_pShoalMap != NULL)
        return 2;
    return 0;
}

IDirect3DTexture9* COceanSurfaceTechniques::GetShoalTexture(CDX3DDevice* device, int kind)
{
    if (kind != 1)
        return m_pOcean->m_pShoalMap;
    const SOceanShoalRecord* record = static_cast<const SOceanShoalRecord*>(Environment()->GetRefractionTarget());
    if (record == NULL || record->texture == NULL)
        return NULL;
    return record->texture->GetFrameTexture(device, 0, 0);
}

BOOL COceanSurfaceTechniques::BeginPassRecording(CDX3DDevice* device)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL || !device->GetStateStack().Push(device))
        return FALSE;
    if (FAILED(d3d->BeginStateBlock()))
    {
        device->GetStateStack().Pop(device);
        return FALSE;
    }
    return TRUE;
}

IDirect3DStateBlock9* COceanSurfaceTechniques::EndPassRecording(CDX3DDevice* device)
{
    IDirect3DStateBlock9* block = NULL;
    const HRESULT hr = device->GetD3DDevice()->EndStateBlock(&block);
    // The saved state is put back either way, so the stack stays paired.
    device->GetStateStack().Pop(device);
    if (FAILED(hr))
    {
        if (block)
            block->Release();
        return NULL;
    }
    return block;
}

BOOL COceanSurfaceTechniques::RecordPass(CDX3DDevice* device, WORD flatShaderId, int textureStage,
                                         const CStateCalls& states, SOceanPass* pass)
{
    *pass = SOceanPass();
    pass->textureStage = textureStage;
    pass->vertexShader = LoadVertexShaderResource(device, ShaderId(flatShaderId));
    if (pass->vertexShader == NULL)
        return FALSE;
    IDirect3DStateBlock9** blocks[2] = {&pass->applyBlock, &pass->restoreBlock};
    for (IDirect3DStateBlock9** block : blocks)
    {
        if (!BeginPassRecording(device))
        {
            pass->Release();
            return FALSE;
        }
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        d3d->SetVertexShader(pass->vertexShader);
        d3d->SetPixelShader(NULL);
        states(d3d);
        *block = EndPassRecording(device);
        if (*block == NULL)
        {
            pass->Release();
            return FALSE;
        }
    }
    return TRUE;
}

BOOL COceanSurfaceTechniques::ValidateAndAppend(CDX3DDevice* device, SOceanPass* pass)
{
    if (!pass->Validate(device))
    {
        pass->Release();
        ClearOceanPasses(m_pPasses);
        return FALSE;
    }
    m_pPasses->push_back(*pass);
    return TRUE;
}

void COceanSurfaceTechniques::RecordShoalStage(IDirect3DDevice9* d3d, IDirect3DTexture9* shoal, BOOL linear,
                                               BOOL canBlend)
{
    d3d->SetTexture(0, shoal);
    if (shoal != NULL && canBlend)
    {
        const DWORD filter = linear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        d3d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
    }
    else
        d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    d3d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d3d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

EOceanTechniqueKind COceanSurfaceTechniques::ChooseTechnique(CDX3DDevice* device, BOOL pixelShader11,
                                                             BOOL pixelShader20)
{
    IOceanEnvironment* environment = Environment();
    if (pixelShader20 && CreatePixelShader20Technique(device))
        return OCEAN_TECHNIQUE_PIXEL_SHADER_20;
    if (pixelShader11 && environment->IsShadedReflectionEnabled() && m_pOcean->m_pReflectionMap != NULL &&
        CreatePixelShader11Technique(device))
        return OCEAN_TECHNIQUE_FIXED_FUNCTION;

    const D3DCAPS9& caps = Caps(device);
    ClearOceanPasses(m_pPasses);

    // The textures one pass would need.
    const int kind = GetShoalKind();
    UINT needed = kind != 0 ? 2 : 1;
    const BOOL refraction = m_pOcean->IsRefractionActive();
    if (refraction)
        ++needed;
    if (IsReflectionMapOn())
        ++needed;
    if (m_pOcean->m_pFoamMap != NULL)
        ++needed;

    if (needed <= caps.MaxSimultaneousTextures)
    {
        const BOOL canLerp = (caps.TextureOpCaps & D3DTEXOPCAPS_LERP) != 0;
        typedef BOOL (COceanSurfaceTechniques::*PTechnique)(CDX3DDevice*, BOOL);
        const BOOL tryFresnel = !refraction && kind == 0;
        const BOOL tryShoalFresnel = !(kind != 0 && refraction);
        const struct
        {
            BOOL tried;
            PTechnique create;
        } order[3] = {
            {tryFresnel, &COceanSurfaceTechniques::CreateFresnelTechnique},
            {tryShoalFresnel, &COceanSurfaceTechniques::CreateShoalFresnelTechnique},
            {TRUE, &COceanSurfaceTechniques::CreateShoalRefractionFresnelTechnique},
        };
        for (const auto& technique : order)
        {
            if (!technique.tried)
                continue;
            if (canLerp && (this->*technique.create)(device, TRUE))
                return OCEAN_TECHNIQUE_FIXED_FUNCTION;
            if ((this->*technique.create)(device, FALSE))
                return OCEAN_TECHNIQUE_FIXED_FUNCTION;
        }
    }

    BOOL done;
    if (caps.MaxTextureBlendStages > 1 && (caps.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3))
        done = CreateMultiPassTechnique(device);
    else
        done = CreateBasicTechnique(device);
    return done ? OCEAN_TECHNIQUE_FIXED_FUNCTION : OCEAN_TECHNIQUE_FAILED;
}

namespace
{
// Fog of the water passes: the vertex shaders give the fog factor.
void RecordVertexFog(IDirect3DDevice9* d3d)
{
    d3d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    d3d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
}

void RecordOverBlend(IDirect3DDevice9* d3d)
{
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

void RecordMapSampler(IDirect3DDevice9* d3d, DWORD sampler)
{
    d3d->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    d3d->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d3d->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}
}  // namespace

BOOL COceanSurfaceTechniques::CreateMultiPassTechnique(CDX3DDevice* device)
{
    const D3DCAPS9& caps = Caps(device);
    const DWORD stages = caps.MaxTextureBlendStages;
    const BOOL canBlend = (caps.TextureOpCaps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    const int kind = GetShoalKind();
    IDirect3DTexture9* shoal = GetShoalTexture(device, kind);
    IDirect3DTexture9* refraction = m_pOcean->IsRefractionActive() && canBlend ? m_pOcean->m_pRefractionMap : NULL;
    IDirect3DTexture9* reflection = IsReflectionMapOn() ? m_pOcean->m_pReflectionMap : NULL;
    IDirect3DTexture9* foam = m_pOcean->m_pFoamMap;
    const BOOL simpleWave = m_bSimpleWave;

    // Pass A, the water body: shoal and refraction over the water colour.
    SOceanPass pass;
    const CStateCalls body = [&](IDirect3DDevice9* d3d) {
        d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        RecordVertexFog(d3d);
        if (stages > 2)
            d3d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        RecordShoalStage(d3d, shoal, kind != 1, canBlend);
        if (refraction != NULL)
        {
            d3d->SetTexture(1, refraction);
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            RecordMapSampler(d3d, 1);
        }
        else
        {
            d3d->SetTexture(1, NULL);
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        }
        d3d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    };
    if (!RecordPass(device, kind == 1 ? OCEAN_VS_BODY_DATA : OCEAN_VS_BODY_MAP, -1, body, &pass))
        return FALSE;
    if (!ValidateAndAppend(device, &pass))
        return CreateBasicTechnique(device);

    // Pass B, the reflection: the ripples dotted with the direction in the
    // diffuse colour give the blend factor of the reflection (or sun colour).
    const CStateCalls mirror = [&](IDirect3DDevice9* d3d) {
        RecordOverBlend(d3d);
        RecordVertexFog(d3d);
        if (stages > 2)
            d3d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d3d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d3d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, simpleWave ? D3DTEXF_NONE : D3DTEXF_LINEAR);
        d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
        d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DOTPRODUCT3);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d3d->SetTexture(1, reflection);
        if (reflection != NULL)
        {
            d3d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            RecordMapSampler(d3d, 1);
        }
        else
            d3d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    };
    if (!RecordPass(device, OCEAN_VS_REFLECTION_PASS, 0, mirror, &pass))
        return FALSE;
    if (!ValidateAndAppend(device, &pass))
        return CreateBasicTechnique(device);

    if (Environment()->IsSunEnabled())
        CreateSunGlitterPass(device);

    if (foam != NULL)
    {
        const D3DTEXTUREADDRESS address =
            simpleWave && device->SupportsAddressModes(D3DTADDRESS_MIRROR, D3DTADDRESS_MIRROR) ? D3DTADDRESS_MIRROR
                                                                                              : D3DTADDRESS_CLAMP;
        const CStateCalls froth = [&](IDirect3DDevice9* d3d) {
            RecordOverBlend(d3d);
            RecordVertexFog(d3d);
            d3d->SetTexture(0, foam);
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
            d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            d3d->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
            d3d->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
        };
        if (!RecordPass(device, OCEAN_VS_FOAM_PASS, -1, froth, &pass))
            return FALSE;
        if (!ValidateAndAppend(device, &pass))
            return CreateBasicTechnique(device);
    }
    return TRUE;
}

BOOL COceanSurfaceTechniques::CreateBasicTechnique(CDX3DDevice* device)
{
    ClearOceanPasses(m_pPasses);
    const D3DCAPS9& caps = Caps(device);
    const DWORD stages = caps.MaxTextureBlendStages;
    const BOOL canBlend = (caps.TextureOpCaps & D3DTEXOPCAPS_BLENDTEXTUREALPHA) != 0;
    // The scene's shoal texture only when it is loaded; the shoal map
    // otherwise, present or not.
    const int kind = GetShoalKind() == 1 ? 1 : 0;
    IDirect3DTexture9* shoal = GetShoalTexture(device, kind);
    SOceanPass pass;
    const CStateCalls calls = [&](IDirect3DDevice9* d3d) {
        d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        RecordVertexFog(d3d);
        if (stages > 1)
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        RecordShoalStage(d3d, shoal, kind != 1, canBlend);
    };
    if (!RecordPass(device, kind == 1 ? OCEAN_VS_BASIC_SHOAL_DATA : OCEAN_VS_BASIC, -1, calls, &pass))
        return FALSE;
    if (!pass.Validate(device))
    {
        pass.Release();
        return FALSE;
    }
    m_pPasses->push_back(pass);
    return TRUE;
}
