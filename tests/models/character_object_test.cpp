// The character object: a fresh and a reset character, its lifetime, its
// controllers, its looks, and the status queries (presence, targeting,
// selection, marks, battle flags, fleet ratios).
#include <functional>

#include <gtest/gtest.h>

#include "models/character/CharaController.h"
#include "models/character/MvCharacter.h"
#include "models/character/SkillUse.h"
#include "tests/models/CharacterWorldDouble.h"

namespace {

const DWORD kPlayerId = 0x100;
const DWORD kOtherId = 0x2000001;

class CharacterObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearUseSkills();
        m_player.SetID((int)kPlayerId);
        m_world.player = &m_player;
    }
    void TearDown() override { ClearUseSkills(); }

    CCharacterWorldDouble m_world;
    CMvCharacter m_player;
};

void ExpectEmptyLooks(const CMvCharacter& c)
{
    for (const SCharaLookEntry& e : c.GetLook().entries)
        EXPECT_TRUE(e.IsEmpty());
    for (const SCharaLookEntry& e : c.GetEquipLook().entries)
        EXPECT_TRUE(e.IsEmpty());
}

// Data groups 0 and 1 and the land look present: shown on land.
void MakeShown(CMvCharacter& c, int kind)
{
    c.SetDataState(0x1 | 0x2 | 0x4);
    c.m_kind = (BYTE)kind;
}

} // namespace

TEST_F(CharacterObjectTest, FreshAndResetCharactersHoldTheirStartValues)
{
    CMvCharacter c;
    EXPECT_EQ(0x40u, c.m_stateFlags);
    EXPECT_EQ(-1, c.m_faceMotionId);
    EXPECT_EQ(-1, c.m_actionId);
    EXPECT_EQ(-1.0f, c.m_turnTimer);
    EXPECT_EQ(-1.0f, c.m_serverMoveTimer);
    EXPECT_EQ(1.0f, c.m_floatOne);
    EXPECT_EQ(1.0f, c.m_speedScale);
    EXPECT_EQ(-1, c.m_battleSlot);
    EXPECT_EQ(1u, c.m_resetFlag);
    EXPECT_EQ(-1, c.m_shipHandlingA[0]);
    EXPECT_EQ(1.0f, c.m_position.w);
    EXPECT_EQ(NULL, c.GetController());
    EXPECT_EQ(NULL, c.GetModel());
    ExpectEmptyLooks(c);
    EXPECT_EQ(6u, sizeof(SCharaLookEntry));

    SCharaLook look;
    look.entries[0] = {210, 1, 2, 3, 4};
    SCharaEquipLook equip;
    equip.entries[4].index = 77;
    c.SetLook(look, equip, 0x1FF);
    EXPECT_EQ(0xFFu, c.m_lookExtra);  // a byte widened to 32 bits
    EXPECT_EQ(0x030201u, c.GetLook().entries[0].GetColor());
    c.m_stateFlags = 0x2 | 0x80;
    c.SetDataState(0xFFFFFF);
    c.m_name = L"Ilse";
    c.m_kind = 7;
    c.m_modeWord = 1;
    c.Reset();
    EXPECT_EQ(0x40u, c.m_stateFlags);
    EXPECT_EQ(0u, c.GetDataState());
    EXPECT_TRUE(c.GetName().IsEmpty());
    EXPECT_EQ(0, c.m_modeWord);
    ExpectEmptyLooks(c);
    EXPECT_EQ(0u, c.m_lookExtra);
}

TEST_F(CharacterObjectTest, CreationClearsTheServerStatusAndOnlyOthersAreDeleted)
{
    CGameObjectCreate record;
    record.m_nID = (int)kOtherId;
    CGameObject* object = CreateGameObject(RUNTIME_CLASS(CMvCharacter), &record);
    ASSERT_NE((CGameObject*)NULL, object);
    CMvCharacter* other = static_cast<CMvCharacter*>(object);
    EXPECT_EQ((int)kOtherId, other->GetID());
    EXPECT_TRUE(other->IsKindOf(RUNTIME_CLASS(CMvObject)));
    other->SetDataState(0x3);
    other->m_battleState = 5;
    other->Create(&record);
    EXPECT_EQ(0u, other->GetDataState());
    EXPECT_EQ(0, other->m_battleState);
    EXPECT_TRUE(other->CanDelete());
    other->Release();  // deleted

    EXPECT_TRUE(m_player.IsPlayer());
    EXPECT_FALSE(m_player.CanDelete());
    m_player.Release();  // kept
    EXPECT_EQ((int)kPlayerId, m_player.GetID());
}

