#include "platform/pch.h"

#include <cmath>

#include "data/Checksum.h"
#include "data/MessageText.h"
#include "data/tables/TourWaypoints.h"
#include "engine/objects/EngineMath.h"
#include "platform/seams/GameClock.h"
#include "scenes/cameras/SceneCamera.h"
#include "scenes/effects/GraphicOptions.h"

namespace LandSceneCameraFile
{
const float kLandCameraPi = 3.14159265f;
const float kLandFieldOfView = 0.6981317f;
const float kStartPitch = -0.34906584f;  // -20 degrees
const float kFiveDegrees = 0.08726646f;
const float kLookUpDistance = 150.0f;
const float kDefaultEyeHeight = 150.0f;
const float kRideEyeHeight = 200.0f;
const float kTurnDoneAngle = 0.0017453292f;  // 0.1 degree
const float kTurnPositiveAngle = 3.1241393f;  // 179 degrees
const float kEyeStep = 5.0f;
const int kGroundRayKind = 2;
const int kArenaFieldKind = 20;
const BYTE kHomeMovingObject = 3;
const BYTE kRiding = 3;
const int kFurnitureKindA = 12;
const int kFurnitureKindB = 34;
const int kTourSteps = 8;

struct STourTown
{
    int town;
    int captions[kTourSteps];  // 0: no caption
};

const STourTown kTourTowns[kTourCount] = {
    {1, {0, 51090, 0, 51091, 0, 51092, 0, 51093}},  {8, {0, 51095, 0, 51096, 0, 0, 51097, 0}},
    {29, {0, 51098, 0, 51099, 0, 51100, 0, 51101}}, {30, {0, 51102, 0, 51103, 0, 51104, 0, 51105}},
    {36, {0, 51106, 0, 51107, 0, 51108, 0, 51109}}, {43, {0, 51110, 0, 51111, 0, 51112, 0, 51113}},
    {57, {0, 51114, 0, 51115, 0, 51116, 0, 51117}}, {58, {0, 51118, 0, 51119, 0, 51120, 0, 51121}},
    {64, {0, 51122, 0, 51123, 0, 51124, 0, 51125}}, {65, {0, 51126, 0, 51127, 0, 51128, 0, 51129}},
};

int TourOfTown(int town)
{
    for (int i = 0; i < kTourCount; ++i)
        if (kTourTowns[i].town == town)
            return i;
    return -1;
}

D3DXVECTOR4 Normalize3(const D3DXVECTOR4& v, float w)
{
    const float length = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f))
        return D3DXVECTOR4(0, 0, 0, w);
    return D3DXVECTOR4(v.x / length, v.y / length, v.z / length, w);
}

D3DXVECTOR4 Cross3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return D3DXVECTOR4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}

float DistanceSquared3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

float WrapYaw(float a)
{
    if (a > kLandCameraPi)
        return a - 2.0f * kLandCameraPi;
    if (a <= -kLandCameraPi)
        return a + 2.0f * kLandCameraPi;
    return a;
}

// The turn from the view (eye, target) to face along the direction.
float YawDifference(const D3DXVECTOR4& eye, const D3DXVECTOR4& target, const D3DXVECTOR4& facing)
{
    return WrapYaw(atan2f(-facing.x, -facing.z) - atan2f(-(target.x - eye.x), -(target.z - eye.z)));
}

// The caption for the chat log: lines trimmed at both ends, empty ones dropped.
CStringW ChatTextOfCaption(LPCWSTR text)
{
    CStringW source(text), result;
    int start = 0;
    while (start <= source.GetLength()) {
        int end = source.Find(L'\n', start);
        if (end < 0)
            end = source.GetLength();
        CStringW line = source.Mid(start, end - start);
        line.Trim();
        if (!line.IsEmpty()) {
            if (!result.IsEmpty())
                result += L'\n';
            result += line;
        }
        start = end + 1;
    }
    return result;
}
}  // namespace LandSceneCameraFile

using namespace LandSceneCameraFile;

