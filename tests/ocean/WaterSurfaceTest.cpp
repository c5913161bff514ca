// Ramp textures and water-surface transforms on real devices: the ramp
// format as formats are refused, the ramp texels, the surface clip seen on
// screen, the depth-fade length and the mirrored camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/Camera.h"
#include "engine/texture/Texture.h"
#include "environment/ocean/RampTextures.h"
#include "environment/ocean/WaterSurface.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ocean/OceanTestSupport.h"

namespace
{
const UINT kSize = 64;
const float kExponent = -logf(256.0f);

// The highest byte of each texel of row 0, and whether the other bytes are 0xFF.
BOOL ReadRamp(C3DResource* ramp, UINT width, UINT bytesPerTexel, std::vector<BYTE>* high, BOOL* restFilled)
{
    CDXTexture* texture = static_cast<CDXTexture*>(ramp->CastTo(CDXTexture::s_typeId));
    D3DLOCKED_RECT locked;
    if (texture == NULL || !texture->LockLevel(&locked, 0, 0, 0))
        return FALSE;
    const BYTE* row = static_cast<const BYTE*>(locked.pBits);
    *restFilled = TRUE;
    high->clear();
    for (UINT c = 0; c < width; ++c)
    {
        high->push_back(row[c * bytesPerTexel + bytesPerTexel - 1]);
        for (UINT b = 0; b + 1 < bytesPerTexel; ++b)
            *restFilled = *restFilled && row[c * bytesPerTexel + b] == 0xFF;
    }
    texture->UnlockLevel(0, 0, 0);
    return TRUE;
}

struct SColourVertex
{
    float x, y, z;
    DWORD colour;
};
}  // namespace

