// Draws 100 windows, each a draw link with a window brush, 10 sprites and 10
// still sprites (pictures of still set 4 of the boot tree written beside the
// program), for a number of frames, and prints the frame time, draw calls and states sent
// per frame, next to the same quads drawn from one vertex buffer in one call
// in the same run (the anchor).
#include <cstdio>
#include <vector>

#include "bench/support/BenchImages.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/RestoreManager.h"
#include "ui/StillCache.h"
#include "ui/StillSprite.h"
#include "ui/WindowBrush.h"

namespace
{
const int kWindows = 100;
const int kSpritesPerWindow = 10;
const int kStillsPerWindow = 10;
const int kStillSet = 4;  // one 32 x 16 picture
const int kFrames = 60;
const int kImages = 1100;

class CCountingSeam : public CDeviceSeam
{
public:
    void OnStateSent(EDeviceCall, DWORD, DWORD) override { ++states; }
    UINT states = 0;
};


}

int main()
{
    HWND hwnd = CreateBenchWindow("UiBench", 800, 600);
    CDX3DDeviceRequirement req;
    C3DDevice device;
    DWORD error = 0;
    if (hwnd == NULL || !device.Create(hwnd, hwnd, &req, &error))
    {
        printf("ui bench: FAILED: no device (0x%08lX)\n", static_cast<unsigned long>(error));
        return 1;
    }
    SetCurrent3DDevice(&device);
    device.SetDefaultState();
    CGraphicManager manager;
    if (!InstallBenchImages(manager, kImages))
    {
        printf("ui bench: FAILED: no texture\n");
        return 1;
    }
    CStillCache** stills = GetStillSets();
    InitStillSets(stills);
    if (stills[kStillSet] == NULL)
    {
        printf("ui bench: FAILED: still set %d of the boot tree did not open\n", kStillSet);
        return 1;
    }
    CRestoreManager restore;
    IDirect3DDevice9* d3d = device.GetD3DDevice();

    // The windows: a brush (style 6, nine quads), 10 sprites and 10 still sprites each.
    std::vector<CMvDrawLink*> links;
    std::vector<STexturedVertex> quads;
    for (int w = 0; w < kWindows; ++w)
    {
        CMvDrawLink* link = new CMvDrawLink;
        const int x = (w % 10) * 78, y = (w / 10) * 58;
        const RECT r = {x, y, x + 76, y + 56};
        link->SetRect(&r);
        AddWindowBrush(link, 6, 0, 0, 76, 56, 0, 0xFFFFFFFF);
        for (int s = 0; s < kSpritesPerWindow; ++s)
            link->AddSprite(s * 7 % kImages, 4 + (s % 5) * 14, 4 + (s / 5) * 12, 1, 0xFFFFFFFF);
        for (int s = 0; s < kStillsPerWindow; ++s)
            link->AddStillSprite(kStillSet, 0, 0, 4 + (s % 5) * 14, 28 + (s / 5) * 12, 2, 0xFFFFFFFF, 0.0f, 0, 0);
        CRestoreManager::AddLink(link);
        links.push_back(link);
        // The anchor's copy: the same quads as two triangles each.
        for (int q = 0; q < 9 + kSpritesPerWindow + kStillsPerWindow; ++q)
        {
            const float l = static_cast<float>(x + q % 10 * 7), t = static_cast<float>(y + q / 10 * 12);
            const float rr = l + 8, b = t + 8;
            const STexturedVertex v[6] = {{l, t, 1, 1, 0xFFFFFFFF, 0, 0},    {rr, t, 1, 1, 0xFFFFFFFF, 0.125f, 0},
                                          {l, b, 1, 1, 0xFFFFFFFF, 0, 0.125f}, {rr, t, 1, 1, 0xFFFFFFFF, 0.125f, 0},
                                          {l, b, 1, 1, 0xFFFFFFFF, 0, 0.125f}, {rr, b, 1, 1, 0xFFFFFFFF, 0.125f, 0.125f}};
            quads.insert(quads.end(), v, v + 6);
        }
    }

    CCountingSeam seam;
    CDeviceSeam* previous = SetDeviceSeam(&seam);

    // The layer: refresh (nothing dirty after the first frame), then every link.
    restore.RefreshLinks();
    UINT drawCalls = 0;
    seam.states = 0;
    const double start = NowMs();
    for (int f = 0; f < kFrames; ++f)
    {
        d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        restore.RefreshLinks();
        for (CMvDrawLink* link : links)
        {
            link->Draw();
            for (CDrawPrimitive* p = link->GetFirst(); p; p = link->GetNext(p))
                drawCalls += p->WasDrawn() ? 1 : 0;  // every drawn primitive makes one call
        }
        device.SetFullViewport();
        d3d->Present(NULL, NULL, NULL, NULL);
    }
    const double layerMs = (NowMs() - start) / kFrames;
    const double layerStates = static_cast<double>(seam.states) / kFrames;

    // The anchor: the same number of quads from one buffer in one call.
    IDirect3DVertexBuffer9* vb = NULL;
    const UINT bytes = static_cast<UINT>(quads.size() * sizeof(STexturedVertex));
    d3d->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY, kFvfTexturedVertex, D3DPOOL_MANAGED, &vb, NULL);
    void* bits = NULL;
    if (vb == NULL || FAILED(vb->Lock(0, bytes, &bits, 0)))
    {
        printf("ui bench: FAILED: no anchor buffer\n");
        return 1;
    }
    memcpy(bits, quads.data(), bytes);
    vb->Unlock();
    seam.states = 0;
    UINT anchorCalls = 0;
    const double anchorStart = NowMs();
    for (int f = 0; f < kFrames; ++f)
    {
        d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device.SetFullViewport();
        if (BeginDeviceScene(d3d))
        {
            device.SetVertexFormat(kFvfTexturedVertex);
            device.SetTexture(0, manager.GetImageTexture(0));
            device.SetStreamSource(0, vb, sizeof(STexturedVertex));
            device.DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(quads.size() / 3));
            ++anchorCalls;
            EndDeviceScene(d3d);
        }
        d3d->Present(NULL, NULL, NULL, NULL);
    }
    const double anchorMs = (NowMs() - anchorStart) / kFrames;
    const double anchorStates = static_cast<double>(seam.states) / kFrames;
    SetDeviceSeam(previous);
    device.SetStreamSource(0, NULL, 0);
    vb->Release();

    printf("ui bench: %d windows x (brush + %d sprites + %d still sprites), %d frames\n", kWindows,
           kSpritesPerWindow, kStillsPerWindow, kFrames);
    printf("  2D layer: %.3f ms/frame, %.1f draw calls/frame, %.1f states/frame\n", layerMs,
           static_cast<double>(drawCalls) / kFrames, layerStates);
    printf("  anchor (same %u quads, one buffer, one call): %.3f ms/frame, %.1f draw calls/frame, %.1f states/frame\n",
           static_cast<unsigned>(quads.size() / 6), anchorMs, static_cast<double>(anchorCalls) / kFrames,
           anchorStates);
    printf("  ratio layer/anchor: frame time %.2f\n", anchorMs > 0 ? layerMs / anchorMs : 0.0);

    for (CMvDrawLink* link : links)
    {
        CRestoreManager::RemoveLink(link);
        link->RemoveAll(TRUE);
        delete link;
    }
    ReleaseStillSets(stills);
    manager.DestroySets();
    device.Shutdown();
    return 0;
}
