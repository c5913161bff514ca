// A media sample over memory its owner keeps: how a renderer is fed frames
// without a graph (a benchmark, a test of the renderer's drawing). It counts
// its references but never frees itself; it lives on its owner's stack.
#pragma once

#include <dshow.h>
#include <uuids.h>
#include <vfwmsgs.h>

class CMemorySample : public IMediaSample
{
public:
    CMemorySample(BYTE* pData, LONG cbData) : m_cRef(1), m_pData(pData), m_cbData(cbData), m_cbActual(cbData) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IMediaSample)
        {
            *ppv = static_cast<IMediaSample*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
    STDMETHODIMP_(ULONG) Release() override { return InterlockedDecrement(&m_cRef); }

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override
    {
        if (!ppBuffer)
            return E_POINTER;
        *ppBuffer = m_pData;
        return S_OK;
    }
    STDMETHODIMP_(LONG) GetSize() override { return m_cbData; }
    STDMETHODIMP GetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return VFW_E_SAMPLE_TIME_NOT_SET; }
    STDMETHODIMP SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    STDMETHODIMP IsSyncPoint() override { return S_OK; }
    STDMETHODIMP SetSyncPoint(BOOL) override { return S_OK; }
    STDMETHODIMP IsPreroll() override { return S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL) override { return S_OK; }
    STDMETHODIMP_(LONG) GetActualDataLength() override { return m_cbActual; }
    STDMETHODIMP SetActualDataLength(LONG cb) override
    {
        if (cb < 0 || cb > m_cbData)
            return VFW_E_BUFFER_OVERFLOW;
        m_cbActual = cb;
        return S_OK;
    }
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppMediaType) override
    {
        if (!ppMediaType)
            return E_POINTER;
        *ppMediaType = NULL;
        return S_FALSE;
    }
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDiscontinuity() override { return S_FALSE; }
    STDMETHODIMP SetDiscontinuity(BOOL) override { return S_OK; }
    STDMETHODIMP GetMediaTime(LONGLONG*, LONGLONG*) override { return VFW_E_MEDIA_TIME_NOT_SET; }
    STDMETHODIMP SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }

private:
    LONG m_cRef;
    BYTE* m_pData;
    LONG m_cbData;
    LONG m_cbActual;
};

// A video media type with its own format block, as an upstream filter offers
// one: FORMAT_VideoInfo, the subtype, and the bitmap header of the frames
// (compression BI_RGB or a FourCC; a negative height is a top-down frame).
struct SVideoInfoType
{
    AM_MEDIA_TYPE mt;
    VIDEOINFOHEADER vih;

    SVideoInfoType(const GUID& subtype, LONG width, LONG height, WORD bitCount, DWORD compression)
    {
        ZeroMemory(this, sizeof(*this));
        vih.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        vih.bmiHeader.biWidth = width;
        vih.bmiHeader.biHeight = height;
        vih.bmiHeader.biPlanes = 1;
        vih.bmiHeader.biBitCount = bitCount;
        vih.bmiHeader.biCompression = compression;
        mt.majortype = MEDIATYPE_Video;
        mt.subtype = subtype;
        mt.bFixedSizeSamples = TRUE;
        mt.formattype = FORMAT_VideoInfo;
        mt.cbFormat = sizeof(vih);
        mt.pbFormat = reinterpret_cast<BYTE*>(&vih);
    }
    SVideoInfoType(const SVideoInfoType& other) : mt(other.mt), vih(other.vih)
    {
        mt.pbFormat = reinterpret_cast<BYTE*>(&vih);
    }
    SVideoInfoType& operator=(const SVideoInfoType&) = delete;
};
