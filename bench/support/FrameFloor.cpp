// A bare device's Clear + Present loop, the floor of every frame benchmark.
#include "bench/support/FrameFloor.h"

#include "bench/support/BenchMeasure.h"

namespace {

const char kFloorWindowClass[] = "MrvFrameFloor";
const int kSettleFrames = 30;

bool HasStencil(D3DFORMAT format)
{
    return format == D3DFMT_D24S8 || format == D3DFMT_D24X4S4 || format == D3DFMT_D15S1 || format == D3DFMT_D24FS8;
}

HWND CreateFloorWindow(UINT width, UINT height)
{
    static const bool registered = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = kFloorWindowClass;
        return RegisterClassA(&wc) != 0;
    }();
    if (!registered)
        return NULL;
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT r = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    AdjustWindowRect(&r, style, FALSE);
    HWND hwnd = CreateWindowA(kFloorWindowClass, "frame floor", style, 0, 0, r.right - r.left, r.bottom - r.top, NULL,
                              NULL, GetModuleHandleA(NULL), NULL);
    if (hwnd != NULL)
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace

bool CaptureFrameFloorSetup(IDirect3DDevice9* device, SFrameFloorSetup* setup)
{
    if (device == NULL || setup == NULL)
        return false;
    D3DDEVICE_CREATION_PARAMETERS creation;
    if (FAILED(device->GetCreationParameters(&creation)))
        return false;
    IDirect3DSwapChain9* chain = NULL;
    if (FAILED(device->GetSwapChain(0, &chain)))
        return false;
    const HRESULT hr = chain->GetPresentParameters(&setup->present);
    IDirect3DSurface9* back = NULL;
    D3DSURFACE_DESC desc = {};
    const bool sized = SUCCEEDED(chain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back)) && SUCCEEDED(back->GetDesc(&desc));
    if (back != NULL)
        back->Release();
    chain->Release();
    if (FAILED(hr) || !sized)
        return false;
    setup->adapter = creation.AdapterOrdinal;
    setup->deviceType = creation.DeviceType;
    setup->behaviorFlags = creation.BehaviorFlags;
    setup->present.BackBufferWidth = desc.Width;
    setup->present.BackBufferHeight = desc.Height;
    return true;
}

SFrameFloor MeasureFrameFloor(const SFrameFloorSetup& setup, int frames)
{
    SFrameFloor floor;
    HWND hwnd = CreateFloorWindow(setup.present.BackBufferWidth, setup.present.BackBufferHeight);
    if (hwnd == NULL) {
        floor.failure = "no window";
        return floor;
    }
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    IDirect3DDevice9* device = NULL;
    D3DPRESENT_PARAMETERS pp = setup.present;
    pp.hDeviceWindow = hwnd;
    if (d3d == NULL) {
        floor.failure = "no Direct3D";
    } else if (FAILED(d3d->CreateDevice(setup.adapter, setup.deviceType, hwnd, setup.behaviorFlags, &pp, &device))) {
        floor.failure = "the device was refused";
    } else {
        DWORD flags = D3DCLEAR_TARGET;
        if (pp.EnableAutoDepthStencil)
            flags |= D3DCLEAR_ZBUFFER | (HasStencil(pp.AutoDepthStencilFormat) ? D3DCLEAR_STENCIL : 0);
        auto frame = [&] {
            device->Clear(0, NULL, flags, 0, 1.0f, 0);
            device->Present(NULL, NULL, NULL, NULL);
            PumpMessages();
        };
        for (int i = 0; i < kSettleFrames; ++i)
            frame();
        const double wallStart = NowMs();
        const double cpuStart = CpuMs();
        for (int i = 0; i < frames; ++i)
            frame();
        floor.frames = frames;
        floor.wallMsPerFrame = frames > 0 ? (NowMs() - wallStart) / frames : 0.0;
        floor.cpuMsPerFrame = frames > 0 ? (CpuMs() - cpuStart) / frames : 0.0;
        floor.measured = frames > 0;
        if (!floor.measured)
            floor.failure = "no frames";
    }
    if (device != NULL)
        device->Release();
    if (d3d != NULL)
        d3d->Release();
    DestroyWindow(hwnd);
    PumpMessages();
    return floor;
}

void PrintAgainstFloor(const char* label, double frameWallMs, const SFrameFloor& floor,
                       const SFrameFloorSetup& setup)
{
    if (!floor.measured) {
        std::printf("%s: %.2f ms per frame; no floor: %s\n", label, frameWallMs, floor.failure);
        return;
    }
    std::printf("%s: %.2f ms per frame, floor %.2f ms (bare device, Clear + Present, %u x %u, %d frames): "
                "%.2f x the floor\n",
                label, frameWallMs, floor.wallMsPerFrame, setup.present.BackBufferWidth,
                setup.present.BackBufferHeight, floor.frames,
                floor.wallMsPerFrame > 0 ? frameWallMs / floor.wallMsPerFrame : 0.0);
}
