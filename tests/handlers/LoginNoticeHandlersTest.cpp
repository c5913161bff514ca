// The login, launcher login, pre-login and logout notice handlers through the
// handler frame, with a recording application host and the world's stand-in
// main scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handlers/LoginAccountHost.h"
#include "handlers/MessageHandlerFrame.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/handlers/RecordingLoginHost.h"
#include "tests/handlers/RecMainScene.h"
#include "world/services/SceneServices.h"

namespace
{
class LoginNoticeHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override { m_previous = SetLoginAccountHost(&m_host); }
    void TearDown() override
    {
        SetLoginAccountHost(m_previous);
        SetMainScene(NULL);
    }

    CRecordingLoginHost m_host;
    ILoginAccountHost* m_previous = NULL;
};
}  // namespace

TEST_F(LoginNoticeHandlersTest, LoginResultBothWays)
{
    CLoginNotifyObj login;
    login.SetStatus(7);
    ASSERT_TRUE(DispatchGameMessage(4, 1, 0, 1, &login));
    EXPECT_EQ((std::vector<std::string>{"AccountValue(7)", "LoginResult(0,0)"}), m_host.calls);

    m_host.calls.clear();
    ASSERT_TRUE(DispatchGameMessage(5, 1, 0, -2, &login));
    EXPECT_EQ((std::vector<std::string>{"LoginResult(1,-2)"}), m_host.calls);
}

TEST_F(LoginNoticeHandlersTest, LauncherLoginKeepsAccountAndNameEitherWay)
{
    CLoginNMNotifyObj login;
    login.SetValueB(4321);
    login.SetName1("captain");
    login.SetName2("other");
    login.SetValueC(99);
    ASSERT_TRUE(DispatchGameMessage(4, 4, 0, 1, &login));
    EXPECT_EQ((std::vector<std::string>{"AccountNumbers(4321,40000000)", "LoginName(captain)", "LauncherValue(99)",
                                        "LoginResult(0,0)"}),
              m_host.calls);

    m_host.calls.clear();
    ASSERT_TRUE(DispatchGameMessage(5, 4, 0, -7, &login));
    EXPECT_EQ((std::vector<std::string>{"AccountNumbers(4321,40000000)", "LoginName(captain)", "LoginResult(1,-7)"}),
              m_host.calls);
}

TEST_F(LoginNoticeHandlersTest, PreloginFlagsByAccountClass)
{
    struct
    {
        DWORD accountClass;
        const char* flags;
    } rows[] = {{0, "0"}, {1, "40000000"}, {11, "40000000"}, {12, "20000000"}, {13, "0"}, {0xFFFFFFFF, "0"}};
    for (const auto& r : rows)
    {
        CLocalizeZrPreloginObj answer;
        answer.SetValueA(555);
        answer.SetValueB(-2);
        answer.SetValueC(r.accountClass);
        m_host.calls.clear();
        ASSERT_TRUE(DispatchGameMessage(4, 80, 1, 1, &answer));
        const std::string flags = r.flags;
        EXPECT_EQ((std::vector<std::string>{"AccountValue(65534)", "AccountNumbers(555," + flags + ")",
                                            "SecondFlags(" + flags + ")", "LoginResult(0,0)"}),
                  m_host.calls)
            << r.accountClass;
    }

    CLocalizeZrPreloginObj answer;
    m_host.calls.clear();
    ASSERT_TRUE(DispatchGameMessage(5, 80, 1, -524, &answer));
    EXPECT_EQ((std::vector<std::string>{"LoginResult(1,-524)"}), m_host.calls);
    // Only the answer's sub-command is handled.
    m_host.calls.clear();
    ASSERT_TRUE(DispatchGameMessage(4, 80, 2, 1, &answer));
    EXPECT_TRUE(m_host.calls.empty());
}

TEST_F(LoginNoticeHandlersTest, LogoutNoticeByPlaceAndBackToSelection)
{
    struct
    {
        BOOL inWorld;
        BOOL backToSelection;
        std::vector<std::string> calls;
        DWORD sceneFlags;
    } rows[] = {
        {FALSE, FALSE, {"ResetLoginState", "PendingScene(27,0)"}, 0},
        {FALSE, TRUE, {}, 0},
        {TRUE, FALSE, {"ResetLoginState"}, CMainScene::kLeaveToEnd},
        {TRUE, TRUE, {}, CMainScene::kLeaveToSelection},
    };
    for (const auto& r : rows)
    {
        CRecHandlerMainScene scene;
        SetMainScene(r.inWorld ? &scene : NULL);
        m_host.backToSelection = r.backToSelection;
        m_host.calls.clear();
        // Category 2 has no sub-command: the frame hands on 0.
        ASSERT_TRUE(DispatchGameMessage(4, 2, 0, 0, NULL));
        EXPECT_EQ(r.calls, m_host.calls) << r.inWorld << r.backToSelection;
        EXPECT_EQ(r.sceneFlags, scene.GetSceneFlags());
        EXPECT_EQ(r.inWorld, scene.IsOverlayTileShown());
        SetMainScene(NULL);
    }
}

TEST_F(LoginNoticeHandlersTest, NothingChangesWithoutAnApplication)
{
    SetLoginAccountHost(NULL);
    CLoginNotifyObj login;
    CLoginNMNotifyObj launcher;
    EXPECT_TRUE(DispatchGameMessage(4, 1, 0, 1, &login));
    EXPECT_TRUE(DispatchGameMessage(4, 4, 0, 1, &launcher));
    EXPECT_TRUE(DispatchGameMessage(4, 2, 0, 0, NULL));
    EXPECT_TRUE(m_host.calls.empty());
}
