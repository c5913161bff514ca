#include <gtest/gtest.h>

#include "data/tables/DataTables.h"
#include "tests/boot/BootTestSupport.h"

namespace {

const char kTableFile[] = "0000/local/dt000001.bin";
const char kBusStopFile[] = "0000/bin/00000004.bin";

// One load of the generated data folder, shared by the lookup tests.
class DataTables : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tables = new CGameDataTables;
        s_loaded = s_tables->LoadDataTables(BootDataPath(kTableFile).c_str(), BootDataPath(kBusStopFile).c_str());
    }
    static void TearDownTestSuite()
    {
        delete s_tables;
        s_tables = NULL;
    }
    void SetUp() override { ASSERT_TRUE(s_loaded) << "step " << s_tables->GetLoadFailure().step; }

    static CGameDataTables* s_tables;
    static BOOL s_loaded;
};

CGameDataTables* DataTables::s_tables = NULL;
BOOL DataTables::s_loaded = FALSE;

std::wstring Wide(const char* utf8) { return Utf8ToWide(utf8); }

} // namespace

TEST_F(DataTables, StartUpLoadFillsEveryTable)
{
    CGameDataTables& t = *s_tables;
    EXPECT_EQ(CGameDataTables::kFileTableCount, t.m_loadedTables.GetCount());
    for (int order = 1; order <= CGameDataTables::kFileTableCount; ++order)
        EXPECT_TRUE(t.GetFileTable(order)->HasRecordArray()) << order;
    EXPECT_EQ(3, t.m_mapTables.GetCount());
    ASSERT_NE(nullptr, t.FindMapTable(2));
    EXPECT_NE(nullptr, t.FindMapTable(2)->Find(201));
    EXPECT_EQ(nullptr, t.FindMapTable(4));
    EXPECT_EQ(3, t.m_eventBusStopTable.GetCount());
    EXPECT_EQ(0, t.m_islandTable.GetCount());
    EXPECT_EQ(nullptr, t.m_townTable.Find(99999)) << "a missing id gives no record";
}

TEST_F(DataTables, TextsDecodeOnceOnFirstUse)
{
    CDataTown* town = s_tables->m_townTable.Find(11002);
    ASSERT_NE(nullptr, town);
    EXPECT_TRUE(town->m_name.HasStored());
    EXPECT_FALSE(town->m_name.IsDecoded());
    EXPECT_EQ(Wide("Town 11002"), std::wstring(town->GetName()));
    EXPECT_FALSE(town->m_name.HasStored());
    EXPECT_TRUE(town->m_name.IsDecoded());
    // A second read keeps the decoded text.
    EXPECT_EQ(Wide("Town 11002"), std::wstring(town->GetName()));
    EXPECT_TRUE(std::wstring(town->GetDescription()).empty()) << "towns carry no description";
    EXPECT_EQ(Wide(u8"Nation 5002 설명"), std::wstring(s_tables->m_nationTable.Find(5002)->GetDescription()));
    EXPECT_FALSE(s_tables->m_townTable.Find(11003)->m_name.IsDecoded()) << "only what is read is decoded";

    CDataClass* cls = s_tables->m_classTable.Find(8001);
    ASSERT_NE(nullptr, cls);
    EXPECT_EQ(Wide("Class 8001 t3"), std::wstring(cls->GetText3()));
    EXPECT_EQ(Wide("Class 8001 t4"), std::wstring(cls->GetText4()));
    EXPECT_TRUE(std::wstring(cls->GetDescription()).empty());
}

