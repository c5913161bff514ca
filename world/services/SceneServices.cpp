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

BOOL CItemDataTable::Load(LPCSTR path) {
    Clear();
    CMemPackReadFile pack;
    m_loaded = pack.Open(path);
    if (m_loaded) {
        // u32 count, then u32 item id, u16 look id, u16 extra per record; the
        // count is held to the records the file has room for.
        const size_t kRecordBytes = 8;
        DWORD count = pack.ReadDword();
        const size_t room = pack.GetRemaining() / kRecordBytes;
        if (count > room)
            count = (DWORD)room;
        for (DWORD i = 0; i < count; ++i) {
            const DWORD id = pack.ReadDword();
            const WORD look = pack.ReadWord();
            const WORD extra = pack.ReadWord();
            AddRecord(id, look, extra);
        }
    }
    pack.Close();
    return m_loaded;
}

void CItemDataTable::Clear() {
    m_loaded = FALSE;
    m_records.RemoveAll();
}

const CItemDataTable::SRecord* CItemDataTable::Find(DWORD itemId) const {
    const auto* pair = m_records.PLookup(itemId);
    return pair != NULL ? &pair->value : NULL;
}

BOOL CItemDataTable::FindLookId(DWORD itemId, WORD& lookId) const {
    const SRecord* record = Find(itemId);
    lookId = record != NULL ? record->lookId : 0;
    return record != NULL;
}

void CItemDataTable::AddRecord(DWORD itemId, WORD lookId, WORD extra) {
    SRecord record = {itemId, lookId, extra};
    m_records.SetAt(itemId, record);
}

// Neither is shown or under way until the world scene's effects are built.
BOOL IsBlackoutShown() { return AnswerServiceQuery("IsBlackoutShown", FALSE); }
BOOL IsWarpInFieldUnderway() { return AnswerServiceQuery("IsWarpInFieldUnderway", FALSE); }
void ClearShortcutTable() { NotifyServiceCall("ClearShortcutTable"); }
