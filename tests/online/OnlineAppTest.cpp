#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MMORPGBaseMainFrame.h"
#include "app/online/MMORPGBaseApp.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"
#include "tests/support/TestProductApp.h"
#include "world/ServerAddress.h"

namespace
{
std::vector<std::string> g_boxes;

int RecordBox(HWND, const char* text, const char*, UINT)
{
    g_boxes.push_back(text ? text : "");
    return IDOK;
}

class CBoxRecorder
{
public:
    CBoxRecorder() { g_boxes.clear(); m_previous = SetMessageBoxHandler(RecordBox); }
    ~CBoxRecorder() { SetMessageBoxHandler(m_previous); }

private:
    PFN_MESSAGE_BOX m_previous;
};

class CClock
{
public:
    explicit CClock(DWORD start) : m_now(start) { SetManualClock(&m_now); }
    ~CClock() { SetManualClock(NULL); }
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

private:
    volatile DWORD m_now;
};

// A socket that records what the application asks of it and hands its events
// to the application as the game socket does, so that tests can inject them
// through the socket's own record handlers or directly, as the version-check
// code would.
class CFakeSocket : public CTavrinOnlineGameBaseSocket
{
public:
    CFakeSocket() : initResult(1), flushes(0), pings(0), sink(NULL) {}
    int Init() override { return initResult; }
    int FlushQueue() override { ++flushes; return 0; }
    void Run(int n) override { runs.push_back(n); CTavrinOnlineGameBaseSocket::SetBundling(FALSE); }
    int SendPing() override { ++pings; return 0; }
    int NotifyEvent(int kind, int category, int sub, int code, void* data) override
    {
        if (sink != NULL)
            sink->OnSocketEvent(kind, category, sub, code, data);
        return 0;
    }
    void Inject(int kind, int category, void* data) { NotifyEvent(kind, category, 0, 0, data); }
    int Record(int handler, std::initializer_list<unsigned char> bytes)
    {
        const std::vector<char> data(bytes.begin(), bytes.end());
        const int n = static_cast<int>(data.size());
        return handler == kEventNotice ? OnNoticeRecord(data.data(), n) : OnSystemRecord(data.data(), n);
    }

    int initResult;
    int flushes;
    int pings;
    CMMORPGBaseApp* sink;
    std::vector<int> runs;
};

const char* const kProduct = "H10OnlineTest";
const char* const kLocalizeFile = "h10_online_localize.txt";

class CTestOnlineApp : public CTestProductApp<CMMORPGBaseApp>
{
public:
    CTestOnlineApp()
        : CTestProductApp<CMMORPGBaseApp>("H10OnlineTest"), localizeFile(kLocalizeFile), resourceDll(NULL), frameClass("H10 Online Test Frame"),
          networkResult(0), failChatBlock(FALSE), disconnects(0), lastWhy(-1), lastReason(-1)
    {
        socket.sink = this;
    }

    CTavrinOnlineGameBaseSocket* GetSocket() override { return &socket; }
    const char* GetLocalizeFileName() override { return localizeFile; }
    const char* GetResourceDllName() override { return resourceDll; }
    const char* GetFrameClassName() override { return frameClass.c_str(); }
    const char* GetMutexName() override { return "H10 Online Test Mutex"; }
    void OnDisconnected(int why, int reason) override { ++disconnects; lastWhy = why; lastReason = reason; }

    const char* localizeFile;
    const char* resourceDll;
    std::string frameClass;
    int networkResult;
    BOOL failChatBlock;
    CFakeSocket socket;
    int disconnects;
    int lastWhy;
    int lastReason;

protected:
    int StartNetworkLibrary() override { return networkResult; }
    char* AllocChatLogBlock() override { return failChatBlock ? NULL : CMMORPGBaseApp::AllocChatLogBlock(); }
};

void WriteLocalizeFile()
{
    CString path;
    MakeModulePath(kLocalizeFile, path);
    FILE* f = fopen(path, "wb");
    ASSERT_TRUE(f != NULL);
    fprintf(f, "949\n%s\n", kProduct);
    fclose(f);
}

std::string SpecialKeyPath() { return std::string("Software\\Tavrin\\") + kProduct + "\\Special"; }

void DeleteSpecialKey() { ::RegDeleteTreeA(HKEY_CURRENT_USER, SpecialKeyPath().c_str()); }

void SetSpecialValue(const char* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = NULL;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, SpecialKeyPath().c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL));
    ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
}

class OnlineStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteLocalizeFile();
        DeleteSpecialKey();
    }
    void TearDown() override { DeleteSpecialKey(); }
};
}  // namespace

// ---------------------------------------------------------------------------
// Start-up.

TEST_F(OnlineStartTest, StartReadsTheRecordAndStartsTheServices)
{
    CBoxRecorder boxes;
    CTestOnlineApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    EXPECT_TRUE(app.InitInstance());
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(949, app.GetCodePage());
    EXPECT_STREQ(kProduct, app.GetProfileName());
    EXPECT_TRUE(app.IsMultiInstance());  // no "Special" key
    ASSERT_TRUE(app.GetChatLog() != NULL);
    app.ExitServices();
    EXPECT_EQ(NULL, app.GetChatLog());
    AfxWinTerm();
}

TEST_F(OnlineStartTest, UnsupportedCodePageFallsBackToTheDefault)
{
    CString path;
    MakeModulePath(kLocalizeFile, path);
    FILE* f = fopen(path, "wb");
    ASSERT_TRUE(f != NULL);
    fprintf(f, "1252\n%s\n", kProduct);
    fclose(f);
    CTestOnlineApp app;
    EXPECT_TRUE(app.LoadLocalizeFromFile(kLocalizeFile, 0));
    EXPECT_EQ((int)::GetACP(), app.GetCodePage());
}

TEST_F(OnlineStartTest, MultiInstanceZeroBringsTheRunningCopyForwardWithoutAMessage)
{
    const DWORD zero = 0;
    SetSpecialValue("MultiInstance", REG_DWORD, &zero, sizeof(zero));

    // The running copy: its mutex and a minimised main window.
    HANDLE running = ::CreateMutexA(NULL, FALSE, "H10 Online Test Mutex");
    ASSERT_TRUE(running != NULL);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandle(NULL);
    wc.lpszClassName = "H10 Running Copy";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA("H10 Running Copy", "running", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, NULL, NULL, wc.hInstance, NULL);
    ASSERT_TRUE(window != NULL);
    ::ShowWindow(window, SW_SHOWMINIMIZED);
    ASSERT_TRUE(::IsIconic(window));

    CBoxRecorder boxes;
    {
        CTestOnlineApp app;
        app.frameClass = "H10 Running Copy";
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_FALSE(app.IsMultiInstance());
        EXPECT_TRUE(g_boxes.empty());
        EXPECT_EQ(NULL, app.GetChatLog());
        AfxWinTerm();
    }
    EXPECT_FALSE(::IsIconic(window));
    ::DestroyWindow(window);
    ::CloseHandle(running);
}

TEST_F(OnlineStartTest, MultiInstanceAbsentOrOfAnotherTypeLetsSeveralCopiesRun)
{
    HANDLE running = ::CreateMutexA(NULL, FALSE, "H10 Online Test Mutex");
    ASSERT_TRUE(running != NULL);
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        if (variant == 1)
            SetSpecialValue("MultiInstance", REG_SZ, "0", 2);
        CBoxRecorder boxes;
        CTestOnlineApp app;
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        EXPECT_TRUE(app.InitInstance());
        EXPECT_TRUE(app.IsMultiInstance());
        EXPECT_TRUE(g_boxes.empty());
        app.ExitServices();
        AfxWinTerm();
    }
    ::CloseHandle(running);
}

// ---------------------------------------------------------------------------
// Network service.

