// The flat ocean drawn on a real device with the ocean's own shaders from
// MrvNetRs.dll: which rows of the window it covers for cameras above, below,
// straight down and straight up; its colours with the sun light in the
// texture factor; the constants it loads; the frame of the animated texture;
// and a forced reset, good or failing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "environment/ocean/OceanFactory.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ocean/FlatOceanDrawTestSupport.h"

namespace
{
const UINT kSize = 128;
const D3DCOLOR kClear = 0xFFFF00FF;

BOOL IsClear(DWORD pixel)
{
    return ColorDistance(pixel, kClear) <= 2;
}

// How many pixels of row y (inner columns) are water.
UINT WaterInRow(const std::vector<DWORD>& pixels, UINT y)
{
    UINT n = 0;
    for (UINT x = 2; x + 2 < kSize; ++x)
        n += IsClear(PixelAt(pixels, kSize, x, y)) ? 0 : 1;
    return n;
}

// The window row of a height at unit distance with a 90 degree field of view.
float RowOf(float y)
{
    return (1.0f - y) / 2.0f * kSize;
}

BOOL CALLBACK FirstLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR out)
{
    *reinterpret_cast<WORD*>(out) = language;
    return FALSE;
}

int Channel(DWORD c, int shift)
{
    return (int)((c >> shift) & 0xFF);
}
}  // namespace

