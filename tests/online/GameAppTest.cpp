#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelBaseApp.h"
#include "tests/support/TestProductApp.h"
#include "app/scenes/GameScenes.h"
#include "world/GameCore.h"
#include "world/services/FeatureServices.h"
#include "tests/support/StandInLog.h"

namespace
{
class CTestGameApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CTestGameApp() : CTestProductApp<CMarivelBaseApp>("H10GameTest") {}
    void HandleGameMessage(const SMessageHandlerRow& row, SGameMessageRecord* record) override
    {
        handled.push_back(row.name);
        lastKind = record->eventKind;
    }
    void SetCodePage(int cp) { m_nCodePage = cp; }
    std::vector<std::string> handled;
    int lastKind = -1;
};
}  // namespace

TEST(GameAppTest, SceneIdsMapToTheirClassesAndTheWarningShowsOnce)
{
    CTestGameApp app;
    struct Row
    {
        int id;
        CRuntimeClass* cls;
    };
    const Row rows[] = {
        {0, NULL},
        {1, RUNTIME_CLASS(CLogoMovieScene)},
        {2, RUNTIME_CLASS(COpeningMovieScene)},
        {3, RUNTIME_CLASS(CStartScene)},
        {4, RUNTIME_CLASS(CKoreaWarningScene)},
        {4, RUNTIME_CLASS(CStartSelectScene)},
        {4, RUNTIME_CLASS(CStartSelectScene)},
        {5, RUNTIME_CLASS(CStartSelectScene)},
        {6, RUNTIME_CLASS(CStartInfoScene)},
        {7, RUNTIME_CLASS(CAuthScene)},
        {8, RUNTIME_CLASS(CAccountGetScene)},
        {9, RUNTIME_CLASS(CLicenseScene)},
        {10, RUNTIME_CLASS(CAccountSelectScene)},
        {11, RUNTIME_CLASS(CWorldSelectScene)},
        {12, RUNTIME_CLASS(CLoginWorldScene)},
        {13, RUNTIME_CLASS(CCharaSelectScene)},
        {14, RUNTIME_CLASS(CRealTimeLandScene)},
        {15, RUNTIME_CLASS(CSeaScene)},
        {16, RUNTIME_CLASS(CBuildingScene)},
        {17, RUNTIME_CLASS(CHomeScene)},
        {18, RUNTIME_CLASS(CLinerScene)},
        {19, RUNTIME_CLASS(CInstanceDungeonScene)},
        {20, RUNTIME_CLASS(CRealTimePortScene)},
        {21, RUNTIME_CLASS(CDeckScene)},
        {22, RUNTIME_CLASS(CNewTownScene)},
        {23, RUNTIME_CLASS(CArenaScene)},
        {24, RUNTIME_CLASS(CHomeScene)},
        {25, RUNTIME_CLASS(CEndLogoScene)},
        {26, RUNTIME_CLASS(CCreditMovieScene)},
        {27, RUNTIME_CLASS(CEndConnectScene)},
        {28, RUNTIME_CLASS(CErrorScene)},
        {29, NULL},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.cls, app.GetSceneClass(row.id)) << row.id;
    EXPECT_EQ(1, app.GetFirstSceneId());
    // The scene classes can be created by the frame.
    CObject* scene = RUNTIME_CLASS(CSeaScene)->CreateObject();
    ASSERT_TRUE(scene != NULL);
    EXPECT_TRUE(scene->IsKindOf(RUNTIME_CLASS(CGameScene)));
    delete scene;
}

TEST(GameAppTest, FieldKindAndLevelChooseTheWorldScene)
{
    struct Row
    {
        int kind, level, scene;
    };
    const Row rows[] = {
        {0, 0, 15}, {24, 0, 15}, {6, 0, 20}, {23, 0, 20}, {2, 0, 16}, {14, 0, 16}, {11, 1, 17}, {11, 3, 19},
        {11, 6, 22}, {11, 7, 24}, {11, 8, 14}, {12, 0, 18}, {15, 0, 18}, {18, 0, 21}, {20, 0, 23}, {99, 0, 14},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.scene, CMarivelBaseApp::GetFieldSceneIdFor(row.kind, row.level)) << row.kind << "/" << row.level;
    CTestGameApp app;
    EXPECT_EQ(14, app.GetFieldSceneId());  // no current field
}