CLandSceneCamera::CLandSceneCamera(ISceneCameraHost* owner)
    : CSceneCamera(owner),
      autoTurnSpeed(-1.0f),
      autoTurnDirection(0, 0, 0, 0),
      holdYaw(FALSE),
      mode(0),
      moveStartTick(0),
      moveDuration(0),
      moveStartEye(0, 0, 0, 1),
      moveStartDirection(0, 0, -1, 0),
      moveEndEye(0, 0, 0, 1),
      moveEndDirection(0, 0, -1, 0),
      rideObject(NULL),
      tourTown(0),
      tourStep(0)
{
    distance = 1000.0f;
    SetProjection(kLandFieldOfView, 1.0f, 50.0f, GetFarClipDistance());
    float pitch = kStartPitch;
    if (pitch < GetMinPitch())
        pitch = GetMinPitch();
    if (pitch > GetMaxPitch())
        pitch = GetMaxPitch();
    angles[0] = pitch;
    angles[1] = angles[2] = angles[3] = 0.0f;
    autoTurnSpeed = -1.0f;
    holdYaw = TRUE;
    UpdateView();
}

float CLandSceneCamera::GetEffectiveDistance(float pitch, float stored) const
{
    if (pitch <= -kFiveDegrees)
        return stored;
    if (pitch >= kFiveDegrees)
        return kLookUpDistance;
    const float extra = stored - kLookUpDistance > 0.0f ? stored - kLookUpDistance : 0.0f;
    return kLookUpDistance + extra * (kFiveDegrees - pitch) / (2.0f * kFiveDegrees);
}

void CLandSceneCamera::EyeFromAngles(D3DXVECTOR4* eye, const D3DXVECTOR4& target, float pitch, float yaw,
                                     float roll, float dist) const
{
    D3DXMATRIX r;
    D3DXMatrixIdentity(&r);
    MatrixRotationXYZ(&r, pitch, yaw, roll);
    eye->x = target.x + dist * r._31;
    eye->y = target.y + dist * r._32;
    eye->z = target.z + dist * r._33;
    eye->w = target.w;
}

BOOL CLandSceneCamera::GetFollowPoint(const SCameraSubject& subject, D3DXVECTOR4* out)
{
    if (subject.homeMode == kHomeMovingObject && rideObject != NULL) {
        SCameraRide ride;
        ZeroMemory(&ride, sizeof(ride));
        if (scene->GetRideObject(rideObject, &ride) && ride.hasModel) {
            *out = ride.modelPosition;
            out->y += kRideEyeHeight;
            out->w = 1.0f;
            return TRUE;
        }
    }
    *out = D3DXVECTOR4(subject.displayedPosition.x, subject.position.y, subject.displayedPosition.z, 1.0f);
    out->y += subject.hasEyeHeight ? subject.eyeHeight : kDefaultEyeHeight;
    return TRUE;
}

void CLandSceneCamera::SetAngles(const float value[4], int flag)
{
    for (int i = 0; i < 4; ++i)
        angles[i] = value[i];
    if (angles[0] < GetMinPitch())
        angles[0] = GetMinPitch();
    if (angles[0] > GetMaxPitch())
        angles[0] = GetMaxPitch();
    autoTurnSpeed = -1.0f;
    holdYaw = flag == 0;
}

BOOL CLandSceneCamera::OnMouseWheel(UINT flags, short delta, int, int)
{
    return (flags & 8) ? FALSE : ZoomByWheel(delta);
}

void CLandSceneCamera::ResetView()
{
    float savedDistance = 0.0f, savedPitch = 0.0f;
    scene->GetSavedLandView(&savedDistance, &savedPitch);
    distance = (savedDistance < GetMinDistance() || savedDistance > GetMaxDistance()) ? GetDefaultDistance()
                                                                                        : savedDistance;
    const float pitch = (savedPitch < GetMinPitch() || savedPitch > GetMaxPitch()) ? kStartPitch : savedPitch;
    float yaw = 0.0f;
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    if (scene->GetCameraSubject(&subject)) {
        const D3DXVECTOR4 g = Normalize3(D3DXVECTOR4(subject.displayedFacing.x, 0, subject.displayedFacing.z, 0), 0);
        if (g.x != 0.0f || g.z != 0.0f) {
            const float a = acosf(-g.z);
            yaw = g.x < 0.0f ? a : -a;
        }
    }
    const float value[4] = {pitch, yaw, 0.0f, 0.0f};
    SetAngles(value, 0);
}

