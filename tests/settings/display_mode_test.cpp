#include <gtest/gtest.h>

#include "app/settings/DisplayMode.h"
#include "app/settings/RenderSettings.h"
#include "tests/settings/SettingsTestSupport.h"

namespace
{
SDX3DDeviceMode Mode(UINT width, UINT height, D3DFORMAT format, BOOL windowedOK = TRUE, BOOL fullOK = TRUE)
{
    SDX3DDeviceMode m;
    ZeroMemory(&m, sizeof(m));
    m.width = width;
    m.height = height;
    m.format = format;
    m.windowedOK = windowedOK ? 1 : 0;
    m.fullScreenOK = fullOK ? 2 : 0;
    m.valid = 1;
    return m;
}

// The enumeration requirement with a given work area.
CAppDX3DDeviceRequirement Enumeration(DWORD workWidth, DWORD workHeight)
{
    CAppDX3DDeviceRequirement req;
    req.maxWidth = req.maxHeight = kLargestModeExtent;
    req.workAreaWidth = workWidth;
    req.workAreaHeight = workHeight;
    return req;
}

const SDisplayState kWindowed800 = {TRUE, 800, 600, D3DFMT_X8R8G8B8};

std::vector<SDX3DDeviceMode> TypicalModes()
{
    return {
        Mode(1280, 1024, D3DFMT_X8R8G8B8), Mode(640, 480, D3DFMT_X8R8G8B8), Mode(1024, 768, D3DFMT_R5G6B5),
        Mode(1024, 768, D3DFMT_X8R8G8B8), Mode(800, 600, D3DFMT_X8R8G8B8), Mode(2560, 1440, D3DFMT_X8R8G8B8),
        Mode(1024, 768, D3DFMT_A2R10G10B10), Mode(800, 600, D3DFMT_X8R8G8B8), Mode(1920, 1200, D3DFMT_X8R8G8B8),
    };
}

struct SEntry { UINT width, height; int format; DWORD windowed; };

std::vector<SEntry> Entries(const CApp3DDeviceInfoList& list)
{
    std::vector<SEntry> out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        const CApp3DDeviceInfo& e = list.GetNext(pos);
        out.push_back({e.mode.width, e.mode.height, e.mode.format, e.windowed});
    }
    return out;
}
}

TEST(DisplayModeTest, ListIsBoundedDeduplicatedAndSorted)
{
    CAppDX3DDeviceRequirement req = Enumeration(1280, 1000);
    CApp3DDeviceInfoList list;
    const int count = req.BuildDisplayModeList(list, TypicalModes(), kWindowed800, FALSE);

    const std::vector<SEntry> expected = {
        {800, 600, D3DFMT_X8R8G8B8, 0},     {800, 600, D3DFMT_X8R8G8B8, 1},
        {1024, 768, D3DFMT_X8R8G8B8, 0},    {1024, 768, D3DFMT_R5G6B5, 0},
        {1024, 768, D3DFMT_R5G6B5, 1},      {1280, 1024, D3DFMT_X8R8G8B8, 0},
        {1920, 1200, D3DFMT_X8R8G8B8, 0},
    };
    ASSERT_EQ(static_cast<int>(expected.size()), count);
    const std::vector<SEntry> got = Entries(list);
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].width, got[i].width) << i;
        EXPECT_EQ(expected[i].height, got[i].height) << i;
        EXPECT_EQ(expected[i].format, got[i].format) << i;
        EXPECT_EQ(expected[i].windowed, got[i].windowed) << i;
    }
    // The device's own mode is the current entry.
    int current = 0;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        const CApp3DDeviceInfo& e = list.GetNext(pos);
        if (e.current)
        {
            ++current;
            EXPECT_TRUE(e.windowed && e.mode.width == 800);
        }
    }
    EXPECT_EQ(1, current);

    // Windows 8 workstations: no 16-bit modes.
    req.BuildDisplayModeList(list, TypicalModes(), kWindowed800, TRUE);
    for (const SEntry& e : Entries(list))
        EXPECT_NE(D3DFMT_R5G6B5, e.format);
}

