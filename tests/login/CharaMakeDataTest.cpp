// The creation data readers over a block laid out as the server sends it:
// which entries each reader selects, and that no reader reads outside the
// block whatever its directory and counts claim.
#include <gtest/gtest.h>

#include <vector>

#include "login/select/CharaMakeData.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "tests/login/CharaMakeBlock.h"

namespace
{

// Room for a whole section of the largest entries, and a fill byte to see
// what a reader left alone.
struct SOut
{
    SOut() { memset(bytes, 0xEE, sizeof bytes); }
    BYTE bytes[kCharaMakeMaxEntries * kCharaMakePlaceEntryBytes + 16];
};

CCharaMakeBlock SampleBlock()
{
    CCharaMakeBlock b;
    b.Byte(0, 1).Byte(0, 2);
    b.Triple(2, 1, 0, 10).Triple(2, 257, 0, 99).Triple(2, 1, 1, 12);
    b.Triple(3, 1, 100, 1).Triple(3, 1, 100, 1).Triple(3, 2, 101, 2);
    b.Triple(4, 1, 200, 1);
    b.Pair(11, 0, 1).Pair(11, 3, 2).Pair(11, 0, 2);
    b.Pair(13, 1, 5);
    b.Color(14, 0x00112233, 0x00445566).Color(14, 0x00010203, 0x00040506);
    b.Equip(16, 1, 0, 10010).Equip(16, 2, 0, 10011).Equip(16, 1, 1, 10012);
    b.Equip(18, 1, 0, 210030).Equip(18, 1, 0, 210031);
    b.FixedItem(410050);
    return b;
}

}  // namespace

TEST(CharaMakeDataTest, FilteringReadersSelectByTheirKeysInBlockOrder)
{
    const std::vector<uint8_t> block = SampleBlock().Bytes();
    const BYTE* r = block.data();
    const int n = (int)block.size();
    struct Row
    {
        const char* what;
        int (*read)(const BYTE*, int, BYTE*);
        std::vector<uint8_t> expected;
    };
    const Row rows[] = {
        {"job values of job 1 (16-bit key)",
         [](const BYTE* r, int n, BYTE* o) { return GetJobValueEntries(r, n, o, 1); },
         {1, 0, 0, 0, 10, 0, 1, 0, 1, 0, 12, 0}},
        {"job 257 is not job 1 for the job values",
         [](const BYTE* r, int n, BYTE* o) { return GetJobValueEntries(r, n, o, 257); }, {1, 1, 0, 0, 99, 0}},
        {"duplicates are all copied",
         [](const BYTE* r, int n, BYTE* o) { return GetNationSkillEntries(r, n, o, 1); },
         {1, 0, 100, 0, 1, 0, 1, 0, 100, 0, 1, 0}},
        {"a key that matches nothing", [](const BYTE* r, int n, BYTE* o) { return GetNationSkillEntries(r, n, o, 9); },
         {}},
        {"job skills", [](const BYTE* r, int n, BYTE* o) { return GetJobSkillEntries(r, n, o, 1); },
         {1, 0, 200, 0, 1, 0}},
        {"style parameter 1 by its key byte",
         [](const BYTE* r, int n, BYTE* o) { return GetStyleParam1Entries(r, n, o, 0); }, {0, 1, 0, 2}},
        {"style parameter 3", [](const BYTE* r, int n, BYTE* o) { return GetStyleParam3Entries(r, n, o, 1); }, {1, 5}},
        {"colour entries exactly as stored", [](const BYTE* r, int n, BYTE* o) { return GetColor1Entries(r, n, o); },
         {0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0, 3, 2, 1, 0, 6, 5, 4, 0}},
        {"an empty colour section", [](const BYTE* r, int n, BYTE* o) { return GetColor2Entries(r, n, o); }, {}},
        {"equipment of job 1, body type 0",
         [](const BYTE* r, int n, BYTE* o) { return GetEquip1Entries(r, n, o, 1, 0); },
         {1, 0, 0x1A, 0x27, 0, 0}},
        {"equipment: job 257 selects job 1's",
         [](const BYTE* r, int n, BYTE* o) { return GetEquip1Entries(r, n, o, 257, 0); },
         {1, 0, 0x1A, 0x27, 0, 0}},
        {"two candidates of one class",
         [](const BYTE* r, int n, BYTE* o) { return GetEquip3Entries(r, n, o, 1, 0); },
         {1, 0, 0x6E, 0x34, 3, 0, 1, 0, 0x6F, 0x34, 3, 0}},
        {"a section with count 0 leaves the output alone",
         [](const BYTE* r, int n, BYTE* o) { return GetEquip2Entries(r, n, o, 1, 0); }, {}},
    };
    for (const Row& row : rows)
    {
        SOut out;
        const int count = row.read(r, n, out.bytes);
        ASSERT_GE(count, 0) << row.what;
        const size_t bytes = row.expected.size();
        EXPECT_EQ(std::vector<uint8_t>(row.expected), std::vector<uint8_t>(out.bytes, out.bytes + bytes)) << row.what;
        EXPECT_EQ(0xEE, out.bytes[bytes]) << row.what << ": nothing written past the entries";
        EXPECT_TRUE(count == 0 ? bytes == 0 : bytes % count == 0) << row.what;
    }
    DWORD fixed = 0;
    EXPECT_TRUE(GetCharaMakeValue(r, n, CHARA_MAKE_FIXED_ITEM, fixed));
    EXPECT_EQ(410050u, fixed);
}

