// The start (3), warning (4), start select (5) and start information (6)
// scenes on a recording application host: the token exchange and its
// failures, the warning's four seconds of frames, the menu with the installer
// and the credit movie fetch, and the version check's order, verdicts,
// notice pages and time-out.
#include "LoginTestSupport.h"

#include <functional>
#include <string>

#include "app/GameMainFrame.h"
#include "data/DataFileNames.h"
#include "data/MessageText.h"
#include "login/scenes/KoreaWarningScene.h"
#include "login/scenes/LoginSceneHost.h"
#include "login/scenes/StartInfoScene.h"
#include "login/scenes/StartScene.h"
#include "login/scenes/StartSelectScene.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/StillSprite.h"
#include "ui/TextBox.h"
#include "ui/WindowManager.h"

namespace {

// What the application would do, recorded; the web request, the installer
// and the login connection answer as each row tells them.
class CRecordingLoginHost : public CLoginSceneHost
{
public:
    std::vector<std::string> calls;
    int age = 0;
    BOOL minimized = FALSE;
    BOOL tokenObtained = FALSE;
    // Token exchange.
    int startResult = 1;
    BOOL done = FALSE;
    BOOL aborted = FALSE;
    int result = 0;
    int detail = 0;
    std::string header;
    // Installer.
    BOOL installError = FALSE;
    BOOL idle = TRUE;
    BOOL busy = FALSE;
    std::vector<int> installs;
    std::function<void()> onInstall;
    // Login server.
    int versionVerdict = kVersionGood;
    BOOL updateRequired = FALSE;
    BOOL sendsWorldList = TRUE;
    CStringA notice;
    int connectStatus = 0;
    int versionStatus = 0;
    int worldListStatus = kWorldListNone;
    BOOL connectionOpen = FALSE;
    std::vector<CCheckVerInfo> entries;

    void ResetLoginFlags() override { calls.push_back("ResetLoginFlags"); }
    BOOL IsGameWindowMinimized() override { return minimized; }
    int GetPlayerAge() override { return age; }

    BOOL IsTokenObtained() override { return tokenObtained; }
    void GetAccessToken(CString& out) override { out = "TESTTOKEN"; }
    int StartTokenExchange(LPCSTR line) override
    {
        calls.push_back("StartTokenExchange");
        header = line;
        return startResult;
    }
    BOOL IsWebRequestDone() override { return done; }
    BOOL IsWebRequestAborted() override { return aborted; }
    int GetWebRequestResult(int* out) override
    {
        *out = detail;
        return result;
    }
    void CloseWebRequest() override { calls.push_back("CloseWebRequest"); }

    BOOL StartupDownloadHasError() override { return installError; }
    CStringW StartupDownloadErrorText() override { return L"install failed"; }
    BOOL StartupDownloadIsIdle() override { return idle; }
    BOOL StartupDownloadBegin(int kind) override
    {
        installs.push_back(kind);
        busy = TRUE;
        return TRUE;
    }
    BOOL StartupDownloadIsBusy() override { return busy; }

