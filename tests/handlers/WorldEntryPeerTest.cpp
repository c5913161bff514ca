// Entering the port on the wire: the application's game socket, dispatcher,
// decoders, handlers and game core against the test peer's in-world side,
// with a stand-in world scene. The field request is answered, the listed
// player appears and asks for its pieces in one bundle, and the status piece
// confirms the entry; the peer's fault switches change one answer each.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "data/MessageText.h"
#include "platform/seams/GameClock.h"
#include "protocol/FieldMessages.h"
#include "tests/handlers/FatalWarningView.h"
#include "tests/net/PeerControl.h"
#include "tests/support/StandInLog.h"
#include "tests/support/TestProductApp.h"
#include "world/GameCore.h"
#include "world/services/BattleServices.h"
#include "tests/handlers/RecMainScene.h"
#include "world/services/SceneServices.h"

namespace
{
typedef CTavrinOnlineGameBaseSocket Base;

// The peer's player (the scenario's first character) and the scenario's port.
const DWORD kPlayerId = 1001;
const DWORD kPortField = 6001;
const int kBrokenRecordClose = 0x30004;
const int kRequestBudget = 100;

class CEntryApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CEntryApp() : CTestProductApp<CMarivelBaseApp>("H31eEntryTest") {}
};

// Records the socket's events, then hands them on as the application's own
// sink does.
class CEventTap : public IMvSocketEvents
{
public:
    explicit CEventTap(CMarivelBaseApp& app) : m_app(app) {}
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        if (kind == Base::kEventClosed)
            closeCodes.push_back(code);
        m_app.CMMORPGBaseApp::OnSocketEvent(kind, category, sub, code, data);
        return 0;
    }
    std::vector<int> closeCodes;

private:
    CMarivelBaseApp& m_app;
};

class WorldEntryPeerTest : public ::testing::Test
{
protected:
    WorldEntryPeerTest() : m_tap(m_app) {}

    void SetUp() override
    {
        // Without the peer these tests cannot run: that is a failure, not a skip.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        m_clock = 9000000;
        SetManualClock(&m_clock);
        ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
        if (Core().GetMap().GetField(kPortField) == NULL)
            ASSERT_TRUE(Core().GetMap().Load()) << "the login tree's field files are missing";
        ASSERT_TRUE(Core().GetMap().SetCurrentField(kPortField)) << "the generated map lacks the scenario's port";
        ASSERT_EQ(6, Core().GetMap().GetFieldKind()) << "the scenario's port is not of kind 6";
        Core().GetPlayer().SetID((int)kPlayerId);
        SetMainScene(&m_scene);
        GetWarningMessageStore().Clear();
        StandInLogClear();
    }
    void TearDown() override
    {
        m_app.GetGameSocket().Close();
        m_app.GetGameSocket().SetEventSink(NULL);
        SetMainScene(NULL);
        GetWarningMessageStore().Clear();
        SetManualClock(nullptr);
    }

    // One frame as a running world scene and the network service make it:
    // the request budget, the outgoing bundle flushed, the socket run.
    void Frame()
    {
        Core().IssueInfoRequests(kRequestBudget);
        m_app.GetGameSocket().FlushQueue();
        m_app.GetGameSocket().Run(1);
    }
    bool Pump(const std::function<bool()>& done)
    {
        for (int i = 0; i < kPeerPumpPasses; ++i)
        {
            Frame();
            if (done()) return true;
            Sleep(1);
        }
        return false;
    }
    // Frames for a while, for answers that must not change anything.
    void PumpAWhile()
    {
        for (int i = 0; i < 200; ++i)
        {
            Frame();
            Sleep(2);
        }
    }

