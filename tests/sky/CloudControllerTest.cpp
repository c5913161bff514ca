// The cloud controller: the 3 x 3 cells following the player (cells that
// stay in the grid keep their pieces), the types and their fades, the wind
// blend, the fog from the overcast and the cell grid of both cell sizes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "environment/clouds/CloudController.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
const float kLarge = 2560000.0f;

struct SCellPrint {
    int cell[2];
    float piece[2];
};

std::vector<SCellPrint> Prints(const CCloudController& clouds)
{
    std::vector<SCellPrint> out(kCloudCellCount);
    for (int slot = 0; slot < kCloudCellCount; ++slot) {
        const CCloudCell& c = clouds.GetCell(slot);
        out[slot].cell[0] = c.cell[0];
        out[slot].cell[1] = c.cell[1];
        out[slot].piece[0] = c.pieces.Pieces()[0].position[0];
        out[slot].piece[1] = c.pieces.Pieces()[0].position[1];
    }
    return out;
}

class CloudControllerRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_STREQ(rig.Failure(), "");
        PlaceCamera(rig.Device(), camera, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1000.0f), 100000.0f);
    }
    COceanSeam seam;
    COceanRig rig{&seam, 64};
    CCloudTextures textures{rig.Device()};
    CCamera camera;
};
}  // namespace

