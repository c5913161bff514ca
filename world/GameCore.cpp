#include "platform/pch.h"

#include "world/GameCore.h"

#include "data/DataFileNames.h"
#include "data/MessageText.h"
#include "net/PingTracker.h"
#include "world/services/ChatServices.h"

// The object map itself carries no run-time class: the lists name CObject as
// their base class.
IMPLEMENT_DYNAMIC(CMvCharacterList, CObject)
IMPLEMENT_DYNAMIC(CFieldObjectList, CObject)

namespace {
CGameCore* g_gameCore = NULL;

const int kItemDataFile = 65;

// Data files of the fifteen message tables: the main, second and third
// tables, then indexed tables 0 to 11 (8 to 11 read table 0's file again).
const int kMessageTableFiles[kMessageTableCount] = {5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 9, 9, 9, 9};

}  // namespace

CGameCore* GetGameCore() { return g_gameCore; }

CGameCore::CGameCore()
    : m_pItemAppearances(NULL),
      m_currentField(-1),
      m_fantasySeaMark(0),
      m_linerMusicId(0),
      m_kind15MusicId(0),
      m_fieldValue(0),
      m_linkValue(0),
      m_questWord(0),
      m_frameCounter(0),
      m_useItemContext(0),
      m_charaListFlag1(0),
      m_charaListFlag2(0),
      m_loginNotifyFlag(0),
      m_fieldFlags(0),
      m_visibilityWord(0),
      m_moveGate(0),
      m_questTab(0),
      m_menuHighlight1(0),
      m_menuHighlight2(0),
      m_characterWorld(*this),
      m_cellWeather(0),
      m_windStrength(0),
      m_kind18Weather(0),
      m_kind18WindStrength(0),
      m_kind18DayFlag(FALSE),
      m_environmentNumber(0) {
    SetWindDirection(0.0f, 0.0f, 0.0f, 0.0f);
    if (g_gameCore == NULL) {
        g_gameCore = this;
        SetCharacterWorld(&m_characterWorld);
    }
    memset(m_ganador, 0, sizeof(m_ganador));
    memset(m_fantasySea, 0, sizeof(m_fantasySea));
    memset(m_flags, 0, sizeof(m_flags));
    memset(&m_timedA, 0, sizeof(m_timedA));
    memset(&m_timedB, 0, sizeof(m_timedB));
    memset(&m_playerRecord, 0, sizeof(m_playerRecord));
    memset(&m_naviPoint, 0, sizeof(m_naviPoint));
    memset(&m_targetPoint, 0, sizeof(m_targetPoint));
    m_loadFailure.fileIndex = -1;
    m_loadFailure.missing = FALSE;
    m_characters.m_bOwnsObjects = TRUE;
    m_fieldObjects.m_bOwnsObjects = TRUE;
}

void CGameCore::SetWindDirection(float x, float y, float z, float w) {
    m_windDirection[0] = x;
    m_windDirection[1] = y;
    m_windDirection[2] = z;
    m_windDirection[3] = w;
}

CGameCore::~CGameCore() {
    // Emptied while still registered: the player's character tells itself
    // apart from the listed ones through GetGameCore.
    m_characters.DestroyAll();
    m_fieldObjects.DestroyAll();
    EmptyDiscoveries();
    POSITION pos = m_discoveries.GetStartPosition();
    while (pos != NULL) {
        BYTE key = 0;
        CDiscoveryElementList* list = NULL;
        m_discoveries.GetNextAssoc(pos, key, list);
        delete list;
    }
    pos = m_discoveryCards.GetStartPosition();
    while (pos != NULL) {
        BYTE key = 0;
        CDiscoveryCardElementList* list = NULL;
        m_discoveryCards.GetNextAssoc(pos, key, list);
        delete list;
    }
    if (g_gameCore == this) {
        g_gameCore = NULL;
        SetCharacterWorld(NULL);
    }
}

