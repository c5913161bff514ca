// The repair downloader: the list format by its edge cases, the inflater's
// limits, and the downloads and installs against the test peer's repair site.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <vector>

#include "app/startup/RepairDownloader.h"
#include "data/mempack/MemPack.h"
#include "tests/net/PeerControl.h"
#include "tests/startup/RepairTestSupport.h"

namespace {

std::string Le32(DWORD v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string Name(const std::string& n)
{
    return std::string(1, static_cast<char>(n.size())) + n;
}

// A record head: count, flags, crc, size (one byte), two file times, name.
std::string Head(int count, int flags, DWORD crc, const std::string& size, const std::string& name)
{
    return std::string(1, static_cast<char>(count)) + std::string(1, static_cast<char>(flags)) + Le32(crc) + size +
           std::string(16, '\x01') + Name(name);
}

std::string Envelope(const std::string& plain, DWORD statedSize)
{
    uLongf packed = compressBound(static_cast<uLong>(plain.size()));
    std::string stream(packed, '\0');
    compress2(reinterpret_cast<Bytef*>(&stream[0]), &packed, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), 9);
    stream.resize(packed);
    return Le32(0x1A43574D) + Le32(statedSize) + Le32(static_cast<DWORD>(stream.size())) + stream;
}

int Parse(CRepairDownloader& d, const std::string& list)
{
    return d.ParseRepairList(reinterpret_cast<const BYTE*>(list.data()), list.size());
}

}  // namespace

TEST(RepairListTest, RecordsAndPartsAsListed)
{
    CRepairDownloader d;
    // Published whole: one part with the record's flags.
    std::string whole = Head(0, 0x40, 0x11111111, "\x05", "a\\one") + Le32(0x22) + "\x05" + Name("one");
    // Two parts: each skips a 4-byte value and a variable number first.
    std::string parts = Head(2, 0, 0x33, std::string("\xff\x34\x12", 3), "b\\two") + std::string(1, '\0') + Le32(9) +
                        "\x07" + Le32(0x44) + std::string("\xff\xff\xff", 3) + Le32(0x12345678) + Name("two.000") +
                        "\x40" + Le32(9) + "\x07" + Le32(0x55) + "\x03" + Name("two.001");
    ASSERT_EQ(kRepairDone, Parse(d, whole + parts));
    ASSERT_EQ(2, d.GetFileCount());

    const SFileInfo* one = d.FindFile("a\\one");
    ASSERT_TRUE(one != NULL);
    ASSERT_EQ(1u, one->parts.size());
    EXPECT_EQ(0x40u, one->parts[0].flags);
    EXPECT_EQ(0x22u, one->parts[0].crc);
    EXPECT_EQ(5u, one->parts[0].size);

    const SFileInfo* two = d.FindFile("b\\two");
    ASSERT_TRUE(two != NULL);
    EXPECT_EQ(0x1234u, two->size);
    ASSERT_EQ(2u, two->parts.size());
    EXPECT_EQ(0x44u, two->parts[0].crc);
    EXPECT_EQ(0x12345678u, two->parts[0].size);
    EXPECT_EQ(CString("two.001"), two->parts[1].name);
    EXPECT_EQ(0x40u, two->parts[1].flags);
    EXPECT_TRUE(d.FindFile("B\\TWO") == NULL);  // keys keep their case
}

TEST(RepairListTest, MalformedListsGiveMinusThree)
{
    std::string n259(259, 'n'), n260(260, 'n');
    std::string long259 = std::string("\xff", 1) + std::string("\x03\x01", 2) + n259;
    std::string long260 = std::string("\xff", 1) + std::string("\x04\x01", 2) + n260;
    std::string head = std::string(1, 0) + "\x40" + Le32(1) + "\x01" + std::string(16, '\x01');
    std::string twoParts = Head(2, 0, 1, "\x01", "c") + std::string(1, '\0') + Le32(0) + std::string(1, '\0') + Le32(1) + "\x01" + Name("c.0");
    struct {
        const char* what;
        std::string list;
        int expected;
    } rows[] = {
        {"name of 259 bytes", head + long259 + Le32(0) + "\x01" + Name("p"), kRepairDone},
        {"name of 260 bytes", head + long260 + Le32(0) + "\x01" + Name("p"), kRepairMalformedList},
        {"part name of 260 bytes", head + Name("f") + Le32(0) + "\x01" + long260, kRepairMalformedList},
        {"ends inside the head", Head(0, 0, 1, "\x01", "f").substr(0, 10), kRepairMalformedList},
        {"ends between the parts", twoParts, kRepairMalformedList},
        {"ends inside a name", head + Name("file").substr(0, 3), kRepairMalformedList},
        {"empty", "", kRepairDone},
    };
    for (const auto& row : rows) {
        CRepairDownloader d;
        EXPECT_EQ(row.expected, Parse(d, row.list)) << row.what;
        if (row.expected != kRepairDone) {
            EXPECT_EQ(0, d.GetFileCount()) << row.what;
        }
    }
}

