// A character's requests on the wire: the request table, the appearance
// requests with and without a cached record, the ship-look window's
// requests, the text and the posture and action senders, each message as the
// test peer unpacked it from the bundles.
#include <functional>

#include <gtest/gtest.h>

#include "models/character/MvCharacter.h"
#include "protocol/CharacterRequests.h"
#include "protocol/MvSocket.h"
#include "tests/models/CharacterWorldDouble.h"
#include "tests/net/PeerControl.h"

namespace {

const DWORD kPlayerId = 0x100;
const DWORD kOtherId = 0x2000001;
const int kFirstSequenceDraw = 0x10;

int DrawSequence() { return kFirstSequenceDraw; }

std::string Hex16(unsigned v)
{
    char text[8];
    snprintf(text, sizeof text, "%04x", v & 0xFFFF);
    return text;
}

class CharacterRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        CMvSocket::SetSequenceDraw(DrawSequence);
        ASSERT_NE(0, m_sock.Init());
        ASSERT_TRUE(ConnectGame());
        m_player.SetID((int)kPlayerId);
        m_other.SetID((int)kOtherId);
        m_world.player = &m_player;
        m_world.socket = &m_sock;
    }
    void TearDown() override
    {
        m_sock.Close();
        CMvSocket::SetSequenceDraw(nullptr);
    }

    bool ConnectGame()
    {
        if (!m_peer.Command("next cipher=blowfish mode=game"))
            return false;
        const size_t keys = m_peer.Lines("key ").size();
        if (m_sock.Connect("127.0.0.1", m_peer.GamePort(), CTavrinOnlineGameBaseSocket::kModeGame) != 0)
            return false;
        PumpUntil(m_sock, [this] { return m_sock.GetState() != CVceSocket::kStateConnecting; });
        if (m_sock.GetState() != CVceSocket::kStateConnected)
            return false;
        for (int i = 0; i < 300 && m_peer.Lines("key ").size() <= keys; ++i) {
            m_sock.Run(1);
            Sleep(2);
        }
        return m_peer.Lines("key ").size() > keys;
    }

    // The hex of every game message the peer unpacked so far.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> out;
        for (const std::string& l : m_peer.Lines("game "))
            out.push_back(l.substr(l.rfind(' ') + 1));
        return out;
    }
    // Sends what the socket gathered and returns the messages that arrived
    // since `before` messages; waits for `count` of them.
    std::vector<std::string> Flush(size_t before, size_t count)
    {
        m_sock.FlushQueue();
        for (int i = 0; i < 400 && Messages().size() < before + count; ++i) {
            m_sock.Run(1);
            Sleep(5);
        }
        std::vector<std::string> all = Messages();
        return std::vector<std::string>(all.begin() + (std::min)(before, all.size()), all.end());
    }
    // The sequence number the next numbered request carries.
    std::string NextSeq(int ahead = 0) { return Hex16(m_sock.GetSequence() + 1u + (unsigned)ahead); }

    CPeerControl m_peer;
    CMvSocket m_sock;
    CCharacterWorldDouble m_world;
    CMvCharacter m_player;
    CMvCharacter m_other;
};

} // namespace

