#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "data/DataFileNames.h"
#include "data/tables/DataTables.h"

namespace
{
class CLoadApp : public CMarivelBaseApp
{
public:
    CLoadApp() : CMarivelBaseApp("H10LoadTest") {}
    BOOL IsCodePageSwitch936() override { return FALSE; }
    BOOL IsCodePageSwitchAlt() override { return FALSE; }
    DWORD GetServiceCode() override { return 1510001; }
    DWORD GetServiceCodeAlt() override { return 1510002; }
    const char* GetLoginServerHost() override { return "login.example"; }
    int GetLoginServerPort() override { return 7000; }
};

// Moves a generated file aside for the lifetime of the object.
class CFileAside
{
public:
    explicit CFileAside(const char* relative)
    {
        MakeModulePath(relative, m_path);
        m_aside = m_path + ".aside";
        m_moved = ::MoveFileA(m_path, m_aside);
    }
    ~CFileAside()
    {
        if (m_moved)
            ::MoveFileA(m_aside, m_path);
    }
    BOOL Moved() const { return m_moved; }

private:
    CString m_path;
    CString m_aside;
    BOOL m_moved;
};
}  // namespace

TEST(DataLoadTest, StartUpLoadSucceedsOnTheGeneratedData)
{
    CLoadApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    EXPECT_EQ(0, error);
    EXPECT_EQ(8, app.GetResourceKindCount());

    // Ids with the top byte 1 or above 5 live in no package.
    CString package;
    DWORD offset = 0;
    EXPECT_FALSE(app.GetPackedFileLocation(0x01000001u, package, offset));
    EXPECT_FALSE(app.GetPackedFileLocation(0x06000001u, package, offset));
}

TEST(DataLoadTest, EachMissingFileGivesItsOwnStartCode)
{
    struct Row
    {
        const char* file;
        int code;
    };
    const Row rows[] = {
        {"0001/0000.tbl", 0x10000001},
        {"0001/0001.tbl", 0x10000002},
        {"0001/0002.tbl", 0x10000003},
        {"0010/0000/10000000.tbl", 0x10000004},
        {"0001/fi0000.tbl", 0x10000008},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        CFileAside aside(row.file);
        ASSERT_TRUE(aside.Moved());
        CLoadApp app;
        int error = 0;
        EXPECT_FALSE(app.LoadGameData(&error));
        EXPECT_EQ(row.code, error);
    }
}

TEST(DataLoadTest, BrokenIndexAndMissingSessionDataStopTheLoad)
{
    {
        // A truncated index is refused like a missing one.
        CString path;
        MakeModulePath("0001/0001.tbl", path);
        CFileAside aside("0001/0001.tbl");
        ASSERT_TRUE(aside.Moved());
        FILE* f = fopen(path, "wb");
        ASSERT_TRUE(f != NULL);
        fwrite("\x01\x00", 1, 2, f);
        fclose(f);
        CLoadApp app;
        int error = 0;
        EXPECT_FALSE(app.LoadGameData(&error));
        EXPECT_EQ(0x10000002, error);
        ::DeleteFileA(path);
    }
    {
        CString missing;
        ASSERT_TRUE(GetDataFileName(CGameDataTables::kTableFileIndex, missing));
        CString folder;
        GetModuleFolder(folder);
        ASSERT_EQ(0, missing.Find(folder));
        CFileAside aside(missing.Mid(folder.GetLength()));
        ASSERT_TRUE(aside.Moved());
        CLoadApp app;
        int error = 0;
        EXPECT_FALSE(app.LoadGameData(&error));
        EXPECT_EQ(0x10000007, error);
    }
}
