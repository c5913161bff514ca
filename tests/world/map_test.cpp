#include "platform/pch.h"

#include <gmock/gmock.h>

#include "tests/world/RecordingAffairSink.h"
#include "tests/world/WorldTestSupport.h"
#include "tests/support/StandInLog.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
DWORD g_calendarSeconds = 0;
DWORD TestCalendar() { return g_calendarSeconds; }

class MapTest : public CWorldTest {
protected:
    void SetUp() override {
        CWorldTest::SetUp();
        LoadCore();
        g_calendarSeconds = 1000000;
        SetCalendarSecondsSource(TestCalendar);
        StandInLogClear();
    }
    void TearDown() override {
        SetCalendarSecondsSource(NULL);
        CWorldTest::TearDown();
    }
    CMvMap& Map() { return m_core->GetMap(); }
};
}  // namespace

TEST_F(MapTest, WithoutACurrentFieldEveryQueryGivesItsDefault) {
    CMvMap& map = Map();
    EXPECT_EQ(NULL, map.GetCurrentField());
    EXPECT_EQ(-1, map.GetFieldKind());
    EXPECT_EQ(-1, map.GetCurrentFieldId());
    EXPECT_EQ(-1, map.GetTownId());
    EXPECT_EQ(-1, map.GetMapId());
    EXPECT_EQ(7, map.GetTownState());
    EXPECT_EQ(1, map.GetFieldClass());
    EXPECT_EQ(0.0f, map.GetFieldBgmVolume());
    EXPECT_TRUE(map.GetSeaGrid().IsEmpty());
    EXPECT_TRUE(map.GetCurrentFieldName().IsEmpty());
    EXPECT_FALSE(map.IsFieldKind0());
    EXPECT_FALSE(map.IsFieldKindGroupA());
    EXPECT_FALSE(map.IsTownState2To4());
    EXPECT_FALSE(map.IsSpecialField());
    EXPECT_FALSE(m_core->IsFieldKind11Low());
    EXPECT_TRUE(map.PlayFieldAmbient(1, 2, 3));
    EXPECT_THAT(StandInLog(), IsEmpty());
}

TEST_F(MapTest, ChangingToAnUnknownFieldLeavesThePlayerInNoField) {
    EnterField(100);
    EXPECT_FALSE(Map().SetCurrentField(4242));
    EXPECT_EQ(NULL, Map().GetCurrentField());
    ASSERT_NE((CMvField*)NULL, Map().GetPreviousField());
    EXPECT_EQ(100u, Map().GetPreviousField()->m_fieldId);
}

TEST_F(MapTest, LeavingAnInstanceLevelFieldResetsTheDungeonState) {
    struct {
        BYTE mode;
        int resets;
    } rows[] = {{3, 1}, {6, 0}, {0, 0}};
    for (const auto& row : rows) {
        EnterField(1100);
        Map().GetField(1100)->m_fieldMode = row.mode;
        EnterField(1100);  // the same field again keeps its mode
        EXPECT_EQ(row.mode, Map().GetFieldMode());
        StandInLogClear();
        EnterField(200);
        EXPECT_EQ(row.resets, std::count(StandInLog().begin(), StandInLog().end(), "InstanceDungeon::Reset"))
            << "mode " << (int)row.mode;
        EXPECT_EQ(0, Map().GetField(1100)->m_fieldMode);
    }
}

