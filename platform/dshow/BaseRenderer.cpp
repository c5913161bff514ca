#include "platform/dshow/BaseRenderer.h"

#include <evcode.h>
#include <vfwmsgs.h>

namespace
{
const WCHAR kPinName[] = L"In";
const LONGLONG kTicksPerMs = 10000;

LPWSTR CoTaskStrDup(LPCWSTR s)
{
    const size_t bytes = (wcslen(s) + 1) * sizeof(WCHAR);
    LPWSTR copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (copy)
        memcpy(copy, s, bytes);
    return copy;
}

// The filter's one pin.
class CEnumOnePin : public IEnumPins
{
public:
    CEnumOnePin(IPin* pPin, ULONG pos) : m_cRef(1), m_pPin(pPin), m_pos(pos) { m_pPin->AddRef(); }
    virtual ~CEnumOnePin() { m_pPin->Release(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IEnumPins)
        {
            *ppv = static_cast<IEnumPins*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG n = InterlockedDecrement(&m_cRef);
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHODIMP Next(ULONG cPins, IPin** ppPins, ULONG* pcFetched) override
    {
        if (!ppPins)
            return E_POINTER;
        ULONG fetched = 0;
        if (cPins > 0 && m_pos == 0)
        {
            ppPins[0] = m_pPin;
            m_pPin->AddRef();
            fetched = 1;
            m_pos = 1;
        }
        if (pcFetched)
            *pcFetched = fetched;
        return fetched == cPins ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG cPins) override
    {
        const ULONG left = 1 - m_pos;
        m_pos = cPins >= left ? 1 : m_pos + cPins;
        return cPins <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_pos = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumPins** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new CEnumOnePin(m_pPin, m_pos);
        return S_OK;
    }

private:
    LONG m_cRef;
    IPin* m_pPin;
    ULONG m_pos;
};

// The renderer's preferred media types, asked one by one.
class CEnumRendererTypes : public IEnumMediaTypes
{
public:
    CEnumRendererTypes(CBaseVideoRenderer* pFilter, ULONG pos) : m_cRef(1), m_pFilter(pFilter), m_pos(pos)
    {
        m_pFilter->AddRef();
    }
    virtual ~CEnumRendererTypes() { m_pFilter->Release(); }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IEnumMediaTypes)
        {
            *ppv = static_cast<IEnumMediaTypes*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG n = InterlockedDecrement(&m_cRef);
        if (n == 0)
            delete this;
        return n;
    }
    STDMETHODIMP Next(ULONG cTypes, AM_MEDIA_TYPE** ppTypes, ULONG* pcFetched) override
    {
        if (!ppTypes)
            return E_POINTER;
        ULONG fetched = 0;
        while (fetched < cTypes)
        {
            AM_MEDIA_TYPE mt;
            ZeroMemory(&mt, sizeof(mt));
            if (m_pFilter->GetMediaType(static_cast<int>(m_pos), &mt) != S_OK)
                break;
            AM_MEDIA_TYPE* pmt = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
            if (!pmt)
            {
                FreeMediaType(mt);
                break;
            }
            *pmt = mt;
            ppTypes[fetched++] = pmt;
            ++m_pos;
        }
        if (pcFetched)
            *pcFetched = fetched;
        return fetched == cTypes ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG cTypes) override
    {
        while (cTypes > 0)
        {
            AM_MEDIA_TYPE mt;
            ZeroMemory(&mt, sizeof(mt));
            if (m_pFilter->GetMediaType(static_cast<int>(m_pos), &mt) != S_OK)
                return S_FALSE;
            FreeMediaType(mt);
            ++m_pos;
            --cTypes;
        }
        return S_OK;
    }
    STDMETHODIMP Reset() override
    {
        m_pos = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumMediaTypes** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new CEnumRendererTypes(m_pFilter, m_pos);
        return S_OK;
    }

private:
    LONG m_cRef;
    CBaseVideoRenderer* m_pFilter;
    ULONG m_pos;
};
} // namespace

HRESULT CopyMediaType(AM_MEDIA_TYPE* pDest, const AM_MEDIA_TYPE* pSource)
{
    *pDest = *pSource;
    if (pSource->cbFormat != 0 && pSource->pbFormat != NULL)
    {
        pDest->pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(pSource->cbFormat));
        if (pDest->pbFormat == NULL)
        {
            pDest->cbFormat = 0;
            return E_OUTOFMEMORY;
        }
        memcpy(pDest->pbFormat, pSource->pbFormat, pSource->cbFormat);
    }
    else
    {
        pDest->pbFormat = NULL;
        pDest->cbFormat = 0;
    }
    if (pDest->pUnk)
        pDest->pUnk->AddRef();
    return S_OK;
}

