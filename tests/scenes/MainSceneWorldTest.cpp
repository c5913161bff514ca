// The main scene's own share of the world: the Esc hold counter the
// renderers read, the fog it sets for them, picking against the water plane,
// the order of the pick's records, the world cursor, fix models, and the
// services it attaches to and lets go of.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include "engine/device/DX3DDevice.h"
#include "models/common/MvFixModel.h"
#include "scenes/KeyBindings.h"
#include "scenes/base/MainScene.h"
#include "scenes/cameras/SceneCamera.h"
#include "scenes/effects/SceneEffectSystem.h"
#include "scenes/renderers/MainRenderer.h"
#include "tests/scenes/SceneTestSupport.h"
#include "tests/ui/DrawTestSupport.h"
#include "world/services/FeatureServices.h"

namespace {

// A world scene made current for the renderers and the services, with a
// camera of the given pose.
struct SCurrentScene
{
    SCurrentScene()
    {
        SetMainScene(&scene);
        scene.m_pCamera = new CSceneCamera(&scene);
    }
    ~SCurrentScene()
    {
        GetCommandController().Detach(&scene);
        SetMainScene(NULL);
        delete scene.m_pCamera;
        scene.m_pCamera = NULL;
    }
    void Pose(const D3DXVECTOR4& eye, const D3DXVECTOR4& target)
    {
        scene.m_pCamera->CCamera::SetEyeTarget(&eye, &target);
    }
    CScriptedWorldScene scene;
};

}  // namespace

