#include <gtest/gtest.h>

#include "data/DataFileNames.h"
#include "data/PackedFileDataManager.h"
#include "data/package/PackageFileManager.h"
#include "tests/data/TestData.h"

namespace
{
// The generator's five indexes, their ids and packages (tools/gen/packed_index.py).
struct SIndexFile
{
    const char* path;
    DWORD top;
};
const SIndexFile kIndexes[] = {
    {"0001/0000.tbl", 0}, {"0001/0001.tbl", 3}, {"0001/0002.tbl", 2}, {"0010/0000/10000000.tbl", 4},
    {"0001/fi0000.tbl", 5},
};

DWORD EntriesInPackage(int p)
{
    return p == 1 ? 300 : 40;
}

DWORD SampleId(DWORD top, int p, DWORD e)
{
    return (top << 24) | ((p + 1) << 16) | (e * 3 + 1);
}

CString PackageName(int m, int p)
{
    CString index(kIndexes[m].path);
    CString name;
    name.Format("%s/pk%d%02d.pak", index.Left(index.ReverseFind('/')).GetString(), m, p);
    return name;
}

CString ProgramFolder()
{
    char module[MAX_PATH];
    GetModuleFileNameA(NULL, module, MAX_PATH);
    CString folder(module);
    return folder.Left(folder.ReverseFind('\\') + 1);
}
}  // namespace

TEST(DataFileNames, MatchTheGeneratorsTable)
{
    CString path("unchanged");
    EXPECT_FALSE(GetDataFileName(111, path));
    EXPECT_STREQ("unchanged", path);
    EXPECT_FALSE(FormatDataFileName(111, path, 1));
    EXPECT_STREQ("unchanged", path);

    ASSERT_TRUE(GetDataFileName(57, path));
    EXPECT_EQ(ProgramFolder(), path);

    ASSERT_TRUE(FormatDataFileName(58, path, 7));
    EXPECT_EQ(ProgramFolder() + "0002/00000007.bin", path);
    EXPECT_EQ("0002/00000007.bin", path.Right(17));

    // Every entry as the generator lays the data folder out.
    std::vector<BYTE> listing = ReadDataFile("paths.txt");
    ASSERT_FALSE(listing.empty());
    CString text(reinterpret_cast<const char*>(listing.data()), static_cast<int>(listing.size()));
    int start = 0;
    int rows = 0;
    for (CString line = text.Tokenize("\n", start); start >= 0; line = text.Tokenize("\n", start), ++rows)
    {
        int tab = line.Find('\t');
        ASSERT_GT(tab, 0);
        UINT index = atoi(line.Left(tab));
        CString entry = line.Mid(tab + 1);
        CString expected = ProgramFolder();
        if (entry.Find('%') >= 0)
        {
            CString formatted;
            formatted.Format(entry, 42);
            expected += formatted;
            ASSERT_TRUE(FormatDataFileName(index, path, 42));
        }
        else
        {
            expected += entry;
            ASSERT_TRUE(GetDataFileName(index, path));
        }
        EXPECT_EQ(expected, path) << index;
    }
    EXPECT_EQ(111, rows);
}

TEST(PackedIndex, ResolvesEveryIdToItsPackageEntry)
{
    CString root = DataPath("");
    for (int m = 0; m < 5; ++m)
    {
        CPackedFileDataManager index;
        int error = -1;
        ASSERT_TRUE(index.LoadIndex(DataPath(kIndexes[m].path), root, FALSE, TRUE, &error)) << kIndexes[m].path;
        EXPECT_EQ(0, error);
        for (int p = 0; p < 3; ++p)
        {
            CPackageFileManager package(20);
            CString expectedPath = root + PackageName(m, p);
            ASSERT_TRUE(package.Open(expectedPath)) << expectedPath;
            for (DWORD e = 0; e < EntriesInPackage(p); ++e)
            {
                DWORD id = SampleId(kIndexes[m].top, p, e);
                DWORD entry = 0xFFFFFFFF;
                CString packagePath;
                ASSERT_TRUE(index.Find(id, entry, packagePath)) << std::hex << id;
                ASSERT_EQ(e, entry);
                ASSERT_EQ(expectedPath, packagePath);
                CPackedDataHandle handle;
                ASSERT_TRUE(package.ReadEntry(entry, handle));
                char expected[16];
                snprintf(expected, sizeof(expected), "res %08lx", static_cast<unsigned long>(id));
                ASSERT_EQ(std::string(expected), std::string(reinterpret_cast<const char*>(handle.m_pBlock), handle.m_dwSize));
            }
        }
        DWORD offset = 77;
        CString packagePath("kept");
        EXPECT_FALSE(index.Find(0x01000001, offset, packagePath));  // top byte 1 is in no index
        EXPECT_EQ(77u, offset);
        EXPECT_STREQ("kept", packagePath);
        EXPECT_TRUE(index.Find(static_cast<WORD>((kIndexes[m].top << 8) | 1), 4, offset, packagePath));
        EXPECT_EQ(1u, offset);
    }
}

