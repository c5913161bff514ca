// The world state of one login and the static game data: the player's
// character, the lists of characters and field objects by game object id, the
// map, the data tables and the per-login records of the features.
//
// There is exactly one game core, a member of the application object. It
// registers itself on construction, so that code below the application
// reaches it through GetGameCore.
#pragma once

#include "data/LoginSettings.h"
#include "data/tables/DataTables.h"
#include "world/GameCoreCharacterWorld.h"
#include "world/GameOptions.h"
#include "world/LandMark.h"
#include "world/NaviInfo.h"
#include "world/QuestRecords.h"
#include "world/map/MvMap.h"
#include "world/services/AppServices.h"
#include "world/services/BattleServices.h"
#include "world/services/CharacterServices.h"
#include "world/services/DataServices.h"
#include "world/services/FeatureServices.h"
#include "world/services/NetServices.h"
#include "world/services/ItemAppearances.h"
#include "world/services/SceneServices.h"

class CMvCharacterList : public CGameObjectMap {
    DECLARE_DYNAMIC(CMvCharacterList)
};

class CFieldObjectList : public CGameObjectMap {
    DECLARE_DYNAMIC(CFieldObjectList)
};

// Where the start-up load stopped: the data-file index of the file that was
// missing or broken (-1 when the load succeeded).
struct SGameCoreLoadFailure {
    int fileIndex;
    BOOL missing;  // TRUE: the file is not there; FALSE: it is there but broken
};

// The player's login record, filled by the character handlers.
struct SPlayerLoginRecord {
    CPosition3D position;
    CPosition3D second;
    BYTE bytes[3];
    DWORD status;  // bits 12 to 14: the player's mode
    WORD word16;
    DWORD words[2];
    BYTE bytes2[2];
    BYTE clockByte;
    DWORD clockValue;
    DWORD clockWord;
    BYTE lastByte;

    int GetMode() const { return (int)((status >> 12) & 7); }
};

// The navigation point set by the character-state handler.
struct SNaviPoint {
    BYTE kind;  // 0 for none
    DWORD value;
    CPosition3D position;  // only x and z are written
};

// The target point of the character-state handler.
struct STargetPointRecord {
    BYTE active;
    BYTE second;
    BYTE exactMatch;
    DWORD fieldNumber;
    CPosition3D position;
    DWORD featureWord;  // after the record; the town feature switch
};

// The first timed record: four words and the seconds left.
struct STimedRecordA {
    DWORD words[4];
    double secondsLeft;
};

// The second timed record.
struct STimedRecordB {
    DWORD words[2];
    double secondsLeft;
    DWORD word;
};

class CGameCore : public CObject {
public:
    static const int kFlagCount = 300;
    static const DWORD kPlayerIdLimit = 0x1000000;  // ids below it are player characters

    CGameCore();
    ~CGameCore();
    CGameCore(const CGameCore&) = delete;
    CGameCore& operator=(const CGameCore&) = delete;

    // Life cycle.
    BOOL Load();
    BOOL LoadDataTables();
    BOOL LoadMessageTables();
    BOOL LoadLandMarks();
    BOOL Reset();
    void ResetPlayerRecord();
    void Unload();
    const SGameCoreLoadFailure& GetLoadFailure() const { return m_loadFailure; }

    // Characters and field objects.
    CMvCharacter& GetPlayer() { return m_player; }
    // The characters ask their questions of the world through this one.
    CGameCoreCharacterWorld& GetCharacterWorld() { return m_characterWorld; }
    void SetGameSocket(CMvSocket* socket) { m_characterWorld.SetGameSocket(socket); }
    CMvCharacterList& GetCharacterList() { return m_characters; }
    CMvCharacter* FindCharacter(DWORD id) const;
    CMvCharacter* CreateCharacter(DWORD id);
    void AppearCharacter(DWORD id);
    BOOL RemoveCharacter(DWORD id);
    void RemoveAllCharacters();
    void RequestCharacterInfo(DWORD id);
    void RefreshCharacter(DWORD id);
    void RequestAppearance(DWORD id);
    void CreateEventCharacter(DWORD id);
    void CreateEventCharacterNow(DWORD id);
    BOOL ReattachLandModel(CMvCharacter* character);
    BOOL ReattachShipModel(CMvCharacter* character);
    BOOL ReattachGroundObject(CMvCharacter* character);
    void DetachCharacterModels(DWORD id);
    CFieldObjectList* GetFieldObjectList() { return &m_fieldObjects; }
    CFieldObject* FindFieldObject(DWORD id) const;
    CFieldObject* CreateFieldObject(DWORD id);
    void RemoveAllFieldObjects();
    BOOL IssueInfoRequests(int budget);
    BOOL IsGhosted(const CMvCharacter* character) const;

