// Storm spray over a water surface of fixed height, in the weather of the
// game core and the sky's override: no spray from a storm shorter than 25 s,
// alpha at most 17 (8 at half intensity), still sprites in no wind, spawns
// within R x |W| of the player, and the sprites queued into the effect
// system by depth only while there is spray.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/objects/EffectSystem.h"
#include "environment/ocean/Ocean.h"
#include "environment/sky/SkyController.h"
#include "environment/weather/StormParticle.h"
#include "models/common/ModelResources.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/sky/WeatherTestSupport.h"
#include "world/GameCore.h"

namespace
{
const float kWaterHeight = 37.0f;
const float kSprayRadius = 200000.0f;

// A sea whose surface lies at one height everywhere.
class CLevelSea : public COcean
{
public:
    BOOL Create(CDX3DDevice*) override { return TRUE; }
    void Release(CDX3DDevice*) override {}
    void SetWaterLevel(float) override {}
    float GetWaterLevel() override { return kWaterHeight; }
    void SetWaveSize(float) override {}
    void SetWaveHeight(float) override {}
    void SetWind(float, float) override {}
    void Update(float) override {}
    void PreRender(CDX3DDevice*) override {}
    void Render(CDX3DDevice*) override {}
    void SetSurfaceClipAtObject(CDX3DDevice*, C3DObject*) override {}
    void SetSurfaceClipBelowObject(CDX3DDevice*, C3DObject*) override {}
    void SetSurfaceClipBelowWaves(CDX3DDevice*) override {}
    void SetSurfaceClip(CDX3DDevice*, float) override {}
    void SetDepthFade(CDX3DDevice*) override {}
    void SetDepthFadeForObjectRange(CDX3DDevice*, C3DObject*, float) override {}
    void SetDepthFadeForObject(CDX3DDevice*, C3DObject*) override {}
    void SetDepthFadeRange(CDX3DDevice*, float) override {}
    void SetDepthFadeAt(CDX3DDevice*, float, float) override {}
    void MakeReflectionCamera(CCamera*, const CCamera*, float) override {}
    float GetHeight(const D3DXVECTOR4&) override { return kWaterHeight; }
    float GetHeightAndNormal(const D3DXVECTOR4&, D3DXVECTOR4* normal) override
    {
        *normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        return kWaterHeight;
    }
    float GetMaxWaveHeight() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
};

// The application's texture resources: one texture for every id asked.
class CSprayTextures : public IModelResources
{
public:
    CSprayTextures() : asked(0), m_previous(GetModelResources()) { SetModelResources(this); }
    ~CSprayTextures() override { SetModelResources(m_previous); }
    C3DResource* Acquire(UINT kind, UINT id) override
    {
        asked = kind == 0 ? id : 0;
        texture.AddRef();
        return &texture;
    }
    void Request(UINT, UINT, IResourceRequest*) override {}
    void Cancel(UINT, IResourceRequest*) override {}
    BOOL GetAsyncReads() const override { return FALSE; }
    void SetAsyncReads(BOOL) override {}

    UINT asked;
    C3DResource texture;

private:
    IModelResources* m_previous;
};

// The game core's weather for the scope; the override is switched off again.
class CStormWorld
{
public:
    CStormWorld()
    {
        CSkyController::SetWeatherOverride(FALSE, 0, 1);
        core.GetPlayer().m_position = D3DXVECTOR4(5000.0f, 0.0f, -3000.0f, 1.0f);
    }
    ~CStormWorld() { CSkyController::SetWeatherOverride(FALSE, 0, 1); }
    void Weather(DWORD code, float windX, float windZ, BYTE level)
    {
        core.SetCellWeatherWord(code << 12);
        core.SetWindDirection(windX, 0.0f, windZ, 0.0f);
        core.SetWindStrength(level);
    }

    CGameCore core;
};
}  // namespace

