"""The static game database: the table file (data-file index 4, a
language-variant compressed file: a directory, 150 table blocks in fixed order,
then the map tables) and the event bus-stop file (index 26, one plain table
block). A table block is a u32 count and the records field by field; a text is
a signed 16-bit byte count and the encoded bytes.

Sample records are deterministic: record i (1..3) of table ORDER has the id
ORDER * 1000 + i, the name "<Kind> <id>" and the description "<Kind> <id> 설명",
where Kind is the record class without its "CData". The cases the client's
tests look for are listed in SPECIAL below each table's records.
"""

import random
import struct

from envelope import envelope
from constants import LANGUAGE_SLOT_COUNT
from paths import path_of

NAME = "tables"

TABLE_FILE_INDEX = 4
BUS_STOP_FILE_INDEX = 26
RECORDS_PER_TABLE = 3
MAP_TABLES = 3

# Records under the ids the scenario's creation data offers, so that the
# creation pages find a name for every nation, job and starting skill.
NATION_TABLE, JOB_TABLE, SKILL_TABLE = 5, 6, 7
CREATION_NAMES = {
    NATION_TABLE: {1: "Avelar", 2: "Brisca", 12: "Corvene"},
    JOB_TABLE: {1: "Navigator", 2: "Merchant"},
    SKILL_TABLE: {100: "Swordplay", 101: "Gunnery", 102: "Bargaining", 200: "Surveying", 201: "Sailing",
                  202: "Accounting", 203: "Appraisal", 204: "Negotiation"},
}
DIRECTORY_ENTRIES = 4

# The encoded-text character mapping, value 0 to 63 in order; the client's
# decoder (data/tables/EncodedText.cpp) uses the same.
ENCODED_ALPHABET = b"Kq7ZbXe2RmT9wLfA0uJcV5nYgH3sPdiE8kGoQ1xMtBr6WlNzS4hUyjDa_CpF-vIO"
assert len(set(ENCODED_ALPHABET)) == 64

