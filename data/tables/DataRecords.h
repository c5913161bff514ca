// The record classes of the static game database, one per kind of fixed game
// data. Each reads its fields in file order; numeric fields are named by their
// place in the record (m_field1 is the first numeric field after the texts and
// ids, a group of several values counting once). Features give them meaning.
#pragma once

#include "data/tables/DataBaseTable.h"

class CDataCommand : public CDataBaseObject {
public:
    DWORD m_firstNumber = 0;
    DWORD m_field2 = 0;
    // 1, 2, 3, 1, 2, 4 for the first number modulo 6 = 0 to 5.
    int GetGroup() const;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_firstNumber, m_field2); }
};

class CDataCulture : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataCultureGroup : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.ByteId(m_id) && r.Fields(m_name); }
};

class CDataCultureAreaMap : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    short m_field2[4] = {};

    BOOL Read(CTableFieldReader& r) { return r.ByteId(m_id) && r.Fields(m_field1, m_field2); }
};

class CDataNation : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataJob : public CDataBaseObject {
public:
    WORD m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataSkill : public CDataBaseObject {
public:
    WORD m_field1[2] = {};
    short m_field2[4] = {};
    int m_field3 = 0;
    WORD m_field4 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3, m_field4); }
};

class CDataClass : public CDataBaseObject {
public:
    CEncodedText m_text3;
    CEncodedText m_text4;
    const CStringW& GetText3() { return m_text3.Get(m_id); }
    const CStringW& GetText4() { return m_text4.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_text3, m_text4); }
};

class CDataSea : public CDataBaseObject {
public:
    int m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataSeaPermit : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataTown : public CDataBaseObject {
public:
    int m_field1[2] = {};
    signed char m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1, m_field2); }
};

class CDataLand : public CDataBaseObject {
public:
    signed char m_field1[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataItemCategory : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataItemSub : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataItem : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEquipment : public CDataBaseObject {
public:
    WORD m_field1 = 0;
    int m_field2[6] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2); }
};

class CDataRecipe : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataTreasureMap : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataTradeGoodsType : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataTradeGoods : public CDataBaseObject {
public:
    WORD m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataFurniture : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataAmmo : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataCannon : public CDataBaseObject {
public:
    int m_field1[10] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataExtraArmor : public CDataBaseObject {
public:
    short m_field1[2] = {};
    int m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2); }
};

class CDataSpecialEquip : public CDataBaseObject {
public:
    int m_field1[3] = {};
    signed char m_field2[3] = {};
    WORD m_field3 = 0;
    signed char m_field4[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3, m_field4); }
};

class CDataSail : public CDataBaseObject {
public:
    int m_field1[4] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataSailEmblem : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataFigureHead : public CDataBaseObject {
public:
    int m_field1[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataShipKind : public CDataBaseObject {
public:
    short m_field1 = 0;
    int m_field2[7] = {};
    float m_field3[6] = {};
    DWORD m_unfilled = 0;  // no file field fills it

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3); }
};

class CDataRig : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataShipMaterial : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataDiscoveryKind : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataDiscovery : public CDataBaseObject {
public:
    // Rarity 1 to 5 and the category 1 to 20 (the low byte of the second
    // word); other values mean none.
    int GetRarity() const { return m_field1[0]; }
    int GetCategory() const { return m_field1[1] & 0xFF; }

    WORD m_field1[2] = {};
    int m_field2[2] = {};
    WORD m_field3 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3); }
};

class CDataDiscoveryCard : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataFortune : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataCharaTitle : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataAssistantPos : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataDrink : public CDataBaseObject {
public:
    WORD m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataEmotion : public CDataBaseObject {
public:
    WORD m_field1[2] = {};
    CStringW m_wideText;  // one character per stored u16
    BOOL ReadWideText(CTableFieldReader& r);

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1) && ReadWideText(r); }
};