TEST_F(CharacterRequestTest, PendingRequestsFollowTheTableAndItsWeights)
{
    struct Row {
        const char* name;
        bool player;
        int fieldKind;
        std::vector<int> needed;
        bool cached;  // a land and a sea record of version 7, stamp 0x0203, in the look cache
        int weight;
        // The messages after category and sub: "S" stands for the sequence number.
        std::vector<std::string> expected;
    };
    const std::string other = "02000001", player = "00000100";
    const Row rows[] = {
        {"another player: only the basic data", false, 2, {0, 1}, false, 1, {"0a29S" + other}},
        {"the player: both", true, 2, {0, 1}, false, 2, {"0a29S" + player, "0a2aS" + player}},
        {"nothing cached: the short land look", false, 2, {2}, false, 4, {"0a2bS" + other}},
        {"cached: version and stamp", false, 2, {2}, true, 4, {"0a2bS" + other + "070203"}},
        {"at sea the sea look", false, 0, {2, 3}, true, 4, {"0a2cS" + other + "070203"}},
        {"on land the land extra", true, 2, {4, 5}, false, 4, {"0a2dS"}},
        {"at sea the sea extra", true, 13, {5}, false, 4, {"0a2eS"}},
        {"a land look is not asked at sea", false, 0, {2}, false, 0, {}},
        {"the player's whole table", true, 2, {0, 1, 2, 4}, false, 10,
         {"0a29S" + player, "0a2aS" + player, "0a2bS" + player, "0a2dS"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMvCharacter& c = row.player ? m_player : m_other;
        c.SetDataState(0);
        for (int g : row.needed)
            c.NeedBlock(g);
        m_world.fieldKind = row.fieldKind;
        m_world.landLooks.clear();
        m_world.seaLooks.clear();
        if (row.cached) {
            CCharacterWorldDouble::SCachedLook look = {0x0203, {7}};
            m_world.landLooks[(DWORD)c.GetID()] = look;
            m_world.seaLooks[(DWORD)c.GetID()] = look;
        }
        std::vector<std::string> expected;
        int ahead = 0;
        for (std::string e : row.expected)
            expected.push_back(e.replace(e.find('S'), 1, NextSeq(ahead++)));
        const size_t before = Messages().size();
        EXPECT_EQ(row.weight, c.SendPendingRequests());
        EXPECT_EQ(expected, Flush(before, expected.size()));
        if (!expected.empty())
            EXPECT_TRUE(c.IsBlockRequested(row.needed.back()) || c.IsBlockRequested(row.needed.front()));
    }
    // The cached record went into the character before the request.
    EXPECT_EQ(7, m_other.m_seaLookRecord[0]);
}

TEST_F(CharacterRequestTest, ShipLookIsMarkedFirstSentNextAndPresentAtLast)
{
    m_world.fieldKind = 0;
    size_t before = Messages().size();
    EXPECT_FALSE(m_other.UpdateShipLook());
    EXPECT_TRUE(m_other.IsBlockNeeded(kDataSeaLook));
    const std::string seq = NextSeq();
    EXPECT_FALSE(m_other.UpdateShipLook());  // sends now
    EXPECT_TRUE(m_other.IsBlockRequested(kDataSeaLook));
    EXPECT_FALSE(m_other.UpdateShipLook());  // waits for the answer
    EXPECT_EQ(std::vector<std::string>({"0a2c" + seq + "02000001"}), Flush(before, 1));

    m_other.SetBlockPresent(kDataSeaLook);
    m_other.ClearBlockRequest(kDataSeaLook);
    before = Messages().size();
    EXPECT_TRUE(m_other.UpdateShipLook());
    EXPECT_TRUE(m_other.EnsureLandLook() == FALSE);  // the land look only marked
    EXPECT_TRUE(Flush(before, 0).empty());
    EXPECT_TRUE(m_other.IsBlockNeeded(kDataLandLook));
}

TEST_F(CharacterRequestTest, TextPostureSeatAndActionRequests)
{
    const size_t before = Messages().size();
    const std::string seq = NextSeq();
    m_other.SetHasText(TRUE);
    EXPECT_TRUE(m_other.RequestText());
    EXPECT_FALSE(m_other.IsTextUpToDate());
    EXPECT_EQ(1, SendPosture(m_sock, 3, 1));
    EXPECT_EQ(1, SendSeatPosture(m_sock, 59, 0));
    EXPECT_EQ(1, SendAction(m_sock, 157));
    EXPECT_EQ(std::vector<std::string>({"0a34" + seq + "02000001", "0a0b0301", "0a0d3b00", "0a209d"}),
              Flush(before, 4));
    int64_t stamped = 0;
    m_sock.GetLastRequestTime(stamped);
    EXPECT_NE(0, stamped);  // the posture and the action note their send time
}

TEST_F(CharacterRequestTest, WithoutASocketNothingIsAskedAndTheGroupsStayNeeded)
{
    m_world.socket = NULL;
    m_other.NeedBlock(kDataBasic);
    EXPECT_EQ(1, m_other.SendPendingRequests());  // the weight counts all the same
    EXPECT_TRUE(m_other.IsBlockNeeded(kDataBasic));
    EXPECT_FALSE(m_other.IsBlockRequested(kDataBasic));
    EXPECT_FALSE(m_other.RequestText());
}