# Field tokens: id (u32 key), id8 (one-byte key), seqid (no id in the file),
# name, desc, t3..t5 (texts), u8 i8 u16 i16 u32 i32 f32, f32c (a float stored
# times 100), N*type, N*(group), wchars (i16 count, then count u16 units).
TABLES = [
    (1, 'CDataCommandTable', 'CDataCommand', ['id', 'name', 'u32', 'u32']),
    (2, 'CDataCultureTable', 'CDataCulture', ['id', 'name']),
    (3, 'CDataCultureGroupTable', 'CDataCultureGroup', ['id8', 'name']),
    (4, 'CDataCultureAreaMapTable', 'CDataCultureAreaMap', ['id8', '2*i8', '4*i16']),
    (5, 'CDataNationTable', 'CDataNation', ['id', 'name', 'desc']),
    (6, 'CDataJobTable', 'CDataJob', ['id', 'name', 'desc', 'u16']),
    (7, 'CDataSkillTable', 'CDataSkill', ['id', 'name', 'desc', '2*u16', '4*i16', 'i32', 'u16']),
    (8, 'CDataClassTable', 'CDataClass', ['id', 'name', 't3', 't4']),
    (9, 'CDataSeaTable', 'CDataSea', ['id', 'name', 'i32']),
    (10, 'CDataSeaPermitTable', 'CDataSeaPermit', ['id', 'name']),
    (11, 'CDataTownTable', 'CDataTown', ['id', 'name', '2*i32', 'i8']),
    (12, 'CDataLandTable', 'CDataLand', ['id', 'name', '2*i8']),
    (13, 'CDataItemCategoryTable', 'CDataItemCategory', ['id', 'name']),
    (14, 'CDataItemSubTable', 'CDataItemSub', ['id', 'name']),
    (15, 'CDataItemTable', 'CDataItem', ['id', 'name', 'desc']),
    (16, 'CDataEquipmentTable', 'CDataEquipment', ['id', 'name', 'desc', 'u16', '6*i32']),
    (17, 'CDataRecipeTable', 'CDataRecipe', ['id', 'name', 'desc']),
    (18, 'CDataTreasureMapTable', 'CDataTreasureMap', ['id', 'name', 'desc']),
    (19, 'CDataTradeGoodsTypeTable', 'CDataTradeGoodsType', ['id', 'name']),
    (20, 'CDataTradeGoodsTable', 'CDataTradeGoods', ['id', 'name', 'desc', 'u16']),
    (21, 'CDataFurnitureTable', 'CDataFurniture', ['id', 'name', 'desc']),
    (22, 'CDataAmmoTable', 'CDataAmmo', ['id', 'name']),
    (23, 'CDataCannonTable', 'CDataCannon', ['id', 'name', 'desc', '10*i32']),
    (24, 'CDataExtraArmorTable', 'CDataExtraArmor', ['id', 'name', 'desc', '2*i16', 'i32']),
    (25, 'CDataSpecialEquipTable', 'CDataSpecialEquip', ['id', 'name', 'desc', '3*i32', '3*i8', 'u16', '5*i8']),
    (26, 'CDataSailTable', 'CDataSail', ['id', 'name', 'desc', '4*i32']),
    (27, 'CDataSailEmblemTable', 'CDataSailEmblem', ['id', 'name', 'desc']),
    (28, 'CDataFigureHeadTable', 'CDataFigureHead', ['id', 'name', 'desc', '5*i32']),
    (29, 'CDataShipKindTable', 'CDataShipKind', ['id', 'name', 'desc', 'i16', '7*i32', '6*f32']),
    (30, 'CDataRigTable', 'CDataRig', ['id', 'name', 'desc']),
    (31, 'CDataShipMaterialTable', 'CDataShipMaterial', ['id', 'name', 'desc']),
    (32, 'CDataDiscoveryKindTable', 'CDataDiscoveryKind', ['id', 'name']),
    (33, 'CDataDiscoveryTable', 'CDataDiscovery', ['id', 'name', 'desc', '2*u16', '2*i32', 'u16']),
    (34, 'CDataDiscoveryCardTable', 'CDataDiscoveryCard', ['id', 'name']),
    (35, 'CDataFortuneTable', 'CDataFortune', ['id', 'name', 'desc']),
    (36, 'CDataCharaTitleTable', 'CDataCharaTitle', ['id', 'name', 'desc']),
    (37, 'CDataAssistantPosTable', 'CDataAssistantPos', ['id', 'name']),
    (38, 'CDataDrinkTable', 'CDataDrink', ['id', 'name', 'desc', 'u16']),
    (39, 'CDataEmotionTable', 'CDataEmotion', ['id', 'name', '2*u16', 'wchars']),
    (40, 'CDataFieldObjectTable', 'CDataFieldObject', ['id', 'name', 'i16']),
    (41, 'CDataTownFuncTable', 'CDataTownFunc', ['id', 'name']),
    (42, 'CDataLinerTable', 'CDataLiner', ['id', 'name', '2*u32']),
    (43, 'CDataDiaryTable', 'CDataDiary', ['seqid', 'u32', 'u32', 'u16', '4*i8', 'u16']),
    (44, 'CDataWorldMapTable', 'CDataWorldMap', ['id', 'name', '8*i32']),
    (45, 'CDataEquipWeaponTable', 'CDataEquipWeapon', ['id', '2*u16', 'i32']),
    (46, 'CDataPLDistrictTable', 'CDataPLDistrict', ['id', 'name']),
    (47, 'CDataPLInstitutionTable', 'CDataPLInstitution', ['id', 'name']),
    (48, 'CDataPetKindTable', 'CDataPetKind', ['id', 'name', 'u32', 'f32', 'i32', '6*f32']),
    (49, 'CDataManequinMotionTable', 'CDataManequinMotion', ['id', 'u32', '8*u32']),
    (50, 'CDataAlchemyRecipeTable', 'CDataAlchemyRecipe', ['id', 'name', 'desc']),
    (51, 'CDataNetcafeMeritTable', 'CDataNetcafeMerit', ['id', 'name', 'desc']),
    (52, 'CDataTechniqueTable', 'CDataTechnique', ['id', 'name', 'desc', 'u16', 'i32', '5*i8', 'u16']),
    (53, 'CDataTechniqueEffectPatternTable', 'CDataTechniqueEffectPattern', ['id', 'i16', 'i8']),
    (54, 'CDataDungeonTable', 'CDataDungeon', ['id', 'name']),
    (55, 'CDataAlbumTable', 'CDataAlbum', ['id', 'name', 'desc']),
    (56, 'CDataNewTownStageTable', 'CDataNewTownStage', ['id', '3*u32']),
    (57, 'CDataNewTownBuildTable', 'CDataNewTownBuild', ['id', 'name', 'desc', 'i16']),
    (58, 'CDataNewTownBuildModelTable', 'CDataNewTownBuildModel', ['id', 'i8', 'u16', '2*(2*i32,f32)']),
    (59, 'CDataNewTownAccessoryTable', 'CDataNewTownAccessory', ['id', 'name']),
    (60, 'CDataNewTownCultureTable', 'CDataNewTownCulture', ['id', 'name']),
    (61, 'CDataUniqueArtsMain', 'CDataUniqueArts', ['id', 'name', 'i8', 'i32']),
    (62, 'CDataUniqueArtsSub', 'CDataUniqueArts', ['id', 'name', 'i8', 'i32']),
    (63, 'CDataTechniqueAddTable', 'CDataTechniqueAdd', ['id', '2*i8', '2*u16', 'i8', 'u16', '2*i8', '2*(2*i8,2*u16)']),
    (64, 'CDataLandbattleItemAddTable', 'CDataLandbattleItemAdd', ['id', 'i32', '2*i8', '2*u16', 'i8', 'u16', '2*i8', '2*(2*i8,2*u16)']),
    (65, 'CDataResearchActionTable', 'CDataResearchAction', ['id', 'name', 'desc']),
    (66, 'CDataResearchConditionTable', 'CDataResearchCondition', ['id', '2*i8', '2*u16', '6*(u16,u16)', 'i8', '4*u16', 'name', 'desc']),
    (67, 'CDataResearchSocietyTable', 'CDataResearchSociety', ['id', '7*u16', 'i8', 'name', 'desc']),
    (68, 'CDataResearchThemeTable', 'CDataResearchTheme', ['id', '2*i8', '3*(i8,u16)', '3*u16', 'name']),
    (69, 'CDataOptionServiceTable', 'CDataOptionService', ['id', 'name', 'desc', 'i8']),
    (70, 'CDataOptionServiceDidozeTable', 'CDataOptionServiceDidoze', ['id', 'name', 'desc', 'u32', 'i8']),
    (71, 'CDataContentsInfoTable', 'CDataContentsInfo', ['id', 'name', 'desc', 't3', 't4', 't5', '2*i8', '2*u16']),
    (72, 'CDataGroundExtraObjectTable', 'CDataGroundExtraObject', ['id', '2*i32', '6*f32']),
    (73, 'CDataGanadorTable', 'CDataGanador', ['id', 'name', 'desc']),
    (74, 'CDataEEAdviserTable', 'CDataEEAdviser', ['id', 'name', 'desc']),
    (75, 'CDataEEAdviserEffectTable', 'CDataEEAdviserEffect', ['id', 'name', 'desc']),
    (76, 'CDataEEComboTable', 'CDataEECombo', ['id', 'name']),
    (77, 'CDataEEEmperorTable', 'CDataEEEmperor', ['id', 'name']),
    (78, 'CDataEEEsotericaTable', 'CDataEEEsoterica', ['id', 'name', 'desc']),
    (79, 'CDataEEPledgeTable', 'CDataEEPledge', ['id', 'name']),
    (80, 'CDataEEPolicyTable', 'CDataEEPolicy', ['id', 'name', 'desc']),
    (81, 'CDataEEElectorTable', 'CDataEEElector', ['id', 'name']),
    (82, 'CDataTreasureHTreasureTable', 'CDataTreasureHTreasure', ['id', 'name', 'desc', '10*(i8,u16,u32)']),
    (83, 'CDataTreasureHTreasureInfoTable', 'CDataTreasureHTreasureInfo', ['id', 'name']),
    (84, 'CDataTreasureHThemeTable', 'CDataTreasureHTheme', ['id', 'name', 'desc']),
    (85, 'CDataTreasureHRelicTable', 'CDataTreasureHRelic', ['id', 'name', 'desc']),
    (86, 'CDataHistoricalEventTable', 'CDataHistoricalEvent', ['id', 'name', 'desc', 'i8']),
    (87, 'CDataHistoricalEventEffectTable', 'CDataHistoricalEventEffect', ['id', 'name']),
    (88, 'CDataHistoricalEventResultTable', 'CDataHistoricalEventResult', ['id', 'name', 'desc', 't3', 't4', 't5']),
    (89, 'CDataMentorTable', 'CDataMentor', ['id', 'name']),
    (90, 'CDataShipRebuildShipTypeTable', 'CDataShipRebuildShipType', ['id', 'name', 'desc']),
    (91, 'CDataShipRebuildGradeBonusTable', 'CDataShipRebuildGradeBonus', ['id', 'name', 'desc']),
    (92, 'CDataWorldClockAgeTable', 'CDataWorldClockAge', ['id', 'name', 'desc', 'i8']),
    (93, 'CDataStageBenefitsTable', 'CDataStageBenefits', ['id', 'name', 'desc', 'u16']),
    (94, 'CDataHelpNoteTable', 'CDataHelpNote', ['id', 'name', 'desc']),
    (95, 'CDataCharaStitleTable', 'CDataCharaStitle', ['id', 'name', 'desc']),
    (96, 'CDataNicknameBefore', 'CDataNickname', ['id', 'name', 'i8', 'i32']),
    (97, 'CDataNicknameAfter', 'CDataNickname', ['id', 'name', 'i8', 'i32']),
    (98, 'CDataWAInvestigationTable', 'CDataWAInvestigation', ['id', 'desc']),
    (99, 'CDataWATownFacilityTable', 'CDataWATownFacility', ['id', 'name']),
    (100, 'CDataWATownInfolistTable', 'CDataWATownInfolist', ['id', 'name']),
    (101, 'CDataWATownTypeTable', 'CDataWATownType', ['id', 'name']),
    (102, 'CDataWASeaAreaReleaseTable', 'CDataWASeaAreaRelease', ['id', '2*i8', 'i16', 'i8', '5*u16']),
    (103, 'CDataWASeaAreaMapTable', 'CDataWASeaAreaMap', ['id', '2*i8', '5*i16']),
    (104, 'CDataWAMapTable', 'CDataWAMap', ['id', 'i8', '5*i16']),
    (105, 'CDataWALandAreaReleaseTable', 'CDataWALandAreaRelease', ['id', '2*i8', 'i16', 'i8', '5*u16']),
    (106, 'CDataWARuinAreaReleaseTable', 'CDataWARuinAreaRelease', ['id', '2*i8', 'i16', 'i8', '5*u16']),
    (107, 'CDataWALandAreaMapTable', 'CDataWALandAreaMap', ['id', 'i16', 'i8', 'i32', '2*i16']),
    (108, 'CDataWARuinAreaMapTable', 'CDataWARuinAreaMap', ['id', '2*i8', 'i32', '2*i16']),
    (109, 'CDataWARuinTable', 'CDataWARuin', ['id', 'i16', 'i8', 'i32']),
    (110, 'CDataWALandThemeTable', 'CDataWALandTheme', ['id', 'name']),
    (111, 'CDataChangeAlchemyMethodTable', 'CDataChangeAlchemyMethod', ['id', 'name', 'desc']),
    (112, 'CDataPhenomenaTable', 'CDataPhenomena', ['id', 'u16', '7*f32', 'u16']),
    (113, 'CDataLocalFleetLocalTable', 'CDataLocalFleetLocal', ['id', 'name']),
    (114, 'CDataLocalFleetEventTable', 'CDataLocalFleetEvent', ['id', 'name', 't3', 't4']),
    (115, 'CDataRailRoadTable', 'CDataRailRoad', ['id', 'name', 'desc']),
    (116, 'CDataRailRoadBenefitTable', 'CDataRailRoadBenefit', ['id', 'name', 'desc']),
    (117, 'CDataLoginStampMessageTable', 'CDataLoginStampMessage', ['id', 'name']),
    (118, 'CDataPetSkillTable', 'CDataPetSkill', ['id8', 'name', 'desc']),
    (119, 'CDataHelpNoteTopicsTable', 'CDataHelpNoteTopics', ['id', 'name', 'desc']),
    (120, 'CDataHelpNoteTutorialTable', 'CDataHelpNoteTutorial', ['id', 'name', 'desc']),
    (121, 'CDataPiratesWarTable', 'CDataPiratesWar', ['id', 'name', 'i8']),
    (122, 'CDataSailorsDiaryTable', 'CDataSailorsDiary', ['id', 'name', 'desc', 't3']),
    (123, 'CDataSailorsManualTable', 'CDataSailorsManual', ['id', 'name', 'desc', 't3']),
    (124, 'CDataSailorsManualCategoryTable', 'CDataSailorsManualCategory', ['id', 'name']),
    (125, 'CDataLoreTable', 'CDataLore', ['id', 'name', 'desc', 'u16', 'u8', 'u16', 'u8', '13*f32', 'u16', '5*u32']),
    (126, 'CDataFantasySeaTable', 'CDataFantasySea', ['id', 'name', 'desc', 'u16', 'u8', 'u16', 'u8', '13*f32', 'u16', '5*u32']),
    (127, 'CDataGDCLimitsTable', 'CDataGDCLimits', ['id', 'name', 'desc']),
    (128, 'CDataEffectAttachedModelTable', 'CDataEffectAttachedModel', ['id', 'i16', '2*i8']),
    (129, 'CDataEffectAttachedModelTable', 'CDataEffectAttachedModel', ['id', 'i16', '2*i8']),
    (130, 'CDataEffectAttachedModelTable', 'CDataEffectAttachedModel', ['id', 'i16', '2*i8']),
    (131, 'CDataReliefRescueBenefitTable', 'CDataReliefRescueBenefit', ['id', 'name', 'desc']),
    (132, 'CDataReliefRescueNPCTable', 'CDataReliefRescueNPC', ['id', 'name', '2*i8']),
    (133, 'CDataLegacyInfoTable', 'CDataLegacyInfo', ['id']),
    (134, 'CDataLegacyPieceTable', 'CDataLegacyPiece', ['id', 'name', 'desc']),
    (135, 'CDataLegacyThemeTable', 'CDataLegacyTheme', ['id', 'name', 'desc']),
    (136, 'CDataPursuitProductionTypeTable', 'CDataPursuitProductionType', ['id', 'name', 'desc']),
    (137, 'CDataTrialTrainingTable', 'CDataTrialTraining', ['id', 'name', 'desc']),
    (138, 'CDataShipAttachmentInfoTable', 'CDataShipAttachmentInfo', ['id', 'f32c', '4*(u32,3*f32,3*f32c)']),
    (139, 'CDataShipDecoTable', 'CDataShipDeco', ['id', 'name', 'desc', '5*u8', '2*u16', 'u8']),
    (140, 'CDataShipSailorItemTable', 'CDataShipSailorItem', ['id', 'name', 'desc', '6*u8', 'i8', 'u8', '3*u32', '3*(i8,i8)']),
    (141, 'CDataEquipElementTable', 'CDataEquipElement', ['id', 'name']),
    (142, 'CDataElementTechniqueTable', 'CDataElementTechnique', ['id', '11*i8']),
    (143, 'CDataWAStarTable', 'CDataWAStar', ['id', 'name']),
    (144, 'CDataWAStarMapTable', 'CDataWAStarMap', ['id', '5*i16']),
    (145, 'CDataWAStarPieceTable', 'CDataWAStarPiece', ['id', 'desc']),
    (146, 'CDataWAStarPriceTable', 'CDataWAStarPrice', ['id', 'desc']),
    (147, 'CDataWAStarMapLocTable', 'CDataWAStarMapLoc', ['id', 'i16', '2*(i8,i16,i16)']),
    (148, 'CDataBiographyTable', 'CDataBiography', ['id', 'name', 'desc']),
    (149, 'CDataBiographyChapterTable', 'CDataBiographyChapter', ['id', 'name']),
    (150, 'CDataBiographyCharaTable', 'CDataBiographyChara', ['id', 'name', 'desc']),
]