class CDataFieldObject : public CDataBaseObject {
public:
    short m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataTownFunc : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataLiner : public CDataBaseObject {
public:
    DWORD m_field1[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataDiary : public CDataBaseObject {
public:
    DWORD m_field1 = 0;
    DWORD m_field2 = 0;
    WORD m_field3 = 0;
    signed char m_field4[4] = {};
    WORD m_field5 = 0;

    // The file holds no id: records are numbered 1, 2, 3 ... in file order.
    BOOL Read(CTableFieldReader& r)
    {
        m_id = r.Ordinal();
        return r.Fields(m_field1, m_field2, m_field3, m_field4, m_field5);
    }
};

class CDataWorldMap : public CDataBaseObject {
public:
    int m_field1[8] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataEquipWeapon : public CDataBaseObject {
public:
    WORD m_field1[2] = {};
    int m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataPLDistrict : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataPLInstitution : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataPetKind : public CDataBaseObject {
public:
    DWORD m_field1 = 0;
    float m_field2 = 0;
    int m_field3 = 0;
    float m_field4[6] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1, m_field2, m_field3, m_field4); }
};

class CDataManequinMotion : public CDataBaseObject {
public:
    DWORD m_field1 = 0;
    DWORD m_field2[8] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataAlchemyRecipe : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataNetcafeMerit : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataTechnique : public CDataBaseObject {
public:
    WORD m_field1 = 0;
    int m_field2 = 0;
    signed char m_field3[5] = {};
    WORD m_field4 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3, m_field4); }
};

class CDataTechniqueEffectPattern : public CDataBaseObject {
public:
    short m_field1 = 0;
    signed char m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataDungeon : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataAlbum : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataNewTownStage : public CDataBaseObject {
public:
    DWORD m_field1[3] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1); }
};

class CDataNewTownBuild : public CDataBaseObject {
public:
    short m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataNewTownBuildModel : public CDataBaseObject {
public:
    signed char m_field1 = 0;
    WORD m_field2 = 0;
    struct SGroup {
        int m_part1[2] = {};
        float m_part2 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field3[2];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3); }
};

class CDataNewTownAccessory : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataNewTownCulture : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataUniqueArts : public CDataBaseObject {
public:
    signed char m_field1 = 0;
    int m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1, m_field2); }
};

class CDataTechniqueAdd : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    WORD m_field2[2] = {};
    signed char m_field3 = 0;
    WORD m_field4 = 0;
    signed char m_field5[2] = {};
    struct SGroup {
        signed char m_part1[2] = {};
        WORD m_part2[2] = {};
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field6[2];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4, m_field5, m_field6); }
};

class CDataLandbattleItemAdd : public CDataBaseObject {
public:
    int m_field1 = 0;
    signed char m_field2[2] = {};
    WORD m_field3[2] = {};
    signed char m_field4 = 0;
    WORD m_field5 = 0;
    signed char m_field6[2] = {};
    struct SGroup {
        signed char m_part1[2] = {};
        WORD m_part2[2] = {};
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field7[2];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4, m_field5, m_field6, m_field7); }
};

class CDataResearchAction : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataResearchCondition : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    WORD m_field2[2] = {};
    struct SGroup {
        WORD m_part1 = 0;
        WORD m_part2 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field3[6];
    signed char m_field4 = 0;
    WORD m_field5[4] = {};
    // The two values of condition pair index (0 to 5); 0 outside.
    int GetSkillId(int index) const;
    int GetSkillValue(int index) const;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4, m_field5, m_name, m_description); }
};

class CDataResearchSociety : public CDataBaseObject {
public:
    WORD m_field1[7] = {};
    signed char m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_name, m_description); }
};

class CDataResearchTheme : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    struct SGroup {
        signed char m_part1 = 0;
        WORD m_part2 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field2[3];
    WORD m_field3[3] = {};
    // Kind and value of condition index (0 to 2); 0 outside.
    int GetConditionKind(int index) const;
    int GetConditionValue(int index) const;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_name); }
};

class CDataOptionService : public CDataBaseObject {
public:
    signed char m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataOptionServiceDidoze : public CDataBaseObject {
public:
    DWORD m_field1 = 0;
    signed char m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2); }
};