void FreeMediaType(AM_MEDIA_TYPE& mt)
{
    if (mt.pbFormat)
        CoTaskMemFree(mt.pbFormat);
    mt.pbFormat = NULL;
    mt.cbFormat = 0;
    if (mt.pUnk)
        mt.pUnk->Release();
    mt.pUnk = NULL;
}

void DeleteMediaType(AM_MEDIA_TYPE* pmt)
{
    if (pmt)
    {
        FreeMediaType(*pmt);
        CoTaskMemFree(pmt);
    }
}

// ---------------------------------------------------------------------------
// The input pin.

CRendererInputPin::CRendererInputPin(CBaseVideoRenderer* pFilter)
    : m_pFilter(pFilter), m_pConnected(NULL), m_pAllocator(NULL)
{
    ZeroMemory(&m_mt, sizeof(m_mt));
}

CRendererInputPin::~CRendererInputPin()
{
    if (m_pConnected)
        m_pConnected->Release();
    if (m_pAllocator)
        m_pAllocator->Release();
    FreeMediaType(m_mt);
}

STDMETHODIMP CRendererInputPin::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPin)
        *ppv = static_cast<IPin*>(this);
    else if (riid == IID_IMemInputPin)
        *ppv = static_cast<IMemInputPin*>(this);
    else
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CRendererInputPin::AddRef() { return m_pFilter->AddRef(); }
STDMETHODIMP_(ULONG) CRendererInputPin::Release() { return m_pFilter->Release(); }

STDMETHODIMP CRendererInputPin::Connect(IPin*, const AM_MEDIA_TYPE*)
{
    // An input pin is connected to, it never connects.
    return E_UNEXPECTED;
}

