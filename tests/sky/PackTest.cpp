// Entry packs and file windows: the port tree's packs and their broken
// variants through the one "PRES" reader, packs whose header lies about the
// file, and windows that share their parent's position but stop at their end.
#include <gtest/gtest.h>

#include <vector>

#include "data/DataFileNames.h"
#include "engine/ByteOrder.h"
#include "engine/EntryPack.h"
#include "tests/sky/SunMoonTestSupport.h"

namespace
{
std::vector<BYTE> ReadWhole(const CString& path)
{
    std::vector<BYTE> bytes;
    CWinFile file;
    if (!file.Open(path))
        return bytes;
    bytes.resize(file.GetSize());
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size())
        bytes.clear();
    return bytes;
}

void PutLe32(std::vector<BYTE>& bytes, size_t at, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
}
}  // namespace

TEST(Pack, PortTreePacksAndBrokenVariants)
{
    const struct
    {
        const char* file;
        BOOL opens;
        DWORD count;
    } cases[] = {
        {"0003/wt000000.bin", TRUE, 5},  // sun by kind, moon disc, normal map, halo
        {"0003/wt000004.bin", TRUE, 2},  // star data and texture
        {"0003/wt000001.bin", TRUE, 3},  // cloud pieces
        {"0003/wt000005.bin", TRUE, 2},  // far clouds
        {"broken/port/sun_pres_magic.bin", FALSE, 0},
        {"broken/port/sun_entry_past_end.bin", FALSE, 0},
        {"broken/port/cloud_count_0.bin", FALSE, 0},
        {"broken/port/cloud_count_huge.bin", FALSE, 0},
        // Well-formed packs whose readers refuse their contents.
        {"broken/port/star_3_entries.bin", TRUE, 3},
        {"broken/port/star_count_past_data.bin", TRUE, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        CWinFile file;
        ASSERT_TRUE(file.Open(PortFile(c.file))) << "the port tree's file is missing";
        CEntryPack pack;
        EXPECT_EQ(c.opens, pack.Open(&file));
        EXPECT_EQ(c.count, pack.GetCount());
        if (!c.opens)
            continue;
        // The entries tile the pack from the table's end to the end offset.
        DWORD start = 0, size = 0, expected = CEntryPack::kHeaderBytes + 4 * c.count;
        for (DWORD i = 0; i < c.count; ++i)
        {
            ASSERT_TRUE(pack.GetEntry(i, &start, &size));
            EXPECT_GE(start, expected);
            expected = start + size;
        }
        EXPECT_EQ(pack.GetEndOffset(), expected);
        EXPECT_LE(pack.GetEndOffset(), file.GetSize());
        EXPECT_FALSE(pack.GetEntry(c.count, &start, &size));
    }
}

TEST(Pack, HeadersThatLieAboutTheFileAreRefused)
{
    const std::vector<BYTE> good = ReadWhole(PortFile("0003/wt000000.bin"));
    ASSERT_GT(good.size(), 32u) << "the port tree's sun and moon pack is missing";
    const DWORD size = static_cast<DWORD>(good.size());
    const DWORD first = ReadLe32(&good[12]);
    const struct
    {
        const char* what;
        size_t at;
        DWORD value;
        BOOL opens;
    } cases[] = {
        {"unchanged", 0, ReadLe32(&good[0]), TRUE},
        {"end offset one past the file", 4, size + 1, FALSE},
        {"end offset before the last entry", 4, ReadLe32(&good[12 + 16]) - 1, FALSE},
        {"end offset 0xFFFFFFFF", 4, 0xFFFFFFFF, FALSE},
        {"count 0x40000003 (4n wraps to 12)", 8, 0x40000003, FALSE},
        {"entry 0 inside the offset table", 12, 12 + 4 * 4, FALSE},
        {"entry 2 before entry 1", 12 + 8, first, FALSE},
        {"entry 1 at entry 0 (an empty entry)", 12 + 4, first, TRUE},
        {"entry 4 at the end offset (an empty last entry)", 12 + 16, ReadLe32(&good[4]), TRUE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = good;
        PutLe32(bytes, c.at, c.value);
        CWinMemFile file(bytes.data(), size);
        CEntryPack pack;
        EXPECT_EQ(c.opens, pack.Open(&file));
        EXPECT_EQ(c.opens ? 5u : 0u, pack.GetCount());
    }
    // Shorter than a header.
    CWinMemFile tiny(good.data(), 11);
    CEntryPack pack;
    EXPECT_FALSE(pack.Open(&tiny));
}

TEST(Pack, WindowsShareThePositionAndStopAtTheirEnd)
{
    BYTE bytes[32];
    for (int i = 0; i < 32; ++i)
        bytes[i] = static_cast<BYTE>(i);
    CWinMemFile parent(bytes, sizeof(bytes));
    BYTE out[16] = {};
    {
        CPartialFile window(&parent, 8, 6);
        EXPECT_EQ(6u, window.GetSize());
        // A read across the end gives the window's bytes only.
        EXPECT_EQ(6u, window.Read(out, 10));
        EXPECT_EQ(8, out[0]);
        EXPECT_EQ(13, out[5]);
        EXPECT_EQ(0u, window.Read(out, 1));
        // Seek (n) is start + n in the parent; SeekToBegin and Seek (0) agree.
        ASSERT_TRUE(window.Seek(4));
        EXPECT_EQ(2u, window.Read(out, 4));
        EXPECT_EQ(12, out[0]);
        ASSERT_TRUE(window.SeekToBegin());
        ASSERT_TRUE(window.Skip(3));
        EXPECT_EQ(1u, window.Read(out, 1));
        EXPECT_EQ(11, out[0]);
        ASSERT_TRUE(window.Seek(0));
        EXPECT_EQ(1u, parent.Read(out, 1));
        EXPECT_EQ(8, out[0]);
        // Closing the window leaves the parent open where it was.
        window.Close();
    }
    EXPECT_TRUE(parent.IsOpen());
    EXPECT_EQ(1u, parent.Read(out, 1));
    EXPECT_EQ(9, out[0]);
}