TEST_F(DataTables, RecordLayoutsAndKeys)
{
    CGameDataTables& t = *s_tables;
    // The later of two records with one id wins; one-byte ids widen unsigned.
    EXPECT_EQ(Wide("Culture 2001 later"), std::wstring(t.m_cultureTable.Find(2001)->GetName()));
    ASSERT_NE(nullptr, t.m_cultureGroupTable.Find(200));
    EXPECT_EQ(Wide("CultureGroup 200"), std::wstring(t.m_cultureGroupTable.Find(200)->GetName()));
    // Five stored bytes: the group of four gives "A", the fifth is ignored.
    EXPECT_EQ(L"A", std::wstring(t.m_itemCategoryTable.Find(13003)->GetName()));
    // Diary records take their place in the block as their id.
    for (UINT id : { 1u, 2u, 3u })
        EXPECT_NE(nullptr, t.m_diaryTable.Find(id)) << id;
    // Emotions: a count of 0 or below reads no characters, the next record follows.
    EXPECT_EQ(Wide(u8"표정"), std::wstring(t.m_emotionTable.Find(39001)->m_wideText));
    EXPECT_TRUE(t.m_emotionTable.Find(39002)->m_wideText.IsEmpty());
    EXPECT_TRUE(t.m_emotionTable.Find(39003)->m_wideText.IsEmpty());
    EXPECT_EQ(Wide("Emotion 39003"), std::wstring(t.m_emotionTable.Find(39003)->GetName()));
    EXPECT_FLOAT_EQ(2.5f, t.m_shipAttachmentInfoTable.Find(138001)->m_field1);
    EXPECT_TRUE(std::wstring(t.m_waInvestigationTable.Find(98001)->GetName()).empty());
    EXPECT_FALSE(std::wstring(t.m_waInvestigationTable.Find(98001)->GetDescription()).empty());
    EXPECT_EQ(0, t.m_loreTable.Find(125001)->m_isFantasySea);
    EXPECT_EQ(1, t.m_fantasySeaTable.Find(126001)->m_isFantasySea);
    EXPECT_EQ(0u, t.m_shipKindTable.Find(29001)->m_unfilled);
    for (int i = 0; i < CGameDataTables::kEffectAttachedModelTables; ++i)
        EXPECT_NE(nullptr, t.m_effectAttachedModelTables[i].Find(128001 + 1000 * i)) << i;
    // Discoveries: the rarity word, then the category in the second word's low byte.
    const struct { UINT id; int rarity; int category; } discoveries[] = { {33001, 3, 5}, {33002, 5, 18}, {33003, 7, 0} };
    for (const auto& d : discoveries) {
        const CDataDiscovery* discovery = t.m_discoveryTable.Find(d.id);
        ASSERT_NE(nullptr, discovery) << d.id;
        EXPECT_EQ(d.rarity, discovery->GetRarity()) << d.id;
        EXPECT_EQ(d.category, discovery->GetCategory()) << d.id;
    }
    // The last table of the file read to its end.
    EXPECT_EQ(Wide("BiographyChara 150003"), std::wstring(t.m_biographyCharaTable.Find(150003)->GetName()));
}

TEST_F(DataTables, CombinedItemIndexLetsLaterTablesWin)
{
    CGameDataTables& t = *s_tables;
    EXPECT_EQ(static_cast<CDataBaseObject*>(t.m_itemTable.Find(15001)), t.m_combinedItemTable.FindRecord(15001));
    CDataBaseObject* shared = t.m_combinedItemTable.FindRecord(15002);
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ(Wide("Furniture over item"), std::wstring(shared->GetName()));
    EXPECT_NE(nullptr, t.m_combinedItemTable.FindRecord(140001)) << "ship sailor items are merged";
    EXPECT_EQ(nullptr, t.m_combinedItemTable.FindRecord(11001)) << "towns are not items";
}

TEST(DataRecords, Accessors)
{
    CDataCommand command;
    const int groups[] = { 1, 2, 3, 1, 2, 4, 1 };
    for (DWORD n = 0; n < 7; ++n) {
        command.m_firstNumber = n;
        EXPECT_EQ(groups[n], command.GetGroup()) << n;
    }
    CDataShipDeco deco;
    deco.m_flags[0] = 1;
    deco.m_flags[4] = 2;
    EXPECT_TRUE(deco.IsFlagSet(0));
    EXPECT_FALSE(deco.IsFlagSet(4));
    EXPECT_FALSE(deco.IsFlagSet(5));
    EXPECT_FALSE(deco.IsFlagSet(-1));
    CDataResearchCondition condition;
    condition.m_field3[5].m_part1 = 9;
    condition.m_field3[5].m_part2 = 10;
    EXPECT_EQ(9, condition.GetSkillId(5));
    EXPECT_EQ(10, condition.GetSkillValue(5));
    EXPECT_EQ(0, condition.GetSkillId(6));
    CDataResearchTheme theme;
    theme.m_field2[2].m_part1 = -2;
    EXPECT_EQ(-2, theme.GetConditionKind(2));
    EXPECT_EQ(0, theme.GetConditionKind(3));
}

