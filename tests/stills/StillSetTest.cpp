// Still sets on Wine's device, opened from the generator's boot tree: cells,
// sharing, fallbacks, use counts, the broken variants, and still sprites.
#include <gtest/gtest.h>

#include <string>

#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/StillCache.h"
#include "ui/StillSprite.h"

namespace {

// Colours of the boot profile's pictures (tools/gen/scenario/test_world.json).
const DWORD kSet4Picture0 = 0xFF346614;  // (0, 0), 32 x 16, part 1
const DWORD kSet4Picture1 = 0xFF77E931;  // (0, 1), 16 x 16, packed, part 2
const DWORD kSet7Picture0 = 0xFF407288;  // palette set (0, 0), 32 x 16
const int kSet4 = 4;
const int kSet7 = 7;
// The still set whose files the boot tree leaves free for the broken variants.
const int kScratchSet = 11;

class StillSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hwnd = CreateTestWindow(320, 240);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << "no device: " << std::hex << error;
        SetCurrent3DDevice(&m_device);
    }
    void TearDown() override
    {
        SetCurrent3DDevice(NULL);
        m_device.Shutdown();
        ::DestroyWindow(m_hwnd);
    }

    // The pixel at (x, y) of a stage as A8R8G8B8.
    static DWORD Pixel(CStillCache& set, int stage, int x, int y)
    {
        IDirect3DTexture9* texture = set.GetStageTexture(stage);
        D3DLOCKED_RECT locked;
        if (texture == NULL || FAILED(texture->LockRect(0, &locked, NULL, D3DLOCK_READONLY)))
            return 0xDEADBEEF;
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        DWORD pixel = 0;
        if (set.GetPixelMode() == 0)
            memcpy(&pixel, row + x * 4, 4);
        texture->UnlockRect(0);
        return pixel;
    }
    static DWORD CellPixel(CStillCache& set, const CCacheItem* item, int x = 0, int y = 0)
    {
        const CCacheReadImage* cell = item != NULL ? set.GetCell(item->cell) : NULL;
        return cell != NULL ? Pixel(set, cell->stage, cell->rect.left + x, cell->rect.top + y) : 0xDEADBEEF;
    }

    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    C3DDevice m_device;
};

std::string ProgramPath(int dataFile, int sub)
{
    CString path;
    FormatDataFileName(dataFile, path, sub);
    return static_cast<LPCSTR>(path);
}

BOOL CopyInto(const std::string& from, const std::string& to) { return ::CopyFileA(from.c_str(), to.c_str(), FALSE); }

}  // namespace

TEST_F(StillSetTest, TheEngineSetsOpenPreloadedAndNot)
{
    CStillCache** sets = GetStillSets();
    InitStillSets(sets);
    for (int s = 0; s <= 8; ++s) {
        SCOPED_TRACE(s);
        ASSERT_NE(nullptr, sets[s]);
        EXPECT_EQ(1, sets[s]->GetUseCount());
        EXPECT_GT(sets[s]->GetCellCount(), 0);
        CCacheItem* item = sets[s]->AcquireImage(0, 0);
        ASSERT_NE(nullptr, item);
        SStillDrawInfo info;
        EXPECT_TRUE(sets[s]->GetDrawInfo(0, 0, &info));
        EXPECT_NE(nullptr, info.texture);
        sets[s]->ReleaseImage(0, 0);
    }
    // The memory set opens without files and stays empty.
    ASSERT_NE(nullptr, sets[9]);
    EXPECT_EQ(nullptr, sets[9]->AcquireImage(0, 0));
    ReleaseStillSets(sets);
    for (int s = 0; s < CStillCache::kSetCount; ++s)
        EXPECT_EQ(nullptr, sets[s]) << s;
}

