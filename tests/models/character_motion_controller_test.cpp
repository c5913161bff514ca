// The character motion controller on the kit: body 0 dressed with face 1000
// (face motions of number 1), costume 11 (costume motion kind 1) and a
// right-hand item, its motions the generated kit motions.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "engine/motion/MotionData.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "tests/models/CharacterMotionTestKit.h"
#include "tests/models/KitTables.h"

namespace
{
UINT Body(int file)
{
    return 0xC90000u | static_cast<UINT>(file);
}

struct SDressedModel
{
    explicit SDressedModel(int body = 0) : model(TRUE)
    {
        model.SetBody(body);
        model.SetPart(CMvCharacterModel::kSlotHead, 1000);
        model.SetPart(CMvCharacterModel::kSlotCostume, 11);
        model.SetHandItem(50, 0);
        resources.CompleteAll();
        model.Update(0.0f);
    }
    CMvCharacterModelController& Controller() { return *model.GetMotionController(); }

    CKitMotionResources resources;
    CMvCharacterModel model;
};
}  // namespace

TEST(CharacterMotionControllerTest, IdleAndWalkPlayWithTheirLayers)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SDressedModel dressed;
    ASSERT_TRUE(dressed.model.GetMotionController() != NULL);
    CMvCharacterModelController& c = dressed.Controller();
    EXPECT_EQ(-1, c.GetMotionId());

    // Motion id, then its files by variant: body, hands, costume kind 1, item.
    const struct
    {
        int motion;
        int body, hands, costume, item;
        BOOL loop;
    } rows[] = {
        {0, 0, 1, 2, 5, TRUE},   // idle
        {1, 6, 7, 8, 11, TRUE},  // walk
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.motion);
        c.PlayMotion(&dressed.model, r.motion, TRUE, FALSE);
        EXPECT_EQ(r.motion, c.GetMotionId());
        ASSERT_TRUE(dressed.resources.Made(Body(r.body)) != NULL) << "kit motion file missing";
        EXPECT_EQ(dressed.resources.Made(Body(r.body)), c.GetMotion());
        EXPECT_EQ(r.loop, c.IsLooping());
        EXPECT_EQ(dressed.resources.Made(Body(r.hands)), c.GetHandsLayer().motion);
        EXPECT_EQ(dressed.resources.Made(Body(r.costume)), c.GetCostumeLayer().motion);
        EXPECT_EQ(dressed.resources.Made(Body(r.item)), c.GetItemLayer().motion);
        EXPECT_EQ(dressed.model.GetPart(CMvCharacterModel::kSlotRightHand), c.GetItemTarget());
        // The expression of the motion record (1 for both).
        EXPECT_EQ(1, c.GetExpressionId());
        EXPECT_TRUE(c.GetFaceMotion() != NULL);
    }
    // The walk blended in: the idle's costume and item motions are blended out.
    EXPECT_EQ(dressed.resources.Made(Body(2)), c.GetCostumePrevious().motion);
    EXPECT_EQ(dressed.resources.Made(Body(5)), c.GetItemPrevious().motion);
    EXPECT_EQ(dressed.resources.Made(Body(0)), c.GetPreviousMotion());

    // The layers run with the main motion.
    const float before = c.GetTime();
    for (int i = 0; i < 4; ++i)
        c.Update(&dressed.model, 0.05f);
    EXPECT_NEAR(before + 0.2f, c.GetHandsLayer().time, 1e-4f);
    EXPECT_NEAR(before + 0.2f, c.GetCostumeLayer().time, 1e-4f);

    // -1 clears the main motion and the layers and shows expression 1.
    c.PlayMotion(&dressed.model, -1, FALSE, FALSE);
    EXPECT_TRUE(c.GetMotion() == NULL);
    EXPECT_TRUE(c.GetHandsLayer().motion == NULL);
    EXPECT_TRUE(c.GetCostumeLayer().motion == NULL);
}

