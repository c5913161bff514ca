// Which surface technique the flat ocean records for the device's texture
// stages and the maps the scene asks for, read from the recorded passes: the
// vertex shader of each pass, and the states its apply block puts on the
// device and its restore block takes off again.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ocean/FlatOceanDrawTestSupport.h"

namespace
{
const UINT kSize = 32;

struct SCaps
{
    DWORD stages, textures, pixelShaderVersion, removeOps, removeMisc;
};
const SCaps kWine = {0, 0, 0xFFFFFFFF, 0, 0};

struct SAsked
{
    BOOL reflect, refract, foam, sun, shadow;
    int shoalMode;
};

void Configure(CStageSeam* seam, const SCaps& caps)
{
    seam->stages = caps.stages;
    seam->textures = caps.textures;
    seam->pixelShaderVersion = caps.pixelShaderVersion;
    seam->removeTextureOpCaps = caps.removeOps;
    seam->removeMiscCaps = caps.removeMisc;
}

void Ask(CScriptedOceanEnvironment* environment, const SAsked& asked)
{
    environment->reflect = asked.reflect;
    environment->refract = asked.refract;
    environment->foam = asked.foam;
    environment->sun = asked.sun;
    environment->shadow = asked.shadow;
    environment->shoalMode = asked.shoalMode;
}

std::vector<UINT> PassShaders(CFlatOceanScene& scene)
{
    std::vector<UINT> ids;
    for (const SOceanPass& pass : scene.ocean->m_passes)
        ids.push_back(ShaderResourceId(&scene.rig.Device(), pass.vertexShader));
    return ids;
}

// Applies a pass's states, reads what the reader wants, and takes them off.
template <typename F>
void WithPassApplied(CFlatOceanScene& scene, size_t index, F read)
{
    SOceanPass& pass = scene.ocean->m_passes[index];
    pass.restoreBlock->Capture();
    pass.applyBlock->Apply();
    read(scene.rig.D3D());
    pass.restoreBlock->Apply();
}

DWORD StageState(IDirect3DDevice9* d3d, DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    DWORD v = 0;
    d3d->GetTextureStageState(stage, type, &v);
    return v;
}

DWORD SamplerState(IDirect3DDevice9* d3d, DWORD sampler, D3DSAMPLERSTATETYPE type)
{
    DWORD v = 0;
    d3d->GetSamplerState(sampler, type, &v);
    return v;
}

BOOL HasTexture(IDirect3DDevice9* d3d, DWORD stage)
{
    IDirect3DBaseTexture9* t = NULL;
    d3d->GetTexture(stage, &t);
    if (t)
        t->Release();
    return t != NULL;
}
}  // namespace

TEST(TechniqueChoice, FollowsTheStagesAndTheMapsAsked)
{
    const struct
    {
        const char* name;
        SCaps caps;
        SAsked asked;
        std::vector<UINT> shaders;
        DWORD stage1ColourOp;  // of the first pass; 0: not checked
    } cases[] = {
        // Pixel shaders 2.0, but no pixel-shader technique yet: one pass of
        // fixed-function fresnel, then the glitter.
        {"Wine's device", kWine, {TRUE, FALSE, FALSE, TRUE, FALSE, 0}, {616, 614}, D3DTOP_LERP},
        {"no pixel shaders, reflection only", {0, 0, 0, 0, 0}, {TRUE, FALSE, FALSE, FALSE, FALSE, 0}, {616},
         D3DTOP_LERP},
        {"no LERP: the blend form", {0, 0, 0, D3DTEXOPCAPS_LERP, 0}, {TRUE, FALSE, FALSE, FALSE, FALSE, 0}, {616},
         D3DTOP_BLENDCURRENTALPHA},
        {"plain water", {0, 0, 0, 0, 0}, {FALSE, FALSE, FALSE, FALSE, FALSE, 0}, {615}, D3DTOP_LERP},
        {"fresnel with foam", kWine, {TRUE, FALSE, TRUE, FALSE, FALSE, 0}, {617}, D3DTOP_LERP},
        // Four textures asked of two: water body, reflection, glitter, foam.
        {"2 stages, every map", {2, 2, 0, 0, 0}, {TRUE, TRUE, TRUE, TRUE, FALSE, 0}, {610, 612, 614, 613}, 0},
        {"1 stage", {1, 1, 0, 0, 0}, {TRUE, FALSE, FALSE, FALSE, FALSE, 0}, {600}, 0},
        // Fresnel skipped for the shoal, shoal-fresnel without TEMP, the
        // shoal-refraction form without foam: the passes.
        {"3 stages, no TEMP, shoal map", {3, 3, 0, 0, D3DPMISCCAPS_TSSARGTEMP}, {TRUE, FALSE, FALSE, FALSE, FALSE, 2},
         {610, 612}, 0},
        {"refraction and foam", kWine, {TRUE, TRUE, TRUE, FALSE, FALSE, 0}, {620}, D3DTOP_DOTPRODUCT3},
        {"refraction, shoal map and foam", kWine, {TRUE, TRUE, TRUE, FALSE, FALSE, 2}, {608}, D3DTOP_BLENDTEXTUREALPHA},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStageSeam seam;
        Configure(&seam, c.caps);
        CFlatOceanScene scene(&seam, kSize);
        Ask(&scene.environment, c.asked);
        ASSERT_EQ(scene.Make(), "");
        EXPECT_EQ(PassShaders(scene), c.shaders);
        EXPECT_EQ(scene.ocean->m_technique, CDXFlatOcean::TECHNIQUE_FIXED_FUNCTION);
        // The flag tells the device, not the technique.
        EXPECT_EQ(scene.ocean->m_bPixelShader20, c.caps.pixelShaderVersion == 0xFFFFFFFF);
        if (c.stage1ColourOp != 0 && !scene.ocean->m_passes.empty())
            WithPassApplied(scene, 0, [&](IDirect3DDevice9* d3d) {
                EXPECT_EQ(StageState(d3d, 1, D3DTSS_COLOROP), c.stage1ColourOp);
            });
    }
}

