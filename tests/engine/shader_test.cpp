// The vertex-shader generator: the text it writes, its cache, and the main
// check: the same lit, fogged, texture-transformed, vertex-blended geometry
// drawn through the fixed-function pipeline and through the generated
// shaders on Wine's device gives matching images.
#include <gtest/gtest.h>

#include <d3dx9shader.h>

#include <cmath>
#include <string>

#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "engine/shader/VSModules.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
void AddModules(CDXVertexShader* gen)
{
    gen->AddModule(new CDXVSModuleVertex);
    gen->AddModule(new CDXVSModuleNormal);
    gen->AddModule(new CDXVSModuleOutputVertex);
    gen->AddModule(new CDXVSModuleFog);
    gen->AddModule(new CDXVSModuleLight);
    gen->AddModule(new CDXVSModuleTexture);
    gen->AddModule(new CDXVSModuleColor);
}

const char kWorldPosition0[] =
    "mul r4,c[9],v0.x\nmad r4,c[9+1],v0.y,r4\nmad r4,c[9+2],v0.z,r4\nmad r4,c[9+3],v0.w,r4\n";
const char kWorldNormal0[] = "mul r7,c[9],v3.x\nmad r7,c[9+1],v3.y,r7\nmad r7,c[9+2],v3.z,r7\n";
const char kClip[] = "mul r0,c[1],r4.x\nmad r0,c[1+1],r4.y,r0\nmad r0,c[1+2],r4.z,r0\nmad oPos,c[1+3],r4.w,r0\n";

BOOL Assembles(const std::string& text)
{
    ID3DXBuffer* code = NULL;
    const HRESULT hr = D3DXAssembleShader(text.c_str(), (UINT)text.size(), NULL, NULL, 0, &code, NULL);
    if (code)
        code->Release();
    return SUCCEEDED(hr) && code != NULL;
}
}  // namespace

