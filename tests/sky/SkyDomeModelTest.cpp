// The scattering sky's records and model on the processor: which descriptors
// and keys are refused, the extinction exponent, the sun's fading and the
// moon's strength, and the packed key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "environment/sky/SkyDome.h"

namespace
{
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kDeg = D3DX_PI / 180.0f;

SSkyDomeDescriptor GoodDescriptor()
{
    SSkyDomeDescriptor d;
    memset(&d, 0, sizeof(d));
    d.lightDirection[1] = -1.0f;
    const SPackedSkyLight light = {{255, 255, 255}, 100, 0.5f, 0.5f, 0.5f};
    const SPackedSkyLayer layer = {{128, 128, 128}, 100, 0.1f};
    d.light = light;
    d.inscatter = layer;
    d.extinction = layer;
    d.haze = layer;
    d.ambient[3] = 255;
    d.stacks = 10;
    d.slices = 24;
    d.flags = 7;
    return d;
}

SSkyKey GoodKey()
{
    SSkyKey key;
    const SSkyColorLayer layer = {D3DXCOLOR(0.5f, 0.6f, 0.7f, 1.0f), 0.2f, 0.4f};
    const SSkyLightSource light = {D3DXCOLOR(1.0f, 0.9f, 0.8f, 1.0f), 0.7f, 0.3f, 0.2f, 0.1f};
    key.day.inscatter = layer;
    key.day.extinction = layer;
    key.day.haze = layer;
    key.day.ambient = D3DXCOLOR(0.1f, 0.1f, 0.1f, 1.0f);
    key.day.light = light;
    key.nightExtinction = layer;
    key.nightInscatter = layer;
    key.moonLight = light;
    return key;
}

D3DXVECTOR4 Below(float degrees)
{
    // A light direction pointing up: the source is that far below the horizon.
    return D3DXVECTOR4(cosf(degrees * kDeg), sinf(degrees * kDeg), 0.0f, 0.0f);
}
}  // namespace

TEST(SkyDomeModel, DescriptorsAreRefusedAsTheDomeCannotUseThem)
{
    struct SCase
    {
        const char* name;
        void (*change)(SSkyDomeDescriptor&);
        BOOL accepted;
    };
    const SCase cases[] = {
        {"as built by the controller", [](SSkyDomeDescriptor&) {}, TRUE},
        {"stacks 2, slices 3", [](SSkyDomeDescriptor& d) { d.stacks = 2, d.slices = 3; }, TRUE},
        {"stacks 1", [](SSkyDomeDescriptor& d) { d.stacks = 1; }, FALSE},
        {"slices 2", [](SSkyDomeDescriptor& d) { d.slices = 2; }, FALSE},
        {"grid past 16-bit indices", [](SSkyDomeDescriptor& d) { d.stacks = 256, d.slices = 256; }, FALSE},
        {"grid wrapping 32 bits", [](SSkyDomeDescriptor& d) { d.stacks = 0x10000, d.slices = 0x10000; }, FALSE},
        {"inscatter height 0", [](SSkyDomeDescriptor& d) { d.inscatter.height = 0.0f; }, FALSE},
        {"extinction height 0", [](SSkyDomeDescriptor& d) { d.extinction.height = 0.0f; }, FALSE},
        {"haze height 0", [](SSkyDomeDescriptor& d) { d.haze.height = 0.0f; }, FALSE},
        {"mie_g 1", [](SSkyDomeDescriptor& d) { d.light.mieG = 1.0f; }, FALSE},
        {"mie_g -1", [](SSkyDomeDescriptor& d) { d.light.mieG = -1.0f; }, FALSE},
        {"mie_g 0.999", [](SSkyDomeDescriptor& d) { d.light.mieG = 0.999f; }, TRUE},
        {"haze height NaN", [](SSkyDomeDescriptor& d) { d.haze.height = kNaN; }, FALSE},
        {"extinction height infinite", [](SSkyDomeDescriptor& d) { d.extinction.height = kInf; }, FALSE},
        {"mie NaN", [](SSkyDomeDescriptor& d) { d.light.mie = kNaN; }, FALSE},
        {"rayleigh -infinite", [](SSkyDomeDescriptor& d) { d.light.rayleigh = -kInf; }, FALSE},
        {"light direction NaN", [](SSkyDomeDescriptor& d) { d.lightDirection[0] = kNaN; }, FALSE},
        {"light direction zero", [](SSkyDomeDescriptor& d) { d.lightDirection[1] = 0.0f; }, FALSE},
    };
    for (const SCase& c : cases)
    {
        SSkyDomeDescriptor d = GoodDescriptor();
        c.change(d);
        EXPECT_EQ(IsValidSkyDomeDescriptor(d), c.accepted) << c.name;
        CScatteringSkyDome dome;
        EXPECT_EQ(dome.InitFromDescriptor(d), c.accepted) << c.name;
        EXPECT_EQ(dome.GetStacks(), c.accepted ? d.stacks : 0u) << c.name << ": a refused one changes nothing";
        for (UINT i = 0; i < CScatteringSkyDome::kConstantCount; ++i)
        {
            const D3DXVECTOR4& k = dome.GetConstants()[i];
            EXPECT_TRUE(std::isfinite(k.x) && std::isfinite(k.y) && std::isfinite(k.z) && std::isfinite(k.w))
                << c.name << " c" << 5 + i;
        }
    }
}

