#include "engine/objects/EffectSystem.h"

#include <cmath>
#include <new>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/objects/Light.h"
#include "engine/shader/MatrixBuilders.h"

UINT CEffectCamera::s_typeId = NextTypeId();

namespace
{
int s_initialisedSystems = 0;

// The elements follow the group's fields, 16-byte aligned.
const size_t kGroupHeaderBytes = (sizeof(CEffectGroup) + 15) & ~(size_t)15;

CEffectGroup* GroupFromLink(CLinkedListItem* link)
{
    return reinterpret_cast<CEffectGroup*>(link);
}

}  // namespace

//---------------------------------------------------------------------------
// Effect camera
//---------------------------------------------------------------------------

CEffectCamera::CEffectCamera()
    : m_eye(0, 1, 1, 1), m_target(0, 0, 0, 1), m_roll(0), m_fieldOfView(D3DX_PI / 4), m_near(1.0f),
      m_far(10000.0f), m_aspect(4.0f / 3.0f), m_spare(0), m_spare2(0), m_scale(1.0f)
{
    m_viewport[0] = 0;
    m_viewport[1] = 0;
    m_viewport[2] = 640;
    m_viewport[3] = 480;
    Rebuild();
}

void CEffectCamera::Rebuild()
{
    const D3DXVECTOR3 eye(m_eye.x, m_eye.y, m_eye.z);
    const D3DXVECTOR3 target(m_target.x, m_target.y, m_target.z);
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtRH(&m_view, &eye, &target, &up);
    if (m_roll != 0)
    {
        D3DXMATRIX roll;
        D3DXMatrixRotationZ(&roll, m_roll);
        D3DXMatrixMultiply(&m_view, &m_view, &roll);
    }
    MatrixInverseRigid(&m_world, &m_view);
    D3DXMatrixPerspectiveFovRH(&m_projection, m_fieldOfView, m_aspect, m_near, m_far);
    D3DXMatrixMultiply(&m_viewProjection, &m_view, &m_projection);
}

void CEffectCamera::UpdateFromDevice(C3DDevice* device)
{
    const CCamera* camera = device ? device->GetCamera() : NULL;
    if (!camera)
        return;
    m_eye = camera->GetEye();
    m_target = camera->GetTarget();
    m_roll = 0;
    m_fieldOfView = 2.0f * atanf(camera->GetViewScale() / 2.0f);
    m_near = camera->GetNear();
    m_far = camera->GetFar();
    const UINT width = device->GetBackBufferWidth();
    const UINT height = device->GetBackBufferHeight();
    m_viewport[0] = 0;
    m_viewport[1] = 0;
    m_viewport[2] = (int)width;
    m_viewport[3] = (int)height;
    m_scale = 1.0f;
    if (height > 0)
        m_aspect = (float)width * camera->GetAspect() / (float)height;
    Rebuild();
}

void CEffectCamera::GetMatrix(D3DXMATRIX* out, int) { *out = m_world; }
void CEffectCamera::GetRigidMatrix(D3DXMATRIX* out, int) { *out = m_world; }
void CEffectCamera::GetInverseMatrix(D3DXMATRIX* out, int) { *out = m_view; }
void CEffectCamera::GetInverseRigidMatrix(D3DXMATRIX* out, int) { *out = m_view; }

//---------------------------------------------------------------------------
// Effect group
//---------------------------------------------------------------------------

CEffectContainer* CEffectGroup::GetElement(UINT i)
{
    return reinterpret_cast<CEffectContainer*>(reinterpret_cast<BYTE*>(this) + kGroupHeaderBytes) + i;
}

void CEffectGroup::Destroy()
{
    for (UINT i = 0; i < m_elementCount; ++i)
    {
        CEffectContainer* element = GetElement(i);
        if (m_firstSlot >= 0 && m_pOwner)
        {
            element->DestroyPieces();
            m_pOwner->ClearSlot(m_firstSlot + (int)i, element);
        }
    }
    m_textureIndex = -1;
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->~CEffectContainer();
    m_elementCount = 0;
    m_link.Remove();
}

void CEffectGroup::SetActive(BOOL on)
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->SetActive(on);
}

void CEffectGroup::Terminate()
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->Terminate();
}

BOOL CEffectGroup::IsPlaying()
{
    for (UINT i = 0; i < m_elementCount; ++i)
    {
        if (!GetElement(i)->IsFinished())
            return TRUE;
    }
    return FALSE;
}