TEST(RepairListTest, PartNamesMustBePlainFileNames)
{
    struct {
        const char* name;
        BOOL plain;
    } rows[] = {
        {"data/part.000", TRUE}, {"part", TRUE}, {".hidden", TRUE}, {"a/..\\x", FALSE}, {"a/..", FALSE},
        {"a/.", FALSE},           {"c:x", FALSE}, {"a/", FALSE},       {"", FALSE},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.plain, IsPlainPartName(row.name)) << row.name;
}

TEST(RepairListTest, InflatedSizeMustBeExactAndAtMost256MiB)
{
    std::string folder = MakeTestFolder("repair_inflate");
    std::string source = folder + "in.z", target = folder + "out";
    std::string plain(1000, 'p');
    struct {
        const char* what;
        std::string file;
        bool ok;
    } rows[] = {
        {"exact", Envelope(plain, 1000), true},
        {"one short of stated", Envelope(plain, 1001), false},
        {"one more than stated", Envelope(plain, 999), false},
        {"stated past 256 MiB", Envelope(plain, (256u << 20) + 1), false},
    };
    for (const auto& row : rows) {
        WriteFileBytes(source, row.file);
        int result = InflateRepairFile(source.c_str(), target.c_str());
        EXPECT_EQ(row.ok, result == kInflateOk) << row.what << " " << result;
        EXPECT_EQ(row.ok, FileExists(target)) << row.what;
        if (row.ok) {
            EXPECT_EQ(plain, ReadFileBytes(target));
        }
        DeleteFileA(target.c_str());
    }
    WriteFileBytes(source, plain);
    EXPECT_EQ(kInflateBadMagic, InflateRepairFile(source.c_str(), target.c_str()));
    RemoveTestFolder(folder);
}

// ---------------------------------------------------------------------------
// Against the peer's repair site.

namespace {

class RepairSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_port = PeerPort("http");
        ASSERT_NE(0, m_port);
        MarkPeerTranscript();
        m_install = MakeTestFolder("repair_install");
        m_temp = MakeTestFolder("repair_temp");
        WriteFileBytes(m_temp + "keep.txt", "other");
    }
    void TearDown() override
    {
        EndRepair();
        RemoveTestFolder(m_install);
        RemoveTestFolder(m_temp);
    }

    int Run(const char* fault)
    {
        if (fault != NULL && *fault != '\0') {
            EXPECT_TRUE(m_peer.Command(std::string("fault ") + fault + ":once"));
        }
        char list[128], base[128];
        sprintf(list, "http://127.0.0.1:%d/repair.lst", m_port);
        sprintf(base, "  http://127.0.0.1:%d/files  ", m_port);
        CString baseUrl = base;
        baseUrl.Trim();
        SRepairSetup setup = {m_install.c_str(), m_temp.c_str(), list, baseUrl, 1, NULL, NULL, NULL, 0};
        return RunRepair(&setup, NULL);
    }
    size_t PartGets() { return PeerTranscriptLines({"\"listener\":\"http\"", "/files/"}).size(); }

    CPeerControl m_peer;
    int m_port = 0;
    std::string m_install;
    std::string m_temp;
};

}  // namespace

