// What the character, ship and fixed models ask of the current world scene.
// The scenes sit above the models, so the models reach the scene only through
// this interface: the scene that owns the world installs itself with
// SetModelScene while it runs and removes itself (NULL) when it goes.
// GetModelScene answering NULL means there is no main scene, and every caller
// then does nothing (the models keep their last ground record, attach to
// nothing, start no effect).
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

class C3DDevice;
class CCamera;
class CModelObject;
class CMvMonster;
// The scene's effect systems, started by effect-table id (declared with the
// effect tables of the models).
class IModelEffectSystem;
// The walk mesh of the land-type scenes (declared with the movement).
class IWalkMesh;
// A running phenomenon flow presentation of the scene (opaque to the models).
class CPhenomenonFlow;

// The scene's answer for the ground at one point. The model keeps the last
// one and asks again only when its x or z differs from the keys.
struct SGroundInfo
{
    float keyZ;
    float keyX;
    float height;
    D3DXVECTOR4 normal;  // w 0
    DWORD kind;          // 0-15 select footstep sounds and footprints
    float shade;         // above 0.7 the ground shadow is shown
    DWORD extra;         // handed to callers as the scene gave it
};

// A seat the scene keeps for one character (a seat of kind 0 to the
// movement code): where it stands on the ground and the way it faces.
struct SReservedSeat
{
    D3DXVECTOR4 position;
    D3DXVECTOR4 direction;  // w 0
};

class IModelScene
{
public:
    // The two effect systems of a scene: the general one, and the one that
    // holds ship and pet wakes.
    enum { kGeneralEffects = 0, kWakeEffects = 1, kEffectSystemCount = 2 };

    virtual ~IModelScene() {}

    // Ground. A scene without ground data answers FALSE and leaves the
    // record untouched; the height of a scene without ground is 0.
    virtual BOOL HasGround() = 0;
    virtual float GetGroundHeight(float x, float z) = 0;
    virtual void GetGroundInfo(float x, float z, SGroundInfo* out) = 0;
    // Draws a character's ground shadow; nothing in scenes without ground.
    virtual void DrawGroundShadow(C3DDevice* device, const D3DXVECTOR4* position, float alpha) = 0;

    // Seats and walking. FindReservedSeat answers NULL when the scene keeps
    // no seat for the character (callers pass mode 1). GetWalkMesh answers
    // NULL for scenes without a walk mesh and while it is not loaded.
    virtual const SReservedSeat* FindReservedSeat(int characterId, int mode) = 0;
    virtual IWalkMesh* GetWalkMesh() = 0;
    virtual BOOL IsWalkMeshLoaded() = 0;
    // The scene's own movement lock (the player's character stays put).
    virtual BOOL IsMovementLocked() = 0;

    // Presentation. IsExclusive is set while a lore flow presentation runs:
    // other players and the kinds 41 and 42 cannot be targeted then, and ship
    // state effects are hidden, as they are while a phenomenon flow runs.
    virtual BOOL IsExclusive() = 0;
    virtual CPhenomenonFlow* GetPhenomenonFlow() = 0;
    // TRUE while the scene's overlay object takes the input (other players
    // cannot be selected then); FALSE without an overlay.
    virtual BOOL IsOverlayTakingInput() = 0;

    // kGeneralEffects or kWakeEffects; NULL when the scene has none.
    virtual IModelEffectSystem* GetEffectSystem(int index) = 0;

    // Lighting while a model draws: the positional lighting at a point, or the
    // scene's general lighting of the model.
    virtual void ApplyPointLighting(C3DDevice* device, const D3DXVECTOR4* position) = 0;
    virtual void ApplyModelLighting(C3DDevice* device, CModelObject* model) = 0;

    // The scene camera (view matrix, eye, target, near distance); NULL when
    // the scene has none.
    virtual const CCamera* GetCamera() = 0;

    // The sea scene. Other scenes answer FALSE, 0 and NULL.
    virtual BOOL IsSeaScene() = 0;
    virtual float GetSeaHeight(const D3DXVECTOR4* position) = 0;
    virtual CMvMonster* FindMonster(int characterId) = 0;
};

// The scene the models see, NULL when there is no main scene.
IModelScene* GetModelScene();
void SetModelScene(IModelScene* scene);
