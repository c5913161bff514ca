#include "models/character/CharacterEffects.h"

#include <math.h>

#include <vector>

#include "data/SoundEffects.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "engine/objects/3DResource.h"
#include "models/common/EffectSystem.h"
#include "models/common/ModelResources.h"
#include "models/common/ModelTables.h"
#include "models/common/SoundEmitter.h"

namespace
{
// "effect" in the sound-bone column: the sound follows the effect's placement.
const int kSoundAtEffect = -2;
const int kNone = 1148;
const WORD kNoSound = 0xFFFF;
const int kAimedShot = 938;
const int kAimedPlacement = 2;
const int kSilentVolume = -10000;
const float kFadePerSecond = 10000.0f;

struct SStateEffectKind
{
    int effectId;
    WORD soundId;
    int soundBone;
    int effectPoint;
};

const SStateEffectKind kStateEffectKinds[kStateEffectKindCount] = {
    {1016, 1301, kSoundAtEffect, 0}, {1018, 1302, kSoundAtEffect, 0}, {1017, 1306, kSoundAtEffect, 0},
    {1019, 1303, kSoundAtEffect, 0}, {1021, 1307, kSoundAtEffect, 0}, {1022, 1305, kSoundAtEffect, 0},
    {1001, 1287, kSoundAtEffect, 0}, {1037, 1319, kSoundAtEffect, 0}, {1022, 1305, kSoundAtEffect, 0},
    {1072, 1335, kSoundAtEffect, 0}, {1073, 1379, kSoundAtEffect, 0}, {1074, 1378, kSoundAtEffect, 0},
    {1075, 1334, kSoundAtEffect, 0}, {1076, 1333, kSoundAtEffect, 0}, {1077, 1311, kSoundAtEffect, 0},
    {1078, 1323, kSoundAtEffect, 0}, {1079, 1302, kSoundAtEffect, 0}, {1034, 1323, kSoundAtEffect, 0},
    {1035, 1323, kSoundAtEffect, 0},
    // 19-22: chara states 6 to 9.
    {kNone, 521, 19, 0}, {kNone, 522, 19, 0}, {kNone, 523, 19, 0}, {kNone, 520, 19, 0},
    // 23, 24: character kinds 16 and 15.
    {695, kNoSound, kSoundAtEffect, 0}, {696, kNoSound, kSoundAtEffect, 0},
    // 25-28: chara states 74 to 77.
    {kNone, 538, 19, 0}, {kNone, 541, 19, 0}, {kNone, 539, 19, 0}, {kNone, 540, 19, 0},
    // 29-33: mark values 1 to 5.
    {785, kNoSound, 1, 1}, {783, kNoSound, 1, 1}, {784, kNoSound, 1, 1}, {799, kNoSound, 1, 1},
    {800, kNoSound, 1, 1},
    {798, kNoSound, kSoundAtEffect, 0}, {796, 1335, kSoundAtEffect, 0},
    // 36-41: kinds 28 to 33.
    {788, kNoSound, kSoundAtEffect, 0}, {789, kNoSound, kSoundAtEffect, 0}, {790, kNoSound, kSoundAtEffect, 0},
    {791, kNoSound, kSoundAtEffect, 0}, {792, kNoSound, kSoundAtEffect, 0}, {793, kNoSound, kSoundAtEffect, 0},
    // 42-48: chara states 85, 88, 82, 86, 87, 83, 84.
    {kNone, kNoSound, 19, 0}, {kNone, 547, 19, 0}, {kNone, 542, 19, 0}, {kNone, 543, 19, 0},
    {kNone, 544, 19, 0}, {kNone, 545, 19, 0}, {kNone, 546, 19, 0},
    {801, kNoSound, kSoundAtEffect, 0},
    // 50-52: part effects of the costume, head gear and right-hand item.
    {0, kNoSound, kSoundAtEffect, 1}, {0, kNoSound, kSoundAtEffect, 9}, {0, kNoSound, kSoundAtEffect, 19},
    // 53-59: battle slots 11 to 17.
    {0, kNoSound, kSoundAtEffect, 0}, {0, kNoSound, kSoundAtEffect, 0}, {0, kNoSound, kSoundAtEffect, 0},
    {0, kNoSound, kSoundAtEffect, 0}, {0, kNoSound, kSoundAtEffect, 0}, {0, kNoSound, kSoundAtEffect, 0},
    {0, kNoSound, kSoundAtEffect, 0},
    // 60-64: kinds 50 to 54.
    {999, kNoSound, kSoundAtEffect, 0}, {996, kNoSound, kSoundAtEffect, 0}, {998, kNoSound, kSoundAtEffect, 0},
    {997, kNoSound, kSoundAtEffect, 0}, {999, kNoSound, kSoundAtEffect, 0},
    // 65, 66: body 128 by its mode bits.
    {1146, kNoSound, kSoundAtEffect, 0}, {1147, kNoSound, kSoundAtEffect, 0},
};

WORD g_nextSerial;

BOOL IsKindIn(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

CMvCharacter* CharacterOf(CMvCharacterModel* model)
{
    return model ? model->GetCharacter() : NULL;
}

void ReleaseToScene(IModelEffect** effect)
{
    if (!*effect)
        return;
    IModelEffectSystem* system = GetModelEffectSystem();
    if (system)
        system->ReleaseEffect(*effect);
    *effect = NULL;
}

CChildModelObject* HandItemOf(CMvCharacterModel* model, int placement)
{
    if (!model)
        return NULL;
    return model->GetPart(placement == 5 ? CMvCharacterModel::kSlotOtherHand : CMvCharacterModel::kSlotRightHand);
}
}  // namespace

//---------------------------------------------------------------------------
// Conditions and placement
//---------------------------------------------------------------------------

BOOL GetModelBonePosition(CChildModelObject* object, int bone, D3DXVECTOR3* out)
{
    if (!object || bone < 0 || !object->GetModelData())
        return FALSE;
    CModelNode* node = object->GetNodeMatrix(static_cast<UINT>(bone));
    if (!node)
        return FALSE;
    *out = D3DXVECTOR3(node->m_world._41, node->m_world._42, node->m_world._43);
    return TRUE;
}

BOOL IsStateEffectConditionMet(CMvCharacterModel* model, int kind)
{
    CMvCharacter* character = CharacterOf(model);
    if (!character)
        return FALSE;
    const int state = character->GetCharaState();
    const int charaKind = character->GetCharaKind();
    if (IsKindIn(kind, 19, 22))
        return state == kind - 13;  // 6 to 9
    if (kind == 23)
        return charaKind == 16;
    if (kind == 24)
        return charaKind == 15;
    if (IsKindIn(kind, 25, 28))
        return state == kind + 49;  // 74 to 77
    if (IsKindIn(kind, 36, 41))
        return charaKind == kind - 8;  // 28 to 33
    if (IsKindIn(kind, 42, 48))
    {
        static const int kStates[] = {85, 88, 82, 86, 87, 83, 84};
        return state == kStates[kind - 42];
    }
    if (kind == 50)
        return (model->GetPartEffectFlags() & CMvCharacterModel::kEffectCostume) != 0;
    if (kind == 51)
        return (model->GetPartEffectFlags() & CMvCharacterModel::kEffectHeadGear) != 0;
    if (kind == 52)
        return (model->GetPartEffectFlags() & CMvCharacterModel::kEffectRightHand) != 0;
    if (IsKindIn(kind, 60, 64))
        return charaKind == kind - 10;  // 50 to 54
    // The land-battle member states, battle marks, battle effect slots, the
    // walking display modes and the body-128 mode byte are not kept by the
    // character yet: their kinds do not hold.
    return FALSE;
}

void BuildEffectPlacement(CMvCharacterModel* model, int placement, D3DXMATRIX* out)
{
    D3DXMatrixIdentity(out);
    if (!model)
        return;
    switch (placement)
    {
    case 1:
    {
        D3DXVECTOR4 lo, hi;
        model->GetBoundingBox(&lo, &hi);
        out->_42 = hi.y;
        break;
    }
    case 2:
    case 5:
    {
        CChildModelObject* item = HandItemOf(model, placement);
        if (!item || !item->GetModelData() || item->GetNodeSet().m_count <= 2)
            break;
        D3DXMATRIX bone, rigid, inverse;
        item->GetMatrix(&bone, 2);
        item->GetRigidMatrix(&rigid, 0);
        if (D3DXMatrixInverse(&inverse, NULL, &rigid))
            D3DXMatrixMultiply(out, &bone, &inverse);
        break;
    }
    case 3:
    case 4:
    {
        CChildModelObject* costume = model->GetPart(CMvCharacterModel::kSlotCostume);
        D3DXVECTOR3 root;
        if (!GetModelBonePosition(costume, 0, &root))
            break;
        D3DXMATRIX inverse;
        if (!D3DXMatrixInverse(&inverse, NULL, &model->GetWorldMatrix()))
            break;
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &root, &inverse);
        if (placement == 3)
        {
            out->_42 = root.y - model->GetWorldMatrix()._42;
        }
        else
        {
            out->_41 = local.x;
            out->_42 = local.y;
            out->_43 = local.z;
        }
        break;
    }
    default:
        break;
    }
}

