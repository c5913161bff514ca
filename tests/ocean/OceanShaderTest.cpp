// The ocean's shader loaders and pass records on real devices, with the test
// resource library (and MrvNetRs.dll) as the resource module: lookups,
// macros, compile targets, pass release and validation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "environment/ocean/OceanShaders.h"
#include "platform/MrvNetRs/MrvNetRsIds.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/ocean/resources/OceanTestShaderIds.h"

namespace
{
const UINT kSize = 32;
const WORD kMissingId = 4321;

class COptions : public IOceanShaderOptions
{
public:
    int GetShoalMode() override { return shoal; }
    BOOL IsRefractionEnabled() override { return refract; }
    BOOL IsReflectionEnabled() override { return reflect; }
    BOOL IsFoamEnabled() override { return foam; }
    BOOL IsSunEnabled() override { return sun; }
    BOOL IsShadowEnabled() override { return shadow; }
    BOOL IsPartialPrecisionEnabled() override { return partial; }

    int shoal = 0;
    BOOL refract = FALSE, reflect = FALSE, foam = FALSE, sun = FALSE, shadow = FALSE, partial = FALSE;
};

struct SClipVertex
{
    float x, y, z;
    DWORD colour;
};

// Draws a full-window quad in clip space with the shaders and reads the
// middle pixel back.
DWORD DrawWith(COceanRig& rig, IDirect3DVertexShader9* vs, IDirect3DPixelShader9* ps)
{
    IDirect3DDevice9* d3d = rig.D3D();
    d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    const SClipVertex quad[4] = {
        {-1.0f, -1.0f, 0.5f, 0xFF808080}, {-1.0f, 1.0f, 0.5f, 0xFF808080},
        {1.0f, -1.0f, 0.5f, 0xFF808080},  {1.0f, 1.0f, 0.5f, 0xFF808080},
    };
    d3d->SetRenderState(D3DRS_ZENABLE, FALSE);
    d3d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d3d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    d3d->SetVertexShader(vs);
    d3d->SetPixelShader(ps);
    if (BeginDeviceScene(d3d))
    {
        d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SClipVertex));
        EndDeviceScene(d3d);
    }
    d3d->SetVertexShader(NULL);
    d3d->SetPixelShader(NULL);
    std::vector<DWORD> pixels;
    UINT w = 0, h = 0;
    if (!ReadBackBuffer(d3d, &pixels, &w, &h))
        return 0;
    return PixelAt(pixels, w, w / 2, h / 2) & 0xFFFFFF;
}

DWORD FirstToken(IDirect3DPixelShader9* ps)
{
    UINT size = 0;
    ps->GetFunction(NULL, &size);
    std::vector<DWORD> code(size / 4 + 1);
    ps->GetFunction(code.data(), &size);
    return code[0];
}
}  // namespace

TEST(OceanShaders, MacrosAreAllDefinedAndFollowTheOptions)
{
    const char* names[8] = {"SHOAL", "REFRACT", "REFLECT", "FOAM", "SUN", "SHADOW", "SHADOW_TEX", "CAP"};
    const struct
    {
        int shoal;
        BOOL refract, reflect, foam, sun, shadow, flag1, flag2;
        const char* expected;  // one digit per macro
    } cases[] = {
        {0, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, "00000000"},
        {2, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, "10000000"},
        {0, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, "01010101"},
        {0, FALSE, TRUE, FALSE, TRUE, FALSE, TRUE, FALSE, "00101010"},
        {1, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, "11111111"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        COptions options;
        options.shoal = c.shoal;
        options.refract = c.refract;
        options.reflect = c.reflect;
        options.foam = c.foam;
        options.sun = c.sun;
        options.shadow = c.shadow;
        D3DXMACRO macros[kOceanShaderMacroCount];
        memset(macros, 0xCD, sizeof(macros));
        BuildOceanShaderMacros(macros, &options, c.flag1, c.flag2);
        for (UINT i = 0; i < 8; ++i)
        {
            EXPECT_STREQ(macros[i].Name, names[i]);
            ASSERT_TRUE(macros[i].Definition != NULL);
            EXPECT_EQ(macros[i].Definition, std::string(1, c.expected[i])) << names[i];
        }
        EXPECT_TRUE(macros[8].Name == NULL && macros[8].Definition == NULL);
    }
}

TEST(OceanShaders, PixelShaderTargetFollowsSwizzleCapsAndPrecision)
{
    const struct
    {
        BOOL swizzle, partial;
        const char* profile;
        DWORD flags;
    } cases[] = {
        {FALSE, FALSE, "ps_2_0", 0},
        {TRUE, FALSE, "ps_2_a", 0},
        {FALSE, TRUE, "ps_2_0", D3DXSHADER_PARTIALPRECISION},
        {TRUE, TRUE, "ps_2_a", D3DXSHADER_PARTIALPRECISION},
    };
    for (const auto& c : cases)
    {
        D3DCAPS9 caps;
        memset(&caps, 0, sizeof(caps));
        // A device offering everything else of 2.x still compiles for ps_2_0 without the swizzle.
        caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
        caps.PS20Caps.Caps = D3DPS20CAPS_PREDICATION | D3DPS20CAPS_GRADIENTINSTRUCTIONS |
                             (c.swizzle ? D3DPS20CAPS_ARBITRARYSWIZZLE : 0);
        COptions options;
        options.partial = c.partial;
        const char* profile = NULL;
        DWORD flags = 0xDEAD;
        GetOceanPixelShaderTarget(caps, &options, &profile, &flags);
        EXPECT_STREQ(profile, c.profile);
        EXPECT_EQ(flags, c.flags);
    }
}

class OceanShaderLoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_shaders.IsLoaded()) << "OceanTestShaders.dll is not beside the test program";
    }
    CResourceModuleScope m_shaders{"OceanTestShaders.dll"};
};

