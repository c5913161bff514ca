// The character list and the field object list of the game core: creation,
// refresh and removal of the objects that the server reports, and the
// per-frame budget of information requests.
#include "platform/pch.h"

#include "world/GameCore.h"

#include "protocol/MapCoordinates.h"

#include <math.h>

namespace {
const DWORD kGhostKindAlways = 27;
const DWORD kGhostKindMarked1 = 43;
const DWORD kGhostKindMarked2 = 44;
const DWORD kNoPriority = 0xFFFFFFFF;
const DWORD kFarthestPriority = 0xFFFFFFFE;

struct SPrioritized {
    DWORD priority;
    CMvCharacter* character;
};

int ComparePriority(const void* a, const void* b) {
    const DWORD pa = static_cast<const SPrioritized*>(a)->priority;
    const DWORD pb = static_cast<const SPrioritized*>(b)->priority;
    return pa < pb ? -1 : pa > pb ? 1 : 0;
}

int LookGroup(BOOL special) { return special ? kDataSeaLook : kDataLandLook; }
int ExtraGroup(BOOL special) { return special ? kDataSeaExtra : kDataLandExtra; }
}  // namespace

CMvCharacter* CGameCore::FindCharacter(DWORD id) const {
    return static_cast<CMvCharacter*>(MapFindPtr(m_characters, (int)id));
}

CMvCharacter* CGameCore::CreateCharacter(DWORD id) {
    if (CMvCharacter* listed = FindCharacter(id)) return listed;
    CMvCharacter* character = NULL;
    if (id != 0 && id == (DWORD)m_player.GetID()) {
        // Listed again for a new login: it starts from the origin.
        m_player.m_position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
        character = &m_player;
    } else {
        CGameObjectCreate record;
        record.m_nID = (int)id;
        character = static_cast<CMvCharacter*>(CreateGameObject(RUNTIME_CLASS(CMvCharacter), &record));
    }
    if (character != NULL) m_characters.SetAt((int)id, character);
    return character;
}

void CGameCore::AppearCharacter(DWORD id) {
    if (id != 0 && id == (DWORD)m_player.GetID()) {
        CMvCharacter* player = CreateCharacter(id);
        if (player == NULL) return;
        const BOOL special = IsSpecialFieldMode();
        player->NeedBlock(kDataBasic);
        player->NeedBlock(kDataSecond);
        player->NeedBlock(LookGroup(special));
        player->NeedBlock(ExtraGroup(special));
        player->SendPendingRequests();
        return;
    }
    if (FindCharacter(id) == NULL) CreateCharacter(id);
}

BOOL CGameCore::RemoveCharacter(DWORD id) { return m_characters.Remove((int)id); }

void CGameCore::RemoveAllCharacters() {
    m_characters.DestroyAll();
    GetOutlineCache().PurgeTemporary();
}

void CGameCore::RequestCharacterInfo(DWORD id) {
    if (id == (DWORD)m_player.GetID()) return;
    AppearCharacter(id);
    CMvCharacter* character = FindCharacter(id);
    if (character == NULL) return;
    if (!character->IsBlockRequested(kDataBasic) && !character->IsBlockPresent(kDataBasic))
        character->NeedBlock(kDataBasic);
    character->NeedBlock(kDataSecond);
}

void CGameCore::RefreshCharacter(DWORD id) {
    CMvCharacter* character = FindCharacter(id);
    if (character == NULL) return;
    for (int group : {kDataSecond, kDataLandLook, kDataSeaLook}) {
        character->ClearStateFlags(1u << group);
        character->ClearBlockRequest(group);
    }
    if (IsSpecialFieldMode()) {
        const D3DXVECTOR4& direction = character->m_direction;
        const float heading = (float)DirectionToByte(direction.x, direction.z) * -3.1415927f / 90.0f;
        RestartCharacterMovement(*character, GetObjectPosition(*character), heading);
    }
    DetachCharacterModels(id);
}

void CGameCore::RequestAppearance(DWORD id) {
    CMvCharacter* character = FindCharacter(id);
    if (character == NULL || character->IsPlayer()) return;
    character->NeedBlock(LookGroup(IsSpecialFieldMode()));
}

void CGameCore::CreateEventCharacter(DWORD id) {
    if (FindCharacter(id) != NULL) return;
    CMvCharacter* character = CreateCharacter(id);
    if (character == NULL) return;
    character->SetBlockPresent(kDataBasic);
    character->SetBlockPresent(kDataSecond);
    character->NeedBlock(LookGroup(IsSpecialFieldMode()));
}

void CGameCore::CreateEventCharacterNow(DWORD id) {
    if (FindCharacter(id) != NULL) return;
    CMvCharacter* character = CreateCharacter(id);
    if (character == NULL) return;
    character->NeedBlock(kDataBasic);
    character->SendPendingRequests();
    character->SetBlockPresent(kDataSecond);
    character->NeedBlock(LookGroup(IsSpecialFieldMode()));
}

BOOL CGameCore::ReattachLandModel(CMvCharacter* character) {
    IWorldSceneLink* scene = GetWorldSceneLink();
    if (character == NULL || scene == NULL) return TRUE;
    character->DetachModel();
    scene->RemoveCharacterModel(character->GetID());
    scene->AddCharacterModel(character);
    return TRUE;
}

