// Sockets and kit connections without the peer: a loopback listener of the
// test's own stands in for the server where bytes must flow.
#include <algorithm>

#include <gtest/gtest.h>
#include <iphlpapi.h>

#include "net/NetDigests.h"
#include "net/PingTracker.h"
#include "net/WinsockLoader.h"
#include "net/vce/vce_internal.h"
#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/net/TestGameSocket.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

// A blocking loopback listener and the one connection it accepts.
class CListener {
public:
    CListener()
    {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
        m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = inet_addr("127.0.0.1");
        bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        listen(m_listen, 4);
        int len = sizeof sa;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
    }
    ~CListener()
    {
        if (m_peer != INVALID_SOCKET)
            closesocket(m_peer);
        closesocket(m_listen);
    }
    uint16_t Port() const { return m_port; }
    bool Accept()
    {
        m_peer = accept(m_listen, nullptr, nullptr);
        return m_peer != INVALID_SOCKET;
    }
    void SendBytes(const std::vector<uint8_t>& b) { send(m_peer, reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()), 0); }
    void ClosePeer()
    {
        closesocket(m_peer);
        m_peer = INVALID_SOCKET;
    }

private:
    SOCKET m_listen = INVALID_SOCKET;
    SOCKET m_peer = INVALID_SOCKET;
    uint16_t m_port = 0;
};

// Blocks until the socket is ready in the given way (bytes to read, or a
// pending connect finished); the guard only ends a wait for a listener that
// never answers.
bool WaitSocket(SOCKET s, bool forWrite)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval guard = {10, 0};
    return select(0, forWrite ? nullptr : &set, forWrite ? &set : nullptr, nullptr, &guard) == 1;
}

int g_delivered = 0;
int g_reason = -1;
int CountRecord(conn_t*, uint32_t, const char*, int) { return ++g_delivered; }
int FailRecord(conn_t*, uint32_t, const char*, int) { return -1; }
int Watch(conn_t*, uint32_t, int reason)
{
    g_reason = reason;
    return 0;
}

class KitConnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_clock = 100000;
        SetManualClock(&m_clock);
        vce_settings s = {2, 0, 4, 0, 256, VCE_DEFAULT, VCE_DEFAULT};
        ASSERT_EQ(0, vce_initialize(&s));
        g_delivered = 0;
        g_reason = -1;
    }
    void TearDown() override
    {
        vce_finalize();
        SetManualClock(nullptr);
    }
    // Heartbeats until the connection is marked connected.
    bool Establish(conn_t* c)
    {
        if (!WaitSocket(c->sock, true))
            return false;
        vce_heartbeat();
        return c->connected != 0;
    }
    bool Beat(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000; ++i) {
            vce_heartbeat();
            if (done())
                return true;
            Sleep(1);
        }
        return false;
    }
    volatile DWORD m_clock = 0;
};

} // namespace

TEST_F(KitConnTest, ContextCreationRefusesBadCipherSettings)
{
    struct { uint32_t flags; int keyLength; int expected; } rows[] = {
        {4, 16, VCE_EFORMAT},
        {1, 3, VCE_EKEYLEN},
        {1, 57, VCE_EKEYLEN},
        {2, 20, VCE_EKEYLEN},
        {0x2000 | 0x4000 | 1, 8, VCE_EINVAL},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(nullptr, vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, r.flags, r.keyLength, 1, 0, 4));
        EXPECT_EQ(r.expected, vce_get_last_error()) << r.flags << "/" << r.keyLength;
    }
    tcpcontext_t* ok = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 2, 16, 1, 0, 4);
    ASSERT_NE(nullptr, ok);
    vce_tcpcontext_cleanup(ok);
}

TEST_F(KitConnTest, WritesWaitForTheConnectAndStalePairsAreRefused)
{
    CListener server;
    tcpcontext_t* plain = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
    ASSERT_NE(nullptr, plain);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(plain, "127.0.0.1", server.Port(), &serial);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(VCE_ENOTREADY, conn_write(c, serial, "x", 1));
    EXPECT_EQ(0, vce_conn_writable(c, serial));
    uint32_t second = 0;
    EXPECT_EQ(nullptr, tcpcontext_connect(plain, "127.0.0.1", server.Port(), &second));
    EXPECT_EQ(VCE_EFULL, vce_get_last_error());
    ASSERT_TRUE(Establish(c));
    EXPECT_EQ(1, conn_write(c, serial, "x", 1));
    EXPECT_EQ(0, vce_conn_close(c, serial));
    EXPECT_EQ(VCE_EALREADYCLOSED, vce_conn_close(c, serial));
    ASSERT_TRUE(Beat([&] { return !vce_conn_is_valid(c, serial); }));
    EXPECT_EQ(VCE_ESERIALNOTMATCH, conn_write(c, serial, "x", 1));
    EXPECT_EQ(VCE_EINVAL, vce_conn_close(c, serial));
    EXPECT_EQ(VCE_EINVAL, vce_conn_writable(c, serial));
    vce_tcpcontext_cleanup(plain);

    tcpcontext_t* ciphered = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 1, 8, 1, 0, 4);
    ASSERT_NE(nullptr, ciphered);
    c = tcpcontext_connect(ciphered, "127.0.0.1", server.Port(), &serial);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(VCE_ENEGO, conn_write(c, serial, "x", 1));
    EXPECT_EQ(VCE_EBUFSMALL, vce_write_record_u16(c, serial, "x", 1));
    vce_tcpcontext_cleanup(ciphered);
}