TEST_F(StillSetTest, AcquisitionsShareItemsAndCells)
{
    CStillCache set;
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet4), TRUE));
    ASSERT_EQ(D3DFMT_A8R8G8B8, set.GetFormat());
    EXPECT_EQ(32, set.GetImageWidth(0, 0));
    EXPECT_EQ(16, set.GetImageHeight(0, 0));

    // Two acquisitions and one release keep the picture.
    CCacheItem* first = set.AcquireImage(0, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, set.AcquireImage(0, 0));
    EXPECT_EQ(1u, set.GetPictureReads());
    set.ReleaseImage(0, 0);
    EXPECT_EQ(kSet4Picture0, CellPixel(set, first, 31, 15));
    SStillDrawInfo info;
    ASSERT_TRUE(set.GetDrawInfo(0, 0, &info));
    EXPECT_EQ(32, info.cellWidth);
    const int cellIndex = first->cell;
    set.ReleaseImage(0, 0);
    EXPECT_FALSE(set.GetDrawInfo(0, 0, &info));
    EXPECT_EQ(nullptr, info.texture);

    // A new acquisition finds the picture in its cell by image id: no read.
    CCacheItem* again = set.AcquireImage(0, 0);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(cellIndex, again->cell);
    EXPECT_EQ(1u, set.GetPictureReads());

    // The packed picture of the second part.
    CCacheItem* packed = set.AcquireImage(0, 1);
    ASSERT_NE(nullptr, packed);
    EXPECT_NE(cellIndex, packed->cell);
    EXPECT_EQ(kSet4Picture1, CellPixel(set, packed, 15, 15));

    // An unknown number draws the first record's picture under its own
    // number, sharing the cell by image id; an unknown group gives nothing.
    CCacheItem* unknown = set.AcquireImage(0, 999);
    ASSERT_NE(nullptr, unknown);
    EXPECT_EQ(cellIndex, unknown->cell);
    EXPECT_EQ(999u, unknown->number);
    EXPECT_EQ(2, set.GetCell(cellIndex)->references);
    EXPECT_EQ(0, set.GetImageWidth(0, 999));
    EXPECT_EQ(nullptr, set.AcquireImage(5, 0));
    EXPECT_EQ(2u, set.GetPictureReads());

    // Release at use count 2 keeps everything.
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet4), TRUE));
    EXPECT_FALSE(set.Release());
    EXPECT_TRUE(set.GetDrawInfo(0, 999, &info));
    EXPECT_EQ(kSet4Picture0, CellPixel(set, again));
    EXPECT_TRUE(set.Release());
    EXPECT_FALSE(set.GetDrawInfo(0, 0, &info));
}

TEST_F(StillSetTest, PaletteSetNeverSharesAndFullSetsDrawTheHeadCell)
{
    CStillCache set;
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet7), TRUE));
    const int cells = set.GetCellCount();
    ASSERT_EQ(64, cells);  // 256 x 256 in cells of 32 x 32
    CCacheItem* first = set.AcquireImage(0, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(kSet7Picture0, CellPixel(set, first));
    // Palette range 1 still shows index 1 (the picture's only index).
    set.SetPaletteMode(1);
    CCacheItem* ranged = set.AcquireImage(0, 1);
    ASSERT_NE(nullptr, ranged);
    EXPECT_NE(first->cell, ranged->cell);  // same image id, own cell
    EXPECT_EQ(kSet7Picture0, CellPixel(set, ranged));
    // Fill every cell, then one more pair: the head cell's picture.
    for (int n = 2; n < cells; ++n)
        ASSERT_NE(nullptr, set.AcquireImage(0, n)) << n;
    for (int i = 0; i < cells; ++i)
        EXPECT_GE(set.GetCell(i)->references, 1) << i;
    CCacheItem* overflow = set.AcquireImage(0, 5000);
    ASSERT_NE(nullptr, overflow);
    EXPECT_EQ(0, overflow->cell);
    EXPECT_EQ(static_cast<UINT>(cells), set.GetPictureReads());
    // No blob pictures in the palette set.
    const BYTE blob[64] = {};
    EXPECT_EQ(nullptr, set.AcquireImageFromBlob(0, 0, blob, sizeof(blob)));
}

TEST_F(StillSetTest, PaletteRangeOneShowsIndicesOneTo127Only)
{
    CStillCache set;
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet7), TRUE));
    // Filler picture n of group 1 is palette index n + 2 in one flat colour.
    auto filler = [](DWORD n) { return 0xFF000080 | (n << 16) | ((255 - n) << 8); };
    struct Row
    {
        UINT group, number;
        int range;
        DWORD expected;  // entry 0 of the palette is clear
    };
    const Row rows[] = {
        {0, 0, 1, kSet7Picture0},   // index 1
        {1, 125, 1, filler(125)},  // index 127
        {1, 126, 1, 0x00000000},   // index 128
        {1, 128, 1, 0x00000000},   // index 130
        {1, 126, 0, filler(126)},  // the range holds for one acquisition only
        {1, 126, 2, filler(126)},  // range 2 reaches 191
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.group << "/" << row.number << " range " << row.range);
        if (row.range != 0)
            set.SetPaletteMode(row.range);
        CCacheItem* item = set.AcquireImage(row.group, row.number);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(row.expected, CellPixel(set, item, 1, 1));
        set.ReleaseImage(row.group, row.number);
    }
}