TEST(GameAppTest, MessagesReachTheHandlerOfTheirCategoryOnly)
{
    CTestGameApp app;
    app.OnSocketEvent(4, 1, 0, 0, NULL);
    app.OnSocketEvent(5, 125, 0, 0, NULL);
    app.OnSocketEvent(4, 26, 0, 0, NULL);
    app.OnSocketEvent(4, 99, 0, 0, NULL);
    ASSERT_EQ(2u, app.handled.size());
    EXPECT_EQ("HandleLoginMessage", app.handled[0]);
    EXPECT_EQ("HandleFantasySeaMessage", app.handled[1]);
    EXPECT_EQ(5, app.lastKind);
}

TEST(GameAppTest, PendingIdsAndLoginRecord)
{
    CTestGameApp app;
    EXPECT_EQ(1, app.GetLoginStage());
    app.BeginPendingIds();
    EXPECT_EQ(1, app.GetSessionValueA());
    app.PushPendingId(5);
    app.PushPendingId(6);
    EXPECT_EQ(5, app.PopPendingId(FALSE));
    EXPECT_EQ(5, app.TakeFirstPendingId());
    EXPECT_EQ(6, app.EndPendingIds());
    EXPECT_EQ(0, app.GetSessionValueA());
    app.BeginPendingIds();
    EXPECT_EQ(0, app.EndPendingIds());  // empty queue
    EXPECT_EQ(0, app.GetSessionValueA());

    app.SetLoginState(3, 9);
    app.SetLoginTextA(L"x");
    app.SetSessionValueB(4);
    app.ResetLoginState();
    EXPECT_EQ(1, app.GetLoginStage());
    EXPECT_TRUE(app.GetLoginTextA().IsEmpty());
    EXPECT_EQ(0, app.GetSessionValueB());
}

TEST(GameAppTest, CreatorsAreRegisteredByKindWithTheDevice)
{
    CTestGameApp app;
    ASSERT_TRUE(app.RegisterResourceCreators());
    EXPECT_EQ(&app.GetTextureCreator(0), app.GetRegisteredCreator(0));
    EXPECT_EQ(&app.GetTextureCreator(0), app.GetRegisteredCreator(7));
    EXPECT_EQ(NULL, app.GetRegisteredCreator(6));
    EXPECT_EQ(&app.GetClothCreator(), app.GetRegisteredCreator(3));
    for (int kind : {1, 2, 4, 5})
        EXPECT_TRUE(app.GetRegisteredCreator(kind) != NULL) << kind;
    EXPECT_EQ(&app.GetDevice(), app.GetTextureCreator(1).GetDevice());  // built and given the device, not registered
    EXPECT_EQ(&app.GetDevice(), app.GetClothCreator().m_collisionCreator.GetDevice());
    EXPECT_EQ(0, app.GetTextureKind());
    EXPECT_EQ(4, app.GetEffectKind());
}

TEST(GameAppTest, CodePageIndexAndSessionReset)
{
    CTestGameApp app;
    const int pages[][2] = {{932, 0}, {949, 1}, {950, 2}, {936, 3}, {1252, 4}};
    for (const auto& row : pages) {
        app.SetCodePage(row[0]);
        EXPECT_EQ(row[1], app.GetCodePageIndex()) << row[0];
    }
    EXPECT_FALSE(app.IsSeaField());
    EXPECT_FALSE(app.IsPortField());
    EXPECT_FALSE(app.IsLinerField());
    EXPECT_FALSE(app.IsNewTownField());
    app.SetLoginState(4, 2);
    app.PushPendingId(3);
    app.ResetSession();
    EXPECT_EQ(1, app.GetLoginStage());
    EXPECT_EQ(0, app.PopPendingId(FALSE));
}

namespace
{
// A game application whose current scene the test chooses.
class CMusicTestApp : public CTestGameApp
{
public:
    CGameScene* GetCurrentScene() override { return m_pScene; }
    CGameScene* m_pScene = NULL;
};

// Leaves the program-wide panels as the test found them.
class CPanelsRestore
{
public:
    CPanelsRestore() : m_saved(GetOperationManager()) {}
    ~CPanelsRestore() { GetOperationManager() = m_saved; }

private:
    COperationManager m_saved;
};
}  // namespace