// Esc counts while the world takes input and the key is held; the game
// core's renderer world hands the count to the renderers (name plates fade
// from 24 frames on).
TEST(MainSceneWorld, TheEscHoldCounterCountsHeldFramesAndReachesTheRenderers)
{
    struct Row
    {
        const char* name;
        BOOL input;
        bool held;
        int frames;
        int expected;
    } rows[] = {
        {"held 24 frames with input", TRUE, true, 24, 24},
        {"held while input is refused", FALSE, true, 24, 0},
        {"not held", TRUE, false, 5, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CSceneHostScope hosts;
        hosts.host.worldInput = r.input;
        SCurrentScene current;
        current.scene.SetState(CMainScene::kStateRunning);
        InitKeyState();
        if (r.held) PressKey(VK_ESCAPE);
        for (int i = 0; i < r.frames; ++i) current.scene.Update(0.016f);
        EXPECT_EQ(r.expected, current.scene.GetEscHoldFrames());
        EXPECT_EQ(r.expected, GetRendererWorld()->GetEscHoldCount());
        // Letting go starts the count again.
        ClearHeldKeys();
        current.scene.Update(0.016f);
        EXPECT_EQ(0, GetRendererWorld()->GetEscHoldCount());
    }
}

// The fog follows the camera's far distance (70 % to 90 %, scaled unless the
// scale is -1), or the environment preset's start and end.
TEST(MainSceneWorld, TheSceneFogComesFromTheFarDistanceOrThePreset)
{
    const char* why = NULL;
    C3DDevice* device = GetTestDevice(&why);
    ASSERT_TRUE(device != NULL) << why;
    CSceneHostScope hosts;
    SCurrentScene current;
    current.scene.m_pCamera->SetProjection(0.7f, 1.0f, 50.0f, 10000.0f);
    struct Row
    {
        const char* name;
        float ratio, scale;
        int preset;
        DWORD mode;
        float start, end;
    } rows[] = {
        {"plain", 0.0f, -1.0f, -1, D3DFOG_LINEAR, 7000.0f, 9000.0f},
        {"scaled by 2", 0.0f, 2.0f, -1, D3DFOG_LINEAR, 14000.0f, 18000.0f},
        {"ratio 0.5", 0.5f, -1.0f, -1, D3DFOG_LINEAR, 3500.0f, 8000.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        current.scene.SetSceneFog(device, D3DXCOLOR(1, 0, 0, 1), r.ratio, r.scale);
        EXPECT_EQ(r.mode, (DWORD)device->GetCache().fogMode);
        EXPECT_FLOAT_EQ(r.start, device->GetCache().fogStart);
        EXPECT_FLOAT_EQ(r.end, device->GetCache().fogEnd);
    }
    // The renderers reach the same fog through their scene interface.
    IRendererScene plain;
    plain.SetSceneFog(device, D3DXCOLOR(1, 1, 1, 1), -1.0f);
    EXPECT_FLOAT_EQ(7000.0f, device->GetCache().fogStart);
    plain.SetSceneFogSimple(device, D3DXCOLOR(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(7000.0f, device->GetCache().fogStart);
    EXPECT_FLOAT_EQ(10000.0f, device->GetCache().fogEnd);
    // A preset wins over the camera; preset 15 is none.
    current.scene.GetEnvironmentValues().environmentPresetOverride = 0;
    const SEnvironmentPreset* preset = current.scene.GetEnvironmentPreset();
    ASSERT_TRUE(preset != NULL);
    current.scene.SetSceneFog(device, D3DXCOLOR(1, 0, 0, 1), 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(preset->values[4], device->GetCache().fogStart);
    EXPECT_FLOAT_EQ(preset->values[5], device->GetCache().fogEnd);
    current.scene.GetEnvironmentValues().environmentPresetOverride = 15;
    EXPECT_TRUE(current.scene.GetEnvironmentPreset() == NULL);
}

// The pick's ground is the water plane: a ray that runs parallel to it never
// meets it; one from above meets it at y = 0. The screen is 1280 x 1024.
TEST(MainSceneWorld, PickGroundMeetsTheWaterPlaneUnlessTheRayIsParallel)
{
    CSceneHostScope hosts;
    CWarningLayerScope layer;
    SCurrentScene current;
    D3DXVECTOR3 hit(5, 5, 5);
    const POINT centre = {640, 512};

    current.Pose(D3DXVECTOR4(0, 1000, 0, 1), D3DXVECTOR4(0, 1000, -1000, 1));
    EXPECT_FALSE(current.scene.PickGround(centre, &hit)) << "level with the horizon";

    current.Pose(D3DXVECTOR4(0, 1000, 0, 1), D3DXVECTOR4(0, 0, -1000, 1));
    ASSERT_TRUE(current.scene.PickGround(centre, &hit));
    EXPECT_NEAR(0.0f, hit.y, 1e-2f);
    EXPECT_NEAR(-1000.0f, hit.z, 1.0f);
    EXPECT_NEAR(0.0f, hit.x, 1e-2f);

    D3DXVECTOR4 nearPoint, farPoint;
    ASSERT_TRUE(current.scene.GetScreenRay(centre, &nearPoint, &farPoint));
    const D3DXVECTOR4 eye = current.scene.m_pCamera->GetEye();
    const D3DXVECTOR3 toNear(nearPoint - eye), toFar(farPoint - eye);
    EXPECT_NEAR(current.scene.m_pCamera->GetNear(), D3DXVec3Length(&toNear), 1e-2f);
    EXPECT_NEAR(current.scene.m_pCamera->GetFar(), D3DXVec3Length(&toFar), 1.0f);

    delete current.scene.m_pCamera;
    current.scene.m_pCamera = NULL;
    EXPECT_FALSE(current.scene.PickGround(centre, &hit)) << "no camera";
    EXPECT_FALSE(current.scene.GetScreenRay(centre, &nearPoint, &farPoint));
}

// The lower priority wins, then the nearer record (the larger depth).
TEST(MainSceneWorld, TheHitListSortsByPriorityThenNearness)
{
    CMvCharacter* const a = reinterpret_cast<CMvCharacter*>(0x10);
    CMvCharacter* const b = reinterpret_cast<CMvCharacter*>(0x20);
    CMvCharacter* const c = reinterpret_cast<CMvCharacter*>(0x30);
    std::vector<CHitListParam> hits = {{-100.0f, 2, a, NULL}, {-900.0f, 1, b, NULL}, {-300.0f, 1, c, NULL}};
    SortHitList(hits);
    EXPECT_EQ(c, hits[0].character) << "priority 1, nearer";
    EXPECT_EQ(b, hits[1].character);
    EXPECT_EQ(a, hits[2].character);
}

TEST(MainSceneWorld, TheWorldCursorFollowsTheChecksAndThePick)
{
    const SWorldCursorInput open = {TRUE, TRUE, 0, -1, TRUE, TRUE, FALSE, 12};
    struct Row
    {
        const char* name;
        SWorldCursorInput in;
        int state;
        int expected;
    } rows[] = {
        {"inactive application", {FALSE, TRUE, 0, -1, TRUE, TRUE, FALSE, 12}, 5, 5},
        {"screen fading", {TRUE, FALSE, 0, -1, TRUE, TRUE, FALSE, 12}, 5, 5},
        {"chat window tracks the mouse", {TRUE, TRUE, 10000, -1, TRUE, TRUE, FALSE, 12}, 5, 1},
        {"window 10002 under the cursor", {TRUE, TRUE, 0, 10002, TRUE, TRUE, FALSE, 12}, 5, 1},
        {"another window under the cursor", {TRUE, TRUE, 0, 7, TRUE, TRUE, FALSE, 12}, 5, 0},
        {"no target filter", {TRUE, TRUE, 0, -1, FALSE, TRUE, FALSE, 12}, 5, 5},
        {"command controller elsewhere", {TRUE, TRUE, 0, -1, TRUE, FALSE, FALSE, 12}, 5, 5},
        {"a command runs", {TRUE, TRUE, 0, -1, TRUE, TRUE, TRUE, 12}, 5, 5},
        {"the panels ask for 3", {TRUE, TRUE, 0, -1, TRUE, TRUE, FALSE, 3}, 5, 3},
        {"running: the pick decides", open, 5, -1},
        {"waiting for the entry: the pick decides", open, 9, -1},
        {"loading", open, 6, 5},
    };
    for (const Row& r : rows) EXPECT_EQ(r.expected, ChooseWorldCursorBeforePick(r.in, r.state)) << r.name;

    CMvCharacter* const someone = reinterpret_cast<CMvCharacter*>(0x10);
    const CHitListParam first = {-10.0f, 1, someone, NULL};
    const CHitListParam second = {-10.0f, 2, someone, NULL};
    const CHitListParam third = {-10.0f, 3, someone, NULL};
    const CHitListParam object = {-10.0f, 1, NULL, reinterpret_cast<void*>(0x40)};
    struct HitRow
    {
        const char* name;
        const CHitListParam* hit;
        BOOL target, battle, member;
        int expected;
    } hitRows[] = {
        {"no hit", NULL, FALSE, FALSE, FALSE, 0},
        {"priority 1", &first, FALSE, FALSE, FALSE, 7},
        {"priority 1, the command target", &first, TRUE, FALSE, FALSE, 8},
        {"field object, the current target object", &object, TRUE, FALSE, FALSE, 9},
        {"priority 2", &second, FALSE, FALSE, FALSE, 7},
        {"priority 3", &third, FALSE, FALSE, FALSE, 0},
        {"land battle member", &first, FALSE, TRUE, TRUE, 8},
        {"land battle, not a member", &first, FALSE, TRUE, FALSE, 0},
    };
    for (const HitRow& r : hitRows)
        EXPECT_EQ(r.expected, ChooseWorldCursorForHit(r.hit, r.target, r.battle, r.member)) << r.name;
}

// Create makes both effect managers; CreateWorld attaches the command
// controller, whose Detach lets go only of the scene it holds; the panels
// of OnWorldReady go with their owner's Leave only.
TEST(MainSceneWorld, TheSceneAttachesAndLetsGoOnlyOfWhatItHolds)
{
    CSceneHostScope hosts;
    SCurrentScene current;
    CScriptedWorldScene other;
    ASSERT_TRUE(current.scene.CreateWorld());
    EXPECT_EQ(static_cast<IWorldSceneLink*>(&current.scene), GetCommandController().GetCurrentScene());
    GetCommandController().Detach(&other);
    EXPECT_EQ(static_cast<IWorldSceneLink*>(&current.scene), GetCommandController().GetCurrentScene());

    GetOperationManager().RemoveParts(0xFFFFFFFFu);
    current.scene.OnWorldReady();
    EXPECT_EQ(0xFu, GetOperationManager().m_parts);
    other.Leave();
    EXPECT_EQ(0xFu, GetOperationManager().m_parts) << "another scene's Leave keeps the panels";
    current.scene.Leave();
    EXPECT_EQ(0u, GetOperationManager().m_parts);
    EXPECT_TRUE(GetCommandController().GetCurrentScene() == NULL);
}

// Fix models: only a loaded model is taken; an id already there stays as it
// was; removing without a renderer drops the table entry only.
TEST(MainSceneWorld, FixModelsAreKeptByIdOnlyWhenLoaded)
{
    const char* why = NULL;
    C3DDevice* device = GetTestDevice(&why);
    ASSERT_TRUE(device != NULL) << why;
    CSceneHostScope hosts;
    CScriptedWorldScene scene;
    CGameMainFrame* noFrame = NULL;
    // Create fails on the missing graphic set here, after the parts.
    scene.Create(device, noFrame, 0);
    ASSERT_TRUE(scene.GetEffManager() != NULL);
    ASSERT_TRUE(scene.GetEffFoamManager() != NULL);
    EXPECT_NE(scene.GetEffManager(), scene.GetEffFoamManager());

    CMvFixModel unloaded;
    EXPECT_FALSE(scene.AddFixModel(7, &unloaded));
    EXPECT_FALSE(scene.AddFixModel(7, NULL));
    EXPECT_EQ(0, scene.GetFixModelCount());
    scene.RemoveFixModel(7);
    EXPECT_EQ(0, scene.GetFixModelCount());
}
