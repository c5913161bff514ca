// The ocean environment's answers from the graphics options.
#include <gtest/gtest.h>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "scenes/base/OceanEnvironment.h"
#include "scenes/effects/GraphicOptions.h"

namespace
{
int g_oceanLoaderCalls = 0;
CDXTexture* OceanTestLoader(UINT)
{
    ++g_oceanLoaderCalls;
    return NULL;
}

int g_oceanAdapterCalls = 0;
BOOL OceanTestAdapter(DWORD, DWORD)
{
    ++g_oceanAdapterCalls;
    return TRUE;
}

// Sets the current option values for one test and puts them back.
class COceanOptionsScope
{
public:
    COceanOptionsScope() : m_saved(GetGraphicOptions().m_current) {}
    ~COceanOptionsScope() { GetGraphicOptions().m_current = m_saved; }
    SGraphicSettings& Current() { return GetGraphicOptions().m_current; }

private:
    SGraphicSettings m_saved;
};
}  // namespace

TEST(OceanEnvironmentTest, AnswersFollowTheCurrentOptions)
{
    COceanOptionsScope options;
    CMvOceanEnvironment env;
    struct Row
    {
        int tex;
        int size;
    };
    const Row rows[] = {{0, 512}, {1, 256}, {2, 512}};
    for (const Row& r : rows)
    {
        options.Current().oceanTex = r.tex;
        EXPECT_EQ(r.size, env.GetTextureSize0()) << r.tex;
        EXPECT_EQ(r.size, env.GetTextureSize4()) << r.tex;
    }

    struct SunRow
    {
        int sun;
        BOOL enabled;
        BOOL high;
    };
    const SunRow sunRows[] = {{0, FALSE, FALSE}, {1, TRUE, FALSE}, {2, TRUE, TRUE}, {4, TRUE, TRUE}};
    for (const SunRow& r : sunRows)
    {
        options.Current().oceanSun = r.sun;
        EXPECT_EQ(r.enabled, env.IsSunEnabled()) << r.sun;
        EXPECT_EQ(r.high, env.IsSunHighQuality()) << r.sun;
    }

    options.Current().oceanType = 2;
    options.Current().oceanReflect = 0;
    options.Current().oceanPixelShader = 1;
    options.Current().oceanRefract = 3;
    options.Current().oceanShoal = 2;
    EXPECT_EQ(2, env.GetOceanQuality());
    EXPECT_FALSE(env.IsReflectionEnabled());
    EXPECT_FALSE(env.IsShadedReflectionEnabled());  // needs reflections too
    options.Current().oceanReflect = 2;
    EXPECT_TRUE(env.IsShadedReflectionEnabled());
    EXPECT_TRUE(env.IsRefractionEnabled());
    EXPECT_EQ(2, env.GetShoalLevel());

    // The wave texture asks the loader only for "ocean_wave" 3.
    CMvOceanEnvironment::SetTextureLoader(OceanTestLoader);
    g_oceanLoaderCalls = 0;
    for (int wave : {0, 1, 2})
    {
        options.Current().oceanWave = wave;
        EXPECT_TRUE(env.GetWaveTexture() == NULL) << wave;
        EXPECT_FALSE(env.IsWaveHighQuality()) << wave;
    }
    EXPECT_EQ(0, g_oceanLoaderCalls);
    options.Current().oceanWave = 3;
    EXPECT_TRUE(env.IsWaveHighQuality());
    EXPECT_TRUE(env.IsWaveEnabled());
    CMvOceanEnvironment::SetTextureLoader(NULL);
}

TEST(OceanEnvironmentTest, FixedAnswersColoursAndTheSun)
{
    CMvOceanEnvironment env;
    D3DXVECTOR4 c;
    env.GetWaterColor(&c);
    EXPECT_EQ(68, (int)(c.x * 255.0f + 0.5f));
    EXPECT_EQ(151, (int)(c.z * 255.0f + 0.5f));
    env.GetDeepWaterColor(&c);
    EXPECT_EQ(25, (int)(c.y * 255.0f + 0.5f));
    env.GetShallowWaterColor(&c);
    EXPECT_FLOAT_EQ(0.75f, c.w);
    env.m_sunColorScale = D3DXVECTOR4(0.5f, 1.0f, 1.0f, 1.0f);
    env.GetSunColor(&c);
    EXPECT_FLOAT_EQ(0.5f, c.x);
    EXPECT_FLOAT_EQ(1.0f, c.y);
    ASSERT_TRUE(env.GetSunLight() != NULL);
    EXPECT_EQ(env.GetSunLight(), CMvOceanEnvironment().GetSunLight());  // one light for all
    EXPECT_EQ(CLight::KIND_PARALLEL, env.GetSunLight()->GetKind());
    EXPECT_FLOAT_EQ(-1.0f, env.GetSunLight()->m_direction.y);
    EXPECT_FLOAT_EQ(30.0f, env.GetWaveHeightScale());
    EXPECT_FLOAT_EQ(0.05f, env.GetReflectionStrength());
    EXPECT_FLOAT_EQ(16.0f, env.GetWaveSpeed());
    EXPECT_FLOAT_EQ(5000.0f, env.GetWaterLevelRange());
    EXPECT_FLOAT_EQ(5000.0f, env.GetWaterLevelRange2());
    EXPECT_FLOAT_EQ(980.0f, env.GetGravity());
    EXPECT_FLOAT_EQ(50000.0f, env.GetFarDistance());
    EXPECT_EQ(0, env.GetWaterLevel());
    EXPECT_TRUE(env.GetReflectionTarget() == NULL);
    EXPECT_TRUE(env.GetCamera() == NULL);
}

TEST(OceanEnvironmentTest, PixelShaderVersionOneNeverConsultsTheAdapterList)
{
    CMvOceanEnvironment env;
    CMvOceanEnvironment::SetUnusableShaderAdapterTest(OceanTestAdapter);
    g_oceanAdapterCalls = 0;
    C3DDevice device;
    device.m_deviceCaps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    EXPECT_TRUE(env.SupportsPixelShader(&device, 1, 1));
    EXPECT_FALSE(env.SupportsPixelShader(&device, 2, 0));  // the version is too low
    EXPECT_EQ(0, g_oceanAdapterCalls);
    EXPECT_FALSE(env.SupportsPixelShader(NULL, 1, 1));
    CMvOceanEnvironment::SetUnusableShaderAdapterTest(NULL);
}