//---------------------------------------------------------------------------
// State effect packages
//---------------------------------------------------------------------------

CCharaStateEffectPackage::CCharaStateEffectPackage(CMvCharacterModel* ownerModel, int packageKind)
    : serial(g_nextSerial++),
      kind(packageKind),
      effect(NULL),
      emitter(NULL),
      volume(0),
      ending(FALSE),
      endingTime(0.0f),
      owner(ownerModel),
      moveTimer(0.0f),
      battleSlot(-1)
{
}

CCharaStateEffectPackage::~CCharaStateEffectPackage()
{
    ReleaseEffect();
    StopSound();
}

void CCharaStateEffectPackage::ReleaseEffect()
{
    ReleaseToScene(&effect);
}

void CCharaStateEffectPackage::StopSound()
{
    FreeModelSoundEmitter(emitter);
    emitter = NULL;
}

void CCharaStateEffectPackage::Restart()
{
    ReleaseEffect();
    StopSound();
    volume = 0;
    ending = FALSE;
    endingTime = 0.0f;
    moveTimer = 0.0f;
    battleSlot = -1;
}

void CCharaStateEffectPackage::BeginEnding()
{
    if (ending)
        return;
    ending = TRUE;
    endingTime = 0.0f;
    if (effect)
        effect->Terminate();
}

