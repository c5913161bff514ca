#include "platform/pch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/character/CharacterMovement.h"

namespace {

D3DXVECTOR4 Dir(float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    return D3DXVECTOR4(std::sin(r), 0.0f, std::cos(r), 0.0f);
}

void AddPoint(CWalkPath& path, float x, float z) {
    CPosition2D p;
    p.first = z;
    p.second = x;
    path.Add(p);
}

}  // namespace

TEST(CharacterMovementSteps, AngleBetweenClampsTheRoundedDotProduct) {
    // Two equal directions whose dot product rounds above 1 must not give NaN.
    const D3DXVECTOR4 a(0.70710677f, 0.0f, 0.70710683f, 0.0f);
    const float dot = a.x * a.x + a.z * a.z;
    EXPECT_GT(dot, 1.0f) << "the fixture no longer rounds above 1";
    EXPECT_EQ(0.0f, AngleBetween(a, a));
    const D3DXVECTOR4 b(-a.x, 0.0f, -a.z, 0.0f);
    EXPECT_NEAR(3.14159265f, AngleBetween(a, b), 1e-5f);
    EXPECT_NEAR(3.14159265f / 2, AngleBetween(Dir(0), Dir(90)), 1e-5f);

    // The turn carries no NaN into the direction.
    D3DXVECTOR4 direction = a;
    EXPECT_TRUE(TurnStep(&direction, a, 0.016f));
    EXPECT_FALSE(std::isnan(direction.x));
}

TEST(CharacterMovementSteps, TurnStepTurnsOneFullTurnASecondAtMost) {
    struct Case {
        float from, to, dt;
        BOOL complete;
        float expected;  // degrees of the direction afterwards
    } cases[] = {
        {0, 90, 0.125f, FALSE, 45},    // a quarter of the way at 2 pi a second
        {0, -90, 0.125f, FALSE, -45},  // the other sense
        {0, 170, 2.0f, TRUE, 170},     // dt 2 counts as 1: one turn at most, done
        {0, 90, 0.25f, TRUE, 90},      // exactly this frame's step
        {30, 30, 0.0f, TRUE, 30},      // nothing to turn
    };
    for (const Case& c : cases) {
        D3DXVECTOR4 direction = Dir(c.from);
        const D3DXVECTOR4 target = Dir(c.to);
        EXPECT_EQ(c.complete, TurnStep(&direction, target, c.dt)) << c.from << " -> " << c.to;
        const D3DXVECTOR4 expected = Dir(c.expected);
        EXPECT_NEAR(expected.x, direction.x, 1e-4f) << c.from << " -> " << c.to;
        EXPECT_NEAR(expected.z, direction.z, 1e-4f) << c.from << " -> " << c.to;
        if (c.complete) {
            EXPECT_EQ(target.x, direction.x);
            EXPECT_EQ(target.z, direction.z);
        }
    }
}

TEST(CharacterMovementSteps, AccelerationStepRisesAndFallsTowardsTheTarget) {
    struct Case {
        float speed, target, dt, expected;
    } cases[] = {
        {0, 400, 0.5f, 200}, {300, 400, 0.5f, 400}, {400, 0, 0.25f, 300}, {50, 0, 0.5f, 0}, {80, 80, 1, 80},
    };
    for (const Case& c : cases) {
        float speed = c.speed;
        AccelerationStep(&speed, c.target, c.dt);
        EXPECT_EQ(c.expected, speed) << c.speed << " -> " << c.target;
    }
}

TEST(CharacterMovementSteps, FollowPathWalksTheCornersStoredZFirst) {
    // A path of one point stops at once.
    CWalkPath single;
    AddPoint(single, 10, 20);
    D3DXVECTOR4 position(0, 0, 0, 1), direction = Dir(0);
    EXPECT_TRUE(FollowPath(single, &position, &direction, 400, 0.1f));
    EXPECT_EQ(0, single.GetSize());

    // Corners (x, z): (0, 0) -> (100, 0) -> (100, 100). The points keep z first.
    CWalkPath path;
    AddPoint(path, 0, 0);
    AddPoint(path, 100, 0);
    AddPoint(path, 100, 100);
    EXPECT_EQ(0.0f, path[1].first);
    EXPECT_EQ(100.0f, path[1].second);

    position = D3DXVECTOR4(0, 0, 0, 1);
    direction = Dir(90);
    EXPECT_FALSE(FollowPath(path, &position, &direction, 100, 0.5f));
    EXPECT_NEAR(50, position.x, 1e-4f);
    EXPECT_NEAR(0, position.z, 1e-4f);
    EXPECT_EQ(3, path.GetSize());

    // 100 further: around the corner, 50 along the second segment; the first
    // point is dropped and the facing turns towards +z.
    EXPECT_FALSE(FollowPath(path, &position, &direction, 100, 1.0f));
    EXPECT_NEAR(100, position.x, 1e-4f);
    EXPECT_NEAR(50, position.z, 1e-4f);
    EXPECT_EQ(2, path.GetSize());
    EXPECT_NEAR(1, direction.z, 1e-4f);

    EXPECT_TRUE(FollowPath(path, &position, &direction, 100, 1.0f));
    EXPECT_NEAR(100, position.z, 1e-4f);
    EXPECT_EQ(0, path.GetSize());
}