TEST_F(StillSetTest, BrokenSetsFailOrClearTheirCell)
{
    struct SCase
    {
        const char* name;
        BOOL opens;
        UINT badNumber;  // the picture whose record is bad, when the set opens
    };
    const SCase cases[] = {
        {"cell_zero", FALSE, 0},        {"h1_zero", FALSE, 0},         {"h5_zero", FALSE, 0},
        {"items_past_file", FALSE, 0},  {"images_past_file", FALSE, 0}, {"missing_part", TRUE, 1},
        {"offset_past_part", TRUE, 0},  {"packed_short", TRUE, 1},     {"picture_past_cell", TRUE, 0},
    };
    const SStillSetDescriptor* scratch = GetStillSetDescriptor(kScratchSet);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = std::string("broken\\still\\") + c.name + "\\";
        ASSERT_TRUE(CopyInto(folder + "index.bin", ProgramPath(scratch->dataFile, 0)));
        ASSERT_TRUE(CopyInto(folder + "part1.bin", ProgramPath(scratch->dataFile, 1)));
        CStillCache set;
        EXPECT_EQ(c.opens, set.Init(scratch, TRUE));
        if (!c.opens)
            continue;
        // The good pictures show their colours.
        for (UINT number = 0; number < 2; ++number) {
            if (number == c.badNumber || set.GetImageWidth(0, number) == 0)
                continue;
            CCacheItem* item = set.AcquireImage(0, number);
            ASSERT_NE(nullptr, item);
            const DWORD pixel = CellPixel(set, item);
            EXPECT_TRUE(pixel == 0xFFFF0000 || pixel == 0xFF00FF00) << std::hex << pixel;
        }
        // The bad one leaves a cleared cell of full cell size.
        CCacheItem* bad = set.AcquireImage(0, c.badNumber);
        ASSERT_NE(nullptr, bad);
        EXPECT_EQ(0u, CellPixel(set, bad));
        EXPECT_EQ(0u, CellPixel(set, bad, 7, 7));
        const CCacheReadImage* cell = set.GetCell(bad->cell);
        EXPECT_EQ(8, cell->pictureWidth);
        EXPECT_EQ(8, cell->pictureHeight);
    }
    ::DeleteFileA(ProgramPath(scratch->dataFile, 0).c_str());
    ::DeleteFileA(ProgramPath(scratch->dataFile, 1).c_str());

    // A palette index shorter than its 1,024 palette bytes, read as the
    // palette set's index.
    const std::string good = ProgramPath(CStillCache::kPaletteDataFile, 0);
    ASSERT_TRUE(::MoveFileExA(good.c_str(), (good + ".good").c_str(), MOVEFILE_REPLACE_EXISTING));
    const BOOL copied = CopyInto("broken\\still\\palette_short\\index.bin", good);
    CStillCache palette;
    const BOOL opened = palette.Init(GetStillSetDescriptor(kSet7), TRUE);
    ::MoveFileExA((good + ".good").c_str(), good.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_TRUE(copied);
    EXPECT_FALSE(opened);
}

