#include "engine/motion/MotionDataTOD2.h"

#include <string.h>

#include "engine/ByteOrder.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ModelObject.h"

UINT CMotionDataTOD2::s_typeId = NextTypeId();

namespace
{
const UINT kTod2RelocatedByteAt = 0x10;
const UINT kTod2RecordTargetAt = 0x0C;
const UINT kTod2RecordSizeAt = 0x0E;
const UINT kTod2RecordTypeAt = 0x0F;
const UINT kTod2RecordUnitBytes = 16;
const UINT kTod2CameraEyeAt = 0x00;
const UINT kTod2CameraTargetAt = 0x10;
const UINT kTod2CameraRollAt = 0x1C;
const UINT kTod2CameraFieldOfViewAt = 0x20;
const UINT kTod2ChangedFlags = CModelNode::kLocalBuilt | CModelNode::kWorldCurrent;

float RecordFloat(const BYTE* p)
{
    const DWORD bits = ReadLe32(p);
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

D3DXVECTOR4 RecordVector(const BYTE* p, float w)
{
    return D3DXVECTOR4(RecordFloat(p), RecordFloat(p + 4), RecordFloat(p + 8), w);
}

D3DXQUATERNION RecordQuaternion(const BYTE* p)
{
    return D3DXQUATERNION(RecordFloat(p), RecordFloat(p + 4), RecordFloat(p + 8), RecordFloat(p + 12));
}

// Where each component of a record type lies; -1 when the type has none.
struct SRecordLayout
{
    int translation;
    int angles;
    int quaternion;
    int scale;
};

bool GetRecordLayout(BYTE type, SRecordLayout* out)
{
    switch (type)
    {
    case kRecordTranslationAnglesScale: *out = {0x00, 0x10, -1, 0x20}; return true;
    case kRecordAnglesScale: *out = {-1, 0x00, -1, 0x10}; return true;
    case kRecordAngles: *out = {-1, 0x00, -1, -1}; return true;
    case kRecordScale: *out = {-1, -1, -1, 0x00}; return true;
    case kRecordTranslationScaleQuaternion: *out = {0x00, -1, 0x20, 0x10}; return true;
    case kRecordScaleQuaternion: *out = {-1, -1, 0x10, 0x00}; return true;
    case kRecordQuaternion: *out = {-1, -1, 0x10, -1}; return true;
    default: return false;
    }
}

bool IsCameraRecord(BYTE type)
{
    return type == kRecordCamera6 || type == kRecordCamera7 || type == kRecordCamera8;
}
}  // namespace

void ApplyTod2Record(CModelNode* node, const BYTE* record)
{
    SRecordLayout layout;
    if (!GetRecordLayout(record[kTod2RecordTypeAt], &layout))
        return;
    node->m_flags &= ~kTod2ChangedFlags;
    if (layout.translation >= 0)
    {
        node->Translation() = RecordVector(record + layout.translation, 1.0f);
        node->m_flags |= CModelNode::kTranslation;
    }
    if (layout.angles >= 0)
    {
        node->Angles() = RecordVector(record + layout.angles, 0.0f);
        node->m_flags = (node->m_flags & ~CModelNode::kQuaternion) | CModelNode::kAngles;
    }
    if (layout.quaternion >= 0)
    {
        node->Rotation() = RecordQuaternion(record + layout.quaternion);
        node->m_flags = (node->m_flags & ~CModelNode::kAngles) | CModelNode::kQuaternion;
    }
    if (layout.scale >= 0)
    {
        node->Scale() = RecordVector(record + layout.scale, 1.0f);
        node->m_flags |= CModelNode::kScale;
    }
}

void BlendTod2Record(CModelNode* node, const SModelRestPose& rest, const BYTE* record, float weight)
{
    SRecordLayout layout;
    if (!GetRecordLayout(record[kTod2RecordTypeAt], &layout))
        return;
    // Every blend changes the pose: the local and world matrices are stale.
    node->m_flags &= ~kTod2ChangedFlags;
    if (layout.translation >= 0)
    {
        FillTranslationFromRest(node, rest);
        const D3DXVECTOR4 t = RecordVector(record + layout.translation, 1.0f);
        node->BlendTranslation(&t, weight);
    }
    if (layout.angles >= 0)
    {
        FillRotationFromRest(node, rest);
        const D3DXVECTOR4 a = RecordVector(record + layout.angles, 0.0f);
        node->BlendRotationAngles(a.x, a.y, a.z, weight);
    }
    if (layout.quaternion >= 0)
    {
        FillRotationFromRest(node, rest);
        const D3DXQUATERNION q = RecordQuaternion(record + layout.quaternion);
        node->BlendRotation(&q, weight);
    }
    if (layout.scale >= 0)
    {
        FillScaleFromRest(node, rest);
        const D3DXVECTOR4 s = RecordVector(record + layout.scale, 1.0f);
        node->BlendScale(&s, weight);
    }
}

BOOL CMotionDataTOD2::AcceptsImage(const BYTE* data, UINT size) const
{
    return size > kTod2RelocatedByteAt && ReadLe32(data) == kMotionTagTOD2 && data[kTod2RelocatedByteAt] == 0;
}

int CMotionDataTOD2::GetBlockIndex(float seconds) const
{
    if (m_index.blockCount == 0)
        return -1;
    const float frame = m_frameRate * seconds;
    // Compared as a float first: a huge time must not overflow the conversion.
    if (!(frame < static_cast<float>(m_index.blockCount)))
        return frame > 0.0f ? static_cast<int>(m_index.blockCount) - 1 : 0;
    const int n = static_cast<int>(frame);
    return n < 0 ? 0 : n;
}

void CMotionDataTOD2::ApplyPose(CChildModelObject* object, float seconds)
{
    const int n = GetBlockIndex(seconds);
    if (n < 0 || m_index.kind != kMotionKindFramePose)
        return;
    CModelNodeSet& nodes = object->GetNodeSet();
    const SMotionBlock& block = m_index.blocks[n];
    const BYTE* record = block.records;
    for (UINT r = 0; r < block.recordCount; ++r)
    {
        const UINT target = ReadLe16(record + kTod2RecordTargetAt);
        if (target < nodes.m_count)
            ApplyTod2Record(&nodes.m_pNodes[target], record);
        record += static_cast<UINT>(record[kTod2RecordSizeAt]) * kTod2RecordUnitBytes;
    }
}

void CMotionDataTOD2::BlendPose(CChildModelObject* object, float seconds, float weight)
{
    const int n = GetBlockIndex(seconds);
    if (n < 0 || m_index.kind != kMotionKindFramePose)
        return;
    CModelNodeSet& nodes = object->GetNodeSet();
    const SMotionBlock& block = m_index.blocks[n];
    const BYTE* record = block.records;
    for (UINT r = 0; r < block.recordCount; ++r)
    {
        const UINT target = ReadLe16(record + kTod2RecordTargetAt);
        if (target < nodes.m_count)
        {
            SModelRestPose rest;
            GetModelRestPose(object, target, &rest);
            BlendTod2Record(&nodes.m_pNodes[target], rest, record, weight);
        }
        record += static_cast<UINT>(record[kTod2RecordSizeAt]) * kTod2RecordUnitBytes;
    }
}

void CMotionDataTOD2::ApplyCamera(CCamera* camera, float seconds)
{
    BlendCameraBy(camera, seconds, 1.0f);
}

void CMotionDataTOD2::BlendCamera(CCamera* camera, float seconds, float weight)
{
    BlendCameraBy(camera, seconds, weight);
}

void CMotionDataTOD2::BlendCameraBy(CCamera* camera, float seconds, float weight) const
{
    const int n = GetBlockIndex(seconds);
    if (n < 0 || !IsCameraMotion())
        return;
    const SMotionBlock& block = m_index.blocks[n];
    // The first record of the block carries the camera; a block that starts
    // otherwise leaves the camera as it is.
    if (block.recordCount == 0 || !IsCameraRecord(block.records[kTod2RecordTypeAt]))
        return;
    const BYTE* record = block.records;
    D3DXVECTOR4 eye = RecordVector(record + kTod2CameraEyeAt, camera->GetEye().w);
    D3DXVECTOR4 target = RecordVector(record + kTod2CameraTargetAt, camera->GetTarget().w);
    const float currentRoll = GetMotionCameraRoll(camera);
    if (weight != 1.0f)
    {
        const float keep = 1.0f - weight;
        eye = camera->GetEye() * keep + eye * weight;
        target = camera->GetTarget() * keep + target * weight;
    }
    camera->m_viewScale = MixMotionValue(
        camera->m_viewScale, ViewScaleOfFieldOfView(RecordFloat(record + kTod2CameraFieldOfViewAt)), weight);
    SetMotionCamera(camera, eye, target, MixMotionValue(currentRoll, RecordFloat(record + kTod2CameraRollAt), weight));
}