TEST_F(KitConnTest, OneRecordPerHeartbeatAndProtocolErrorsEndWithReason6)
{
    CListener server;
    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, CountRecord);
    vce_tcpcontext_set_conn_closewatcher(ctx, Watch);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Establish(c));
    std::vector<uint8_t> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(0);
        ten.push_back(1);
        ten.push_back(static_cast<uint8_t>(i));
    }
    server.SendBytes(ten);
    ASSERT_TRUE(Beat([&] { return g_delivered > 0; }));
    EXPECT_EQ(1, g_delivered);
    for (int i = 2; i <= 10; ++i) {
        vce_heartbeat();
        EXPECT_EQ(i, g_delivered);
    }
    // After a close, buffered records are still delivered until the free.
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, FailRecord);
    c->recordCallback = FailRecord;
    server.SendBytes({0, 1, 0x55});
    ASSERT_TRUE(Beat([&] { return g_reason >= 0; }));
    EXPECT_EQ(VCE_CLOSE_PARSER, g_reason);
    EXPECT_FALSE(vce_conn_is_valid(c, serial));
    vce_tcpcontext_cleanup(ctx);
}

TEST_F(KitConnTest, IdleAndCloseTimeoutsFollowTheKitClock)
{
    CListener server;
    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 5, 0, 0, 1, 0, 4);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, CountRecord);
    vce_tcpcontext_set_conn_closewatcher(ctx, Watch);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Establish(c));
    m_clock += 5000;   // exactly the time-out: still alive
    vce_heartbeat();
    vce_heartbeat();
    EXPECT_FALSE(c->closed);
    m_clock += 1000;
    vce_heartbeat();   // the clock moves at the end of a heartbeat
    vce_heartbeat();
    EXPECT_TRUE(c->closed);
    vce_heartbeat();
    EXPECT_EQ(VCE_CLOSE_LOCAL, g_reason);

    // Closed with time-out 0 and bytes that cannot leave: reason 3 in a later second.
    g_reason = -1;
    c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
    ASSERT_TRUE(Establish(c));
    sbuf_append(&c->ewb, "stuck", 5);
    c->closed = 1;
    c->timeoutSec = 0;
    c->sock = INVALID_SOCKET;   // nothing can be sent: the queue stays full
    vce_heartbeat();
    EXPECT_EQ(-1, g_reason);
    m_clock += 1000;
    vce_heartbeat();
    vce_heartbeat();
    EXPECT_EQ(VCE_CLOSE_LOCAL_TIMEOUT, g_reason);
    vce_tcpcontext_cleanup(ctx);
}

TEST_F(KitConnTest, CleanupKeepsThePoolsUntilTheLastConnectionIsFreed)
{
    CListener server;
    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, CountRecord);
    vce_tcpcontext_set_conn_closewatcher(ctx, Watch);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Establish(c));
    ASSERT_EQ(5, vce_write_record_u16(c, serial, "abc", 3));
    server.SendBytes({0, 2, 'h', 'i'});
    ASSERT_TRUE(WaitSocket(c->sock, false));   // the record is on the client's side before the cleanup
    vce_tcpcontext_cleanup(ctx);
    // The closed connection still drains and delivers through the context's queues.
    ASSERT_TRUE(Beat([&] { return g_reason >= 0; }));
    EXPECT_EQ(1, g_delivered);
    EXPECT_EQ(VCE_CLOSE_LOCAL, g_reason);
    // Context and pools went with it: a new context fits the one-context table.
    tcpcontext_t* again = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
    EXPECT_NE(nullptr, again);
    vce_tcpcontext_cleanup(again);
}

namespace {
int g_stalledCalls = 0;
int StalledParser(conn_t*, uint32_t)
{
    ++g_stalledCalls;
    return 0;   // consumed nothing, and no error
}
int StalledDecoder(conn_t*)
{
    ++g_stalledCalls;
    return 0;
}
bool AllZero(const void* p, size_t n)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return std::all_of(b, b + n, [](uint8_t v) { return v == 0; });
}
} // namespace

