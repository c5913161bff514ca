// The renderer of a world scene: a depth-sorted draw list that the scene
// fills every frame, the decision which character and ship models are shown
// and at which texture detail, and the pass order of the scene's drawing.
// CMainRenderer is the shared base; each world scene has its own renderer
// (LandRenderers.h, SeaRenderers.h).
//
// The renderers read their scene through IRendererScene (the scene's fog
// records, lights, sky, ocean, effects) and the world state through
// IRendererWorld (the player, the target, battles, the Esc hold counter), so
// that they stay below the scene classes that make them.
#pragma once

#include <list>
#include <vector>

#include "engine/objects/ObjectRenderer.h"

class C3DDevice;
class CLight;
class CMvCharacter;
class CMvCharacterModel;
class CMvShipModel;
class CModelObject;
class CSceneEffectSystem;

// A fog record of a scene: mode (0 none, 1 exponential, 2 squared
// exponential, 3 linear), start, end and colour (red, green, blue, alpha,
// each 0 to 1).
struct SSceneFog
{
    DWORD mode;
    float start;
    float end;
    float color[4];
};

// The colour as an ARGB word: each component times 255, truncated.
D3DCOLOR PackFogColor(const float color[4]);
// Sets the device's fog from the record (which also switches fog on unless
// the mode is 0). Nothing for a missing record.
void ApplySceneFog(C3DDevice* device, const SSceneFog* fog);

// The sun of a scene's sky as the renderers use it.
struct SRendererSun
{
    BOOL visible;
    float brightness;
    D3DXCOLOR colour;        // red, green, blue; alpha 1
    D3DXVECTOR4 direction;   // not normalised, w 0
    D3DXVECTOR4 position;    // of the scene sky's sun
    float flareSizes[2];
};

// What a renderer reads and calls of its scene. Every operation has the
// answer of a scene without that part, so each scene overrides only the parts
// it has.
class IRendererScene
{
public:
    virtual ~IRendererScene() {}

    // Fog records; NULL when the scene keeps none.
    virtual const SSceneFog* GetFogMain() { return NULL; }
    virtual const SSceneFog* GetFogSecond() { return NULL; }
    // The scene's lights on (its light records and nearest point lights) and
    // its point lights off again.
    virtual void SetSceneLights(C3DDevice*) {}
    virtual void ClearSceneLights(C3DDevice*) {}
    // The player's projected shadow and the characters' blob shadows.
    virtual void DrawShadows(C3DDevice*) {}
    virtual CSceneEffectSystem* GetEffectSystem() { return NULL; }

    // The ocean (GetOcean) and its draw.
    virtual BOOL HasOcean() { return FALSE; }
    virtual void DrawOcean(C3DDevice*) {}

    // The scene sky (dome, sun and cloud layer drawn with its own camera and
    // fog), its cloud layer into the depth buffer only, and its sun.
    virtual BOOL HasSceneSky() { return FALSE; }
    virtual void DrawSceneSky(C3DDevice*) {}
    virtual void DrawSceneSkyCloudDepth(C3DDevice*) {}

    // The weather sky: the sky controller, its stars, the clouds' far layers
    // into the depth buffer above an alpha threshold and their near layers
    // in the weather colour.
    virtual BOOL HasSkyController() { return FALSE; }
    virtual void DrawSky(C3DDevice*) {}
    virtual void DrawStars(C3DDevice*) {}
    virtual BOOL HasClouds() { return FALSE; }
    virtual void DrawCloudMask(C3DDevice*, float /*threshold*/) {}
    virtual void DrawNearClouds(C3DDevice*, const D3DXCOLOR& /*colour*/) {}
    // The weather colour of the sky pass and the fog.
    virtual D3DXCOLOR GetHazeColor() { return D3DXCOLOR(0, 0, 0, 0); }
    // The main scene's fog from the sky and from the camera's far distance
    // (value: the distance scale, -1 for none).
    virtual void SetSceneFog(C3DDevice* device, const D3DXCOLOR& colour, float value);
    virtual void SetSceneFogSimple(C3DDevice* device, const D3DXCOLOR& colour);
    virtual float GetCloudCover() { return 0.0f; }
    // FALSE when the sky (of either kind) has no sun object. The visible flag
    // and the flare sizes are filled either way (the weather sky keeps them
    // without a sun object).
    virtual BOOL GetSun(SRendererSun*) { return FALSE; }
    // The real-time scenes: fog colours from the sky, light record 0 and the
    // shadow's light direction.
    virtual void UpdateFogColors() {}
    virtual void SetLightRecord(int /*index*/, const CLight& /*light*/) {}
    virtual void SetSkyParameter(const D3DXVECTOR4& /*direction*/) {}

    virtual BOOL HasWeatherParticles() { return FALSE; }
    virtual void DrawWeatherParticles(C3DDevice*) {}
    virtual BOOL HasLensFlare() { return FALSE; }
    virtual void DrawLensFlare(C3DDevice*, const D3DXVECTOR4& /*direction*/, float /*size*/, float /*spacing*/,
                               float /*strength*/) {}