TEST(ShaderTextTest, GeneratedTextsForTheDocumentedStatesAssemble)
{
    struct SCase
    {
        const char* name;
        void (*setup)(CDXVertexShader*);
        std::string expected;  // empty: only assembled
    };
    const std::string lit = std::string("vs.1.1\ndcl_position0 v0\ndcl_normal0 v3\n") + kWorldPosition0 +
                            kWorldNormal0 + kClip + "mov r9,c0.xxxw\nmov a0.x,c34.x\n" +
                            "dp3 r0.x,r7,-c[a0.x+1]\nmax r1.x,r0.x,c0.x\nmad r9.xyz,r1.x,c[a0.x],r9\n" +
                            "mov r0,c0.xxxx\nmad r0,r9,c28,r0\nmov r1,c27\nmad r0,r1,c29,r0\nadd r0,c31,r0\n" +
                            "mov oD0,r0\n";
    const std::string fogged = std::string("vs.1.1\ndcl_position0 v0\n") + kWorldPosition0 +
                               "mul r6,c[1],r4.x\nmad r6,c[1+1],r4.y,r6\nmad r6,c[1+2],r4.z,r6\nmad r6,c[1+3],r4.w,r6\n" +
                               "mov oPos,r6\nmad r0.x,r6.w,c26.x,c26.y\nmax oFog,r0.x,c0.x\n";
    const std::string pretransformed =
        "vs.1.1\ndcl_position0 v0\ndcl_color0 v5\ndcl_texcoord0 v7\nmov oPos,v0\nmov oT0.xy,v7\nmov oD0,v5\n";
    const std::string projected = std::string("vs.1.1\ndcl_position0 v0\ndcl_texcoord0 v7\n") + kWorldPosition0 + kClip +
                                  "mov a0.x,c36.x\ndp4 r1.x,c[a0.x+0],v7\ndp4 r1.y,c[a0.x+1],v7\n" +
                                  "dp4 r1.z,c[a0.x+2],v7\nrcp r2.x,r1.z\nmul oT0.xy,r1,r2.x\n";
    const SCase cases[] = {
        {"one directional light", [](CDXVertexShader* g) {
             g->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
             g->SetLighting(TRUE);
             g->SetLightType(0, D3DLIGHT_DIRECTIONAL);
             g->EnableLight(0, TRUE);
         }, lit},
        {"linear fog", [](CDXVertexShader* g) {
             g->SetFVF(D3DFVF_XYZ);
             g->SetFogVertexMode(D3DFOG_LINEAR);
         }, fogged},
        {"pre-transformed", [](CDXVertexShader* g) {
             g->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
             g->SetTextureStageCount(1);
         }, pretransformed},
        {"projected three-row transform", [](CDXVertexShader* g) {
             g->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
             g->SetTextureStageCount(1);
             g->SetTextureTransformFlags(0, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED);
         }, projected},
        {"everything", [](CDXVertexShader* g) {
             g->SetFVF(D3DFVF_XYZB2 | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2);
             g->SetVertexBlend(2);
             g->SetNormalizeNormals(TRUE);
             g->SetLighting(TRUE);
             g->SetSpecularEnable(TRUE);
             g->SetFogVertexMode(D3DFOG_EXP2);
             g->SetDiffuseMaterialSource(D3DMCS_COLOR1);
             g->SetSpecularMaterialSource(D3DMCS_COLOR2);
             for (UINT i = 0; i < 5; ++i)
             {
                 g->SetLightType(i, i == 0 ? 4 : (i % 3) + 1);
                 g->EnableLight(i, TRUE);
             }
             g->SetTextureStageCount(4);
             g->SetTexCoordIndex(1, D3DTSS_TCI_CAMERASPACENORMAL);
             g->SetTexCoordIndex(2, D3DTSS_TCI_CAMERASPACEPOSITION);
             g->SetTexCoordIndex(3, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
             g->SetTextureTransformFlags(0, D3DTTFF_COUNT2);
             g->SetTextureTransformFlags(2, D3DTTFF_COUNT1);
         }, ""},
    };
    for (const SCase& c : cases)
    {
        CDXVertexShader gen;
        AddModules(&gen);
        c.setup(&gen);
        std::string text;
        ASSERT_TRUE(gen.GenerateText(&text)) << c.name;
        if (!c.expected.empty())
            EXPECT_EQ(c.expected, text) << c.name;
        EXPECT_TRUE(Assembles(text)) << c.name << "\n" << text;
    }
}

TEST(ShaderTextTest, StateOutsideEveryMaskIsIgnoredAndImpossibleStatesFail)
{
    CDXVertexShader gen;
    gen.AddModule(new CDXVSModuleVertex);  // no fog module: the fog mode is in no mask
    gen.m_dirty = 0;
    EXPECT_FALSE(gen.SetFogVertexMode(D3DFOG_LINEAR));
    EXPECT_EQ(0u, gen.m_dirty);

    CDXVertexShader full;
    AddModules(&full);
    full.SetFVF(D3DFVF_XYZRHW);
    full.SetFogVertexMode(D3DFOG_EXP);  // no clip-space position for a pre-transformed format
    std::string text;
    EXPECT_FALSE(full.GenerateText(&text));
}

namespace
{
struct SVertex
{
    float x, y, z;
    float weights[2];
    float nx, ny, nz;
    D3DCOLOR diffuse;
    float u, v;
};

const UINT kRings = 14;
const UINT kSegments = 20;
const float kRadius = 3.0f;

// A sphere as a triangle list, with colours, coordinates and blend weights that vary over it.
std::vector<SVertex> MakeSphere()
{
    std::vector<SVertex> grid((kRings + 1) * (kSegments + 1));
    for (UINT r = 0; r <= kRings; ++r)
    {
        const float theta = D3DX_PI * r / kRings;
        for (UINT s = 0; s <= kSegments; ++s)
        {
            const float phi = 2.0f * D3DX_PI * s / kSegments;
            SVertex& v = grid[r * (kSegments + 1) + s];
            v.nx = sinf(theta) * cosf(phi);
            v.ny = cosf(theta);
            v.nz = sinf(theta) * sinf(phi);
            v.x = v.nx * kRadius;
            v.y = v.ny * kRadius;
            v.z = v.nz * kRadius;
            const float h = (v.ny + 1.0f) * 0.5f;
            v.weights[0] = h;
            v.weights[1] = (1.0f - h) * 0.5f;
            v.diffuse = D3DCOLOR_ARGB(255, (int)(255 * h), 128, (int)(255 * (1.0f - h)));
            v.u = 2.0f * s / kSegments;
            v.v = 2.0f * r / kRings;
        }
    }
    std::vector<SVertex> list;
    for (UINT r = 0; r < kRings; ++r)
    {
        for (UINT s = 0; s < kSegments; ++s)
        {
            const SVertex& a = grid[r * (kSegments + 1) + s];
            const SVertex& b = grid[r * (kSegments + 1) + s + 1];
            const SVertex& c = grid[(r + 1) * (kSegments + 1) + s];
            const SVertex& d = grid[(r + 1) * (kSegments + 1) + s + 1];
            list.insert(list.end(), {a, b, c, b, d, c});
        }
    }
    return list;
}

// Packs the sphere for a vertex format (position, weights, normal, colour, one coordinate set).
std::vector<BYTE> Pack(const std::vector<SVertex>& sphere, DWORD fvf, UINT* stride)
{
    UINT weights = 0;
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZB1)
        weights = 1;
    else if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZB2)
        weights = 2;
    *stride = 12 + 4 * weights + ((fvf & D3DFVF_NORMAL) ? 12 : 0) + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0) +
              ((fvf & D3DFVF_TEX1) ? 8 : 0);
    std::vector<BYTE> bytes;
    for (const SVertex& v : sphere)
    {
        auto put = [&](const void* p, size_t n) {
            bytes.insert(bytes.end(), (const BYTE*)p, (const BYTE*)p + n);
        };
        put(&v.x, 12);
        put(v.weights, 4 * weights);
        if (fvf & D3DFVF_NORMAL)
            put(&v.nx, 12);
        if (fvf & D3DFVF_DIFFUSE)
            put(&v.diffuse, 4);
        if (fvf & D3DFVF_TEX1)
            put(&v.u, 8);
    }
    return bytes;
}

