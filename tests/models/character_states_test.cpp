#include "platform/pch.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "models/character/SkillUse.h"
#include "tests/models/CharacterTestWorld.h"
#include "tests/models/RecordingModelScene.h"

namespace {

const DWORD kPlayerId = 1;
const DWORD kFigureId = 0x01000002;

class CharacterStatesTest : public ::testing::Test {
protected:
    CharacterStatesTest() {
        player.SetID((int)kPlayerId);
        figure.SetID((int)kFigureId);
        world.player = &player;
        world.Add(&player);
        world.Add(&figure);
    }
    ~CharacterStatesTest() override {
        RemoveUseSkills(kPlayerId);
        RemoveUseSkills(kFigureId);
    }

    CRecordingModelScene scene;
    CTestCharacterWorld world;
    CTestMoveWorld moveWorld;
    CMvCharacter player;
    CMvCharacter figure;
};

TEST_F(CharacterStatesTest, RequestsKeepActionsBelow208AndPosturesBelow100) {
    figure.SetActionId(20);
    figure.SetActionId(208);
    EXPECT_EQ(20, figure.GetRequestedAction());
    figure.SetActionId(207);
    EXPECT_EQ(207, figure.GetRequestedAction());
    figure.DoAction(300);
    EXPECT_EQ(207, figure.GetRequestedAction());

    figure.SetPosture(100);
    EXPECT_EQ(0, figure.GetPosture());
    figure.SetPosture(11);
    EXPECT_EQ(11, figure.GetPosture());
    EXPECT_EQ(-1, figure.GetRequestedAction());

    // A blocking skill refuses a started action; without a controller an
    // action below 100 is taken as the posture.
    SetUseSkill(kFigureId, 0, 12, FALSE);
    EXPECT_FALSE(figure.StartAction(5));
    SetUseSkill(kFigureId, 0, 0, FALSE);
    EXPECT_TRUE(figure.StartAction5());
    EXPECT_EQ(5, figure.GetPosture());
}

TEST_F(CharacterStatesTest, ALandControllerTakesActionsAndStandsTheCharacterUp) {
    CRecordingLandController* land = new CRecordingLandController(&player);
    player.m_controller = land;
    player.SetPosture(11);
    player.m_seatFlags = 1;
    EXPECT_TRUE(player.DoAction(20));
    EXPECT_EQ(0, player.GetPosture());
    EXPECT_EQ(0, player.m_seatFlags & 1);
    EXPECT_EQ(1, land->Count("DoAction(20)"));
    EXPECT_EQ(-1, player.GetRequestedAction());
    EXPECT_TRUE(player.StartAction(3));
    EXPECT_EQ(1, land->Count("StartAction(3)"));
}

TEST_F(CharacterStatesTest, AnActionRequestedWhileWalkingPlaysAfterTheWalk) {
    figure.m_stateFlags |= kCharaWalking;
    figure.SetActionId(20);
    figure.UpdateMotionState(0.0f);
    EXPECT_EQ(20, figure.GetRequestedAction());
    EXPECT_EQ(-1, figure.GetCurrentAction());

    figure.StopMove();
    figure.UpdateMotionState(0.0f);
    EXPECT_EQ(20, figure.GetCurrentAction());
    EXPECT_EQ(-1, figure.GetRequestedAction());
    EXPECT_EQ(-1, figure.GetActionToStart());

    // Walking again before the stop drops the request.
    figure.m_actionId = -1;
    figure.SetActionId(21);
    figure.StartMove();
    figure.StopMove();
    figure.UpdateMotionState(0.0f);
    EXPECT_EQ(-1, figure.GetCurrentAction());
}

TEST_F(CharacterStatesTest, Action199PlaysOnLandAndIsAMessageAtSea) {
    for (int group = 0; group <= 3; ++group) figure.SetBlockPresent(group);
    EXPECT_TRUE(figure.DoAction199(TRUE, TRUE));
    EXPECT_EQ(199, figure.GetCurrentAction());
    EXPECT_TRUE(moveWorld.messages.empty());
    world.fieldKind = 0;  // a sea field
    EXPECT_FALSE(figure.DoAction199(TRUE, FALSE));
    EXPECT_EQ(1u, moveWorld.messages.size());
    EXPECT_FALSE(figure.DoAction199(FALSE, FALSE));
    EXPECT_EQ(1u, moveWorld.messages.size());
}

TEST_F(CharacterStatesTest, SkillsInUseChooseTheCharaState) {
    struct Case {
        std::initializer_list<int> skills;
        int state;
    } cases[] = {
        {{36}, 6},   {{603}, 9},  {{12, 600}, 10}, {{601}, 7}, {{38}, 8},
        {{604}, 74}, {{615}, 88}, {{16}, 0},       {{658}, 7}, {{}, 0},
    };
    for (const Case& c : cases) {
        RemoveUseSkills(kFigureId);
        int slot = 0;
        for (int skill : c.skills) SetUseSkill(kFigureId, slot++, skill, FALSE);
        figure.m_charaState = 99;
        figure.UpdateMotionState(0.0f);
        EXPECT_EQ(c.state, figure.GetCharaState()) << (c.skills.size() ? *c.skills.begin() : 0);
        EXPECT_EQ(c.skills.size() == 0, figure.CanAct() != FALSE) << (c.skills.size() ? *c.skills.begin() : 0);
    }
    // The game core's timed state puts a character without skills in stance 4.
    RemoveUseSkills(kFigureId);
    world.timedStates[1] = TRUE;
    EXPECT_EQ(4, figure.ChooseStateBySkills());
}

TEST_F(CharacterStatesTest, WalkingTakesTheWalkOrRunState) {
    struct Case {
        float speed;
        int state;
    } cases[] = {{200, 1}, {400, 1}, {401, 2}};
    for (const Case& c : cases) {
        figure.m_charaState = 0;
        figure.m_stateFlags |= kCharaWalking;
        figure.m_speed = c.speed;
        figure.UpdateMotionState(0.016f);
        EXPECT_EQ(c.state, figure.GetCharaState()) << c.speed;
    }
    // A state that may not be interrupted is kept.
    figure.m_charaState = 6;
    figure.UpdateMotionState(0.016f);
    EXPECT_EQ(6, figure.GetCharaState());
}

TEST_F(CharacterStatesTest, IdlePosturesBecomeStatesAndSeatPosturesStandOrSit) {
    struct Case {
        int posture;
        int state;
    } cases[] = {{0, 0}, {5, 5}, {3, 3}, {59, 3}, {11, 11}};
    for (const Case& c : cases) {
        figure.m_charaState = 0;
        figure.m_stateFlags &= ~kCharaWalking;
        figure.SetPosture(c.posture);
        figure.UpdateMotionState(0.016f);
        EXPECT_EQ(c.state, figure.GetCharaState()) << c.posture;
    }
}

// The figure with a character model whose motion controller records the
// motions it is asked to play (no motion data loads in the tests).
class CharacterModelStatesTest : public CharacterStatesTest {
protected:
    CharacterModelStatesTest() : model(FALSE) {
        figure.m_model = &model;
        model.SetCharacter(&figure);
        model.GetMotionController()->SetCharacter(&figure);
    }
    ~CharacterModelStatesTest() override {
        model.GetMotionController()->SetCharacter(NULL);
        model.SetCharacter(NULL);
        figure.m_model = NULL;
    }
    int Motion() { return model.GetMotionController()->GetMotionId(); }
    int Overlay() { return model.GetMotionController()->GetOverlayMotionId(); }

