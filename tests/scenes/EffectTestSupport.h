// Effects for the scene tests: effect data of timed elements without pieces
// (each plays until its end time), resources that hand them out by id, and
// an effect system on a device object without Direct3D.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/model/effect/EffectEngine.h"
#include "models/common/ModelResources.h"
#include "scenes/effects/SceneEffectSystem.h"

// Effect data of count elements, each ending after endTime seconds.
CEffectData* MakeTimedEffect(int elements, float endTime);

// Resources by (kind, id); every acquire is recorded. Holds one reference to
// each resource it provides.
class CEffectResources : public IModelResources
{
public:
    CEffectResources();
    ~CEffectResources() override;
    void Provide(UINT kind, UINT id, C3DResource* resource);
    C3DResource* Acquire(UINT kind, UINT id) override;
    void Request(UINT, UINT, IResourceRequest*) override {}
    void Cancel(UINT, IResourceRequest*) override {}
    BOOL GetAsyncReads() const override { return FALSE; }
    void SetAsyncReads(BOOL) override {}

    std::vector<std::pair<UINT, UINT> > acquired;

private:
    std::map<std::pair<UINT, UINT>, C3DResource*> m_held;
    IModelResources* m_previous;
};

// The scene effect system whose effects by id are scripted: any id not in
// missing (and below 1148) gives an effect of one element lasting endTime.
class CScriptedSceneEffects : public CSceneEffectSystem
{
public:
    explicit CScriptedSceneEffects(float endTime = 1.0f);
    ~CScriptedSceneEffects() override;
    CEffectGroup* CreateEffectById(int id, DWORD flag) override;

    std::vector<int> created;
    std::vector<int> missing;
    // Effects for ids of 1148 and above too (as a table past its end might).
    BOOL anyId = FALSE;
    std::vector<CEffectGroup*> groups;

private:
    C3DDevice m_device;
    C3DResource m_texture;
    CEffectData* m_pData;
};
