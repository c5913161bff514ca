// The feature notices that keep state or tell panels: instance-dungeon
// entries, new-town objects, cut-in notices, map markers, atlas land flags,
// the special position and sea, seals, permits, the login notice, the
// player's feature values, the assistant ship exchange and the field-object
// record; each does nothing without its message.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "tests/handlers/CharaStateTestSupport.h"
#include "world/services/BattleServices.h"
#include "world/services/FeatureNoticeServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

namespace
{
typedef std::vector<std::string> Lines;

class CharaStateNoticeTest : public CharaStateTest
{
protected:
    void SetUp() override
    {
        CharaStateTest::SetUp();
        GetFeatureNoticeState().Reset();
    }
    void TearDown() override
    {
        GetFeatureNoticeState().Reset();
        CharaStateTest::TearDown();
    }
};
}  // namespace

TEST_F(CharaStateNoticeTest, DungeonEntriesAreStoredAndGimmicksOnlyInTheDungeon)
{
    // Hit points: stored by id (a second message for the id replaces it) and
    // the fleet panel refreshed, in any scene.
    CInstanceDungeonHpNotifyObj hp;
    hp.SetValue(0x2000001);
    hp.SetByte(3);
    hp.SetShort1(500);
    hp.SetShort2(900);
    Push(83, &hp);
    hp.SetShort1(450);
    Push(83, &hp);
    const CFeatureNoticeState::SDungeonHp* entry = GetFeatureNoticeState().FindDungeonHp(0x2000001);
    ASSERT_TRUE(entry != NULL);
    EXPECT_EQ(1, GetFeatureNoticeState().m_dungeonHpCount);
    EXPECT_EQ(3u, entry->values[0]);
    EXPECT_EQ(450u, entry->values[1]);
    EXPECT_EQ(900u, entry->values[2]);
    EXPECT_EQ((Lines{"RefreshFleetPanel", "RefreshFleetPanel"}), StandInLog());

    CInstanceDungeonCautionNotifyObj caution;
    caution.SetValue(0xFFFFFFFE);
    Push(109, &caution);
    EXPECT_EQ(0xFFFFFFFEu, GetFeatureNoticeState().m_dungeonCaution);

    struct Row
    {
        bool dungeon;
        DWORD id;
        DWORD value;
        bool stored;
    };
    // Six entries; a seventh id finds no room, a known id is updated in place.
    const Row rows[] = {
        {false, 1, 10, false}, {true, 1, 11, true}, {true, 2, 20, true}, {true, 3, 30, true}, {true, 4, 40, true},
        {true, 5, 50, true},   {true, 6, 60, true}, {true, 7, 70, false}, {true, 1, 12, true},
    };
    CInstanceDungeonScene dungeon;
    CSeaScene sea;
    for (const Row& r : rows)
    {
        SetMainScene(r.dungeon ? static_cast<CMainScene*>(&dungeon) : &sea);
        CInstanceDungeonGimmickChangeNotifyObj gimmick;
        gimmick.SetValue1(r.id);
        gimmick.SetValue2(r.value);
        Push(113, &gimmick);
        bool found = false;
        for (const CFeatureNoticeState::SGimmick& g : GetFeatureNoticeState().m_gimmicks)
            found = found || (g.id == r.id && g.value == r.value);
        EXPECT_EQ(r.stored, found) << r.id << " " << r.value;
    }
    SetMainScene(NULL);
}

