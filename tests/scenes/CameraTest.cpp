// The scene cameras against a scripted scene: wheel and limits, rotation,
// shake, the scene path, the land follow with its collision, the town tours,
// the battle countdowns and the port's fixed view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "data/tables/TourWaypoints.h"
#include "platform/seams/GameClock.h"
#include "scenes/cameras/SceneCamera.h"
#include "scenes/effects/GraphicOptions.h"

namespace
{
const float kPi = 3.14159265f;
const float kDeg = kPi / 180.0f;

class CScriptedCameraHost : public ISceneCameraHost
{
public:
    CScriptedCameraHost()
    {
        ZeroMemory(&subject, sizeof(subject));
        subject.hasController = TRUE;
        subject.displayedFacing = D3DXVECTOR4(0, 0, -1, 0);
        ZeroMemory(&path, sizeof(path));
        ZeroMemory(&countdown, sizeof(countdown));
    }

    BOOL GetFixedView(D3DXVECTOR4* eye, D3DXVECTOR4* target) override
    {
        if (!fixedView)
            return FALSE;
        *eye = fixedEye;
        *target = fixedTarget;
        return TRUE;
    }
    SSceneCameraPath* GetCameraPath() override { return pathActive ? &path : NULL; }
    BOOL IntersectGround(const SGroundRay& ray, SGroundHit* hit) override
    {
        rays.push_back(ray);
        return intersect ? intersect(ray, hit) : FALSE;
    }
    float GetGroundHeight(float x, float z) override { return groundHeight ? groundHeight(x, z) : -1.0e30f; }
    BOOL GetCameraSubject(SCameraSubject* out) override
    {
        if (!hasPlayer)
            return FALSE;
        *out = subject;
        return TRUE;
    }
    void GetBackBufferSize(UINT* width, UINT* height) override
    {
        *width = 1280;
        *height = 1024;
    }
    void GetSavedLandView(float* distance, float* pitch) override
    {
        *distance = savedDistance;
        *pitch = savedPitch;
    }
    void SaveLandView(float distance, float pitch) override
    {
        savedDistance = distance;
        savedPitch = pitch;
    }
    BOOL GetArenaCountdown(SBattleCountdown* out) override
    {
        *out = countdown;
        return TRUE;
    }
    BOOL GetDeckCountdown(SBattleCountdown* out) override
    {
        *out = countdown;
        return TRUE;
    }
    void ShowTourCaption(LPCWSTR, LPCWSTR) override { ++captions; }

    BOOL fixedView = FALSE;
    D3DXVECTOR4 fixedEye, fixedTarget;
    BOOL pathActive = FALSE;
    SSceneCameraPath path;
    std::function<BOOL(const SGroundRay&, SGroundHit*)> intersect;
    std::function<float(float, float)> groundHeight;
    std::vector<SGroundRay> rays;
    BOOL hasPlayer = TRUE;
    SCameraSubject subject;
    float savedDistance = 1000.0f;
    float savedPitch = -20.0f * kDeg;
    SBattleCountdown countdown;
    int captions = 0;
};

float Distance3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

void ExpectPoint(const D3DXVECTOR4& expected, const D3DXVECTOR4& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}

class CManualCameraClock
{
public:
    CManualCameraClock() : now(5000) { SetManualClock(&now); }
    ~CManualCameraClock() { SetManualClock(NULL); }
    volatile DWORD now;
};
}  // namespace