BOOL CGameCore::ReattachShipModel(CMvCharacter* character) {
    IWorldSceneLink* scene = GetWorldSceneLink();
    if (character == NULL || scene == NULL) return TRUE;
    character->DetachShipModel();
    scene->RemoveCharacterModel(character->GetID());
    scene->AddCharacterModel(character);
    return TRUE;
}

BOOL CGameCore::ReattachGroundObject(CMvCharacter* character) {
    IWorldSceneLink* scene = GetWorldSceneLink();
    if (character == NULL || scene == NULL) return TRUE;
    character->DetachFixModel();
    scene->DetachCharacterObject(character->GetID());
    scene->AttachCharacterObject(character);
    return TRUE;
}

void CGameCore::DetachCharacterModels(DWORD id) {
    CMvCharacter* character = FindCharacter(id);
    IWorldSceneLink* scene = GetWorldSceneLink();
    if (character == NULL || scene == NULL) return;
    character->DetachModel();
    character->DetachShipModel();
    character->DetachFixModel();
    scene->RemoveCharacterModel((int)id);
    scene->DetachCharacterObject((int)id);
    scene->RemoveShownName((int)id);
}

CFieldObject* CGameCore::FindFieldObject(DWORD id) const {
    return static_cast<CFieldObject*>(MapFindPtr(m_fieldObjects, (int)id));
}

CFieldObject* CGameCore::CreateFieldObject(DWORD id) {
    if (CFieldObject* listed = FindFieldObject(id)) return listed;
    CGameObjectCreate record;
    record.m_nID = (int)id;
    CFieldObject* object = static_cast<CFieldObject*>(CreateGameObject(RUNTIME_CLASS(CFieldObject), &record));
    if (object != NULL) m_fieldObjects.SetAt((int)id, object);
    return object;
}

void CGameCore::RemoveAllFieldObjects() { m_fieldObjects.DestroyAll(); }

BOOL CGameCore::IssueInfoRequests(int budget) {
    int total = 0;
    POSITION pos = m_fieldObjects.GetStartPosition();
    while (pos != NULL) {
        int id = 0;
        CGameObject* object = NULL;
        m_fieldObjects.GetNextAssoc(pos, id, object);
        total += static_cast<CFieldObject*>(object)->RequestInfo();
        if (total >= budget) return TRUE;
    }

    std::vector<SPrioritized> work;
    work.reserve((size_t)m_characters.GetCount());
    pos = m_characters.GetStartPosition();
    while (pos != NULL) {
        int id = 0;
        CGameObject* object = NULL;
        m_characters.GetNextAssoc(pos, id, object);
        SPrioritized entry = {0, static_cast<CMvCharacter*>(object)};
        work.push_back(entry);
    }

    if (work.size() > 1) {
        const CPosition3D playerPosition = GetObjectPosition(m_player);
        const BOOL playerPlaced = m_player.IsBlockPresent(kDataSecond);
        for (SPrioritized& entry : work) {
            CMvCharacter* character = entry.character;
            if (character == &m_player) {
                entry.priority = 0;
            } else if (m_seaBattle.IsInBattle() && m_seaBattle.IsParticipant(character)) {
                entry.priority = 1;
            } else if (character->IsBlockNeeded(kDataBasic) && !character->IsBlockRequested(kDataBasic)) {
                entry.priority = 2;
            } else if (character->IsBlockNeeded(kDataSecond) && !character->IsBlockRequested(kDataSecond)) {
                entry.priority = 3;
            } else if (playerPlaced) {
                // Only the horizontal distance counts.
                const CPosition3D position = GetObjectPosition(*character);
                const double dx = (double)position.x - playerPosition.x;
                const double dz = (double)position.z - playerPosition.z;
                // Truncated before the factor: below one unit squared counts as 0.
                const double weighted = 4.0 * floor(dx * dx + dz * dz);
                entry.priority = weighted >= (double)kFarthestPriority ? kFarthestPriority : (DWORD)weighted;
            } else {
                entry.priority = kNoPriority;
            }
        }
        qsort(work.data(), work.size(), sizeof(SPrioritized), ComparePriority);
        while (!work.empty() && work.back().priority == kNoPriority) work.pop_back();
    }

    for (const SPrioritized& entry : work) {
        total += entry.character->SendPendingRequests();
        if (total >= budget) break;
    }
    return TRUE;
}

BOOL CGameCore::IsGhosted(const CMvCharacter* character) const {
    if (character == NULL || !IsFrameCountAtLeast3()) return FALSE;
    if (character == &m_player || IsSpecialFieldMode()) return FALSE;
    const BOOL markedKind = character->m_kind == kGhostKindMarked1 || character->m_kind == kGhostKindMarked2;
    if (((DWORD)character->GetID() < kPlayerIdLimit || character->m_kind == kGhostKindAlways) && !markedKind)
        return TRUE;
    if (!character->IsMarkShown()) return FALSE;
    const CMvCharacter* owner = FindCharacter(character->m_carrierId);
    if (owner == &m_player) return FALSE;
    return m_fieldFlags == 0;
}