    // Connects in game mode with the peer's settings for this connection and
    // asks for the field; "" or the reason it failed.
    std::string ConnectAndAskField(const std::string& settings)
    {
        if (!m_peer.Command("next role=port " + settings))
            return "the peer did not take: next role=port " + settings;
        const char* ready = getenv("MRV_PEER_READY");
        if (ready == NULL || *ready == 0)
            return "MRV_PEER_READY is not set: run through ctest, whose fixture starts tools/peer";
        const unsigned port = ReadyNumber(ReadHostFile(ready), "game_server");
        if (port == 0)
            return "no game_server port in the peer's ready file";
        m_transcriptStart = Transcript().size();
        CMvSocket& sock = m_app.GetGameSocket();
        if (sock.Init() != TRUE)
            return "the socket did not start";
        sock.SetEventSink(&m_tap);
        m_app.BeginConnect();
        if (sock.Connect("127.0.0.1", static_cast<uint16_t>(port), Base::kModeGame) != 0)
            return "the connect was refused at once";
        if (!PumpUntil(sock, [this] { return m_app.GetLoginConnectStatus() >= 4; }))
            return "no admission notice";
        if (SendField1(sock) == 0)
            return "the field request was refused";
        sock.FlushQueue();
        return "";
    }

    // The peer's JSON-lines transcript, whole.
    std::string Transcript()
    {
        const char* ready = getenv("MRV_PEER_READY");
        return ready != NULL ? ReadHostFile(ReadyText(ReadHostFile(ready), "transcript")) : std::string();
    }
    // The lines of one event ("request", "answer") since the last connect.
    std::vector<std::string> Lines(const std::string& event)
    {
        std::vector<std::string> out;
        const std::string whole = Transcript();
        const std::string t = whole.size() >= m_transcriptStart ? whole.substr(m_transcriptStart) : whole;
        const std::string key = "\"event\": \"" + event + "\"";
        const std::string keyTight = "\"event\":\"" + event + "\"";
        size_t start = 0;
        while (start < t.size())
        {
            size_t end = t.find('\n', start);
            if (end == std::string::npos) end = t.size();
            const std::string line = t.substr(start, end - start);
            if (line.find(key) != std::string::npos || line.find(keyTight) != std::string::npos) out.push_back(line);
            start = end + 1;
        }
        return out;
    }
    // The hex of every request the peer logged, in order.
    std::vector<std::string> RequestHex()
    {
        std::vector<std::string> out;
        for (const std::string& line : Lines("request"))
        {
            size_t at = line.rfind("\"hex\"");
            if (at == std::string::npos) continue;
            at = line.find('"', line.find(':', at) + 1);
            out.push_back(line.substr(at + 1, line.find('"', at + 1) - at - 1));
        }
        return out;
    }
    static int Count(const std::vector<std::string>& hex, const std::string& prefix)
    {
        int n = 0;
        for (const std::string& h : hex) n += h.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    bool WaitForRequests(const std::string& prefix, int count)
    {
        for (int i = 0; i < 600; ++i)
        {
            if (Count(RequestHex(), prefix) >= count) return true;
            Frame();
            Sleep(5);
        }
        return false;
    }

    CGameCore& Core() { return *m_app.GetGameCore(); }
    DWORD Flags() const { return m_scene.GetSceneFlags(); }

    CPeerControl m_peer;
    CEntryApp m_app;
    CEventTap m_tap;
    CRecHandlerMainScene m_scene;
    volatile DWORD m_clock = 0;
    size_t m_transcriptStart = 0;
};
}  // namespace

