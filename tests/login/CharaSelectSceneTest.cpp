// The character select scene against the test peer's game server, on a
// connection admitted and logged in as the login world scene leaves it: the
// list and its dialog, the exact entry request, every entry refusal, the
// fade before the world scene, a failed and a silent list, world select, and
// creation with its refusals, its prompt and its exact create request.
#include "PeerSceneSupport.h"

#include <algorithm>

#include "app/AppCharaSelectHost.h"
#include "app/settings/ScreenFade.h"
#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "login/scenes/CharaSelectScene.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "protocol/CharacterMessages.h"
#include "protocol/MvSocket.h"

namespace
{
const DWORD kPeerCharacter = 1001;
// The peer numbers the characters it makes on from its first one.
const DWORD kFirstMadeCharacter = 1002;

class CharaSelectSceneTest : public PeerSceneTest
{
public:
    CCharaSelectScene* Scene() { return static_cast<CCharaSelectScene*>(m_pScene); }
    CCharaSelectDialog& Dialog() { return Scene()->GetDialog(); }
    CConfirmSceneWindow& Box() { return Scene()->GetConfirmBox(); }
    std::wstring BoxText() { return Box().IsCreated() ? std::wstring(static_cast<LPCWSTR>(Box().GetText())) : L""; }
    // The box's text without the line breaks its layout put in.
    std::wstring BoxTextUnbroken()
    {
        std::wstring text = BoxText();
        text.erase(std::remove(text.begin(), text.end(), L'\n'), text.end());
        return text;
    }

    // Connects, is admitted and logs in with the pre-login as the login
    // world scene does; "" or what went wrong.
    std::string Admit(const std::string& settings = "")
    {
        if (!settings.empty() && !Next(settings))
            return "the peer did not take: next " + settings;
        App().BeginLoginConnect();
        if (Socket().Connect("127.0.0.1", static_cast<uint16_t>(GameServerPort()), CTavrinOnlineGameBaseSocket::kModeGame) != 0)
            return "the connect was refused at once";
        for (int i = 0; i < 3000 && App().GetLoginConnectStatus() < 4; ++i) {
            Socket().Run(1);
            Sleep(1);
        }
        if (App().GetLoginConnectStatus() != 5)
            return "not admitted";
        App().BeginPrelogin();
        if (Socket().SendPrelogin1("AT1", "RT1") < 0)
            return "the pre-login did not go out";
        for (int i = 0; i < 3000 && App().GetPreloginState() == 1; ++i) {
            Socket().FlushQueue();
            Socket().Run(1);
            Sleep(1);
        }
        return App().GetPreloginState() == 2 ? "" : "the pre-login was not accepted";
    }
    // Admitted, the scene started and run until its dialog shows.
    void OpenDialog(const std::string& settings = "")
    {
        // The entry answer comes with the field position record ahead of it,
        // as the server sends it.
        ASSERT_EQ("", Admit(settings));
        ASSERT_TRUE(Start(new CCharaSelectScene));
        ASSERT_TRUE(FramesUntil([this] { return Dialog().IsCreated() || !BoxText().empty(); }));
        ASSERT_TRUE(Dialog().IsCreated()) << CStringA(BoxText().c_str()).GetString();
    }
    // The dialog's answer as the player gives it, with the character picked.
    void Choose(int result, DWORD character = kPeerCharacter)
    {
        GetLoginSettings().m_lastCharacter = static_cast<int>(character);
        Dialog().m_nResult = result;
    }
    bool RunUntilBox()
    {
        return FramesUntil([this] { return Box().IsCreated() || !m_requested.empty(); });
    }
    size_t Requests(const std::string& name) { return TranscriptLines({"\"event\":\"request\"", name}).size(); }
    std::wstring Text(UINT id, int number)
    {
        CParamDigit value(number);
        return GetMessageText(id, &value);
    }
    // Runs the wizard up to its first page with a name typed.
    void OpenWizard()
    {
        Choose(2);
        ASSERT_TRUE(FramesUntil([this] { return Scene()->GetWizard().IsCreated() || Box().IsCreated(); }));
        ASSERT_TRUE(Scene()->GetWizard().IsCreated()) << CStringA(BoxText().c_str()).GetString();
        Scene()->GetNewCharacter().SetName(L"Newbie");
    }
};

struct SEntryRefusal
{
    const char* settings;
    std::wstring (*text)();
    int backScene;  // 0: the list again
};

class CharaSelectEntryRefusalTest : public CharaSelectSceneTest, public testing::WithParamInterface<SEntryRefusal>
{
};

struct SCreateRefusal
{
    const char* settings;
    UINT textId;
    int number;
    bool namePage;
};

class CharaSelectCreateRefusalTest : public CharaSelectSceneTest, public testing::WithParamInterface<SCreateRefusal>
{
};

std::wstring TextOf(UINT id, int number)
{
    CParamDigit value(number);
    return GetMessageText(id, &value);
}
}  // namespace