TEST(SceneCamera, WheelZoomsByFourPercentWithinEachCamerasLimitsAndControlRule)
{
    CScriptedCameraHost host;
    struct
    {
        const char* camera;
        float start;
        UINT flags;
        short delta;
        BOOL handled;
        float distance;
    } rows[] = {
        {"base", 1000.0f, 8, 120, TRUE, 1000.0f},    // limits 1000 / 1000
        {"base", 1000.0f, 0, 120, FALSE, 1000.0f},   // without Control the scene passes it on
        {"land", 1000.0f, 0, -120, TRUE, 1040.0f},   // rolling towards the user zooms out
        {"land", 1000.0f, 0, 120, TRUE, 960.0f},
        {"land", 1480.0f, 0, -120, TRUE, 1500.0f},   // held at the maximum
        {"land", 460.0f, 0, 240, TRUE, 450.0f},      // and at the minimum
        {"land", 1000.0f, 8, -120, FALSE, 1000.0f},  // Control: not the land camera's
        {"arena", 790.0f, 0, -120, TRUE, 800.0f},
        {"port", 10000.0f, 8, 120, TRUE, 1000.0f},   // the port's stored distance only
        {"port", 10000.0f, 0, 120, FALSE, 10000.0f},
    };
    for (const auto& row : rows) {
        CSceneCamera* camera = NULL;
        const std::string kind = row.camera;
        if (kind == "base")
            camera = new CSceneCamera(&host);
        else if (kind == "land")
            camera = new CLandSceneCamera(&host);
        else if (kind == "arena")
            camera = new CArenaSceneCamera(&host);
        else
            camera = new CPortSceneCamera(&host);
        camera->distance = row.start;
        const D3DXVECTOR4 eyeBefore = camera->GetEye();
        EXPECT_EQ(row.handled, camera->OnMouseWheel(row.flags, row.delta, 0, 0)) << row.camera << " " << row.start;
        EXPECT_NEAR(row.distance, camera->distance, 0.01f) << row.camera << " " << row.start;
        ExpectPoint(eyeBefore, camera->GetEye(), 0.0f, "the wheel never moves the eye itself");
        delete camera;
    }
}

TEST(SceneCamera, RotateByWrapsEachAngleOnceAndIsIgnoredUnderTheFixedView)
{
    CScriptedCameraHost host;
    CSceneCamera camera(&host);
    struct
    {
        float yaw, delta, expected;
    } rows[] = {
        {3.0f, 0.3f, 3.3f - 2.0f * kPi},
        {-3.0f, -(kPi - 3.0f), kPi},  // exactly -pi is stored as +pi
        {1.0f, 0.5f, 1.5f},
    };
    for (const auto& row : rows) {
        camera.angles[1] = row.yaw;
        const float delta[4] = {0.0f, row.delta, 0.0f, 0.0f};
        camera.RotateBy(delta, 0);
        EXPECT_NEAR(row.expected, camera.angles[1], 1e-5f) << row.yaw << " + " << row.delta;
    }
    host.fixedView = TRUE;
    const float before = camera.angles[1];
    const float delta[4] = {0.5f, 0.5f, 0.0f, 0.0f};
    camera.RotateBy(delta, 0);
    EXPECT_EQ(before, camera.angles[1]);
}

