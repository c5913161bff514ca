#include "data/tables/DataTables.h"

namespace {

// Tables whose records also go into the combined item index, in merge order:
// a later table wins an id that two tables share.
const int kItemTableOrders[] = { 20, 23, 24, 31, 25, 26, 27, 15, 16, 28, 18, 21, 139, 140 };

const DWORD kDirectoryEntryBytes = 8;

} // namespace

int CDataCommand::GetGroup() const
{
    static const int kGroups[6] = { 1, 2, 3, 1, 2, 4 };
    return kGroups[m_firstNumber % 6];
}

BOOL CDataShipDeco::IsFlagSet(int index) const
{
    return index >= 0 && index < 5 && m_flags[index] == 1;
}

int CDataResearchCondition::GetSkillId(int index) const
{
    return index >= 0 && index < 6 ? m_field3[index].m_part1 : 0;
}

int CDataResearchCondition::GetSkillValue(int index) const
{
    return index >= 0 && index < 6 ? m_field3[index].m_part2 : 0;
}

int CDataResearchTheme::GetConditionKind(int index) const
{
    return index >= 0 && index < 3 ? m_field2[index].m_part1 : 0;
}

int CDataResearchTheme::GetConditionValue(int index) const
{
    return index >= 0 && index < 3 ? m_field2[index].m_part2 : 0;
}

BOOL CDataEmotion::ReadWideText(CTableFieldReader& r)
{
    short count = 0;
    if (!r.Field(count))
        return FALSE;
    for (short i = 0; i < count; ++i) {
        WORD unit = 0;
        if (!r.Field(unit))
            return FALSE;
        m_wideText.AppendChar(static_cast<wchar_t>(unit));
    }
    return TRUE;
}

BOOL CDataEventBusStopTable::LoadFile(LPCSTR path)
{
    m_fileOpened = FALSE;
    CMemPackReadFile pack;
    if (!pack.Open(path))
        return FALSE;
    m_fileOpened = TRUE;
    const BOOL ok = Load(pack);
    pack.Close();
    return ok;
}

CGameDataTables::CGameDataTables()
{
    CDataBaseTableMap* const order[kFileTableCount] = {
        &m_commandTable, &m_cultureTable, &m_cultureGroupTable,
        &m_cultureAreaMapTable, &m_nationTable, &m_jobTable,
        &m_skillTable, &m_classTable, &m_seaTable,
        &m_seaPermitTable, &m_townTable, &m_landTable,
        &m_itemCategoryTable, &m_itemSubTable, &m_itemTable,
        &m_equipmentTable, &m_recipeTable, &m_treasureMapTable,
        &m_tradeGoodsTypeTable, &m_tradeGoodsTable, &m_furnitureTable,
        &m_ammoTable, &m_cannonTable, &m_extraArmorTable,
        &m_specialEquipTable, &m_sailTable, &m_sailEmblemTable,
        &m_figureHeadTable, &m_shipKindTable, &m_rigTable,
        &m_shipMaterialTable, &m_discoveryKindTable, &m_discoveryTable,
        &m_discoveryCardTable, &m_fortuneTable, &m_charaTitleTable,
        &m_assistantPosTable, &m_drinkTable, &m_emotionTable,
        &m_fieldObjectTable, &m_townFuncTable, &m_linerTable,
        &m_diaryTable, &m_worldMapTable, &m_equipWeaponTable,
        &m_plDistrictTable, &m_plInstitutionTable, &m_petKindTable,
        &m_manequinMotionTable, &m_alchemyRecipeTable, &m_netcafeMeritTable,
        &m_techniqueTable, &m_techniqueEffectPatternTable, &m_dungeonTable,
        &m_albumTable, &m_newTownStageTable, &m_newTownBuildTable,
        &m_newTownBuildModelTable, &m_newTownAccessoryTable, &m_newTownCultureTable,
        &m_uniqueArtsMain, &m_uniqueArtsSub, &m_techniqueAddTable,
        &m_landbattleItemAddTable, &m_researchActionTable, &m_researchConditionTable,
        &m_researchSocietyTable, &m_researchThemeTable, &m_optionServiceTable,
        &m_optionServiceDidozeTable, &m_contentsInfoTable, &m_groundExtraObjectTable,
        &m_ganadorTable, &m_eeAdviserTable, &m_eeAdviserEffectTable,
        &m_eeComboTable, &m_eeEmperorTable, &m_eeEsotericaTable,
        &m_eePledgeTable, &m_eePolicyTable, &m_eeElectorTable,
        &m_treasureHTreasureTable, &m_treasureHTreasureInfoTable, &m_treasureHThemeTable,
        &m_treasureHRelicTable, &m_historicalEventTable, &m_historicalEventEffectTable,
        &m_historicalEventResultTable, &m_mentorTable, &m_shipRebuildShipTypeTable,
        &m_shipRebuildGradeBonusTable, &m_worldClockAgeTable, &m_stageBenefitsTable,
        &m_helpNoteTable, &m_charaStitleTable, &m_nicknameBefore,
        &m_nicknameAfter, &m_waInvestigationTable, &m_waTownFacilityTable,
        &m_waTownInfolistTable, &m_waTownTypeTable, &m_waSeaAreaReleaseTable,
        &m_waSeaAreaMapTable, &m_waMapTable, &m_waLandAreaReleaseTable,
        &m_waRuinAreaReleaseTable, &m_waLandAreaMapTable, &m_waRuinAreaMapTable,
        &m_waRuinTable, &m_waLandThemeTable, &m_changeAlchemyMethodTable,
        &m_phenomenaTable, &m_localFleetLocalTable, &m_localFleetEventTable,
        &m_railRoadTable, &m_railRoadBenefitTable, &m_loginStampMessageTable,
        &m_petSkillTable, &m_helpNoteTopicsTable, &m_helpNoteTutorialTable,
        &m_piratesWarTable, &m_sailorsDiaryTable, &m_sailorsManualTable,
        &m_sailorsManualCategoryTable, &m_loreTable, &m_fantasySeaTable,
        &m_gdcLimitsTable, &m_effectAttachedModelTables[0], &m_effectAttachedModelTables[1],
        &m_effectAttachedModelTables[2], &m_reliefRescueBenefitTable, &m_reliefRescueNPCTable,
        &m_legacyInfoTable, &m_legacyPieceTable, &m_legacyThemeTable,
        &m_pursuitProductionTypeTable, &m_trialTrainingTable, &m_shipAttachmentInfoTable,
        &m_shipDecoTable, &m_shipSailorItemTable, &m_equipElementTable,
        &m_elementTechniqueTable, &m_waStarTable, &m_waStarMapTable,
        &m_waStarPieceTable, &m_waStarPriceTable, &m_waStarMapLocTable,
        &m_biographyTable, &m_biographyChapterTable, &m_biographyCharaTable,
    };
    for (int i = 0; i < kFileTableCount; ++i)
        m_fileOrder[i] = order[i];
    m_mapTables.InitHashTable(CDataBaseTableMap::kHashTableSize, FALSE);
}

