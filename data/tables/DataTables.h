// The tables of the static game database and the set that holds them all,
// loaded once at start-up from the table file and the bus-stop file.
#pragma once

#include "data/tables/DataRecords.h"

class CDataCommandTable : public CDataBaseTableTemplate<CDataCommand> {};
class CDataCultureTable : public CDataBaseTableTemplate<CDataCulture> {};
class CDataCultureGroupTable : public CDataBaseTableTemplate<CDataCultureGroup> {};
class CDataCultureAreaMapTable : public CDataBaseTableTemplate<CDataCultureAreaMap> {};
class CDataNationTable : public CDataBaseTableTemplate<CDataNation> {};
class CDataJobTable : public CDataBaseTableTemplate<CDataJob> {};
class CDataSkillTable : public CDataBaseTableTemplate<CDataSkill> {};
class CDataClassTable : public CDataBaseTableTemplate<CDataClass> {};
class CDataSeaTable : public CDataBaseTableTemplate<CDataSea> {};
class CDataSeaPermitTable : public CDataBaseTableTemplate<CDataSeaPermit> {};
class CDataTownTable : public CDataBaseTableTemplate<CDataTown> {};
class CDataLandTable : public CDataBaseTableTemplate<CDataLand> {};
class CDataItemCategoryTable : public CDataBaseTableTemplate<CDataItemCategory> {};
class CDataItemSubTable : public CDataBaseTableTemplate<CDataItemSub> {};
class CDataItemTable : public CDataBaseTableTemplate<CDataItem> {};
class CDataEquipmentTable : public CDataBaseTableTemplate<CDataEquipment> {};
class CDataRecipeTable : public CDataBaseTableTemplate<CDataRecipe> {};
class CDataTreasureMapTable : public CDataBaseTableTemplate<CDataTreasureMap> {};
class CDataTradeGoodsTypeTable : public CDataBaseTableTemplate<CDataTradeGoodsType> {};
class CDataTradeGoodsTable : public CDataBaseTableTemplate<CDataTradeGoods> {};
class CDataFurnitureTable : public CDataBaseTableTemplate<CDataFurniture> {};
class CDataAmmoTable : public CDataBaseTableTemplate<CDataAmmo> {};
class CDataCannonTable : public CDataBaseTableTemplate<CDataCannon> {};
class CDataExtraArmorTable : public CDataBaseTableTemplate<CDataExtraArmor> {};
class CDataSpecialEquipTable : public CDataBaseTableTemplate<CDataSpecialEquip> {};
class CDataSailTable : public CDataBaseTableTemplate<CDataSail> {};
class CDataSailEmblemTable : public CDataBaseTableTemplate<CDataSailEmblem> {};
class CDataFigureHeadTable : public CDataBaseTableTemplate<CDataFigureHead> {};
class CDataShipKindTable : public CDataBaseTableTemplate<CDataShipKind> {};
class CDataRigTable : public CDataBaseTableTemplate<CDataRig> {};
class CDataShipMaterialTable : public CDataBaseTableTemplate<CDataShipMaterial> {};
class CDataDiscoveryKindTable : public CDataBaseTableTemplate<CDataDiscoveryKind> {};
class CDataDiscoveryTable : public CDataBaseTableTemplate<CDataDiscovery> {};
class CDataDiscoveryCardTable : public CDataBaseTableTemplate<CDataDiscoveryCard> {};
class CDataFortuneTable : public CDataBaseTableTemplate<CDataFortune> {};
class CDataCharaTitleTable : public CDataBaseTableTemplate<CDataCharaTitle> {};
class CDataAssistantPosTable : public CDataBaseTableTemplate<CDataAssistantPos> {};
class CDataDrinkTable : public CDataBaseTableTemplate<CDataDrink> {};
class CDataEmotionTable : public CDataBaseTableTemplate<CDataEmotion> {};
class CDataFieldObjectTable : public CDataBaseTableTemplate<CDataFieldObject> {};
class CDataTownFuncTable : public CDataBaseTableTemplate<CDataTownFunc> {};
class CDataLinerTable : public CDataBaseTableTemplate<CDataLiner> {};
class CDataDiaryTable : public CDataBaseTableTemplate<CDataDiary> {};
class CDataWorldMapTable : public CDataBaseTableTemplate<CDataWorldMap> {};
class CDataEquipWeaponTable : public CDataBaseTableTemplate<CDataEquipWeapon> {};
class CDataPLDistrictTable : public CDataBaseTableTemplate<CDataPLDistrict> {};
class CDataPLInstitutionTable : public CDataBaseTableTemplate<CDataPLInstitution> {};
class CDataPetKindTable : public CDataBaseTableTemplate<CDataPetKind> {};
class CDataManequinMotionTable : public CDataBaseTableTemplate<CDataManequinMotion> {};
class CDataAlchemyRecipeTable : public CDataBaseTableTemplate<CDataAlchemyRecipe> {};
class CDataNetcafeMeritTable : public CDataBaseTableTemplate<CDataNetcafeMerit> {};
class CDataTechniqueTable : public CDataBaseTableTemplate<CDataTechnique> {};
class CDataTechniqueEffectPatternTable : public CDataBaseTableTemplate<CDataTechniqueEffectPattern> {};
class CDataDungeonTable : public CDataBaseTableTemplate<CDataDungeon> {};
class CDataAlbumTable : public CDataBaseTableTemplate<CDataAlbum> {};
class CDataNewTownStageTable : public CDataBaseTableTemplate<CDataNewTownStage> {};
class CDataNewTownBuildTable : public CDataBaseTableTemplate<CDataNewTownBuild> {};
class CDataNewTownBuildModelTable : public CDataBaseTableTemplate<CDataNewTownBuildModel> {};
class CDataNewTownAccessoryTable : public CDataBaseTableTemplate<CDataNewTownAccessory> {};
class CDataNewTownCultureTable : public CDataBaseTableTemplate<CDataNewTownCulture> {};
class CDataUniqueArtsMain : public CDataBaseTableTemplate<CDataUniqueArts> {};
class CDataUniqueArtsSub : public CDataBaseTableTemplate<CDataUniqueArts> {};
class CDataTechniqueAddTable : public CDataBaseTableTemplate<CDataTechniqueAdd> {};
class CDataLandbattleItemAddTable : public CDataBaseTableTemplate<CDataLandbattleItemAdd> {};
class CDataResearchActionTable : public CDataBaseTableTemplate<CDataResearchAction> {};
class CDataResearchConditionTable : public CDataBaseTableTemplate<CDataResearchCondition> {};
class CDataResearchSocietyTable : public CDataBaseTableTemplate<CDataResearchSociety> {};
class CDataResearchThemeTable : public CDataBaseTableTemplate<CDataResearchTheme> {};
class CDataOptionServiceTable : public CDataBaseTableTemplate<CDataOptionService> {};
class CDataOptionServiceDidozeTable : public CDataBaseTableTemplate<CDataOptionServiceDidoze> {};
class CDataContentsInfoTable : public CDataBaseTableTemplate<CDataContentsInfo> {};
class CDataGroundExtraObjectTable : public CDataBaseTableTemplate<CDataGroundExtraObject> {};
class CDataGanadorTable : public CDataBaseTableTemplate<CDataGanador> {};
class CDataEEAdviserTable : public CDataBaseTableTemplate<CDataEEAdviser> {};
class CDataEEAdviserEffectTable : public CDataBaseTableTemplate<CDataEEAdviserEffect> {};
class CDataEEComboTable : public CDataBaseTableTemplate<CDataEECombo> {};
class CDataEEEmperorTable : public CDataBaseTableTemplate<CDataEEEmperor> {};
class CDataEEEsotericaTable : public CDataBaseTableTemplate<CDataEEEsoterica> {};
class CDataEEPledgeTable : public CDataBaseTableTemplate<CDataEEPledge> {};
class CDataEEPolicyTable : public CDataBaseTableTemplate<CDataEEPolicy> {};
class CDataEEElectorTable : public CDataBaseTableTemplate<CDataEEElector> {};
class CDataTreasureHTreasureTable : public CDataBaseTableTemplate<CDataTreasureHTreasure> {};
class CDataTreasureHTreasureInfoTable : public CDataBaseTableTemplate<CDataTreasureHTreasureInfo> {};
class CDataTreasureHThemeTable : public CDataBaseTableTemplate<CDataTreasureHTheme> {};
class CDataTreasureHRelicTable : public CDataBaseTableTemplate<CDataTreasureHRelic> {};
class CDataHistoricalEventTable : public CDataBaseTableTemplate<CDataHistoricalEvent> {};
class CDataHistoricalEventEffectTable : public CDataBaseTableTemplate<CDataHistoricalEventEffect> {};
class CDataHistoricalEventResultTable : public CDataBaseTableTemplate<CDataHistoricalEventResult> {};
class CDataMentorTable : public CDataBaseTableTemplate<CDataMentor> {};
class CDataShipRebuildShipTypeTable : public CDataBaseTableTemplate<CDataShipRebuildShipType> {};
class CDataShipRebuildGradeBonusTable : public CDataBaseTableTemplate<CDataShipRebuildGradeBonus> {};
class CDataWorldClockAgeTable : public CDataBaseTableTemplate<CDataWorldClockAge> {};
class CDataStageBenefitsTable : public CDataBaseTableTemplate<CDataStageBenefits> {};
class CDataHelpNoteTable : public CDataBaseTableTemplate<CDataHelpNote> {};
class CDataCharaStitleTable : public CDataBaseTableTemplate<CDataCharaStitle> {};
class CDataNicknameBefore : public CDataBaseTableTemplate<CDataNickname> {};
class CDataNicknameAfter : public CDataBaseTableTemplate<CDataNickname> {};
class CDataWAInvestigationTable : public CDataBaseTableTemplate<CDataWAInvestigation> {};
class CDataWATownFacilityTable : public CDataBaseTableTemplate<CDataWATownFacility> {};
class CDataWATownInfolistTable : public CDataBaseTableTemplate<CDataWATownInfolist> {};
class CDataWATownTypeTable : public CDataBaseTableTemplate<CDataWATownType> {};
class CDataWASeaAreaReleaseTable : public CDataBaseTableTemplate<CDataWASeaAreaRelease> {};
class CDataWASeaAreaMapTable : public CDataBaseTableTemplate<CDataWASeaAreaMap> {};
class CDataWAMapTable : public CDataBaseTableTemplate<CDataWAMap> {};
class CDataWALandAreaReleaseTable : public CDataBaseTableTemplate<CDataWALandAreaRelease> {};
class CDataWARuinAreaReleaseTable : public CDataBaseTableTemplate<CDataWARuinAreaRelease> {};
class CDataWALandAreaMapTable : public CDataBaseTableTemplate<CDataWALandAreaMap> {};
class CDataWARuinAreaMapTable : public CDataBaseTableTemplate<CDataWARuinAreaMap> {};
class CDataWARuinTable : public CDataBaseTableTemplate<CDataWARuin> {};
class CDataWALandThemeTable : public CDataBaseTableTemplate<CDataWALandTheme> {};
class CDataChangeAlchemyMethodTable : public CDataBaseTableTemplate<CDataChangeAlchemyMethod> {};
class CDataPhenomenaTable : public CDataBaseTableTemplate<CDataPhenomena> {};
class CDataLocalFleetLocalTable : public CDataBaseTableTemplate<CDataLocalFleetLocal> {};
class CDataLocalFleetEventTable : public CDataBaseTableTemplate<CDataLocalFleetEvent> {};
class CDataRailRoadTable : public CDataBaseTableTemplate<CDataRailRoad> {};
class CDataRailRoadBenefitTable : public CDataBaseTableTemplate<CDataRailRoadBenefit> {};
class CDataLoginStampMessageTable : public CDataBaseTableTemplate<CDataLoginStampMessage> {};
class CDataPetSkillTable : public CDataBaseTableTemplate<CDataPetSkill> {};
class CDataHelpNoteTopicsTable : public CDataBaseTableTemplate<CDataHelpNoteTopics> {};
class CDataHelpNoteTutorialTable : public CDataBaseTableTemplate<CDataHelpNoteTutorial> {};
class CDataPiratesWarTable : public CDataBaseTableTemplate<CDataPiratesWar> {};
class CDataSailorsDiaryTable : public CDataBaseTableTemplate<CDataSailorsDiary> {};
class CDataSailorsManualTable : public CDataBaseTableTemplate<CDataSailorsManual> {};
class CDataSailorsManualCategoryTable : public CDataBaseTableTemplate<CDataSailorsManualCategory> {};
class CDataLoreTable : public CDataBaseTableTemplate<CDataLore> {};
class CDataFantasySeaTable : public CDataBaseTableTemplate<CDataFantasySea> {};
class CDataGDCLimitsTable : public CDataBaseTableTemplate<CDataGDCLimits> {};
class CDataEffectAttachedModelTable : public CDataBaseTableTemplate<CDataEffectAttachedModel> {};
class CDataReliefRescueBenefitTable : public CDataBaseTableTemplate<CDataReliefRescueBenefit> {};
class CDataReliefRescueNPCTable : public CDataBaseTableTemplate<CDataReliefRescueNPC> {};
class CDataLegacyInfoTable : public CDataBaseTableTemplate<CDataLegacyInfo> {};
class CDataLegacyPieceTable : public CDataBaseTableTemplate<CDataLegacyPiece> {};
class CDataLegacyThemeTable : public CDataBaseTableTemplate<CDataLegacyTheme> {};
class CDataPursuitProductionTypeTable : public CDataBaseTableTemplate<CDataPursuitProductionType> {};
class CDataTrialTrainingTable : public CDataBaseTableTemplate<CDataTrialTraining> {};
class CDataShipAttachmentInfoTable : public CDataBaseTableTemplate<CDataShipAttachmentInfo> {};
class CDataShipDecoTable : public CDataBaseTableTemplate<CDataShipDeco> {};
class CDataShipSailorItemTable : public CDataBaseTableTemplate<CDataShipSailorItem> {};
class CDataEquipElementTable : public CDataBaseTableTemplate<CDataEquipElement> {};
class CDataElementTechniqueTable : public CDataBaseTableTemplate<CDataElementTechnique> {};
class CDataWAStarTable : public CDataBaseTableTemplate<CDataWAStar> {};
class CDataWAStarMapTable : public CDataBaseTableTemplate<CDataWAStarMap> {};
class CDataWAStarPieceTable : public CDataBaseTableTemplate<CDataWAStarPiece> {};
class CDataWAStarPriceTable : public CDataBaseTableTemplate<CDataWAStarPrice> {};
class CDataWAStarMapLocTable : public CDataBaseTableTemplate<CDataWAStarMapLoc> {};
class CDataBiographyTable : public CDataBaseTableTemplate<CDataBiography> {};
class CDataBiographyChapterTable : public CDataBaseTableTemplate<CDataBiographyChapter> {};
class CDataBiographyCharaTable : public CDataBaseTableTemplate<CDataBiographyChara> {};
class CDataMapTable : public CDataBaseTableTemplate<CDataMap> {};
class CDataIslandTable : public CDataBaseTableTemplate<CDataIsland> {};

