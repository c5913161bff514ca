// The scene the models see: none outside a world scene, the test scene
// while one lives, and its ground records keyed by the point asked.
#include <gtest/gtest.h>

#include "models/common/ModelScene.h"
#include "tests/models/RecordingModelScene.h"

TEST(ModelSceneTest, InstalledForItsLifetimeAndNestsBack)
{
    EXPECT_EQ(NULL, GetModelScene());
    {
        CRecordingModelScene outer;
        EXPECT_EQ(&outer, GetModelScene());
        {
            CRecordingModelScene inner;
            EXPECT_EQ(&inner, GetModelScene());
        }
        EXPECT_EQ(&outer, GetModelScene());
    }
    EXPECT_EQ(NULL, GetModelScene());
}

TEST(ModelSceneTest, GroundRecordsCarryTheirKeysAndSceneWithoutGroundLeavesThem)
{
    CRecordingModelScene scene;
    scene.groundFunction = [](float x, float z, SGroundInfo* out) {
        out->height = x + z;
        out->normal = D3DXVECTOR4(0.0f, 1.0f, 0.0f, 0.0f);
        out->kind = 5;
        out->shade = 0.8f;
        out->extra = 9;
    };
    SGroundInfo info = {};
    scene.GetGroundInfo(10.0f, 20.0f, &info);
    EXPECT_FLOAT_EQ(10.0f, info.keyX);
    EXPECT_FLOAT_EQ(20.0f, info.keyZ);
    EXPECT_FLOAT_EQ(30.0f, info.height);
    EXPECT_EQ(5u, info.kind);
    EXPECT_FLOAT_EQ(30.0f, scene.GetGroundHeight(10.0f, 20.0f));
    EXPECT_TRUE(scene.HasCall("GetGroundInfo(10.00,20.00)"));

    scene.hasGround = FALSE;
    SGroundInfo kept = info;
    scene.GetGroundInfo(1.0f, 2.0f, &kept);
    EXPECT_FLOAT_EQ(10.0f, kept.keyX);
    EXPECT_FLOAT_EQ(30.0f, kept.height);
    EXPECT_EQ(NULL, scene.FindReservedSeat(7, 1));
    EXPECT_EQ(NULL, scene.GetCamera());
    EXPECT_EQ(NULL, scene.GetEffectSystem(IModelScene::kWakeEffects));
    EXPECT_EQ(NULL, scene.GetEffectSystem(2));
}