BOOL CGameCore::FailLoad(int fileIndex, BOOL missing) {
    m_loadFailure.fileIndex = fileIndex;
    m_loadFailure.missing = missing;
    return FALSE;
}

// ---------------------------------------------------------------------------
// Load

BOOL CGameCore::Load() {
    m_loadFailure.fileIndex = -1;
    m_loadFailure.missing = FALSE;
    if (!LoadDataTables() || !LoadMessageTables() || !LoadLandMarks()) return FALSE;
    if (!m_map.Load()) {
        const SMapLoadFailure& failure = m_map.GetLoadFailure();
        return FailLoad(failure.fileIndex, failure.missing);
    }
    if (m_pItemAppearances == NULL || !m_pItemAppearances->LoadItemAppearances()) {
        CString path;
        GetDataFileName(kItemDataFile, path);
        return FailLoad(kItemDataFile, !DataFileExists(path));
    }
    return TRUE;
}

BOOL CGameCore::LoadDataTables() {
    CString tablePath;
    CString busStopPath;
    if (!GetDataFileName(CGameDataTables::kTableFileIndex, tablePath))
        return FailLoad(CGameDataTables::kTableFileIndex, TRUE);
    if (!GetDataFileName(CGameDataTables::kBusStopFileIndex, busStopPath))
        return FailLoad(CGameDataTables::kBusStopFileIndex, TRUE);
    if (m_tables.LoadDataTables(tablePath, busStopPath)) return TRUE;
    const SDataLoadFailure& failure = m_tables.GetLoadFailure();
    const CString& path = failure.dataFileIndex == CGameDataTables::kBusStopFileIndex ? busStopPath : tablePath;
    return FailLoad(failure.dataFileIndex, !DataFileExists(path));
}

