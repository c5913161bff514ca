// The effects a character model shows besides its parts: state effects that
// last while a condition of the character holds (a package of effect and
// positional sound per kind) and shot effects started once by effect id that
// live until their effect has finished, with up to three timed sounds.
#pragma once

#include <map>

#include <d3dx9math.h>

class CChildModelObject;
class CMvCharacterModel;
class IModelEffect;
class IModelSoundEmitter;

const int kStateEffectKindCount = 67;

class CCharaStateEffectPackage
{
public:
    CCharaStateEffectPackage(CMvCharacterModel* owner, int kind);
    ~CCharaStateEffectPackage();

    // Sets the package up again for its kind (a restart while ending).
    void Restart();
    // Once only: the effect is told to terminate.
    void BeginEnding();
    // FALSE when the package is finished and leaves the map.
    BOOL Update(float dt);
    void StopSound();
    void ReleaseEffect();

    WORD serial;
    int kind;
    IModelEffect* effect;
    IModelSoundEmitter* emitter;
    int volume;
    BOOL ending;
    float endingTime;
    CMvCharacterModel* owner;
    float moveTimer;
    int battleSlot;

private:
    CCharaStateEffectPackage(const CCharaStateEffectPackage&);
    CCharaStateEffectPackage& operator=(const CCharaStateEffectPackage&);

    void CreateEffect();
    BOOL GetSoundPosition(D3DXVECTOR3* out);
    void UpdateSound(float dt);
};

class CCharaStateEffectPackageMap
{
public:
    explicit CCharaStateEffectPackageMap(CMvCharacterModel* owner = NULL) : m_owner(owner) {}
    ~CCharaStateEffectPackageMap() { Clear(); }
    void SetOwner(CMvCharacterModel* owner) { m_owner = owner; }

    BOOL Add(int kind);
    void Update(float dt);
    void StopSounds();
    void Clear();
    CCharaStateEffectPackage* Find(int kind) const;
    size_t GetCount() const { return m_packages.size(); }

    // Each package that no longer holds starts ending; each kind that holds
    // and has no live package gets one.
    void UpdateConditions();

private:
    CCharaStateEffectPackageMap(const CCharaStateEffectPackageMap&);
    CCharaStateEffectPackageMap& operator=(const CCharaStateEffectPackageMap&);

    CMvCharacterModel* m_owner;
    std::map<int, CCharaStateEffectPackage*> m_packages;
};

class CCharaShotEffect
{
public:
    CCharaShotEffect() : effectId(1148), elapsed(0.0f), effect(NULL), owner(NULL), battleSlot(-1), placement(0), worldFrame(FALSE) {}

    BOOL Update(float dt);

    int effectId;
    float elapsed;
    IModelEffect* effect;
    CMvCharacterModel* owner;
    int battleSlot;
    int placement;
    BOOL worldFrame;
    D3DXMATRIX matrix;
};

class CMvCharaShotEffectMap
{
public:
    explicit CMvCharaShotEffectMap(CMvCharacterModel* owner = NULL) : m_owner(owner) {}
    ~CMvCharaShotEffectMap() { Clear(); }
    void SetOwner(CMvCharacterModel* owner) { m_owner = owner; }

    // placement -1: from the effect table.
    void Add(int effectId, int placement, int battleSlot);
    void Remove(int effectId);
    void Update(float dt);
    void Clear();
    CCharaShotEffect* Find(int effectId) const;
    size_t GetCount() const { return m_effects.size(); }

private:
    CMvCharaShotEffectMap(const CMvCharaShotEffectMap&);
    CMvCharaShotEffectMap& operator=(const CMvCharaShotEffectMap&);

    CMvCharacterModel* m_owner;
    std::map<int, CCharaShotEffect*> m_effects;
};

// The state effect kinds whose condition holds for the model's character now.
BOOL IsStateEffectConditionMet(CMvCharacterModel* model, int kind);
// The world position of a bone of a model object; FALSE without the bone.
BOOL GetModelBonePosition(CChildModelObject* object, int bone, D3DXVECTOR3* out);
// The placement matrix of an effect-table placement kind, in model space.
void BuildEffectPlacement(CMvCharacterModel* model, int placement, D3DXMATRIX* out);
