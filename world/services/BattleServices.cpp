#include "platform/pch.h"

#include "world/services/BattleServices.h"

#include "world/GameCore.h"
#include "world/services/CharacterServices.h"
#include "world/services/NetServices.h"
#include "world/services/ServiceCallObserver.h"

IMPLEMENT_DYNCREATE(CFieldObject, CGameObject)

namespace {
const int kFieldObjectRequestCost = 2;
}  // namespace

BOOL CSeaBattleInfo::IsParticipant(const CMvCharacter* character) const {
    if (character == NULL) return FALSE;
    for (INT_PTR i = 0; i < m_participants.GetSize(); ++i)
        if (m_participants[i] == (DWORD)character->GetID()) return TRUE;
    return FALSE;
}

void CSeaBattleInfo::Reset() {
    m_inBattle = FALSE;
    m_type = 0;
    m_range = 0.0f;
    m_counter = 0;
    m_participants.RemoveAll();
}

// No fall is pending until the land battle is built.
int GetLandBattleFallState() { return AnswerServiceQuery("GetLandBattleFallState", 0); }
void ClearLandBattleDelayedCommands() { NotifyServiceCall("ClearLandBattleDelayedCommands"); }
void ResetSeaBattleBookkeeping() { NotifyServiceCall("ResetSeaBattleBookkeeping"); }

int CFieldObject::RequestInfo() {
    if ((m_state & kStateNeedsInfo) == 0 || (m_state & (kStateAsked | kStateArrived)) != 0) return 0;
    CGameCore* core = GetGameCore();
    if (core != NULL) {
        CMvObjCache& cache = core->GetObjectCache();
        DWORD refresh = 0;
        if (cache.m_ids.Lookup((DWORD)m_nID, refresh)) {
            if (refresh == 0) {
                m_state = (m_state | kStateAsked) & ~kStateArrived;
                ReplayFieldObjectMessage((DWORD)m_nID);
                return 0;
            }
            cache.m_ids.RemoveKey((DWORD)m_nID);
        }
    }
    if (!SendField2((DWORD)m_nID)) return 0;
    m_state |= kStateAsked;
    return kFieldObjectRequestCost;
}

void UseSeaBattleCommand(int index) { NotifyServiceCall("UseSeaBattleCommand(%d)", index); }
