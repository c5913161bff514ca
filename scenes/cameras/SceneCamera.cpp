#include "platform/pch.h"

#include "scenes/cameras/SceneCamera.h"

#include <cmath>
#include <cstdlib>

namespace SceneCameraFile
{
const float kSceneCameraPi = 3.14159265f;
const float kStartFieldOfView = 0.6981317f;  // 40 degrees
const float kWheelNotch = 120.0f;
const float kWheelZoomShare = 0.04f;
const UINT kWheelControlFlag = 8;

float RandomUnit()
{
    return static_cast<float>(rand() % 32768) / 32767.0f;
}

// A horizontal offset of a length between min and max, in a fresh direction.
D3DXVECTOR4 RandomHorizontal(float minLength, float maxLength)
{
    float length = minLength;
    if (maxLength - minLength > 0.0f)
        length = minLength + RandomUnit() * (maxLength - minLength);
    if (!(length > 0.0f))
        return D3DXVECTOR4(0, 0, 0, 0);
    const float angle = RandomUnit() * 2.0f * kSceneCameraPi - kSceneCameraPi;
    return D3DXVECTOR4(length * sinf(angle), 0.0f, length * cosf(angle), 0.0f);
}

float WrapAngle(float a)
{
    if (a > kSceneCameraPi)
        return a - 2.0f * kSceneCameraPi;
    if (a <= -kSceneCameraPi)
        return a + 2.0f * kSceneCameraPi;
    return a;
}

// x, y, z from P towards Q by f; w stays P's.
D3DXVECTOR4 LerpPoint(const D3DXVECTOR4& p, const D3DXVECTOR4& q, float f)
{
    return D3DXVECTOR4(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f, p.z + (q.z - p.z) * f, p.w);
}

// A point held at p until start, led to q over length, then held at q.
D3DXVECTOR4 PointAlong(const D3DXVECTOR4& p, const D3DXVECTOR4& q, float e, float start, float length)
{
    if (e <= start)
        return p;
    if (e < start + length)
        return LerpPoint(p, q, (e - start) / length);
    return q;
}
}  // namespace SceneCameraFile

using namespace SceneCameraFile;

BOOL ISceneCameraHost::GetFixedView(D3DXVECTOR4*, D3DXVECTOR4*) { return FALSE; }
SSceneCameraPath* ISceneCameraHost::GetCameraPath() { return NULL; }
BOOL ISceneCameraHost::IntersectGround(const SGroundRay&, SGroundHit*) { return FALSE; }
float ISceneCameraHost::GetGroundHeight(float, float) { return -1.0e30f; }
BOOL ISceneCameraHost::CrossesGroundCollision(const D3DXVECTOR4&, const D3DXVECTOR4&, const D3DXVECTOR4&)
{
    return FALSE;
}
BOOL ISceneCameraHost::GetCameraSubject(SCameraSubject*) { return FALSE; }
BOOL ISceneCameraHost::GetRideObject(CMvCharacter*, SCameraRide*) { return FALSE; }
void ISceneCameraHost::GetBackBufferSize(UINT* width, UINT* height)
{
    *width = 1;
    *height = 1;
}
void ISceneCameraHost::GetSavedLandView(float* distance, float* pitch)
{
    *distance = 0.0f;
    *pitch = 0.0f;
}
void ISceneCameraHost::SaveLandView(float, float) {}
BOOL ISceneCameraHost::IsTrailingView() { return FALSE; }
BOOL ISceneCameraHost::IsKeyActionDown(int) { return FALSE; }
int ISceneCameraHost::GetFieldKind() { return 0; }
int ISceneCameraHost::GetArenaSide() { return 0; }
BOOL ISceneCameraHost::IsArenaFirstViewShown() { return TRUE; }
void ISceneCameraHost::SetArenaFirstViewShown() {}
BOOL ISceneCameraHost::GetArenaCountdown(SBattleCountdown*) { return FALSE; }
BOOL ISceneCameraHost::GetDeckCountdown(SBattleCountdown*) { return FALSE; }
void ISceneCameraHost::ShowTourCaption(LPCWSTR, LPCWSTR) {}

CSceneCamera::CSceneCamera(ISceneCameraHost* owner)
    : scene(owner), distance(1000.0f), pathTotal(0.0f), isPlaced(FALSE)
{
    ZeroMemory(&shake, sizeof(shake));
    ZeroMemory(angles, sizeof(angles));
    m_eye = D3DXVECTOR4(0, 0, 0, 1);
    m_target = D3DXVECTOR4(0, 0, -1, 1);
    m_up = D3DXVECTOR4(0, 1, 0, 0);
    SetProjection(kStartFieldOfView, 1.0f, 50.0f, 100000.0f);
    UpdateView();
}