TEST(CharacterMovementSteps, FollowPathSkipsZeroLengthSegments) {
    CWalkPath path;
    AddPoint(path, 0, 0);
    AddPoint(path, 0, 0);
    AddPoint(path, 0, 100);
    AddPoint(path, 0, 100);
    D3DXVECTOR4 position(0, 0, 0, 1), direction = Dir(90);
    EXPECT_FALSE(FollowPath(path, &position, &direction, 100, 0.5f));
    EXPECT_FALSE(std::isnan(position.x) || std::isnan(position.z));
    EXPECT_NEAR(50, position.z, 1e-4f);
    EXPECT_NEAR(1, direction.z, 1e-4f);
    EXPECT_TRUE(FollowPath(path, &position, &direction, 100, 1.0f));
    EXPECT_NEAR(100, position.z, 1e-4f);
    EXPECT_FALSE(std::isnan(direction.x) || std::isnan(direction.z));

    // Nothing but equal points: finished, no NaN.
    CWalkPath still;
    AddPoint(still, 5, 5);
    AddPoint(still, 5, 5);
    position = D3DXVECTOR4(5, 0, 5, 1);
    EXPECT_TRUE(FollowPath(still, &position, &direction, 100, 0.5f));
    EXPECT_EQ(5.0f, position.x);
}

TEST(CharacterMovementSteps, CatchUpSpeedStaysBetween80And110Percent) {
    const D3DXVECTOR4 target(1000, 0, 0, 1);
    struct Case {
        float positionX, referenceX, speed, expected;
    } cases[] = {
        {900, 0, 100, 80},    // computed 100 x 100 / 900 = 11.1: raised to 80
        {0, 900, 100, 110},   // computed 1000 x 100 / 100 = 1000: lowered to 1.1 x s
        {500, 0, 200, 125},   // 500 x 200 / 800
    };
    for (const Case& c : cases) {
        float speed = -1;
        EXPECT_TRUE(ComputeCatchUpSpeed(D3DXVECTOR4(c.positionX, 0, 0, 1), target,
                                        D3DXVECTOR4(c.referenceX, 0, 0, 1), c.speed, &speed));
        EXPECT_NEAR(c.expected, speed, 1e-3f) << c.positionX << " " << c.referenceX;
    }
    float kept = 7;
    EXPECT_FALSE(ComputeCatchUpSpeed(D3DXVECTOR4(0, 0, 0, 1), target, target, 100, &kept));
    EXPECT_EQ(7.0f, kept);
}

TEST(CharacterMovementSteps, ComboTableByMotionAndBody) {
    struct Case {
        int motion, body, count;
        BOOL listed;
        float time;
        int followUp;
    } cases[] = {
        {137, 0, 1, TRUE, 0.68f, 81},   {151, 7, 1, TRUE, 1.411f, 95},  {153, 1, 1, TRUE, 0.464f, 95},
        {159, 6, 1, TRUE, 0.448f, 103}, {202, 3, 1, TRUE, 0.498f, 134}, {249, 0, 2, TRUE, 0.451f, 157},
        {249, 0, 1, TRUE, 0.451f, 158}, {248, 9, 1, TRUE, 0.691f, 158}, {151, 8, 1, FALSE, 0, 0},
        {140, 0, 1, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        float time = 0;
        int followUp = 0;
        EXPECT_EQ(c.listed, FindComboFollowUp(c.motion, c.body, c.count, &time, &followUp)) << c.motion;
        if (c.listed) {
            EXPECT_FLOAT_EQ(c.time, time) << c.motion;
            EXPECT_EQ(c.followUp, followUp) << c.motion;
        }
    }
}
