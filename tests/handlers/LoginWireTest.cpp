// The login side of the game server on the wire: the application's game
// socket connects in mode 2 to the test peer's game server listener (the port
// the world records name); what the peer answers goes through the receive
// dispatcher, the decoders and the handler frame into the application's
// state and the character select store.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "login/select/CharaSelectData.h"
#include "net/PingTracker.h"
#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"
#include "tests/support/StandInLog.h"
#include "tests/support/TestProductApp.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/services/FeatureServices.h"
#include "world/services/NetServices.h"
#include "scenes/base/WorldNames.h"

namespace
{
typedef CTavrinOnlineGameBaseSocket Base;

class CWireApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CWireApp() : CTestProductApp<CMarivelBaseApp>("H27cWireTest") {}
};

class LoginWireTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 9000000;
        SetManualClock(&m_clock);
        GetCharaSelectData().Reset();
        GetWorldNameTable().Reset();
    }
    void TearDown() override
    {
        m_app.GetGameSocket().Close();
        SetManualClock(nullptr);
    }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(m_app.GetGameSocket(), done); }

    // Connects to the game server listener with the settings for this
    // connection; "" or the reason it failed.
    std::string Connect(const std::string& settings = "")
    {
        if (!settings.empty() && !m_peer.Command("next " + settings))
            return "the peer did not take: next " + settings;
        const char* ready = getenv("MRV_PEER_READY");
        if (ready == NULL || *ready == 0)
            return "MRV_PEER_READY is not set: run through ctest, whose fixture starts tools/peer";
        const unsigned port = ReadyNumber(ReadHostFile(ready), "game_server");
        if (port == 0)
            return "no game_server port in the peer's ready file";
        CMvSocket& sock = m_app.GetGameSocket();
        if (sock.Init() != TRUE)
            return "the socket did not start";
        m_app.BeginConnect();
        if (sock.Connect("127.0.0.1", static_cast<uint16_t>(port), Base::kModeGame) != 0)
            return "the connect was refused at once";
        if (!Pump([this] { return m_app.GetLoginConnectStatus() >= 4; }))
            return "no admission notice";
        return "";
    }

    // The peer's JSON-lines transcript, whole.
    std::string Transcript()
    {
        const char* ready = getenv("MRV_PEER_READY");
        return ready != NULL ? ReadHostFile(ReadyText(ReadHostFile(ready), "transcript")) : std::string();
    }
    bool PeerLogged(const std::string& text)
    {
        for (int i = 0; i < 300; ++i)
        {
            if (Transcript().find(text) != std::string::npos)
                return true;
            m_app.GetGameSocket().Run(1);
            Sleep(5);
        }
        return false;
    }

    CGameCore& Core() { return *m_app.GetGameCore(); }

    CPeerControl m_peer;
    CWireApp m_app;
    volatile DWORD m_clock = 0;
};
}  // namespace

TEST_F(LoginWireTest, AdmissionThenTheListReachesTheStore)
{
    ASSERT_EQ("", Connect());
    EXPECT_EQ(5, m_app.GetLoginConnectStatus());

    CCharaSelectData& store = GetCharaSelectData();
    store.SetWaiting0();
    ASSERT_GT(m_app.GetGameSocket().SendCharacter3(), 0);
    m_app.GetGameSocket().FlushQueue();
    ASSERT_TRUE(Pump([&] { return store.GetState() != 0; }));
    EXPECT_EQ(2, store.GetState());
    ASSERT_EQ(1, store.GetCharacterList().GetSize());
    EXPECT_EQ(1001u, store.GetCharacterList()[0].GetId());
    EXPECT_EQ(CStringW(L"Tester"), store.GetCharacterList()[0].GetName());
    EXPECT_EQ(1u, store.GetCurrentWorld());
    EXPECT_EQ(-1, store.GetReplyField3());
    EXPECT_EQ(-1, store.GetReplyField4());
    EXPECT_EQ(-1, store.GetReplyField5());
    EXPECT_EQ(-1, store.GetReplyField6());
}