TEST(SceneCamera, ShakeIsReplacedOnlyByAStrongerOneAndMovesEyeAndTargetHorizontallyOnce)
{
    CScriptedCameraHost host;
    CSceneCamera camera(&host);
    const float at[3] = {0, 0, 0};
    camera.StartShake(at, at, 0.0f, 2.75f, 1.25f, 0.1f);
    camera.StartShake(at, at, 1.0f, 0.0f, 1.25f, 0.1f);
    camera.StartShake(at, at, 1.0f, 2.75f, 0.0f, 0.1f);
    EXPECT_EQ(0.0f, camera.shake.amplitude) << "a zero radius, amplitude or duration starts nothing";

    camera.StartShake(at, at, 1.0f, 2.75f, 1.25f, 0.1f);
    EXPECT_EQ(2.75f, camera.shake.amplitude);
    camera.StartShake(at, at, 2.0f, 2.5f, 5.0f, 3.0f);  // weaker: 1 x 2.5 < 1 x 2.75
    EXPECT_EQ(2.75f, camera.shake.amplitude);
    EXPECT_EQ(1.25f, camera.shake.duration);
    camera.StartShake(at, at, 0.5f, 4.0f, 1.25f, 4.0f);  // stronger: restarts with its own values
    EXPECT_EQ(4.0f, camera.shake.amplitude);
    EXPECT_EQ(4.0f, camera.shake.targetRatio);
    EXPECT_EQ(1.0f, camera.shake.peak);

    camera.Update(0.25f);
    const float eyeOffset = sqrtf(camera.shake.eyeOffset.x * camera.shake.eyeOffset.x +
                                  camera.shake.eyeOffset.z * camera.shake.eyeOffset.z);
    EXPECT_EQ(0.0f, camera.shake.eyeOffset.y);
    EXPECT_GE(eyeOffset, 0.9f * 4.0f - 1e-3f);
    EXPECT_LE(eyeOffset, 4.0f + 1e-3f);
    EXPECT_NEAR(sinf(1.0f / 1.25f * kPi / 2.0f), camera.shake.intensity, 1e-5f);

    const D3DXVECTOR4 eye(0, 0, 100, 1), target(0, 0, 0, 1);
    camera.SetEyeTarget(&eye, &target);
    EXPECT_NEAR(eyeOffset, Distance3(eye, camera.GetEye()), 1e-3f);
    camera.SetEyeTarget(&eye, &target);
    ExpectPoint(eye, camera.GetEye(), 0.0f, "the offsets apply once");

    camera.Update(2.0f);  // runs out
    EXPECT_EQ(0.0f, camera.shake.intensity);
    EXPECT_EQ(0.0f, camera.shake.amplitude);
    camera.StartShake(at, at, 1.0f, 1.0f, 1.0f, 0.1f);
    EXPECT_EQ(1.0f, camera.shake.amplitude) << "after the end any shake starts";
}

TEST(SceneCamera, ScenePathModesPoseTheCameraAsTheirTimingSays)
{
    const D3DXVECTOR4 A(0, 0, 0, 1), B(0, 0, 100, 1), C(500, 0, 0, 1), D(500, 0, 100, 1);
    struct
    {
        const char* what;
        BYTE mode;
        float times[5];
        float total, remaining, dt;
        BOOL posed;
        D3DXVECTOR4 eye, target;
    } rows[] = {
        {"total 0 leaves the camera", 1, {1, 0, 0, 0, 0}, 0.0f, 1.0f, 0.1f, FALSE, {0, 0, 0, 1}, {0, 0, -1, 1}},
        {"ran out", 1, {1, 0, 0, 0, 0}, 2.0f, -0.5f, 0.1f, FALSE, {0, 0, 0, 1}, {0, 0, -1, 1}},
        {"mode 0", 0, {1, 0, 0, 0, 0}, 2.0f, 2.0f, 0.1f, FALSE, {0, 0, 0, 1}, {0, 0, -1, 1}},
        {"mode 1 holds until t0", 1, {1, 0, 0, 0, 0}, 2.0f, 2.0f, 1.0f, TRUE, B, A},
        {"mode 1 jumps to the end eye after t0", 1, {1, 0, 0, 0, 0}, 2.0f, 2.0f, 1.5f, TRUE, D, A},
        {"mode 2 jumps to both ends", 2, {1, 0, 0, 0, 0}, 2.0f, 2.0f, 1.5f, TRUE, D, C},
        {"mode 2 halfway", 2, {0, 2, 0, 0, 0}, 2.0f, 2.0f, 1.0f, TRUE, {250, 0, 100, 1}, {250, 0, 0, 1}},
        {"mode 1 target only", 1, {0, 0, 0, 2, 0}, 2.0f, 2.0f, 0.5f, TRUE, B, {125, 0, 0, 1}},
        {"mode 1 eye then target", 1, {0, 1, 0, 1, 0}, 2.0f, 2.0f, 1.5f, TRUE, D, {250, 0, 0, 1}},
        {"another mode poses nothing", 7, {1, 0, 0, 0, 0}, 2.0f, 2.0f, 1.0f, TRUE, {0, 0, 0, 1}, {0, 0, -1, 1}},
    };
    for (const auto& row : rows) {
        CScriptedCameraHost host;
        host.pathActive = TRUE;
        host.path.mode = row.mode;
        host.path.total = row.total;
        host.path.remaining = row.remaining;
        CSceneCamera camera(&host);
        EXPECT_EQ(row.posed, camera.FollowScenePath(row.dt, A, B, C, D, row.times)) << row.what;
        ExpectPoint(row.eye, camera.GetEye(), 1e-3f, row.what);
        ExpectPoint(row.target, camera.GetTarget(), 1e-3f, row.what);
        EXPECT_EQ(row.total, camera.pathTotal) << row.what;
    }
}

