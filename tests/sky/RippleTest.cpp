// The rain ripple layer: how many ripples the intensity keeps and how strong
// they get, one ripple's rise and decay, the strip of the 16 x 16 grid, the
// band of visible water, and the foam-map image only while it rains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/objects/EngineMath.h"
#include "engine/texture/Texture.h"
#include "environment/weather/RainSplash.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/sky/WeatherTestSupport.h"

namespace
{
const UINT kRippleView = 64;

UINT LiveRipples(const CRainSplash& layer)
{
    UINT live = 0;
    for (UINT i = 0; i < layer.GetRippleCount(); ++i)
        live += layer.GetRipple(i).strength > 0.0f || layer.GetRipple(i).age < 0.2f;
    return live;
}
}  // namespace

// The intensity of rain strength 0.2 is 1 - 0.8^2 = 0.36: four ripples of
// peak 1.25 x 0.36 = 0.45. Intensity 1 asks for ten, eight at most exist.
TEST(Ripple, TheIntensityDecidesHowManyAndHowStrong)
{
    const struct
    {
        float intensity;
        UINT most;   // live ripples at the busiest moment
        float peak;  // of every ripple started
    } cases[] = {{0.36f, 4, 0.45f}, {1.0f, 8, 0.5f}, {0.0f, 0, 0.0f}, {0.001f, 0, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.intensity);
        CRainSplash layer;
        layer.SetIntensity(c.intensity);
        UINT most = 0;
        for (int step = 0; step < 60; ++step)
        {
            layer.Update(0.5f);  // taken as 0.2
            most = std::max(most, LiveRipples(layer));
            ASSERT_LE(layer.GetRippleCount(), CRainSplash::kMaxRipples);
            ASSERT_LE(layer.GetRippleAmount(), 8.0f);
            for (UINT i = 0; i < layer.GetRippleCount(); ++i)
                if (layer.GetRipple(i).age < 0.2f || layer.GetRipple(i).strength > 0.0f)
                    ASSERT_FLOAT_EQ(layer.GetRipple(i).peak, c.peak);
        }
        EXPECT_EQ(most, c.most);
    }
    CRainSplash clamped;
    clamped.SetIntensity(3.0f);
    EXPECT_EQ(clamped.GetIntensity(), 1.0f);
}

// One ripple at intensity 1: up to its peak 0.5 in 0.2 s, then halved every
// 0.1 s until it is below 1/64 and its record is free again.
TEST(Ripple, ARippleRisesThenHalvesEveryTenthOfASecond)
{
    CRainSplash layer;
    layer.SetIntensity(1.0f);
    layer.Update(0.1f);  // amount 1: one ripple
    ASSERT_EQ(layer.GetRippleCount(), 1u);
    layer.SetIntensity(0.0f);  // no more starts
    const float expected[] = {0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f, 0.0f};
    EXPECT_FLOAT_EQ(layer.GetRipple(0).strength, 0.25f);
    for (float e : expected)
    {
        layer.Update(0.1f);
        EXPECT_FLOAT_EQ(layer.GetRipple(0).strength, e);
    }
    EXPECT_EQ(layer.GetRippleCount(), 0u);
    EXPECT_FLOAT_EQ(layer.GetRippleAmount(), 0.0f);
}

TEST(Ripple, TheGridIsOneStripWithDegenerateJoins)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRippleView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CRainSplash layer;
    ASSERT_TRUE(layer.Create(&rig.Device(), &creator));
    void* bits = NULL;
    ASSERT_TRUE(SUCCEEDED(layer.GetIndexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)));
    std::vector<WORD> index(static_cast<WORD*>(bits), static_cast<WORD*>(bits) + CRainSplash::kIndexCount);
    layer.GetIndexBuffer()->Unlock();
    const struct
    {
        UINT at;
        WORD value;
    } cases[] = {{0, 0},    {1, 16},   {30, 15},  {31, 31},  // row 0
                 {32, 31},  {33, 16},                         // the join to row 1
                 {34, 16},  {35, 32},  {507, 255}, {506, 239}};
    for (const auto& c : cases)
        EXPECT_EQ(index[c.at], c.value) << "index " << c.at;
    // Without its texture the layer is refused.
    CRainSplash bare;
    EXPECT_FALSE(bare.Create(&rig.Device(), NULL));
}

namespace
{
// Draws the ripples into a target cleared to transparent black and counts
// the pixels that are not.
UINT DrawnPixels(C3DDevice& device, CRainSplash& layer, std::vector<DWORD>* image = NULL)
{
    CWeatherTarget target(device, kRippleView);
    if (!target.IsReady())
        return (UINT)-1;
    target.Clear(0);
    device.GetD3DDevice()->BeginScene();
    layer.RenderToFoamMap(&device);
    device.GetD3DDevice()->EndScene();
    std::vector<DWORD> pixels;
    if (!target.Read(&pixels))
        return (UINT)-1;
    UINT n = 0;
    for (DWORD p : pixels)
        n += p != 0;
    if (image)
        *image = pixels;
    return n;
}
}  // namespace