MAP_RECORD = ["id", "6*i16"]
BUS_STOP_RECORD = ["id", "u32", "i32", "i32", "i32"]

SCALARS = {
    "u8": ("<B", 0, 255), "i8": ("<b", -128, 127),
    "u16": ("<H", 0, 65535), "i16": ("<h", -32768, 32767),
    "u32": ("<I", 0, 0xFFFFFFFF), "i32": ("<i", -2**31, 2**31 - 1),
}


def encode_text(plain, key):
    """Encoded bytes of plain bytes: padded to whole groups of three with zero
    bytes, XORed with the key's bytes (low byte first), then four 6-bit
    characters for every three bytes."""
    data = bytearray(plain)
    while len(data) % 3:
        data.append(0)
    for i in range(len(data)):
        data[i] ^= (key >> (8 * (i % 4))) & 0xFF
    out = bytearray()
    for g in range(0, len(data), 3):
        a, b, c = data[g], data[g + 1], data[g + 2]
        for v in (a >> 2, ((a & 3) << 4) | (b >> 4), ((b & 15) << 2) | (c >> 6), c & 63):
            out.append(ENCODED_ALPHABET[v])
    return bytes(out)


def text_field(text, key, stored=None):
    """A text field: i16 byte count and the encoded bytes. The plain form is
    UTF-16 with a terminating zero unit."""
    if stored is None:
        stored = encode_text(text.encode("utf-16-le") + b"\0\0", key) if text else b""
    return struct.pack("<h", len(stored)) + stored