void CEffectGroup::Stop()
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->Stop();
}

void CEffectGroup::Command(int code, const void* data)
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->Command(code, data);
}

UINT CEffectGroup::SetMatrix(const D3DXMATRIX* m)
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->m_matrix = *m;
    return m_elementCount;
}

void CEffectGroup::SetPosition(const D3DXVECTOR4* position)
{
    for (UINT i = 0; i < m_elementCount; ++i)
    {
        D3DXMATRIX& m = GetElement(i)->m_matrix;
        m._41 = position->x;
        m._42 = position->y;
        m._43 = position->z;
        m._44 = position->w;
    }
}

UINT CEffectGroup::SetDrawFlags(UINT flags)
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->m_drawFlags = flags;
    return m_elementCount;
}

void CEffectGroup::Update(float dt)
{
    for (UINT i = 0; i < m_elementCount; ++i)
        GetElement(i)->Update(dt);
}

//---------------------------------------------------------------------------
// Effect system
//---------------------------------------------------------------------------

CEffectSystem::CEffectSystem()
    : m_duplicator(this), m_bucketCount(0), m_pBuckets(NULL), m_heldTexture(FALSE), m_heldTextureIndex(-1),
      m_itemLimit(0x7FFFFFFF), m_queuedCount(0), m_pDevice(NULL), m_counted(FALSE)
{
    CLinkedListItem::LinkSentinels(&m_groupHead, &m_groupTail);
}

CEffectSystem::~CEffectSystem()
{
    Shutdown();
}

BOOL CEffectSystem::Initialize(C3DDevice* device, UINT bucketCount, UINT elementSlotReserve, UINT textureReserve)
{
    m_elementSlots.reserve(elementSlotReserve);
    m_textures.reserve(textureReserve);
    m_textureRegistrations.reserve(textureReserve);
    m_pDevice = device;
    m_pBuckets = bucketCount ? new (std::nothrow) SEffectRenderItem*[bucketCount]() : NULL;
    if (!m_pBuckets)
    {
        Shutdown();
        return FALSE;
    }
    m_bucketCount = bucketCount;
    if (!m_effectDevice.Initialize(device, &m_textures, kDeviceCapacity))
    {
        Shutdown();
        return FALSE;
    }
    if (s_initialisedSystems == 0 && !CEffectMemory::CreateSharedPool(kSharedPoolBytes))
    {
        Shutdown();
        return FALSE;
    }
    ++s_initialisedSystems;
    m_counted = TRUE;
    return TRUE;
}

void CEffectSystem::Shutdown()
{
    RemoveAll();
    if (m_heldTexture)
    {
        ReleaseTexture(m_heldTextureIndex);
        m_heldTexture = FALSE;
    }
    m_duplicator.FreeInstancePools(&m_memory);
    if (m_counted)
    {
        m_counted = FALSE;
        if (--s_initialisedSystems == 0)
            CEffectMemory::FreeSharedPool();
    }
    delete[] m_pBuckets;
    m_pBuckets = NULL;
    m_bucketCount = 0;
    m_effectDevice.ReleaseResources();
    m_pDevice = NULL;
}

void CEffectSystem::HoldTexture(int index)
{
    m_heldTexture = TRUE;
    m_heldTextureIndex = index;
}

int CEffectSystem::RegisterTexture(C3DResource* texture)
{
    if (!texture)
        return -1;
    size_t index = 0;
    while (index < m_textures.size() && m_textures[index] != NULL && m_textures[index] != texture)
        ++index;
    if (index == m_textures.size())
    {
        m_textures.push_back(NULL);
        m_textureRegistrations.push_back(0);
    }
    m_textures[index] = texture;
    ++m_textureRegistrations[index];
    texture->AddRef();
    return (int)index;
}

int CEffectSystem::ReleaseTexture(int index)
{
    if (index < 0 || (size_t)index >= m_textures.size() || !m_textures[index])
        return 0;
    C3DResource* texture = m_textures[index];
    // The entry goes when the system's last registration does, so the table
    // never keeps a texture it holds no reference to.
    if (--m_textureRegistrations[index] == 0)
        m_textures[index] = NULL;
    return C3DResource::Release(texture);
}

UINT CEffectSystem::GetEffectElementCount(const CEffectData* data)
{
    return data ? data->GetElementCount() : 0;
}

void CEffectSystem::DestroyAndFree(CEffectGroup* group)
{
    group->Destroy();
    group->m_link.~CLinkedListItem();
    AlignedFree(group);
}

