// Rain streaks on a real device: which streaks the clip test keeps, the fades
// at the column's edge and ends, the image (a pixel moves at most 32/255 of
// its distance to white) and the same image after a forced device reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "environment/weather/Rain.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/sky/WeatherTestSupport.h"

namespace
{
const UINT kRainView = 64;
const D3DXVECTOR4 kEye(0.0f, 0.0f, 0.0f, 1.0f);
const D3DXVECTOR4 kAhead(0.0f, 0.0f, -1000.0f, 1.0f);

SFallParticleParams StreakParams(UINT count)
{
    SFallParticleParams p = {};
    p.count = count;
    p.length = 100.0f;
    p.radius = 1000.0f;
    p.edgeFade = 100.0f;
    p.fallSpeed = 1000.0f;
    p.windFactor = 0.0f;
    p.top = 500.0f;
    p.topFade = 400.0f;
    p.bottomFade = -400.0f;
    p.bottom = -500.0f;
    return p;
}

// One live drop at a given place, its vertices built under the current camera.
BOOL BuildOne(C3DDevice& device, CRain& rain, const D3DXVECTOR4& at, std::vector<SRainVertex>* out)
{
    rain.Prefill(D3DXVECTOR4(0.0f, 0.0f, -1000.0f, 1.0f), 1.0f);
    rain.GetParticles()[0].position = at;
    rain.GetParticles()[0].randomFactor = 0.0f;
    rain.FillVertices(&device);
    out->clear();
    if (rain.GetDrawnCount() == 0)
        return TRUE;
    void* bits = NULL;
    if (FAILED(rain.GetVertexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)))
        return FALSE;
    const SRainVertex* v = static_cast<const SRainVertex*>(bits);
    out->assign(v, v + 2 * rain.GetDrawnCount());
    rain.GetVertexBuffer()->Unlock();
    return TRUE;
}
}  // namespace

// Camera at the origin looking down -z with a 90 degree view: at depth 500
// the view spans -500..500. Without wind a streak runs 100 straight up.
TEST(Rain, AStreakIsCulledOnlyWithBothEndsBeyondOnePlane)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRainView);
    ASSERT_STREQ(rig.Failure(), "");
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, kEye, kAhead, 1.0f, 10000.0f);
    SFallParticleParams params = StreakParams(1);
    params.radius = 1.0e6f;  // no edge or height fade in this table
    params.top = 1.0e6f;
    params.topFade = 1.0e6f - 1.0f;
    params.bottomFade = -1.0e6f + 1.0f;
    params.bottom = -1.0e6f;
    const struct
    {
        const char* name;
        D3DXVECTOR4 head;
        float length;
        BOOL drawn;
    } cases[] = {
        {"inside", D3DXVECTOR4(0.0f, 0.0f, -500.0f, 1.0f), 100.0f, TRUE},
        {"both below the view", D3DXVECTOR4(0.0f, -700.0f, -500.0f, 1.0f), 100.0f, FALSE},
        {"head below, tail inside", D3DXVECTOR4(0.0f, -550.0f, -500.0f, 1.0f), 100.0f, TRUE},
        {"crossing the whole view", D3DXVECTOR4(0.0f, -600.0f, -500.0f, 1.0f), 1200.0f, TRUE},
        {"behind the camera", D3DXVECTOR4(0.0f, 0.0f, 500.0f, 1.0f), 100.0f, FALSE},
        {"beyond the far plane", D3DXVECTOR4(0.0f, 0.0f, -20000.0f, 1.0f), 100.0f, FALSE},
        {"left and below", D3DXVECTOR4(-700.0f, -700.0f, -500.0f, 1.0f), 100.0f, FALSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRain rain;
        params.length = c.length;
        ASSERT_TRUE(rain.Create(&rig.Device(), params));
        std::vector<SRainVertex> v;
        ASSERT_TRUE(BuildOne(rig.Device(), rain, c.head, &v));
        EXPECT_EQ(rain.GetDrawnCount(), c.drawn ? 1u : 0u);
        if (!v.empty())
        {
            EXPECT_FLOAT_EQ(v[1].y - v[0].y, c.length);  // vertical, exactly the streak length
            EXPECT_EQ(v[1].x, v[0].x);
        }
    }
}