struct SScene
{
    const char* name;
    DWORD fvf;
    BOOL lighting;
    int lightKinds[3];  // CLight kinds, 0 = none
    float specularPower;
    D3DMATERIALCOLORSOURCE diffuseSource;
    D3DMATERIALCOLORSOURCE ambientSource;
    D3DCOLOR ambient;
    D3DFOGMODE fog;
    BOOL texture;
    DWORD texCoordIndex;
    DWORD transformFlags;
    DWORD blend;
    BOOL normalize;
};

class ShaderRenderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_hwnd = CreateTestWindow(128, 128);
        s_device = new C3DDevice;
        DWORD error = 0;
        s_device->Create(s_hwnd, s_hwnd, &s_req, &error);
        if (!s_device->GetD3DDevice())
            return;
        IDirect3DDevice9* d3d = s_device->GetD3DDevice();
        d3d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &s_texture, NULL);
        D3DLOCKED_RECT locked;
        s_texture->LockRect(0, &locked, NULL, 0);
        for (UINT y = 0; y < 64; ++y)
            for (UINT x = 0; x < 64; ++x)
                reinterpret_cast<DWORD*>((BYTE*)locked.pBits + y * locked.Pitch)[x] =
                    ((x / 8 + y / 8) & 1) ? 0xFFFFFFFF : 0xFF404040 + x * 0x030100;
        s_texture->UnlockRect(0);
    }
    static void TearDownTestSuite()
    {
        if (s_texture)
            s_texture->Release();
        s_texture = NULL;
        s_device->Shutdown();
        delete s_device;
        DestroyWindow(s_hwnd);
    }

    // Draws the scene and reads the back buffer back.
    std::vector<DWORD> Draw(const SScene& scene, BOOL generated, BOOL* drawn)
    {
        C3DDevice& d = *s_device;
        d.SetVertexShaderGenerator(generated ? &d.GetVertexShaderGenerator() : NULL);
        CCamera camera;
        camera.SetProjection(D3DX_PI / 4, 1.0f, 1.0f, 40.0f);
        const D3DXVECTOR4 eye(1.0f, 2.0f, 9.0f, 1.0f), target(0.0f, 0.0f, 0.0f, 1.0f);
        camera.SetEyeTarget(&eye, &target);
        d.SetCamera(&camera);
        d.m_clearColor = 0xFF202020;
        EXPECT_TRUE(d.PrepareFrame());
        d.SetDefaultState();
        d.SetAlphaBlendEnable(FALSE);
        d.SetTableFog(FALSE);
        d.SetLightingEnable(scene.lighting);
        d.SetNormalizeNormals(scene.normalize);
        d.SetAmbientColor(scene.ambient);
        d.SetDiffuseMaterialSource(scene.diffuseSource);
        d.SetAmbientMaterialSource(scene.ambientSource);
        D3DMATERIAL9 material;
        memset(&material, 0, sizeof(material));
        material.Diffuse = D3DXCOLOR(0.9f, 0.8f, 0.7f, 1.0f);
        material.Ambient = D3DXCOLOR(0.5f, 0.6f, 0.7f, 0.0f);
        material.Specular = D3DXCOLOR(0.8f, 0.8f, 0.8f, 0.0f);
        material.Emissive = D3DXCOLOR(0.05f, 0.0f, 0.1f, 0.0f);
        material.Power = scene.specularPower;
        d.SetMaterial(material);

        CPointLight point;
        point.m_color = D3DXCOLOR(1.0f, 0.9f, 0.6f, 1.0f);
        point.m_position = D3DXVECTOR3(4.0f, 3.0f, 5.0f);
        point.m_range = 100.0f;
        point.m_attenuation[0] = 0.2f;
        point.m_attenuation[1] = 0.1f;
        point.m_attenuation[2] = 0.0f;
        CSpotLight spot;
        spot.m_color = D3DXCOLOR(0.3f, 1.0f, 0.5f, 1.0f);
        spot.m_position = D3DXVECTOR3(-2.0f, 1.0f, 8.0f);
        spot.m_direction = D3DXVECTOR3(0.25f, -0.1f, -1.0f);
        D3DXVec3Normalize(&spot.m_direction, &spot.m_direction);
        spot.m_range = 100.0f;
        spot.m_theta = 0.3f;
        spot.m_phi = 0.7f;
        CParallelLight sun;
        sun.SetColor(0.8f, 0.7f, 0.9f, 1.0f, 0.2f);
        sun.m_direction = D3DXVECTOR3(-0.5f, -0.7f, -0.4f);
        D3DXVec3Normalize(&sun.m_direction, &sun.m_direction);
        CHemisphereLight sky;
        sky.m_color = D3DXCOLOR(0.2f, 0.3f, 0.6f, 1.0f);
        sky.m_ambient = D3DXCOLOR(0.1f, 0.1f, 0.1f, 0.0f);
        sky.m_direction = D3DXVECTOR3(0.0f, -1.0f, 0.0f);
        UINT slot = 0;
        for (int kind : scene.lightKinds)
        {
            const CLight* light = kind == CLight::KIND_POINT      ? (const CLight*)&point
                                  : kind == CLight::KIND_SPOT     ? (const CLight*)&spot
                                  : kind == CLight::KIND_PARALLEL ? (const CLight*)&sun
                                  : kind == CLight::KIND_HEMISPHERE ? (const CLight*)&sky
                                                                    : NULL;
            if (!light)
                continue;
            EXPECT_TRUE(d.SetLight(slot, light));
            slot += kind == CLight::KIND_HEMISPHERE ? 2 : 1;
        }
        if (scene.fog != D3DFOG_NONE)
            d.SetFog(scene.fog, 6.0f, 13.0f, 0xFFB0A080);

        D3DXMATRIX world0, world1, world2;
        D3DXMatrixRotationY(&world0, 0.2f);
        D3DXMatrixRotationYawPitchRoll(&world1, 0.7f, 0.2f, 0.0f);
        world1._41 = 0.5f;
        D3DXMatrixRotationZ(&world2, -0.5f);
        world2._42 = -0.4f;
        if (scene.normalize)
        {
            D3DXMATRIX scale;
            D3DXMatrixScaling(&scale, 0.8f, 0.8f, 0.8f);
            world0 *= scale;
        }
        d.SetWorldMatrix(world0, 0);
        d.SetWorldMatrix(world1, 1);
        d.SetWorldMatrix(world2, 2);
        EXPECT_TRUE(d.SetVertexBlend(scene.blend));

        if (scene.texture)
        {
            d.SetTexture(0, s_texture);
            d.SetTexCoordIndex(0, scene.texCoordIndex);
            D3DXMATRIX t;
            D3DXMatrixIdentity(&t);
            if (scene.texCoordIndex == 0)
            {
                D3DXMatrixRotationZ(&t, 0.4f);
                t._11 *= 1.5f;
                t._12 *= 1.5f;
            }
            else
            {
                t._11 = 0.15f;
                t._22 = -0.15f;
                t._41 = 0.5f;
                t._42 = 0.5f;
                if (scene.transformFlags & D3DTTFF_PROJECTED)
                {
                    // Coordinates divided by the third row, which carries the view depth.
                    t._33 = 0.0f;
                    t._34 = 0.0f;
                    t._43 = 0.0f;
                    t._31 = 0.0f;
                    t._32 = 0.0f;
                    t._13 = 0.0f;
                    t._23 = 0.0f;
                    t._33 = 0.15f;
                    t._43 = 0.5f;
                    t._31 = 0.5f * 0.15f;
                    t._32 = 0.5f * 0.15f;
                    t._41 = 0.0f;
                    t._42 = 0.0f;
                }
            }
            if (scene.transformFlags)
                d.SetTextureTransform(0, scene.transformFlags, t);
        }
        else
        {
            d.SetTexture(0, NULL);
            d.SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                          D3DTA_DIFFUSE);
        }

        UINT stride = 0;
        const std::vector<BYTE> bytes = Pack(MakeSphere(), scene.fvf, &stride);
        IDirect3DVertexBuffer9* vb = NULL;
        d.GetD3DDevice()->CreateVertexBuffer((UINT)bytes.size(), D3DUSAGE_WRITEONLY, scene.fvf, D3DPOOL_MANAGED,
                                             &vb, NULL);
        void* p = NULL;
        vb->Lock(0, 0, &p, 0);
        memcpy(p, bytes.data(), bytes.size());
        vb->Unlock();
        d.GetD3DDevice()->BeginScene();
        d.SetVertexFormat(scene.fvf);
        d.SetStreamSource(0, vb, stride);
        *drawn = d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, (UINT)(bytes.size() / stride / 3));
        d.GetD3DDevice()->EndScene();
        vb->Release();

        std::vector<DWORD> pixels;
        UINT w, h;
        EXPECT_TRUE(ReadBackBuffer(d.GetD3DDevice(), &pixels, &w, &h));

        d.DisableAllLights();
        for (UINT i = 0; i < 8; ++i)
            d.SetLight(i, NULL);
        d.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
        d.SetVertexBlend(0);
        d.SetTexture(0, NULL);
        d.SetTexCoordIndex(0, 0);
        d.DisableTextureTransform(0);
        d.SetCamera(NULL);
        return pixels;
    }

    static HWND s_hwnd;
    static C3DDevice* s_device;
    static CDX3DDeviceRequirement s_req;
    static IDirect3DTexture9* s_texture;
};