TEST_F(RepairSiteTest, ListLoadsAndAListedFileIsInstalledWithItsTimes)
{
    ASSERT_EQ(kRepairDone, Run(""));
    CRepairDownloader* d = GetRepairDownloader();
    ASSERT_TRUE(d != NULL);
    const SFileInfo* readme = d->FindFile("data\\readme.txt");
    ASSERT_TRUE(readme != NULL);
    EXPECT_EQ(readme->size, GetRepairFileSize("data\\readme.txt"));
    EXPECT_FALSE(FileExists(std::string(d->GetWorkFolder()) + "repair.dat"));
    EXPECT_FALSE(FileExists(std::string(d->GetWorkFolder()) + "repair.tmp"));

    EXPECT_EQ(kRepairNotListed, InstallListedFile("data\\missing.txt", NULL));
    ASSERT_EQ(kRepairDone, InstallListedFile("data\\readme.txt", NULL));
    std::string installed = m_install + "data\\readme.txt";
    ASSERT_TRUE(FileExists(installed));
    std::string bytes = ReadFileBytes(installed);
    EXPECT_EQ(readme->size, bytes.size());
    EXPECT_EQ(readme->crc, crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(GetFileAttributesExA(installed.c_str(), GetFileExInfoStandard, &attributes));
    EXPECT_EQ(readme->modified.dwLowDateTime, attributes.ftLastWriteTime.dwLowDateTime);
    EXPECT_EQ(readme->modified.dwHighDateTime, attributes.ftLastWriteTime.dwHighDateTime);

    // Present now: nothing is fetched.
    size_t gets = PartGets();
    EXPECT_EQ(kRepairDone, InstallListedFile("data\\readme.txt", NULL));
    EXPECT_EQ(gets, PartGets());
}

TEST_F(RepairSiteTest, ListFailuresByTheSiteAsRows)
{
    struct {
        const char* fault;
        int expected;
    } rows[] = {
        {"repair-404", kRepairHttpStatus},
        {"repair-plain", kRepairMoveListFailed},   // not packed: refused at once
        {"repair-bad-name", kRepairMalformedList},
        {"repair-truncated", kRepairMalformedList},
        {"repair-oversize", kRepairOtherError},     // past 16 MiB
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.expected, Run(row.fault)) << row.fault;
        CRepairDownloader* d = GetRepairDownloader();
        ASSERT_TRUE(d != NULL);
        EXPECT_EQ(0, d->GetFileCount()) << row.fault;
        EXPECT_FALSE(FileExists(std::string(d->GetWorkFolder()) + "repair.tmp_")) << row.fault;
        if (row.expected == kRepairHttpStatus || row.expected == kRepairOtherError) {
            EXPECT_FALSE(FileExists(std::string(d->GetWorkFolder()) + "repair.tmp")) << row.fault;
        }
        EndRepair();
    }
}

TEST_F(RepairSiteTest, InstallFailuresByTheSiteAsRows)
{
    struct {
        const char* fault;
        const char* path;
        int expected;
        bool fetches;
    } rows[] = {
        {"repair-bad-crc", "data\\readme.txt", kRepairCrcMismatch, true},
        {"repair-bad-part", "data\\evil.txt", kRepairNotListed, false},
        {"repair-long-part", "data\\long.txt", kRepairOtherError, true},
    };
    for (const auto& row : rows) {
        ASSERT_EQ(kRepairDone, Run(row.fault)) << row.fault;
        std::string work = (LPCSTR)GetRepairDownloader()->GetWorkFolder();
        size_t gets = PartGets();
        EXPECT_EQ(row.expected, InstallListedFile(row.path, NULL)) << row.fault;
        EXPECT_EQ(row.fetches, PartGets() > gets) << row.fault;
        // Nothing is left in the installation, nothing written beside the
        // work folder.
        EXPECT_FALSE(FileExists(m_install + row.path)) << row.fault;
        EXPECT_FALSE(FileExists(m_temp + "x")) << row.fault;
        EXPECT_FALSE(FileExists(work + "x")) << row.fault;
        EXPECT_FALSE(FileExists(work + "long.bin")) << row.fault;
        EndRepair();
    }
}

TEST_F(RepairSiteTest, EndRepairRemovesOnlyItsOwnWorkFolder)
{
    ASSERT_EQ(kRepairDone, Run(""));
    std::string work = (LPCSTR)GetRepairDownloader()->GetWorkFolder();
    ASSERT_EQ(0u, work.find(m_temp));
    ASSERT_TRUE(FileExists(work));
    WriteFileBytes(work + "left.tmp", "x");
    CreateDirectoryA((work + "sub").c_str(), NULL);
    WriteFileBytes(work + "sub\\inner", "y");

    EndRepair();
    EXPECT_FALSE(FileExists(work));
    EXPECT_TRUE(FileExists(m_temp));
    EXPECT_EQ("other", ReadFileBytes(m_temp + "keep.txt"));
    EXPECT_EQ(kRepairNoDownloader, InstallListedFile("data\\readme.txt", NULL));
    EXPECT_EQ(0u, GetRepairFileSize("data\\readme.txt"));
}
