#include "engine/objects/ModelObject.h"

#include <new>

#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/shader/MatrixBuilders.h"

UINT CChildModelObject::s_typeId = NextTypeId();
UINT CModelObject::s_typeId = NextTypeId();

namespace
{
void Lerp4(float* v, const float* target, float t, int count)
{
    for (int i = 0; i < count; ++i)
        v[i] += (target[i] - v[i]) * t;
}

void BuildWorld(CModelNode* node, const D3DXMATRIX* root)
{
    node->BuildLocalMatrix();
    if (node->m_pParent)
        D3DXMatrixMultiply(&node->m_world, &node->m_local, &node->m_pParent->m_world);
    else if (root)
        D3DXMatrixMultiply(&node->m_world, &node->m_local, root);
    else
        node->m_world = node->m_local;
    node->m_flags |= CModelNode::kWorldCurrent;
}
}  // namespace

//---------------------------------------------------------------------------
// Nodes
//---------------------------------------------------------------------------

CModelNode::CModelNode() : m_pParent(NULL), m_flags(kFresh), m_user(0)
{
    D3DXMatrixIdentity(&m_world);
    D3DXMatrixIdentity(&m_local);
}

void CModelNode::BuildLocalMatrix()
{
    if (m_flags & kLocalBuilt)
        return;
    D3DXMATRIX r;
    if (m_flags & kQuaternion)
        MatrixFromQuaternion(&r, &Rotation());
    else if (m_flags & kAngles)
        MatrixRotationXYZ(&r, Angles().x, Angles().y, Angles().z);
    else
        D3DXMatrixIdentity(&r);
    if (m_flags & kScale)
    {
        const D3DXVECTOR4 scale = Scale();
        MatrixScaleRows(&r, &r, &scale);
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m_local.m[row][col] = r.m[row][col];
    m_flags = kLocalBuilt;
}

void CModelNode::BlendRotationAngles(float x, float y, float z, float t)
{
    if (m_flags & kQuaternion)
    {
        D3DXQUATERNION q;
        QuaternionFromAngles(&q, x, y, z);
        D3DXQuaternionSlerp(&Rotation(), &Rotation(), &q, t);
    }
    else
    {
        const float target[3] = {x, y, z};
        Lerp4((float*)&Angles(), target, t, 3);
        Angles().w = 0.0f;
    }
    m_flags |= kBlended;
}

void CModelNode::BlendRotation(const D3DXQUATERNION* q, float t)
{
    if (m_flags & kAngles)
    {
        const D3DXVECTOR4 angles = Angles();
        QuaternionFromAngles(&Rotation(), angles.x, angles.y, angles.z);
        m_flags = (m_flags & ~kAngles) | kQuaternion;
    }
    D3DXQuaternionSlerp(&Rotation(), &Rotation(), q, t);
    m_flags |= kBlended;
}

void CModelNode::BlendScale(const D3DXVECTOR4* scale, float t)
{
    Lerp4((float*)&Scale(), (const float*)scale, t, 4);
}

void CModelNode::BlendTranslation(const D3DXVECTOR4* translation, float t)
{
    Lerp4((float*)&Translation(), (const float*)translation, t, 3);
    Translation().w = translation->w;
    m_flags |= kBlended;
}

//---------------------------------------------------------------------------
// Node set
//---------------------------------------------------------------------------

CModelNodeSet::CModelNodeSet() : m_pending(0), m_count(0), m_pNodes(NULL) {}

CModelNodeSet::~CModelNodeSet()
{
    Free();
}

BOOL CModelNodeSet::Allocate(UINT count)
{
    if (count == m_count)
        return TRUE;
    Free();
    if (count == 0)
        return TRUE;
    if (count > ((size_t)-1) / sizeof(CModelNode))
        return FALSE;
    void* block = AlignedAlloc16(count * sizeof(CModelNode));
    if (!block)
        return FALSE;
    m_pNodes = static_cast<CModelNode*>(block);
    for (UINT i = 0; i < count; ++i)
        new (&m_pNodes[i]) CModelNode();
    m_count = count;
    return TRUE;
}

void CModelNodeSet::Free()
{
    if (m_pNodes)
        AlignedFree(m_pNodes);  // nodes hold no resources
    m_pNodes = NULL;
    m_count = 0;
}

BOOL CModelNodeSet::InitNodes(const CDXModelDataBase* data)
{
    if (!Allocate(data->GetFrameCount()))
        return FALSE;
    for (UINT i = 0; i < m_count; ++i)
    {
        const SModelFrameRecord& record = data->GetFrame(i);
        CModelNode& node = m_pNodes[i];
        node.Scale() = D3DXVECTOR4(record.scale[0], record.scale[1], record.scale[2], 1.0f);
        node.Rotation() = D3DXQUATERNION(record.rotation[0], record.rotation[1], record.rotation[2],
                                         record.rotation[3]);
        node.Translation() = D3DXVECTOR4(record.translation[0], record.translation[1], record.translation[2], 1.0f);
        node.m_flags = (node.m_flags & ~(CModelNode::kAngles | CModelNode::kLocalBuilt | CModelNode::kWorldCurrent)) |
                       CModelNode::kScale | CModelNode::kQuaternion | CModelNode::kTranslation;
        if (record.parent < kNoParentFrame)
            LinkNode(i, record.parent);
    }
    return TRUE;
}

void CModelNodeSet::LinkNode(UINT index, UINT parentIndex)
{
    if (index < m_count && parentIndex < m_count)
        m_pNodes[index].m_pParent = &m_pNodes[parentIndex];
}

void CModelNodeSet::UpdateAll(const D3DXMATRIX* root)
{
    for (UINT i = 0; i < m_count; ++i)
        BuildWorld(&m_pNodes[i], root);
    m_pending = 0;
}

void CModelNodeSet::UpdateAllLocal()
{
    UpdateAll(NULL);
}

void CModelNodeSet::Propagate(const D3DXMATRIX* root)
{
    if (!m_pending)
    {
        UpdateAll(root);
        return;
    }
    for (UINT i = 0; i < m_count; ++i)
        m_pNodes[i].m_flags &= ~CModelNode::kWorldCurrent;
}

void CModelNodeSet::SetNodeWorldMatrix(UINT index, const D3DXMATRIX* world)
{
    if (index >= m_count)
        return;
    for (UINT i = index + 1; i < m_count; ++i)
    {
        CModelNode& node = m_pNodes[i];
        if ((node.m_flags & CModelNode::kWorldCurrent) && node.m_pParent &&
            !(node.m_pParent->m_flags & CModelNode::kWorldCurrent))
            node.m_flags &= ~CModelNode::kWorldCurrent;
    }
    m_pNodes[index].m_world = *world;
    m_pNodes[index].m_flags = CModelNode::kWorldCurrent;
    for (UINT i = index + 1; i < m_count; ++i)
    {
        if (!(m_pNodes[i].m_flags & CModelNode::kWorldCurrent))
            BuildWorld(&m_pNodes[i], NULL);
    }
}

//---------------------------------------------------------------------------
// Child model object
//---------------------------------------------------------------------------

CChildModelObject::CChildModelObject()
    : m_pModelData(NULL), m_pModelState(NULL), m_pTexture(NULL), m_textureFlags(0), m_pParentObject(NULL),
      m_parentNode(-1)
{
}

CChildModelObject::~CChildModelObject()
{
    if (m_pModelData)
    {
        m_pModelData->DestroyObjectState(m_pModelState, this);
        m_pModelState = NULL;
        m_nodes.Free();
        C3DResource::Release(m_pModelData);
        m_pModelData = NULL;
    }
    C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
    m_textureFlags = 0;
}

void CChildModelObject::Update(float dt)
{
    if (m_pModelState && m_pModelData)
        m_pModelData->UpdateObjectState(m_pModelState, this, dt);
}

BOOL CChildModelObject::CheckVisibleFrom(C3DDevice* device, const D3DXMATRIX* reference, float* depth)
{
    D3DXVECTOR4 min, max;
    GetBoundingBox(&min, &max);
    if (!device->GetViewFrustum().IsBoxVisible(reference, &min, &max))
        return FALSE;
    const D3DXVECTOR4 origin(reference->_41, reference->_42, reference->_43, reference->_44);
    D3DXVECTOR4 view;
    const CCamera* camera = device->GetCamera();
    if (camera)
        D3DXVec4Transform(&view, &origin, &camera->GetViewMatrix());
    else
        view = origin;
    *depth = view.z;
    return TRUE;
}

BOOL CChildModelObject::CheckVisible(C3DDevice* device, float* depth)
{
    if (!m_pModelData)
        return FALSE;
    const CModelNode* reference = NULL;
    if (m_nodes.m_count > 0)
        reference = &m_nodes.m_pNodes[0];
    else if (m_parentNode >= 0 && m_pParentObject)
        reference = m_pParentObject->GetNodeMatrix((UINT)m_parentNode);
    if (!reference)
        return FALSE;
    return CheckVisibleFrom(device, &reference->m_world, depth);
}

void CChildModelObject::Render(C3DDevice* device)
{
    if (m_pModelData)
        m_pModelData->RenderOpaque(device, this);
}

void CChildModelObject::RenderTranslucent(C3DDevice* device)
{
    if (m_pModelData)
        m_pModelData->RenderTranslucent(device, this);
}

void CChildModelObject::RenderShadow(C3DDevice* device)
{
    if (m_pModelData)
        m_pModelData->RenderShadow(device, this);
}

void CChildModelObject::RenderShadowTranslucent(C3DDevice* device)
{
    if (m_pModelData)
        m_pModelData->RenderShadowTranslucent(device, this);
}

void CChildModelObject::GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max)
{
    if (!m_pModelData)
    {
        *min = D3DXVECTOR4(0, 0, 0, 1);
        *max = D3DXVECTOR4(0, 0, 0, 1);
        return;
    }
    const D3DXVECTOR3& lo = m_pModelData->GetBoxMin();
    const D3DXVECTOR3& hi = m_pModelData->GetBoxMax();
    *min = D3DXVECTOR4(lo.x, lo.y, lo.z, 1.0f);
    *max = D3DXVECTOR4(hi.x, hi.y, hi.z, 1.0f);
}