TEST(FlatOceanDraw, CoversTheRowsWhereTheWaterLiesBetweenNearAndFar)
{
    const UINT inner = kSize - 4;
    const float farZ = 3000.0f;
    // Water rows and clear rows (inclusive ranges; first > last: none).
    const struct
    {
        const char* name;
        D3DXVECTOR3 eye, target;
        int waterFirst, waterLast, clearFirst, clearLast;
    } cases[] = {
        // 1000 above, level: the far edge t1 = -1000 / 3000 lies a third of
        // the half window below the horizon, the near edge below the screen.
        {"above, towards the horizon", {0, 1000, 0}, {0, 1000, -1000}, (int)RowOf(-1.0f / 3.0f) + 2, kSize - 1, 0,
         (int)RowOf(-1.0f / 3.0f) - 2},
        {"straight down", {0, 1000, 0}, {0, 0, 0}, 0, kSize - 1, 1, 0},
        {"straight up", {0, 10, 0}, {0, 1000, 0}, 1, 0, 0, kSize - 1},
        // 10 below, level: from t1 = 10 / D just above the horizon to the top.
        {"10 below, level", {0, -10, 0}, {0, -10, -1000}, 0, (int)RowOf(10.0f / farZ) - 2, (int)RowOf(10.0f / farZ) + 2,
         kSize - 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CStageSeam seam;
        CFlatOceanScene scene(&seam, kSize);
        ASSERT_EQ(scene.Make(), "");
        scene.Look(c.eye, c.target, farZ);
        std::vector<DWORD> pixels;
        ASSERT_TRUE(scene.Draw(&pixels, kClear));
        for (int y = c.waterFirst; y <= c.waterLast; ++y)
            EXPECT_EQ(WaterInRow(pixels, y), inner) << "row " << y;
        for (int y = c.clearFirst; y <= c.clearLast; ++y)
            EXPECT_EQ(WaterInRow(pixels, y), 0u) << "row " << y;
    }
}

// Wine's device has pixel shaders 2.0, so the draw would once have put the
// sun colour into pixel-shader constants and left the fixed-function stages
// blending towards whatever texture factor was set before.
TEST(FlatOceanDraw, WithoutReflectionTheWaterBlendsTowardsTheSunColourNotAStaleFactor)
{
    CStageSeam seam;
    CFlatOceanScene scene(&seam, kSize);
    scene.environment.m_waterColor = D3DXVECTOR4(0.2f, 0.3f, 0.6f, 1.0f);
    scene.environment.m_deepWaterColor = D3DXVECTOR4(0.05f, 0.1f, 0.2f, 1.0f);
    scene.environment.sunColour = D3DXVECTOR4(1.0f, 0.5f, 0.25f, 1.0f);
    ASSERT_EQ(scene.Make(), "");
    EXPECT_TRUE(scene.ocean->m_bPixelShader20);
    EXPECT_EQ(scene.ocean->m_technique, CDXFlatOcean::TECHNIQUE_FIXED_FUNCTION);
    scene.Look({0, 100, 0}, {0, 60, -1000});
    scene.rig.Device().SetTextureFactor(0xFF00FF00);

    std::vector<DWORD> pixels;
    ASSERT_TRUE(scene.Draw(&pixels, kClear));
    KeepPicturePng(pixels, kSize, kSize, "flat_ocean_sun_factor.png");
    const D3DXVECTOR4 colours[3] = {scene.environment.m_waterColor, scene.environment.m_deepWaterColor,
                                    scene.environment.sunColour};
    int lo[3], hi[3];
    for (int k = 0; k < 3; ++k)
    {
        const float* v[3] = {&colours[0].x, &colours[1].x, &colours[2].x};
        lo[k] = (int)(std::min({v[0][k], v[1][k], v[2][k]}) * 255.0f) - 3;
        hi[k] = (int)(std::max({v[0][k], v[1][k], v[2][k]}) * 255.0f) + 3;
    }
    UINT water = 0, outside = 0, sunlit = 0;
    for (DWORD p : pixels)
    {
        if (IsClear(p))
            continue;
        ++water;
        const int rgb[3] = {Channel(p, 16), Channel(p, 8), Channel(p, 0)};
        BOOL in = TRUE;
        for (int k = 0; k < 3; ++k)
            in = in && rgb[k] >= lo[k] && rgb[k] <= hi[k];
        outside += in ? 0 : 1;
        // Redder than either water colour: the sun colour is blended in.
        sunlit += rgb[0] > (int)(0.2f * 255.0f) + 40 ? 1 : 0;
    }
    EXPECT_GT(water, kSize * kSize / 4);
    EXPECT_EQ(outside, 0u);
    EXPECT_GT(sunlit, 0u);
}

TEST(FlatOceanDraw, LoadsTheRayCameraPlaneAndColourConstants)
{
    CStageSeam seam;
    CFlatOceanScene scene(&seam, kSize);
    scene.environment.sun = TRUE;
    scene.environment.light.m_color = D3DXCOLOR(0.5f, 0.6f, 0.7f, 1.0f);
    scene.environment.light.m_ambient = D3DXCOLOR(0.1f, 0.1f, 0.1f, 0.0f);
    scene.environment.light.m_direction = D3DXVECTOR3(0.0f, -0.5f, -0.866f);
    scene.environment.m_waterColor = D3DXVECTOR4(0.2f, 0.4f, 0.6f, 1.0f);
    scene.environment.m_deepWaterColor = D3DXVECTOR4(0.1f, 0.1f, 0.2f, 0.5f);
    ASSERT_EQ(scene.Make(), "");
    scene.ocean->SetWaterLevel(5.0f);
    // The eye x is reduced towards zero keeping its sign: -2345, not 2655.
    scene.Look({-12345.0f, 100.0f, 777.0f}, {-12045.0f, 0.0f, 477.0f});
    std::vector<DWORD> pixels;
    ASSERT_TRUE(scene.Draw(&pixels, kClear));

    const struct
    {
        UINT reg;
        D3DXVECTOR4 value;
    } expected[] = {
        {19, {-2345.0f, 100.0f, 777.0f, 1.0f}},
        {20, {0.0f, 1.0f, 0.0f, 5.0f - 100.0f}},
        // lit = diffuse x 0.5 + ambient = (0.35, 0.4, 0.45, 0.5)
        {28, {0.35f * 0.2f, 0.4f * 0.4f, 0.45f * 0.6f, 0.5f}},
        {29, {0.35f * 0.1f, 0.4f * 0.1f, 0.45f * 0.2f, 0.25f}},
        {15, {0.5f, 0.6f, 0.7f, 16.0f}},
        {16, {0.0f, 0.5f, 0.866f, 0.05f}},
        {27, {1000.0f, 100.0f, 1.0f / 5000.0f, 0.0f}},
    };
    for (const auto& e : expected)
    {
        float v[4] = {};
        ASSERT_TRUE(SUCCEEDED(scene.rig.D3D()->GetVertexShaderConstantF(e.reg, v, 1)));
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(v[k], (&e.value.x)[k], 1e-4f) << "c" << e.reg << "[" << k << "]";
    }
    // The view-projection in c4-c7 is that of the moved camera: the eye
    // lands in front of the clip plane at depth 0 with w = 0.
    float vp[16] = {};
    ASSERT_TRUE(SUCCEEDED(scene.rig.D3D()->GetVertexShaderConstantF(4, vp, 4)));
    const float eye[4] = {-2345.0f, 100.0f, 777.0f, 1.0f};
    float w = 0.0f;
    for (int k = 0; k < 4; ++k)
        w += vp[12 + k] * eye[k];
    EXPECT_NEAR(w, 0.0f, 1e-2f);
}

// The band's far edge is where the water lies at the camera's far distance,
// or at the ocean's minimum far distance when that is further; the rays of
// the window's rows run from it down to a pixel below the window. A level
// camera's ray matrix holds the band in c1: (0, (top - bottom) / 2, 0,
// (top + bottom) / 2).
TEST(FlatOceanDraw, TheFarEdgeOfTheBandFollowsTheFurtherOfTheFarDistances)
{
    const struct
    {
        float farZ, minFar, top;
    } cases[] = {
        {300.0f, 0.0f, -100.0f / 300.0f},
        {300.0f, 50000.0f, -100.0f / 50000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "far " << c.farZ << ", minimum " << c.minFar);
        CStageSeam seam;
        CFlatOceanScene scene(&seam, kSize);
        ASSERT_EQ(scene.Make(8, {kNormalUp}, c.minFar), "");
        scene.Look({0, 100, 0}, {0, 100, -1000}, c.farZ);
        std::vector<DWORD> pixels;
        ASSERT_TRUE(scene.Draw(&pixels, kClear));
        float band[4] = {};
        ASSERT_TRUE(SUCCEEDED(scene.rig.D3D()->GetVertexShaderConstantF(1, band, 1)));
        EXPECT_NEAR(band[3] + band[1], c.top, 1e-4f);
        EXPECT_NEAR(band[3] - band[1], -1.0f - 2.0f / kSize, 1e-4f);
    }
}

TEST(FlatOceanDraw, ShowsTheImageOfTheClockAndNoneFromAnEmptyTexture)
{
    // Only image 44 has normals facing up: the ripples then blend the water
    // towards the red sun colour.
    std::vector<DWORD> colours(64, kNormalDown);
    colours[44] = kNormalUp;
    const struct
    {
        UINT images;
        float clock;
        BOOL red;
    } cases[] = {
        {64, 10.0f, TRUE},    // image 300 mod 64 = 44
        {64, 10.05f, FALSE},  // image 301 mod 64 = 45
        {0, 10.0f, FALSE},    // no images: no texture on the stage
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.images << " images at " << c.clock << " s");
        CStageSeam seam;
        CFlatOceanScene scene(&seam, kSize);
        scene.environment.m_waterColor = D3DXVECTOR4(0.0f, 0.0f, 0.5f, 1.0f);
        scene.environment.m_deepWaterColor = D3DXVECTOR4(0.0f, 0.0f, 0.25f, 1.0f);
        scene.environment.sunColour = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_EQ(scene.Make(c.images, colours), "");
        scene.ocean->Update(c.clock);
        scene.Look({0, 100, 0}, {0, 60, -1000});
        std::vector<DWORD> pixels;
        ASSERT_TRUE(scene.Draw(&pixels, kClear));
        UINT water = 0, red = 0;
        for (DWORD p : pixels)
        {
            water += IsClear(p) ? 0 : 1;
            red += !IsClear(p) && Channel(p, 16) > 40 ? 1 : 0;
        }
        EXPECT_GT(water, kSize * kSize / 4);
        EXPECT_EQ(red > 0, c.red) << red << " red pixels";
    }
}

