// The item appearance table on the generator's idata.bin and its broken
// variants (count 0, a file cut inside a record).
#include <gtest/gtest.h>

#include "scenes/records/ItemAppearanceTable.h"

namespace
{
BOOL FileExists(LPCSTR path)
{
    return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}
}  // namespace

TEST(ItemAppearanceTable, GeneratedFileLoadsAndBrokenOnesFailKeepingWholeRecords)
{
    struct
    {
        const char* file;
        BOOL loads;
        int kept;
    } rows[] = {
        {"broken/idata_count0.bin", FALSE, 0},
        {"broken/idata_cut.bin", FALSE, 1},  // three announced, cut inside the second
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(FileExists(row.file)) << row.file << " was not generated (gen.py --profile port --broken)";
        CItemAppearanceTable table;
        EXPECT_EQ(row.loads, table.LoadFrom(row.file)) << row.file;
        EXPECT_EQ(row.kept, table.GetCount()) << row.file;
    }
    CItemAppearanceTable cut;
    cut.LoadFrom("broken/idata_cut.bin");
    const SItemAppearance* first = cut.FindItemAppearance(1001);
    ASSERT_TRUE(first != NULL);
    EXPECT_EQ(3, first->appearance);
    EXPECT_TRUE(cut.FindItemAppearance(1002) == NULL);

    CItemAppearanceTable table;
    EXPECT_FALSE(table.LoadFrom("broken/no_such_idata.bin"));
    ASSERT_TRUE(table.LoadItemAppearances()) << "data file 65 of the port tree";
    EXPECT_GT(table.GetCount(), 0);
    EXPECT_TRUE(table.FindItemAppearance(0xFFFFFFF0u) == NULL);
    table.ClearItemAppearances();
    EXPECT_EQ(0, table.GetCount());
}

TEST(ItemAppearanceTable, ALaterRecordOfAnIdReplacesTheEarlierOne)
{
    CItemAppearanceTable table;
    table.AddRecord(new SItemAppearance{7, 1, 0});
    table.AddRecord(new SItemAppearance{7, 2, 5});
    table.AddRecord(new SItemAppearance{8, 3, 0});
    EXPECT_EQ(2, table.GetCount());
    const SItemAppearance* record = table.FindItemAppearance(7);
    ASSERT_TRUE(record != NULL);
    EXPECT_EQ(2, record->appearance);
    EXPECT_EQ(5, record->extra);
}