CEffectGroup* CEffectSystem::CreateGroup(CEffectData* data, int textureIndex, BOOL autoRelease)
{
    if (!data)
        return NULL;
    const UINT count = data->GetElementCount();
    if (count > (((size_t)-1) - kGroupHeaderBytes) / sizeof(CEffectContainer))
        return NULL;
    void* block = AlignedAlloc16(kGroupHeaderBytes + count * sizeof(CEffectContainer));
    if (!block)
        return NULL;
    CEffectGroup* group = static_cast<CEffectGroup*>(block);
    new (&group->m_link) CLinkedListItem();
    group->m_pOwner = this;
    group->m_elementCount = count;
    group->m_firstSlot = -1;
    group->m_textureIndex = textureIndex;
    group->m_autoRelease = FALSE;
    for (UINT i = 0; i < count; ++i)
        new (group->GetElement(i)) CEffectContainer();
    for (UINT i = 0; i < count; ++i)
    {
        CEffectContainer* element = group->GetElement(i);
        element->m_effectId = (DWORD)(textureIndex * 1024);
    }
    for (UINT i = 0; i < count; ++i)
    {
        const BYTE* elementBlock = NULL;
        size_t size = 0;
        if (!data->GetElementBlock(i, &elementBlock, &size) ||
            !group->GetElement(i)->Build(elementBlock, size, &m_memory))
        {
            DestroyAndFree(group);
            return NULL;
        }
    }
    group->m_autoRelease = autoRelease;
    return group;
}

CEffectGroup* CEffectSystem::CreateEffect(CEffectData* data, C3DResource* texture, BOOL autoRelease)
{
    const int textureIndex = RegisterTexture(texture);
    if (textureIndex < 0)
        return NULL;
    CEffectGroup* group = CreateGroup(data, textureIndex, autoRelease);
    if (!group)
    {
        ReleaseTexture(textureIndex);
        return NULL;
    }
    RegisterGroup(group);
    return group;
}

void CEffectSystem::RegisterGroup(CEffectGroup* group)
{
    if (!group)
        return;
    size_t first = m_elementSlots.size();
    if (group->m_elementCount == 1)
    {
        for (size_t i = 0; i < m_elementSlots.size(); ++i)
        {
            if (!m_elementSlots[i])
            {
                first = i;
                break;
            }
        }
    }
    if (first + group->m_elementCount > m_elementSlots.size())
        m_elementSlots.resize(first + group->m_elementCount, NULL);
    group->m_firstSlot = (int)first;
    for (UINT i = 0; i < group->m_elementCount; ++i)
    {
        CEffectContainer* element = group->GetElement(i);
        element->SetConnection(1, static_cast<IAttachment*>(&m_camera));
        m_elementSlots[first + i] = element;
    }
    m_groupTail.InsertBefore(&group->m_link);
}

void CEffectSystem::ClearSlot(int slot, CEffectContainer* element)
{
    if (slot >= 0 && (size_t)slot < m_elementSlots.size() && m_elementSlots[slot] == element)
        m_elementSlots[slot] = NULL;
}

void CEffectSystem::ReleaseEffect(CEffectGroup* group)
{
    if (!group)
        return;
    for (UINT i = 0; i < group->m_elementCount; ++i)
        m_duplicator.ForgetElement(group->GetElement(i));
    ReleaseTexture(group->m_textureIndex);
    DestroyAndFree(group);
}

void CEffectSystem::RemoveAll()
{
    while (m_groupHead.m_pNext && m_groupHead.m_pNext != &m_groupTail)
    {
        CEffectGroup* group = GroupFromLink(m_groupHead.m_pNext);
        ReleaseTexture(group->m_textureIndex);
        group->m_link.Remove();
        DestroyAndFree(group);
    }
    m_duplicator.DropAll();
    m_elementSlots.clear();
}

void CEffectSystem::DetachConnector(orx::IConnector* connector, int mode)
{
    CLinkedListItem* link = m_groupHead.m_pNext;
    while (link && link != &m_groupTail)
    {
        CLinkedListItem* next = link->m_pNext;
        CEffectGroup* group = GroupFromLink(link);
        BOOL detached = FALSE;
        for (UINT i = 0; i < group->m_elementCount; ++i)
        {
            CEffectContainer* element = group->GetElement(i);
            if (element->m_pConnector == connector)
            {
                element->SetConnector(NULL, 0);
                detached = TRUE;
            }
        }
        if (detached && mode == 1)
            group->Terminate();
        else if (detached && mode == 2)
            ReleaseEffect(group);
        link = next;
    }
}