TEST(Spray, CreateNeedsAnEffectSystemAndTheSprayTexture)
{
    CSprayTextures textures;
    CStormParticle none;
    EXPECT_FALSE(none.Create(kSprayRadius, NULL, 300));
    CEffectSystem effects;
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    EXPECT_EQ(textures.asked, 0x02010004u);  // effect entry 22: texture 4
    EXPECT_EQ(spray.GetTextureHandle(), 0);  // slot 0, image 0
    ASSERT_EQ(spray.GetSprites().size(), 300u);
    const CStormParticle::SSprite& s = spray.GetSprites()[0].sprite;
    EXPECT_EQ(s.width, 27000.0f);
    EXPECT_EQ(s.height, 7000.0f);
    EXPECT_EQ(s.colour[0] + s.colour[1] + s.colour[2], 3 * 255);
    EXPECT_EQ(s.colour[3], 0);
    EXPECT_EQ(s.item.reserved, 1);
    EXPECT_EQ(spray.GetSprites()[0].life, 0.0f);  // spawned on the first update
}

TEST(Spray, AStormShorterThanTheWaitShowsNoSpray)
{
    CSprayTextures textures;
    CStormWorld world;
    CLevelSea sea;
    CEffectSystem effects;
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    const struct
    {
        DWORD code;
        float seconds;
        BOOL spray;
    } cases[] = {{4, 24.5f, FALSE}, {0, 10.0f, FALSE}, {5, 24.5f, FALSE}, {1, 1.0f, FALSE}, {4, 26.0f, TRUE}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " for " << c.seconds << " s");
        world.Weather(c.code, 1.0f, 0.0f, 5);
        for (float t = 0.0f; t < c.seconds; t += 0.5f)
            spray.Update(0.5f, &sea);
        EXPECT_EQ(spray.GetIntensity() > 0.0f, c.spray);
        EXPECT_EQ(spray.GetSprites()[0].life > 0.0f, c.spray);  // frozen until the wait is over
    }
    // The storm over: fading out over 25 s with the sprites still moving.
    world.Weather(2, 1.0f, 0.0f, 5);
    const float before = spray.GetIntensity();
    spray.Update(0.5f, &sea);
    EXPECT_NEAR(spray.GetIntensity(), before - 0.02f, 1e-5f);
    EXPECT_EQ(spray.GetDelay(), 0.0f);
}

// In no wind the sprites stay where they were spawned with all their life:
// a sprite held at mid-life shows the alpha of the intensity.
TEST(Spray, AlphaIsAtMostSeventeenAndStillSpritesKeepTheirFirstImage)
{
    CSprayTextures textures;
    CStormWorld world;
    CLevelSea sea;
    CEffectSystem effects;
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    world.Weather(4, 0.0f, 1.0f, 0);
    spray.Update(25.0f, &sea);  // the wait
    const struct
    {
        float step;
        float intensity;
        int alpha;  // of a sprite at life 0.5
    } cases[] = {{12.5f, 0.5f, 8}, {12.5f, 1.0f, 17}, {5.0f, 1.0f, 17}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.intensity);
        spray.Update(c.step, &sea);
        CStormParticle::SStormParticle& p = spray.GetSprites()[7];
        p.life = 0.5f;
        const D3DXVECTOR4 at = p.sprite.position;
        spray.Update(0.0f, &sea);
        EXPECT_FLOAT_EQ(spray.GetIntensity(), c.intensity);
        EXPECT_EQ(p.sprite.colour[3], c.alpha);
        EXPECT_EQ(p.life, 0.5f);
        EXPECT_EQ(p.sprite.position.x, at.x);
        EXPECT_EQ(p.sprite.position.z, at.z);
        EXPECT_EQ(p.sprite.rect[2], 0.5f);  // atlas cell 0
        EXPECT_EQ(p.sprite.rect[3], 0.5f);
    }
}

