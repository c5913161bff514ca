#include "scenes/effects/Fireworks.h"

#include <cstdlib>

#include "data/SoundEffects.h"
#include "engine/objects/EngineMath.h"
#include "models/character/MvCharacter.h"
#include "scenes/effects/SceneEffectSystem.h"
#include "world/GameCore.h"

namespace FireworksFile
{
const WORD kNoSound = 0xFFFF;
const WORD kLaunchSounds[9] = {3612, 3612, 3613, 3613, 3614, 3614, 3612, 3612, kNoSound};
const WORD kBurstSounds[9] = {3615, 3615, 3616, 3616, 3617, 3617, 3618, 3618, kNoSound};
const int kFirstBursts[7] = {700, 707, 714, 721, 728, 735, 743};
const int kShowBursts[3] = {193, 194, 195};

// A whole number from 0 to n inclusive.
int FireworksRandom(int n)
{
    return (int)((LONGLONG)rand() * ((LONGLONG)n + 1) / 32768);
}

int ColorIndex(int color)
{
    return color > 10 ? color - 11 : color - 1;
}

CMvCharacter* FindFireworksCharacter(DWORD id)
{
    CGameCore* core = GetGameCore();
    return core ? core->FindCharacter(id) : NULL;
}

D3DXVECTOR4 PositionOf(const CMvCharacter& c)
{
    D3DXVECTOR4 p;
    c.GetPosition(p.x, p.y, p.z, p.w);
    return p;
}
}  // namespace FireworksFile

using namespace FireworksFile;

CFireworksList::CFireworksList() : launchedCount(0), m_pEffects(NULL) {}

CFireworksList::~CFireworksList()
{
    Clear();
}

BOOL CFireworksList::IsValid(int kind, int color)
{
    const int index = ColorIndex(color);
    return kind >= kFirstKind && kind <= kLastKind && index >= 0 && index <= 10;
}

int CFireworksList::GetLaunchEffect(int kind)
{
    return kind == 434 ? 742 : 699;
}

int CFireworksList::GetBurstEffect(int kind, int colorIndex)
{
    if (kind < kFirstKind || kind > kLastKind || colorIndex < 0 || colorIndex >= 7)
        return 0;
    if (kind == 435)
        return 797;
    if (kind == 436)
        return colorIndex < 3 ? kShowBursts[colorIndex] : CSceneEffectSystem::kNoEffect;
    return kFirstBursts[kind - kFirstKind] + colorIndex;
}

WORD CFireworksList::GetLaunchSound(int kind)
{
    return kind >= kFirstKind && kind <= kLastKind ? kLaunchSounds[kind - kFirstKind] : kNoSound;
}

WORD CFireworksList::GetBurstSound(int kind)
{
    return kind >= kFirstKind && kind <= kLastKind ? kBurstSounds[kind - kFirstKind] : kNoSound;
}

CFireworksData CFireworksList::Make(DWORD ownerId, int kind, int color)
{
    CFireworksData f;
    f.ownerId = ownerId;
    f.kind = (WORD)kind;
    f.color = (BYTE)color;
    f.flags = color > 10 ? 1 : 0;
    f.effects[0] = f.effects[1] = NULL;
    f.position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    f.repeating = 0;
    f.waitTime = 0.0f;
    f.counted = FALSE;
    return f;
}

void CFireworksList::AddForCharacter(DWORD ownerId, int kind, int color)
{
    if (!IsValid(kind, color) || !FindFireworksCharacter(ownerId))
        return;
    list.push_back(Make(ownerId, kind, color));
}

void CFireworksList::AddForPlayer(DWORD ownerId, int kind, int color)
{
    CGameCore* core = GetGameCore();
    if (!IsValid(kind, color) || !core || (DWORD)core->GetPlayer().GetID() != ownerId)
        return;
    CFireworksData f = Make(ownerId, kind, color);
    f.position = PositionOf(core->GetPlayer());
    f.counted = TRUE;
    list.push_front(f);
    ++launchedCount;
    if (!StartStage(list.front(), 0))
        Remove(list.begin());
}

