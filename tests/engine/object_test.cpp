// The 3D object contract: type ids, shadow defaults and the draw list (its
// order, its state and what a blended pass looks like read back).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/ObjectRenderer.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
class CTestObject : public C3DObject
{
public:
    CTestObject(std::string* log, char name, float depth, BOOL visible = TRUE)
        : m_pLog(log), m_name(name), m_depth(depth), m_visible(visible)
    {
    }
    BOOL CheckVisible(C3DDevice*, float* depth) override
    {
        *depth = m_depth;
        return m_visible;
    }
    void Render(C3DDevice*) override { *m_pLog += std::string("o") + m_name; }
    void RenderTranslucent(C3DDevice* device) override
    {
        *m_pLog += std::string("t") + m_name;
        if (m_drawTranslucent)
            m_drawTranslucent(device);
    }
    void GetBoundingBox(D3DXVECTOR4*, D3DXVECTOR4*) override {}
    void GetMatrix(D3DXMATRIX*, int) override {}
    void GetInverseMatrix(D3DXMATRIX*, int) override {}
    void TransformVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void MultiplyMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void GetRigidMatrix(D3DXMATRIX*, int) override {}
    void GetInverseRigidMatrix(D3DXMATRIX*, int) override {}
    void MultiplyRigidMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void TransformNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void MultiplyInverseMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void MultiplyInverseRigidMatrix(D3DXMATRIX*, const D3DXMATRIX*, int) override {}
    void TransformRigidVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformInverseVector(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformRigidNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}
    void TransformInverseNormal(D3DXVECTOR4*, const D3DXVECTOR3*, int) override {}

    std::string* m_pLog;
    char m_name;
    float m_depth;
    BOOL m_visible;
    std::function<void(C3DDevice*)> m_drawTranslucent;
};

// A renderer that draws the translucent pass only, as the sail renderer does.
class CTranslucentOnlyRenderer : public C3DObjectRenderer
{
public:
    void Render() override
    {
        for (ObjectMap::iterator it = m_objects.begin(); it != m_objects.end(); ++it)
            it->second->RenderTranslucent(m_pDevice);
        m_objects.clear();
    }
};

struct SColourVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
};

// A screen-space quad in one colour, through the stage-0 diffuse colour.
void DrawQuad(C3DDevice* device, float left, float top, float size, float z, D3DCOLOR colour)
{
    const SColourVertex v[4] = {{left, top, z, 1.0f, colour},
                                {left + size, top, z, 1.0f, colour},
                                {left, top + size, z, 1.0f, colour},
                                {left + size, top + size, z, 1.0f, colour}};
    device->SetTexture(0, NULL);
    device->SetStageOps(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                        D3DTA_DIFFUSE);
    device->SetVertexFormat(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->GetD3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SColourVertex));
}

class DrawListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hwnd = CreateTestWindow(64, 64);
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
        m_renderer.SetDevice(&m_device);
    }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
        PumpMessages();
    }
    HWND m_hwnd = NULL;
    CDX3DDeviceRequirement m_req;
    C3DDevice m_device;
    C3DObjectRenderer m_renderer;
};
}  // namespace

TEST(ObjectTest, DefaultsAndTypeIds)
{
    std::string log;
    CTestObject object(&log, 'a', -5.0f);
    object.RenderShadow(NULL);
    object.RenderShadowTranslucent(NULL);
    EXPECT_EQ("oata", log);
    D3DXCOLOR fade(1, 2, 3, 4);
    EXPECT_FALSE(object.GetFadeColor(&fade));
    EXPECT_EQ(1.0f, fade.r);
    EXPECT_TRUE(object.IsTypeOf(object.GetTypeID()));
    EXPECT_TRUE(object.IsExactType(C3DObject::s_typeId));
    EXPECT_EQ((void*)&object, object.CastTo(C3DObject::s_typeId));
    EXPECT_EQ(NULL, object.CastTo(C3DObject::s_typeId + 1000));
    UINT id = 0;
    const UINT first = AssignTypeId(&id);
    EXPECT_EQ(first, id);
    EXPECT_EQ(first + 1, NextTypeId());
}