TEST(FlatOceanDraw, AForcedResetDrawsTheSameImageAndAFailedOneDrawsNothing)
{
    CStageSeam seam;
    CFlatOceanScene scene(&seam, kSize);
    scene.environment.reflect = TRUE;
    scene.environment.sun = TRUE;
    ASSERT_EQ(scene.Make(), "");
    scene.Look({0, 100, 0}, {0, 60, -1000});
    std::vector<DWORD> before, after;
    ASSERT_TRUE(scene.Draw(&before, kClear));
    const size_t passes = scene.ocean->m_passes.size();
    ASSERT_GT(passes, 0u);

    seam.askReset = TRUE;
    ASSERT_TRUE(scene.rig.Device().PrepareFrame());
    EXPECT_FALSE(seam.askReset);
    EXPECT_EQ(scene.ocean->m_passes.size(), passes);
    ASSERT_TRUE(scene.Draw(&after, kClear));
    UINT differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += ColorDistance(before[i], after[i]) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0u);

    // Without the ocean's shaders the reset cannot record any pass.
    {
        CResourceModuleScope without("OceanTestShaders.dll");
        ASSERT_TRUE(without.IsLoaded());
        seam.askReset = TRUE;
        scene.rig.Device().PrepareFrame();
        EXPECT_TRUE(scene.ocean->m_passes.empty());
        EXPECT_EQ(scene.ocean->m_technique, CDXFlatOcean::TECHNIQUE_NONE);
        ASSERT_TRUE(scene.Draw(&after, kClear));
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](DWORD p) { return !IsClear(p); }), 0);
    }
    // The next good reset draws again.
    seam.askReset = TRUE;
    scene.rig.Device().PrepareFrame();
    ASSERT_TRUE(scene.Draw(&after, kClear));
    EXPECT_GT(std::count_if(after.begin(), after.end(), [](DWORD p) { return !IsClear(p); }), 0);
}

