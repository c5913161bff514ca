// The base game socket in mode 3 against the peer's auth listener (the one the
// terms scene talks to): the 16-byte key exchange completes and record 12 is
// answered with [12][u32 0][u32 1]. The fixture names the peer's ready file
// (JSON with every port) and its transcript in MRV_PEER_READY.
#include <string>

#include <gtest/gtest.h>

#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/net/TestGameSocket.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

TEST(AuthListenerTest, SixteenByteKeyExchangeThenRecord12IsAnswered)
{
    volatile DWORD clock = 5000000;
    SetManualClock(&clock);
    CTestGameSocket sock;
    std::string transcript;
    ASSERT_EQ("", ConnectToPeerListener(sock, "auth", Base::kModeAuth, &transcript));
    // The peer logs the client's key reply once it holds the key too.
    bool agreed = PumpUntil(sock, [&] {
        std::string t = ReadHostFile(transcript);
        return t.find("hello version=0 keylen=16") != std::string::npos &&
               t.find("reply publen=") != std::string::npos;
    });
    ASSERT_TRUE(agreed) << ReadHostFile(transcript);

    ASSERT_EQ(1, sock.SendAuth12(7, "user", 0, 99));
    ASSERT_TRUE(PumpUntil(sock, [&] { return sock.Last(Base::kEventAuthRecord) != nullptr; }));
    // What the socket makes of the result is its own; the bytes are the peer's.
    EXPECT_EQ(12, sock.Last(Base::kEventAuthRecord)->category);
    EXPECT_NE(std::string::npos, ReadHostFile(transcript).find("\"dir\":\"out\",\"type\":12,"
                                                               "\"fields\":{\"type\":12},\"hex\":\"0c0000000000000001\""));
    sock.Close();
    SetManualClock(nullptr);
}

} // namespace