TEST_F(CharaStateNoticeTest, NewTownObjectsArePlacedInTheNewTownSceneOnly)
{
    struct Row
    {
        int scene;  // 0 none, 1 new town, 2 sea
        int count;
        int entries;
        Lines log;
        DWORD objectCount;
    };
    const Row rows[] = {
        {1, 2, 2,
         {"NewTownScene::PlaceObject(0,300,1,2,3,4,5,6)", "NewTownScene::PlaceObject(1,301,2,3,4,5,6,7)",
          "NewTownScene::Rebuild"},
         2},
        // A negative count places nothing but is kept as sent.
        {1, -1, 0, {"NewTownScene::Rebuild"}, 0xFFFFFFFFu},
        {0, 2, 2, {}, 0},
        {2, 2, 2, {}, 0},
    };
    for (const Row& r : rows)
    {
        CNewTownScene town;
        CSeaScene sea;
        SetMainScene(r.scene == 1 ? static_cast<CMainScene*>(&town) : r.scene == 2 ? &sea : NULL);
        CNewTownObjectBuildNotifyObj build;
        build.SetCount((uint32_t)r.count);
        for (int i = 0; i < r.entries; ++i)
        {
            CNewTownObjectBuildNotifyObj::SEntry e = {(uint16_t)(300 + i), (uint8_t)(1 + i), (uint8_t)(2 + i),
                                                      (uint8_t)(3 + i), {(uint8_t)(4 + i), (uint8_t)(5 + i)},
                                                      (uint8_t)(6 + i)};
            build.SetEntry(i, e);
        }
        StandInLogClear();
        Push(84, &build);
        EXPECT_EQ(r.log, StandInLog()) << r.scene << " " << r.count;
        EXPECT_EQ(r.objectCount, town.m_objectCount);
        EXPECT_EQ(r.scene == 1 ? TRUE : FALSE, town.m_bObjectsKnown);
        SetMainScene(NULL);
    }

    // A count above the 50 entries the message holds places those 50.
    CNewTownScene town;
    SetMainScene(&town);
    CNewTownObjectBuildNotifyObj build;
    build.SetCount(200);
    StandInLogClear();
    Push(84, &build);
    EXPECT_EQ(51u, StandInLog().size());
    SetMainScene(NULL);
}

TEST_F(CharaStateNoticeTest, NoticesSetTheEventFlagOrPlayTheirCutIn)
{
    struct Row
    {
        DWORD flag;
        DWORD value;
        const wchar_t* text;
        DWORD eventFlag;
        Lines log;
    };
    const Row rows[] = {
        {0, 7, L"", 7, {}},
        {0, 0, L"extra", 0, {}},
        {1, 0, L"", 1, {"AddNoticeCutIn(541,0,9709,9710,5)"}},
        {2, 3, L"extra", 1, {"AddNoticeCutIn(541,5,9711,9712,5)"}},
    };
    for (const Row& r : rows)
    {
        GetFeatureNoticeState().m_eventFlag = 99;
        SCharaStateNotice notice;
        notice.SetName(L"Marco");
        notice.SetFlag1(r.flag);
        notice.SetValue(r.value);
        notice.SetText(r.text);
        StandInLogClear();
        Push(121, &notice);
        EXPECT_EQ(r.eventFlag, GetFeatureNoticeState().m_eventFlag) << r.flag << " " << r.value;
        EXPECT_EQ(r.log, StandInLog()) << r.flag << " " << r.value;
    }
}

TEST_F(CharaStateNoticeTest, AtlasMarkersReachTheMapPanelWhileTheViewIsFreeAndThePlayerSails)
{
    struct Row
    {
        bool scene;
        int locked;
        int moveMode;
        bool shown;
    };
    const Row rows[] = {{true, 0, 5, true}, {true, 1, 5, false}, {true, 0, 3, false}, {false, 0, 5, false}};
    for (const Row& r : rows)
    {
        CRecHandlerMainScene scene;
        SetMainScene(r.scene ? &scene : NULL);
        scene.m_eventCameraLock = r.locked;
        Player().m_shipMoveMode = r.moveMode;
        CWorldAtlasTriangleNotifyObj triangle;
        triangle.corners[0] = D3DXVECTOR4(10.0f, 0.0f, 20.0f, 1.0f);
        triangle.corners[1] = D3DXVECTOR4(30.0f, 0.0f, 40.0f, 1.0f);
        triangle.corners[2] = D3DXVECTOR4(50.0f, 0.0f, 60.0f, 1.0f);
        CPetSkillSurveyNotifyObj survey;
        survey.count = 3;
        StandInLogClear();
        Push(123, &triangle);
        Push(137, &survey);
        const Lines expected =
            r.shown ? Lines{"AddMapTriangle(10.0,20.0,30.0,40.0,50.0,60.0)", "AddMapSurvey(3)"} : Lines{};
        EXPECT_EQ(expected, StandInLog()) << r.scene << r.locked << r.moveMode;
        SetMainScene(NULL);
    }

    // A survey count beyond the record's 64 positions passes those 64.
    CRecHandlerMainScene scene;
    SetMainScene(&scene);
    Player().m_shipMoveMode = 5;
    CPetSkillSurveyNotifyObj survey;
    survey.count = 0xFFFFFFFFu;
    StandInLogClear();
    Push(137, &survey);
    EXPECT_EQ(Lines{"AddMapSurvey(64)"}, StandInLog());
    SetMainScene(NULL);
}