CModelNode* CChildModelObject::GetNodeMatrix(UINT index)
{
    if (index < m_nodes.m_count)
        return &m_nodes.m_pNodes[index];
    // Beyond the own nodes only an attached object has a node to give.
    if (!m_pParentObject || m_parentNode < 0)
        return NULL;
    const UINT parentNode = (UINT)m_parentNode;
    if (parentNode >= m_pParentObject->m_nodes.m_count)
        return NULL;
    return &m_pParentObject->m_nodes.m_pNodes[parentNode];
}

void CChildModelObject::AttachTo(CChildModelObject* parent, int defaultNode)
{
    m_pParentObject = parent;
    if (m_nodes.m_count == 0)
    {
        m_parentNode = 0;
        return;
    }
    const UINT links = m_pModelData ? m_pModelData->GetAttachCount() : 0;
    if (!parent || !parent->m_pModelData)
    {
        for (UINT i = 0; i < links; ++i)
        {
            int own = 0, named = 0;
            m_pModelData->GetAttachEntry((int)i, &own, &named);
            if ((UINT)own < m_nodes.m_count)
                m_nodes.m_pNodes[own].m_pParent = NULL;
        }
        m_parentNode = -1;
        return;
    }
    int own = 0, named = 0;
    m_parentNode = (links > 0 && m_pModelData->GetAttachEntry(0, &own, &named)) ? named : defaultNode;
    for (UINT i = 0; i < links; ++i)
    {
        const BOOL names = m_pModelData->GetAttachEntry((int)i, &own, &named);
        const UINT chosen = names ? (UINT)named : (UINT)defaultNode;
        if ((UINT)own < m_nodes.m_count && chosen < parent->m_nodes.m_count)
            m_nodes.m_pNodes[own].m_pParent = &parent->m_nodes.m_pNodes[chosen];
    }
    if (!parent->m_nodes.m_pending)
        m_nodes.UpdateAllLocal();
}

