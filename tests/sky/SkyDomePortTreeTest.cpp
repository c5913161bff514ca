// The far sky of the generated port's scene environment file, as the port
// and land scenes hand it over: the first sky record is a dome descriptor the
// dome accepts and draws, and the cloud records build the far sky's pieces,
// plane and ring of far clouds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/DeviceSeam.h"
#include "environment/clouds/FarSky.h"
#include "environment/sky/SkyDome.h"
#include "scenes/land/SceneEnvironmentFile.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/sky/CloudTestSupport.h"

namespace
{
const DWORD kPortField = 6001;
const float kFar = 100000.0f;
const float kSkyFar = 2000000.0f;
const D3DCOLOR kBackground = 0xFFFF00FF;
}  // namespace

TEST(SkyDomePortTree, ThePortSkyRecordsBuildTheFarSky)
{
    CSceneEnvironmentFile file;
    ASSERT_EQ(CSceneEnvironmentFile::kOpenOk, file.Open(kPortField)) << "the port tree's ground data file";
    BYTE first[CSceneEnvironmentFile::kFirstSkyBytes];
    BYTE second[CSceneEnvironmentFile::kSecondSkyBytes];
    BYTE tail[CSceneEnvironmentFile::kSecondSkyTailBytes];
    ASSERT_TRUE(file.ReadFirstSky(first));
    ASSERT_TRUE(file.ReadSecondSky(second, tail));
    SSkyDomeDescriptor descriptor;
    static_assert(sizeof(descriptor) == sizeof(first), "the first sky record is the dome descriptor");
    memcpy(&descriptor, first, sizeof(descriptor));
    EXPECT_TRUE(IsValidSkyDomeDescriptor(descriptor));

    COceanSeam seam;
    COceanRig rig{&seam, 64};
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    CCloudTextures textures{rig.Device()};
    CCamera camera;
    // Looking 56 degrees up: the whole picture is above the horizon.
    PlaceCamera(rig.Device(), camera, D3DXVECTOR3(0.0f, 0.0f, 0.0f), D3DXVECTOR3(0.0f, 1500.0f, 1000.0f), kFar);

    CFarSky sky;
    ASSERT_TRUE(sky.Create(&rig.Device(), first, kSkyFar, second, tail));
    ASSERT_TRUE(sky.GetDome() != NULL);
    EXPECT_EQ(descriptor.stacks, sky.GetDome()->GetStacks());
    EXPECT_EQ(descriptor.slices, sky.GetDome()->GetSlices());
    EXPECT_TRUE(sky.GetDome()->GetVertexBuffer() != NULL && sky.GetDome()->GetIndexBuffer() != NULL);
    EXPECT_TRUE(sky.GetPieces() != NULL && sky.GetPieces()->GetLive() > 0) << "cloud pieces";
    EXPECT_TRUE(sky.GetPlane() != NULL) << "cloud plane";
    SFarCloudParameters q;
    memcpy(&q, tail, sizeof(q));
    ASSERT_TRUE(sky.GetFarClouds() != NULL);
    EXPECT_EQ(static_cast<int>(q.count), sky.GetFarClouds()->GetCloudCount());
    EXPECT_GT(q.count, 0u);

    // The dome alone, read back: sky everywhere, brighter in blue than red
    // (the record's blue inscatter).
    IDirect3DDevice9* d3d = rig.D3D();
    rig.Device().Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    ASSERT_TRUE(BeginDeviceScene(d3d));
    sky.RenderSky(&rig.Device());
    EndDeviceScene(d3d);
    std::vector<DWORD> pixels;
    UINT width = 0, height = 0;
    ASSERT_TRUE(ReadBackBuffer(d3d, &pixels, &width, &height));
    int background = 0;
    for (DWORD p : pixels) background += (p & 0xFFFFFF) == (kBackground & 0xFFFFFF);
    EXPECT_EQ(0, background) << "pixels the dome left uncovered";
    const DWORD centre = pixels[(height / 2) * width + width / 2];
    EXPECT_GT(Blue(centre), Red(centre)) << std::hex << centre;
    sky.Destroy(&rig.Device());
}