TEST_F(KitConnTest, ReadLoopsStopAtTheFirstCallThatMakesNoProgress)
{
    const struct {
        const char* name;
        bool stallDecoder;
    } rows[] = {{"decoder", true}, {"parser", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CListener server;
        tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
        ASSERT_NE(nullptr, ctx);
        vce_tcpcontext_set_conn_parser(ctx, row.stallDecoder ? vce_read_record_u16 : StalledParser, CountRecord);
        vce_tcpcontext_set_conn_parse_count(ctx, 8);   // up to 8 records a heartbeat
        uint32_t serial = 0;
        conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Establish(c));
        if (row.stallDecoder)
            c->decoder = StalledDecoder;
        g_stalledCalls = 0;
        server.SendBytes({0, 1, 'x'});
        ASSERT_TRUE(WaitSocket(c->sock, false));
        vce_heartbeat();
        EXPECT_EQ(1, g_stalledCalls);   // not 8 (or 9) calls on the same bytes
        vce_heartbeat();
        EXPECT_EQ(2, g_stalledCalls);
        EXPECT_TRUE(vce_conn_is_valid(c, serial));
        EXPECT_EQ(0, g_delivered);
        vce_tcpcontext_cleanup(ctx);
        ASSERT_TRUE(Beat([&] { return !vce_conn_is_valid(c, serial); }));
    }
}

TEST_F(KitConnTest, FreeingAConnectionWipesItsKeys)
{
    CListener server;
    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, 0, 0, 1, 0, 4);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, CountRecord);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", server.Port(), &serial);
    ASSERT_TRUE(server.Accept());
    ASSERT_TRUE(Establish(c));
    memset(c->sendKey, 0xA5, sizeof c->sendKey);
    memset(c->recvKey, 0x5A, sizeof c->recvKey);
    memset(c->privateKey, 'F', sizeof c->privateKey - 1);
    EXPECT_EQ(0, vce_conn_close(c, serial));
    ASSERT_TRUE(Beat([&] { return !vce_conn_is_valid(c, serial); }));
    // The record stays in the kit's pool for the next connection: no key may be left in it.
    EXPECT_TRUE(AllZero(c->sendKey, sizeof c->sendKey));
    EXPECT_TRUE(AllZero(c->recvKey, sizeof c->recvKey));
    EXPECT_TRUE(AllZero(c->privateKey, sizeof c->privateKey));
    vce_tcpcontext_cleanup(ctx);
}

TEST(VceSocket, ConnectionBlockAndRunWithoutAKit)
{
    CTestGameSocket s;
    EXPECT_EQ(FALSE, s.CreateConnection(4, 0));
    EXPECT_EQ(nullptr, s.GetConnBlock());
    EXPECT_EQ(1, s.SendKeepAlive());               // no mode: no keep-alive
    EXPECT_EQ(-1, s.Connect("127.0.0.1", 1, 1));   // no block yet
    s.Run(3);                                      // no kit: nothing happens
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(-1, s.Connect("127.0.0.2", 2, 4));
    EXPECT_EQ(1, s.GetMode());
    EXPECT_EQ(1u, s.GetPort());
    EXPECT_EQ(0, s.SendKeepAlive());               // record 29 cannot go: not connected
    EXPECT_EQ(FALSE, s.Send("x", 1));
    EXPECT_EQ(1, s.FlushQueue());
    EXPECT_EQ(2, CVceSocket::CloseCodeFromReason(1));
    EXPECT_EQ(0x30004, CVceSocket::CloseCodeFromReason(6));
    EXPECT_EQ(0x60004, CVceSocket::CloseCodeFromReason(9));
    EXPECT_EQ(-1, CVceSocket::CloseCodeFromReason(10));
}

TEST(VceSocket, UnresolvableHostFailsTheConnectAtOnce)
{
    CTestGameSocket s;
    ASSERT_EQ(TRUE, s.Init());
    EXPECT_EQ(-1, s.Connect("", 1000, 1));
    EXPECT_EQ(VCE_ECONNECT, CVceSocket::GetLastError());
    ASSERT_EQ(std::vector<int>{Base::kEventConnectFailed}, s.Kinds());
    EXPECT_EQ(-1, s.events[0].code);
    s.Close();
}

