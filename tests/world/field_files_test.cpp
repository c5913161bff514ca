#include "platform/pch.h"

#include "tests/world/WorldTestSupport.h"

namespace {
class FieldFilesTest : public CWorldTest {
protected:
    CMvField& Field(DWORD id) {
        CMvField* field = m_core->GetMap().GetField(id);
        EXPECT_NE((CMvField*)NULL, field) << id;
        return *field;
    }
};

std::vector<CPoint> OpenCells(const CMvField& field) {
    std::vector<CPoint> cells;
    for (INT_PTR i = 0; i < field.m_openSeaCells.GetSize(); ++i) cells.push_back(field.m_openSeaCells[i]);
    return cells;
}
}  // namespace

TEST_F(FieldFilesTest, FieldTableFillsFieldsInstancesAndCustomRecords) {
    LoadCore();
    const CMvMap& map = m_core->GetMap();
    CMvField& town = Field(200);
    EXPECT_EQ(1u, town.m_kind);
    EXPECT_EQ(11001u, town.m_townId);
    EXPECT_EQ(0x33u, town.m_word3);
    EXPECT_EQ(20u, town.m_bgm);
    EXPECT_EQ(3u, town.m_ambientPreset);
    EXPECT_EQ(5u, town.m_ambient2);
    EXPECT_EQ(CString("t3-200"), town.m_text3);
    EXPECT_EQ(7u, town.m_townKey);
    EXPECT_EQ(-3, town.m_townMapWords[2]);
    EXPECT_EQ(0x66u, town.m_words[1]);
    EXPECT_EQ(3, town.m_flags);  // flags 1 and 2 set, 3 clear
    EXPECT_EQ(7, town.m_townState);
    EXPECT_FALSE(town.m_name.IsDecoded());  // decoded on first use only

    // A later record with the same id takes the place in the map; both stay listed.
    EXPECT_EQ(13u, Field(102).m_kind);
    int listed = 0;
    POSITION pos = map.GetFieldList().GetHeadPosition();
    while (pos != NULL)
        if (map.GetFieldList().GetNext(pos)->m_fieldId == 102) ++listed;
    EXPECT_EQ(2, listed);

    const CMvFieldCustom* custom = map.GetCustomField(200);
    ASSERT_NE((const CMvFieldCustom*)NULL, custom);
    EXPECT_EQ(-1, custom->settings[1]);
    EXPECT_EQ(5, custom->settings[4]);
    EXPECT_EQ(NULL, map.GetCustomField(100));
    EXPECT_EQ(&Field(200), map.FindFieldByKindAndTown(1, 11001));
    EXPECT_EQ(NULL, map.FindFieldByKindAndTown(2, 11001));
}

TEST_F(FieldFilesTest, SeagullPathsAreClosedLoopsAndLifeSoundsKeepTheirValues) {
    LoadCore();
    CMvField& sea = Field(100);
    ASSERT_EQ(2, sea.m_seagullPaths.GetSize());
    const CSeagullPathPoints& path = sea.m_seagullPaths[0];
    ASSERT_EQ(4, path.GetSize());
    EXPECT_EQ(7, path.m_value);
    EXPECT_EQ(4.0f, path[1].x);
    EXPECT_EQ(9.0f, path[2].z);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(1.0f, path[i].w);
    EXPECT_EQ(path[0].x, path[3].x);
    EXPECT_EQ(path[0].y, path[3].y);
    EXPECT_EQ(path[0].z, path[3].z);
    EXPECT_EQ(0, sea.m_seagullPaths[1].GetSize());  // a path without points stays empty

    ASSERT_EQ(2, sea.m_lifeSounds.GetSize());
    EXPECT_EQ(12, sea.m_lifeSounds[1].value);
    EXPECT_EQ(4.5f, sea.m_lifeSounds[1].x);
    EXPECT_EQ(6.5f, sea.m_lifeSounds[1].z);
    ASSERT_EQ(1, Field(200).m_lifeSounds.GetSize());
    EXPECT_EQ(13, Field(200).m_lifeSounds[0].value);
}

TEST_F(FieldFilesTest, TownMapsGetTheirSquaresAndNumbers) {
    LoadCore();
    CMvField& town = Field(200);
    ASSERT_EQ(2, town.m_townMap.GetSize());
    const CMvTownMapElement& element = town.m_townMap[0];
    EXPECT_EQ(90, element.left);
    EXPECT_EQ(40, element.top);
    EXPECT_EQ(110, element.right);
    EXPECT_EQ(60, element.bottom);
    EXPECT_EQ(10.0f, element.radius);
    EXPECT_EQ(3, element.c);
    EXPECT_EQ(1, element.flag);

    // Flagged sections number 1 and 2 in their order (the section of key 55
    // names no town and is passed over); a section without a flag gives 0; a
    // kind-3 field takes its town key.
    EXPECT_EQ(1u, town.m_townMapNumber);
    EXPECT_EQ(2u, Field(201).m_townMapNumber);
    EXPECT_EQ(0u, Field(202).m_townMapNumber);
    EXPECT_EQ(1, Field(202).m_townMap.GetSize());
    EXPECT_EQ(7u, Field(300).m_townMapNumber);
}

