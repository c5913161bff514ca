#include "platform/pch.h"

#include <limits>

#include <gmock/gmock.h>

#include "data/MessageText.h"
#include "models/character/MvCharacterModel.h"
#include "tests/world/WorldTestSupport.h"
#include "world/GameText.h"
#include "tests/support/StandInLog.h"

using ::testing::ElementsAre;

namespace {
class RecordsTest : public CWorldTest {};
}  // namespace

TEST_F(RecordsTest, MarkBlinkRestartsAndRunsDown) {
    CNaviInfo navi;
    EXPECT_EQ(0.0f, navi.GetMarkBlink());
    EXPECT_EQ(0.0f, navi.StepMarkBlink(0.5f));
    EXPECT_EQ(5.0f, navi.GetMarkBlink());
    EXPECT_EQ(5.0f, navi.StepMarkBlink(1.0f));
    EXPECT_EQ(0.0f, navi.StepMarkBlink(0.0f));  // the last step stopped it at 0
    navi.ResetMarkBlink();
    EXPECT_EQ(8.0f, navi.GetMarkBlink());
}

TEST_F(RecordsTest, TownMapMarkKeepsAtMost62UnitsOfItsName) {
    CNaviInfo navi;
    std::wstring longName(80, L'n');
    navi.SetTownMapMark(2, 10, 20, longName.c_str(), 7, 1);
    DWORD kind, x, y, value, flag;
    EXPECT_TRUE(navi.GetTownMapMark(kind, x, y, value, flag));
    EXPECT_EQ(7u, value);
    EXPECT_EQ(62u, wcslen(navi.GetTownMapMarkName()));
    EXPECT_EQ(8.0f, navi.GetMarkBlink());
    navi.ClearTownMapMark();
    EXPECT_FALSE(navi.GetTownMapMark(kind, x, y, value, flag));
    EXPECT_EQ(0u, value);
    EXPECT_EQ(0u, wcslen(navi.GetTownMapMarkName()));
}

TEST_F(RecordsTest, NaviCommandStaysPendingForThreeSeconds) {
    CNaviInfo navi;
    EXPECT_FALSE(navi.IsNaviCommandPending());
    navi.MarkNaviCommand(TRUE);
    g_testClockMs += 3000;
    EXPECT_TRUE(navi.IsNaviCommandPending());
    g_testClockMs += 1;
    EXPECT_FALSE(navi.IsNaviCommandPending());
    navi.MarkNaviCommand(TRUE);
    navi.MarkNaviCommand(FALSE);
    EXPECT_FALSE(navi.IsNaviCommandPending());
}

TEST_F(RecordsTest, NaviResetKeepsTheDestinationPointAndRouteVariant) {
    CNaviInfo navi;
    navi.SetDestination(11001);
    navi.SetDestinationPoint(CPoint(3, 4));
    navi.SetRouteVariant(2);
    navi.GetRoute().AddTail(CPoint(1, 1));
    navi.GetWantedPerson(0).id = 5;
    navi.GetWantedPerson(0).name = "Pirate";
    navi.SetTownMapMark(1, 2, 3, L"x", 4, 5);
    navi.SetEngagement(1);
    navi.SetPhonographTrack(3);
    navi.Reset();
    EXPECT_EQ(0u, navi.GetDestination());
    EXPECT_EQ(CPoint(3, 4), navi.GetDestinationPoint());
    EXPECT_EQ(2, navi.GetRouteVariant());
    EXPECT_EQ(0, navi.GetRoute().GetCount());
    EXPECT_EQ(0, navi.CountWantedPersons());
    EXPECT_EQ(CString("Pirate"), navi.GetWantedPerson(0).name);
    EXPECT_EQ(0u, navi.GetEngagement());
    EXPECT_EQ(0u, navi.GetPhonographTrack());
    DWORD kind, x, y, value, flag;
    EXPECT_FALSE(navi.GetTownMapMark(kind, x, y, value, flag));
    EXPECT_EQ(4u, value);  // read only with a mark kind: left as it was
    navi.ClearRoute();
    EXPECT_EQ(CPoint(0, 0), navi.GetDestinationPoint());
}