TEST_F(CharacterObjectTest, ControllersByModeAnswerTheirOwnKinds)
{
    struct Row {
        int mode;
        bool land, sea, port;
    } rows[] = {{1, true, false, false}, {0, false, true, false}, {2, false, false, true}, {3, false, false, false}};
    for (const Row& row : rows) {
        m_player.SetController(row.mode);
        EXPECT_EQ(row.land, m_player.GetLandController() != NULL) << row.mode;
        EXPECT_EQ(row.sea, m_player.GetSeaController() != NULL) << row.mode;
        EXPECT_EQ(row.port, m_player.GetPortController() != NULL) << row.mode;
        if (m_player.GetController() != NULL)
            EXPECT_EQ(&m_player, m_player.GetController()->GetOwner());
    }
    m_player.SetController(1);
    EXPECT_EQ(CCharaController::kKindLand, m_player.GetController()->GetKind());
    m_player.DeleteController();
    EXPECT_EQ(NULL, m_player.GetController());
    m_player.ForwardUpdate(0.1f, 0, 0);  // no controller: nothing
}

TEST_F(CharacterObjectTest, ExchangingShipLooksTwiceRestoresBoth)
{
    CMvCharacter other;
    m_player.m_shipLook.shipType = 11;
    m_player.m_brokenMastMask = 0x3;
    other.m_shipLook.shipType = 22;
    other.m_shipLook.name = L"Gull";
    m_player.ExchangeShipModel(other);
    EXPECT_EQ(22, m_player.m_shipLook.shipType);
    EXPECT_EQ(CStringW(L"Gull"), m_player.m_shipLook.name);
    EXPECT_EQ(0x3, other.m_brokenMastMask);
    m_player.ExchangeShipModel(other);
    EXPECT_EQ(11, m_player.m_shipLook.shipType);
    EXPECT_EQ(22, other.m_shipLook.shipType);
    EXPECT_EQ(0x3, m_player.m_brokenMastMask);
}

TEST_F(CharacterObjectTest, PresenceNeedsTheDataGroupsAndTheBattle)
{
    CMvCharacter other;
    other.SetID((int)kOtherId);
    struct Row {
        const char* name;
        std::function<void(CCharacterWorldDouble&, CMvCharacter&)> arrange;
        BOOL present;
    };
    const Row rows[] = {
        {"shown with its land look", [](CCharacterWorldDouble&, CMvCharacter&) {}, TRUE},
        {"without groups 0 and 1", [](CCharacterWorldDouble&, CMvCharacter& c) { c.SetDataState(0x4); }, FALSE},
        {"without its look or model", [](CCharacterWorldDouble&, CMvCharacter& c) { c.SetDataState(0x3); }, FALSE},
        {"at sea the sea look counts", [](CCharacterWorldDouble& w, CMvCharacter&) { w.fieldKind = 0; }, FALSE},
        {"at sea with the sea look", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.fieldKind = 23;
             c.SetDataState(0x3 | 0x8);
         }, TRUE},
        {"a land battle without it", [](CCharacterWorldDouble& w, CMvCharacter&) { w.landBattle = TRUE; }, FALSE},
        {"a land battle, kind 20", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.landBattle = TRUE;
             c.m_kind = 20;
         }, TRUE},
        {"a land battle member", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.landBattle = TRUE;
             w.landMembers[kOtherId] = {1, 0, 0, 1};
         }, TRUE},
        {"a land battle seen from outside", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.landBattle = TRUE;
             w.timedState1 = TRUE;
         }, TRUE},
        {"option 4 keeps everybody", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.landBattle = TRUE;
             w.optionFlags = 4;
         }, TRUE},
        {"a sea battle without it", [](CCharacterWorldDouble& w, CMvCharacter&) { w.seaBattle = TRUE; }, FALSE},
        {"a sea battle participant", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.seaBattle = TRUE;
             w.seaParticipants[(int)kOtherId] = TRUE;
         }, TRUE},
        {"kind 49 of another battle", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.seaBattle = TRUE;
             w.seaBattleId = 5;
             c.m_kind = 49;
             c.m_seaBattleId = 4;
         }, FALSE},
        {"kind 49 of this battle", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.seaBattle = TRUE;
             w.seaBattleId = 5;
             c.m_kind = 49;
             c.m_seaBattleId = 5;
         }, TRUE},
        {"kind 35 with a top byte", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.seaBattle = TRUE;
             c.m_kind = 35;
         }, TRUE},
    };
    for (const Row& row : rows) {
        CCharacterWorldDouble world;
        world.player = &m_player;
        MakeShown(other, 0);
        other.m_seaBattleId = 0;
        row.arrange(world, other);
        EXPECT_EQ(row.present, other.IsPresent()) << row.name;
    }
}