STDMETHODIMP CRendererInputPin::ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt)
{
    if (!pConnector || !pmt)
        return E_POINTER;
    CAutoLock lock(&m_pFilter->m_csFilter);
    if (m_pConnected)
        return VFW_E_ALREADY_CONNECTED;
    if (m_pFilter->m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    PIN_DIRECTION dir;
    if (FAILED(pConnector->QueryDirection(&dir)) || dir != PINDIR_OUTPUT)
        return VFW_E_INVALID_DIRECTION;
    if (m_pFilter->CheckMediaType(pmt) != S_OK)
        return VFW_E_TYPE_NOT_ACCEPTED;
    HRESULT hr = m_pFilter->SetMediaType(pmt);
    if (FAILED(hr))
        return hr;
    FreeMediaType(m_mt);
    hr = CopyMediaType(&m_mt, pmt);
    if (FAILED(hr))
        return hr;
    m_pConnected = pConnector;
    m_pConnected->AddRef();
    hr = m_pFilter->CompleteConnect(pConnector);
    if (FAILED(hr))
    {
        m_pFilter->BreakConnect();
        m_pConnected->Release();
        m_pConnected = NULL;
        FreeMediaType(m_mt);
        return hr;
    }
    return S_OK;
}

STDMETHODIMP CRendererInputPin::Disconnect()
{
    CAutoLock lock(&m_pFilter->m_csFilter);
    if (m_pFilter->m_state != State_Stopped)
        return VFW_E_NOT_STOPPED;
    if (!m_pConnected)
        return S_FALSE;
    m_pFilter->BreakConnect();
    m_pConnected->Release();
    m_pConnected = NULL;
    if (m_pAllocator)
    {
        m_pAllocator->Release();
        m_pAllocator = NULL;
    }
    FreeMediaType(m_mt);
    return S_OK;
}

STDMETHODIMP CRendererInputPin::ConnectedTo(IPin** ppPin)
{
    if (!ppPin)
        return E_POINTER;
    CAutoLock lock(&m_pFilter->m_csFilter);
    *ppPin = m_pConnected;
    if (!m_pConnected)
        return VFW_E_NOT_CONNECTED;
    m_pConnected->AddRef();
    return S_OK;
}

STDMETHODIMP CRendererInputPin::ConnectionMediaType(AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    CAutoLock lock(&m_pFilter->m_csFilter);
    if (!m_pConnected)
    {
        ZeroMemory(pmt, sizeof(*pmt));
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(pmt, &m_mt);
}

STDMETHODIMP CRendererInputPin::QueryPinInfo(PIN_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    pInfo->pFilter = m_pFilter;
    m_pFilter->AddRef();
    pInfo->dir = PINDIR_INPUT;
    lstrcpynW(pInfo->achName, kPinName, MAX_PIN_NAME);
    return S_OK;
}

STDMETHODIMP CRendererInputPin::QueryDirection(PIN_DIRECTION* pPinDir)
{
    if (!pPinDir)
        return E_POINTER;
    *pPinDir = PINDIR_INPUT;
    return S_OK;
}

STDMETHODIMP CRendererInputPin::QueryId(LPWSTR* Id)
{
    if (!Id)
        return E_POINTER;
    *Id = CoTaskStrDup(kPinName);
    return *Id ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CRendererInputPin::QueryAccept(const AM_MEDIA_TYPE* pmt)
{
    if (!pmt)
        return E_POINTER;
    return m_pFilter->CheckMediaType(pmt) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CRendererInputPin::EnumMediaTypes(IEnumMediaTypes** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CEnumRendererTypes(m_pFilter, 0);
    return S_OK;
}

STDMETHODIMP CRendererInputPin::QueryInternalConnections(IPin**, ULONG*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CRendererInputPin::EndOfStream() { return m_pFilter->EndOfStream(); }
STDMETHODIMP CRendererInputPin::BeginFlush() { return m_pFilter->BeginFlush(); }
STDMETHODIMP CRendererInputPin::EndFlush() { return m_pFilter->EndFlush(); }

STDMETHODIMP CRendererInputPin::NewSegment(REFERENCE_TIME, REFERENCE_TIME, double)
{
    return S_OK;
}

STDMETHODIMP CRendererInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    if (!ppAllocator)
        return E_POINTER;
    CAutoLock lock(&m_pFilter->m_csFilter);
    if (!m_pAllocator)
    {
        const HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, NULL, CLSCTX_INPROC_SERVER,
                                            IID_IMemAllocator, reinterpret_cast<void**>(&m_pAllocator));
        if (FAILED(hr))
        {
            *ppAllocator = NULL;
            return hr;
        }
    }
    *ppAllocator = m_pAllocator;
    m_pAllocator->AddRef();
    return S_OK;
}

STDMETHODIMP CRendererInputPin::NotifyAllocator(IMemAllocator* pAllocator, BOOL)
{
    if (!pAllocator)
        return E_POINTER;
    CAutoLock lock(&m_pFilter->m_csFilter);
    pAllocator->AddRef();
    if (m_pAllocator)
        m_pAllocator->Release();
    m_pAllocator = pAllocator;
    return S_OK;
}

STDMETHODIMP CRendererInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* pSample)
{
    return m_pFilter->Receive(pSample);
}

STDMETHODIMP CRendererInputPin::ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nProcessed)
{
    if (!pSamples)
        return E_POINTER;
    HRESULT hr = S_OK;
    long done = 0;
    while (done < nSamples)
    {
        hr = m_pFilter->Receive(pSamples[done]);
        if (hr != S_OK)
            break;
        ++done;
    }
    if (nProcessed)
        *nProcessed = done;
    return hr;
}

STDMETHODIMP CRendererInputPin::ReceiveCanBlock()
{
    return S_OK;
}

// ---------------------------------------------------------------------------
// The filter.

CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID clsid, LPCWSTR pName, HRESULT* phr)
    : m_cRef(1), m_clsid(clsid), m_state(State_Stopped), m_tStart(0), m_pClock(NULL), m_pGraph(NULL),
      m_bFlushing(FALSE), m_bEndOfStream(FALSE), m_bCompleteSent(FALSE), m_pin(this)
{
    lstrcpynW(m_wszName, pName ? pName : L"", MAX_FILTER_NAME);
    m_hWake = CreateEventW(NULL, TRUE, FALSE, NULL);
    if (phr && m_hWake == NULL)
        *phr = E_OUTOFMEMORY;
}