TEST(LandSceneCamera, EffectiveDistanceAndLimits)
{
    CScriptedCameraHost host;
    CLandSceneCamera camera(&host);
    struct
    {
        float pitch, stored, expected;
    } rows[] = {
        {-5.0f * kDeg, 1000.0f, 1000.0f}, {-20.0f * kDeg, 800.0f, 800.0f}, {5.0f * kDeg, 1000.0f, 150.0f},
        {30.0f * kDeg, 1500.0f, 150.0f},  {0.0f, 1000.0f, 575.0f},         {0.0f, 100.0f, 150.0f},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.expected, camera.GetEffectiveDistance(row.pitch, row.stored), 0.01f) << row.pitch;

    struct
    {
        float savedDistance, savedPitch, distance, pitch;
    } resets[] = {
        {2000.0f, -30.0f * kDeg, 1000.0f, -30.0f * kDeg},  // above the land maximum
        {449.0f, -30.0f * kDeg, 1000.0f, -30.0f * kDeg},
        {800.0f, 41.0f * kDeg, 800.0f, -20.0f * kDeg},    // pitch outside: -20 degrees
        {800.0f, -86.0f * kDeg, 800.0f, -20.0f * kDeg},
    };
    for (const auto& row : resets) {
        host.savedDistance = row.savedDistance;
        host.savedPitch = row.savedPitch;
        camera.ResetView();
        EXPECT_NEAR(row.distance, camera.distance, 0.01f) << row.savedDistance;
        EXPECT_NEAR(row.pitch, camera.angles[0], 1e-5f) << row.savedPitch;
    }
    CArenaSceneCamera arena(&host);
    host.savedDistance = 1000.0f;  // a land distance is outside the arena's range
    arena.ResetView();
    EXPECT_EQ(600.0f, arena.distance);
    const float up[4] = {0.3f, 0, 0, 0};
    arena.SetAngles(up, 0);
    EXPECT_EQ(0.0f, arena.angles[0]) << "the arena never looks upward";
    camera.SetAngles(up, 0);
    EXPECT_NEAR(0.3f, camera.angles[0], 1e-6f);
    const float steep[4] = {-2.0f, 0, 0, 0};
    camera.SetAngles(steep, 0);
    EXPECT_NEAR(-1.4835298f, camera.angles[0], 1e-6f);
}

TEST(LandSceneCamera, FollowsBehindTheCharacterAndSavesItsView)
{
    CScriptedCameraHost host;
    host.subject.displayedPosition = D3DXVECTOR4(1000, 0, 2000, 1);
    host.subject.position = D3DXVECTOR4(1000, 40, 2000, 1);
    host.subject.displayedFacing = D3DXVECTOR4(1, 0, 0, 0);  // facing +x: the eye goes to -x
    CLandSceneCamera camera(&host);
    camera.ResetView();
    camera.Update(0.016f);
    const D3DXVECTOR4 target(1000, 190, 2000, 1);  // no model: 150 above the position
    ExpectPoint(target, camera.GetTarget(), 1e-2f, "target");
    const D3DXVECTOR4& eye = camera.GetEye();
    EXPECT_NEAR(1000.0f, Distance3(eye, target), 0.1f);
    EXPECT_LT(eye.x, target.x - 900.0f);
    EXPECT_GT(eye.y, target.y);
    EXPECT_NEAR(camera.angles[0], host.savedPitch, 1e-6f);

    host.hasPlayer = FALSE;
    const D3DXVECTOR4 before = camera.GetEye();
    camera.Update(0.016f);
    ExpectPoint(before, camera.GetEye(), 0.0f, "no player: no move");
    EXPECT_FALSE(camera.TurnBehind());
}

