// The frame cost of the flat ocean at 1024 x 768 on one device: the full
// water (reflection, refraction, foam and shadow maps at 512 and the sun
// glitter; PreRender draws 100 boxes into the maps, then Render draws the
// water), Render alone, and the floor of the same device: a clear and a
// present of the same size. The three run interleaved in rounds; each prints
// the median wall and processor time per frame over the rounds and its ratio
// to the floor's.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "engine/texture/Texture.h"
#include "environment/ocean/OceanFactory.h"
#include "environment/ocean/flat/FlatOcean.h"
#include "platform/afx/AfxCore.h"
#include "scenes/base/OceanEnvironment.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
const int kMapSize = 512;
const int kBoxes = 100;
const int kRounds = 9;
const int kFramesPerRound = 40;

struct SBoxVertex {
    float x, y, z;
    DWORD colour;
};

// 100 boxes of 12 triangles in a field in front of the camera, above the water.
std::vector<SBoxVertex> MakeBoxes()
{
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    std::vector<SBoxVertex> out;
    for (int i = 0; i < kBoxes; ++i) {
        const float cx = -2250.0f + 500.0f * (i % 10), cz = -500.0f - 400.0f * (i / 10), size = 120.0f;
        const DWORD colour = 0xFF000000 | ((i * 40) & 0xFF) << 16 | ((i * 90) & 0xFF) << 8 | 0x80;
        float corner[8][3];
        for (int k = 0; k < 8; ++k) {
            corner[k][0] = cx + ((k & 1) ? size : -size);
            corner[k][1] = (k & 2) ? 2.0f * size : 10.0f;
            corner[k][2] = cz + ((k & 4) ? size : -size);
        }
        for (const auto& f : faces) {
            const int tri[6] = {f[0], f[1], f[2], f[0], f[2], f[3]};
            for (int k : tri)
                out.push_back({corner[k][0], corner[k][1], corner[k][2], colour});
        }
    }
    return out;
}

// The scene side: every map on at 512, the sun on with shadows, and the
// boxes drawn into each map.
class CBenchOceanEnvironment : public CMvOceanEnvironment
{
public:
    CBenchOceanEnvironment() : m_pTexture(NULL), m_boxes(MakeBoxes())
    {
        m_sun.m_color = D3DXCOLOR(1.0f, 0.9f, 0.8f, 1.0f);
        m_sun.m_ambient = D3DXCOLOR(0.2f, 0.2f, 0.2f, 0.0f);
        m_sun.m_direction = D3DXVECTOR3(0.3f, -0.5f, 0.81f);
    }
    ~CBenchOceanEnvironment() override { C3DResource::Release(m_pTexture); }

    // Eight images of a slowly turning ripple normal map.
    BOOL MakeTexture(CDX3DDevice* device)
    {
        m_pTexture = CDXTexture::AllocTexture(NULL, 8);
        if (m_pTexture == NULL)
            return FALSE;
        for (UINT i = 0; i < 8; ++i) {
            IDirect3DTexture9* t = NULL;
            if (FAILED(device->GetD3DDevice()->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, NULL)))
                return FALSE;
            D3DLOCKED_RECT locked;
            if (SUCCEEDED(t->LockRect(0, &locked, NULL, 0))) {
                for (UINT y = 0; y < 64; ++y)
                    for (UINT x = 0; x < 64; ++x) {
                        const BYTE r = (BYTE)(128 + 50 * sinf(0.2f * (x + 4 * i)));
                        const BYTE g = (BYTE)(128 + 50 * cosf(0.3f * (y + 3 * i)));
                        ((DWORD*)((BYTE*)locked.pBits + y * locked.Pitch))[x] = 0xFF0000F0 | r << 16 | g << 8;
                    }
                t->UnlockRect(0);
            }
            t->GenerateMipSubLevels();
            SDXImage* image = (SDXImage*)calloc(1, sizeof(SDXImage));
            image->fixedFrame = -1;
            image->textureCount = 1;
            image->textures[0] = t;
            m_pTexture->SetImage(device, i, image);
        }
        return TRUE;
    }

    CDXTexture* LoadOceanTexture() override
    {
        if (m_pTexture != NULL)
            m_pTexture->AddRef();
        return m_pTexture;
    }
    BOOL IsReflectionEnabled() override { return TRUE; }
    BOOL IsShadedReflectionEnabled() override { return FALSE; }
    BOOL IsRefractionEnabled() override { return TRUE; }
    int GetShoalLevel() override { return 0; }
    BOOL IsWaveEnabled() override { return TRUE; }
    BOOL IsSunEnabled() override { return TRUE; }
    BOOL IsSunHighQuality() override { return TRUE; }
    BOOL IsWaveHighQuality() override { return FALSE; }
    void GetSunColor(D3DXVECTOR4* out) override { *out = D3DXVECTOR4(1.0f, 0.9f, 0.8f, 1.0f); }
    CParallelLight* GetSunLight() override { return &m_sun; }
    int GetOffscreenFormat() override { return D3DFMT_A8R8G8B8; }
    int GetTextureSize0() override { return kMapSize; }
    int GetTextureSize1() override { return kMapSize; }
    int GetTextureSize2() override { return kMapSize; }
    int GetTextureSize3() override { return kMapSize; }
    int GetTextureSize4() override { return kMapSize; }
    int GetWaterLevel() override { return 0; }

    void RenderReflection(CDX3DDevice* device) override { DrawBoxes(device); }
    void RenderRefraction(CDX3DDevice* device) override { DrawBoxes(device); }
    void RenderSurfaceEffects(CDX3DDevice* device) override { DrawBoxes(device); }
    // The shadow casters are drawn outside a scene: they bracket their own.
    void RenderSunReflection(CDX3DDevice* device) override
    {
        if (SUCCEEDED(device->GetD3DDevice()->BeginScene())) {
            DrawBoxes(device);
            device->GetD3DDevice()->EndScene();
        }
    }

    void DrawBoxes(CDX3DDevice* device)
    {
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        d3d->SetTransform(D3DTS_WORLD, &identity);
        device->SetLightingEnable(FALSE);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, (UINT)m_boxes.size() / 3, m_boxes.data(), sizeof(SBoxVertex));
    }