TEST_F(CloudControllerRig, MovesKeepTheCellsThatStayInTheGrid)
{
    const D3DXVECTOR4 down(0.0f, -1.0f, 0.0f, 0.0f);
    const struct {
        float dx, dz;  // cells
        BYTE slots[9];
        int kept;
    } cases[] = {
        {1, 0, {1, 2, 0, 4, 5, 3, 7, 8, 6}, 6},
        {-1, 0, {2, 0, 1, 5, 3, 4, 8, 6, 7}, 6},
        {0, 1, {3, 4, 5, 6, 7, 8, 0, 1, 2}, 6},
        {1, 1, {4, 5, 3, 7, 8, 6, 1, 2, 0}, 4},
        {2, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
        {1, -3, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
    };
    for (const auto& c : cases) {
        srand(11);
        CCloudController clouds;
        ASSERT_TRUE(clouds.Create(&rig.Device(), 0));
        const float x0 = 5.5f * kLarge, z0 = 7.5f * kLarge;
        clouds.Start(CloudWorld(x0, z0, 2));
        ASSERT_TRUE(clouds.IsReady());
        const std::vector<SCellPrint> before = Prints(clouds);
        clouds.Update(CloudWorld(x0 + c.dx * kLarge, z0 + c.dz * kLarge, 2), NULL, 0.1f, 0.0f, down);
        EXPECT_EQ(5 + c.dx, clouds.GetCurrentCell()[0]);
        EXPECT_EQ(7 + c.dz, clouds.GetCurrentCell()[1]);
        EXPECT_EQ(0, memcmp(c.slots, clouds.GetSlotMap(), 9)) << c.dx << "," << c.dz;
        const std::vector<SCellPrint> after = Prints(clouds);
        int kept = 0;
        for (int k = 0; k < kCloudCellCount; ++k) {
            const CCloudCell& cell = clouds.GetCell(clouds.GetSlotMap()[k]);
            EXPECT_EQ(5 + c.dx + k % 3 - 1, cell.cell[0]) << k;
            EXPECT_EQ(7 + c.dz + k / 3 - 1, cell.cell[1]) << k;
            EXPECT_EQ(k == 4, cell.centre) << k;
        }
        for (int slot = 0; slot < kCloudCellCount; ++slot) {
            if (after[slot].cell[0] != before[slot].cell[0] || after[slot].cell[1] != before[slot].cell[1]) continue;
            ++kept;
            EXPECT_EQ(before[slot].piece[0], after[slot].piece[0]) << "slot " << slot << " kept its pieces";
            EXPECT_EQ(before[slot].piece[1], after[slot].piece[1]);
        }
        EXPECT_EQ(c.kept, kept) << c.dx << "," << c.dz;
    }
}

TEST_F(CloudControllerRig, TypesSetCoverPlanesAndPieces)
{
    const struct {
        int type;
        float overcast, clear, brightness;
        BOOL planeShown;
        int centreTarget, sideTarget;  // -1: not checked (random)
    } cases[] = {
        {0, 0.0f, 1.0f, 1.0f, FALSE, -1, -1},
        {1, 0.0f, 1.0f, 1.0f, TRUE, -1, -1},
        {4, 1.0f, 0.0f, 0.0f, TRUE, 64, 32},
        {5, 1.0f, 0.0f, 0.0f, TRUE, 64, 32},
        {6, 1.0f, 0.0f, 1.0f, FALSE, 0, 0},
    };
    for (const auto& c : cases) {
        CCloudController clouds;
        ASSERT_TRUE(clouds.Create(&rig.Device(), 1));
        clouds.Start(CloudWorld(10.0f, 10.0f, c.type));
        EXPECT_EQ(c.overcast, clouds.GetOvercast()) << c.type;
        EXPECT_EQ(c.clear, clouds.GetClear()) << c.type;
        EXPECT_EQ(c.brightness, clouds.GetBrightness()) << c.type;
        EXPECT_EQ(c.planeShown, clouds.IsRaining()) << c.type;
        const CCloudCell& centre = clouds.GetCell(clouds.GetSlotMap()[4]);
        const CCloudCell& side = clouds.GetCell(clouds.GetSlotMap()[0]);
        if (c.centreTarget >= 0) {
            EXPECT_EQ(c.centreTarget, centre.pieces.GetTarget()) << c.type;
            EXPECT_EQ(c.centreTarget, centre.pieces.GetLive()) << c.type;
            EXPECT_EQ(c.sideTarget, side.pieces.GetTarget()) << c.type;
        }
        EXPECT_EQ(1.0f, centre.alpha);
        EXPECT_EQ(0.1f, side.alpha);
    }
    // The fades toward clear weather, 0.2 a second; overcast rises only in
    // weather above 0.5.
    CCloudController clouds;
    ASSERT_TRUE(clouds.Create(&rig.Device(), 1));
    clouds.Start(CloudWorld(10.0f, 10.0f, 4));
    const D3DXVECTOR4 down(0.0f, -1.0f, 0.0f, 0.0f);
    clouds.Update(CloudWorld(10.0f, 10.0f, 1), NULL, 1.0f, 0.3f, down);
    EXPECT_NEAR(0.8f, clouds.GetOvercast(), 1e-6f);
    EXPECT_NEAR(0.2f, clouds.GetClear(), 1e-6f);
    EXPECT_NEAR(0.2f, clouds.GetBrightness(), 1e-6f);
    clouds.Update(CloudWorld(10.0f, 10.0f, 2), NULL, 1.0f, 0.3f, down);
    EXPECT_NEAR(0.8f, clouds.GetOvercast(), 1e-6f) << "weather 0.3 does not raise the overcast";
    clouds.Update(CloudWorld(10.0f, 10.0f, 2), NULL, 1.0f, 0.6f, down);
    EXPECT_NEAR(1.0f, clouds.GetOvercast(), 1e-6f);
}

TEST_F(CloudControllerRig, AWindChangeDuringABlendStartsFromTheBlendedWind)
{
    CCloudController clouds;
    ASSERT_TRUE(clouds.Create(&rig.Device(), 1));
    SCloudWorld world = CloudWorld(10.0f, 10.0f, 2);
    world.windZ = 1.0f, world.windX = 0.0f, world.windStrength = 100;
    clouds.Start(world);
    EXPECT_EQ(1.0f, clouds.GetWindBlend());
    const D3DXVECTOR4 down(0.0f, -1.0f, 0.0f, 0.0f);
    world.windZ = 0.0f, world.windX = 1.0f, world.windStrength = 201;
    clouds.Update(world, NULL, 5.0f, 0.0f, down);
    EXPECT_NEAR(0.2f, clouds.GetWindBlend(), 1e-6f);
    EXPECT_EQ(100, clouds.GetPreviousWind().strength);
    EXPECT_EQ(120, clouds.GetWindUsed().strength);
    // A new target at blend 0.2: the blend restarts from 0.8 A + 0.2 B
    // (strength 80 + 40.2, truncated).
    world.windZ = -1.0f, world.windX = 0.0f, world.windStrength = 50;
    clouds.Update(world, NULL, 0.0f, 0.0f, down);
    const float n = sqrtf(0.8f * 0.8f + 0.2f * 0.2f);
    EXPECT_NEAR(0.8f / n, clouds.GetPreviousWind().z, 1e-5f);
    EXPECT_NEAR(0.2f / n, clouds.GetPreviousWind().x, 1e-5f);
    EXPECT_EQ(120, clouds.GetPreviousWind().strength);
    EXPECT_EQ(50, clouds.GetWind().strength);
    EXPECT_EQ(0.0f, clouds.GetWindBlend());
    // The weather override's strength replaces the world's.
    world.weatherOverride = TRUE;
    world.overrideStrength = 7;
    clouds.Update(world, NULL, 0.0f, 0.0f, down);
    EXPECT_EQ(7, clouds.GetWind().strength);
}

TEST_F(CloudControllerRig, FogFollowsTheOvercast)
{
    const struct {
        int type;
        float start, end;  // of the far distance
    } cases[] = {{4, 0.297f, 0.7f}, {0, 0.99f, 1.0f}};
    for (const auto& c : cases) {
        CCloudController clouds;
        ASSERT_TRUE(clouds.Create(&rig.Device(), 1));
        clouds.Start(CloudWorld(10.0f, 10.0f, c.type));
        ASSERT_EQ(0.0f, clouds.GetViewCover());
        ASSERT_EQ(SUCCEEDED(rig.D3D()->BeginScene()), TRUE);
        clouds.Fill(&rig.Device());
        clouds.Render(&rig.Device(), D3DXCOLOR(0.5f, 0.25f, 1.0f, 1.0f));
        rig.D3D()->EndScene();
        const SRenderStateBlock& cache = rig.Device().GetCache();
        EXPECT_EQ(static_cast<DWORD>(D3DFOG_LINEAR), cache.fogMode);
        EXPECT_NEAR(c.start * 100000.0f, cache.fogStart, 0.5f) << c.type;
        EXPECT_NEAR(c.end * 100000.0f, cache.fogEnd, 0.5f) << c.type;
        EXPECT_EQ(0xFF7F3FFFu, cache.fogColor);
        EXPECT_TRUE(rig.Device().GetStateBits() & CDXRenderState::SB_FOG) << "fog stays on";
    }
}

TEST_F(CloudControllerRig, BothCellSizesShareTheCellIndices)
{
    const struct {
        int mode;
        float size;
    } cases[] = {{0, 2560000.0f}, {1, 100000.0f}};
    for (const auto& c : cases) {
        CCloudController clouds;
        ASSERT_TRUE(clouds.Create(&rig.Device(), c.mode));
        EXPECT_EQ(c.size, GetCloudCellSize());
        // Cell (1, 2) whatever the cell size.
        clouds.Start(CloudWorld(1.5f * kLarge, 2.5f * kLarge, 2));
        const CCloudCell& centre = clouds.GetCell(clouds.GetSlotMap()[4]);
        EXPECT_EQ(1, centre.cell[0]);
        EXPECT_EQ(2, centre.cell[1]);
        EXPECT_FLOAT_EQ(2.0f * c.size - 0.25f * c.size, centre.plane.GetOrigin()[0]);
        EXPECT_FLOAT_EQ(1.0f * c.size - 0.25f * c.size, centre.plane.GetOrigin()[1]);
        EXPECT_FLOAT_EQ(2.5f * c.size, centre.pieces.GetDisc().centre[0]);
        EXPECT_FLOAT_EQ(1.5f * c.size, centre.pieces.GetDisc().centre[1]);
        EXPECT_FLOAT_EQ(0.5f * sqrtf(2.0f) * c.size, centre.pieces.GetDisc().fadeEnd);
    }
    // Cells of negative positions truncate toward zero.
    const struct {
        float x, z;
        int cx, cz;
    } cells[] = {{-1.0f, 1.0f, 0, 0}, {-2560100.0f, 2560000.0f, -1, 1}, {-2559999.0f, 0.0f, 0, 0}};
    for (const auto& c : cells) {
        int cell[2];
        PositionToCell(cell, D3DXVECTOR4(c.x, 0.0f, c.z, 1.0f));
        EXPECT_EQ(c.cx, cell[0]) << c.x;
        EXPECT_EQ(c.cz, cell[1]) << c.z;
    }
}
