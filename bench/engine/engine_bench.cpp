// Draws a fixed scene of lit, textured, fogged meshes through the render-state
// cache for a number of frames, through the fixed-function pipeline and
// through the generated vertex shaders, and prints frames per second and the
// states sent per frame.
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/support/BenchWindow.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"

namespace
{
const UINT kMeshes = 100;
const UINT kFrames = 60;
const UINT kRings = 10;
const UINT kSegments = 14;
const UINT kTextures = 4;
const UINT kMaterials = 3;

class CCountingSeam : public CDeviceSeam
{
public:
    void OnStateSent(EDeviceCall call, DWORD, DWORD) override { ++counts[call]; }
    UINT counts[DEVCALL_COUNT] = {};
};

struct SVertex
{
    float x, y, z, nx, ny, nz, u, v;
};
const DWORD kFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

IDirect3DVertexBuffer9* MakeSphere(IDirect3DDevice9* device, UINT* triangles)
{
    std::vector<SVertex> grid((kRings + 1) * (kSegments + 1));
    for (UINT r = 0; r <= kRings; ++r)
        for (UINT s = 0; s <= kSegments; ++s)
        {
            const float theta = D3DX_PI * r / kRings, phi = 2.0f * D3DX_PI * s / kSegments;
            SVertex& v = grid[r * (kSegments + 1) + s];
            v.nx = sinf(theta) * cosf(phi);
            v.ny = cosf(theta);
            v.nz = sinf(theta) * sinf(phi);
            v.x = v.nx;
            v.y = v.ny;
            v.z = v.nz;
            v.u = (float)s / kSegments;
            v.v = (float)r / kRings;
        }
    std::vector<SVertex> list;
    for (UINT r = 0; r < kRings; ++r)
        for (UINT s = 0; s < kSegments; ++s)
        {
            const UINT a = r * (kSegments + 1) + s, c = a + kSegments + 1;
            list.insert(list.end(), {grid[a], grid[a + 1], grid[c], grid[a + 1], grid[c + 1], grid[c]});
        }
    IDirect3DVertexBuffer9* vb = NULL;
    device->CreateVertexBuffer((UINT)(list.size() * sizeof(SVertex)), D3DUSAGE_WRITEONLY, kFormat, D3DPOOL_MANAGED,
                               &vb, NULL);
    void* p = NULL;
    vb->Lock(0, 0, &p, 0);
    memcpy(p, list.data(), list.size() * sizeof(SVertex));
    vb->Unlock();
    *triangles = (UINT)list.size() / 3;
    return vb;
}

void RunPass(C3DDevice& device, BOOL generated, IDirect3DVertexBuffer9* vb, UINT triangles,
             IDirect3DTexture9** textures)
{
    device.SetVertexShaderGenerator(generated ? &device.GetVertexShaderGenerator() : NULL);
    CCamera camera;
    camera.SetProjection(D3DX_PI / 4, 1.0f, 1.0f, 200.0f);
    const D3DXVECTOR4 eye(0, 20, 40, 1), target(0, 0, 0, 1);
    camera.SetEyeTarget(&eye, &target);
    device.SetCamera(&camera);

    CParallelLight sun;
    sun.SetColor(0.9f, 0.85f, 0.8f, 1.0f, 0.2f);
    sun.m_direction = D3DXVECTOR3(-0.4f, -0.8f, -0.45f);
    CPointLight lamp;
    lamp.m_color = D3DXCOLOR(1.0f, 0.6f, 0.3f, 1.0f);
    lamp.m_position = D3DXVECTOR3(5, 5, 5);
    lamp.m_range = 100.0f;
    D3DMATERIAL9 materials[kMaterials] = {};
    for (UINT m = 0; m < kMaterials; ++m)
    {
        materials[m].Diffuse = D3DXCOLOR(0.5f + 0.2f * m, 0.8f, 1.0f - 0.2f * m, 1.0f);
        materials[m].Ambient = D3DXCOLOR(0.3f, 0.3f, 0.3f, 1.0f);
        materials[m].Specular = D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f);
        materials[m].Power = m == 2 ? 16.0f : 0.0f;
    }