TEST(SkyDomeModel, FlagsAboveSevenActAsNone)
{
    struct SCase
    {
        DWORD flags;
        DWORD kept;
    } const cases[] = {{0, 0}, {7, 7}, {8, 0}, {0xFFFFFFFF, 0}};
    for (const SCase& c : cases)
    {
        SSkyDomeDescriptor d = GoodDescriptor();
        d.flags = c.flags;
        CScatteringSkyDome dome;
        ASSERT_TRUE(dome.InitFromDescriptor(d));
        EXPECT_EQ(dome.GetFlags(), c.kept) << c.flags;
    }
}

// With the height-dependent exponent, B.amount 0.5 gives exponent 1 with the
// light on the horizon (T = B colour); a risen light thins the extinction.
TEST(SkyDomeModel, ExtinctionExponentIsOneOnTheHorizon)
{
    SSkyDomeDescriptor d = GoodDescriptor();
    d.flags = kSkyHeightExtinction;
    d.extinction.rgb[0] = 51, d.extinction.rgb[1] = 102, d.extinction.rgb[2] = 204;
    d.extinction.amount = 50;
    struct SCase
    {
        float y;  // light direction y (negative: source above the horizon)
        float exponent;
    } const cases[] = {
        {0.0f, 1.0f},
        {-0.5f, powf(exp2f(-0.5f / 0.5f), 5.0f)},  // height 0.1: 2^(y / 0.5)
        {0.25f, powf(exp2f(0.25f / 0.5f), 5.0f)},
    };
    for (const SCase& c : cases)
    {
        d.lightDirection[0] = sqrtf(1.0f - c.y * c.y);
        d.lightDirection[1] = c.y;
        CScatteringSkyDome dome;
        ASSERT_TRUE(dome.InitFromDescriptor(d));
        const D3DXVECTOR4& t = dome.GetConstants()[3];
        EXPECT_NEAR(t.x, powf(0.2f, c.exponent), 1e-5f) << c.y;
        EXPECT_NEAR(t.y, powf(0.4f, c.exponent), 1e-5f) << c.y;
        EXPECT_NEAR(t.z, powf(0.8f, c.exponent), 1e-5f) << c.y;
    }
}