TEST(OnlineNetworkTest, MissedPeriodsRunOnceWithTheirCountAndTheRemainderCarriesOver)
{
    CClock clock(10000);
    CTestOnlineApp app;
    app.UpdateNetwork();
    EXPECT_TRUE(app.socket.runs.empty());  // before the clocks start

    app.StartClocks();
    EXPECT_EQ(200u, app.m_dwNetworkInterval);
    EXPECT_EQ(50u, app.GetFrameInterval());
    clock.Advance(650);
    app.UpdateNetwork();
    ASSERT_EQ(std::vector<int>({3}), app.socket.runs);
    EXPECT_EQ(1, app.socket.flushes);
    // The 50 ms over the three periods carry over: the next run is 150 ms on.
    EXPECT_EQ(clock.Now() - 50, app.m_dwNetworkTime);
    clock.Advance(149);
    app.UpdateNetwork();
    EXPECT_EQ(1u, app.socket.runs.size());
    clock.Advance(1);
    app.UpdateNetwork();
    EXPECT_EQ(std::vector<int>({3, 1}), app.socket.runs);

    // A socket asking for every pass runs at once with 1.
    app.socket.SetBundling(TRUE);
    clock.Advance(10);
    app.UpdateNetwork();
    EXPECT_EQ(std::vector<int>({3, 1, 1}), app.socket.runs);
    EXPECT_EQ(clock.Now(), app.m_dwNetworkTime);
}

TEST(OnlineNetworkTest, PeriodsAcrossTheClockWrapFollowTickDiff)
{
    CClock clock(0xFFFFFF00u);
    CTestOnlineApp app;
    app.StartClocks();
    clock.Advance(0x100 + 199);  // 0xFF + 1 wrap + 199
    app.UpdateNetwork();
    ASSERT_EQ(std::vector<int>({2}), app.socket.runs);
    clock.Advance(200);
    app.UpdateNetwork();
    EXPECT_EQ(std::vector<int>({2, 1}), app.socket.runs);
}

TEST(OnlineNetworkTest, KeepAliveGoesOutEveryPingIntervalOnlyWhileOnline)
{
    CClock clock(5000);
    CTestOnlineApp app;
    app.socket.Connect("127.0.0.1", 1, CTavrinOnlineGameBaseSocket::kModeGame);  // the mode decides the ping form
    ASSERT_EQ(CTavrinOnlineGameBaseSocket::kModeGame, app.socket.GetMode());
    app.SetLoginResult(FALSE, 0);  // logged in: keep-alive timer starts
    clock.Advance(60000);
    app.UpdateNetwork();
    EXPECT_EQ(0, app.socket.pings) << "nothing before the clocks start";
    EXPECT_TRUE(app.socket.runs.empty());
    app.StartClocks();
    app.ResetPingTimer();
    clock.Advance(29999);
    app.UpdateNetwork();
    EXPECT_EQ(0, app.socket.pings);
    clock.Advance(1);
    app.UpdateNetwork();
    EXPECT_EQ(1, app.socket.pings);
    clock.Advance(30000);
    app.UpdateNetwork();
    EXPECT_EQ(2, app.socket.pings);

    app.ResetLoginState();  // offline: no keep-alive
    app.ResetPingTimer();
    clock.Advance(60000);
    app.UpdateNetwork();
    EXPECT_EQ(2, app.socket.pings);
}

// ---------------------------------------------------------------------------
// Socket events and state.

TEST(OnlineStateTest, SocketEventsSetTheConnectionState)
{
    CTestOnlineApp app;
    app.BeginConnect();
    EXPECT_EQ(1, app.m_nConnectionState);
    app.socket.OnConnectResult(10061);
    EXPECT_EQ(2, app.m_nConnectionState);
    app.socket.OnConnectResult(0);
    EXPECT_EQ(3, app.m_nConnectionState);

    // Server notices: the flag byte decides between 4 and 5.
    struct Row
    {
        unsigned char flag;
        int state;
    };
    const Row rows[] = {{0, 5}, {1, 4}, {0xFF, 4}, {0, 5}, {2, 4}};
    for (const Row& row : rows) {
        EXPECT_EQ(0, app.socket.Record(CTavrinOnlineGameBaseSocket::kEventNotice, {0x11, row.flag}));
        EXPECT_EQ(row.state, app.m_nConnectionState) << int(row.flag);
    }
    // A notice without its flag byte is refused and changes nothing.
    EXPECT_GT(0, app.socket.Record(CTavrinOnlineGameBaseSocket::kEventNotice, {0x11}));
    EXPECT_EQ(4, app.m_nConnectionState);
}

