// The sky controller: its weather steps, the day curve of the extinction, the
// sun's path over a game day, and what overcast does to sun, moon and stars.
#include <gtest/gtest.h>

#include <math.h>

#include "environment/sky/SkyController.h"
#include "environment/sky/SkyDome.h"
#include "environment/sky/SkyOptions.h"
#include "environment/sky/Stars.h"
#include "environment/sky/SunMoon.h"
#include "tests/sky/SunMoonTestSupport.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"

namespace {

const float kPi = 3.14159265f;
const int kOptionDayLength = 16;
const int kOptionMonthLength = 17;
const DWORD kDaySeconds = 100;
const DWORD kMonthSeconds = 100;

// The weather override stands in for the world's weather; each test leaves
// it off again.
struct SWeather {
    explicit SWeather(int code) { Set(code); }
    ~SWeather() { CSkyController::SetWeatherOverride(FALSE, 0, 1); }
    void Set(int code) { CSkyController::SetWeatherOverride(TRUE, code, 1); }
};

// A game core whose player's clock gives the day fraction and the month.
class CSkyClock
{
public:
    CSkyClock()
    {
        GetGameOptions().SetWorldValue(kOptionDayLength, kDaySeconds);
        GetGameOptions().SetWorldValue(kOptionMonthLength, kMonthSeconds);
    }
    void Set(float dayFraction, float month)
    {
        m_core.GetPlayer().SetDayTime((DWORD)(dayFraction * kDaySeconds * 1000.0f + 0.5f));
        m_core.GetPlayer().SetYearTime((DWORD)((month - 1.0f) * kMonthSeconds * 1000.0f + 0.5f));
    }

private:
    CGameCore m_core;
};

float Elevation(const D3DXVECTOR4& towards) { return asinf(towards.y) * 180.0f / kPi; }

TEST(SkyController, ExtinctionFollowsTheDay)
{
    struct Row {
        float t, blend;
    } rows[] = {{0.0f, 0.5f}, {0.05f, 0.25f}, {0.1f, 0.0f}, {0.4f, 0.0f}, {0.5f, 0.5f},
                {0.6f, 1.0f}, {0.9f, 1.0f}, {0.95f, 0.75f}, {1.0f, 0.5f}};
    for (const Row& r : rows) EXPECT_NEAR(r.blend, CSkyController::ExtinctionBlendOfDay(r.t), 1e-5f) << r.t;
}

TEST(SkyController, WeatherStartsAtOnceFromTheCode)
{
    struct Row {
        int code;
        float overcast, cover, clearness;
    } rows[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 2, 1, 1}, {3, 2, 1, 1}, {4, 2, 1, 0}, {5, 2, 1, 0}, {7, 2, 1, 1}};
    for (const Row& r : rows) {
        SWeather weather(r.code);
        CSkyController sky;
        sky.InitWeather();
        EXPECT_EQ(r.overcast, sky.GetOvercast()) << r.code;
        EXPECT_EQ(r.cover, sky.GetCloudCover()) << r.code;
        EXPECT_EQ(r.clearness, sky.GetSkyClearness()) << r.code;
    }
}

TEST(SkyController, ClearingTakesTheCloudsFirstThenTheOvercast)
{
    SWeather weather(3);
    CSkyController sky;
    sky.InitWeather();
    weather.Set(1);
    const float dt = 0.01f;
    float time = 0.0f, coverGone = -1.0f, overcastGone = -1.0f;
    while (time < 20.0f && overcastGone < 0.0f) {
        sky.UpdateTime(dt, 0.0f);
        time += dt;
        if (coverGone < 0.0f && sky.GetCloudCover() == 0.0f) coverGone = time;
        if (coverGone < 0.0f) EXPECT_EQ(2.0f, sky.GetOvercast()) << "the overcast waits for the clouds";
        if (sky.GetOvercast() == 0.0f) overcastGone = time;
    }
    EXPECT_NEAR(4.17f, coverGone, 0.05f);
    EXPECT_NEAR(8.33f, overcastGone - coverGone, 0.05f);

    // Into a storm: the overcast gathers first, the sky's clearness goes in 5 s.
    weather.Set(4);
    time = 0.0f;
    while (time < 5.0f - dt / 2) {
        sky.UpdateTime(dt, 0.0f);
        time += dt;
    }
    EXPECT_NEAR(0.0f, sky.GetSkyClearness(), 1e-3f);
    EXPECT_NEAR(1.2f, sky.GetOvercast(), 1e-3f);
    EXPECT_EQ(0.0f, sky.GetCloudCover());
}

TEST(SkyController, SunPathOverAGameDay)
{
    CSkyClock clock;
    CSkyController sky;
    const float latitude = kPi / 4.0f;
    float highest = -90.0f, highestAt = -1.0f;
    for (int i = 0; i < 48; ++i) {
        const float t = i / 48.0f;
        clock.Set(t, 3.7f);
        sky.UpdateTime(0.0f, latitude);
        ASSERT_NEAR(t, sky.GetDayFraction(), 1e-4f);
        const float e = Elevation(sky.GetSunDirection());
        if (e > highest) highest = e, highestAt = t;
    }
    EXPECT_NEAR(0.5f, highestAt, 1e-6f);
    EXPECT_NEAR(45.0f, highest, 0.01f);
    clock.Set(0.0f, 3.7f);
    sky.UpdateTime(0.0f, latitude);
    EXPECT_NEAR(-45.0f, Elevation(sky.GetSunDirection()), 0.01f) << "midnight";
    clock.Set(0.25f, 3.7f);
    sky.UpdateTime(0.0f, latitude);
    EXPECT_NEAR(0.0f, Elevation(sky.GetSunDirection()), 0.01f) << "sunrise";
}

