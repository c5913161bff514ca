// A window holding a selection list of 10,000 rows (each a sprite and a tile)
// scrolled down a page every frame, the window manager's tick and drawing
// pass run as the frame runs them, against the same window with an empty
// list in the same run (the anchor). Prints wall and processor time per
// frame of both, their ratios, and the primitives the list's row link holds.
#include <cstdio>

#include "bench/support/BenchImages.h"
#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/GameClock.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/MvBaseWindow.h"
#include "ui/RestoreManager.h"
#include "ui/WindowManager.h"
#include "ui/command/SelectionList.h"

namespace
{
const int kRows = 10000;
const int kRowHeight = 20;
const int kFrames = 200;
const int kImages = 64;

class CBenchRow : public CSelectListItem
{
public:
    explicit CBenchRow(DWORD id)
    {
        static const SPrimDef kLayout[2] = {{0, 2, 0}, {20, 0, 0}};
        SetPrims(kLayout, 2);
        SetItemId(id);
    }
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override
    {
        if (Place(rowRect, link))
            return;
        ClearPrims();
        POINT pos;
        GetPrimPos(&pos, 0);
        GetPrim(0).prim = link->AddSprite(static_cast<int>(GetItemId() % kImages), pos.x, pos.y, 3, 0xFFFFFFFF);
        GetPrim(1).prim = link->AddTileXYWH(GetPrimPos(&pos, 1)->x, pos.y, 200, kRowHeight, 2, 0x80306090);
    }
};

class CBenchWindow : public CMvBaseWindow
{
};

volatile DWORD g_clock = 1000;

struct SRun
{
    double wallMs;
    double cpuMs;
    double prims;  // the row link's primitives, averaged over the frames
};

// Creates the window with a list of `rows` rows and runs the frames.
SRun Run(C3DDevice& device, CRestoreManager& restore, int rows)
{
    CBenchWindow window;
    const RECT rc = {40, 40, 440, 480};
    window.Create(&rc, CDxWindow::kTopLevel, 0, 1, NULL);
    window.ShowWindow(0);
    CListBaseChild list(kRowHeight);
    const RECT listRect = {10, 10, 390, 430};
    list.Create(&listRect, CListBaseChild::kStyleSelectable, 2, &window);
    list.ShowWindow(2);
    for (int i = 0; i < rows; ++i)
        list.AddItem(new CBenchRow(static_cast<DWORD>(i)), 260);
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    const int page = listRect.bottom - listRect.top;

    auto frame = [&](int f) {
        if (list.GetVScroll().IsCreated()) {
            int pos = list.GetVScroll().GetPos() + page;
            if (pos > list.GetVScroll().GetRange() - page)
                pos = 0;
            list.SetScrollPos(pos);
        }
        g_clock += 16;
        CDxWindowManager::Tick();
        restore.RefreshLinks();
        d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        CDxWindowManager::DrawWindows();
        device.SetFullViewport();
        d3d->Present(NULL, NULL, NULL, NULL);
        (void)f;
    };
    for (int f = 0; f < 10; ++f)  // settle
        frame(f);
    double prims = 0;
    const double wall = NowMs(), cpu = CpuMs();
    for (int f = 0; f < kFrames; ++f) {
        frame(f);
        prims += list.GetRowLink() != NULL ? list.GetRowLink()->GetPrimitiveCount() : 0;
    }
    SRun run = {(NowMs() - wall) / kFrames, (CpuMs() - cpu) / kFrames, prims / kFrames};
    list.DestroyWindow();
    window.DestroyWindow();
    return run;
}
}

int main()
{
    HWND hwnd = CreateBenchWindow("UiListBench", 800, 600);
    CDX3DDeviceRequirement req;
    C3DDevice device;
    DWORD error = 0;
    if (hwnd == NULL || !device.Create(hwnd, hwnd, &req, &error)) {
        printf("ui list bench: FAILED: no device (0x%08lX)\n", static_cast<unsigned long>(error));
        return 1;
    }
    SetCurrent3DDevice(&device);
    device.SetDefaultState();
    CGraphicManager manager;
    if (!InstallBenchImages(manager, kImages)) {
        printf("ui list bench: FAILED: no texture\n");
        return 1;
    }
    CRestoreManager restore;
    SetManualClock(&g_clock);
    CDxWindowManager::Reset();
    CDxWindowManager::OnScreenSize(800, 600);

    const SRun empty = Run(device, restore, 0);
    const SRun full = Run(device, restore, kRows);

    printf("ui list bench: a window with a selection list scrolled a page a frame, %d frames\n", kFrames);
    printf("  %d rows:  %.3f ms/frame wall, %.3f ms/frame processor, %.1f primitives in the row link\n", kRows,
           full.wallMs, full.cpuMs, full.prims);
    printf("  anchor, empty list: %.3f ms/frame wall, %.3f ms/frame processor, %.1f primitives in the row link\n",
           empty.wallMs, empty.cpuMs, empty.prims);
    printf("  ratio %d rows/empty: wall %.2f, processor %.2f\n", kRows, empty.wallMs > 0 ? full.wallMs / empty.wallMs : 0.0,
           empty.cpuMs > 0 ? full.cpuMs / empty.cpuMs : 0.0);

    CDxWindowManager::Shutdown();
    SetManualClock(NULL);
    manager.DestroySets();
    device.Shutdown();
    return 0;
}