TEST_F(CharaSelectSceneTest, TheListGivesTheDialogWithItsRowsAndTitle)
{
    const struct
    {
        const char* settings;
        int rows;
        UINT title;
    } cases[] = {{"", 1, 5002}, {"list-count=0", 0, 5005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        if (m_pScene != NULL) {
            m_pScene->Destroy();
            m_pScene = NULL;
            Socket().Close();
            ASSERT_TRUE(m_peer.Command("reset"));
            ASSERT_TRUE(Socket().Init());
            m_transcriptStart = 0;
            m_transcriptStart = Transcript().size();
        }
        OpenDialog(c.settings);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(1u, Requests("\"sub\":3,"));
        EXPECT_EQ(c.rows, Dialog().GetPanel().GetList().GetItemCount());
        EXPECT_EQ(c.title, static_cast<UINT>(Dialog().GetTitleText()));
        EXPECT_TRUE(Dialog().IsWindowVisible());
    }
}

TEST_F(CharaSelectSceneTest, EnterSendsTheExactRequestAndFadesToBlackBeforeTheWorldScene)
{
    OpenDialog();
    if (HasFatalFailure())
        return;
    Choose(1);
    bool blackAtRequest = false;
    ASSERT_TRUE(FramesUntil([&] {
        blackAtRequest = GetScreenFade().IsBlack() != FALSE;
        return !m_requested.empty();
    })) << "state " << Scene()->GetSceneState() << ", fade " << GetScreenFade().GetLevel() << ", box "
        << CStringA(BoxText().c_str()).GetString();
    EXPECT_TRUE(blackAtRequest) << "the world scene is asked for only once the screen is black";
    EXPECT_EQ(std::vector<int>{App().GetWorldSceneId()}, m_requested);
    EXPECT_TRUE(IsConnected()) << "the world goes on on this connection";

    CString enterText;
    App().BuildEnterText(enterText);
    ASSERT_EQ(32, enterText.GetLength()) << "no machine id toward " << PeerSceneTest::OwnAddress();
    const std::vector<std::string> entry = TranscriptLines({"\"event\":\"request\"", "\"hex\":\"0a02"});
    ASSERT_EQ(1u, entry.size()) << Transcript();
    // 0A 02 ss 00 00 03 E9 <32 hex digits> 00 00 00 00 01
    const std::string hex = entry[0].substr(entry[0].find("\"hex\":\"0a02") + 7);
    const std::string expected = "000003e9" + ToHex(enterText.GetString(), 32) + "00" + "00000001";
    EXPECT_EQ(expected + "\"", hex.substr(8, expected.size() + 1)) << entry[0];
    for (char ch : std::string(enterText))
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << enterText.GetString();
}

TEST_P(CharaSelectEntryRefusalTest, AnEntryRefusalIsReportedAndLeadsBack)
{
    const SEntryRefusal& row = GetParam();
    OpenDialog(row.settings);
    if (HasFatalFailure())
        return;
    Choose(1);
    ASSERT_TRUE(RunUntilBox());
    EXPECT_EQ(row.text(), BoxTextUnbroken());
    EXPECT_TRUE(m_requested.empty());
    Box().Close(0);
    if (row.backScene != 0) {
        ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
        EXPECT_EQ(std::vector<int>{row.backScene}, m_requested);
        EXPECT_FALSE(IsConnected());
        return;
    }
    ASSERT_TRUE(FramesUntil([this] { return Dialog().IsCreated(); }));
    EXPECT_EQ(2u, Requests("\"sub\":3,")) << "the list again";
    EXPECT_TRUE(IsConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, CharaSelectEntryRefusalTest,
    testing::Values(SEntryRefusal{"entry=-7090", [] { return TextOf(21602, -7090); }, 0},
                    SEntryRefusal{"entry=-524", [] { return TextOf(30601, -524); }, 0},
                    SEntryRefusal{"entry=-7072", [] { return TextOf(2540, -7072); }, 3},
                    SEntryRefusal{"entry=-1046",
                                  [] {
                                      CParamString world(L"OtherWorld");
                                      return std::wstring(GetMessageText(42218, &world));
                                  },
                                  0},
                    SEntryRefusal{"entry=2", [] { return TextOf(2545, 2); }, 0}));

TEST_F(CharaSelectSceneTest, AFailedListEndsInStartSelectAndASilentOneAsksAfterTheTimeOut)
{
    ASSERT_EQ("", Admit("list=-5"));
    ASSERT_TRUE(Start(new CCharaSelectScene));
    ASSERT_TRUE(RunUntilBox());
    EXPECT_EQ(Text(2542, -5), BoxText());
    EXPECT_TRUE(IsConnected());
    Box().Close(0);
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
    EXPECT_EQ(std::vector<int>{5}, m_requested);
    EXPECT_FALSE(IsConnected());
}

TEST_F(CharaSelectSceneTest, ASilentListAsksWhetherToWaitOn)
{
    ASSERT_EQ("", Admit("list-silent=1"));
    ASSERT_TRUE(Start(new CCharaSelectScene));
    ASSERT_TRUE(FramesUntil([this] { return Requests("\"sub\":3,") == 1; }));
    Frames(3);
    Advance(10000);
    Frames(2);
    EXPECT_FALSE(Scene()->GetRetryBox().IsCreated());
    Advance(1);
    Frame();
    ASSERT_TRUE(Scene()->GetRetryBox().IsCreated());
    EXPECT_EQ(std::wstring(GetMessageText(2582)), static_cast<LPCWSTR>(Scene()->GetRetryBox().GetText()));
}

TEST_F(CharaSelectSceneTest, WorldSelectAsksForSceneElevenWithAFreshWorldList)
{
    OpenDialog();
    if (HasFatalFailure())
        return;
    App().BeginWorldListRequest();
    App().m_nWorldListState = 9;
    Choose(5);
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty(); }));
    EXPECT_EQ(std::vector<int>{11}, m_requested);
    EXPECT_EQ(0, App().GetWorldListStatus()) << "the world select scene fetches the list again";
    EXPECT_FALSE(IsConnected());
}