TEST(GameAppTest, FieldMusicTakesTheFirstStepThatApplies)
{
    CMusicTestApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    CGameCore& core = *app.GetGameCore();
    CEventManager events;
    CServerEventManager serverEvents;
    app.SetEventManagers(&events, &serverEvents);
    CPanelsRestore panels;
    CSeaScene seaScene;
    CStartScene startScene;

    struct Row
    {
        const char* name;
        DWORD field;       // 200 is a town with music 20 at 80 percent
        int kind;          // -1 keeps the field's own kind
        int level;
        BOOL mainScene;
        BOOL secondEvent;  // an event plays with its second event set
        int serverEvent;
        int panelState;    // -1: no panel of kind 1
        DWORD charaState;
        DWORD phonograph;
        int seaBattleType; // -1: no sea battle; its music is 70
        BOOL landBattle;
        int instanceMode;
        DWORD linerMusic;
        int playerMode;
        const char* expected;  // NULL: nothing is played or stopped
    };
    // The music waits for the player's own land extra (0x10) or sea extra (0x20).
    const DWORD kMusic = 0x10;
    const Row rows[] = {
        {"not a world scene", 200, -1, 0, FALSE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 0, 0, NULL},
        {"event with a second event", 200, -1, 0, TRUE, TRUE, 0, -1, kMusic, 0, -1, FALSE, 0, 0, 0, NULL},
        {"server event", 200, -1, 0, TRUE, FALSE, 1, -1, kMusic, 0, -1, FALSE, 0, 0, 0, NULL},
        {"panel 1 busy", 200, -1, 0, TRUE, FALSE, 0, 1, kMusic, 0, -1, FALSE, 0, 0, 0, NULL},
        {"panel 1 idle", 200, -1, 0, TRUE, FALSE, 0, 0, kMusic, 0, -1, FALSE, 0, 0, 0, "PlayBgm(20,0.80)"},
        {"no music state", 200, -1, 0, TRUE, FALSE, 0, -1, 0, 7, 3, FALSE, 0, 0, 0, NULL},
        {"second music state", 200, -1, 0, TRUE, FALSE, 0, -1, 0x20, 0, -1, FALSE, 0, 0, 0,
         "PlayBgm(20,0.80)"},
        {"phonograph first", 200, 18, 0, TRUE, FALSE, 0, -1, kMusic, 7, 3, TRUE, 0, 0, 0, "PlayBgmFadeIn(7,1.00)"},
        {"sea battle", 200, 18, 0, TRUE, FALSE, 0, -1, kMusic, 0, 3, TRUE, 0, 0, 0, "PlayBgmFadeIn(70,1.00)"},
        {"sea battle of type 8", 200, 18, 0, TRUE, FALSE, 0, -1, kMusic, 0, 8, FALSE, 0, 0, 0, "PlayBgm(60,1.00)"},
        {"deck before land battle", 200, 18, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, TRUE, 0, 0, 0,
         "PlayBgm(60,1.00)"},
        {"land battle", 200, -1, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, TRUE, 0, 0, 0, "PlayBgmFadeIn(27,1.00)"},
        {"instance land battle", 1100, -1, 3, TRUE, FALSE, 0, -1, kMusic, 0, -1, TRUE, 0, 0, 0,
         "PlayBgmFadeIn(57,1.00)"},
        {"instance land battle, mode 1", 1100, -1, 4, TRUE, FALSE, 0, -1, kMusic, 0, -1, TRUE, 1, 0, 0,
         "PlayBgmFadeIn(59,1.00)"},
        {"instance level 6 battle", 1100, -1, 6, TRUE, FALSE, 0, -1, kMusic, 0, -1, TRUE, 0, 0, 0,
         "PlayBgmFadeIn(27,1.00)"},
        {"liner music", 200, 12, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 41, 4, "PlayBgmFadeIn(41,0.80)"},
        {"liner without music", 200, 12, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 115, 0, "StopBgm(3000)"},
        {"kind 15 music", 200, 15, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 41, 0, "PlayBgmFadeIn(43,0.80)"},
        {"player mode 4", 200, -1, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 0, 4, "StopBgm(3000)"},
        {"player mode 5", 200, -1, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 0, 5, "StopBgm(3000)"},
        {"player mode 3", 200, -1, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0, 0, 3, "PlayBgm(20,0.80)"},
        {"mode 4 on the special field", CMvMap::kSpecialFieldId, 1, 0, TRUE, FALSE, 0, -1, kMusic, 0, -1, FALSE, 0,
         0, 4, NULL},  // the special field has no music of its own: the map plays nothing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(core.GetMap().SetCurrentField(row.field));
        CMvField* field = core.GetMap().GetCurrentField();
        const DWORD kind = field->m_kind;
        const BYTE level = field->m_fieldMode;
        if (row.kind >= 0)
            field->m_kind = (DWORD)row.kind;
        field->m_fieldMode = (BYTE)row.level;
        app.m_pScene = row.mainScene ? static_cast<CGameScene*>(&seaScene) : &startScene;
        events.SetPlaying(row.secondEvent);
        events.SetSecondEvent(row.secondEvent);
        serverEvents.SetState(row.serverEvent);
        GetOperationManager().m_parts = row.panelState >= 0 ? 2u : 0u;
        GetOperationManager().SetPartState(1, row.panelState >= 0 ? row.panelState : 0);
        core.GetPlayer().SetDataState(row.charaState);
        core.GetNaviInfo().SetPhonographTrack(row.phonograph);
        core.GetSeaBattle().m_inBattle = row.seaBattleType >= 0;
        core.GetSeaBattle().m_type = row.seaBattleType;
        core.GetSeaBattle().m_musicId = 70;
        core.GetLandBattle().m_bRunning = row.landBattle;
        core.GetInstanceDungeon().m_mode = (DWORD)row.instanceMode;
        core.SetLinerMusicId(row.linerMusic);
        core.SetKind15MusicId(row.linerMusic == 41 ? 43 : row.linerMusic);
        core.GetPlayerRecord().status = (DWORD)row.playerMode << 12;

        StandInLogClear();
        app.UpdateFieldMusic();
        field->m_kind = kind;
        field->m_fieldMode = level;
        if (row.expected == NULL) {
            EXPECT_TRUE(StandInLog().empty()) << StandInLog().front();
        } else {
            ASSERT_EQ(1u, StandInLog().size());
            EXPECT_EQ(row.expected, StandInLog()[0]);
        }
    }
    app.SetEventManagers(NULL, NULL);
}

