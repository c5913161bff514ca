#include "platform/pch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/Camera.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "tests/models/CharacterTestWorld.h"
#include "tests/models/RecordingModelScene.h"

namespace {

const DWORD kPlayerId = 1;
const DWORD kFigureId = 0x01000002;

D3DXVECTOR4 At(float x, float z) { return D3DXVECTOR4(x, 0.0f, z, 1.0f); }
D3DXVECTOR4 Degrees(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return D3DXVECTOR4(std::sin(r), 0.0f, std::cos(r), 0.0f);
}

class CharacterFacingTest : public ::testing::Test {
protected:
    CharacterFacingTest() {
        player.SetID((int)kPlayerId);
        figure.SetID((int)kFigureId);
        figure.m_kind = 5;
        world.player = &player;
        world.Add(&player);
        world.Add(&figure);
        for (CMvCharacter* c : {&player, &figure})
            for (int group = 0; group <= 4; ++group) c->SetBlockPresent(group);
        // The player stands 100 to the figure's +z; the figure faces +z.
        player.SetPlacement(At(0, 100), Degrees(180));
        figure.SetPlacement(At(0, 0), Degrees(0));
    }

    CRecordingModelScene scene;
    CTestCharacterWorld world;
    CTestMoveWorld moveWorld;
    CMvCharacter player;
    CMvCharacter figure;
};

TEST_F(CharacterFacingTest, FiguresTurnPastFiveDegreesOrTwentyAndSixtyWhenFollowingThePlayer) {
    struct Case {
        const char* name;
        BOOL targeted;       // the player's command targets the figure: it follows the player
        BOOL playerWalks;
        float offDegrees;    // how far aside the look target is
        BOOL turns;
    } cases[] = {
        {"straight ahead", FALSE, FALSE, 3, FALSE},
        {"ten degrees aside", FALSE, FALSE, 10, TRUE},
        {"follower, ten degrees", TRUE, FALSE, 10, FALSE},
        {"follower, thirty degrees", TRUE, FALSE, 30, TRUE},
        {"follower of a walking player, thirty degrees", TRUE, TRUE, 30, FALSE},
        {"follower of a walking player, seventy degrees", TRUE, TRUE, 70, TRUE},
    };
    for (const Case& c : cases) {
        figure.m_turnTimer = -1.0f;
        moveWorld.commandTarget = c.targeted ? kFigureId : 0;
        if (c.targeted) {
            // The player stands where the look direction points.
            player.SetPlacement(At(100 * Degrees(c.offDegrees).x, 100 * Degrees(c.offDegrees).z), Degrees(180));
            figure.m_lookAtMode = CMvCharacter::kLookNone;
        } else {
            // A transient look: the figure turns to its target direction.
            figure.m_lookAtMode = CMvCharacter::kLookTransient;
            figure.m_targetDirection = Degrees(c.offDegrees);
        }
        if (c.playerWalks) player.m_stateFlags |= kCharaWalking;
        else player.m_stateFlags &= ~kCharaWalking;
        figure.m_direction = Degrees(0);
        figure.UpdateNpcFacing(0.016f);
        EXPECT_EQ(c.turns, figure.m_turnTimer == 0.0f) << c.name;
        EXPECT_EQ(c.targeted ? 2 : 1, figure.m_npcLookDecision) << c.name;
        if (c.targeted) {
            EXPECT_EQ(CMvCharacter::kLookCharacter, figure.m_lookAtMode) << c.name;
            EXPECT_EQ(kPlayerId, figure.m_lookAtId) << c.name;
        }
    }
}

TEST_F(CharacterFacingTest, NoDecisionDuringEventsOrForThePlayer) {
    moveWorld.commandTarget = kFigureId;
    world.eventPlaying = TRUE;
    figure.UpdateNpcFacing(0.016f);
    EXPECT_EQ(0, figure.m_npcLookDecision);
    EXPECT_EQ(-1.0f, figure.m_turnTimer);
    world.eventPlaying = FALSE;
    moveWorld.serverEvent = TRUE;
    figure.UpdateNpcFacing(0.016f);
    EXPECT_EQ(0, figure.m_npcLookDecision);
}

TEST_F(CharacterFacingTest, ATurnEndsExactlyOnTheLookDirection) {
    figure.EventClearLook();  // mode 5: the figure's target direction, reset when the turn ends
    figure.m_targetDirection = Degrees(90);
    figure.TurnLeft();
    // Half of the 0.6 s turn: half of the remaining angle.
    figure.m_turnTimer = 0.3f;
    figure.TurnTowardsLookTarget(0.1f);
    EXPECT_NEAR(Degrees(45).x, figure.m_direction.x, 1e-4f);
    EXPECT_NEAR(Degrees(45).z, figure.m_direction.z, 1e-4f);
    EXPECT_FLOAT_EQ(0.4f, figure.m_turnTimer);

    figure.m_turnTimer = 0.6f;
    figure.TurnTowardsLookTarget(0.1f);
    EXPECT_EQ(Degrees(90), figure.m_direction);
    EXPECT_EQ(-1.0f, figure.m_turnTimer);
    EXPECT_EQ(CMvCharacter::kLookNone, figure.m_lookAtMode);
}

TEST_F(CharacterFacingTest, MarkedFiguresNeverTurnByThemselves) {
    figure.m_turnTimer = 0.0f;
    EXPECT_TRUE(figure.IsTurning());
    figure.m_kind = kKindMarked;
    figure.m_mark = 3;
    EXPECT_FALSE(figure.IsTurning());
    figure.m_mark = 0;
    figure.m_templateId = 81550;  // a marked template
    EXPECT_FALSE(figure.IsTurning());
    figure.m_templateId = 81601;
    EXPECT_TRUE(figure.IsTurning());
}

TEST_F(CharacterFacingTest, APlayerLooksAtNothingWhileLocked) {
    D3DXVECTOR4 look;
    player.m_lookAtMode = CMvCharacter::kLookEventPoint;
    player.m_lookAtPoint = D3DXVECTOR4(0, 0, 5, 0);
    EXPECT_TRUE(player.GetLookTarget(&look));
    world.movementLocked = TRUE;
    EXPECT_FALSE(player.GetLookTarget(&look));
    world.movementLocked = FALSE;
    player.m_lookAtMode = CMvCharacter::kLookNone;
    EXPECT_FALSE(player.GetLookTarget(&look));
    // A figure without a look uses its target direction.
    figure.m_targetDirection = Degrees(30);
    ASSERT_TRUE(figure.GetLookTarget(&look));
    EXPECT_NEAR(Degrees(30).x, look.x, 1e-5f);
}

TEST_F(CharacterFacingTest, ASeatedFigureIsDrawnBetweenItsPositionAndTheSeat) {
    figure.m_charaState = 11;  // a seat state
    figure.m_position = At(0, 0);
    figure.m_direction = Degrees(0);
    figure.m_seatPosition = At(100, 0);
    figure.m_seatDirection = Degrees(90);
    figure.m_seatBlend = 0.5f;
    D3DXVECTOR4 position, direction;
    figure.GetDisplayPose(&position, &direction);
    EXPECT_NEAR(50.0f, position.x, 1e-4f);
    EXPECT_NEAR(Degrees(45).x, direction.x, 1e-4f);
    EXPECT_NEAR(Degrees(45).z, direction.z, 1e-4f);
    figure.m_charaState = 0;
    figure.GetDisplayPose(&position, &direction);
    EXPECT_EQ(0.0f, position.x);
}

// A figure whose model has the hip (1) and head (9) bones of a standing body
// at its position, in a land battle (pick radius 50).
class CharacterPickingTest : public CharacterFacingTest {
protected:
    CharacterPickingTest() : model(FALSE) {
        world.landBattle = TRUE;
        world.members[kFigureId] = 1;
        figure.m_battleState = 5;
        model.GetNodeSet().Allocate(10);
        D3DXMATRIX bone;
        D3DXMatrixIdentity(&bone);
        bone._42 = 90.0f;
        model.GetNodeMatrix(1)->m_world = bone;
        bone._42 = 170.0f;
        bone._23 = 0.0f;
        model.GetNodeMatrix(9)->m_world = bone;
        figure.m_model = &model;
        camera.SetProjection(0.8f, 1.0f, 10.0f, 10000.0f);
        D3DXVECTOR4 eye(0, 100, -500, 1), target(0, 100, 0, 1);
        camera.SetEyeTarget(&eye, &target);
    }
    ~CharacterPickingTest() override { figure.m_model = NULL; }