    // The new town's drawShadows: characters and their shadows are drawn
    // only while it is set.
    virtual BOOL IsDrawingCharacters() { return TRUE; }

    // The sea scene: terrain, its five lights (0 sun, 1 to 3 fill, 4
    // lightning) and the hemisphere light, the lightning flash, the storm.
    virtual BOOL HasTerrain() { return FALSE; }
    virtual void DrawTerrain(C3DDevice*, const CLight* /*sun*/, const CLight* /*landmarks*/) {}
    virtual const CLight* GetSeaLight(int /*index*/) { return NULL; }
    virtual const CLight* GetHemisphereLight() { return NULL; }
    virtual float GetFlashIntensity() { return 0.0f; }
    virtual BOOL HasStormParticles() { return FALSE; }
    virtual void DrawStormParticles(C3DDevice*) {}
    virtual void DrawFlash(C3DDevice*) {}
};

// What the renderers read of the world state and the application: the
// player's own character, the command target, battles, the Esc hold counter,
// the home modes, countdowns, the field and the overlay passes.
class IRendererWorld
{
public:
    virtual ~IRendererWorld() {}
    virtual BOOL IsPlayer(const CMvCharacter* character) = 0;
    virtual BOOL IsTarget(const CMvCharacter* character) = 0;
    virtual BOOL IsLandBattleMember(const CMvCharacter* character) = 0;
    // Frames in a row with Esc held (the main scene counts them).
    virtual int GetEscHoldCount() = 0;
    // The player's home-mode byte is 3 (moving an object at home).
    virtual BOOL IsHomeMoveMode() = 0;
    virtual BOOL IsHomeArrangeMode() = 0;
    virtual CMvCharacter* FindCharacter(DWORD id) = 0;
    virtual DWORD GetOwnerId(const CMvCharacter* character) = 0;
    virtual DWORD GetMasterId(const CMvCharacter* character) = 0;
    virtual BOOL IsSeaBattle() = 0;
    virtual BOOL IsSeaBattleParticipant(const CMvCharacter* character) = 0;
    virtual DWORD GetSeaBattleId() = 0;
    // The other-battle record: its id word is 0 without a battle.
    virtual BOOL IsOtherBattleSet() = 0;
    virtual BOOL IsOtherBattleMember(const CMvCharacter* character) = 0;
    // Start countdowns in seconds (above 0 before the fight).
    virtual float GetArenaCountdown() = 0;
    virtual float GetDeckCountdown() = 0;
    virtual BOOL IsSpecialField() = 0;
    virtual float GetFieldLevel(int selector) = 0;
    // Overlay pass 1 to 4 of the accessory manager.
    virtual void DrawOverlay(int pass, C3DDevice* device) = 0;
    virtual void RenderSeaBattleFieldObjects(C3DDevice* device) = 0;
};

// The world the renderers read: the game core's unless a test installed its
// own (NULL restores it). Returns the previous one.
IRendererWorld* GetRendererWorld();
IRendererWorld* SetRendererWorld(IRendererWorld* world);

// The two graphics settings of the renderers, each clamped to 10..100.
int GetVisibleModelLimit();
int GetTextureModelLimit();

class CMainRenderer : public C3DObjectRenderer
{
public:
    typedef std::list<CModelObject*> ModelList;

    explicit CMainRenderer(IRendererScene* scene);
    ~CMainRenderer() override;

    // Rebuilds visibleModels from the draw list and sets the models' visible
    // and low-detail flags.
    virtual void UpdateVisibleList() = 0;

    // Decide and set the model's visible flag; the answer is the flag.
    BOOL CheckCharacterVisible(CMvCharacterModel* model);
    BOOL CheckShipVisible(CMvShipModel* model);
    void AssignCharacterDetail();
    void AssignShipDetail();

    // The models of the last visible list, nearest first.
    const ModelList& GetVisibleModels() const { return visibleModels; }
    // The scene takes a model out when it removes it.
    void RemoveVisibleModel(CModelObject* model) { visibleModels.remove(model); }
    IRendererScene* GetScene() const { return scene; }
    // Empties the draw list without drawing.
    void ClearDrawList() { m_objects.clear(); }
    const ObjectMap& GetDrawList() const { return m_objects; }

protected:
    // The variants of UpdateVisibleList.
    void UpdateVisibleListLand();
    void UpdateVisibleListSea();
    void UpdateVisibleListPort();

    // The lens flare after the effects: the scene-sky variant (land, arena,
    // new town) and the weather variant (deck, real-time land, sea; the sea
    // does not ask for a camera).
    void DrawSceneSkyLensFlare();
    void DrawWeatherLensFlare(float strength, BOOL needCamera);
    // The weather sky pass with the scene's sky controller and clouds.
    void DrawWeatherSky(const D3DXCOLOR& colour);
    // The start of a frame under the real-time sky: the weather sky pass when
    // the scene has a sky controller, then the default state without alpha
    // blending for the opaque pass.
    void BeginWeatherFrame(C3DDevice* device, const D3DXCOLOR& haze, BOOL hasSky);
    void DrawOverlay(int pass);
    void DrawEffects();

    IRendererScene* scene;
    ModelList visibleModels;
};
