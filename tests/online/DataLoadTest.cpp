#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "data/DataFileNames.h"
#include "data/tables/DataTables.h"
#include "engine/File.h"

#include <string>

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

namespace
{
class CRecordingRequester : public IFileRequest
{
public:
    explicit CRecordingRequester(BOOL cancelled) : m_bCancelled(cancelled) {}
    void OnFinish(UINT) override { calls += "finish;"; }
    BOOL ReadFile(UINT, IFile* file, CRefBuffer* data) override
    {
        calls += "read;";
        DWORD size = file->GetSize();
        if (!data->Allocate(size))
            return FALSE;
        return file->Read(data->GetData(), size) == size;
    }
    void OnFileLoaded(UINT, CRefBuffer* data) override
    {
        calls += "loaded;";
        text.assign(reinterpret_cast<const char*>(data->GetData()), data->GetSize());
    }
    void OnFileError(UINT, int status) override { calls += "error" + std::to_string(status) + ";"; }
    BOOL IsCancelled(UINT) override { return m_bCancelled; }

    std::string calls;
    std::string text;

private:
    BOOL m_bCancelled;
};

std::string ReadAll(IFile* file)
{
    std::string out(file->GetSize(), '\0');
    file->Read(&out[0], (DWORD)out.size());
    return out;
}
}  // namespace

TEST(DataLoadTest, PackedFilesAreReadFromOneOpenPackage)
{
    CLoadApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;

    EXPECT_EQ(NULL, app.OpenFile(0x01010001u));
    IFile* a = app.OpenFile(0x03010001u);  // first package of "0001/0001.tbl"
    ASSERT_TRUE(a != NULL);
    IFile* b = app.OpenFile(0x03010004u);
    ASSERT_TRUE(b != NULL);
    EXPECT_EQ(1, app.GetOpenPackageCount());
    IFile* c = app.OpenFile(0x02010001u);  // another package: the first one closes
    ASSERT_TRUE(c != NULL);
    EXPECT_EQ(1, app.GetOpenPackageCount());
    // Files hold their own data, whatever became of the package.
    EXPECT_EQ("res 03010001", ReadAll(a));
    EXPECT_EQ("res 03010004", ReadAll(b));
    EXPECT_EQ("res 02010001", ReadAll(c));
    app.CloseFile(a);
    app.CloseFile(b);
    app.CloseFile(c);

    app.SetAsyncFileReads(FALSE);
    CRecordingRequester ok(FALSE), unknown(FALSE), cancelled(TRUE);
    app.RequestFile(0x03010001u, &ok);
    EXPECT_EQ("read;loaded;finish;", ok.calls);
    EXPECT_EQ("res 03010001", ok.text);
    app.RequestFile(0x01000001u, &unknown);
    EXPECT_EQ("error1;finish;", unknown.calls);
    app.RequestFile(0x03010001u, &cancelled);
    EXPECT_EQ("finish;", cancelled.calls);

    // Without a file reader nothing can be queued; a cancelled requester hears nothing.
    app.SetAsyncFileReads(TRUE);
    CRecordingRequester queued(FALSE), gone(TRUE);
    app.RequestFile(0x03010001u, &queued);
    EXPECT_EQ("error1;finish;", queued.calls);
    app.RequestFile(0x03010001u, &gone);
    EXPECT_EQ("", gone.calls);
}
