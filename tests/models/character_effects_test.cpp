// State and shot effects of a character model through a recording effect
// system, recording sound emitters and the recording sound output.
#include <gtest/gtest.h>

#include "models/character/CharacterEffects.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "tests/models/CharacterMotionTestKit.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelScene.h"

namespace
{
const int kCharacterId = 5;

// A targetable character on body 0 of the kit, its model shown in a scene
// with the recording effect system.
struct SEffectStage
{
    SEffectStage() : model(TRUE)
    {
        scene.effectSystems[IModelScene::kGeneralEffects] = &effects;
        model.SetBody(0);
        resources.CompleteAll();
        model.SetActive(TRUE);
        character.SetID(kCharacterId);
        character.SetBlockPresent(kDataBasic);
        character.SetBlockPresent(kDataSecond);
        character.SetBlockPresent(kDataLandLook);
        Controller().SetCharacter(&character);
        model.SetCharacter(&character);
    }
    ~SEffectStage()
    {
        model.ClearEffects();
        Controller().SetCharacter(NULL);
        model.SetCharacter(NULL);
    }
    CMvCharacterModelController& Controller() { return *model.GetMotionController(); }
    CCharaStateEffectPackageMap& States() { return Controller().GetStateEffects(); }
    CMvCharaShotEffectMap& Shots() { return Controller().GetShotEffects(); }
    void Step(float dt = 0.05f) { Controller().Update(&model, dt); }
    CRecordingEffect* LiveEffect(int id)
    {
        for (CRecordingEffect* e : effects.live)
            if (e->effectId == id)
                return e;
        return NULL;
    }

    CKitMotionResources resources;
    CRecordingModelScene scene;
    CRecordingEffectSystem effects;
    CRecordingEmitters emitters;
    CRecordingSoundOutput sounds;
    CMvCharacter character;
    CMvCharacterModel model;
};
}  // namespace

TEST(CharacterEffectsTest, StateEffectRestartsItsPackageWhileTerminating)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SEffectStage stage;
    // Kind 23 (effect 695) holds for characters of kind 16.
    stage.character.SetCharaKind(16);
    stage.Step();
    CCharaStateEffectPackage* package = stage.States().Find(23);
    ASSERT_TRUE(package != NULL);
    const WORD serial = package->serial;
    CRecordingEffect* first = stage.LiveEffect(695);
    ASSERT_TRUE(first != NULL);
    EXPECT_EQ(1, first->plays);
    EXPECT_EQ(static_cast<IAttachment*>(&stage.model), first->attachment);

    // Off: the effect terminates and the package waits for it.
    stage.character.SetCharaKind(0);
    stage.Step();
    ASSERT_EQ(package, stage.States().Find(23));
    EXPECT_TRUE(package->ending);
    EXPECT_TRUE(first->terminated);

    // On again before it finished: the same package starts again.
    stage.character.SetCharaKind(16);
    stage.Step();
    EXPECT_EQ(1u, stage.States().GetCount());
    ASSERT_EQ(package, stage.States().Find(23));
    EXPECT_EQ(serial, package->serial);
    EXPECT_FALSE(package->ending);
    ASSERT_TRUE(stage.LiveEffect(695) != NULL);
    EXPECT_EQ(1u, stage.effects.live.size());

    // Off, and the effect finishes: the package leaves the map.
    stage.character.SetCharaKind(0);
    stage.Step();
    stage.LiveEffect(695)->playing = FALSE;
    stage.Step();
    EXPECT_EQ(0u, stage.States().GetCount());
    EXPECT_TRUE(stage.effects.live.empty());
}

