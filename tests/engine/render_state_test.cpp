// The render-state cache on a real device: only changes reach Direct3D, lock
// bits pin states, ApplyAll never sends unset values, the state stack
// restores the whole block, texture layers, transforms, lights and fog.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
class RenderStateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_hwnd = CreateTestWindow(64, 64);
        s_device = new C3DDevice;
        DWORD error = 0;
        s_device->Create(s_hwnd, s_hwnd, &s_req, &error);
    }
    static void TearDownTestSuite()
    {
        s_device->Shutdown();
        delete s_device;
        DestroyWindow(s_hwnd);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_device->GetD3DDevice() != NULL);
        s_device->SetLocks(0);
        s_device->SetVertexShaderGenerator(NULL);
        s_device->SetDefaultState();
        m_scope = new CSeamScope(&m_seam);
    }
    void TearDown() override { delete m_scope; }

    UINT Sent(D3DRENDERSTATETYPE state) const
    {
        return (UINT)std::count(m_seam.renderStates.begin(), m_seam.renderStates.end(), (DWORD)state);
    }

    static HWND s_hwnd;
    static C3DDevice* s_device;
    static CDX3DDeviceRequirement s_req;
    CCountingSeam m_seam;
    CSeamScope* m_scope;
};

HWND RenderStateTest::s_hwnd;
C3DDevice* RenderStateTest::s_device;
CDX3DDeviceRequirement RenderStateTest::s_req;

DWORD DeviceRenderState(D3DRENDERSTATETYPE state)
{
    DWORD value = 0;
    C3DDevice* device = GetCurrent3DDevice();
    device->GetD3DDevice()->GetRenderState(state, &value);
    return value;
}
}  // namespace

TEST_F(RenderStateTest, SettersSendOnlyChanges)
{
    C3DDevice& d = *s_device;
    struct SCase
    {
        const char* name;
        void (*set)(C3DDevice&, int);
        D3DRENDERSTATETYPE state;
    };
    const SCase cases[] = {
        {"z", [](C3DDevice& x, int v) { x.SetZEnable(v); }, D3DRS_ZENABLE},
        {"dither", [](C3DDevice& x, int v) { x.SetDitherEnable(v); }, D3DRS_DITHERENABLE},
        {"stencil", [](C3DDevice& x, int v) { x.SetStencilEnable(v); }, D3DRS_STENCILENABLE},
        {"blend", [](C3DDevice& x, int v) { x.SetBlendFunc(v ? D3DBLEND_ONE : D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA); },
         D3DRS_SRCBLEND},
        {"alpha func", [](C3DDevice& x, int v) { x.SetAlphaFunc(D3DCMP_GREATER, v ? 0.5f : 0.25f); }, D3DRS_ALPHAREF},
        {"texture factor", [](C3DDevice& x, int v) { x.SetTextureFactor(v ? 0xFF00FF00 : 0xFF0000FF); },
         D3DRS_TEXTUREFACTOR},
        {"cull", [](C3DDevice& x, int v) { x.SetCullMode(v ? D3DCULL_CW : D3DCULL_NONE); }, D3DRS_CULLMODE},
    };
    for (const SCase& c : cases)
    {
        c.set(d, 0);
        m_seam.ClearCounts();
        c.set(d, 0);
        EXPECT_EQ(0u, Sent(c.state)) << c.name;
        c.set(d, 1);
        EXPECT_EQ(1u, Sent(c.state)) << c.name;
        c.set(d, 1);
        c.set(d, 1);
        EXPECT_EQ(1u, Sent(c.state)) << c.name;
    }

    d.SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d.SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_ADD);
    m_seam.ClearCounts();
    d.SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d.SetTextureStageState(3, D3DTSS_COLOROP, D3DTOP_ADD);
    EXPECT_EQ(0u, m_seam.Total());

    // A frame on a settled state sends a small, fixed number of states.
    ASSERT_TRUE(d.PrepareFrame());
    m_seam.ClearCounts();
    ASSERT_TRUE(d.PrepareFrame());
    EXPECT_EQ(0u, m_seam.counts[DEVCALL_RENDERSTATE]);
    EXPECT_EQ(0u, m_seam.counts[DEVCALL_TEXTURESTAGESTATE]);
    EXPECT_EQ(0u, m_seam.counts[DEVCALL_SAMPLERSTATE]);
}

