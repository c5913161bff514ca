#include "engine/video/DX9TexRenderer.h"

#include <dvdmedia.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include "engine/DeviceSeam.h"

const GUID CLSID_DX9TexRenderer = {0x6c1a5e2b, 0x9d40, 0x4b7a, {0x8e, 0x1f, 0x3a, 0x52, 0xd0, 0x7c, 0x9b, 0x11}};

namespace
{
const WCHAR kRendererName[] = L"DX9TEXTURERENDERER";
const D3DFORMAT kFormatYUY2 = static_cast<D3DFORMAT>(MAKEFOURCC('Y', 'U', 'Y', '2'));
const D3DFORMAT kFormatUYVY = static_cast<D3DFORMAT>(MAKEFOURCC('U', 'Y', 'V', 'Y'));
const DWORD kFourCCFirst = 0x100; // D3DFORMAT values below this are plain RGB formats
const D3DCOLOR kOpaqueBlack = 0xFF000000;

BOOL IsFourCC(D3DFORMAT format)
{
    return static_cast<DWORD>(format) >= kFourCCFirst;
}

// Bytes of one row as the sample carries it, DWORD aligned; 0 when it does not fit 32 bits.
DWORD RowStride(DWORD bitsPerPixel, DWORD width)
{
    const ULONGLONG bytes = ((ULONGLONG)bitsPerPixel * width + 7) / 8;
    const ULONGLONG stride = (bytes + 3) & ~3ULL;
    return stride > 0x7FFFFFFF ? 0 : static_cast<DWORD>(stride);
}

D3DTEXTUREFILTERTYPE AxisFilter(LONG source, LONG dest, DWORD caps)
{
    if (dest > source && (caps & D3DPTFILTERCAPS_MAGFLINEAR))
        return D3DTEXF_LINEAR;
    if (dest < source && (caps & D3DPTFILTERCAPS_MINFLINEAR))
        return D3DTEXF_LINEAR;
    return D3DTEXF_NONE;
}
} // namespace

CDX9TexRenderer::CDX9TexRenderer(HRESULT* pResult, IDirect3DDevice9* pDevice)
    : CBaseVideoRenderer(CLSID_DX9TexRenderer, kRendererName, pResult), m_pD3D(NULL), m_pDevice(NULL),
      m_pBackBuffer(NULL), m_pFrameSurface(NULL), m_pConvertSurface(NULL), m_bConnected(FALSE), m_nAdapter(0),
      m_deviceType(D3DDEVTYPE_HAL), m_dwStretchFilterCaps(0), m_displayFormat(D3DFMT_UNKNOWN),
      m_frameFormat(D3DFMT_UNKNOWN), m_backBufferFormat(D3DFMT_UNKNOWN), m_nVideoWidth(0), m_nVideoHeight(0),
      m_background(kOpaqueBlack), m_dwMaxWidth(0), m_dwMaxHeight(0)
{
    ZeroMemory(&m_bmi, sizeof(m_bmi));
    SetRectEmpty(&m_rcVideo);
    SetRectEmpty(&m_rcBackBuffer);
    SetRectEmpty(&m_rcDest);
    HRESULT hr = S_OK;
    if (pDevice == NULL)
        hr = E_POINTER;
    else
    {
        m_pDevice = pDevice;
        m_pDevice->AddRef();
        D3DCAPS9 caps;
        hr = GetDeviceSeam()->GetCreatedDeviceCaps(pDevice, &caps);
        if (SUCCEEDED(hr))
        {
            m_nAdapter = caps.AdapterOrdinal;
            m_deviceType = caps.DeviceType;
            m_dwStretchFilterCaps = caps.StretchRectFilterCaps;
            m_dwMaxWidth = caps.MaxTextureWidth;
            m_dwMaxHeight = caps.MaxTextureHeight;
            D3DDISPLAYMODE mode;
            hr = pDevice->GetDisplayMode(0, &mode);
            m_displayFormat = mode.Format;
        }
        if (SUCCEEDED(hr))
            hr = pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &m_pBackBuffer);
        if (SUCCEEDED(hr))
        {
            D3DSURFACE_DESC desc;
            hr = m_pBackBuffer->GetDesc(&desc);
            m_backBufferFormat = desc.Format;
            SetRect(&m_rcBackBuffer, 0, 0, desc.Width, desc.Height);
            m_rcDest = m_rcBackBuffer;
        }
        if (SUCCEEDED(hr))
            hr = pDevice->GetDirect3D(&m_pD3D);
    }
    if (pResult && FAILED(hr))
        *pResult = hr;
}