TEST(DataTablesLoad, EachBrokenFileFailsWithItsOwnReason)
{
    struct {
        const char* tableFile;
        const char* busStopFile;
        EDataLoadStep step;
        int fileIndex;
        int tableOrder;
        ETableLoadFailure reason;
        DWORD record;
    } rows[] = {
        { "missing.bin", kBusStopFile, kDataLoadTableFileOpen, 4, 0, kTableLoadOk, 0 },
        { "broken/tables/not_compressed.bin", kBusStopFile, kDataLoadTableFileOpen, 4, 0, kTableLoadOk, 0 },
        { "broken/tables/huge_directory.bin", kBusStopFile, kDataLoadDirectory, 4, 0, kTableLoadOk, 0 },
        { "broken/tables/huge_count_3.bin", kBusStopFile, kDataLoadTableBlock, 4, 3, kTableLoadCountTooLarge, 0 },
        { "broken/tables/negative_text_5.bin", kBusStopFile, kDataLoadTableBlock, 4, 5, kTableLoadBadTextLength, 2 },
        { "broken/tables/zero_count_57.bin", kBusStopFile, kDataLoadTableBlock, 4, 57, kTableLoadZeroCount, 0 },
        { "broken/tables/oversized_text_150.bin", kBusStopFile, kDataLoadTableBlock, 4, 150, kTableLoadTruncated, 2 },
        { "broken/tables/no_map_count.bin", kBusStopFile, kDataLoadMapCount, 4, 0, kTableLoadOk, 0 },
        { kTableFile, "missing.bin", kDataLoadBusStopOpen, 26, 0, kTableLoadOk, 0 },
        { kTableFile, "broken/tables/busstop_zero.bin", kDataLoadBusStopBlock, 26, 0, kTableLoadZeroCount, 0 },
        // Too short for its count: caught before any record is allocated.
        { kTableFile, "broken/tables/busstop_truncated.bin", kDataLoadBusStopBlock, 26, 0, kTableLoadCountTooLarge, 0 },
    };
    CGameDataTables tables;
    for (const auto& row : rows) {
        EXPECT_FALSE(tables.LoadDataTables(BootDataPath(row.tableFile).c_str(), BootDataPath(row.busStopFile).c_str()))
            << row.tableFile << " " << row.busStopFile;
        const SDataLoadFailure& f = tables.GetLoadFailure();
        EXPECT_EQ(row.step, f.step) << row.tableFile << " " << row.busStopFile;
        EXPECT_EQ(row.fileIndex, f.dataFileIndex) << row.tableFile;
        EXPECT_EQ(row.tableOrder, f.tableOrder) << row.tableFile;
        EXPECT_EQ(row.reason, f.reason) << row.tableFile << " " << row.busStopFile;
        EXPECT_EQ(row.record, f.record) << row.tableFile << " " << row.busStopFile;
    }
    // A file cut in the middle of a block fails on a field of that block.
    EXPECT_FALSE(tables.LoadDataTables(BootDataPath("broken/tables/truncated.bin").c_str(), BootDataPath(kBusStopFile).c_str()));
    EXPECT_EQ(kDataLoadTableBlock, tables.GetLoadFailure().step);
    EXPECT_TRUE(tables.GetLoadFailure().reason == kTableLoadTruncated || tables.GetLoadFailure().reason == kTableLoadCountTooLarge);
    EXPECT_GT(tables.GetLoadFailure().tableOrder, 1);

    // After failures the same object loads the good folder and unloads cleanly.
    ASSERT_TRUE(tables.LoadDataTables(BootDataPath(kTableFile).c_str(), BootDataPath(kBusStopFile).c_str()));
    tables.Unload();
    EXPECT_FALSE(tables.m_townTable.HasRecordArray());
    EXPECT_EQ(0, tables.m_combinedItemTable.GetCount());
    EXPECT_EQ(0, tables.m_mapTables.GetCount());
}

TEST(EncodedText, DecodingEmptiesFirstAndFreesStoredBytes)
{
    CEncodedText text;
    text.Decode(1234);
    EXPECT_TRUE(text.GetText().IsEmpty()) << "nothing stored decodes to an empty text";
    const BYTE stored[] = { 'K', 'K', 'K', 'K' };  // value 0 four times: three zero bytes
    text.SetStored(stored, 4);
    // The key's low byte turns the first zero into 'A'; its third byte fills the odd last byte.
    text.Decode(0x00420041);
    EXPECT_EQ(L"A", std::wstring(text.GetText()));
    EXPECT_FALSE(text.HasStored());
    // Decoding again (which callers never do) starts from an empty text.
    text.Decode(0x00420041);
    EXPECT_TRUE(text.GetText().IsEmpty());
}
