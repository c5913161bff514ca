// Colour packing, and the device's render-target operations on a real
// device: the multisample quality clamped to the levels offered, and which
// of target and depth surface each switch changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/device/PackColor.h"
#include "tests/engine/EngineTestUtil.h"

TEST(PackColor, TruncatesAndKeepsTheLowByte)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float r, g, b, a;
        DWORD packed;
    } cases[] = {
        {1.0f, 0.5f, 0.0f, 1.0f, 0xFFFF7F00},  // 127.5 truncates
        {0.0f, 0.0f, 0.0f, 0.0f, 0x00000000},
        {1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFF},
        {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7F},
        {1.5f, 0.0f, 0.0f, 0.0f, 0x007E0000},  // 382 wraps to 126, nothing spills
        {0.0f, -0.5f, 0.0f, 0.0f, 0x00008100}, // -127 wraps to 129
        {0.0f, 0.0f, 2.0f, -1.0f, 0x010000FE},
        {0.0f, 0.0f, 1e30f, 0.0f, 0x00000000}, // far beyond any integer type
        {-3e38f, 0.25f, 0.0f, 0.0f, 0x00003F00},
        {nan, 1.0f, nan, 1.0f, 0xFF00FF00},
        {inf, -inf, 0.0f, 1.0f, 0xFF000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackColor(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.g << " " << c.b << " " << c.a;
}

class RenderTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hwnd = CreateTestWindow(64, 64);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << "no Direct3D device";
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
    }
    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    C3DDevice m_device;
};

TEST_F(RenderTargetTest, OperationsChangeOnlyWhatTheySay)
{
    IDirect3DDevice9* d3d = m_device.GetD3DDevice();
    IDirect3DSurface9* back = m_device.GetRenderTarget(0);
    IDirect3DSurface9* depth = m_device.GetDepthStencilSurface();
    ASSERT_TRUE(back != NULL && depth != NULL);

    // A quality above the levels offered gives the best one (without
    // multisampling that is quality 0).
    IDirect3DSurface9* target = m_device.CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 5, FALSE);
    ASSERT_TRUE(target != NULL);
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    EXPECT_EQ(desc.MultiSampleQuality, 0u);
    EXPECT_EQ(desc.Width, 32u);
    EXPECT_TRUE(m_device.CreateRenderTarget(32, 32, (D3DFORMAT)0x7777, D3DMULTISAMPLE_NONE, 0, FALSE) == NULL);

    IDirect3DTexture9* texture =
        m_device.CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_TRUE(texture != NULL);
    EXPECT_TRUE(m_device.CreateTexture(16, 8, 1, D3DUSAGE_RENDERTARGET, (D3DFORMAT)0x7777, D3DPOOL_DEFAULT) == NULL);
    IDirect3DSurface9* otherDepth = NULL;
    ASSERT_TRUE(SUCCEEDED(
        d3d->CreateDepthStencilSurface(64, 64, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, &otherDepth, NULL)));

    auto current = [this](IDirect3DSurface9* (CDX3DDevice::*get)()) {
        IDirect3DSurface9* s = (m_device.*get)();
        if (s)
            s->Release();
        return s;
    };
    auto currentTarget = [this]() {
        IDirect3DSurface9* s = m_device.GetRenderTarget(0);
        if (s)
            s->Release();
        return s;
    };

    // SetRenderTarget leaves the depth surface.
    EXPECT_TRUE(m_device.SetRenderTarget(target));
    EXPECT_EQ(currentTarget(), target);
    EXPECT_EQ(current(&CDX3DDevice::GetDepthStencilSurface), depth);
    // A refused target still gets the depth surface set, and answers FALSE.
    EXPECT_FALSE(m_device.SetRenderTargets(NULL, otherDepth));
    EXPECT_EQ(currentTarget(), target);
    EXPECT_EQ(current(&CDX3DDevice::GetDepthStencilSurface), otherDepth);
    // Both taken; no depth surface at all is a valid choice.
    EXPECT_TRUE(m_device.SetRenderTargets(back, NULL));
    EXPECT_EQ(currentTarget(), back);
    EXPECT_TRUE(current(&CDX3DDevice::GetDepthStencilSurface) == NULL);
    EXPECT_TRUE(m_device.SetRenderTargets(back, depth));
    EXPECT_EQ(current(&CDX3DDevice::GetDepthStencilSurface), depth);
    EXPECT_TRUE(m_device.GetRenderTarget(1) == NULL);

    otherDepth->Release();
    texture->Release();
    target->Release();
    depth->Release();
    back->Release();
}
