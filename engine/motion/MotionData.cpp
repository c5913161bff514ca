#include "engine/motion/MotionData.h"

#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/objects/ModelObject.h"

UINT CMotionData::s_typeId = NextTypeId();

namespace
{
const UINT kChangedFlags = CModelNode::kLocalBuilt | CModelNode::kWorldCurrent;
}  // namespace

void GetModelRestPose(const CChildModelObject* object, UINT frame, SModelRestPose* out)
{
    out->scale = D3DXVECTOR4(1.0f, 1.0f, 1.0f, 1.0f);
    out->rotation = D3DXQUATERNION(0.0f, 0.0f, 0.0f, 1.0f);
    out->translation = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    const CDXModelDataBase* model = object->GetModelData();
    if (model == NULL || frame >= model->GetFrameCount())
        return;
    const SModelFrameRecord& record = model->GetFrame(frame);
    out->scale = D3DXVECTOR4(record.scale[0], record.scale[1], record.scale[2], 1.0f);
    out->rotation = D3DXQUATERNION(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]);
    out->translation = D3DXVECTOR4(record.translation[0], record.translation[1], record.translation[2], 1.0f);
}

BOOL FillRotationFromRest(CModelNode* node, const SModelRestPose& rest)
{
    if (node->m_flags & (CModelNode::kQuaternion | CModelNode::kAngles))
        return FALSE;
    node->m_flags &= ~kChangedFlags;
    node->Rotation() = rest.rotation;
    node->m_flags |= CModelNode::kQuaternion;
    return TRUE;
}

BOOL FillTranslationFromRest(CModelNode* node, const SModelRestPose& rest)
{
    if (node->m_flags & CModelNode::kTranslation)
        return FALSE;
    node->m_flags &= ~kChangedFlags;
    node->Translation() = rest.translation;
    node->m_flags |= CModelNode::kTranslation;
    return TRUE;
}

BOOL FillScaleFromRest(CModelNode* node, const SModelRestPose& rest)
{
    if (node->m_flags & CModelNode::kScale)
        return FALSE;
    node->m_flags &= ~kChangedFlags;
    node->Scale() = rest.scale;
    node->m_flags |= CModelNode::kScale;
    return TRUE;
}

float GetMotionCameraRoll(const CCamera* camera)
{
    const D3DXVECTOR4 worldUp(0.0f, 1.0f, 0.0f, 0.0f);
    return -camera->GetRollAngle(&worldUp);
}

void SetMotionCamera(CCamera* camera, const D3DXVECTOR4& eye, const D3DXVECTOR4& target, float roll)
{
    const D3DXVECTOR4 worldUp(0.0f, 1.0f, 0.0f, 0.0f);
    camera->SetLookAt(&eye, &target, &worldUp);
    if (roll != 0.0f)
        camera->Roll(roll);
}

float ViewScaleOfFieldOfView(float fov)
{
    float s, c;
    SinCosHalfAngle(&s, &c, fov);
    return 2.0f * s / c;
}

CMotionData::CMotionData() : m_frameRate(kMotionFramesPerSecond), m_scaleFactor(0.0f) {}

CMotionData::~CMotionData()
{
    ReleaseMotionChannels(&m_index);
}

BOOL CMotionData::Load(const CRefBuffer& image)
{
    ReleaseMotionChannels(&m_index);
    m_image = image;
    m_frameRate = kMotionFramesPerSecond;
    m_scaleFactor = 0.0f;
    BYTE* data = m_image.GetData();
    const UINT size = m_image.GetSize();
    if (data == NULL || !AcceptsImage(data, size))
        return FALSE;
    return PrepareMotionChannels(&m_index, data, size) == 1;
}

BOOL CMotionData::IsCameraMotion() const
{
    return m_index.kind == kMotionKindFrameCamera6 || m_index.kind == kMotionKindFrameCamera78 ||
           m_index.kind == kMotionKindCurveCamera;
}

float CMotionData::GetLength() const
{
    return m_frameRate != 0.0f ? static_cast<float>(GetFrameCount()) / m_frameRate : 0.0f;
}
