#include "engine/video/DShowPlayWnd.h"

#include <dshow.h>
#include <evcode.h>

#include "engine/video/DX9TexRenderer.h"

namespace
{
const LONG kVolumeSilence = -10000;
const LONG kVolumeFull = 0;
const DWORD kStatePollMs = 100;
// A graph that never reaches the state asked for is given up after this many polls.
const int kStatePollLimit = 50;

std::wstring ToWide(LPCSTR text)
{
    if (text == NULL || *text == 0)
        return std::wstring();
    const int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, NULL, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_THREAD_ACP, 0, text, -1, &wide[0], n);
    wide.resize(n - 1);
    return wide;
}

template <class T> void SafeRelease(T*& p)
{
    if (p)
    {
        p->Release();
        p = NULL;
    }
}

// The audio renderer of that friendly name, or NULL.
IBaseFilter* FindAudioRenderer(const std::wstring& name)
{
    ICreateDevEnum* devEnum = NULL;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, NULL, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devEnum))))
        return NULL;
    IEnumMoniker* monikers = NULL;
    IBaseFilter* found = NULL;
    if (devEnum->CreateClassEnumerator(CLSID_AudioRendererCategory, &monikers, 0) == S_OK)
    {
        IMoniker* moniker = NULL;
        while (found == NULL && monikers->Next(1, &moniker, NULL) == S_OK)
        {
            IPropertyBag* bag = NULL;
            if (SUCCEEDED(moniker->BindToStorage(NULL, NULL, IID_IPropertyBag, reinterpret_cast<void**>(&bag))))
            {
                VARIANT value;
                VariantInit(&value);
                if (SUCCEEDED(bag->Read(L"FriendlyName", &value, NULL)) && value.vt == VT_BSTR &&
                    name == value.bstrVal)
                    moniker->BindToObject(NULL, NULL, IID_IBaseFilter, reinterpret_cast<void**>(&found));
                VariantClear(&value);
                bag->Release();
            }
            moniker->Release();
        }
        monikers->Release();
    }
    devEnum->Release();
    return found;
}
} // namespace

BEGIN_MESSAGE_MAP(CDShowPlayWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_DSHOW_GRAPHNOTIFY, OnGraphNotify)
END_MESSAGE_MAP()

CDShowPlayWnd::CDShowPlayWnd()
    : m_pGraph(NULL), m_pMediaControl(NULL), m_pMediaEvent(NULL), m_pMediaSeeking(NULL), m_pMediaPosition(NULL),
      m_pVideoWindow(NULL), m_pBasicVideo(NULL), m_pBasicAudio(NULL), m_pRenderer(NULL),
      m_nPlayState(PLAYSTATE_STOPPED), m_bMute(FALSE), m_bLoop(FALSE), m_bHideCursor(FALSE),
      m_lVolume(kVolumeFull), m_nVideoWidth(0), m_nVideoHeight(0), m_crBorder(RGB(0, 0, 0)), m_pDevice(NULL)
{
}

CDShowPlayWnd::~CDShowPlayWnd()
{
    ReleaseGraph();
}

BOOL CDShowPlayWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

LRESULT CDShowPlayWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pVideoWindow)
        m_pVideoWindow->NotifyOwnerMessage(reinterpret_cast<OAHWND>(m_hWnd), message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}

HRESULT CDShowPlayWnd::Play(LPCSTR lpszPath, IDirect3DDevice9* pDevice, LPCSTR lpszAudioRenderer)
{
    Stop();
    m_pDevice = pDevice;
    m_strAudioRenderer = lpszAudioRenderer ? lpszAudioRenderer : "";
    CDX9TexRenderer* renderer = NULL;
    if (pDevice)
    {
        HRESULT hr = S_OK;
        renderer = new CDX9TexRenderer(&hr, pDevice);
        if (FAILED(hr))
        {
            renderer->Release();
            return hr;
        }
    }
    const HRESULT hr = BuildPlaybackGraph(lpszPath, renderer, lpszAudioRenderer);
    if (FAILED(hr))
        Stop();
    // The graph holds the renderer from here on.
    if (renderer)
        renderer->Release();
    return hr;
}

HRESULT CDShowPlayWnd::StopMediaControl()
{
    const HRESULT hr = m_pMediaControl->Stop();
    OAFilterState state = State_Running;
    for (int i = 0; i < kStatePollLimit; ++i)
    {
        if (FAILED(m_pMediaControl->GetState(kStatePollMs, &state)) || state == State_Stopped)
            break;
        Sleep(kStatePollMs);
    }
    return hr;
}

