// How the models start effects: the main scene's effect system makes an
// effect by effect-table id and takes it back when the model is done with it.
// The scenes own the real systems and hand them out through the main scene
// (ModelScene.h); without a main scene no effect is made and every caller
// carries on without it.
#pragma once

#include <windows.h>

#include <d3dx9math.h>

class IAttachment;

// A running effect (all its elements) as the models handle it.
class IModelEffect
{
public:
    virtual ~IModelEffect() {}
    // The world (or, while attached, the attachment-relative) matrix of
    // every element.
    virtual void SetMatrix(const D3DXMATRIX& matrix) = 0;
    virtual void GetMatrix(D3DXMATRIX* out) const = 0;
    // Every element follows the attachment at the point (NULL: follows nothing).
    virtual void Attach(IAttachment* attachment, int point) = 0;
    // Starts every element from the beginning.
    virtual void Play() = 0;
    // Every element ends its own way; IsPlaying turns FALSE once all have.
    virtual void Terminate() = 0;
    virtual BOOL IsPlaying() const = 0;
    // Shows or hides every element (a hidden element stays and plays on);
    // an effect that cannot hide its elements keeps showing them.
    virtual void SetVisible(BOOL /*visible*/) {}
};

class IModelEffectSystem
{
public:
    virtual ~IModelEffectSystem() {}
    // The effect of an effect-table id, or NULL when the table names no
    // effect data or it cannot be loaded. The model code passes flags 0.
    virtual IModelEffect* CreateEffectById(int effectId, DWORD flags) = 0;
    // Hands an effect made here back (the system ends and frees it).
    virtual void ReleaseEffect(IModelEffect* effect) = 0;
    virtual void PlayEffectById(int effectId, const D3DXMATRIX& matrix, int count) = 0;
    virtual void EmitEffectWithVelocity(int effectId, const D3DXMATRIX& matrix,
                                        const D3DXVECTOR3& velocity, int count) = 0;
    virtual void EmitEffectAlongDirection(int effectId, const D3DXVECTOR3& position,
                                          const D3DXVECTOR3& direction, int count) = 0;
    virtual void SetEffectParam(int effectId, int parameter, float value) = 0;
};

// The main scene's effect systems: 0 the general one, 1 the wakes of ships
// and pets. NULL while no world scene runs.
IModelEffectSystem* GetModelEffectSystem(int which = 0);