TEST_F(RecordsTest, LandMarksGroupByCellInFileOrder) {
    LoadCore();
    const CLandMarkMap& marks = m_core->GetLandMarks();
    const CLandMarkList* home = marks.FindCell(0);
    ASSERT_NE((const CLandMarkList*)NULL, home);
    ASSERT_EQ(2, home->GetCount());
    EXPECT_EQ(1, home->GetHead().a);
    EXPECT_EQ(400, home->GetTail().z);
    EXPECT_EQ(300, home->GetTail().cellX);

    const CLandMarkList* east = marks.FindCell(CLandMarkMap::CellKey(2560005, 7));
    ASSERT_NE((const CLandMarkList*)NULL, east);
    EXPECT_EQ(0x00000001u, CLandMarkMap::CellKey(2560005, 7));
    EXPECT_EQ(5, east->GetHead().cellX);

    // Negative coordinates: a negative cell index and a negative remainder.
    const DWORD southKey = CLandMarkMap::CellKey(-5, -2560001);
    EXPECT_EQ(0xFFFF0000u, southKey);
    const CLandMarkList* south = marks.FindCell(southKey);
    ASSERT_NE((const CLandMarkList*)NULL, south);
    EXPECT_EQ(-5, south->GetHead().cellX);
    EXPECT_EQ(-1, south->GetHead().cellZ);
    EXPECT_EQ(9, south->GetHead().c);
}

TEST_F(RecordsTest, FreshOptionsAndTheirChatColours) {
    CGameOptions& options = GetGameOptions();
    EXPECT_TRUE(options.TestFlag(0x1));
    EXPECT_TRUE(options.TestFlag(0x2));
    for (int bit = 2; bit < 32; ++bit) EXPECT_FALSE(options.TestFlag(1u << bit)) << bit;
    EXPECT_EQ(180u, options.GetWorldValue(16));
    EXPECT_EQ(5u, options.GetWorldValue(19));
    EXPECT_EQ(100, options.GetLandMapAlpha());

    struct {
        int kind, subkind;
        DWORD color;
    } rows[] = {
        {0, 0, 0xFFFFFFFF}, {4, 0, 0xFF80FFFF}, {5, 5, 0xFFFFC080}, {5, 9, 0xFFAEF40A},  {5, 17, 0xFFFF9AD5},
        {5, 6, 0xFFFFFFFF}, {6, 0, 0xFFF2F279}, {8, 0, 0xFFFF8080}, {9, 0, 0xFFFFB6C0},  {12, 0, 0xFFD4D4D4},
        {13, 0, 0xFF7BEDB6}, {14, 0, 0xFF80AAFF}, {16, 0, 0xFF00CDD0}, {17, 0, 0xFFFFFFFF},
    };
    for (const auto& row : rows) EXPECT_EQ(row.color, options.GetChatColor(row.kind, row.subkind)) << row.kind;

    options.SetColor(0, 0xFF123456);
    options.SetColor(13, 0xFF00FF00);
    EXPECT_EQ(0xFF123456u, options.GetChatColor(5, 6));   // another subkind: custom colour 0
    EXPECT_EQ(0xFF123456u, options.GetChatColor(40, 0));
    EXPECT_EQ(0xFF00FF00u, options.GetChatColor(9, 0));
    EXPECT_EQ(0xFFFF8080u, options.GetChatColor(8, 0));
    EXPECT_EQ(0u, options.GetCustomColor(1));
    EXPECT_EQ(0xFFD480FFu, options.GetColor(1));
}

TEST_F(RecordsTest, OptionSettersReportChangesAndIgnoreOutOfRangeIndices) {
    CGameOptions& options = GetGameOptions();
    EXPECT_TRUE(options.SetSupplyAmount2(30));
    EXPECT_FALSE(options.SetSupplyAmount2(30));
    EXPECT_FALSE(options.SetSupplyAmount4(0));
    options.SetWorldValue(20, 9);
    EXPECT_EQ(0u, options.GetWorldValue(20));
    options.SetFlag(0x3, FALSE);
    EXPECT_FALSE(options.TestFlag(0x3));
    options.SetFlag(0x10, TRUE);
    EXPECT_TRUE(options.TestFlag(0x18));
    options.SetFlag2(0x2, TRUE);
    EXPECT_TRUE(options.TestFlag2(0x2));
    EXPECT_FALSE(options.TestFlag2(0x1));

    options.SetLandMapAlpha(60);
    options.SaveLandMapAlpha();
    options.SetLandMapAlpha(10);
    options.ReloadLandMapAlpha();
    EXPECT_EQ(60, options.GetLandMapAlpha());
    options.Reset();
    EXPECT_EQ(60, options.GetLandMapAlpha());  // the profile keeps it
    options.SetLandMapAlpha(100);
    options.SaveLandMapAlpha();
}