void CCharaStateEffectPackage::CreateEffect()
{
    const SStateEffectKind& row = kStateEffectKinds[kind];
    int effectId = row.effectId;
    // The equipment effect records (kinds 50-52) and the battle effect slots
    // (53-59) are not loaded yet: those kinds make no effect.
    if (IsKindIn(kind, 50, 59))
        return;
    if (effectId >= kNone)
        return;
    IModelEffectSystem* system = GetModelEffectSystem();
    if (!system)
        return;
    effect = system->CreateEffectById(effectId, 0);
    if (!effect)
        return;
    SEffectTableEntry entry;
    GetEffectTableEntry(&entry, effectId);
    D3DXMATRIX placement;
    BuildEffectPlacement(owner, entry.placementKind, &placement);
    effect->SetMatrix(placement);
    effect->Attach(owner, row.effectPoint);
    effect->Play();
}

BOOL CCharaStateEffectPackage::GetSoundPosition(D3DXVECTOR3* out)
{
    const SStateEffectKind& row = kStateEffectKinds[kind];
    if (row.effectId < kNone)
    {
        if (!effect)
            return FALSE;
        D3DXMATRIX m;
        effect->GetMatrix(&m);
        D3DXMATRIX world;
        D3DXMatrixMultiply(&world, &m, &owner->GetWorldMatrix());
        *out = D3DXVECTOR3(world._41, world._42, world._43);
        return TRUE;
    }
    return GetModelBonePosition(owner, row.soundBone, out);
}