TEST(OnlineStateTest, ClosesAreReportedOnlyOutsideTheWaitingPhases)
{
    CTestOnlineApp app;
    app.socket.OnDisconnected(0x10000);  // no reason in the low half
    EXPECT_FALSE(app.m_bCloseFlag);
    EXPECT_EQ(0, app.disconnects);
    app.socket.OnDisconnected(1);
    EXPECT_TRUE(app.m_bCloseFlag);
    EXPECT_EQ(1, app.disconnects);
    EXPECT_EQ(2, app.lastWhy);
    EXPECT_EQ(1, app.lastReason);

    app.BeginConnect();
    EXPECT_FALSE(app.m_bCloseFlag);
    app.BeginVersionCheck();
    app.socket.OnDisconnected(1);  // expected while the version reply is awaited
    EXPECT_TRUE(app.m_bCloseFlag);
    EXPECT_EQ(1, app.disconnects);
}

TEST(OnlineStateTest, WorldRecordsFillByWorldNumber)
{
    CTestOnlineApp app;
    WORD count = 3;
    app.socket.Inject(6, 31, &count);
    CWorldInfo a, b, c, d;
    a.SetInUse(TRUE); a.SetField(1, 7); a.SetField(2, 100);
    b.SetInUse(TRUE); b.SetField(1, 9);
    c.SetInUse(TRUE); c.SetField(1, 11);
    d.SetInUse(TRUE); d.SetField(1, 13);
    app.socket.Inject(6, 30, &a);
    app.socket.Inject(6, 30, &b);
    app.socket.Inject(6, 30, &c);
    a.SetField(2, 200);
    app.socket.Inject(6, 30, &a);  // same world: overwritten in place
    b.SetField(2, 300);
    app.socket.Inject(6, 30, &b);
    app.socket.Inject(6, 30, &d);  // no room left: dropped
    ASSERT_EQ(3, app.GetWorldList().GetSize());
    EXPECT_EQ(7u, app.GetWorldList()[0].GetWorldNumber());
    EXPECT_EQ(200u, app.GetWorldList()[0].GetField(2));
    EXPECT_EQ(9u, app.GetWorldList()[1].GetWorldNumber());
    EXPECT_EQ(300u, app.GetWorldList()[1].GetField(2));
    EXPECT_EQ(11u, app.GetWorldList()[2].GetWorldNumber());

    // A new count frees every entry; a count of 0 leaves no list.
    count = 1;
    app.socket.Inject(6, 31, &count);
    ASSERT_EQ(1, app.GetWorldList().GetSize());
    EXPECT_FALSE(app.GetWorldList()[0].IsInUse());
    app.socket.Inject(6, 30, &d);
    EXPECT_EQ(13u, app.GetWorldList()[0].GetWorldNumber());
    EXPECT_FALSE(app.SetWorldCount(0));
    EXPECT_EQ(0, app.GetWorldList().GetSize());
    EXPECT_TRUE(app.StoreWorldInfo(a) == NULL);

    // The end of the list comes off the wire as system record 32.
    app.BeginWorldListWait();
    EXPECT_EQ(0, app.socket.Record(CTavrinOnlineGameBaseSocket::kEventSystemRecord, {32}));
    EXPECT_EQ(9, app.m_nWorldListState);
}

TEST(OnlineStateTest, LocalDataNoticeRecordSetsTheValueAndTheFlag)
{
    struct Row
    {
        unsigned char v;
        int value;
        BOOL noLocalData;
    };
    const Row rows[] = {{0x00, 1, FALSE}, {0x01, 1, TRUE}, {0x7F, 1, TRUE}, {0x80, 2, FALSE}, {0xFF, 2, FALSE}};
    for (const Row& row : rows) {
        CTestOnlineApp app;
        app.BeginLocalDataNotice();
        EXPECT_EQ(0, app.socket.Record(CTavrinOnlineGameBaseSocket::kEventSystemRecord, {38, row.v}));
        EXPECT_EQ(2, app.m_nLocalDataNoticeState) << int(row.v);
        EXPECT_EQ(row.value, app.m_nLocalDataNoticeValue) << int(row.v);
        EXPECT_EQ(row.noLocalData, app.m_bNoLocalData) << int(row.v);
    }
    // Cut short: refused, still waiting.
    CTestOnlineApp app;
    app.BeginLocalDataNotice();
    EXPECT_GT(0, app.socket.Record(CTavrinOnlineGameBaseSocket::kEventSystemRecord, {38}));
    EXPECT_EQ(1, app.m_nLocalDataNoticeState);
}