CDX9TexRenderer::~CDX9TexRenderer()
{
    ReleaseSurfaces();
    if (m_pBackBuffer)
        m_pBackBuffer->Release();
    if (m_pD3D)
        m_pD3D->Release();
    if (m_pDevice)
        m_pDevice->Release();
}

void CDX9TexRenderer::ReleaseSurfaces()
{
    if (m_pFrameSurface)
        m_pFrameSurface->Release();
    m_pFrameSurface = NULL;
    if (m_pConvertSurface)
        m_pConvertSurface->Release();
    m_pConvertSurface = NULL;
}

void CDX9TexRenderer::GetVideoSize(int* pWidth, int* pHeight)
{
    CAutoLock lock(&m_csRenderer);
    if (pWidth)
        *pWidth = m_nVideoWidth;
    if (pHeight)
        *pHeight = m_nVideoHeight;
}

void CDX9TexRenderer::SetBackgroundColor(COLORREF cr)
{
    CAutoLock lock(&m_csRenderer);
    m_background = kOpaqueBlack | (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr);
}

HRESULT CDX9TexRenderer::SetDestRect(int x, int y, int nWidth, int nHeight)
{
    CAutoLock lock(&m_csRenderer);
    RECT wanted = {x, y, x + nWidth, y + nHeight};
    RECT inside;
    if (!IntersectRect(&inside, &wanted, &m_rcBackBuffer))
    {
        m_rcDest = m_rcBackBuffer;
        return S_FALSE;
    }
    m_rcDest = inside;
    return S_OK;
}

BOOL CDX9TexRenderer::IsVideoConnected()
{
    CAutoLock lock(&m_csRenderer);
    return m_bConnected;
}

D3DFORMAT CDX9TexRenderer::GetFrameFormat()
{
    CAutoLock lock(&m_csRenderer);
    return m_frameFormat;
}

BOOL CDX9TexRenderer::IsFourCCUsable(D3DFORMAT format)
{
    CDeviceSeam* seam = GetDeviceSeam();
    return SUCCEEDED(seam->CheckDeviceFormat(m_pD3D, m_nAdapter, m_deviceType, m_displayFormat, 0,
                                             D3DRTYPE_SURFACE, format)) &&
           SUCCEEDED(seam->CheckDeviceFormatConversion(m_pD3D, m_nAdapter, m_deviceType, format,
                                                       m_backBufferFormat));
}

BOOL CDX9TexRenderer::IsRenderTargetTexture(D3DFORMAT format)
{
    return SUCCEEDED(GetDeviceSeam()->CheckDeviceFormat(m_pD3D, m_nAdapter, m_deviceType, m_displayFormat,
                                                         D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, format));
}

// The video's size from the stream's own header: above 0 and no larger than
// the device's largest texture, before any surface is made for it.
BOOL CDX9TexRenderer::CheckVideoSize(const BITMAPINFOHEADER& bmi, int* pWidth, int* pHeight) const
{
    const LONGLONG width = bmi.biWidth;
    const LONGLONG height = bmi.biHeight < 0 ? -(LONGLONG)bmi.biHeight : (LONGLONG)bmi.biHeight;
    if (width <= 0 || height <= 0)
        return FALSE;
    if ((m_dwMaxWidth && width > m_dwMaxWidth) || (m_dwMaxHeight && height > m_dwMaxHeight))
        return FALSE;
    *pWidth = static_cast<int>(width);
    *pHeight = static_cast<int>(height);
    return TRUE;
}

HRESULT CDX9TexRenderer::CheckMediaType(const AM_MEDIA_TYPE* pmt)
{
    if (pmt == NULL)
        return E_POINTER;
    CAutoLock lock(&m_csRenderer);
    if (pmt->formattype != FORMAT_VideoInfo || pmt->pbFormat == NULL || pmt->cbFormat < sizeof(VIDEOINFOHEADER))
        return E_INVALIDARG;
    if (pmt->majortype != MEDIATYPE_Video)
        return E_FAIL;
    int width, height;
    if (!CheckVideoSize(reinterpret_cast<const VIDEOINFOHEADER*>(pmt->pbFormat)->bmiHeader, &width, &height))
        return E_FAIL;
    // One subtype is taken, the best the device converts to its back buffer.
    GUID wanted = MEDIASUBTYPE_RGB32;
    if (IsFourCCUsable(kFormatYUY2))
        wanted = MEDIASUBTYPE_YUY2;
    else if (IsFourCCUsable(kFormatUYVY))
        wanted = MEDIASUBTYPE_UYVY;
    return pmt->subtype == wanted ? S_OK : E_FAIL;
}

