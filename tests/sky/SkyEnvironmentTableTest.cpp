// The colour table of sky, water and lights: the port tree's tables and their
// damaged copies, cell and record selection, and the 50-second fade.
#include <gtest/gtest.h>

#include "environment/sky/SkyEnvironmentTable.h"
#include "tests/sky/SunMoonTestSupport.h"

namespace {

// What tools/gen/sky_files.py writes: a 2 x 2 grid of records 0, 1, 2, 1 and
// three records, whose water colour is (20 + 40n, 60 + 20 table, 120, 255).
const int kGridSide = 2;
const DWORD kRecords = 3;

D3DXCOLOR Bytes(int r, int g, int b, int a) { return D3DXCOLOR(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

void ExpectColor(const D3DXCOLOR& expected, const D3DXCOLOR& actual, const char* what)
{
    EXPECT_NEAR(expected.r, actual.r, 1e-5f) << what;
    EXPECT_NEAR(expected.g, actual.g, 1e-5f) << what;
    EXPECT_NEAR(expected.b, actual.b, 1e-5f) << what;
    EXPECT_NEAR(expected.a, actual.a, 1e-5f) << what;
}

D3DXCOLOR Mix(const D3DXCOLOR& a, const D3DXCOLOR& b, float t) { return a * (1.0f - t) + b * t; }

TEST(SkyEnvironmentTable, ReadsBothTablesOfThePortTree)
{
    for (int table = 0; table < 2; ++table) {
        CSkyEnvironmentTable colors;
        ASSERT_TRUE(colors.Load(table)) << "table " << table << ": the port tree's colour table is missing";
        ASSERT_EQ(kRecords, colors.GetRecordCount()) << table;
        EXPECT_EQ(kGridSide, colors.GetGridWidth());
        EXPECT_EQ(kGridSide, colors.GetGridHeight());
        EXPECT_EQ(1.0f, colors.GetFadeProgress());
        for (DWORD n = 0; n < kRecords; ++n) {
            const SSkyEnvironment& e = *colors.GetRecord(n);
            ExpectColor(Bytes(20 + 40 * n, 60 + 20 * table, 120, 255), e.waterColor, "water");
            ExpectColor(Bytes(10, 30 + 10 * n, 60, 255), e.darkWaterColor, "dark water");
            ExpectColor(Bytes(80, 160, 140 + 20 * n, 200), e.shoalColor, "shoal");
            ExpectColor(Bytes((32 * 11 + 50 * n) & 0xFF, 255 - 16 * 11, 100 + 10 * n + table, 255), e.lightColors[11],
                        "light colour 11");
            // The packed key: D intensity 100 percent, A amount 60 percent and
            // height 0.2, B height 0.1 + 0.05n, every alpha but E's 1.
            EXPECT_FLOAT_EQ(1.0f, e.skyKey.day.light.intensity);
            EXPECT_FLOAT_EQ(0.6f, e.skyKey.day.inscatter.amount);
            EXPECT_FLOAT_EQ(0.2f, e.skyKey.day.inscatter.height);
            EXPECT_FLOAT_EQ(0.1f + 0.05f * n, e.skyKey.day.extinction.height);
            EXPECT_FLOAT_EQ(0.6f, e.skyKey.moonLight.mieG);
            EXPECT_EQ(1.0f, e.skyKey.day.haze.color.a);
            ExpectColor(Bytes(10, 10, 20 + n, 255), e.skyKey.day.ambient, "ambient");
        }
    }
}

TEST(SkyEnvironmentTable, DamagedTablesLoadEmpty)
{
    struct Row {
        const char* file;
        DWORD records;
    } rows[] = {
        {"broken/port/pscd_record_size_151.bin", 0},
        {"broken/port/pscd_count_0.bin", 0},
        {"broken/port/pscd_width_0.bin", 0},
        {"broken/port/pscd_grid_past_end.bin", 0},
        {"broken/port/pscd_grid_entry_3.bin", kRecords},
    };
    for (const Row& r : rows) {
        CSkyEnvironmentTable colors;
        ASSERT_TRUE(colors.LoadFile(PortFile(r.file))) << r.file << ": the damaged copy is missing";
        EXPECT_EQ(r.records, colors.GetRecordCount()) << r.file;
        // A selection changes nothing: no records, or a grid entry past them.
        colors.SelectRecordImmediate(1);
        const SSkyEnvironment before = GetCurrentSkyEnvironment();
        colors.SetCellImmediate(0, 1);
        colors.UpdateAtCell(0, 1, 10.0f);
        EXPECT_EQ(0, memcmp(&before, &GetCurrentSkyEnvironment(), sizeof(before))) << r.file;
    }
}

TEST(SkyEnvironmentTable, MissingTableFailsTheLoad)
{
    const CString path = PortFile("0003/cm000001.bin");
    const CString away = path + ".away";
    ASSERT_TRUE(MoveFileA(path, away)) << "the port tree's colour table is missing";
    CSkyEnvironmentTable colors;
    const BOOL loaded = colors.Load(1);
    MoveFileA(away, path);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(0u, colors.GetRecordCount());
}

TEST(SkyEnvironmentTable, CellsPickTheirRecords)
{
    CSkyEnvironmentTable colors;
    ASSERT_TRUE(colors.Load(0)) << "the port tree's colour table is missing";
    struct Row {
        int x, y;
        DWORD immediate;  // the record SetCellImmediate takes, 99: none
        DWORD fading;     // the record UpdateAtCell fades to, 99: none
    } rows[] = {
        {0, 0, 0, 0}, {1, 0, 1, 1}, {0, 1, 2, 2}, {1, 1, 1, 1},
        // The immediate selection checks only the cell's place in the grid.
        {2, 0, 2, 99}, {-1, 1, 1, 99}, {0, 2, 99, 99}, {-1, 0, 99, 99},
    };
    for (const Row& r : rows) {
        colors.SelectRecordImmediate(0);
        colors.SetCellImmediate(r.x, r.y);
        EXPECT_EQ(r.immediate == 99 ? 0u : r.immediate, colors.GetCurrentRecord()) << r.x << "," << r.y;
        colors.SelectRecordImmediate(0);
        colors.UpdateAtCell(r.x, r.y, 0.0f);
        EXPECT_EQ(r.fading == 99 ? 0u : r.fading, colors.GetCurrentRecord()) << r.x << "," << r.y;
        EXPECT_EQ(r.fading == 99 || r.fading == 0 ? 1.0f : 0.0f, colors.GetFadeProgress()) << r.x << "," << r.y;
    }
}

TEST(SkyEnvironmentTable, FadesOverFiftySecondsAndRestartsFromWhereItStands)
{
    CSkyEnvironmentTable colors;
    ASSERT_TRUE(colors.Load(1)) << "the port tree's colour table is missing";
    const SSkyEnvironment& current = GetCurrentSkyEnvironment();
    const SSkyEnvironment r0 = *colors.GetRecord(0), r2 = *colors.GetRecord(2);

    colors.SelectRecordImmediate(0);
    EXPECT_EQ(0, memcmp(&r0, &current, sizeof(r0)));

    // Half way to record 2.
    colors.UpdateToRecord(2, 25.0f);
    EXPECT_FLOAT_EQ(0.5f, colors.GetFadeProgress());
    const D3DXCOLOR half = Mix(r0.waterColor, r2.waterColor, 0.5f);
    ExpectColor(half, current.waterColor, "half way");
    ExpectColor(Mix(r0.lightColors[5], r2.lightColors[5], 0.5f), current.lightColors[5], "light 5");
    EXPECT_NEAR(0.5f * (r0.skyKey.day.extinction.height + r2.skyKey.day.extinction.height),
                current.skyKey.day.extinction.height, 1e-6f);
    EXPECT_NEAR(0.5f * (r0.skyKey.day.haze.amount + r2.skyKey.day.haze.amount), current.skyKey.day.haze.amount,
                1e-6f);

    // Back to record 0: the fade starts again from the half-faded colours.
    colors.UpdateToRecord(0, 10.0f);
    EXPECT_FLOAT_EQ(0.2f, colors.GetFadeProgress());
    ExpectColor(Mix(half, r0.waterColor, 0.2f), current.waterColor, "restarted");

    // The end of a fade is the record itself, never past it: a step past the
    // end, and a whole fade of exactly 50 seconds.
    colors.UpdateToRecord(0, 45.0f);
    EXPECT_EQ(1.0f, colors.GetFadeProgress());
    EXPECT_EQ(0, memcmp(&r0, &current, sizeof(r0)));
    colors.UpdateToRecord(2, 50.0f);
    EXPECT_EQ(1.0f, colors.GetFadeProgress());
    EXPECT_EQ(0, memcmp(&r2, &current, sizeof(r2)));
}

}  // namespace
