// The effect system of a world scene: the engine's effect system with a
// cache of one running effect per effect-table id (placements, ship and
// character effects, fireworks) and the copy effects, one effect drawn at
// many places in a frame.
#pragma once

#include <vector>

#include "engine/objects/EffectSystem.h"

class C3DDevice;
class CLight;

// The instances of one copy effect in a frame.
struct SCopyRecord
{
    UINT capacity;
    UINT count;
    float value;
    std::vector<D3DXMATRIX> matrices;
};

// One copy effect: its source effect and its copy record.
struct CMvCopyEffect
{
    CEffectGroup* source;
    SCopyRecord* copy;
};

typedef std::vector<CMvCopyEffect> CCopyEffectArray;

class CSceneEffectSystem : public CEffectSystem
{
public:
    // Effect-table ids below this are cached; the id itself means "none".
    enum { kCachedEffectCount = 1148, kNoEffect = 1148 };

    CSceneEffectSystem();
    ~CSceneEffectSystem() override;

    BOOL Init(C3DDevice* device);
    void Update(float dt) { CEffectSystem::Update(dt); }
    void Render(C3DDevice* device);
    void SetEffectLight(const CLight* light);

    // A new effect of the table id (not cached); NULL when the table names
    // no texture or effect data or either cannot be acquired.
    virtual CEffectGroup* CreateEffectById(int id, DWORD flag);
    // The cached effect of an id, made on first use; NULL for an id of 1148
    // or above or when it cannot be made.
    CEffectGroup* GetCachedEffect(int id);
    void PlayEffectById(int id, const D3DXMATRIX& matrix, int count);
    void PlayEffectByIdMode6(int id, const D3DXMATRIX& matrix, int ignored, float value);
    void PlayEffectByIdMode5(int id, const D3DXMATRIX& matrix, int ignored, float value);
    void SetEffectParameterById(int id, DWORD a, float b);

    // Copy effects in count slots; with count 0 every slot goes (TRUE).
    BOOL SetCopyCount(UINT count, UINT mode);
    BOOL CreateCopyEffect(int slot, int effectId, UINT capacity, float value);
    int AddCopyInstance(int slot, const D3DXMATRIX& matrix);
    void ClearCopyInstances(int slot);
    void ReleaseCopyEffect(int slot);
    void ResetCopyEffects();
    void ReleaseAllCopyEffects();
    UINT GetCopyCount() const { return (UINT)copyEffects.size(); }
    const CMvCopyEffect* GetCopyEffect(int slot) const;

    // The scene's copy effect and cache state, for its owner's checks.
    CEffectGroup* PeekCachedEffect(int id) const;

private:
    void Place(int id, const D3DXMATRIX& matrix, DWORD countOrValue, DWORD mode);
    BOOL IsSlot(int slot) const { return slot >= 0 && (size_t)slot < copyEffects.size(); }

    CEffectGroup* cachedEffects[kCachedEffectCount];
    CCopyEffectArray copyEffects;
    // The duplicator's room as SetCopyCount prepared it.
    UINT m_copyRecordRoom;
    UINT m_copyInstanceRoom;
    UINT m_copyRecordsUsed;
    UINT m_copyInstancesUsed;
};

#include "models/common/EffectSystem.h"

// The scene's effect system as the models reach it (GetModelEffectSystem):
// the main scene hands this out for its effManager.
class CSceneModelEffects : public IModelEffectSystem
{
public:
    explicit CSceneModelEffects(CSceneEffectSystem* effects) : m_pEffects(effects) {}

    IModelEffect* CreateEffectById(int effectId, DWORD flags) override;
    void ReleaseEffect(IModelEffect* effect) override;
    void PlayEffectById(int effectId, const D3DXMATRIX& matrix, int count) override;
    // The emitting forms belong to the wakes of ships and pets, which come
    // with the sea scene; they start nothing until then.
    void EmitEffectWithVelocity(int, const D3DXMATRIX&, const D3DXVECTOR3&, int) override {}
    void EmitEffectAlongDirection(int, const D3DXVECTOR3&, const D3DXVECTOR3&, int) override {}
    void SetEffectParam(int effectId, int parameter, float value) override;

private:
    CSceneEffectSystem* m_pEffects;
};