    BOOL LoadVersionInfo() override { return TRUE; }
    DWORD GetClientVersion() override { return 1234; }
    BOOL AllocNoticeBuffer() override { return TRUE; }
    BOOL SetCheckVersionList(const std::vector<CCheckVerInfo>& list) override
    {
        entries = list;
        return TRUE;
    }
    void BeginVersionCheck() override { versionStatus = kVersionWaiting; }
    int connectMode = 0;
    int Connect(const char*, int, int mode) override
    {
        calls.push_back("Connect");
        connectMode = mode;
        connectStatus = kConnecting;
        connectionOpen = TRUE;
        return 0;
    }
    int GetConnectStatus() override
    {
        // Connected on the first look after the connect.
        const int status = connectStatus;
        connectStatus = kConnected;
        return status;
    }
    BOOL IsConnectionLost() override { return FALSE; }
    BOOL SendVersionCheck() override
    {
        calls.push_back("SendVersionCheck");
        versionStatus = versionVerdict;
        return TRUE;
    }
    int GetVersionStatus() override { return versionStatus; }
    int GetWorldListStatus() override { return worldListStatus; }
    void BeginWorldListRequest() override { worldListStatus = kWorldListRequested; }
    BOOL SendWorldListRequest() override
    {
        calls.push_back("SendWorldListRequest");
        if (sendsWorldList)
            worldListStatus = kWorldListComplete;
        return TRUE;
    }
    void CloseLoginConnection() override
    {
        if (connectionOpen)
            calls.push_back("CloseLoginConnection");
        connectionOpen = FALSE;
    }
    BOOL IsLoginConnectionClosed() override { return !connectionOpen; }
    BOOL FindUpdateRequiredEntry() override { return updateRequired; }
    CStringA GetNoticeText() override { return notice; }
};

class CRequestLog : public ISceneHost
{
public:
    BOOL RequestScene(CGameScene*, BOOL flag, int sceneId, int) override
    {
        if (!flag)
            requested.push_back(sceneId);
        return TRUE;
    }
    std::vector<int> requested;
};

CStringW LoginText(UINT id, int number)
{
    CParamDigit value(number);
    return CStringW(GetMessageText(id, &value));
}

std::string CreditMoviePath()
{
    CString path;
    GetDataFileName(110, path);
    return static_cast<LPCSTR>(path);
}

class StartScenesTest : public LoginTest
{
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = SetLoginSceneHost(&m_host);
        ::DeleteFileA(CreditMoviePath().c_str());
    }
    void TearDown() override
    {
        EndScene();
        SetLoginSceneHost(m_previous);
        SetManualClock(NULL);
        ::DeleteFileA(CreditMoviePath().c_str());
        LoginTest::TearDown();
    }
    template <class T>
    T* Make()
    {
        EndScene();
        m_requests.requested.clear();
        T* scene = new T;
        scene->SetHost(&m_requests);
        m_pScene = scene;
        if (!scene->Create(m_device, &m_frame, 0))
            return NULL;
        scene->Enter(0);
        return scene;
    }
    void EndScene()
    {
        if (m_pScene == NULL)
            return;
        m_pScene->Leave();
        m_pScene->Destroy();
        m_pScene = NULL;
    }
    // Frames until a scene is requested or the limit; the frames run.
    int RunUntilRequest(int limit = 30, float seconds = 0.016f)
    {
        int frames = 0;
        while (m_requests.requested.empty() && frames < limit) {
            Frame(seconds);
            ++frames;
        }
        return frames;
    }
    void Frame(float seconds = 0.016f)
    {
        m_pScene->Update(seconds);
        CDxWindowManager::Tick();
    }
    std::vector<int>& Requested() { return m_requests.requested; }

    CGameMainFrame m_frame;
    CRecordingLoginHost m_host;
    ILoginSceneHost* m_previous = NULL;
    CRequestLog m_requests;
    CPrepareScene* m_pScene = NULL;
};

// ---------------------------------------------------------------------------
// Scene 3

TEST_F(StartScenesTest, TheTokenIsExchangedOnceWithTheBearerHeaderAndScene4Follows)
{
    m_host.done = TRUE;
    CStartScene* scene = Make<CStartScene>();
    ASSERT_TRUE(scene != NULL);
    EXPECT_LE(RunUntilRequest(), 6);
    EXPECT_EQ(std::vector<int>({4}), Requested());
    EXPECT_EQ("Authorization: Bearer TESTTOKEN", m_host.header);
    EXPECT_TRUE(scene->GetStartWindow().IsContinueRequested()) << "the scene never waits for input";

    // A second visit in the run: the token is held, nothing is sent.
    m_host.calls.clear();
    m_host.tokenObtained = TRUE;
    ASSERT_TRUE(Make<CStartScene>() != NULL);
    EXPECT_LE(RunUntilRequest(), 4);
    EXPECT_EQ(std::vector<int>({4}), Requested());
    EXPECT_EQ(std::vector<std::string>({"ResetLoginFlags"}), m_host.calls);
}

TEST_F(StartScenesTest, AFailedExchangeShowsItsTextAndScene4FollowsTheBox)
{
    const struct
    {
        const char* name;
        int startResult;
        BOOL aborted;
        int result;
        int detail;
        UINT textId;
        int number;
    } rows[] = {
        {"refused token", 1, FALSE, -152, -152, 2518, 152},
        {"refused with detail 7", 1, FALSE, -152, 7, 2518, -7},
        {"untrusted certificate", 1, FALSE, -3, 0, 2521, -1},
        {"ended without a result", 1, TRUE, 0, 0, 2521, -1},
        {"request not made", -202, FALSE, 0, 0, 2518, -202},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_host.startResult = row.startResult;
        m_host.aborted = row.aborted;
        m_host.done = !row.aborted;
        m_host.result = row.result;
        m_host.detail = row.detail;
        CStartScene* scene = Make<CStartScene>();
        ASSERT_TRUE(scene != NULL);
        for (int i = 0; i < 6; ++i)
            Frame();
        EXPECT_TRUE(Requested().empty()) << "the box waits for the player";
        ASSERT_TRUE(scene->GetSceneMessageBox().IsCreated());
        EXPECT_EQ(LoginText(row.textId, row.number), scene->GetSceneMessageBox().GetText());
        EXPECT_FALSE(scene->GetCommunicateDialog().IsWindowVisible());
        scene->GetSceneMessageBox().Close(0);
        EXPECT_EQ(std::vector<int>({4}), Requested());
    }
}