TEST_F(CharaStateNoticeTest, AtlasLandFlagsHoldOnlyInTheMapsLandStates)
{
    struct Row
    {
        int mapState;
        uint8_t flag1;
        uint8_t flag2;
        BOOL land1;
        BOOL land2;
    };
    const Row rows[] = {
        {3, 1, 0, TRUE, FALSE}, {5, 0, 200, FALSE, TRUE}, {0, 1, 1, FALSE, FALSE}, {4, 1, 1, FALSE, FALSE},
    };
    for (const Row& r : rows)
    {
        GetFeatureNoticeState().m_landFlags[0] = GetFeatureNoticeState().m_landFlags[1] = TRUE;
        CServiceAnswer state("Map::State", r.mapState);
        CCharaAtlasLandFlagNotifyObj flags;
        flags.flag1 = r.flag1;
        flags.flag2 = r.flag2;
        Push(133, &flags);
        EXPECT_EQ(r.land1, GetFeatureNoticeState().m_landFlags[0]) << r.mapState;
        EXPECT_EQ(r.land2, GetFeatureNoticeState().m_landFlags[1]) << r.mapState;
    }
}

TEST_F(CharaStateNoticeTest, FeatureValuesAreStoredAsTheMessagesGiveThem)
{
    CFeatureNoticeState& state = GetFeatureNoticeState();

    CJASkillStatusNotifyObj skill;
    skill.flag1 = 1;
    skill.flag2 = 2;  // only 1 sets a flag
    skill.byte1 = 9;
    Push(139, &skill);
    EXPECT_TRUE(state.m_skillStatusFlags[0]);
    EXPECT_FALSE(state.m_skillStatusFlags[1]);
    EXPECT_EQ(9, state.m_skillStatusByte);

    const uint32_t permits[][2] = {{1, TRUE}, {0, FALSE}, {2, FALSE}};
    for (const auto& p : permits)
    {
        CArcticPermitNotifyObj permit;
        permit.permit = p[0];
        Push(143, &permit);
        EXPECT_EQ((BOOL)p[1], state.m_permit) << p[0];
    }

    CFantasySeaInfoNotifyObj sea;
    sea.halves[0] = 4;
    sea.halves[1] = 5;
    sea.value = 0x12345678;
    sea.position = D3DXVECTOR4(100.0f, 0.0f, 200.0f, 1.0f);
    sea.byte1 = 7;
    Push(155, &sea);
    EXPECT_EQ(0x12345678u, state.m_specialSeaId);
    EXPECT_EQ(4, state.m_specialSeaBytes[0]);
    EXPECT_EQ(5, state.m_specialSeaBytes[1]);
    EXPECT_EQ(200.0f, state.m_specialSeaPosition.z);
    EXPECT_EQ(0, state.m_specialSeaByte);  // 155 leaves the byte to 156
    Push(156, &sea);
    EXPECT_EQ(7, state.m_specialSeaByte);

    CSailorItemNotifyObj sailor;
    sailor.value = 0x04030201;
    Push(166, &sailor);
    EXPECT_EQ(0, memcmp(state.m_sailorItem, "\x01\x02\x03\x04", 4));

    CCharaAtkDefPlusNotifyObj plus;
    plus.byte1 = 3;
    plus.byte2 = 250;
    Push(171, &plus);
    EXPECT_EQ(3, state.m_atkDefPlus[0]);
    EXPECT_EQ(250, state.m_atkDefPlus[1]);

    CHistoricalEventNotifyObj event;
    event.SetBytes(0, 1);
    event.SetBytes(1, 2);
    event.SetBytes(2, 3);
    Push(106, &event);
    Push(106, &event);
    ASSERT_EQ(2, state.m_historicalEvents.GetSize());
    EXPECT_EQ(3, state.m_historicalEvents[1].values[2]);

    // The seal list is replaced, not added to.
    state.m_seals.Add(99);
    CHongShopSealNotifyObj seals;
    int ids[] = {11, 12, 13};
    for (int& id : ids)
        seals.AddTail(id);
    Push(142, &seals);
    ASSERT_EQ(3, state.m_seals.GetSize());
    EXPECT_EQ(11, state.m_seals[0]);
    EXPECT_EQ(13, state.m_seals[2]);

    CAtlantisPositionNotifyObj atlantis;
    atlantis.byte1 = 2;
    atlantis.value = 77;
    atlantis.position = D3DXVECTOR4(5.0f, 0.0f, 6.0f, 1.0f);
    StandInLogClear();
    Push(126, &atlantis);
    EXPECT_EQ(2, state.m_specialPositionByte);
    EXPECT_EQ(77u, state.m_specialPositionValue);
    EXPECT_EQ(6.0f, state.m_specialPosition.z);
    EXPECT_EQ(Lines{"CommandController::UpdateMapInfoWindow(30198)"}, StandInLog());

    CPhenomenaHintNotifyObj hint;
    hint.value = 1203;
    StandInLogClear();
    Push(132, &hint);
    EXPECT_EQ((Lines{"GetFieldNameById(1203)", "QueueMessageText(44302,2,0,)"}), StandInLog());
}

