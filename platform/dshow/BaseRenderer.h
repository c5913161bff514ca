// A DirectShow renderer filter with one input pin, written from the filter,
// pin and allocator contracts. A derived renderer says which media types it
// takes (CheckMediaType), learns the one agreed on (SetMediaType) and draws
// each sample (DoRenderSample) on the streaming thread at the sample's time.
// The filter passes seeking upstream and reports the end of the stream to
// the graph, so the graph's positions and completion events work with it.
#pragma once

#include <dshow.h>

// A critical section and its scope guard.
class CCritSec
{
public:
    CCritSec() { InitializeCriticalSection(&m_cs); }
    ~CCritSec() { DeleteCriticalSection(&m_cs); }
    void Lock() { EnterCriticalSection(&m_cs); }
    void Unlock() { LeaveCriticalSection(&m_cs); }

private:
    CCritSec(const CCritSec&);
    CCritSec& operator=(const CCritSec&);
    CRITICAL_SECTION m_cs;
};

class CAutoLock
{
public:
    explicit CAutoLock(CCritSec* pLock) : m_pLock(pLock) { m_pLock->Lock(); }
    ~CAutoLock() { m_pLock->Unlock(); }

private:
    CAutoLock(const CAutoLock&);
    CAutoLock& operator=(const CAutoLock&);
    CCritSec* m_pLock;
};

// Media type helpers (the format block and the unknown follow the COM rules).
HRESULT CopyMediaType(AM_MEDIA_TYPE* pDest, const AM_MEDIA_TYPE* pSource);
void FreeMediaType(AM_MEDIA_TYPE& mt);
void DeleteMediaType(AM_MEDIA_TYPE* pmt);

class CBaseVideoRenderer;

// The renderer's input pin; it lives inside its filter and shares its count.
class CRendererInputPin : public IPin, public IMemInputPin
{
public:
    explicit CRendererInputPin(CBaseVideoRenderer* pFilter);
    ~CRendererInputPin();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPin
    STDMETHODIMP Connect(IPin* pReceivePin, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP ReceiveConnection(IPin* pConnector, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** ppPin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* pInfo) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* pPinDir) override;
    STDMETHODIMP QueryId(LPWSTR* Id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** ppEnum) override;
    STDMETHODIMP QueryInternalConnections(IPin** apPin, ULONG* nPin) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME tStart, REFERENCE_TIME tStop, double dRate) override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL bReadOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProps) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** pSamples, long nSamples, long* nProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    IPin* GetConnected() const { return m_pConnected; }
    const AM_MEDIA_TYPE& CurrentMediaType() const { return m_mt; }

private:
    friend class CBaseVideoRenderer;
    CBaseVideoRenderer* m_pFilter;
    IPin* m_pConnected;
    IMemAllocator* m_pAllocator;
    AM_MEDIA_TYPE m_mt;
};

class CBaseVideoRenderer : public IBaseFilter, public IMediaSeeking, public IAMFilterMiscFlags
{
public:
    // The filter starts with one reference, its creator's.
    CBaseVideoRenderer(REFCLSID clsid, LPCWSTR pName, HRESULT* phr);
    virtual ~CBaseVideoRenderer();

    // What the derived renderer decides.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* pmt) = 0;
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* pmt);
    virtual HRESULT DoRenderSample(IMediaSample* pSample) = 0;
    virtual HRESULT CompleteConnect(IPin* pReceivePin);
    virtual HRESULT BreakConnect();
    // The types offered when asked (none by default: the upstream pin proposes).
    virtual HRESULT GetMediaType(int iPosition, AM_MEDIA_TYPE* pmt);

    BOOL IsConnected() const { return m_pin.m_pConnected != NULL; }
    IPin* GetInputPin() { return &m_pin; }
    FILTER_STATE GetFilterState();

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IPersist / IMediaFilter / IBaseFilter
    STDMETHODIMP GetClassID(CLSID* pClsID) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;
    STDMETHODIMP GetState(DWORD dwMilliSecsTimeout, FILTER_STATE* State) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** pClock) override;
    STDMETHODIMP EnumPins(IEnumPins** ppEnum) override;
    STDMETHODIMP FindPin(LPCWSTR Id, IPin** ppPin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* pInfo) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR pName) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* pVendorInfo) override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override;

    // IMediaSeeking, passed to the upstream pin
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG Source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                              DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dRate) override;
    STDMETHODIMP GetRate(double* pdRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

protected:
    friend class CRendererInputPin;

    // Streaming-thread side of the pin.
    HRESULT Receive(IMediaSample* pSample);
    HRESULT EndOfStream();
    HRESULT BeginFlush();
    HRESULT EndFlush();
    // Waits until the sample is due; S_OK to draw it, else why not.
    HRESULT WaitForRenderTime(IMediaSample* pSample);
    void NotifyEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2);
    void SendEndOfStreamLocked();
    IMediaSeeking* UpstreamSeeking();

    LONG m_cRef;
    CLSID m_clsid;
    WCHAR m_wszName[MAX_FILTER_NAME];
    CCritSec m_csFilter;  // state, graph, clock, flags
    CCritSec m_csReceive; // held across one Receive or end of stream
    HANDLE m_hWake;       // set on every change a waiting Receive must see
    FILTER_STATE m_state;
    REFERENCE_TIME m_tStart;
    IReferenceClock* m_pClock;
    IFilterGraph* m_pGraph; // not held: the graph holds us
    BOOL m_bFlushing;
    BOOL m_bEndOfStream;   // the stream ended
    BOOL m_bCompleteSent;  // and the graph was told
    CRendererInputPin m_pin;
};
