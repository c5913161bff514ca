// Material types, texture-coordinate animators and the four layer-blend
// modes on a real device: animator matrices and flags as the device holds
// them, the bind and draw order of each mode, and the colours the modes
// leave in the back buffer for flat-colour layers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/resources/ModelMaterial.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
// A device whose stage and texture counts a test can lower.
class CLimitedDevice : public C3DDevice
{
public:
    void Limit(UINT stages, UINT textures)
    {
        m_deviceCaps.MaxTextureBlendStages = stages;
        m_deviceCaps.MaxSimultaneousTextures = textures;
    }
};

struct SQuadVertex
{
    float x, y, z, rhw;
    D3DCOLOR diffuse;
    float uv[4][2];
};
const DWORD kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX4;

// A mesh that records its draws, each as the binds made since the last one.
class CRecordingMesh : public CDXModelLayeredMesh
{
public:
    void Draw(CDXRenderState* rs) override
    {
        log->push_back("draw");
        CDXModelLayeredMesh::Draw(rs);
    }
    std::vector<std::string>* log;
};

class CRecordingTables : public CDXModelTextureTables
{
public:
    BOOL Bind(UINT textureParam, CDXRenderState* rs, UINT stage, const SAnimationTime* time, UINT flags) override
    {
        log->push_back("bind " + std::to_string(textureParam) + ">" + std::to_string(stage));
        return CDXModelTextureTables::Bind(textureParam, rs, stage, time, flags);
    }
    std::vector<std::string>* log;
};

class ModelMaterialTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_hwnd = CreateTestWindow(64, 64);
        s_device = new CLimitedDevice;
        DWORD error = 0;
        s_device->Create(s_hwnd, s_hwnd, &s_req, &error);
        s_caps = s_device->GetCaps();
    }
    static void TearDownTestSuite()
    {
        s_device->Shutdown();
        delete s_device;
        DestroyWindow(s_hwnd);
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_device->GetD3DDevice() != NULL) << "no Direct3D device under this display";
        s_device->Limit(s_caps.MaxTextureBlendStages, s_caps.MaxSimultaneousTextures);
        s_device->SetVertexShaderGenerator(NULL);
        s_device->SetDefaultState();
        s_device->SetZEnable(FALSE);
        s_device->SetLightingEnable(FALSE);
        s_device->SetCullMode(D3DCULL_NONE);
        s_device->SetAlphaBlendEnable(FALSE);
        s_device->SetFogEnable(FALSE);
        m_mesh.log = &m_log;
        m_tables.log = &m_log;
        for (int i = 0; i < 4; ++i)
        {
            const float x = (i & 1) ? 64.0f : 0.0f, y = (i & 2) ? 64.0f : 0.0f;
            SQuadVertex v = {x - 0.5f, y - 0.5f, 0.5f, 1.0f, 0xFFFFFFFF, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}};
            m_corners[i] = v;
        }
        const int order[6] = {0, 1, 2, 2, 1, 3};
        for (int i = 0; i < 6; ++i)
            m_quad[i] = m_corners[order[i]];
        m_mesh.m_pVertices = m_quad;
        m_mesh.m_vertexStride = sizeof(SQuadVertex);
        m_mesh.m_fvf = kQuadFvf;
        m_mesh.m_triangleCount = 2;
    }
    void TearDown() override
    {
        for (size_t i = 0; i < 8; ++i)
            s_device->SetTexture((UINT)i, NULL);
        for (size_t i = 0; i < m_textures.size(); ++i)
            m_textures[i]->Release();
    }

    // One 1 x 1 texture per colour, texture parameter i = colour i.
    void SetLayers(const std::vector<D3DCOLOR>& colours)
    {
        for (size_t i = 0; i < colours.size(); ++i)
        {
            IDirect3DTexture9* texture = NULL;
            ASSERT_EQ(D3D_OK, s_device->GetD3DDevice()->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                                                       &texture, NULL));
            D3DLOCKED_RECT locked;
            texture->LockRect(0, &locked, NULL, 0);
            *static_cast<DWORD*>(locked.pBits) = colours[i];
            texture->UnlockRect(0);
            m_textures.push_back(texture);
            m_tables.m_textures.push_back(texture);
            m_mesh.m_textureParams.push_back((WORD)i);
        }
        m_mesh.m_layerCountPlusOne = (WORD)(colours.size() + 1);
    }

    DWORD DrawAndRead()
    {
        IDirect3DDevice9* d = s_device->GetD3DDevice();
        d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        DrawLayeredMesh(&m_mesh, s_device, NULL, &m_tables);
        d->EndScene();
        std::vector<DWORD> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(ReadBackBuffer(d, &pixels, &w, &h));
        return pixels.empty() ? 0 : PixelAt(pixels, w, w / 2, h / 2);
    }

    std::string Log() const
    {
        std::string all;
        for (size_t i = 0; i < m_log.size(); ++i)
            all += (i ? ", " : "") + m_log[i];
        return all;
    }

    static HWND s_hwnd;
    static CLimitedDevice* s_device;
    static CDX3DDeviceRequirement s_req;
    static D3DCAPS9 s_caps;
    std::vector<std::string> m_log;
    CRecordingMesh m_mesh;
    CRecordingTables m_tables;
    std::vector<IDirect3DTexture9*> m_textures;
    SQuadVertex m_corners[4];
    SQuadVertex m_quad[6];
};

