// Model drawing on real devices whose capabilities come through the seam:
// the choices made when a model is made (address modes, multi-pass modes,
// software usage), the picture at rest, an object without texture, blending
// by the fixed function against the generated shaders, depth bias
// re-applied between parts, what the shadow passes set, layers drawn in
// passes, and a generated kit model drawn from its old and current versions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ModelObject.h"
#include "engine/texture/Texture.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/engine/ModelFixture.h"

namespace
{
const UINT kSize = 128;
const DWORD kBackground = 0xFF202020;

// Capabilities as the test wants them; zero fields keep the device's own.
class CCapsSeam : public CCountingSeam
{
public:
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override
    {
        const HRESULT hr = CCountingSeam::GetCreatedDeviceCaps(device, caps);
        if (blendMatrices)
            caps->MaxVertexBlendMatrices = blendMatrices;
        if (textures)
            caps->MaxSimultaneousTextures = textures;
        if (addressCaps)
            caps->TextureAddressCaps = addressCaps;
        return hr;
    }
    DWORD blendMatrices = 0;
    DWORD textures = 0;
    DWORD addressCaps = 0;
};

// Takes only mixed vertex processing.
class CMixedRequirement : public CDX3DDeviceRequirement
{
public:
    DWORD ConfirmDevice(const D3DCAPS9*, DWORD behaviorFlags, D3DFORMAT, const D3DADAPTER_IDENTIFIER9*) override
    {
        return (behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) ? 3 : 0;
    }
};

// A device on its own window, made under a seam.
struct SDeviceRig
{
    SDeviceRig(CCapsSeam* seam, BOOL mixed) : scope(seam)
    {
        hwnd = CreateTestWindow(kSize, kSize);
        DWORD error = 0;
        device.Create(hwnd, hwnd, mixed ? (CDX3DDeviceRequirement*)&mixedReq : (CDX3DDeviceRequirement*)&req,
                      &error);
        creator.SetDevice(&device);
    }
    ~SDeviceRig()
    {
        device.Shutdown();
        DestroyWindow(hwnd);
    }

    CDXModelDataXKM2* Make(const std::vector<BYTE>& file)
    {
        CWinMemFile memory(file.data(), (DWORD)file.size());
        C3DResource* r = creator.Create(&memory);
        return r ? static_cast<CDXModelDataXKM2*>(r->CastTo(CDXModelDataXKM2::s_typeId)) : NULL;
    }

    CSeamScope scope;
    HWND hwnd;
    C3DDevice device;
    CDX3DDeviceRequirement req;
    CMixedRequirement mixedReq;
    CDXModelDataCreator creator;
};

// Frames a view of the model plane z = 0 from (0, 0, 4).
struct SView
{
    explicit SView(C3DDevice* d) : device(d)
    {
        camera.SetProjection(D3DX_PI / 4, 1.0f, 1.0f, 40.0f);
        const D3DXVECTOR4 eye(0.0f, 0.0f, 4.0f, 1.0f), target(0.0f, 0.0f, 0.0f, 1.0f);
        camera.SetEyeTarget(&eye, &target);
        device->SetCamera(&camera);
    }
    ~SView() { device->SetCamera(NULL); }

    // Where the device puts a model-space point (pixels).
    POINT Project(float x, float y) const
    {
        D3DXMATRIX view, projection, world;
        device->GetD3DDevice()->GetTransform(D3DTS_VIEW, &view);
        device->GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &projection);
        D3DXMatrixIdentity(&world);
        D3DVIEWPORT9 viewport;
        device->GetD3DDevice()->GetViewport(&viewport);
        const D3DXVECTOR3 in(x, y, 0.0f);
        D3DXVECTOR3 out;
        D3DXVec3Project(&out, &in, &viewport, &projection, &view, &world);
        POINT p = {(LONG)(out.x + 0.5f), (LONG)(out.y + 0.5f)};
        return p;
    }

    C3DDevice* device;
    CCamera camera;
};

