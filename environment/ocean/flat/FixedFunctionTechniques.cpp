// The one-pass fixed-function techniques and the sun glitter pass. The
// vertex shaders put the water colour in the diffuse colour and a packed
// direction in the specular colour; a DOTPRODUCT3 stage takes it with the
// animated ocean texture as a normal map, and the result blends the water
// towards the reflection map (or the sun colour in the texture factor).
#include "platform/pch.h"

#include "engine/device/DX3DDevice.h"
#include "environment/ocean/Ocean.h"
#include "environment/ocean/OceanEnvironment.h"
#include "environment/ocean/flat/SurfaceTechniques.h"

namespace
{
BOOL HasOps(const D3DCAPS9& caps, DWORD ops)
{
    return (caps.TextureOpCaps & ops) == ops;
}

BOOL HasTempRegister(const D3DCAPS9& caps)
{
    return (caps.PrimitiveMiscCaps & D3DPMISCCAPS_TSSARGTEMP) != 0;
}
}  // namespace

void COceanSurfaceTechniques::RecordFresnelStages(IDirect3DDevice9* d3d, DWORD s, IDirect3DTexture9* reflection,
                                                  BOOL lerp)
{
    d3d->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    d3d->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    d3d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    d3d->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
    d3d->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_SPECULAR);
    if (lerp)
    {
        d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_SPECULAR);
    }
    else
    {
        d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_DOTPRODUCT3);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_SPECULAR);
    }

    const DWORD next = s + 1;
    const DWORD base = s > 0 ? D3DTA_TEMP : D3DTA_DIFFUSE;
    d3d->SetTexture(next, reflection);
    if (reflection != NULL)
    {
        d3d->SetTextureStageState(next, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d3d->SetSamplerState(next, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(next, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(next, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        d3d->SetSamplerState(next, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        d3d->SetSamplerState(next, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    }
    else
        d3d->SetTextureStageState(next, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    if (lerp)
    {
        // current x reflection + (1 - current) x base
        d3d->SetTextureStageState(next, D3DTSS_COLOROP, D3DTOP_LERP);
        d3d->SetTextureStageState(next, D3DTSS_COLORARG2, base);
        d3d->SetTextureStageState(next, D3DTSS_COLORARG0, D3DTA_CURRENT);
    }
    else
    {
        d3d->SetTextureStageState(next, D3DTSS_COLOROP, D3DTOP_BLENDCURRENTALPHA);
        d3d->SetTextureStageState(next, D3DTSS_COLORARG2, base);
        d3d->SetTextureStageState(next, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d3d->SetTextureStageState(next, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
}

void COceanSurfaceTechniques::RecordFoamStage(CDX3DDevice* device, DWORD s, IDirect3DTexture9* foam)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    d3d->SetTexture(s, foam);
    if (s == 0)
    {
        d3d->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    }
    else
    {
        d3d->SetTextureStageState(s, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
        d3d->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    }
    d3d->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    d3d->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_CURRENT);
    d3d->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    const D3DTEXTUREADDRESS address =
        device->SupportsAddressModes(D3DTADDRESS_MIRROR, D3DTADDRESS_MIRROR) ? D3DTADDRESS_MIRROR : D3DTADDRESS_CLAMP;
    d3d->SetSamplerState(s, D3DSAMP_ADDRESSU, address);
    d3d->SetSamplerState(s, D3DSAMP_ADDRESSV, address);
}

BOOL COceanSurfaceTechniques::FinishOnePassTechnique(CDX3DDevice* device, WORD flatShaderId, int textureStage,
                                                     DWORD layoutStages, const CStateCalls& states)
{
    const DWORD stages = Caps(device).MaxTextureBlendStages;
    const CStateCalls calls = [&](IDirect3DDevice9* d3d) {
        d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        d3d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
        d3d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_EXP);
        if (stages > layoutStages)
            d3d->SetTextureStageState(layoutStages, D3DTSS_COLOROP, D3DTOP_DISABLE);
        states(d3d);
    };
    SOceanPass pass;
    if (!RecordPass(device, flatShaderId, textureStage, calls, &pass))
        return FALSE;
    if (!pass.Validate(device))
    {
        pass.Release();
        ClearOceanPasses(m_pPasses);
        return FALSE;
    }
    m_pPasses->push_back(pass);
    if (Environment()->IsSunEnabled())
        CreateSunGlitterPass(device);
    return TRUE;
}

BOOL COceanSurfaceTechniques::CreateFresnelTechnique(CDX3DDevice* device, BOOL lerp)
{
    const D3DCAPS9& caps = Caps(device);
    IDirect3DTexture9* foam = m_pOcean->m_pFoamMap;
    if (!HasOps(caps, D3DTEXOPCAPS_BLENDCURRENTALPHA))
        return FALSE;
    if (foam != NULL ? !HasOps(caps, D3DTEXOPCAPS_BLENDTEXTUREALPHA) || caps.MaxTextureBlendStages < 3
                     : caps.MaxTextureBlendStages < 2)
        return FALSE;
    const BOOL reflect = m_pOcean->IsReflectionActive();
    IDirect3DTexture9* reflection = IsReflectionMapOn() ? m_pOcean->m_pReflectionMap : NULL;
    const WORD shader = foam != NULL ? OCEAN_VS_FRESNEL_FOAM : reflect ? OCEAN_VS_FRESNEL_REFLECT : OCEAN_VS_FRESNEL;
    return FinishOnePassTechnique(device, shader, 0, foam != NULL ? 3 : 2, [&](IDirect3DDevice9* d3d) {
        RecordFresnelStages(d3d, 0, reflection, lerp);
        if (foam != NULL)
            RecordFoamStage(device, 2, foam);
    });
}

BOOL COceanSurfaceTechniques::CreateShoalFresnelTechnique(CDX3DDevice* device, BOOL lerp)
{
    const D3DCAPS9& caps = Caps(device);
    IDirect3DTexture9* foam = m_pOcean->m_pFoamMap;
    if (!HasOps(caps, D3DTEXOPCAPS_BLENDCURRENTALPHA) || !HasTempRegister(caps))
        return FALSE;
    if (foam != NULL ? caps.MaxTextureBlendStages < 4 || !HasOps(caps, D3DTEXOPCAPS_BLENDTEXTUREALPHA)
                     : caps.MaxTextureBlendStages < 3)
        return FALSE;
    // The first stage's texture and the shader by the kind of shoal, each
    // shader plain, with reflection or with foam (foam wins).
    static const WORD kShaders[3][3] = {
        {OCEAN_VS_REFRACTION_FRESNEL, OCEAN_VS_REFRACTION_FRESNEL_REFLECT, OCEAN_VS_REFRACTION_FRESNEL_FOAM},
        {OCEAN_VS_SHOAL_FRESNEL_DATA, OCEAN_VS_SHOAL_FRESNEL_DATA_REFLECT, OCEAN_VS_SHOAL_FRESNEL_DATA_FOAM},
        {OCEAN_VS_SHOAL_FRESNEL_MAP, OCEAN_VS_SHOAL_FRESNEL_MAP_REFLECT, OCEAN_VS_SHOAL_FRESNEL_MAP_FOAM},
    };
    const int kind = GetShoalKind();
    IDirect3DTexture9* first = kind == 0 ? m_pOcean->m_pRefractionMap : GetShoalTexture(device, kind);
    const int column = foam != NULL ? 2 : m_pOcean->IsReflectionActive() ? 1 : 0;
    IDirect3DTexture9* reflection = IsReflectionMapOn() ? m_pOcean->m_pReflectionMap : NULL;
    const BOOL canBlend = HasOps(caps, D3DTEXOPCAPS_BLENDTEXTUREALPHA);
    return FinishOnePassTechnique(device, kShaders[kind][column], 1, foam != NULL ? 4 : 3,
                                  [&](IDirect3DDevice9* d3d) {
                                      d3d->SetTextureStageState(0, D3DTSS_RESULTARG, D3DTA_TEMP);
                                      RecordShoalStage(d3d, first, kind != 1, canBlend);
                                      RecordFresnelStages(d3d, 1, reflection, lerp);
                                      if (foam != NULL)
                                          RecordFoamStage(device, 3, foam);
                                  });
}

BOOL COceanSurfaceTechniques::CreateShoalRefractionFresnelTechnique(CDX3DDevice* device, BOOL lerp)
{
    const D3DCAPS9& caps = Caps(device);
    IDirect3DTexture9* foam = m_pOcean->m_pFoamMap;
    if (!HasTempRegister(caps) || !HasOps(caps, D3DTEXOPCAPS_BLENDCURRENTALPHA | D3DTEXOPCAPS_BLENDTEXTUREALPHA) ||
        foam == NULL || caps.MaxTextureBlendStages < 5)
        return FALSE;
    const int kind = GetShoalKind();
    IDirect3DTexture9* shoal = GetShoalTexture(device, kind == 1 ? 1 : 2);
    IDirect3DTexture9* refraction = m_pOcean->IsRefractionActive() ? m_pOcean->m_pRefractionMap : NULL;
    IDirect3DTexture9* reflection = IsReflectionMapOn() ? m_pOcean->m_pReflectionMap : NULL;
    const WORD shader = kind == 1 ? OCEAN_VS_SHOAL_REFRACTION_FRESNEL_DATA : OCEAN_VS_SHOAL_REFRACTION_FRESNEL_MAP;
    return FinishOnePassTechnique(device, shader, 2, 5, [&](IDirect3DDevice9* d3d) {
        RecordShoalStage(d3d, shoal, kind != 1, TRUE);
        d3d->SetTextureStageState(1, D3DTSS_RESULTARG, D3DTA_TEMP);
        if (refraction != NULL)
        {
            d3d->SetTexture(1, refraction);
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            d3d->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        }
        else
        {
            d3d->SetTexture(1, NULL);
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        }
        d3d->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        d3d->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        d3d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        RecordFresnelStages(d3d, 2, reflection, lerp);
        RecordFoamStage(device, 4, foam);
    });
}

BOOL COceanSurfaceTechniques::CreateSunGlitterPass(CDX3DDevice* device)
{
    IOceanEnvironment* environment = Environment();
    if (!environment->IsSunEnabled() || !HasOps(Caps(device), D3DTEXOPCAPS_DOTPRODUCT3))
        return FALSE;
    // The glitter fades where the shadow map's alpha is high.
    IDirect3DTexture9* shadow = environment->IsSunHighQuality() ? m_pOcean->m_pShadowMap : NULL;
    const BOOL simpleWave = m_bSimpleWave;
    SOceanPass pass;
    const CStateCalls calls = [&](IDirect3DDevice9* d3d) {
        d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d3d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d3d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d3d->SetRenderState(D3DRS_FOGENABLE, FALSE);
        d3d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d3d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        d3d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, simpleWave ? D3DTEXF_NONE : D3DTEXF_LINEAR);
        d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DOTPRODUCT3);
        d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_SPECULAR);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DOTPRODUCT3);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_SPECULAR);
        d3d->SetTexture(1, shadow);
        if (shadow != NULL)
        {
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            d3d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            d3d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE | D3DTA_COMPLEMENT);
            d3d->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
            d3d->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            d3d->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            d3d->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        }
        else
        {
            d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            d3d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
            d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            d3d->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        }
    };
    if (!RecordPass(device, OCEAN_VS_SUN_GLITTER, 0, calls, &pass))
        return FALSE;
    if (pass.Validate(device))
    {
        m_pPasses->push_back(pass);
        return TRUE;
    }
    pass.Release();
    if (shadow == NULL)
        return FALSE;
    // The device cannot mask the glitter: the shadow map goes (the map passes
    // skip it until the next reset makes it again) and the plain form is tried.
    m_pOcean->m_pShadowMap->Release();
    m_pOcean->m_pShadowMap = NULL;
    return CreateSunGlitterPass(device);
}