HWND ModelMaterialTest::s_hwnd;
CLimitedDevice* ModelMaterialTest::s_device;
CDX3DDeviceRequirement ModelMaterialTest::s_req;
D3DCAPS9 ModelMaterialTest::s_caps;

TEST_F(ModelMaterialTest, AnimatorsSetTheStageTransformAndFrame)
{
    struct Case
    {
        const char* name;
        STextureAnimator animator;
        SAnimationTime time;
        float u, v;
        DWORD flags;
        UINT frame;
    };
    const Case cases[] = {
        {"scroll 0.25 at 5 s", {0, TEXANIM_SCROLL, 0.25f, 0.5f, 0, 0, 0, 0, 0}, {5.0f, 5000}, 0.25f, 0.5f, 2, 0},
        {"flip book 4 x 2 at 10/s, 0.95 s", {0, TEXANIM_FLIPBOOK, 0, 0, 4, 2, 0, 10.0f, 0}, {0.95f, 950}, 0.25f, 0.0f,
         3, 0},
        {"flip book frame 6: column 2, row 1", {0, TEXANIM_FLIPBOOK, 0, 0, 4, 2, 0, 10.0f, 0}, {0.65f, 650}, 0.5f,
         -0.5f, 3, 0},
        {"flip book integer timing 100 ms", {1, TEXANIM_FLIPBOOK, 0, 0, 4, 2, 0, 0, 100}, {0, 950}, 0.25f, 0.0f, 3,
         0},
        {"flip book without columns", {0, TEXANIM_FLIPBOOK, 0, 0, 0, 2, 0, 10.0f, 0}, {0.95f, 950}, 0, 0, 3, 0},
        {"flip book without rows", {0, TEXANIM_FLIPBOOK, 0, 0, 4, 0, 0, 10.0f, 0}, {0.95f, 950}, 0, 0, 3, 0},
        {"flip book interval 0", {1, TEXANIM_FLIPBOOK, 0, 0, 4, 2, 0, 0, 0}, {0, 950}, 0, 0, 3, 0},
        {"frame cycle 7 of 5", {0, TEXANIM_FRAMECYCLE, 0, 0, 0, 0, 5, 10.0f, 0}, {0.75f, 750}, 0, 0, 0, 2},
        {"frame cycle integer timing", {1, TEXANIM_FRAMECYCLE, 0, 0, 0, 0, 5, 0, 250}, {0, 1000}, 0, 0, 0, 4},
        {"frame cycle without frames", {0, TEXANIM_FRAMECYCLE, 0, 0, 0, 0, 0, 10.0f, 0}, {0.75f, 750}, 0, 0, 0, 0},
        {"frame cycle interval 0", {1, TEXANIM_FRAMECYCLE, 0, 0, 0, 0, 5, 0, 0}, {0, 1000}, 0, 0, 0, 0},
    };
    IDirect3DDevice9* d = s_device->GetD3DDevice();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const UINT frame = ApplyTextureAnimator(&c.animator, s_device, 1, &c.time);
        EXPECT_EQ(c.frame, frame);
        DWORD flags = 99;
        d->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
        EXPECT_EQ(c.flags, flags);
        if (c.flags)
        {
            const D3DXMATRIX& m = s_device->GetTextureMatrix(1);
            EXPECT_NEAR(c.u, m._31, 1e-5f);
            EXPECT_NEAR(c.v, m._32, 1e-5f);
            EXPECT_FLOAT_EQ(1.0f, m._33);
        }
    }
    // Without a time every kind switches the transform off.
    const STextureAnimator scroll = {0, TEXANIM_SCROLL, 0.25f, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(0u, ApplyTextureAnimator(&scroll, s_device, 1, NULL));
    DWORD flags = 99;
    d->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, &flags);
    EXPECT_EQ(0u, flags);
}

