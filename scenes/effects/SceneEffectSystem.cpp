#include "scenes/effects/SceneEffectSystem.h"

#include <climits>
#include <cstring>

#include "engine/objects/3DResource.h"
#include "engine/objects/Light.h"
#include "models/common/ModelResources.h"
#include "models/common/ModelTables.h"
#include "scenes/effects/GraphicOptions.h"

namespace SceneEffectSystemFile
{
// Resource kinds and id families of effect textures and effect data.
const UINT kEffectTextureKind = 0;
const UINT kEffectDataKind = 4;
const UINT kEffectTextureIds = 0x2010000;
const UINT kEffectDataIds = 0x2000000;

const int kPlaceMessage = (int)0xFFFF9105;
const int kParameterMessage = (int)0xFFFF9106;
const DWORD kParameterKind = 0x10004;

struct SParameterBlock
{
    DWORD a;
    DWORD kind;
    float b;
};

struct SPlaceBlock
{
    DWORD countOrValue;
    DWORD mode;
    D3DXMATRIX matrix;
};

DWORD FloatBits(float value)
{
    DWORD bits;
    memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The particle budget of the graphics options ("particles"): the most
// pieces the effects draw in a frame.
UINT GetParticleSetting()
{
    const int value = GetGraphicOptions().m_current.particles;
    return value > 0 ? (UINT)value : 0;
}
}  // namespace SceneEffectSystemFile

using namespace SceneEffectSystemFile;

CSceneEffectSystem::CSceneEffectSystem()
    : m_copyRecordRoom(0), m_copyInstanceRoom(0), m_copyRecordsUsed(0), m_copyInstancesUsed(0)
{
    for (int i = 0; i < kCachedEffectCount; ++i)
        cachedEffects[i] = NULL;
}

CSceneEffectSystem::~CSceneEffectSystem()
{
    ReleaseAllCopyEffects();
    Shutdown();
}

BOOL CSceneEffectSystem::Init(C3DDevice* device)
{
    if (!Initialize(device, 4096, 32, 32))
        return FALSE;
    SetItemLimit(GetParticleSetting());
    return TRUE;
}

void CSceneEffectSystem::Render(C3DDevice*)
{
    if (PrepareRender())
        RenderQueued();
}

void CSceneEffectSystem::SetEffectLight(const CLight* light)
{
    SetLight(0, light);
    const D3DXCOLOR white(1.0f, 1.0f, 1.0f, 1.0f);
    SetAmbient(light ? &light->m_ambient : &white);
}

CEffectGroup* CSceneEffectSystem::CreateEffectById(int id, DWORD flag)
{
    SEffectTableEntry entry;
    if (!GetEffectTableEntry(&entry, id) || entry.textureNumber == 0xFFFF || entry.effectDataNumber == 0xFFFF)
        return NULL;
    C3DResource* texture = AcquireModelResource(kEffectTextureKind, kEffectTextureIds + entry.textureNumber);
    C3DResource* data = AcquireModelResource(kEffectDataKind, kEffectDataIds + entry.effectDataNumber);
    CEffectGroup* group = NULL;
    CEffectData* effectData = dynamic_cast<CEffectData*>(data);
    if (texture && effectData)
        group = CreateEffect(effectData, texture, flag ? TRUE : FALSE);
    // The effect keeps its own references.
    if (texture)
        C3DResource::Release(texture);
    if (data)
        C3DResource::Release(data);
    return group;
}

CEffectGroup* CSceneEffectSystem::GetCachedEffect(int id)
{
    // 1148 and above are never cached, so they get no effect at all rather
    // than a new one on every call that nothing would release.
    if (id < 0 || id >= kCachedEffectCount)
        return NULL;
    if (cachedEffects[id])
        return cachedEffects[id];
    CEffectGroup* group = CreateEffectById(id, 0);
    if (!group)
        return NULL;
    cachedEffects[id] = group;
    const SParameterBlock first = {2, kParameterKind, 0.0f};
    const SParameterBlock second = {0x14, kParameterKind, 0.0f};
    group->Command(kParameterMessage, &first);
    group->Command(kParameterMessage, &second);
    for (UINT i = 0; i < group->m_elementCount; ++i)
        group->GetElement(i)->m_time = 0.0f;
    return group;
}

CEffectGroup* CSceneEffectSystem::PeekCachedEffect(int id) const
{
    return id >= 0 && id < kCachedEffectCount ? cachedEffects[id] : NULL;
}

void CSceneEffectSystem::Place(int id, const D3DXMATRIX& matrix, DWORD countOrValue, DWORD mode)
{
    CEffectGroup* group = GetCachedEffect(id);
    if (!group)
        return;
    SPlaceBlock block;
    block.countOrValue = countOrValue;
    block.mode = mode;
    block.matrix = matrix;
    group->Command(kPlaceMessage, &block);
}

void CSceneEffectSystem::PlayEffectById(int id, const D3DXMATRIX& matrix, int count)
{
    Place(id, matrix, (DWORD)count, 2);
}

void CSceneEffectSystem::PlayEffectByIdMode6(int id, const D3DXMATRIX& matrix, int, float value)
{
    Place(id, matrix, FloatBits(value), 6);
}

void CSceneEffectSystem::PlayEffectByIdMode5(int id, const D3DXMATRIX& matrix, int, float value)
{
    Place(id, matrix, FloatBits(value), 5);
}

void CSceneEffectSystem::SetEffectParameterById(int id, DWORD a, float b)
{
    CEffectGroup* group = GetCachedEffect(id);
    if (!group)
        return;
    const SParameterBlock block = {a, kParameterKind, b};
    group->Command(kParameterMessage, &block);
}

//---------------------------------------------------------------------------
// Copy effects
//---------------------------------------------------------------------------

BOOL CSceneEffectSystem::SetCopyCount(UINT count, UINT mode)
{
    for (size_t slot = count; slot < copyEffects.size(); ++slot)
        ReleaseCopyEffect((int)slot);
    CMvCopyEffect empty = {NULL, NULL};
    copyEffects.resize(count, empty);
    if (count == 0)
    {
        m_copyRecordRoom = m_copyInstanceRoom = 0;
        return TRUE;
    }
    if (mode != 0)
        return SetInstancePools(&mode);
    // Room for 16 copy records and 256 instances per slot.
    if (count > UINT_MAX / 256)
        return FALSE;
    m_copyRecordRoom = 16 * count;
    m_copyInstanceRoom = 256 * count;
    return TRUE;
}

BOOL CSceneEffectSystem::CreateCopyEffect(int slot, int effectId, UINT capacity, float value)
{
    if (!IsSlot(slot))
        return FALSE;
    ReleaseCopyEffect(slot);
    CEffectGroup* source = CreateEffectById(effectId, 0);
    if (!source)
        return FALSE;
    const UINT records = source->m_elementCount;
    if (records > m_copyRecordRoom - m_copyRecordsUsed || capacity > m_copyInstanceRoom - m_copyInstancesUsed)
    {
        ReleaseEffect(source);
        return FALSE;
    }
    SCopyRecord* copy = new SCopyRecord;
    copy->capacity = capacity;
    copy->count = 0;
    copy->value = value;
    copy->matrices.resize(capacity);
    m_copyRecordsUsed += records;
    m_copyInstancesUsed += capacity;
    // Duplicated drawing: the elements draw once per instance.
    source->SetDrawFlags(2);
    copyEffects[slot].source = source;
    copyEffects[slot].copy = copy;
    return TRUE;
}

int CSceneEffectSystem::AddCopyInstance(int slot, const D3DXMATRIX& matrix)
{
    if (!IsSlot(slot) || !copyEffects[slot].copy)
        return -1;
    SCopyRecord* copy = copyEffects[slot].copy;
    if (copy->count >= copy->capacity)
        return -1;
    copy->matrices[copy->count] = matrix;
    return (int)copy->count++;
}

void CSceneEffectSystem::ClearCopyInstances(int slot)
{
    if (!IsSlot(slot) || !copyEffects[slot].copy)
        return;
    copyEffects[slot].copy->count = 0;
    copyEffects[slot].source->Stop();
}

void CSceneEffectSystem::ReleaseCopyEffect(int slot)
{
    if (!IsSlot(slot) || !copyEffects[slot].copy)
        return;
    CMvCopyEffect& entry = copyEffects[slot];
    m_copyRecordsUsed -= entry.source->m_elementCount;
    m_copyInstancesUsed -= entry.copy->capacity;
    ReleaseEffect(entry.source);
    delete entry.copy;
    entry.source = NULL;
    entry.copy = NULL;
}

void CSceneEffectSystem::ResetCopyEffects()
{
    for (CMvCopyEffect& entry : copyEffects)
    {
        if (!entry.copy)
            continue;
        entry.copy->count = 0;
        entry.source->Stop();
    }
}

void CSceneEffectSystem::ReleaseAllCopyEffects()
{
    for (size_t slot = 0; slot < copyEffects.size(); ++slot)
        ReleaseCopyEffect((int)slot);
}

const CMvCopyEffect* CSceneEffectSystem::GetCopyEffect(int slot) const
{
    return IsSlot(slot) ? &copyEffects[slot] : NULL;
}

//---------------------------------------------------------------------------
// The effects as the models use them
//---------------------------------------------------------------------------

namespace SceneEffectSystemFile
{
class CModelEffect : public IModelEffect
{
public:
    explicit CModelEffect(CEffectGroup* group) : m_pGroup(group) {}
    void SetMatrix(const D3DXMATRIX& matrix) override { m_pGroup->SetMatrix(&matrix); }
    void GetMatrix(D3DXMATRIX* out) const override
    {
        if (m_pGroup->m_elementCount > 0)
            *out = m_pGroup->GetElement(0)->m_matrix;
        else
            D3DXMatrixIdentity(out);
    }
    void Attach(IAttachment* attachment, int point) override
    {
        for (UINT i = 0; i < m_pGroup->m_elementCount; ++i)
            m_pGroup->GetElement(i)->SetConnector(attachment, (UINT)point);
    }
    void Play() override
    {
        m_pGroup->Stop();
        for (UINT i = 0; i < m_pGroup->m_elementCount; ++i)
            m_pGroup->GetElement(i)->Start(NULL);
    }
    void Terminate() override { m_pGroup->Terminate(); }
    BOOL IsPlaying() const override { return m_pGroup->IsPlaying(); }
    void SetVisible(BOOL visible) override
    {
        for (UINT i = 0; i < m_pGroup->m_elementCount; ++i)
            m_pGroup->GetElement(i)->SetVisible(visible);
    }
    CEffectGroup* GetGroup() const { return m_pGroup; }

private:
    CEffectGroup* m_pGroup;
};
}  // namespace SceneEffectSystemFile

IModelEffect* CSceneModelEffects::CreateEffectById(int effectId, DWORD flags)
{
    CEffectGroup* group = m_pEffects ? m_pEffects->CreateEffectById(effectId, flags) : NULL;
    return group ? new CModelEffect(group) : NULL;
}

void CSceneModelEffects::ReleaseEffect(IModelEffect* effect)
{
    if (!effect)
        return;
    CModelEffect* wrapped = static_cast<CModelEffect*>(effect);
    if (m_pEffects)
        m_pEffects->ReleaseEffect(wrapped->GetGroup());
    delete wrapped;
}

void CSceneModelEffects::PlayEffectById(int effectId, const D3DXMATRIX& matrix, int count)
{
    if (m_pEffects)
        m_pEffects->PlayEffectById(effectId, matrix, count);
}

void CSceneModelEffects::SetEffectParam(int effectId, int parameter, float value)
{
    if (m_pEffects)
        m_pEffects->SetEffectParameterById(effectId, (DWORD)parameter, value);
}