// ---------------------------------------------------------------------------
// Scene 4

TEST_F(StartScenesTest, TheWarningLastsFourSecondsOfFramesAndRestartsWhileMinimized)
{
    ASSERT_TRUE(Make<CKoreaWarningScene>() != NULL);
    Frame(0.5f);  // the window opens
    for (int i = 0; i < 8; ++i)
        Frame(0.5f);
    Frame(0.0f);
    EXPECT_TRUE(Requested().empty()) << "exactly 4.0 s is not yet over";
    EXPECT_LE(RunUntilRequest(3, 0.5f), 2);
    EXPECT_EQ(std::vector<int>({5}), Requested());

    // Minimized when the time is over: the count starts again.
    CKoreaWarningScene* scene = Make<CKoreaWarningScene>();
    ASSERT_TRUE(scene != NULL);
    Frame(0.0f);
    m_host.minimized = TRUE;
    Frame(4.5f);
    EXPECT_EQ(0.0f, scene->GetShownTime());
    m_host.minimized = FALSE;
    for (int i = 0; i < 4; ++i)
        Frame(1.0f);
    EXPECT_TRUE(Requested().empty());
    // One long frame ends the count at once.
    EXPECT_LE(RunUntilRequest(3, 5.0f), 2);
    EXPECT_EQ(std::vector<int>({5}), Requested());
}

TEST_F(StartScenesTest, TheWarningPictureAndTextsFollowTheAge)
{
    const struct
    {
        int age;
        UINT picture;
        int texts;
        int textId;
    } rows[] = {{19, 3, 2, 30202}, {18, 1, 1, 30201}, {0, 1, 1, 30201}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.age);
        m_host.age = row.age;
        CKoreaWarningScene* scene = Make<CKoreaWarningScene>();
        ASSERT_TRUE(scene != NULL);
        Frame();
        CKoreaWarningSceneWindow& window = scene->GetWarningWindow();
        ASSERT_TRUE(window.IsCreated());
        EXPECT_EQ(row.textId, window.GetTextId());
        std::vector<UINT> pictures;
        int texts = 0;
        for (CDrawPrimitive* p : Primitives(*window.GetClientLink())) {
            if (CStillSprite* sprite = dynamic_cast<CStillSprite*>(p)) {
                EXPECT_EQ(8u, sprite->GetGroup());
                pictures.push_back(sprite->GetNumber());
            }
            if (dynamic_cast<CImageFont*>(p) != NULL)
                ++texts;
        }
        EXPECT_EQ(std::vector<UINT>({row.picture, 2}), pictures);
        EXPECT_EQ(row.texts, texts);
        window.OnLButtonDown(0, NULL);
        EXPECT_TRUE(window.IsClicked());
    }
}

// ---------------------------------------------------------------------------
// Scene 5

TEST_F(StartScenesTest, TheMenuLeadsToItsScenesAndStartWaitsForTheInstaller)
{
    const struct
    {
        const char* name;
        UINT button;
        BOOL movie;
        BOOL installError;
        BOOL idle;
        int next;         // 0: the notice box instead
        const wchar_t* notice;
    } rows[] = {
        {"start", 12000, FALSE, FALSE, TRUE, 6, NULL},
        {"start while installing", 12000, FALSE, FALSE, FALSE, 0, NULL},
        {"start after an install error", 12000, FALSE, TRUE, TRUE, 0, L"install failed"},
        {"quit", 12002, FALSE, FALSE, TRUE, 25, NULL},
        {"credits with the movie", 12001, TRUE, FALSE, TRUE, 26, NULL},
        {"credits while installing", 12001, FALSE, FALSE, FALSE, 0, NULL},
        {"credits after an install error", 12001, FALSE, TRUE, TRUE, 0, L"install failed"},
    };
    const CStringW running = GetMessageText(5046);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.movie)
            ASSERT_TRUE(::CloseHandle(::CreateFileA(CreditMoviePath().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                                    0, NULL)));
        else
            ::DeleteFileA(CreditMoviePath().c_str());
        m_host.installError = row.installError;
        m_host.idle = row.idle;
        CStartSelectScene* scene = Make<CStartSelectScene>();
        ASSERT_TRUE(scene != NULL);
        Frame();
        CStartSelectWindow& window = scene->GetSelectWindow();
        ASSERT_TRUE(window.IsCreated());
        EXPECT_EQ(3, window.GetButtonCount());
        window.OnCommand(row.button, 0, 0);
        window.OnCommand(row.button, 0, 0);
        RunUntilRequest(5);
        if (row.next != 0) {
            EXPECT_EQ(std::vector<int>({row.next}), Requested());
            EXPECT_FALSE(window.IsWindowVisible());
            continue;
        }
        EXPECT_TRUE(Requested().empty());
        ASSERT_TRUE(window.GetNoticeBox().IsCreated());
        EXPECT_EQ(CStringW(row.notice != NULL ? row.notice : running.GetString()), window.GetNoticeBox().GetText());
        EXPECT_FALSE(window.IsEnabled());
        window.OnCommand(CStartSelectWindow::kNoticeBoxId, 0, 0);
        EXPECT_FALSE(window.GetNoticeBox().IsCreated());
        EXPECT_TRUE(window.IsEnabled());
        EXPECT_EQ(CStartSelectWindow::kChoiceNone, window.GetChoice());
    }
    EXPECT_TRUE(m_host.installs.empty());
}