TEST_F(ModelMaterialTest, MaterialTypesSetTheirColoursAndSources)
{
    SModelMaterial none = {0, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 11.0f}};
    const SModelMaterial before = none;
    const SMaterialType& type0 = GetMaterialType(&none);
    type0.SetColor(&none, 9, 9, 9, 9);
    type0.SetAmbient(&none, 9, 9, 9, 9);
    type0.SetDiffuse(&none, 9, 9, 9, 9);
    type0.SetSpecular(&none, 9, 9, 9, 9);
    type0.SetAlpha(&none, 9);
    EXPECT_EQ(0, memcmp(&before, &none, sizeof(none)));

    D3DMATERIAL9 m;
    type0.GetMaterial(&none, &m);
    EXPECT_FLOAT_EQ(1.0f, m.Diffuse.r);
    EXPECT_FLOAT_EQ(1.0f, m.Ambient.a);
    EXPECT_FLOAT_EQ(0.0f, m.Specular.r);

    SModelMaterial full = {3, {0}};
    const SMaterialType& type3 = GetMaterialType(&full);
    type3.SetAmbient(&full, 0.1f, 0.2f, 0.3f, 0.5f);
    type3.SetDiffuse(&full, 0.4f, 0.5f, 0.6f, 0.75f);
    type3.SetSpecular(&full, 0.7f, 0.8f, 0.9f, 20.0f);
    type3.GetMaterial(&full, &m);
    EXPECT_FLOAT_EQ(0.1f, m.Ambient.r);
    EXPECT_FLOAT_EQ(0.75f, m.Ambient.a);
    EXPECT_FLOAT_EQ(0.6f, m.Diffuse.b);
    EXPECT_FLOAT_EQ(0.9f, m.Specular.b);
    EXPECT_FLOAT_EQ(0.75f, m.Specular.a);
    EXPECT_FLOAT_EQ(20.0f, m.Power);
    EXPECT_FLOAT_EQ(0.0f, m.Emissive.r);

    SModelMaterial one = {1, {0}};
    GetMaterialType(&one).SetColor(&one, 0.25f, 0.5f, 0.75f, 1.0f);
    GetMaterialType(&one).SetAlpha(&one, 0.5f);
    GetMaterialType(&one).GetMaterial(&one, &m);
    EXPECT_FLOAT_EQ(0.75f, m.Ambient.b);
    EXPECT_FLOAT_EQ(0.5f, m.Ambient.a);
    EXPECT_FLOAT_EQ(0.0f, m.Diffuse.r);

    IDirect3DDevice9* d = s_device->GetD3DDevice();
    DWORD source = 0;
    type0.Apply(&none, s_device);
    d->GetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, &source);
    EXPECT_EQ((DWORD)D3DMCS_COLOR1, source);
    type3.Apply(&full, s_device);
    d->GetRenderState(D3DRS_AMBIENTMATERIALSOURCE, &source);
    EXPECT_EQ((DWORD)D3DMCS_MATERIAL, source);
    D3DMATERIAL9 sent;
    d->GetMaterial(&sent);
    EXPECT_FLOAT_EQ(20.0f, sent.Power);
}

