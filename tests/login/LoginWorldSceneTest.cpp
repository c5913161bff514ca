// The login world scene against the test peer's game server: the plain run
// with its mode-2 connection and pre-login, every refusal with its text and
// the connection closed only once the box is closed, the stop notice's two
// pages, a refused connect and the time-out question of a silent pre-login.
#include "PeerSceneSupport.h"

#include "data/MessageText.h"
#include "login/scenes/LoginWorldScene.h"
#include "net/VceSocket.h"

namespace
{
class LoginWorldSceneTest : public PeerSceneTest
{
public:
    CLoginWorldScene* Scene() { return static_cast<CLoginWorldScene*>(m_pScene); }
    // Runs the scene until it asks for a scene or shows a box, a question or
    // the stop notice.
    bool RunToOutcome()
    {
        return FramesUntil([this] {
            return !m_requested.empty() || !SceneMessage().empty() || Scene()->GetRetryBox().IsCreated() ||
                   Scene()->GetStopNotice().IsCreated();
        });
    }
    // The box is closed as the player closes it; the scene closes the
    // connection and asks for start select.
    void CloseBoxAndExpectStartSelect()
    {
        Frames(5);
        EXPECT_TRUE(IsConnected()) << "the connection stays while the box is open";
        EXPECT_TRUE(m_requested.empty());
        m_pScene->GetSceneMessageBox().Close(0);
        ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
        EXPECT_EQ(std::vector<int>{5}, m_requested);
        EXPECT_FALSE(IsConnected());
    }
    std::wstring Text(UINT id, int number)
    {
        CParamDigit value(number);
        return GetMessageText(id, &value);
    }
};

struct SRefusalRow
{
    const char* settings;
    UINT textId;
    int number;
};

class LoginWorldRefusalTest : public LoginWorldSceneTest, public testing::WithParamInterface<SRefusalRow>
{
};

// The stop notice's buttons, the first at the right.
const UINT kFirstButtonId = 12000;
const UINT kSecondButtonId = 12001;
// true: the first button.
class LoginWorldStopTest : public LoginWorldSceneTest, public testing::WithParamInterface<bool>
{
};
}  // namespace

TEST_F(LoginWorldSceneTest, APlainRunSendsThePreloginWithBothTokensAndAsksForCharacterSelect)
{
    ASSERT_TRUE(Start(new CLoginWorldScene));
    ASSERT_TRUE(RunToOutcome());
    EXPECT_EQ(std::vector<int>{13}, m_requested) << static_cast<LPCSTR>(CStringA(SceneMessage().c_str()));
    EXPECT_TRUE(IsConnected()) << "character select goes on on this connection";
    EXPECT_EQ(CVceSocket::kStateConnected, Socket().GetState());
    // The game server listener speaks only the game mode (Blowfish with an
    // 8-byte key): its admission and the pre-login are on its transcript.
    EXPECT_EQ(1u, TranscriptLines({"\"listener\":\"game_server\"", "\"event\":\"admission\""}).size()) << Transcript();
    const std::vector<std::string> prelogin =
        TranscriptLines({"\"listener\":\"game_server\"", "\"cat\":80", "\"text_a\":\"AT1\"", "\"text_b\":\"RT1\""});
    EXPECT_EQ(1u, prelogin.size()) << Transcript();
    EXPECT_EQ(2, App().GetPreloginState());
}

TEST_P(LoginWorldRefusalTest, EachRefusalIsReportedAndTheConnectionClosesAfterTheBox)
{
    const SRefusalRow& row = GetParam();
    ASSERT_TRUE(Next(row.settings));
    ASSERT_TRUE(Start(new CLoginWorldScene));
    ASSERT_TRUE(RunToOutcome());
    EXPECT_EQ(Text(row.textId, row.number), SceneMessage());
    EXPECT_FALSE(Scene()->GetStopNotice().IsCreated());
    CloseBoxAndExpectStartSelect();
}

