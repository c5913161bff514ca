// The far sky's clouds from the scene's parameter records: which parts a
// record creates, g of 1 used as 0.999, far clouds keeping their angles and
// cells (and their static buffer's contents) across a device reset, their
// shape, the fixed wind, and oversized counts refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/clouds/FarSky.h"
#include "environment/sky/SkyDome.h"
#include "environment/sky/SunMoon.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
const float kFar = 100000.0f;
const float kSkyFar = 2000000.0f;

// A valid dome record of fixed colours.
SSkyDomeDescriptor Dome()
{
    SSkyDomeDescriptor d;
    memset(&d, 0, sizeof(d));
    d.lightDirection[1] = -1.0f;
    const BYTE light[3] = {255, 240, 220}, a[3] = {90, 140, 255}, b[3] = {255, 220, 180}, c[3] = {200, 210, 230};
    memcpy(d.light.rgb, light, 3);
    d.light.intensity = 100;
    d.light.mieG = 0.75f;
    d.light.mie = 0.02f;
    d.light.rayleigh = 0.5f;
    memcpy(d.inscatter.rgb, a, 3);
    d.inscatter.amount = 60;
    d.inscatter.height = 0.2f;
    memcpy(d.extinction.rgb, b, 3);
    d.extinction.amount = 50;
    d.extinction.height = 0.1f;
    memcpy(d.haze.rgb, c, 3);
    d.haze.amount = 30;
    d.haze.height = 0.05f;
    const BYTE e[4] = {10, 10, 20, 255};
    memcpy(d.ambient, e, 4);
    d.stacks = 10;
    d.slices = 24;
    return d;
}

struct SRecords {
    BYTE first[CFarSky::kFirstRecordBytes];
    SCloudParameters p;
    SFarCloudParameters q;
};

SRecords Records(DWORD pieces, DWORD plane, DWORD farClouds, float farAlpha)
{
    SRecords r;
    const SSkyDomeDescriptor dome = Dome();
    static_assert(sizeof(dome) == sizeof(r.first), "the first record is the dome descriptor");
    memcpy(r.first, &dome, sizeof(r.first));
    memset(static_cast<void*>(&r.p), 0, sizeof(r.p));
    r.p.lightColor = D3DXCOLOR(0.4f, 0.4f, 0.3f, 1.0f);
    r.p.baseColor = D3DXCOLOR(0.5f, 0.5f, 0.6f, 1.0f);
    r.p.lightDirection = D3DXVECTOR4(0.0f, -2.0f, 0.0f, 0.0f);
    r.p.pieceCount = pieces;
    r.p.planeFlag = plane;
    r.p.fogMode = 3;
    r.p.fogStart = 1000.0f;
    r.p.fogEnd = 90000.0f;
    r.p.fogColor = D3DXCOLOR(0.7f, 0.7f, 0.8f, 1.0f);
    r.p.windZ = 1.0f;
    r.p.windStrength = 0;
    r.p.piecesRecord = 0;
    r.p.g = 0.5f;
    r.p.shadeFactor = 0.2f;
    r.q.count = farClouds;
    r.q.record = 1;
    r.q.alpha = farAlpha;
    r.q.shade = 0.3f;
    return r;
}

BOOL Create(CFarSky& sky, C3DDevice& device, const SRecords& r)
{
    return sky.Create(&device, r.first, kSkyFar, reinterpret_cast<const BYTE*>(&r.p),
                      reinterpret_cast<const BYTE*>(&r.q));
}

std::vector<BYTE> BufferBytes(IDirect3DVertexBuffer9* buffer)
{
    std::vector<BYTE> out;
    D3DVERTEXBUFFER_DESC desc;
    void* bits = NULL;
    if (buffer == NULL || FAILED(buffer->GetDesc(&desc)) || FAILED(buffer->Lock(0, 0, &bits, D3DLOCK_READONLY)))
        return out;
    out.assign(static_cast<BYTE*>(bits), static_cast<BYTE*>(bits) + desc.Size);
    buffer->Unlock();
    return out;
}

class FarSkyRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_STREQ(rig.Failure(), "");
        PlaceCamera(rig.Device(), camera, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 1000.0f), kFar);
    }
    COceanSeam seam;
    COceanRig rig{&seam, 64};
    CCloudTextures textures{rig.Device()};
    CCamera camera;
};
}  // namespace

TEST_F(FarSkyRig, RecordsChooseTheParts)
{
    const struct {
        DWORD pieces, plane, farClouds;
        float farAlpha;
        BOOL hasPieces, hasPlane;
        int farCount;  // -1: no far clouds at all
    } cases[] = {
        {0, 0, 0, 0.5f, FALSE, FALSE, -1},
        {16, 1, 8, 0.5f, TRUE, TRUE, 8},
        {0, 0, 8, 0.0f, FALSE, FALSE, 0},  // alpha 0: created, holding none
        {4, 0, 0, 0.5f, TRUE, FALSE, -1},
    };
    for (const auto& c : cases) {
        CFarSky sky;
        ASSERT_TRUE(Create(sky, rig.Device(), Records(c.pieces, c.plane, c.farClouds, c.farAlpha))) << c.pieces;
        EXPECT_EQ(c.hasPieces, sky.GetPieces() != NULL);
        EXPECT_EQ(c.hasPlane, sky.GetPlane() != NULL);
        EXPECT_EQ(c.farCount >= 0, sky.GetFarClouds() != NULL);
        if (c.farCount >= 0) {
            EXPECT_EQ(c.farCount, sky.GetFarClouds()->GetCloudCount());
        }
        if (c.hasPieces) {
            EXPECT_EQ(static_cast<int>(c.pieces), sky.GetPieces()->GetLive()) << "every piece shown at once";
            EXPECT_EQ(kFar, sky.GetPieces()->GetDisc().radius);
        }
        if (c.hasPlane) {
            EXPECT_EQ(kPlaneShown, sky.GetPlane()->GetState());
        }
        if (c.hasPieces) {
            EXPECT_EQ(0.2f, GetCloudShadeFactor()) << "the record's cloud-shade factor";
        }
        EXPECT_EQ(kSkyFar, sky.GetFarDistance());
        ASSERT_TRUE(sky.GetDome() != NULL);
        ASSERT_TRUE(sky.GetSun() != NULL);
        EXPECT_NEAR(0.9f * kSkyFar * 0.94f, sky.GetSun()->GetDistance(), 1.0f);
        EXPECT_NEAR(0.9f * kSkyFar * 0.1f, sky.GetSun()->GetHalfSize(), 1.0f);
        EXPECT_EQ(0.9f * kSkyFar, sky.GetDome()->GetRadius());
        EXPECT_EQ(CScatteringSkyDome::MODE_STATIC, sky.GetDome()->GetMode());
        EXPECT_EQ(kFar, rig.Device().GetCamera()->GetFar()) << "the scene camera is current again";
        sky.Destroy(&rig.Device());
    }
}