TEST(OnlineStateTest, VersionReplyLevelNeverDecreases)
{
    CTestOnlineApp app;
    const BYTE check[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(app.PrepareUpdateInfoList(check, 2, sizeof(check)));
    ASSERT_TRUE(app.AllocNoticeText());
    app.BeginVersionCheck();
    const BYTE chunk[4] = {'a', 'b', 'c', 'd'};
    CMMORPGBaseApp::CVersionRecord r = {1510001, 1, 1, 1, chunk, 4, "web.example/x", "auth.example:5555", 1};
    app.socket.Inject(6, 34, &r);  // kind 1 complete; kind 2 pending
    EXPECT_EQ(1, app.m_nVersionReplyLevel);
    r.kindCode = 2;
    r.result = -1;
    app.socket.Inject(6, 34, &r);
    EXPECT_EQ(6, app.m_nVersionReplyLevel);
    app.RaiseVersionReplyLevel(2);
    EXPECT_EQ(6, app.m_nVersionReplyLevel);
    ASSERT_TRUE(app.FindReadyUpdateInfo() != NULL);
    EXPECT_EQ(4, app.FindReadyUpdateInfo()->m_nFilled);

    r.kindCode = 99;  // not in the list
    app.socket.Inject(6, 34, &r);
    EXPECT_EQ(7, app.m_nVersionReplyLevel);

    r.kindCode = 1;
    r.index = 0;
    r.result = 0;
    app.socket.Inject(6, 34, &r);
    EXPECT_STREQ("web.example/x", app.GetServiceAddress());
    EXPECT_STREQ("auth.example", GetServerAddress().GetHost());
    EXPECT_EQ(5555, atoi(GetServerAddress().GetPort()));

    // A failure outcome at index 0 carries no addresses.
    r.result = -99;
    r.firstText = "other.example";
    app.socket.Inject(6, 34, &r);
    EXPECT_STREQ("web.example/x", app.GetServiceAddress());
}

TEST(OnlineStateTest, VersionDataThatFindsNoBlockIsAFailureNotAnAcceptedVersion)
{
    CTestOnlineApp app;
    const BYTE check[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(app.PrepareUpdateInfoList(check, 2, sizeof(check)));
    app.BeginVersionCheck();
    const BYTE chunk[4] = {'a', 'b', 'c', 'd'};
    // Kind 1 announces a count too large for a block: its first chunk finds none.
    CMMORPGBaseApp::CVersionRecord r = {1510001, 1, 0x10000, 1, chunk, 4, "", "", 1};
    app.socket.Inject(6, 34, &r);
    EXPECT_EQ(1, app.m_nVersionReplyLevel);  // kind 2 still pending
    r.index = r.count;  // its last chunk
    app.socket.Inject(6, 34, &r);
    // Kind 2 completes without data.
    CMMORPGBaseApp::CVersionRecord done = {1510001, 2, 1, 1, NULL, 0, "", "", 0};
    app.socket.Inject(6, 34, &done);
    EXPECT_EQ(7, app.m_nVersionReplyLevel);
    EXPECT_TRUE(app.FindReadyUpdateInfo() == NULL);
}

// A part of the update data that finds no room in its block, or comes without
// its bytes, fails the check; the good last part after it does not turn that
// into an accepted version with the data cut short.
TEST(OnlineStateTest, VersionDataPartsThatDoNotFitFailTheEntry)
{
    const std::vector<BYTE> data(8192, 'd');
    struct Row
    {
        int type;
        int count;
        int index;  // of the refused part; the last part follows it
        const BYTE* chunk;
        int length;
    };
    const Row rows[] = {
        {34, 2, 1, data.data(), 4097},  // parts from 1: block of 2 x 2,048 bytes
        {34, 2, 1, NULL, 4},
        {36, 2, 0, data.data(), 6145},  // parts from 0: block of 3 x 2,048 bytes
        {36, 2, 0, NULL, 4},
    };
    const BYTE check[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "record " << row.type << ", " << row.length << " bytes");
        CTestOnlineApp app;
        ASSERT_TRUE(app.PrepareUpdateInfoList(check, 1, sizeof(check)));
        app.BeginVersionCheck();
        CMMORPGBaseApp::CVersionRecord r = {1510001, 1, row.count, row.index, row.chunk, row.length, "", "", 1};
        app.socket.Inject(6, row.type, &r);
        EXPECT_EQ(7, app.m_nVersionReplyLevel);
        r.index = row.type == 34 ? row.count : row.count - 1;
        r.chunk = data.data();
        r.chunkLength = 4;
        app.socket.Inject(6, row.type, &r);
        EXPECT_EQ(7, app.m_nVersionReplyLevel);
        EXPECT_TRUE(app.FindReadyUpdateInfo() == NULL);
        if (row.type == 34)
            EXPECT_EQ(6, app.FindUpdateInfo(1510001, 1)->m_nState);
    }

    // The list reads no entry past the bytes its caller holds.
    CTestOnlineApp app;
    const BYTE two[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(app.PrepareUpdateInfoList(two, 3, sizeof(two)));
    EXPECT_EQ(0, app.GetUpdateInfoList()->GetCount());
    EXPECT_FALSE(app.PrepareUpdateInfoList(two, 2, sizeof(two) - 1));
    EXPECT_TRUE(app.PrepareUpdateInfoList(two, 2, sizeof(two)));
    EXPECT_EQ(2, app.GetUpdateInfoList()->GetCount());
}

TEST(OnlineStateTest, NoticeMarkersSplitLinesAndAppendsStayInsideTheBlock)
{
    CTestOnlineApp app;
    CStringArray lines;
    EXPECT_FALSE(app.SplitNoticeText(lines));
    ASSERT_TRUE(app.AllocNoticeText());
    const char text[] = "a^p^p\nb^p";
    app.AppendNoticeText(text, (int)strlen(text));
    ASSERT_TRUE(app.SplitNoticeText(lines));
    ASSERT_EQ(2, lines.GetSize());
    EXPECT_STREQ("a", lines[0]);
    EXPECT_STREQ("b", lines[1]);
    // A second split sees the same text: the lines are copies.
    CStringArray again;
    ASSERT_TRUE(app.SplitNoticeText(again));
    EXPECT_EQ(2, again.GetSize());

    // "\xE3^p" is one three-byte character, not a marker.
    ASSERT_TRUE(app.AllocNoticeText());
    app.AppendNoticeText("x\xE3^p^py\r\nz", 10);
    ASSERT_TRUE(app.SplitNoticeText(lines));
    ASSERT_EQ(2, lines.GetSize());
    EXPECT_STREQ("x\xE3^p", lines[0]);
    EXPECT_STREQ("y\r\nz", lines[1]);

    // Appends past the capacity are cut at it.
    ASSERT_TRUE(app.AllocNoticeText());
    std::string big(5000, 'q');
    app.AppendNoticeText(big.data(), (int)big.size());
    app.AppendNoticeText(big.data(), (int)big.size());
    EXPECT_EQ(CMMORPGBaseApp::kNoticeTextBytes, app.GetNoticeLength());
    EXPECT_EQ((size_t)CMMORPGBaseApp::kNoticeTextBytes, strlen(app.GetNoticeText()));
}

TEST(OnlineStateTest, LoginServerSettingParsesHostAndPort)
{
    struct Row
    {
        const char* setting;
        const char* host;
        int port;
    };
    const Row rows[] = {
        {"host:1234:x", "host", 1234},
        {"host:", "host", 7000},
        {":x", ":x", 7000},
        {"  other  ", "other", 7000},
        {" h2 : 99 ", "h2", 99},
    };
    CTestOnlineApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.SetRegistryKey("Tavrin");
    for (const Row& row : rows) {
        app.WriteProfileString("Login", "Server", row.setting);
        CString host;
        int port = 0;
        app.GetLoginServerAddress(host, port);
        EXPECT_STREQ(row.host, host) << row.setting;
        EXPECT_EQ(row.port, port) << row.setting;
    }
    app.WriteProfileString("Login", NULL, NULL);
    AfxWinTerm();
}

TEST(OnlineStateTest, ChatLogKeepsTheNewestLineFirstAndRefusesOversizedLines)
{
    CTestOnlineApp app;
    EXPECT_FALSE(app.AppendChatLog(1, L"n", L"t"));  // no block yet
    WriteLocalizeFile();
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    ASSERT_EQ(0, app.InitServices());
    ASSERT_TRUE(app.AppendChatLog(1, L"Ann", L"hi"));
    ASSERT_TRUE(app.AppendChatLog(2, L"Bob", L"yo"));
    std::string log(app.GetChatLog());
    EXPECT_EQ(0u, log.find("Bob(2)>yo("));
    EXPECT_NE(std::string::npos, log.find("Ann(1)>hi("));
    std::wstring huge(70000, L'z');
    EXPECT_FALSE(app.AppendChatLog(3, L"C", huge.c_str()));
    EXPECT_EQ(log, std::string(app.GetChatLog()));
    ASSERT_TRUE(app.SnapshotChatLog());
    EXPECT_EQ(log, std::string(app.GetChatLogSnapshot()));
    app.ExitServices();
    AfxWinTerm();
}

TEST(OnlineStateTest, StaffCheckAsksForTheAccountCodeOfTheLoginNumber)
{
    CTestOnlineApp app;
    app.SetAccountNumbers(123456, 0x5);
    EXPECT_FALSE(app.IsStaffAccount());  // no number has a code yet
    EXPECT_EQ(123456, GetLastAccountNumberAsked());
    CArray<CSwpIpInfo, const CSwpIpInfo&> list;
    int mode = 0;
    EXPECT_FALSE(app.LoadServerListFile(list, &mode));  // players get no extra servers
    EXPECT_EQ(5u, app.GetAccountFlags());
}

TEST_F(OnlineStartTest, SwitchesAreReadWithoutCreatingKeys)
{
    const std::string appKey = std::string("Software\\Tavrin\\") + kProduct;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, appKey.c_str());
    CTestOnlineApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    ASSERT_TRUE(app.LoadLocalizeFromFile(kLocalizeFile, 0));
    app.InitProfile();
    EXPECT_FALSE(app.IsLockedWorldEnabled());
    EXPECT_FALSE(app.IsWorldRealUsersEnabled());
    EXPECT_TRUE(app.UseHttps());
    app.LoadRegistrySettings();
    EXPECT_TRUE(app.IsMultiInstance());
    HKEY key = NULL;
    EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, appKey.c_str(), 0, KEY_READ, &key));

    const DWORD one = 1;
    SetSpecialValue("EnableLockedWorld", REG_DWORD, &one, sizeof(one));
    SetSpecialValue("HTTP", REG_DWORD, &one, sizeof(one));
    SetSpecialValue("WorldRealUsers", REG_SZ, "1", 2);  // wrong type: off
    EXPECT_TRUE(app.IsLockedWorldEnabled());
    EXPECT_FALSE(app.UseHttps());
    EXPECT_FALSE(app.IsWorldRealUsersEnabled());
    ::RegDeleteTreeA(HKEY_CURRENT_USER, appKey.c_str());
    AfxWinTerm();
}