TEST_F(CharaStateNoticeTest, PiratesWarParametersGoWhereTheirModeSays)
{
    struct Row
    {
        uint8_t mode;
        DWORD id;
        uint8_t byte1;
        DWORD word;
        DWORD mapValue;
        DWORD appValue;
        DWORD playerValue;
        Lines log;
    };
    // The character's word starts as 0xFFFF03FF: mode 0 replaces bits 10 to 15 only.
    const Row rows[] = {
        {0, kOtherId, 0x05, 0xFFFF17FF, 0, 0, 0, {}},
        {0, kOtherId, 0xFF, 0xFFFFFFFF, 0, 0, 0, {}},
        {0, kMissingId, 0x05, 0xFFFF03FF, 0, 0, 0, {}},
        {1, 4321, 0, 0xFFFF03FF, 4321, 0, 0, {}},
        {2, 4321, 7, 0xFFFF03FF, 0, 4321, 0, {"RefreshFleetPanel"}},
        {3, 4321, 7, 0xFFFF03FF, 0, 0, 4321, {"RefreshFleetPanel"}},
        {4, kOtherId, 0x05, 0xFFFF03FF, 0, 0, 0, {}},
    };
    for (const Row& r : rows)
    {
        GetFeatureNoticeState().Reset();
        Other().m_piratesWarWord = 0xFFFF03FF;
        CPiratesWarParamNotifyObj param;
        param.mode = r.mode;
        param.value1 = r.id;
        param.byte1 = r.byte1;
        param.byte5 = 66;
        StandInLogClear();
        Push(150, &param);
        const CFeatureNoticeState& state = GetFeatureNoticeState();
        EXPECT_EQ(r.word, Other().m_piratesWarWord) << (int)r.mode;
        EXPECT_EQ(r.mapValue, state.m_piratesWarMapValue) << (int)r.mode;
        EXPECT_EQ(r.appValue, state.m_piratesWarAppValues[0]) << (int)r.mode;
        EXPECT_EQ(r.playerValue, state.m_piratesWarPlayerValues[0]) << (int)r.mode;
        EXPECT_EQ(r.mode == 3 ? 66u : 0u, state.m_piratesWarPlayerValues[10]) << (int)r.mode;
        EXPECT_EQ(r.log, StandInLog()) << (int)r.mode;
    }
}