TEST(TechniqueChoice, FresnelStagesDisableOnlyAStageThatExistsAndTakeTheFactorWithoutReflection)
{
    const struct
    {
        const char* name;
        DWORD stages;
        BOOL reflect;
        BOOL stage2Disabled;
        DWORD stage1Argument;
        BOOL stage1Sampled;
    } cases[] = {
        {"8 stages, reflection", 0, TRUE, TRUE, D3DTA_TEXTURE, TRUE},
        {"exactly 2 stages", 2, TRUE, FALSE, D3DTA_TEXTURE, TRUE},
        {"reflection off", 0, FALSE, TRUE, D3DTA_TFACTOR, FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStageSeam seam;
        seam.stages = c.stages;
        seam.textures = c.stages;
        CFlatOceanScene scene(&seam, kSize);
        scene.environment.reflect = c.reflect;
        ASSERT_EQ(scene.Make(), "");
        ASSERT_EQ(scene.ocean->m_passes.size(), 1u);
        IDirect3DDevice9* d3d = scene.rig.D3D();
        // Marks on the states a pass may or may not take.
        d3d->SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_ADD);
        d3d->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
        WithPassApplied(scene, 0, [&](IDirect3DDevice9* device) {
            EXPECT_EQ(StageState(device, 0, D3DTSS_COLOROP), (DWORD)D3DTOP_DOTPRODUCT3);
            EXPECT_EQ(StageState(device, 2, D3DTSS_COLOROP), c.stage2Disabled ? (DWORD)D3DTOP_DISABLE : D3DTOP_ADD);
            EXPECT_EQ(StageState(device, 1, D3DTSS_COLORARG1), c.stage1Argument);
            EXPECT_EQ(SamplerState(device, 1, D3DSAMP_MAGFILTER), c.stage1Sampled ? (DWORD)D3DTEXF_LINEAR : D3DTEXF_POINT);
            EXPECT_EQ(HasTexture(device, 1), c.reflect);
        });
        // The restore block takes the pass's states off again.
        EXPECT_EQ(StageState(d3d, 0, D3DTSS_COLOROP), (DWORD)D3DTOP_SUBTRACT);
        EXPECT_EQ(StageState(d3d, 2, D3DTSS_COLOROP), (DWORD)D3DTOP_ADD);
        EXPECT_FALSE(HasTexture(d3d, 1));
    }
}

TEST(TechniqueChoice, GlitterThatCannotBeMaskedDropsTheShadowMapThenItself)
{
    const struct
    {
        const char* name;
        BOOL refuseMasked, refuseAll;
        std::vector<UINT> shaders;
        UINT refusals;
    } cases[] = {
        {"masked glitter validates", FALSE, FALSE, {615, 614}, 0},
        {"masked glitter refused", TRUE, FALSE, {615, 614}, 1},
        {"every glitter refused", FALSE, TRUE, {615}, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStageSeam seam;
        seam.refuseMaskedGlitter = c.refuseMasked;
        seam.refuseGlitter = c.refuseAll;
        CFlatOceanScene scene(&seam, kSize);
        scene.environment.sun = TRUE;
        scene.environment.shadow = TRUE;
        ASSERT_EQ(scene.Make(), "");
        EXPECT_EQ(PassShaders(scene), c.shaders);
        const BOOL kept = c.refusals == 0;
        EXPECT_EQ(scene.ocean->m_pShadowMap != NULL, kept);
        if (scene.ocean->m_passes.size() == 2)
            WithPassApplied(scene, 1, [&](IDirect3DDevice9* d3d) {
                EXPECT_EQ(HasTexture(d3d, 1), kept);
                EXPECT_EQ(StageState(d3d, 1, D3DTSS_ALPHAOP), kept ? (DWORD)D3DTOP_MODULATE : D3DTOP_SELECTARG1);
            });
    }
}