TEST(LandSceneCamera, TurnBehindOfExactlyHalfATurnGoesThePositiveWayAndATinyOneEndsAtOnce)
{
    CScriptedCameraHost host;
    host.subject.displayedFacing = D3DXVECTOR4(0, 0, -1, 0);
    CLandSceneCamera camera(&host);
    // Yaw 0 puts the eye on +z looking towards -z: facing +z is exactly half a turn away.
    host.subject.displayedFacing = D3DXVECTOR4(0, 0, 1, 0);
    ASSERT_TRUE(camera.TurnBehind());
    EXPECT_NEAR(3.6651914f + 1.0471976f, camera.autoTurnSpeed, 1e-4f);
    camera.Update(0.1f);
    EXPECT_NEAR(0.1f * (3.6651914f + 1.0471976f), camera.angles[1], 1e-4f) << "the positive way";

    host.subject.displayedFacing = D3DXVECTOR4(0, 0, -1, 0);
    camera.angles[1] = 0.0f;
    ASSERT_TRUE(camera.TurnBehind());
    EXPECT_GT(camera.autoTurnSpeed, 0.0f);
    camera.Update(0.1f);
    EXPECT_LE(camera.autoTurnSpeed, 0.0f);
    EXPECT_EQ(0.0f, camera.angles[1]);
}

TEST(LandSceneCamera, CollisionAgainstTheScriptedGround)
{
    CScriptedCameraHost host;
    host.subject.position = D3DXVECTOR4(0, 0, 0, 1);
    CLandSceneCamera camera(&host);
    const D3DXVECTOR4 target(0, 150, 0, 1);
    const D3DXVECTOR4 wished(0, 500, 1000, 1);

    // A wall halfway: the eye stops on it; the ray runs from the target (kind 2).
    host.intersect = [](const SGroundRay& ray, SGroundHit* hit) {
        EXPECT_EQ(-1, hit->object);
        EXPECT_EQ(2, ray.kind);
        hit->position = (ray.start + ray.end) * 0.5f;
        return TRUE;
    };
    camera.PlaceWithCollision(wished, target);
    ExpectPoint((wished + target) * 0.5f, camera.GetEye(), 1e-2f, "on the wall");
    ExpectPoint(target, host.rays[0].start, 0.0f, "ray start");

    // A hit closer than 1 unit: the eye keeps 1 unit from the target.
    host.intersect = [](const SGroundRay& ray, SGroundHit* hit) {
        hit->position = ray.start;
        return TRUE;
    };
    camera.PlaceWithCollision(wished, target);
    EXPECT_NEAR(1.0f, Distance3(camera.GetEye(), target), 1e-3f);

    // Ground rising behind the target blocks the near plane: the eye steps in
    // until it is clear, never closer than 1 unit.
    host.intersect = nullptr;
    host.groundHeight = [](float, float z) { return z > 400.0f ? 100000.0f : -1.0e30f; };
    camera.PlaceWithCollision(wished, target);
    const D3DXVECTOR4 eye = camera.GetEye();
    EXPECT_LT(Distance3(eye, target), Distance3(wished, target));
    EXPECT_GE(Distance3(eye, target), 1.0f - 1e-3f);
    EXPECT_LT(eye.z, 500.0f);
    EXPECT_EQ(5u, host.rays.size() - 2) << "the wished ray and the four corner rays";

    // Ground everywhere: the eye ends 1 unit from the target.
    host.groundHeight = [](float, float) { return 100000.0f; };
    camera.PlaceWithCollision(wished, target);
    EXPECT_NEAR(1.0f, Distance3(camera.GetEye(), target), 1e-3f);
}