TEST_F(CharaStateNoticeTest, MonsterParametersStoreTheByteInTheValueOfTheirKind)
{
    struct Row
    {
        uint8_t kind;
        DWORD id;
        int slot;  // -1: nothing stored
    };
    // Kinds 8 and 15 play effects on a ship model only: the tests' ships have
    // none, even on a sea field.
    const Row rows[] = {{9, kOtherId, 0},   {12, kOtherId, 1}, {19, kOtherId, 2}, {10, kOtherId, -1},
                        {9, kMissingId, -1}, {8, kOtherId, -1}, {15, kOtherId, -1}};
    m_world.fieldKind = 0;
    for (const Row& r : rows)
    {
        StandInLogClear();
        memset(Other().m_monsterValues, 0, sizeof Other().m_monsterValues);
        CMonsterParamNotifyObj param;
        param.kind = r.kind;
        param.charaId = r.id;
        param.byte1 = 42;
        Push(164, &param);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(i == r.slot ? 42 : 0, Other().m_monsterValues[i]) << (int)r.kind << " " << i;
        EXPECT_EQ(Lines{}, StandInLog()) << (int)r.kind;
    }
}

TEST_F(CharaStateNoticeTest, GunpowderKind4KeepsTheBattleSideOfAFoundShip)
{
    struct Row
    {
        uint8_t kind;
        DWORD id;
        bool stored;
    };
    // Kinds with effects play nothing without a ship model.
    const Row rows[] = {{4, kOtherId, true}, {4, kMissingId, false}, {0, kOtherId, false}, {1, kOtherId, false}};
    for (const Row& r : rows)
    {
        GetFeatureNoticeState().Reset();
        CGunPowderParamNotifyObj param;
        param.byte1 = r.kind;
        param.values[0] = r.id;
        param.values[1] = 5000;
        param.values[2] = 1;
        StandInLogClear();
        Push(168, &param);
        const CFeatureNoticeState::SGunPowderSide* side = GetFeatureNoticeState().FindGunPowderSide(r.id);
        ASSERT_EQ(r.stored, side != NULL) << (int)r.kind;
        if (side != NULL)
        {
            EXPECT_EQ(5000u, side->battleId);
            EXPECT_EQ(1u, side->sideFlag);
        }
        EXPECT_EQ(Lines{}, StandInLog()) << (int)r.kind;
    }
}

TEST_F(CharaStateNoticeTest, TheMarkedShipEffectNeedsASeaFieldAndAShipModel)
{
    // No character of the tests has a ship model: whatever the model kinds
    // answer, nothing plays.
    CServiceAnswer kind("ShipModel::Kind", 4);
    const int fieldKinds[] = {0, 13, -1};
    const DWORD ids[] = {kOtherId, kMissingId, kPlayerId};
    for (int fieldKind : fieldKinds)
        for (DWORD id : ids)
        {
            m_world.fieldKind = fieldKind;
            StandInLogClear();
            PushValue(141, id);
            EXPECT_EQ(Lines{}, StandInLog()) << fieldKind << " " << id;
        }
}

TEST_F(CharaStateNoticeTest, TheLoginNoticeRemakesItsPanelAndReadsNoFurtherThanItsTexts)
{
    CLoginNoticeNotifyObj notice;
    notice.byte1 = 6;
    // The first text fills its buffer with no terminator; the second holds
    // two characters of two and three UTF-8 bytes.
    memset(notice.text1, 'a', sizeof notice.text1);
    memset(notice.text2, 0, sizeof notice.text2);
    memcpy(notice.text2, "\xC3\xA9\xE2\x82\xAC", 5);
    notice.value = 0x41414141;  // follows the first text: must not join it
    Push(151, &notice);
    EXPECT_EQ((Lines{"RecreateHeadsUpPanel(0x100000)", "ShowLoginNotice(6,92,2)"}), StandInLog());
}

