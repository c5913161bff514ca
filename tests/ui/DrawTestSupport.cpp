#include "DrawTestSupport.h"

#include "ui/DrawPrimitive.h"

namespace
{
const int kBlock = 16;  // texture block per colour; images sample its middle 8 x 8
const int kTextureWidth = kBlock * TC_COUNT;
const int kTextureHeight = kBlock;

LRESULT CALLBACK DrawTestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateDrawTestWindow(int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DrawTestWindowProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = "UiDrawTestWindow";
    RegisterClassA(&wc);
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowA("UiDrawTestWindow", "ui draw test", WS_OVERLAPPEDWINDOW, 10, 10, r.right - r.left,
                              r.bottom - r.top, NULL, NULL, GetModuleHandle(NULL), NULL);
    if (hwnd)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

DWORD TestColorValue(ETestColor color)
{
    static const DWORD values[TC_COUNT] = {0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                           0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    return values[color];
}

C3DDevice* GetTestDevice(const char** why)
{
    static C3DDevice* s_device = NULL;
    static const char* s_why = NULL;
    static BOOL s_tried = FALSE;
    if (!s_tried)
    {
        s_tried = TRUE;
        static CDX3DDeviceRequirement s_req;
        HWND hwnd = CreateDrawTestWindow(320, 240);
        if (hwnd == NULL)
            s_why = "no window";
        else
        {
            C3DDevice* device = new C3DDevice;
            DWORD error = 0;
            if (!device->Create(hwnd, hwnd, &s_req, &error))
            {
                s_why = "no Direct3D device under Wine";
                delete device;
            }
            else
            {
                SetCurrent3DDevice(device);
                device->SetDefaultState();
                s_device = device;
            }
        }
    }
    if (why)
        *why = s_why;
    return s_device;
}

CTestGraphics::CTestGraphics() : m_records(kTestImageCount), m_forgotten(kTestImageCount, FALSE)
{
    for (int i = 0; i < kTestImageCount; ++i)
        SetImageColor(i, TC_WHITE);
}

CTestGraphics::~CTestGraphics() { m_manager.DestroySets(); }

void CTestGraphics::SetImageColor(int image, ETestColor color)
{
    SImageRecord& r = m_records[image];
    const float left = static_cast<float>(color * kBlock + 4);
    r.texture = 0;
    r.uv[0] = left / kTextureWidth;
    r.uv[1] = 4.0f / kTextureHeight;
    r.uv[2] = (left + kImageSize) / kTextureWidth;
    r.uv[3] = (4.0f + kImageSize) / kTextureHeight;
    r.width = kImageSize;
    r.height = kImageSize;
}

void CTestGraphics::SetImageSize(int image, int width, int height)
{
    m_records[image].width = width;
    m_records[image].height = height;
}

void CTestGraphics::Forget(int image) { m_forgotten[image] = TRUE; }

BOOL CTestGraphics::Install(UINT setIndex)
{
    CTextureElement* element = new CTextureElement;
    if (!element->Create(kTextureWidth, kTextureHeight, D3DFMT_A8R8G8B8))
    {
        delete element;
        return FALSE;
    }
    std::vector<DWORD> pixels(kTextureWidth * kTextureHeight);
    for (int y = 0; y < kTextureHeight; ++y)
        for (int x = 0; x < kTextureWidth; ++x)
            pixels[y * kTextureWidth + x] = TestColorValue(static_cast<ETestColor>(x / kBlock));
    const POINT origin = {0, 0};
    const RECT size = {0, 0, kTextureWidth, kTextureHeight};
    element->Blt(&origin, &size, pixels.data(), kTextureWidth * 4, D3DFMT_A8R8G8B8);

    CTextureElementArray* set = new CTextureElementArray;
    set->AllocTextures(1);
    set->SetTextureElement(0, element);
    // A forgotten image ends the table there, so it and the ones after are unknown.
    UINT count = kTestImageCount;
    for (UINT i = 0; i < kTestImageCount; ++i)
        if (m_forgotten[i])
        {
            count = i;
            break;
        }
    set->SetRecords(m_records.data(), count);
    return m_manager.SetSet(setIndex, set);
}

void ClearBack(C3DDevice* device, DWORD color)
{
    device->SetFullViewport();
    device->GetD3DDevice()->Clear(0, NULL, D3DCLEAR_TARGET, color, 1.0f, 0);
}

BOOL ReadBack(C3DDevice* device, std::vector<DWORD>* pixels)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    IDirect3DSurface9* back = NULL;
    if (FAILED(d3d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return FALSE;
    D3DSURFACE_DESC desc;
    back->GetDesc(&desc);
    IDirect3DSurface9* copy = NULL;
    HRESULT hr = d3d->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy, NULL);
    if (SUCCEEDED(hr))
        hr = d3d->GetRenderTargetData(back, copy);
    back->Release();
    D3DLOCKED_RECT locked;
    if (FAILED(hr) || desc.Format == D3DFMT_R5G6B5 || FAILED(copy->LockRect(&locked, NULL, D3DLOCK_READONLY)))
    {
        if (copy)
            copy->Release();
        return FALSE;
    }
    pixels->resize(desc.Width * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
    {
        const DWORD* row = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < desc.Width; ++x)
            (*pixels)[y * desc.Width + x] = row[x] | 0xFF000000;
    }
    copy->UnlockRect();
    copy->Release();
    return TRUE;
}

DWORD PixelAt(C3DDevice* device, const std::vector<DWORD>& pixels, int x, int y)
{
    const int width = static_cast<int>(device->GetBackBufferWidth());
    const size_t index = static_cast<size_t>(y) * width + x;
    return index < pixels.size() ? pixels[index] : 0;
}

BOOL IsNear(DWORD a, DWORD b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d > tolerance || d < -tolerance)
            return FALSE;
    }
    return TRUE;
}

HRESULT CSceneWatchSeam::BeginScene(IDirect3DDevice9* device)
{
    ++begun;
    if (refuseBegin)
        return D3DERR_INVALIDCALL;
    ++depth;
    if (depth > deepest)
        deepest = depth;
    const HRESULT hr = CDeviceSeam::BeginScene(device);
    if (FAILED(hr))
        --depth;
    return hr;
}

HRESULT CSceneWatchSeam::EndScene(IDirect3DDevice9* device)
{
    if (depth > 0)
        --depth;
    return CDeviceSeam::EndScene(device);
}

void CDrawTest::SetUp()
{
    const char* why = NULL;
    m_device = GetTestDevice(&why);
    ASSERT_TRUE(m_device != NULL) << why;
}

std::vector<DWORD> CDrawTest::Draw(CDrawPrimitiveLink& link)
{
    std::vector<DWORD> pixels;
    EXPECT_TRUE(DrawAndRead(
        m_device,
        [&] {
            link.DeviceReset(FALSE);
            link.Draw();
        },
        &pixels));
    return pixels;
}