TEST(LandSceneCamera, TownToursRunTheirStepsCaptionsAndDurations)
{
    CManualCameraClock clock;
    struct
    {
        int town;
        int captions;
        DWORD durations[8];
    } rows[] = {
        {8, 3, {1, 10000, 1, 10000, 1, 8000, 2000, 10000}},
        {1, 4, {1, 10000, 1, 10000, 1, 10000, 1, 10000}},
        {65, 4, {1, 10000, 1, 10000, 1, 10000, 1, 10000}},
    };
    for (const auto& row : rows) {
        CScriptedCameraHost host;
        CLandSceneCamera camera(&host);
        camera.StartTour(row.town);
        EXPECT_TRUE(camera.IsTourActive()) << row.town;
        for (int step = 0; step < 8; ++step) {
            EXPECT_EQ(1, camera.mode) << row.town << " step " << step;
            EXPECT_EQ(row.durations[step], camera.moveDuration) << row.town << " step " << step;
            clock.now += camera.moveDuration;
            camera.Update(0.016f);  // the move ends in mode 2 and the next step starts
        }
        EXPECT_EQ(row.captions, host.captions) << row.town;
        EXPECT_EQ(3, camera.mode) << "the eighth move returns to the player";
        EXPECT_EQ(1u, camera.moveDuration);
        EXPECT_FALSE(camera.IsTourActive());
        clock.now += 1;
        camera.Update(0.016f);
        EXPECT_EQ(0, camera.mode) << row.town;
    }

    // Tour 0 begins at its first waypoint and turns on the spot.
    CScriptedCameraHost host;
    CLandSceneCamera camera(&host);
    camera.StartTour(1);
    ExpectPoint(D3DXVECTOR4(24770.99f, 821.03f, 36591.172f, 1), camera.moveEndEye, 0.01f, "tour 0 record 0");
    const STourWaypoint* unused = GetTourWaypoint(0, 8);
    ASSERT_TRUE(unused != NULL);
    EXPECT_EQ(0.0f, unused->milliseconds);
    EXPECT_TRUE(GetTourWaypoint(10, 0) == NULL);

    // Town 2 has no tour: the first step ends it with a 1 ms return.
    CLandSceneCamera other(&host);
    other.mode = 0;
    other.StartTour(2);
    EXPECT_EQ(3, other.mode);
    EXPECT_EQ(0, other.tourTown);
    EXPECT_EQ(1u, other.moveDuration);
}

TEST(LandSceneCamera, ScriptedMoveToAnglesKeepsTheStoredViewAndReturns)
{
    CManualCameraClock clock;
    CScriptedCameraHost host;
    CLandSceneCamera camera(&host);
    camera.ResetView();
    camera.Update(0.016f);
    const D3DXVECTOR4 followEye = camera.GetEye();
    const float pitch = camera.angles[0];
    camera.StartMoveToAngles(-30.0f * kDeg, 800.0f, 1000);
    EXPECT_TRUE(camera.IsMoving());
    clock.now += 500;
    camera.Update(0.016f);
    clock.now += 500;
    camera.Update(0.016f);
    EXPECT_EQ(2, camera.mode);
    EXPECT_NEAR(800.0f, Distance3(camera.GetEye(), D3DXVECTOR4(0, 150, 0, 1)), 0.5f);
    EXPECT_EQ(pitch, camera.angles[0]);
    EXPECT_EQ(1000.0f, camera.distance);
    camera.ReturnToPlayer(200);
    clock.now += 200;
    camera.Update(0.016f);
    EXPECT_EQ(0, camera.mode);
    ExpectPoint(followEye, camera.GetEye(), 0.5f, "back at the stored pose");
}

