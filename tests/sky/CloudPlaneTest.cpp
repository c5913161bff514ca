// Cloud planes: the serpentine strip of a 12 x 12 grid, the edge alpha, the
// spacing of a plane that follows the camera, fading held by the weather,
// and the segment queries behind the cloud cover.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "environment/clouds/CloudController.h"
#include "environment/clouds/CloudPlane.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
SCloudPlaneParameters Params(int mode, float origin, float size, int grid)
{
    const SCloudPlaneParameters p = {mode, origin, origin, size, grid, 1.0f};
    return p;
}

// A camera of a given far distance, not made current anywhere.
void FarCamera(CCamera& camera, float far_, const D3DXVECTOR3& eye = D3DXVECTOR3(0.0f, 0.0f, 0.0f))
{
    const D3DXVECTOR4 e(eye.x, eye.y, eye.z, 1.0f), t(eye.x, eye.y, eye.z + 1.0f, 1.0f), up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&e, &t, &up);
    camera.SetProjection(D3DX_PI / 2.0f, 1.0f, 10.0f, far_);
}
}  // namespace

TEST(CloudPlane, TwelveCellGridIsOneSerpentineStrip)
{
    const int grid = 12;
    std::vector<WORD> indices(grid * (grid + 1) * 2);
    ASSERT_EQ(312u, indices.size());
    BuildCloudPlaneIndices(grid, indices.data());
    std::set<WORD> used(indices.begin(), indices.end());
    EXPECT_EQ(169u, used.size()) << "every vertex is in the strip";
    EXPECT_EQ(168, *used.rbegin());
    // Each strip triangle (310 of them) spans at most one grid cell.
    int degenerate = 0;
    for (size_t n = 0; n + 2 < indices.size(); ++n) {
        const WORD t[3] = {indices[n], indices[n + 1], indices[n + 2]};
        if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) {
            ++degenerate;
            continue;
        }
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b) {
                EXPECT_LE(abs(t[a] / 13 - t[b] / 13), 1) << n;
                EXPECT_LE(abs(t[a] % 13 - t[b] % 13), 1) << n;
            }
    }
    EXPECT_EQ(310u, indices.size() - 2);
    EXPECT_EQ(2 * (grid - 1), degenerate) << "two at each turn of the strip";
    CCloudPlane plane;
    plane.Create(Params(kPlaneFixed, 0.0f, 1200.0f, grid));
    EXPECT_EQ(169, plane.GetVertexCount());
}

TEST(CloudPlane, EdgeAlphaFallsToTheInscribedCircle)
{
    CCloudPlane plane;
    plane.Create(Params(kPlaneFixed, 0.0f, 1200.0f, 12));
    plane.Show(TRUE);
    const struct {
        int i, j;
        float alpha;
    } cases[] = {
        {6, 6, 1.0f},   // centre
        {0, 6, 0.0f},   // on the circle
        {12, 6, 0.0f},
        {0, 0, 0.0f},   // outside it
        {6, 10, (1.0f - 4.0f / 9.0f) * 1.5f},  // a^2 + b^2 = 4/9
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.alpha, plane.EdgeAlpha(c.i, c.j), 1e-6f) << c.i << "," << c.j;
    }
    // At a^2 + b^2 = 1/3 the alpha just reaches 1: a^2 = 1/3 at
    // i / grid = 0.5 + 0.5 / sqrt(3).
    CCloudPlane fine;
    fine.Create(Params(kPlaneFixed, 0.0f, 1.0f, 254));
    fine.Show(TRUE);
    const int i = static_cast<int>(std::lround((0.5 + 0.5 / std::sqrt(3.0)) * 254));
    EXPECT_NEAR(1.0f, fine.EdgeAlpha(i, 127), 2e-2f);
    // While fading the plane's alpha scales it.
    plane.Hide(FALSE);
    const float none[2] = {0.0f, 0.0f};
    plane.Update(NULL, none, 2.5f, TRUE, 0.0f);
    EXPECT_NEAR(0.5f, plane.EdgeAlpha(6, 6), 1e-6f);
}

TEST(CloudPlane, FollowingPlaneKeepsItsSpacingUntilTheFarDistanceChanges)
{
    CCloudPlane plane;
    plane.Create(Params(kPlaneFollow, 0.0f, 800.0f, 8));
    plane.Show(TRUE);
    const float none[2] = {0.0f, 0.0f};
    CCamera camera;
    FarCamera(camera, 5000.0f, D3DXVECTOR3(300.0f, 0.0f, 700.0f));
    plane.Update(&camera, none, 0.1f, TRUE, 0.0f);
    EXPECT_FLOAT_EQ(100.0f, plane.GetSpacing());
    EXPECT_FLOAT_EQ(5000.0f, plane.GetReferenceFar());
    EXPECT_FLOAT_EQ(700.0f - 400.0f, plane.GetOrigin()[0]);
    EXPECT_FLOAT_EQ(300.0f - 400.0f, plane.GetOrigin()[1]);
    FarCamera(camera, 10000.0f);
    plane.Update(&camera, none, 0.1f, TRUE, 0.0f);
    EXPECT_FLOAT_EQ(200.0f, plane.GetSpacing());
    EXPECT_FLOAT_EQ(-800.0f, plane.GetOrigin()[0]);
    // A fixed plane keeps its spacing and origin.
    CCloudPlane fixed;
    fixed.Create(Params(kPlaneFixed, 50.0f, 800.0f, 8));
    fixed.Show(TRUE);
    fixed.Update(&camera, none, 0.1f, TRUE, 0.0f);
    EXPECT_FLOAT_EQ(100.0f, fixed.GetSpacing());
    EXPECT_FLOAT_EQ(50.0f, fixed.GetOrigin()[0]);
}