void CSceneCamera::SetEyeTarget(const D3DXVECTOR4* eye, const D3DXVECTOR4* target)
{
    const D3DXVECTOR4 shakenEye = *eye + shake.eyeOffset;
    const D3DXVECTOR4 shakenTarget = *target + shake.targetOffset;
    shake.eyeOffset = D3DXVECTOR4(0, 0, 0, 0);
    shake.targetOffset = D3DXVECTOR4(0, 0, 0, 0);
    CCamera::SetEyeTarget(&shakenEye, &shakenTarget);
    isPlaced = TRUE;
}

void CSceneCamera::Zoom(float delta)
{
    float value = distance + delta;
    if (GetMaxDistance() <= value)
        value = GetMaxDistance();
    if (value <= GetMinDistance())
        value = GetMinDistance();
    distance = value;
}

BOOL CSceneCamera::ZoomByWheel(short delta)
{
    Zoom((-delta / kWheelNotch) * kWheelZoomShare * distance);
    return TRUE;
}

BOOL CSceneCamera::OnMouseWheel(UINT flags, short delta, int, int)
{
    return (flags & kWheelControlFlag) ? ZoomByWheel(delta) : FALSE;
}

void CSceneCamera::RotateBy(const float delta[4], int flag)
{
    D3DXVECTOR4 fixedEye, fixedTarget;
    if (scene != NULL && scene->GetFixedView(&fixedEye, &fixedTarget))
        return;
    float value[4];
    for (int i = 0; i < 3; ++i)
        value[i] = WrapAngle(angles[i] + delta[i]);
    value[3] = angles[3] + delta[3];
    SetAngles(value, flag);
}

void CSceneCamera::SetAngles(const float value[4], int)
{
    for (int i = 0; i < 4; ++i)
        angles[i] = value[i];
}

void CSceneCamera::Update(float dt)
{
    UpdateShake(dt);
}

void CSceneCamera::StartShake(const float* source, const float* listener, float radius, float amplitude,
                              float duration, float targetRatio)
{
    if (!(radius > 0.0f && amplitude > 0.0f && duration > 0.0f))
        return;
    const float dx = listener[0] - source[0], dy = listener[1] - source[1], dz = listener[2] - source[2];
    const float attenuation = 1.0f - (dx * dx + dy * dy + dz * dz) / (radius * radius);
    if (!(attenuation * amplitude > shake.intensity * shake.amplitude))
        return;
    shake.radius = radius;
    shake.amplitude = amplitude;
    shake.remaining = duration;
    shake.duration = duration;
    shake.intensity = attenuation;
    shake.peak = attenuation;
    shake.targetRatio = targetRatio;
}

void CSceneCamera::UpdateShake(float dt)
{
    shake.eyeOffset = D3DXVECTOR4(0, 0, 0, 0);
    shake.targetOffset = D3DXVECTOR4(0, 0, 0, 0);
    if (!(shake.remaining > 0.0f && shake.radius > 0.0f && shake.amplitude > 0.0f))
        return;
    const float a = shake.amplitude;
    shake.eyeOffset = RandomHorizontal(0.9f * a, a) * shake.intensity;
    shake.targetOffset = RandomHorizontal(0.9f * a * shake.targetRatio, a * shake.targetRatio) * shake.intensity;
    shake.remaining -= dt;
    if (shake.remaining <= 0.0f) {
        shake.intensity = 0.0f;
        shake.amplitude = 0.0f;
        return;
    }
    float r = shake.remaining / shake.duration;
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    shake.intensity = sinf(r * kSceneCameraPi * 0.5f) * shake.peak;
}

BOOL CSceneCamera::FollowScenePath(float dt, const D3DXVECTOR4& A, const D3DXVECTOR4& B, const D3DXVECTOR4& C,
                                   const D3DXVECTOR4& D, const float t[5])
{
    SSceneCameraPath* path = scene != NULL ? scene->GetCameraPath() : NULL;
    if (path == NULL)
        return FALSE;
    const float total = path->total;
    pathTotal = total;
    if (total == 0.0f || path->remaining < 0.0f)
        return FALSE;
    path->remaining -= dt;
    const float R = path->remaining;
    const float e = total - R;
    D3DXVECTOR4 eye = B, target = A;
    switch (path->mode) {
    case 0: return FALSE;
    case 1:
        if (t[3] == 0.0f && t[4] == 0.0f) {
            eye = PointAlong(B, D, e, t[0], t[1]);
        } else if (t[1] == 0.0f && t[2] == 0.0f) {
            target = PointAlong(A, C, e, t[0], t[3]);
        } else if (e <= t[0] + t[1] + t[2]) {
            eye = PointAlong(B, D, e, t[0], t[1]);
        } else {
            eye = D;
            target = R <= t[4] ? C : LerpPoint(A, C, (t[3] + t[4] - R) / t[3]);
        }
        SetEyeTarget(&eye, &target);
        return TRUE;
    case 2:
        if (e <= t[0]) {
        } else if (e < t[0] + t[1]) {
            const float f = (e - t[0]) / t[1];
            eye = LerpPoint(B, D, f);
            target = LerpPoint(A, C, f);
        } else {
            eye = D;
            target = C;
        }
        SetEyeTarget(&eye, &target);
        return TRUE;
    default: return TRUE;
    }
}