CGameDataTables::~CGameDataTables()
{
    Unload();
}

CDataBaseTableMap* CGameDataTables::GetFileTable(int order) const
{
    return order >= 1 && order <= kFileTableCount ? m_fileOrder[order - 1] : NULL;
}

CDataMapTable* CGameDataTables::FindMapTable(UINT mapId) const
{
    CDataMapTable* table = NULL;
    return m_mapTables.Lookup(mapId, table) ? table : NULL;
}

void CGameDataTables::ClearMapTables()
{
    POSITION pos = m_mapTables.GetStartPosition();
    while (pos != NULL) {
        UINT id = 0;
        CDataMapTable* table = NULL;
        m_mapTables.GetNextAssoc(pos, id, table);
        delete table;
    }
    m_mapTables.RemoveAll();
}

void CGameDataTables::Unload()
{
    m_loadedTables.RemoveAll();
    ClearMapTables();
    m_combinedItemTable.RemoveAll();
    for (CDataBaseTableMap* table : m_fileOrder)
        table->Clear();
    m_eventBusStopTable.Clear();
}

BOOL CGameDataTables::Fail(EDataLoadStep step, int dataFileIndex)
{
    m_failure.step = step;
    m_failure.dataFileIndex = dataFileIndex;
    return FALSE;
}

BOOL CGameDataTables::LoadDataTables(LPCSTR tableFilePath, LPCSTR busStopFilePath)
{
    m_failure = SDataLoadFailure();
    // A second load starts from empty tables rather than leaking the first.
    Unload();
    if (!LoadTableFile(tableFilePath))
        return FALSE;
    if (!m_eventBusStopTable.LoadFile(busStopFilePath)) {
        m_failure.reason = m_eventBusStopTable.GetLoadFailure();
        m_failure.record = m_eventBusStopTable.GetFailedRecord();
        return Fail(m_eventBusStopTable.DidFileOpen() ? kDataLoadBusStopBlock : kDataLoadBusStopOpen, kBusStopFileIndex);
    }
    for (int order : kItemTableOrders)
        m_combinedItemTable.Merge(*GetFileTable(order));
    return TRUE;
}

BOOL CGameDataTables::LoadTableFile(LPCSTR path)
{
    CMemPackDecodeLocalizeFile pack;
    if (!pack.Open(path))
        return Fail(kDataLoadTableFileOpen, kTableFileIndex);
    // The directory before the blocks is not used here: skip it.
    const DWORD entries = pack.ReadDword();
    const unsigned long long blocksAt = 4ull + static_cast<unsigned long long>(entries) * kDirectoryEntryBytes;
    if (pack.IsFailed() || blocksAt > pack.GetLength() || !pack.Seek(static_cast<DWORD>(blocksAt))) {
        pack.Close();
        return Fail(kDataLoadDirectory, kTableFileIndex);
    }
    for (int order = 1; order <= kFileTableCount; ++order) {
        CDataBaseTableMap* table = GetFileTable(order);
        if (!table->Load(pack)) {
            m_failure.tableOrder = order;
            m_failure.reason = table->GetLoadFailure();
            m_failure.record = table->GetFailedRecord();
            pack.Close();
            return Fail(kDataLoadTableBlock, kTableFileIndex);
        }
        m_loadedTables.AddTail(table);
    }
    const DWORD mapCount = pack.ReadDword();
    if (pack.IsFailed()) {
        pack.Close();
        return Fail(kDataLoadMapCount, kTableFileIndex);
    }
    for (DWORD mapId = 1; mapId <= mapCount; ++mapId) {
        CDataMapTable* table = new (std::nothrow) CDataMapTable;
        if (table == NULL || !table->Load(pack)) {
            m_failure.mapId = mapId;
            m_failure.reason = table ? table->GetLoadFailure() : kTableLoadNoMemory;
            m_failure.record = table ? table->GetFailedRecord() : 0;
            delete table;
            pack.Close();
            return Fail(kDataLoadMapBlock, kTableFileIndex);
        }
        m_mapTables.SetAt(mapId, table);
    }
    pack.Close();
    return TRUE;
}