// A reset whose multi-pass technique records the water body and the
// reflection and then misses the foam pass's shader: the two recorded passes
// are not kept.
TEST(FlatOceanDraw, AResetThatFailsHalfwayThroughATechniqueKeepsNoPass)
{
    // A copy of the resource library whose foam pass shader is not byte code.
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    const std::string copy = std::string(path) + "MrvNetRs_nofoam.dll";
    ASSERT_TRUE(CopyFileA("MrvNetRs.dll", copy.c_str(), FALSE)) << "cannot copy MrvNetRs.dll";
    WORD language = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
    HMODULE original = LoadLibraryExA("MrvNetRs.dll", NULL, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(original != NULL);
    EnumResourceLanguagesA(original, "SHADER", MAKEINTRESOURCEA(613), FirstLanguage,
                           reinterpret_cast<LONG_PTR>(&language));
    FreeLibrary(original);
    HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
    ASSERT_TRUE(update != NULL) << "cannot update resources of " << copy;
    // Four bytes are no shader: the loader refuses them.
    DWORD notCode = 0;
    const BOOL replaced =
        UpdateResourceA(update, "SHADER", MAKEINTRESOURCEA(613), language, &notCode, sizeof(notCode));
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE) && replaced) << "cannot replace shader 613 in " << copy;

    CStageSeam seam;
    seam.stages = 2;
    seam.textures = 2;
    CFlatOceanScene scene(&seam, kSize);
    scene.environment.reflect = TRUE;
    scene.environment.refract = TRUE;
    scene.environment.foam = TRUE;
    ASSERT_EQ(scene.Make(), "");
    scene.Look({0, 100, 0}, {0, 60, -1000});
    ASSERT_EQ(scene.ocean->m_passes.size(), 3u);  // body, reflection, foam
    {
        CResourceModuleScope without(copy.c_str());
        ASSERT_TRUE(without.IsLoaded());
        IDirect3DVertexShader9* mirror = LoadVertexShaderResource(&scene.rig.Device(), 612);
        ASSERT_TRUE(mirror != NULL) << copy << " has lost its other shaders";
        mirror->Release();
        IDirect3DVertexShader9* foam = LoadVertexShaderResource(&scene.rig.Device(), 613);
        if (foam)
            foam->Release();
        ASSERT_TRUE(foam == NULL) << "shader 613 is still in " << copy;
        seam.askReset = TRUE;
        scene.rig.Device().PrepareFrame();
        EXPECT_TRUE(scene.ocean->m_passes.empty());
        std::vector<DWORD> pixels;
        ASSERT_TRUE(scene.Draw(&pixels, kClear));
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](DWORD p) { return !IsClear(p); }), 0);
    }
    DeleteFileA(copy.c_str());
}
