// The ocean's off-screen maps on real devices: which maps the options and the
// device make, of what size, shared or blurred, with which depth surface;
// and the passes, read back from the map textures after PreRender.
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/Camera.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "tests/ocean/OceanSeams.h"
#include "tests/ocean/OceanTestEnvironment.h"

namespace
{
UINT TextureSize(IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC desc;
    if (texture == NULL || FAILED(texture->GetLevelDesc(0, &desc)))
        return 0;
    return desc.Width == desc.Height ? desc.Width : 0;
}

D3DSURFACE_DESC SurfaceDesc(IDirect3DSurface9* surface)
{
    D3DSURFACE_DESC desc = {};
    if (surface != NULL)
        surface->GetDesc(&desc);
    return desc;
}

struct SColourVertex
{
    float x, y, z;
    DWORD colour;
};

// A quad in world space, drawn as it comes with the vertex colour.
void DrawQuad(CDX3DDevice* device, const D3DXVECTOR3 corners[4], DWORD colour)
{
    device->SetVertexShader(NULL);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetLightingEnable(FALSE);
    device->SetFogEnable(FALSE);
    device->SetCullMode(D3DCULL_NONE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->GetD3DDevice()->SetTransform(D3DTS_WORLD, &identity);
    SColourVertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i].x, corners[i].y, corners[i].z, colour};
    device->GetD3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SColourVertex));
}

int Channel(DWORD pixel, int shift)
{
    return (int)((pixel >> shift) & 0xFF);
}