TEST(PackedIndex, GrowingFormsShortIdsAndFolders)
{
    CPackedFileDataManager index;
    int error = -1;
    ASSERT_TRUE(index.LoadIndex(DataPath("samples/index_forms.tbl"), NULL, FALSE, TRUE, &error));
    DWORD offset = 0;
    CString path;
    ASSERT_TRUE(index.Find(0x00010002, offset, path));
    EXPECT_EQ(7u, offset);
    EXPECT_EQ(309, path.GetLength());  // the name's length came in the 16-bit form
    ASSERT_TRUE(index.Find(0x00010003, offset, path));
    EXPECT_EQ(0x1234u, offset);
    ASSERT_TRUE(index.Find(0x00020001, offset, path));
    EXPECT_EQ(300u, offset);
    EXPECT_STREQ("forms/b.pak", path);

    ASSERT_TRUE(index.LoadIndex(DataPath("samples/index_short_ids.tbl"), "base", TRUE, FALSE, &error));
    ASSERT_TRUE(index.FindShortId(5, offset, path));
    EXPECT_EQ(1u, offset);
    EXPECT_STREQ("base\\short/a.pak", path);
    EXPECT_TRUE(index.Find(0x00020001, offset, path));  // not cleared first
    EXPECT_EQ(5, index.GetCount());
}

TEST(PackedIndex, DamagedIndexesGiveTheirErrorCodes)
{
    struct
    {
        const char* file;
        int error;
        INT_PTR idsLoaded;
    } rows[] = {
        {"broken/index_missing.tbl", CPackedFileDataManager::kLoadCannotOpen, 0},
        {"broken/index_short_read.tbl", CPackedFileDataManager::kLoadShortRead, 2},
        {"broken/index_huge_length.tbl", CPackedFileDataManager::kLoadShortRead, 2},
        {"broken/index_length4.tbl", CPackedFileDataManager::kLoadMalformed, 2},
        {"broken/index_length_cut.tbl", CPackedFileDataManager::kLoadMalformed, 2},
        {"broken/index_name_cut.tbl", CPackedFileDataManager::kLoadMalformed, 0},
        {"broken/index_entry_short.tbl", CPackedFileDataManager::kLoadMalformed, 0},
        {"broken/index_crc.tbl", CPackedFileDataManager::kLoadBadCrc, 1},
        {"broken/index_duplicate_package.tbl", CPackedFileDataManager::kLoadConflict, 2},
        {"broken/index_duplicate_entry.tbl", CPackedFileDataManager::kLoadConflict, 1},
        {"broken/models/index_kit_id_twice.tbl", CPackedFileDataManager::kLoadConflict, 3},
        {"broken/index_count_past_end.tbl", CPackedFileDataManager::kLoadOk, 3},
    };
    for (auto& row : rows)
    {
        CPackedFileDataManager index;
        int error = -1;
        EXPECT_EQ(row.error == 0, index.LoadIndex(DataPath(row.file), NULL, FALSE, TRUE, &error)) << row.file;
        EXPECT_EQ(row.error, error) << row.file;
        // What was read before the failure stays loaded.
        EXPECT_EQ(row.idsLoaded, index.GetCount()) << row.file;
    }
}
