#include "platform/pch.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "models/character/MvCharacter.h"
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

}  // namespace