class CDataContentsInfo : public CDataBaseObject {
public:
    CEncodedText m_text3;
    CEncodedText m_text4;
    CEncodedText m_text5;
    signed char m_field1[2] = {};
    WORD m_field2[2] = {};
    const CStringW& GetText3() { return m_text3.Get(m_id); }
    const CStringW& GetText4() { return m_text4.Get(m_id); }
    const CStringW& GetText5() { return m_text5.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_text3, m_text4, m_text5, m_field1, m_field2); }
};

class CDataGroundExtraObject : public CDataBaseObject {
public:
    int m_field1[2] = {};
    float m_field2[6] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataGanador : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEEAdviser : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEEAdviserEffect : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEECombo : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataEEEmperor : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataEEEsoterica : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEEPledge : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataEEPolicy : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEEElector : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataTreasureHTreasure : public CDataBaseObject {
public:
    struct SGroup {
        signed char m_part1 = 0;
        WORD m_part2 = 0;
        DWORD m_part3 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2) && r.Field(m_part3); }
    } m_field1[10];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataTreasureHTreasureInfo : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataTreasureHTheme : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataTreasureHRelic : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataHistoricalEvent : public CDataBaseObject {
public:
    signed char m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataHistoricalEventEffect : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataHistoricalEventResult : public CDataBaseObject {
public:
    CEncodedText m_text3;
    CEncodedText m_text4;
    CEncodedText m_text5;
    const CStringW& GetText3() { return m_text3.Get(m_id); }
    const CStringW& GetText4() { return m_text4.Get(m_id); }
    const CStringW& GetText5() { return m_text5.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_text3, m_text4, m_text5); }
};

class CDataMentor : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataShipRebuildShipType : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataShipRebuildGradeBonus : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataWorldClockAge : public CDataBaseObject {
public:
    signed char m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataStageBenefits : public CDataBaseObject {
public:
    WORD m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1); }
};

class CDataHelpNote : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataCharaStitle : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataNickname : public CDataBaseObject {
public:
    signed char m_field1 = 0;
    int m_field2 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1, m_field2); }
};

class CDataWAInvestigation : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_description); }
};

class CDataWATownFacility : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataWATownInfolist : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataWATownType : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataWASeaAreaRelease : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    short m_field2 = 0;
    signed char m_field3 = 0;
    WORD m_field4[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4); }
};

class CDataWASeaAreaMap : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    short m_field2[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataWAMap : public CDataBaseObject {
public:
    signed char m_field1 = 0;
    short m_field2[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataWALandAreaRelease : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    short m_field2 = 0;
    signed char m_field3 = 0;
    WORD m_field4[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4); }
};

class CDataWARuinAreaRelease : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    short m_field2 = 0;
    signed char m_field3 = 0;
    WORD m_field4[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4); }
};

class CDataWALandAreaMap : public CDataBaseObject {
public:
    short m_field1 = 0;
    signed char m_field2 = 0;
    int m_field3 = 0;
    short m_field4[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4); }
};

class CDataWARuinAreaMap : public CDataBaseObject {
public:
    signed char m_field1[2] = {};
    int m_field2 = 0;
    short m_field3[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3); }
};

class CDataWARuin : public CDataBaseObject {
public:
    short m_field1 = 0;
    signed char m_field2 = 0;
    int m_field3 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3); }
};

class CDataWALandTheme : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataChangeAlchemyMethod : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataPhenomena : public CDataBaseObject {
public:
    WORD m_field1 = 0;
    float m_field2[7] = {};
    WORD m_field3 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3); }
};

class CDataLocalFleetLocal : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataLocalFleetEvent : public CDataBaseObject {
public:
    CEncodedText m_text3;
    CEncodedText m_text4;
    const CStringW& GetText3() { return m_text3.Get(m_id); }
    const CStringW& GetText4() { return m_text4.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_text3, m_text4); }
};

class CDataRailRoad : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataRailRoadBenefit : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataLoginStampMessage : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataPetSkill : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.ByteId(m_id) && r.Fields(m_name, m_description); }
};