TEST_P(CharaSelectCreateRefusalTest, ACreateRefusalIsReportedAndReopensThePageItNames)
{
    const SCreateRefusal& row = GetParam();
    OpenDialog(row.settings);
    if (HasFatalFailure())
        return;
    OpenWizard();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(1u, Requests("\"sub\":5,"));
    Scene()->GetWizard().SetResult(0);
    ASSERT_TRUE(RunUntilBox());
    EXPECT_EQ(Text(row.textId, row.number), BoxText());
    Box().Close(0);
    if (row.namePage) {
        ASSERT_TRUE(FramesUntil([this] { return Scene()->GetWizard().IsCreated(); }));
        EXPECT_EQ(4, Scene()->GetWizard().GetPage());
        EXPECT_EQ(CStringW(L"Newbie"), CStringW(Scene()->GetNewCharacter().GetName())) << "the earlier inputs";
    } else {
        ASSERT_TRUE(FramesUntil([this] { return Dialog().IsCreated(); }));
        EXPECT_FALSE(Scene()->GetWizard().IsCreated());
    }
    Frames(5);
    EXPECT_EQ(1u, Requests("\"sub\":5,")) << "no new creation-data request";
}

INSTANTIATE_TEST_SUITE_P(Refusals, CharaSelectCreateRefusalTest,
                         testing::Values(SCreateRefusal{"create=-1027", 5110, 0, true},
                                         SCreateRefusal{"create=-1017", 5108, 0, true},
                                         SCreateRefusal{"create=-1018", 1326, 0, false},
                                         SCreateRefusal{"create=-1003", 2583, 0, false},
                                         SCreateRefusal{"create=-5", 5111, -5, false}));