TEST(RampTextures, FormatFallsBackAsFormatsAreRefusedAndTexelsFollowIt)
{
    const struct
    {
        std::vector<D3DFORMAT> refused;
        D3DFORMAT format;
        UINT bytesPerTexel;
        BYTE linearLast, exponential1, exponentialLast;
    } cases[] = {
        // 255 x exp(-ln 256 / 255) = 249.5; 255 / 256 truncates to 0.
        {{}, D3DFMT_A8, 1, 255, 249, 0},
        {{D3DFMT_A8}, D3DFMT_L8, 1, 255, 249, 0},
        {{D3DFMT_A8, D3DFMT_L8}, D3DFMT_A8R8G8B8, 4, 255, 249, 0},
        // Four bits: the maximum 15 in the alpha nibble, the red nibble 0.
        {{D3DFMT_A8, D3DFMT_L8, D3DFMT_A8R8G8B8}, D3DFMT_A4R4G4B4, 2, 0xF0, 14 << 4, 0},
        {{D3DFMT_A8, D3DFMT_L8, D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4}, D3DFMT_UNKNOWN, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        COceanSeam seam;
        seam.refusedFormats.insert(c.refused.begin(), c.refused.end());
        COceanRig rig(&seam, kSize);
        ASSERT_STREQ(rig.Failure(), "");
        CTextureCreator creator;
        creator.SetDevice(&rig.Device());
        D3DFORMAT format = D3DFMT_UNKNOWN;
        UINT bits = 0;
        EXPECT_EQ(ChooseRampFormat(&rig.Device(), &format, &bits), c.format != D3DFMT_UNKNOWN);
        C3DResource* linear = CreateLinearRamp(&creator, kSurfaceClipRampWidth, 1);
        C3DResource* fade = CreateExponentialRamp(&creator, kDepthFadeRampWidth, 1, &kExponent);
        if (c.format == D3DFMT_UNKNOWN)
        {
            EXPECT_TRUE(linear == NULL && fade == NULL);
            continue;
        }
        EXPECT_EQ(format, c.format);
        ASSERT_TRUE(linear != NULL && fade != NULL);
        std::vector<BYTE> high;
        BOOL restFilled = FALSE;
        ASSERT_TRUE(ReadRamp(linear, kSurfaceClipRampWidth, c.bytesPerTexel, &high, &restFilled));
        EXPECT_EQ(high[0], 0);
        EXPECT_EQ(high[1], c.linearLast);
        EXPECT_TRUE(restFilled);
        ASSERT_TRUE(ReadRamp(fade, kDepthFadeRampWidth, c.bytesPerTexel, &high, &restFilled));
        EXPECT_EQ(high[0], 0);
        EXPECT_EQ(high[1], c.exponential1);
        EXPECT_EQ(high[255], c.exponentialLast);
        EXPECT_TRUE(restFilled);
        for (UINT i = 2; i < kDepthFadeRampWidth; ++i)
            EXPECT_LE(high[i], high[i - 1]) << "texel " << i;
        C3DResource::Release(linear);
        C3DResource::Release(fade);
    }
}

// A white quad straddling the clip height, alpha-tested against the
// surface-clip ramp on the extra stage: kept above the plane, cut below.
TEST(WaterSurface, SurfaceClipKeepsWhatLiesAboveThePlane)
{
    COceanSeam seam;
    COceanRig rig(&seam, kSize);
    ASSERT_STREQ(rig.Failure(), "");
    C3DDevice& device = rig.Device();
    IDirect3DDevice9* d3d = rig.D3D();
    CTextureCreator creator;
    creator.SetDevice(&device);
    C3DResource* ramp = CreateLinearRamp(&creator, kSurfaceClipRampWidth, 1);
    ASSERT_TRUE(ramp != NULL);

    const float clip = 37.0f;
    CCamera camera;
    const D3DXVECTOR4 eye(10.0f, clip + 5.0f, 120.0f, 1.0f), target(10.0f, clip + 5.0f, 0.0f, 1.0f);
    camera.SetEyeTarget(&eye, &target);
    camera.SetProjection(D3DX_PI / 4.0f, 1.0f, 1.0f, 1000.0f);
    device.SetFullViewport();
    device.SetCamera(&camera);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d3d->SetTransform(D3DTS_WORLD, &identity);

    device.SetVertexShader(NULL);
    device.SetPixelShader(NULL);
    device.SetLightingEnable(FALSE);
    device.SetZEnable(FALSE);
    device.SetAlphaBlendEnable(FALSE);
    device.SetCullMode(D3DCULL_NONE);
    device.SetAlphaTestEnable(TRUE);
    device.SetAlphaFunc(D3DCMP_GREATER, 0.0f);
    device.SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                       D3DTA_CURRENT);
    // The ramp stage: the colour passes, the alpha comes from the ramp.
    device.SetExtraStageCount(1);
    CDXTextureLayer& stage = device.GetExtraStage();
    stage.SetTexture(static_cast<CDXTexture*>(ramp->CastTo(CDXTexture::s_typeId)), 0);
    stage.SetTexCoordIndex(D3DTSS_TCI_CAMERASPACEPOSITION | 0xFFFE);
    stage.SetAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
    stage.SetFilter(D3DTEXF_LINEAR, D3DTEXF_LINEAR);
    stage.SetColorOp(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_CURRENT);
    stage.SetAlphaOp(D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    SetSurfaceClipTransform(&device, clip);

    // World y from clip - 20 to clip + 20, at z = 0, across the view.
    const SColourVertex quad[4] = {
        {-30.0f, clip - 20.0f, 0.0f, 0xFFFFFFFF}, {-30.0f, clip + 20.0f, 0.0f, 0xFFFFFFFF},
        {50.0f, clip - 20.0f, 0.0f, 0xFFFFFFFF},  {50.0f, clip + 20.0f, 0.0f, 0xFFFFFFFF},
    };
    device.SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
    ASSERT_TRUE(BeginDeviceScene(d3d));
    d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SColourVertex));
    EndDeviceScene(d3d);
    device.SetExtraStageCount(0);
    stage.SetTexture(NULL, 0);

    std::vector<DWORD> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(ReadBackBuffer(d3d, &pixels, &w, &h));
    // Where the clip plane lands on screen: its projection.
    D3DXVECTOR4 onPlane(10.0f, clip, 0.0f, 1.0f), projected;
    D3DXMATRIX viewProjection;
    device.BuildViewProjection(&viewProjection, &camera);
    D3DXVec4Transform(&projected, &onPlane, &viewProjection);
    const int planeRow = (int)((1.0f - projected.y / projected.w) * 0.5f * h);
    ASSERT_GT(planeRow, 8);
    ASSERT_LT(planeRow, (int)h - 8);
    const int x = (int)w / 2;
    for (int y = planeRow - 8; y <= planeRow - 2; ++y)
        EXPECT_EQ(PixelAt(pixels, w, x, y) & 0xFFFFFF, 0xFFFFFFu) << "row " << y << " above the plane";
    for (int y = planeRow + 2; y <= planeRow + 8; ++y)
        EXPECT_EQ(PixelAt(pixels, w, x, y) & 0xFFFFFF, 0x000040u) << "row " << y << " below the plane";
    device.SetCamera(NULL);
    C3DResource::Release(ramp);
}