TEST_F(RecordsTest, OptionRecordLayout) {
    CGameOptions& options = GetGameOptions();
    options.SetFlag(0x80000000, TRUE);
    options.SetSupplyAmount1(0x12345);  // cut to 16 bits
    options.SetSupplyAmount4(7);
    options.SetColor(0, 0xAABBCCDD);
    options.SetColor(17, 0x11223344);
    options.SetFlag2(0x1, TRUE);
    options.SetCameraValue(3, 1.0f);
    BYTE record[CGameOptions::kOptionRecordBytes];
    options.BuildOptionRecord(record, FALSE);
    EXPECT_EQ((std::vector<BYTE>{0x03, 0, 0, 0x80, 0x45, 0x23}), std::vector<BYTE>(record, record + 6));
    EXPECT_EQ(7, record[10]);
    EXPECT_EQ(0, record[12]);
    EXPECT_EQ((std::vector<BYTE>{0xAA, 0xBB, 0xCC, 0xDD}), std::vector<BYTE>(record + 13, record + 17));
    EXPECT_EQ((std::vector<BYTE>{0x11, 0x22, 0x33, 0x44}), std::vector<BYTE>(record + 81, record + 85));
    EXPECT_EQ(0, record[17]);  // an unset colour stays zero
    EXPECT_EQ(1, record[85]);
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0x80, 0x3F}), std::vector<BYTE>(record + 100, record + 104));
    EXPECT_EQ(0, record[107]);

    options.BuildOptionRecord(record, TRUE);
    EXPECT_EQ(0, record[0]);
    EXPECT_EQ(0xAA, record[13]);
    EXPECT_EQ(0, record[85]);

    StandInLogClear();
    options.SendOptions();
    options.SendColors();
    options.SendFlags();
    EXPECT_THAT(StandInLog(), ElementsAre("SendCharacter81(03000080)", "SendCharacter83(aabbccdd)",
                                          "SendCharacter82(80000003)"));
}

TEST_F(RecordsTest, SurveyPanelIsRebuiltOnlyDuringSeaBattlesOfItsTypes) {
    StandInLogClear();
    GetGameOptions().RefreshSurveyPanel();
    CSeaBattleInfo& battle = m_core->GetSeaBattle();
    battle.m_inBattle = TRUE;
    battle.m_type = 12;
    GetGameOptions().RefreshSurveyPanel();
    battle.m_type = 11;
    GetGameOptions().RefreshSurveyPanel();
    EXPECT_THAT(StandInLog(), ElementsAre("RemoveParts(00001000)", "CreateParts(00001000)"));
}

TEST_F(RecordsTest, RangesFollowTheFieldClassAndTheSeaBattle) {
    LoadCore();
    CGameOptions& options = GetGameOptions();
    for (int i = 0; i < 16; ++i) options.SetWorldValue(i, (DWORD)(i + 1));
    options.SetWorldValue(13, 0x80000000);  // the top bit set: a large positive range
    struct {
        DWORD field;  // 0: no field
        float r0, r1, r2, r3, plate0, plate1;
    } rows[] = {
        {100, 10, 20, 30, 40, 21474836480.0f, 150},  // class 0: parameters 0 to 3, plates 13 and 14
        {200, 50, 60, 70, 80, 130, 130},             // class 1: parameters 4 to 7, plates 12
        {1100, 90, 100, 110, 120, 130, 130},         // class 2
        {0, 50, 60, 70, 80, 130, 130},               // no field: class 1
    };
    for (const auto& row : rows) {
        if (row.field)
            EnterField(row.field);
        else
            m_core->GetMap().SetCurrentField(4242);
        EXPECT_EQ(row.r0, m_core->GetRange0()) << row.field;
        EXPECT_EQ(row.r1, m_core->GetRange1());
        EXPECT_EQ(row.r2, m_core->GetRange2());
        EXPECT_EQ(row.r3, m_core->GetRange3());
        EXPECT_EQ(row.plate0, m_core->GetPlateRange0());
        EXPECT_EQ(row.plate1, m_core->GetPlateRange1());
    }
    EnterField(100);
    EXPECT_EQ(160.0f, m_core->GetPlateRange2());
    CSeaBattleInfo& battle = m_core->GetSeaBattle();
    battle.m_inBattle = TRUE;
    battle.m_range = 777.0f;
    EXPECT_EQ(777.0f, m_core->GetRange0());
    EXPECT_EQ(20.0f, m_core->GetRange1());
    EXPECT_EQ(777.0f, m_core->GetRange2());
    EXPECT_EQ(777.0f, m_core->GetPlateRange2());
}