void CEffectSystem::Update(float dt)
{
    m_camera.UpdateFromDevice(m_pDevice);
    for (size_t i = 0; i < m_elementSlots.size(); ++i)
    {
        if (m_elementSlots[i])
            m_elementSlots[i]->Update(dt);
    }
    CLinkedListItem* link = m_groupHead.m_pNext;
    while (link && link != &m_groupTail)
    {
        CLinkedListItem* next = link->m_pNext;
        CEffectGroup* group = GroupFromLink(link);
        if (group->m_autoRelease && !group->IsPlaying())
            ReleaseEffect(group);
        link = next;
    }
}

BOOL CEffectSystem::PrepareRender()
{
    if (m_bucketCount == 0 || !m_pDevice)
        return FALSE;
    m_queuedCount = 0;
    for (UINT i = 0; i < m_bucketCount; ++i)
        m_pBuckets[i] = NULL;
    m_camera.UpdateFromDevice(m_pDevice);
    for (size_t i = 0; i < m_elementSlots.size(); ++i)
    {
        if (m_elementSlots[i])
            m_elementSlots[i]->SubmitPieces(this, &m_camera);
    }
    m_duplicator.Submit(this, &m_camera);
    return TRUE;
}

void CEffectSystem::Submit(SEffectRenderItem* item, float key)
{
    if (!item || !(key >= 0.0f && key < 1.0f) || m_bucketCount == 0)
        return;
    UINT bucket = (UINT)((float)m_bucketCount * key);
    // A key just below 1 can round up to the bucket count.
    if (bucket >= m_bucketCount)
        bucket = m_bucketCount - 1;
    ++m_queuedCount;
    item->next = NULL;
    SEffectRenderItem* at = m_pBuckets[bucket];
    if (!at)
    {
        m_pBuckets[bucket] = item;
        return;
    }
    for (;;)
    {
        if (at->sortKey <= item->sortKey && at->priority <= item->priority)
            break;
        if (!at->next)
            break;
        at = at->next;
    }
    item->next = at->next;
    at->next = item;
}

void CEffectSystem::RenderQueued()
{
    if (!m_pBuckets || !m_effectDevice.Begin(&m_camera))
        return;
    int top = (int)m_bucketCount - 1;
    SEffectRenderItem* topFirst = top >= 0 ? m_pBuckets[top] : NULL;
    if (m_queuedCount > m_itemLimit)
    {
        // The farthest items go first.
        UINT excess = m_queuedCount - m_itemLimit;
        for (top = (int)m_bucketCount - 1; top >= 0; --top)
        {
            SEffectRenderItem* item = m_pBuckets[top];
            while (item && excess > 0)
            {
                item = item->next;
                --excess;
            }
            if (excess == 0)
            {
                topFirst = item;
                break;
            }
        }
    }
    for (int bucket = top; bucket >= 0; --bucket)
    {
        SEffectRenderItem* item = bucket == top ? topFirst : m_pBuckets[bucket];
        for (; item; item = item->next)
            m_effectDevice.Draw(item);
    }
    m_effectDevice.End();
}

void CEffectSystem::SetLight(int index, const CLight* light)
{
    if (index < 0 || index >= CEffectDevice::kLightCount)
        return;
    SEffectLight& entry = m_effectDevice.m_lights[index];
    if (!light)
    {
        entry.direction = D3DXVECTOR4(0, -1, 0, 0);
        entry.colour = D3DXCOLOR(0, 0, 0, 0);
        return;
    }
    entry.direction = D3DXVECTOR4(light->m_direction.x, light->m_direction.y, light->m_direction.z, 0.0f);
    entry.colour = light->m_color;
}

void CEffectSystem::SetAmbient(const D3DXCOLOR* colour)
{
    m_effectDevice.m_ambient = *colour;
}

void CEffectSystem::FreeInstancePools()
{
    m_duplicator.FreeInstancePools(&m_memory);
}

BOOL CEffectSystem::SetInstancePools(const void* config)
{
    return m_duplicator.SetInstancePools(config, &m_memory);
}

BOOL CEffectSystem::AllocateInstancePools(UINT a, UINT b, UINT c)
{
    return m_duplicator.AllocateInstancePools(a, b, c, &m_memory);
}