// The fade runs over range x max(height of the backward axis, 0.5): looking
// straight down the full range, along the water or upwards half of it; the
// fade plane's offset lands a 128th past texel 0, one fade length below it
// one further.
TEST(WaterSurface, DepthFadeLengthAndCoordinates)
{
    const float range = 1000.0f, level = 12.0f, offset = 3.0f;
    const struct
    {
        D3DXVECTOR4 eye, target, up;
        float k;
    } cases[] = {
        {{0, 500, 0, 1}, {0, 0, 0, 1}, {0, 0, -1, 0}, 1000.0f},
        {{0, 50, 100, 1}, {0, 50, 0, 1}, {0, 1, 0, 0}, 500.0f},
        {{0, 50, 0, 1}, {0, 150, 1, 1}, {0, 0, -1, 0}, 500.0f},
        {{0, 400, 300, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 1000.0f * 0.8f},
    };
    for (const auto& c : cases)
    {
        CCamera camera;
        camera.SetLookAt(&c.eye, &c.target, &c.up);
        EXPECT_NEAR(GetDepthFadeLength(camera.GetViewMatrix(), range), c.k, 0.01f);
        D3DXMATRIX fade;
        BuildDepthFadeTransform(&fade, camera.GetViewMatrix(), camera.GetEye(), level, offset, range);
        // Points go in as the device's camera space: the view with z negated.
        for (const float depth : {0.0f, c.k})
        {
            const D3DXVECTOR4 world(7.0f, level + offset - depth, -4.0f, 1.0f);
            D3DXVECTOR4 view, u;
            D3DXVec4Transform(&view, &world, &camera.GetViewMatrix());
            view.z = -view.z;
            D3DXVec4Transform(&u, &view, &fade);
            EXPECT_NEAR(u.x, depth / c.k + 1.0f / 128.0f, 1e-4f);
            EXPECT_NEAR(u.y, 0.0f, 1e-6f);
        }
    }
}

TEST(WaterSurface, MirroredCameraIsTheReflectedView)
{
    const float levels[] = {0.0f, 25.0f, -40.0f};
    for (const float level : levels)
    {
        CCamera camera;
        const D3DXVECTOR4 eye(30.0f, 80.0f, -120.0f, 1.0f), target(-10.0f, 5.0f, 60.0f, 1.0f),
            up(0.1f, 1.0f, 0.0f, 0.0f);
        camera.SetLookAt(&eye, &target, &up);
        camera.SetProjection(1.0f, 1.3f, 2.0f, 5000.0f);
        CCamera mirrored;
        MakeReflectionCamera(&mirrored, &camera, level);
        const D3DXPLANE water(0.0f, 1.0f, 0.0f, -level);
        D3DXMATRIX reflect, expected;
        D3DXMatrixReflect(&reflect, &water);
        D3DXMatrixMultiply(&expected, &reflect, &camera.GetViewMatrix());
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(mirrored.GetViewMatrix().m[r][col], expected.m[r][col], 1e-3f) << r << "," << col;
        EXPECT_NEAR(mirrored.GetEye().y, 2.0f * level - eye.y, 1e-4f);
        EXPECT_EQ(mirrored.GetFar(), camera.GetFar());
        EXPECT_EQ(mirrored.GetAspect(), camera.GetAspect());
    }
}
