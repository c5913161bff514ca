#include <gtest/gtest.h>

#include "engine/File.h"
#include "tests/data/TestData.h"

TEST(WinMemFile, ReadsWithinItsBlock)
{
    BYTE block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CWinMemFile file(block, sizeof(block));
    BYTE out[16] = {};
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(0u, file.Read(out, 0));
    EXPECT_EQ(4u, file.Read(out, 4));
    EXPECT_EQ(3, out[3]);
    EXPECT_EQ(6u, file.Read(out, 16));  // only what is left
    EXPECT_EQ(9, out[5]);
    EXPECT_EQ(0u, file.Read(out, 1));  // at the exact end

    EXPECT_TRUE(file.Seek(50));
    EXPECT_EQ(0u, file.Read(out, 1));  // beyond the size
    EXPECT_TRUE(file.Seek(2));
    EXPECT_FALSE(file.Skip(-3));  // would go below 0: refused, not moved
    EXPECT_EQ(1u, file.Read(out, 1));
    EXPECT_EQ(2, out[0]);
    EXPECT_TRUE(file.Skip(100));

    EXPECT_EQ(block, file.Detach());
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(0u, file.GetSize());
}

TEST(WinMemFile, FreesOnlyAnOwnedBlock)
{
    BYTE* owned = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, 8));
    memset(owned, 7, 8);
    {
        CWinMemFile file(owned, 8, TRUE);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    BYTE stack[4] = {1, 2, 3, 4};
    {
        CWinMemFile file(stack, 4);  // not owned: the destructor must leave it
    }
    EXPECT_EQ(4, stack[3]);
}

TEST(WinFile, ReadsALooseFileAndAWindowOfIt)
{
    CWinFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_FALSE(file.Open(DataPath("no/such/file.bin")));
    ASSERT_TRUE(file.Open(DataPath("samples/pkg_count1.pak")));
    std::vector<BYTE> bytes = ReadDataFile("samples/pkg_count1.pak");
    EXPECT_EQ(bytes.size(), file.GetSize());

    CPartialFile window(&file, 1, 4);  // positions the parent at the window
    EXPECT_EQ(4u, window.GetSize());
    BYTE out[4] = {};
    EXPECT_EQ(4u, window.Read(out, 4));
    EXPECT_EQ(0, memcmp(out, bytes.data() + 1, 4));
    EXPECT_TRUE(window.Seek(0));
    EXPECT_EQ(1u, file.Read(out, 1));
    EXPECT_EQ(bytes[1], out[0]);
    window.Close();
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(0u, file.Read(out, 0));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
}

TEST(RefBuffer, HeaderSharingAndChains)
{
    CRefBuffer a;
    ASSERT_TRUE(a.Allocate(24));
    EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(a.GetData()) % 16);
    EXPECT_EQ(0, memcmp(a.GetData() - (sizeof(void*) == 4 ? 16 : 32), "BUFF", 4));
    EXPECT_EQ(1, a.GetRefCount());
    EXPECT_EQ(24u, a.GetSize());

    CRefBuffer shared;
    shared = a;
    EXPECT_EQ(2, a.GetRefCount());

    CRefBuffer b, c;
    ASSERT_TRUE(b.Allocate(4));
    ASSERT_TRUE(c.Allocate(4));
    EXPECT_EQ(1, a.Append(b));
    EXPECT_EQ(2, a.Append(c));
    EXPECT_EQ(b.GetData(), a.GetNext()->GetData());
    EXPECT_EQ(2, b.GetRefCount());  // the chain holds one

    // Releasing a shared head only drops a count; the chain stays.
    a.Release();
    EXPECT_TRUE(a.IsNull());
    EXPECT_EQ(1, shared.GetRefCount());
    EXPECT_EQ(2, b.GetRefCount());
    // The last handle of the head frees it and releases its chain.
    shared.Release();
    EXPECT_EQ(1, b.GetRefCount());
    EXPECT_EQ(2, c.GetRefCount());  // b's link still holds c
    b.Release();
    EXPECT_EQ(1, c.GetRefCount());

    CRefBuffer none;
    EXPECT_EQ(0, none.Append(b));
}
