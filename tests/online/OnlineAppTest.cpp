#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LoginResultText.h"
#include "app/MMORPGBaseMainFrame.h"
#include "app/TermsAgreement.h"
#include "app/online/MMORPGBaseApp.h"
#include "data/DataFormatConstants.h"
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
    void Inject(int kind, int category, void* data, int code = 0) { NotifyEvent(kind, category, 0, code, data); }
    // A version record as the readers raise it: the result is the event's code.
    void InjectVersion(int type, const CMMORPGBaseApp::CVersionRecord& r)
    {
        CVersionNotifyObj obj;
        obj.keyA = r.serviceCode;
        obj.keyB = r.kindCode;
        obj.partCount = r.count;
        obj.partIndex = r.index;
        if (r.chunk != NULL)
            for (int i = 0; i < r.chunkLength; ++i)
                obj.data.Add(r.chunk[i]);
        obj.text1 = r.firstText;
        obj.text2 = r.secondText;
        Inject(kEventSystemRecord, type, &obj, r.result);
    }
    int Feed(const std::string& record) { return OnSystemRecord(record.data(), static_cast<int>(record.size())); }
    int Record(int handler, std::initializer_list<unsigned char> bytes)
    {
        const std::vector<char> data(bytes.begin(), bytes.end());
        const int n = static_cast<int>(data.size());
        return handler == kEventNotice ? OnNoticeRecord(data.data(), n) : OnSystemRecord(data.data(), n);
    }

    int OnVersionRecord(const char* data, int length) override { return VersionMessages::ReadVersionRecord(*this, data, length); }

    int initResult;
    int flushes;
    int pings;
    CMMORPGBaseApp* sink;
    std::vector<int> runs;
};

// A version check of the product ids, each with version 0.
CArray<CCheckVerInfo, CCheckVerInfo&> Checks(std::initializer_list<uint32_t> ids)
{
    CArray<CCheckVerInfo, CCheckVerInfo&> out;
    for (uint32_t id : ids) {
        CCheckVerInfo e = {id, 0};
        out.Add(e);
    }
    return out;
}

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
    CWorldNotifyObj count;
    count.value = 3;
    app.socket.Inject(6, 31, &count);
    CWorldNotifyObj a, b, c, d;
    a.world.valid = 1; a.world.worldId = 7; a.world.value2 = 100;
    b.world.valid = 1; b.world.worldId = 9;
    c.world.valid = 1; c.world.worldId = 11;
    d.world.valid = 1; d.world.worldId = 13;
    app.socket.Inject(6, 30, &a);
    app.socket.Inject(6, 30, &b);
    app.socket.Inject(6, 30, &c);
    a.world.value2 = 200;
    app.socket.Inject(6, 30, &a);  // same world: overwritten in place
    b.world.value2 = 300;
    app.socket.Inject(6, 30, &b);
    app.socket.Inject(6, 30, &d);  // no room left: dropped
    ASSERT_EQ(3, app.GetWorldList().GetSize());
    EXPECT_EQ(7, app.GetWorldList()[0].worldId);
    EXPECT_EQ(200, app.GetWorldList()[0].value2);
    EXPECT_EQ(9, app.GetWorldList()[1].worldId);
    EXPECT_EQ(300, app.GetWorldList()[1].value2);
    EXPECT_EQ(11, app.GetWorldList()[2].worldId);

    // A new count frees every entry; a count of 0 leaves no list.
    count.value = 1;
    app.socket.Inject(6, 31, &count);
    ASSERT_EQ(1, app.GetWorldList().GetSize());
    EXPECT_FALSE(app.GetWorldList()[0].IsValid());
    app.socket.Inject(6, 30, &d);
    EXPECT_EQ(13, app.GetWorldList()[0].worldId);
    EXPECT_FALSE(app.SetWorldCount(0));
    EXPECT_EQ(0, app.GetWorldList().GetSize());
    EXPECT_TRUE(app.StoreWorldInfo(a.world) == NULL);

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
    ASSERT_TRUE(app.SetCheckVersionList(Checks({1, 2})));
    ASSERT_TRUE(app.AllocNoticeText());
    app.BeginVersionCheck();
    const BYTE chunk[4] = {'a', 'b', 'c', 'd'};
    CMMORPGBaseApp::CVersionRecord r = {1510001, 1, 1, 1, chunk, 4, "web.example/x", "auth.example:5555", 1};
    app.socket.InjectVersion(34, r);  // kind 1 complete; kind 2 pending
    EXPECT_EQ(1, app.m_nVersionReplyLevel);
    r.kindCode = 2;
    r.result = -1;
    app.socket.InjectVersion(34, r);
    EXPECT_EQ(6, app.m_nVersionReplyLevel);
    app.RaiseVersionReplyLevel(2);
    EXPECT_EQ(6, app.m_nVersionReplyLevel);
    ASSERT_TRUE(app.FindUpdateRequiredEntry() != NULL);
    EXPECT_EQ(4u, app.FindUpdateRequiredEntry()->GetFill());

    r.kindCode = 99;  // not in the list
    app.socket.InjectVersion(34, r);
    EXPECT_EQ(7, app.m_nVersionReplyLevel);

    r.kindCode = 1;
    r.index = 0;
    r.result = 0;
    app.socket.InjectVersion(34, r);
    EXPECT_STREQ("web.example/x", app.GetServiceAddress());
    EXPECT_STREQ("auth.example", GetServerAddress().GetHost());
    EXPECT_EQ(5555, atoi(GetServerAddress().GetPort()));

    // A failure outcome at index 0 carries no addresses.
    r.result = -99;
    r.firstText = "other.example";
    app.socket.InjectVersion(34, r);
    EXPECT_STREQ("web.example/x", app.GetServiceAddress());
}

