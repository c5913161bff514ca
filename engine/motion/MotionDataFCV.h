// The curve motion ("FCVD"): one curve per animated value, keys at whole
// frames with step, linear, Hermite or quadratic-piece interpolation,
// evaluated at any fractional frame.
#pragma once

#include "engine/motion/MotionData.h"

// The curve's value at a frame. Before the first key: the first key's
// value; after the last one: the last value held.
float EvaluateCurve(const SMotionCurve* curve, float frame);

class CMotionDataFCV : public CMotionData
{
public:
    static UINT s_typeId;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CMotionData::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void GetFormatTag(DWORD* out) const override { *out = kMotionTagFCVD; }
    void ApplyCamera(CCamera* camera, float seconds) override;
    void ApplyPose(CChildModelObject* object, float seconds) override;
    void BlendCamera(CCamera* camera, float seconds, float weight) override;
    void BlendPose(CChildModelObject* object, float seconds, float weight) override;

protected:
    BOOL AcceptsImage(const BYTE* data, UINT size) const override;

private:
    // Frame rate x seconds; a time not below 0 stops at the last frame.
    float GetSampleFrame(float seconds) const;
    void SampleScale(const SMotionCurve* const* row, float frame, D3DXVECTOR4* out) const;
    void BlendCameraBy(CCamera* camera, float seconds, float weight) const;
};
