#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "tests/support/TestProductApp.h"
#include "tests/support/TreeFiles.h"
#include "data/DataFileNames.h"
#include "data/tables/DataTables.h"
#include "engine/File.h"

#include <string>
#include <vector>

namespace
{
class CLoadApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CLoadApp() : CTestProductApp<CMarivelBaseApp>("H10LoadTest") {}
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
        {"0001/0000.bin", 0x10000005},
        {"0001/0001.bin", 0x10000005},
        {"0001/0002.bin", 0x10000006},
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

TEST(DataLoadTest, CutModelTablesStopTheLoadWithTheirCodes)
{
    struct Row
    {
        const char* file;
        long keep;  // bytes of the generated file left
        int code;
    };
    const Row rows[] = {
        {"0001/0000.bin", 3, 0x10000005},
        {"0001/0000.bin", -1, 0x10000005},
        {"0001/0001.bin", 9, 0x10000005},
        {"0001/0001.bin", -1, 0x10000005},
        {"0001/0002.bin", 30, 0x10000006},
        {"0001/0002.bin", -60, 0x10000006},  // cut inside the sail records
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + std::to_string(row.keep));
        CString path;
        MakeModulePath(row.file, path);
        std::string bytes;
        {
            FILE* f = fopen(path, "rb");
            ASSERT_TRUE(f != NULL);
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
                bytes.append(buffer, n);
            fclose(f);
        }
        const size_t keep = row.keep >= 0 ? (size_t)row.keep : bytes.size() - (size_t)(-row.keep);
        CFileAside aside(row.file);
        ASSERT_TRUE(aside.Moved());
        FILE* f = fopen(path, "wb");
        ASSERT_TRUE(f != NULL);
        fwrite(bytes.data(), 1, keep, f);
        fclose(f);
        CLoadApp app;
        int error = 0;
        EXPECT_FALSE(app.LoadGameData(&error));
        EXPECT_EQ(row.code, error);
        ::DeleteFileA(path);
    }
}

TEST(DataLoadTest, GeneratedModelTablesAreRead)
{
    // The first part tables the generator wrote, kept as samples beside the kit's.
    CFileSwap partFile("0001/0000.bin", "samples/tables/66_first.bin");
    CFileSwap bodyFile("0001/0001.bin", "samples/tables/67_first.bin");
    ASSERT_TRUE(partFile.Done() && bodyFile.Done());
    CLoadApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    CCharaPartTables& parts = app.GetPartTables();
    const CCharacterPartData* part = parts.FindPart(1, 3);  // stored as 0x10003: the low 16 bits count
    ASSERT_TRUE(part != NULL);
    EXPECT_EQ(0, part->GetFlags());
    ASSERT_TRUE(parts.FindPart(3, 7) != NULL);
    EXPECT_EQ(0x2030, parts.FindPart(3, 7)->GetFlags());
    EXPECT_EQ(NULL, parts.FindPart(2, 1));
    EXPECT_EQ(12, parts.GetBodyCount());
    EXPECT_EQ(3, parts.GetSlotCount());
    DWORD option = 0;
    EXPECT_TRUE(parts.GetOption(7, option));
    EXPECT_EQ(2u, option);
    // Body 201 is index 11, slot 1: (11 + 1) % 3 = 0 entries; slot 2 has one.
    EXPECT_EQ(NULL, parts.GetBodyPartEntry(201, 1, 0));
    EXPECT_TRUE(parts.GetBodyPartEntry(201, 2, 0) != NULL);
    EXPECT_EQ(NULL, parts.GetBodyPartEntry(201, 2, 1));

    CSailDataTable& sails = app.GetSailData();
    EXPECT_EQ(3, (int)sails.GetCount());
    EXPECT_EQ(77, sails.GetSharedTexture());
    const CSailData* sail = sails.Find(900);
    ASSERT_TRUE(sail != NULL);
    EXPECT_EQ(8, sail->kind);
    EXPECT_EQ(35, sail->models[5]);
    EXPECT_FLOAT_EQ(2.0f, sail->maxBillow);
    EXPECT_EQ(-1, sails.Find(2)->models[1]);
    EXPECT_EQ(NULL, sails.Find(3));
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

    // Without a file reader nothing can be queued; a cancelled requester hears
    // only the end of its read (a resource request frees itself there).
    app.SetAsyncFileReads(TRUE);
    CRecordingRequester queued(FALSE), gone(TRUE);
    app.RequestFile(0x03010001u, &queued);
    EXPECT_EQ("error1;finish;", queued.calls);
    app.RequestFile(0x03010001u, &gone);
    EXPECT_EQ("finish;", gone.calls);
}

// The model tables fed from memory: counts that the data cannot carry are
// refused before anything is allocated or read past the end.
namespace
{
class CBytes
{
public:
    CBytes& U16(WORD v) { return Raw(&v, 2); }
    CBytes& U32(DWORD v) { return Raw(&v, 4); }
    CBytes& Zeros(size_t n)
    {
        m_data.insert(m_data.end(), n, 0);
        return *this;
    }
    const BYTE* Data() const { return m_data.data(); }
    size_t Size() const { return m_data.size(); }

private:
    CBytes& Raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_data.insert(m_data.end(), b, b + n);
        return *this;
    }
    std::vector<BYTE> m_data;
};