    // The map and the field-kind tests.
    CMvMap& GetMap() { return m_map; }
    const CMvMap& GetMap() const { return m_map; }
    int GetCurrentFieldNumber() const { return m_currentField; }
    void SetCurrentFieldNumber(int field) { m_currentField = field; }
    BOOL EnterCurrentField();
    BOOL IsFieldKind0() const { return m_map.IsFieldKind0(); }
    BOOL IsFieldKindGroupA() const { return m_map.IsFieldKindGroupA(); }
    BOOL IsFieldKindGroupB() const { return m_map.IsFieldKindGroupB(); }
    BOOL IsFieldKind11Low() const { return m_map.IsFieldKind11Low(); }
    BOOL IsFieldKind12() const { return m_map.IsFieldKind12(); }
    BOOL IsFieldKind1() const { return m_map.IsFieldKind1(); }
    BOOL IsFieldKind3() const { return m_map.IsFieldKind3(); }
    BOOL IsFieldKind5() const { return m_map.IsFieldKind5(); }
    BOOL IsFieldKind13() const { return m_map.IsFieldKind13(); }
    BOOL IsFieldKind14() const { return m_map.IsFieldKind14(); }
    BOOL IsFieldKind15() const { return m_map.IsFieldKind15(); }
    BOOL IsFieldKind16() const { return m_map.IsFieldKind16(); }
    BOOL IsFieldKind11High() const { return m_map.IsFieldKind11Level(); }
    BOOL IsFieldKind18() const { return m_map.IsFieldKind18(); }
    BOOL IsFieldKind11Mode6() const { return m_map.IsFieldKind11Mode6(); }
    BOOL IsFieldKind20() const { return m_map.IsFieldKind20(); }
    BOOL IsFieldKind21() const { return m_map.IsFieldKind21(); }
    BOOL IsFieldKind22() const { return m_map.IsFieldKind22(); }
    BOOL IsFieldKind11Mode7() const { return m_map.IsFieldKind11Mode7(); }
    BOOL IsFieldKind24() const { return m_map.IsFieldKind24(); }

    // Ranges of the current situation.
    float GetRange0() const;
    float GetRange1() const;
    float GetRange2() const;
    float GetRange3() const;
    float GetPlateRange0() const;
    float GetPlateRange1() const;
    float GetPlateRange2() const;

    // Other tests and values.
    int GetTargetPointState() const;
    int GetTargetPointStateAt(const CGameObject* object) const;
    BOOL IsTownFeatureOn() const;
    BOOL CanTakeWorldInput();
    BOOL CanTakeEventWindowInput();
    BOOL CanOpenCommand();
    int GetItemClassValue(DWORD itemId) const;
    CStringW GetSupplyName(int index);
    CDataEmotion* FindEmotionByCode(WORD code) const;
    BOOL HasEmotionCode(WORD code) const { return FindEmotionByCode(code) != NULL; }
    BOOL IsInIdSet(UINT id) const;
    BOOL IsFrameCountAtLeast3() const { return m_frameCounter >= 3; }
    BOOL IsFrameCountAtLeast24() const { return m_frameCounter >= 24; }
    void CountFrame(int step);
    DWORD GetFrameCounter() const { return m_frameCounter; }

    // The name of a record of a table (its first text, decoded on first use);
    // empty when the table has no such record.
    CStringW GetRecordName(const CDataBaseTableMap& table, DWORD key) const;
    CStringW GetItemName(DWORD itemId) const;

    // Static data.
    CGameDataTables& GetTables() { return m_tables; }
    const CGameDataTables& GetTables() const { return m_tables; }
    // The item appearances the scenes keep (not owned); Load reads them.
    void SetItemAppearances(IItemAppearanceTable* table) { m_pItemAppearances = table; }
    IItemAppearanceTable* GetItemAppearances() const { return m_pItemAppearances; }
    CLandMarkMap& GetLandMarks() { return m_landMarks; }