CDXModelDataBase* CChildModelObject::ReplaceModelData(CDXModelDataBase* data)
{
    if (data == m_pModelData)
        return data;
    CDXModelDataBase* previous = m_pModelData;
    if (previous)
    {
        previous->DestroyObjectState(m_pModelState, this);
        m_pModelState = NULL;
        m_nodes.Free();
        if (C3DResource::Release(previous) == 0)
            previous = NULL;
    }
    m_pModelData = data;
    if (data)
    {
        data->AddRef();
        m_nodes.InitNodes(data);
        m_pModelState = data->CreateObjectState(this);
        if (m_pParentObject && m_pParentObject->m_pModelData)
            AttachTo(m_pParentObject, m_parentNode);
    }
    return previous;
}

C3DResource* CChildModelObject::SetTexture(C3DResource* texture, DWORD flags)
{
    m_textureFlags = flags;
    if (texture == m_pTexture)
        return texture;
    C3DResource* previous = m_pTexture;
    if (texture)
        texture->AddRef();
    m_pTexture = texture;
    if (previous && C3DResource::Release(previous) == 0)
        previous = NULL;
    return previous;
}

void CChildModelObject::FillBindPose()
{
    if (!m_pModelData)
        return;
    const UINT count = m_nodes.m_count < m_pModelData->GetFrameCount() ? m_nodes.m_count : m_pModelData->GetFrameCount();
    for (UINT i = 0; i < count; ++i)
    {
        CModelNode& node = m_nodes.m_pNodes[i];
        const SModelFrameRecord& record = m_pModelData->GetFrame(i);
        node.m_flags &= ~(CModelNode::kLocalBuilt | CModelNode::kWorldCurrent);
        if (!(node.m_flags & CModelNode::kScale))
        {
            node.Scale() = D3DXVECTOR4(record.scale[0], record.scale[1], record.scale[2], 1.0f);
            node.m_flags |= CModelNode::kScale;
        }
        if (!(node.m_flags & (CModelNode::kQuaternion | CModelNode::kAngles)))
        {
            node.Rotation() = D3DXQUATERNION(record.rotation[0], record.rotation[1], record.rotation[2],
                                             record.rotation[3]);
            node.m_flags = (node.m_flags & ~CModelNode::kAngles) | CModelNode::kQuaternion;
        }
        if (!(node.m_flags & CModelNode::kTranslation))
        {
            node.Translation() =
                D3DXVECTOR4(record.translation[0], record.translation[1], record.translation[2], 1.0f);
            node.m_flags |= CModelNode::kTranslation;
        }
    }
}

