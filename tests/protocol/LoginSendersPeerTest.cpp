// The login, pre-login and character-selection requests as the test peer
// receives them: every message byte for byte from the peer's transcript.
#include <gtest/gtest.h>

#include <cstring>

#include "net/vce/vce_internal.h"
#include "platform/seams/GameClock.h"
#include "protocol/CharacterMessages.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/net/PeerControl.h"
#include "tests/protocol/LoginTestKit.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

// The first request of the connection carries 0x1234.
int FixedDraw() { return 0x1233; }

class LoginSendersPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 9000000;
        SetManualClock(&m_clock);
        CMvSocket::SetSequenceDraw(&FixedDraw);
        m_sock.SetEventSink(&m_sink);
        ASSERT_NE(0, m_sock.Init());
        ASSERT_TRUE(m_peer.Command("next cipher=blowfish mode=game"));
        const size_t keys = m_peer.Lines("key ").size();
        ASSERT_EQ(0, m_sock.Connect("127.0.0.1", m_peer.GamePort(), Base::kModeGame));
        ASSERT_TRUE(PumpUntil(m_sock, [this] { return m_sock.GetState() != CVceSocket::kStateConnecting; }));
        ASSERT_EQ(CVceSocket::kStateConnected, m_sock.GetState());
        for (int i = 0; i < 300 && m_peer.Lines("key ").size() <= keys; ++i) {
            m_sock.Run(1);
            Sleep(2);
        }
        ASSERT_GT(m_peer.Lines("key ").size(), keys);
    }
    void TearDown() override
    {
        m_sock.Close();
        CMvSocket::SetSequenceDraw(nullptr);
        SetManualClock(nullptr);
    }

    // Sends the gathered bundle and gives the hex of every message the peer
    // has received so far, in order.
    std::vector<std::string> Received(size_t expected)
    {
        m_sock.FlushQueue();
        std::vector<std::string> out;
        for (int i = 0; i < 600; ++i) {
            out.clear();
            for (const std::string& l : m_peer.Lines("game "))
                out.push_back(l.substr(l.rfind(' ') + 1));
            if (out.size() >= expected)
                break;
            m_sock.Run(1);
            Sleep(5);
        }
        return out;
    }

    CPeerControl m_peer;
    CMvSocket m_sock;
    CCopyingSink m_sink;
    volatile DWORD m_clock = 0;
};

std::string HexOf(const std::string& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

} // namespace

