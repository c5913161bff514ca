#include "platform/pch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/character/MvCharacter.h"
#include "tests/models/CharacterTestWorld.h"
#include "tests/models/RecordingModelScene.h"
#include "tests/models/ScriptedWalkMesh.h"

namespace {

const DWORD kPlayerId = 1;
const DWORD kOtherId = 0x01000002;

D3DXVECTOR4 At(float x, float z) { return D3DXVECTOR4(x, 0.0f, z, 1.0f); }
D3DXVECTOR4 Facing(float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    return D3DXVECTOR4(x / length, 0.0f, z / length, 0.0f);
}

CPosition2D MeshPoint(float x, float z) {
    CPosition2D p;
    p.first = z;
    p.second = x;
    return p;
}

// A land field with a flat scene whose walk mesh the test scripts, the
// player and one figure the server moves.
class CharacterMovementTest : public ::testing::Test {
protected:
    CharacterMovementTest() {
        scene.walkMesh = &mesh;
        scene.walkMeshLoaded = TRUE;
        scene.groundHeight = 0.0f;
        player.SetID((int)kPlayerId);
        other.SetID((int)kOtherId);
        world.player = &player;
        world.Add(&player);
        world.Add(&other);
        for (CMvCharacter* c : {&player, &other})
            for (int group = 0; group <= 2; ++group) c->SetBlockPresent(group);
    }

    // Runs the movement update for frames of dt.
    void Run(CMvCharacter& c, float dt, int frames) {
        for (int i = 0; i < frames; ++i) c.UpdateMovement(dt);
    }

