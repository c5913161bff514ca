#include "tests/scenes/EffectTestSupport.h"

#include <algorithm>
#include <cstring>

namespace
{
void PutEffect32(std::vector<BYTE>* out, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        out->push_back((BYTE)(v >> (8 * i)));
}

void PutEffectFloat(std::vector<BYTE>* out, float f)
{
    DWORD v;
    memcpy(&v, &f, 4);
    PutEffect32(out, v);
}
}  // namespace

CEffectData* MakeTimedEffect(int elements, float endTime)
{
    std::vector<BYTE> blocks;
    std::vector<DWORD> offsets;
    const DWORD header = 4 + 4 * (DWORD)elements;
    for (int e = 0; e < elements; ++e)
    {
        offsets.push_back(header + (DWORD)blocks.size());
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        for (int i = 0; i < 16; ++i)
            PutEffectFloat(&blocks, ((const float*)m)[i]);
        PutEffectFloat(&blocks, 0.0f);
        PutEffectFloat(&blocks, endTime);
        PutEffect32(&blocks, 0);
    }
    std::vector<BYTE> image;
    PutEffect32(&image, (DWORD)elements);
    for (DWORD o : offsets)
        PutEffect32(&image, o);
    image.insert(image.end(), blocks.begin(), blocks.end());
    CEffectData* data = new CEffectData;
    data->SetImage(image.data(), image.size());
    return data;
}

CEffectResources::CEffectResources() : m_previous(GetModelResources())
{
    SetModelResources(this);
}

CEffectResources::~CEffectResources()
{
    SetModelResources(m_previous);
    for (auto& entry : m_held)
        C3DResource::Release(entry.second);
}

void CEffectResources::Provide(UINT kind, UINT id, C3DResource* resource)
{
    m_held[std::make_pair(kind, id)] = resource;
}

C3DResource* CEffectResources::Acquire(UINT kind, UINT id)
{
    acquired.push_back(std::make_pair(kind, id));
    auto it = m_held.find(std::make_pair(kind, id));
    if (it == m_held.end())
        return NULL;
    it->second->AddRef();
    return it->second;
}

CScriptedSceneEffects::CScriptedSceneEffects(float endTime) : m_pData(MakeTimedEffect(1, endTime))
{
    Init(&m_device);
}

CScriptedSceneEffects::~CScriptedSceneEffects()
{
    ReleaseAllCopyEffects();
    Shutdown();
    C3DResource::Release(m_pData);
}

CEffectGroup* CScriptedSceneEffects::CreateEffectById(int id, DWORD flag)
{
    created.push_back(id);
    if ((id >= kNoEffect && !anyId) || std::find(missing.begin(), missing.end(), id) != missing.end())
        return NULL;
    CEffectGroup* group = CreateEffect(m_pData, &m_texture, flag ? TRUE : FALSE);
    groups.push_back(group);
    return group;
}
