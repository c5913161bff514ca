// Snow flakes on a real device with the port tree's flake texture (file 97):
// the quad one size wide and one to two sizes long along the flake's motion,
// full alpha, the corner order of the texture coordinates, and a flake
// covering its pixels with the texel's own alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/texture/Texture.h"
#include "environment/weather/Snow.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/sky/WeatherTestSupport.h"

namespace
{
const UINT kSnowView = 64;
const D3DXVECTOR4 kSnowEye(0.0f, 0.0f, 0.0f, 1.0f);
const D3DXVECTOR4 kSnowAhead(0.0f, 0.0f, -1000.0f, 1.0f);
const D3DXVECTOR4 kFlakeAt(0.0f, 0.0f, -1000.0f, 1.0f);

SFallParticleParams FlakeParams(float size)
{
    SFallParticleParams p = {};
    p.count = 1;
    p.length = size;
    p.radius = 1.0e6f;
    p.edgeFade = 100.0f;
    p.fallSpeed = 1000.0f;
    p.windFactor = 100.0f;
    p.top = 1.0e6f;
    p.topFade = 1.0e6f - 1.0f;
    p.bottomFade = -1.0e6f + 1.0f;
    p.bottom = -1.0e6f;
    return p;
}

float Length3(const SSnowVertex& a, const SSnowVertex& b)
{
    const float x = b.x - a.x, y = b.y - a.y, z = b.z - a.z;
    return sqrtf(x * x + y * y + z * z);
}
}  // namespace

TEST(Snow, FlakesAreOneSizeWideAndOneToTwoSizesLong)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSnowView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, kSnowEye, kSnowAhead, 1.0f, 10000.0f);
    const float size = 100.0f;
    // A step of dt 0.1: fall 100; wind 100 x level x 0.1 sideways.
    const struct
    {
        const char* name;
        float dt;
        BYTE level;
        float length;
        BOOL upright;  // straight down the screen
    } cases[] = {
        {"no motion at all: the default direction", 0.0f, 0, size, TRUE},
        {"no wind: one size", 0.1f, 0, size, TRUE},
        {"wind 1.5 x the fall: 1.5 sizes", 0.1f, 15, 1.5f * size, FALSE},
        {"strong wind: at most two sizes", 0.1f, 100, 2.0f * size, FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSnow snow;
        ASSERT_TRUE(snow.Create(&rig.Device(), FlakeParams(size), &creator));
        snow.Prefill(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
        snow.Update(c.dt, D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f), c.level, 1.0f);
        SFallParticle& flake = snow.GetParticles()[0];
        ASSERT_EQ(flake.active, 1u);
        flake.position = kFlakeAt;
        flake.randomFactor = 0.0f;
        snow.FillVertices(&rig.Device());
        ASSERT_EQ(snow.GetDrawnCount(), 1u);
        void* bits = NULL;
        ASSERT_TRUE(SUCCEEDED(snow.GetVertexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)));
        std::vector<SSnowVertex> v(static_cast<SSnowVertex*>(bits), static_cast<SSnowVertex*>(bits) + 6);
        snow.GetVertexBuffer()->Unlock();
        EXPECT_NEAR(Length3(v[0], v[1]), c.length, 0.05f);  // along the motion
        EXPECT_NEAR(Length3(v[0], v[2]), size, 0.05f);      // across it
        if (c.upright)
            EXPECT_NEAR(v[1].y - v[0].y, -c.length, 0.05f);
        // Centred on the flake, in the view plane.
        EXPECT_NEAR((v[0].x + v[5].x) / 2.0f, kFlakeAt.x, 0.05f);
        EXPECT_NEAR((v[0].y + v[5].y) / 2.0f, kFlakeAt.y, 0.05f);
        EXPECT_NEAR(v[0].z, kFlakeAt.z, 0.05f);
        const float uv[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(v[i].u, uv[i][0]);
            EXPECT_EQ(v[i].v, uv[i][1]);
            EXPECT_EQ(v[i].colour, 0xFFFFFFFFu);  // full alpha, unlike rain
        }
    }
}

TEST(Snow, CreateNeedsTheFlakeTexture)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSnowView);
    ASSERT_STREQ(rig.Failure(), "");
    CSnow snow;
    EXPECT_FALSE(snow.Create(&rig.Device(), FlakeParams(30.0f), NULL));
    EXPECT_TRUE(snow.GetVertexBuffer() != NULL);  // the pool and buffer stay
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    EXPECT_TRUE(snow.Create(&rig.Device(), FlakeParams(30.0f), &creator));
    EXPECT_TRUE(snow.GetTexture() != NULL);
    snow.Release();
    EXPECT_TRUE(snow.GetTexture() == NULL && snow.GetVertexBuffer() == NULL);
}

namespace
{
BOOL DrawFlake(C3DDevice& device, CSnow& snow, D3DCOLOR background, std::vector<DWORD>* pixels)
{
    CWeatherTarget target(device, kSnowView);
    if (!target.IsReady())
        return FALSE;
    target.Clear(background);
    device.SetDefaultTextureState();
    device.GetD3DDevice()->BeginScene();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device.SetWorldMatrix(identity, 0);
    snow.Render(&device);
    device.GetD3DDevice()->EndScene();
    return target.Read(pixels);
}
}  // namespace

// The generated flake texture is white with alpha 220: under a flake a pixel
// is the background taken 220/255 of the way to white.
TEST(Snow, AFlakeCoversItsPixelsWithTheTexelAlpha)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSnowView);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, kSnowEye, kSnowAhead, 1.0f, 10000.0f);
    CSnow snow;
    ASSERT_TRUE(snow.Create(&rig.Device(), FlakeParams(400.0f), &creator));
    snow.Prefill(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    snow.GetParticles()[0].position = kFlakeAt;
    snow.FillVertices(&rig.Device());
    ASSERT_EQ(snow.GetDrawnCount(), 1u);
    rig.Device().AddDeviceObject(&snow);
    const D3DCOLOR background = D3DCOLOR_XRGB(20, 60, 120);
    std::vector<DWORD> pixels, again;
    ASSERT_TRUE(DrawFlake(rig.Device(), snow, background, &pixels));
    // A forced reset rebuilds the vertex buffer and the flake looks the same
    // (viewport and camera applied again, as every frame does).
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(snow.GetVertexBuffer() != NULL);
    rig.Device().SetViewport(0, 0, kSnowView, kSnowView);
    rig.Device().ApplyCamera();
    snow.FillVertices(&rig.Device());
    ASSERT_TRUE(DrawFlake(rig.Device(), snow, background, &again));
    EXPECT_EQ(pixels, again);
    // The flake spans 400 of the 2000 units across at its depth: 12.8 pixels
    // around the centre.
    const struct
    {
        int x, y;
        BOOL covered;
    } probes[] = {{32, 32, TRUE}, {28, 28, TRUE}, {36, 36, TRUE}, {32, 20, FALSE}, {5, 5, FALSE}, {60, 32, FALSE}};
    for (const auto& p : probes)
    {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const DWORD pixel = pixels[(size_t)p.y * kSnowView + p.x];
        for (int ch = 0; ch < 3; ++ch)
        {
            const int base = Channel(background, ch);
            const int expected = p.covered ? base + (255 - base) * 220 / 255 : base;
            EXPECT_NEAR(Channel(pixel, ch), expected, 3) << "channel " << ch;
        }
    }
}