TEST(CharacterMotionControllerTest, PlayRules)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SDressedModel dressed;
    CMvCharacterModelController& c = dressed.Controller();

    {
        SCOPED_TRACE("keep-phase keeps the fraction of the motion");
        c.PlayMotion(&dressed.model, 1, FALSE, FALSE);
        CMotionData* walk = c.GetMotion();
        ASSERT_TRUE(walk != NULL);
        c.SetTime(walk->GetLength() * 0.25f, TRUE);
        const float oldTime = c.GetTime();
        c.PlayMotion(&dressed.model, 2, FALSE, TRUE);
        CMotionData* run = c.GetMotion();
        ASSERT_TRUE(run != NULL);
        ASSERT_NE(walk, run);
        EXPECT_FLOAT_EQ(static_cast<float>(run->GetFrameCount()) * oldTime / walk->GetFrameCount(), c.GetTime());
        EXPECT_NEAR(0.25f, c.GetMotionFraction(), 1e-3f);
        // Without keep-phase a change starts at 0.
        c.PlayMotion(&dressed.model, 1, FALSE, FALSE);
        EXPECT_FLOAT_EQ(0.0f, c.GetTime());
    }
    {
        SCOPED_TRACE("a fallback is played and reported as the motion id");
        // Body 0 has no motion 7; its record links to motion 8.
        c.PlayMotion(&dressed.model, 7, FALSE, FALSE);
        EXPECT_EQ(8, c.GetMotionId());
        EXPECT_EQ(dressed.resources.Made(Body(14)), c.GetMotion());
    }
    {
        SCOPED_TRACE("the current motion again does nothing, except 67, 246 and 249");
        c.PlayMotion(&dressed.model, 1, FALSE, FALSE);
        c.SetTime(0.2f, TRUE);
        c.PlayMotion(&dressed.model, 1, FALSE, FALSE);
        EXPECT_FLOAT_EQ(0.2f, c.GetTime());
        c.PlayMotion(&dressed.model, 246, FALSE, FALSE);
        ASSERT_TRUE(c.GetMotion() != NULL);
        c.SetTime(0.2f, TRUE);
        EXPECT_FLOAT_EQ(0.2f, c.GetTime());
        c.PlayMotion(&dressed.model, 246, FALSE, FALSE);
        EXPECT_FLOAT_EQ(0.0f, c.GetTime());
    }
    {
        SCOPED_TRACE("a motion the tables do not hold plays nothing");
        c.PlayMotion(&dressed.model, 300, FALSE, FALSE);
        EXPECT_EQ(300, c.GetMotionId());
        EXPECT_TRUE(c.GetMotion() == NULL);
    }
}