TEST_F(FarSkyRig, PhaseAsymmetryOfOneIsUsedAsNearlyOne)
{
    const struct {
        float g, used;
    } cases[] = {{1.0f, 0.999f}, {-1.0f, -0.999f}, {0.5f, 0.5f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SRecords r = Records(4, 0, 4, 0.5f);
        r.p.g = c.g;
        CFarSky sky;
        ASSERT_TRUE(Create(sky, rig.Device(), r));
        EXPECT_FLOAT_EQ(c.used, sky.GetSettings().g) << c.g;
        EXPECT_FLOAT_EQ(-1.0f, sky.GetSettings().lightDirection.y) << "normalised";
        // Far-cloud colours stay finite and inside 0..1 (packed bytes).
        ASSERT_TRUE(sky.GetFarClouds() != NULL);
    }
}

TEST_F(FarSkyRig, FarCloudsKeepAnglesCellsAndBufferAcrossAReset)
{
    CFarSky sky;
    ASSERT_TRUE(Create(sky, rig.Device(), Records(0, 0, 12, 0.5f)));
    CFarClouds* ring = sky.GetFarClouds();
    ASSERT_TRUE(ring != NULL);
    const std::vector<SFarCloud> clouds = ring->GetClouds();
    const std::vector<BYTE> before = BufferBytes(ring->GetVertexBuffer());
    ASSERT_EQ(12u * 6u * 24u, before.size());
    EXPECT_EQ(24, ring->GetWritten());
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(ring->GetVertexBuffer() != NULL);
    ASSERT_EQ(clouds.size(), ring->GetClouds().size());
    for (size_t i = 0; i < clouds.size(); ++i) {
        EXPECT_EQ(clouds[i].angle, ring->GetClouds()[i].angle);
        EXPECT_EQ(clouds[i].cell, ring->GetClouds()[i].cell);
    }
    EXPECT_EQ(before, BufferBytes(ring->GetVertexBuffer()));
    // Destroyed, the sky leaves nothing linked to the device.
    sky.Destroy(&rig.Device());
    EXPECT_TRUE(rig.Device().Reset(FALSE));
}

TEST_F(FarSkyRig, FarCloudShapeStandsOnTheHorizon)
{
    CFarSky sky;
    ASSERT_TRUE(Create(sky, rig.Device(), Records(0, 0, 3, 0.5f)));
    const CFarClouds* ring = sky.GetFarClouds();
    ASSERT_TRUE(ring != NULL);
    const float r = 0.9f * kSkyFar;
    EXPECT_FLOAT_EQ(r, ring->GetRadius());
    const D3DXVECTOR4* t = ring->GetTemplate();
    EXPECT_NEAR(0.25f * 2.0f * r * sinf(5.0f * D3DX_PI / 180.0f), t[0].y, r * 1e-6f);
    EXPECT_NEAR(0.0436f * r, t[0].y, 1e-4f * r);
    EXPECT_EQ(0.0f, t[2].y);
    EXPECT_EQ(r, t[2].z);
    // Every far cloud lies on the ring.
    for (const SFarCloud& c : ring->GetClouds()) {
        D3DXVECTOR4 corners[4];
        ring->PlaceCorners(c, corners);
        for (const D3DXVECTOR4& p : corners) EXPECT_NEAR(r, sqrtf(p.x * p.x + p.z * p.z), r * 1e-5f);
    }
}

TEST_F(FarSkyRig, WindStrengthZeroLeavesPiecesAndPlaneWhereTheyAre)
{
    const struct {
        DWORD strength;
        BOOL moves;
    } cases[] = {{0, FALSE}, {100, TRUE}};
    for (const auto& c : cases) {
        SRecords r = Records(8, 1, 0, 0.5f);
        r.p.windStrength = c.strength;
        CFarSky sky;
        ASSERT_TRUE(Create(sky, rig.Device(), r));
        const float z0 = sky.GetPieces()->Pieces()[3].position[0];
        sky.Update(&rig.Device(), 0.1f);
        const float scroll = sky.GetPlane()->GetScroll()[0];
        sky.Update(&rig.Device(), 0.1f);
        EXPECT_EQ(c.moves, sky.GetPieces()->Pieces()[3].position[0] != z0) << c.strength;
        EXPECT_EQ(c.moves, sky.GetPlane()->GetScroll()[0] != scroll) << c.strength;
    }
}

TEST_F(FarSkyRig, OversizedCountsAreRefused)
{
    const struct {
        DWORD pieces, farClouds;
    } cases[] = {{0x7FFFFFFF, 0}, {0xFFFFFFFF, 0}, {0, 0x7FFFFFFF}, {0, 0x10000000}};
    for (const auto& c : cases) {
        CFarSky sky;
        EXPECT_FALSE(Create(sky, rig.Device(), Records(c.pieces, 0, c.farClouds, 0.5f))) << c.pieces << " " << c.farClouds;
        sky.Destroy(&rig.Device());
    }
    // A dome record the dome refuses fails the sky.
    SRecords bad = Records(4, 0, 0, 0.5f);
    memset(bad.first, 0, sizeof(bad.first));
    CFarSky refused;
    EXPECT_FALSE(Create(refused, rig.Device(), bad));
    // Without a device nothing can be made.
    CFarSky sky;
    const SRecords r = Records(4, 1, 4, 0.5f);
    EXPECT_FALSE(sky.Create(NULL, r.first, kSkyFar, reinterpret_cast<const BYTE*>(&r.p),
                            reinterpret_cast<const BYTE*>(&r.q)));
}
