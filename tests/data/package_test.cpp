#include <gtest/gtest.h>

#include "data/package/PackageFileManager.h"
#include "platform/seams/GameClock.h"
#include "tests/data/TestData.h"

namespace
{
std::string EntryText(const CPackedDataHandle& handle)
{
    return std::string(reinterpret_cast<const char*>(handle.m_pBlock), handle.m_dwSize);
}

std::string SampleEntry(DWORD i)
{
    if (i == 2)
        return std::string();
    char text[32];
    snprintf(text, sizeof(text), "pkg-entry %lu", static_cast<unsigned long>(i));
    return text;
}
}  // namespace

TEST(PackageFile, OpensAllThreeCountForms)
{
    struct
    {
        const char* file;
        DWORD count;
    } rows[] = {
        {"samples/pkg_count1.pak", 5},
        {"samples/pkg_count3.pak", 0x1234},
        {"samples/pkg_count7.pak", 3},
    };
    for (auto& row : rows)
    {
        CPackageFileManager package(20);
        ASSERT_TRUE(package.Open(DataPath(row.file))) << row.file;
        EXPECT_EQ(row.count, package.GetEntryCount()) << row.file;
        for (DWORD i : {DWORD(0), DWORD(2), row.count - 1})
        {
            CPackedDataHandle handle;
            ASSERT_TRUE(package.ReadEntry(i, handle)) << row.file << " " << i;
            EXPECT_EQ(SampleEntry(i), EntryText(handle));
            EXPECT_EQ(&package, handle.m_pManager);
        }
        CPackedDataHandle past;
        EXPECT_FALSE(package.ReadEntry(row.count, past));
        EXPECT_EQ(CPackageFileManager::kNoEntry, past.m_dwIndex);
        EXPECT_EQ(NULL, past.m_pManager);
    }
}

TEST(PackageFile, RefusesDamagedPackages)
{
    // An entry that runs past the end of the file refuses the package before
    // any read allocates for it.
    const char* refused[] = {
        "broken/pkg_empty.pak",      "broken/pkg_decreasing.pak",      "broken/pkg_short_table.pak",
        "broken/pkg_huge_count.pak", "broken/pkg_entry_past_end.pak", "broken/pkg_entry_4gib.pak",
        "no/such/package.pak",
    };
    for (const char* file : refused)
    {
        CPackageFileManager package(20);
        EXPECT_FALSE(package.Open(DataPath(file))) << file;
        EXPECT_FALSE(package.IsOpen()) << file;
        EXPECT_EQ(0u, package.GetEntryCount()) << file;
    }
}

TEST(PackageFile, CacheSharesEntriesByReferenceCount)
{
    CPackageFileManager package(0);
    ASSERT_TRUE(package.Open(DataPath("samples/pkg_count1.pak")));
    CPackedDataCashList& cache = package.GetCacheList();
    {
        CPackedDataHandle a, b;
        ASSERT_TRUE(package.ReadEntry(1, a));
        ASSERT_TRUE(package.ReadEntry(1, b));
        EXPECT_EQ(a.m_pBlock, b.m_pBlock);  // served from the cache, not read twice
        EXPECT_EQ(1, cache.GetCount());
        EXPECT_EQ(2, cache.GetHead()->m_nRefCount);

        // With a limit of 0 an add evicts every unheld entry, and only those.
        CPackedDataHandle c;
        ASSERT_TRUE(package.ReadEntry(3, c));
        EXPECT_EQ(2, cache.GetCount());
    }
    EXPECT_EQ(2, cache.GetCount());  // released, still cached until evicted
    {
        CPackedDataHandle d;
        ASSERT_TRUE(package.ReadEntry(4, d));
        EXPECT_EQ(1, cache.GetCount());
        EXPECT_EQ(4u, cache.GetHead()->m_dwIndex);
    }

    // An empty entry: no block, but still a counted entry.
    {
        CPackedDataHandle empty;
        ASSERT_TRUE(package.ReadEntry(2, empty));
        EXPECT_EQ(NULL, empty.m_pBlock);
        EXPECT_EQ(0u, empty.m_dwSize);
        EXPECT_EQ(1, cache.GetHead()->m_nRefCount);
    }
    EXPECT_EQ(0, cache.GetHead()->m_nRefCount);

    // Free on release: the last handle takes the entry out of the cache.
    {
        CPackedDataHandle once(TRUE);
        ASSERT_TRUE(package.ReadEntry(0, once));
    }
    EXPECT_EQ(NULL, cache.FindByIndex(0));
}

TEST(PackageFile, HeldEntriesAreNeverEvicted)
{
    CPackageFileManager package(20);
    ASSERT_TRUE(package.Open(DataPath("samples/pkg_count3.pak")));
    std::vector<std::unique_ptr<CPackedDataHandle>> held;
    for (DWORD i = 0; i < 21; ++i)
    {
        held.emplace_back(new CPackedDataHandle);
        ASSERT_TRUE(package.ReadEntry(100 + i, *held.back()));
    }
    EXPECT_EQ(21, package.GetCacheList().GetCount());  // 20 in use: the list grows
    for (auto& handle : held)
        EXPECT_EQ(SampleEntry(handle->m_dwIndex), EntryText(*handle));
    held.clear();
    CPackedDataHandle next;
    ASSERT_TRUE(package.ReadEntry(500, next));
    EXPECT_EQ(20, package.GetCacheList().GetCount());
}

TEST(PackageFileList, FindsByPathAndClosesIdlePackages)
{
    volatile DWORD now = 1000;
    SetManualClock(&now);
    CPackageFileManagerList list;
    CPackageFileManager* a = new CPackageFileManager(20);
    CPackageFileManager* b = new CPackageFileManager(20);
    ASSERT_TRUE(a->Open(DataPath("samples/pkg_count1.pak")));
    now = 5000;
    ASSERT_TRUE(b->Open(DataPath("samples/pkg_count7.pak")));
    list.AddTail(a);
    list.AddTail(b);

    CString upper = DataPath("samples/PKG_COUNT1.PAK");
    EXPECT_EQ(a, list.FindByPath(upper));
    EXPECT_EQ(NULL, list.FindByPath(DataPath("samples/other.pak")));

    now = 1000 + 599999;
    list.ExpireIdle(600000);
    EXPECT_EQ(2, list.GetCount());
    now = 1000 + 600000;  // exactly the idle time: closed
    list.ExpireIdle(600000);
    EXPECT_EQ(1, list.GetCount());
    EXPECT_EQ(b, list.GetHead());
    SetManualClock(NULL);
}
