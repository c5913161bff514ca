// What the real-time land and port scenes take from and give to their sky:
// the heading of the sky record, the latitude of the player's z, the lighting
// step without a sun object, the ocean's sun light near the horizon, the fog
// colour mix and the weather kind.
#include <gtest/gtest.h>

#include <math.h>

#include "environment/clouds/CloudController.h"
#include "environment/sky/SkyController.h"
#include "scenes/land/PortScene.h"
#include "scenes/land/RealTimeLandScene.h"

namespace {
const float kPi = 3.14159265f;

void SkyRecord(BYTE out[68], float x, float z)
{
    memset(out, 0, 68);
    memcpy(out, &x, 4);
    memcpy(out + 8, &z, 4);
}
}  // namespace

TEST(LandSky, HeadingOfTheSkyRecord)
{
    struct SRow {
        float x, z;
        float heading;
    } rows[] = {
        {1.0f, 0.0f, kPi / 2.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, kPi}, {3.0f, 3.0f, kPi / 4.0f},
        {0.0f, 0.0f, 0.0f},  // no direction: the arc cosine is not a number
    };
    for (const SRow& r : rows) {
        BYTE record[68];
        SkyRecord(record, r.x, r.z);
        EXPECT_NEAR(r.heading, SkyHeadingOfRecord(record), 1e-5f) << r.x << ", " << r.z;
    }
}

TEST(LandSky, LatitudeOfTheWorldZ)
{
    struct SRow {
        float z;
        float degrees;
    } rows[] = {
        {40960000.0f, 0.0f}, {0.0f, 90.0f}, {20480000.0f, 45.0f}, {81920000.0f, -90.0f},
        {120000000.0f, -90.0f}, {-40960000.0f, 90.0f},
    };
    for (const SRow& r : rows) EXPECT_NEAR(r.degrees * kPi / 180.0f, LatitudeOfWorldZ(r.z), 1e-5f) << r.z;
}

TEST(LandSky, LightingWithoutASunObject)
{
    CSkyController sky;  // not created: no sky object
    ASSERT_TRUE(sky.GetSky() == NULL);
    CCloudController clouds;
    D3DXCOLOR keys[12];
    for (int i = 0; i < 12; ++i) keys[i] = D3DXCOLOR(0.1f * i, 0.2f, 0.3f, 0.5f);

    SRealTimeLighting lighting;
    lighting.Update(&sky, &clouds, keys, D3DXVECTOR3(0.0f, 10.0f, 0.0f), D3DXVECTOR3(10.0f, 10.0f, 0.0f));
    // Brightness 0: the view light is key colour 2 with alpha 1, the sun dark
    // and straight down.
    EXPECT_EQ(D3DXVECTOR3(1.0f, 0.0f, 0.0f), lighting.viewLight.m_direction);
    EXPECT_EQ(D3DXCOLOR(0.2f, 0.2f, 0.3f, 1.0f), lighting.viewLight.m_color);
    EXPECT_EQ(D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f), lighting.viewLight.m_ambient);
    EXPECT_EQ(D3DXVECTOR3(0.0f, -1.0f, 0.0f), lighting.sunLight.m_direction);
    EXPECT_EQ(D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f), lighting.sunLight.m_color);
    // The ambient is key 8 as the clouds shade it.
    D3DXCOLOR shaded;
    clouds.ShadeColor(shaded, keys[8]);
    EXPECT_EQ(shaded, lighting.sunLight.m_ambient);

    // A camera without a view direction keeps the last one.
    lighting.Update(&sky, &clouds, keys, D3DXVECTOR3(5.0f, 5.0f, 5.0f), D3DXVECTOR3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(D3DXVECTOR3(1.0f, 0.0f, 0.0f), lighting.viewLight.m_direction);

    // Without a sun object it is night, and the daylight is that of no sun.
    CRealTimeLandScene land;
    CRealTimePortScene port;
    EXPECT_TRUE(land.IsNight());
    EXPECT_TRUE(port.IsNight());
    EXPECT_EQ(1.0f, land.GetDaylight()) << "no sky controller at all";
}

TEST(LandSky, OceanSunLightNearTheHorizon)
{
    const float s3 = sinf(3.0f * kPi / 180.0f);
    struct SRow {
        float y;
        float scale;  // of the diffuse after the cover
        BOOL pushed;
    } rows[] = {{-0.5f, 1.0f, FALSE}, {0.0f, 0.5f, TRUE}, {-s3 * 0.5f, 0.75f, TRUE}, {-s3, 1.0f, FALSE}};
    for (const SRow& r : rows) {
        CParallelLight sun;
        sun.m_color = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
        D3DXVECTOR3 d(0.6f, r.y, 0.0f);
        sun.m_direction = d;
        CParallelLight out;
        MakeOceanSunLight(out, sun, 0.5f);
        EXPECT_NEAR(0.5f * r.scale, out.m_color.r, 1e-4f) << r.y;
        if (r.pushed) {
            D3DXVECTOR3 expected(0.6f, -s3, 0.0f);
            D3DXVec3Normalize(&expected, &expected);
            EXPECT_NEAR(expected.x, out.m_direction.x, 1e-5f);
            EXPECT_NEAR(expected.y, out.m_direction.y, 1e-5f);
        } else
            EXPECT_EQ(r.y, out.m_direction.y);
    }
}

TEST(LandSky, FogMixAndWeatherKind)
{
    const D3DXCOLOR sky(1.0f, 1.0f, 1.0f, 1.0f), cloud(0.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(sky, MixFogColor(sky, cloud, 0.0f));
    EXPECT_EQ(D3DXCOLOR(0.75f, 0.875f, 0.75f, 1.0f), MixFogColor(sky, cloud, 0.5f));
    EXPECT_EQ(cloud, MixFogColor(sky, cloud, 1.0f));
    EXPECT_EQ(2, GetWeatherKind(0x2000, FALSE));
    EXPECT_EQ(7, GetWeatherKind(0xFFFF, FALSE));
    EXPECT_EQ(0, GetWeatherKind(0x4000, TRUE)) << "the special map has no weather";

    CRealTimeLandScene land;  // no sun: night
    int night = 0, rain = 0;
    const int expectNight[8] = {2322, 2322, -1, -1, -1, -1, -1, -1};
    for (int w = 0; w < 8; ++w) {
        land.GetWeatherSounds(w, &night, &rain);
        EXPECT_EQ(expectNight[w], night) << "weather " << w;
        EXPECT_EQ(-1, rain) << "no weather particles, no rain";
    }
}