void CLandSceneCamera::Update(float dt)
{
    UpdateShake(dt);
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    if (!scene->GetCameraSubject(&subject) || !subject.hasController)
        return;
    if (mode != 0) {
        StepMove();
        StepTour();
        return;
    }
    D3DXVECTOR4 fixedEye, fixedTarget;
    if (scene->GetFixedView(&fixedEye, &fixedTarget)) {
        SetEyeTarget(&fixedEye, &fixedTarget);
        return;
    }
    if (SSceneCameraPath* path = scene->GetCameraPath()) {
        FollowScenePath(dt, path->startTarget, path->startEye, path->endTarget, path->endEye, path->times);
        return;
    }
    D3DXVECTOR4 target;
    GetFollowPoint(subject, &target);
    if (autoTurnSpeed > 0.0f) {
        D3DXVECTOR4 eye;
        EyeFromAngles(&eye, target, angles[0], angles[1], angles[2], GetEffectiveDistance(angles[0], distance));
        float diff = YawDifference(eye, target, autoTurnDirection);
        if (fabsf(diff) < kTurnDoneAngle) {
            autoTurnSpeed = -1.0f;
        } else {
            if (fabsf(diff) > kTurnPositiveAngle)
                diff = fabsf(diff);
            const float step = autoTurnSpeed * dt;
            if (diff > 0.0f)
                angles[1] += step < diff ? step : diff;
            else
                angles[1] -= step < -diff ? step : -diff;
        }
    } else if (scene->IsTrailingView() && subject.walking != 0 && (subject.stateWord & 1) == 0 && !holdYaw) {
        const BOOL strafing = scene->IsKeyActionDown(1) &&
                              (scene->IsKeyActionDown(2) != FALSE) == (scene->IsKeyActionDown(3) != FALSE);
        if (!strafing)
            angles[1] = atan2f(-(target.x - m_eye.x), -(target.z - m_eye.z));
    }
    if (scene->GetFieldKind() == kArenaFieldKind && !scene->IsArenaFirstViewShown()) {
        const D3DXVECTOR4& p = subject.position;
        const float s = scene->GetArenaSide() == 0 ? 1.0f : -1.0f;
        const D3DXVECTOR4 e(p.x - 480.0f * s, p.y + 300.0f, p.z, 1.0f);
        const D3DXVECTOR4 q(p.x, p.y + 150.0f, p.z, 1.0f);
        angles[1] = atan2f(-(q.x - e.x), -(q.z - e.z));
        angles[0] = atan2f(q.y - e.y, sqrtf((q.x - e.x) * (q.x - e.x) + (q.z - e.z) * (q.z - e.z)));
        scene->SetArenaFirstViewShown();
    }
    holdYaw = FALSE;
    D3DXVECTOR4 eye;
    EyeFromAngles(&eye, target, angles[0], angles[1], angles[2], GetEffectiveDistance(angles[0], distance));
    PlaceWithCollision(eye, target);
    scene->SaveLandView(distance, angles[0]);
}

BOOL CLandSceneCamera::IsNearPlaneBlocked(const D3DXVECTOR4& eye, const D3DXVECTOR4& target)
{
    UINT width = 1, height = 1;
    scene->GetBackBufferSize(&width, &height);
    const D3DXVECTOR4 d = Normalize3(target - eye, 0.0f);
    const D3DXVECTOR4 r = Normalize3(Cross3(d, m_up), 0.0f);
    const D3DXVECTOR4 v = Cross3(r, d);
    const float halfHeight = 0.5f * m_viewScale * m_near;
    const float halfWidth = height != 0 ? halfHeight * width / height : halfHeight;
    const D3DXVECTOR4 c = eye + d * m_near;
    const D3DXVECTOR4 topLeft = c + v * halfHeight - r * halfWidth;
    const D3DXVECTOR4 bottomRight = c - v * halfHeight + r * halfWidth;
    const D3DXVECTOR4 bottomLeft = c - v * halfHeight - r * halfWidth;
    return scene->GetGroundHeight(bottomLeft.x, bottomLeft.z) > bottomLeft.y ||
           scene->GetGroundHeight(bottomRight.x, bottomRight.z) > bottomRight.y ||
           scene->CrossesGroundCollision(bottomLeft, bottomRight, topLeft);
}