TEST_F(WorldEntryPeerTest, ThePortIsEnteredFieldFirstThenThePiecesInOneBundleThenTheStatus)
{
    ASSERT_EQ("", ConnectAndAskField(""));
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kFieldReady) != 0; })) << Transcript();
    EXPECT_EQ((DWORD)CMainScene::kFieldReady, Flags()) << "flag 2 must wait for the status answer";
    EXPECT_TRUE(Core().FindCharacter(kPlayerId) != NULL);
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kWorldEntered) != 0; })) << Transcript();
    EXPECT_TRUE(StandInLogHas("MainScene::OnWorldReady"));
    EXPECT_FALSE(FatalWarning().pending);

    // The field request first; then, in the port, 41, 42, 44 without a cached
    // outline (8 bytes) and 46 (4 bytes), answered together: one client bundle.
    const std::vector<std::string> hex = RequestHex();
    ASSERT_GE(hex.size(), 5u) << Transcript();
    size_t field = 0;
    while (field < hex.size() && hex[field].rfind("0e01", 0) != 0) ++field;
    ASSERT_LT(field + 4, hex.size()) << Transcript();
    EXPECT_EQ(8u, hex[field].size());
    const std::string id = "000003e9";
    EXPECT_EQ("0a29", hex[field + 1].substr(0, 4));
    EXPECT_EQ(id, hex[field + 1].substr(8));
    EXPECT_EQ("0a2a", hex[field + 2].substr(0, 4));
    EXPECT_EQ(id, hex[field + 2].substr(8));
    EXPECT_EQ("0a2c", hex[field + 3].substr(0, 4));
    EXPECT_EQ(16u, hex[field + 3].size());
    EXPECT_EQ(id, hex[field + 3].substr(8));
    EXPECT_EQ("0a2e", hex[field + 4].substr(0, 4));
    EXPECT_EQ(8u, hex[field + 4].size());
    bool together = false;
    for (const std::string& line : Lines("answer"))
    {
        const size_t a = line.find("\"0a29"), b = line.find("\"0a2a"), c = line.find("\"0a2c"), d = line.find("\"0a2e");
        together = together || (a != std::string::npos && a < b && b < c && c < d && d != std::string::npos);
    }
    EXPECT_TRUE(together) << "the four pieces were not answered as one bundle:\n" << Transcript();
    EXPECT_TRUE(m_tap.closeCodes.empty());
}

TEST_F(WorldEntryPeerTest, AFailedFieldIsFatalExceptWhenTheServerIsNotReady)
{
    const struct
    {
        const char* settings;
        bool fatal;
    } rows[] = {{"field-fail=-1", true}, {"field-fail=-1044", false}};
    for (const auto& r : rows)
    {
        SetUp();
        ASSERT_EQ("", ConnectAndAskField(r.settings)) << r.settings;
        ASSERT_TRUE(WaitForRequests("0e01", 1)) << r.settings;
        if (r.fatal)
            ASSERT_TRUE(Pump([] { return FatalWarning().pending != FALSE; })) << r.settings;
        else
            PumpAWhile();
        EXPECT_EQ(r.fatal, FatalWarning().pending != FALSE) << r.settings;
        if (r.fatal)
        {
            EXPECT_EQ(CStringW(L"[2552] [2552] [2552]"), FatalWarning().element.text) << r.settings;
            EXPECT_EQ(FatalCaption(2554), FatalWarning().element.caption) << r.settings;
        }
        EXPECT_EQ(0u, Flags()) << r.settings;
        EXPECT_EQ(CVceSocket::kStateConnected, m_app.GetGameSocket().GetState()) << r.settings;
        TearDown();
    }
}

TEST_F(WorldEntryPeerTest, WithoutThePlayerInTheListNothingIsAskedAndTheEntryWaits)
{
    ASSERT_EQ("", ConnectAndAskField("field-no-player=1"));
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kFieldReady) != 0; })) << Transcript();
    PumpAWhile();
    EXPECT_EQ((DWORD)CMainScene::kFieldReady, Flags());
    EXPECT_EQ(0, Count(RequestHex(), "0a")) << Transcript();
}

TEST_F(WorldEntryPeerTest, AFailedStatusIsAskedAgain)
{
    ASSERT_EQ("", ConnectAndAskField("status-fail=1"));
    ASSERT_TRUE(WaitForRequests("0a2e", 2)) << Transcript();
    EXPECT_EQ(0u, Flags() & CMainScene::kWorldEntered);
}

TEST_F(WorldEntryPeerTest, ARefusedFieldCountOrAShortKind11BlockClosesTheConnection)
{
    for (const char* settings : {"field-count-4097=1", "field-kind11-short=1"})
    {
        SetUp();
        m_tap.closeCodes.clear();
        ASSERT_EQ("", ConnectAndAskField(settings)) << settings;
        ASSERT_TRUE(Pump([this] { return !m_tap.closeCodes.empty(); })) << settings << "\n" << Transcript();
        EXPECT_EQ(kBrokenRecordClose, m_tap.closeCodes[0]) << settings;
        EXPECT_EQ(0u, Flags()) << settings;
        EXPECT_FALSE(FatalWarning().pending) << settings;
        TearDown();
    }
}