CBaseVideoRenderer::~CBaseVideoRenderer()
{
    if (m_pClock)
        m_pClock->Release();
    if (m_hWake)
        CloseHandle(m_hWake);
}

HRESULT CBaseVideoRenderer::SetMediaType(const AM_MEDIA_TYPE*)
{
    return S_OK;
}

HRESULT CBaseVideoRenderer::CompleteConnect(IPin*)
{
    return S_OK;
}

HRESULT CBaseVideoRenderer::BreakConnect()
{
    return S_OK;
}

HRESULT CBaseVideoRenderer::GetMediaType(int, AM_MEDIA_TYPE*)
{
    return VFW_S_NO_MORE_ITEMS;
}

FILTER_STATE CBaseVideoRenderer::GetFilterState()
{
    CAutoLock lock(&m_csFilter);
    return m_state;
}

STDMETHODIMP CBaseVideoRenderer::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPersist || riid == IID_IMediaFilter || riid == IID_IBaseFilter)
        *ppv = static_cast<IBaseFilter*>(this);
    else if (riid == IID_IMediaSeeking)
        *ppv = static_cast<IMediaSeeking*>(this);
    else if (riid == IID_IAMFilterMiscFlags)
        *ppv = static_cast<IAMFilterMiscFlags*>(this);
    else
    {
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CBaseVideoRenderer::AddRef()
{
    return InterlockedIncrement(&m_cRef);
}

STDMETHODIMP_(ULONG) CBaseVideoRenderer::Release()
{
    const LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0)
        delete this;
    return n;
}

