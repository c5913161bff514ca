// The blur texture on real devices: the filter quads and their weights, one
// white texel spread evenly over the box in the lerp and the two-draw form,
// and the same buffers rebuilt after a device reset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "environment/ocean/BlurTexture.h"
#include "tests/ocean/OceanTestSupport.h"

namespace
{
const UINT kMapSize = 32;

struct SQuadExpect
{
    float offset;   // texels
    UINT weightOf;  // weight = weightOf x base / (2R + 1)
};

struct SBufferCopy
{
    std::vector<SBlurVertex> vertices;
    std::vector<WORD> indices;
};

BOOL CopyBuffers(CDXBlurTexture& blur, SBufferCopy* out)
{
    const UINT quads = CDXBlurTexture::QuadCount(blur.GetRadius());
    void* bits = NULL;
    if (!blur.GetVertexBuffer() || FAILED(blur.GetVertexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)))
        return FALSE;
    out->vertices.assign(static_cast<SBlurVertex*>(bits), static_cast<SBlurVertex*>(bits) + 8 * quads);
    blur.GetVertexBuffer()->Unlock();
    if (!blur.GetIndexBuffer() || FAILED(blur.GetIndexBuffer()->Lock(0, 0, &bits, D3DLOCK_READONLY)))
        return FALSE;
    out->indices.assign(static_cast<WORD*>(bits), static_cast<WORD*>(bits) + 6 * quads);
    blur.GetIndexBuffer()->Unlock();
    return TRUE;
}

