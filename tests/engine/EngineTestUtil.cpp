#include "tests/engine/EngineTestUtil.h"

#include <zlib.h>

#include <cstdio>
#include <string>

namespace
{
LRESULT CALLBACK TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
}  // namespace

HWND CreateTestWindow(int width, int height, DWORD style)
{
    static ATOM atom = 0;
    if (!atom)
    {
        WNDCLASSA wc;
        memset(&wc, 0, sizeof(wc));
        wc.lpfnWndProc = TestWindowProc;
        wc.hInstance = GetModuleHandle(NULL);
        wc.lpszClassName = "EngineTestWindow";
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        atom = RegisterClassA(&wc);
    }
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, style, FALSE);
    HWND hwnd = CreateWindowA("EngineTestWindow", "engine test", style, 10, 10, r.right - r.left,
                              r.bottom - r.top, NULL, NULL, GetModuleHandle(NULL), NULL);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    PumpMessages();
    return hwnd;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

BOOL ReadBackBuffer(IDirect3DDevice9* device, std::vector<DWORD>* pixels, UINT* width, UINT* height)
{
    IDirect3DSurface9* back = NULL;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return FALSE;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = NULL;
    HRESULT hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                     &copy, NULL);
    if (SUCCEEDED(hr))
        hr = device->GetRenderTargetData(back, copy);
    back->Release();
    if (FAILED(hr))
    {
        if (copy)
            copy->Release();
        return FALSE;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(copy->LockRect(&locked, NULL, D3DLOCK_READONLY)))
    {
        copy->Release();
        return FALSE;
    }
    pixels->resize(desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
    {
        const BYTE* row = static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch;
        for (UINT x = 0; x < desc.Width; ++x)
        {
            DWORD value;
            if (desc.Format == D3DFMT_R5G6B5)
            {
                const WORD p = reinterpret_cast<const WORD*>(row)[x];
                value = 0xFF000000 | ((p >> 11) * 255 / 31) << 16 | (((p >> 5) & 63) * 255 / 63) << 8 |
                        ((p & 31) * 255 / 31);
            }
            else
            {
                value = reinterpret_cast<const DWORD*>(row)[x];
                if (desc.Format == D3DFMT_X8R8G8B8)
                    value |= 0xFF000000;
            }
            (*pixels)[y * desc.Width + x] = value;
        }
    }
    copy->UnlockRect();
    copy->Release();
    *width = desc.Width;
    *height = desc.Height;
    return TRUE;
}

DWORD PixelAt(const std::vector<DWORD>& pixels, UINT width, UINT x, UINT y)
{
    return pixels[y * width + x];
}

int ColorDistance(DWORD a, DWORD b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

CCountingSeam::CCountingSeam() : cooperativeLevel(S_OK), failReset(FALSE), resets(0), removeRasterCaps(0)
{
    ClearCounts();
}

void CCountingSeam::OnStateSent(EDeviceCall call, DWORD, DWORD type)
{
    ++counts[call];
    if (call == DEVCALL_RENDERSTATE)
        renderStates.push_back(type);
}

HRESULT CCountingSeam::TestCooperativeLevel(IDirect3DDevice9* device)
{
    if (cooperativeLevel != S_OK)
        return cooperativeLevel;
    return CDeviceSeam::TestCooperativeLevel(device);
}

HRESULT CCountingSeam::Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp)
{
    ++resets;
    if (failReset)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = CDeviceSeam::Reset(device, pp);
    if (SUCCEEDED(hr))
        cooperativeLevel = S_OK;
    return hr;
}

HRESULT CCountingSeam::GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps)
{
    const HRESULT hr = CDeviceSeam::GetCreatedDeviceCaps(device, caps);
    caps->RasterCaps &= ~removeRasterCaps;
    return hr;
}

void CCountingSeam::ClearCounts()
{
    for (UINT i = 0; i < DEVCALL_COUNT; ++i)
        counts[i] = 0;
    renderStates.clear();
}

UINT CCountingSeam::Total() const
{
    UINT total = 0;
    for (UINT i = 0; i < DEVCALL_COUNT; ++i)
        total += counts[i];
    return total;
}

BOOL KeepPicturePng(const std::vector<DWORD>& pixels, UINT width, UINT height, const char* name)
{
    if (pixels.size() < (size_t)width * height)
        return FALSE;
    std::vector<BYTE> raw;
    for (UINT y = 0; y < height; ++y)
    {
        raw.push_back(0);
        for (UINT x = 0; x < width; ++x)
        {
            const DWORD p = pixels[y * width + x];
            raw.push_back(static_cast<BYTE>(p >> 16));
            raw.push_back(static_cast<BYTE>(p >> 8));
            raw.push_back(static_cast<BYTE>(p));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<BYTE> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return FALSE;
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    auto chunk = [&png](const char* type, const std::vector<BYTE>& data) {
        const DWORD n = static_cast<DWORD>(data.size());
        const BYTE length[4] = {BYTE(n >> 24), BYTE(n >> 16), BYTE(n >> 8), BYTE(n)};
        png.append(reinterpret_cast<const char*>(length), 4);
        std::string body(type, 4);
        body.append(data.begin(), data.end());
        png += body;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        const BYTE c[4] = {BYTE(crc >> 24), BYTE(crc >> 16), BYTE(crc >> 8), BYTE(crc)};
        png.append(reinterpret_cast<const char*>(c), 4);
    };
    const std::vector<BYTE> header = {BYTE(width >> 24), BYTE(width >> 16), BYTE(width >> 8), BYTE(width),
                                      BYTE(height >> 24), BYTE(height >> 16), BYTE(height >> 8), BYTE(height),
                                      8, 2, 0, 0, 0};
    chunk("IHDR", header);
    chunk("IDAT", packed);
    chunk("IEND", {});
    FILE* f = fopen(name, "wb");
    if (f == NULL)
        return FALSE;
    const BOOL written = fwrite(png.data(), 1, png.size(), f) == png.size();
    fclose(f);
    return written;
}