// Draws the object's opaque and translucent passes and reads the picture back.
std::vector<DWORD> DrawAndRead(C3DDevice& d, CModelObject& object)
{
    d.m_clearColor = kBackground;
    EXPECT_TRUE(d.PrepareFrame());
    d.SetDefaultState();
    d.SetAlphaBlendEnable(FALSE);
    d.SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                  D3DTA_DIFFUSE);
    EXPECT_TRUE(BeginDeviceScene(d.GetD3DDevice()));
    object.Render(&d);
    object.RenderTranslucent(&d);
    EndDeviceScene(d.GetD3DDevice());
    std::vector<DWORD> pixels;
    UINT w = 0, h = 0;
    EXPECT_TRUE(ReadBackBuffer(d.GetD3DDevice(), &pixels, &w, &h));
    EXPECT_EQ(kSize, w);
    return pixels;
}

// The sample model with lighting off, so that vertex colours show.
SModelFixture UnlitSample()
{
    SModelFixture m = SampleModel();
    m.meshes[0] = QuadMesh(-1.0f, -0.5f, -0.2f, 0.5f, 0xFFFF0000);
    m.meshes[1] = BlendQuadMesh(0.2f, -0.25f, 1.2f, 0.25f, 0xFF0000FF);
    m.frames[1].translation[0] = 0.2f;
    D3DXMatrixTranslation(&m.matrices[1], -0.2f, 0.0f, 0.0f);
    for (int list = 0; list < 2; ++list)
        for (SFixturePart& p : m.parts[list])
            p.record.flags |= kPartNoLighting;
    m.parts[1].clear();
    return m;
}

// A texture of one image: a 4 x 4 square of one colour.
CDXTexture* SolidTexture(C3DDevice& d, DWORD color, IDirect3DTexture9** d3dTexture)
{
    IDirect3DTexture9* t = NULL;
    if (FAILED(d.GetD3DDevice()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, NULL)))
        return NULL;
    D3DLOCKED_RECT locked;
    t->LockRect(0, &locked, NULL, 0);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x)
            ((DWORD*)((BYTE*)locked.pBits + y * locked.Pitch))[x] = color;
    t->UnlockRect(0);
    SDXImage* image = (SDXImage*)calloc(1, sizeof(SDXImage));
    image->fixedFrame = -1;
    image->textureCount = 1;
    image->textures[0] = t;
    CDXTexture* texture = CDXTexture::AllocTexture(NULL, 1);
    texture->SetImage(&d, 0, image);
    *d3dTexture = t;
    return texture;
}
}  // namespace