// A field change in the world: the peer's 101/9 after the status answer asks
// the running scene for a change and stores the field for the next request.
// The login tree's scenario holds only the port role, so the change names the
// port again; the decoding and the handling do not depend on the role.
TEST_F(WorldEntryPeerTest, AFieldChangeInTheWorldAsksTheSceneForAChange)
{
    ASSERT_EQ("", ConnectAndAskField("field-change=port@0.2"));
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kWorldEntered) != 0; })) << Transcript();
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kWorldChange) != 0; })) << Transcript();
    EXPECT_EQ((int)kPortField, Core().GetFieldValue());
    EXPECT_TRUE(m_tap.closeCodes.empty());
}

// Pushes after the entry: another character comes into view, changes (which
// makes the request budget ask for its name and place), moves and leaves; a
// field object appears.
TEST_F(WorldEntryPeerTest, PushesAfterTheEntryBringAnotherCharacterAndAFieldObject)
{
    const DWORD other = 4242;
    const DWORD object = 77;
    const char* ready = getenv("MRV_PEER_READY");
    ASSERT_TRUE(ready != NULL && *ready != 0) << "MRV_PEER_READY is not set: run through ctest";
    std::string path = ready;
    path = path.substr(0, path.find_last_of('/') + 1) + "push_after_entry.json";
    FILE* f = fopen(HostPathToWindows(path).c_str(), "wb");
    ASSERT_TRUE(f != NULL) << "cannot write " << path;
    fputs("[{\"name\": \"chara-in-view\", \"after\": 0.1, \"id\": 4242},"
          " {\"name\": \"chara-changed\", \"after\": 0.6, \"id\": 4242},"
          " {\"name\": \"chara-move\", \"after\": 1.1, \"id\": 4242, \"x\": 100, \"y\": 200,"
          " \"direction\": 0, \"speed\": 10, \"value\": 0},"
          " {\"name\": \"field-object\", \"after\": 1.2, \"id\": 77},"
          " {\"name\": \"chara-leaves\", \"after\": 1.6, \"id\": 4242}]",
          f);
    fclose(f);

    ASSERT_EQ("", ConnectAndAskField("push-after-entry=" + path));
    ASSERT_TRUE(Pump([this] { return (Flags() & CMainScene::kWorldEntered) != 0; })) << Transcript();
    ASSERT_TRUE(Pump([&] { return Core().FindCharacter(other) != NULL; })) << Transcript();
    const std::string otherHex = "00001092";
    int asked41 = 0, asked42 = 0;
    ASSERT_TRUE(Pump([&] {
        asked41 = asked42 = 0;
        for (const std::string& h : RequestHex())
        {
            asked41 += h.rfind("0a29", 0) == 0 && h.size() >= 16 && h.substr(8) == otherHex;
            asked42 += h.rfind("0a2a", 0) == 0 && h.size() >= 16 && h.substr(8) == otherHex;
        }
        return asked41 >= 1 && asked42 >= 1;
    })) << "41 and 42 of the other character, asked after its change:\n"
        << Transcript();
    ASSERT_TRUE(Pump([&] { return Core().FindFieldObject(object) != NULL; })) << Transcript();
    EXPECT_NE(0u, Core().FindFieldObject(object)->m_state & CFieldObject::kStateNeedsInfo);
    ASSERT_TRUE(Pump([&] { return Core().FindCharacter(other) == NULL; })) << Transcript();
    EXPECT_TRUE(Core().FindCharacter(kPlayerId) != NULL);
    EXPECT_TRUE(m_tap.closeCodes.empty());
    EXPECT_EQ(CVceSocket::kStateConnected, m_app.GetGameSocket().GetState());
}