void CLandSceneCamera::PlaceWithCollision(const D3DXVECTOR4& wished, const D3DXVECTOR4& target)
{
    D3DXVECTOR4 eye = wished;
    D3DXVECTOR4 d = target - eye;
    d = Normalize3(d, d.w);
    SGroundRay ray = {kGroundRayKind, target, eye};
    SGroundHit hit = {-1, -1, 0.0f, D3DXVECTOR4(0, 0, 0, 0)};
    if (scene->IntersectGround(ray, &hit)) {
        if (DistanceSquared3(hit.position, target) < 1.0f) {
            const D3DXVECTOR4 close = target - d;
            SetEyeTarget(&close, &target);
            return;
        }
        eye = hit.position;
    }
    if (IsNearPlaneBlocked(eye, target)) {
        UINT width = 1, height = 1;
        scene->GetBackBufferSize(&width, &height);
        const D3DXVECTOR4 r = Normalize3(Cross3(d, m_up), 0.0f);
        const D3DXVECTOR4 v = Cross3(r, d);
        const float halfHeight = 0.5f * m_viewScale * m_near;
        const float halfWidth = height != 0 ? halfHeight * width / height : halfHeight;
        const D3DXVECTOR4 offsets[4] = {-r * halfWidth - v * halfHeight, r * halfWidth - v * halfHeight,
                                        -r * halfWidth + v * halfHeight, r * halfWidth + v * halfHeight};
        float m = DistanceSquared3(eye, target);
        for (const D3DXVECTOR4& o : offsets) {
            const SGroundRay cornerRay = {kGroundRayKind, target + o, eye + o};
            SGroundHit cornerHit = {-1, -1, 0.0f, D3DXVECTOR4(0, 0, 0, 0)};
            if (scene->IntersectGround(cornerRay, &cornerHit)) {
                const float reach = DistanceSquared3(target + o, cornerHit.position);
                if (reach < m)
                    m = reach;
            }
        }
        float k = -(m_near + sqrtf(m));
        if (!(k < -1.0f))
            k = -1.0f;
        eye = target + d * k;
        while (k != -1.0f && IsNearPlaneBlocked(eye, target)) {
            k = k + kEyeStep < -1.0f ? k + kEyeStep : -1.0f;
            eye = target + d * k;
        }
    }
    SetEyeTarget(&eye, &target);
}

BOOL CLandSceneCamera::TurnBehind()
{
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    if (!scene->GetCameraSubject(&subject) || !subject.hasController || mode != 0)
        return FALSE;
    D3DXVECTOR4 target, eye;
    GetFollowPoint(subject, &target);
    EyeFromAngles(&eye, target, angles[0], angles[1], angles[2], GetEffectiveDistance(angles[0], distance));
    if (subject.stateByte != kRiding) {
        autoTurnDirection = subject.displayedFacing;
    } else {
        SCameraRide ride;
        ZeroMemory(&ride, sizeof(ride));
        if (rideObject != NULL && scene->GetRideObject(rideObject, &ride) &&
            (ride.kind == kFurnitureKindA || ride.kind == kFurnitureKindB))
            autoTurnDirection = D3DXVECTOR4(-ride.displayedFacing.x, ride.displayedFacing.y,
                                            -ride.displayedFacing.z, ride.displayedFacing.w);
    }
    const float diff = YawDifference(eye, target, autoTurnDirection);
    autoTurnSpeed = fabsf(diff) * 3.6651914f / kLandCameraPi + 1.0471976f;
    return TRUE;
}