def split_tokens(inner):
    out, depth, cur = [], 0, ""
    for ch in inner:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(cur)
            cur = ""
        else:
            cur += ch
    if cur:
        out.append(cur)
    return out


class Record:
    """Values of one record: id, texts by token, and a value source."""

    def __init__(self, rid, kind, rng, texts=None, floats=None):
        self.rid = rid
        self.kind = kind
        self.rng = rng
        self.texts = texts or {}
        self.floats = floats or []  # values for the float fields, in order
        self.numbers = []  # values for the first integer fields, in order
        self.wchars = None


def numeric(token, rec):
    if token in ("f32", "f32c"):
        value = rec.floats.pop(0) if rec.floats else round(rec.rng.uniform(-1000, 1000), 2)
        return struct.pack("<f", value)
    fmt, lo, hi = SCALARS[token]
    value = rec.rng.randint(lo, hi)
    if rec.numbers:
        value = rec.numbers.pop(0)
    return struct.pack(fmt, value)


def field(token, rec):
    if token == "id":
        return struct.pack("<I", rec.rid)
    if token == "id8":
        return struct.pack("<B", rec.rid)
    if token == "seqid":
        return b""
    if token in ("name", "desc", "t3", "t4", "t5"):
        value = rec.texts.get(token)
        if isinstance(value, bytes):
            return value  # a ready-made (possibly damaged) field
        if value is None:
            value = {"name": "%s %d" % (rec.kind, rec.rid), "desc": "%s %d 설명" % (rec.kind, rec.rid)}.get(
                token, "%s %d %s" % (rec.kind, rec.rid, token))
        return text_field(value, rec.rid)
    if token == "wchars":
        units = rec.wchars if rec.wchars is not None else [ord(c) for c in "표정"]
        body = b"".join(struct.pack("<H", u) for u in units) if len(units) > 0 else b""
        count = rec.wchar_count if hasattr(rec, "wchar_count") else len(units)
        return struct.pack("<h", count) + body
    count, _, rest = token.partition("*")
    if rest:
        if rest.startswith("("):
            parts = split_tokens(rest[1:-1])
            return b"".join(b"".join(field(p, rec) for p in parts) for _ in range(int(count)))
        return b"".join(field(rest, rec) for _ in range(int(count)))
    return numeric(token, rec)


