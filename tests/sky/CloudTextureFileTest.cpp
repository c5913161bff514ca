// The cloud texture files of the port tree: the atlas records of both
// containers (grids of 0 read as 1, an index past the end taking the last
// record) and every broken copy refused, by the reader and by the renderer
// that creates from it.
#include <gtest/gtest.h>

#include "engine/File.h"
#include "environment/clouds/CloudPieces.h"
#include "environment/clouds/CloudTextureFile.h"
#include "environment/sky/SkyController.h"
#include "tests/sky/CloudTestSupport.h"

TEST(CloudTextureFile, PortContainersGiveTheirRecordsAndGrids)
{
    const struct {
        UINT file;
        UINT index;
        int columns, rows;
    } cases[] = {
        {kCloudPiecesFile, 0, 4, 2},
        {kCloudPiecesFile, 1, 1, 1},  // stored as 0 x 0
        {kCloudPiecesFile, 2, 2, 2},
        {kCloudPiecesFile, 7, 2, 2},  // past the end: the last record
        {kFarCloudsFile, 0, 1, 1},
        {kFarCloudsFile, 1, 2, 1},
        {kFarCloudsFile, 0xFFFFFFFF, 2, 1},
    };
    for (const auto& c : cases) {
        CWinFile file;
        ASSERT_TRUE(file.Open(CloudDataFile(c.file))) << c.file;
        SCloudAtlasRecord record = {};
        ASSERT_TRUE(ReadCloudAtlasRecord(&file, c.index, &record)) << c.file << " record " << c.index;
        EXPECT_EQ(c.columns, record.columns) << c.file << " record " << c.index;
        EXPECT_EQ(c.rows, record.rows) << c.file << " record " << c.index;
        EXPECT_GT(record.textureSize, 0u);
        EXPECT_LE(record.textureOffset + record.textureSize, file.GetSize());
        // The span holds a texture file.
        char magic[4] = {};
        ASSERT_TRUE(file.Seek(static_cast<LONG>(record.textureOffset)));
        ASSERT_EQ(4u, file.Read(magic, 4));
        EXPECT_EQ(0, memcmp(magic, "XFTX", 4));
    }
}

TEST(CloudTextureFile, BrokenContainersAreRefusedByReaderAndRenderer)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CCloudTextures textures(rig.Device());
    const char* broken[] = {"cloud_cdpt_magic.bin", "cloud_count_0.bin", "cloud_count_huge.bin",
                            "cloud_texture_past_file.bin", "sun_pres_magic.bin"};
    CCloudSettings settings;
    for (const char* name : broken) {
        CWinFile file;
        ASSERT_TRUE(file.Open(BrokenCloudFile(name))) << name;
        SCloudAtlasRecord record = {};
        EXPECT_FALSE(ReadCloudAtlasRecord(&file, 0, &record)) << name;
        CCloudPiecesRenderer renderer;
        EXPECT_FALSE(renderer.CreateFromFile(&rig.Device(), GetCloudTextureCreator(&rig.Device()), 8, &settings,
                                             BrokenCloudFile(name), 0, TRUE))
            << name;
        EXPECT_TRUE(renderer.GetAtlas().texture == NULL) << name;
    }
    // The sound files load: the atlas has its texture and grid.
    CCloudPiecesRenderer renderer;
    ASSERT_TRUE(renderer.CreateFromFile(&rig.Device(), GetCloudTextureCreator(&rig.Device()), 8, &settings,
                                        CloudDataFile(kCloudPiecesFile), 0, TRUE));
    EXPECT_TRUE(renderer.GetAtlas().texture != NULL);
    EXPECT_EQ(8, renderer.GetAtlas().GetCellCount());
    // Without the application's texture creator no texture loads.
    SetSkyTextureCreator(NULL);
    EXPECT_FALSE(renderer.CreateFromFile(&rig.Device(), GetCloudTextureCreator(&rig.Device()), 8, &settings,
                                         CloudDataFile(kCloudPiecesFile), 0, TRUE));
    // A missing file is refused too.
    EXPECT_FALSE(renderer.CreateFromFile(&rig.Device(), GetCloudTextureCreator(&rig.Device()), 8, &settings,
                                         BrokenCloudFile("no_such_file.bin"), 0, TRUE));
}
