// The start-up version check of the file installer against the test peer's
// login listener and repair site, on the manual game clock. The version
// replies' readers belong to the version-check code: here the test gives the
// online layer the outcome of the reply (its level and the repair URLs) once
// the peer has seen record 23, as those readers do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/online/MMORPGBaseApp.h"
#include "app/startup/FileInstaller.h"
#include "app/startup/RepairDownloader.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "platform/afx/AfxThread.h"
#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/startup/RepairTestSupport.h"
#include "tests/support/TestProductApp.h"

namespace {

const std::vector<std::string> kRecord23 = {"\"listener\":\"login\"", "\"type\":23", "\"dir\":\"in\""};

class CCheckSocket : public CTavrinOnlineGameBaseSocket
{
public:
    CMMORPGBaseApp* sink = nullptr;
    int NotifyEvent(int kind, int category, int sub, int code, void* data) override
    {
        if (sink != nullptr)
            sink->OnSocketEvent(kind, category, sub, code, data);
        return 0;
    }

protected:
    int OnVersionRecord(const char*, int) override { return 0; }
};

class CCheckApp : public CTestProductApp<CMMORPGBaseApp>
{
public:
    CCheckApp() : CTestProductApp<CMMORPGBaseApp>("H21StartupCheckTest") { socket.sink = this; }
    CTavrinOnlineGameBaseSocket* GetSocket() override { return &socket; }
    const char* GetLoginServerHost() override { return "127.0.0.1"; }
    int GetLoginServerPort() override { return loginPort; }

    CCheckSocket socket;
    int loginPort = 0;
};

class StartupCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_app.loginPort = PeerPort("login");
        ASSERT_NE(0, m_app.loginPort);
        m_http = PeerPort("http");
        MarkPeerTranscript();
        m_clock = 7000000;
        SetManualClock(&m_clock);
        ASSERT_EQ(TRUE, m_app.socket.Init());
        m_install = MakeTestFolder("startup_install");
        m_installer->SetApp(&m_app);
        m_installer->SetInstallFolder(m_install.c_str());
    }
    void TearDown() override
    {
        m_installer->Shutdown();
        m_app.socket.Close();
        SetManualClock(nullptr);
        RemoveTestFolder(m_install);
    }

    // Frames until done() holds; false when it never did.
    bool Frames(const std::function<bool()>& done, int frames = 3000)
    {
        for (int i = 0; i < frames; ++i) {
            m_installer->Step(0.016f);
            m_app.socket.Run(1);
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }
    bool Record23Sent()
    {
        return Frames([this] { return m_installer->GetStep() >= 3 || m_installer->GetErrorKind() != 0; }) &&
               m_installer->GetStep() == 3;
    }
    bool Ended()
    {
        return Frames([this] { return m_installer->GetStep() >= 6; });
    }
    // Frames until the peer has logged record 23.
    bool PeerGotRecord23()
    {
        return Frames([] { return !PeerTranscriptLines(kRecord23).empty(); }, 400);
    }
    // What the version reply's readers leave: the repair URLs of the client
    // kind and the reply level.
    void Reply(int level, const std::string& urls)
    {
        CVersionUpdateInfo* info = m_app.FindUpdateInfo(m_app.GetServiceCode(), 40000);
        ASSERT_TRUE(info != nullptr);
        if (!urls.empty()) {
            ASSERT_TRUE(info->AllocBuffer(1));
            ASSERT_GT(info->Append(urls.c_str(), static_cast<int>(urls.size()) + 1), 0);
        }
        m_app.RaiseVersionReplyLevel(level);
    }
    std::string Urls() const
    {
        char text[160];
        sprintf(text, " http://127.0.0.1:%d/repair.lst \r\n http://127.0.0.1:%d/files/ ", m_http, m_http);
        return text;
    }

    CPeerControl m_peer;
    CCheckApp m_app;
    std::unique_ptr<CFileInstaller> m_installer{new CFileInstaller};
    volatile DWORD m_clock = 0;
    int m_http = 0;
    std::string m_install;
};

}  // namespace