TEST(ModelDrawTest, DeviceChoicesFollowTheCapabilities)
{
    // Layers: textured, with the colour or alpha operation that makes them special.
    SModelFixture m = SampleModel();
    m.materials.clear();
    m.materials.push_back(Material(kMaterialTextured, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1));  // 0 plain
    m.materials.push_back(Material(kMaterialTextured, D3DTOP_MODULATE, D3DTOP_SELECTARG1));    // 1 colour
    m.materials.push_back(Material(kMaterialTextured, D3DTOP_SELECTARG1, D3DTOP_MODULATE));    // 2 alpha
    m.materials.push_back(Material(0, D3DTOP_MODULATE, D3DTOP_MODULATE));                      // 3 untextured
    struct SAddressRow
    {
        BYTE u, v, expectedU, expectedV;
    } addresses[] = {
        {D3DTADDRESS_MIRRORONCE, D3DTADDRESS_BORDER, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP},
        {D3DTADDRESS_MIRRORONCE, D3DTADDRESS_MIRRORONCE, D3DTADDRESS_MIRROR, D3DTADDRESS_MIRROR},
        {D3DTADDRESS_BORDER, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP, D3DTADDRESS_WRAP},
        {D3DTADDRESS_CLAMP, D3DTADDRESS_BORDER, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
        {D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP, D3DTADDRESS_MIRROR, D3DTADDRESS_CLAMP},
    };
    const UINT firstAddress = (UINT)m.materials.size();
    for (const SAddressRow& row : addresses)
    {
        SModelMaterialRecord r = Material(kMaterialTextured, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
        r.addressU = row.u;
        r.addressV = row.v;
        m.materials.push_back(r);
    }
    struct SPartRow
    {
        std::vector<WORD> layers;
        BYTE mode2, special2, mode3, special3;  // with 2 and with 3 simultaneous textures
    } partRows[] = {
        {{2}, 0, 0, 0, 0},              // one layer keeps mode 0 whatever it says
        {{1, 2}, 2, 1, 3, 0x01},        // shading then modulating
        {{0, 2, 1}, 2, 1, 3, 0x21},     // modulating then shading
        {{0, 3, 3}, 0, 0, 0, 0},        // untextured layers do not count
        {{1, 0}, 1, 0, 1, 0},           // one shading layer
    };
    m.parts[0].clear();
    m.parts[1].clear();
    for (const SPartRow& row : partRows)
        m.parts[1].push_back(Part(0, 0, row.layers, {0}));
    // Mesh 1 blends two matrices; a copy blending four needs more than two.
    SFixtureMesh four = m.meshes[1];
    four.fvf = D3DFVF_XYZB3 | D3DFVF_DIFFUSE;
    four.stride = 12 + 12 + 4;
    four.vertices.clear();
    for (UINT i = 0; i < 4; ++i)
    {
        const SBlendVertex& v = ((const SBlendVertex*)m.meshes[1].vertices.data())[i];
        const float fields[6] = {v.x, v.y, v.z, v.weight, 0.0f, 0.0f};
        four.vertices.insert(four.vertices.end(), (const BYTE*)fields, (const BYTE*)fields + 24);
        four.vertices.insert(four.vertices.end(), (const BYTE*)&v.color, (const BYTE*)&v.color + 4);
    }
    m.meshes.push_back(four);
    const std::vector<BYTE> file = WriteModelFile(m);

    struct SDeviceRow
    {
        const char* name;
        DWORD textures;
        BOOL mixed;
        BOOL softwareForFour;
    } devices[] = {
        {"2 textures, mixed, 2 matrices", 2, TRUE, TRUE},
        {"3 textures, hardware, 2 matrices", 3, FALSE, FALSE},
    };
    for (const SDeviceRow& dev : devices)
    {
        CCapsSeam seam;
        seam.textures = dev.textures;
        seam.blendMatrices = 2;
        seam.addressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                           D3DPTADDRESSCAPS_INDEPENDENTUV;
        SDeviceRig rig(&seam, dev.mixed);
        ASSERT_TRUE(rig.device.GetD3DDevice() != NULL) << dev.name << ": no Direct3D device";
        ASSERT_EQ(dev.mixed, (rig.device.GetCurrentMode().behaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) != 0)
            << dev.name;
        CDXModelDataXKM2* model = rig.Make(file);
        ASSERT_TRUE(model != NULL) << dev.name;
        for (UINT i = 0; i < sizeof(addresses) / sizeof(addresses[0]); ++i)
        {
            const SModelMaterialRecord& r = model->GetMaterial(firstAddress + i);
            EXPECT_EQ(addresses[i].expectedU, r.addressU) << dev.name << " address row " << i;
            EXPECT_EQ(addresses[i].expectedV, r.addressV) << dev.name << " address row " << i;
        }
        for (UINT i = 0; i < sizeof(partRows) / sizeof(partRows[0]); ++i)
        {
            const SModelDrawPartRecord& r = *model->GetDrawPart(1, i).record;
            EXPECT_EQ(dev.textures == 2 ? partRows[i].mode2 : partRows[i].mode3, r.multiPassMode)
                << dev.name << " part row " << i;
            EXPECT_EQ(dev.textures == 2 ? partRows[i].special2 : partRows[i].special3, r.specialLayers)
                << dev.name << " part row " << i;
        }
        // Software usage only where the device cannot blend and runs mixed processing.
        EXPECT_EQ(0u, model->GetMesh(0).usage & D3DUSAGE_SOFTWAREPROCESSING) << dev.name;
        EXPECT_EQ(0u, model->GetMesh(1).usage & D3DUSAGE_SOFTWAREPROCESSING) << dev.name;
        EXPECT_EQ(dev.softwareForFour ? (DWORD)D3DUSAGE_SOFTWAREPROCESSING : 0u,
                  model->GetMesh(2).usage & D3DUSAGE_SOFTWAREPROCESSING)
            << dev.name;
        C3DResource::Release(model);
    }
}

TEST(ModelDrawTest, RestPictureTextureAndShadowPasses)
{
    CCapsSeam seam;
    SDeviceRig rig(&seam, FALSE);
    C3DDevice& d = rig.device;
    ASSERT_TRUE(d.GetD3DDevice() != NULL) << "no Direct3D device";
    SModelFixture m = UnlitSample();
    // Part 0 takes the textured layer: modulated by the texture when there is one.
    m.parts[0][0].record.materials[0] = 0;
    m.materials[0].colorArg1 = D3DTA_TEXTURE;
    m.materials[0].colorArg2 = D3DTA_DIFFUSE;
    m.materials[0].alphaOp = D3DTOP_SELECTARG2;
    CDXModelDataXKM2* model = rig.Make(WriteModelFile(m));
    ASSERT_TRUE(model != NULL);
    CModelObject object;
    object.SetModelData(model);
    C3DResource::Release(model);
    SView view(&d);

    // At rest, without texture: the two quads in their vertex colours.
    std::vector<DWORD> pixels = DrawAndRead(d, object);
    const POINT red = view.Project(-0.6f, 0.0f), blue = view.Project(0.7f, 0.0f), gap = view.Project(0.0f, 0.0f),
                above = view.Project(-0.6f, 0.8f), beside = view.Project(0.7f, 0.4f);
    EXPECT_EQ(0xFFFF0000u, PixelAt(pixels, kSize, red.x, red.y) | 0xFF000000);
    EXPECT_EQ(0xFF0000FFu, PixelAt(pixels, kSize, blue.x, blue.y) | 0xFF000000);
    for (POINT p : {gap, above, beside})
        EXPECT_EQ(kBackground, PixelAt(pixels, kSize, p.x, p.y) | 0xFF000000) << p.x << "," << p.y;
    // The silhouette edges lie where the corners project (within 2 pixels).
    const POINT corner = view.Project(-0.2f, 0.5f);
    const int dx = corner.x > red.x ? 2 : -2, dy = corner.y > red.y ? 2 : -2;
    EXPECT_EQ(0xFFFF0000u, PixelAt(pixels, kSize, corner.x - dx, corner.y - dy) | 0xFF000000);
    EXPECT_EQ(kBackground, PixelAt(pixels, kSize, corner.x + dx, corner.y + dy) | 0xFF000000);

    // With a green texture the textured layer modulates red to black.
    IDirect3DTexture9* green = NULL;
    CDXTexture* texture = SolidTexture(d, 0xFF00FF00, &green);
    ASSERT_TRUE(texture != NULL);
    object.SetTexture(texture, 0);
    pixels = DrawAndRead(d, object);
    EXPECT_EQ(0xFF000000u, PixelAt(pixels, kSize, red.x, red.y) | 0xFF000000);
    EXPECT_EQ(0xFF0000FFu, PixelAt(pixels, kSize, blue.x, blue.y) | 0xFF000000);

    // The opaque shadow pass sets no texture and no material.
    seam.ClearCounts();
    object.RenderShadow(&d);
    EXPECT_EQ(0u, seam.counts[DEVCALL_TEXTURE]);
    EXPECT_EQ(0u, seam.counts[DEVCALL_MATERIAL]);
    // The translucent one keeps the first layer's image on stage 0 for its cut-out.
    m.parts[1].push_back(Part(0, kPartAlphaTest, {0, 1}, {0}));
    CDXModelDataXKM2* cutOut = rig.Make(WriteModelFile(m));
    ASSERT_TRUE(cutOut != NULL);
    object.SetModelData(cutOut);
    C3DResource::Release(cutOut);
    d.SetTexture(0, NULL);
    seam.ClearCounts();
    object.RenderShadowTranslucent(&d);
    EXPECT_GE(seam.counts[DEVCALL_TEXTURE], 1u);
    EXPECT_EQ(0u, seam.counts[DEVCALL_MATERIAL]);
    IDirect3DBaseTexture9* onStage = NULL;
    d.GetD3DDevice()->GetTexture(0, &onStage);
    EXPECT_EQ((IDirect3DBaseTexture9*)green, onStage);
    if (onStage)
        onStage->Release();
    object.SetTexture(NULL, 0);
    C3DResource::Release(texture);
}

TEST(ModelDrawTest, PartsDifferingInDepthBiasReapplyTheirState)
{
    CCapsSeam seam;
    SDeviceRig rig(&seam, FALSE);
    C3DDevice& d = rig.device;
    ASSERT_TRUE(d.GetD3DDevice() != NULL) << "no Direct3D device";
    ASSERT_TRUE(d.GetCaps().RasterCaps & D3DPRASTERCAPS_DEPTHBIAS) << "the device offers no depth bias";
    struct SRow
    {
        DWORD firstLevel, secondLevel;
        UINT expectedSends;  // the levels set, then back to 0
    } rows[] = {
        {3, 5, 3},
        {3, 3, 2},
        {0, 0, 0},
    };
    for (const SRow& row : rows)
    {
        SModelFixture m = UnlitSample();
        m.parts[0].clear();
        m.parts[0].push_back(Part(0, kPartNoLighting | (row.firstLevel << kPartDepthBiasShift), {1}, {0}));
        m.parts[0].push_back(Part(0, kPartNoLighting | (row.secondLevel << kPartDepthBiasShift), {1}, {0}));
        CDXModelDataXKM2* model = rig.Make(WriteModelFile(m));
        ASSERT_TRUE(model != NULL);
        CModelObject object;
        object.SetModelData(model);
        C3DResource::Release(model);
        d.SetDepthBias(0);
        seam.ClearCounts();
        object.Render(&d);
        UINT sends = 0;
        for (DWORD state : seam.renderStates)
            sends += state == D3DRS_DEPTHBIAS;
        EXPECT_EQ(row.expectedSends, sends) << row.firstLevel << " then " << row.secondLevel;
    }
}

TEST(ModelDrawTest, FixedFunctionAndShaderBlendingDrawTheSamePicture)
{
    // The blended quad's right edge follows frame 1, turned about z.
    SModelFixture m = UnlitSample();
    const D3DXQUATERNION turn(0, 0, 0.25881905f, 0.96592583f);  // 30 degrees
    memcpy(m.frames[1].rotation, &turn, sizeof(turn));
    const std::vector<BYTE> file = WriteModelFile(m);
    std::vector<DWORD> pictures[2];
    for (int shader = 0; shader < 2; ++shader)
    {
        CCapsSeam seam;
        // One blend matrix: the two-matrix part goes through the generated shaders.
        if (shader)
            seam.blendMatrices = 1;
        SDeviceRig rig(&seam, FALSE);
        C3DDevice& d = rig.device;
        ASSERT_TRUE(d.GetD3DDevice() != NULL) << "no Direct3D device";
        CDXModelDataXKM2* model = rig.Make(file);
        ASSERT_TRUE(model != NULL);
        CModelObject object;
        object.SetModelData(model);
        C3DResource::Release(model);
        SView view(&d);
        const UINT generated = d.GetVertexShaderGenerator().GetGenerationCount();
        pictures[shader] = DrawAndRead(d, object);
        EXPECT_EQ(shader ? TRUE : FALSE, d.GetVertexShaderGenerator().GetGenerationCount() > generated) << shader;
        // Back on the device's usual path afterwards.
        EXPECT_EQ((UINT)CDXRenderState::VP_FIXED, d.GetVertexMode()) << shader;
        // The turned edge is drawn: the quad reaches above its rest height on the right.
        const POINT bent = view.Project(1.0f, 0.45f);
        EXPECT_EQ(0xFF0000FFu, PixelAt(pictures[shader], kSize, bent.x, bent.y) | 0xFF000000) << shader;
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size());
    UINT off = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i)
        off += ColorDistance(pictures[0][i] | 0xFF000000, pictures[1][i] | 0xFF000000) > 6;
    EXPECT_LE(off, pictures[0].size() / 200);
}

TEST(ModelDrawTest, LayersBeyondTheDeviceTexturesDrawInPasses)
{
    // One simultaneous texture: a part of two textured layers goes to the
    // layer routines, which draw each layer in its own blended pass.
    CCapsSeam seam;
    seam.textures = 1;
    SDeviceRig rig(&seam, FALSE);
    C3DDevice& d = rig.device;
    ASSERT_TRUE(d.GetD3DDevice() != NULL) << "no Direct3D device";
    SModelFixture m = UnlitSample();
    m.meshes[0] = QuadMesh(-1.0f, -0.5f, -0.2f, 0.5f, 0xFFFFFFFF);
    SModelMaterialRecord second = Material(kMaterialTextured, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    second.image = 1;
    m.materials[0] = Material(kMaterialTextured, D3DTOP_SELECTARG1, D3DTOP_SELECTARG1);
    m.materials.push_back(second);
    m.parts[0].resize(1);
    m.parts[0][0].record.layerCount = 2;
    m.parts[0][0].record.materials[0] = 0;
    m.parts[0][0].record.materials[1] = 2;
    CDXModelDataXKM2* model = rig.Make(WriteModelFile(m));
    ASSERT_TRUE(model != NULL);
    EXPECT_EQ(0, model->GetDrawPart(0, 0).record->multiPassMode);
    CModelObject object;
    object.SetModelData(model);
    C3DResource::Release(model);

    // Image 0 opaque red, image 1 half-transparent blue.
    IDirect3DTexture9* red = NULL;
    IDirect3DTexture9* blue = NULL;
    CDXTexture* texture = SolidTexture(d, 0xFFFF0000, &red);
    CDXTexture* other = SolidTexture(d, 0x800000FF, &blue);
    ASSERT_TRUE(texture != NULL && other != NULL);
    SDXImage* image = other->GetImage(0);
    CDXTexture* both = CDXTexture::AllocTexture(NULL, 2);
    both->SetImage(&d, 0, texture->GetImage(0));
    both->SetImage(&d, 1, image);
    C3DResource::Release(texture);
    C3DResource::Release(other);
    object.SetTexture(both, 0);
    C3DResource::Release(both);

    SView view(&d);
    const std::vector<DWORD> pixels = DrawAndRead(d, object);
    const POINT p = view.Project(-0.6f, 0.0f);
    const DWORD c = PixelAt(pixels, kSize, p.x, p.y);
    // Blue over red at half alpha.
    EXPECT_NEAR(0x80, (int)((c >> 16) & 0xFF), 0x10) << std::hex << c;
    EXPECT_NEAR(0x00, (int)((c >> 8) & 0xFF), 0x10) << std::hex << c;
    EXPECT_NEAR(0x80, (int)(c & 0xFF), 0x10) << std::hex << c;
    object.SetTexture(NULL, 0);
}

TEST(ModelDrawTest, KitModelInVersion0200DrawsAsIts0211Twin)
{
    CCapsSeam seam;
    SDeviceRig rig(&seam, FALSE);
    C3DDevice& d = rig.device;
    ASSERT_TRUE(d.GetD3DDevice() != NULL) << "no Direct3D device";
    std::vector<DWORD> pictures[2];
    const char* files[2] = {"samples/models/0001038e_0211.xkmd", "samples/models/0001038e_0200.xkmd"};
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<BYTE> bytes = ReadDataFile(files[i]);
        ASSERT_FALSE(bytes.empty()) << "not generated: " << files[i];
        CDXModelDataXKM2* model = rig.Make(bytes);
        ASSERT_TRUE(model != NULL) << files[i];
        CModelObject object;
        object.SetModelData(model);
        // The camera frames the model's box from the front.
        const D3DXVECTOR3 lo = model->GetBoxMin(), hi = model->GetBoxMax();
        C3DResource::Release(model);
        const D3DXVECTOR3 centre = (lo + hi) * 0.5f;
        const D3DXVECTOR3 diagonal = hi - lo;
        const float extent = D3DXVec3Length(&diagonal);
        CCamera camera;
        camera.SetProjection(D3DX_PI / 4, 1.0f, extent * 0.1f, extent * 10.0f);
        const D3DXVECTOR4 eye(centre.x, centre.y, centre.z + 1.5f * extent, 1.0f);
        const D3DXVECTOR4 target(centre.x, centre.y, centre.z, 1.0f);
        camera.SetEyeTarget(&eye, &target);
        d.SetCamera(&camera);
        d.SetAmbientColor(0xFFFFFFFF);
        pictures[i] = DrawAndRead(d, object);
        d.SetCamera(NULL);
    }
    UINT drawn = 0, off = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i)
    {
        drawn += (pictures[0][i] | 0xFF000000) != kBackground;
        off += ColorDistance(pictures[0][i] | 0xFF000000, pictures[1][i] | 0xFF000000) > 6;
    }
    EXPECT_GT(drawn, pictures[0].size() / 50) << "the model covers too little of the picture";
    EXPECT_EQ(0u, off);
}
