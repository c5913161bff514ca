// The base game socket and the kit on the wire, against the test peer
// (tools/peer), which shares no code with the client. The kit's clock and the
// ping times run on a manual game clock; only loopback round trips are waited for.
#include <functional>

#include <gtest/gtest.h>

#include "net/vce/vce_internal.h"
#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/net/TestGameSocket.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;
const int kPumpPasses = kPeerPumpPasses;

class PeerSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 5000000;
        SetManualClock(&m_clock);
        ASSERT_EQ(TRUE, m_sock.Init());
    }
    void TearDown() override
    {
        m_sock.Close();
        SetManualClock(nullptr);
    }

    bool Pump(const std::function<bool()>& done, int passes = kPumpPasses)
    {
        return PumpUntil(m_sock, done, passes);
    }
    bool PeerSaw(const std::string& prefix) { return WaitForPeerLine(m_peer, m_sock, prefix); }
    // Connects and, for a ciphering mode, waits until the peer holds the key too.
    bool ConnectMode(int mode)
    {
        m_sock.events.clear();
        size_t keys = m_peer.Lines("key ").size();
        if (m_sock.Connect("127.0.0.1", m_peer.GamePort(), mode) != 0)
            return false;
        Pump([this] { return m_sock.GetState() != CVceSocket::kStateConnecting; });
        if (m_sock.GetState() != CVceSocket::kStateConnected)
            return false;
        if (mode == Base::kModeSystem)
            return true;
        for (int i = 0; i < 300 && m_peer.Lines("key ").size() <= keys; ++i) {
            m_sock.Run(1);
            Sleep(2);
        }
        return m_peer.Lines("key ").size() > keys;
    }
    bool WaitEvent(int kind)
    {
        return Pump([this, kind] { return m_sock.Last(kind) != nullptr; });
    }
    conn_t* Conn() { return m_sock.GetConnBlock()->conn; }
    // Waits until the kit has freed the socket's connection.
    bool WaitFreed()
    {
        return Pump([this] { return !vce_conn_is_valid(Conn(), m_sock.GetConnBlock()->serial); });
    }

    CPeerControl m_peer;
    CTestGameSocket m_sock;
    volatile DWORD m_clock = 0;
};

} // namespace

TEST_F(PeerSocketTest, GameModeAgreesAnEightByteKeyAndCarriesRecordsBothWays)
{
    ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=game"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    EXPECT_EQ(std::vector<int>{Base::kEventConnected}, m_sock.Kinds());

    ASSERT_TRUE(PeerSaw("key "));
    std::vector<std::string> t = m_peer.Transcript();
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ("accept", t[0]);
    EXPECT_EQ("hello version=0 keylen=8", t[1]);   // the first bytes on the wire
    EXPECT_EQ("params status=0 kind=good", t[2]);
    EXPECT_EQ(0u, t[3].find("reply publen="));
    EXPECT_EQ("key " + ToHex(Conn()->sendKey, 8), t[4]);
    EXPECT_EQ(VCE_BLOCK_CIPHER_BLOWFISH, Conn()->cipherFlags);

    const char msg[] = {0x10, 0x01, static_cast<char>(0xAA)};
    ASSERT_EQ(TRUE, m_sock.Send(msg, sizeof msg));
    EXPECT_EQ(1, m_sock.FlushQueue());
    ASSERT_TRUE(PeerSaw("msg 1001aa"));
    EXPECT_EQ(1u, m_peer.Lines("record 63000310").size());   // one category-99 bundle

    ASSERT_TRUE(m_peer.Command("send 1102bbcc"));
    ASSERT_TRUE(Pump([this] { return !m_sock.messages.empty(); }));
    EXPECT_EQ("1102bbcc", m_sock.messages[0]);
    EXPECT_EQ(std::vector<int>{Base::kEventConnected}, m_sock.Kinds());
}

