// The per-frame motion ("TOD2"): one block of records per frame giving the
// translation, rotation and scale of each skeleton frame outright (or the
// camera's eye, target, roll and field of view). Sampling takes the block the
// time falls in, without interpolation.
#pragma once

#include "engine/motion/MotionData.h"

class CModelNode;

// One record (checked by the channel index) written into a node, or blended
// toward by weight; records of a type without handler change nothing.
void ApplyTod2Record(CModelNode* node, const BYTE* record);
void BlendTod2Record(CModelNode* node, const SModelRestPose& rest, const BYTE* record, float weight);

class CMotionDataTOD2 : public CMotionData
{
public:
    static UINT s_typeId;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CMotionData::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void GetFormatTag(DWORD* out) const override { *out = kMotionTagTOD2; }
    void ApplyCamera(CCamera* camera, float seconds) override;
    void ApplyPose(CChildModelObject* object, float seconds) override;
    void BlendCamera(CCamera* camera, float seconds, float weight) override;
    void BlendPose(CChildModelObject* object, float seconds, float weight) override;

    // The block sampled at a time: truncated frame, clamped to the blocks;
    // -1 when the motion has none.
    int GetBlockIndex(float seconds) const;

protected:
    // A file arriving with its relocated byte set is refused.
    BOOL AcceptsImage(const BYTE* data, UINT size) const override;

private:
    void BlendCameraBy(CCamera* camera, float seconds, float weight) const;
};