def record_bytes(tokens, rec):
    return b"".join(field(t, rec) for t in tokens)


def sample_records(order, rclass, tokens):
    """The records of one table, with the special cases the tests look for."""
    kind = rclass[5:]
    byte_id = tokens[0] == "id8"
    recs = []
    for i in range(1, RECORDS_PER_TABLE + 1):
        rid = (i - 1) % 250 + 1 if byte_id else order * 1000 + i
        recs.append(Record(rid, kind, random.Random(order * 7919 + i)))
    if byte_id:
        recs[-1].rid = 0xC8  # found under the key 200
    for rid, name in sorted(CREATION_NAMES.get(order, {}).items()):
        recs.append(Record(rid, kind, random.Random(order * 7919 + rid), texts={"name": name}))
    if order == 2:
        # Same id twice: the later record wins the lookup.
        recs.append(Record(2001, kind, random.Random(1), texts={"name": "Culture 2001 later"}))
    if order == 13:
        # Five stored bytes: only the first four are a whole group ("A").
        recs[2].texts["name"] = struct.pack("<h", 5) + encode_text(b"A\0\0", recs[2].rid) + b"Q"
    if order == 21:
        # A furniture record under an item id: the combined index keeps it.
        recs.append(Record(15002, kind, random.Random(2), texts={"name": "Furniture over item"}))
    if order == 33:
        # Discoveries: rarity, then the category in the low byte of the
        # second word (the high byte is not part of it); the last record's
        # rarity and category have no images.
        recs[0].numbers = [3, 0x0A05]
        recs[1].numbers = [5, 18]
        recs[2].numbers = [7, 0]
    if order == 39:
        recs[1].wchars = []          # count 0: the next record follows at once
        recs[2].wchars = []
        recs[2].wchar_count = -3     # negative: no characters follow
    if order == 138:
        recs[0].floats = [250.0]     # stored times 100: reads as 2.5
    return recs


