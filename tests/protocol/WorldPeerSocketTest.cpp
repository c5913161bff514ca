// The game socket entering the world against the test peer's game server
// listener (mode 2, the port the world records name): the field request and
// the player's four pieces go out in two bundles, and the two records that
// come back hold, message for message, the bytes written out below from the
// message layouts (the peer's own tables carry the same bytes).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/seams/GameClock.h"
#include "protocol/MvSocket.h"
#include "tests/net/PeerControl.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

// Records every record it receives as the messages it holds, instead of
// handing them to the decoders.
class CWorldRecordingSocket : public CMvSocket {
public:
    int OnRecord(const char* data, int length) override
    {
        records.push_back(std::vector<std::string>());
        return CMvSocket::OnRecord(data, length);
    }
    int OnGameMessage(const char* data, int length) override
    {
        if (length >= 1 && static_cast<uint8_t>(data[0]) == 99)
            return CMvSocket::OnGameMessage(data, length);   // unpacks the bundle into this method
        if (!records.empty())
            records.back().push_back(ToHex(data, static_cast<size_t>(length)));
        return 0;
    }
    std::vector<std::vector<std::string>> records;
};

std::string Bytes(const std::string& hex)
{
    const std::vector<uint8_t> v = FromHex(hex);
    return std::string(v.begin(), v.end());
}

// The scenario's player: id 1001 (000003e9), "Tester"; the port field 6001
// (00001771) of kind 6; the spawn point (12345.0, 0, 23456.0) in world units.
const std::string kField =                                   // 32 bytes
    "0e01" "0101" "0001" "00001771" "06" "0000000000"        // P Q R T S
    "00" "00000000" "00" "00000000" "0001" "000003e9";       // A B C D, one id
const std::string kBaseInfo =                                // 24 bytes
    "0a29" "0102" "0001" "000003e9" "00000000" "54657374657200" "000000";
const std::string kAppearance =                              // 48 bytes
    "0a2a" "0103" "0001" "000003e9" "00" "0004d2" "000929" "00" + std::string(2 * 30, '0');
const std::string kShipOutline =                             // 29 bytes: kind 1, 16 payload bytes
    "0a2c" "0104" "0001" "000003e9" "01" "0010" + std::string(2 * 16, '0');
const std::string kSeaStatus =                               // 108 bytes, presence flags 0
    "0a2e" "0105" "0001" "000003e9" + std::string(2 * 98, '0');

class WorldPeerSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer this test cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 5000000;
        SetManualClock(&m_clock);
        ASSERT_NE(0, m_sock.Init());
    }
    void TearDown() override
    {
        m_sock.Close();
        SetManualClock(nullptr);
    }

    // "" or why the connection to the game server listener failed.
    std::string Connect()
    {
        const char* ready = getenv("MRV_PEER_READY");
        if (ready == NULL || *ready == 0)
            return "MRV_PEER_READY is not set: run through ctest, whose fixture starts tools/peer";
        const unsigned port = ReadyNumber(ReadHostFile(ready), "game_server");
        if (port == 0)
            return "no game_server port in the peer's ready file";
        if (m_sock.Connect("127.0.0.1", static_cast<uint16_t>(port), Base::kModeGame) != 0)
            return "the connect was refused at once";
        // The admission notice is the first record.
        if (!PumpUntil(m_sock, [this] { return !m_sock.records.empty(); }))
            return "no admission notice";
        if (m_sock.records[0] != std::vector<std::string>{"ff00"})
            return "the first record is not the admission notice";
        m_sock.records.clear();
        return "";
    }
    bool Send(const std::string& hex)
    {
        const std::string m = Bytes(hex);
        return m_sock.Send(m.data(), static_cast<int>(m.size())) != FALSE;
    }

    CPeerControl m_peer;
    CWorldRecordingSocket m_sock;
    volatile DWORD m_clock = 0;
};

} // namespace

TEST_F(WorldPeerSocketTest, FieldThenThePlayersPiecesComeBackAsTwoRecords)
{
    ASSERT_EQ("", Connect());

    ASSERT_TRUE(Send("0e010101"));
    ASSERT_EQ(1, m_sock.FlushQueue());
    ASSERT_TRUE(PumpUntil(m_sock, [this] { return m_sock.records.size() >= 1; }));

    ASSERT_TRUE(Send("0a290102000003e9"));
    ASSERT_TRUE(Send("0a2a0103000003e9"));
    ASSERT_TRUE(Send("0a2c0104000003e9"));
    ASSERT_TRUE(Send("0a2e0105"));
    ASSERT_EQ(1, m_sock.FlushQueue());
    ASSERT_TRUE(PumpUntil(m_sock, [this] { return m_sock.records.size() >= 2; }));

    ASSERT_EQ(32u, kField.size() / 2);
    ASSERT_EQ(24u, kBaseInfo.size() / 2);
    ASSERT_EQ(48u, kAppearance.size() / 2);
    ASSERT_EQ(29u, kShipOutline.size() / 2);
    ASSERT_EQ(108u, kSeaStatus.size() / 2);
    const std::vector<std::vector<std::string>> want = {
        {kField},
        {kBaseInfo, kAppearance, kShipOutline, kSeaStatus},
    };
    EXPECT_EQ(want, m_sock.records);
    EXPECT_EQ(static_cast<uint32_t>(CVceSocket::kStateConnected), m_sock.GetState()) << "the peer closed";
}