STDMETHODIMP CBaseVideoRenderer::GetClassID(CLSID* pClsID)
{
    if (!pClsID)
        return E_POINTER;
    *pClsID = m_clsid;
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::Stop()
{
    {
        CAutoLock lock(&m_csFilter);
        m_state = State_Stopped;
        m_bEndOfStream = FALSE;
        m_bCompleteSent = FALSE;
        SetEvent(m_hWake);
    }
    // Wait for a sample being drawn to finish; none starts after this.
    CAutoLock sync(&m_csReceive);
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::Pause()
{
    CAutoLock lock(&m_csFilter);
    if (m_state == State_Stopped)
    {
        m_bEndOfStream = FALSE;
        m_bCompleteSent = FALSE;
    }
    m_state = State_Paused;
    SetEvent(m_hWake);
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::Run(REFERENCE_TIME tStart)
{
    CAutoLock lock(&m_csFilter);
    if (m_state == State_Stopped)
    {
        m_bEndOfStream = FALSE;
        m_bCompleteSent = FALSE;
    }
    m_tStart = tStart;
    m_state = State_Running;
    SetEvent(m_hWake);
    // A stream that ended while paused completes now.
    if (m_bEndOfStream && !m_bCompleteSent)
        SendEndOfStreamLocked();
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::GetState(DWORD, FILTER_STATE* State)
{
    if (!State)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *State = m_state;
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::SetSyncSource(IReferenceClock* pClock)
{
    CAutoLock lock(&m_csFilter);
    if (pClock)
        pClock->AddRef();
    if (m_pClock)
        m_pClock->Release();
    m_pClock = pClock;
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::GetSyncSource(IReferenceClock** pClock)
{
    if (!pClock)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    *pClock = m_pClock;
    if (m_pClock)
        m_pClock->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::EnumPins(IEnumPins** ppEnum)
{
    if (!ppEnum)
        return E_POINTER;
    *ppEnum = new CEnumOnePin(&m_pin, 0);
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::FindPin(LPCWSTR Id, IPin** ppPin)
{
    if (!Id || !ppPin)
        return E_POINTER;
    if (lstrcmpW(Id, kPinName) != 0)
    {
        *ppPin = NULL;
        return VFW_E_NOT_FOUND;
    }
    *ppPin = &m_pin;
    m_pin.AddRef();
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::QueryFilterInfo(FILTER_INFO* pInfo)
{
    if (!pInfo)
        return E_POINTER;
    CAutoLock lock(&m_csFilter);
    lstrcpynW(pInfo->achName, m_wszName, MAX_FILTER_NAME);
    pInfo->pGraph = m_pGraph;
    if (m_pGraph)
        m_pGraph->AddRef();
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName)
{
    CAutoLock lock(&m_csFilter);
    m_pGraph = pGraph;
    if (pName)
        lstrcpynW(m_wszName, pName, MAX_FILTER_NAME);
    return S_OK;
}

STDMETHODIMP CBaseVideoRenderer::QueryVendorInfo(LPWSTR*)
{
    return E_NOTIMPL;
}

STDMETHODIMP_(ULONG) CBaseVideoRenderer::GetMiscFlags()
{
    return AM_FILTER_MISC_FLAGS_IS_RENDERER;
}

void CBaseVideoRenderer::NotifyEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    if (!m_pGraph)
        return;
    IMediaEventSink* sink = NULL;
    if (SUCCEEDED(m_pGraph->QueryInterface(IID_IMediaEventSink, reinterpret_cast<void**>(&sink))))
    {
        sink->Notify(lEventCode, lParam1, lParam2);
        sink->Release();
    }
}

void CBaseVideoRenderer::SendEndOfStreamLocked()
{
    m_bCompleteSent = TRUE;
    NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(this)));
}

HRESULT CBaseVideoRenderer::WaitForRenderTime(IMediaSample* pSample)
{
    REFERENCE_TIME sampleStart = 0, sampleEnd = 0;
    const BOOL timed = SUCCEEDED(pSample->GetTime(&sampleStart, &sampleEnd));
    for (;;)
    {
        DWORD waitMs = INFINITE;
        {
            CAutoLock lock(&m_csFilter);
            if (m_bFlushing)
                return S_FALSE;
            if (m_state == State_Stopped)
                return VFW_E_WRONG_STATE;
            if (m_state == State_Running)
            {
                REFERENCE_TIME now = 0;
                if (!timed || !m_pClock || FAILED(m_pClock->GetTime(&now)))
                    return S_OK;
                const REFERENCE_TIME due = m_tStart + sampleStart;
                if (due <= now)
                    return S_OK;
                const LONGLONG ms = (due - now + kTicksPerMs - 1) / kTicksPerMs;
                waitMs = ms > 60000 ? 60000 : static_cast<DWORD>(ms);
            }
            // Only this thread resets the event, under the lock; every change
            // after this point sets it again.
            ResetEvent(m_hWake);
        }
        WaitForSingleObject(m_hWake, waitMs);
    }
}

HRESULT CBaseVideoRenderer::Receive(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;
    CAutoLock sync(&m_csReceive);
    {
        CAutoLock lock(&m_csFilter);
        if (!m_pin.m_pConnected)
            return VFW_E_NOT_CONNECTED;
        if (m_state == State_Stopped)
            return VFW_E_WRONG_STATE;
        if (m_bFlushing)
            return S_FALSE;
        if (m_bEndOfStream)
            return VFW_E_SAMPLE_REJECTED_EOS;
        // The upstream filter may change the format with a sample.
        AM_MEDIA_TYPE* pmt = NULL;
        if (pSample->GetMediaType(&pmt) == S_OK && pmt)
        {
            HRESULT hr = CheckMediaType(pmt) == S_OK ? SetMediaType(pmt) : VFW_E_TYPE_NOT_ACCEPTED;
            if (SUCCEEDED(hr))
            {
                FreeMediaType(m_pin.m_mt);
                hr = CopyMediaType(&m_pin.m_mt, pmt);
            }
            DeleteMediaType(pmt);
            if (FAILED(hr))
                return hr;
        }
    }
    const HRESULT hr = WaitForRenderTime(pSample);
    if (hr != S_OK)
        return SUCCEEDED(hr) ? S_OK : hr;
    // A frame that cannot be drawn (a lost device) is skipped; the stream goes on.
    DoRenderSample(pSample);
    return S_OK;
}

HRESULT CBaseVideoRenderer::EndOfStream()
{
    CAutoLock sync(&m_csReceive);
    CAutoLock lock(&m_csFilter);
    if (m_state == State_Stopped || m_bFlushing)
        return S_OK;
    m_bEndOfStream = TRUE;
    if (m_state == State_Running && !m_bCompleteSent)
        SendEndOfStreamLocked();
    return S_OK;
}

HRESULT CBaseVideoRenderer::BeginFlush()
{
    CAutoLock lock(&m_csFilter);
    m_bFlushing = TRUE;
    SetEvent(m_hWake);
    return S_OK;
}

HRESULT CBaseVideoRenderer::EndFlush()
{
    // Wait for the sample being dropped to leave Receive.
    CAutoLock sync(&m_csReceive);
    CAutoLock lock(&m_csFilter);
    m_bFlushing = FALSE;
    m_bEndOfStream = FALSE;
    m_bCompleteSent = FALSE;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Seeking goes to the pin upstream of ours.

IMediaSeeking* CBaseVideoRenderer::UpstreamSeeking()
{
    CAutoLock lock(&m_csFilter);
    IMediaSeeking* seeking = NULL;
    if (m_pin.m_pConnected)
        m_pin.m_pConnected->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void**>(&seeking));
    return seeking;
}

#define MRV_PASS_SEEKING(call)                       \
    IMediaSeeking* seeking = UpstreamSeeking();      \
    if (!seeking)                                    \
        return E_NOTIMPL;                            \
    const HRESULT hr = seeking->call;                \
    seeking->Release();                              \
    return hr;

STDMETHODIMP CBaseVideoRenderer::GetCapabilities(DWORD* p) { MRV_PASS_SEEKING(GetCapabilities(p)) }
STDMETHODIMP CBaseVideoRenderer::CheckCapabilities(DWORD* p) { MRV_PASS_SEEKING(CheckCapabilities(p)) }
STDMETHODIMP CBaseVideoRenderer::IsFormatSupported(const GUID* p) { MRV_PASS_SEEKING(IsFormatSupported(p)) }
STDMETHODIMP CBaseVideoRenderer::QueryPreferredFormat(GUID* p) { MRV_PASS_SEEKING(QueryPreferredFormat(p)) }
STDMETHODIMP CBaseVideoRenderer::GetTimeFormat(GUID* p) { MRV_PASS_SEEKING(GetTimeFormat(p)) }
STDMETHODIMP CBaseVideoRenderer::IsUsingTimeFormat(const GUID* p) { MRV_PASS_SEEKING(IsUsingTimeFormat(p)) }
STDMETHODIMP CBaseVideoRenderer::SetTimeFormat(const GUID* p) { MRV_PASS_SEEKING(SetTimeFormat(p)) }
STDMETHODIMP CBaseVideoRenderer::GetDuration(LONGLONG* p) { MRV_PASS_SEEKING(GetDuration(p)) }
STDMETHODIMP CBaseVideoRenderer::GetStopPosition(LONGLONG* p) { MRV_PASS_SEEKING(GetStopPosition(p)) }
STDMETHODIMP CBaseVideoRenderer::GetCurrentPosition(LONGLONG* p) { MRV_PASS_SEEKING(GetCurrentPosition(p)) }
STDMETHODIMP CBaseVideoRenderer::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                                   const GUID* pSourceFormat)
{
    MRV_PASS_SEEKING(ConvertTimeFormat(pTarget, pTargetFormat, Source, pSourceFormat))
}
STDMETHODIMP CBaseVideoRenderer::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                              DWORD dwStopFlags)
{
    MRV_PASS_SEEKING(SetPositions(pCurrent, dwCurrentFlags, pStop, dwStopFlags))
}
STDMETHODIMP CBaseVideoRenderer::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    MRV_PASS_SEEKING(GetPositions(pCurrent, pStop))
}
STDMETHODIMP CBaseVideoRenderer::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    MRV_PASS_SEEKING(GetAvailable(pEarliest, pLatest))
}
STDMETHODIMP CBaseVideoRenderer::SetRate(double dRate) { MRV_PASS_SEEKING(SetRate(dRate)) }
STDMETHODIMP CBaseVideoRenderer::GetRate(double* pdRate) { MRV_PASS_SEEKING(GetRate(pdRate)) }
STDMETHODIMP CBaseVideoRenderer::GetPreroll(LONGLONG* p) { MRV_PASS_SEEKING(GetPreroll(p)) }

#undef MRV_PASS_SEEKING