TEST(CloudPlane, FadingOutWaitsWhileTheWeatherHoldsAndStillScrolls)
{
    const struct {
        BOOL allow;
        float alpha;
        int state;
    } cases[] = {{FALSE, 1.0f, kPlaneFadingOut}, {TRUE, 0.5f, kPlaneFadingOut}};
    for (const auto& c : cases) {
        CCloudPlane plane;
        plane.Create(Params(kPlaneFixed, 0.0f, 800.0f, 8));
        plane.Show(TRUE);
        plane.Hide(FALSE);
        const float scroll[2] = {0.3f, 0.6f};
        plane.Update(NULL, scroll, 2.5f, c.allow, 0.0f);
        EXPECT_FLOAT_EQ(c.alpha, plane.GetAlpha()) << c.allow;
        EXPECT_EQ(c.state, plane.GetState());
        EXPECT_FLOAT_EQ(-0.3f, plane.GetScroll()[0]);
        plane.Update(NULL, scroll, 0.0f, c.allow, 0.0f);
        EXPECT_NEAR(-0.2f, plane.GetScroll()[1], 1e-6f) << "-1.2 wraps to -0.2";
    }
    CCloudPlane plane;
    plane.Create(Params(kPlaneFixed, 0.0f, 800.0f, 8));
    plane.Show(TRUE);
    plane.Hide(FALSE);
    const float scroll[2] = {0.3f, 0.6f};
    plane.Update(NULL, scroll, 5.0f, TRUE, 0.0f);
    EXPECT_EQ(kPlaneHidden, plane.GetState());
    EXPECT_EQ(0.0f, plane.GetScroll()[0]) << "a plane that faded out starts its texture again";
}

TEST(CloudPlane, SegmentsThroughTheDome)
{
    // A 12 x 12 plane of 1200 centred on the camera, reference far 1000:
    // R = 900, dome top k = 108 above the rim.
    CCloudPlane plane;
    plane.Create(Params(kPlaneFixed, -600.0f, 1200.0f, 12));
    plane.Show(TRUE);
    CCamera camera;
    FarCamera(camera, 1000.0f);
    const float none[2] = {0.0f, 0.0f};
    plane.Update(&camera, none, 0.0f, TRUE, 0.0f);
    const D3DXVECTOR3 eye(1.0f, 0.0f, 2.0f);
    SCloudPlaneHit hit;
    const struct {
        D3DXVECTOR3 end;
        BOOL hits;
        float alpha, height;
    } cases[] = {
        {D3DXVECTOR3(1.0f, 1000.0f, 2.0f), TRUE, 1.0f, 108.0f},   // straight up near the centre
        {D3DXVECTOR3(400.0f, 100.0f, 2.0f), TRUE, 0.881f, 92.8f},  // meets it at X = 371, between alphas
        {D3DXVECTOR3(1.0f, 50.0f, 2.0f), FALSE, 0.0f, 0.0f},      // ends below the dome
        {D3DXVECTOR3(300.0f, 50.0f, 2.0f), FALSE, 0.0f, 0.0f},    // end under the surface
        {D3DXVECTOR3(5000.0f, 326.0f, 5000.0f), FALSE, 0.0f, 0.0f},  // meets it outside the circle: alpha 0
        {D3DXVECTOR3(5000.0f, 100.0f, 20.0f), FALSE, 0.0f, 0.0f},    // meets it beyond the grid
    };
    for (const auto& c : cases) {
        const BOOL got = plane.IntersectSegment(eye, c.end, &hit);
        EXPECT_EQ(c.hits, got) << c.end.x << "," << c.end.y << "," << c.end.z;
        if (got) {
            EXPECT_NEAR(c.alpha, hit.alpha, 1e-2f);
            EXPECT_NEAR(c.height, hit.point.y, 1.0f);
        }
    }
    plane.Hide(TRUE);
    EXPECT_FALSE(plane.IntersectSegment(eye, D3DXVECTOR3(1.0f, 1000.0f, 2.0f), &hit)) << "hidden";
}

TEST(CloudPlane, TwoHalfCoveringPlanesCoverThreeQuarters)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CCloudTextures textures(rig.Device());
    CCamera camera;
    const D3DXVECTOR3 eye(50300.0f, 0.0f, 50200.0f);
    PlaceCamera(rig.Device(), camera, eye, eye + D3DXVECTOR3(0.0f, 0.0f, 1000.0f), 100000.0f);
    CCloudController clouds;
    ASSERT_TRUE(clouds.Create(&rig.Device(), 1));
    // Two planes over the camera at half alpha, the other seven hidden.
    const float none[2] = {0.0f, 0.0f};
    for (int slot = 0; slot < kCloudCellCount; ++slot) {
        CCloudPlane& plane = clouds.GetCell(slot).plane;
        plane.Create(Params(kPlaneFixed, -10000.0f, 120000.0f, 12));
        if (slot == 2 || slot == 7) {
            plane.Show(FALSE);
            plane.Update(&camera, none, 2.5f, FALSE, 0.0f);
        }
    }
    ASSERT_FLOAT_EQ(0.5f, clouds.GetCell(2).plane.GetAlpha());
    const float cover = clouds.GetCloudCover(eye, D3DXVECTOR3(0.0f, 100000.0f, 0.0f));
    EXPECT_NEAR(0.75f, cover, 1e-3f);
}