TEST(DisplayModeTest, DefaultRecordPrefersWindowed1024Then800ThenFullScreen)
{
    struct Row { DWORD workWidth, workHeight; int width, height, windowed; } rows[] = {
        {1280, 1000, 1024, 768, 1},
        {1000, 740, 800, 600, 1},
        {780, 580, 800, 600, 0},
    };
    for (const Row& row : rows)
    {
        CAppDX3DDeviceRequirement req = Enumeration(row.workWidth, row.workHeight);
        CApp3DDeviceInfoList list;
        req.BuildDisplayModeList(list, TypicalModes(), kWindowed800, FALSE);
        const SSelectDevice d = DefaultSelectDevice(list);
        EXPECT_EQ(0, d.left);
        EXPECT_EQ(0, d.top);
        EXPECT_EQ(row.width, d.width) << row.workWidth;
        EXPECT_EQ(row.height, d.height) << row.workWidth;
        EXPECT_EQ(D3DFMT_X8R8G8B8, d.format);
        EXPECT_EQ(row.windowed, d.windowed) << row.workWidth;
    }
}

TEST(DisplayModeTest, SelectDeviceReadsSixNumbersAndShortStringsKeepDefaults)
{
    CMemoryProfile profile;
    CAppDX3DDeviceRequirement req = Enumeration(1280, 1000);
    CApp3DDeviceInfoList list;
    req.BuildDisplayModeList(list, TypicalModes(), kWindowed800, FALSE);

    struct Row { const char* text; SSelectDevice expected; } rows[] = {
        {NULL, {0, 0, 1024, 768, 22, 1}},
        {"", {0, 0, 1024, 768, 22, 1}},
        {"10,20,1280,1024,22,0", {10, 20, 1280, 1024, 22, 0}},
        {"10,20,800,600", {10, 20, 800, 600, 22, 1}},
        {"5", {5, 0, 1024, 768, 22, 1}},
        {"garbage", {0, 0, 1024, 768, 22, 1}},
    };
    for (const Row& row : rows)
    {
        profile.m_values.clear();
        if (row.text)
            profile.WriteString("window", "select_device", row.text);
        SSelectDevice d;
        memset(&d, 0x5A, sizeof(d));
        ReadSelectDevice("window", list, &d);
        EXPECT_EQ(0, memcmp(&row.expected, &d, sizeof(d))) << (row.text ? row.text : "(missing)");
    }

    CAppDX3DDeviceRequirement selected;
    selected.SetRequestedMode(FALSE, 1280, 1024, D3DFMT_X8R8G8B8);
    WriteSelectDevice("window", -4, 30, selected);
    EXPECT_STREQ("-4,30,1280,1024,22,0", profile.GetString("window", "select_device"));
}

TEST(DisplayModeTest, ChoiceTakesTheRememberedModeOrFallsBack)
{
    CAppDX3DDeviceRequirement req = Enumeration(1280, 1000);
    CApp3DDeviceInfoList list;
    req.BuildDisplayModeList(list, TypicalModes(), kWindowed800, FALSE);
    CApp3DDeviceInfoList fullOnly;
    Enumeration(700, 500).BuildDisplayModeList(fullOnly, TypicalModes(), kWindowed800, FALSE);

    struct Row
    {
        const CApp3DDeviceInfoList* list;
        SSelectDevice choice;
        BOOL fallback;
        BOOL found;
        UINT width;
        DWORD windowed;
    } rows[] = {
        {&list, {0, 0, 1024, 768, D3DFMT_R5G6B5, 1}, FALSE, TRUE, 1024, 1},
        {&list, {0, 0, 1280, 1024, D3DFMT_X8R8G8B8, 0}, FALSE, TRUE, 1280, 0},
        // Windowed asked for a size only full screen offers: the first windowed entry.
        {&list, {0, 0, 1280, 1024, D3DFMT_X8R8G8B8, 1}, FALSE, TRUE, 800, 1},
        // No windowed entry at all: fails without fallback, else the remembered full screen.
        {&fullOnly, {0, 0, 1280, 1024, D3DFMT_X8R8G8B8, 1}, FALSE, FALSE, 0, 0},
        {&fullOnly, {0, 0, 1280, 1024, D3DFMT_X8R8G8B8, 1}, TRUE, TRUE, 1280, 0},
        {&fullOnly, {0, 0, 999, 999, D3DFMT_X8R8G8B8, 0}, FALSE, TRUE, 800, 0},
    };
    for (const Row& row : rows)
    {
        const CApp3DDeviceInfo* e = ChooseDisplayMode(*row.list, row.choice, row.fallback);
        ASSERT_EQ(row.found, e != NULL) << row.choice.width;
        if (e)
        {
            EXPECT_EQ(row.width, e->mode.width) << row.choice.width;
            EXPECT_EQ(row.windowed, e->windowed) << row.choice.width;
        }
    }
    CApp3DDeviceInfoList empty;
    EXPECT_EQ(NULL, ChooseDisplayMode(empty, DefaultSelectDevice(empty), TRUE));
}