    CCountingSeam seam;
    CDeviceSeam* previous = SetDeviceSeam(&seam);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    for (UINT frame = 0; frame < kFrames; ++frame)
    {
        if (!device.PrepareFrame())
            continue;
        device.SetDefaultState();
        device.SetLight(0, &sun);
        device.SetLight(1, &lamp);
        device.SetAmbientColor(0x00202020);
        device.SetFog(D3DFOG_LINEAR, 30.0f, 90.0f, 0xFF8090A0);
        device.SetDiffuseMaterialSource(D3DMCS_MATERIAL);
        device.SetAmbientMaterialSource(D3DMCS_MATERIAL);
        d3d->BeginScene();
        device.SetVertexFormat(kFormat);
        device.SetStreamSource(0, vb, sizeof(SVertex));
        for (UINT i = 0; i < kMeshes; ++i)
        {
            D3DXMATRIX world;
            D3DXMatrixTranslation(&world, (float)(i % 20) * 3.0f - 30.0f, 0.0f, (float)(i / 20) * -4.0f + 10.0f);
            device.SetWorldMatrix(world, 0);
            device.SetMaterial(materials[i % kMaterials]);
            device.SetTexture(0, textures[(i / 5) % kTextures]);
            device.SetAlphaBlendEnable(i % 10 == 9);
            device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles);
        }
        d3d->EndScene();
        device.Present();
    }
    QueryPerformanceCounter(&end);
    SetDeviceSeam(previous);
    const double seconds = (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
    const double states = (double)(seam.counts[DEVCALL_RENDERSTATE] + seam.counts[DEVCALL_TEXTURESTAGESTATE] +
                                   seam.counts[DEVCALL_SAMPLERSTATE]) / kFrames;
    UINT all = 0;
    for (UINT c = 0; c < DEVCALL_COUNT; ++c)
        all += seam.counts[c];
    printf("engine %-14s %u meshes x %u triangles, %u frames: %.1f frames/s, %.1f render/stage/sampler states "
           "per frame, %.1f device calls per frame (%.1f constant uploads, %.1f textures)\n",
           generated ? "generated-vs" : "fixed-function", kMeshes, triangles, kFrames, kFrames / seconds, states,
           (double)all / kFrames, (double)seam.counts[DEVCALL_VSCONSTANT] / kFrames,
           (double)seam.counts[DEVCALL_TEXTURE] / kFrames);
    device.DisableAllLights();
    device.SetFog(D3DFOG_NONE, 0, 0, 0);
    device.SetCamera(NULL);
}
}  // namespace

int main()
{
    HWND hwnd = CreateBenchWindow("EngineBench", 640, 480);
    C3DDevice device;
    CDX3DDeviceRequirement requirement;
    requirement.presentFlags = 0;
    DWORD error = 0;
    if (!device.Create(hwnd, hwnd, &requirement, &error))
    {
        printf("engine bench: no device (%08lx)\n", (unsigned long)error);
        return 1;
    }
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    IDirect3DTexture9* textures[kTextures] = {};
    for (UINT t = 0; t < kTextures; ++t)
    {
        d3d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[t], NULL);
        D3DLOCKED_RECT locked;
        textures[t]->LockRect(0, &locked, NULL, 0);
        for (UINT y = 0; y < 64; ++y)
            for (UINT x = 0; x < 64; ++x)
                ((DWORD*)((BYTE*)locked.pBits + y * locked.Pitch))[x] = ((x ^ y) & (8 << t)) ? 0xFFFFFFFF : 0xFF406080;
        textures[t]->UnlockRect(0);
    }
    UINT triangles = 0;
    IDirect3DVertexBuffer9* vb = MakeSphere(d3d, &triangles);
    RunPass(device, FALSE, vb, triangles, textures);
    RunPass(device, TRUE, vb, triangles, textures);
    vb->Release();
    for (UINT t = 0; t < kTextures; ++t)
        textures[t]->Release();
    device.Shutdown();
    DestroyWindow(hwnd);
    return 0;
}
