// The serialisable wide-string containers.
#include <gtest/gtest.h>

#include <string>

#include "platform/afx/AfxArchive.h"
#include "ui/WideString.h"

namespace
{
std::wstring Wide(const CStringW& s) { return std::wstring(static_cast<const wchar_t*>(s), s.GetLength()); }

std::string TempPath()
{
    char dir[MAX_PATH];
    char path[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    ::GetTempFileNameA(dir, "ust", 0, path);
    return path;
}
}  // namespace

TEST(WideStrings, ArrayGrowsLikeTheFrameworksStringArray)
{
    CUStringArray array;
    array.SetSize(100, 0);
    EXPECT_EQ(100, array.GetAllocSize());
    array.SetAtGrow(100, CStringW(L"x"));
    EXPECT_EQ(101, array.GetSize());
    EXPECT_EQ(112, array.GetAllocSize());  // size / 8 = 12
    EXPECT_TRUE(array[50].IsEmpty());
    array.SetAtGrowPtr(3, NULL);
    EXPECT_TRUE(array[3].IsEmpty());
    array.SetSize(0);
    EXPECT_EQ(0, array.GetAllocSize());
}

TEST(WideStrings, ArrayAndListRoundTripThroughTheArchive)
{
    const std::string path = TempPath();
    CUStringArray array;
    array.SetAtGrow(0, CStringW(L"\xAC00\xB098"));
    array.SetAtGrow(2, CStringW(L"third"));
    CUStringList list;
    list.AddTail(CStringW(L"head"));
    list.AddTailA("tail");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        array.Serialize(ar);
        list.Serialize(ar);
    }
    CUStringArray arrayBack;
    CUStringList listBack;
    {
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        arrayBack.Serialize(ar);
        listBack.Serialize(ar);
        EXPECT_FALSE(ar.IsFailed());
    }
    ::DeleteFileA(path.c_str());
    ASSERT_EQ(array.GetSize(), arrayBack.GetSize());
    for (int i = 0; i < array.GetSize(); ++i)
        EXPECT_EQ(Wide(array[i]), Wide(arrayBack[i])) << i;
    ASSERT_EQ(2, listBack.GetCount());
    EXPECT_EQ(L"head", Wide(listBack.RemoveHead()));
    EXPECT_EQ(L"tail", Wide(listBack.RemoveHead()));
    EXPECT_TRUE(listBack.IsEmpty());
}

TEST(WideStrings, ListReusesFreedNodesAcrossBlocks)
{
    CUStringList list(2);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            WCHAR text[8];
            wsprintfW(text, L"%d", i);
            list.AddTail(CStringW(text));
        }
        for (int i = 0; i < 5; ++i) {
            WCHAR text[8];
            wsprintfW(text, L"%d", i);
            EXPECT_EQ(std::wstring(text), Wide(list.RemoveHead()));
        }
        EXPECT_EQ(0, list.GetCount());
    }
}