TEST(SkyController, MonthsAndDayFractionsAtTheirEdges)
{
    CSkyClock clock;
    CSkyController sky;
    struct Row {
        float month;      // the player's month
        float usedMonth;  // the month the sky turns by
    } rows[] = {{12.5f, 12.5f}, {13.0f, 1.0f}, {1.0f, 1.0f}};
    for (const Row& r : rows) {
        clock.Set(0.3f, r.month);
        sky.UpdateTime(0.0f, 0.5f);
        D3DXMATRIX expected;
        CSkyController::ComputeSkyRotation(expected, 0.5f, r.usedMonth, 0.3f);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected[i], sky.GetSkyRotation()[i], 1e-5f) << r.month;
    }
    // The second half of the day turns back: 0.75 is -0.25, a quarter turn
    // before midnight rather than three quarters after it.
    D3DXMATRIX late, early;
    CSkyController::ComputeSkyRotation(late, 0.5f, 4.0f, 0.75f);
    D3DXMatrixRotationY(&early, -((4.0f - 9.7f) * 30.0f - 0.25f * 360.0f) * kPi / 180.0f);
    D3DXMATRIX tilt;
    D3DXMatrixRotationX(&tilt, -(kPi / 2.0f - 0.5f));
    D3DXMatrixMultiply(&early, &early, &tilt);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(early[i], late[i], 1e-5f);
}

TEST(SkyController, FailedDomeMakesNothingElse)
{
    CSkyRig rig;
    ASSERT_STREQ("", rig.Failure());
    SetSkyTextureCreator(&rig.Creator());
    SSkyOptions saved = GetSkyOptions();
    // The shader path without the resource library: the dome's shader is missing.
    GetSkyOptions().skyShader = GetSkyOptions().vertexShader = TRUE;
    CSkyController sky;
    EXPECT_FALSE(sky.Create(&rig.Device(), 0));
    GetSkyOptions() = saved;
    EXPECT_TRUE(sky.GetSky() != NULL);
    EXPECT_TRUE(sky.GetSun() == NULL && sky.GetMoon() == NULL && sky.GetStars() == NULL);
    // The frame's steps run on what exists.
    sky.UpdateTime(0.1f, 0.5f);
    sky.UpdateLights(&rig.Device(), 0.0f);
    ASSERT_TRUE(rig.Begin(0));
    sky.Render(&rig.Device());
    sky.RenderStars(&rig.Device());
    std::vector<DWORD> pixels;
    ASSERT_TRUE(rig.End(&pixels));
    for (DWORD p : pixels) ASSERT_EQ(0u, p & 0xFFFFFF) << "a dome without buffers draws nothing";
    SetSkyTextureCreator(NULL);
}

TEST(SkyController, OvercastHidesSunMoonAndStars)
{
    CSkyRig rig;
    ASSERT_STREQ("", rig.Failure());
    SetSkyTextureCreator(&rig.Creator());
    SSkyOptions saved = GetSkyOptions();
    GetSkyOptions().skyShader = GetSkyOptions().vertexShader = FALSE;
    CSkyClock clock;
    struct Row {
        int code;
        float dayFraction;
        BOOL shown;
    } rows[] = {{0, 0.0f, TRUE}, {0, 0.5f, TRUE}, {4, 0.0f, FALSE}, {4, 0.5f, FALSE}};
    for (const Row& r : rows) {
        SWeather weather(r.code);
        CSkyController sky;
        ASSERT_TRUE(sky.Create(&rig.Device(), 0));
        ASSERT_TRUE(sky.GetSun() != NULL && sky.GetMoon() != NULL && sky.GetStars() != NULL);
        sky.InitWeather();
        // Midnight and noon of month 3.5 at about 29 degrees north.
        clock.Set(r.dayFraction, 3.5f);
        sky.UpdateTime(0.0f, 0.5f);
        sky.UpdateLights(&rig.Device(), 0.0f);
        const BOOL night = r.dayFraction == 0.0f;
        const float sunAlpha = sky.GetSun()->m_color.a, moonAlpha = sky.GetMoon()->m_color.a;
        if (r.shown) {
            EXPECT_EQ(night ? 0.0f : 1.0f, sunAlpha) << r.code << " " << r.dayFraction;
            EXPECT_GT(moonAlpha, 0.0f) << r.code << " " << r.dayFraction;
            if (night) EXPECT_EQ(1.0f, sky.GetStarBrightness());
        } else {
            EXPECT_EQ(0.0f, sunAlpha) << r.code << " " << r.dayFraction;
            EXPECT_EQ(0.0f, moonAlpha) << r.code << " " << r.dayFraction;
            EXPECT_EQ(0.0f, sky.GetMoon()->m_haloColor.a) << r.code << " " << r.dayFraction;
            EXPECT_EQ(0.0f, sky.GetStarBrightness()) << r.code << " " << r.dayFraction;
        }
        sky.Destroy(&rig.Device());
    }
    GetSkyOptions() = saved;
    SetSkyTextureCreator(NULL);
}

}  // namespace