TEST(SkyDomeModel, KeysWithAnUnusableValueAreIgnored)
{
    struct SCase
    {
        const char* name;
        void (*change)(SSkyKey&);
    };
    const SCase cases[] = {
        {"day mie_g 1", [](SSkyKey& k) { k.day.light.mieG = 1.0f; }},
        {"moon mie_g -1", [](SSkyKey& k) { k.moonLight.mieG = -1.0f; }},
        {"night extinction height 0", [](SSkyKey& k) { k.nightExtinction.height = 0.0f; }},
        {"night inscatter height 0", [](SSkyKey& k) { k.nightInscatter.height = 0.0f; }},
        {"haze amount NaN", [](SSkyKey& k) { k.day.haze.amount = kNaN; }},
        {"moon intensity infinite", [](SSkyKey& k) { k.moonLight.intensity = kInf; }},
        {"ambient NaN", [](SSkyKey& k) { k.day.ambient.g = kNaN; }},
        {"night inscatter colour NaN", [](SSkyKey& k) { k.nightInscatter.color.b = kNaN; }},
    };
    ASSERT_TRUE(IsValidSkyKey(GoodKey()));
    for (const SCase& c : cases)
    {
        SSkyKey key = GoodKey();
        c.change(key);
        EXPECT_FALSE(IsValidSkyKey(key)) << c.name;
        CScatteringContinuousSky sky;
        const SSkyDescription before = sky.GetDescription();
        const SSkyLightSource moonBefore = sky.GetMoonLight();
        sky.SetSkyKey(key);
        EXPECT_EQ(memcmp(&before, &sky.GetDescription(), sizeof(before)), 0) << c.name;
        EXPECT_EQ(memcmp(&moonBefore, &sky.GetMoonLight(), sizeof(moonBefore)), 0) << c.name;
    }
    CScatteringContinuousSky sky;
    sky.SetSkyKey(GoodKey());
    EXPECT_FLOAT_EQ(sky.GetDescription().haze.amount, 0.4f);
    EXPECT_FLOAT_EQ(sky.GetMoonLight().rayleigh, 0.1f);
}

// The sun fades out from the horizon to 20 degrees below; then the moon takes
// over, from nothing at 20 degrees to full strength at 30, limited by its own
// height.
TEST(SkyDomeModel, SunVisibilityAndMoonStrengthFollowTheSunsDepth)
{
    const float h0 = sinf(20.0f * kDeg);
    struct SCase
    {
        float sunBelow;  // degrees
        float moonY;     // moon light direction y (negative: the moon is up)
        float visibility;
        float moon;
    } const cases[] = {
        {-45.0f, -1.0f, 1.0f, 0.0f},
        {0.0f, -1.0f, 1.0f, 0.0f},
        {10.0f, -1.0f, (sinf(10.0f * kDeg) - h0) * (sinf(10.0f * kDeg) - h0) / (h0 * h0), 0.0f},
        {20.0f, -1.0f, 0.0f, 0.0f},
        {25.0f, -1.0f, 0.0f, (sinf(25.0f * kDeg) - h0) / (0.5f - h0)},
        {30.0f, -1.0f, 0.0f, 1.0f},
        {60.0f, -1.0f, 0.0f, 1.0f},
        {60.0f, -0.2f, 0.0f, 8.0f * 0.04f},
        {60.0f, 0.3f, 0.0f, 0.0f},  // the moon below the horizon
    };
    for (const SCase& c : cases)
    {
        CScatteringContinuousSky sky;
        const float moonX = sqrtf(1.0f - c.moonY * c.moonY);
        sky.SetDirections(Below(c.sunBelow), D3DXVECTOR4(moonX, c.moonY, 0.0f, 0.0f));
        EXPECT_NEAR(sky.GetSunVisibility(), c.visibility, 1e-4f) << c.sunBelow << " " << c.moonY;
        EXPECT_NEAR(sky.GetMoonStrength(), c.moon, 1e-4f) << c.sunBelow << " " << c.moonY;
        // At night the moon lights the sky: the constants follow its direction.
        sky.RecomputeConstants();
        const D3DXVECTOR4& l = sky.GetConstants()[0];
        const float expectedY = c.visibility != 0.0f ? Below(c.sunBelow).y : c.moonY;
        EXPECT_NEAR(l.y, expectedY, 1e-5f) << c.sunBelow << " " << c.moonY;
    }
}