TEST_F(PeerSocketTest, AuthModeUsesSixteenByteKeyAndRefusesShortReplies)
{
    ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=auth"));
    ASSERT_TRUE(ConnectMode(Base::kModeAuth));
    ASSERT_TRUE(PeerSaw("key "));
    EXPECT_TRUE(m_peer.Has("hello version=0 keylen=16"));
    EXPECT_EQ("key " + ToHex(Conn()->sendKey, 16), m_peer.Lines("key ")[0]);

    EXPECT_EQ(1, m_sock.SendAuth12(7, "user", 0, 99));
    ASSERT_TRUE(PeerSaw("record 0c"));
    EXPECT_EQ("record 0c00000001000000070000006300000000" + ToHex("user", 5) + "00000000",
              m_peer.Lines("record 0c")[0]);

    struct { const char* record; int32_t value; } replies[] = {
        {"0a0000000100000000", 1}, {"0c0000000100000001", 0}, {"0a0000000100000007", 2}, {"0b00000001ffffffff", -1},
    };
    for (const auto& r : replies) {
        m_sock.events.clear();
        ASSERT_TRUE(m_peer.Command(std::string("send ") + r.record));
        ASSERT_TRUE(WaitEvent(Base::kEventAuthRecord)) << r.record;
        EXPECT_EQ(r.value, m_sock.Last(Base::kEventAuthRecord)->value) << r.record;
        EXPECT_EQ(1u, m_sock.events.size());
    }
    // A reply shorter than its fields: refused as a protocol error, not read past its end.
    m_sock.events.clear();
    ASSERT_TRUE(m_peer.Command("send 0a00000001"));
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ(std::vector<int>{Base::kEventClosed}, m_sock.Kinds());
    EXPECT_EQ(0x30004, m_sock.Last(Base::kEventClosed)->code);
}

TEST_F(PeerSocketTest, SystemModeSendsPlainRecordsAndKeepAliveRecord29)
{
    ASSERT_TRUE(m_peer.Command("next cipher=none mode=system"));
    ASSERT_TRUE(ConnectMode(Base::kModeSystem));
    EXPECT_EQ(0u, Conn()->cipherFlags);
    EXPECT_EQ(1, m_sock.SendSystem20(5, 0));
    EXPECT_EQ(1, m_sock.SendSystem23(5, 40000));
    EXPECT_EQ(1, m_sock.SendKeepAlive());
    ASSERT_TRUE(PeerSaw("record 1d"));
    EXPECT_EQ(std::vector<std::string>({"accept", "record 1400000005", "record 17000000010000000500009c40",
                                        "record 1d004c4b40"}),
              m_peer.Transcript());   // no hello: plain u16 records from the first byte

    ASSERT_TRUE(m_peer.Command("send 2601"));
    ASSERT_TRUE(m_peer.Command("send 20"));
    ASSERT_TRUE(Pump([this] { return m_sock.events.size() >= 3; }));
    EXPECT_EQ(38, m_sock.events[1].category);
    EXPECT_EQ(1, m_sock.events[1].value);
    EXPECT_EQ(32, m_sock.events[2].category);

    ASSERT_TRUE(m_peer.Command("send 21"));   // type 33 is not accepted
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ(0x30004, m_sock.Last(Base::kEventClosed)->code);
}

TEST_F(PeerSocketTest, GameKeepAliveSendsThePingInABundleAndTheEchoUpdatesTheTracker)
{
    ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=game"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    m_sock.tracker.Reset();
    EXPECT_EQ(1, m_sock.SendKeepAlive());
    EXPECT_EQ(1, m_sock.FlushQueue());
    m_clock += 120;   // the echo comes back 120 ms later by the game clock
    ASSERT_TRUE(Pump([this] { return m_sock.tracker.GetSlotState(0) == CPingTracker::kAnswered; }));
    EXPECT_EQ(1u, m_peer.Lines("record 63000503004c4b40").size());
    EXPECT_TRUE(m_peer.Has("ping 5000000"));
    EXPECT_EQ("03004c4b40", m_sock.messages.back());
    EXPECT_EQ(120, m_sock.tracker.GetLatency());
}