TEST_F(StartScenesTest, CreditsWithoutTheMovieAskAndYesFetchesItBeforeScene26)
{
    CStartSelectScene* scene = Make<CStartSelectScene>();
    ASSERT_TRUE(scene != NULL);
    Frame();
    CStartSelectWindow& window = scene->GetSelectWindow();
    window.OnCommand(CStartSelectWindow::kCreditsButtonId, 0, 0);
    ASSERT_TRUE(window.GetQuestionBox().IsCreated());
    EXPECT_EQ(CStringW(GetMessageText(5018)), window.GetQuestionBox().GetText());
    EXPECT_FALSE(window.IsEnabled());

    // No: back to the menu.
    window.OnCommand(CStartSelectWindow::kQuestionBoxId, 1, 0);
    EXPECT_FALSE(window.GetQuestionBox().IsCreated());
    EXPECT_TRUE(window.IsEnabled());
    Frame();
    EXPECT_TRUE(m_host.installs.empty());

    // Yes: the installer fetches the movie; the credits follow once it is done.
    window.OnCommand(CStartSelectWindow::kCreditsButtonId, 0, 0);
    window.OnCommand(CStartSelectWindow::kQuestionBoxId, 0, 0);
    EXPECT_FALSE(window.IsWindowVisible());
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(std::vector<int>({3}), m_host.installs);
    EXPECT_TRUE(Requested().empty()) << "the scene waits for the installer";
    ASSERT_TRUE(
        ::CloseHandle(::CreateFileA(CreditMoviePath().c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL)));
    m_host.busy = FALSE;
    EXPECT_LE(RunUntilRequest(5), 3);
    EXPECT_EQ(std::vector<int>({26}), Requested());
}

TEST_F(StartScenesTest, AFailedFetchIsShownAndTheMenuIsUsableAgain)
{
    CStartSelectScene* scene = Make<CStartSelectScene>();
    ASSERT_TRUE(scene != NULL);
    Frame();
    CStartSelectWindow& window = scene->GetSelectWindow();
    window.OnCommand(CStartSelectWindow::kCreditsButtonId, 0, 0);
    window.OnCommand(CStartSelectWindow::kQuestionBoxId, 0, 0);
    Frame();
    m_host.busy = FALSE;
    m_host.installError = TRUE;
    Frame();
    ASSERT_TRUE(scene->GetDownloadErrorBox().IsCreated());
    EXPECT_EQ(CStringW(L"install failed"), scene->GetDownloadErrorBox().GetText());
    scene->GetDownloadErrorBox().Close(0);
    EXPECT_TRUE(window.IsWindowVisible());
    EXPECT_TRUE(window.IsEnabled());
    EXPECT_EQ(CStartSelectWindow::kChoiceNone, window.GetChoice());
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(Requested().empty());
}

// ---------------------------------------------------------------------------
// Scene 6

TEST_F(StartScenesTest, TheVersionCheckGoesBeforeTheWorldListOnOneConnection)
{
    ASSERT_TRUE(Make<CStartInfoScene>() != NULL);
    EXPECT_LE(RunUntilRequest(), 10);
    EXPECT_EQ(std::vector<int>({9}), Requested()) << "no notice pages: the terms at once";
    EXPECT_EQ(std::vector<std::string>({"Connect", "SendVersionCheck", "SendWorldListRequest", "CloseLoginConnection"}),
              m_host.calls);
    ASSERT_EQ(1u, m_host.entries.size());
    EXPECT_EQ(1, m_host.connectMode) << "the login server is spoken to without a cipher";
    EXPECT_EQ(10000u, m_host.entries[0].first);
    EXPECT_EQ(1234u, m_host.entries[0].second);
}