TEST(OnlineStateTest, VersionDataThatFindsNoBlockIsAFailureNotAnAcceptedVersion)
{
    CTestOnlineApp app;
    ASSERT_TRUE(app.SetCheckVersionList(Checks({1, 2})));
    app.BeginVersionCheck();
    const BYTE chunk[4] = {'a', 'b', 'c', 'd'};
    // Kind 1 announces a count too large for a block: its first chunk finds none.
    CMMORPGBaseApp::CVersionRecord r = {1510001, 1, 0x10000, 1, chunk, 4, "", "", 1};
    app.socket.InjectVersion(34, r);
    EXPECT_EQ(1, app.m_nVersionReplyLevel);  // kind 2 still pending
    r.index = r.count;  // its last chunk
    app.socket.InjectVersion(34, r);
    // Kind 2 completes without data.
    CMMORPGBaseApp::CVersionRecord done = {1510001, 2, 1, 1, NULL, 0, "", "", 0};
    app.socket.InjectVersion(34, done);
    EXPECT_EQ(7, app.m_nVersionReplyLevel);
    EXPECT_TRUE(app.FindUpdateRequiredEntry() == NULL);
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
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "record " << row.type << ", " << row.length << " bytes");
        CTestOnlineApp app;
        ASSERT_TRUE(app.SetCheckVersionList(Checks({1})));
        app.BeginVersionCheck();
        CMMORPGBaseApp::CVersionRecord r = {1510001, 1, row.count, row.index, row.chunk, row.length, "", "", 1};
        app.socket.InjectVersion(row.type, r);
        EXPECT_EQ(7, app.m_nVersionReplyLevel);
        r.index = row.type == 34 ? row.count : row.count - 1;
        r.chunk = data.data();
        r.chunkLength = 4;
        app.socket.InjectVersion(row.type, r);
        EXPECT_EQ(7, app.m_nVersionReplyLevel);
        EXPECT_TRUE(app.FindUpdateRequiredEntry() == NULL);
        if (row.type == 34) {
            EXPECT_EQ(6, app.FindUpdateInfo(1510001, 1)->GetState());
        }
    }

    // A check of no entry makes no list to wait on.
    CTestOnlineApp app;
    EXPECT_FALSE(app.SetCheckVersionList(Checks({})));
    EXPECT_EQ(0, app.GetUpdateInfoList()->GetCount());
    EXPECT_TRUE(app.SetCheckVersionList(Checks({1, 2})));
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

// ---------------------------------------------------------------------------
// The login steps' records: worlds and version answers as the readers raise
// them, the terms agreement record and the result-code texts.

namespace
{
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out += static_cast<char>(b);
    return out;
}