// The one table read from a file of its own: one plain table block.
class CDataEventBusStopTable : public CDataBaseTableTemplate<CDataEventBusStop> {
public:
    BOOL LoadFile(LPCSTR path);
    // Why LoadFile failed: the file did not open, or its block did not load.
    BOOL DidFileOpen() const { return m_fileOpened; }

private:
    BOOL m_fileOpened = FALSE;
};

// Where the start-up load stopped, and why.
enum EDataLoadStep {
    kDataLoadDone = 0,
    kDataLoadTableFileOpen,   // the table file is missing or does not inflate
    kDataLoadDirectory,       // the directory before the blocks runs past the end
    kDataLoadTableBlock,      // a table block failed (tableOrder, reason, record)
    kDataLoadMapCount,        // the map-table count is missing
    kDataLoadMapBlock,        // a map-table block failed (mapId, reason, record)
    kDataLoadBusStopOpen,     // the bus-stop file is missing or empty
    kDataLoadBusStopBlock,    // the bus-stop block failed (reason, record)
};

struct SDataLoadFailure {
    EDataLoadStep step;
    int dataFileIndex;        // 4 the table file, 26 the bus stops, -1 none
    int tableOrder;           // 1-based table of the table file, 0 none
    DWORD mapId;              // map table that failed, 0 none
    ETableLoadFailure reason;
    DWORD record;             // 1-based record of the failing block, 0 its head