TEST_F(StartupCheckTest, Record23ThenTheListAndStartIsTaken)
{
    EXPECT_FALSE(m_installer->IsReadyToStart());
    ASSERT_TRUE(Record23Sent());
    EXPECT_FALSE(m_installer->IsReadyToStart());
    ASSERT_TRUE(PeerGotRecord23());
    std::vector<std::string> records = PeerTranscriptLines(kRecord23);
    ASSERT_EQ(1u, records.size());
    // 13 bytes: the type, 1, the service code and the client kind code.
    char hex[64];
    sprintf(hex, "\"hex\":\"17%08x%08x%08x\"", 1u, (unsigned)kTestServiceCode, 40000u);
    EXPECT_NE(std::string::npos, records[0].find(hex)) << records[0];

    Reply(2, Urls());
    ASSERT_TRUE(Ended());
    EXPECT_EQ(6, m_installer->GetStep());
    EXPECT_EQ(INSTALL_IDLE, m_installer->GetState());
    EXPECT_TRUE(m_installer->IsReadyToStart());
    EXPECT_EQ(kRepairDone, m_installer->GetLastResult());
    // The client closes the connection that carried the record.
    size_t conn = records[0].find("\"conn\":");
    ASSERT_NE(std::string::npos, conn);
    std::string sameConn = "\"listener\":\"login\"," + records[0].substr(conn, records[0].find(',', conn) - conn + 1);
    EXPECT_EQ(1u, PeerTranscriptLines({sameConn, "\"event\":\"close\"", "\"by\":\"client\""}).size());
    EXPECT_EQ(1u, PeerTranscriptLines({"\"listener\":\"http\"", "/repair.lst"}).size());
    EXPECT_NE(0u, GetRepairFileSize("data\\readme.txt"));
}

TEST_F(StartupCheckTest, FailureDetailsKeepStartRefused)
{
    enum { kNone, kCloseWhileWaiting, kSilence };
    struct {
        const char* what;
        const char* fault;
        bool refusedPort;
        int after;       // what happens once record 23 is out
        int level;       // the reply level given, 0 none
        bool urls;
        int detail;
        int lastResult;
    } rows[] = {
        {"empty URL text", "", false, kNone, 2, false, 2, 0},
        {"list 404", "repair-404:once", false, kNone, 2, true, 3, kRepairHttpStatus},
        {"refused connect", "", true, kNone, 0, false, 8, 0},
        // The peer sends one record of its reply and closes.
        {"close while waiting", "drop-after=1:once", false, kCloseWhileWaiting, 0, false, 10, 0},
        {"silence", "silent:once", false, kSilence, 0, false, 11, 0},
        {"level 3", "", false, kNone, 3, false, 12, 0},
        {"level 4", "", false, kNone, 4, false, 13, 0},
        {"level 5", "", false, kNone, 5, false, 14, 0},
        {"level 6", "", false, kNone, 6, false, 15, 0},
    };
    int loginPort = m_app.loginPort;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(m_peer.Command("reset"));
        MarkPeerTranscript();
        if (*row.fault != '\0') {
            ASSERT_TRUE(m_peer.Command(std::string("fault ") + row.fault));
        }
        m_installer->Shutdown();
        EndRepair();
        m_app.socket.Close();
        ASSERT_EQ(TRUE, m_app.socket.Init());
        m_app.ReleaseVersionList();
        m_app.m_nVersionReplyLevel = 0;
        m_app.m_nConnectionState = 0;
        m_installer.reset(new CFileInstaller);
        m_installer->SetApp(&m_app);
        m_installer->SetInstallFolder(m_install.c_str());
        // Nothing listens on port 1.
        m_app.loginPort = row.refusedPort ? 1 : loginPort;

        if (row.refusedPort) {
            ASSERT_TRUE(Frames([this] { return m_installer->GetErrorKind() != 0; }));
        } else {
            ASSERT_TRUE(Record23Sent());
            if (row.after == kCloseWhileWaiting) {
                ASSERT_TRUE(PeerGotRecord23());
            } else if (row.after == kSilence) {
                Frames([] { return false; }, 20);
                EXPECT_EQ(3, m_installer->GetStep());
                m_clock += 60000;
                Frames([] { return false; }, 2);
                EXPECT_EQ(3, m_installer->GetStep());  // not before the time-out
                m_clock += 1;
            } else {
                Reply(row.level, row.urls ? Urls() : std::string());
            }
            ASSERT_TRUE(Frames([this] { return m_installer->GetStep() == 7; }));
        }
        EXPECT_EQ(INSTALL_ERROR_CHECK, m_installer->GetErrorKind());
        EXPECT_EQ(row.detail, m_installer->GetDetail());
        if (row.lastResult != 0) {
            EXPECT_EQ(row.lastResult, m_installer->GetLastResult());
        }
        EXPECT_EQ(INSTALL_CHECKING, m_installer->GetState());
        EXPECT_FALSE(m_installer->IsReadyToStart());
        // A check failure is never cleared.
        EXPECT_EQ(0, m_installer->Reset());
        Frames([] { return false; }, 5);
        EXPECT_EQ(7, m_installer->GetStep());
    }
}

