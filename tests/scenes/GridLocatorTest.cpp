// The sea grid locator and the cell data under it: global cells and their
// neighbours on wrapping and plain fields, the locator without a grid, the
// blocking test over the cell blocks and the cell data loader's bounds.
#include <gtest/gtest.h>

#include <vector>

#include "data/grid/SeaCellData.h"
#include "scenes/sea/SeaGridLocator.h"
#include "world/map/MvMap.h"

namespace {
const float kCell = 2560000.0f;  // world units of one cell

// A grid of the field file's form: offsets, origin, size, then flag words.
std::vector<BYTE> MakeGrid(int columnOffset, int rowOffset, int width, int height, const std::vector<DWORD>& flags)
{
    std::vector<DWORD> words = {(DWORD)columnOffset, (DWORD)rowOffset, 300, 400, (DWORD)width, (DWORD)height};
    for (DWORD f : flags) words.insert(words.end(), {f, 1, 2, 3, 4});
    std::vector<BYTE> bytes(words.size() * 4);
    memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// A field of kind 0 holding a grid; its cell data is the generated file 19
// (130 records: 129 open everywhere, every other one blocked).
struct SGridField {
    CMvField field;
    SGridField(int columnOffset, int rowOffset, int width)
    {
        field.m_kind = 0;
        field.m_fieldId = 77;
        const std::vector<BYTE> grid = MakeGrid(columnOffset, rowOffset, width, 1, std::vector<DWORD>(width, 0));
        EXPECT_TRUE(field.m_seaGrid.Assign(grid.data(), (DWORD)grid.size()));
    }
};

D3DXVECTOR4 At(float x, float z = 0.0f)
{
    return D3DXVECTOR4(x, 0.0f, z, 1.0f);
}
}  // namespace

TEST(GridLocator, GlobalCellsWrapAtSixtyFourColumns)
{
    struct SRow {
        int columnOffset, rowOffset;
        float x;
        int column, row;
    } rows[] = {
        {0, 2, -kCell, 63, 2},       // west of the grid: column -1 wraps to 63
        {0, 2, -1.0f, 0, 2},         // truncation toward zero
        {0, 2, kCell, 1, 2},
        {62, 0, 0.0f, 62, 0},
        {62, 0, 2.0f * kCell, 0, 0}, // column 64 is column 0
    };
    for (const SRow& r : rows) {
        SGridField f(r.columnOffset, r.rowOffset, 2);
        CSeaGridLocator locator;
        ASSERT_TRUE(locator.BindField(&f.field));
        SGlobalCell cell;
        locator.GlobalCellOfPosition(cell, At(r.x));
        EXPECT_EQ(r.column, cell.column) << "x " << r.x << ", column offset " << r.columnOffset;
        EXPECT_EQ(r.row, cell.row);
    }
}

TEST(GridLocator, NeighboursAcrossTheWrapAndOnAPlainField)
{
    SGridField f(62, 0, 2);
    CSeaGridLocator locator;
    ASSERT_TRUE(locator.BindField(&f.field));
    SGlobalCell cells[25];
    locator.NeighbourCells(cells, At(0.0f), 5);
    const int columns[5] = {60, 61, 62, 63, 0};
    for (int r = 0; r < 5; ++r)
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(columns[i], cells[r * 5 + i].column) << "row " << r << " entry " << i;
            EXPECT_EQ(r - 2, cells[r * 5 + i].row);
        }

    // Without the wrap: the local cell, no offset, in the middle of zeros;
    // the named field still wraps the "any" variant.
    locator.SetWrapping(FALSE);
    SGlobalCell cell;
    locator.GlobalCellOfPosition(cell, At(kCell));
    EXPECT_EQ(1, cell.column);
    EXPECT_EQ(0, cell.row);
    locator.NeighbourCells(cells, At(kCell), 5);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(k == 12 ? 1 : 0, cells[k].column) << k;
        EXPECT_EQ(0, cells[k].row) << k;
    }
    locator.NeighbourCellsAny(cells, At(0.0f), 5);
    EXPECT_EQ(60, cells[0].column);
    EXPECT_EQ(0, cells[24].column);
}