// Record 30 of a world: id, name "W", host "h", port, status 9, the
// extension {open 1, flags 1, 0, 0}, no extra byte.
std::string WorldRecord(int id, int port)
{
    return Bytes({30, 0, id, 0, 0, 0, 0, 0, 0, 1, 'W', 0, 1, 'h', port >> 8, port & 0xFF, 9, 0, 0, 13, 1, 0, 0, 0, 1}) +
           std::string(8, '\0');
}

std::string U32(DWORD v)
{
    return Bytes({int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)});
}

// Record 34 or 36 as the login server sends it (short arrays only).
std::string VersionRecord(int type, DWORD keyA, DWORD keyB, int code, int count, int index, const std::string& data = "",
                          const std::string& text1 = "", const std::string& text2 = "")
{
    std::string out = Bytes({type}) + U32(keyA) + U32(keyB) + U32(static_cast<DWORD>(code)) + Bytes({count & 0xFF, index & 0xFF});
    out += Bytes({int(data.size())}) + data + Bytes({int(text1.size())}) + text1;
    if (type == 34)
        out += Bytes({int(text2.size())}) + text2;
    return out;
}

// A terms entry as the terms file holds it, each unit masked.
std::string TermsEntry(const char* id, const std::wstring& text, DWORD count)
{
    std::string out(id);
    out += '\0';
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((count >> (8 * i)) & 0xFF);
    for (size_t k = 0; k < text.size(); ++k) {
        WORD unit = static_cast<WORD>(text[k]) ^ TermsUnitMask(count, static_cast<UINT>(k));
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

BOOL LoadTerms(CTermsAgreement& terms, const std::string& entry)
{
    return terms.LoadTextFrom(reinterpret_cast<const BYTE*>(entry.data()), entry.size());
}
}  // namespace

TEST(LoginRecordsTest, WorldRecordsFromTheWireFillTheTableAndVersionAnswersMap)
{
    CTestOnlineApp app;
    ASSERT_EQ(0, app.socket.Feed(Bytes({31, 0, 2})));
    ASSERT_EQ(0, app.socket.Feed(WorldRecord(4, 0xC350)));
    ASSERT_EQ(0, app.socket.Feed(WorldRecord(6, 9100)));
    ASSERT_EQ(0, app.socket.Feed(WorldRecord(4, 9200)));   // world 4 again: replaced
    ASSERT_EQ(2, app.GetWorldList().GetSize());
    EXPECT_EQ(4, app.GetWorldList()[0].worldId);
    EXPECT_EQ(9200, app.GetWorldList()[0].port);
    EXPECT_EQ(-5, app.GetWorldList()[0].extra);
    EXPECT_EQ(6, app.GetWorldList()[1].worldId);
    EXPECT_TRUE(app.HasKind9World());
    EXPECT_GT(0, app.socket.Feed(WorldRecord(8, 9300).substr(0, 12)));   // cut short: refused

    // Record 34 code 1 with its one part: the entry needs an update (state 2).
    ASSERT_TRUE(app.SetCheckVersionList(Checks({10000})));
    app.BeginVersionCheck();
    ASSERT_EQ(0, app.socket.Feed(VersionRecord(34, app.GetServiceCode(), 10000, 1, 1, 1, "up")));
    ASSERT_TRUE(app.FindUpdateRequiredEntry() != NULL);
    EXPECT_EQ(2u, app.FindUpdateRequiredEntry()->GetFill());
    EXPECT_EQ(2, app.GetVersionStatus());
}

// The verdicts of the version check as the peer's switches send them, each
// after the first notice that carries the notice text and the addresses.
TEST(LoginRecordsTest, VersionVerdictsFromTheWire)
{
    struct Row
    {
        const char* what;
        int type, code, count, index;
        int status;
        BOOL updateRequired;
    };
    const Row rows[] = {
        {"current", 34, 0, 1, 1, 2, FALSE},      {"update required", 34, 1, 1, 1, 2, TRUE},
        {"verdict 3", 34, -100, 0, 0, 3, FALSE}, {"verdict 4", 36, -98, 1, 1, 4, FALSE},
        {"verdict 5", 34, -99, 0, 0, 5, FALSE},  {"verdict 6", 34, -1, 0, 0, 6, FALSE},
        {"verdict 7", 34, -2, 0, 0, 7, FALSE},   {"unknown code", 34, 5, 0, 0, 7, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CTestOnlineApp app;
        ASSERT_TRUE(app.SetCheckVersionList(Checks({10000})));
        ASSERT_TRUE(app.AllocNoticeBuffer());
        app.BeginVersionCheck();
        const DWORD service = app.GetServiceCode();
        ASSERT_EQ(0, app.socket.Feed(VersionRecord(34, service, 10000, 0, 0, 0, "news^pmore", "web.test/a", "127.0.0.1:9071")));
        EXPECT_EQ(1, app.GetVersionStatus());
        ASSERT_EQ(0, app.socket.Feed(VersionRecord(row.type, service, 10000, row.code, row.count, row.index, "x")));
        EXPECT_EQ(row.status, app.GetVersionStatus());
        EXPECT_EQ(row.updateRequired, app.FindUpdateRequiredEntry() != NULL);
        CStringArray pages;
        ASSERT_TRUE(app.SplitNoticePages(pages));
        EXPECT_EQ(2, pages.GetSize());
    }
}

TEST(LoginRecordsTest, LoginCallsKeepTheirState)
{
    CTestOnlineApp app;
    app.BeginLoginConnect();
    EXPECT_EQ(1, app.GetLoginConnectStatus());
    EXPECT_FALSE(app.IsLoginConnectionLost());
    EXPECT_TRUE(app.IsLoginConnectionClosed());   // the fake socket is idle
    EXPECT_EQ(0, app.GetLoginConnectStatus());
    app.PrepareVersionSend();
    EXPECT_EQ(0, app.GetWorldListStatus());
    app.BeginWorldListRequest();
    EXPECT_EQ(8, app.GetWorldListStatus());
    app.SetWorldServer("10.0.0.9", 9400);
    EXPECT_STREQ("10.0.0.9", app.GetWorldHost());
    EXPECT_EQ(9400, app.GetWorldPort());
    app.SetAllowedRuleMask(0xFFFF);
    EXPECT_EQ(0x1FFu, app.GetAllowedRuleMask());
    app.BeginTermsQuery();
    EXPECT_EQ(1, app.GetAuthState());
    EXPECT_EQ(1, app.GetTermsReplyValue());
    app.BeginAgreement();
    EXPECT_EQ(3, app.GetAuthState());
    EXPECT_EQ(10, app.GetReplyTimeoutSeconds());
    EXPECT_FALSE(app.IsTokenObtained());
    app.ResetLoginFlags();
    EXPECT_EQ(1, app.GetLoginFlagA());
    EXPECT_EQ(0, app.GetLoginFlagB());
}

TEST(LoginRecordsTest, TermsEntryCountIsCheckedAgainstTheEntryFirst)
{
    CTermsAgreement terms;
    struct Row
    {
        const char* what;
        std::string entry;
        BOOL loaded;
        int lines;
    };
    const Row rows[] = {
        {"two lines", TermsEntry("T0001", L"first\nsecond", 12), TRUE, 2},
        {"an empty line between two line feeds", TermsEntry("T0002", L"a\n\nb\n", 5), TRUE, 3},
        {"count 0", TermsEntry("T0003", L"", 0), TRUE, 0},
        {"count past the entry", TermsEntry("T0004", L"short", 5000), FALSE, 0},
        {"count whose double wraps 32 bits", TermsEntry("T0005", L"x", 0x80000001u), FALSE, 0},
        {"no terminator", std::string("T0006"), FALSE, 0},
        {"count cut short", std::string("T0007\0\1\0", 8), FALSE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.loaded, LoadTerms(terms, row.entry));
        EXPECT_EQ(row.lines, terms.GetLines().GetCount());
        if (!row.loaded) {
            EXPECT_TRUE(terms.GetTermsId().IsEmpty());
        }
    }
    ASSERT_TRUE(LoadTerms(terms, TermsEntry("T0001", L"first\nsecond", 12)));
    EXPECT_STREQ(L"first", terms.GetLines().GetHeadNode()->data);
    EXPECT_STREQ(L"second", terms.GetLines().GetTailNode()->data);
}

TEST(LoginRecordsTest, TermsFileEntriesLoadByKind)
{
    CTermsAgreement terms;
    ASSERT_TRUE(terms.Load("tester", 0, 4));
    EXPECT_STREQ("T0001", terms.GetTermsId());
    EXPECT_STREQ("tester", terms.GetAccountName());
    EXPECT_EQ(2, terms.GetLines().GetCount());
    ASSERT_TRUE(terms.Load("tester", 0, 0));
    EXPECT_TRUE(terms.IsWithoutTerms());
    EXPECT_FALSE(terms.Load("other", 1, 99));
    EXPECT_TRUE(terms.GetTermsId().IsEmpty());
    EXPECT_STREQ("tester", terms.GetAccountName());   // a failed load keeps the account
}

// The mark is written only while the local-data notice lets the client keep
// records, and never for "NONE".
TEST(LoginRecordsTest, AgreementMarkPerAccountAndTermsVersion)
{
    CTestOnlineApp app;
    app.SetRegistryKey("Tavrin");
    const std::string section = std::string("Software\\Tavrin\\") + kProduct + "\\login";
    ::RegDeleteTreeA(HKEY_CURRENT_USER, section.c_str());

    CTermsAgreement terms;
    ASSERT_TRUE(terms.Load("abc", 1, 0));
    ASSERT_TRUE(terms.IsWithoutTerms());
    terms.SetAgreed();
    EXPECT_EQ(0, terms.IsAgreed());

    ASSERT_TRUE(terms.Load("abc", 1, 4));
    EXPECT_EQ(0, terms.IsAgreed());
    struct Row
    {
        int noticeValue;
        BOOL noLocalData;
        int agreed;
    };
    const Row rows[] = {{0, FALSE, 0}, {1, TRUE, 0}, {2, TRUE, 0}, {1, FALSE, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.noticeValue << "/" << row.noLocalData);
        app.m_nLocalDataNoticeValue = row.noticeValue;
        app.m_bNoLocalData = row.noLocalData;
        terms.SetAgreed();
        app.m_nLocalDataNoticeValue = 1;
        app.m_bNoLocalData = FALSE;
        EXPECT_EQ(row.agreed, terms.IsAgreed());
    }
    app.m_bNoLocalData = TRUE;
    EXPECT_EQ(0, terms.IsAgreed());   // agreed, but no local records: shown again
    app.m_bNoLocalData = FALSE;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, section.c_str());
}

TEST(LoginRecordsTest, AgreementEntryNameDigestsAccountAndNumber)
{
    CTermsAgreement a, b;
    ASSERT_TRUE(a.Load("abc", 1, 4));
    ASSERT_TRUE(b.Load("abc", 2, 4));
    EXPECT_STREQ("1834bca46bfbffd631f79b2d1b3dd63eae0db3d0", a.GetProfileEntry());   // SHA-1 of "abc0000000010000"
    EXPECT_STRNE(a.GetProfileEntry(), b.GetProfileEntry());
    EXPECT_STREQ("login\\T0001", a.GetProfileSection());
}

TEST(LoginRecordsTest, ResultCodeTexts)
{
    struct Row
    {
        int code;
        int detail;
        UINT id;
    };
    const Row rows[] = {
        {0, 0, 2501},      {7, 0, 30400},     {19, 0, 2521},     {20, 0, 2521},     {41, 0, 2539},
        {41, -504, 2559},  {41, -528, 2559},  {41, -10, 2559},   {41, -6114, 2539}, {41, -6206, 22079},
        {42, -504, 2542},  {42, -6114, 30602}, {42, -6119, 30607}, {43, -6119, 2542}, {62, 0, 26106},
        {63, 0, 0},        {-1, 0, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.id, GetLoginResultMessageId(row.code, row.detail)) << row.code << "/" << row.detail;
    EXPECT_EQ(2578u, GetCharaSelectResultMessageId(0));
    EXPECT_EQ(2580u, GetCharaSelectResultMessageId(3));
    EXPECT_EQ(43715u, GetCharaSelectResultMessageId(11));
    EXPECT_EQ(0u, GetCharaSelectResultMessageId(12));
    EXPECT_EQ(15105u, GetScreenshotResultMessageId(2));
    EXPECT_EQ(0u, GetScreenshotResultMessageId(3));
    CStringW text(L"old");
    GetLoginResultText(63, text, 0);
    EXPECT_TRUE(text.IsEmpty());
    text = L"old";
    GetCharaSelectResultText(-1, text);
    EXPECT_TRUE(text.IsEmpty());
}