TEST(GameAppTest, FieldMusicWaitsForAWorldSceneAndTheGameCore)
{
    // Without a frame there is no scene, so nothing plays.
    CTestGameApp app;
    app.GetGameCore()->GetPlayer().SetDataState(0x10);
    app.GetGameCore()->GetNaviInfo().SetPhonographTrack(7);
    StandInLogClear();
    app.UpdateFieldMusic();
    EXPECT_TRUE(StandInLog().empty());
}

TEST(GameAppTest, EventQueriesNeedTheirManagers)
{
    CTestGameApp app;
    EXPECT_FALSE(app.IsEventRunning());
    EXPECT_FALSE(app.IsLandEventRunning());
    CEventManager events;
    CServerEventManager serverEvents;
    app.SetEventManagers(NULL, &serverEvents);
    serverEvents.SetState(2);
    EXPECT_TRUE(app.IsEventRunning());
    EXPECT_FALSE(app.IsLandEventRunning());  // a server event alone is no land event
    serverEvents.SetState(0);
    app.SetEventManagers(&events, &serverEvents);
    EXPECT_FALSE(app.IsEventRunning());
    events.SetPlaying(TRUE);
    EXPECT_TRUE(app.IsEventRunning());
    EXPECT_TRUE(app.IsLandEventRunning());  // no current field counts as land
    app.SetEventManagers(NULL, NULL);
}

TEST(GameAppTest, WebPagesFollowTheCodePage)
{
    CTestGameApp app;
    struct Row
    {
        int codePage;
        const char* informationPath;  // NULL: any
        const char* playPath;
    };
    const Row rows[] = {
        {932, NULL, "mrv/procedure/index.htm"},
        {949, "cashshop/charge", "net/procedure/play/"},
        {950, NULL, "net/procedure/play/"},
        {936, NULL, NULL},
        {1252, NULL, NULL},
        {437, NULL, NULL},
    };
    CString homes[6];
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.codePage);
        app.SetCodePage(row.codePage);
        const CString home = app.GetHomePageUrl();
        EXPECT_EQ(0, home.Find("https://"));
        EXPECT_EQ(0, app.GetAccountPageUrl().Find(home));
        EXPECT_EQ(app.GetAccountPageUrl().GetLength() - 22, app.GetAccountPageUrl().Find("net/procedure/account/"));
        if (row.informationPath != NULL) {
            EXPECT_EQ(home + row.informationPath, app.GetInformationPageUrl());
        }
        if (row.playPath != NULL) {
            EXPECT_EQ(home + row.playPath, app.GetPlayPageUrl());
        }
        for (int j = 0; j < i; ++j)
            EXPECT_NE(homes[j], home) << rows[j].codePage;  // each code page has its own site
        homes[i++] = home;
    }
}

