// The game socket on the wire against the test peer (tools/peer), which logs
// every record as the bundles and messages it holds. Only loopback round trips
// are waited for; the ping times run on a manual game clock.
#include <functional>

#include <gtest/gtest.h>

#include "net/PingTracker.h"
#include "net/vce/vce_internal.h"
#include "platform/seams/GameClock.h"
#include "protocol/GameCategories.h"
#include "tests/net/PeerControl.h"
#include "tests/protocol/MvSocketTestKit.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;
const int kPumpPasses = kPeerPumpPasses;

class MvSocketPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 7000000;
        SetManualClock(&m_clock);
        ASSERT_NE(0, m_sock.Init());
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
    // Connects in game mode and waits until the peer holds the key too.
    bool ConnectGame(const std::string& settings = "")
    {
        m_sock.Reset();
        return ConnectGameToPeer(m_peer, m_sock, settings);
    }
    // Ends the connection quietly and waits until the kit has freed it.
    bool Hangup()
    {
        m_sock.Disconnect();
        const VceConnBlock* b = m_sock.GetConnBlock();
        return Pump([b] { return !b || !vce_conn_is_valid(b->conn, b->serial); });
    }
    bool Send(const std::string& m) { return m_sock.Send(m.data(), static_cast<int>(m.size())) != FALSE; }
    // "bundle ..."/"single ..." lines: how the records left the client.
    std::vector<std::string> Records()
    {
        std::vector<std::string> out;
        for (const std::string& l : m_peer.Transcript())
            if (l.rfind("bundle ", 0) == 0 || l.rfind("single ", 0) == 0)
                out.push_back(l);
        return out;
    }
    // "depth cat len" of each message the peer unpacked.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const std::string& l : m_peer.Lines("game ")) {
            const size_t hex = l.rfind(' ');
            out.push_back(l.substr(5, hex - 5));
        }
        return out;
    }

    CPeerControl m_peer;
    CRecordingMvSocket m_sock;
    volatile DWORD m_clock = 0;
};

} // namespace

TEST_F(MvSocketPeerTest, MessagesGatherInBundlesOfAtMost1024Bytes)
{
    ASSERT_TRUE(ConnectGame());
    const std::string m1014 = Msg(10, 1013), m5 = Msg(11, 4), m6 = Msg(12, 5), m3 = Msg(13, 2);
    const std::string m1021 = Msg(14, 1020), m1020 = Msg(15, 1019);

    ASSERT_TRUE(Send(m1014));
    ASSERT_TRUE(Send(m5));            // 1017 + 2 + 5: exactly full
    EXPECT_EQ(1024, m_sock.GetBundleFill());
    EXPECT_EQ(1, m_sock.FlushQueue());
    EXPECT_EQ(0, m_sock.GetBundleFill());
    EXPECT_EQ(1, m_sock.FlushQueue());   // nothing gathered: nothing sent

    ASSERT_TRUE(Send(m1014));
    ASSERT_TRUE(Send(m6));            // does not fit: the 1017-byte bundle leaves first
    EXPECT_EQ(1 + 2 + 6, m_sock.GetBundleFill());
    ASSERT_TRUE(Send(m3));
    ASSERT_TRUE(Send(m1021));         // too large for any bundle: after the open one, on its own
    EXPECT_EQ(0, m_sock.GetBundleFill());
    ASSERT_TRUE(Send(m1020));
    EXPECT_EQ(1023, m_sock.GetBundleFill());
    EXPECT_EQ(1, m_sock.FlushQueue());

    ASSERT_TRUE(PeerSaw("bundle bytes=1023"));
    EXPECT_EQ(std::vector<std::string>({"bundle bytes=1024 entries=2", "bundle bytes=1017 entries=1",
                                        "bundle bytes=14 entries=2", "single bytes=1021",
                                        "bundle bytes=1023 entries=1"}),
              Records());
    EXPECT_EQ(std::vector<std::string>({"depth=1 cat=10 len=1014", "depth=1 cat=11 len=5", "depth=1 cat=10 len=1014",
                                        "depth=1 cat=12 len=6", "depth=1 cat=13 len=3", "depth=0 cat=14 len=1021",
                                        "depth=1 cat=15 len=1020"}),
              Messages());
    EXPECT_TRUE(m_peer.Has("game depth=1 cat=13 len=3 0d0001"));
}

TEST_F(MvSocketPeerTest, FlushNowLeavesOnTheNextServicePassAndPingIsRecorded)
{
    ASSERT_TRUE(ConnectGame("echo=0"));   // no ping decoder here to take the echo
    CPingTracker tracker;
    m_sock.SetPingTracker(&tracker);

    ASSERT_TRUE(Send(Msg(10, 3)));
    m_sock.SetBundling(TRUE);        // what the movement and chat-line senders do
    ASSERT_EQ(1, m_sock.SendPing());
    EXPECT_EQ(CPingTracker::kSent, tracker.GetSlotState(0));
    EXPECT_TRUE(m_peer.Lines("bundle ").empty());   // still gathered

    // The network service's pass between two turns.
    ASSERT_TRUE(m_sock.IsUrgent());
    EXPECT_EQ(1, m_sock.FlushQueue());
    m_sock.Run(1);
    EXPECT_FALSE(m_sock.IsUrgent());

    ASSERT_TRUE(PeerSaw("ping "));
    EXPECT_EQ(std::vector<std::string>{"bundle bytes=14 entries=2"}, Records());
    EXPECT_TRUE(m_peer.Has("game depth=1 cat=3 len=5 03006acfc0"));   // [3][u32 7000000]
    EXPECT_TRUE(m_peer.Has("ping 7000000"));
}

TEST_F(MvSocketPeerTest, ReceivedBundlesAreDeliveredAndBadRecordsCloseTheConnection)
{
    ASSERT_TRUE(ConnectGame());
    const std::string good = Bundle({Msg(10, 1), Bundle({Msg(11, 0), "", Msg(12, 2)}), Msg(13, 0)});
    ASSERT_TRUE(m_peer.Command("send " + Hex(good)));
    ASSERT_TRUE(Pump([this] { return m_sock.delivered.size() >= 4; }));
    EXPECT_EQ(std::vector<std::string>({"0a00", "0b", "0c0001", "0d"}), m_sock.delivered);
    EXPECT_EQ(nullptr, m_sock.log.Last(Base::kEventClosed));

    std::string deep = Msg(10, 1);
    for (int i = 0; i <= CMvSocket::kMaxBundleDepth; ++i)
        deep = Bundle({deep});
    const std::string bad[] = {
        "\xc8\x01",                                              // category 200
        Bundle({Msg(10, 1)}) + std::string("\x00\x0a", 2) + Msg(11, 8),   // truncated entry
        Bundle({Msg(10, 8192)}),                                 // entry of 8193 bytes
        deep,                                                    // nested too deep
        std::string(1, '\x7e'),                                  // a decoder's failure
    };
    for (const std::string& record : bad) {
        ASSERT_TRUE(Hangup());
        ASSERT_TRUE(m_peer.Command("reset"));
        ASSERT_TRUE(ConnectGame()) << Hex(record);
        ASSERT_TRUE(m_peer.Command("send " + Hex(record)));
        ASSERT_TRUE(Pump([this] { return m_sock.log.Last(Base::kEventClosed) != nullptr; })) << Hex(record);
        EXPECT_EQ(0x30004, m_sock.log.Last(Base::kEventClosed)->code) << Hex(record);
    }
}