TEST(CharacterEffectsTest, UntargetableCharacterLosesEffectAndSoundButKeepsTheEntry)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SEffectStage stage;
    stage.character.SetCharaKind(16);  // kind 23: an effect
    stage.character.SetCharaState(6);  // kind 19: a sound
    stage.Step();
    ASSERT_TRUE(stage.LiveEffect(695) != NULL);
    ASSERT_EQ(1u, stage.emitters.live.size());
    EXPECT_EQ(521, stage.emitters.live[0]->soundId);

    stage.character.SetID(0);
    stage.Step();
    EXPECT_TRUE(stage.States().Find(23) != NULL);
    EXPECT_TRUE(stage.States().Find(19) != NULL);
    EXPECT_TRUE(stage.effects.live.empty());
    EXPECT_TRUE(stage.emitters.live.empty());

    // Targetable again: both come back.
    stage.character.SetID(kCharacterId);
    stage.Step();
    EXPECT_TRUE(stage.LiveEffect(695) != NULL);
    ASSERT_EQ(1u, stage.emitters.live.size());
    EXPECT_EQ(521, stage.emitters.live[0]->soundId);
}

TEST(CharacterEffectsTest, SoundOnlyKindsSitAtBone19)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SEffectStage stage;
    // Chara state -> its kind's sound.
    const struct
    {
        int state;
        WORD sound;
    } rows[] = {{6, 521}, {7, 522}, {8, 523}, {9, 520}, {74, 538}, {75, 541}, {76, 539}, {77, 540},
                {88, 547}, {82, 542}, {86, 543}, {87, 544}, {83, 545}, {84, 546}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.state);
        stage.character.SetCharaState(r.state);
        stage.Step();
        ASSERT_EQ(1u, stage.emitters.live.size());
        const CRecordingEmitter& e = *stage.emitters.live[0];
        EXPECT_EQ(r.sound, e.soundId);
        CModelNode* bone = stage.model.GetNodeMatrix(19);
        ASSERT_TRUE(bone != NULL);
        EXPECT_FLOAT_EQ(bone->m_world._41, e.position.x);
        EXPECT_FLOAT_EQ(bone->m_world._42, e.position.y);
        EXPECT_FLOAT_EQ(bone->m_world._43, e.position.z);
        EXPECT_TRUE(stage.effects.created.empty());
    }
}

TEST(CharacterEffectsTest, ShotEffects)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    SEffectStage stage;
    {
        SCOPED_TRACE("a sound at time 0 plays on the first update, once");
        stage.model.AddShotEffect(1141);  // sound 1793 at 0 ms
        ASSERT_TRUE(stage.Shots().Find(1141) != NULL);
        stage.Step();
        stage.Step();
        int plays = 0;
        for (const SPlayedSound& s : stage.sounds.played)
            if (s.id == 1793)
                ++plays;
        EXPECT_EQ(1, plays);
        // It lives while its effect plays.
        stage.LiveEffect(1141)->playing = FALSE;
        stage.Step();
        EXPECT_TRUE(stage.Shots().Find(1141) == NULL);
        EXPECT_TRUE(stage.effects.live.empty());
    }
    {
        SCOPED_TRACE("shot 938 twice keeps one, started and aimed anew");
        stage.model.AddShotEffect(938);
        CRecordingEffect* first = stage.LiveEffect(938);
        ASSERT_TRUE(first != NULL);
        stage.model.AddShotEffect(938);
        EXPECT_EQ(1u, stage.Shots().GetCount());
        ASSERT_EQ(1u, stage.effects.live.size());
        CRecordingEffect* second = stage.LiveEffect(938);
        EXPECT_EQ(1, second->plays);
        EXPECT_EQ(2, stage.effects.released);
        // Aimed: the matrix is a turn about y.
        EXPECT_NEAR(1.0f, second->matrix._22, 1e-5f);
        EXPECT_EQ(2, stage.Shots().Find(938)->placement);
    }
    {
        SCOPED_TRACE("ids past the effect table start nothing");
        const size_t made = stage.effects.created.size();
        stage.model.AddShotEffect(1148);
        stage.model.AddShotEffect(70000);
        stage.model.AddShotEffect(-1);
        EXPECT_EQ(made, stage.effects.created.size());
    }
    {
        SCOPED_TRACE("without the scene's effect system nothing is made");
        stage.model.ClearEffects();
        stage.scene.effectSystems[IModelScene::kGeneralEffects] = NULL;
        stage.model.AddShotEffect(1141);
        EXPECT_TRUE(stage.Shots().Find(1141) == NULL);
    }
}