void CCharaStateEffectPackage::UpdateSound(float dt)
{
    if (!emitter)
        return;
    D3DXVECTOR3 at;
    if (GetSoundPosition(&at))
        emitter->SetPosition(at.x, at.y, at.z);
    if (ending)
    {
        volume -= static_cast<int>(kFadePerSecond * dt);
        if (volume < kSilentVolume)
            volume = kSilentVolume;
        emitter->SetVolume(volume);
    }
}

BOOL CCharaStateEffectPackage::Update(float dt)
{
    if (ending)
    {
        if (!effect || !effect->IsPlaying())
            return FALSE;
        UpdateSound(dt);
        endingTime += dt;
        return TRUE;
    }
    CMvCharacter* character = CharacterOf(owner);
    if (!character || !character->IsTargetable())
    {
        ReleaseEffect();
        StopSound();
        return TRUE;
    }
    const SStateEffectKind& row = kStateEffectKinds[kind];
    if (!effect && row.effectId < kNone)
        CreateEffect();
    if (!emitter && row.soundId != kNoSound)
    {
        if (row.effectId < kNone && !effect)
        {
            UpdateSound(dt);
            return TRUE;
        }
        D3DXVECTOR3 at;
        if (GetSoundPosition(&at))
        {
            emitter = AllocModelSoundEmitter();
            if (emitter)
            {
                volume = 0;
                emitter->SetVolume(volume);
                emitter->PlayAt(row.soundId, serial, at.x, at.y, at.z, 0);
            }
        }
        return TRUE;
    }
    UpdateSound(dt);
    return TRUE;
}

BOOL CCharaStateEffectPackageMap::Add(int kind)
{
    if (kind < 0 || kind >= kStateEffectKindCount)
        return FALSE;
    CCharaStateEffectPackage* package = Find(kind);
    if (package)
    {
        if (package->ending)
            package->Restart();
        return TRUE;
    }
    m_packages[kind] = new CCharaStateEffectPackage(m_owner, kind);
    return TRUE;
}

CCharaStateEffectPackage* CCharaStateEffectPackageMap::Find(int kind) const
{
    std::map<int, CCharaStateEffectPackage*>::const_iterator it = m_packages.find(kind);
    return it != m_packages.end() ? it->second : NULL;
}

void CCharaStateEffectPackageMap::UpdateConditions()
{
    const BOOL visible = m_owner && m_owner->IsVisible();
    for (auto& entry : m_packages)
        if (!visible || !IsStateEffectConditionMet(m_owner, entry.first))
            entry.second->BeginEnding();
    if (!visible)
        return;
    for (int kind = 0; kind < kStateEffectKindCount; ++kind)
    {
        if (!IsStateEffectConditionMet(m_owner, kind))
            continue;
        CCharaStateEffectPackage* package = Find(kind);
        if (package && !package->ending)
            continue;
        Add(kind);
    }
}

void CCharaStateEffectPackageMap::Update(float dt)
{
    std::vector<int> finished;
    for (auto& entry : m_packages)
        if (!entry.second->Update(dt))
            finished.push_back(entry.first);
    for (int kind : finished)
    {
        delete m_packages[kind];
        m_packages.erase(kind);
    }
}

void CCharaStateEffectPackageMap::StopSounds()
{
    for (auto& entry : m_packages)
        entry.second->StopSound();
}

void CCharaStateEffectPackageMap::Clear()
{
    for (auto& entry : m_packages)
        delete entry.second;
    m_packages.clear();
}

//---------------------------------------------------------------------------
// Shot effects
//---------------------------------------------------------------------------