// The look-at point is (0, 0, -1000); radius 1000 with an edge band of 100,
// fades 100 high at both ends. The head carries alpha x 32, the tail 0.
TEST(Rain, FadesAtTheEdgeAndBothEnds)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRainView);
    ASSERT_STREQ(rig.Failure(), "");
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, kEye, kAhead, 1.0f, 10000.0f);
    const struct
    {
        const char* name;
        float x, y, z;
        int alpha;  // -1: not drawn
    } cases[] = {
        {"centre", 0.0f, 0.0f, -1000.0f, 32},
        {"inner limit of the edge band", 900.0f, 0.0f, -1000.0f, 32},
        {"middle of the edge band", 950.0f, 0.0f, -1000.0f, 16},
        {"at the radius", 1000.0f, 0.0f, -1000.0f, -1},
        {"middle of the top fade", 0.0f, 450.0f, -1000.0f, 16},
        {"above the top", 0.0f, 550.0f, -1000.0f, -1},
        {"middle of the bottom fade", 0.0f, -450.0f, -1000.0f, 16},
        {"below the bottom", 0.0f, -550.0f, -1000.0f, -1},
        // Two negative fade factors must not make a visible drop.
        {"beyond the radius and above the top", 0.0f, 600.0f, -2100.0f, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRain rain;
        ASSERT_TRUE(rain.Create(&rig.Device(), StreakParams(1)));
        std::vector<SRainVertex> v;
        ASSERT_TRUE(BuildOne(rig.Device(), rain, D3DXVECTOR4(c.x, c.y, c.z, 1.0f), &v));
        if (c.alpha < 0)
        {
            EXPECT_EQ(rain.GetDrawnCount(), 0u);
            continue;
        }
        ASSERT_EQ(v.size(), 2u);
        EXPECT_EQ(v[0].colour, ((DWORD)c.alpha << 24) | 0xFFFFFFu);
        EXPECT_EQ(v[1].colour, 0x00FFFFFFu);
    }
}

namespace
{
// A dense rain in front of the camera drawn over a cleared target.
void DrawRain(C3DDevice& device, CRain& rain, CWeatherTarget& target, D3DCOLOR background)
{
    target.Clear(background);
    device.GetD3DDevice()->BeginScene();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device.SetWorldMatrix(identity, 0);
    rain.Render(&device);
    device.GetD3DDevice()->EndScene();
}
}  // namespace

TEST(Rain, APixelMovesAtMostAThirtySecondTowardWhiteAndAResetKeepsTheImage)
{
    COceanSeam seam;
    COceanRig rig(&seam, kRainView);
    ASSERT_STREQ(rig.Failure(), "");
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, kEye, kAhead, 1.0f, 10000.0f);
    CRain rain;
    rig.Device().AddDeviceObject(&rain);
    // Sixteen upright streaks about three pixels apart: no two lines share a
    // pixel, so each pixel shows one layer of rain.
    const UINT kDrops = 16;
    SFallParticleParams params = StreakParams(kDrops);
    params.length = 600.0f;
    ASSERT_TRUE(rain.Create(&rig.Device(), params));
    rain.Prefill(D3DXVECTOR4(0.0f, 0.0f, -1000.0f, 1.0f), 1.0f);
    for (UINT i = 0; i < kDrops; ++i)
    {
        SFallParticle& p = rain.GetParticles()[i];
        p.position = D3DXVECTOR4(-750.0f + 100.0f * (float)i, -300.0f, -1000.0f, 1.0f);
        p.randomFactor = 0.0f;
    }
    rain.FillVertices(&rig.Device());
    ASSERT_EQ(rain.GetDrawnCount(), kDrops);

    const D3DCOLOR background = D3DCOLOR_XRGB(40, 90, 200);
    std::vector<DWORD> before, after;
    {
        CWeatherTarget target(rig.Device(), kRainView);
        ASSERT_TRUE(target.IsReady());
        DrawRain(rig.Device(), rain, target, background);
        ASSERT_TRUE(target.Read(&before));
    }
    UINT changed = 0;
    int strongest = 0;  // the largest change of the red channel
    for (DWORD pixel : before)
    {
        for (int ch = 0; ch < 3; ++ch)
        {
            const int base = Channel(background, ch), now = Channel(pixel, ch);
            ASSERT_GE(now, base);
            // 32/255 of the way to white; two levels for rounding and for the
            // line's first pixel centre lying just beyond the head.
            ASSERT_LE(now - base, (255 - base) * 32 / 255 + 2) << "channel " << ch;
        }
        strongest = std::max(strongest, Channel(pixel, 2) - Channel(background, 2));
        changed += (pixel & 0xFFFFFFu) != (background & 0xFFFFFFu);
    }
    EXPECT_GT(changed, 100u);
    // The heads reach the full 32/255 (red: 215 x 32 / 255 = 26).
    EXPECT_GE(strongest, 24);

    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(rain.GetVertexBuffer() != NULL);
    rig.Device().SetViewport(0, 0, kRainView, kRainView);  // as every frame does
    rig.Device().ApplyCamera();
    rain.FillVertices(&rig.Device());
    {
        CWeatherTarget target(rig.Device(), kRainView);
        ASSERT_TRUE(target.IsReady());
        DrawRain(rig.Device(), rain, target, background);
        ASSERT_TRUE(target.Read(&after));
    }
    EXPECT_EQ(before, after);
    rain.Remove();
}