TEST_F(FieldFilesTest, SeaGridsGiveTheOpenCellsOfTheirLatestBlock) {
    LoadCore();
    std::vector<CPoint> one = OpenCells(Field(100));
    ASSERT_EQ(1u, one.size());
    EXPECT_EQ(CPoint(10, 20), one[0]);

    std::vector<CPoint> six = OpenCells(Field(101));
    std::vector<CPoint> expected = {CPoint(-3, 4), CPoint(-1, 4), CPoint(-3, 5), CPoint(-2, 5)};
    EXPECT_EQ(expected, six);

    // File 33 replaces the all-open grid of file 20 with one closed cell.
    CMvField& fantasy = Field(2400);
    EXPECT_EQ(1u, fantasy.m_seaGrid.GetWidth());
    EXPECT_EQ(7u, fantasy.m_seaGrid.GetCellWord(0, 0, 0));
    EXPECT_EQ(0u, fantasy.m_seaGrid.GetCellWord(1, 0, 0));  // outside the grid
    EXPECT_TRUE(OpenCells(fantasy).empty());

    m_core->GetMap().SetCurrentField(101);
    EXPECT_EQ(3u, m_core->GetMap().GetSeaGrid().GetWidth());
    EXPECT_EQ(2u, m_core->GetMap().GetSeaGrid().GetCellWord(2, 1, 0));
    EXPECT_EQ(4u, m_core->GetMap().GetSeaGrid().GetCellWord(2, 1, 4));
}

// Every damaged or missing field file fails the load at that file, cleanly.
TEST_F(FieldFilesTest, DamagedOrMissingFilesFailTheLoadAtTheirFile) {
    struct {
        int file;
        const char* variant;  // NULL: the file is missing
        BOOL missing;
    } rows[] = {
        {3, NULL, TRUE},
        {3, "broken/world/3_not_compressed.bin", FALSE},
        {3, "broken/world/3_cut_record.bin", FALSE},
        {3, "broken/world/3_negative_name.bin", FALSE},
        {3, "broken/world/3_long_name.bin", FALSE},
        {3, "broken/world/3_open_text.bin", FALSE},
        {3, "broken/world/3_huge_field_count.bin", FALSE},
        {3, "broken/world/3_huge_instances.bin", FALSE},
        {3, "broken/world/3_huge_customs.bin", FALSE},
        {28, NULL, TRUE},
        {28, "broken/world/28_huge_paths.bin", FALSE},
        {28, "broken/world/28_huge_points.bin", FALSE},
        {28, "broken/world/28_cut_point.bin", FALSE},
        {28, "broken/world/28_huge_sounds.bin", FALSE},
        {30, NULL, TRUE},
        {30, "broken/world/30_huge_elements.bin", FALSE},
        {30, "broken/world/30_cut_element.bin", FALSE},
        {30, "broken/world/30_huge_skipped.bin", FALSE},
        {30, "broken/world/30_square_past_int_max.bin", FALSE},
        {30, "broken/world/30_square_below_int_min.bin", FALSE},
        {18, NULL, TRUE},
        {18, "broken/world/18_huge_count.bin", FALSE},
        {18, "broken/world/18_offset_past_end.bin", FALSE},
        {18, "broken/world/18_size_past_end.bin", FALSE},
        {18, "broken/world/18_cells_past_block.bin", FALSE},
        {18, "broken/world/18_short_header.bin", FALSE},
        {18, "broken/world/18_huge_dimensions.bin", FALSE},
        {18, "broken/world/18_origin_past_int_max.bin", FALSE},
        {20, NULL, TRUE},
        {33, NULL, TRUE},
        {20, "broken/world/18_cells_past_block.bin", FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "file " << row.file << " " << (row.variant ? row.variant : "missing"));
        CScopedDataFileSwap swap(row.file, row.variant);
        m_core.reset();  // a fresh core for each file
        m_core.reset(new CGameCore);
        EXPECT_FALSE(m_core->GetMap().Load());
        EXPECT_EQ(row.file, m_core->GetMap().GetLoadFailure().fileIndex);
        EXPECT_EQ(row.missing, m_core->GetMap().GetLoadFailure().missing);
    }
}