def table_block(order, rclass, tokens, fault=None):
    recs = sample_records(order, rclass, tokens)
    if fault == "zero_count":
        return struct.pack("<I", 0)
    if fault == "huge_count":
        return struct.pack("<I", 0x10000000) + b"".join(record_bytes(tokens, r) for r in recs)
    if fault == "negative_text":
        recs[1].texts["name"] = struct.pack("<h", -5)
    if fault == "oversized_text":
        recs[1].texts["name"] = struct.pack("<h", 0x7FFF) + b"Kq7Z"
    return struct.pack("<I", len(recs)) + b"".join(record_bytes(tokens, r) for r in recs)


def map_block(map_id):
    recs = [Record(map_id * 100 + i, "Map", random.Random(map_id * 31 + i)) for i in range(1, 4)]
    return struct.pack("<I", len(recs)) + b"".join(record_bytes(MAP_RECORD, r) for r in recs)


def table_payload(faults=None, records_scale=1):
    """The inflated table file. faults: {order: kind}."""
    faults = faults or {}
    out = [struct.pack("<I", DIRECTORY_ENTRIES), b"\0" * (8 * DIRECTORY_ENTRIES)]
    for order, _tclass, rclass, tokens in TABLES:
        out.append(table_block(order, rclass, tokens, faults.get(order)))
    out.append(struct.pack("<I", MAP_TABLES))
    out.extend(map_block(m) for m in range(1, MAP_TABLES + 1))
    return b"".join(out)


