// The character part tables on the generator's sample files: the body index
// from the range table, body models, an empty slot-map list that still reads
// the option map, and truncated files that fail the load.
#include <gtest/gtest.h>

#include "data/tables/CharaPartTables.h"
#include "tests/data/TestData.h"

namespace
{
BOOL LoadSamples(CCharaPartTables& tables, const char* partFile, const char* bodyFile)
{
    std::vector<BYTE> parts = ReadDataFile(partFile);
    std::vector<BYTE> bodies = ReadDataFile(bodyFile);
    if (parts.empty() || bodies.empty())
        return FALSE;
    return tables.LoadImages(parts.data(), parts.size(), bodies.data(), bodies.size());
}
}  // namespace

TEST(CharaPartTables, BodyIndexFollowsTheRangeTable)
{
    CCharaPartTables tables;
    ASSERT_TRUE(LoadSamples(tables, "samples/tables/66_first.bin", "samples/tables/67_ranges_example.bin"))
        << "no generated sample tables";
    // Ranges {(100, 0), (200, 10)} over twenty bodies.
    const struct
    {
        WORD id;
        int index;
        BOOL hasRecord;
    } rows[] = {
        {0, -1, FALSE}, {99, -1, FALSE}, {100, 0, TRUE}, {150, 50, FALSE},
        {199, 99, FALSE}, {200, 10, TRUE}, {205, 15, TRUE}, {209, 19, TRUE}, {210, 20, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.index, tables.GetBodyIndex(row.id));
        EXPECT_EQ(row.hasRecord, tables.GetBodyRecord(row.id) != NULL);
        // The sample's body i has model 500 + i.
        EXPECT_EQ(row.hasRecord ? 500 + row.index : 0xFFFF, tables.GetBodyModel(row.id));
    }
    EXPECT_TRUE(tables.GetBodyPartEntry(205, 0, -1) == NULL);
    EXPECT_TRUE(tables.GetBodyPartEntry(205, 1, 0) == NULL);  // one slot only
}

TEST(CharaPartTables, ABodyWithoutAModelAnswers65535)
{
    CCharaPartTables tables;
    ASSERT_TRUE(LoadSamples(tables, "samples/tables/66_first.bin", "samples/tables/67_body7_no_model.bin"))
        << "no generated sample tables";
    // The record is there; the model falls back to body (7 AND 1) in the
    // character model, not here.
    const BYTE* record = tables.GetBodyRecord(7);
    ASSERT_TRUE(record != NULL);
    EXPECT_EQ(-1, (short)(record[0] | (record[1] << 8)));
    EXPECT_EQ(0xFFFF, tables.GetBodyModel(7));
    EXPECT_EQ(501, tables.GetBodyModel(1));
    EXPECT_EQ(0xFFFF, tables.GetBodyModel(8));  // past the eight bodies
}

TEST(CharaPartTables, NoSlotMapsStillReadsTheOptionMap)
{
    CCharaPartTables tables;
    ASSERT_TRUE(LoadSamples(tables, "samples/tables/66_no_slot_maps.bin", "samples/tables/67_first.bin"))
        << "no generated sample tables";
    for (int slot = 0; slot < CCharaPartTables::kSlotCount; ++slot)
        EXPECT_TRUE(tables.FindPart(slot, 1) == NULL) << slot;
    // Options (5, 0), (6, 1), (7, 2).
    const struct
    {
        WORD key;
        int mode;
        BOOL allowed;
    } rows[] = {{5, 0, TRUE}, {6, 0, FALSE}, {6, 1, TRUE}, {7, 1, FALSE}, {8, 0, TRUE}};
    for (const auto& row : rows)
        EXPECT_EQ(row.allowed, tables.IsOptionAllowed(row.key, row.mode)) << row.key << " " << row.mode;
    DWORD value = 0;
    EXPECT_TRUE(tables.GetOption(7, value));
    EXPECT_EQ(2u, value);
}

TEST(CharaPartTables, BrokenFilesFailTheLoad)
{
    const struct
    {
        const char* parts;
        const char* bodies;
    } rows[] = {
        {"broken/models/66_cut.bin", "samples/tables/67_first.bin"},
        {"broken/models/66_eight_slot_maps.bin", "samples/tables/67_first.bin"},
        {"samples/tables/66_first.bin", "broken/models/67_cut_in_lists.bin"},
        {"samples/tables/66_first.bin", "broken/models/67_cut_in_bodies.bin"},
        {"samples/tables/66_first.bin", "broken/models/67_no_ranges.bin"},
        {"samples/tables/66_first.bin", "broken/models/67_huge_entries.bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.parts) + " + " + row.bodies);
        std::vector<BYTE> parts = ReadDataFile(row.parts);
        std::vector<BYTE> bodies = ReadDataFile(row.bodies);
        ASSERT_FALSE(parts.empty() || bodies.empty()) << "no generated broken tables";
        CCharaPartTables tables;
        EXPECT_FALSE(tables.LoadImages(parts.data(), parts.size(), bodies.data(), bodies.size()));
        EXPECT_TRUE(tables.GetBodyPartEntry(100, 0, 0) == NULL);
    }
    CCharaPartTables tables;
    EXPECT_TRUE(LoadSamples(tables, "samples/tables/66_first.bin", "samples/tables/67_first.bin"));
    EXPECT_TRUE(tables.FindPart(1, 3) != NULL);  // stored as 0x10003: the low 16 bits count
}