TEST(FileInstallerTest, DiskSpaceByVolumes)
{
    const ULONGLONG MB = 1000000;
    struct {
        ULONGLONG installFree, workFree;
        BOOL same;
        int expected;
    } rows[] = {
        {48 * MB + 1, 0, TRUE, 1}, {48 * MB, 0, TRUE, 2},
        {10 * MB + 1, 48 * MB + 1, FALSE, 1}, {10 * MB, 48 * MB + 1, FALSE, 3},
        {10 * MB + 1, 48 * MB, FALSE, 2}, {10 * MB, 48 * MB, FALSE, 4},
    };
    // A 10 MB file published as 4 MB of parts.
    for (const auto& row : rows)
        EXPECT_EQ(row.expected, CFileInstaller::CheckDiskSpace(10 * MB, 4 * MB, row.installFree, row.workFree, row.same));
}

TEST(FileInstallerTest, NeverFetchedFieldsCountAsPresent)
{
    CString empty = "Z:\\nonexistent_mrv_folder\\";
    for (int id : {2163, 6008, 2194, 2199, 2202})
        EXPECT_TRUE(CFileInstaller::AreFieldFilesPresent(id, empty)) << id;
    EXPECT_FALSE(CFileInstaller::AreFieldFilesPresent(2200, empty));
}

TEST(FileInstallerTest, SecondRequestWhilePendingIsRefused)
{
    CFileInstaller installer;
    EXPECT_EQ(1, installer.RequestInstall(9, 1));  // unknown kinds are ignored
    EXPECT_FALSE(installer.IsRequestPending());
    EXPECT_EQ(1, installer.RequestInstall(CFileInstaller::kRequestMusic, 7));
    EXPECT_TRUE(installer.IsRequestPending());
    EXPECT_EQ(0, installer.RequestInstall(CFileInstaller::kRequestMusic, 8));
}

namespace {

DWORD ReturnStillActiveCode(CSimpleThread*, void* ran)
{
    *static_cast<volatile LONG*>(ran) = 1;
    return STILL_ACTIVE;  // 259, what a poll of the exit code would wait on forever
}

}  // namespace

TEST(SimpleThreadTest, RunsAfterItsStartEventAndJoinEndsForAnyExitCode)
{
    volatile LONG ran = 0;
    CSimpleThread* thread = CSimpleThread::Create(ReturnStillActiveCode, const_cast<LONG*>(&ran), 64 * 1024,
                                                  CSimpleThread::kPriorityNormal, "Test");
    ASSERT_TRUE(thread != nullptr);
    Sleep(20);
    EXPECT_EQ(0, ran);  // waits for its start event
    thread->SetEvent();
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), thread->Join());
    EXPECT_EQ(1, ran);
    thread->Release();
}