// The spawn distance is |cos r| x R along the wind's direction turned about
// the vertical: at most R x |W| from the player, 200 to 700 above the water.
TEST(Spray, SpawnsLieWithinTheWindScaledCircle)
{
    CSprayTextures textures;
    CStormWorld world;
    CLevelSea sea;
    CEffectSystem effects;
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    world.Weather(5, 0.3f, 0.4f, 3);  // |W| = 0.5
    spray.Update(25.0f, &sea);
    srand(5);
    spray.Update(0.1f, &sea);
    float x, y, z, w;
    world.core.GetPlayer().GetPosition(x, y, z, w);
    int quadrants[4] = {0, 0, 0, 0};
    for (const CStormParticle::SStormParticle& p : spray.GetSprites())
    {
        const float dx = p.sprite.position.x - x, dz = p.sprite.position.z - z;
        EXPECT_LE(sqrtf(dx * dx + dz * dz), 0.5f * kSprayRadius * 1.0001f);
        EXPECT_GE(p.sprite.position.y, kWaterHeight + 200.0f);
        EXPECT_LE(p.sprite.position.y, kWaterHeight + 700.0f);
        EXPECT_EQ(p.life, 1.0f);
        ++quadrants[(dx >= 0.0f ? 1 : 0) + (dz >= 0.0f ? 2 : 0)];
    }
    // All around the player, not on one side.
    for (int q : quadrants)
        EXPECT_GT(q, 30);
}

TEST(Spray, SpritesAreQueuedByDepthOnlyWhileThereIsSpray)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CSprayTextures textures;
    CStormWorld world;
    CLevelSea sea;
    CEffectSystem effects;
    ASSERT_TRUE(effects.Initialize(&rig.Device(), 64, 16, 4));
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    float x, y, z, w;
    world.core.GetPlayer().GetPosition(x, y, z, w);
    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, D3DXVECTOR4(x, 3000.0f, z, 1.0f),
                     D3DXVECTOR4(x, 0.0f, z - 50000.0f, 1.0f), 10.0f, 400000.0f);

    world.Weather(4, 0.0f, 1.0f, 2);
    spray.Render(&rig.Device());
    EXPECT_EQ(effects.GetQueuedCount(), 0u);  // calm: nothing
    spray.Update(25.0f, &sea);
    spray.Update(1.0f, &sea);
    spray.Render(&rig.Device());
    const UINT queued = effects.GetQueuedCount();
    EXPECT_GT(queued, 30u);  // those in front of the camera
    EXPECT_LT(queued, 300u);
    effects.Shutdown();
}

// The storm's wind level: the kind-18 value while a land battle runs, else the
// override's byte while the override is on, else the world's. A sprite at the
// player drifts 100 per level and second along the wind.
TEST(Spray, TheWindLevelComesFromTheBattleTheOverrideOrTheWorld)
{
    CSprayTextures textures;
    CStormWorld world;
    CLevelSea sea;
    CEffectSystem effects;
    CStormParticle spray;
    ASSERT_TRUE(spray.Create(kSprayRadius, &effects, 300));
    world.Weather(4, 1.0f, 0.0f, 5);
    world.core.SetKind18WindStrength(7);
    spray.Update(25.0f, &sea);
    spray.Update(1.0f, &sea);  // spawned
    const struct
    {
        const char* name;
        BOOL battle;
        BOOL overridden;
        int level;
    } cases[] = {
        {"the world", FALSE, FALSE, 5},
        {"the override", FALSE, TRUE, 2},
        {"the battle over the override", TRUE, TRUE, 7},
        {"the battle", TRUE, FALSE, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.core.GetLandBattle().m_active = c.battle;
        CSkyController::SetWeatherOverride(c.overridden, 4, 2);
        CStormParticle::SStormParticle& p = spray.GetSprites()[0];
        p.sprite.position = world.core.GetPlayer().m_position;
        p.life = 1.0f;
        spray.Update(1.0f, &sea);
        EXPECT_FLOAT_EQ(p.sprite.position.x - world.core.GetPlayer().m_position.x, 100.0f * (float)c.level);
        EXPECT_FLOAT_EQ(p.sprite.position.y, kWaterHeight + 200.0f);
    }
    world.core.GetLandBattle().m_active = FALSE;
}