// Each channel within the tolerance.
::testing::AssertionResult Near(DWORD actual, DWORD expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        if (abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(OceanMaps, OptionsAndDeviceDecideTheMaps)
{
    const D3DFORMAT A8R8G8B8 = D3DFMT_A8R8G8B8;
    const struct
    {
        const char* name;
        D3DFORMAT format;
        BOOL refuseFormat;
        int reflect, refract, shoal, wave, sun, tex, blur;
        BOOL noColorWrite, refuseDepth;
        // expected sizes (0 = no map); shadow: 0 none, 1 shared, 2 own
        UINT reflection, refraction, shoalMap, foam;
        int shadow;
        BOOL blurred, result;
        UINT depth;
    } cases[] = {
        {"format 0", (D3DFORMAT)0, FALSE, 1, 1, 2, 1, 3, 1, 0, FALSE, FALSE, 0, 0, 0, 0, 0, FALSE, TRUE, 0},
        {"refused format", A8R8G8B8, TRUE, 1, 1, 2, 1, 3, 1, 0, FALSE, FALSE, 0, 0, 0, 0, 0, FALSE, TRUE, 0},
        {"reflection 512", A8R8G8B8, FALSE, 1, 0, 0, 0, 0, 0, 0, FALSE, FALSE, 512, 0, 0, 0, 0, FALSE, TRUE, 512},
        {"reflection 256", A8R8G8B8, FALSE, 1, 0, 0, 0, 0, 1, 0, FALSE, FALSE, 256, 0, 0, 0, 0, FALSE, TRUE, 256},
        {"every map", A8R8G8B8, FALSE, 1, 1, 2, 1, 0, 1, 0, FALSE, FALSE, 256, 256, 256, 256, 0, FALSE, TRUE, 256},
        {"shoal mode 1", A8R8G8B8, FALSE, 0, 0, 1, 0, 0, 1, 0, FALSE, FALSE, 0, 0, 0, 0, 0, FALSE, TRUE, 0},
        {"shadow shared", A8R8G8B8, FALSE, 0, 0, 0, 0, 2, 1, 2, FALSE, FALSE, 256, 0, 0, 0, 1, FALSE, TRUE, 256},
        {"sun 1 no shadow", A8R8G8B8, FALSE, 0, 0, 0, 0, 1, 1, 0, FALSE, FALSE, 0, 0, 0, 0, 0, FALSE, TRUE, 0},
        {"no depth format", A8R8G8B8, FALSE, 0, 1, 0, 0, 0, 1, 0, FALSE, TRUE, 0, 256, 0, 0, 0, FALSE, FALSE, 0},
        {"shadow own", A8R8G8B8, FALSE, 0, 0, 0, 0, 2, 1, 0, TRUE, FALSE, 256, 0, 0, 0, 2, FALSE, TRUE, 256},
        {"shadow own blurred", A8R8G8B8, FALSE, 1, 0, 0, 0, 4, 0, 2, TRUE, FALSE, 512, 0, 0, 0, 2, TRUE, TRUE, 512},
    };
    CResourceModuleScope shaders("MrvNetRs.dll");
    ASSERT_TRUE(shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    // One device for each colour-write capability (the cases are in that order).
    CMapSeam seam;
    std::unique_ptr<COceanRig> device;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        seam.refusedTargets.clear();
        seam.refuseDepth = FALSE;
        if (!device || seam.noColorWriteMask != c.noColorWrite)
        {
            device.reset();
            seam.noColorWriteMask = c.noColorWrite;
            device.reset(new COceanRig(&seam, 64));
        }
        COceanRig& rig = *device;
        ASSERT_STREQ(rig.Failure(), "");
        COceanTextureScope texture(&rig.Device());
        CTestOceanEnvironment env;
        CDXFlatOcean* ocean = dynamic_cast<CDXFlatOcean*>(CreateFlatOcean(&rig.Device(), &env, 0.0f));
        ASSERT_TRUE(ocean != NULL);

        env.options.offscreenFormat = c.format;
        env.options.oceanReflect = c.reflect;
        env.options.oceanRefract = c.refract;
        env.options.oceanShoal = c.shoal;
        env.options.oceanWave = c.wave;
        env.options.oceanSun = c.sun;
        env.options.oceanTex = c.tex;
        env.blur = c.blur;
        if (c.refuseFormat)
            seam.refusedTargets.insert(c.format);
        seam.refuseDepth = c.refuseDepth;
        EXPECT_EQ(ocean->CreateMaps(&rig.Device()), c.result);
        if (c.result)
        {
            EXPECT_EQ(TextureSize(ocean->m_pReflectionMap), c.reflection);
            EXPECT_EQ(TextureSize(ocean->m_pRefractionMap), c.refraction);
            EXPECT_EQ(TextureSize(ocean->m_pShoalMap), c.shoalMap);
            EXPECT_EQ(TextureSize(ocean->m_pFoamMap), c.foam);
            EXPECT_EQ(ocean->m_pSurfaceClipRamp != NULL, c.reflection != 0);
            EXPECT_EQ(ocean->m_pDepthFadeRamp != NULL, c.refraction != 0);
            switch (c.shadow)
            {
            case 0:
                EXPECT_TRUE(ocean->m_pShadowMap == NULL);
                break;
            case 1:
                // One texture, a reference from each field.
                ASSERT_EQ(ocean->m_pShadowMap, ocean->m_pReflectionMap);
                ocean->m_pShadowMap->AddRef();
                EXPECT_EQ(ocean->m_pShadowMap->Release(), 2u);
                break;
            default:
                EXPECT_TRUE(ocean->m_pShadowMap != NULL && ocean->m_pShadowMap != ocean->m_pReflectionMap);
                EXPECT_EQ(TextureSize(ocean->m_pShadowMap), c.tex == 1 ? 256u : 512u);
                break;
            }
            EXPECT_EQ(ocean->m_shadowBlur.GetWorkTexture() != NULL, c.blurred);
            if (c.blurred)
            {
                EXPECT_EQ(ocean->m_shadowBlur.GetRadius(), (UINT)c.blur);
            }
            const D3DSURFACE_DESC depth = SurfaceDesc(ocean->m_pDepthSurface);
            EXPECT_EQ(depth.Width, c.depth);
            EXPECT_EQ(depth.Height, c.depth);
            if (c.depth)
            {
                EXPECT_EQ(depth.Format, D3DFMT_D24S8);  // Wine's device refuses D32
            }
        }
        ReleaseOcean(ocean, &rig.Device());

        // A depth surface that cannot be made leaves no ocean at all.
        if (!c.result)
        {
            EXPECT_TRUE(CreateFlatOcean(&rig.Device(), &env, 0.0f) == NULL);
        }
    }
}

// The scene of the pass test: a camera 50 above the water looking level
// along -z with a 90 degree view, so the horizon is the middle row; a red
// wall at z = -200 from 40 below the water to 100 above it, drawn into the
// reflection; a shadow caster at height 20 to the right, lit from above.
class OceanPasses : public ::testing::Test
{
protected:
    static const UINT kWindow = 256;

    void SetUp() override
    {
        ASSERT_STREQ(m_rig.Failure(), "");
        ASSERT_TRUE(m_shaders.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
        // White ramp texels: colour written past the shadow's mask would show.
        m_seam.refusedFormats = {D3DFMT_A8, D3DFMT_L8};
        m_env.options.oceanReflect = 1;
        m_env.options.oceanRefract = 1;
        m_env.options.oceanShoal = 2;
        m_env.options.oceanWave = 1;
        m_env.options.oceanSun = 3;
        m_env.sun.m_color = D3DXCOLOR(0.6f, 0.7f, 0.8f, 1.0f);
        m_env.sun.m_ambient = D3DXCOLOR(0.2f, 0.2f, 0.2f, 0.0f);
        m_ocean = dynamic_cast<CDXFlatOcean*>(CreateFlatOcean(&m_rig.Device(), &m_env, 0.0f));
        ASSERT_TRUE(m_ocean != NULL);
        ASSERT_TRUE(m_ocean->m_pShadowMap == m_ocean->m_pReflectionMap);

        CDX3DDevice* device = &m_rig.Device();
        m_camera.SetProjection(D3DX_PI / 2.0f, 1.0f, 1.0f, 1000.0f);
        const D3DXVECTOR4 eye(0.0f, 50.0f, 0.0f, 1.0f), target(0.0f, 50.0f, -100.0f, 1.0f);
        m_camera.SetEyeTarget(&eye, &target);
        device->SetViewport(0, 0, kWindow, kWindow);
        device->SetCamera(&m_camera);

        CDXOcean* ocean = m_ocean;
        m_env.onReflection = [ocean](CDX3DDevice* d) {
            // The scene's own stage passes the vertex colour; the clip rides after it.
            d->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                           D3DTA_CURRENT);
            ocean->SetSurfaceClip(d, ocean->GetWaterLevel());
            const D3DXVECTOR3 wall[4] = {{-40.0f, -40.0f, -200.0f}, {-40.0f, 100.0f, -200.0f},
                                         {40.0f, -40.0f, -200.0f},  {40.0f, 100.0f, -200.0f}};
            DrawQuad(d, wall, 0xFFFF0000);
        };
        m_env.onShadow = [ocean](CDX3DDevice* d) {
            ocean->SetSurfaceClip(d, ocean->GetWaterLevel());
            const D3DXVECTOR3 caster[4] = {{30.0f, 20.0f, -60.0f}, {30.0f, 20.0f, -300.0f},
                                           {150.0f, 20.0f, -60.0f}, {150.0f, 20.0f, -300.0f}};
            // Shadow casters bracket their own scene.
            if (BeginDeviceScene(d->GetD3DDevice()))
            {
                DrawQuad(d, caster, 0xFF00FF00);
                EndDeviceScene(d->GetD3DDevice());
            }
        };
    }

    void TearDown() override
    {
        m_rig.Device().SetCamera(NULL);
        ReleaseOcean(m_ocean, &m_rig.Device());
    }

    std::vector<DWORD> Read(IDirect3DTexture9* map)
    {
        std::vector<DWORD> pixels;
        EXPECT_TRUE(map != NULL && ReadTargetTexture(m_rig.D3D(), map, &pixels));
        return pixels;
    }

    COceanSeam m_seam;
    COceanRig m_rig{&m_seam, kWindow};
    CResourceModuleScope m_shaders{"MrvNetRs.dll"};
    COceanTextureScope m_texture{&m_rig.Device()};
    CTestOceanEnvironment m_env;
    CDXFlatOcean* m_ocean = NULL;
    CCamera m_camera;
};

TEST_F(OceanPasses, MapsHoldTheirPassesAndTheDeviceIsPutBack)
{
    IDirect3DDevice9* d3d = m_rig.D3D();
    IDirect3DSurface9* target = m_rig.Device().GetRenderTarget(0);
    IDirect3DSurface9* depth = m_rig.Device().GetDepthStencilSurface();
    D3DVIEWPORT9 viewport;
    d3d->GetViewport(&viewport);

    m_ocean->PreRender(&m_rig.Device());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_env.calls[i], 1) << "callback " << i;

    // Sun light colour (0.6, 0.7, 0.8) behind the mirrored wall, alpha 0
    // where no shadow falls; the shadow adds alpha only.
    const DWORD sky = 0x0099B2CC, red = 0x00FF0000;
    const struct
    {
        UINT x, y;
        DWORD expected;
        const char* what;
    } reflection[] = {
        {128, 100, sky, "above the horizon the unmirrored wall would be"},
        {128, 150, sky, "the wall's part under water, clipped"},
        {128, 170, red, "the mirrored wall"},
        {128, 200, red, "the mirrored wall"},
        {20, 200, sky, "beside the wall"},
        {200, 165, 0xFF000000 | sky, "the shadow: alpha only"},
        {200, 100, sky, "no shadow above the horizon"},
    };
    const std::vector<DWORD> map = Read(m_ocean->m_pReflectionMap);
    ASSERT_EQ(map.size(), 256u * 256u);
    for (const auto& p : reflection)
        EXPECT_TRUE(Near(map[p.y * 256 + p.x], p.expected, 3)) << p.what << " at " << p.x << "," << p.y;

    // Water colour (68, 112, 151) lit by 0.8, 0.9, 1.0 (diffuse x 1 + ambient
    // 0.2 straight down), alpha 0.
    const DWORD body = 0x00366597;
    for (IDirect3DTexture9* cleared : {m_ocean->m_pRefractionMap, m_ocean->m_pFoamMap})
    {
        const std::vector<DWORD> pixels = Read(cleared);
        ASSERT_FALSE(pixels.empty());
        EXPECT_TRUE(Near(pixels[0], body, 2));
        EXPECT_TRUE(Near(pixels[pixels.size() / 2 + 17], body, 2));
    }
    const std::vector<DWORD> shoal = Read(m_ocean->m_pShoalMap);
    ASSERT_FALSE(shoal.empty());
    EXPECT_EQ(shoal[0], 0u);
    EXPECT_EQ(shoal[shoal.size() / 2 + 17], 0u);

    IDirect3DSurface9* targetAfter = m_rig.Device().GetRenderTarget(0);
    IDirect3DSurface9* depthAfter = m_rig.Device().GetDepthStencilSurface();
    D3DVIEWPORT9 viewportAfter;
    d3d->GetViewport(&viewportAfter);
    EXPECT_EQ(targetAfter, target);
    EXPECT_EQ(depthAfter, depth);
    EXPECT_EQ(memcmp(&viewportAfter, &viewport, sizeof(viewport)), 0);
    EXPECT_EQ(m_rig.Device().GetCamera(), &m_camera);
    for (IDirect3DSurface9* s : {target, depth, targetAfter, depthAfter})
        if (s)
            s->Release();
}

TEST_F(OceanPasses, ReflectionOffLeavesTheSharedShadowToClearTheMap)
{
    m_env.options.oceanReflect = 0;
    ASSERT_TRUE(m_ocean->CreateMaps(&m_rig.Device()));
    ASSERT_TRUE(m_ocean->m_pShadowMap != NULL && m_ocean->m_pShadowMap == m_ocean->m_pReflectionMap);
    m_ocean->PreRender(&m_rig.Device());
    EXPECT_EQ(m_env.calls[0], 0);
    EXPECT_EQ(m_env.calls[4], 1);
    const std::vector<DWORD> map = Read(m_ocean->m_pShadowMap);
    ASSERT_EQ(map.size(), 256u * 256u);
    EXPECT_EQ(map[100 * 256 + 128], 0u);
    EXPECT_TRUE(Near(map[165 * 256 + 200], 0xFF000000, 2));
}
