// The weather controller over the game core of the port tree: how fast rain
// and snow come and go, ResetNow showing the weather at once before fading
// it, which source of the weather code wins (kind 18 over the override over
// the player's cell, the dry field 0x8A40000), and the ripple intensity.
#include <gtest/gtest.h>

#include "engine/texture/Texture.h"
#include "environment/sky/SkyController.h"
#include "environment/weather/Rain.h"
#include "environment/weather/RainSplash.h"
#include "environment/weather/Snow.h"
#include "environment/weather/WeatherController.h"
#include "tests/ocean/OceanTestSupport.h"
#include "tests/sky/WeatherTestSupport.h"
#include "world/GameCore.h"

namespace
{
const DWORD kDryFieldId = 0x08A40000;
const DWORD kSeaFieldId = 101;
const DWORD kKind18FieldId = 400;  // taken as a field of kind 18 here

class WeatherControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CSkyController::SetWeatherOverride(FALSE, 0, 1);
        ASSERT_TRUE(m_core.GetMap().LoadFieldTable()) << "the port tree's field table";
        ASSERT_TRUE(m_core.GetMap().SetCurrentField(kSeaFieldId));
    }
    void TearDown() override { CSkyController::SetWeatherOverride(FALSE, 0, 1); }

    void Cell(DWORD code) { m_core.SetCellWeatherWord(code << 12 | 07007007); }

    // Seconds of Update (dt 0.01) until the strength reaches value, or -1.
    static float SecondsUntil(CWeatherController& weather, BOOL overcast, BOOL snow, float value, float limit)
    {
        const float start = snow ? weather.GetSnowAmount() : weather.GetRainAmount();
        for (int i = 1; i <= (int)(limit * 100.0f); ++i)
        {
            weather.Update(0.01f, overcast);
            const float s = snow ? weather.GetSnowAmount() : weather.GetRainAmount();
            if (value > start ? s >= value - 1e-6f : s <= value + 1e-6f)
                return (float)i * 0.01f;
        }
        return -1.0f;
    }

    CGameCore m_core;
};
}  // namespace

