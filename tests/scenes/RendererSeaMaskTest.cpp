// The sea keeps its water out of the ships' hulls through the stencil
// buffer: drawn on a device with a stencil buffer and read back, the hull of
// a floating ship shows the ship, a sinking ship's hull shows the sea.
#include <gtest/gtest.h>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "models/ship/MvShipModel.h"
#include "scenes/renderers/SeaRenderers.h"
#include "tests/ui/DrawTestSupport.h"

namespace
{
const DWORD kShipRed = 0xFFFF0000;
const DWORD kSeaBlue = 0xFF0000FF;

class CStencilRequirement : public CDX3DDeviceRequirement
{
public:
    UINT GetDepthFormats(const D3DFORMAT** table) override
    {
        static const D3DFORMAT formats[] = {D3DFMT_D24S8};
        *table = formats;
        return 1;
    }
};

C3DDevice* GetStencilDevice(const char** why)
{
    static C3DDevice* s_device = NULL;
    static const char* s_why = NULL;
    static BOOL s_tried = FALSE;
    if (!s_tried)
    {
        s_tried = TRUE;
        static CStencilRequirement s_req;
        HWND hwnd = CreateDrawTestWindow(160, 120);
        C3DDevice* device = hwnd ? new C3DDevice : NULL;
        DWORD error = 0;
        if (!device)
            s_why = "no window";
        else if (!device->Create(hwnd, hwnd, &s_req, &error))
        {
            s_why = "no Direct3D device with a D24S8 depth-stencil buffer under Wine";
            delete device;
        }
        else if (device->m_stencilBits == 0)
            s_why = "the device has no stencil bits";
        else
            s_device = device;
    }
    *why = s_why;
    return s_device;
}

struct SQuadVertex
{
    float x, y, z, rhw;
    DWORD color;
};

// A screen rectangle in one colour at a depth.
void DrawQuad(C3DDevice* device, float l, float t, float r, float b, float z, DWORD color)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const SQuadVertex v[4] = {{l, t, z, 1, color}, {r, t, z, 1, color}, {l, b, z, 1, color}, {r, b, z, 1, color}};
    d3d->SetVertexShader(NULL);
    d3d->SetPixelShader(NULL);
    d3d->SetTexture(0, NULL);
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d3d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(SQuadVertex));
}

// The hull's inside: the middle of the screen.
class CHullMask : public C3DObject
{
public:
    BOOL CheckVisible(C3DDevice*, float*) override { return FALSE; }
    void Render(C3DDevice* device) override { DrawQuad(device, 60, 40, 100, 80, 0.0f, 0xFF00FF00); }
    void RenderTranslucent(C3DDevice*) override {}
    void GetBoundingBox(D3DXVECTOR4*, D3DXVECTOR4*) override {}
    void GetMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
    void GetInverseRigidMatrix(D3DXMATRIX* out, int) override { D3DXMatrixIdentity(out); }
};

// A red ship behind the sea surface's depth.
class CRedShip : public CMvShipModel
{
public:
    BOOL CheckVisible(C3DDevice*, float* depth) override
    {
        *depth = -100.0f;
        return TRUE;
    }
    void Render(C3DDevice* device) override { DrawQuad(device, 50, 30, 110, 90, 0.9f, kShipRed); }
    void RenderTranslucent(C3DDevice*) override {}
};

class CSeaScene : public IRendererScene
{
public:
    BOOL HasOcean() override { return TRUE; }
    void DrawOcean(C3DDevice* device) override { DrawQuad(device, 0, 0, 160, 120, 0.5f, kSeaBlue); }
};
}  // namespace

TEST(RendererSeaMaskTest, TheWaterStaysOutOfFloatingHullsButCoversSinkingOnes)
{
    const char* why = NULL;
    C3DDevice* device = GetStencilDevice(&why);
    ASSERT_TRUE(device != NULL) << why;
    const struct
    {
        float sinking;
        DWORD hull;
    } rows[] = {{0.0f, kShipRed}, {0.049f, kShipRed}, {0.05f, kSeaBlue}};
    for (const auto& row : rows)
    {
        CSeaScene scene;
        CSeaRenderer renderer(&scene);
        CHullMask mask;
        CRedShip ship;
        ship.SetWaterMask(&mask);
        ship.SetSinking(row.sinking);
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        ASSERT_TRUE(BeginDeviceScene(d3d));
        renderer.SetDevice(device);
        renderer.Add(&ship);
        renderer.UpdateVisibleList();
        renderer.Render();
        EndDeviceScene(d3d);
        std::vector<DWORD> pixels;
        ASSERT_TRUE(ReadBack(device, &pixels));
        EXPECT_TRUE(IsNear(row.hull, PixelAt(device, pixels, 80, 60)))
            << "sinking " << row.sinking << ": " << std::hex << PixelAt(device, pixels, 80, 60);
        // Outside the mask the sea covers the ship and the rest.
        EXPECT_TRUE(IsNear(kSeaBlue, PixelAt(device, pixels, 55, 35))) << std::hex << PixelAt(device, pixels, 55, 35);
        EXPECT_TRUE(IsNear(kSeaBlue, PixelAt(device, pixels, 5, 5)));
    }
}