    CRecordingModelScene scene;
    CScriptedWalkMesh mesh;
    CTestCharacterWorld world;
    CTestMoveWorld moveWorld;
    CMvCharacter player;
    CMvCharacter other;
};

TEST_F(CharacterMovementTest, ServerMoveStopsAtThePoseAndStartsSlowTowardsAFarPoint) {
    struct Case {
        float x, z;
        BOOL walking;
        float speed, targetSpeed;
    } cases[] = {
        {100, 100, FALSE, 0, 0},    // the current pose: stops at once
        {300, 100, TRUE, 80, 360},  // 0.2 x 400 and 0.9 x 400; 1.5 x 200 is less
        {1100, 100, TRUE, 80, 800}, // 1.5 x 1000 is capped at 800
    };
    for (const Case& c : cases) {
        other.SetPlacement(At(100, 100), Facing(0, 1));
        other.SetServerMove(At(c.x, c.z), Facing(0, 1));
        EXPECT_EQ(c.walking, other.IsWalking()) << c.x;
        EXPECT_FLOAT_EQ(c.speed, other.m_speed) << c.x;
        EXPECT_FLOAT_EQ(c.targetSpeed, other.m_targetSpeed) << c.x;
        EXPECT_FLOAT_EQ(c.walking ? 1.1920929e-07f : -1.0f, other.m_serverMoveTimer) << c.x;
    }
}

TEST_F(CharacterMovementTest, ServerWalkArrivesTurnsAndStops) {
    other.SetPlacement(At(0, 0), Facing(1, 0));
    other.SetServerMove(At(200, 0), Facing(0, 1));
    Run(other, 0.1f, 50);
    EXPECT_FALSE(other.IsWalking());
    EXPECT_FLOAT_EQ(200.0f, other.m_position.x);
    EXPECT_FLOAT_EQ(0.0f, other.m_position.z);
    EXPECT_EQ(Facing(0, 1), other.m_direction);
    EXPECT_EQ(0.0f, other.m_speed);
    EXPECT_EQ(-1.0f, other.m_serverMoveTimer);
    EXPECT_EQ(0, other.m_path.GetSize());
}

TEST_F(CharacterMovementTest, PathPointsKeepZFirstAndAFailedSearchStops) {
    mesh.m_straightPath = FALSE;
    mesh.m_path = {MeshPoint(0, 0), MeshPoint(100, 0), MeshPoint(100, 100)};
    player.SetPlacement(At(0, 0), Facing(0, 1));
    player.SetPosition(At(100, 100), Facing(0, 1), 400, FALSE);
    ASSERT_TRUE(player.IsWalking());
    EXPECT_EQ(1, mesh.m_pathSearches);
    EXPECT_EQ(100.0f, mesh.m_lastGoal.first);  // z
    EXPECT_EQ(100.0f, mesh.m_lastGoal.second);  // x
    EXPECT_FLOAT_EQ(400.0f, player.m_speed);
    // The player faces along the last segment of a path of more than two points.
    EXPECT_EQ(Facing(0, 1), player.m_targetDirection);

    // 0.1 s at 400: 40 units along the first segment, which runs along x.
    player.UpdateMovement(0.1f);
    EXPECT_NEAR(40.0f, player.m_position.x, 1e-3f);
    EXPECT_NEAR(0.0f, player.m_position.z, 1e-3f);
    Run(player, 0.1f, 20);
    EXPECT_FALSE(player.IsWalking());
    EXPECT_NEAR(100.0f, player.m_position.x, 1e-3f);
    EXPECT_NEAR(100.0f, player.m_position.z, 1e-3f);

    mesh.m_pathFound = FALSE;
    player.SetPosition(At(500, 500), Facing(0, 1), 400, FALSE);
    EXPECT_FALSE(player.IsWalking());
    EXPECT_EQ(0, player.m_path.GetSize());
    EXPECT_EQ(player.m_position, player.m_targetPosition);
}

TEST_F(CharacterMovementTest, ZeroLengthSegmentsOfAPathAreWalkedOver) {
    mesh.m_straightPath = FALSE;
    mesh.m_path = {MeshPoint(0, 0), MeshPoint(0, 0), MeshPoint(50, 0), MeshPoint(50, 0), MeshPoint(100, 0)};
    other.SetPlacement(At(0, 0), Facing(1, 0));
    other.SetPosition(At(100, 0), Facing(1, 0), 400, TRUE);
    Run(other, 0.1f, 40);
    EXPECT_FALSE(std::isnan(other.m_position.x) || std::isnan(other.m_direction.x));
    EXPECT_FLOAT_EQ(100.0f, other.m_position.x);
    EXPECT_FALSE(other.IsWalking());
}

TEST_F(CharacterMovementTest, CatchUpSpeedIsKeptBetween80And110Percent) {
    struct Case {
        float referenceX, speed, expected;
    } cases[] = {
        {-8000, 100, 80},  // 100 x 1000 / 8900 = 11: raised to 80
        {900, 100, 110},   // 1000 x 100 / 100: lowered to 1.1 x 100
    };
    for (const Case& c : cases) {
        other.SetPlacement(At(0, 0), Facing(1, 0));
        other.SetServerMove(At(1000, 0), Facing(1, 0));
        other.SetCatchUpSpeed(At(c.referenceX, 0), c.speed);
        EXPECT_NEAR(c.expected, other.m_targetSpeed, 1e-3f) << c.referenceX;
    }
    // Only while walking.
    other.StopMove();
    other.SetCatchUpSpeed(At(900, 0), 100);
    EXPECT_EQ(0.0f, other.m_targetSpeed);
}

TEST_F(CharacterMovementTest, WalkingClearsThePendingActionsAndStandsThePlayerUp) {
    other.SetPlacement(At(0, 0), Facing(1, 0));
    other.SetActionId(20);
    other.m_actionToStart = 21;
    other.SetServerMove(At(300, 0), Facing(1, 0));
    EXPECT_EQ(-1, other.GetRequestedAction());
    EXPECT_EQ(-1, other.GetActionToStart());

    player.SetPlacement(At(0, 0), Facing(1, 0));
    player.SetPosture(11);
    player.m_seatFlags = 1;
    player.SetPosition(At(300, 0), Facing(1, 0), 400, FALSE);
    EXPECT_EQ(0, player.GetPosture());
    EXPECT_EQ(0, player.m_seatFlags & 1);
}

TEST_F(CharacterMovementTest, DirectSteeringSlidesAlongAWall) {
    CRecordingLandController* land = new CRecordingLandController(&player);
    land->m_directValue = 1;
    player.m_controller = land;
    mesh.AddWall(10, -50, 10, 50);  // a wall across the x axis at x = 10
    player.SetPlacement(At(0, 0), Facing(1, 0));
    player.SetPosition(At(100, 0), Facing(1, 0), 400, TRUE);
    EXPECT_EQ(0, mesh.m_pathSearches);  // straight, no search
    ASSERT_TRUE(player.IsWalking());

    player.UpdateMovement(0.1f);
    // The step of 40 into the wall becomes half of it along the wall.
    EXPECT_NEAR(0.0f, player.m_position.x, 1e-3f);
    EXPECT_NEAR(20.0f, std::fabs(player.m_position.z), 1e-3f);
    EXPECT_EQ(1, land->Count(player.m_position.z > 0 ? "ReportStep(0.0,20.0,400.0)" : "ReportStep(0.0,-20.0,400.0)"));
    EXPECT_NEAR(20.0f, std::fabs(player.m_targetPosition.z), 1e-3f);
    EXPECT_EQ(1, land->Count("SendPositionWhenDue"));

    // Without a wall the player arrives and the controller sends the stop.
    mesh.m_walls.clear();
    Run(player, 0.1f, 10);
    EXPECT_FALSE(player.IsWalking());
    EXPECT_EQ(1, land->Count("StopAndSendPosition"));
}

TEST_F(CharacterMovementTest, SeatsGiveTheirApproachPosesAndSitStates) {
    SWalkSeat single = {};
    single.position = At(100, 200);
    single.direction = Facing(1, 0);
    single.kind = 0;
    SWalkSeat bench = {};
    bench.ends[0] = At(0, 0);
    bench.ends[1] = At(100, 0);
    bench.direction = Facing(0, -1);  // the front side of a kind-2 bench

    struct Case {
        const char* name;
        SWalkSeat seat;
        int kind;
        float x, z;         // where the character stands
        BYTE seatFlags;
        BOOL wall;          // a wall behind the first approach point
        float ax, az;       // expected approach position
        float dx, dz;       // expected approach direction
    } cases[] = {
        {"single, towards the character", single, 0, 130, 240, 0, FALSE, 130, 240, 0.6f, 0.8f},
        {"single, the seat object's way", single, 0, 130, 240, 1, FALSE, 150, 200, 1, 0},
        {"front bench, kept 25 from its end", bench, 2, 10, 30, 0, FALSE, 25, -50, 0, -1},
        {"bench, on the character's side", bench, 1, 90, 30, 0, FALSE, 75, 50, 0, 1},
        {"bench, the other side past a wall", bench, 1, 90, 30, 0, TRUE, 75, -50, 0, -1},
    };
    for (const Case& c : cases) {
        SWalkSeat seat = c.seat;
        seat.kind = c.kind;
        mesh.m_seats.clear();
        mesh.m_walls.clear();
        if (c.wall) mesh.AddWall(0, 10, 200, 10);
        other.SetPlacement(At(c.x, c.z), Facing(1, 0));
        SMapCell cell;
        WorldToMapPosition(&cell, other.m_position);
        mesh.m_seats[std::make_pair(cell.x, cell.z)] = seat;
        other.m_seatFlags = c.seatFlags;
        other.SetCharaState(0);
        other.SetPosture(3);
        EXPECT_TRUE(other.SitDown()) << c.name;
        EXPECT_EQ(11, other.GetCharaState()) << c.name;  // posture 3 sits on a seat as 11
        EXPECT_NEAR(c.ax, other.m_seatPosition.x, 1e-3f) << c.name;
        EXPECT_NEAR(c.az, other.m_seatPosition.z, 1e-3f) << c.name;
        EXPECT_NEAR(c.dx, other.m_seatDirection.x, 1e-3f) << c.name;
        EXPECT_NEAR(c.dz, other.m_seatDirection.z, 1e-3f) << c.name;
        EXPECT_EQ(0.0f, other.m_seatBlend) << c.name;
    }

    // No seat: the figure sits on the ground in its own posture.
    mesh.m_seats.clear();
    other.SetCharaState(0);
    other.SetPosture(3);
    EXPECT_TRUE(other.SitDown());
    EXPECT_EQ(3, other.GetCharaState());
}

TEST_F(CharacterMovementTest, ASeatTheSceneReservesCountsWithin80Units) {
    SReservedSeat reserved;
    reserved.position = At(50, 0);
    reserved.direction = Facing(0, 1);
    scene.seats[(int)kOtherId] = reserved;
    scene.groundHeight = 7.0f;
    SWalkSeat seat;
    other.SetPlacement(At(0, 0), Facing(1, 0));
    other.m_seatFlags = 0;
    ASSERT_TRUE(other.FindSeat(&seat, TRUE));
    EXPECT_EQ(0, seat.kind);
    EXPECT_EQ(7.0f, seat.position.y);
    EXPECT_EQ(1, other.m_seatFlags & 1);
    other.SetPlacement(At(-31, 0), Facing(1, 0));  // 81 away
    EXPECT_FALSE(other.FindSeat(&seat, FALSE));
}

}  // namespace