// A part file of no slot maps and no options.
CBytes EmptyParts() { return CBytes().U32(0).U32(0); }

// A body file with the ranges, B bodies and S slots, every list empty.
CBytes Bodies(std::vector<std::pair<WORD, WORD>> ranges, DWORD bodies, DWORD slots)
{
    CBytes b;
    b.U32((DWORD)ranges.size());
    for (const auto& r : ranges)
        b.U16(r.first).U16(r.second);
    b.U32(bodies).U32(slots).Zeros((size_t)bodies * 16);
    for (DWORD i = 0; i < bodies * slots; ++i)
        b.U32(0);
    return b;
}
}  // namespace

TEST(DataLoadTest, BodyIndexFollowsTheRanges)
{
    CCharaPartTables map;
    CBytes parts = EmptyParts();
    CBytes bodies = Bodies({{100, 0}, {200, 10}}, 20, 1);
    ASSERT_TRUE(map.LoadImages(parts.Data(), parts.Size(), bodies.Data(), bodies.Size()));
    const int rows[][2] = {{99, -1}, {100, 0}, {150, 50}, {199, 99}, {200, 10}, {205, 15}};
    for (const auto& row : rows)
        EXPECT_EQ(row[1], map.GetBodyIndex((WORD)row[0])) << row[0];
    // Index 50 lies past the twenty bodies: no entry.
    EXPECT_EQ(NULL, map.GetBodyPartEntry(150, 0, 0));
}

TEST(DataLoadTest, BrokenModelTablesAreRefused)
{
    struct Row
    {
        const char* name;
        CBytes parts;
        CBytes bodies;
    };
    CBytes good = Bodies({{1, 0}}, 2, 2);
    std::vector<Row> rows = {
        {"eight slot maps", CBytes().U32(8).Zeros(64), good},
        {"slot map count past the end", CBytes().U32(1).U32(0x10000000), good},
        {"option count past the end", CBytes().U32(0).U32(0x20000000).U32(1).U32(2), good},
        {"no ranges", EmptyParts(), Bodies({}, 2, 2)},
        {"no bodies", EmptyParts(), Bodies({{1, 0}}, 0, 2)},
        {"no slots", EmptyParts(), Bodies({{1, 0}}, 2, 0)},
        {"body count past the end", EmptyParts(), CBytes().U32(1).U16(1).U16(0).U32(0x10000000).U32(1)},
        {"lists past the end", EmptyParts(), CBytes().U32(1).U16(1).U16(0).U32(1).U32(0x40000000).Zeros(16)},
        {"entry count past the end", EmptyParts(), CBytes().U32(1).U16(1).U16(0).U32(1).U32(1).Zeros(16).U32(99)},
        {"empty body file", EmptyParts(), CBytes()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaPartTables map;
        EXPECT_FALSE(map.LoadImages(row.parts.Data(), row.parts.Size(), row.bodies.Data(), row.bodies.Size()));
        EXPECT_EQ(NULL, map.GetBodyPartEntry(1, 0, 0));
    }
    CCharaPartTables map;
    CBytes parts = EmptyParts();
    EXPECT_TRUE(map.LoadImages(parts.Data(), parts.Size(), good.Data(), good.Size()));
}

TEST(DataLoadTest, SailSectionFollowsTheSkippedArrays)
{
    auto file = [](DWORD hulls, DWORD sailCount, int sailsWritten) {
        CBytes b;
        b.U32(1).Zeros(4).U32(0).U32(hulls).Zeros(hulls <= 4 ? hulls * 64 : 0).U32(0).U32(0).U32(0).U32(0);
        b.U16(5).U32(sailCount);
        for (int i = 0; i < sailsWritten; ++i)
            b.U32(40 + i).U16(3).U16(1).U16(2).U16(3).U16(0xFFFF).U16(5).U16(6).U16(0).U32(0x3F800000);
        return b;
    };
    struct Row
    {
        const char* name;
        CBytes bytes;
        BOOL ok;
        int count;
    };
    const Row rows[] = {
        {"two sails after two hulls", file(2, 2, 2), TRUE, 2},
        {"no sails", file(0, 0, 0), TRUE, 0},
        {"hull count past the end", file(0x10000000, 1, 1), FALSE, 0},
        {"sail count past the end", file(1, 0x7FFFFFFF, 1), FALSE, 0},
        {"one sail missing", file(1, 3, 2), FALSE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSailDataTable table;
        EXPECT_EQ(row.ok, table.LoadImage(row.bytes.Data(), row.bytes.Size()));
        if (!row.ok)
            continue;
        EXPECT_EQ(row.count, (int)table.GetCount());
        EXPECT_EQ(5, table.GetSharedTexture());
        if (row.count > 0) {
            const CSailData* sail = table.Find(41);
            ASSERT_TRUE(sail != NULL);
            EXPECT_EQ(3, sail->kind);
            EXPECT_EQ(-1, sail->models[3]);
            EXPECT_FLOAT_EQ(1.0f, sail->maxBillow);
        }
    }
}