BOOL CCharaShotEffect::Update(float dt)
{
    if (!effect)
        return FALSE;
    if ((placement == 2 || placement == 5) && owner)
    {
        CChildModelObject* item = HandItemOf(owner, placement);
        if (!item || !item->GetModelData())
            return FALSE;
    }
    if (owner)
    {
        SEffectTableEntry entry;
        GetEffectTableEntry(&entry, effectId);
        D3DXMATRIX world = matrix;
        if (!worldFrame)
            D3DXMatrixMultiply(&world, &matrix, &owner->GetWorldMatrix());
        for (const SEffectSound& s : entry.sounds)
        {
            if (s.soundId == kNoSound)
                continue;
            const float t = static_cast<float>(s.delayMs) * 0.001f;
            if (elapsed <= t && t < elapsed + dt)
                PlaySoundEffectAt(s.soundId, 0, world._41, world._42, world._43);
        }
    }
    elapsed += dt;
    return effect->IsPlaying();
}

CCharaShotEffect* CMvCharaShotEffectMap::Find(int effectId) const
{
    std::map<int, CCharaShotEffect*>::const_iterator it = m_effects.find(effectId);
    return it != m_effects.end() ? it->second : NULL;
}

void CMvCharaShotEffectMap::Add(int effectId, int placement, int battleSlot)
{
    // The land-battle effect slots are not kept yet: a slot names nothing.
    (void)battleSlot;
    battleSlot = -1;
    if (effectId < 0 || effectId >= kNone)
        return;
    Remove(effectId);
    SEffectTableEntry entry;
    GetEffectTableEntry(&entry, effectId);
    if (effectId == kAimedShot)
        placement = kAimedPlacement;
    else if (placement == -1)
        placement = entry.placementKind;
    const BOOL worldFrame = entry.worldFrame == 1;

    D3DXMATRIX matrix;
    BuildEffectPlacement(m_owner, placement, &matrix);
    if (worldFrame && m_owner)
        D3DXMatrixMultiply(&matrix, &matrix, &m_owner->GetWorldMatrix());

    CMvCharacter* character = CharacterOf(m_owner);
    if (effectId == kAimedShot && character)
    {
        float x, y, z, w;
        character->GetPosition(x, y, z, w);
        const D3DXVECTOR4& aim = character->GetAimPosition();
        const float yaw = atan2f(aim.x - x, aim.z - z);
        D3DXMATRIX turn;
        D3DXMatrixRotationY(&turn, yaw);
        CChildModelObject* item = HandItemOf(m_owner, kAimedPlacement);
        D3DXVECTOR3 at;
        if (item && GetModelBonePosition(item, 1, &at))
        {
            turn._41 = at.x;
            turn._42 = at.y;
            turn._43 = at.z;
        }
        matrix = turn;
    }

    IModelEffectSystem* system = GetModelEffectSystem();
    IModelEffect* effect = system ? system->CreateEffectById(effectId, 0) : NULL;
    if (!effect)
        return;
    CCharaShotEffect* shot = new CCharaShotEffect;
    shot->effectId = effectId;
    shot->effect = effect;
    shot->owner = m_owner;
    shot->battleSlot = battleSlot;
    shot->placement = placement;
    shot->worldFrame = worldFrame;
    shot->matrix = matrix;
    if (!m_owner)
    {
        D3DXMATRIX at;
        D3DXMatrixTranslation(&at, matrix._41, matrix._42, matrix._43);
        effect->SetMatrix(at);
        effect->Attach(NULL, 0);
    }
    else
    {
        effect->SetMatrix(matrix);
        if (worldFrame)
            effect->Attach(NULL, 0);
        else if (entry.placementKind == 2 || entry.placementKind == 5)
            effect->Attach(HandItemOf(m_owner, entry.placementKind), 0);
        else
            effect->Attach(m_owner, 0);
    }
    effect->Play();
    m_effects[effectId] = shot;
}