TEST_F(PeerSocketTest, RefusedParametersFailTheConnect)
{
    const char* settings[] = {"status=3", "status=4", "keylen=16"};
    for (const char* s : settings) {
        ASSERT_TRUE(m_peer.Command("reset"));
        ASSERT_TRUE(m_peer.Command(std::string("next cipher=blowfish ") + s));
        EXPECT_FALSE(ConnectMode(Base::kModeGame)) << s;
        EXPECT_EQ(CVceSocket::kStateClosed, m_sock.GetState()) << s;
        ASSERT_EQ(std::vector<int>{Base::kEventConnectFailed}, m_sock.Kinds()) << s;
        EXPECT_EQ(-1, m_sock.events[0].code);
    }
}

TEST_F(PeerSocketTest, HostileParametersAreRefusedWithoutACrash)
{
    const char* kinds[] = {"glong", "p0", "p1", "pempty", "nonhex", "peven", "pshort", "gone", "yone", "ypminus1"};
    for (const char* k : kinds) {
        ASSERT_TRUE(m_peer.Command("reset"));
        ASSERT_TRUE(m_peer.Command(std::string("next cipher=blowfish params=") + k));
        EXPECT_FALSE(ConnectMode(Base::kModeGame)) << k;
        EXPECT_EQ(std::vector<int>{Base::kEventConnectFailed}, m_sock.Kinds()) << k;
        EXPECT_TRUE(m_peer.Lines("reply").empty()) << k;
    }
}