// A black render-target texture with one white texel in its middle.
IDirect3DTexture9* MakeWhiteTexel(C3DDevice& device)
{
    IDirect3DTexture9* texture =
        device.CreateTexture(kMapSize, kMapSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    if (!texture)
        return NULL;
    IDirect3DSurface9* previous = device.GetRenderTarget(0);
    IDirect3DSurface9* level = NULL;
    texture->GetSurfaceLevel(0, &level);
    device.SetRenderTarget(level);
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
    const D3DRECT texel = {kMapSize / 2, kMapSize / 2, kMapSize / 2 + 1, kMapSize / 2 + 1};
    d3d->Clear(1, &texel, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    device.SetRenderTarget(previous);
    level->Release();
    previous->Release();
    return texture;
}
}  // namespace

TEST(BlurTexture, QuadsAndWeightsFollowTheRadius)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    const float third = 2.0f / 3.0f;
    const struct
    {
        UINT radius;
        std::vector<SQuadExpect> quads;
    } cases[] = {
        {1, {{third, 3}}},
        {2, {{third, 3}, {2.0f, 2}}},
        {3, {{third, 3}, {2.5f, 4}}},
        {4, {{third, 3}, {2.5f, 4}, {4.0f, 2}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.radius);
        CDXBlurTexture blur;
        ASSERT_TRUE(blur.Create(&rig.Device(), kMapSize, kMapSize * 2, D3DFMT_A8R8G8B8, c.radius));
        ASSERT_TRUE(blur.IsLerpMode());  // Wine's device has LERP and enough stages
        ASSERT_TRUE(blur.GetWorkTexture() != NULL);
        SBufferCopy copy;
        ASSERT_TRUE(CopyBuffers(blur, &copy));
        const UINT n = (UINT)c.quads.size();
        ASSERT_EQ(CDXBlurTexture::QuadCount(c.radius), n);
        const float hu = 0.5f / kMapSize, hv = 0.5f / (kMapSize * 2);
        for (UINT q = 0; q < n; ++q)
        {
            const DWORD weight = c.quads[q].weightOf * 255 / (2 * c.radius + 1);
            const float du = c.quads[q].offset / kMapSize, dv = c.quads[q].offset / (kMapSize * 2);
            for (UINT i = 0; i < 4; ++i)
            {
                const SBlurVertex& h = copy.vertices[4 * q + i];
                const SBlurVertex& v = copy.vertices[4 * (n + q) + i];
                // Corners (0, 0), (0, H), (W, 0), (W, H); coordinates from the texel centres.
                const float x = (i >= 2) ? (float)kMapSize : 0.0f, y = (i & 1) ? (float)kMapSize * 2 : 0.0f;
                const float u = hu + ((i >= 2) ? 1.0f : 0.0f), w = hv + ((i & 1) ? 1.0f : 0.0f);
                EXPECT_EQ(h.x, x);
                EXPECT_EQ(h.y, y);
                EXPECT_EQ(v.x, x);
                EXPECT_EQ(v.y, y);
                EXPECT_EQ(h.rhw, 1.0f);
                EXPECT_EQ(h.diffuse, weight * 0x01010101u) << "quad " << q;
                EXPECT_EQ(v.diffuse, weight * 0x01010101u) << "quad " << q;
                EXPECT_NEAR(h.tu0, u - du, 1e-6f);
                EXPECT_NEAR(h.tu1, u + du, 1e-6f);
                EXPECT_NEAR(h.tv0, w, 1e-6f);
                EXPECT_NEAR(h.tv1, w, 1e-6f);
                EXPECT_NEAR(v.tu0, u, 1e-6f);
                EXPECT_NEAR(v.tu1, u, 1e-6f);
                EXPECT_NEAR(v.tv0, w - dv, 1e-6f);
                EXPECT_NEAR(v.tv1, w + dv, 1e-6f);
            }
            const WORD expected[6] = {0, 1, 2, 1, 2, 3};
            for (UINT i = 0; i < 6; ++i)
                EXPECT_EQ(copy.indices[6 * q + i], 4 * q + expected[i]);
        }
    }
}

// One white texel blurred with R = 2 covers 5 x 5 texels with a 25th of its
// light each (10 of 255), whether stage 1 lerps the two taps or, without
// LERP, each tap is a draw of its own.
TEST(BlurTexture, OneTexelSpreadsEvenlyOverTheBox)
{
    for (const BOOL lerp : {TRUE, FALSE})
    {
        SCOPED_TRACE(lerp ? "lerp form" : "two-draw form");
        COceanSeam seam;
        if (!lerp)
            seam.removeTextureOpCaps = D3DTEXOPCAPS_LERP;
        COceanRig rig(&seam, 64);
        ASSERT_STREQ(rig.Failure(), "");
        CDXBlurTexture blur;
        ASSERT_TRUE(blur.Create(&rig.Device(), kMapSize, kMapSize, D3DFMT_A8R8G8B8, 2));
        EXPECT_EQ(blur.IsLerpMode(), lerp);
        IDirect3DTexture9* map = MakeWhiteTexel(rig.Device());
        ASSERT_TRUE(map != NULL);
        blur.Blur(&rig.Device(), map);
        std::vector<DWORD> pixels;
        ASSERT_TRUE(ReadTargetTexture(rig.D3D(), map, &pixels));
        map->Release();
        const int centre = kMapSize / 2;
        for (int y = centre - 4; y <= centre + 4; ++y)
        {
            for (int x = centre - 4; x <= centre + 4; ++x)
            {
                const DWORD p = pixels[y * kMapSize + x];
                const BOOL inside = abs(x - centre) <= 2 && abs(y - centre) <= 2;
                for (int shift = 0; shift < 32; shift += 8)
                {
                    const int value = (int)((p >> shift) & 0xFF);
                    if (inside)
                        EXPECT_NEAR(value, 10, 2) << "texel " << x << "," << y << " channel " << shift / 8;
                    else
                        EXPECT_EQ(value, 0) << "texel " << x << "," << y << " channel " << shift / 8;
                }
            }
        }
    }
}

TEST(BlurTexture, AResetRebuildsTheSameBuffers)
{
    COceanSeam seam;
    COceanRig rig(&seam, 64);
    ASSERT_STREQ(rig.Failure(), "");
    CDXBlurTexture blur;
    ASSERT_TRUE(blur.Create(&rig.Device(), kMapSize, kMapSize, D3DFMT_A8R8G8B8, 3));
    SBufferCopy before;
    ASSERT_TRUE(CopyBuffers(blur, &before));
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    ASSERT_TRUE(blur.GetWorkTexture() != NULL);
    SBufferCopy after;
    ASSERT_TRUE(CopyBuffers(blur, &after));
    ASSERT_EQ(before.vertices.size(), after.vertices.size());
    EXPECT_EQ(memcmp(before.vertices.data(), after.vertices.data(), before.vertices.size() * sizeof(SBlurVertex)), 0);
    EXPECT_EQ(before.indices, after.indices);
    // Destroy unlinks: a later reset leaves it empty.
    blur.Destroy(&rig.Device());
    ASSERT_TRUE(rig.Device().Reset(FALSE));
    EXPECT_TRUE(blur.GetWorkTexture() == NULL);
}