void CMvCharaShotEffectMap::Remove(int effectId)
{
    std::map<int, CCharaShotEffect*>::iterator it = m_effects.find(effectId);
    if (it == m_effects.end())
        return;
    ReleaseToScene(&it->second->effect);
    delete it->second;
    m_effects.erase(it);
}

void CMvCharaShotEffectMap::Update(float dt)
{
    std::vector<int> finished;
    for (auto& entry : m_effects)
        if (!entry.second->Update(dt))
            finished.push_back(entry.first);
    for (int id : finished)
        Remove(id);
}

void CMvCharaShotEffectMap::Clear()
{
    for (auto& entry : m_effects)
    {
        ReleaseToScene(&entry.second->effect);
        delete entry.second;
    }
    m_effects.clear();
}

//---------------------------------------------------------------------------
// The model's motion-event and effect operations
//---------------------------------------------------------------------------

namespace
{
const UINT kMotionResourceKind = 2;
}  // namespace

void CMvCharacterModel::SetActionEvents(int actionId)
{
    if (m_pMotionController)
        m_pMotionController->SetActionEvents(actionId);
}

void CMvCharacterModel::SetMotionEvents(int motionId)
{
    if (m_pMotionController)
        m_pMotionController->SetMotionEvents(motionId);
}

void CMvCharacterModel::ClearActionEvents()
{
    if (m_pMotionController)
        m_pMotionController->ClearActionEvents();
}

void CMvCharacterModel::AddShotEffect(int effectId)
{
    AddShotEffectEx(effectId, -1, -1);
}

void CMvCharacterModel::AddShotEffectEx(int effectId, int placement, int buffIndex)
{
    if (m_pMotionController)
        m_pMotionController->GetShotEffects().Add(effectId, placement, buffIndex);
}

void CMvCharacterModel::RemoveShotEffect(int effectId)
{
    if (m_pMotionController)
        m_pMotionController->GetShotEffects().Remove(effectId);
}

void CMvCharacterModel::ClearEffects()
{
    if (!m_pMotionController)
        return;
    m_pMotionController->GetShotEffects().Clear();
    m_pMotionController->GetStateEffects().Clear();
}

void CMvCharacterModel::StopStateEffectSounds()
{
    if (m_pMotionController)
        m_pMotionController->GetStateEffects().StopSounds();
}

// Preloading holds one reference to each motion of the body until the
// matching release gives it back.
namespace
{
std::map<UINT, std::vector<C3DResource*> >& PreloadedMotions()
{
    static std::map<UINT, std::vector<C3DResource*> > s_motions;
    return s_motions;
}

UINT GetBodyMotionResourceId(int bodyId, int motionId)
{
    const int index = GetMotionIndex(bodyId, motionId, MOTION_VARIANT_BODY);
    return index >= 0 ? ((static_cast<UINT>(index) & 0xFFFF) | kResIdBodyMotion) : kResIdNone;
}
}  // namespace

void CMvCharacterModel::PreloadMotions(int bodyId, UINT count, const int* motionIds)
{
    for (UINT i = 0; motionIds && i < count; ++i)
    {
        const UINT id = GetBodyMotionResourceId(bodyId, motionIds[i]);
        C3DResource* motion = id != kResIdNone ? AcquireModelResource(kMotionResourceKind, id) : NULL;
        if (motion)
            PreloadedMotions()[id].push_back(motion);
    }
}

void CMvCharacterModel::ReleaseMotions(int bodyId, UINT count, const int* motionIds)
{
    for (UINT i = 0; motionIds && i < count; ++i)
    {
        const UINT id = GetBodyMotionResourceId(bodyId, motionIds[i]);
        std::map<UINT, std::vector<C3DResource*> >::iterator it = PreloadedMotions().find(id);
        if (it == PreloadedMotions().end())
            continue;
        C3DResource::Release(it->second.back());
        it->second.pop_back();
        if (it->second.empty())
            PreloadedMotions().erase(it);
    }
}