void CChildModelObject::BlendToBindPose(float t)
{
    if (!m_pModelData)
        return;
    const UINT count = m_nodes.m_count < m_pModelData->GetFrameCount() ? m_nodes.m_count : m_pModelData->GetFrameCount();
    for (UINT i = 0; i < count; ++i)
    {
        CModelNode& node = m_nodes.m_pNodes[i];
        if (node.m_flags & (CModelNode::kLocalBuilt | CModelNode::kBlended))
            continue;
        const SModelFrameRecord& record = m_pModelData->GetFrame(i);
        if (node.m_flags & CModelNode::kScale)
        {
            const D3DXVECTOR4 scale(record.scale[0], record.scale[1], record.scale[2], 1.0f);
            node.BlendScale(&scale, t);
        }
        if (node.m_flags & (CModelNode::kQuaternion | CModelNode::kAngles))
        {
            const D3DXQUATERNION q(record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]);
            node.BlendRotation(&q, t);
        }
        if (node.m_flags & CModelNode::kTranslation)
        {
            const D3DXVECTOR4 translation(record.translation[0], record.translation[1], record.translation[2], 1.0f);
            node.BlendTranslation(&translation, t);
        }
    }
}

//---------------------------------------------------------------------------
// Attachment
//---------------------------------------------------------------------------

