// The movie renderer: takes each decoded frame of the graph, copies it into an
// off-screen surface of the game's device and stretches that onto the back
// buffer, then presents, all on DirectShow's streaming thread. Everything it
// holds is guarded by its own critical section, which whoever else touches
// the device while a graph runs takes too.
#pragma once

#include "platform/dshow/BaseRenderer.h"

// {6C1A5E2B-9D40-4B7A-8E1F-3A52D07C9B11}
extern const GUID CLSID_DX9TexRenderer;

class CDX9TexRenderer : public CBaseVideoRenderer
{
public:
    // pResult receives E_POINTER without a device, or the failure of reading
    // the device's caps, display mode, back buffer or Direct3D object.
    CDX9TexRenderer(HRESULT* pResult, IDirect3DDevice9* pDevice);
    virtual ~CDX9TexRenderer();

    void GetVideoSize(int* pWidth, int* pHeight);
    void SetBackgroundColor(COLORREF cr);
    // The destination on the back buffer: the part of the rectangle on it;
    // a rectangle off the buffer gives the whole buffer and S_FALSE.
    HRESULT SetDestRect(int x, int y, int nWidth, int nHeight);
    BOOL IsVideoConnected();
    // The frame surface's format (a D3DFORMAT or a FourCC), D3DFMT_UNKNOWN before one.
    D3DFORMAT GetFrameFormat();

    CCritSec* GetLock() { return &m_csRenderer; }

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* pmt) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* pmt) override;
    HRESULT DoRenderSample(IMediaSample* pSample) override;
    HRESULT CompleteConnect(IPin* pReceivePin) override;
    HRESULT BreakConnect() override;

private:
    void ReleaseSurfaces();
    BOOL IsFourCCUsable(D3DFORMAT format);
    BOOL IsRenderTargetTexture(D3DFORMAT format);
    BOOL CheckVideoSize(const BITMAPINFOHEADER& bmi, int* pWidth, int* pHeight) const;
    HRESULT CopySample(const BYTE* pData, LONG cbData);
    HRESULT PresentFrame();

    CCritSec m_csRenderer;
    IDirect3D9* m_pD3D;
    IDirect3DDevice9* m_pDevice;
    IDirect3DSurface9* m_pBackBuffer;
    IDirect3DSurface9* m_pFrameSurface;
    IDirect3DSurface9* m_pConvertSurface;
    BOOL m_bConnected;
    UINT m_nAdapter;
    D3DDEVTYPE m_deviceType;
    DWORD m_dwStretchFilterCaps;
    D3DFORMAT m_displayFormat;
    D3DFORMAT m_frameFormat;
    D3DFORMAT m_backBufferFormat;
    BITMAPINFOHEADER m_bmi;
    int m_nVideoWidth;
    int m_nVideoHeight;
    RECT m_rcVideo;
    RECT m_rcBackBuffer;
    RECT m_rcDest;
    D3DCOLOR m_background;
    // Largest surface the device makes (its largest texture).
    DWORD m_dwMaxWidth;
    DWORD m_dwMaxHeight;
};