private:
    CParallelLight m_sun;
    CDXTexture* m_pTexture;
    std::vector<SBoxVertex> m_boxes;
};

enum EFrameKind { FRAME_FLOOR, FRAME_FULL, FRAME_RENDER, FRAME_KINDS };
const char* const kKindNames[FRAME_KINDS] = {
    "floor: clear + present",
    "flat ocean: PreRender (100 boxes into 4 maps) + Render",
    "flat ocean: Render alone",
};

void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void RunFrame(C3DDevice& device, COcean* ocean, EFrameKind kind)
{
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    if (kind == FRAME_FULL)
        ocean->PreRender(&device);
    d3d->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6080A0, 1.0f, 0);
    if (kind != FRAME_FLOOR && SUCCEEDED(d3d->BeginScene())) {
        ocean->Render(&device);
        d3d->EndScene();
    }
    d3d->Present(NULL, NULL, NULL, NULL);
    Pump();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main()
{
    HMODULE resources = LoadLibraryA("MrvNetRs.dll");
    if (resources == NULL) {
        std::printf("MrvNetRs.dll is not beside the benchmark\n");
        return 1;
    }
    AfxSetResourceHandle(resources);
    HWND hwnd = CreateBenchWindow("MrvOceanBench", kWidth, kHeight);
    C3DDevice device;
    CDX3DDeviceRequirement requirement;
    DWORD error = 0;
    if (hwnd == NULL || !device.Create(hwnd, hwnd, &requirement, &error)) {
        std::printf("no Direct3D device (0x%08lx)\n", (unsigned long)error);
        return 1;
    }
    device.SetVertexShaderGenerator(NULL);
    device.SetDefaultState();
    device.SetDefaultTextureState();
    std::printf("device: %u x %u back buffer\n", device.GetBackBufferWidth(), device.GetBackBufferHeight());

    CBenchOceanEnvironment environment;
    COcean* ocean = NULL;
    if (environment.MakeTexture(&device))
        ocean = CreateFlatOcean(&device, &environment, 0.0f);
    if (ocean == NULL) {
        std::printf("the flat ocean was not made\n");
        device.Shutdown();
        return 1;
    }
    CDXFlatOcean* flat = static_cast<CDXFlatOcean*>(ocean);
    std::printf("passes recorded: %u; maps: reflection %s, refraction %s, foam %s, shadow %s\n",
                (unsigned)flat->m_passes.size(), flat->m_pReflectionMap ? "yes" : "no",
                flat->m_pRefractionMap ? "yes" : "no", flat->m_pFoamMap ? "yes" : "no",
                flat->m_pShadowMap ? "yes" : "no");

    CCamera camera;
    const D3DXVECTOR4 eye(0.0f, 300.0f, 0.0f, 1.0f), target(0.0f, 100.0f, -2000.0f, 1.0f), up(0.0f, 1.0f, 0.0f, 0.0f);
    camera.SetLookAt(&eye, &target, &up);
    camera.SetProjection(D3DX_PI / 3.0f, 1.0f, 10.0f, 20000.0f);
    device.SetCamera(&camera);

    // Settle: the first frames make what the driver makes lazily.
    for (int kind = 0; kind < FRAME_KINDS; ++kind)
        for (int i = 0; i < 10; ++i)
            RunFrame(device, ocean, (EFrameKind)kind);

    std::vector<double> wall[FRAME_KINDS], cpu[FRAME_KINDS];
    for (int round = 0; round < kRounds; ++round) {
        for (int kind = 0; kind < FRAME_KINDS; ++kind) {
            const double w0 = NowMs(), c0 = CpuMs();
            for (int i = 0; i < kFramesPerRound; ++i) {
                ocean->Update(1.0f / 60.0f);
                RunFrame(device, ocean, (EFrameKind)kind);
            }
            wall[kind].push_back((NowMs() - w0) / kFramesPerRound);
            cpu[kind].push_back((CpuMs() - c0) / kFramesPerRound);
        }
    }

    std::printf("%d rounds of %d frames each, interleaved; medians per frame at %d x %d, maps %d:\n", kRounds,
                kFramesPerRound, kWidth, kHeight, kMapSize);
    const double floorWall = Median(wall[FRAME_FLOOR]), floorCpu = Median(cpu[FRAME_FLOOR]);
    for (int kind = 0; kind < FRAME_KINDS; ++kind) {
        const double w = Median(wall[kind]), c = Median(cpu[kind]);
        std::printf("  %-56s wall %7.3f ms (%.2f x floor), processor %7.3f ms (%.2f x floor)\n", kKindNames[kind], w,
                    floorWall > 0 ? w / floorWall : 0.0, c, floorCpu > 0 ? c / floorCpu : 0.0);
    }

    device.SetCamera(NULL);
    ReleaseOcean(ocean, &device);
    device.Shutdown();
    DestroyWindow(hwnd);
    FreeLibrary(resources);
    return 0;
}