TEST(Ripple, TheLayerDrawsIntoTheFoamMapOnlyWhileItRains)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRippleView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, D3DXVECTOR4(1234.0f, 100.0f, -777.0f, 1.0f),
                     D3DXVECTOR4(1234.0f, 0.0f, -1777.0f, 1.0f), 1.0f, 20000.0f);
    CRainSplash layer;
    ASSERT_TRUE(layer.Create(&rig.Device(), &creator));

    EXPECT_EQ(DrawnPixels(rig.Device(), layer), 0u);  // dry: no ripple yet
    layer.SetIntensity(1.0f);
    layer.Update(0.1f);
    layer.Update(0.1f);
    std::vector<DWORD> before, after;
    const UINT wet = DrawnPixels(rig.Device(), layer, &before);
    // The lower part of the view is water; the sky above the horizon stays clear.
    EXPECT_GT(wet, kRippleView * kRippleView / 4);
    EXPECT_LT(wet, kRippleView * kRippleView);
    EXPECT_TRUE(rig.Device().GetCamera() == &camera);  // the scene's camera is back

    // A forced reset rebuilds the vertex buffer; the image stays the same.
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(layer.GetVertexBuffer() != NULL);
    EXPECT_EQ(DrawnPixels(rig.Device(), layer, &after), wet);
    EXPECT_EQ(before, after);

    layer.SetIntensity(0.0f);
    for (int i = 0; i < 20; ++i)
        layer.Update(0.1f);
    // Records stay in use until the last one ends; none is strong any more.
    for (UINT i = 0; i < layer.GetRippleCount(); ++i)
        ASSERT_EQ(layer.GetRipple(i).strength, 0.0f);
    EXPECT_EQ(DrawnPixels(rig.Device(), layer), 0u);  // the rain has stopped
}

// With the camera level the band runs from the bottom of the view to where
// the far plane meets the water (alpha 0 there); looking up it is empty.
TEST(Ripple, TheGridCoversTheVisibleWaterBand)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRippleView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CRainSplash layer;
    ASSERT_TRUE(layer.Create(&rig.Device(), &creator));
    layer.SetIntensity(1.0f);
    layer.Update(0.1f);
    const float farZ = 20000.0f;
    const struct
    {
        const char* name;
        D3DXVECTOR4 target;
        BOOL drawn;
    } cases[] = {
        {"level", D3DXVECTOR4(0.0f, 100.0f, -1000.0f, 1.0f), TRUE},
        {"45 degrees up", D3DXVECTOR4(0.0f, 1100.0f, -1000.0f, 1.0f), FALSE},
        {"straight up", D3DXVECTOR4(0.0f, 1100.0f, 0.0f, 1.0f), FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CCamera camera;
        const D3DXVECTOR4 eye(0.0f, 100.0f, 0.0f, 1.0f);
        const D3DXVECTOR4 up(0.0f, 0.0f, -1.0f, 0.0f);
        if (c.target.x == 0.0f && c.target.z == 0.0f)
        {
            camera.SetLookAt(&eye, &c.target, &up);
            camera.SetProjection(D3DX_PI / 2.0f, 1.0f, 1.0f, farZ);
            rig.Device().SetCamera(&camera);
        }
        else
        {
            AimWeatherCamera(rig.Device(), camera, eye, c.target, 1.0f, farZ);
        }
        EXPECT_EQ(DrawnPixels(rig.Device(), layer) > 0, c.drawn);
        EXPECT_EQ(layer.GetWrittenVertexCount(), c.drawn ? 256u : 0u);
        if (!c.drawn)
            continue;
        void* bits = NULL;
        ASSERT_TRUE(SUCCEEDED(layer.GetVertexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)));
        const SRippleVertex* v = static_cast<const SRippleVertex*>(bits);
        for (UINT i = 0; i < 16; ++i)
        {
            EXPECT_EQ(v[i].colour >> 24, 255u) << "bottom row " << i;      // near: full
            EXPECT_EQ(v[240 + i].colour >> 24, 0u) << "top row " << i;     // at the far plane
            EXPECT_NEAR(v[240 + i].y, 0.0f, 1e-3f);
        }
        layer.GetVertexBuffer()->Unlock();
    }
}

// The texture pattern stays fixed in the world: a camera moved by a whole
// tile along the ripple's turned axis gets the same texture matrix, half a
// tile moves the pattern by half.
TEST(Ripple, AWholeTileAlongTheRippleLeavesTheTextureInPlace)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRippleView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CRainSplash layer;
    ASSERT_TRUE(layer.Create(&rig.Device(), &creator));
    RandomSeed(99);
    layer.SetIntensity(1.0f);
    layer.Update(0.1f);
    ASSERT_EQ(layer.GetRippleCount(), 1u);
    const float c = layer.GetRipple(0).cosine, s = layer.GetRipple(0).sine;
    EXPECT_NEAR(c * c + s * s, 1.0f, 1e-4f);
    const struct
    {
        float tiles;
        BOOL same;
    } cases[] = {{1.0f, TRUE}, {3.0f, TRUE}, {0.5f, FALSE}};
    D3DXMATRIX first;
    for (int i = -1; i < 3; ++i)
    {
        // Along (c, s) scaled so that the turned x grows by exactly the tiles
        // (the engine's sine and cosine are not exactly of unit length).
        const float move = i < 0 ? 0.0f : cases[i].tiles * 1000.0f / (c * c + s * s);
        const D3DXVECTOR4 eye(3000.0f + move * c, 100.0f, 2000.0f + move * s, 1.0f);
        CCamera camera;
        AimWeatherCamera(rig.Device(), camera, eye, eye + D3DXVECTOR4(0.0f, -100.0f, -1000.0f, 0.0f), 1.0f,
                         20000.0f);
        ASSERT_GT(DrawnPixels(rig.Device(), layer), 0u);
        const D3DXMATRIX m = rig.Device().GetTextureMatrix(0);
        if (i < 0)
        {
            first = m;
            continue;
        }
        SCOPED_TRACE(cases[i].tiles);
        float difference = 0.0f;
        for (int k = 0; k < 16; ++k)
            difference = std::max(difference, fabsf(m.m[k / 4][k % 4] - first.m[k / 4][k % 4]));
        if (cases[i].same)
            EXPECT_LT(difference, 1e-4f);
        else
            EXPECT_GT(difference, 0.1f);
    }
}