BOOL CGameCore::LoadMessageTables() {
    for (int table = 0; table < kMessageTableCount; ++table) {
        const int file = kMessageTableFiles[table];
        CString path;
        if (!GetDataFileName(file, path)) return FailLoad(file, TRUE);
        if (!LoadMessageTable(GetMessageTable(table), path)) return FailLoad(file, !DataFileExists(path));
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Reset and unload

void CGameCore::EmptyDiscoveries() {
    POSITION pos = m_discoveries.GetStartPosition();
    while (pos != NULL) {
        BYTE key = 0;
        CDiscoveryElementList* list = NULL;
        m_discoveries.GetNextAssoc(pos, key, list);
        list->RemoveAll();
    }
    pos = m_discoveryCards.GetStartPosition();
    while (pos != NULL) {
        BYTE key = 0;
        CDiscoveryCardElementList* list = NULL;
        m_discoveryCards.GetNextAssoc(pos, key, list);
        list->RemoveAll();
    }
}

CDiscoveryElementList& CGameCore::GetDiscoveries(BYTE key) {
    CDiscoveryElementList*& list = m_discoveries[key];
    if (list == NULL) list = new CDiscoveryElementList;
    return *list;
}

CDiscoveryCardElementList& CGameCore::GetDiscoveryCards(BYTE key) {
    CDiscoveryCardElementList*& list = m_discoveryCards[key];
    if (list == NULL) list = new CDiscoveryCardElementList;
    return *list;
}

// The per-login state, emptied at every login (character selection) and
// released at exit by the same list, so that the two cannot drift apart. The
// map holds data loaded once at start-up: only the release clears it, as only
// the release clears the menu's first highlight flag.
void CGameCore::ClearPerLoginState(BOOL release) {
    m_player.ClearID();
    m_player.m_kind = 0;
    m_currentField = -1;

    m_party.RemoveAll();
    m_session.RemoveAll();
    m_instanceDungeon.Reset();
    memset(m_ganador, 0, sizeof(m_ganador));
    memset(m_fantasySea, 0, sizeof(m_fantasySea));
    m_fantasySeaMark = 0;

    m_seaBattle.Reset();
    m_landBattle.FullReset();

    memset(&m_timedA, 0, sizeof(m_timedA));
    m_cardPoker.RemoveAll();
    m_cardBattle.RemoveAll();

    m_companies.RemoveAll();
    m_companyMembers.RemoveAll();
    m_companyApplicants.RemoveAll();
    m_friends.RemoveAll();
    m_ignoreList.RemoveAll();
    for (int i = 0; i < 3; ++i) {
        m_questOutlines[i].Clear();
        m_quests[i] = CQuestProgress();
    }
    m_questWord = 0;
    m_schoolQuests.RemoveAllRecords();
    m_skillInfo.RemoveAll();
    if (release) m_map.Clear();

    GetOutlineCache().Clear();
    m_objCache.RemoveAll();
    ResetChatRoomManager();

    EmptyDiscoveries();
    m_recipes.RemoveAll();
    m_alchemyRecipes.RemoveAll();
    m_school.RemoveAll();
    ResetMailManager();

    m_navi.Reset();
    m_chatServer.Reset();
    m_unitedWorlds.RemoveAll();

    GetChatLogStore().Clear();
    GetCommandController().ClearReplyList();
    ResetSeaBattleBookkeeping();
    ClearUseSkills();

    m_frameCounter = 0;
    ClearShortcutTable();
    memset(m_flags, 0, sizeof(m_flags));

    ClearChatWindow();

    GetAppPingTracker().Reset();
    m_landBattle.ResetMemberTables();
    ClearLandBattleDelayedCommands();
    if (release) m_menuHighlight1 = 0;
}

BOOL CGameCore::Reset() {
    ClearPerLoginState(FALSE);

    if (!GetChatLogStore().EnsureBuffer()) return FALSE;

    m_deckBattle.Reset();
    m_arenaBattle.Reset();
    m_cardPoker.Reset();
    m_cardBattle.Reset();
    ForgetTavernDrinkSelections();

    ResetPlayerRecord();
    GetGameOptions().Reset();
    m_targetPoint.featureWord = 0;
    m_loginMessages.RemoveAll();
    m_moveGate = 1;
    return TRUE;
}

void CGameCore::ResetPlayerRecord() {
    const CPosition3D start = {0.0f, 0.0f, 1.0f, 0.0f};
    const BYTE lastByte = m_playerRecord.lastByte;
    memset(&m_playerRecord, 0, sizeof(m_playerRecord));
    m_playerRecord.position = start;
    m_playerRecord.second = start;
    m_playerRecord.clockByte = 100;
    m_playerRecord.clockValue = 2500000;
    m_playerRecord.clockWord = 3;
    m_playerRecord.lastByte = lastByte;
}

void CGameCore::Unload() {
    ClearPerLoginState(TRUE);
    m_tables.Unload();
    ClearGameMessageTables();
    if (m_pItemAppearances != NULL)
        m_pItemAppearances->ClearItemAppearances();
}

// ---------------------------------------------------------------------------
// Flags and records

BOOL CGameCore::TestFlag(int n) const {
    if (n < 1 || n > kFlagCount) return FALSE;
    return (m_flags[(n - 1) / 32] >> ((n - 1) % 32)) & 1;
}

void CGameCore::SetFlag(int n, BOOL on) {
    if (n < 1 || n > kFlagCount) return;
    const DWORD bit = 1u << ((n - 1) % 32);
    if (on)
        m_flags[(n - 1) / 32] |= bit;
    else
        m_flags[(n - 1) / 32] &= ~bit;
}

CStringW CGameCore::GetRecordName(const CDataBaseTableMap& table, DWORD key) const {
    CDataBaseObject* record = table.FindRecord(key);
    return record ? record->GetName() : CStringW();
}

CStringW CGameCore::GetItemName(DWORD itemId) const {
    CDataBaseObject* record = m_tables.m_combinedItemTable.FindRecord(itemId);
    return record ? record->GetName() : CStringW();
}