TEST(BattleSceneCamera, ArenaAndDeckCountdownPhases)
{
    const float cx = 1000.0f, cz = 2000.0f;
    struct
    {
        const char* what;
        BOOL deck;
        float t;
        int side;
        D3DXVECTOR4 eye, target;
    } rows[] = {
        {"arena t=21 uses the 18-21 row", FALSE, 21.0f, 0, {cx, 450, cz + 500, 1}, {cx, 550, cz - 1000, 1}},
        {"arena t=15 side shot", FALSE, 15.0f, 0, {cx - 400, 400, cz + 70, 1}, {cx - 1000, 430, cz - 50, 1}},
        {"arena t=15 side 1 swaps", FALSE, 15.0f, 1, {cx + 400, 400, cz + 70, 1}, {cx + 1000, 430, cz - 50, 1}},
        {"arena t=25 side 1 starts on +x", FALSE, 25.0f, 1, {cx + 5000, 450, cz, 1}, {cx, 450, cz, 1}},
        {"deck t=21", TRUE, 21.0f, 0, {cx - 15000 + 2400, 500, cz + 10000 - 1200, 1}, {cx, 2000, cz + 5000, 1}},
        {"deck t=15", TRUE, 15.0f, 0,
         {cx - 3000 + (-4500 * cosf(kPi / 20) + 7500 * sinf(kPi / 20)), 1000 + 3000 - 500.0f / 6,
          cz + (7500 * cosf(kPi / 20) + 4500 * sinf(kPi / 20)), 1},
         {cx - 3000, 1000, cz, 1}},
    };
    for (const auto& row : rows) {
        CScriptedCameraHost host;
        host.countdown.centreX = cx;
        host.countdown.centreZ = cz;
        host.countdown.seconds = row.t;
        host.countdown.side = row.side;
        if (row.deck) {
            CDeckSceneCamera camera(&host);
            camera.PreBattleStep(0.016f);
            ExpectPoint(row.eye, camera.GetEye(), 0.05f, row.what);
            ExpectPoint(row.target, camera.GetTarget(), 0.05f, row.what);
        } else {
            CArenaSceneCamera camera(&host);
            camera.PreBattleStep(0.016f);
            ExpectPoint(row.eye, camera.GetEye(), 0.05f, row.what);
            ExpectPoint(row.target, camera.GetTarget(), 0.05f, row.what);
        }
    }
    // A countdown of 0 leaves the follow pose.
    CScriptedCameraHost host;
    CDeckSceneCamera deck(&host);
    deck.Update(0.016f);
    const D3DXVECTOR4 follow = deck.GetEye();
    deck.PreBattleStep(0.016f);
    ExpectPoint(follow, deck.GetEye(), 0.0f, "deck at 0");
    EXPECT_EQ(450.0f, deck.GetMinDistance());
    EXPECT_EQ(800.0f, deck.GetMaxDistance());
}

TEST(BattleSceneCamera, PortKeepsItsFixedPoseAndEachCameraItsClipPlanes)
{
    CScriptedCameraHost host;
    CPortSceneCamera port(&host);
    EXPECT_TRUE(port.isPlaced);
    const D3DXVECTOR4 eye(51500, 9900, 5000, 1), target(25800, -3200, 57900, 1);
    const float at[3] = {0, 0, 0};
    port.StartShake(at, at, 1.0f, 4.0f, 1.25f, 4.0f);
    port.ResetView();
    port.Update(0.5f);
    ExpectPoint(eye, port.GetEye(), 0.0f, "port eye");
    ExpectPoint(target, port.GetTarget(), 0.0f, "port target");
    EXPECT_EQ(10000.0f, port.GetNear());
    EXPECT_EQ(2000000.0f, port.GetFar());
    EXPECT_NEAR(2.0f * tanf(20.0f * kDeg), port.GetViewScale(), 1e-5f);
    EXPECT_TRUE(port.HasPlayer());

    SGraphicSettings& options = GetGraphicOptions().m_current;
    const SGraphicSettings saved = options;
    options.farClip = 2;
    options.seaFar = 7;  // limited to 2
    options.seaFov = 1;
    CLandSceneCamera land(&host);
    EXPECT_EQ(35000.0f, land.GetFar());
    EXPECT_EQ(50.0f, land.GetNear());
    CRealTimeLandSceneCamera realTime(&host);
    EXPECT_EQ(150000.0f, realTime.GetFar());
    CArenaSceneCamera arena(&host);
    EXPECT_EQ(1600000.0f, arena.GetFar());
    EXPECT_NEAR(2.0f * tanf(30.0f * kDeg), arena.GetViewScale(), 1e-5f);
    options = saved;
}