HRESULT CDX9TexRenderer::SetMediaType(const AM_MEDIA_TYPE* pmt)
{
    if (pmt == NULL)
        return E_POINTER;
    CAutoLock lock(&m_csRenderer);
    ReleaseSurfaces();
    if (pmt->formattype != FORMAT_VideoInfo || pmt->pbFormat == NULL || pmt->cbFormat < sizeof(VIDEOINFOHEADER))
        return E_INVALIDARG;
    if (m_pDevice == NULL)
        return E_FAIL;
    const BITMAPINFOHEADER& bmi = reinterpret_cast<const VIDEOINFOHEADER*>(pmt->pbFormat)->bmiHeader;
    int width, height;
    if (!CheckVideoSize(bmi, &width, &height))
        return E_FAIL;

    D3DFORMAT format = D3DFMT_UNKNOWN;
    if (bmi.biCompression == BI_RGB || bmi.biCompression == BI_BITFIELDS)
    {
        switch (m_backBufferFormat)
        {
        case D3DFMT_R8G8B8: format = D3DFMT_R8G8B8; break;
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8: format = D3DFMT_X8R8G8B8; break;
        case D3DFMT_R5G6B5: format = D3DFMT_R5G6B5; break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5: format = D3DFMT_X1R5G5B5; break;
        default: return E_FAIL;
        }
    }
    else if (bmi.biCompression == static_cast<DWORD>(kFormatYUY2) ||
             bmi.biCompression == static_cast<DWORD>(kFormatUYVY))
        format = static_cast<D3DFORMAT>(bmi.biCompression);
    else
        return E_FAIL;
    // GDI draws RGB frames: the standard masks of the bit count.
    if (!IsFourCC(format) && bmi.biBitCount != 32 && bmi.biBitCount != 24)
        return E_FAIL;

    CDeviceSeam* seam = GetDeviceSeam();
    if (FAILED(seam->CheckDeviceFormat(m_pD3D, m_nAdapter, m_deviceType, m_displayFormat, 0, D3DRTYPE_SURFACE,
                                       format)) ||
        FAILED(seam->CheckDeviceFormatConversion(m_pD3D, m_nAdapter, m_deviceType, format, m_backBufferFormat)))
        return E_FAIL;
    HRESULT hr = m_pDevice->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_DEFAULT, &m_pFrameSurface,
                                                        NULL);
    if (FAILED(hr))
        return hr;
    const BOOL linear = (m_dwStretchFilterCaps & (D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR)) != 0;
    if (linear && !IsRenderTargetTexture(format) && IsRenderTargetTexture(m_backBufferFormat))
    {
        hr = m_pDevice->CreateOffscreenPlainSurface(width, height, m_backBufferFormat, D3DPOOL_DEFAULT,
                                                    &m_pConvertSurface, NULL);
        if (FAILED(hr))
        {
            ReleaseSurfaces();
            return hr;
        }
    }
    m_bmi = bmi;
    m_bmi.biCompression = IsFourCC(format) ? bmi.biCompression : BI_RGB;
    m_nVideoWidth = width;
    m_nVideoHeight = height;
    SetRect(&m_rcVideo, 0, 0, width, height);
    m_frameFormat = format;
    m_pDevice->ColorFill(m_pFrameSurface, NULL, kOpaqueBlack);
    return S_OK;
}

HRESULT CDX9TexRenderer::CompleteConnect(IPin* pReceivePin)
{
    CAutoLock lock(&m_csRenderer);
    const HRESULT hr = CBaseVideoRenderer::CompleteConnect(pReceivePin);
    if (SUCCEEDED(hr))
        m_bConnected = TRUE;
    return hr;
}

HRESULT CDX9TexRenderer::BreakConnect()
{
    CAutoLock lock(&m_csRenderer);
    const HRESULT hr = CBaseVideoRenderer::BreakConnect();
    if (SUCCEEDED(hr))
        m_bConnected = FALSE;
    return hr;
}