    BOOL ClickAt(int x, int y) {
        D3DXVECTOR4 ray[2];
        ray[0] = camera.GetEye();
        camera.GetScreenRay(&ray[1], x, y, 800, 600);
        return figure.HitTest(ray);
    }

    CMvCharacterModel model;
    CCamera camera;
};

TEST_F(CharacterPickingTest, AClickOnTheFigureHitsItsCapsuleAndOneBesideItMisses) {
    CMvCharacter::SPickCapsule capsule;
    ASSERT_TRUE(figure.GetPickVolume(&capsule));
    EXPECT_EQ(0.0f, capsule.base.y);  // the hip bone at the character's height
    EXPECT_NEAR(140.0f, capsule.length, 1e-3f);  // up to 30 behind the head bone
    EXPECT_EQ(50.0f, capsule.radius);
    EXPECT_TRUE(ClickAt(400, 300));
    EXPECT_FALSE(ClickAt(700, 300));
    model.SetAlpha(0.05f);
    EXPECT_FALSE(ClickAt(400, 300));
}

TEST_F(CharacterPickingTest, TheHeadLooksAtPointsAndAtTheHeadsOfCharacters) {
    D3DXVECTOR4 point;
    figure.m_lookAtMode = CMvCharacter::kLookEventPoint;  // an offset to the own head
    figure.m_lookAtPoint = D3DXVECTOR4(0, 10, 5, 0);
    ASSERT_TRUE(figure.GetLookAtPoint(&point));
    EXPECT_EQ(D3DXVECTOR4(0, 180, 5, 1), point);
    figure.m_lookAtMode = CMvCharacter::kLookNone;
    EXPECT_FALSE(figure.GetLookAtPoint(&point));

    // The player looks at the head of the character its command targets.
    moveWorld.commandTarget = kFigureId;
    ASSERT_TRUE(player.GetLookAtPoint(&point));
    EXPECT_EQ(170.0f, point.y);
    // A target without a model gives nothing.
    figure.m_model = NULL;
    EXPECT_FALSE(player.GetLookAtPoint(&point));
    figure.m_model = &model;
    // Kind 9 never looks.
    figure.m_kind = 9;
    figure.m_lookAtMode = CMvCharacter::kLookEventPoint;
    EXPECT_FALSE(figure.GetLookAtPoint(&point));
}

TEST_F(CharacterPickingTest, AShipIsPickedByA2200By600Capsule) {
    figure.m_shipModel = reinterpret_cast<CMvShipModel*>(&model);  // only compared with NULL here
    CMvCharacter::SPickCapsule capsule;
    ASSERT_TRUE(figure.GetPickVolume(&capsule));
    figure.m_shipModel = NULL;
    EXPECT_EQ(2200.0f, capsule.length);
    EXPECT_EQ(600.0f, capsule.radius);
    EXPECT_EQ(D3DXVECTOR4(0, 1, 0, 0), capsule.axis);
}

}  // namespace