HRESULT CDShowPlayWnd::Stop()
{
    HRESULT hr = S_FALSE;
    if (m_pMediaControl)
        hr = StopMediaControl();
    ReleaseGraph();
    if (m_nPlayState != PLAYSTATE_STOPPED && m_hWnd)
        Invalidate(TRUE);
    m_nPlayState = PLAYSTATE_STOPPED;
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    return hr;
}

void CDShowPlayWnd::ReleaseGraph()
{
    if (m_pMediaEvent)
        m_pMediaEvent->SetNotifyWindow(0, 0, 0);
    if (m_pVideoWindow)
        m_pVideoWindow->put_Visible(OAFALSE);
    if (m_pMediaControl)
        StopMediaControl();
    m_pRenderer = NULL;
    SafeRelease(m_pMediaEvent);
    SafeRelease(m_pMediaSeeking);
    SafeRelease(m_pMediaPosition);
    SafeRelease(m_pMediaControl);
    SafeRelease(m_pBasicAudio);
    SafeRelease(m_pBasicVideo);
    SafeRelease(m_pVideoWindow);
    SafeRelease(m_pGraph);
}

HRESULT CDShowPlayWnd::ApplyVolume()
{
    if (!m_pBasicAudio)
        return S_FALSE;
    const HRESULT hr = m_pBasicAudio->put_Volume(m_bMute ? kVolumeSilence : m_lVolume);
    return hr == E_NOTIMPL ? S_FALSE : hr;
}

HRESULT CDShowPlayWnd::SetMute(BOOL bMute)
{
    bMute = bMute ? TRUE : FALSE;
    if (bMute == m_bMute)
        return S_FALSE;
    m_bMute = bMute;
    return ApplyVolume();
}

HRESULT CDShowPlayWnd::SetVolume(LONG lVolume)
{
    if (lVolume < kVolumeSilence || lVolume > kVolumeFull)
        return E_INVALIDARG;
    if (lVolume == m_lVolume)
        return S_FALSE;
    m_lVolume = lVolume;
    if (m_bMute)
        return S_FALSE;
    return ApplyVolume();
}

HRESULT CDShowPlayWnd::SetDestRect(int x, int y, int nWidth, int nHeight)
{
    if (!m_pRenderer)
        return S_FALSE;
    return m_pRenderer->SetDestRect(x, y, nWidth, nHeight);
}

BOOL CDShowPlayWnd::LockRenderer()
{
    if (!m_pRenderer)
        return FALSE;
    m_pRenderer->GetLock()->Lock();
    return TRUE;
}

void CDShowPlayWnd::UnlockRenderer()
{
    if (m_pRenderer)
        m_pRenderer->GetLock()->Unlock();
}

BOOL CDShowPlayWnd::GetVideoRect(RECT* pRect)
{
    if (!pRect)
        return FALSE;
    SetRectEmpty(pRect);
    if (m_hWnd)
        GetClientRect(pRect);
    return TRUE;
}

BOOL CDShowPlayWnd::GetPlacementRect(RECT*)
{
    return FALSE;
}

