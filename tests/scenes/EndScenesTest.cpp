// The end-connection, closing-logo and error scenes, and the fatal-warning
// flow of the scene base that leads to the error scene.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include "scenes/base/EndScenes.h"
#include "tests/scenes/SceneTestSupport.h"

namespace {

TEST(EndConnectSceneTest, WaitsForTheSocketAtLeastTwoSecondsAtMostFifteen)
{
    struct Row
    {
        BOOL socketClosed;
        DWORD movesOnAfterMs;
    } rows[] = {{TRUE, 2001}, {FALSE, 15001}};
    for (const Row& r : rows) {
        CSceneHostScope scope;
        CScriptedSceneHost& host = scope.host;
        host.socketClosed = r.socketClosed;
        CEndConnectScene scene;
        scene.Enter(0);
        EXPECT_TRUE(host.Has("FadeOutMusic(2000)"));
        scene.Update(0.016f);
        EXPECT_TRUE(host.Has("SetFadeBlack"));
        EXPECT_EQ(4, scene.GetSceneState());
        scene.Update(0.016f);  // the fade-in starts and the clock with it
        EXPECT_TRUE(host.Has("FadeIn"));
        EXPECT_EQ(5, scene.GetSceneState());
        const DWORD start = scope.clockMs;
        // Still fading in: nothing is asked however long it takes.
        host.fadeLevel = 300;
        scope.clockMs = start + 20000;
        scene.Update(0.016f);
        EXPECT_FALSE(host.Has("ReleaseClosedConnection"));
        host.fadeLevel = 0;
        scope.clockMs = start + r.movesOnAfterMs - 1;
        scene.Update(0.016f);
        EXPECT_EQ(5, scene.GetSceneState()) << r.movesOnAfterMs;
        scope.clockMs = start + r.movesOnAfterMs;
        scene.Update(0.016f);
        EXPECT_EQ(6, scene.GetSceneState()) << r.movesOnAfterMs;
        scene.Update(0.016f);
        EXPECT_TRUE(host.Has("FadeOut"));
        EXPECT_FALSE(host.Has("SetPendingScene(3,0)"));
        host.fadeLevel = 1000;
        scene.Update(0.016f);
        EXPECT_TRUE(host.Has("ResetGameCore"));
        EXPECT_TRUE(host.Has("SetPendingScene(3,0)"));
        EXPECT_EQ(7, scene.GetSceneState());
    }
}

TEST(EndConnectSceneTest, TheWaveOfTheTextAlpha)
{
    EXPECT_EQ(0x00FFFFFFu, CEndConnectScene::WaveColor(0));
    EXPECT_EQ(0xFFFFFFFFu, CEndConnectScene::WaveColor(90));
    EXPECT_EQ(0x04FFFFFFu, CEndConnectScene::WaveColor(179));
    CSceneHostScope scope;
    CEndConnectScene scene;
    scene.Enter(0);
    const int expected[] = {174, 168, 162};
    for (int angle : expected) {
        scene.Update(0.016f);
        EXPECT_EQ(angle, scene.GetWaveAngle());
    }
    for (int i = 0; i < 27; ++i)
        scene.Update(0.016f);
    EXPECT_EQ(0, scene.GetWaveAngle());
    scene.Update(0.016f);
    EXPECT_EQ(174, scene.GetWaveAngle());
}

TEST(EndLogoSceneTest, ClosesTheMainWindowOnceAndEmptiesTheStore)
{
    CSceneHostScope scope;
    CScriptedSceneHost& host = scope.host;
    CEndLogoScene* scene = new CEndLogoScene;
    scene->Enter(0);
    EXPECT_EQ((std::vector<std::string>{"ResetLoginState", "FadeOutMusic(2000)"}), host.calls);
    scene->Update(0.016f);
    scene->Update(0.016f);
    EXPECT_EQ(1, host.Count("CloseMainWindow"));
    EXPECT_EQ(7, scene->GetSceneState());
    scene->Leave();
    scene->Destroy();  // deletes the scene
    EXPECT_TRUE(host.Has("ClearWarningStore"));
}

TEST(ErrorSceneTest, PictureLayoutByScreenSize)
{
    struct Row
    {
        int width, height, pictureWidth, left;
    } rows[] = {{1024, 768, 1024, 0}, {1280, 720, 1024, 128}, {800, 600, 1024, -112},
                {1920, 1080, 1708, 106}, {1280, 1024, 1368, -44}};
    for (const Row& r : rows) {
        int picture = 0, left = 0;
        CErrorScene::GetPictureLayout(r.width, r.height, &picture, &left);
        EXPECT_EQ(r.pictureWidth, picture) << r.width << "x" << r.height;
        EXPECT_EQ(r.left, left) << r.width << "x" << r.height;
    }
}

// An error scene whose boxes can be refused.
class CBoxlessErrorScene : public CErrorScene
{
public:
    BOOL boxesFail = FALSE;
    BOOL RequestChange(BOOL flag, int sceneId, int param) override
    {
        return m_pHost != NULL && m_pHost->RequestScene(this, flag, sceneId, param);
    }
    BOOL ShowBox(DWORD kind, LPCWSTR caption) override
    {
        return boxesFail ? FALSE : CErrorScene::ShowBox(kind, caption);
    }
};

TEST(ErrorSceneTest, AnswersLeadToTheStartOrToTheEndOfTheProgram)
{
    enum Answer { kYes, kNo, kNoticeClosed, kNone };
    struct Row
    {
        const char* name;
        DWORD kind;
        BOOL boxFails;
        Answer answer;
        int nextScene;
        bool closesConnection;
    } rows[] = {
        {"yes", 0, FALSE, kYes, 27, true},
        {"no", 0, FALSE, kNo, 25, false},
        {"kind 1", 1, FALSE, kNoticeClosed, 25, true},
        {"no warning kind", 3, FALSE, kNone, 25, false},
        {"box cannot be made", 0, TRUE, kNone, 25, false},
    };
    for (const Row& r : rows) {
        CSceneHostScope scope;
        CWarningLayerScope layer;
        layer.warning.id = 7;
        layer.warning.kind = r.kind;
        layer.warning.caption = L"caption";
        CScriptedSceneHost& host = scope.host;
        CRecordingSceneRequests requests;
        CBoxlessErrorScene scene;
        scene.SetHost(&requests);
        scene.boxesFail = r.boxFails;
        scene.Enter(0);
        EXPECT_TRUE(host.Has("FadeOutMusic(0)")) << r.name;
        host.fadeLevel = 500;
        scene.Update(0.016f);
        EXPECT_TRUE(host.Has("ResetFade")) << r.name;
        const bool boxShown = r.answer != kNone;
        EXPECT_EQ(boxShown, scene.GetQuestionWindow().IsCreated() || scene.GetNoticeWindow().IsCreated()) << r.name;
        EXPECT_EQ(boxShown ? 4 : 5, scene.GetSceneState()) << r.name;
        if (r.answer == kYes)
            CErrorScene::OnQuestionAnswered(TRUE, &scene);
        else if (r.answer == kNo)
            CErrorScene::OnQuestionAnswered(FALSE, &scene);
        else if (r.answer == kNoticeClosed)
            CErrorScene::OnNoticeClosed(&scene);
        EXPECT_EQ(r.nextScene, scene.GetNextScene()) << r.name;
        EXPECT_EQ(r.closesConnection, host.Has("CloseGameConnection")) << r.name;
        // The answer is known: fade out, then the next scene once black.
        host.fadeLevel = 500;
        scene.Update(0.016f);
        EXPECT_TRUE(host.Has("FadeOut")) << r.name;
        EXPECT_TRUE(requests.requests.empty()) << r.name;
        host.fadeLevel = 1000;
        scene.Update(0.016f);
        EXPECT_EQ((std::vector<int>{r.nextScene * 1000}), requests.requests) << r.name;
        scene.Leave();
    }
}

// A fatal warning in the store is shown in any scene and, once closed, leads
// to the error scene; the next scene shows it again until it is cleared.
TEST(BaseSceneTest, FatalWarningFlowEndsInTheErrorScene)
{
    struct Row
    {
        const char* name;
        BOOL windowFails;
    } rows[] = {{"window shown", FALSE}, {"window cannot be made", TRUE}};
    for (const Row& r : rows) {
        CWarningLayerScope layer;
        layer.windowsFail = r.windowFails;
        CBaseScene scene;
        scene.Enter(0);
        scene.Update(0.016f);
        EXPECT_EQ(0, scene.GetSceneState()) << r.name;
        layer.warning.id = 5;
        layer.warning.text = L"lost";
        scene.Update(0.016f);
        if (!r.windowFails) {
            EXPECT_EQ(2, scene.GetSceneState()) << r.name;
            EXPECT_EQ(1, layer.windowsMade);
            scene.Update(0.016f);
            scene.Update(0.016f);
            EXPECT_EQ(2, layer.fadeResets) << "no fade covers the warning";
            ASSERT_TRUE(layer.closed != NULL);
            layer.closed(layer.closedContext);
        }
        EXPECT_EQ(3, scene.GetSceneState()) << r.name;
        EXPECT_EQ(0, layer.errorSceneRequests) << r.name;
        scene.Update(0.016f);
        EXPECT_EQ(1, layer.errorSceneRequests) << r.name;
        EXPECT_EQ(0, scene.GetSceneState()) << r.name;
        scene.Update(0.016f);  // the same warning is not taken twice by one scene
        EXPECT_EQ(0, scene.GetSceneState()) << r.name;
        // The next scene takes it again from the store.
        CBaseScene next;
        next.Enter(0);
        next.Update(0.016f);
        EXPECT_NE(0, next.GetSceneState()) << r.name;
        next.Leave();
        scene.Leave();
    }
}

}  // namespace