TEST_F(CharaStateNoticeTest, NoMessageDoesNothing)
{
    CNewTownScene town;
    SetMainScene(&town);
    Player().m_shipMoveMode = 5;
    const int subs[] = {83,  84,  106, 109, 113, 121, 123, 126, 132, 133, 137,
                        139, 142, 143, 150, 151, 155, 156, 164, 166, 168, 171};
    for (int sub : subs)
    {
        StandInLogClear();
        Push(sub, NULL);
        EXPECT_EQ(Lines{}, StandInLog()) << sub;
    }
    const CFeatureNoticeState fresh;
    const CFeatureNoticeState& state = GetFeatureNoticeState();
    EXPECT_EQ(0, state.m_dungeonHpCount);
    EXPECT_EQ(0, state.m_historicalEvents.GetSize());
    EXPECT_EQ(FALSE, town.m_bObjectsKnown);
    EXPECT_EQ(0, memcmp(state.m_sailorItem, fresh.m_sailorItem, sizeof fresh.m_sailorItem));
    EXPECT_EQ(fresh.m_eventFlag, state.m_eventFlag);
    SetMainScene(NULL);
}

TEST_F(CharaStateNoticeTest, AssistantShipExchangeSwapsOnlyFoundShipsAtSea)
{
    struct Row
    {
        const char* what;
        bool sea;
        DWORD first, second;
        int swapShipsAnswer;  // -1: the stand-in's own answer
        Lines log;
        WORD secondValues[3];  // values 3, 1 and 5 of the second ship
        BYTE flagC;            // of both ships
    };
    const Row rows[] = {
        {"the player's assistant", true, kPlayerId, kOtherId, -1, {"SeaScene::SwapAssistant(256,33554433)"},
         {700, 800, 900}, 0},
        {"others, swapped", true, kOtherId, kHiddenId, TRUE, {"SeaScene::SwapShips(33554433,33554434)"}, {0, 0, 0}, 0},
        {"others, the swap fails", true, kOtherId, kHiddenId, -1, {"SeaScene::SwapShips(33554433,33554434)"},
         {0, 0, 0}, 1},
        {"not the sea scene", false, kPlayerId, kOtherId, -1, {}, {0, 0, 0}, 0},
        {"an unknown ship", true, kOtherId, kMissingId, -1, {}, {0, 0, 0}, 0},
    };
    for (const Row& r : rows)
    {
        CSeaScene sea;
        CLandBaseScene land;
        SetMainScene(r.sea ? static_cast<CMainScene*>(&sea) : &land);
        for (DWORD id : {kPlayerId, kOtherId, kHiddenId})
        {
            CMvCharacter* c = m_core.FindCharacter(id);
            c->m_flagC = 0;
            memset(c->m_stateValues, 0, sizeof c->m_stateValues);
        }
        std::unique_ptr<CServiceAnswer> answer;
        if (r.swapShipsAnswer >= 0)
            answer.reset(new CServiceAnswer("SeaScene::SwapShips", r.swapShipsAnswer));
        StandInLogClear();
        CAssistantShipExchangeNotifyObj message;
        message.SetValue1(r.first);
        message.SetValue2(r.second);
        message.SetShort1(700);
        message.SetShort2(800);
        message.SetShort3(900);
        message.SetShort4(1000);
        Push(85, &message);
        EXPECT_EQ(r.log, StandInLog()) << r.what;
        if (CMvCharacter* second = m_core.FindCharacter(r.second))
        {
            EXPECT_EQ(r.secondValues[0], second->m_stateValues[3]) << r.what;
            EXPECT_EQ(r.secondValues[1], second->m_stateValues[1]) << r.what;
            EXPECT_EQ(r.secondValues[2], second->m_stateValues[5]) << r.what;
            EXPECT_EQ(0, second->m_stateValues[4]) << r.what;
            EXPECT_EQ(r.flagC, second->m_flagC) << r.what;
        }
        EXPECT_EQ(r.flagC, m_core.FindCharacter(r.first)->m_flagC) << r.what;
        SetMainScene(NULL);
    }
}

namespace
{
const DWORD kSeaFieldId = 100;   // kind 0 in the generated field table
const DWORD kTownFieldId = 200;  // kind 1
const DWORD kObjectId = 0x500;

CFieldObjectNotifyObj FieldObjectRecord(DWORD markKind)
{
    CFieldObjectNotifyObj record;
    record.SetObjectId(kObjectId);
    record.SetValue(7);
    record.SetPosition(D3DXVECTOR4(1.0f, 2.0f, 3.0f, 4.0f));
    record.SetFacing(D3DXVECTOR4(0.0f, 0.0f, -1.0f, 0.0f));
    record.SetScalar1(20.0f);
    record.SetScalar2(30.0f);
    record.SetValue2(0xABCDEF01u);
    record.SetValue3((int32_t)markKind);
    record.SetFlag1(11);
    record.SetFlag2(12);
    return record;
}
}  // namespace