    SDataLoadFailure() : step(kDataLoadDone), dataFileIndex(-1), tableOrder(0), mapId(0), reason(kTableLoadOk), record(0) {}
};

typedef CMap<UINT, UINT, CDataMapTable*, CDataMapTable*> CDataMapTableMap;

// Every data table of the game. Built empty; LoadDataTables fills them once,
// after which they are read only, on the main thread.
class CGameDataTables {
public:
    static constexpr int kFileTableCount = 150;
    static constexpr int kEffectAttachedModelTables = 3;
    static constexpr int kTableFileIndex = 4;
    static constexpr int kBusStopFileIndex = 26;

    CGameDataTables();
    ~CGameDataTables();
    CGameDataTables(const CGameDataTables&) = delete;
    CGameDataTables& operator=(const CGameDataTables&) = delete;

    // Loads the table file (a language-variant compressed file) and the
    // bus-stop file. Stops at the first failure; GetLoadFailure tells where.
    BOOL LoadDataTables(LPCSTR tableFilePath, LPCSTR busStopFilePath);
    void Unload();
    const SDataLoadFailure& GetLoadFailure() const { return m_failure; }

    // The table of a 1-based position in the table file.
    CDataBaseTableMap* GetFileTable(int order) const;
    CDataMapTable* FindMapTable(UINT mapId) const;

