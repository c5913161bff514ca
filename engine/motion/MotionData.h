// A loaded motion: a reference-counted resource that poses the nodes of a
// model object or moves a camera. The curve form (CMotionDataFCV) and the
// per-frame form (CMotionDataTOD2) fix the sampling; the base keeps the shared
// file image, the frame rate, the scale factor and the channel index.
#pragma once

#include "engine/File.h"
#include "engine/motion/MotionChannelIndex.h"
#include "engine/objects/3DResource.h"

class CCamera;
class CChildModelObject;
class CModelNode;

// Both forms are sampled at this rate until someone sets another.
const float kMotionFramesPerSecond = 60.0f;

// The frame rate that motions made or loaded from now on start with
// (kMotionFramesPerSecond until someone sets another).
float GetDefaultMotionFrameRate();
void SetDefaultMotionFrameRate(float framesPerSecond);

// A skeleton frame's rest pose as the model stores it (w 1 for the scale and
// the translation): what a blend starts from for a component a node lacks.
struct SModelRestPose
{
    D3DXVECTOR4 scale;
    D3DXQUATERNION rotation;
    D3DXVECTOR4 translation;
};

// The rest pose of one frame of the object's model; the identity pose when
// the model has no such frame.
void GetModelRestPose(const CChildModelObject* object, UINT frame, SModelRestPose* out);

// Each takes the component from the rest pose when the node lacks it (flag
// set, 0x10 and 0x1000 cleared); TRUE when it did.
BOOL FillRotationFromRest(CModelNode* node, const SModelRestPose& rest);
BOOL FillTranslationFromRest(CModelNode* node, const SModelRestPose& rest);
BOOL FillScaleFromRest(CModelNode* node, const SModelRestPose& rest);

// The camera's roll about its viewing axis, measured from the world's up.
float GetMotionCameraRoll(const CCamera* camera);
// Looks from eye at target with the world's up (0, 1, 0), then rolls.
void SetMotionCamera(CCamera* camera, const D3DXVECTOR4& eye, const D3DXVECTOR4& target, float roll);
// current x (1 - weight) + sampled x weight; the sampled value itself at weight 1.
inline float MixMotionValue(float current, float sampled, float weight)
{
    return weight == 1.0f ? sampled : current * (1.0f - weight) + sampled * weight;
}
// 2 tan(fov / 2), the camera's view scale for a field of view.
float ViewScaleOfFieldOfView(float fov);

class CMotionData : public C3DResource
{
public:
    static UINT s_typeId;

    CMotionData();
    // Releases the channel index (the image goes back to its loaded form).
    ~CMotionData() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DResource::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Shares the image and indexes it; FALSE when the image is not of this
    // form or fails the checks: such a motion must not be used (its maker
    // destroys it). Frame rate 60 and scale factor 0 afterwards.
    BOOL Load(const CRefBuffer& image);

    // The four magic bytes.
    virtual void GetFormatTag(DWORD* out) const = 0;
    virtual void ApplyCamera(CCamera* camera, float seconds) = 0;
    // Writes the sampled channels into the object's nodes.
    virtual void ApplyPose(CChildModelObject* object, float seconds) = 0;
    virtual void BlendCamera(CCamera* camera, float seconds, float weight) = 0;
    // Moves the object's nodes toward the sampled values by weight; a
    // component a node lacks is first taken from the model's rest pose.
    virtual void BlendPose(CChildModelObject* object, float seconds, float weight) = 0;

    UINT GetFrameCount() const { return m_index.countB; }
    // Targets (skeleton frames) a pose motion animates.
    UINT GetNodeCount() const { return m_index.countA; }
    UINT GetKind() const { return m_index.kind; }
    BOOL IsCameraMotion() const;
    // Frame count / frame rate, in seconds.
    float GetLength() const;
    float GetFrameRate() const { return m_frameRate; }
    void SetFrameRate(float rate) { m_frameRate = rate; }
    // 0: scale curves as stored; otherwise curve-motion scale values are
    // multiplied by it.
    float GetScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor) { m_scaleFactor = factor; }
    const SMotionChannelIndex& GetChannelIndex() const { return m_index; }
    const CRefBuffer& GetImage() const { return m_image; }

protected:
    // Whether Load may index this image (its tag and load state).
    virtual BOOL AcceptsImage(const BYTE* data, UINT size) const = 0;

    CRefBuffer m_image;
    float m_frameRate;
    float m_scaleFactor;
    SMotionChannelIndex m_index;

private:
    CMotionData(const CMotionData&);
    CMotionData& operator=(const CMotionData&);
};
