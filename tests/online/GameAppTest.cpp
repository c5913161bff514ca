#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelBaseApp.h"
#include "app/scenes/GameScenes.h"

namespace
{
class CTestGameApp : public CMarivelBaseApp
{
public:
    CTestGameApp() : CMarivelBaseApp("H10GameTest") {}
    BOOL IsCodePageSwitch936() override { return FALSE; }
    BOOL IsCodePageSwitchAlt() override { return FALSE; }
    DWORD GetServiceCode() override { return 1510001; }
    DWORD GetServiceCodeAlt() override { return 1510002; }
    const char* GetLoginServerHost() override { return "login.example"; }
    int GetLoginServerPort() override { return 7000; }
    void HandleGameMessage(const char* handler, SGameMessageRecord* record) override
    {
        handled.push_back(handler);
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
