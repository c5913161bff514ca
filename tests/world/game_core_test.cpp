#include "platform/pch.h"

#include <algorithm>

#include "data/MessageText.h"
#include "tests/support/StandInLog.h"
#include "tests/world/WorldTestSupport.h"
#include "world/services/ChatServices.h"

namespace {
class GameCoreTest : public CWorldTest {};
}  // namespace

TEST_F(GameCoreTest, LoadFillsTablesMessagesLandMarksAndTheMap) {
    LoadCore();
    EXPECT_EQ(-1, m_core->GetLoadFailure().fileIndex);
    CGameDataTables& tables = m_core->GetTables();
    EXPECT_EQ(CStringW(L"Town 11001"), m_core->GetRecordName(tables.m_townTable, 11001));
    EXPECT_TRUE(m_core->GetRecordName(tables.m_townTable, 99).IsEmpty());
    EXPECT_EQ(CStringW(L"Furniture over item"), m_core->GetItemName(15002));  // merged after the items
    EXPECT_EQ(150, tables.m_loadedTables.GetCount());
    EXPECT_EQ(3, tables.m_mapTables.GetCount());
    EXPECT_GT(tables.m_eventBusStopTable.GetCount(), 0);
    EXPECT_GT(GetMessageTable(kMainMessageTable).GetCount(), 0);
    // Indexed tables 8 to 11 are further loads of table 0's file.
    EXPECT_EQ(GetMessageTable(kFirstIndexedMessageTable).GetCount(),
              GetMessageTable(kFirstIndexedMessageTable + 11).GetCount());
    EXPECT_EQ(3, m_core->GetLandMarks().GetCount());
    EXPECT_NE((CMvField*)NULL, m_core->GetMap().GetField(200));
    EXPECT_TRUE(m_itemAppearances.loaded);
}

TEST_F(GameCoreTest, EachMissingOrBrokenFileGivesItsOwnFailure) {
    struct {
        int file;
        const char* variant;  // NULL: the file is missing
        BOOL missing;
    } rows[] = {
        {4, NULL, TRUE},
        {4, "broken/tables/truncated.bin", FALSE},
        {4, "broken/tables/zero_count_57.bin", FALSE},
        {26, NULL, TRUE},
        {26, "broken/tables/busstop_zero.bin", FALSE},
        {5, NULL, TRUE},
        {5, "broken/msg_count_past_end.bin", FALSE},
        {6, NULL, TRUE},
        {8, NULL, TRUE},
        {9, NULL, TRUE},
        {12, NULL, TRUE},
        {16, "broken/msg_data_size_past_end.bin", FALSE},
        {29, NULL, TRUE},
        {29, "broken/world/29_huge_count.bin", FALSE},
        {29, "broken/world/29_cut_record.bin", FALSE},
        {29, "broken/world/29_not_compressed.bin", FALSE},
        {3, NULL, TRUE},
        {28, "broken/world/28_cut_point.bin", FALSE},
        {33, NULL, TRUE},
        {65, NULL, TRUE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "file " << row.file << " " << (row.variant ? row.variant : "missing"));
        CScopedDataFileSwap swap(row.file, row.variant);
        NewCore();
        EXPECT_FALSE(m_core->Load());
        EXPECT_EQ(row.file, m_core->GetLoadFailure().fileIndex);
        EXPECT_EQ(row.missing, m_core->GetLoadFailure().missing);
    }
    // With every file back in place the data loads again.
    NewCore();
    LoadCore();
}