TEST(SkyDomeModel, UnusableDirectionsKeepTheOnesBefore)
{
    CScatteringContinuousSky sky;
    sky.SetDirections(Below(25.0f), D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f));
    const D3DXVECTOR4 sun = sky.GetLightDirection();
    sky.SetDirections(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), D3DXVECTOR4(kNaN, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(sky.GetLightDirection(), sun);
    EXPECT_EQ(sky.GetMoonDirection(), D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f));
    CScatteringSkyDome dome;
    ASSERT_TRUE(dome.InitFromDescriptor(GoodDescriptor()));
    EXPECT_FALSE(dome.SetLightDirection(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(dome.SetLightDirection(D3DXVECTOR4(kInf, 1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(dome.GetLightDirection(), D3DXVECTOR4(0.0f, -1.0f, 0.0f, 0.0f));
}

TEST(SkyDomeModel, PackedKeysUnpackToUnitAlphasAndPercentages)
{
    SPackedSkyKey packed;
    memset(&packed, 0, sizeof(packed));
    BYTE* bytes = reinterpret_cast<BYTE*>(&packed);
    const float mieG = 0.25f, height = 0.125f;
    bytes[0] = 255, bytes[1] = 51, bytes[2] = 0, bytes[3] = 150;  // D colour, intensity 150 percent
    memcpy(bytes + 4, &mieG, 4);
    bytes[19] = 30;  // A amount
    memcpy(bytes + 20, &height, 4);
    bytes[40] = 10, bytes[43] = 128;  // E with its own alpha
    bytes[63] = 77;                   // A2 amount
    memcpy(bytes + 72, &height, 4);   // B2 height
    SSkyKey key;
    UnpackSkyKey(packed, &key);
    EXPECT_FLOAT_EQ(key.day.light.color.r, 1.0f);
    EXPECT_FLOAT_EQ(key.day.light.color.g, 0.2f);
    EXPECT_FLOAT_EQ(key.day.light.intensity, 1.5f);
    EXPECT_FLOAT_EQ(key.day.light.mieG, 0.25f);
    EXPECT_FLOAT_EQ(key.day.inscatter.amount, 0.3f);
    EXPECT_FLOAT_EQ(key.day.inscatter.height, 0.125f);
    EXPECT_FLOAT_EQ(key.day.ambient.r, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(key.day.ambient.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(key.nightInscatter.amount, 0.77f);
    EXPECT_FLOAT_EQ(key.nightExtinction.height, 0.125f);
    const D3DXCOLOR* alphas[] = {&key.day.light.color, &key.day.inscatter.color, &key.day.extinction.color,
                                 &key.day.haze.color, &key.moonLight.color, &key.nightInscatter.color,
                                 &key.nightExtinction.color};
    for (const D3DXCOLOR* c : alphas)
        EXPECT_FLOAT_EQ(c->a, 1.0f);
}

// One direction worked by hand: g = 0 and no Rayleigh term leave
// phase = mie x I; with a = b = 1 and no haze the colour is
// E + T x min((A + P x A.amount) x I + P x phase, 1).
TEST(SkyDomeModel, ScatterColorFollowsTheModel)
{
    SSkyDomeDescriptor d = GoodDescriptor();
    d.flags = 0;
    d.light.mieG = 0.0f;
    d.light.mie = 0.2f;
    d.light.rayleigh = 0.0f;
    d.light.intensity = 50;
    d.inscatter.rgb[0] = 51, d.inscatter.rgb[1] = 0, d.inscatter.rgb[2] = 102;  // A 0.2, 0, 0.4
    d.inscatter.amount = 50;
    d.extinction.rgb[0] = 255, d.extinction.rgb[1] = 255, d.extinction.rgb[2] = 0;  // T with exponent 1
    d.extinction.amount = 100;
    d.ambient[0] = 51, d.ambient[1] = 0, d.ambient[2] = 0;
    CScatteringSkyDome dome;
    ASSERT_TRUE(dome.InitFromDescriptor(d));
    const D3DXCOLOR c = dome.ScatterColor(0.3f, 1.0f, 1.0f, 0.0f);
    // P = T x white = (1, 1, 0), I = 0.5, phase = 0.1.
    EXPECT_NEAR(c.r, 0.2f + 1.0f * ((0.2f + 0.5f) * 0.5f + 0.1f), 1e-5f);
    EXPECT_NEAR(c.g, 1.0f * ((0.0f + 0.5f) * 0.5f + 0.1f), 1e-5f);
    EXPECT_NEAR(c.b, 0.0f, 1e-6f);
    // Full haze replaces everything by the haze colour (grey 128).
    const D3DXCOLOR hazed = dome.ScatterColor(0.3f, 1.0f, 1.0f, 1.0f);
    EXPECT_NEAR(hazed.r, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(hazed.b, 128.0f / 255.0f, 1e-6f);
}
