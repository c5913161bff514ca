#include "engine/motion/MotionData.h"

#include <string.h>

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

namespace
{
// Takes one component row from the rest pose when none of the present flags is set.
BOOL FillFromRest(CModelNode* node, DWORD present, DWORD flag, float* row, const float* rest)
{
    if (node->m_flags & present)
        return FALSE;
    node->m_flags &= ~kChangedFlags;
    memcpy(row, rest, 4 * sizeof(float));
    node->m_flags |= flag;
    return TRUE;
}
}  // namespace

BOOL FillRotationFromRest(CModelNode* node, const SModelRestPose& rest)
{
    return FillFromRest(node, CModelNode::kQuaternion | CModelNode::kAngles, CModelNode::kQuaternion,
                        &node->Rotation().x, &rest.rotation.x);
}

BOOL FillTranslationFromRest(CModelNode* node, const SModelRestPose& rest)
{
    return FillFromRest(node, CModelNode::kTranslation, CModelNode::kTranslation, &node->Translation().x,
                        &rest.translation.x);
}

BOOL FillScaleFromRest(CModelNode* node, const SModelRestPose& rest)
{
    return FillFromRest(node, CModelNode::kScale, CModelNode::kScale, &node->Scale().x, &rest.scale.x);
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

CMotionData::CMotionData() : m_frameRate(GetDefaultMotionFrameRate()), m_scaleFactor(0.0f) {}

namespace
{
float g_defaultMotionFrameRate = kMotionFramesPerSecond;
}  // namespace

float GetDefaultMotionFrameRate()
{
    return g_defaultMotionFrameRate;
}

void SetDefaultMotionFrameRate(float framesPerSecond)
{
    g_defaultMotionFrameRate = framesPerSecond;
}

CMotionData::~CMotionData()
{
    ReleaseMotionChannels(&m_index);
}

BOOL CMotionData::Load(const CRefBuffer& image)
{
    ReleaseMotionChannels(&m_index);
    m_image = image;
    m_frameRate = GetDefaultMotionFrameRate();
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