TEST_F(MapTest, FieldKindTestsAndClasses) {
    struct {
        DWORD field;
        int kind;
        int fieldClass;
        BOOL groupA, groupB, special;
    } rows[] = {
        {100, 0, 0, FALSE, FALSE, TRUE},    {200, 1, 1, FALSE, FALSE, FALSE},  {300, 3, 1, FALSE, FALSE, FALSE},
        {600, 6, 0, TRUE, FALSE, TRUE},     {1100, 11, 2, FALSE, FALSE, FALSE}, {1200, 12, 2, FALSE, FALSE, FALSE},
        {2400, 24, 0, FALSE, FALSE, TRUE},  {102, 13, 0, FALSE, FALSE, TRUE},
    };
    for (const auto& row : rows) {
        EnterField(row.field);
        EXPECT_EQ(row.kind, Map().GetFieldKind());
        EXPECT_EQ(row.fieldClass, Map().GetFieldClass()) << row.field;
        EXPECT_EQ(row.groupA, Map().IsFieldKindGroupA());
        EXPECT_EQ(row.groupB, Map().IsFieldKindGroupB());
        EXPECT_EQ(row.special, IsSpecialFieldMode()) << row.field;
    }

    struct {
        BYTE mode;
        BOOL low, level, mode6, mode7;
    } modes[] = {{0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {2, 0, 1, 0, 0}, {5, 0, 1, 0, 0}, {6, 0, 0, 1, 0}, {7, 0, 0, 0, 1}};
    EnterField(1100);
    for (const auto& row : modes) {
        Map().GetField(1100)->m_fieldMode = row.mode;
        EXPECT_EQ(row.low, m_core->IsFieldKind11Low()) << (int)row.mode;
        EXPECT_EQ(row.level, m_core->IsFieldKind11High()) << (int)row.mode;
        EXPECT_EQ(row.mode6, m_core->IsFieldKind11Mode6()) << (int)row.mode;
        EXPECT_EQ(row.mode7, m_core->IsFieldKind11Mode7()) << (int)row.mode;
    }

    EnterField(100);
    EnterField(101);
    EXPECT_TRUE(Map().IsSeaToSeaMove());
    EnterField(101);
    EXPECT_FALSE(Map().IsSeaToSeaMove());
    EnterField(0x08A40000);
    EXPECT_TRUE(Map().IsSpecialField());
}

TEST_F(MapTest, NamesOfFieldsAndTowns) {
    EnterField(200);
    EXPECT_EQ(CStringW(L"Harbour Town"), Map().GetCurrentFieldName());
    EXPECT_EQ(CStringW(L"Town 11001"), Map().GetTownName());
    EXPECT_EQ(CStringW(L"Harbour Town"), Map().GetField(200)->GetName(0));

    // Kinds 4 and 11 show the custom name, which is empty until set.
    EnterField(400);
    EXPECT_TRUE(Map().GetCurrentFieldName().IsEmpty());
    EXPECT_TRUE(Map().GetTownName().IsEmpty());
    Map().SetFieldCustomName(400, L"My Land");
    EXPECT_EQ(CStringW(L"My Land"), Map().GetCurrentFieldName());
    Map().SetFieldCustomName(400, NULL);
    EXPECT_TRUE(Map().GetCurrentFieldName().IsEmpty());

    EnterField(600);
    EXPECT_EQ(CStringW(L"Town 11003"), Map().GetTownName());
    EnterField(100);
    EXPECT_TRUE(Map().GetTownName().IsEmpty());
}

TEST_F(MapTest, MarksAndViewDistances) {
    struct {
        BYTE mode;
        BYTE state;
    } rows[] = {{0, 4}, {1, 3}, {2, 2}, {9, 2}};
    for (const auto& row : rows) {
        Map().SetFirstMark(200, row.mode);
        EXPECT_EQ(row.state, Map().GetFirstMarkState());
    }
    EnterField(200);
    Map().SetFirstMark(200, 0);
    EXPECT_TRUE(Map().IsFirstMarkState4());
    Map().SetSecondMark(200, 5);
    EXPECT_TRUE(Map().IsSecondMarkOdd());
    Map().SetSecondMark(200, 4);
    EXPECT_FALSE(Map().IsSecondMarkOdd());

    EnterField(1200);  // map id 6121
    EXPECT_EQ(6000.0f, Map().GetViewDistance(0));
    EXPECT_EQ(3000.0f, Map().GetViewDistance(1));
    EXPECT_EQ(0.0f, Map().GetViewDistance(2));
    EXPECT_EQ(0.0f, Map().GetViewDistance(3));
    EnterField(200);
    EXPECT_EQ(0.0f, Map().GetViewDistance(0));
}

TEST_F(MapTest, FieldMusicFollowsTheSituation) {
    EnterField(200);  // music 20 at 80 %
    struct {
        const char* name;
        void (*arrange)(CMvMap&);
        const char* expected;
    } rows[] = {
        {"field music", [](CMvMap&) {}, "PlayBgm(20,0.80)"},
        {"override", [](CMvMap& m) { m.SetMusicOverride(7); }, "PlayBgm(7,0.80)"},
        {"battle", [](CMvMap& m) { m.SetBattleMusic(1); }, "PlayBgm(89,0.80)"},
        {"special", [](CMvMap& m) { m.SetSpecialMusic(1); }, "PlayBgm(113,0.80)"},
        {"once A", [](CMvMap& m) { m.SetOnceMusicA(TRUE); }, "PlayBgmOnce(87,0.80)"},
        {"battle and jingle", [](CMvMap& m) { m.SetBattleMusic(1); m.SetJingleCountdown(TRUE); },
         "PlayBgmOnce(103,0.80)"},
        {"timed cue 5 s ago", [](CMvMap& m) {
             g_calendarSeconds -= 5;
             m.StartTimedMusic(1);
             g_calendarSeconds += 5;
             m.SetBattleMusic(1);
             m.SetJingleCountdown(TRUE);
         }, "PlayBgm(105,0.80)"},
        {"timed cue 11 s ago", [](CMvMap& m) {
             g_calendarSeconds -= 11;
             m.StartTimedMusic(0);
             g_calendarSeconds += 11;
         }, "PlayBgm(20,0.80)"},
        {"timed cue of an unknown variant", [](CMvMap& m) { m.StartTimedMusic(2); }, "PlayBgm(20,0.80)"},
    };
    for (const auto& row : rows) {
        CMvMap& map = Map();
        map.SetMusicOverride(0);
        map.SetBattleMusic(0);
        map.SetSpecialMusic(0);
        map.SetOnceMusicA(FALSE);
        map.SetJingleCountdown(FALSE);
        StandInLogClear();
        row.arrange(map);
        map.PlayFieldBgm();
        EXPECT_THAT(StandInLog(), ElementsAre(row.expected)) << row.name;
    }
    // A cue older than ten seconds is cleared when it is looked at.
    EXPECT_EQ(0u, Map().GetTimedMusicTime());

    // Entering a field ends the special music.
    Map().SetSpecialMusic(1);
    EnterField(100);
    StandInLogClear();
    Map().PlayFieldBgm();
    EXPECT_THAT(StandInLog(), ElementsAre("PlayBgm(10,0.50)"));
}

TEST_F(MapTest, OnceMusicCountersRunDownButWaitWhileTheMusicPlays) {
    EnterField(200);
    Map().SetOnceMusicA(TRUE);
    {
        CServiceAnswer playing("IsBgmPlaying", TRUE);
        for (int i = 0; i < 100; ++i) Map().PlayFieldBgm();
        EXPECT_TRUE(Map().IsOnceMusicA());  // held at 1 while it plays
    }
    Map().PlayFieldBgm();
    EXPECT_FALSE(Map().IsOnceMusicA());
    StandInLogClear();
    Map().PlayFieldBgm();
    EXPECT_THAT(StandInLog(), ElementsAre("PlayBgm(20,0.80)"));

    EnterField(400);  // no music of its own: nothing plays
    StandInLogClear();
    Map().PlayFieldBgm();
    EXPECT_THAT(StandInLog(), IsEmpty());
}

TEST_F(MapTest, AmbientSoundByKind) {
    struct {
        DWORD field;
        BYTE mode;
        const char* expected;
    } rows[] = {
        {100, 0, "PlayAmbientSound(1,2)"},
        {200, 0, "PlayAmbientSoundEx(4,5,3,2,3)"},
        {300, 0, "PlayAmbientPreset(6,2)"},
        {1100, 6, "PlayAmbientSoundEx(2,7,3,2,-1)"},
        {1100, 0, "PlayAmbientSoundEx(2,10,3,2,-1)"},
        {1200, 0, "PlayAmbientSoundEx(2,11,3,2,-1)"},
        {2400, 0, "PlayAmbientSound(1,2)"},
    };
    for (const auto& row : rows) {
        EnterField(row.field);
        Map().GetField(row.field)->m_fieldMode = row.mode;
        StandInLogClear();
        // No sound system yet: the player is asked, nothing starts, FALSE.
        EXPECT_FALSE(Map().PlayFieldAmbient(1, 2, 3));
        EXPECT_THAT(StandInLog(), ElementsAre(row.expected)) << row.field;
    }
    Map().GetField(2400)->m_kind = 30;  // outside the kinds: nothing, FALSE
    StandInLogClear();
    EXPECT_FALSE(Map().PlayFieldAmbient(1, 2, 3));
    EXPECT_THAT(StandInLog(), IsEmpty());
}

TEST_F(MapTest, InstanceRecordsApplyToTheirField) {
    CMvMap& map = Map();
    CMvField* field = map.GetField(1100);
    ASSERT_NE((CMvField*)NULL, field);

    map.ApplyFieldInstance1(3, 1100, 1, L"Deep Cave");
    EXPECT_EQ(3, field->m_fieldMode);
    EXPECT_EQ(CString("inst1-b"), field->m_text2);
    EXPECT_EQ(CString("inst1-c"), field->m_text3);
    EXPECT_EQ(6122u, field->m_mapId);
    EXPECT_EQ(91u, field->m_mapWord);
    EXPECT_EQ(54u, field->m_bgm);
    EXPECT_EQ(CStringW(L"Deep Cave"), field->m_customName);
    EXPECT_EQ(CString("t1-1100"), field->m_text1);  // only texts 2 and 3 come from the record

    // Table 3 keeps the mode for a zero mode, and its music with it.
    map.ApplyFieldInstance3(0, 1100, 3, NULL);
    EXPECT_EQ(3, field->m_fieldMode);
    EXPECT_EQ(54u, field->m_bgm);
    EXPECT_EQ(7003u, field->m_mapId);
    EXPECT_TRUE(field->m_customName.IsEmpty());

    // A key without a record stores the mode only.
    map.ApplyFieldInstance4(6, 1100, 99, L"ignored");
    EXPECT_EQ(6, field->m_fieldMode);
    EXPECT_EQ(7003u, field->m_mapId);
    EXPECT_TRUE(field->m_customName.IsEmpty());

    // Table 2 inside an instance-dungeon mode: the level music, and the field
    // takes the record's map id as its town map.
    CInstanceDungeonInfo& dungeon = m_core->GetInstanceDungeon();
    dungeon.m_mode = 1;
    dungeon.m_level = 25;
    map.ApplyFieldInstance2(0, 1100, 2, NULL);
    EXPECT_EQ(55u, field->m_bgm);
    EXPECT_EQ(1100u, dungeon.m_fieldId);
    EXPECT_EQ(7002u, field->m_townKey);
    EXPECT_EQ(7002u, field->m_townMapNumber);
    ResetInstanceTownMap(1100);
    EXPECT_EQ(0u, field->m_townKey);
    EXPECT_EQ(0u, field->m_townMapNumber);

    // A copy from another field; its music is set before the source is looked up.
    map.CopyFieldInstance(2, 1100, 100, L"Copy");
    EXPECT_EQ(2, field->m_fieldMode);
    EXPECT_EQ(53u, field->m_bgm);
    EXPECT_EQ(6120u, field->m_mapId);
    EXPECT_EQ(CString("t2-100"), field->m_text2);
    map.CopyFieldInstance(4, 1100, 4242, L"Still named");
    EXPECT_EQ(55u, field->m_bgm);
    EXPECT_EQ(CStringW(L"Still named"), field->m_customName);

    // Unknown fields are left alone.
    map.ApplyFieldInstance1(3, 4242, 1, L"x");
    map.SetTownState(4242, 1, 2, 3);
    map.SetFieldEvents(200, 1, 2, 3, 4, 5, 6);
    EnterField(200);
    EXPECT_EQ(4u, map.GetFieldEvent4());
    EXPECT_EQ(5u, map.GetFieldEventArgument());
    EXPECT_EQ(6u, map.GetFieldEventValue());
    map.SetTownState(200, 11, 3, 12);
    EXPECT_TRUE(map.IsTownState2To4());
    EXPECT_EQ(12u, map.GetFieldNation2());
}