class CDataHelpNoteTopics : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataHelpNoteTutorial : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataPiratesWar : public CDataBaseObject {
public:
    signed char m_field1 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataSailorsDiary : public CDataBaseObject {
public:
    CEncodedText m_text3;
    const CStringW& GetText3() { return m_text3.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_text3); }
};

class CDataSailorsManual : public CDataBaseObject {
public:
    CEncodedText m_text3;
    const CStringW& GetText3() { return m_text3.Get(m_id); }

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_text3); }
};

class CDataSailorsManualCategory : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataLore : public CDataBaseObject {
public:
    WORD m_field1 = 0;
    BYTE m_field2 = 0;
    WORD m_field3 = 0;
    BYTE m_field4 = 0;
    float m_field5[13] = {};
    WORD m_field6 = 0;
    DWORD m_field7[5] = {};
    BYTE m_isFantasySea = 0;  // which of the two tables the record came from

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3, m_field4, m_field5, m_field6, m_field7); }
};

class CDataGDCLimits : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataEffectAttachedModel : public CDataBaseObject {
public:
    short m_field1 = 0;
    signed char m_field2[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataReliefRescueBenefit : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataReliefRescueNPC : public CDataBaseObject {
public:
    signed char m_field1[2] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_field1); }
};

class CDataLegacyInfo : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id); }
};

class CDataLegacyPiece : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataLegacyTheme : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataPursuitProductionType : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataTrialTraining : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataShipAttachmentInfo : public CDataBaseObject {
public:
    float m_field1 = 0;
    struct SGroup {
        DWORD m_part1 = 0;
        float m_part2[3] = {};
        float m_part3[3] = {};
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2) && r.Hundredths(m_part3); }
    } m_field2[4];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id) && r.Hundredths(m_field1) && r.Fields(m_field2); }
};

class CDataShipDeco : public CDataBaseObject {
public:
    BYTE m_flags[5] = {};
    WORD m_field2[2] = {};
    BYTE m_field3 = 0;
    // TRUE when flag byte index (0 to 4) is 1.
    BOOL IsFlagSet(int index) const;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_flags, m_field2, m_field3); }
};

class CDataShipSailorItem : public CDataBaseObject {
public:
    BYTE m_field1[6] = {};
    signed char m_field2 = 0;
    BYTE m_field3 = 0;
    DWORD m_field4[3] = {};
    struct SGroup {
        signed char m_part1 = 0;
        signed char m_part2 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2); }
    } m_field5[3];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description, m_field1, m_field2, m_field3, m_field4, m_field5); }
};

class CDataEquipElement : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataElementTechnique : public CDataBaseObject {
public:
    signed char m_field1[11] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1); }
};

class CDataWAStar : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataWAStarMap : public CDataBaseObject {
public:
    short m_field1[5] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1); }
};

class CDataWAStarPiece : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_description); }
};

class CDataWAStarPrice : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_description); }
};

class CDataWAStarMapLoc : public CDataBaseObject {
public:
    short m_field1 = 0;
    struct SGroup {
        signed char m_part1 = 0;
        short m_part2 = 0;
        short m_part3 = 0;
        BOOL ReadFields(CTableFieldReader& r) { return r.Field(m_part1) && r.Field(m_part2) && r.Field(m_part3); }
    } m_field2[2];

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2); }
};

class CDataBiography : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataBiographyChapter : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataBiographyChara : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name, m_description); }
};

class CDataMap : public CDataBaseObject {
public:
    short m_field1[6] = {};

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1); }
};

class CDataEventBusStop : public CDataBaseObject {
public:
    DWORD m_field1 = 0;
    int m_field2 = 0;
    int m_field3 = 0;
    int m_field4 = 0;

    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_field1, m_field2, m_field3, m_field4); }
};

class CDataIsland : public CDataBaseObject {
public:
    BOOL Read(CTableFieldReader& r) { return r.Fields(m_id, m_name); }
};

class CDataFantasySea : public CDataLore {
public:
    CDataFantasySea() { m_isFantasySea = 1; }
};