TEST_F(RenderStateTest, LockBitsPinStatesAlsoAgainstTheDefaultState)
{
    C3DDevice& d = *s_device;
    SetCurrent3DDevice(&d);
    d.SetAlphaBlendEnable(TRUE);
    d.SetZWriteEnable(FALSE);
    d.SetLocks(CDXRenderState::LOCK_ALPHABLEND | CDXRenderState::LOCK_ZWRITE);
    m_seam.ClearCounts();
    d.SetAlphaBlendEnable(FALSE);
    d.SetBlendFunc(D3DBLEND_ONE, D3DBLEND_ONE);
    d.SetBlendOp(D3DBLENDOP_SUBTRACT);
    d.SetDefaultState();
    EXPECT_EQ(0u, Sent(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(0u, Sent(D3DRS_SRCBLEND));
    EXPECT_EQ(0u, Sent(D3DRS_BLENDOP));
    EXPECT_EQ(0u, Sent(D3DRS_ZWRITEENABLE));
    EXPECT_TRUE(d.GetStateBits() & CDXRenderState::SB_ALPHABLEND);
    EXPECT_FALSE(d.GetStateBits() & CDXRenderState::SB_ZWRITE);
    EXPECT_EQ(TRUE, DeviceRenderState(D3DRS_ALPHABLENDENABLE));
    EXPECT_EQ(FALSE, DeviceRenderState(D3DRS_ZWRITEENABLE));
    d.SetLocks(0);
    d.SetAlphaBlendEnable(FALSE);
    EXPECT_EQ(FALSE, DeviceRenderState(D3DRS_ALPHABLENDENABLE));
}

TEST(RenderStateFreshTest, ApplyAllSendsSetValuesAndNeverUnsetOnes)
{
    HWND hwnd = CreateTestWindow(32, 32);
    C3DDevice d;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    ASSERT_TRUE(d.Create(hwnd, hwnd, &req, &error));
    d.SetBlendFunc(D3DBLEND_ONE, D3DBLEND_ZERO);
    d.SetStencilOp(D3DSTENCILOP_INCR, D3DSTENCILOP_KEEP, D3DSTENCILOP_KEEP);
    CCountingSeam seam;
    {
        CSeamScope scope(&seam);
        d.ApplyAll();
    }
    auto sent = [&](D3DRENDERSTATETYPE s) {
        return std::count(seam.renderStates.begin(), seam.renderStates.end(), (DWORD)s);
    };
    EXPECT_EQ(1, sent(D3DRS_SRCBLEND));
    EXPECT_EQ(1, sent(D3DRS_DESTBLEND));
    EXPECT_EQ(1, sent(D3DRS_STENCILPASS));
    EXPECT_EQ(1, sent(D3DRS_ALPHAREF));
    EXPECT_EQ(1, sent(D3DRS_LIGHTING));
    for (D3DRENDERSTATETYPE unset : {D3DRS_BLENDOP, D3DRS_ZFUNC, D3DRS_ALPHAFUNC, D3DRS_STENCILFUNC, D3DRS_SHADEMODE,
                                     D3DRS_CULLMODE, D3DRS_FILLMODE, D3DRS_DIFFUSEMATERIALSOURCE})
        EXPECT_EQ(0, sent(unset)) << unset;
    // Unset stage and sampler values stay unsent: only the set defaults go out.
    EXPECT_EQ(0u, seam.counts[DEVCALL_SAMPLERSTATE]);
    EXPECT_EQ(2u * d.GetCaps().MaxTextureBlendStages, seam.counts[DEVCALL_TEXTURESTAGESTATE]);
    d.Shutdown();
    DestroyWindow(hwnd);
}

TEST_F(RenderStateTest, PushPopRestoresTheWholeBlock)
{
    C3DDevice& d = *s_device;
    SetCurrent3DDevice(&d);
    d.SetAlphaTestEnable(FALSE);
    d.SetFog(D3DFOG_LINEAR, 10.0f, 20.0f, 0xFF808080);
    d.SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    const SRenderStateBlock before = d.GetCache();
    ASSERT_TRUE(d.GetStateStack().Push(&d));
    d.SetAlphaTestEnable(TRUE);
    d.SetAlphaFunc(D3DCMP_ALWAYS, 0.75f);
    d.SetZEnable(FALSE);
    d.SetCullMode(D3DCULL_CCW);
    d.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
    d.SetSamplerState(2, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    d.SetFVF(D3DFVF_XYZ);
    EXPECT_EQ(TRUE, DeviceRenderState(D3DRS_ALPHATESTENABLE));
    d.GetStateStack().Pop(&d);
    EXPECT_EQ(0, memcmp(&before, &d.GetCache(), sizeof(before)));
    EXPECT_EQ(FALSE, DeviceRenderState(D3DRS_ALPHATESTENABLE));
    EXPECT_EQ(TRUE, DeviceRenderState(D3DRS_ZENABLE));
    EXPECT_EQ(TRUE, DeviceRenderState(D3DRS_FOGENABLE));
    EXPECT_EQ((DWORD)D3DCULL_NONE, DeviceRenderState(D3DRS_CULLMODE));
    DWORD mag = 0;
    d.GetD3DDevice()->GetSamplerState(2, D3DSAMP_MAGFILTER, &mag);
    EXPECT_EQ((DWORD)D3DTEXF_LINEAR, mag);
    EXPECT_TRUE(d.GetStateStack().IsEmpty());
    // A Pop without a Push does nothing.
    d.GetStateStack().Pop(&d);
    EXPECT_EQ(0, memcmp(&before, &d.GetCache(), sizeof(before)));
    d.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
}

TEST_F(RenderStateTest, TextureLayersSendWhatTheyUse)
{
    C3DDevice& d = *s_device;
    ASSERT_TRUE(d.SetLayerBaseStage(1));
    d.SetLayerCount(2);
    CDXTextureLayer& first = d.GetLayer(0);
    first.Reset();
    first.SetColorOp(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    first.SetAlphaOp(D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    CDXTextureLayer& second = d.GetLayer(1);
    second.Reset();
    second.SetTexCoordIndex(0x00010000 | 0xFFFE);
    second.SetFilter(D3DTEXF_POINT, D3DTEXF_POINT);
    m_seam.ClearCounts();
    d.ApplyTextureLayers();
    // Stage 1 reads no texture: no sampler states for it.
    EXPECT_EQ(d.GetCache().samplerStates[1][D3DSAMP_MINFILTER], kStageStateUnset);
    EXPECT_EQ(0x00010002u, d.GetCache().stageStates[2][D3DTSS_TEXCOORDINDEX]);
    EXPECT_EQ((DWORD)D3DTEXF_POINT, d.GetCache().samplerStates[2][D3DSAMP_MINFILTER]);
    EXPECT_EQ((DWORD)D3DTOP_DISABLE, d.GetCache().stageStates[3][D3DTSS_COLOROP]);
    EXPECT_EQ(d.GetCaps().MaxSimultaneousTextures - 1, d.GetFreeTextureCount());
    EXPECT_EQ(3u, d.GetNextFreeStage());

    // A base that would push the last layer past the stages is refused.
    const SRenderStateBlock before = d.GetCache();
    EXPECT_FALSE(d.SetLayerBaseStage(d.GetCaps().MaxTextureBlendStages - 1));
    EXPECT_EQ(1u, d.GetLayerBaseStage());
    EXPECT_EQ(0, memcmp(&before, &d.GetCache(), sizeof(before)));

    d.SetLayerCount(0);
    EXPECT_EQ(2u, d.GetCache().stageStates[2][D3DTSS_TEXCOORDINDEX]);
    EXPECT_EQ((DWORD)D3DTOP_DISABLE, d.GetCache().stageStates[1][D3DTSS_COLOROP]);
}

TEST_F(RenderStateTest, MirroredViewSwapsCullingUntilANormalViewReturns)
{
    C3DDevice& d = *s_device;
    SetCurrent3DDevice(&d);
    d.SetCullMode(D3DCULL_CCW);
    CCamera camera;
    d.SetViewMatrix(camera.GetViewMatrix());
    EXPECT_FALSE(d.IsMirrored());
    EXPECT_EQ((DWORD)D3DCULL_CCW, DeviceRenderState(D3DRS_CULLMODE));
    const D3DXPLANE ground(0.0f, 1.0f, 0.0f, 0.0f);
    const D3DXVECTOR4 eye(0, 10, 0, 1), target(0, 0, -10, 1);
    camera.SetEyeTarget(&eye, &target);
    camera.Reflect(&ground);
    d.SetViewMatrix(camera.GetViewMatrix());
    EXPECT_TRUE(d.IsMirrored());
    EXPECT_EQ((DWORD)D3DCULL_CW, DeviceRenderState(D3DRS_CULLMODE));
    d.SetCullMode(D3DCULL_CW);
    EXPECT_EQ((DWORD)D3DCULL_CCW, DeviceRenderState(D3DRS_CULLMODE));
    CCamera normal;
    d.SetViewMatrix(normal.GetViewMatrix());
    EXPECT_FALSE(d.IsMirrored());
    EXPECT_EQ((DWORD)D3DCULL_CW, DeviceRenderState(D3DRS_CULLMODE));
    // With culling off nothing is sent, only noted.
    d.SetCullMode(D3DCULL_NONE);
    m_seam.ClearCounts();
    d.SetViewMatrix(camera.GetViewMatrix());
    EXPECT_TRUE(d.IsMirrored());
    EXPECT_EQ(0u, Sent(D3DRS_CULLMODE));
    d.SetViewMatrix(normal.GetViewMatrix());
}

TEST_F(RenderStateTest, FogFactorsAndDepthBias)
{
    C3DDevice& d = *s_device;
    d.SetFog(D3DFOG_LINEAR, 100.0f, 500.0f, 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(-0.0025f, d.GetConstantBlock()[26].x);
    EXPECT_FLOAT_EQ(1.25f, d.GetConstantBlock()[26].y);
    EXPECT_TRUE(d.GetStateBits() & CDXRenderState::SB_FOG);
    d.SetFog(D3DFOG_EXP, 0.0f, 300.0f, 0xFFFFFFFF);
    EXPECT_NEAR(-0.01f / logf(2.0f), d.GetConstantBlock()[26].x, 1e-7f);
    d.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
    EXPECT_FALSE(d.GetStateBits() & CDXRenderState::SB_FOG);
    d.SetFogEnable(TRUE);  // no fog mode: counts as off
    EXPECT_FALSE(d.GetStateBits() & CDXRenderState::SB_FOG);

    // Without the depth-bias capability the projection carries the bias.
    const DWORD savedRaster = d.m_deviceCaps.RasterCaps;
    d.m_deviceCaps.RasterCaps &= ~D3DPRASTERCAPS_DEPTHBIAS;
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, 0.8f, 1.0f, 1.0f, 100.0f);
    d.SetProjection(p);
    d.SetDepthBias(2);
    D3DXMATRIX sent;
    d.GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &sent);
    EXPECT_FLOAT_EQ(p._33 - 2.0f * 8.0f * d.m_depthUnit * p._34, sent._33);
    d.SetDepthBias(0);
    d.m_deviceCaps.RasterCaps = savedRaster;
}

TEST_F(RenderStateTest, HemisphereLightsTakeTwoSlots)
{
    C3DDevice& d = *s_device;
    CHemisphereLight sky;
    sky.m_color = D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f);
    sky.m_direction = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    EXPECT_FALSE(d.SetLight(7, &sky));
    ASSERT_TRUE(d.SetLight(2, &sky));
    EXPECT_EQ(0xCu, d.GetLights().enableMask & 0xC);
    BOOL on = FALSE;
    d.GetD3DDevice()->GetLightEnable(3, &on);
    EXPECT_TRUE(on);
    D3DLIGHT9 second;
    d.GetD3DDevice()->GetLight(3, &second);
    EXPECT_FLOAT_EQ(-0.5f, second.Diffuse.r);
    EXPECT_FLOAT_EQ(1.0f, second.Direction.y);  // the entry keeps the light's direction negated
    EXPECT_TRUE(d.LightEnable(2, FALSE));
    EXPECT_EQ(0u, d.GetLights().enableMask & 0xC);
    d.GetD3DDevice()->GetLightEnable(3, &on);
    EXPECT_FALSE(on);
    d.SetLight(2, NULL);
}

TEST_F(RenderStateTest, GeneratedModeSendsWorldMatricesAsConstants)
{
    C3DDevice& d = *s_device;
    d.SetVertexShaderGenerator(&d.GetVertexShaderGenerator());
    EXPECT_EQ(2u, d.GetVertexMode());
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1.0f, 2.0f, 3.0f);
    d.SetWorldMatrix(world, 3);
    float c21[16];
    d.GetD3DDevice()->GetVertexShaderConstantF(21, c21, 4);
    EXPECT_EQ(0, memcmp(c21, &world, sizeof(c21)));
    d.SetVertexShaderGenerator(NULL);
    EXPECT_EQ(0u, d.GetVertexMode());
}
