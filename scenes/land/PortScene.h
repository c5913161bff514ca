// Scene 20, the port: the harbour and the town seen from the water, with the
// ships of the characters lying in it, under the same real-time sky as the
// towns. CPortScene is the same port under a fixed sky; no scene id selects
// it.
#pragma once

#include <d3dx9math.h>

#include "data/objects/ModelObjectTable.h"
#include "engine/objects/Light.h"
#include "scenes/land/RealTimeLandScene.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "scenes/renderers/MainRenderer.h"
#include "scenes/base/MainScene.h"

class CFarSky;

class CRealTimePortScene : public CMainScene, public IRendererScene
{
    DECLARE_DYNCREATE(CRealTimePortScene)

public:
    static const DWORD kWeatherFieldId = 0x4010000;
    static const DWORD kAccessoryMask = 31;
    static const int kRainSound = 2321;

    CRealTimePortScene();
    virtual ~CRealTimePortScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Leave() override;
    BOOL RenderScene(C3DDevice* device) override;
    BOOL BeginRender(C3DDevice* device) override;
    BOOL AddCharacterModel(CMvCharacter* character) override;
    BOOL RemoveCharacterModel(int id) override;
    void ReleaseCharacterModels() override;
    BOOL CreateWorld() override;
    void UpdateWorld(float dt) override;
    void SetSceneLights(C3DDevice* device) override;
    void ReservedHook() override {}
    BOOL IntersectGround(const D3DXVECTOR3&, const D3DXVECTOR3&, D3DXVECTOR3*) override { return FALSE; }
    float GetGroundHeight(float, float) override { return 0.0f; }
    BOOL PickGround(POINT, D3DXVECTOR3*) override { return FALSE; }
    BOOL IsSeaScene() const override { return FALSE; }
    BOOL IsNight() override;
    CModelObject* GetPlayerShipModel() override;
    BOOL CreateOcean() override;
    void* GetOcean() override { return m_pOcean; }
    // Creation failures are kept, never shown.
    void TraceError(LPCSTR text) override { m_traceText = text; }
    const CString& GetTraceText() const { return m_traceText; }
    void OnWorldReady() override;
    // Steps 2 to 5 of CreateWorld; nothing calls it.
    virtual BOOL BuildWorld();

    const SSceneFog* GetFogMain() override { return &m_fogMain; }
    const SSceneFog* GetFogSecond() override { return &m_fogSecond; }
    void UpdateFogColors() override;
    float GetCloudCover() override;
    // The weather sky of the renderers: dome, sun and moon, then the stars.
    BOOL HasSkyController() override { return m_pSkyController != NULL; }
    void DrawSky(C3DDevice* device) override;
    void DrawStars(C3DDevice* device) override;

    // The environment reader of this scene over an opened file.
    virtual BOOL ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file);
    float GetLatitude() const;
    void UpdateLighting();
    void ResetWeather();

    float GetWaterHeight() const { return m_waterHeight; }
    const CParallelLight& GetSceneLight(int index) const { return m_sceneLights[index & 3]; }
    CGroundDeviceResource* GetGroundResource() const { return m_pGroundInfo; }
    CSeaGridLocator* GetGridLocator() const { return m_pGridLocator; }
    CSkyController* GetSkyController() const { return m_pSkyController; }
    CCloudController* GetClouds() const { return m_pClouds; }
    CSkyEnvironmentTable* GetColorManager() const { return m_pColorManager; }
    CWeatherController* GetWeatherParticles() const { return m_pWeatherParticles; }
    CModelObjectTableBase& GetShipModels() { return m_shipModels; }
    const SRealTimeLighting& GetLighting() const { return m_lighting; }

protected:
    BOOL ReadSharedRecords(CSceneEnvironmentFile& file, BYTE firstSky[CSceneEnvironmentFile::kFirstSkyBytes]);
    BOOL MakeGround(C3DDevice* device, DWORD fieldDataId);
    void ReleaseWorldParts();

    SSceneFog m_fogMain;
    SSceneFog m_fogSecond;
    CParallelLight m_sceneLights[4];
    float m_waterHeight;
    CGroundDeviceResource* m_pGroundInfo;
    CSeaGridLocator* m_pGridLocator;
    CSkyController* m_pSkyController;
    CCloudController* m_pClouds;
    CSkyEnvironmentTable* m_pColorManager;
    COcean* m_pOcean;
    CWeatherController* m_pWeatherParticles;
    D3DXCOLOR m_hazeColor;
    SRealTimeLighting m_lighting;
    CModelObjectTableBase m_shipModels;
    CString m_traceText;
};

// The port under a fixed sky: the same port without the grid locator, sky
// controller, clouds, colour table and weather.
class CPortScene : public CRealTimePortScene
{
    DECLARE_DYNCREATE(CPortScene)

public:
    CPortScene();
    virtual ~CPortScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    BOOL RenderScene(C3DDevice* device) override;
    BOOL BeginRender(C3DDevice* device) override;
    BOOL CreateWorld() override;
    void UpdateWorld(float dt) override;
    BOOL IsNight() override;
    BOOL CreateOcean() override;
    void OnWorldReady() override;
    BOOL ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file) override;

    BOOL HasSceneSky() override { return m_pSky != NULL; }
    void DrawSceneSky(C3DDevice* device) override;
    CFarSky* GetSky() const { return m_pSky; }

private:
    CFarSky* m_pSky;
};
