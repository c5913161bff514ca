#include "platform/pch.h"

#include "world/services/SceneServices.h"

#include "data/mempack/MemPack.h"
#include "data/records/SceneParamTable.h"
#include "world/services/CharacterServices.h"
#include "world/services/ServiceCallObserver.h"

void CInstanceDungeonInfo::Reset() {
    Clear();
    NotifyServiceCall("InstanceDungeon::Reset");
}

void CInstanceDungeonInfo::Clear() {
    m_mode = 0;
    m_secondFlag = 0;
    m_level = 0;
    m_fieldId = 0;
    m_flagA = 0;
    m_flagB = 0;
    memset(m_areas, 0, sizeof(m_areas));
    memset(m_marks, 0, sizeof(m_marks));
    m_timer = -1.0f;
}

// Neither is shown or under way until the world scene's effects are built.
BOOL IsBlackoutShown() { return AnswerServiceQuery("IsBlackoutShown", FALSE); }
BOOL IsWarpInFieldUnderway() { return AnswerServiceQuery("IsWarpInFieldUnderway", FALSE); }
void ClearShortcutTable() { NotifyServiceCall("ClearShortcutTable"); }