TEST_F(OceanShaderLoadTest, MissingOrBrokenResourcesGiveNullWithNothingAllocated)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSize);
    ASSERT_STREQ(rig.Failure(), "");
    CDX3DDevice* device = &rig.Device();
    COptions options;
    const ULONG references = DeviceReferences(rig.D3D());
    EXPECT_TRUE(LoadVertexShaderResource(device, kMissingId) == NULL);
    EXPECT_TRUE(LoadPixelShaderResource(device, kMissingId) == NULL);
    EXPECT_TRUE(AssembleVertexShaderResource(device, kMissingId, &options, FALSE, FALSE) == NULL);
    EXPECT_TRUE(CompilePixelShaderResource(device, kMissingId, &options, FALSE, FALSE) == NULL);
    // The ocean's own texts are not in this module.
    EXPECT_TRUE(CompileOceanPixelShader(device, &options, FALSE, FALSE) == NULL);
    // A text is no byte code: it has no end token.
    EXPECT_TRUE(LoadVertexShaderResource(device, IDR_TEST_MACRO_COLOUR_VS) == NULL);
    // Byte code is no text.
    EXPECT_TRUE(AssembleVertexShaderResource(device, IDR_TEST_FLAT_COLOUR_PS, &options, FALSE, FALSE) == NULL);
    EXPECT_EQ(DeviceReferences(rig.D3D()), references);
}

// The macro-colour texts draw red for REFLECT, green for SHADOW_TEX and blue
// for CAP; the assembly text fails when any of the eight is not defined.
TEST_F(OceanShaderLoadTest, TextsAreBuiltWithTheOptionMacros)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSize);
    ASSERT_STREQ(rig.Failure(), "");
    CDX3DDevice* device = &rig.Device();
    IDirect3DPixelShader9* flat = LoadPixelShaderResource(device, IDR_TEST_FLAT_COLOUR_PS);
    ASSERT_TRUE(flat != NULL);
    const struct
    {
        BOOL reflect, flag1, flag2;
        DWORD colour;
    } cases[] = {
        {FALSE, FALSE, FALSE, 0x000000},
        {TRUE, FALSE, FALSE, 0xFF0000},
        {FALSE, TRUE, TRUE, 0x00FFFF},
        {TRUE, TRUE, TRUE, 0xFFFFFF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.colour);
        COptions options;
        options.reflect = c.reflect;
        IDirect3DVertexShader9* vs =
            AssembleVertexShaderResource(device, IDR_TEST_MACRO_COLOUR_VS, &options, c.flag1, c.flag2);
        ASSERT_TRUE(vs != NULL);
        EXPECT_EQ(DrawWith(rig, vs, flat), c.colour);
        IDirect3DPixelShader9* ps =
            CompilePixelShaderResource(device, IDR_TEST_MACRO_COLOUR_PS, &options, c.flag1, c.flag2);
        ASSERT_TRUE(ps != NULL);
        EXPECT_EQ(DrawWith(rig, vs, ps), c.colour);
        ps->Release();
        vs->Release();
    }
    flat->Release();
}

