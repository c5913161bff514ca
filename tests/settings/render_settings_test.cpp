#include <gtest/gtest.h>

#include "app/settings/RenderSettings.h"
#include "sound/SoundManager.h"
#include "tests/settings/SettingsTestSupport.h"

namespace
{
DWORD FailedVideoMemory() { return kVideoMemoryUnknown; }
DWORD VideoMemory256() { return 256; }
DWORD VideoMemory32() { return 32; }

class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_seam.m_textures = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
        m_seam.m_renderTargets = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    }

    // A fresh options object measured with the given video memory.
    void Start(DWORD (*memory)())
    {
        m_options = CGraphicOptions();
        m_options.SetVideoMemoryQuery(memory);
        m_options.LoadStartupSettings();
    }

    CMemoryProfile m_profile;
    CFormatSeam m_seam;
    CTestGraphicDevice m_device;
    CGraphicOptions m_options;
};
}

TEST_F(RenderSettingsTest, GammaLevelFollowsTheSettingAndSetsTheRampOnlyFullScreen)
{
    struct Row { int gamma; int level; } rows[] = {
        {100, 256}, {0, 96}, {200, 416}, {250, 416}, {-5, 96}, {50, 176},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.level, CGraphicOptions::GammaLevel(row.gamma)) << row.gamma;
        Start(VideoMemory256);
        m_profile.WriteInt("render_d", "gamma", row.gamma);
        m_options.InitFromDevice(&m_device);
        EXPECT_EQ(row.level, m_device.m_gammaLevel) << row.gamma;
        EXPECT_FALSE(m_device.m_bGammaRampSet) << "windowed devices keep the desktop ramp";
    }

    D3DCAPS9 caps = StrongCaps();
    m_device.SetCaps(caps, D3DCREATE_HARDWARE_VERTEXPROCESSING, FALSE);
    m_options.Apply(&m_device);
    EXPECT_TRUE(m_device.m_bGammaRampSet);

    CTestGraphicDevice noGamma;
    caps.Caps2 = 0;
    noGamma.SetCaps(caps, D3DCREATE_HARDWARE_VERTEXPROCESSING, FALSE);
    m_options.Apply(&noGamma);
    EXPECT_FALSE(noGamma.m_bGammaRampSet);
}