HRESULT CDShowPlayWnd::BuildPlaybackGraph(LPCSTR lpszPath, CDX9TexRenderer* pRenderer, LPCSTR lpszAudioRenderer)
{
    if (lpszPath == NULL || *lpszPath == 0)
        return E_INVALIDARG;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, NULL, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                  reinterpret_cast<void**>(&m_pGraph));
    if (FAILED(hr))
        return hr;
    if (pRenderer)
    {
        hr = m_pGraph->AddFilter(pRenderer, L"DX9TEXTURERENDERER");
        if (FAILED(hr))
            return hr;
        m_pRenderer = pRenderer;
    }
    if (lpszAudioRenderer && *lpszAudioRenderer)
    {
        // No device of that name: the graph keeps its default audio renderer.
        IBaseFilter* audio = FindAudioRenderer(ToWide(lpszAudioRenderer));
        if (audio)
        {
            hr = m_pGraph->AddFilter(audio, ToWide(lpszAudioRenderer).c_str());
            audio->Release();
            if (FAILED(hr))
                return hr;
        }
    }

    IBaseFilter* source = NULL;
    hr = m_pGraph->AddSourceFilter(ToWide(lpszPath).c_str(), L"SOURCE", &source);
    if (FAILED(hr))
        return hr;
    IPin* output = NULL;
    hr = source->FindPin(L"Output", &output);
    source->Release();
    if (FAILED(hr))
        return hr;
    hr = m_pGraph->Render(output);
    output->Release();
    if (FAILED(hr))
        return hr;

    const struct
    {
        REFIID iid;
        void** out;
    } queries[] = {
        {IID_IMediaControl, reinterpret_cast<void**>(&m_pMediaControl)},
        {IID_IMediaEventEx, reinterpret_cast<void**>(&m_pMediaEvent)},
        {IID_IMediaSeeking, reinterpret_cast<void**>(&m_pMediaSeeking)},
        {IID_IMediaPosition, reinterpret_cast<void**>(&m_pMediaPosition)},
        {IID_IBasicVideo, reinterpret_cast<void**>(&m_pBasicVideo)},
        {IID_IVideoWindow, reinterpret_cast<void**>(&m_pVideoWindow)},
    };
    for (const auto& q : queries)
    {
        hr = m_pGraph->QueryInterface(q.iid, q.out);
        if (FAILED(hr))
            return hr;
    }
    if (m_pRenderer)
    {
        SafeRelease(m_pVideoWindow);
        SafeRelease(m_pBasicVideo);
        if (!m_pRenderer->IsVideoConnected())
            return VFW_E_NOT_CONNECTED;
    }
    else
    {
        long visible = 0;
        hr = m_pVideoWindow->get_Visible(&visible);
        if (FAILED(hr))
            return hr;
    }

    m_pGraph->QueryInterface(IID_IBasicAudio, reinterpret_cast<void**>(&m_pBasicAudio));
    ApplyVolume();
    m_pMediaEvent->SetNotifyWindow(reinterpret_cast<OAHWND>(m_hWnd), WM_DSHOW_GRAPHNOTIFY, 0);

    RECT rect;
    if (m_pRenderer)
    {
        m_pRenderer->SetBackgroundColor(m_crBorder);
        m_pRenderer->GetVideoSize(&m_nVideoWidth, &m_nVideoHeight);
        GetVideoRect(&rect);
        m_pRenderer->SetDestRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    }
    else
    {
        m_pVideoWindow->put_Owner(reinterpret_cast<OAHWND>(m_hWnd));
        m_pVideoWindow->put_WindowStyle(WS_CHILD);
        m_pVideoWindow->put_BorderColor(m_crBorder);
        m_pVideoWindow->HideCursor(m_bHideCursor ? OATRUE : OAFALSE);
        long w = 0, h = 0;
        m_pBasicVideo->GetVideoSize(&w, &h);
        m_nVideoWidth = w;
        m_nVideoHeight = h;
        GetVideoRect(&rect);
        m_pVideoWindow->SetWindowPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        m_pVideoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(m_hWnd));
        m_pVideoWindow->put_Visible(OATRUE);
        if (m_hWnd)
            SetForegroundWindow();
    }

    hr = m_pMediaControl->Run();
    if (FAILED(hr))
        return hr;
    OAFilterState state = State_Stopped;
    for (int i = 0; i < kStatePollLimit; ++i)
    {
        hr = m_pMediaControl->GetState(kStatePollMs, &state);
        if (FAILED(hr) || state == State_Running)
            break;
    }
    if (FAILED(hr))
        return hr;
    if (state != State_Running)
        return E_FAIL;
    m_nPlayState = PLAYSTATE_RUNNING;
    return S_OK;
}

void CDShowPlayWnd::HandleGraphEvent()
{
    long code = 0;
    LONG_PTR param1 = 0, param2 = 0;
    while (m_pMediaEvent && m_pMediaEvent->GetEvent(&code, &param1, &param2, 0) == S_OK)
    {
        m_pMediaEvent->FreeEventParams(code, param1, param2);
        if (code == EC_COMPLETE)
        {
            if (m_bLoop && m_pMediaSeeking)
            {
                LONGLONG start = 0;
                if (FAILED(m_pMediaSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, NULL,
                                                         AM_SEEKING_NoPositioning)))
                {
                    m_pMediaControl->Stop();
                    m_pMediaControl->Run();
                }
            }
            else
                Stop();
        }
        else if (code == EC_USERABORT || code == EC_ERRORABORT)
            Stop();
    }
}

void CDShowPlayWnd::Reposition()
{
    RECT rect;
    if (!GetPlacementRect(&rect))
        return;
    if (m_pRenderer)
        m_pRenderer->SetDestRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    else if (m_pVideoWindow)
        m_pVideoWindow->SetWindowPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CDShowPlayWnd::OnDestroy()
{
    ReleaseGraph();
    m_nPlayState = PLAYSTATE_STOPPED;
    m_nVideoWidth = 0;
    m_nVideoHeight = 0;
    CWnd::OnDestroy();
}

BOOL CDShowPlayWnd::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDShowPlayWnd::OnMove(int x, int y)
{
    CWnd::OnMove(x, y);
    Reposition();
}

void CDShowPlayWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    Reposition();
}

LRESULT CDShowPlayWnd::OnGraphNotify(WPARAM, LPARAM)
{
    HandleGraphEvent();
    return 0;
}