TEST_F(CharacterObjectTest, TargetingAndSelection)
{
    CMvCharacter other;
    other.SetID((int)kOtherId);
    struct Row {
        const char* name;
        std::function<void(CCharacterWorldDouble&, CMvCharacter&)> arrange;
        BOOL targetable, selectable;
    };
    const auto mark = [](CMvCharacter& c) {
        c.m_look.entries[0].index = 200;
        c.m_mark = 1;
    };
    const Row rows[] = {
        {"plain", [](CCharacterWorldDouble&, CMvCharacter&) {}, TRUE, TRUE},
        {"hidden from targeting", [](CCharacterWorldDouble&, CMvCharacter& c) { c.m_flagByte = 0x2; }, FALSE, TRUE},
        {"kinds 41 and 42 during events", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.eventPlaying = TRUE;
             c.m_kind = 41;
         }, FALSE, TRUE},
        {"another player excluded by the event", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.eventPlaying = TRUE;
             w.exclusion[1] = TRUE;
         }, FALSE, TRUE},
        {"a mark while the player uses 610", [mark](CCharacterWorldDouble& w, CMvCharacter& c) {
             mark(c);
             w.player->SetUseSkill(0, 610, FALSE);
         }, TRUE, FALSE},
        {"a mark on a field of kind 1", [mark](CCharacterWorldDouble& w, CMvCharacter& c) {
             mark(c);
             w.fieldKind = 1;
         }, TRUE, FALSE},
        {"a high body without a mark", [](CCharacterWorldDouble&, CMvCharacter& c) { c.m_look.entries[0].index = 200; },
         TRUE, FALSE},
        {"a high body of a marked template", [](CCharacterWorldDouble&, CMvCharacter& c) {
             c.m_look.entries[0].index = 200;
             c.m_templateId = 81550;
         }, TRUE, TRUE},
        {"kind 25 below body 200", [](CCharacterWorldDouble&, CMvCharacter& c) { c.m_kind = 25; }, TRUE, FALSE},
        {"kind 14", [](CCharacterWorldDouble&, CMvCharacter& c) { c.m_kind = 14; }, TRUE, FALSE},
        {"kind 12 of another sub-kind", [](CCharacterWorldDouble&, CMvCharacter& c) { c.m_kind = 12; }, TRUE, FALSE},
        {"kind 12 of sub-kind 7", [](CCharacterWorldDouble&, CMvCharacter& c) {
             c.m_kind = 12;
             c.m_subKind = 7;
         }, TRUE, TRUE},
        {"kind 34 on a low kind-11 field", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             c.m_kind = 34;
             w.fieldKind = 11;
             w.fieldLevel = 1;
         }, TRUE, TRUE},
        {"a selection value in field mode", [](CCharacterWorldDouble& w, CMvCharacter& c) {
             w.fieldMode = 1;
             c.m_selectionValue = 3;
         }, TRUE, FALSE},
        {"a land battle non-member", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.landBattle = TRUE;
             w.timedState1 = TRUE;
         }, TRUE, FALSE},
        {"a party member on the first side", [](CCharacterWorldDouble& w, CMvCharacter&) {
             w.seaBattle = TRUE;
             w.seaParticipants[(int)kOtherId] = TRUE;
             w.party = {kOtherId};
         }, TRUE, FALSE},
        {"no id", [](CCharacterWorldDouble&, CMvCharacter& c) { c.SetID(0); }, FALSE, TRUE},
    };
    for (const Row& row : rows) {
        CCharacterWorldDouble world;
        world.player = &m_player;
        ClearUseSkills();
        other.Reset();
        other.m_flagByte = 0;
        other.m_mark = 0;
        other.m_subKind = 0;
        other.m_selectionValue = 0;
        other.SetID((int)kOtherId);
        MakeShown(other, 0);
        row.arrange(world, other);
        EXPECT_EQ(row.targetable, other.IsTargetable()) << row.name;
        EXPECT_EQ(row.selectable, other.IsSelectable()) << row.name;
    }
    m_player.SetDataState(0x1 | 0x2 | 0x4 | 0x10);  // the player also needs its land extra
    EXPECT_TRUE(m_player.IsSelectable());
    CCharacterWorldDouble world;
    world.player = &m_player;
    world.fieldKind = 0;
    m_player.SetDataState(0x3 | 0x8);
    EXPECT_FALSE(m_player.IsPresent());  // the player also needs its sea extra
    m_player.SetBlockPresent(kDataSeaExtra);
    EXPECT_TRUE(m_player.IsPresent());
}