TEST_F(StillSetTest, StillSpritesOfOnePairShareACellAndDrawInTheirLink)
{
    CStillCache set;
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet4), TRUE));
    CMvDrawLink link;
    const RECT screen = {0, 0, 320, 240};
    link.SetRect(&screen);
    std::vector<DWORD> pixels;
    auto draw = [&] {
        return DrawAndRead(
            &m_device,
            [&] {
                link.DeviceReset(FALSE);
                link.Draw();
            },
            &pixels);
    };
    {
        CStillSprite a, b;
        a.SetStill(&set, 0, 0, 10, 20, 0xFFFFFFFF, 0.0f, 0, 0);
        b.SetStill(&set, 0, 0, 50, 20, 0xFFFFFFFF, 0.0f, 0, 0);
        EXPECT_EQ(1u, set.GetPictureReads());
        const RECT expected = {10, 20, 42, 36};
        EXPECT_TRUE(EqualRect(&expected, &a.GetContentRect()));
        CCacheItem* item = set.AcquireImage(0, 0);
        EXPECT_EQ(3, item->references);
        set.ReleaseImage(0, 0);
        // Setting the same pair again releases first, then finds the cell.
        a.SetStill(&set, 0, 0, 10, 20, 0xFFFFFFFF, 0.0f, 0, 0);
        EXPECT_EQ(1u, set.GetPictureReads());

        // Outside a link a still sprite draws nothing.
        a.BuildGeometry(TRUE);
        EXPECT_FALSE(a.Render(&screen, &screen));
        link.AddPrimitive(&a, 0);
        link.AddPrimitive(&b, 1);
        ASSERT_TRUE(draw());
        EXPECT_TRUE(a.WasDrawn());
        EXPECT_TRUE(b.WasDrawn());
        EXPECT_TRUE(IsNear(kSet4Picture0, PixelAt(&m_device, pixels, 11, 21)));
        EXPECT_TRUE(IsNear(kSet4Picture0, PixelAt(&m_device, pixels, 80, 34)));
        EXPECT_EQ(0xFF000000, PixelAt(&m_device, pixels, 43, 21));

        // Mirrored (the mark of slot 16): left and right corner colours change sides.
        const DWORD redLeft[4] = {0xFFFF0000, 0xFF00FF00, 0xFFFF0000, 0xFF00FF00};
        a.SetStillColors(&set, 0, 0, 10, 20, redLeft, 0.0f, 0, 0);
        ASSERT_TRUE(draw());
        const DWORD plain = PixelAt(&m_device, pixels, 11, 28);
        a.Invalidate();
        a.BuildGeometry(TRUE);
        ASSERT_TRUE(draw());
        const DWORD mirrored = PixelAt(&m_device, pixels, 11, 28);
        EXPECT_GT((plain >> 16) & 0xFF, 0x20u) << std::hex << plain;
        EXPECT_LT((plain >> 8) & 0xFF, 0x10u) << std::hex << plain;
        EXPECT_LT((mirrored >> 16) & 0xFF, 0x10u) << std::hex << mirrored;
        EXPECT_GT((mirrored >> 8) & 0xFF, 0x40u) << std::hex << mirrored;

        // Taking one away leaves the other drawn.
        link.Remove(&a, FALSE);
        // An unknown group shows nothing.
        CStillSprite none;
        none.SetStill(&set, 77, 0, 0, 0, 0xFFFFFFFF, 0.0f, 0, 0);
        link.AddPrimitive(&none, 0);
        ASSERT_TRUE(draw());
        EXPECT_FALSE(none.WasDrawn());
        EXPECT_TRUE(b.WasDrawn());
        link.RemoveAll(FALSE);
    }
    // The sprites gave their pictures back.
    SStillDrawInfo info;
    EXPECT_FALSE(set.GetDrawInfo(0, 0, &info));
    EXPECT_TRUE(set.Release());
}

TEST_F(StillSetTest, TheFramesStillSpriteDrawsInItsOwnSceneWhenSet)
{
    CStillCache set;
    ASSERT_TRUE(set.Init(GetStillSetDescriptor(kSet4), TRUE));
    CSceneWatchSeam seam;
    CSeamScope scope(&seam);
    std::vector<DWORD> pixels;
    {
        CStillSprite sprite;
        sprite.SetStill(&set, 0, 1, 100, 60, 0xFFFFFFFF, 0.0f, 0, 0);
        StillSpriteSlot() = &sprite;
        ASSERT_TRUE(DrawAndRead(&m_device, [] { DrawStillSprite(); }, &pixels));
        EXPECT_EQ(1, seam.begun);
        EXPECT_EQ(1, seam.deepest);
        EXPECT_EQ(0, seam.depth);
        EXPECT_TRUE(IsNear(kSet4Picture1, PixelAt(&m_device, pixels, 108, 68)));
        EXPECT_NE(nullptr, sprite.GetOwner());
        // The sprite leaves the frame's link when it is destroyed.
    }
    StillSpriteSlot() = NULL;
    ASSERT_TRUE(DrawAndRead(&m_device, [] { DrawStillSprite(); }, &pixels));
    EXPECT_EQ(1, seam.begun);
    EXPECT_EQ(0xFF000000, PixelAt(&m_device, pixels, 108, 68));
    EXPECT_TRUE(set.Release());
}