void CFireworksList::AddAtPosition(int kind, int color, float x, float y, float z, float w)
{
    if (!IsValid(kind, color))
        return;
    CFireworksData f = Make(0, kind, color);
    f.position = D3DXVECTOR4(x, y, z, w);
    list.push_back(f);
}

void CFireworksList::AddRepeating(int color, float x, float y, float z, float w)
{
    if (!IsValid(kLastKind, color))
        return;
    CFireworksData f = Make(0, kLastKind, color);
    f.position = D3DXVECTOR4(x, y, z, w);
    f.repeating = 1;
    f.waitTime = (float)FireworksRandom(3);
    list.push_back(f);
}

BOOL CFireworksList::StartStage(CFireworksData& f, int stage)
{
    if (!m_pEffects)
        return TRUE;
    const int id = stage == 0 ? GetLaunchEffect(f.kind) : GetBurstEffect(f.kind, ColorIndex(f.color));
    // 1148 names no effect: the firework ends here.
    CEffectGroup* group = id < CSceneEffectSystem::kNoEffect ? m_pEffects->CreateEffectById(id, 0) : NULL;
    if (!group)
        return FALSE;
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, GetRandomFloat() * 2.0f * D3DX_PI);
    m._41 = f.position.x;
    m._42 = f.position.y;
    m._43 = f.position.z;
    group->SetMatrix(&m);
    group->Stop();
    f.effects[stage] = group;
    const WORD sound = stage == 0 ? GetLaunchSound(f.kind) : GetBurstSound(f.kind);
    if (sound != 0 && sound != kNoSound)
        PlaySoundEffectAt(sound, 0, f.position.x, f.position.y, f.position.z);
    return TRUE;
}

void CFireworksList::ReleaseStage(CFireworksData& f, int stage)
{
    if (f.effects[stage] && m_pEffects)
        m_pEffects->ReleaseEffect(f.effects[stage]);
    f.effects[stage] = NULL;
}

CFireworksList::Iterator CFireworksList::Remove(Iterator it)
{
    ReleaseStage(*it, 0);
    ReleaseStage(*it, 1);
    if (it->counted)
        --launchedCount;
    return list.erase(it);
}

void CFireworksList::Clear()
{
    while (!list.empty())
        Remove(list.begin());
    launchedCount = 0;
}

void CFireworksList::Update(float dt)
{
    BOOL showBurstStarted = FALSE;
    Iterator it = list.begin();
    while (it != list.end())
    {
        CFireworksData& f = *it;
        if (f.effects[0])
        {
            if (!f.effects[0]->IsPlaying())
            {
                ReleaseStage(f, 0);
                if (!StartStage(f, 1))
                {
                    it = Remove(it);
                    continue;
                }
            }
            ++it;
            continue;
        }
        if (f.effects[1])
        {
            if (!f.effects[1]->IsPlaying())
            {
                if (f.repeating)
                {
                    ReleaseStage(f, 1);
                    f.waitTime = (float)FireworksRandom(10);
                }
                else if (!(f.flags & 1))
                {
                    it = Remove(it);
                    continue;
                }
                else
                {
                    f.flags &= ~1;
                    ReleaseStage(f, 1);
                    f.position.y += 10000.0f;
                    if (!StartStage(f, 1))
                    {
                        it = Remove(it);
                        continue;
                    }
                }
            }
            ++it;
            continue;
        }
        if (launchedCount >= kMaxInAir)
        {
            ++it;
            continue;
        }
        if (f.repeating)
        {
            f.waitTime -= dt * 0.12f * (float)FireworksRandom(5);
            if (f.waitTime >= 0.0f)
                return;
            if (!showBurstStarted)
            {
                f.waitTime = 0.0f;
                if (!StartStage(f, 1))
                {
                    Remove(it);
                    return;
                }
                showBurstStarted = TRUE;
            }
            else
                f.waitTime = 0.48f;
        }
        else
        {
            if (f.ownerId)
            {
                CMvCharacter* owner = FindFireworksCharacter(f.ownerId);
                if (!owner || !owner->IsTargetable())
                {
                    Remove(it);
                    return;
                }
                f.position = PositionOf(*owner);
            }
            if (!StartStage(f, 0))
            {
                Remove(it);
                return;
            }
        }
        f.counted = TRUE;
        ++launchedCount;
        ++it;
    }
}