    // Per-login records.
    CMvParty& GetParty() { return m_party; }
    CMvSession& GetSession() { return m_session; }
    CInstanceDungeonInfo& GetInstanceDungeon() { return m_instanceDungeon; }
    BYTE* GetGanadorState() { return m_ganador; }
    BYTE* GetFantasySeaState() { return m_fantasySea; }
    DWORD& FantasySeaMark() { return m_fantasySeaMark; }
    BOOL TestFlag(int n) const;
    void SetFlag(int n, BOOL on);
    CSeaBattleInfo& GetSeaBattle() { return m_seaBattle; }
    const CSeaBattleInfo& GetSeaBattle() const { return m_seaBattle; }
    CLandBattleInfo& GetLandBattle() { return m_landBattle; }
    CDeckBattleInfo& GetDeckBattle() { return m_deckBattle; }
    CArenaBattleInfo& GetArenaBattle() { return m_arenaBattle; }
    CCardPokerInfo& GetCardPoker() { return m_cardPoker; }
    CCardBattleInfo& GetCardBattle() { return m_cardBattle; }
    STimedRecordA& GetTimedRecordA() { return m_timedA; }
    STimedRecordB& GetTimedRecordB() { return m_timedB; }
    // The music kept for liner fields of kind 12 and of kind 15; 115 is none.
    DWORD GetLinerMusicId() const { return m_linerMusicId; }
    void SetLinerMusicId(DWORD id) { m_linerMusicId = id; }
    DWORD GetKind15MusicId() const { return m_kind15MusicId; }
    void SetKind15MusicId(DWORD id) { m_kind15MusicId = id; }
    // The field value and the link value of the last field entry.
    int GetFieldValue() const { return m_fieldValue; }
    void SetFieldValue(int value) { m_fieldValue = value; }
    int GetLinkValue() const { return m_linkValue; }
    void SetLinkValue(int value) { m_linkValue = value; }
    // The character outline cache of the application.
    CMvCharaCache& GetCharaCache() { return GetOutlineCache(); }
    CMvObjCache& GetObjectCache() { return m_objCache; }
    CCompanyList& GetCompanies() { return m_companies; }
    CCompanyMemberElementList& GetCompanyMembers() { return m_companyMembers; }
    CCompanyApplyList& GetCompanyApplicants() { return m_companyApplicants; }
    CFriendElementList& GetFriends() { return m_friends; }
    CList<CIgnoreElement, const CIgnoreElement&>& GetIgnoreList() { return m_ignoreList; }
    CQuestOutline& GetQuestOutline(int index) { return m_questOutlines[index]; }
    CQuestProgress& GetQuestProgress(int index) { return m_quests[index]; }
    CSchoolQuestRecordArray& GetSchoolQuests() { return m_schoolQuests; }
    CSkillInfoMapHolder& GetSkillInfo() { return m_skillInfo; }
    CSlotInfoArray& GetSlotInfo() { return m_slots; }
    CRecipeManager& GetRecipes() { return m_recipes; }
    CAlchemyRecipeManager& GetAlchemyRecipes() { return m_alchemyRecipes; }
    CSchoolManager& GetSchool() { return m_school; }
    CChatServerState& GetChatServerState() { return m_chatServer; }
    CList<CUnitedWorld, const CUnitedWorld&>& GetUnitedWorlds() { return m_unitedWorlds; }
    // Discovery lists by key; created on first use.
    CDiscoveryElementList& GetDiscoveries(BYTE key);
    CDiscoveryCardElementList& GetDiscoveryCards(BYTE key);
    SPlayerLoginRecord& GetPlayerRecord() { return m_playerRecord; }
    const SPlayerLoginRecord& GetPlayerRecord() const { return m_playerRecord; }
    SNaviPoint& GetNaviPoint() { return m_naviPoint; }
    STargetPointRecord& GetTargetPoint() { return m_targetPoint; }
    DWORD& UseItemContext() { return m_useItemContext; }
    DWORD& CharaListFlag1() { return m_charaListFlag1; }
    DWORD& CharaListFlag2() { return m_charaListFlag2; }
    DWORD& LoginNotifyFlag() { return m_loginNotifyFlag; }
    DWORD& FieldFlagWord() { return m_fieldFlags; }
    CNaviInfo& GetNaviInfo() { return m_navi; }
    // The two character names of the name check: the one taken and the one asked for.
    CStringW& CheckedName1() { return m_checkedName1; }
    CStringW& CheckedName2() { return m_checkedName2; }
    DWORD& VisibilityWord() { return m_visibilityWord; }
    DWORD& MoveGate() { return m_moveGate; }
    BYTE& QuestInfoTab() { return m_questTab; }
    BYTE& MenuHighlight1() { return m_menuHighlight1; }
    BYTE& MenuHighlight2() { return m_menuHighlight2; }
    CLoginMessageInfoArray& GetLoginMessages() { return m_loginMessages; }
    CUIntArray& GetIdSet() { return m_idSet; }