    CDataCommandTable m_commandTable;
    CDataCultureTable m_cultureTable;
    CDataCultureGroupTable m_cultureGroupTable;
    CDataCultureAreaMapTable m_cultureAreaMapTable;
    CDataNationTable m_nationTable;
    CDataJobTable m_jobTable;
    CDataSkillTable m_skillTable;
    CDataClassTable m_classTable;
    CDataSeaTable m_seaTable;
    CDataSeaPermitTable m_seaPermitTable;
    CDataTownTable m_townTable;
    CDataLandTable m_landTable;
    CDataItemCategoryTable m_itemCategoryTable;
    CDataItemSubTable m_itemSubTable;
    CDataItemTable m_itemTable;
    CDataEquipmentTable m_equipmentTable;
    CDataRecipeTable m_recipeTable;
    CDataTreasureMapTable m_treasureMapTable;
    CDataTradeGoodsTypeTable m_tradeGoodsTypeTable;
    CDataTradeGoodsTable m_tradeGoodsTable;
    CDataFurnitureTable m_furnitureTable;
    CDataAmmoTable m_ammoTable;
    CDataCannonTable m_cannonTable;
    CDataExtraArmorTable m_extraArmorTable;
    CDataSpecialEquipTable m_specialEquipTable;
    CDataSailTable m_sailTable;
    CDataSailEmblemTable m_sailEmblemTable;
    CDataFigureHeadTable m_figureHeadTable;
    CDataShipKindTable m_shipKindTable;
    CDataRigTable m_rigTable;
    CDataShipMaterialTable m_shipMaterialTable;
    CDataDiscoveryKindTable m_discoveryKindTable;
    CDataDiscoveryTable m_discoveryTable;
    CDataDiscoveryCardTable m_discoveryCardTable;
    CDataFortuneTable m_fortuneTable;
    CDataCharaTitleTable m_charaTitleTable;
    CDataAssistantPosTable m_assistantPosTable;
    CDataDrinkTable m_drinkTable;
    CDataEmotionTable m_emotionTable;
    CDataFieldObjectTable m_fieldObjectTable;
    CDataTownFuncTable m_townFuncTable;
    CDataLinerTable m_linerTable;
    CDataDiaryTable m_diaryTable;
    CDataWorldMapTable m_worldMapTable;
    CDataEquipWeaponTable m_equipWeaponTable;
    CDataPLDistrictTable m_plDistrictTable;
    CDataPLInstitutionTable m_plInstitutionTable;
    CDataPetKindTable m_petKindTable;
    CDataManequinMotionTable m_manequinMotionTable;
    CDataAlchemyRecipeTable m_alchemyRecipeTable;
    CDataNetcafeMeritTable m_netcafeMeritTable;
    CDataTechniqueTable m_techniqueTable;
    CDataTechniqueEffectPatternTable m_techniqueEffectPatternTable;
    CDataDungeonTable m_dungeonTable;
    CDataAlbumTable m_albumTable;
    CDataNewTownStageTable m_newTownStageTable;
    CDataNewTownBuildTable m_newTownBuildTable;
    CDataNewTownBuildModelTable m_newTownBuildModelTable;
    CDataNewTownAccessoryTable m_newTownAccessoryTable;
    CDataNewTownCultureTable m_newTownCultureTable;
    CDataUniqueArtsMain m_uniqueArtsMain;
    CDataUniqueArtsSub m_uniqueArtsSub;
    CDataTechniqueAddTable m_techniqueAddTable;
    CDataLandbattleItemAddTable m_landbattleItemAddTable;
    CDataResearchActionTable m_researchActionTable;
    CDataResearchConditionTable m_researchConditionTable;
    CDataResearchSocietyTable m_researchSocietyTable;
    CDataResearchThemeTable m_researchThemeTable;
    CDataOptionServiceTable m_optionServiceTable;
    CDataOptionServiceDidozeTable m_optionServiceDidozeTable;
    CDataContentsInfoTable m_contentsInfoTable;
    CDataGroundExtraObjectTable m_groundExtraObjectTable;
    CDataGanadorTable m_ganadorTable;
    CDataEEAdviserTable m_eeAdviserTable;
    CDataEEAdviserEffectTable m_eeAdviserEffectTable;
    CDataEEComboTable m_eeComboTable;
    CDataEEEmperorTable m_eeEmperorTable;
    CDataEEEsotericaTable m_eeEsotericaTable;
    CDataEEPledgeTable m_eePledgeTable;
    CDataEEPolicyTable m_eePolicyTable;
    CDataEEElectorTable m_eeElectorTable;
    CDataTreasureHTreasureTable m_treasureHTreasureTable;
    CDataTreasureHTreasureInfoTable m_treasureHTreasureInfoTable;
    CDataTreasureHThemeTable m_treasureHThemeTable;
    CDataTreasureHRelicTable m_treasureHRelicTable;
    CDataHistoricalEventTable m_historicalEventTable;
    CDataHistoricalEventEffectTable m_historicalEventEffectTable;
    CDataHistoricalEventResultTable m_historicalEventResultTable;
    CDataMentorTable m_mentorTable;
    CDataShipRebuildShipTypeTable m_shipRebuildShipTypeTable;
    CDataShipRebuildGradeBonusTable m_shipRebuildGradeBonusTable;
    CDataWorldClockAgeTable m_worldClockAgeTable;
    CDataStageBenefitsTable m_stageBenefitsTable;
    CDataHelpNoteTable m_helpNoteTable;
    CDataCharaStitleTable m_charaStitleTable;
    CDataNicknameBefore m_nicknameBefore;
    CDataNicknameAfter m_nicknameAfter;
    CDataWAInvestigationTable m_waInvestigationTable;
    CDataWATownFacilityTable m_waTownFacilityTable;
    CDataWATownInfolistTable m_waTownInfolistTable;
    CDataWATownTypeTable m_waTownTypeTable;
    CDataWASeaAreaReleaseTable m_waSeaAreaReleaseTable;
    CDataWASeaAreaMapTable m_waSeaAreaMapTable;
    CDataWAMapTable m_waMapTable;
    CDataWALandAreaReleaseTable m_waLandAreaReleaseTable;
    CDataWARuinAreaReleaseTable m_waRuinAreaReleaseTable;
    CDataWALandAreaMapTable m_waLandAreaMapTable;
    CDataWARuinAreaMapTable m_waRuinAreaMapTable;
    CDataWARuinTable m_waRuinTable;
    CDataWALandThemeTable m_waLandThemeTable;
    CDataChangeAlchemyMethodTable m_changeAlchemyMethodTable;
    CDataPhenomenaTable m_phenomenaTable;
    CDataLocalFleetLocalTable m_localFleetLocalTable;
    CDataLocalFleetEventTable m_localFleetEventTable;
    CDataRailRoadTable m_railRoadTable;
    CDataRailRoadBenefitTable m_railRoadBenefitTable;
    CDataLoginStampMessageTable m_loginStampMessageTable;
    CDataPetSkillTable m_petSkillTable;
    CDataHelpNoteTopicsTable m_helpNoteTopicsTable;
    CDataHelpNoteTutorialTable m_helpNoteTutorialTable;
    CDataPiratesWarTable m_piratesWarTable;
    CDataSailorsDiaryTable m_sailorsDiaryTable;
    CDataSailorsManualTable m_sailorsManualTable;
    CDataSailorsManualCategoryTable m_sailorsManualCategoryTable;
    CDataLoreTable m_loreTable;
    CDataFantasySeaTable m_fantasySeaTable;
    CDataGDCLimitsTable m_gdcLimitsTable;
    CDataEffectAttachedModelTable m_effectAttachedModelTables[kEffectAttachedModelTables];
    CDataReliefRescueBenefitTable m_reliefRescueBenefitTable;
    CDataReliefRescueNPCTable m_reliefRescueNPCTable;
    CDataLegacyInfoTable m_legacyInfoTable;
    CDataLegacyPieceTable m_legacyPieceTable;
    CDataLegacyThemeTable m_legacyThemeTable;
    CDataPursuitProductionTypeTable m_pursuitProductionTypeTable;
    CDataTrialTrainingTable m_trialTrainingTable;
    CDataShipAttachmentInfoTable m_shipAttachmentInfoTable;
    CDataShipDecoTable m_shipDecoTable;
    CDataShipSailorItemTable m_shipSailorItemTable;
    CDataEquipElementTable m_equipElementTable;
    CDataElementTechniqueTable m_elementTechniqueTable;
    CDataWAStarTable m_waStarTable;
    CDataWAStarMapTable m_waStarMapTable;
    CDataWAStarPieceTable m_waStarPieceTable;
    CDataWAStarPriceTable m_waStarPriceTable;
    CDataWAStarMapLocTable m_waStarMapLocTable;
    CDataBiographyTable m_biographyTable;
    CDataBiographyChapterTable m_biographyChapterTable;
    CDataBiographyCharaTable m_biographyCharaTable;
    CDataIslandTable m_islandTable;  // not in the table file: stays empty

    CList<CDataBaseTableMap*, CDataBaseTableMap*> m_loadedTables;
    CDataMapTableMap m_mapTables;
    CDataEventBusStopTable m_eventBusStopTable;
    CDataBaseItemTable m_combinedItemTable;  // the item-like records of fourteen tables

private:
    BOOL LoadTableFile(LPCSTR path);
    BOOL Fail(EDataLoadStep step, int dataFileIndex);
    void ClearMapTables();

    CDataBaseTableMap* m_fileOrder[kFileTableCount];
    SDataLoadFailure m_failure;
};