TEST(GridLocator, WithoutAGridEverythingIsBlockedAtCellZero)
{
    SGridField pastTheFile(62, 2, 2);  // records 190 and 191 of a 130-record file
    CSeaGridLocator bound;
    CSeaGridLocator unknown;
    EXPECT_FALSE(bound.BindField(&pastTheFile.field));
    EXPECT_FALSE(unknown.InitForField(0x7777));
    for (CSeaGridLocator* locator : {&bound, &unknown}) {
        EXPECT_FALSE(locator->HasGrid());
        EXPECT_FALSE(locator->IsOpenWater(At(kCell / 2)));
        SGlobalCell cell = {9, 9};
        locator->GlobalCellOfPosition(cell, At(5.0f * kCell, 3.0f * kCell));
        EXPECT_EQ(0, cell.column);
        EXPECT_EQ(0, cell.row);
        SGlobalCell cells[9];
        locator->NeighbourCells(cells, At(5.0f * kCell), 3);
        for (const SGlobalCell& c : cells) EXPECT_TRUE(c.column == 0 && c.row == 0);
        D3DXVECTOR4 origin;
        locator->GetOriginPosition(origin);
        EXPECT_EQ(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f), origin);
        EXPECT_EQ(0, locator->GetBlocks().GetBlockCount());
    }
}

TEST(GridLocator, OpenWaterFollowsTheCellBlocks)
{
    // Records 128 (blocked everywhere) and 129 (open everywhere).
    SGridField f(0, 2, 2);
    CSeaGridLocator locator;
    ASSERT_TRUE(locator.BindField(&f.field));
    D3DXVECTOR4 origin;
    locator.GetOriginPosition(origin);
    EXPECT_EQ(D3DXVECTOR4(30000.0f, 0.0f, 40000.0f, 1.0f), origin);
    EXPECT_FALSE(locator.IsOpenWater(At(kCell / 2)));
    EXPECT_TRUE(locator.IsOpenWater(At(kCell * 1.5f)));
    EXPECT_FALSE(locator.IsOpenWater(At(kCell * 2.5f)));  // outside the grid
    EXPECT_FALSE(locator.IsOpenWater(At(-kCell / 2)));

    // A block with a bitmap: square (3, 5) set; a cell without data.
    const std::vector<BYTE> grid = MakeGrid(0, 0, 2, 1, {0, 0x80000000u});
    std::vector<BYTE> records(4 + CSeaCellBlocks::kBlockBytes, 0);
    records[4 + 4 + 5 * 8] = 1 << 3;
    CSeaCellBlocks blocks;
    ASSERT_TRUE(LoadFieldCellDataFromImage(blocks, grid.data(), (DWORD)grid.size(), 5, 0, records.data(),
                                           records.size()));
    EXPECT_EQ(1, blocks.GetBlockCount());
    struct SRow {
        int x, z;
        BOOL blocked;
    } rows[] = {{3 * 400 + 10, 5 * 400 + 10, TRUE}, {4 * 400, 5 * 400, FALSE}, {3 * 400, 6 * 400, FALSE},
                {25600 + 10, 10, TRUE},  // the cell without data
                {-1, 0, TRUE}};
    for (const SRow& r : rows) EXPECT_EQ(r.blocked, IsCellBlocked(blocks, r.x, r.z)) << r.x << ", " << r.z;
}

TEST(GridLocator, CellDataPastTheFileFailsTheLoad)
{
    const std::vector<BYTE> grid = MakeGrid(0, 0, 3, 1, {0, 0, 0});
    struct SRow {
        DWORD kind;
        DWORD ownRecord;
        int records;
        BOOL loads;
    } rows[] = {
        {0, 0, 3, TRUE},
        {0, 0, 2, FALSE},     // column 2 names record 2
        {13, 4, 5, TRUE},     // kind 13: the field's own record for every plain cell
        {13, 5, 5, FALSE},
        {21, 0, 0, FALSE},    // an image of no records at all
    };
    for (const SRow& r : rows) {
        std::vector<BYTE> image(4 + (size_t)r.records * CSeaCellBlocks::kBlockBytes, 0);
        CSeaCellBlocks blocks;
        EXPECT_EQ(r.loads, LoadFieldCellDataFromImage(blocks, grid.data(), (DWORD)grid.size(), r.kind, r.ownRecord,
                                                      image.data(), image.size()))
            << "kind " << r.kind << ", " << r.records << " records";
    }
    const BYTE shortGrid[8] = {};
    CSeaCellBlocks blocks;
    EXPECT_FALSE(LoadFieldCellDataFromImage(blocks, shortGrid, sizeof(shortGrid), 0, 0, NULL, 0));
}

TEST(GridLocator, TheGeneratedWeatherFieldBinds)
{
    CMvMap map;
    ASSERT_TRUE(map.Load()) << "the port tree's field files";
    const CMvField* field = map.GetField(0x4010000);
    ASSERT_TRUE(field != NULL);
    CSeaGridLocator locator;
    ASSERT_TRUE(locator.BindField(field));
    int column = -1, row = -1;
    locator.GetGridOffset(column, row);
    EXPECT_EQ(1, column);
    EXPECT_EQ(2, row);
    EXPECT_TRUE(locator.IsOpenWater(At(kCell / 2, kCell / 2)));
}