TEST_F(StartScenesTest, NoticePagesShowOneByOneAndOkOnTheLastLeadsToTheTerms)
{
    m_host.notice = "first page^p\r\nsecond page^p^p";
    CStartInfoScene* scene = Make<CStartInfoScene>();
    ASSERT_TRUE(scene != NULL);
    for (int i = 0; i < 10; ++i)
        Frame();
    CStartupInformationDialog* dialog = scene->GetInformationDialog();
    ASSERT_TRUE(dialog != NULL && dialog->IsCreated());
    EXPECT_EQ(CStringW(L"first page"), dialog->GetPanel().GetText());
    EXPECT_EQ(800, dialog->GetWindowRect().right - dialog->GetWindowRect().left);

    dialog->GetPanel().OnCommand(CStartupInformationChild::kOkButtonId, 0, 0);
    Frame();
    EXPECT_TRUE(Requested().empty());
    EXPECT_EQ(CStringW(L"second page"), dialog->GetPanel().GetText());
    EXPECT_TRUE(dialog->IsOpen());

    dialog->GetPanel().OnCommand(CStartupInformationChild::kOkButtonId, 0, 0);
    EXPECT_LE(RunUntilRequest(4), 3);
    EXPECT_EQ(std::vector<int>({9}), Requested());
    EXPECT_TRUE(scene->GetInformationDialog() == NULL) << "the scene closes the dialog as it moves on";
}

TEST_F(StartScenesTest, NoticeTextIsCutIntoPagesAtTheMarker)
{
    const struct
    {
        const char* text;
        std::vector<CStringA> pages;
    } rows[] = {
        {"one^p\r\ntwo^p^p", {"one", "two"}},
        {"^p^p", {}},
        {"only", {"only"}},
        {"a\r\n^p\r\n\r\nb", {"a\r\n", "\r\nb"}},
        // A lead byte takes its continuation bytes with it, even malformed ones.
        {"\xE3^pX^pY", {"\xE3^pX", "Y"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        std::vector<CStringA> pages;
        SplitNoticeText(row.text, pages);
        EXPECT_EQ(row.pages, pages);
    }
}

TEST_F(StartScenesTest, VerdictsShowTheirTextAndLeadBackToStartOrToTheEndLogo)
{
    const struct
    {
        const char* name;
        int verdict;
        BOOL updateRequired;
        BOOL sendsWorldList;
        const char* notice;
        UINT textId;  // 0: the notice itself
        int next;
    } rows[] = {
        {"3 with a notice", 3, FALSE, TRUE, "closed for repairs", 0, 3},
        {"3", 3, FALSE, TRUE, "", 2511, 3},
        {"4", 4, FALSE, TRUE, "", 2512, 3},
        {"5", 5, FALSE, TRUE, "", 2513, 3},
        {"6", 6, FALSE, TRUE, "", 2514, 3},
        {"7", 7, FALSE, TRUE, "", 2515, 25},
        {"update required", 2, TRUE, TRUE, "", 2509, 25},
        {"no world list", 2, FALSE, FALSE, "", 2507, 3},
    };
    volatile DWORD now = 1000;
    SetManualClock(&now);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_host.calls.clear();
        m_host.versionVerdict = row.verdict;
        m_host.updateRequired = row.updateRequired;
        m_host.sendsWorldList = row.sendsWorldList;
        m_host.worldListStatus = ILoginSceneHost::kWorldListNone;
        m_host.notice = row.notice;
        CStartInfoScene* scene = Make<CStartInfoScene>();
        ASSERT_TRUE(scene != NULL);
        for (int i = 0; i < 10; ++i)
            Frame();
        if (!row.sendsWorldList) {
            EXPECT_FALSE(scene->GetSceneMessageBox().IsCreated()) << "10 s are not over";
            now += 10001;
            Frame();
        }
        ASSERT_TRUE(scene->GetSceneMessageBox().IsCreated());
        const CStringW expected = row.textId != 0 ? LoginText(row.textId, 0) : CStringW(L"closed for repairs");
        EXPECT_EQ(expected, scene->GetSceneMessageBox().GetText());
        EXPECT_TRUE(Requested().empty());
        scene->GetSceneMessageBox().Close(0);
        EXPECT_LE(RunUntilRequest(4), 3);
        EXPECT_EQ(std::vector<int>({row.next}), Requested());
        EXPECT_EQ("CloseLoginConnection", m_host.calls.back()) << "the connection never outlives the scene";
    }
}

}  // namespace