TEST(CharaMakeDataTest, NothingOutsideTheBlockIsRead)
{
    const CCharaMakeBlock sample = SampleBlock();
    const std::vector<uint8_t> whole = sample.Bytes();

    // Directory offsets past the end: every section is empty.
    std::vector<uint8_t> pastEnd = whole;
    for (int s = 0; s < kCharaMakeSectionCount; ++s)
    {
        pastEnd[2 * s] = 0xF0;
        pastEnd[2 * s + 1] = 0xFF;
    }
    // The block cut inside the directory, and inside the equipment.
    const std::vector<uint8_t> inDirectory(whole.begin(), whole.begin() + 31);
    const size_t equipAt = sample.OffsetOf(CHARA_MAKE_EQUIP_1);
    const std::vector<uint8_t> inEquipment(whole.begin(), whole.begin() + equipAt + 1 + 6 + 3);
    // A count that claims more entries than follow.
    std::vector<uint8_t> bigCount = whole;
    bigCount[sample.OffsetOf(CHARA_MAKE_PLACES)] = 0xFF;

    struct Row
    {
        const char* what;
        const std::vector<uint8_t>* block;
        int nations, equip1, fixedFound, places;
    };
    const Row rows[] = {
        {"whole block", &whole, 2, 1, 1, 0},
        {"offsets past the end", &pastEnd, 0, 0, 0, 0},
        {"cut inside the directory", &inDirectory, 0, 0, 0, 0},
        {"cut inside the second equipment entry", &inEquipment, 2, 1, 0, 0},
        {"count of 255 over no place entries", &bigCount, 2, 1, 1, 0},
    };
    for (const Row& row : rows)
    {
        // The reader gets exactly the block's bytes: a read past them would
        // leave the vector's storage.
        const BYTE* r = row.block->data();
        const int n = (int)row.block->size();
        SOut out;
        EXPECT_EQ(row.nations, GetCharaMakeEntries(r, n, out.bytes, CHARA_MAKE_NATIONS, 1)) << row.what;
        EXPECT_EQ(row.equip1, GetEquip1Entries(r, n, out.bytes, 1, 0)) << row.what;
        DWORD fixed = 7;
        EXPECT_EQ(row.fixedFound, GetCharaMakeValue(r, n, CHARA_MAKE_FIXED_ITEM, fixed)) << row.what;
        EXPECT_EQ(row.fixedFound ? 410050u : 0u, fixed) << row.what;
        EXPECT_EQ(row.places, GetCharaMakeEntries(r, n, out.bytes, CHARA_MAKE_PLACES, kCharaMakePlaceEntryBytes))
            << row.what;
    }
    // Two place entries and a count of 3: only the two whole ones are read.
    CCharaMakeBlock placed;
    placed.Place(0, 1, 2, 3, 0, 0, 1).Place(2, 4, 5, 6, 0, 0, 1);
    std::vector<uint8_t> three = placed.Bytes();
    three[placed.OffsetOf(CHARA_MAKE_PLACES)] = 3;
    SOut out;
    EXPECT_EQ(2, GetCharaMakeEntries(three.data(), (int)three.size(), out.bytes, CHARA_MAKE_PLACES,
                                     kCharaMakePlaceEntryBytes));
    EXPECT_EQ(0, GetCharaMakeEntries(NULL, 100, out.bytes, CHARA_MAKE_NATIONS, 1));
}

TEST(CharaMakeDataTest, TheStoreAnswersEmptyForABlockThatPointsPastItsEnd)
{
    CCharaSelectData store;
    std::vector<uint8_t> block = SampleBlock().Bytes();
    for (int s = 0; s < kCharaMakeSectionCount; ++s)
    {
        block[2 * s] = (uint8_t)((block.size() + 4 * s) & 0xFF);
        block[2 * s + 1] = (uint8_t)((block.size() + 4 * s) >> 8);
    }
    store.SetMakeData((int)block.size(), block.data());
    CList<BYTE> bytes;
    CList<int> ints;
    CList<CCharaMakeStyle> styles;
    CList<CCharaMakePos> places;
    CCharaMakeParam param;
    EXPECT_EQ(0, store.GetNationList(bytes));
    EXPECT_EQ(0, store.GetJobList(bytes));
    EXPECT_EQ(0, store.GetStyleList(styles));
    EXPECT_EQ(0, store.GetEquipCandidates1(ints, param));
    EXPECT_EQ(0, store.GetStartPositions(places));
    EXPECT_EQ(0u, store.GetFixedItem());
    EXPECT_EQ(0, store.GetPartBMaxCount());
    EXPECT_EQ(0, store.CountStartSkills(1, 1));
    // Lookups by index answer a zeroed entry.
    EXPECT_EQ(0, store.GetBodyModel(param));
    EXPECT_EQ(0u, store.GetColorA(param).color1);
    EXPECT_EQ(0, store.GetPartB(param));
    // The record keeps its defaults but for what the (empty) sections give.
    store.InitMakeParam(param);
    EXPECT_EQ(1, param.GetNation());
    EXPECT_EQ(1, param.GetJob());
    EXPECT_EQ(0, param.GetJobValue(0));
}