TEST(GameAppTest, InstanceBattleMusicByLevelAndMode)
{
    CTestGameApp app;
    CInstanceDungeonInfo& dungeon = app.GetGameCore()->GetInstanceDungeon();
    const int rows[][3] = {
        // mode, level, music
        {0, 2, 57}, {0, 3, 57}, {0, 4, 58}, {0, 5, 58}, {0, 6, 0}, {0, 1, 0},
        {2, 6, 0},  {1, 0, 59}, {1, 6, 59}, {1, 3, 59},
    };
    for (const auto& row : rows) {
        dungeon.m_mode = (DWORD)row[0];
        EXPECT_EQ((DWORD)row[2], GetInstanceBattleMusicId((BYTE)row[1])) << row[0] << "/" << row[1];
    }
}

TEST(GameAppTest, CreatorsStartWithoutDeviceInTheirStartState)
{
    CTestGameApp app;
    for (int i = 0; i < 2; ++i) {
        CMvTextureCreator& texture = app.GetTextureCreator(i);
        EXPECT_EQ(NULL, texture.GetDevice());
        EXPECT_TRUE(texture.m_bFormatSwitch);
        EXPECT_TRUE(texture.m_sorted.empty());
        EXPECT_EQ(0, texture.m_nLastValue);
    }
    EXPECT_EQ(NULL, app.GetClothCreator().m_clothCreator.GetDevice());
    EXPECT_EQ(NULL, app.GetClothCreator().m_collisionCreator.GetDevice());
    for (int kind = 0; kind < 8; ++kind)
        EXPECT_EQ(NULL, app.GetRegisteredCreator(kind)) << kind;
    ASSERT_TRUE(app.RegisterResourceCreators());
    CModelDataCreator* model = dynamic_cast<CModelDataCreator*>(app.GetRegisteredCreator(1));
    ASSERT_TRUE(model != NULL);
    EXPECT_EQ(&app.GetDevice(), model->GetDevice());
    EXPECT_EQ(0u, model->m_resourcePriority);
    EXPECT_EQ(8u, model->m_usage);
    EXPECT_EQ(&app.GetDevice(), app.GetClothCreator().m_clothCreator.GetDevice());
    EXPECT_TRUE(dynamic_cast<CMotionDataCreator*>(app.GetRegisteredCreator(2)) != NULL);
    EXPECT_TRUE(dynamic_cast<CEffectDataCreator*>(app.GetRegisteredCreator(4)) != NULL);
    EXPECT_TRUE(dynamic_cast<CShipEffectPositionCreator*>(app.GetRegisteredCreator(5)) != NULL);
}

TEST(GameAppTest, CurrentFieldDecidesLandEventsAndTheWorldScene)
{
    CTestGameApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    CEventManager events;
    events.SetPlaying(TRUE);
    app.SetEventManagers(&events, NULL);
    CMvMap& map = app.GetGameCore()->GetMap();
    struct Row
    {
        DWORD field;
        int kind;  // -1 keeps the field's own
        int level;
        BOOL landEvent;
        int scene;
    };
    const Row rows[] = {
        {100, -1, 0, FALSE, 15},  // sea of kind 0
        {102, -1, 0, TRUE, 15},   // sea of kind 13 counts as land for events
        {600, -1, 0, FALSE, 20},  // port
        {200, -1, 0, TRUE, 14},   // town
        {1100, -1, 3, TRUE, 19},  {1100, -1, 6, TRUE, 22}, {1100, -1, 8, TRUE, 14},
        {200, 19, 0, FALSE, 20},  {200, 18, 0, TRUE, 21},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.field << "/" << row.kind << "/" << row.level);
        ASSERT_TRUE(map.SetCurrentField(row.field));
        CMvField* field = map.GetCurrentField();
        const DWORD kind = field->m_kind;
        if (row.kind >= 0)
            field->m_kind = (DWORD)row.kind;
        field->m_fieldMode = (BYTE)row.level;
        EXPECT_EQ(row.landEvent, app.IsLandEventRunning());
        EXPECT_EQ(row.scene, app.GetFieldSceneId());
        field->m_kind = kind;
        field->m_fieldMode = 0;
    }
    events.SetPlaying(FALSE);
    EXPECT_FALSE(app.IsLandEventRunning());
    app.SetEventManagers(NULL, NULL);
}