TEST(CharacterMotionControllerTest, OverlayRisesAndFallsOverItsBlendTime)
{
    // (time, length, blend time) -> weight; -1 is full weight.
    const struct
    {
        float t, length, blend, weight;
    } rows[] = {
        {0.0f, 2.0f, 0.3f, 0.0f},    {0.15f, 2.0f, 0.3f, 0.5f},  {0.3f, 2.0f, 0.3f, -1.0f},
        {1.0f, 2.0f, 0.3f, -1.0f},   {1.85f, 2.0f, 0.3f, 0.5f},  {2.0f, 2.0f, 0.3f, 0.0f},
        {0.1f, 0.4f, 0.3f, 1.0f / 3}, {0.3f, 0.4f, 0.3f, 1.0f / 3}, {0.15f, 2.0f, 0.0f, -1.0f},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(r.weight, CMvCharacterModelController::GetOverlayWeight(r.t, r.length, r.blend), 1e-5f)
            << r.t << "/" << r.length << "/" << r.blend;

    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SDressedModel dressed;
    CMvCharacterModelController& c = dressed.Controller();
    c.PlayMotion(&dressed.model, 0, FALSE, FALSE);
    c.SetOverlayMotion(&dressed.model, 24, TRUE);
    EXPECT_EQ(24, c.GetOverlayMotionId());
    EXPECT_FLOAT_EQ(0.3f, c.GetOverlayBlendTime());
    EXPECT_EQ(dressed.resources.Made(Body(15)), c.GetOverlayLayer().motion);
    EXPECT_FALSE(c.GetOverlayLayer().loop);
    // The overlay's hands replace the idle's.
    EXPECT_EQ(dressed.resources.Made(Body(16)), c.GetHandsLayer().motion);
    // The one-shot overlay ends: the hands return to the idle's.
    const float length = c.GetOverlayLayer().motion->GetLength();
    for (float t = 0.0f; t < length + 0.2f; t += 0.05f)
        c.Update(&dressed.model, 0.05f);
    EXPECT_EQ(-1, c.GetOverlayMotionId());
    EXPECT_TRUE(c.GetOverlayLayer().motion == NULL);
    EXPECT_EQ(dressed.resources.Made(Body(1)), c.GetHandsLayer().motion);
    c.SetOverlayMotion(&dressed.model, 24, FALSE);
    EXPECT_FLOAT_EQ(0.0f, c.GetOverlayBlendTime());
    c.SetOverlayMotion(&dressed.model, -1, FALSE);
    EXPECT_TRUE(c.GetOverlayLayer().motion == NULL);
}

// Expression 1 (frames 0 and 3, period 5 s) leaves frame 0 for frame 3 when
// rand() is at most trunc(dt x 65536 / 5) = 218 at 60 frames a second; each
// frame at frame 0 outside a blend draws once.
TEST(CharacterMotionControllerTest, ExpressionOneBlinksWithTheStatedChance)
{
    const int threshold = 218;
    EXPECT_EQ(threshold, CMvCharacterModelController::GetBlinkThreshold(1.0f / 60.0f, 5.0f));
    EXPECT_EQ(1092, CMvCharacterModelController::GetBlinkThreshold(1.0f / 60.0f, 1.0f));

    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SDressedModel dressed;
    CMvCharacterModelController& c = dressed.Controller();
    c.PlayMotion(&dressed.model, 0, FALSE, FALSE);
    ASSERT_EQ(1, c.GetExpressionId());
    ASSERT_TRUE(c.GetFaceMotion() != NULL);
    EXPECT_FLOAT_EQ(1.0f, c.GetFaceMotion()->GetFrameRate());

    const float dt = 1.0f / 60.0f;
    srand(4711);
    int draws = 0, blinks = 0;
    for (int frame = 0; frame < 20000; ++frame)
    {
        const BOOL draws_now = c.GetFaceFrame() == 0 && !c.IsFaceBlending();
        c.Update(&dressed.model, dt);
        if (draws_now)
        {
            ++draws;
            if (c.GetFaceFrame() == 3)
                ++blinks;
        }
    }
    // The same draws again decide the same blinks.
    srand(4711);
    int expected = 0;
    for (int i = 0; i < draws; ++i)
        if (rand() <= threshold)
            ++expected;
    EXPECT_GT(draws, 1000);
    EXPECT_EQ(expected, blinks);
    EXPECT_GT(blinks, 0);
}

TEST(CharacterMotionControllerTest, FootstepVoicesByGroundAndMotion)
{
    const struct
    {
        UINT ground;
        int motion, voice;
    } rows[] = {
        {0, 0, 0},    {0, 1, 0},    {0, 2, 1},    {3, 119, 6},  {3, 227, 7},   {10, 225, 20},
        {10, 226, 20}, {10, 2, 21}, {11, 1, 23},  {11, 2, 23},  {15, 1, 27},   {15, 227, 27},
        {16, 1, -1},  {0, 3, -1},   {0, 228, -1}, {0, 120, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.voice, CMvCharacterModelController::GetFootstepVoice(r.ground, r.motion))
            << r.ground << "/" << r.motion;
}

TEST(CharacterMotionControllerTest, EventsFireInsideTheFrameWindow)
{
    CMvCharacterModelController c;
    // Action 24: a sound at 0.1 s, event set 0 (0.2, 0.3 and 0.35 s), a shot at 0.4 s.
    c.SetActionEvents(24);
    ASSERT_EQ(5u, c.GetActionEvents().size());
    EXPECT_EQ(100, c.GetActionEvents()[0]->timeMs);
    EXPECT_EQ(200, c.GetActionEvents()[1]->timeMs);
    EXPECT_EQ(350, c.GetActionEvents()[3]->timeMs);
    EXPECT_EQ(3, c.GetActionEvents()[4]->kind);

    const struct
    {
        float start, dt;
        int count;
    } windows[] = {
        {0.0f, 0.1f, 1},   // 0.1 = s + dt fires
        {0.1f, 0.1f, 1},   // 0.1 = s does not, 0.2 = s + dt does
        {0.2f, 0.2f, 3},   // 0.3, 0.35, 0.4
        {0.4f, 1.0f, 0},
        {0.05f, 0.01f, 0},
    };
    for (const auto& w : windows)
    {
        std::vector<const SMotionEvent*> due;
        CMvCharacterModelController::CollectDueEvents(c.GetActionEvents(), w.start, w.dt, &due);
        EXPECT_EQ(static_cast<size_t>(w.count), due.size()) << w.start << " + " << w.dt;
    }
    // Past the tables, or an event set named 0: nothing.
    c.SetActionEvents(208);
    EXPECT_TRUE(c.GetActionEvents().empty());
    c.SetMotionEvents(1);
    EXPECT_EQ(2u, c.GetMotionEvents().size());
    c.SetMotionEvents(100);
    EXPECT_TRUE(c.GetMotionEvents().empty());
}

TEST(CharacterMotionControllerTest, MotionOwnersAndReset)
{
    // Action 24 plays motion 24; chara state 1 plays motion 1; motion 7 links
    // to 8, which chara state 7 does not own before the state of 0 owns it.
    const SMotionOwner walk = CMvCharacterModelController::GetMotionOwner(1);
    EXPECT_EQ(0, walk.source);
    EXPECT_EQ(1, walk.index);
    const SMotionOwner bow = CMvCharacterModelController::GetMotionOwner(24);
    EXPECT_EQ(1, bow.source);
    EXPECT_EQ(24, bow.index);
    EXPECT_EQ(0xFFFF, CMvCharacterModelController::GetMotionOwner(3).source);
    EXPECT_EQ(0xFFFF, CMvCharacterModelController::GetMotionOwner(278).source);

    SetDefaultMotionFrameRate(30.0f);
    CMvCharacterModelController c;
    EXPECT_FLOAT_EQ(60.0f, GetDefaultMotionFrameRate());
    SetDefaultMotionFrameRate(30.0f);
    c.Reset();
    EXPECT_FLOAT_EQ(60.0f, GetDefaultMotionFrameRate());
    EXPECT_EQ(-1, c.GetMotionId());
    EXPECT_EQ(-1, c.GetOverlayMotionId());
    EXPECT_EQ(0, c.GetExpressionId());
}

// Bodies 127 and 128 play faster and use their own sounds for 1289-1291.
TEST(CharacterMotionControllerTest, SpecialBodiesPlayFasterWithTheirOwnSounds)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    CKitMotionResources resources;
    CMvCharacterModel model(TRUE);
    model.SetBody(127);
    ASSERT_EQ(127, model.GetBodyId());
    CMvCharacterModelController& c = *model.GetMotionController();
    c.PlayMotion(&model, 78, FALSE, FALSE);
    ASSERT_TRUE(c.GetMotion() != NULL);
    EXPECT_FLOAT_EQ(kMotionFramesPerSecond * 1.5f, c.GetMotion()->GetFrameRate());

    SDressedModel plain;
    plain.Controller().PlayMotion(&plain.model, 0, FALSE, FALSE);
    ASSERT_TRUE(plain.Controller().GetMotion() != NULL);
    EXPECT_FLOAT_EQ(kMotionFramesPerSecond, plain.Controller().GetMotion()->GetFrameRate());

    // Motion events of chara state 1 (sounds 1289 at 0.25 s and 1290 at 0.75 s).
    CRecordingSoundOutput sounds;
    CMvCharacter character;
    c.SetCharacter(&character);
    c.PlayMotion(&model, 79, FALSE, FALSE);
    c.SetMotionEvents(1);
    for (int i = 0; i < 20; ++i)
        c.Update(&model, 0.05f);
    c.SetCharacter(NULL);
    int own = 0;
    for (const SPlayedSound& s : sounds.played)
    {
        if (s.voice)
            continue;
        EXPECT_TRUE(s.id == 1385 || s.id == 1386) << s.id;
        ++own;
    }
    EXPECT_GT(own, 0);
}