TEST_F(RenderSettingsTest, DefaultsFollowTheDeviceAndFreshProfileKeepsThem)
{
    D3DCAPS9 vs10 = StrongCaps();
    vs10.VertexShaderVersion = D3DVS_VERSION(1, 0);
    D3DCAPS9 noColorCursor = StrongCaps();
    noColorCursor.CursorCaps = 0;
    const DWORD pureHw = D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING;
    const int A8 = D3DFMT_A8R8G8B8, A4 = D3DFMT_A4R4G4B4;

    struct Row
    {
        const char* name;
        D3DCAPS9 caps;
        DWORD behavior;
        DWORD vendor, deviceId;
        DWORD (*memory)();
        BOOL renderTargets;
        int tex2d, texSize3d, oceanTex, rtFormat, oceanType;
        int shoal, wave, reflect, refract, sun;
        int farClip, shadow, sway, maxLod, skyShader, softwareCursor;
    } rows[] = {
        {"strong", StrongCaps(), pureHw, 0x1002, 0x1000, VideoMemory256, TRUE,
         1, 1, 0, A8, 1, 2, 2, 2, 2, 3, 5, 1, 1, 3, 1, 0},
        {"low memory", StrongCaps(), pureHw, 0x1002, 0x1000, VideoMemory32, TRUE,
         2, 2, 1, A4, 1, 2, 2, 2, 2, 3, 0, 0, 0, 1, 1, 0},
        {"software vp", noColorCursor, D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x10DE, 0x0600, VideoMemory256, TRUE,
         2, 2, 0, A8, 0, 0, 2, 1, 1, 0, 0, 0, 0, 1, 0, 1},
        {"intel 915 software vp", StrongCaps(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0x8086, 0x2582, VideoMemory256,
         TRUE, 1, 1, 0, A8, 1, 2, 2, 2, 2, 3, 5, 1, 1, 3, 1, 0},
        {"no render target", StrongCaps(), pureHw, 0x1002, 0x1000, VideoMemory256, FALSE,
         1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 5, 1, 1, 3, 1, 0},
        {"hardware without vs 1.1", vs10, D3DCREATE_HARDWARE_VERTEXPROCESSING, 0x1002, 0x1000, VideoMemory256, TRUE,
         1, 2, 1, A8, 0, 0, 2, 1, 1, 0, 5, 1, 1, 3, 0, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_device.SetCaps(row.caps, row.behavior, TRUE, row.vendor, row.deviceId);
        if (!row.renderTargets)
            m_seam.m_renderTargets.clear();
        Start(row.memory);
        m_options.InitFromDevice(&m_device);
        const SGraphicSettings& c = m_options.m_current;
        EXPECT_EQ(row.tex2d, c.tex2d);
        EXPECT_EQ(row.texSize3d, c.texSize3d);
        EXPECT_EQ(row.oceanTex, c.oceanTex);
        EXPECT_EQ(row.rtFormat, c.renderTargetFormat);
        EXPECT_EQ(row.oceanType, c.oceanType);
        EXPECT_EQ(row.shoal, c.oceanShoal);
        EXPECT_EQ(row.wave, c.oceanWave);
        EXPECT_EQ(row.reflect, c.oceanReflect);
        EXPECT_EQ(row.refract, c.oceanRefract);
        EXPECT_EQ(row.sun, c.oceanSun);
        EXPECT_EQ(row.farClip, c.farClip);
        EXPECT_EQ(row.shadow, c.shadow);
        EXPECT_EQ(row.sway, c.sway);
        EXPECT_EQ(row.maxLod, c.maxLod);
        EXPECT_EQ(row.skyShader, c.skyShader);
        EXPECT_EQ(row.softwareCursor, c.softwareCursor);
        EXPECT_EQ(row.softwareCursor, m_options.IsSoftwareCursor());
        EXPECT_EQ(2147483647, c.particles);
        EXPECT_EQ(25, c.texModel);
        EXPECT_EQ(5, c.fontSample);
        EXPECT_STREQ("Marivel", c.userFolder);
        m_seam.m_renderTargets = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    }
}

TEST_F(RenderSettingsTest, StoredValuesAreClampedOnReadingAndOnApplying)
{
    struct Row { const char* section; const char* key; int value; int stored; int current; } rows[] = {
        {"render_s", "3dtexsize", 7, 2, 2},
        {"render_s", "3dtexsize", -1, 0, 0},
        {"render_d", "tex_model", 5, 10, 10},
        {"render_d", "visible_model", 500, 100, 100},
        {"render_d", "farclip", -1, 0, 0},
        {"render_d", "farclip", 9, 5, 5},
        {"render_s", "maxlod", 9, 9, 3},
        {"render_d", "fontsample", 15, 15, 10},
        {"render_d", "fontsample", -3, -3, 10},
        {"render_d", "seafov", 5, 5, 2},
        {"render_d", "shootrange", -2, -2, 0},
        {"render_s", "ocean_tex", 4, 4, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.key) + "=" + std::to_string(row.value));
        m_profile.m_values.clear();
        m_profile.WriteInt(row.section, row.key, row.value);
        Start(VideoMemory256);
        m_options.InitFromDevice(&m_device);
        const std::string key = row.key;
        auto field = [&](const SGraphicSettings& s) -> int {
            if (key == "3dtexsize") return s.texSize3d;
            if (key == "tex_model") return s.texModel;
            if (key == "visible_model") return s.visibleModel;
            if (key == "farclip") return s.farClip;
            if (key == "maxlod") return s.maxLod;
            if (key == "fontsample") return s.fontSample;
            if (key == "seafov") return s.seaFov;
            if (key == "shootrange") return s.shootRange;
            return s.oceanTex;
        };
        EXPECT_EQ(row.stored, field(m_options.m_stored));
        EXPECT_EQ(row.current, field(m_options.m_current));
    }
}

TEST_F(RenderSettingsTest, OceanPresetOverridesStoredValuesAndOnlyCustomIsWritten)
{
    const char* keys[6] = {"ocean_type", "ocean_shoal", "ocean_wave", "ocean_reflect", "ocean_refract", "ocean_sun"};
    for (const char* key : keys)
        m_profile.WriteInt("render_d", key, 0);
    m_profile.WriteInt("render_d", "ocean_set", 2);
    Start(VideoMemory256);
    m_options.InitFromDevice(&m_device);
    int values[6];
    m_options.GetOceanValues(values);
    const int preset2[6] = {1, 2, 3, 3, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(preset2[i], values[i]) << keys[i];

    m_profile.m_writes.clear();
    m_options.WriteDisplayKeys();
    for (const std::string& written : m_profile.m_writes)
        EXPECT_EQ(std::string::npos, written.find("ocean_t")) << written;
    EXPECT_EQ("pixelfog", m_profile.m_writes.front());
    EXPECT_EQ("visible_model", m_profile.m_writes.back());

    // Custom: the six values are read and written one by one.
    m_profile.WriteInt("render_d", "ocean_set", 3);
    m_profile.WriteInt("render_d", "ocean_wave", 1);
    Start(VideoMemory256);
    m_options.InitFromDevice(&m_device);
    EXPECT_EQ(1, m_options.m_stored.oceanWave);
    EXPECT_EQ(0, m_options.m_stored.oceanSun);
    m_profile.m_writes.clear();
    m_options.WriteDisplayKeys();
    EXPECT_EQ(6, std::count_if(m_profile.m_writes.begin(), m_profile.m_writes.end(),
                               [](const std::string& k) { return k.compare(0, 6, "ocean_") == 0 && k != "ocean_set"; }));
}

TEST_F(RenderSettingsTest, DeviceChecksOnApply)
{
    // Ocean type 2 without pixel shader 2.0 becomes 1 in both copies.
    D3DCAPS9 ps14 = StrongCaps();
    ps14.PixelShaderVersion = D3DPS_VERSION(1, 4);
    m_device.SetCaps(ps14, D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE);
    m_profile.WriteInt("render_d", "ocean_set", 3);
    m_profile.WriteInt("render_d", "ocean_type", 2);
    Start(VideoMemory256);
    m_options.InitFromDevice(&m_device);
    EXPECT_EQ(1, m_options.m_current.oceanType);
    EXPECT_EQ(1, m_options.m_stored.oceanType);

    // A refused multisample type leaves the current value; an accepted one is taken.
    m_device.m_maxMultiSample = 2;
    m_options.m_stored.antialias = 4;
    m_options.Apply(&m_device);
    EXPECT_EQ(0, m_options.m_current.antialias);
    m_options.m_stored.antialias = 2;
    m_options.Apply(&m_device);
    EXPECT_EQ(2, m_options.m_current.antialias);

    // A render-target format the device no longer accepts switches the water detail off.
    m_options.m_stored.landReflect = 1;
    m_options.m_stored.oceanSun = 3;
    m_options.Apply(&m_device);
    EXPECT_EQ(1, m_options.m_current.landReflect);
    m_seam.m_renderTargets.clear();
    m_options.Apply(&m_device);
    EXPECT_EQ(0, m_options.m_current.renderTargetFormat);
    EXPECT_EQ(0, m_options.m_current.landReflect);
    EXPECT_EQ(0, m_options.m_current.oceanWave);
    EXPECT_EQ(1, m_options.m_current.oceanSun);

    // Pixel fog only with table and W fog.
    EXPECT_TRUE(m_device.m_bPixelFog);
    D3DCAPS9 noFog = StrongCaps();
    noFog.RasterCaps = D3DPRASTERCAPS_FOGTABLE;
    m_device.SetCaps(noFog, D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE);
    m_options.Apply(&m_device);
    EXPECT_FALSE(m_device.m_bPixelFog);
}

TEST_F(RenderSettingsTest, VideoMemoryIsMeasuredIn64BitsAndAFailureCountsAs64)
{
    Start(FailedVideoMemory);
    EXPECT_EQ(64u, m_options.GetVideoMemoryMB());

    // 4 GB of video memory and a 1920 x 1080 x 32 screen would wrap in 32 bits.
    EXPECT_EQ(4103u, ComputeVideoMemoryMB(0xFFFF0000ull, 1920, 1080, 1, 32));
    EXPECT_EQ(263u, ComputeVideoMemoryMB(256ull << 20, 1920, 1080, 1, 32));
    EXPECT_EQ(256u, ComputeVideoMemoryMB(256ull << 20, 0, 0, 0, 0));

    // The three present-parameter values are read before the device exists.
    m_profile.WriteInt("render_s", "bbc", 2);
    m_profile.WriteInt("render_s", "sync", 0);
    Start(VideoMemory256);
    EXPECT_EQ(2, m_options.m_current.bbc);
    EXPECT_EQ(0, m_options.m_current.sync);
}

TEST_F(RenderSettingsTest, FormatChoicesTakeTheFirstAcceptedFormat)
{
    Start(VideoMemory256);
    m_options.InitFromDevice(&m_device);
    m_options.m_current.tex2d = 0;
    EXPECT_EQ(D3DFMT_A8R8G8B8, m_options.ChooseTextureFormat(&m_device));
    m_options.m_current.tex2d = 2;
    EXPECT_EQ(D3DFMT_A4R4G4B4, m_options.ChooseTextureFormat(&m_device));
    EXPECT_EQ(D3DFMT_A4R4G4B4, CGraphicOptions::ChooseAlphaFormat16(&m_device));
    m_seam.m_textures.clear();
    EXPECT_EQ(D3DFMT_A8R8G8B8, m_options.ChooseTextureFormat(&m_device));
    EXPECT_EQ(D3DFMT_A1R5G5B5, CGraphicOptions::ChooseAlphaFormat(&m_device));

    // Old NVIDIA adapters have no usable pixel shader 2.0.
    D3DCAPS9 caps = StrongCaps();
    m_device.SetCaps(caps, D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE, 0x10DE, 0x0322);
    EXPECT_TRUE(CGraphicOptions::IsOldNvidiaAdapter(&m_device));
    EXPECT_FALSE(CGraphicOptions::SupportsPixelShader(&m_device, 2, 0));
    EXPECT_TRUE(CGraphicOptions::SupportsPixelShader(&m_device, 1, 1));
    m_device.SetCaps(caps, D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE, 0x10DE, 0x0320);
    EXPECT_FALSE(CGraphicOptions::IsOldNvidiaAdapter(&m_device));
}

TEST_F(RenderSettingsTest, SoundOptionsSwitchMusicAndEffects)
{
    m_profile.WriteInt("sound", "bgm", 10);
    m_profile.WriteInt("sound", "se", 0);
    m_profile.WriteString("sound", "device_name", "  Speakers  ");
    CSoundOptions options;
    options.Read();
    EXPECT_STREQ("Speakers", options.deviceName);
    options.Apply();
    CSoundManager& sound = GetSoundManager();
    EXPECT_TRUE(sound.m_bBgmEnabled);
    EXPECT_FLOAT_EQ(0.5f, sound.m_bgmVolume);
    EXPECT_FALSE(sound.m_bEffectsEnabled);
    EXPECT_EQ(1500u, sound.m_effectSwitchMs);

    m_profile.m_writes.clear();
    options.Write();
    const std::vector<std::string> expected = {"se", "se_mute", "bgm", "bgm_mute", "movie_set"};
    EXPECT_EQ(expected, m_profile.m_writes);
}