TEST_F(CharaStateNoticeTest, FieldObjectRecordIsStoredAndShownAsArrived)
{
    CFieldObject* object = m_core.CreateFieldObject(kObjectId);
    ASSERT_TRUE(object != NULL);
    object->m_state = CFieldObject::kStateNeedsInfo | CFieldObject::kStateAsked;
    CFieldObjectNotifyObj record = FieldObjectRecord(0);
    Push(98, &record);
    const CFieldObject::SData& kept = object->m_data;
    EXPECT_EQ(7, kept.state);
    EXPECT_EQ(3.0f, kept.position[2]);
    EXPECT_EQ(4.0f, kept.position[3]);
    EXPECT_EQ(-1.0f, kept.facing[2]);
    EXPECT_EQ(20.0f, kept.sizes[0]);
    EXPECT_EQ(30.0f, kept.sizes[1]);
    EXPECT_EQ(0xABCDEF01u, kept.value);
    // The two further values belong to the field channel's record only.
    EXPECT_EQ(0u, kept.further[0]);
    EXPECT_EQ(0u, kept.further[1]);
    EXPECT_EQ((DWORD)(CFieldObject::kStateNeedsInfo | CFieldObject::kStateArrived), object->m_state);
    EXPECT_EQ((Lines{"RefreshFieldObject(1280)"}), StandInLog());
}

TEST_F(CharaStateNoticeTest, FieldObjectRecordAtSeaListsTheObjectAndMarksItOnce)
{
    typedef std::vector<std::pair<DWORD, DWORD>> Pairs;
    struct Row
    {
        const char* what;
        bool sea;
        DWORD field;
        std::vector<DWORD> marks;  // the mark kind of each record pushed
        Pairs objectList, markList;
        DWORD specialFlag;  // before: 1
    };
    const DWORD id = kObjectId;
    const Row rows[] = {
        {"no mark", true, kSeaFieldId, {0}, {{id, 0}}, {}, 0},
        {"kind 5 sets the special flag", true, kSeaFieldId, {5}, {{id, 5}}, {{id, 5}}, 1},
        {"the same mark once only", true, kSeaFieldId, {3, 3, 4}, {{id, 3}, {id, 3}, {id, 4}}, {{id, 3}, {id, 4}}, 0},
        {"a field of another kind", true, kTownFieldId, {5}, {}, {}, 1},
        {"not the sea scene", false, kSeaFieldId, {5}, {}, {}, 1},
    };
    ASSERT_TRUE(m_core.GetMap().Load()) << "the generated field files are missing";
    CFieldObject* object = m_core.CreateFieldObject(kObjectId);
    ASSERT_TRUE(object != NULL);
    for (const Row& r : rows)
    {
        ASSERT_TRUE(m_core.GetMap().SetCurrentField(r.field)) << r.what;
        CSeaScene sea;
        CLandBaseScene land;
        SetMainScene(r.sea ? static_cast<CMainScene*>(&sea) : &land);
        object->m_pendingWord = 1;
        for (DWORD mark : r.marks)
        {
            CFieldObjectNotifyObj record = FieldObjectRecord(mark);
            Push(98, &record);
        }
        Pairs lists[2];
        for (int queue = 0; queue < 2; ++queue)
        {
            const CArray<CSeaScene::SObjectEvent, const CSeaScene::SObjectEvent&>& events = sea.GetObjectEvents(queue);
            for (INT_PTR i = 0; i < events.GetSize(); ++i)
                lists[queue].push_back(std::make_pair(events[i].objectId, events[i].value));
        }
        EXPECT_EQ(r.objectList, lists[0]) << r.what;
        EXPECT_EQ(r.markList, lists[1]) << r.what;
        EXPECT_EQ(r.specialFlag, object->m_pendingWord) << r.what;
        SetMainScene(NULL);
    }
}
