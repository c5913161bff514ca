// The sky dome drawn on a real device and read back: vertex shader 501
// against the processor's vertex colours, the horizon ahead against
// GetHorizonColor, and a forced reset. Also the device operations it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/objects/Camera.h"
#include "environment/sky/SkyDome.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ocean/OceanTestSupport.h"

namespace
{
const float kDeg = D3DX_PI / 180.0f;
const float kFar = 20000.0f;
const float kRadius = 0.9f * kFar;
const D3DCOLOR kBackground = 0xFFFF00FF;

struct SPicture
{
    std::vector<DWORD> pixels;
    UINT width = 0;
    UINT height = 0;
};

// A camera at the origin looking along a heading (0 = +z, 90 = +x) and up by
// a pitch, both in degrees.
void Aim(CCamera* camera, float headingDeg, float pitchDeg)
{
    const float h = headingDeg * kDeg, p = pitchDeg * kDeg;
    const D3DXVECTOR4 eye(0.0f, 0.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 target(sinf(h) * cosf(p) * 100.0f, sinf(p) * 100.0f, cosf(h) * cosf(p) * 100.0f, 1.0f);
    const D3DXVECTOR4 up(0.0f, 1.0f, 0.0f, 0.0f);
    camera->SetLookAt(&eye, &target, &up);
    camera->SetProjection(60.0f * kDeg, 1.0f, 10.0f, kFar);
}

BOOL Draw(COceanRig& rig, CScatteringSkyDome& dome, SPicture* out)
{
    IDirect3DDevice9* d3d = rig.D3D();
    rig.Device().Clear(D3DCLEAR_TARGET, kBackground, 1.0f, 0);
    rig.Device().SetZEnable(FALSE);
    if (!BeginDeviceScene(d3d))
        return FALSE;
    dome.Render(&rig.Device(), D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
    EndDeviceScene(d3d);
    return ReadBackBuffer(d3d, &out->pixels, &out->width, &out->height);
}


DWORD Pack(const D3DXCOLOR& c)
{
    return D3DCOLOR_ARGB(255, (int)(c.r * 255.0f + 0.5f), (int)(c.g * 255.0f + 0.5f), (int)(c.b * 255.0f + 0.5f));
}

SSkyDomeDescriptor Descriptor(float lx, float ly, float lz, DWORD flags)
{
    SSkyDomeDescriptor d;
    memset(&d, 0, sizeof(d));
    d.lightDirection[0] = lx, d.lightDirection[1] = ly, d.lightDirection[2] = lz;
    const SPackedSkyLight light = {{255, 230, 200}, 90, 0.75f, 0.3f, 0.6f};
    const SPackedSkyLayer inscatter = {{40, 90, 200}, 60, 0.3f};
    const SPackedSkyLayer extinction = {{230, 160, 90}, 50, 0.15f};
    const SPackedSkyLayer haze = {{200, 200, 220}, 70, 0.08f};
    d.light = light;
    d.inscatter = inscatter;
    d.extinction = extinction;
    d.haze = haze;
    d.ambient[0] = 10, d.ambient[1] = 12, d.ambient[2] = 30, d.ambient[3] = 255;
    d.stacks = 10;
    d.slices = 24;
    d.flags = flags;
    return d;
}

// The controller's own descriptor: grey layers, light straight down.
SSkyDomeDescriptor ControllerDescriptor()
{
    SSkyDomeDescriptor d;
    memset(&d, 0, sizeof(d));
    d.lightDirection[1] = -1.0f;
    const SPackedSkyLight light = {{255, 255, 255}, 100, 0.5f, 0.5f, 0.5f};
    const SPackedSkyLayer grey = {{128, 128, 128}, 100, 0.1f};
    d.light = light;
    d.inscatter = grey;
    d.extinction = grey;
    d.haze = grey;
    d.ambient[3] = 255;
    d.stacks = 10;
    d.slices = 24;
    d.flags = 7;
    return d;
}

SSkyKey NightKey()
{
    SSkyKey key;
    const SSkyColorLayer a = {D3DXCOLOR(0.3f, 0.4f, 0.9f, 1.0f), 0.2f, 0.5f};
    const SSkyColorLayer b = {D3DXCOLOR(0.9f, 0.7f, 0.5f, 1.0f), 0.1f, 0.5f};
    const SSkyColorLayer c = {D3DXCOLOR(0.2f, 0.2f, 0.3f, 1.0f), 0.1f, 0.4f};
    const SSkyLightSource d = {D3DXCOLOR(1.0f, 0.9f, 0.8f, 1.0f), 0.8f, 0.6f, 0.4f, 0.5f};
    const SSkyLightSource d2 = {D3DXCOLOR(0.7f, 0.8f, 1.0f, 1.0f), 0.6f, 0.7f, 0.5f, 0.4f};
    key.day.inscatter = a;
    key.day.extinction = b;
    key.day.haze = c;
    key.day.ambient = D3DXCOLOR(0.02f, 0.02f, 0.05f, 1.0f);
    key.day.light = d;
    key.nightExtinction = b;
    key.nightInscatter = a;
    key.moonLight = d2;
    return key;
}

// Readies a dome as a case asks: a plain dome, or the continuous sky at
// night with the moon ahead.
BOOL Make(CDX3DDevice* device, CScatteringContinuousSky* sky, const SSkyDomeDescriptor& d, int mode, BOOL night)
{
    if (!sky->Create(device, d, kRadius, mode))
        return FALSE;
    if (night)
    {
        sky->SetSkyKey(NightKey());
        sky->SetExtinctionBlend(0.3f);
        sky->SetDirections(D3DXVECTOR4(0.3f, 0.8f, 0.1f, 0.0f), D3DXVECTOR4(0.1f, -0.4f, -1.0f, 0.0f));
    }
    sky->Update();
    return TRUE;
}

// Largest channel difference between two pictures, with where it is.
int LargestDifference(const SPicture& a, const SPicture& b, UINT* at)
{
    int worst = 0;
    for (UINT i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
    {
        const int d = ColorDistance(a.pixels[i], b.pixels[i]);
        if (d > worst)
            worst = d, *at = i;
    }
    return worst;
}
}  // namespace

TEST(SkyDomeDraw, ShaderAndProcessorColoursGiveTheSameImage)
{
    COceanSeam seam;
    COceanRig rig(&seam, 128);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    CResourceModuleScope library("MrvNetRs.dll");
    ASSERT_TRUE(library.IsLoaded()) << "MrvNetRs.dll is not beside the test program";

    struct SCase
    {
        const char* name;
        SSkyDomeDescriptor descriptor;
        BOOL night;
        float heading, pitch;
    };
    const SCase cases[] = {
        {"controller's grey sky, looking up", ControllerDescriptor(), FALSE, 0.0f, 35.0f},
        {"low sun ahead, height extinction", Descriptor(0.0f, -0.15f, -1.0f, 7), FALSE, 0.0f, 15.0f},
        {"low sun ahead, plain", Descriptor(0.1f, -0.3f, -1.0f, 0), FALSE, 20.0f, 25.0f},
        {"sun behind, ambient scaled", Descriptor(0.0f, -0.5f, 1.0f, 4), FALSE, 0.0f, 10.0f},
        {"sun just below the horizon, fading", Descriptor(0.0f, 0.1f, -1.0f, 1), FALSE, 180.0f, 30.0f},
        {"night, moon ahead", Descriptor(0.0f, -1.0f, 0.0f, 7), TRUE, 0.0f, 20.0f},
        {"night, moon behind", Descriptor(0.0f, -1.0f, 0.0f, 7), TRUE, 180.0f, 40.0f},
        {"zenith", Descriptor(0.3f, -0.6f, -1.0f, 7), FALSE, 0.0f, 89.0f},
    };
    for (const SCase& c : cases)
    {
        CCamera camera;
        Aim(&camera, c.heading, c.pitch);
        rig.Device().SetCamera(&camera);
        SPicture pictures[3];
        for (int mode = 0; mode < 3; ++mode)
        {
            CScatteringContinuousSky sky;
            ASSERT_TRUE(Make(&rig.Device(), &sky, c.descriptor, mode, c.night)) << c.name << " mode " << mode;
            ASSERT_TRUE(Draw(rig, sky, &pictures[mode])) << c.name << " mode " << mode;
        }
        const SPicture& shader = pictures[0];
        UINT drawn = 0;
        for (DWORD p : shader.pixels)
            drawn += (p & 0xFFFFFF) != (kBackground & 0xFFFFFF);
        EXPECT_GT(drawn, shader.pixels.size() / 3) << c.name << ": the dome covers the sky";
        // The static dome keeps the colours of its creation: it is compared
        // only where nothing changes them afterwards.
        for (int mode = 1; mode < (c.night ? 2 : 3); ++mode)
        {
            UINT at = 0;
            const int worst = LargestDifference(shader, pictures[mode], &at);
            EXPECT_LE(worst, 3) << c.name << " mode " << mode << " at pixel " << at % shader.width << ","
                                << at / shader.width << ": " << std::hex << shader.pixels[at] << " against "
                                << pictures[mode].pixels[at];
        }
    }
    rig.Device().SetCamera(NULL);
}

// The pixel just above the horizon straight ahead is the colour the scene
// takes for its fog, in every heading (the sun low in the north-east makes
// them all differ).
TEST(SkyDomeDraw, TheHorizonAheadShowsTheHorizonColour)
{
    COceanSeam seam;
    COceanRig rig(&seam, 256);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    CResourceModuleScope library("MrvNetRs.dll");
    ASSERT_TRUE(library.IsLoaded()) << "MrvNetRs.dll is not beside the test program";

    // Fine rings and slices with tall layers, so that the pixel above the
    // horizon is within a level of the ring on it.
    SSkyDomeDescriptor d = Descriptor(-0.6f, -0.1f, -0.8f, 7);
    d.inscatter.height = d.extinction.height = d.haze.height = 1.5f;
    d.stacks = 90;
    d.slices = 360;
    const float headings[] = {0.0f, 90.0f, 180.0f, 270.0f};
    for (int mode = 0; mode < 2; ++mode)
    {
        CScatteringSkyDome dome;
        ASSERT_TRUE(dome.Create(&rig.Device(), d, kRadius, mode)) << mode;
        dome.Update();
        std::vector<DWORD> seen;
        for (float heading : headings)
        {
            CCamera camera;
            Aim(&camera, heading, 0.0f);
            rig.Device().SetCamera(&camera);
            SPicture picture;
            ASSERT_TRUE(Draw(rig, dome, &picture));
            D3DXCOLOR expected;
            dome.GetHorizonColor(&expected, &camera);
            const DWORD pixel = PixelAt(picture.pixels, picture.width, picture.width / 2, picture.height / 2 - 1);
            EXPECT_LE(ColorDistance(pixel, Pack(expected)), 3)
                << "mode " << mode << " heading " << heading << ": " << std::hex << pixel << " against "
                << Pack(expected);
            seen.push_back(Pack(expected));
        }
        for (size_t i = 1; i < seen.size(); ++i)
            EXPECT_GT(ColorDistance(seen[0], seen[i]), 8) << "heading " << headings[i] << " looks like heading 0";
    }
    rig.Device().SetCamera(NULL);
}

TEST(SkyDomeDraw, HorizonColourWithoutBuffersOrUnderFullHaze)
{
    CCamera camera;
    Aim(&camera, 0.0f, 0.0f);
    CScatteringSkyDome empty;
    D3DXCOLOR c;
    empty.GetHorizonColor(&c, &camera);
    EXPECT_EQ(c, D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f));

    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    SSkyDomeDescriptor d = Descriptor(0.0f, -0.2f, -1.0f, 7);
    d.haze.amount = 100;
    CScatteringSkyDome dome;
    ASSERT_TRUE(dome.Create(&rig.Device(), d, kRadius, 1));
    dome.GetHorizonColor(&c, &camera);
    EXPECT_EQ(c, D3DXCOLOR(200 / 255.0f, 200 / 255.0f, 220 / 255.0f, 1.0f));
}

// Without the shader the vertex-shader dome is refused and draws nothing;
// a radius of 0 is refused in any mode.
TEST(SkyDomeDraw, CreationFailuresLeaveAnEmptyDome)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    CResourceModuleScope none("kernel32.dll");  // a library without resource 501
    ASSERT_TRUE(none.IsLoaded());
    struct SCase
    {
        const char* name;
        float radius;
        int mode;
    } const cases[] = {{"no shader resource", kRadius, 0}, {"radius 0", 0.0f, 1}, {"radius -1", -1.0f, 2}};
    for (const SCase& c : cases)
    {
        CScatteringSkyDome dome;
        rig.Device().AddDeviceObject(&dome);
        EXPECT_FALSE(dome.Create(&rig.Device(), ControllerDescriptor(), c.radius, c.mode)) << c.name;
        EXPECT_TRUE(dome.GetVertexBuffer() == NULL && dome.GetIndexBuffer() == NULL) << c.name;
        EXPECT_TRUE(rig.Device().Reset(FALSE)) << c.name;
        EXPECT_TRUE(dome.GetVertexBuffer() == NULL && dome.GetIndexBuffer() == NULL)
            << c.name << ": a reset makes nothing for a refused dome";
    }
    // A mode beyond 2 becomes the static dome.
    CScatteringSkyDome dome;
    ASSERT_TRUE(dome.Create(&rig.Device(), ControllerDescriptor(), kRadius, 7));
    EXPECT_EQ(dome.GetMode(), 2);
}

// A forced reset releases the default-pool buffers (Direct3D refuses the
// reset otherwise) and builds them again: the same picture follows.
TEST(SkyDomeDraw, AResetRebuildsTheBuffersAndTheSameImage)
{
    COceanSeam seam;
    COceanRig rig(&seam, 96);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    CResourceModuleScope library("MrvNetRs.dll");
    ASSERT_TRUE(library.IsLoaded()) << "MrvNetRs.dll is not beside the test program";
    CCamera camera;
    Aim(&camera, 30.0f, 20.0f);
    rig.Device().SetCamera(&camera);
    for (int mode = 0; mode < 3; ++mode)
    {
        CScatteringContinuousSky sky;
        rig.Device().AddDeviceObject(&sky);
        ASSERT_TRUE(Make(&rig.Device(), &sky, Descriptor(0.2f, -0.3f, -1.0f, 7), mode, mode == 1)) << mode;
        SPicture before, after;
        ASSERT_TRUE(Draw(rig, sky, &before)) << mode;
        ASSERT_TRUE(rig.Device().Reset(FALSE)) << mode << ": a buffer outlived the lost device";
        ASSERT_TRUE(sky.GetVertexBuffer() != NULL && sky.GetIndexBuffer() != NULL) << mode;
        sky.Update();
        ASSERT_TRUE(Draw(rig, sky, &after)) << mode;
        UINT at = 0;
        EXPECT_EQ(LargestDifference(before, after, &at), 0)
            << "mode " << mode << " at pixel " << at % before.width << "," << at / before.width << ": " << std::hex
            << before.pixels[at] << " against " << after.pixels[at];
    }
    rig.Device().SetCamera(NULL);
}

TEST(SkyDomeDraw, DeviceOperationsForIndicesViewsAndCameras)
{
    COceanSeam seam;
    COceanRig rig(&seam, 32);
    ASSERT_STREQ(rig.Failure(), "");
    rig.Device().SetFullViewport();
    C3DDevice& device = rig.Device();

    IDirect3DIndexBuffer9* buffer = device.CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED);
    ASSERT_TRUE(buffer != NULL);
    EXPECT_TRUE(device.CreateIndexBuffer(0, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED) == NULL) << "length 0";
    EXPECT_TRUE(device.CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_SCRATCH) == NULL) << "scratch";
    EXPECT_TRUE(device.SetIndices(buffer));
    EXPECT_EQ(device.GetIndices(), buffer);
    IDirect3DIndexBuffer9* onDevice = NULL;
    ASSERT_EQ(rig.D3D()->GetIndices(&onDevice), D3D_OK);
    EXPECT_EQ(onDevice, buffer);
    if (onDevice)
        onDevice->Release();
    EXPECT_TRUE(device.SetIndices(NULL));
    buffer->Release();

    CCamera camera;
    const D3DXVECTOR4 eye(100.0f, 50.0f, -30.0f, 1.0f), target(0.0f, 10.0f, 70.0f, 1.0f), up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(50.0f * kDeg, 1.25f, 2.0f, 900.0f);
    const CCamera copy(camera);
    EXPECT_EQ(memcmp(&copy.m_view, &camera.m_view, sizeof(D3DXMATRIX)), 0);
    EXPECT_EQ(copy.GetEye(), camera.GetEye());
    EXPECT_EQ(copy.GetTarget(), camera.GetTarget());
    EXPECT_EQ(copy.GetUp(), camera.GetUp());
    EXPECT_EQ(copy.GetViewScale(), camera.GetViewScale());
    EXPECT_EQ(copy.GetAspect(), camera.GetAspect());
    EXPECT_EQ(copy.GetNear(), camera.GetNear());
    EXPECT_EQ(copy.GetFar(), camera.GetFar());

    // The inverse of the device's view takes camera space back to the world:
    // its origin is the eye.
    device.SetCamera(&camera);
    D3DXMATRIX inverse, product;
    device.GetInverseViewMatrix(&inverse);
    D3DXMatrixMultiply(&product, &device.GetViewMatrix(), &inverse);
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_NEAR(product(r, col), r == col ? 1.0f : 0.0f, 1e-4f) << r << "," << col;
    EXPECT_NEAR(inverse._41, eye.x, 1e-3f);
    EXPECT_NEAR(inverse._42, eye.y, 1e-3f);
    EXPECT_NEAR(inverse._43, eye.z, 1e-3f);
    device.SetCamera(NULL);
}