    CMvCharacterModel model;
};

TEST_F(CharacterModelStatesTest, ACombo249OfTwoRequests157And158) {
    world.landBattle = TRUE;
    world.members[kFigureId] = 1;
    figure.m_battleState = 5;
    figure.m_charaState = 4;  // the land-battle stance, kept
    model.GetMotionController()->PlayMotion(&model, 249, FALSE, FALSE);
    ASSERT_EQ(249, Motion());
    figure.m_comboCount = 2;
    figure.UpdateMotionState(0.3f);  // 0.3 s: the listed 0.451 s has not passed
    EXPECT_EQ(-1, figure.GetRequestedAction());
    figure.UpdateMotionState(0.2f);
    EXPECT_EQ(157, figure.GetRequestedAction());
    EXPECT_EQ(1, figure.m_comboCount);
    EXPECT_EQ(0.0f, figure.m_comboTimer);
    figure.UpdateMotionState(0.5f);  // 157 starts; the last hit follows with 158
    EXPECT_EQ(157, figure.GetCurrentAction());
    EXPECT_EQ(158, figure.GetRequestedAction());
    EXPECT_EQ(0, figure.m_comboCount);
}

TEST_F(CharacterModelStatesTest, Action154PlaysAgainAnd100DoesNot) {
    struct Case {
        int action;
        BOOL replays;
    } cases[] = {{154, TRUE}, {157, TRUE}, {207, TRUE}, {100, FALSE}};
    for (const Case& c : cases) {
        figure.PlayAction(c.action);
        ASSERT_EQ(c.action, figure.GetCurrentAction());
        figure.m_motionTime = 5.0f;
        figure.PlayAction(c.action);
        EXPECT_EQ(c.replays ? 0.0f : 5.0f, figure.GetMotionTime()) << c.action;
    }
}

TEST_F(CharacterModelStatesTest, StatesPlayTheirMotionsAndChainsEndOnTheirLoop) {
    figure.SetCharaState(1);
    EXPECT_EQ(1, Motion());  // the walk
    // State 11 sits on a seat: its motion 45 is the end of its chain.
    figure.m_charaState = 11;
    figure.m_seatBlend = 0.0f;
    figure.RestartStateMotion(TRUE, TRUE);
    EXPECT_EQ(45, Motion());
    EXPECT_EQ(1.0f, figure.m_seatBlend);
    // Motion 45 ends into 46 (standing up), which ends the chain: idle again.
    figure.OnMotionEnded(45);
    EXPECT_EQ(46, Motion());
    figure.OnMotionEnded(46);
    EXPECT_EQ(0, figure.GetCharaState());
    EXPECT_EQ(0, Motion());
}

TEST_F(CharacterModelStatesTest, TurnsPlayTheirFaceMotionsAndAFaceActionEndsWithIt) {
    figure.TurnLeft();
    EXPECT_EQ(275, Overlay());
    figure.TurnRight();
    EXPECT_EQ(274, Overlay());
    figure.ResetLookAt();
    EXPECT_EQ(-1, Overlay());
    EXPECT_EQ(-1.0f, figure.m_turnTimer);
    // Action 40 is a face motion (271): it plays over the state and ends with it.
    figure.PlayAction(40);
    EXPECT_EQ(271, Overlay());
    EXPECT_EQ(40, figure.GetCurrentAction());
    figure.OnFaceEnded();
    EXPECT_EQ(-1, figure.GetCurrentAction());
    EXPECT_EQ(-1, Overlay());
}

}  // namespace
