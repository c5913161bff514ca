#include "platform/pch.h"

#include "world/services/DataServices.h"

#include "world/GameCore.h"
#include "world/services/SceneServices.h"
#include "world/services/ServiceCallObserver.h"

DWORD GetInstanceModeBgm(BYTE mode) {
    switch (mode) {
    case 0: case 1: case 7: return 39;
    case 2: return 53;
    case 3: return 54;
    case 4: return 55;
    case 6: return 62;
    case 5: break;
    default: return 0;
    }
    CGameCore* core = GetGameCore();
    DWORD level = core ? core->GetInstanceDungeon().m_level : 0;
    if (level <= 10) return 53;
    if (level <= 20) return 54;
    if (level <= 30) return 55;
    if (level <= 40) return 56;
    return 61;
}

void ExecuteEventAffair(CMvCharacter* character, WORD affairId, BYTE flag) {
    NotifyServiceCall("ExecuteEventAffair(%d,%u,%u)", character ? character->GetID() : 0, affairId, flag);
}

void ExecuteValueAffair(CMvCharacter* character, WORD affairId, DWORD value, BYTE flag) {
    NotifyServiceCall("ExecuteValueAffair(%d,%u,%lu,%u)", character ? character->GetID() : 0, affairId,
                      (unsigned long)value, flag);
}

BOOL CMvParty::IsMember(DWORD id) const {
    for (INT_PTR i = 0; i < m_members.GetSize(); ++i)
        if (m_members[i] == id) return TRUE;
    return FALSE;
}

DWORD& FunctionWindowMapWord() {
    static DWORD word = 0;
    return word;
}