TEST_F(ModelMaterialTest, ModesBindAndDrawTheirLayersInOrder)
{
    SetLayers({0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
    struct Case
    {
        const char* name;
        UINT stages, textures;
        BYTE mode, special;
        const char* expected;
    };
    const Case cases[] = {
        {"mode 0, two free stages: a pass per layer", 2, 2, 0, 0,
         "bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
        {"mode 0, stacked first pass", 8, 8, 0, 0, "bind 0>0, bind 1>1, bind 2>2, draw"},
        {"mode 0, three stages: two stacked", 3, 8, 0, 0, "bind 0>0, bind 1>1, draw, bind 2>0, draw"},
        {"mode 1, k = 0", 8, 8, 1, 0, "bind 0>1, bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
        {"mode 1, k = 2", 8, 8, 1, 2, "bind 2>1, bind 0>0, draw, bind 1>0, draw"},
        {"mode 1, k past the layers: mode 0", 2, 2, 1, 3, "bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
        {"mode 1, one free stage: mode 0", 1, 8, 1, 1, "bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
        {"mode 2, k = 1", 8, 8, 2, 0x01, "bind 1>1, bind 0>0, draw, bind 2>0, draw"},
        {"mode 2, k past the layers: mode 0", 2, 2, 2, 0x05, "bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
        {"mode 3, k1 = 0, k2 = 1", 8, 8, 3, 0x10, "bind 0>1, bind 1>2, bind 2>0, draw"},
        {"mode 3, k1 = 1, k2 = 2", 8, 8, 3, 0x21, "bind 1>1, bind 2>2, bind 0>0, draw"},
        {"mode 3, two free stages: mode 2", 2, 8, 3, 0x21, "bind 1>1, bind 0>0, draw, bind 2>0, draw"},
        {"mode 3, k2 past the layers: mode 0", 2, 2, 3, 0x71, "bind 0>0, draw, bind 1>0, draw, bind 2>0, draw"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        s_device->Limit(c.stages, c.textures);
        m_mesh.m_blendMode = c.mode;
        m_mesh.m_specialLayers = c.special;
        m_log.clear();
        DrawAndRead();
        EXPECT_EQ(c.expected, Log());
    }
}

TEST_F(ModelMaterialTest, ModesLeaveTheExpectedColours)
{
    struct Case
    {
        const char* name;
        BYTE mode, special;
        std::vector<D3DCOLOR> layers;
        DWORD expected;
    };
    const Case cases[] = {
        // Red, then half-transparent blue blended over it in the stacked pass.
        {"mode 0", 0, 0, {0xFFFF0000, 0x800000FF}, 0xFF7F0080},
        // Layer 0 under grey shading, then half-transparent blue blended on top.
        {"mode 1", 1, 1, {0xFFFFFFFF, 0xFF808080, 0x800000FF}, 0xFF4040BF},
        // Orange modulated by grey.
        {"mode 2", 2, 0x01, {0xFFFF8000, 0xFF808080}, 0xFF804000},
        // White modulated by two layers.
        {"mode 3", 3, 0x21, {0xFFFFFFFF, 0xFF80FF80, 0xFFFF8080}, 0xFF808040},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        m_textures.clear();
        m_tables.m_textures.clear();
        m_mesh.m_textureParams.clear();
        SetUp();
        SetLayers(c.layers);
        m_mesh.m_blendMode = c.mode;
        m_mesh.m_specialLayers = c.special;
        const DWORD pixel = DrawAndRead();
        EXPECT_LE(ColorDistance(c.expected, pixel), 3) << std::hex << pixel;
    }
}
}  // namespace