TEST_F(PeerSocketTest, ParametersArrivingOneByteAtATimeStillAgree)
{
    ASSERT_TRUE(m_peer.Command("next cipher=blowfish delivery=bytes"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(PeerSaw("key "));
    EXPECT_EQ("key " + ToHex(Conn()->sendKey, 8), m_peer.Lines("key ")[0]);
    ASSERT_TRUE(m_peer.Command("send 1102bbcc"));
    ASSERT_TRUE(Pump([this] { return !m_sock.messages.empty(); }));
}

TEST_F(PeerSocketTest, PeerCloseThenLocalDisconnectRaiseTheirEventsOnce)
{
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(m_peer.Command("close"));
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ((std::vector<int>{Base::kEventConnected, Base::kEventClosed}), m_sock.Kinds());
    EXPECT_EQ(2, m_sock.Last(Base::kEventClosed)->code);
    EXPECT_EQ(CVceSocket::kStateClosed, m_sock.GetState());

    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    m_sock.Disconnect();
    EXPECT_EQ((std::vector<int>{Base::kEventConnected, Base::kEventSendFailed}), m_sock.Kinds());
    EXPECT_EQ(3, m_sock.Last(Base::kEventSendFailed)->code);
    ASSERT_TRUE(WaitFreed());
    ASSERT_TRUE(PeerSaw("eof"));
    for (int i = 0; i < 50; ++i)
        m_sock.Run(1);
    EXPECT_EQ((std::vector<int>{Base::kEventConnected, Base::kEventSendFailed}), m_sock.Kinds());
}

TEST_F(PeerSocketTest, NegativeHandlerResultEndsTheConnectionAsAProtocolError)
{
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(m_peer.Command("send 7e01"));
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ(0x30004, m_sock.Last(Base::kEventClosed)->code);
    EXPECT_TRUE(PeerSaw("eof"));
}

TEST_F(PeerSocketTest, OversizedFrameIsADecoderError)
{
    ASSERT_TRUE(m_peer.Command("next oversized=1"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ(0x10004, m_sock.Last(Base::kEventClosed)->code);
}

TEST_F(PeerSocketTest, EarlyCloseBeforeTheKeyExchangeFailsTheConnectSilently)
{
    ASSERT_TRUE(m_peer.Command("next close=hello"));
    EXPECT_FALSE(ConnectMode(Base::kModeGame));
    EXPECT_EQ(std::vector<int>{Base::kEventConnectFailed}, m_sock.Kinds());

    ASSERT_TRUE(m_peer.Command("next close=keyex"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(WaitEvent(Base::kEventClosed));
    EXPECT_EQ((std::vector<int>{Base::kEventConnected, Base::kEventClosed}), m_sock.Kinds());
    EXPECT_EQ(2, m_sock.Last(Base::kEventClosed)->code);
}

TEST_F(PeerSocketTest, AdmissionNoticeRaisesEventSeven)
{
    ASSERT_TRUE(m_peer.Command("next admission=0"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    ASSERT_TRUE(WaitEvent(Base::kEventNotice));
    EXPECT_EQ(255, m_sock.Last(Base::kEventNotice)->category);
    EXPECT_EQ(0, m_sock.Last(Base::kEventNotice)->value);
    ASSERT_TRUE(m_peer.Command("send ff05"));
    ASSERT_TRUE(Pump([this] { return m_sock.events.size() >= 3; }));
    EXPECT_EQ(1, m_sock.Last(Base::kEventNotice)->value);
}

TEST_F(PeerSocketTest, ReconnectInAnotherModeUsesThatModesCipher)
{
    ASSERT_TRUE(m_peer.Command("next cipher=none mode=system"));
    ASSERT_TRUE(ConnectMode(Base::kModeSystem));
    EXPECT_EQ(1, m_sock.SendSystem20(1, 0));
    ASSERT_TRUE(PeerSaw("record 14"));
    m_sock.CloseConnection();
    ASSERT_TRUE(WaitFreed());

    ASSERT_TRUE(m_peer.Command("reset"));
    ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=game"));
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    EXPECT_EQ(VCE_BLOCK_CIPHER_BLOWFISH, Conn()->cipherFlags);
    EXPECT_EQ(8, Conn()->keyLength);
    ASSERT_TRUE(PeerSaw("key "));
    EXPECT_TRUE(m_peer.Has("hello version=0 keylen=8"));
    const char msg[] = {0x10, 0x02};
    ASSERT_EQ(TRUE, m_sock.Send(msg, sizeof msg));
    m_sock.FlushQueue();
    EXPECT_TRUE(PeerSaw("msg 1002"));
}

TEST_F(PeerSocketTest, GameMessagesTravelInBundlesOfAtMost1024Bytes)
{
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    std::vector<char> msg(50, 0x22);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(TRUE, m_sock.Send(msg.data(), 50));
    EXPECT_EQ(1 + 10 * 52, m_sock.GetBundleFill());
    EXPECT_EQ(1, m_sock.FlushQueue());
    ASSERT_TRUE(PeerSaw("record 63"));
    EXPECT_EQ(1u, m_peer.Lines("record 63").size());

    // A 1021-byte message goes alone, after the open bundle.
    std::vector<char> big(1021, 0x33);
    ASSERT_EQ(TRUE, m_sock.Send(msg.data(), 50));
    ASSERT_EQ(TRUE, m_sock.Send(big.data(), 1021));
    EXPECT_EQ(0, m_sock.GetBundleFill());
    ASSERT_TRUE(PeerSaw("record 3333"));
    std::vector<std::string> records = m_peer.Lines("record ");
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(0u, records[1].find("record 630032"));
    EXPECT_EQ(7u + 2 * 1021u, records[2].size());

    // With 1000 bytes open, a 23-byte message first sends the bundle.
    std::vector<char> fill(997, 0x44);
    ASSERT_EQ(TRUE, m_sock.Send(fill.data(), 997));
    EXPECT_EQ(1000, m_sock.GetBundleFill());
    ASSERT_EQ(TRUE, m_sock.Send(msg.data(), 23));
    EXPECT_EQ(1 + 2 + 23, m_sock.GetBundleFill());
}

namespace {
std::vector<std::string> g_rijndaelRecords;
int KeepRecord(conn_t*, uint32_t, const char* data, int length)
{
    g_rijndaelRecords.push_back(ToHex(data, length));
    return 0;
}
} // namespace

TEST_F(PeerSocketTest, RijndaelFramesAgreeWithTheIndependentPeer)
{
    ASSERT_TRUE(m_peer.Command("next cipher=rijndael keylen=16 mode=system"));
    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, 4096, 4096, 120, VCE_BLOCK_CIPHER_RIJNDAEL, 16, 1, 0, 4);
    ASSERT_NE(nullptr, ctx);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, KeepRecord);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", m_peer.GamePort(), &serial);
    ASSERT_NE(nullptr, c);
    g_rijndaelRecords.clear();
    ASSERT_TRUE(Pump([&] { return vce_conn_writable(c, serial) > 0; }));
    ASSERT_TRUE(PeerSaw("key "));
    EXPECT_EQ("key " + ToHex(c->sendKey, 16), m_peer.Lines("key ")[0]);
    const char record[] = "0123456789abcdefXYZ";
    ASSERT_EQ(21, vce_write_record_u16(c, serial, record, 19));
    ASSERT_TRUE(PeerSaw("record "));
    EXPECT_EQ("record " + ToHex(record, 19), m_peer.Lines("record ")[0]);
    ASSERT_TRUE(m_peer.Command("send 00112233445566778899aabbccddeeff0102"));
    ASSERT_TRUE(Pump([] { return !g_rijndaelRecords.empty(); }));
    EXPECT_EQ("00112233445566778899aabbccddeeff0102", g_rijndaelRecords[0]);
    vce_tcpcontext_cleanup(ctx);
}

TEST_F(PeerSocketTest, TheLargestRecordTheClientTakesComesThroughTheControlPort)
{
    // 36,862 bytes: the whole read buffer but the record's length word; the
    // peer sends it in two frames.
    const size_t kLargestRecordBytes = 0x9000 - 2;
    ASSERT_TRUE(ConnectMode(Base::kModeGame));
    std::vector<uint8_t> record(kLargestRecordBytes);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(i * 7 + 1);
    record[0] = 0x11;
    const std::string hex = ToHex(record.data(), record.size());
    ASSERT_TRUE(m_peer.Command("send " + hex));
    ASSERT_TRUE(Pump([this] { return !m_sock.messages.empty(); }));
    ASSERT_EQ(1u, m_sock.messages.size());
    EXPECT_EQ(hex.size(), m_sock.messages[0].size());
    EXPECT_TRUE(hex == m_sock.messages[0]);
    EXPECT_EQ(std::vector<int>{Base::kEventConnected}, m_sock.Kinds());
}

namespace {

// A client of the peer's game port that speaks the key exchange by hand.
class CRawKitClient {
public:
    ~CRawKitClient()
    {
        if (m_socket != INVALID_SOCKET)
            closesocket(m_socket);
    }
    bool Connect(uint16_t port)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        // Only a guard: every read below ends with the peer's bytes or its close.
        DWORD guard = 10000;
        setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&guard), sizeof guard);
        sockaddr_in sa = {};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = inet_addr("127.0.0.1");
        return connect(m_socket, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    }
    bool Send(const std::string& bytes)
    {
        return send(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
    }
    // Reads until the peer closes; false when the read failed or the guard ran out.
    bool ReadUntilClosed(size_t* received)
    {
        char buf[4096];
        *received = 0;
        for (;;) {
            const int n = recv(m_socket, buf, sizeof buf, 0);
            if (n == 0)
                return true;
            if (n < 0)
                return false;
            *received += static_cast<size_t>(n);
        }
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
};

std::string BigEndianWord(uint32_t v)
{
    const char bytes[] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                          static_cast<char>(v)};
    return std::string(bytes, 4);
}

} // namespace

TEST_F(PeerSocketTest, AnEmptyOrNonHexKeyReplyIsAProtocolErrorThatThePeerLogsAndCloses)
{
    struct {
        const char* name;
        std::string reply;
        const char* error;
    } rows[] = {
        {"empty", BigEndianWord(0), "error bad client public key length 0"},
        {"not hex", BigEndianWord(6) + "XYZ123", "error bad client public key text"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(m_peer.Command("reset"));
        ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=game"));
        CRawKitClient client;
        ASSERT_TRUE(client.Connect(m_peer.GamePort()));
        ASSERT_TRUE(client.Send(BigEndianWord(0) + BigEndianWord(8) + r.reply));   // hello, then the reply
        size_t received = 0;
        ASSERT_TRUE(client.ReadUntilClosed(&received)) << "the peer left the connection open";
        EXPECT_GT(received, 0u);   // the server parameters came before the close
        const std::vector<std::string> t = m_peer.Transcript();
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(r.error, t[t.size() - 2]);
        EXPECT_EQ("closed kit error", t.back());
        EXPECT_TRUE(m_peer.Lines("key ").empty());
    }
}
