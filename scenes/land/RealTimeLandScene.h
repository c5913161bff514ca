// Scene 14: towns and fields with a running day, weather and sky. The sky
// controller, clouds, colour table, rain and snow and the ocean are built
// with the world; every frame two directional lights follow the sky.
#pragma once

#include "scenes/land/LandBaseScene.h"

class CCloudController;
class COcean;
class CSeaGridLocator;
class CSkyController;
class CSkyEnvironmentTable;
class CWeatherController;

// The lighting step of the real-time scenes: the view light and the sun light
// from the sky's brightness, the colour table's key colours and the clouds.
struct SRealTimeLighting {
    CParallelLight sunLight;
    CParallelLight viewLight;

    SRealTimeLighting();
    // camera: eye and target; colours: the twelve key colours.
    void Update(const CSkyController* sky, const CCloudController* clouds, const D3DXCOLOR* keyColors,
                const D3DXVECTOR3& eye, const D3DXVECTOR3& target);
};

// Latitude in radians of a world z (offset included): 0 at 40,960,000, 90
// degrees at 0, clamped to -90..90 degrees.
float LatitudeOfWorldZ(float z);
// The sky's heading from the first sky record's direction (words 0 and 2):
// acos of the normalised z; 0 when that is not a number.
float SkyHeadingOfRecord(const BYTE* firstSkyRecord);
// The ocean's sun light: the diffuse dimmed by the cover, and a direction near
// the horizon pushed below it.
void MakeOceanSunLight(CParallelLight& out, const CParallelLight& sunLight, float cover);
// The fog colour of the real-time scenes: sky colour and cloud colour mixed by
// the square of the clouds' mix value.
D3DXCOLOR MixFogColor(const D3DXCOLOR& sky, const D3DXCOLOR& clouds, float mix);
// Weather kind of the field-environment word: bits 12-14, 0 in the special map.
int GetWeatherKind(DWORD environmentWord, BOOL specialMap);

class CRealTimeLandScene : public CLandBaseScene
{
    DECLARE_DYNCREATE(CRealTimeLandScene)

public:
    static const DWORD kWeatherFieldId = 0x4010000;
    static const DWORD kAccessoryMask = 7359;
    static const int kNightSound = 2322;
    static const int kRainSound = 2321;

    CRealTimeLandScene();
    virtual ~CRealTimeLandScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    BOOL RenderScene(C3DDevice* device) override;
    BOOL OnRButtonDown(UINT flags, POINT point) override;
    BOOL BeginRender(C3DDevice* device) override;
    BOOL CreateWorld() override;
    void UpdateWorld(float dt) override;
    BOOL IsNight() override;
    BOOL CreateOcean() override;
    void* GetOcean() override { return m_pOcean; }
    void OnWorldReady() override;
    float GetDaylight() override;
    BOOL CreateLandWorld() override;
    void UpdateFogColors() override;
    float GetCloudCover() override;
    // The weather sky of the renderers: dome, sun and moon, then the stars.
    BOOL HasSkyController() override { return m_pSkyController != NULL; }
    void DrawSky(C3DDevice* device) override;
    void DrawStars(C3DDevice* device) override;

    // The environment reader of this scene over an opened file.
    BOOL ReadEnvironment(C3DDevice* device, CSceneEnvironmentFile& file, DWORD fieldKind);
    // The latitude of the player's position (0 without a locator).
    float GetLatitude() const;
    // The weather sounds a frame asks for (-1: none) in weather kind w.
    void GetWeatherSounds(int w, int* nightSound, int* rainSound);

    CSeaGridLocator* GetGridLocator() const { return m_pGridLocator; }
    CSkyController* GetSkyController() const { return m_pSkyController; }
    CCloudController* GetClouds() const { return m_pClouds; }
    CSkyEnvironmentTable* GetColorManager() const { return m_pColorManager; }
    CWeatherController* GetWeatherParticles() const { return m_pWeatherParticles; }
    const SRealTimeLighting& GetLighting() const { return m_lighting; }
    const D3DXCOLOR& GetHazeColorValue() const { return m_hazeColor; }
    // The lighting step with the scene's camera.
    void UpdateLighting();

protected:
    void ReleaseWeatherParts(C3DDevice* device);
    // Hands the renderer the device and every character model.
    void AddCharacterModelsToRenderer(C3DDevice* device);

    CSeaGridLocator* m_pGridLocator;
    CSkyController* m_pSkyController;
    CCloudController* m_pClouds;
    CSkyEnvironmentTable* m_pColorManager;
    COcean* m_pOcean;
    CWeatherController* m_pWeatherParticles;
    D3DXCOLOR m_hazeColor;
    SRealTimeLighting m_lighting;
    BOOL m_bLandBattleTextures;
};