void CLandSceneCamera::SetMoveStart(int milliseconds)
{
    moveStartTick = GameTimeMs();
    moveDuration = static_cast<DWORD>(milliseconds);
    moveStartEye = m_eye;
    moveStartDirection = Normalize3(m_target - m_eye, 0.0f);
}

void CLandSceneCamera::StartMove(float ex, float ey, float ez, float dx, float dy, float dz, int milliseconds)
{
    SetMoveStart(milliseconds);
    moveEndEye = D3DXVECTOR4(ex, ey, ez, 1.0f);
    moveEndDirection = Normalize3(D3DXVECTOR4(dx, dy, dz, 0.0f), 0.0f);
    mode = 1;
}

BOOL CLandSceneCamera::ComputeFollowEnd(float pitch, float dist)
{
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    if (!scene->GetCameraSubject(&subject)) {
        moveEndEye = m_eye;
        moveEndDirection = Normalize3(m_target - m_eye, 0.0f);
        return FALSE;
    }
    D3DXVECTOR4 target;
    GetFollowPoint(subject, &target);
    EyeFromAngles(&moveEndEye, target, pitch, angles[1], angles[2], GetEffectiveDistance(pitch, dist));
    moveEndDirection = Normalize3(target - moveEndEye, 0.0f);
    return TRUE;
}

void CLandSceneCamera::StartMoveToAngles(float pitch, float dist, int milliseconds)
{
    if (dist < GetMinDistance() || dist > GetMaxDistance())
        dist = GetDefaultDistance();
    if (pitch < GetMinPitch() || pitch > GetMaxPitch())
        pitch = kStartPitch;
    SetMoveStart(milliseconds);
    ComputeFollowEnd(pitch, dist);
    mode = 1;
}

void CLandSceneCamera::ReturnToPlayer(int milliseconds)
{
    if (mode == 0)
        return;
    SetMoveStart(milliseconds);
    ComputeFollowEnd(angles[0], distance);
    mode = 3;
}

void CLandSceneCamera::StepMove()
{
    D3DXVECTOR4 eye = moveEndEye, direction = moveEndDirection;
    if (mode == 1 || mode == 3) {
        const DWORD elapsed = TickDiff(moveStartTick, GameTimeMs());
        if (elapsed >= moveDuration) {
            mode = mode == 1 ? 2 : 0;
        } else {
            const float f = static_cast<float>(elapsed) / moveDuration;
            eye = moveStartEye * (1.0f - f) + moveEndEye * f;
            eye.w = moveEndEye.w;
            D3DXQUATERNION q;
            QuaternionFromVectors(&q, &moveStartDirection, &moveEndDirection);
            QuaternionScaleAngle(&q, f);
            VectorRotateQuaternion(&direction, &q, &moveStartDirection);
        }
    }
    D3DXVECTOR4 target = eye + direction;
    target.w = eye.w;
    PlaceWithCollision(eye, target);
}

void CLandSceneCamera::StartTour(int townId)
{
    if (IsMoving())
        return;
    mode = 2;
    tourTown = townId;
    tourStep = 0;
    StepTour();
}

void CLandSceneCamera::StepTour()
{
    if (IsMoving() || mode != 2 || tourTown <= 0)
        return;
    const int tour = TourOfTown(tourTown);
    if (tour < 0 || tourStep >= kTourSteps) {
        tourTown = 0;
        tourStep = 0;
        ReturnToPlayer(1);
        return;
    }
    const int step = tourStep;
    if (const STourWaypoint* w = GetTourWaypoint(tour, step))
        StartMove(w->eye[0], w->eye[1], w->eye[2], w->direction[0], w->direction[1], w->direction[2],
                  static_cast<int>(w->milliseconds));
    ++tourStep;
    const int caption = kTourTowns[tour].captions[step];
    if (caption != 0) {
        const CStringW text = GetMessageText(caption);
        const CStringW chatText = ChatTextOfCaption(text);
        scene->ShowTourCaption(text, chatText);
    }
}
