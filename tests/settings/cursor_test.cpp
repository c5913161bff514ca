#include <gtest/gtest.h>

#include "app/settings/CursorManager.h"
#include "engine/device/DX3DDevice.h"
#include "data/mempack/MemPack.h"
#include "tests/settings/SettingsTestSupport.h"

namespace
{
BOOL LoadCursorFile(CDxCursorManager& manager, const char* relative)
{
    CMemPackDecodeFile file;
    if (!file.Open(SettingsDataPath(relative)))
        return FALSE;
    const BOOL ok = manager.LoadFromPack(file, NULL, TRUE);
    file.Close();
    return ok;
}
}

TEST(CursorTest, LoadsEveryShapeWithItsHotSpotAndImage)
{
    CDxCursorManager manager;
    ASSERT_TRUE(LoadCursorFile(manager, "0010/0000/00000001.bin"));
    ASSERT_EQ(3u, manager.GetCount());
    for (DWORD i = 0; i < 3; ++i)
    {
        const SCursorShape* shape = manager.GetShape(i);
        EXPECT_EQ(i, shape->hotX);
        EXPECT_EQ(2 * i, shape->hotY);
        // Pixel (x, y) holds blue i, green x, red y, alpha 255.
        const BYTE* last = shape->pixels + (31 * 32 + 30) * 4;
        EXPECT_EQ(i, last[0]);
        EXPECT_EQ(30, last[1]);
        EXPECT_EQ(31, last[2]);
        EXPECT_EQ(255, last[3]);
    }
    EXPECT_EQ(0u, manager.GetCurrent());
    EXPECT_EQ(-1, manager.GetApplied());
    EXPECT_FALSE(manager.IsShown());
}

TEST(CursorTest, SelectionFallsBackToTheNormalShape)
{
    CDxCursorManager manager;
    ASSERT_TRUE(LoadCursorFile(manager, "0010/0000/00000001.bin"));
    struct Row { DWORD index; DWORD previous; DWORD current; } rows[] = {
        {2, 0, 2}, {3, 2, 0}, {1, 0, 1}, {1, 1, 1}, {0xFFFFFFFF, 1, 0},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.previous, manager.SetCursor(row.index)) << row.index;
        EXPECT_EQ(row.current, manager.GetCurrent()) << row.index;
    }
    // Shapes without a hardware surface never reach the device.
    EXPECT_TRUE(manager.UpdateHardwareCursor(NULL));
    EXPECT_EQ(-1, manager.GetApplied());
}

TEST(CursorTest, BrokenFilesLeaveNoShapes)
{
    const char* files[] = {"broken/cursor_count_too_large.bin", "broken/cursor_truncated.bin",
                           "broken/cursor_empty.bin"};
    for (const char* file : files)
    {
        CDxCursorManager manager;
        EXPECT_FALSE(LoadCursorFile(manager, file)) << file;
        EXPECT_EQ(0u, manager.GetCount()) << file;
        EXPECT_EQ(0u, manager.SetCursor(1)) << file;
        EXPECT_EQ(0u, manager.GetCurrent()) << file;
    }
}

TEST(CursorTest, StartGoesOnWithoutTheCursorFile)
{
    // The test program's folder holds no cursor file: the start with a device
    // succeeds and leaves the cursor without shapes; only a missing device fails.
    CDX3DDevice device;
    CDxCursorManager manager;
    EXPECT_TRUE(manager.Start(&device));
    EXPECT_EQ(0u, manager.GetCount());
    EXPECT_EQ(0u, manager.SetCursor(1));
    EXPECT_FALSE(manager.Start(NULL));
}

TEST(CursorTest, ImageConversionToSixteenBitFormats)
{
    BYTE image[kCursorImageBytes] = {};
    const BYTE pixel[4] = {0xFF, 0x80, 0x10, 0xF0};  // blue, green, red, alpha
    memcpy(image, pixel, 4);
    BYTE out[32 * 64] = {};
    ASSERT_TRUE(ConvertCursorImage(image, D3DFMT_A4R4G4B4, out, 64));
    EXPECT_EQ(0xF18F, out[0] | out[1] << 8);
    ASSERT_TRUE(ConvertCursorImage(image, D3DFMT_A1R5G5B5, out, 64));
    EXPECT_EQ(0x8A1F, out[0] | out[1] << 8);
    EXPECT_FALSE(ConvertCursorImage(image, D3DFMT_R5G6B5, out, 64));
}