TEST_F(LoginSendersPeerTest, SelectionRequestsGoOutByteForByte)
{
    EXPECT_EQ(1, m_sock.SendCharacter3());                                        // 1234
    EXPECT_EQ(1, m_sock.SendCharacter2(1001, "0123456789abcdef0123456789abcdef", 1));   // 1235
    EXPECT_EQ(1, m_sock.SendCharacter4(0x01020304));                              // 1236
    EXPECT_EQ(1, m_sock.SendCharacter5());                                        // 1237
    // One letter and 21 Hangul syllables: 64 bytes of UTF-8, cut to 61 so
    // that no syllable is split.
    std::wstring name = L"A";
    for (int i = 0; i < 21; ++i)
        name += static_cast<wchar_t>(0xAC00 + i);
    EXPECT_EQ(0x1238, m_sock.SendCharacter6(7, name.c_str(), L"tag", 0x55, 0xA1B2C3D4));
    EXPECT_EQ(0x1239, m_sock.SendCharacter7(7, L"Neo", name.c_str()));
    EXPECT_EQ(1, m_sock.SendCharacter98());                                       // 123a
    EXPECT_EQ(1, m_sock.SendCharacter99());                                       // 123b
    EXPECT_EQ(1, m_sock.SendLogin2(1));                                           // 123c

    std::string cut;   // "A" and 20 syllables
    cut += "41";
    for (int i = 0; i < 20; ++i) {
        const wchar_t ch = static_cast<wchar_t>(0xAC00 + i);
        char utf8[3] = {static_cast<char>(0xE0 | (ch >> 12)), static_cast<char>(0x80 | ((ch >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (ch & 0x3F))};
        cut += ToHex(utf8, 3);
    }
    ASSERT_EQ(2u + 120u, cut.size());
    const std::vector<std::string> want = {
        "0a031234",
        // id 1001, the machine id and its zero, value 1
        "0a021235000003e9" + HexOf("0123456789abcdef0123456789abcdef") + "00" "00000001",
        "0a04123601020304",
        "0a051237",
        "0a06123800000007" + cut + "00" + HexOf("tag") + "00" "55" "a1b2c3d4",
        "0a07123900000007" + HexOf("Neo") + "00" + cut + "00",
        "0a62123a",
        "0a63123b",
        "02123c0001",
    };
    EXPECT_EQ(want, Received(want.size()));
    EXPECT_EQ(4u + 4u + 61u + 1u + 4u + 1u + 4u, want[4].size() / 2);
}

TEST_F(LoginSendersPeerTest, MakingAndSettingsRequestsGoOutByteForByte)
{
    SCharaMakeRecord record;
    memset(&record, 0, sizeof record);
    memset(record.name, 'n', 60);                // 60 bytes of name, then its zero
    record.bodyType = 2;
    record.nation = 3;
    record.job = 0x0405;
    for (int i = 0; i < SCharaMakeRecord::kLookBytes; ++i)
        record.look[i] = static_cast<uint8_t>(0x10 + i);
    record.values[0] = 1001;
    record.values[2] = 0x7FFFFFFF;
    EXPECT_EQ(1, m_sock.SendCharacter1(record, 0xFFFFFFFF));                    // 1234

    // A name that fills its 64 bytes without a zero is read inside them alone.
    SCharaMakeRecord full = record;
    memset(full.name, 'f', sizeof full.name);
    EXPECT_EQ(1, m_sock.SendCharacter1(full, 0));                               // 1235

    SClientSettings settings;
    settings.valueA = 0x80000001;
    settings.valueC = 1;
    settings.valueD = 2;
    settings.valueE = 3;
    settings.valueF = 0xFFFF;
    settings.colours[0] = 0xFF102030;
    settings.colours[17] = 0x01020304;
    settings.byteB = 9;
    settings.floats[0] = 1.0f;
    settings.floats[3] = -2.0f;
    EXPECT_EQ(1, m_sock.SendCharacter81(settings));                             // 1236
    EXPECT_EQ(1, m_sock.SendCharacter82(0x00C0FFEE));                           // 1237
    EXPECT_EQ(1, m_sock.SendCharacter83(settings));                             // 1238
    uint8_t list[24];
    for (int i = 0; i < 24; ++i)
        list[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(1, m_sock.SendCharacter84(list));                                 // 1239

    std::string look;
    for (int i = 0; i < 17; ++i)
        look += ToHex(&record.look[i], 1);
    const std::string tail = "02" "03" "0405" "0011" + look + "000003e9" "00000000" "7fffffff" "00000000" "00000000";
    std::string colours = "ff102030";
    for (int i = 1; i < 17; ++i)
        colours += "00000000";
    colours += "01020304";
    std::string settingList = "0018";
    for (int i = 0; i < 24; ++i)
        settingList += ToHex(&list[i], 1);
    const std::vector<std::string> want = {
        "0a011234" + HexOf(std::string(60, 'n')) + "00" + tail + "ffffffff",
        "0a011235" + HexOf(std::string(64, 'f')) + "00" + tail + "00000000",
        "0a511236" "80000001" "0001" "0002" "0003" "ffff" "00" + colours + "09" "3f800000" "00000000" "00000000"
        "c0000000",
        "0a521237" "00c0ffee",
        "0a531238" + colours,
        "0a541239" + settingList,
    };
    const std::vector<std::string> got = Received(want.size());
    EXPECT_EQ(want, got);
    ASSERT_EQ(want.size(), got.size());
    EXPECT_EQ(112u, got[0].size() / 2);
    EXPECT_EQ(106u, got[2].size() / 2);
    EXPECT_EQ(76u, got[4].size() / 2);
    EXPECT_EQ(30u, got[5].size() / 2);
}

TEST_F(LoginSendersPeerTest, PreloginTextsFitFiveHundredTwelveBytes)
{
    const std::string a(250, 'a'), b(250, 'b');
    EXPECT_EQ(1, m_sock.SendPrelogin1(a.c_str(), b.c_str()));                   // 1234
    // 4 + 255 + 255 = 514 bytes: refused, its number spent.
    const std::string c(254, 'c'), d(254, 'd');
    EXPECT_EQ(-1, m_sock.SendPrelogin1(c.c_str(), d.c_str()));                  // 1235
    EXPECT_EQ(0x1235, m_sock.GetSequence());
    EXPECT_EQ(1, m_sock.SendPrelogin1("", ""));                                 // 1236

    const std::vector<std::string> got = Received(2);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(507u, got[0].size() / 2);
    EXPECT_EQ("50011234" + HexOf(a) + "00" + HexOf(b) + "00" "00", got[0]);
    EXPECT_EQ("5001123600" "00" "00", got[1]);
    // Nothing the peer sent back closed the connection.
    EXPECT_EQ(CVceSocket::kStateConnected, m_sock.GetState());
}