def every_language(payload):
    """A language-variant file whose five slots share one envelope."""
    e = envelope(payload)
    header = 8 * LANGUAGE_SLOT_COUNT
    return struct.pack("<II", header, len(e)) * LANGUAGE_SLOT_COUNT + e


def bus_stop_file(count=3):
    recs = [Record(i, "BusStop", random.Random(900 + i)) for i in range(1, count + 1)]
    return struct.pack("<I", len(recs)) + b"".join(record_bytes(BUS_STOP_RECORD, r) for r in recs)


def write(out, ctx, broken):
    ctx.write_file(path_of(TABLE_FILE_INDEX), every_language(table_payload()))
    ctx.write_file(path_of(BUS_STOP_FILE_INDEX), bus_stop_file())
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    """Damaged table and bus-stop files, each with the table it breaks."""
    good = table_payload()
    for name, faults in [
        ("zero_count_57", {57: "zero_count"}),
        ("huge_count_3", {3: "huge_count"}),
        ("negative_text_5", {5: "negative_text"}),
        ("oversized_text_150", {150: "oversized_text"}),
    ]:
        ctx.write_file("broken/tables/%s.bin" % name, every_language(table_payload(faults)))
    ctx.write_file("broken/tables/truncated.bin", every_language(good[: len(good) * 2 // 3]))
    ctx.write_file("broken/tables/no_map_count.bin", every_language(good[: good.rfind(struct.pack("<I", MAP_TABLES) + map_block(1))]))
    ctx.write_file("broken/tables/huge_directory.bin", every_language(struct.pack("<I", 0x20000000) + good[4:]))
    ctx.write_file("broken/tables/not_compressed.bin", good)
    stops = bus_stop_file()
    ctx.write_file("broken/tables/busstop_truncated.bin", stops[:-3])
    ctx.write_file("broken/tables/busstop_zero.bin", struct.pack("<I", 0))


def write_bench(out, ctx):
    """A table file with many records per table, for the start-up load benchmark."""
    global RECORDS_PER_TABLE
    saved = RECORDS_PER_TABLE
    RECORDS_PER_TABLE = 400
    try:
        ctx.write_file("bench/" + path_of(TABLE_FILE_INDEX), every_language(table_payload()))
        ctx.write_file("bench/" + path_of(BUS_STOP_FILE_INDEX), bus_stop_file(2000))
    finally:
        RECORDS_PER_TABLE = saved
