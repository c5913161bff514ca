// The clouds drawn on the device and read back: cloud types 4 and 5 (plane
// shown, every piece alive) grey the sky above the camera where type 6 leaves
// it as it was, in the plain, three-stage lit and multiply-add lit modes; and
// a forced device reset leaves the same image.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/objects/Light.h"
#include "environment/clouds/CloudController.h"
#include "environment/sky/SkyOptions.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
const UINT kSize = 64;
const D3DCOLOR kSky = 0xFF2040C0;
const float kFar = 100000.0f;

// The normal-mapped cloud option for the scope.
class CLitOption
{
public:
    explicit CLitOption(BOOL on) : m_saved(GetSkyOptions().cloudLit) { GetSkyOptions().cloudLit = on; }
    ~CLitOption() { GetSkyOptions().cloudLit = m_saved; }

private:
    BOOL m_saved;
};

const D3DXVECTOR3 kEye(50000.0f, 0.0f, 50000.0f);

// Clouds of one type around a camera looking straight up from the middle of
// cell (0, 0) of the small cells, lit by a pale sun under a blue sky.
BOOL MakeClouds(C3DDevice& device, CCloudController& clouds, CCamera& camera, int type)
{
    PlaceCamera(device, camera, kEye, kEye + D3DXVECTOR3(0.0f, 1000.0f, 0.0f), kFar);
    if (!clouds.Create(&device, 1)) return FALSE;
    const SCloudWorld world = CloudWorld(kEye.x, kEye.z, type);
    clouds.Start(world);
    clouds.Update(world, &camera, 0.0f, 1.0f, D3DXVECTOR4(0.3f, -1.0f, 0.2f, 0.0f));
    CParallelLight light;
    light.m_color = D3DXCOLOR(0.6f, 0.6f, 0.55f, 1.0f);
    light.m_ambient = D3DXCOLOR(0.13f, 0.25f, 0.75f, 1.0f);
    light.m_direction = D3DXVECTOR3(0.3f, -1.0f, 0.2f);
    clouds.SetSunLight(light);
    return TRUE;
}

BOOL DrawClouds(C3DDevice& device, CCloudController& clouds, std::vector<DWORD>* pixels)
{
    CCloudTarget target(device, kSize);
    if (!target.IsReady() || FAILED(device.GetD3DDevice()->BeginScene())) return FALSE;
    target.Clear(kSky);
    clouds.Fill(&device);
    clouds.Render(&device, D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f));
    device.GetD3DDevice()->EndScene();
    return target.Read(pixels);
}

int Spread(DWORD c)
{
    return std::max(std::max(Red(c), Green(c)), Blue(c)) - std::min(std::min(Red(c), Green(c)), Blue(c));
}
}  // namespace

TEST(CloudReadBack, HeavyCloudsGreyTheSkyAboveTheCameraInEveryMode)
{
    const struct {
        const char* name;
        int lit;
        DWORD removedOps;
        int mode;
    } modes[] = {
        {"plain", 0, 0, 0},
        {"three-stage lit", 1, D3DTEXOPCAPS_MULTIPLYADD, 1},
        {"multiply-add lit", 1, 0, 2},
    };
    const struct {
        int type;
        BOOL greys;
    } types[] = {{4, TRUE}, {5, TRUE}, {6, FALSE}};
    for (const auto& m : modes) {
        CLitOption option(m.lit);
        COceanSeam seam;
        seam.removeTextureOpCaps = m.removedOps;
        COceanRig rig(&seam, kSize);
        ASSERT_STREQ(rig.Failure(), "");
        CCloudTextures textures(rig.Device());
        for (const auto& t : types) {
            CCamera camera;
            CCloudController clouds;
            ASSERT_TRUE(MakeClouds(rig.Device(), clouds, camera, t.type)) << m.name;
            EXPECT_EQ(m.mode, clouds.GetPiecesRenderer().GetMode()) << m.name;
            if (t.greys) {
                EXPECT_TRUE(clouds.IsCentrePlaneShown());
                EXPECT_EQ(kCloudPiecesPerCell, clouds.GetCell(clouds.GetSlotMap()[4]).pieces.GetLive());
            }
            std::vector<DWORD> pixels;
            ASSERT_TRUE(DrawClouds(rig.Device(), clouds, &pixels)) << m.name;
            ASSERT_EQ(kSize * kSize, pixels.size());
            const DWORD centre = pixels[(kSize / 2) * kSize + kSize / 2];
            if (t.greys) {
                EXPECT_NE(kSky & 0xFFFFFF, centre & 0xFFFFFF) << m.name << " type " << t.type;
                EXPECT_LT(Spread(centre), Spread(kSky) - 40) << m.name << " type " << t.type << " pixel " << std::hex
                                                            << centre;
                EXPECT_GT(Red(centre), Red(kSky) + 30) << m.name << " type " << t.type;
            } else {
                int changed = 0;
                for (DWORD p : pixels) changed += (p & 0xFFFFFF) != (kSky & 0xFFFFFF);
                EXPECT_EQ(0, changed) << m.name << " type 6 leaves the sky alone";
            }
        }
    }
}

TEST(CloudReadBack, AResetLeavesTheSameImage)
{
    const int lits[] = {0, 1};
    for (int lit : lits) {
        CLitOption option(lit);
        COceanSeam seam;
        COceanRig rig(&seam, kSize);
        ASSERT_STREQ(rig.Failure(), "");
        CCloudTextures textures(rig.Device());
        CCamera camera;
        CCloudController clouds;
        ASSERT_TRUE(MakeClouds(rig.Device(), clouds, camera, 4));
        std::vector<DWORD> first, before, after;
        ASSERT_TRUE(DrawClouds(rig.Device(), clouds, &first));
        ASSERT_TRUE(DrawClouds(rig.Device(), clouds, &before));
        EXPECT_EQ(first, before) << "an unchanged frame draws the same image";
        IDirect3DVertexBuffer9* pieces = clouds.GetPiecesRenderer().GetVertexBuffer();
        ASSERT_TRUE(pieces != NULL);
        ASSERT_TRUE(rig.Device().Reset(FALSE));
        ASSERT_TRUE(clouds.GetPiecesRenderer().GetVertexBuffer() != NULL) << "rebuilt";
        ASSERT_TRUE(clouds.GetPlaneRenderer().GetVertexBuffer() != NULL);
        ASSERT_TRUE(clouds.GetPlaneRenderer().GetIndexBuffer() != NULL);
        // A reset leaves the device's transforms at their defaults: the next
        // frame applies its camera, as every frame does.
        rig.Device().SetCamera(&camera);
        ASSERT_TRUE(DrawClouds(rig.Device(), clouds, &after));
        ASSERT_EQ(before.size(), after.size());
        int differing = 0, largest = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            const int d = std::max(std::max(abs(Red(before[i]) - Red(after[i])), abs(Green(before[i]) - Green(after[i]))),
                                   abs(Blue(before[i]) - Blue(after[i])));
            differing += d != 0;
            largest = std::max(largest, d);
        }
        // The device's state after a reset is not wholly the state before it
        // (up to about 10 levels where pieces overlap, the layout unchanged): the
        // image must match within that.
        EXPECT_LE(largest, 12) << "lit " << lit << ", " << differing << " pixels differ";
        EXPECT_LT(differing, static_cast<int>(before.size()) / 2) << "lit " << lit;
    }
}
