// Feeds the movie renderer 640 x 480 frames directly (no graph), as YUY2 and
// as RGB32, and prints frames per second next to a plain Clear + Present on
// the same device in the same run.
#include <cstdio>
#include <vector>

#include <uuids.h>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/video/DX9TexRenderer.h"
#include "platform/dshow/MemorySample.h"

namespace
{
const int kWidth = 640;
const int kHeight = 480;
const int kFrames = 200;
const int kSettleFrames = 10;
const D3DFORMAT kYUY2 = static_cast<D3DFORMAT>(MAKEFOURCC('Y', 'U', 'Y', '2'));

// Refuses the FourCC formats so the renderer takes RGB32.
class CRgbOnlySeam : public CDeviceSeam
{
public:
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if ((DWORD)format >= 0x100)
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }
};

double ClearPresentFps(IDirect3DDevice9* device)
{
    for (int i = 0; i < kSettleFrames; ++i)
    {
        device->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        device->Present(NULL, NULL, NULL, NULL);
    }
    const double start = NowMs();
    for (int i = 0; i < kFrames; ++i)
    {
        device->Clear(0, NULL, D3DCLEAR_TARGET, 0xFF000000 | (i & 0xFF), 1.0f, 0);
        device->Present(NULL, NULL, NULL, NULL);
    }
    return kFrames * 1000.0 / (NowMs() - start);
}

// Frames per second of DoRenderSample on changing frames; 0 when the
// renderer did not take the format.
double RendererFps(IDirect3DDevice9* device, const GUID& subtype, WORD bits, DWORD compression,
                   D3DFORMAT* frameFormat)
{
    HRESULT hr = S_OK;
    CDX9TexRenderer* renderer = new CDX9TexRenderer(&hr, device);
    SVideoInfoType type(subtype, kWidth, kHeight, bits, compression);
    if (FAILED(hr) || renderer->CheckMediaType(&type.mt) != S_OK || renderer->SetMediaType(&type.mt) != S_OK)
    {
        renderer->Release();
        return 0;
    }
    *frameFormat = renderer->GetFrameFormat();
    const size_t bytes = (size_t)kWidth * kHeight * bits / 8;
    std::vector<std::vector<BYTE>> frames(2, std::vector<BYTE>(bytes));
    for (size_t i = 0; i < bytes; ++i)
    {
        frames[0][i] = (BYTE)(i * 7);
        frames[1][i] = (BYTE)(255 - i * 3);
    }
    CMemorySample samples[2] = {CMemorySample(frames[0].data(), (LONG)bytes),
                                CMemorySample(frames[1].data(), (LONG)bytes)};
    for (int i = 0; i < kSettleFrames; ++i)
        renderer->DoRenderSample(&samples[i & 1]);
    int drawn = 0;
    const double start = NowMs();
    for (int i = 0; i < kFrames; ++i)
        drawn += renderer->DoRenderSample(&samples[i & 1]) == S_OK;
    const double fps = drawn * 1000.0 / (NowMs() - start);
    renderer->Release();
    return drawn == kFrames ? fps : 0;
}

void Report(const char* label, double fps, double anchor, D3DFORMAT format)
{
    if (fps <= 0)
    {
        printf("movie renderer %-6s: not measured (the device did not take the format)\n", label);
        return;
    }
    printf("movie renderer %-6s %d x %d, surface %08lx: %.1f frames/s; Clear + Present %.1f frames/s; "
           "%.2f x the plain frame's time\n",
           label, kWidth, kHeight, (unsigned long)format, fps, anchor, anchor / fps);
}
} // namespace

int main()
{
    HWND hwnd = CreateBenchWindow("MovieBench", kWidth, kHeight);
    C3DDevice device;
    CDX3DDeviceRequirement requirement;
    requirement.presentFlags = 0;
    DWORD error = 0;
    if (!device.Create(hwnd, hwnd, &requirement, &error))
    {
        printf("movie bench: no device (%08lx)\n", (unsigned long)error);
        return 1;
    }
    IDirect3DDevice9* d3d = device.GetD3DDevice();
    D3DFORMAT yuy2Format = D3DFMT_UNKNOWN, rgbFormat = D3DFMT_UNKNOWN;
    const double anchorBefore = ClearPresentFps(d3d);
    const double yuy2 = RendererFps(d3d, MEDIASUBTYPE_YUY2, 16, (DWORD)kYUY2, &yuy2Format);
    CRgbOnlySeam rgbOnly;
    CDeviceSeam* previous = SetDeviceSeam(&rgbOnly);
    const double rgb32 = RendererFps(d3d, MEDIASUBTYPE_RGB32, 32, BI_RGB, &rgbFormat);
    SetDeviceSeam(previous);
    const double anchorAfter = ClearPresentFps(d3d);
    const double anchor = (anchorBefore + anchorAfter) / 2;
    Report("YUY2", yuy2, anchor, yuy2Format);
    Report("RGB32", rgb32, anchor, rgbFormat);
    device.Shutdown();
    DestroyWindow(hwnd);
    return yuy2 > 0 && rgb32 > 0 ? 0 : 1;
}