    // Weather and wind of the player's neighbourhood, set by the server. The
    // weather word holds a 3-bit code for each cell of the 3 x 3 around the
    // player, cell k = row x 3 + column at bits 3k to 3k + 2 (the player's own
    // cell is k = 4).
    DWORD GetCellWeatherWord() const { return m_cellWeather; }
    void SetCellWeatherWord(DWORD word) { m_cellWeather = word; }
    int GetCellWeather(int cell) const { return cell < 0 || cell > 8 ? 0 : (int)((m_cellWeather >> (3 * cell)) & 7); }
    int GetPlayerCellWeather() const { return GetCellWeather(4); }
    // x, y, z, w; x, z and w are used.
    const float* GetWindDirection() const { return m_windDirection; }
    void SetWindDirection(float x, float y, float z, float w);
    BYTE GetWindStrength() const { return m_windStrength; }
    void SetWindStrength(BYTE strength) { m_windStrength = strength; }
    // What applies instead while the current field is of kind 18.
    DWORD GetKind18Weather() const { return m_kind18Weather; }
    void SetKind18Weather(DWORD code) { m_kind18Weather = code; }
    BYTE GetKind18WindStrength() const { return m_kind18WindStrength; }
    void SetKind18WindStrength(BYTE strength) { m_kind18WindStrength = strength; }
    void SetKind18DayFlag(BOOL on) { m_kind18DayFlag = on; }
    // The fixed time of day in fields of kind 18: 1.0 with the flag, else 0.45.
    float GetKind18DayFraction() const { return m_kind18DayFlag ? 1.0f : 0.45f; }
    // The sky environment record of the current land or port area.
    BYTE GetEnvironmentNumber() const { return m_environmentNumber; }
    void SetEnvironmentNumber(BYTE number) { m_environmentNumber = number; }

private:
    BOOL FailLoad(int fileIndex, BOOL missing);
    void ClearPerLoginState(BOOL release);
    void EmptyDiscoveries();
    float RangeParameter(int index) const;

    CString m_work[3];
    CMvCharacter m_player;
    CMvCharacterList m_characters;
    CFieldObjectList m_fieldObjects;
    CMvMap m_map;
    int m_currentField;
    CMvParty m_party;
    CMvSession m_session;
    CInstanceDungeonInfo m_instanceDungeon;
    BYTE m_ganador[88];
    BYTE m_fantasySea[824];
    DWORD m_fantasySeaMark;
    DWORD m_flags[kFlagCount / 32 + 1];
    IItemAppearanceTable* m_pItemAppearances;
    CGameDataTables m_tables;  // the data tables, their list, the map tables, bus stops and item index
    CLandMarkMap m_landMarks;
    CSeaBattleInfo m_seaBattle;
    CLandBattleInfo m_landBattle;
    CDeckBattleInfo m_deckBattle;
    CArenaBattleInfo m_arenaBattle;
    CCardPokerInfo m_cardPoker;
    CCardBattleInfo m_cardBattle;
    STimedRecordA m_timedA;
    STimedRecordB m_timedB;
    DWORD m_linerMusicId;
    DWORD m_kind15MusicId;
    int m_fieldValue;
    int m_linkValue;
    CMvObjCache m_objCache;
    CCompanyList m_companies;
    CCompanyMemberElementList m_companyMembers;
    CCompanyApplyList m_companyApplicants;
    CFriendElementList m_friends;
    CList<CIgnoreElement, const CIgnoreElement&> m_ignoreList;
    CQuestOutline m_questOutlines[3];
    CQuestProgress m_quests[3];
    DWORD m_questWord;
    CSchoolQuestRecordArray m_schoolQuests;
    CSkillInfoMapHolder m_skillInfo;
    CSlotInfoArray m_slots;
    CMap<BYTE, BYTE, CDiscoveryElementList*, CDiscoveryElementList*> m_discoveries;
    CMap<BYTE, BYTE, CDiscoveryCardElementList*, CDiscoveryCardElementList*> m_discoveryCards;
    CRecipeManager m_recipes;
    CAlchemyRecipeManager m_alchemyRecipes;
    CSchoolManager m_school;
    CChatServerState m_chatServer;
    CList<CUnitedWorld, const CUnitedWorld&> m_unitedWorlds;
    DWORD m_frameCounter;
    SPlayerLoginRecord m_playerRecord;
    SNaviPoint m_naviPoint;
    STargetPointRecord m_targetPoint;
    DWORD m_useItemContext;
    DWORD m_charaListFlag1;
    DWORD m_charaListFlag2;
    DWORD m_loginNotifyFlag;
    DWORD m_fieldFlags;
    CNaviInfo m_navi;
    CStringW m_checkedName1;
    CStringW m_checkedName2;
    DWORD m_visibilityWord;
    DWORD m_moveGate;
    BYTE m_questTab;
    BYTE m_menuHighlight1;
    BYTE m_menuHighlight2;
    CLoginMessageInfoArray m_loginMessages;
    CUIntArray m_idSet;

    SGameCoreLoadFailure m_loadFailure;
    CGameCoreCharacterWorld m_characterWorld;
    DWORD m_cellWeather;
    float m_windDirection[4];
    BYTE m_windStrength;
    DWORD m_kind18Weather;
    BYTE m_kind18WindStrength;
    BOOL m_kind18DayFlag;
    BYTE m_environmentNumber;
};

// The one game core, or NULL before it is constructed.
CGameCore* GetGameCore();