TEST_F(WeatherControllerTest, RainAndSnowComeAtTheirRates)
{
    const struct
    {
        const char* name;
        DWORD code;
        BOOL snow;
        float first, firstAt;    // value, seconds from 0
        float second, secondAt;  // value, seconds after the first
    } cases[] = {
        {"heavy rain", 4, FALSE, 0.1f, 2.5f, 1.0f, 2.25f},
        {"light rain", 2, FALSE, 0.1f, 2.5f, 0.2f, 0.25f},
        {"light snow", 3, TRUE, 0.03f, 7.5f, 0.4f, 0.925f},
        {"heavy snow", 5, TRUE, 0.03f, 7.5f, 1.0f, 2.425f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Cell(c.code);
        CWeatherController weather;
        EXPECT_NEAR(SecondsUntil(weather, TRUE, c.snow, c.first, 20.0f), c.firstAt, 0.02f);
        EXPECT_NEAR(SecondsUntil(weather, TRUE, c.snow, c.second, 20.0f), c.secondAt, 0.02f);
        EXPECT_EQ(c.snow ? weather.GetRainAmount() : weather.GetSnowAmount(), 0.0f);
    }
    // No precipitation for the clear codes, nor without a cloud plane overhead.
    const struct
    {
        DWORD code;
        BOOL overcast;
    } dry[] = {{0, TRUE}, {1, TRUE}, {6, TRUE}, {7, TRUE}, {4, FALSE}, {5, FALSE}};
    for (const auto& d : dry)
    {
        SCOPED_TRACE(testing::Message() << "code " << d.code << " overcast " << d.overcast);
        Cell(d.code);
        CWeatherController weather;
        for (int i = 0; i < 1000; ++i)
            weather.Update(0.01f, d.overcast);
        EXPECT_EQ(weather.GetRainAmount(), 0.0f);
        EXPECT_EQ(weather.GetSnowAmount(), 0.0f);
    }
}

// Without a cloud plane the target is 0: ResetNow still shows full rain,
// then it fades 0.2 a second down to 0.1 and 0.04 a second below.
TEST_F(WeatherControllerTest, ResetNowShowsTheWeatherAtOnceThenItFades)
{
    Cell(4);
    CWeatherController weather;
    weather.ResetNow();
    EXPECT_EQ(weather.GetRainAmount(), 1.0f);
    EXPECT_NEAR(SecondsUntil(weather, FALSE, FALSE, 0.1f, 10.0f), 4.5f, 0.02f);
    // One more fast step when the sum lands a hair above 0.1: 0.05 s less.
    EXPECT_NEAR(SecondsUntil(weather, FALSE, FALSE, 0.0f, 10.0f), 2.5f, 0.06f);
    Cell(5);
    weather.ResetNow();
    EXPECT_EQ(weather.GetSnowAmount(), 1.0f);
    EXPECT_NEAR(SecondsUntil(weather, FALSE, TRUE, 0.0f, 10.0f), 5.0f, 0.02f);  // 0.2 a second
}

TEST_F(WeatherControllerTest, TheCodeComesFromKind18ThenTheOverrideThenTheCell)
{
    ASSERT_TRUE(m_core.GetMap().GetField(kKind18FieldId) != NULL);
    m_core.GetMap().GetField(kKind18FieldId)->m_kind = 18;
    const struct
    {
        const char* name;
        DWORD field;
        DWORD cell;
        BOOL overridden;
        DWORD overrideCode;
        DWORD kind18Code;
        float rain, snow, ripples;
    } cases[] = {
        {"the cell", kSeaFieldId, 2, FALSE, 0, 0, 0.2f, 0.0f, 0.36f},
        {"the cell, heavy", kSeaFieldId, 4, FALSE, 0, 0, 1.0f, 0.0f, 1.0f},
        {"the dry field", kDryFieldId, 4, FALSE, 0, 0, 0.0f, 0.0f, 0.0f},
        {"the override over the cell", kSeaFieldId, 4, TRUE, 5, 0, 0.0f, 1.0f, 0.0f},
        {"the override over the dry field", kDryFieldId, 0, TRUE, 3, 0, 0.0f, 0.4f, 0.0f},
        {"kind 18 over the override", kKind18FieldId, 4, TRUE, 5, 2, 0.2f, 0.0f, 0.36f},
        {"kind 18 without the override", kKind18FieldId, 4, FALSE, 0, 0, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_core.GetMap().SetCurrentField(c.field));
        Cell(c.cell);
        CSkyController::SetWeatherOverride(c.overridden, c.overrideCode, 1);
        m_core.SetKind18Weather(c.kind18Code);
        CWeatherController weather;
        weather.CreateRippleLayer(NULL);  // fails without a device, yet stays
        ASSERT_TRUE(weather.HasRippleLayer());
        weather.ResetNow();
        EXPECT_FLOAT_EQ(weather.GetRainAmount(), c.rain);
        EXPECT_FLOAT_EQ(weather.GetSnowAmount(), c.snow);
        EXPECT_NEAR(weather.GetRippleLayer()->GetIntensity(), c.ripples, 1e-6f);
        weather.Destroy(NULL);
        EXPECT_FALSE(weather.HasRippleLayer());
    }
}

TEST_F(WeatherControllerTest, CreateFailsWithoutADevice)
{
    CWeatherController weather;
    EXPECT_FALSE(weather.Create(NULL, TRUE, FALSE));
    EXPECT_TRUE(weather.GetRain() != NULL);  // kept for Destroy
    weather.Destroy(NULL);
    EXPECT_TRUE(weather.GetRain() == NULL && weather.GetSnow() == NULL);
}

// On a device with the port tree's textures: full rain at once after
// ResetNow, drawn around the player, and the wind level of the right source
// carrying the drops (wind factor 2000 at sea scale: 200 per level in 0.1 s).
TEST_F(WeatherControllerTest, OnADeviceRainFallsInTheWindOfTheRightSource)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CTextureCreator creator;
    creator.SetDevice(&rig.Device());
    SetSkyTextureCreator(&creator);
    m_core.GetMap().GetField(kKind18FieldId)->m_kind = 18;
    m_core.GetPlayer().m_position = D3DXVECTOR4(100000.0f, 0.0f, 50000.0f, 1.0f);
    CWeatherController weather;
    ASSERT_TRUE(weather.Create(&rig.Device(), TRUE, FALSE));
    ASSERT_TRUE(weather.HasRippleLayer());
    Cell(4);
    m_core.SetWindDirection(1.0f, 0.0f, 0.0f, 0.0f);
    m_core.SetWindStrength(5);
    m_core.SetKind18WindStrength(7);
    m_core.SetKind18Weather(4);
    weather.ResetNow();
    EXPECT_EQ(weather.GetRain()->GetActiveCount(), 5000u);
    EXPECT_EQ(weather.GetSnow()->GetActiveCount(), 0u);

    CCamera camera;
    AimWeatherCamera(rig.Device(), camera, D3DXVECTOR4(100000.0f, 1000.0f, 50000.0f, 1.0f),
                     D3DXVECTOR4(100000.0f, 1000.0f, 40000.0f, 1.0f), 10.0f, 100000.0f);
    weather.FillVertices(&rig.Device());
    EXPECT_GT(weather.GetRain()->GetDrawnCount(), 500u);

    const struct
    {
        const char* name;
        DWORD field;
        BOOL overridden;
        int level;
    } cases[] = {
        {"the world's wind", kSeaFieldId, FALSE, 5},
        {"the override's byte", kSeaFieldId, TRUE, 2},
        {"kind 18 over the override", kKind18FieldId, TRUE, 7},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_core.GetMap().SetCurrentField(c.field));
        CSkyController::SetWeatherOverride(c.overridden, 4, 2);
        weather.Update(0.1f, TRUE);
        EXPECT_FLOAT_EQ(weather.GetRain()->GetDisplacement().x, 200.0f * (float)c.level);
        EXPECT_FLOAT_EQ(weather.GetRain()->GetDisplacement().y, -6000.0f);
    }
    weather.Destroy(&rig.Device());
    SetSkyTextureCreator(NULL);
}