// Copies one frame into the frame surface. A sample shorter than the frame is
// dropped (S_FALSE): the copy never reads past the sample's data.
HRESULT CDX9TexRenderer::CopySample(const BYTE* pData, LONG cbData)
{
    if (pData == NULL || cbData <= 0)
        return S_FALSE;
    const DWORD rows = static_cast<DWORD>(m_nVideoHeight);
    if (!IsFourCC(m_frameFormat))
    {
        const DWORD stride = RowStride(m_bmi.biBitCount, m_nVideoWidth);
        if (stride == 0 || (ULONGLONG)stride * rows > (ULONGLONG)cbData)
            return S_FALSE;
        HDC hdc = NULL;
        if (FAILED(m_pFrameSurface->GetDC(&hdc)))
            return E_FAIL;
        BITMAPINFO info;
        ZeroMemory(&info, sizeof(info));
        info.bmiHeader = m_bmi;
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biSizeImage = 0;
        // Bottom-up bitmaps come out upright: GDI turns them.
        StretchDIBits(hdc, 0, 0, m_nVideoWidth, m_nVideoHeight, 0, 0, m_nVideoWidth, m_nVideoHeight, pData, &info,
                      DIB_RGB_COLORS, SRCCOPY);
        m_pFrameSurface->ReleaseDC(hdc);
        return S_OK;
    }
    const DWORD stride = RowStride(m_bmi.biBitCount ? m_bmi.biBitCount : 16, m_nVideoWidth);
    if (stride == 0 || (ULONGLONG)stride * rows > (ULONGLONG)cbData)
        return S_FALSE;
    D3DLOCKED_RECT locked;
    if (FAILED(m_pFrameSurface->LockRect(&locked, NULL, 0)))
        return E_FAIL;
    BYTE* dest = static_cast<BYTE*>(locked.pBits);
    if (locked.Pitch == (INT)stride)
        memcpy(dest, pData, (size_t)stride * rows);
    else
    {
        const size_t rowBytes = std::min<size_t>(stride, locked.Pitch > 0 ? (size_t)locked.Pitch : 0);
        for (DWORD y = 0; y < rows; ++y)
            memcpy(dest + (size_t)y * locked.Pitch, pData + (size_t)y * stride, rowBytes);
    }
    m_pFrameSurface->UnlockRect();
    return S_OK;
}

HRESULT CDX9TexRenderer::PresentFrame()
{
    const LONG videoW = m_rcVideo.right - m_rcVideo.left, videoH = m_rcVideo.bottom - m_rcVideo.top;
    const LONG destW = m_rcDest.right - m_rcDest.left, destH = m_rcDest.bottom - m_rcDest.top;
    D3DTEXTUREFILTERTYPE filter = AxisFilter(videoW, destW, m_dwStretchFilterCaps);
    if (destH != videoH)
        filter = AxisFilter(videoH, destH, m_dwStretchFilterCaps);
    IDirect3DSurface9* source = m_pFrameSurface;
    if (filter == D3DTEXF_LINEAR && m_pConvertSurface)
    {
        if (!IsRenderTargetTexture(m_backBufferFormat))
            filter = D3DTEXF_NONE;
        else if (SUCCEEDED(m_pDevice->StretchRect(m_pFrameSurface, &m_rcVideo, m_pConvertSurface, &m_rcVideo,
                                                  D3DTEXF_NONE)))
            source = m_pConvertSurface;
    }
    else if (filter == D3DTEXF_LINEAR && !IsRenderTargetTexture(m_frameFormat))
        filter = D3DTEXF_NONE;
    HRESULT hr = m_pDevice->StretchRect(source, &m_rcVideo, m_pBackBuffer, &m_rcDest, filter);
    if (FAILED(hr))
        return hr;
    return GetDeviceSeam()->Present(m_pDevice);
}

HRESULT CDX9TexRenderer::DoRenderSample(IMediaSample* pSample)
{
    if (pSample == NULL)
        return E_POINTER;
    CAutoLock lock(&m_csRenderer);
    if (m_pDevice == NULL || m_pFrameSurface == NULL || m_pBackBuffer == NULL)
        return E_FAIL;
    // A lost device draws nothing.
    if (FAILED(GetDeviceSeam()->TestCooperativeLevel(m_pDevice)))
        return E_FAIL;
    BYTE* pData = NULL;
    if (FAILED(pSample->GetPointer(&pData)))
        return E_FAIL;
    const HRESULT hr = CopySample(pData, pSample->GetActualDataLength());
    if (hr != S_OK)
        return hr;
    m_pDevice->ColorFill(m_pBackBuffer, NULL, m_background);
    return PresentFrame();
}
