// The generator's character kit taken by the client: the start-up load of the
// generated tree, the file source serving the kit's motions by id, the part
// tables' lookups, and the damaged part tables. The tree (gen.py --broken)
// lies beside the test program, damaged variants included.
#include <gtest/gtest.h>

#include <string>

#include "app/MarivelBaseApp.h"
#include "engine/File.h"
#include "tests/support/TestProductApp.h"
#include "tests/support/TreeFiles.h"

namespace
{
class CKitApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CKitApp() : CTestProductApp<CMarivelBaseApp>("H23KitTables") {}
};

WORD Word(const BYTE* p, int at)
{
    return (WORD)(p[at] | (p[at + 1] << 8));
}
}  // namespace

TEST(KitTables, StartUpLoadTakesTheKitTree)
{
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    EXPECT_EQ(0, error);
}

TEST(KitTables, FileSourceServesTheKitMotionsById)
{
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    // Body motions (file number | 0xC90000) and face motions (| 0xCA0000).
    const UINT present[] = {
        0x00C90000,  // body 0, idle
        0x00C90007,  // body 0, walk, hands
        0x00C9006F,  // body 1, walk, held item
        0x00C90138,  // body 3, run
        0x00C90E87,  // body 127, its own idle (state 78)
        0x00C91F4A,  // body 239, walk, costume kind 3
        0x00C91F55,  // body 239, overlay, hands
        0x00CA0064,  // body 1, face 0
        0x00CA1F55,  // body 239, face 21
    };
    for (UINT id : present) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        CString loose;
        loose.Format("samples/motions/kit/%08x.bin", id);
        const std::string expected = ReadModuleFile(loose);
        ASSERT_FALSE(expected.empty());
        IFile* file = app.OpenFile(id);
        ASSERT_TRUE(file != NULL);
        std::string got(file->GetSize(), '\0');
        EXPECT_EQ(got.size(), file->Read(&got[0], (DWORD)got.size()));
        app.CloseFile(file);
        EXPECT_TRUE(got == expected);
    }
    // A number no table names, in each motion family.
    const UINT absent[] = {0x00C9FFFE, 0x00CAFFFE, 0x00C90017};
    for (UINT id : absent) {
        IFile* file = app.OpenFile(id);
        EXPECT_TRUE(file == NULL) << std::hex << id;
        if (file != NULL)
            app.CloseFile(file);
    }
}

TEST(KitTables, PartTableLookupsAnswerTheKit)
{
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    CCharaPartTables& map = app.GetPartTables();

    struct PartRow
    {
        int slot;
        WORD id;
        WORD flags;
        short first, second;  // the i16 numbers at bytes 0 and 2
    };
    const PartRow parts[] = {
        {0, 21003, 0x0000, 2, 3},   // a face: far and near variants
        {2, 11, 0x0143, 1, -1},     // costume: motion kind 1, bits 6-7 = 1, three colours
        {3, 23, 0x2000, 3, -1},     // head gear replacing the face by its base face
        {5, 40, 0x0001, 0, 1},      // three hand variants, one colour
        {6, 52, 0x0005, 2, -1},     // five colour entries
    };
    for (const PartRow& row : parts) {
        SCOPED_TRACE(testing::Message() << row.slot << "/" << row.id);
        const CCharacterPartData* part = map.FindPart(row.slot, row.id);
        ASSERT_TRUE(part != NULL);
        EXPECT_EQ(row.flags, part->GetFlags());
        EXPECT_EQ(row.first, (short)Word(part->bytes, 0));
        EXPECT_EQ(row.second, (short)Word(part->bytes, 2));
    }
    EXPECT_EQ(NULL, map.FindPart(1, 3));
    EXPECT_EQ(NULL, map.FindPart(0, 3000));

    EXPECT_EQ(118, map.GetBodyCount());
    EXPECT_EQ(7, map.GetSlotCount());
    const int indexes[][2] = {{0, 0}, {2, 2}, {3, 3}, {99, 99}, {100, 10}, {127, 37}, {200, 41}, {239, 80}};
    for (const auto& row : indexes)
        EXPECT_EQ(row[1], map.GetBodyIndex((WORD)row[0])) << row[0];

    struct EntryRow
    {
        WORD body;
        int slot, k;
        WORD model, texture, clothCount, cloth0;
    };
    const EntryRow entries[] = {
        {0, 5, 2, 1502, 1502, 0, 0},
        {0, 2, 2, 1202, 1202, 3, 7048},
        {239, 6, 3, 5603, 5603, 1, 7932},
        {127, 0, 1, 4001, 4001, 0, 0},
    };
    for (const EntryRow& row : entries) {
        SCOPED_TRACE(testing::Message() << row.body << "/" << row.slot << "/" << row.k);
        const BYTE* entry = map.GetBodyPartEntry(row.body, row.slot, row.k);
        ASSERT_TRUE(entry != NULL);
        EXPECT_EQ(row.model, Word(entry, 0));
        EXPECT_EQ(row.texture, Word(entry, 2));
        EXPECT_EQ(row.clothCount, Word(entry, 4));
        EXPECT_EQ(row.cloth0, Word(entry, 6));
    }
    EXPECT_EQ(NULL, map.GetBodyPartEntry(0, 5, 3));  // three hand variants only
    EXPECT_EQ(NULL, map.GetBodyPartEntry(2, 0, 0));  // body 2 has no model and no lists
    EXPECT_EQ(NULL, map.GetBodyPartEntry(0, 7, 0));  // seven slots

    const DWORD options[][2] = {{10, 0}, {11, 1}, {23, 2}};
    for (const auto& row : options) {
        DWORD value = 99;
        EXPECT_TRUE(map.GetOption((WORD)row[0], value)) << row[0];
        EXPECT_EQ(row[1], value);
    }
    DWORD value = 0;
    EXPECT_FALSE(map.GetOption(12, value));
}

TEST(KitTables, DamagedRecordsStillLoadAndStructuralFaultsStopTheStart)
{
    struct Row
    {
        const char* file;
        const char* replacement;
        BOOL loads;
    };
    const Row rows[] = {
        {"0001/0000.bin", "broken/tables/66_colour_count_15.bin", TRUE},
        {"0001/0000.bin", "broken/tables/66_colour_slot_200.bin", TRUE},
        {"0001/0001.bin", "broken/tables/67_cloth_count_9.bin", TRUE},
        {"0001/0001.bin", "broken/tables/67_missing_variant.bin", TRUE},
        {"0001/0000.bin", "broken/models/66_eight_slot_maps.bin", FALSE},
        {"0001/0000.bin", "broken/models/66_cut.bin", FALSE},
        {"0001/0001.bin", "broken/models/67_no_ranges.bin", FALSE},
        {"0001/0001.bin", "broken/models/67_huge_entries.bin", FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.replacement);
        CFileSwap swap(row.file, row.replacement);
        ASSERT_TRUE(swap.Done());
        CKitApp app;
        int error = 0;
        EXPECT_EQ(row.loads, app.LoadGameData(&error));
        EXPECT_EQ(row.loads ? 0 : 0x10000005, error);
    }
    // The records' faults are there for the character model to meet.
    CFileSwap swap("0001/0000.bin", "broken/tables/66_colour_count_15.bin");
    ASSERT_TRUE(swap.Done());
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error));
    const CCharacterPartData* part = app.GetPartTables().FindPart(6, 52);
    ASSERT_TRUE(part != NULL);
    EXPECT_EQ(15, part->GetFlags() & 0xF);
}