TEST_F(GameCoreTest, ResetEmptiesThePerLoginState) {
    LoadCore();
    CMvCharacter& player = AddPlayer(0x100);
    player.m_kind = 9;
    m_core->SetCurrentFieldNumber(200);
    m_core->GetParty().m_members.Add(5);
    m_core->GetGanadorState()[87] = 1;
    m_core->FantasySeaMark() = 1;
    m_core->SetFlag(300, TRUE);
    m_core->GetPlayerRecord().clockValue = 1;
    m_core->GetPlayerRecord().lastByte = 44;
    m_core->GetTargetPoint().featureWord = 1;
    m_core->GetTargetPoint().active = 1;
    m_core->GetNaviInfo().SetDestination(12);
    m_core->GetIgnoreList().AddTail(CIgnoreElement());
    m_core->GetUnitedWorlds().AddTail(CUnitedWorld());
    m_core->GetDiscoveries(3);
    m_core->CountFrame(1);
    m_core->GetLoginMessages().SetSize(2);
    GetGameOptions().SetFlag(0x8000, TRUE);
    GetChatLogStore().AddChatLogLine(CChatLineInfo(14, 383, L"old"));
    m_core->GetDeckBattle().m_running = TRUE;
    m_core->GetLandBattle().m_active = TRUE;
    StandInLogClear();

    ASSERT_TRUE(m_core->Reset());
    EXPECT_EQ(0, player.GetID());
    EXPECT_EQ(0, player.m_kind);
    EXPECT_EQ(-1, m_core->GetCurrentFieldNumber());
    EXPECT_EQ(0, m_core->GetParty().m_members.GetSize());
    EXPECT_EQ(0, m_core->GetGanadorState()[87]);
    EXPECT_EQ(0u, m_core->FantasySeaMark());
    EXPECT_FALSE(m_core->TestFlag(300));
    EXPECT_EQ(2500000u, m_core->GetPlayerRecord().clockValue);
    EXPECT_EQ(100, m_core->GetPlayerRecord().clockByte);
    EXPECT_EQ(3u, m_core->GetPlayerRecord().clockWord);
    EXPECT_EQ(1.0f, m_core->GetPlayerRecord().position.z);
    EXPECT_EQ(44, m_core->GetPlayerRecord().lastByte);  // kept
    EXPECT_EQ(0u, m_core->GetTargetPoint().featureWord);
    EXPECT_EQ(1, m_core->GetTargetPoint().active);  // the rest of the record is kept
    EXPECT_EQ(0u, m_core->GetNaviInfo().GetDestination());
    EXPECT_EQ(0, m_core->GetIgnoreList().GetCount());
    EXPECT_EQ(0, m_core->GetUnitedWorlds().GetCount());
    EXPECT_TRUE(StandInLogHas("CDiscoveryElementList::RemoveAll"));
    EXPECT_EQ(0u, m_core->GetFrameCounter());
    EXPECT_EQ(0, m_core->GetLoginMessages().GetSize());
    EXPECT_EQ(1u, m_core->MoveGate());
    EXPECT_FALSE(GetGameOptions().TestFlag(0x8000));
    EXPECT_EQ(0, GetChatLogStore().m_lines.GetSize());
    EXPECT_FALSE(m_core->GetDeckBattle().IsRunning());
    EXPECT_TRUE(StandInLogHas("CardBattle::RemoveAll"));
    EXPECT_TRUE(StandInLogHas("CardBattle::Reset"));
    EXPECT_FALSE(m_core->GetLandBattle().IsActive());
    EXPECT_EQ(1, std::count(StandInLog().begin(), StandInLog().end(), "LandBattle::FullReset"));
    // Static data stays.
    EXPECT_NE((CMvField*)NULL, m_core->GetMap().GetField(200));
    EXPECT_EQ(150, m_core->GetTables().m_loadedTables.GetCount());

    // A second reset leaves the same state.
    ASSERT_TRUE(m_core->Reset());
    EXPECT_EQ(0, player.GetID());
    EXPECT_EQ(1u, m_core->MoveGate());
    EXPECT_EQ(2500000u, m_core->GetPlayerRecord().clockValue);
}

