#include "engine/motion/MotionDataFCV.h"

#include <string.h>

#include "engine/ByteOrder.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ModelObject.h"

UINT CMotionDataFCV::s_typeId = NextTypeId();

namespace
{
const UINT kCurveKeyDistanceAt = 0x00;
const UINT kCurveKeyFrameAt = 0x02;
const UINT kCurveKeyValueAt = 0x04;
const UINT kCurveKeyInTangentAt = 0x08;
const UINT kCurveKeyOutTangentAt = 0x0C;
const UINT kCurveKeyUnitBytes = 4;
const UINT kCurvePieceBytes = 16;
const UINT kCurvePieceLastFrameAt = 0x02;
const UINT kCurvePieceC0At = 0x04;
const UINT kCurveChannelAngleX = 3;
const UINT kCurveChangedFlags = CModelNode::kLocalBuilt | CModelNode::kWorldCurrent;

float CurveFloat(const BYTE* p)
{
    const DWORD bits = ReadLe32(p);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

float PieceValue(const BYTE* piece, float f)
{
    const BYTE* c = piece + kCurvePieceC0At;
    return CurveFloat(c) + CurveFloat(c + 4) * f + CurveFloat(c + 8) * f * f;
}

float EvaluatePieces(const SMotionCurve* curve, float f)
{
    const UINT count = curve->keyCount;
    if (count < 2)
        return PieceValue(curve->keys, f);
    // The first piece whose last frame is at or beyond f.
    UINT lo = 0, hi = count;
    while (lo < hi)
    {
        const UINT mid = lo + (hi - lo) / 2;
        if (static_cast<float>(ReadLe16(curve->keys + mid * kCurvePieceBytes + kCurvePieceLastFrameAt)) >= f)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo == count)
    {
        // Past the last piece: its value at its own last frame holds.
        const BYTE* last = curve->keys + (count - 1) * kCurvePieceBytes;
        return PieceValue(last, static_cast<float>(ReadLe16(last + kCurvePieceLastFrameAt)));
    }
    return PieceValue(curve->keys + lo * kCurvePieceBytes, f);
}

float EvaluateKeys(const SMotionCurve* curve, float f)
{
    const BYTE* key = curve->keys;
    if (f <= static_cast<float>(ReadLe16(key + kCurveKeyFrameAt)))
        return CurveFloat(key + kCurveKeyValueAt);
    for (UINT i = 1; i < curve->keyCount; ++i)
    {
        const BYTE* previous = key;
        key += static_cast<UINT>(ReadLe16(key + kCurveKeyDistanceAt)) * kCurveKeyUnitBytes;
        const float frame = static_cast<float>(ReadLe16(key + kCurveKeyFrameAt));
        if (frame < f)
            continue;
        const float value = CurveFloat(key + kCurveKeyValueAt);
        if (curve->interpolation == kInterpolationStep)
            return value;
        const float previousFrame = static_cast<float>(ReadLe16(previous + kCurveKeyFrameAt));
        const float previousValue = CurveFloat(previous + kCurveKeyValueAt);
        const float u = (f - previousFrame) / (frame - previousFrame);
        if (curve->interpolation == kInterpolationLinear)
            return (1.0f - u) * previousValue + u * value;
        const float u2 = u * u, u3 = u2 * u;
        const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
        const float h01 = 3.0f * u2 - 2.0f * u3;
        const float h10 = u3 - 2.0f * u2 + u;
        const float h11 = u3 - u2;
        return h00 * previousValue + h01 * value + h10 * CurveFloat(previous + kCurveKeyOutTangentAt) +
               h11 * CurveFloat(key + kCurveKeyInTangentAt);
    }
    // The last key lies before f: its value holds.
    return CurveFloat(key + kCurveKeyValueAt);
}

// A group is sampled only when every member of it is filed.
bool HasRotationGroup(const SMotionCurve* const* row, bool* angles)
{
    if (!row[kPoseSlotRotationX] || !row[kPoseSlotRotationY] || !row[kPoseSlotRotationZ])
        return false;
    *angles = row[kPoseSlotRotationX]->channel == kCurveChannelAngleX;
    const bool yAngle = row[kPoseSlotRotationY]->channel == kCurveChannelAngleX + 1;
    const bool zAngle = row[kPoseSlotRotationZ]->channel == kCurveChannelAngleX + 2;
    if (*angles)
        return yAngle && zAngle;
    return !yAngle && !zAngle && row[kPoseSlotQuaternionW] != NULL;
}

bool HasGroup(const SMotionCurve* const* row, UINT first)
{
    return row[first] && row[first + 1] && row[first + 2];
}

void SampleVector(const SMotionCurve* const* row, UINT first, float f, float w, D3DXVECTOR4* out)
{
    *out = D3DXVECTOR4(EvaluateCurve(row[first], f), EvaluateCurve(row[first + 1], f),
                       EvaluateCurve(row[first + 2], f), w);
}

// Camera slots sampled, each missing one keeping the current value.
void SampleCameraPoint(const SMotionCurve* const* table, UINT first, float f, const D3DXVECTOR4& current,
                       D3DXVECTOR4* out)
{
    *out = current;
    float* values = &out->x;
    for (UINT i = 0; i < 3; ++i)
        if (table[first + i])
            values[i] = EvaluateCurve(table[first + i], f);
}
}  // namespace

float EvaluateCurve(const SMotionCurve* curve, float frame)
{
    if (curve == NULL || curve->keyCount == 0)
        return 0.0f;
    if (curve->interpolation == kInterpolationQuadratic)
        return EvaluatePieces(curve, frame);
    return EvaluateKeys(curve, frame);
}

BOOL CMotionDataFCV::AcceptsImage(const BYTE* data, UINT size) const
{
    return size >= 4 && ReadLe32(data) == kMotionTagFCVD;
}

float CMotionDataFCV::GetSampleFrame(float seconds) const
{
    float f = m_frameRate * seconds;
    const float last = static_cast<float>(GetFrameCount()) - 1.0f;
    if (seconds >= 0.0f && f > last)
        f = last;
    return f;
}

void CMotionDataFCV::ApplyPose(CChildModelObject* object, float seconds)
{
    if (m_index.kind != kMotionKindCurvePose || m_index.table == NULL)
        return;
    const float f = GetSampleFrame(seconds);
    CModelNodeSet& nodes = object->GetNodeSet();
    const UINT count = m_index.countA < nodes.m_count ? m_index.countA : nodes.m_count;
    for (UINT i = 0; i < count; ++i)
    {
        const SMotionCurve* const* row = m_index.table + i * kPoseSlotCount;
        CModelNode& node = nodes.m_pNodes[i];
        bool angles = false;
        if (HasRotationGroup(row, &angles))
        {
            node.m_flags &= ~kCurveChangedFlags;
            if (angles)
            {
                SampleVector(row, kPoseSlotRotationX, f, 0.0f, &node.Angles());
                node.m_flags = (node.m_flags & ~CModelNode::kQuaternion) | CModelNode::kAngles;
            }
            else
            {
                node.Rotation() = D3DXQUATERNION(EvaluateCurve(row[kPoseSlotRotationX], f),
                                                 EvaluateCurve(row[kPoseSlotRotationY], f),
                                                 EvaluateCurve(row[kPoseSlotRotationZ], f),
                                                 EvaluateCurve(row[kPoseSlotQuaternionW], f));
                node.m_flags = (node.m_flags & ~CModelNode::kAngles) | CModelNode::kQuaternion;
            }
        }
        if (HasGroup(row, kPoseSlotTranslationX))
        {
            node.m_flags &= ~kCurveChangedFlags;
            SampleVector(row, kPoseSlotTranslationX, f, 1.0f, &node.Translation());
            node.m_flags |= CModelNode::kTranslation;
        }
        if (HasGroup(row, kPoseSlotScaleX))
        {
            node.m_flags &= ~kCurveChangedFlags;
            SampleScale(row, f, &node.Scale());
            node.m_flags |= CModelNode::kScale;
        }
    }
}

void CMotionDataFCV::SampleScale(const SMotionCurve* const* row, float f, D3DXVECTOR4* out) const
{
    SampleVector(row, kPoseSlotScaleX, f, 1.0f, out);
    if (m_scaleFactor != 0.0f)
    {
        out->x *= m_scaleFactor;
        out->y *= m_scaleFactor;
        out->z *= m_scaleFactor;
    }
}

void CMotionDataFCV::BlendPose(CChildModelObject* object, float seconds, float weight)
{
    if (m_index.kind != kMotionKindCurvePose || m_index.table == NULL)
        return;
    const float f = GetSampleFrame(seconds);
    CModelNodeSet& nodes = object->GetNodeSet();
    const UINT count = m_index.countA < nodes.m_count ? m_index.countA : nodes.m_count;
    for (UINT i = 0; i < count; ++i)
    {
        const SMotionCurve* const* row = m_index.table + i * kPoseSlotCount;
        CModelNode& node = nodes.m_pNodes[i];
        SModelRestPose rest;
        GetModelRestPose(object, i, &rest);
        bool angles = false;
        if (HasRotationGroup(row, &angles))
        {
            FillRotationFromRest(&node, rest);
            if (angles)
                node.BlendRotationAngles(EvaluateCurve(row[kPoseSlotRotationX], f),
                                         EvaluateCurve(row[kPoseSlotRotationY], f),
                                         EvaluateCurve(row[kPoseSlotRotationZ], f), weight);
            else
            {
                const D3DXQUATERNION q(EvaluateCurve(row[kPoseSlotRotationX], f),
                                       EvaluateCurve(row[kPoseSlotRotationY], f),
                                       EvaluateCurve(row[kPoseSlotRotationZ], f),
                                       EvaluateCurve(row[kPoseSlotQuaternionW], f));
                node.BlendRotation(&q, weight);
            }
        }
        if (HasGroup(row, kPoseSlotTranslationX))
        {
            FillTranslationFromRest(&node, rest);
            D3DXVECTOR4 t;
            SampleVector(row, kPoseSlotTranslationX, f, 1.0f, &t);
            node.BlendTranslation(&t, weight);
        }
        if (HasGroup(row, kPoseSlotScaleX))
        {
            FillScaleFromRest(&node, rest);
            D3DXVECTOR4 s;
            SampleScale(row, f, &s);
            node.BlendScale(&s, weight);
        }
    }
}

void CMotionDataFCV::ApplyCamera(CCamera* camera, float seconds)
{
    BlendCameraBy(camera, seconds, 1.0f);
}

void CMotionDataFCV::BlendCamera(CCamera* camera, float seconds, float weight)
{
    BlendCameraBy(camera, seconds, weight);
}

void CMotionDataFCV::BlendCameraBy(CCamera* camera, float seconds, float weight) const
{
    if (m_index.kind != kMotionKindCurveCamera || m_index.table == NULL)
        return;
    const float f = GetSampleFrame(seconds);
    const SMotionCurve* const* table = m_index.table;
    const D3DXVECTOR4 currentEye = camera->GetEye(), currentTarget = camera->GetTarget();
    D3DXVECTOR4 eye, target;
    SampleCameraPoint(table, kCameraSlotEyeX, f, currentEye, &eye);
    SampleCameraPoint(table, kCameraSlotTargetX, f, currentTarget, &target);
    const float currentRoll = GetMotionCameraRoll(camera);
    const float roll = table[kCameraSlotRoll] ? EvaluateCurve(table[kCameraSlotRoll], f) : currentRoll;
    if (weight != 1.0f)
    {
        const float keep = 1.0f - weight;
        eye = currentEye * keep + eye * weight;
        target = currentTarget * keep + target * weight;
    }
    SetMotionCamera(camera, eye, target, MixMotionValue(currentRoll, roll, weight));
    if (table[kCameraSlotFieldOfView])
        camera->m_viewScale = MixMotionValue(
            camera->m_viewScale, ViewScaleOfFieldOfView(EvaluateCurve(table[kCameraSlotFieldOfView], f)), weight);
}
