// The falling-particle pool under rain's buffer on a real device: creation
// limits, a strength of 0 that only follows the reference, particles carried
// across small and large reference jumps, and the spawn rate and jitter at
// dt = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "environment/weather/Rain.h"
#include "tests/ocean/OceanTestSupport.h"

namespace
{
SFallParticleParams ColumnParams(UINT count)
{
    SFallParticleParams p = {};
    p.count = count;
    p.length = 100.0f;
    p.radius = 1000.0f;
    p.edgeFade = 100.0f;
    p.fallSpeed = 1000.0f;
    p.windFactor = 2000.0f;
    p.top = 1000.0f;
    p.topFade = 900.0f;
    p.bottomFade = -1.0e6f + 1.0f;
    p.bottom = -1.0e6f;
    return p;
}

const D3DXVECTOR4 kOrigin(0.0f, 0.0f, 0.0f, 1.0f);
const D3DXVECTOR4 kNoWind(0.0f, 0.0f, 0.0f, 0.0f);
}  // namespace

TEST(RainParticle, CreateRefusesNoFallAndTakesAnEmptyPool)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    const struct
    {
        UINT count;
        float fall;
        BOOL created;
    } cases[] = {{4, 0.0f, FALSE}, {0, 1000.0f, TRUE}, {4, 1000.0f, TRUE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        CRain rain;
        SFallParticleParams params = ColumnParams(c.count);
        params.fallSpeed = c.fall;
        EXPECT_EQ(rain.Create(&rig.Device(), params), c.created);
        rain.Prefill(kOrigin, 1.0f);
        rain.Update(0.1f, kOrigin, kNoWind, 0, 1.0f);
        rain.FillVertices(&rig.Device());
        EXPECT_EQ(rain.GetDrawnCount(), 0u);  // no camera in this rig: nothing is built
        EXPECT_EQ(rain.GetActiveCount(), c.created && c.count ? c.count : 0u);
    }
}

TEST(RainParticle, StrengthZeroOnlyFollowsTheReference)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    CRain rain;
    ASSERT_TRUE(rain.Create(&rig.Device(), ColumnParams(16)));
    const D3DXVECTOR4 moved(5000.0f, 30.0f, -200.0f, 1.0f);
    rain.Update(0.1f, moved, kNoWind, 0, 0.0f);
    EXPECT_EQ(rain.GetActiveCount(), 0u);
    EXPECT_EQ(rain.GetLastReference(), moved);  // kept as given, height and all
    for (const SFallParticle& p : rain.GetParticles())
        EXPECT_EQ(p.active, 0u);
}

// One particle drifts 20 units past the column's edge with the wind while
// the reference jumps: a small jump reflects it through the reference, a
// large one respawns it while the pool is below target, else it dies.
TEST(RainParticle, ReferenceJumpsReflectRespawnOrKill)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    const D3DXVECTOR4 wind(1.0f, 0.0f, 0.0f, 0.0f);
    const float dt = 0.01f;  // wind step 1 x 2000 x 0.01 = 20, fall step 10
    const struct
    {
        const char* name;
        float jump;
        float strength;  // target 2 x strength of the pool of 2
        BOOL reflected;
        UINT activeAfter;
    } cases[] = {
        {"small jump", -500.0f, 0.5f, TRUE, 1},
        {"large jump below target", -3000.0f, 1.0f, FALSE, 2},
        {"large jump at target", -3000.0f, 0.5f, FALSE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CRain rain;
        ASSERT_TRUE(rain.Create(&rig.Device(), ColumnParams(2)));
        rain.Prefill(kOrigin, 0.5f);  // entry 0 alive, entry 1 free
        ASSERT_EQ(rain.GetActiveCount(), 1u);
        SFallParticle& p = rain.GetParticles()[0];
        p.position = D3DXVECTOR4(990.0f, 500.0f, 0.0f, 1.0f);
        p.randomFactor = 0.0f;
        const D3DXVECTOR4 reference(c.jump, 0.0f, 0.0f, 1.0f);
        rain.Update(dt, reference, wind, 1, c.strength);
        EXPECT_EQ(rain.GetActiveCount(), c.activeAfter);
        if (c.reflected)
        {
            // Carried 990 + 20 - 500 = 510, out by 10 from the new reference;
            // 510 from the old one: mirrored to -510 from the new one.
            EXPECT_EQ(p.active, 1u);
            EXPECT_FLOAT_EQ(p.position.x, c.jump - 510.0f);
            EXPECT_FLOAT_EQ(p.position.y, 490.0f);
        }
        else if (c.activeAfter == 2)
        {
            EXPECT_EQ(p.active, 1u);
            // Respawned on the upwind face of the new column, at most one
            // frame's path (20) inside it.
            EXPECT_GE(p.position.x, c.jump - 1000.0f);
            EXPECT_LE(p.position.x, c.jump - 980.0f);
        }
        else
        {
            EXPECT_EQ(p.active, 0u);
        }
    }
}

// With dt = 0 the spawn rate takes a 1/30 s frame and new particles get no
// jitter: in the wind they sit exactly on the upwind face of the column.
TEST(RainParticle, ZeroStepSpawnsAtTheFrameRateWithoutJitter)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    CRain rain;
    ASSERT_TRUE(rain.Create(&rig.Device(), ColumnParams(310)));
    rain.Prefill(kOrigin, 0.0f);
    // Fall time 1 s: 310 over 30 frames, 10 a frame.
    rain.Update(0.0f, kOrigin, kNoWind, 0, 1.0f);
    EXPECT_EQ(rain.GetActiveCount(), 10u);
    // Wind 3 x 2000 crosses the column in 1/3 s: 10 frames, 31 a frame.
    rain.Update(0.0f, kOrigin, D3DXVECTOR4(0.0f, 0.0f, 1.0f, 0.0f), 3, 1.0f);
    ASSERT_EQ(rain.GetActiveCount(), 41u);
    const std::vector<SFallParticle>& pool = rain.GetParticles();
    for (UINT i = 0; i < 41; ++i)
    {
        SCOPED_TRACE(i);
        const D3DXVECTOR4& p = pool[i].position;
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (i < 10)
            EXPECT_GE(p.y, 1000.0f);  // straight above: top + b R
        else
            EXPECT_EQ(p.z, -1000.0f);
    }
}