TEST_F(CharaSelectSceneTest, TheCreateRequestIsExactAndThePromptEntersWithTheCreatedCharacter)
{
    OpenDialog();
    if (HasFatalFailure())
        return;
    OpenWizard();
    if (HasFatalFailure())
        return;
    Scene()->GetWizard().SetResult(0);
    ASSERT_TRUE(FramesUntil([this] { return Scene()->GetPrompt().IsCreated() || Box().IsCreated(); }));
    ASSERT_TRUE(Scene()->GetPrompt().IsCreated()) << CStringA(BoxText().c_str()).GetString();

    // The request on the wire is the record field by field.
    SCharaMakeRecord record;
    GetCharaSelectData().BuildCreateRequest(record, Scene()->GetNewCharacter());
    std::string expected = "0a01";
    std::string tail = ToHex(record.name, strlen(record.name)) + "00" + ToHex(&record.bodyType, 1) +
                       ToHex(&record.nation, 1);
    const uint8_t job[2] = {static_cast<uint8_t>(record.job >> 8), static_cast<uint8_t>(record.job)};
    tail += ToHex(job, 2) + "0011" + ToHex(record.look, sizeof record.look);
    for (uint32_t value : record.values) {
        const uint8_t be[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                               static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        tail += ToHex(be, 4);
    }
    tail += "ffffffff";
    const std::vector<std::string> create = TranscriptLines({"\"event\":\"request\"", "\"hex\":\"0a01"});
    ASSERT_EQ(1u, create.size()) << Transcript();
    const std::string hex = create[0].substr(create[0].find("\"hex\":\"0a01") + 7);
    EXPECT_EQ(expected + hex.substr(4, 4) + tail + "\"", hex.substr(0, expected.size() + 4 + tail.size() + 1));
    EXPECT_NE(std::string::npos, create[0].find("\"name\":\"Newbie\"")) << create[0];

    // The prompt's 0: the entry with the created id and the store's world.
    Scene()->GetPrompt().m_nResult = 0;
    ASSERT_TRUE(FramesUntil([this] { return !m_requested.empty() || Box().IsCreated(); }))
        << "state " << Scene()->GetSceneState() << ", fade " << GetScreenFade().GetLevel();
    EXPECT_EQ(std::vector<int>{App().GetWorldSceneId()}, m_requested);
    EXPECT_EQ(kFirstMadeCharacter, static_cast<DWORD>(GetLoginSettings().m_lastCharacter));
    const std::vector<std::string> entry = TranscriptLines({"\"event\":\"request\"", "\"hex\":\"0a02"});
    ASSERT_EQ(1u, entry.size());
    EXPECT_NE(std::string::npos, entry[0].find("\"id\":1002")) << entry[0];
    EXPECT_NE(std::string::npos, entry[0].find("\"world\":1}")) << entry[0];
    EXPECT_EQ(1u, GetCharaSelectData().GetCurrentWorld());
}

TEST_F(CharaSelectSceneTest, WithoutTheCreationPermissionNothingIsAskedFor)
{
    OpenDialog();
    if (HasFatalFailure())
        return;
    GetAppCharaSelectHost()->SetCreationPermission(0);
    Choose(2);
    ASSERT_TRUE(RunUntilBox());
    EXPECT_EQ(std::wstring(GetMessageText(30602)), BoxText());
    Box().Close(0);
    ASSERT_TRUE(FramesUntil([this] { return Dialog().IsCreated(); }));
    EXPECT_EQ(0u, Requests("\"sub\":5,"));
    GetAppCharaSelectHost()->SetCreationPermission(1);
}