TEST_F(OceanShaderLoadTest, CompileProfileFollowsTheDevicesSwizzleCap)
{
    for (const BOOL swizzle : {TRUE, FALSE})
    {
        COceanSeam seam;
        if (swizzle)
            seam.addPS20Caps = D3DPS20CAPS_ARBITRARYSWIZZLE;
        else
            seam.removePS20Caps = D3DPS20CAPS_ARBITRARYSWIZZLE;
        COceanRig rig(&seam, kSize);
        ASSERT_STREQ(rig.Failure(), "");
        COptions options;
        IDirect3DPixelShader9* ps =
            CompilePixelShaderResource(&rig.Device(), IDR_TEST_MACRO_COLOUR_PS, &options, FALSE, FALSE);
        ASSERT_TRUE(ps != NULL);
        // ps_2_a code carries version 2.x.
        EXPECT_EQ(FirstToken(ps), swizzle ? 0xFFFF0201u : 0xFFFF0200u);
        ps->Release();
    }
}

// The program's own resource library carries the assembled pass-through shader.
TEST(OceanShaders, ProgramResourceLibraryCarriesAssembledShaders)
{
    CResourceModuleScope program("MrvNetRs.dll");
    ASSERT_TRUE(program.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    COceanSeam seam;
    COceanRig rig(&seam, kSize);
    ASSERT_STREQ(rig.Failure(), "");
    IDirect3DVertexShader9* vs = LoadVertexShaderResource(&rig.Device(), IDR_SHADER_PASSTHROUGH);
    ASSERT_TRUE(vs != NULL);
    // Identity in c0-c3: the quad stays in clip space and keeps its colour.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    rig.D3D()->SetVertexShaderConstantF(0, identity, 4);
    EXPECT_EQ(DrawWith(rig, vs, NULL), 0x808080u);
    vs->Release();
}

TEST(OceanShaders, PassesReleaseWhatTheyHoldAndClearEmptiesTheList)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSize);
    ASSERT_STREQ(rig.Failure(), "");
    IDirect3DDevice9* d3d = rig.D3D();
    COceanPassList passes;
    ClearOceanPasses(&passes);
    EXPECT_TRUE(passes.empty());
    const ULONG references = DeviceReferences(d3d);
    for (int i = 0; i < 3; ++i)
    {
        SOceanPass pass = {NULL, NULL, NULL, NULL, -1};
        d3d->CreateStateBlock(D3DSBT_PIXELSTATE, &pass.applyBlock);
        if (i != 1)
            d3d->CreateStateBlock(D3DSBT_PIXELSTATE, &pass.restoreBlock);
        passes.push_back(pass);
    }
    EXPECT_GT(DeviceReferences(d3d), references);
    const size_t capacity = passes.capacity();
    ClearOceanPasses(&passes);
    EXPECT_TRUE(passes.empty());
    EXPECT_EQ(passes.capacity(), capacity);
    EXPECT_EQ(DeviceReferences(d3d), references);
}

// Below vertex shaders 1.1 a pass validates in software vertex processing;
// afterwards the setting, and every state the pass touched, are as before.
TEST(OceanShaders, ValidationPutsTheDeviceBack)
{
    COceanSeam seam;
    seam.vertexShaderVersion = D3DVS_VERSION(1, 0);
    COceanRig rig(&seam, kSize, TRUE);
    ASSERT_STREQ(rig.Failure(), "");
    C3DDevice& device = rig.Device();
    IDirect3DDevice9* d3d = rig.D3D();
    SOceanPass pass = {NULL, NULL, NULL, NULL, -1};
    for (IDirect3DStateBlock9** block : {&pass.applyBlock, &pass.restoreBlock})
    {
        ASSERT_TRUE(SUCCEEDED(d3d->BeginStateBlock()));
        d3d->SetRenderState(D3DRS_ALPHAREF, 77);
        ASSERT_TRUE(SUCCEEDED(d3d->EndStateBlock(block)));
    }
    for (const BOOL software : {FALSE, TRUE})
    {
        SCOPED_TRACE(software ? "software on" : "software off");
        device.SetSoftwareVertexProcessing(!software);
        device.SetSoftwareVertexProcessing(software);
        ASSERT_EQ(d3d->GetSoftwareVertexProcessing(), software);
        d3d->SetRenderState(D3DRS_ALPHAREF, 5);
        seam.validations = 0;
        EXPECT_TRUE(pass.Validate(&device));
        EXPECT_EQ(seam.validations, 1u);
        EXPECT_TRUE(seam.softwareDuringValidation);
        EXPECT_EQ(seam.alphaRefDuringValidation, 77u);
        EXPECT_EQ(d3d->GetSoftwareVertexProcessing(), software);
        EXPECT_EQ((device.GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0, software);
        DWORD alphaRef = 0;
        d3d->GetRenderState(D3DRS_ALPHAREF, &alphaRef);
        EXPECT_EQ(alphaRef, 5u);
    }
    pass.Release();
    EXPECT_TRUE(pass.applyBlock == NULL && pass.restoreBlock == NULL);
}
