#include "scenes/effects/LifeSounds.h"

#include <stdlib.h>
#include <string.h>

#include "data/SoundEffects.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
const WORD kLifeSoundsKindSounds[6] = {515, 516, 1281, 1282, 1283, 1284};
// 50,000 units, squared.
const float kLifeSoundsNearSq = 2.5e9f;
}  // namespace

WORD CMvLifeSoundList::GetKindSound(DWORD kind)
{
    return kind < 6 ? kLifeSoundsKindSounds[kind] : 65535;
}

float CMvLifeSoundList::NewTimer()
{
    const int a = rand() % 50;
    const int b = rand() % 50;
    return (a + b) * 0.1f + 5.0f;
}

void CMvLifeSoundList::Clear()
{
    m_points.clear();
}

void CMvLifeSoundList::BuildFrom(const BYTE* records, DWORD count)
{
    Clear();
    for (DWORD i = 0; records != NULL && i < count; ++i)
    {
        const BYTE* record = records + (size_t)i * 16;
        CMvChildLifeSound point;
        float xyz[3];
        memcpy(&point.kind, record, 4);
        memcpy(xyz, record + 4, 12);
        point.position = D3DXVECTOR4(xyz[0], xyz[1], xyz[2], 1.0f);
        point.timer = NewTimer();
        m_points.push_back(point);
    }
}

void CMvLifeSoundList::Build()
{
    Clear();
    CGameCore* core = GetGameCore();
    const CMvField* field = core != NULL ? core->GetMap().GetCurrentField() : NULL;
    if (field == NULL)
        return;
    for (INT_PTR i = 0; i < field->m_lifeSounds.GetCount(); ++i)
    {
        const SLifeSound& record = field->m_lifeSounds[i];
        CMvChildLifeSound point;
        point.kind = (DWORD)record.value;
        point.position = D3DXVECTOR4(record.x, record.y, record.z, 1.0f);
        point.timer = NewTimer();
        m_points.push_back(point);
    }
}

void CMvLifeSoundList::GetWorld(SLifeSoundWorld* out)
{
    IMvCharacterWorld& world = GetCharacterWorld();
    CMvCharacter* player = world.GetPlayerCharacter();
    out->hasPlayer = player != NULL;
    out->player = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    if (player != NULL)
    {
        float w;
        player->GetPosition(out->player.x, out->player.y, out->player.z, w);
    }
    CGameCore* core = GetGameCore();
    const BOOL hasField = core != NULL && core->GetMap().GetCurrentField() != NULL;
    out->fieldKind = hasField ? core->GetMap().GetFieldKind() : -1;
    out->specialField = hasField && core->GetMap().IsSpecialField();
    CMainScene* scene = GetMainScene();
    out->mainScene = scene != NULL;
    out->night = scene != NULL && scene->IsNight();
    out->weatherKind = (int)((world.GetWeatherWord() >> 12) & 7);
}

BOOL CMvLifeSoundList::Play(const CMvChildLifeSound& point, const SLifeSoundWorld& world)
{
    if (point.kind >= CMvChildLifeSound::kKindNone)
        return FALSE;
    if (point.kind >= 2 && world.fieldKind != 3 && world.fieldKind != 5)
        return FALSE;
    if (!world.mainScene || world.night)
        return FALSE;
    if (world.weatherKind >= 2 && !world.specialField)
        return FALSE;
    PlaySoundEffectAt(GetKindSound(point.kind), 0, point.position.x, point.position.y, point.position.z);
    return TRUE;
}

void CMvLifeSoundList::UpdateAll(float dt)
{
    if (m_points.empty())
        return;
    SLifeSoundWorld world;
    GetWorld(&world);
    UpdateAll(dt, world);
}

void CMvLifeSoundList::UpdateAll(float dt, const SLifeSoundWorld& world)
{
    const float d = dt < 1.0f ? dt : 1.0f;
    for (CMvChildLifeSound& point : m_points)
    {
        if (point.kind >= CMvChildLifeSound::kKindNone || !world.hasPlayer)
            continue;
        const float dx = point.position.x - world.player.x;
        const float dy = point.position.y - world.player.y;
        const float dz = point.position.z - world.player.z;
        if (dx * dx + dy * dy + dz * dz >= kLifeSoundsNearSq)
            continue;
        if (point.timer > 0.0f)
            point.timer -= d;
        if (point.timer <= 0.0f)
        {
            Play(point, world);
            point.timer = NewTimer();
        }
    }
}