TEST(OnlineStateTest, CredentialSlotsGiveBackWhatTheyWereGivenAndEmptyTextClears)
{
    CTestOnlineApp app;
    CString out("stale");
    app.GetAccountName(out);
    EXPECT_TRUE(out.IsEmpty());
    app.SetAccountCredentials("captain", "secret-pw");
    app.SetAccessToken("tok");
    app.GetAccountName(out);
    EXPECT_STREQ("captain", out);
    app.GetAccountPassword(out);
    EXPECT_STREQ("secret-pw", out);
    app.GetAccessToken(out);
    EXPECT_STREQ("tok", out);
    // Sealed text is what is kept, never the plain one.
    CString sealed;
    app.SealText(sealed, "secret-pw");
    EXPECT_FALSE(sealed.IsEmpty());
    EXPECT_EQ(-1, sealed.Find("secret-pw"));
    CString opened;
    app.OpenSealedText(opened, sealed);
    EXPECT_STREQ("secret-pw", opened);
    app.SetAccountName("");
    app.GetAccountName(out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(OnlineStateTest, SystemReportMessagesCollectLinesAndReportTheEnd)
{
    class CReportApp : public CTestOnlineApp
    {
    public:
        void OnSystemReportDone() override { ++done; }
        void OnSystemReportFailed() override { ++failed; }
        int done = 0;
        int failed = 0;
    } app;
    const wchar_t line[] = L"OS: test";
    wchar_t* text = static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, sizeof(line)));
    memcpy(text, line, sizeof(line));
    EXPECT_EQ(0, app.OnSystemReportMessage(0, reinterpret_cast<LPARAM>(text)));
    EXPECT_EQ(0, app.OnSystemReportMessage(1, 0));
    EXPECT_EQ(0, app.OnSystemReportMessage(2, 0));
    EXPECT_EQ(0, app.OnSystemReportMessage(9, 0));
    ASSERT_EQ(1, app.GetReportLines().GetSize());
    EXPECT_STREQ("OS: test", app.GetReportLines()[0]);
    EXPECT_EQ(1, app.done);
    EXPECT_EQ(1, app.failed);

    // The collector gathers a report for a window; its lines and its end
    // arrive as that window's messages.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandle(NULL);
    wc.lpszClassName = "Online Report Window";
    ::RegisterClassA(&wc);
    HWND window = ::CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
    ASSERT_TRUE(window != NULL);
    app.StartSystemReport(window, 0x8401);
    EXPECT_EQ(0, app.GetReportLines().GetSize()) << "a new report starts empty";
    app.GetReportCollector().Wait();
    MSG msg;
    while (::PeekMessage(&msg, window, 0x8401, 0x8401, PM_REMOVE))
        app.OnSystemReportMessage(msg.wParam, msg.lParam);
    EXPECT_EQ(2, app.done);
    EXPECT_EQ(1, app.failed);
    ASSERT_GE(app.GetReportLines().GetSize(), 1);
    EXPECT_EQ(0, app.GetReportLines()[0].Find("OS: "));
    ASSERT_EQ(3, app.GetReportLines().GetSize());
    EXPECT_EQ(0, app.GetReportLines()[2].Find("Memory: "));
    EXPECT_LT(0, atoi(app.GetReportLines()[2].Mid(8))) << app.GetReportLines()[2];
    // No window to report to: nothing starts.
    app.GetReportCollector().Set(NULL, 0x8401);
    EXPECT_FALSE(app.GetReportCollector().Start());
    ::DestroyWindow(window);
    ::UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

namespace
{
class CEraseFrame : public CMMORPGBaseMainFrame
{
public:
    BOOL InitEngine(int* error) override
    {
        *error = 0;
        return TRUE;
    }
};

COLORREF EraseAndSample(HWND window)
{
    HDC screen = ::GetDC(window);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all = {0, 0, 64, 64};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    COLORREF pixel = ::GetPixel(dc, 5, 5);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(window, screen);
    return pixel;
}
}  // namespace

TEST_F(OnlineStartTest, FrameIsBlackUntilTheGameStartsAndIgnoresTheReservedMessages)
{
    CBoxRecorder boxes;
    CClock clock(100);
    CTestOnlineApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    ASSERT_TRUE(app.InitInstance());  // registers the frame's window class
    CEraseFrame* frame = new CEraseFrame;
    ASSERT_TRUE(frame->Create(NULL, "online frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240)));
    char className[64] = {};
    ::GetClassNameA(frame->m_hWnd, className, sizeof(className));
    EXPECT_STREQ(app.GetFrameClassName(), className);

    EXPECT_EQ(RGB(0, 0, 0), EraseAndSample(frame->m_hWnd));
    EXPECT_EQ(0, ::SendMessage(frame->m_hWnd, 0x8202, 1, 2));
    EXPECT_EQ(0, ::SendMessage(frame->m_hWnd, 0x8301, 1, 2));
    EXPECT_EQ(0, ::SendMessage(frame->m_hWnd, 0x8101, 0, 0));
    EXPECT_TRUE(frame->IsStarted());
    // Started: erasing is the framework's; the class has no brush, so nothing is painted.
    EXPECT_EQ(RGB(255, 255, 255), EraseAndSample(frame->m_hWnd));
    EXPECT_TRUE(g_boxes.empty());

    frame->DestroyWindow();
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
    app.ExitServices();
    AfxWinTerm();
}