TEST(ObjectTest, RendererDrawsOpaqueNearestFirstAndBlendedFarthestFirst)
{
    C3DDevice device;  // no Direct3D device: the state calls only fill the cache
    C3DObjectRenderer renderer;
    renderer.SetDevice(&device);
    std::string log;
    CTestObject distant(&log, 'f', -50.0f), close(&log, 'n', -2.0f), first(&log, '1', -10.0f),
        second(&log, '2', -10.0f), hidden(&log, 'h', -1.0f, FALSE);
    renderer.Add(&distant);
    renderer.Add(&first);
    renderer.Add(&hidden);
    renderer.Add(&close);
    renderer.Add(&second);
    EXPECT_EQ(4u, renderer.GetCount());
    renderer.Render();
    EXPECT_EQ("on" "o2" "o1" "of" "tf" "t1" "t2" "tn", log);
    EXPECT_EQ(0u, renderer.GetCount());

    std::list<I3DObject*> objects = {&distant, &close, &distant};
    RemoveObjectFromList(objects, &distant);
    RemoveObjectFromList(objects, &hidden);
    ASSERT_EQ(2u, objects.size());
    EXPECT_EQ(&close, objects.front());
}

TEST_F(DrawListTest, AnEmptyListSetsOnlyTheDefaultStateAndTheBlendSwitches)
{
    CCountingSeam seam;
    CSeamScope scope(&seam);
    m_renderer.Render();
    ASSERT_LE(2u, seam.renderStates.size());
    EXPECT_EQ((DWORD)D3DRS_ALPHABLENDENABLE, seam.renderStates[seam.renderStates.size() - 2]);
    EXPECT_EQ((DWORD)D3DRS_ALPHABLENDENABLE, seam.renderStates.back());
    // Once the default state is in the cache, only the default material (never
    // cached) and the two blend switches are sent.
    seam.ClearCounts();
    m_renderer.Render();
    EXPECT_EQ(1u, seam.counts[DEVCALL_MATERIAL]);
    EXPECT_EQ(3u, seam.Total());
    EXPECT_EQ(std::vector<DWORD>(2, D3DRS_ALPHABLENDENABLE), seam.renderStates);
    DWORD blending = FALSE;
    m_device.GetD3DDevice()->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
    EXPECT_EQ((DWORD)TRUE, blending);

    // A second Render without Add draws nothing.
    std::string log;
    CTestObject object(&log, 'a', -3.0f);
    m_renderer.Add(&object);
    m_renderer.Render();
    m_renderer.Render();
    EXPECT_EQ("oata", log);
}

TEST_F(DrawListTest, ASubclassDrawsOnePassThroughTheInterface)
{
    CTranslucentOnlyRenderer sails;
    I3DObjectRenderer* renderer = &sails;
    renderer->SetDevice(&m_device);
    std::string log;
    CTestObject nearer(&log, 'n', -2.0f), farther(&log, 'f', -20.0f), hidden(&log, 'h', -1.0f, FALSE);
    renderer->Add(&nearer);
    renderer->Add(&hidden);
    renderer->Add(&farther);
    renderer->Render();
    EXPECT_EQ("tf" "tn", log);
    EXPECT_EQ(0u, sails.GetCount());
}

TEST_F(DrawListTest, OverlappingTranslucentQuadsBlendFarThenNear)
{
    std::string log;
    // Half-transparent red behind half-transparent blue, added near first.
    CTestObject nearer(&log, 'n', -5.0f), farther(&log, 'f', -50.0f);
    nearer.m_drawTranslucent = [](C3DDevice* d) { DrawQuad(d, 16.0f, 16.0f, 32.0f, 0.2f, 0x800000FF); };
    farther.m_drawTranslucent = [](C3DDevice* d) { DrawQuad(d, 8.0f, 8.0f, 32.0f, 0.8f, 0x80FF0000); };
    IDirect3DDevice9* d3d = m_device.GetD3DDevice();
    d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    ASSERT_TRUE(SUCCEEDED(d3d->BeginScene()));
    m_renderer.Add(&nearer);
    m_renderer.Add(&farther);
    m_renderer.Render();
    d3d->EndScene();
    EXPECT_EQ("on" "of" "tf" "tn", log);

    std::vector<DWORD> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(ReadBackBuffer(d3d, &pixels, &w, &h));
    // Red at half strength, then blue over it: red halves again, blue is half.
    const struct
    {
        UINT x, y;
        DWORD expected;
    } kPixels[] = {{12, 12, 0xFF800000}, {24, 24, 0xFF400080}, {44, 44, 0xFF000080}, {4, 4, 0xFF000000}};
    for (const auto& p : kPixels)
        EXPECT_GE(3, ColorDistance(p.expected, PixelAt(pixels, w, p.x, p.y)))
            << p.x << "," << p.y << " " << std::hex << PixelAt(pixels, w, p.x, p.y);
}
