#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// A fresh folder under the system's temporary folder, removed afterwards.
class AfxFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_strDir.Format("%safx_test_%lu_%lu", temp, GetCurrentProcessId(), GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(m_strDir, NULL));
    }
    void TearDown() override {
        CFileFind finder;
        BOOL bMore = finder.FindFile(m_strDir + "\\*");
        while (bMore) {
            bMore = finder.FindNextFile();
            if (!finder.IsDots()) DeleteFileA(finder.GetFilePath());
        }
        finder.Close();
        RemoveDirectoryA(m_strDir);
    }
    CString Path(const char* name) const { return m_strDir + "\\" + name; }

    CString m_strDir;
};
}  // namespace

TEST_F(AfxFileTest, BinaryRoundTripSeekAndLength) {
    const CString path = Path("data.bin");
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary));
    const char data[] = "0123456789";
    file.Write(data, 10);
    EXPECT_EQ(10u, file.GetLength());
    EXPECT_EQ(10u, file.GetPosition());
    EXPECT_EQ(4u, file.Seek(-6, CFile::end));
    char buf[8] = {};
    EXPECT_EQ(3u, file.Read(buf, 3));
    EXPECT_STREQ("456", buf);
    EXPECT_EQ(10u, file.SeekToEnd());
    EXPECT_EQ(0u, file.Read(buf, sizeof(buf)));  // at the end
    file.SetLength(5);
    EXPECT_EQ(5u, file.GetLength());
    EXPECT_STREQ("data.bin", file.GetFileName());
    EXPECT_STREQ("data", file.GetFileTitle());
    EXPECT_STREQ(path, file.GetFilePath());
    CFileStatus status;
    EXPECT_TRUE(file.GetStatus(status));
    EXPECT_EQ(5u, status.m_size);
    file.Close();
    EXPECT_EQ(CFile::hFileNull, file.m_hFile);

    // modeNoTruncate keeps what is there.
    CFile again(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
    ASSERT_NE(CFile::hFileNull, again.m_hFile);
    EXPECT_EQ(5u, again.GetLength());
    again.Close();

    EXPECT_TRUE(CFile::GetStatus(path, status));
    EXPECT_TRUE(CFile::Rename(path, Path("moved.bin")));
    EXPECT_FALSE(CFile::GetStatus(path, status));
    EXPECT_TRUE(CFile::Remove(Path("moved.bin")));
    EXPECT_FALSE(CFile::Remove(Path("moved.bin")));
}

TEST_F(AfxFileTest, OpenFailuresAreReportedNotThrown) {
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(Path("missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
    EXPECT_EQ((LONG)ERROR_FILE_NOT_FOUND, error.m_lOsError);
    EXPECT_NE(-1, error.m_strFileName.Find("missing.bin"));
    EXPECT_FALSE(file.Open(Path("no\\such\\dir.bin"), CFile::modeCreate | CFile::modeWrite, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);

    CFile constructed(Path("missing.bin"), CFile::modeRead);
    EXPECT_EQ(CFile::hFileNull, constructed.m_hFile);
    char buf[4];
    EXPECT_EQ(0u, constructed.Read(buf, sizeof(buf)));

    // A second writer is refused while the first denies writing.
    CFile first, second;
    ASSERT_TRUE(first.Open(Path("locked.bin"), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite));
    EXPECT_FALSE(second.Open(Path("locked.bin"), CFile::modeWrite | CFile::shareDenyNone, &error));
    EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
}

TEST_F(AfxFileTest, StdioFileTextLines) {
    const CString path = Path("box.txt");
    {
        CStdioFile file;
        // The mail boxes' flags: create, keep, text, share, read and write.
        const UINT flags = CFile::modeCreate | CFile::modeNoTruncate | CFile::typeText | CFile::shareDenyNone |
                           CFile::modeReadWrite;
        ASSERT_EQ(0x7042u, flags);
        ASSERT_TRUE(file.Open(path, flags));
        file.WriteString("first\n");
        file.WriteString("\xB9\xE8\xB8\xA6\n");
        file.WriteString("last without end");
        file.Close();
    }
    CFile raw;
    ASSERT_TRUE(raw.Open(path, CFile::modeRead));
    char bytes[64] = {};
    UINT n = raw.Read(bytes, sizeof(bytes) - 1);
    EXPECT_EQ(std::string("first\r\n\xB9\xE8\xB8\xA6\r\nlast without end"), std::string(bytes, n));
    raw.Close();

    CStdioFile file(path, CFile::modeRead | CFile::typeText);
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("first", line);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("\xB9\xE8\xB8\xA6", line);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_STREQ("last without end", line);
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(AfxFileTest, FindListsFilesAndFolders) {
    CFile a(Path("a.txt"), CFile::modeCreate | CFile::modeWrite);
    a.Close();
    CFile b(Path("b.dat"), CFile::modeCreate | CFile::modeWrite);
    b.Write("xyz", 3);
    b.Close();

    std::set<std::string> names;
    CFileFind finder;
    BOOL bMore = finder.FindFile(m_strDir + "\\*.*");
    ASSERT_TRUE(bMore);
    int nDots = 0;
    while (bMore) {
        bMore = finder.FindNextFile();
        if (finder.IsDots()) {
            ++nDots;
            EXPECT_TRUE(finder.IsDirectory());
            continue;
        }
        names.insert(finder.GetFileName().GetString());
        EXPECT_STREQ(m_strDir + "\\" + finder.GetFileName(), finder.GetFilePath());
        if (finder.GetFileName() == "b.dat") {
            EXPECT_EQ(3u, finder.GetLength());
        }
    }
    EXPECT_EQ(2, nDots);
    EXPECT_EQ((std::set<std::string>{"a.txt", "b.dat"}), names);

    EXPECT_TRUE(finder.FindFile(m_strDir + "\\*.dat"));
    EXPECT_FALSE(finder.FindNextFile());  // the only match is also the last
    EXPECT_STREQ("b.dat", finder.GetFileName());
    EXPECT_STREQ("b", finder.GetFileTitle());
    EXPECT_FALSE(finder.FindFile(m_strDir + "\\*.none"));
}

TEST(AfxMt, LocksAndEvents) {
    CCriticalSection section;
    {
        CSingleLock lock(&section, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
    }  // released by the destructor
    EXPECT_TRUE(TryEnterCriticalSection(section));
    LeaveCriticalSection(section);

    CEvent manual(FALSE, TRUE);
    CSingleLock wait(&manual);
    EXPECT_FALSE(wait.Lock(0));
    EXPECT_TRUE(manual.SetEvent());
    EXPECT_TRUE(wait.Lock(0));
    wait.Unlock();
    EXPECT_TRUE(wait.Lock(0));  // manual reset: still signalled
    wait.Unlock();
    manual.ResetEvent();
    EXPECT_FALSE(wait.Lock(0));

    CEvent automatic(TRUE);
    EXPECT_TRUE(automatic.Lock(0));
    EXPECT_FALSE(automatic.Lock(0));  // auto reset

    CSemaphore semaphore(1, 2);
    CMutex mutex;
    CSyncObject* objects[] = {&semaphore, &mutex};
    CMultiLock multi(objects, 2);
    EXPECT_EQ(WAIT_OBJECT_0, multi.Lock(0, TRUE));
    EXPECT_TRUE(multi.IsLocked(0));
    EXPECT_TRUE(multi.IsLocked(1));
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(semaphore, 0));
    multi.Unlock();
    EXPECT_FALSE(multi.IsLocked(0));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(semaphore, 0));
    semaphore.Unlock();
}