TEST_F(CharacterObjectTest, SpecialKindsMarksAndTexts)
{
    CMvCharacter c;
    for (int kind = 0; kind < 60; ++kind) {
        c.m_kind = (BYTE)kind;
        const bool special = kind == 7 || kind == 8 || kind == 12 || kind == 13 || kind == 19 || kind == 20 ||
                             kind == 21 || kind == 26 || kind == 34;
        EXPECT_EQ(special, c.IsSpecialState() != FALSE) << kind;
    }
    c.m_kind = 3;
    EXPECT_FALSE(c.IsMarkShown());
    c.m_mark = 2;
    EXPECT_TRUE(c.IsMarkShown());
    c.m_kind = 11;
    EXPECT_FALSE(c.IsMarkedTemplate());  // neither kind 3 nor a high body
    c.m_look.entries[0].index = 201;
    EXPECT_TRUE(c.IsMarkedTemplate());

    EXPECT_TRUE(c.IsTextUpToDate());  // carries no text
    c.SetHasText(TRUE);
    EXPECT_TRUE(c.IsTextUpToDate());  // not asked yet
    c.m_carriedText = L"notice";
    EXPECT_FALSE(c.IsTextUpToDate());
    c.SetHasText(FALSE);
    EXPECT_TRUE(c.m_carriedText.IsEmpty());
}

TEST_F(CharacterObjectTest, BattleFlagsRunTheirAffairsOnlyWhenTheyRiseAtSea)
{
    m_player.SetBattleFlags(0x6);
    EXPECT_TRUE(m_world.affairs.empty());
    EXPECT_EQ(0u, m_player.GetBattleFlags());  // no sea battle
    m_world.seaBattle = TRUE;
    m_player.SetBattleFlags(0x6);  // already set: nothing rises
    EXPECT_TRUE(m_world.affairs.empty());
    m_player.SetBattleFlags(0);
    m_player.SetBattleFlags(0x2);
    m_player.SetBattleFlags(0x6);
    m_player.SetBattleFlags(0x6);
    ASSERT_EQ(2u, m_world.affairs.size());
    EXPECT_EQ(67, m_world.affairs[0].second);
    EXPECT_EQ(68, m_world.affairs[1].second);
    EXPECT_EQ(&m_player, m_world.affairs[0].first);
    EXPECT_EQ(0x6u, m_player.GetBattleFlags());

    m_player.SetBattleByte(2, 9);
    EXPECT_EQ(9, m_player.GetBattleByte(2));
    EXPECT_EQ(0, m_player.GetBattleByte(4));
    m_player.SetBattleMask(1, 0x10, TRUE);
    EXPECT_TRUE(m_player.TestBattleMask(1, 0x10));
    m_player.ResetBattleState();
    EXPECT_FALSE(m_player.TestBattleMask(1, 0x10));
    EXPECT_EQ(0, m_player.GetBattleByte(2));
}

TEST_F(CharacterObjectTest, FleetRatiosAndLandBattleStates)
{
    struct Row {
        WORD v[4];
        int a, b;
    } rows[] = {
        {{0, 0, 0, 0}, 0, 0},        {{60, 1, 0, 40}, 1, 0},     {{10, 5, 3, 10}, 2, 1},
        {{0, 7, 2, 0}, 70, 20},      {{1, 65535, 0, 0}, 65535, 0},
    };
    for (const Row& row : rows) {
        memcpy(m_player.m_fleetValues, row.v, sizeof row.v);
        EXPECT_EQ(row.a, m_player.GetFleetRatioA()) << row.v[1];
        EXPECT_EQ(row.b, m_player.GetFleetRatioB()) << row.v[2];
    }

    CMvCharacter other;
    other.SetID((int)kOtherId);
    EXPECT_EQ(4, other.ChooseLandBattleState());
    EXPECT_FALSE(other.IsLandBattleState(3));
    m_world.landBattle = TRUE;
    m_world.landMembers[kOtherId] = {21, 29, 8, 4};
    EXPECT_EQ(72, other.ChooseLandBattleState());
    EXPECT_TRUE(other.IsLandBattleState5());
    EXPECT_TRUE(other.IsLandBattleState29());
    EXPECT_EQ(8, other.GetLandBattleDownValue());
    EXPECT_EQ(21, other.GetLandBattleValue());
    m_world.landMembers[kOtherId] = {3, 0, 8, 3};
    EXPECT_EQ(73, other.ChooseLandBattleState());
    EXPECT_TRUE(other.IsLandBattleState(3));
    EXPECT_EQ(0, other.GetLandBattleDownValue());
    m_world.landMembers[kOtherId] = {3, 0, 8, 2};
    EXPECT_EQ(0, other.ChooseLandBattleState());
    EXPECT_FALSE(other.IsInLandBattle());
    other.m_battleState = 6;
    EXPECT_TRUE(other.IsInLandBattle());
    EXPECT_TRUE(m_player.IsInLandBattle());  // the player: a land battle runs
    m_player.m_lookExtra = 4;
    other.m_lookExtra = 5;
    EXPECT_EQ(0u, m_player.GetLookExtraOutsideBattle());
    m_world.landBattle = FALSE;
    EXPECT_EQ(4u, m_player.GetLookExtraOutsideBattle());
    EXPECT_EQ(0u, other.GetLookExtraOutsideBattle());  // itself in the battle
}
