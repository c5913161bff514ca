// The base game socket in mode 2 against the peer's game server listener (the
// port the world records name): the 8-byte key exchange completes and the
// first record is the admission notice [255][0]. The fixture names the peer's
// ready file (JSON with every port) and its transcript in MRV_PEER_READY.
#include <string>

#include <gtest/gtest.h>

#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/net/TestGameSocket.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

TEST(GameServerListenerTest, EightByteKeyExchangeThenTheAdmissionNoticeComesFirst)
{
    volatile DWORD clock = 5000000;
    SetManualClock(&clock);
    CTestGameSocket sock;
    std::string transcript;
    ASSERT_EQ("", ConnectToPeerListener(sock, "game_server", Base::kModeGame, &transcript));
    ASSERT_TRUE(PumpUntil(sock, [&] { return sock.Last(Base::kEventNotice) != nullptr; }))
        << ReadHostFile(transcript);
    // Connected, then the notice: nothing came before it.
    EXPECT_EQ((std::vector<int>{Base::kEventConnected, Base::kEventNotice}), sock.Kinds());
    EXPECT_EQ(255, sock.Last(Base::kEventNotice)->category);
    EXPECT_EQ(0, sock.Last(Base::kEventNotice)->value);
    ASSERT_EQ(1u, sock.messages.size());
    EXPECT_EQ("ff00", sock.messages[0]);

    std::string t = ReadHostFile(transcript);
    EXPECT_NE(std::string::npos, t.find("\"listener\":\"game_server\"")) << t;
    EXPECT_NE(std::string::npos, t.find("hello version=0 keylen=8")) << t;
    EXPECT_NE(std::string::npos, t.find("\"event\":\"admission\",\"flag\":0,\"hex\":\"ff00\"")) << t;
    sock.Close();
    SetManualClock(nullptr);
}

} // namespace