TEST_F(RecordsTest, TargetPointStates) {
    LoadCore();
    STargetPointRecord& target = m_core->GetTargetPoint();
    CMvCharacter& other = AddCharacter(0x2000001);
    other.m_position.x = 5.0f;
    other.m_position.z = 6.0f;
    EXPECT_EQ(-1, m_core->GetTargetPointState());

    target.active = 1;
    target.exactMatch = 1;
    target.fieldNumber = 200;
    target.position.x = 5.0f;
    target.position.z = 6.0f;
    m_core->SetCurrentFieldNumber(200);
    EnterField(200);
    EXPECT_EQ(0, m_core->GetTargetPointState());
    EXPECT_EQ(0, m_core->GetTargetPointStateAt(&other));
    EXPECT_EQ(-1, m_core->GetTargetPointStateAt(NULL));
    other.m_position.z = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(-1, m_core->GetTargetPointStateAt(&other));
    target.exactMatch = 0;
    EXPECT_EQ(-1, m_core->GetTargetPointState());

    // On a field of kind 24 both tests give 1 whatever is stored.
    EnterField(2400);
    EXPECT_EQ(1, m_core->GetTargetPointState());
    EXPECT_EQ(1, m_core->GetTargetPointStateAt(&other));
    target.active = 0;
    EXPECT_EQ(-1, m_core->GetTargetPointState());

    target.featureWord = 1;
    EnterField(200);
    EXPECT_TRUE(m_core->IsTownFeatureOn());
    EnterField(300);
    EXPECT_FALSE(m_core->IsTownFeatureOn());
}

TEST_F(RecordsTest, PlayerStateTestsOfTheWorldInput) {
    LoadCore();
    EnterField(200);
    CMvCharacter& player = AddPlayer(0x100);
    CMvCharacterModel model(TRUE);
    CRecWorldSceneLink scene;
    struct {
        const char* name;
        void (*arrange)(CGameCore&, CRecWorldSceneLink&);
        const char* query;  // a stand-in query answered with a given value, or NULL
        int answer;
        BOOL world, eventWindow, command;
    } rows[] = {
        {"idle", [](CGameCore&, CRecWorldSceneLink&) {}, NULL, 0, TRUE, TRUE, TRUE},
        {"no main scene", [](CGameCore&, CRecWorldSceneLink&) { SetWorldSceneLink(NULL); }, NULL, 0, FALSE, FALSE, FALSE},
        {"scene busy", [](CGameCore&, CRecWorldSceneLink& s) { s.m_busy = 1; }, NULL, 0, FALSE, FALSE, TRUE},
        {"event script", [](CGameCore&, CRecWorldSceneLink&) {}, "IsAppEventRunning", TRUE, FALSE, TRUE, FALSE},
        {"blackout", [](CGameCore&, CRecWorldSceneLink&) {}, "IsBlackoutShown", TRUE, FALSE, FALSE, FALSE},
        {"warp", [](CGameCore&, CRecWorldSceneLink&) {}, "IsWarpInFieldUnderway", TRUE, FALSE, FALSE, FALSE},
        {"fall pending", [](CGameCore&, CRecWorldSceneLink&) {}, "GetLandBattleFallState", 2, FALSE, FALSE, FALSE},
        {"no model", [](CGameCore& c, CRecWorldSceneLink&) { c.GetPlayer().DetachModel(); }, NULL, 0, FALSE, FALSE, FALSE},
        {"not present", [](CGameCore& c, CRecWorldSceneLink&) { c.GetPlayer().SetDataState(0x1); }, NULL, 0, FALSE, FALSE,
         FALSE},
        {"command running", [](CGameCore&, CRecWorldSceneLink&) { GetCommandController().m_runningCommand = 3; }, NULL, 0, TRUE,
         TRUE, FALSE},
        {"request pending", [](CGameCore&, CRecWorldSceneLink&) { GetCommandController().m_pendingRequest = 8; }, NULL, 0, TRUE, TRUE,
         FALSE},
        {"window map word", [](CGameCore&, CRecWorldSceneLink&) { FunctionWindowMapWord() = 1; }, NULL, 0, TRUE, TRUE, FALSE},
        // Aboard only the ship model counts, and no ship model is built yet.
        {"aboard", [](CGameCore& c, CRecWorldSceneLink&) { c.GetMap().SetCurrentField(100); }, NULL, 0, FALSE, FALSE, FALSE},
    };
    for (const auto& row : rows) {
        EnterField(200);
        scene.m_busy = 0;
        SetWorldSceneLink(&scene);
        GetCommandController() = CCommandController();
        GetCommandController().m_currentScene = &scene;
        FunctionWindowMapWord() = 0;
        player.SetDataState(0x3 | 0x4 | 0x10);  // shown, its land look and extra there
        player.AttachModel(&model);
        row.arrange(*m_core, scene);
        std::unique_ptr<CServiceAnswer> answer(row.query != NULL ? new CServiceAnswer(row.query, row.answer) : NULL);
        EXPECT_EQ(row.world, m_core->CanTakeWorldInput()) << row.name;
        EXPECT_EQ(row.eventWindow, m_core->CanTakeEventWindowInput()) << row.name;
        EXPECT_EQ(row.command, m_core->CanOpenCommand()) << row.name;
    }
    SetWorldSceneLink(NULL);
    GetCommandController() = CCommandController();
}

