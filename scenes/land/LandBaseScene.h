// The common base of the scenes in which the player walks on ground: the
// ground with its walk mesh, the models of the people in the field, four
// directional lights and a set of flickering point lights, two fog records,
// the shadow, the lens flare and the water height. It also reads the shared
// sections of the scene environment file; each subclass builds its world in
// CreateLandWorld.
#pragma once

#include <d3dx9math.h>

#include "data/objects/ModelObjectTable.h"
#include "engine/objects/Light.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "scenes/renderers/MainRenderer.h"
#include "scenes/base/MainScene.h"
#include "world/services/ServiceCallObserver.h"

class C3DDevice;
class CGroundDeviceResource;
class CLensFlare;
class CModelObject;
class CMvCharacter;
class CMvCharacterModel;
class CShadow;

// A point light placed in the field: its definition (an index into the
// scene's definitions), its position, flicker phase and current intensity.
struct SScenePointLight {
    int definition;
    D3DXVECTOR4 position;
    float phase;
    float intensity;
    float distanceSq;  // to the last lit position
};

// One-dimensional smooth value noise in 0..1 with a period of 256 (one octave).
float Noise1D(float x);

// A scene light from its record: diffuse, ambient and the direction,
// normalised unless it is zero.
void CopySceneLight(CParallelLight& out, const SSceneLightRecord& in);
// The four scene lights black and without a direction.
void ResetSceneLightSet(CParallelLight lights[4]);

class CLandBaseScene : public CMainScene, public IRendererScene
{
    DECLARE_DYNCREATE(CLandBaseScene)

public:
    static const int kFirstPointLight = 3;
    static const int kMaxPointLights = 5;
    static const DWORD kFlickerPeriodMs = 100;

    CLandBaseScene();
    virtual ~CLandBaseScene();

    void Leave() override;
    BOOL BeginRender(C3DDevice* device) override;
    BOOL AddCharacterModel(CMvCharacter* character) override;
    BOOL RemoveCharacterModel(int id) override;
    void ReleaseCharacterModels() override;
    void UpdateWorld(float dt) override;
    void SetSceneLights(C3DDevice* device) override;
    // Copies the colours and direction of a light into sceneLights[index].
    void SetLightRecord(int index, const CLight& light) override;
    virtual void SetModelLightsScaled(C3DDevice* device, const D3DXVECTOR4& position, float factor);
    virtual void SetModelLights(C3DDevice* device, const D3DXVECTOR4& position);
    virtual void ResetModelLights(C3DDevice* device);
    virtual BOOL IntersectGround(const SGroundRay& ray, SGroundHit& hit);
    BOOL IntersectGround(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* hit) override;
    float GetGroundHeight(float x, float z) override;
    BOOL IsWalkable(float x, float z) override;
    virtual CGroundDeviceResource* GetGroundResource() { return m_pGroundInfo; }
    virtual BOOL QueryGround(float x, float z, SGroundQuery& out);
    void SetSkyParameter(const D3DXVECTOR4& direction) override;
    CMvCharacterModel* GetPlayerModel() override;
    BOOL ApplyGraphicOptions() override;
    // x and z clamped into the ground's cell grid, y the ground height there.
    void ClampToGround(D3DXVECTOR3* position) override;
    virtual CGroundDeviceResource* GetLandGroundInfo() { return m_pGroundInfo; }
    void ClearSceneLights(C3DDevice* device) override;
    // The daylight factor of the lights of definition 6.
    virtual float GetDaylight() { return 1.0f; }
    // Each land scene builds its world here; the base has none to build.
    virtual BOOL CreateLandWorld() { return FALSE; }

    // The event fireworks the server starts over a land field.
    void AddEventFirework(BYTE value, float x, float y, float z, float scale);

    // The renderers' view of the scene.
    const SSceneFog* GetFogMain() override { return &m_fogMain; }
    const SSceneFog* GetFogSecond() override { return &m_fogSecond; }
    void DrawShadows(C3DDevice* device) override;
    BOOL HasLensFlare() override { return m_pLensFlare != NULL; }

    // The flicker step: at most once every 100 ms of the millisecond clock.
    void UpdateFlicker(DWORD nowMs);

    const CParallelLight& GetSceneLight(int index) const { return m_sceneLights[index & 3]; }
    float GetWaterHeight() const { return m_waterHeight; }
    DWORD GetActivePointLights() const { return m_activePointLights; }
    BOOL IsPointLightMode() const { return m_bPointLightMode; }
    const CPointLightDefArray& GetPointLightDefs() const { return m_pointLightDefs; }
    INT_PTR GetPointLightCount() const { return m_pointLights.GetSize(); }
    const SScenePointLight& GetPointLight(INT_PTR index) const { return m_pointLights[index]; }
    CModelObjectTableBase& GetCharacterModels() { return m_characterModels; }
    CShadow* GetShadow() const { return m_pShadow; }
    CLensFlare* GetLensFlare() const { return m_pLensFlare; }

    // Hands the scene a ground (tests and CreateLandWorld); the scene owns it.
    void SetGroundInfo(CGroundDeviceResource* ground);
    // Adds a point light of a definition index at a position.
    void AddPointLight(int definition, const D3DXVECTOR4& position, float phase);
    void SetActivePointLights(DWORD count) { m_activePointLights = count; }
    // Creation failures are kept, never shown.
    void TraceError(LPCSTR text) override { m_traceText = text; }
    const CString& GetTraceText() const { return m_traceText; }

protected:
    // The shared sections: fog records, light record into lights 0-2, water
    // height. FALSE when a record lies past the end of the file.
    BOOL ReadFogRecords(CSceneEnvironmentFile& file);
    BOOL ReadLightRecord(CSceneEnvironmentFile& file, SSceneLightSet& lights);
    // The sound objects and effect placements must lie in the file.
    BOOL CheckPlacementSections(CSceneEnvironmentFile& file);
    void ReleaseLandParts();
    void SetPointLights(C3DDevice* device, const D3DXVECTOR4& position, BOOL withAmbient);

    SSceneFog m_fogMain;
    SSceneFog m_fogSecond;
    CParallelLight m_sceneLights[4];
    float m_waterHeight;
    CGroundDeviceResource* m_pGroundInfo;
    CShadow* m_pShadow;
    CLensFlare* m_pLensFlare;
    int m_preloadedMotionSet;
    CModelObjectTableBase m_characterModels;
    BOOL m_bPointLightMode;
    CPointLightDefArray m_pointLightDefs;
    CArray<SScenePointLight, const SScenePointLight&> m_pointLights;
    DWORD m_lastFlickerTick;
    DWORD m_activePointLights;
    CString m_traceText;
};

// The current world scene when it is a land scene, else NULL.
CLandBaseScene* GetCurrentLandScene();