TEST(DisplayModeTest, WindowOutsideTheWorkAreaIsCentred)
{
    const RECT work = {0, 0, 1600, 900};
    struct Row { RECT remembered; int width, height; LONG x, y; } rows[] = {
        {{0, 0, 0, 0}, 1024, 768, 288, 66},           // nothing remembered
        {{3000, 2000, 4024, 2768}, 1024, 768, 288, 66}, // wholly outside
        {{-2000, 100, -976, 868}, 1024, 768, 288, 100}, // left of the work area
        {{-100, -50, 924, 718}, 1024, 768, 0, 0},       // overlaps the top left
        {{1000, 500, 2024, 1268}, 1024, 768, 576, 132}, // overlaps the bottom right
        {{10, 10, 1810, 1010}, 1800, 1000, 0, 0},       // larger than the work area
        {{100, 50, 1124, 818}, 1024, 768, 100, 50},     // inside
    };
    for (const Row& row : rows)
    {
        const POINT p = PlaceWindowInWorkArea(row.remembered, row.width, row.height, work);
        EXPECT_EQ(row.x, p.x) << row.remembered.left;
        EXPECT_EQ(row.y, p.y) << row.remembered.top;
    }
}

TEST(DisplayModeTest, RequirementOrdersModesAndFillsPresentParameters)
{
    CAppDX3DDeviceRequirement req;
    D3DDISPLAYMODE small = {800, 600, 60, D3DFMT_X8R8G8B8};
    D3DDISPLAYMODE large = {1024, 768, 60, D3DFMT_X8R8G8B8};
    D3DDISPLAYMODE small16 = {800, 600, 60, D3DFMT_R5G6B5};
    EXPECT_TRUE(req.IsBetterMode(small, large));
    EXPECT_FALSE(req.IsBetterMode(large, small));
    EXPECT_TRUE(req.IsBetterMode(small16, small)) << "the larger format value first";
    EXPECT_FALSE(req.IsBetterMode(small, small16));

    D3DCAPS9 caps = StrongCaps();
    EXPECT_EQ(3u, req.ConfirmDevice(&caps, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    D3DFMT_X8R8G8B8, NULL));
    caps.MaxVertexBlendMatrices = 2;
    EXPECT_EQ(0u, req.ConfirmDevice(&caps, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    D3DFMT_X8R8G8B8, NULL));
    EXPECT_EQ(3u, req.ConfirmDevice(&caps, D3DCREATE_MIXED_VERTEXPROCESSING, D3DFMT_X8R8G8B8, NULL));

    const D3DFORMAT* depth = NULL;
    ASSERT_EQ(6u, req.GetDepthFormats(&depth));
    EXPECT_EQ(D3DFMT_D24S8, depth[0]);

    struct Row { int bbc; int sync; UINT count; UINT interval; } rows[] = {
        {0, 1, 1, D3DPRESENT_INTERVAL_ONE},
        {5, 0, 2, D3DPRESENT_INTERVAL_IMMEDIATE},
        {2, 1, 2, D3DPRESENT_INTERVAL_ONE},
    };
    SGraphicSettings saved = GetGraphicOptions().m_current;
    for (const Row& row : rows)
    {
        GetGraphicOptions().m_current.bbc = row.bbc;
        GetGraphicOptions().m_current.sync = row.sync;
        GetGraphicOptions().m_current.antialias = 4;
        D3DPRESENT_PARAMETERS pp;
        ZeroMemory(&pp, sizeof(pp));
        pp.FullScreen_RefreshRateInHz = 75;
        req.multisampleAllowed = 0;
        pp.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES;
        req.FillPresentParameters(NULL, &caps, &pp);
        EXPECT_EQ(row.count, pp.BackBufferCount) << row.bbc;
        EXPECT_EQ(row.interval, pp.PresentationInterval) << row.bbc;
        EXPECT_EQ(0u, pp.FullScreen_RefreshRateInHz);
        EXPECT_EQ(D3DMULTISAMPLE_NONE, pp.MultiSampleType);
    }
    GetGraphicOptions().m_current = saved;
    EXPECT_EQ(32, GetFormatBitsPerPixel(D3DFMT_X8R8G8B8));
    EXPECT_EQ(4, GetFormatBitsPerPixel(D3DFMT_DXT1));
    EXPECT_EQ(16, GetFormatBitsPerPixel(D3DFMT_UYVY));
}