TEST_F(RecordsTest, ItemValuesEmotionsAndTheIdSet) {
    LoadCore();
    const CDataEquipment* equipment = m_core->GetTables().m_equipmentTable.Find(16001);
    ASSERT_NE((const CDataEquipment*)NULL, equipment);
    EXPECT_EQ(equipment->m_field2[4], m_core->GetItemClassValue(16001));  // class 0: the equipment record
    EXPECT_EQ(0, m_core->GetItemClassValue(12345));                      // class 0 without a record
    EXPECT_EQ(0, m_core->GetItemClassValue(2700001));                    // class 27: none
    EXPECT_TRUE(m_core->GetSupplyName(0).IsEmpty());                     // no such item in the sample data
    EXPECT_TRUE(m_core->GetSupplyName(4).IsEmpty());

    CDataEmotion* emotion = m_core->GetTables().m_emotionTable.Find(39002);
    ASSERT_NE((CDataEmotion*)NULL, emotion);
    EXPECT_TRUE(m_core->HasEmotionCode(emotion->m_field1[1]));
    EXPECT_EQ(emotion->m_field1[1], m_core->FindEmotionByCode(emotion->m_field1[1])->m_field1[1]);
    EXPECT_EQ(39002u + 12000, GetEmotionTextId(*emotion, 2));

    m_core->GetIdSet().Add(77);
    EXPECT_TRUE(m_core->IsInIdSet(77));
    EXPECT_FALSE(m_core->IsInIdSet(78));

    m_core->CountFrame(0);
    for (int i = 0; i < 3; ++i) m_core->CountFrame(1);
    EXPECT_TRUE(m_core->IsFrameCountAtLeast3());
    EXPECT_FALSE(m_core->IsFrameCountAtLeast24());
}

TEST_F(RecordsTest, TextsAreFittedWithTheEllipsis) {
    LoadCore();
    CStringW out;
    // The stand-in measure gives 8 pixels a unit.
    EXPECT_EQ(CStringW(L"abcdefghij"), FitTextToWidth(out, L"abcdefghij", 80));
    FitTextToWidth(out, L"abcdefghij", 40);
    EXPECT_EQ(CStringW(L"abc") + GetMessageText(38), out);
}

TEST_F(RecordsTest, EnteringTheCurrentFieldStartsItsAmbientSound) {
    LoadCore();
    m_core->SetCurrentFieldNumber(100);
    StandInLogClear();
    EXPECT_TRUE(m_core->EnterCurrentField());
    EXPECT_EQ(100, m_core->GetMap().GetCurrentFieldId());
    EXPECT_THAT(StandInLog(), ElementsAre("PlayAmbientSound(0,0)"));
}