TEST_F(LoginWireTest, TheEntryAnswerFillsTheOptionsAndWorldsAndEndsInState14)
{
    // The field position record rides ahead of the answer in its bundle.
    ASSERT_EQ("", Connect(""));
    CCharaSelectData& store = GetCharaSelectData();
    GetGameOptions().SetFlags(0);
    store.SetWaiting4();
    ASSERT_GT(m_app.GetGameSocket().SendCharacter2(1001, "0123456789abcdef0123456789abcdef", 1), 0);
    m_app.GetGameSocket().FlushQueue();
    ASSERT_TRUE(Pump([&] { return store.GetState() != 12; }));
    EXPECT_EQ(14, store.GetState());
    // The peer's account: settings value 3, world ids 0 and one world entry,
    // world 1 "TestWorld" tagged "TW".
    EXPECT_EQ(3u, GetGameOptions().GetFlags());
    EXPECT_EQ(0u, GetWorldNameTable().GetOwnWorldId());
    EXPECT_EQ(CStringW(L"TestWorld"), GetWorldNameTable().GetName(1));
    EXPECT_EQ(CStringW(L"TW"), GetWorldNameTable().GetName2(1));
    EXPECT_EQ(1, Core().GetPlayerRecord().bytes2[0]);
    EXPECT_EQ(1, Core().GetPlayerRecord().bytes2[1]);
}

TEST_F(LoginWireTest, AnEchoedPingReachesTheTrackerAndTheConnectionStays)
{
    ASSERT_EQ("", Connect());
    CMvSocket& sock = m_app.GetGameSocket();
    ASSERT_EQ(1, sock.SendPing());
    EXPECT_EQ(CPingTracker::kSent, m_app.GetPingTracker().GetSlotState(0));
    sock.FlushQueue();
    ASSERT_TRUE(Pump([&] { return m_app.GetPingTracker().GetSlotState(0) != CPingTracker::kSent; }));
    EXPECT_NE(CPingTracker::kSent, m_app.GetPingTracker().GetSlotState(0));
    // Still connected: a list request is answered.
    CCharaSelectData& store = GetCharaSelectData();
    store.SetWaiting0();
    ASSERT_GT(sock.SendCharacter3(), 0);
    sock.FlushQueue();
    ASSERT_TRUE(Pump([&] { return store.GetState() != 0; }));
    EXPECT_EQ(2, store.GetState());
    EXPECT_EQ(CVceSocket::kStateConnected, sock.GetState());
}

TEST_F(LoginWireTest, TheOptionsSeatAndLeaveRequestsGoOutThroughTheConnectedSocket)
{
    {
        // Before the game socket is connected nothing goes out.
        CNoServiceCallObserver noObserver;
        EXPECT_EQ(-1, SendCharacter98());
        EXPECT_EQ(-1, SendLogin2(1));
    }
    ASSERT_EQ("", Connect());
    GetGameOptions().SetFlags(0x80000003);
    EXPECT_NE(-1, GetGameOptions().SendFlags());
    EXPECT_NE(-1, GetGameOptions().SendOptions());
    EXPECT_NE(-1, SendCharacter98());
    EXPECT_NE(-1, SendLogin2(1));
    m_app.GetGameSocket().FlushQueue();
    ASSERT_TRUE(PeerLogged("\"hex\":\"02")) << Transcript();
    const std::string t = Transcript();
    // Sub-command 82 carries the flags big-endian after the sequence number.
    EXPECT_NE(std::string::npos, t.find("80000003")) << t;
    EXPECT_NE(std::string::npos, t.find("\"hex\":\"0a52")) << t;
    EXPECT_NE(std::string::npos, t.find("\"hex\":\"0a51")) << t;
    EXPECT_NE(std::string::npos, t.find("\"hex\":\"0a62")) << t;
}

TEST_F(LoginWireTest, ARefusedPreloginEndsTheLoginWithItsResult)
{
    ASSERT_EQ("", Connect("prelogin=-524"));
    m_app.BeginLogin();
    ASSERT_NE(-1, m_app.GetGameSocket().SendPrelogin1("", ""));
    m_app.GetGameSocket().FlushQueue();
    ASSERT_TRUE(Pump([&] { return m_app.m_nLoginState != 1; }));
    EXPECT_EQ(4, m_app.m_nLoginState);
    EXPECT_EQ(-524, m_app.m_nLoginResult);
}

TEST_F(LoginWireTest, AnAcceptedPreloginLogsInAndRestartsThePingTimer)
{
    ASSERT_EQ("", Connect());
    m_app.BeginLogin();
    m_app.m_dwPingTime = 0;
    m_app.m_dwPingInterval = 0;
    m_clock = 9123456;
    ASSERT_NE(-1, m_app.GetGameSocket().SendPrelogin1("", ""));
    m_app.GetGameSocket().FlushQueue();
    ASSERT_TRUE(Pump([&] { return m_app.m_nLoginState != 1; }));
    EXPECT_EQ(2, m_app.m_nLoginState);
    EXPECT_EQ(9123456u, m_app.m_dwPingTime);
    EXPECT_NE(0u, m_app.m_dwPingInterval);
}