TEST(BaseSocket, RecordReadersCheckTypesAndLengths)
{
    CTestGameSocket s;
    const char auth[] = {10, 0, 0, 0, 1, 0, 0, 0, 1};
    int32_t v = 99;
    EXPECT_EQ(0, Base::UnpackAuth10(auth, 9, &v));
    EXPECT_EQ(1, v);
    EXPECT_EQ(-1, Base::UnpackAuth11(auth, 9, &v));
    EXPECT_LT(Base::UnpackAuth10(auth, 8, &v), 0);
    EXPECT_EQ(-1, s.OnAuthRecord(auth, 0));
    const char type14[] = {14, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(-1, s.OnAuthRecord(type14, 9));

    const char sys33[] = {33};
    const char sys38[] = {38};
    const char sys99[] = {99};
    EXPECT_EQ(-1, s.OnSystemRecord(sys33, 1));
    EXPECT_LT(s.OnSystemRecord(sys38, 1), 0);
    EXPECT_EQ(-1, s.OnSystemRecord(sys99, 1));
    const char notice[] = {static_cast<char>(255)};
    EXPECT_LT(s.OnNoticeRecord(notice, 1), 0);
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(-1, s.OnRecord(sys33, 1));   // no mode yet

    char record[512];
    EXPECT_EQ(26, Base::PackAuth13(record, sizeof record, 1, "abcd", 2, 3));
    EXPECT_EQ(13, record[0]);
    std::string longText(600, 'a');
    EXPECT_LT(Base::PackAuth12(record, sizeof record, 1, longText.c_str(), 2, 3), 0);
}

TEST(PingTracker, SlotsEchoesAndAverages)
{
    static DWORD now = 0;
    CPingTracker t;
    t.SetClock([] { return static_cast<uint32_t>(now); });
    t.Reset();
    for (uint32_t i = 0; i < 5; ++i)
        t.OnPingSent(1000 + i);
    EXPECT_EQ(-1, t.GetNext());
    t.OnPingSent(2000);   // not recorded
    now = 1010;
    t.OnPingReply(1002);
    EXPECT_EQ(CPingTracker::kAnswered, t.GetSlotState(0));
    EXPECT_EQ(CPingTracker::kAnswered, t.GetSlotState(2));
    EXPECT_EQ(CPingTracker::kSent, t.GetSlotState(3));
    EXPECT_EQ(0, t.GetNext());
    EXPECT_EQ(3, t.GetOldest());
    t.OnPingReply(7777);   // matches nothing
    EXPECT_EQ(3, t.GetOldest());

    t.Reset();
    now = 0;
    t.OnPingSent(0);
    now = 100;
    t.OnPingReply(0);
    t.OnPingSent(100);
    now = 400;
    t.OnPingReply(100);
    t.OnPingSent(400);
    now = 650;   // outstanding for 250 ms: counted
    EXPECT_EQ(216, t.GetAverageLatency());
    now = 550;   // only 150 ms: left out
    EXPECT_EQ(200, t.GetAverageLatency());

    t.Reset();
    EXPECT_EQ(0, t.GetLatency());
    EXPECT_EQ(0xFF58C3FFu, t.GetLatencyColor());
    t.OnPingSent(0);
    now = 1050;
    t.OnPingReply(0);
    EXPECT_EQ(0xFFABCDACu, t.GetLatencyColor());
    t.OnPingSent(1050);
    now = 1050 + 2500;
    EXPECT_EQ(0xFFFF5862u, t.GetLatencyColor());

    t.Reset();
    t.OnPingSent(0);
    now = 1400;
    t.OnPingReply(0);
    EXPECT_FLOAT_EQ(2.0f, t.GetSlowdown());
}

TEST(NetDigests, HexDigestsAndMachineId)
{
    char out[41];
    memset(out, 'z', sizeof out);
    Sha1Hex("abc", 3, out, 40);
    EXPECT_EQ('z', out[0]);
    Sha1Hex("abc", 3, out, 41);
    EXPECT_STREQ("a9993e364706816aba3e25717850c26c9cd0d89d", out);
    EXPECT_EQ(0, Md5Hex(nullptr, 3, out));
    EXPECT_EQ(1, Md5Hex("abc", 3, out));
    EXPECT_STREQ("900150983cd24fb0d6963f7d28e17f72", out);

    EXPECT_EQ(87u, GetMachineId(inet_addr("127.0.0.1"), nullptr));
    // An address of this machine's own first adapter: no traffic leaves it.
    ULONG size = 0;
    ASSERT_EQ(static_cast<DWORD>(ERROR_BUFFER_OVERFLOW), GetAdaptersInfo(nullptr, &size));
    std::vector<uint8_t> storage(size);
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(storage.data());
    ASSERT_EQ(static_cast<DWORD>(NO_ERROR), GetAdaptersInfo(list, &size));
    uint32_t own = inet_addr(list->IpAddressList.IpAddress.String);
    char id[33];
    ASSERT_EQ(0u, GetMachineId(own, id));
    ASSERT_EQ(32u, strlen(id));
    for (char ch : std::string(id))
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << id;
}

TEST(WinsockLoader, SecondCallReturnsAtOnce)
{
    WSADATA data;
    EXPECT_EQ(0, LoadWinsock(&data));
    EXPECT_EQ(0x0101, data.wVersion);
    EXPECT_EQ(0, LoadWinsock(nullptr));
}