TEST_F(GameCoreTest, ResetWithoutAChatLogBufferStopsBeforeTheLateSteps) {
    AddPlayer(0x100);
    GetGameOptions().SetFlag(0x8000, TRUE);
    CServiceAnswer noBuffer("ChatLogStore::EnsureBuffer", FALSE);
    m_core->GetDeckBattle().m_running = TRUE;
    StandInLogClear();
    EXPECT_FALSE(m_core->Reset());
    EXPECT_EQ(0, m_core->GetPlayer().GetID());  // the early steps ran
    EXPECT_TRUE(m_core->GetDeckBattle().IsRunning());
    EXPECT_FALSE(StandInLogHas("CardBattle::Reset"));
    EXPECT_EQ(0u, m_core->MoveGate());
    EXPECT_TRUE(GetGameOptions().TestFlag(0x8000));
}

// The login reset and the release at exit empty the per-login state through
// one list; only the release clears the map, whose data is loaded once.
TEST_F(GameCoreTest, ResetAndReleaseEmptyTheSamePerLoginState) {
    struct {
        const char* path;
        BOOL release;
    } rows[] = {{"reset", FALSE}, {"release", TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        NewCore();
        LoadCore();
        AddPlayer(0x100);
        m_core->GetSchoolQuests().Add(new CSchoolQuestRecordInfo);
        m_core->GetIgnoreList().AddTail(CIgnoreElement());
        m_core->GetUnitedWorlds().AddTail(CUnitedWorld());
        m_core->GetGanadorState()[87] = 1;
        m_core->SetFlag(300, TRUE);
        StandInLogClear();

        if (row.release)
            m_core->Unload();
        else
            ASSERT_TRUE(m_core->Reset());

        EXPECT_EQ(0, m_core->GetPlayer().GetID());
        EXPECT_EQ(0, m_core->GetSchoolQuests().GetSize());
        EXPECT_EQ(0, m_core->GetIgnoreList().GetCount());
        EXPECT_EQ(0, m_core->GetUnitedWorlds().GetCount());
        EXPECT_EQ(0, m_core->GetGanadorState()[87]);
        EXPECT_FALSE(m_core->TestFlag(300));
        EXPECT_EQ(1, std::count(StandInLog().begin(), StandInLog().end(), "ChatServer::Reset"));
        EXPECT_EQ(!row.release, m_core->GetMap().GetField(200) != NULL);
    }
}

TEST_F(GameCoreTest, UnloadFreesTheStaticData) {
    LoadCore();
    AddPlayer(0x100);
    m_core->MenuHighlight1() = 1;
    m_core->Unload();
    EXPECT_EQ(0, m_core->GetTables().m_townTable.GetCount());
    EXPECT_EQ(0, m_core->GetTables().m_loadedTables.GetCount());
    EXPECT_EQ(0, m_core->GetTables().m_mapTables.GetCount());
    EXPECT_EQ(0, m_core->GetTables().m_combinedItemTable.GetCount());
    EXPECT_EQ(0, GetMessageTable(kMainMessageTable).GetCount());
    EXPECT_EQ(NULL, m_core->GetMap().GetField(200));
    EXPECT_FALSE(m_itemAppearances.loaded);
    EXPECT_EQ(0, m_core->GetPlayer().GetID());
    EXPECT_EQ(0, m_core->MenuHighlight1());
    // The land marks are kept for the run; they are loaded once.
    EXPECT_EQ(3, m_core->GetLandMarks().GetCount());
}

TEST_F(GameCoreTest, ThreeHundredFlags) {
    for (int n : {1, 32, 33, 64, 300}) {
        EXPECT_FALSE(m_core->TestFlag(n));
        m_core->SetFlag(n, TRUE);
        EXPECT_TRUE(m_core->TestFlag(n)) << n;
    }
    EXPECT_FALSE(m_core->TestFlag(2));
    EXPECT_FALSE(m_core->TestFlag(0));
    EXPECT_FALSE(m_core->TestFlag(301));
    m_core->SetFlag(301, TRUE);
    EXPECT_FALSE(m_core->TestFlag(301));
    m_core->SetFlag(33, FALSE);
    EXPECT_FALSE(m_core->TestFlag(33));
    EXPECT_TRUE(m_core->TestFlag(32));
}