INSTANTIATE_TEST_SUITE_P(Refusals, LoginWorldRefusalTest,
                         testing::Values(SRefusalRow{"admission=1", 2538, 0}, SRefusalRow{"prelogin=-524", 30601, -524},
                                         SRefusalRow{"prelogin=-510", 2566, -510},
                                         SRefusalRow{"prelogin=-503", 2558, -503}, SRefusalRow{"prelogin=7", 2539, 7}));

TEST_P(LoginWorldStopTest, AStoppedAccountSeesTheStopNoticeWhoseButtonOpensItsPageOnce)
{
    const bool home = GetParam();
    ASSERT_TRUE(Next("prelogin=-10"));
    ASSERT_TRUE(Start(new CLoginWorldScene));
    ASSERT_TRUE(RunToOutcome());
    CAccountStopDialog& notice = Scene()->GetStopNotice();
    ASSERT_TRUE(notice.IsCreated());
    EXPECT_TRUE(notice.IsWindowVisible());
    EXPECT_EQ(5022, notice.GetMessageId());
    EXPECT_EQ(L"", SceneMessage()) << "the notice in place of a message";
    Frames(5);
    EXPECT_TRUE(m_urls.urls.empty());
    EXPECT_TRUE(IsConnected());
    notice.OnCommand(home ? kFirstButtonId : kSecondButtonId, 0, 0);
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
    Frames(5);
    const CString page = home ? App().GetHomePageUrl() : App().GetInformationPageUrl();
    EXPECT_EQ(std::vector<std::string>{std::string(page)}, m_urls.urls);
    EXPECT_EQ(std::vector<int>{5}, m_requested);
    EXPECT_FALSE(IsConnected());
}

INSTANTIATE_TEST_SUITE_P(Buttons, LoginWorldStopTest, testing::Values(true, false));

TEST_F(LoginWorldSceneTest, ARefusedConnectReportsTheKitsCode)
{
    // A world whose host the connection kit cannot even begin to reach.
    App().SetWorldServer("", static_cast<int>(GameServerPort()));

    ASSERT_TRUE(Start(new CLoginWorldScene));
    ASSERT_TRUE(RunToOutcome());
    const int code = CVceSocket::GetLastError();
    EXPECT_NE(0, code);
    EXPECT_EQ(Text(2534, code), SceneMessage());
    m_pScene->GetSceneMessageBox().Close(0);
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
    EXPECT_EQ(std::vector<int>{5}, m_requested);
}

TEST_F(LoginWorldSceneTest, ASilentPreloginAsksAfterTheFullTimeOutAndYesWaitsAFullTimeOutAgain)
{
    ASSERT_TRUE(Next("prelogin-silent=1"));
    ASSERT_TRUE(Start(new CLoginWorldScene));
    ASSERT_TRUE(FramesUntil([this] { return !TranscriptLines({"\"cat\":80", "\"text_a\":\"AT1\""}).empty(); }));
    Frames(3);
    ASSERT_EQ(CLoginWorldScene::kStateWaitPrelogin, Scene()->GetSceneState());
    CYesNoSceneWindow& question = Scene()->GetRetryBox();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Advance(10000);
        Frames(3);
        EXPECT_FALSE(question.IsCreated()) << "not at 10,000 ms";
        Advance(1);
        Frame();
        ASSERT_TRUE(question.IsCreated()) << "at 10,001 ms";
        EXPECT_EQ(std::wstring(GetMessageText(2581)), static_cast<LPCWSTR>(question.GetText()));
        if (round == 0) {
            question.OnKeyDown(VK_RETURN, 0, 0);  // Yes
            Frame();
            EXPECT_EQ(CLoginWorldScene::kStateWaitPrelogin, Scene()->GetSceneState());
        }
    }
    EXPECT_TRUE(IsConnected());
    question.Close(0);  // No
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
    EXPECT_EQ(std::vector<int>{5}, m_requested);
    EXPECT_FALSE(IsConnected());
}
