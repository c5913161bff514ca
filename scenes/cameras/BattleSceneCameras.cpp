#include "platform/pch.h"

#include <cmath>

#include "scenes/cameras/SceneCamera.h"
#include "scenes/effects/GraphicOptions.h"

namespace BattleSceneCamerasFile
{
const float kBattleCameraPi = 3.14159265f;
const float kBattleFieldOfView = 0.6981317f;
const float kFieldsOfView[3] = {0.6981317f, 1.0471976f, 1.2566371f};  // 40, 60, 72 degrees
const float kBattleFar[3] = {800000.0f, 1200000.0f, 1600000.0f};
const float kRealTimeLandFar[3] = {100000.0f, 125000.0f, 150000.0f};

int Choice(int value)
{
    return value < 0 ? 0 : (value > 2 ? 2 : value);
}

// (x, y, z) turned by a about y.
D3DXVECTOR4 TurnAboutY(float x, float y, float z, float a)
{
    return D3DXVECTOR4(x * cosf(a) + z * sinf(a), y, z * cosf(a) - x * sinf(a), 0.0f);
}

D3DXVECTOR4 Point(float x, float y, float z)
{
    return D3DXVECTOR4(x, y, z, 1.0f);
}
}  // namespace BattleSceneCamerasFile

using namespace BattleSceneCamerasFile;

CArenaSceneCamera::CArenaSceneCamera(ISceneCameraHost* owner) : CBattleLandSceneCamera(owner)
{
    const SGraphicSettings& options = GetGraphicOptions().m_current;
    SetProjection(kFieldsOfView[Choice(options.seaFov)], 1.0f, 50.0f, kBattleFar[Choice(options.seaFar)]);
    UpdateView();
}

void CArenaSceneCamera::PreBattleStep(float)
{
    SBattleCountdown countdown;
    ZeroMemory(&countdown, sizeof(countdown));
    if (!scene->GetArenaCountdown(&countdown) || !(countdown.seconds > 0.0f))
        return;
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    if (!scene->GetCameraSubject(&subject))
        return;
    const float t = countdown.seconds, cx = countdown.centreX, cz = countdown.centreZ;
    const float s = countdown.side == 0 ? 1.0f : -1.0f;
    D3DXVECTOR4 eye = m_eye, target = m_target;
    if (t > 21.0f) {
        eye = Point(cx - 5000.0f * s + 135.0f * s * (25.0f - t), 450.0f + 5.0f * (25.0f - t), cz);
        target = Point(cx, 450.0f, cz);
    } else if (t > 18.0f) {
        eye = Point(cx, 450.0f + 40.0f * (21.0f - t), cz + 500.0f + 350.0f * (21.0f - t));
        target = Point(cx, 550.0f, cz - 1000.0f);
    } else if (t > 15.0f) {
        target = Point(cx, 550.0f, cz);
        eye = target + TurnAboutY(1200.0f, 600.0f, 1200.0f, (t - 18.0f) * kBattleCameraPi / 8.0f);
    } else if (t > 10.0f) {
        eye = Point(cx - 400.0f * s, 400.0f, cz + 70.0f);
        target = Point(cx - 1000.0f * s, 430.0f, cz - 50.0f);
    } else if (t > 5.0f) {
        eye = Point(cx + 400.0f * s, 400.0f, cz + 70.0f);
        target = Point(cx + 1000.0f * s, 430.0f, cz - 50.0f);
    } else if (t > 2.0f) {
        const float u = t - 3.0f > 0.0f ? t - 3.0f : 0.0f;
        eye = m_eye + D3DXVECTOR4(-160.0f * s, 50.0f * u * u, 0.0f, 0.0f);
    } else {
        eye = m_eye + D3DXVECTOR4(-40.0f * s * t * t, 0.0f, 0.0f, 0.0f);
    }
    eye.w = target.w = 1.0f;
    SetEyeTarget(&eye, &target);
}

CDeckSceneCamera::CDeckSceneCamera(ISceneCameraHost* owner) : CBattleLandSceneCamera(owner)
{
    SetProjection(kBattleFieldOfView, 1.0f, 50.0f, kBattleFar[Choice(GetGraphicOptions().m_current.seaFar)]);
    UpdateView();
}

void CDeckSceneCamera::PreBattleStep(float)
{
    SBattleCountdown countdown;
    ZeroMemory(&countdown, sizeof(countdown));
    if (!scene->GetDeckCountdown(&countdown) || !(countdown.seconds > 0.0f))
        return;
    const float t = countdown.seconds, cx = countdown.centreX, cz = countdown.centreZ;
    if (t <= 2.0f)
        return;
    SCameraSubject subject;
    ZeroMemory(&subject, sizeof(subject));
    const float h = scene->GetCameraSubject(&subject) ? subject.position.y + 100.0f : 0.0f;
    D3DXVECTOR4 eye, target;
    if (t > 16.0f) {
        eye = Point(cx - 15000.0f + 600.0f * (25.0f - t), 500.0f, cz + 10000.0f - 300.0f * (25.0f - t));
        target = Point(cx, 2000.0f, cz + 5000.0f);
    } else if (t > 10.0f) {
        target = Point(cx - 3000.0f, 1000.0f, cz);
        eye = target + TurnAboutY(-4500.0f, 3000.0f - (16.0f - t) * 500.0f / 6.0f, 7500.0f, (16.0f - t) * kBattleCameraPi / 20.0f);
    } else if (t > 6.0f) {
        eye = Point(cx, h, cz + 500.0f);
        target = eye + TurnAboutY(-500.0f, 0.0f, -500.0f, kBattleCameraPi / 6.0f - (t - 6.0f) * kBattleCameraPi / 12.0f);
    } else {
        eye = Point(cx, h, cz + 500.0f);
        target = eye + TurnAboutY(500.0f, 0.0f, -500.0f, (t - 2.0f) * kBattleCameraPi / 12.0f - kBattleCameraPi / 6.0f);
    }
    SetEyeTarget(&eye, &target);
}

CRealTimeLandSceneCamera::CRealTimeLandSceneCamera(ISceneCameraHost* owner) : CLandSceneCamera(owner)
{
    SetProjection(kBattleFieldOfView, 1.0f, 50.0f, kRealTimeLandFar[Choice(GetGraphicOptions().m_current.seaFar)]);
    UpdateView();
}

CPortSceneCamera::CPortSceneCamera(ISceneCameraHost* owner) : CSceneCamera(owner)
{
    distance = 10000.0f;
    SetProjection(kBattleFieldOfView, 1.0f, 10000.0f, 2000000.0f);
    const D3DXVECTOR4 eye(51500.0f, 9900.0f, 5000.0f, 1.0f);
    const D3DXVECTOR4 target(25800.0f, -3200.0f, 57900.0f, 1.0f);
    SetEyeTarget(&eye, &target);
}