void CChildModelObject::GetPointMatrix(D3DXMATRIX* out, int point)
{
    const CModelNode* node = point >= 0 ? GetNodeMatrix((UINT)point) : NULL;
    if (node)
        *out = node->m_world;
    else
        D3DXMatrixIdentity(out);
}

void CChildModelObject::GetMatrix(D3DXMATRIX* out, int point)
{
    GetPointMatrix(out, point);
}

void CChildModelObject::GetRigidMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetPointMatrix(&m, point);
    const D3DXVECTOR4 direction(m._31, m._32, m._33, 0.0f);
    const D3DXVECTOR4 up(m._21, m._22, m._23, 0.0f);
    MatrixFromDirection(out, &direction, &up);
    out->_41 = m._41;
    out->_42 = m._42;
    out->_43 = m._43;
    out->_44 = m._44;
}

void CChildModelObject::GetInverseMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetPointMatrix(&m, point);
    MatrixInverseAffine(out, &m);
}

void CChildModelObject::GetInverseRigidMatrix(D3DXMATRIX* out, int point)
{
    D3DXMATRIX m;
    GetRigidMatrix(&m, point);
    MatrixInverseRigid(out, &m);
}

//---------------------------------------------------------------------------
// Model object
//---------------------------------------------------------------------------

CModelObject::CModelObject() : m_pController(NULL)
{
    D3DXMatrixIdentity(&m_world);
}

CModelObject::~CModelObject()
{
    if (m_pController)
        m_pController->OnDetach(this);
    m_pController = NULL;
}

void CModelObject::Update(float dt)
{
    if (m_pController)
        m_pController->Update(this, dt);
    CChildModelObject::Update(dt);
}

BOOL CModelObject::CheckVisible(C3DDevice* device, float* depth)
{
    return CheckVisibleFrom(device, &m_world, depth);
}

void CModelObject::GetPointMatrix(D3DXMATRIX* out, int point)
{
    if (point >= 0 && (UINT)point < m_nodes.m_count)
        *out = m_nodes.m_pNodes[point].m_world;
    else if (!m_pParentObject || m_parentNode < 0)
        *out = m_world;
    else
        CChildModelObject::GetPointMatrix(out, point);
}

void CModelObject::SetMatrix(const D3DXMATRIX* m)
{
    m_world = *m;
    m_nodes.Propagate(&m_world);
}

void CModelObject::SetPosition(const D3DXVECTOR4* position)
{
    m_world._41 = position->x;
    m_world._42 = position->y;
    m_world._43 = position->z;
    m_world._44 = position->w;
    m_nodes.Propagate(&m_world);
}

void CModelObject::Move(const D3DXVECTOR4* delta)
{
    m_world._41 += delta->x;
    m_world._42 += delta->y;
    m_world._43 += delta->z;
    m_world._44 += delta->w;
    m_nodes.Propagate(&m_world);
}

void CModelObject::SetDirection(const D3DXVECTOR4* direction, const D3DXVECTOR4* up)
{
    D3DXMATRIX axes;
    MatrixFromDirection(&axes, direction, up);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m_world.m[row][col] = axes.m[row][col];
    m_nodes.Propagate(&m_world);
}

void CModelObject::SetPositionDirection(const D3DXVECTOR4* position, const D3DXVECTOR4* direction)
{
    const D3DXVECTOR4 up(m_world._21, m_world._22, m_world._23, m_world._24);
    D3DXMATRIX axes;
    MatrixFromDirection(&axes, direction, &up);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            m_world.m[row][col] = axes.m[row][col];
    m_world._41 = position->x;
    m_world._42 = position->y;
    m_world._43 = position->z;
    m_world._44 = position->w;
    m_nodes.Propagate(&m_world);
}

CDXModelDataBase* CModelObject::SetModelData(CDXModelDataBase* data)
{
    CDXModelDataBase* previous = ReplaceModelData(data);
    if (data && previous != data)
        m_nodes.UpdateAll(&m_world);
    return previous;
}

void CModelObject::SetController(IModelController* controller)
{
    if (m_pController)
        m_pController->OnDetach(this);
    m_pController = controller;
    if (controller)
        controller->OnAttach(this);
}
