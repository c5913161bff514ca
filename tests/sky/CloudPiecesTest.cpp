// Cloud pieces: the atlas rectangle of a cell, the view test of a quad, the
// corners' dome and fade, retiring pieces toward a target of 0, and the
// renderer's mode chosen from the lit flag and the device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "environment/clouds/CloudPieces.h"
#include "environment/clouds/CloudTextureFile.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
SCloudDisc Disc(float fadeStart, float fadeEnd, float radius)
{
    SCloudDisc d;
    d.fadeStart = fadeStart;
    d.fadeEnd = fadeEnd;
    d.radius = radius;
    d.centre[0] = d.centre[1] = 0.0f;
    return d;
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}
}  // namespace

TEST(CloudPieces, AtlasCellRectangles)
{
    CCloudAtlas atlas;
    const struct {
        int columns, rows, cell;
        SCloudUV uv;
    } cases[] = {
        {4, 2, 5, {0.25f, 0.5f, 0.5f, 1.0f}},
        {4, 2, 0, {0.0f, 0.0f, 0.25f, 0.5f}},
        {1, 1, 0, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2, 1, 1, {0.5f, 0.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        atlas.columns = c.columns;
        atlas.rows = c.rows;
        const SCloudUV uv = atlas.GetCellUV(c.cell);
        EXPECT_FLOAT_EQ(c.uv.umin, uv.umin) << c.cell;
        EXPECT_FLOAT_EQ(c.uv.vmin, uv.vmin) << c.cell;
        EXPECT_FLOAT_EQ(c.uv.umax, uv.umax) << c.cell;
        EXPECT_FLOAT_EQ(c.uv.vmax, uv.vmax) << c.cell;
    }
}

TEST(CloudPieces, QuadIsCulledOnlyWhenAllCornersLieBeyondOnePlane)
{
    const struct {
        float x[4];
        BOOL visible;
    } cases[] = {
        {{2.0f, 3.0f, 2.0f, 5.0f}, FALSE},     // all right of x = w
        {{-2.0f, -3.0f, -2.0f, -5.0f}, FALSE}, // all left
        {{2.0f, 3.0f, 0.5f, 5.0f}, TRUE},      // one inside
        {{-2.0f, 3.0f, -2.0f, 5.0f}, TRUE},    // straddles the view
    };
    for (const auto& c : cases) {
        D3DXVECTOR4 p[4];
        for (int i = 0; i < 4; ++i) p[i] = D3DXVECTOR4(c.x[i], 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(c.visible, IsQuadVisible(Identity(), p)) << c.x[0] << " " << c.x[2];
    }
}

TEST(CloudPieces, CornersFollowTheDomeAndFadeWithDistance)
{
    const SCloudDisc disc = Disc(1000.0f, 2000.0f, 10000.0f);
    const float camera[2] = {0.0f, 0.0f};
    D3DXMATRIX all;  // keeps every point inside the view
    D3DXMatrixScaling(&all, 0.0f, 0.0f, 0.0f);
    all._44 = 1.0f;

    // A shown piece at the disc centre, one corner exactly at 0.9 radius.
    SCloudPiece piece;
    piece.state = kPieceShown;
    piece.alpha = 1.0f;
    piece.density = 0.0f;
    piece.SetHalfSize(9000.0f / 2.0f);  // offsets (4500, 4500): corner c3 at (4500, 4500)
    piece.position[0] = piece.position[1] = 0.0f;
    piece.offsets[0] = 9000.0f, piece.offsets[1] = 0.0f;  // c0 at (-9000, 0), c3 at (9000, 0)
    piece.offsets[2] = 0.0f, piece.offsets[3] = 100.0f;
    D3DXVECTOR4 corners[4];
    float alphas[4];
    float rel[4][2];
    ASSERT_TRUE(piece.ComputeCorners(all, camera, disc, 0.0f, corners, alphas, rel));
    EXPECT_EQ(0.0f, alphas[0]) << "a corner at 0.9 radius is transparent";
    EXPECT_EQ(1.0f, alphas[1]) << "within 0.75 radius: the piece's alpha";
    // On the circle of R = 0.9 radius the height is the density term only.
    EXPECT_NEAR(0.0f, corners[0].y, 1e-2f);

    // Beyond R the corner is pulled back onto the circle.
    piece.offsets[0] = 18000.0f;
    ASSERT_TRUE(piece.ComputeCorners(all, camera, disc, 50.0f, corners, alphas, rel));
    EXPECT_NEAR(-9000.0f, corners[0].z, 1e-1f);
    EXPECT_NEAR(50.0f + (1.0f - 4.0f) * 0.1f * 9000.0f * 0.5f, corners[0].y, 1e-1f)
        << "the height scaled by R / r, on top of the base height";

    // Past the fade end: a fading-in piece lives on unseen, a shown one dies.
    const struct {
        BYTE state;
        BYTE after;
    } fades[] = {{kPieceFadingIn, kPieceFadingIn}, {kPieceShown, kPieceDead}, {kPieceFadingOut, kPieceDead}};
    for (const auto& f : fades) {
        SCloudPiece p;
        p.state = f.state;
        p.alpha = 0.5f;
        p.position[0] = 2500.0f;
        EXPECT_FALSE(p.ComputeCorners(all, camera, disc, 0.0f, corners, alphas, rel)) << int(f.state);
        EXPECT_EQ(f.after, p.state) << int(f.state);
    }
}

TEST(CloudPieces, ATargetOfZeroRetiresOnePiecePerUpdateAndSpawnsNone)
{
    srand(7);
    CCloudPiecesRenderer renderer;  // a 1 x 1 atlas
    CCloudPiecesOperator op;
    ASSERT_TRUE(op.Create(16, 0.5f, Disc(1000.0f, 1414.0f, 10000.0f), &renderer, FALSE));
    op.SetTarget(16);
    op.Regenerate(NULL, NULL);
    ASSERT_EQ(16, op.GetLive());
    op.SetTarget(0);
    const float wind[2] = {0.0f, 0.0f}, anchor[2] = {1.0f, 0.0f};
    int retired = 0;
    for (int frame = 0; frame < 2000 && op.GetLive() > 0; ++frame) {
        op.Update(1.0f, NULL, wind, anchor);
        int now = 0;
        for (const SCloudPiece& p : op.Pieces()) {
            EXPECT_NE(kPieceFadingIn, p.state) << "nothing spawns";
            if (p.state != kPieceShown) ++now;
        }
        EXPECT_LE(now - retired, 1) << "frame " << frame;
        retired = now;
    }
    EXPECT_EQ(0, op.GetLive());
    // Without a piece size there are no pieces.
    EXPECT_FALSE(op.Create(16, 0.0f, Disc(1.0f, 2.0f, 3.0f), &renderer, FALSE));
    EXPECT_FALSE(op.Create(16, 0.5f, Disc(1.0f, 2.0f, 3.0f), NULL, FALSE));
    EXPECT_EQ(0, op.GetCount());
}

TEST(CloudPieces, ModeFollowsTheLitFlagAndTheDevice)
{
    const struct {
        DWORD lit;
        DWORD removedOps;
        int mode;
    } cases[] = {
        {0, 0, 0},
        {1, 0, 2},
        {1, D3DTEXOPCAPS_MULTIPLYADD, 1},
    };
    for (const auto& c : cases) {
        COceanSeam seam;
        seam.removeTextureOpCaps = c.removedOps;
        COceanRig rig(&seam, 64);
        ASSERT_STREQ(rig.Failure(), "");
        CCloudTextures textures(rig.Device());
        ASSERT_TRUE(rig.Device().GetCaps().TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3);
        ASSERT_GE(rig.Device().GetCaps().MaxTextureBlendStages, 3u);
        if (c.removedOps == 0) {
            ASSERT_TRUE(rig.Device().GetCaps().TextureOpCaps & D3DTEXOPCAPS_MULTIPLYADD);
        }
        CCloudSettings settings;
        settings.lit = c.lit;
        CCloudPiecesRenderer renderer;
        ASSERT_TRUE(renderer.CreateFromFile(&rig.Device(), GetCloudTextureCreator(&rig.Device()), 4, &settings,
                                            CloudDataFile(kCloudPiecesFile), 0, TRUE));
        EXPECT_EQ(c.mode, renderer.GetMode()) << c.lit << " " << c.removedOps;
        D3DVERTEXBUFFER_DESC desc;
        ASSERT_EQ(D3D_OK, renderer.GetVertexBuffer()->GetDesc(&desc));
        EXPECT_EQ(4u * 3u * (c.mode == 0 ? 24u : 28u), desc.Size);
        // Reservations only in the buffer's own family, within the capacity.
        ASSERT_TRUE(renderer.Lock());
        EXPECT_EQ(c.mode == 0, renderer.ReservePlain(4) != NULL);
        EXPECT_EQ(c.mode != 0, renderer.ReserveLit(4) != NULL);
        EXPECT_TRUE(renderer.ReservePlain(5) == NULL && renderer.ReserveLit(5) == NULL);
        renderer.Unlock();
    }
}
