// A fireworks list whose count would wrap the length test, received from the
// test peer alone and inside a bundle: the record is refused before any
// element is made, nothing is raised, and the connection closes as for any
// bad record.
#include <functional>

#include <gtest/gtest.h>

#include "net/vce/vce_internal.h"
#include "platform/seams/GameClock.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/MessageConventions.h"
#include "tests/net/PeerControl.h"
#include "tests/protocol/MvSocketTestKit.h"
#include "tests/protocol/WireBytes.h"

namespace {

typedef CTavrinOnlineGameBaseSocket FireworksPeerBase;

// 20 bytes: [101][135][u32 0x13B13B14] and 14 record bytes. 6 + 13 x count
// is 2 in 32 bits.
std::string WrappingFireworks()
{
    CWire w;
    w.U8(CAT_CHARA_STATE).U8(CHS_FIREWORKS_EVENTS).U32(0x13B13B14u).Fill(14, 0);
    return w.Str();
}

} // namespace

TEST(CharaStateFireworksPeer, WrappingCountClosesTheConnection)
{
    CPeerControl peer;
    // Without the peer this test cannot run: that is a failure, not a skip.
    ASSERT_TRUE(peer.Open()) << peer.Error();
    volatile DWORD clock = 7000000;
    SetManualClock(&clock);
    CRecordingMvSocket sock;
    ASSERT_NE(0, sock.Init());

    const std::string records[] = {WrappingFireworks(), Bundle({Msg(10, 1), WrappingFireworks()})};
    for (const std::string& record : records) {
        SCOPED_TRACE(Hex(record));
        ASSERT_TRUE(peer.Command("reset"));
        sock.Reset();
        ASSERT_TRUE(ConnectGameToPeer(peer, sock));
        ASSERT_TRUE(peer.Command("send " + Hex(record)));
        ASSERT_TRUE(PumpUntil(sock, [&sock] { return sock.log.Last(FireworksPeerBase::kEventClosed) != nullptr; }));
        EXPECT_EQ(0x30004, sock.log.Last(FireworksPeerBase::kEventClosed)->code);
        for (const SLoggedEvent& e : sock.log.events)
            EXPECT_NE(CAT_CHARA_STATE, e.category);
        sock.Disconnect();
        const VceConnBlock* b = sock.GetConnBlock();
        PumpUntil(sock, [b] { return !b || !vce_conn_is_valid(b->conn, b->serial); });
    }
    sock.Close();
    SetManualClock(nullptr);
}