HWND ShaderRenderTest::s_hwnd;
C3DDevice* ShaderRenderTest::s_device;
CDX3DDeviceRequirement ShaderRenderTest::s_req;
IDirect3DTexture9* ShaderRenderTest::s_texture;

const DWORD kLitFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
}  // namespace

TEST_F(ShaderRenderTest, FixedFunctionAndGeneratedShadersDrawTheSameImage)
{
    ASSERT_TRUE(s_device->GetD3DDevice() != NULL);
    const D3DMATERIALCOLORSOURCE M = D3DMCS_MATERIAL, C1 = D3DMCS_COLOR1;
    const int P = CLight::KIND_POINT, S = CLight::KIND_SPOT, D = CLight::KIND_PARALLEL, H = CLight::KIND_HEMISPHERE;
    const SScene scenes[] = {
        {"directional light", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0x00000000, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"directional specular", kLitFormat, TRUE, {D, 0, 0}, 12.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"point light", kLitFormat, TRUE, {P, 0, 0}, 0.0f, M, M, 0x00303030, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"point specular", kLitFormat, TRUE, {P, 0, 0}, 20.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"spot light", kLitFormat, TRUE, {S, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"hemisphere light", kLitFormat, TRUE, {H, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"vertex colours", kLitFormat, TRUE, {D, P, 0}, 0.0f, C1, C1, 0x00404040, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"unlit colours", kLitFormat, FALSE, {0, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, FALSE},
        {"normalised scaled", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, FALSE, 0, 0, 0, TRUE},
        {"linear fog", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_LINEAR, FALSE, 0, 0, 0, FALSE},
        {"exp fog", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_EXP, FALSE, 0, 0, 0, FALSE},
        {"exp2 fog", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_EXP2, FALSE, 0, 0, 0, FALSE},
        {"texture", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE, 0, 0, 0, FALSE},
        {"texture transform", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE, 0, D3DTTFF_COUNT2, 0,
         FALSE},
        {"camera-space position", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE,
         D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, 0, FALSE},
        {"camera-space normal", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE,
         D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT2, 0, FALSE},
        {"reflection", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE,
         D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2, 0, FALSE},
        {"projected position", kLitFormat, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE, TRUE,
         D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, 0, FALSE},
        {"blend one weight", D3DFVF_XYZB1 | kLitFormat & ~D3DFVF_XYZ, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE,
         FALSE, 0, 0, 1, FALSE},
        {"blend two weights", D3DFVF_XYZB2 | kLitFormat & ~D3DFVF_XYZ, TRUE, {D, 0, 0}, 0.0f, M, M, 0, D3DFOG_NONE,
         FALSE, 0, 0, 2, FALSE},
        {"lit fogged transformed blended", D3DFVF_XYZB1 | kLitFormat & ~D3DFVF_XYZ, TRUE, {D, P, 0}, 10.0f, C1, M,
         0x00202020, D3DFOG_LINEAR, TRUE, 0, D3DTTFF_COUNT2, 1, FALSE},
    };
    for (const SScene& scene : scenes)
    {
        BOOL fixedDrawn = FALSE, shaderDrawn = FALSE;
        const std::vector<DWORD> fixed = Draw(scene, FALSE, &fixedDrawn);
        const UINT generations = s_device->GetVertexShaderGenerator().GetGenerationCount();
        const std::vector<DWORD> shader = Draw(scene, TRUE, &shaderDrawn);
        EXPECT_TRUE(fixedDrawn) << scene.name;
        ASSERT_TRUE(shaderDrawn) << scene.name;
        ASSERT_EQ(fixed.size(), shader.size());
        // The sphere is there, and shaded.
        const DWORD centre = fixed[64 * 128 + 64];
        EXPECT_GT(ColorDistance(centre, 0xFF202020), 8) << scene.name;
        UINT off = 0;
        int worst = 0;
        for (size_t i = 0; i < fixed.size(); ++i)
        {
            const int distance = ColorDistance(fixed[i] | 0xFF000000, shader[i] | 0xFF000000);
            worst = std::max(worst, distance);
            if (distance > 6)
                ++off;
        }
        EXPECT_LE(off, fixed.size() / 200) << scene.name << ": worst channel difference " << worst;

        // The same state again takes the cached shader.
        const UINT after = s_device->GetVertexShaderGenerator().GetGenerationCount();
        EXPECT_GE(after, generations) << scene.name;
        Draw(scene, TRUE, &shaderDrawn);
        EXPECT_EQ(after, s_device->GetVertexShaderGenerator().GetGenerationCount()) << scene.name;
    }
}

TEST_F(ShaderRenderTest, FailedGenerationIsCachedAsNoneAndNotRetried)
{
    ASSERT_TRUE(s_device->GetD3DDevice() != NULL);
    C3DDevice& d = *s_device;
    CDXVertexShader& gen = d.GetVertexShaderGenerator();
    d.SetVertexShaderGenerator(&gen);
    // Fog on a pre-transformed format cannot be written.
    d.SetFog(D3DFOG_EXP, 0.0f, 100.0f, 0);
    d.SetTableFog(FALSE);
    d.SetVertexFormat(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    const UINT before = gen.GetGenerationCount();
    struct SPoint
    {
        float x, y, z, rhw;
        D3DCOLOR c;
    } tri[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF}, {50, 0, 0.5f, 1, 0xFFFFFFFF}, {0, 50, 0.5f, 1, 0xFFFFFFFF}};
    IDirect3DVertexBuffer9* vb = NULL;
    d.GetD3DDevice()->CreateVertexBuffer(sizeof(tri), 0, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &vb, NULL);
    void* p;
    vb->Lock(0, 0, &p, 0);
    memcpy(p, tri, sizeof(tri));
    vb->Unlock();
    d.SetStreamSource(0, vb, sizeof(SPoint));
    EXPECT_FALSE(d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    EXPECT_EQ(before + 1, gen.GetGenerationCount());
    EXPECT_FALSE(d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    EXPECT_FALSE(d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1));
    EXPECT_EQ(before + 1, gen.GetGenerationCount());
    vb->Release();
    d.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
    d.SetVertexShaderGenerator(NULL);
}
