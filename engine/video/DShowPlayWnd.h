// The movie player window: builds a DirectShow graph for one movie file and
// plays it. With a Direct3D device the video goes to our own renderer, which
// stretches every frame onto the device's back buffer and presents it from
// DirectShow's streaming thread; without one the graph's own video window is
// placed as a child of this window.
#pragma once

#include <string>

struct IGraphBuilder;
struct IMediaControl;
struct IMediaEventEx;
struct IMediaSeeking;
struct IMediaPosition;
struct IVideoWindow;
struct IBasicVideo;
struct IBasicAudio;
class CDX9TexRenderer;

// The graph posts its events to the window as this message.
#define WM_DSHOW_GRAPHNOTIFY (WM_USER + 13)

class CDShowPlayWnd : public CWnd
{
public:
    enum
    {
        PLAYSTATE_STOPPED = 0,
        PLAYSTATE_RUNNING = 2,
    };

    CDShowPlayWnd();
    virtual ~CDShowPlayWnd();

    // Stops what plays, builds the graph for the file and runs it. pDevice
    // NULL: the graph's own video window renders. lpszAudioRenderer: the
    // friendly name of the audio renderer to use (NULL or empty: the default).
    HRESULT Play(LPCSTR lpszPath, IDirect3DDevice9* pDevice, LPCSTR lpszAudioRenderer);
    // Stops and releases the graph; S_FALSE when nothing was there to stop.
    HRESULT Stop();
    void ReleaseGraph();

    HRESULT SetMute(BOOL bMute);
    // -10000 (silence) to 0, hundredths of a decibel.
    HRESULT SetVolume(LONG lVolume);
    // Where the renderer draws on the back buffer (S_FALSE when the rectangle
    // misses the back buffer: the whole buffer). S_FALSE without a renderer.
    HRESULT SetDestRect(int x, int y, int nWidth, int nHeight);

    BOOL IsPlaying() const { return m_nPlayState != PLAYSTATE_STOPPED; }
    int GetPlayState() const { return m_nPlayState; }
    int GetVideoWidth() const { return m_nVideoWidth; }
    int GetVideoHeight() const { return m_nVideoHeight; }
    BOOL IsMuted() const { return m_bMute; }
    LONG GetVolume() const { return m_lVolume; }
    BOOL GetLoop() const { return m_bLoop; }
    void SetLoop(BOOL bLoop) { m_bLoop = bLoop; }
    void SetHideCursor(BOOL bHide) { m_bHideCursor = bHide; }
    void SetBorderColor(COLORREF cr) { m_crBorder = cr; }
    // The device and the audio renderer name the running movie was given.
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }
    const std::string& GetAudioRendererName() const { return m_strAudioRenderer; }
    CDX9TexRenderer* GetRenderer() const { return m_pRenderer; }

    // The renderer presents on the streaming thread under its lock; whoever
    // else touches the device while a graph runs (a cooperative-level test)
    // holds the same lock. Lock returns FALSE (and holds nothing) when no
    // renderer of ours is in the graph.
    BOOL LockRenderer();
    void UnlockRenderer();

    // The part of the client area the picture goes to (here: all of it).
    virtual BOOL GetVideoRect(RECT* pRect);
    // A placement asked for on every move and size; FALSE keeps the video
    // where it was put at start.
    virtual BOOL GetPlacementRect(RECT* pRect);

    // Reads and frees every pending graph event.
    void HandleGraphEvent();

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HRESULT BuildPlaybackGraph(LPCSTR lpszPath, CDX9TexRenderer* pRenderer, LPCSTR lpszAudioRenderer);
    HRESULT ApplyVolume();
    HRESULT StopMediaControl();
    void Reposition();

    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnGraphNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    IGraphBuilder* m_pGraph;
    IMediaControl* m_pMediaControl;
    IMediaEventEx* m_pMediaEvent;
    IMediaSeeking* m_pMediaSeeking;
    IMediaPosition* m_pMediaPosition;
    IVideoWindow* m_pVideoWindow;
    IBasicVideo* m_pBasicVideo;
    IBasicAudio* m_pBasicAudio;
    CDX9TexRenderer* m_pRenderer; // not owned: the graph holds it
    int m_nPlayState;
    BOOL m_bMute;
    BOOL m_bLoop;
    BOOL m_bHideCursor;
    LONG m_lVolume;
    int m_nVideoWidth;
    int m_nVideoHeight;
    COLORREF m_crBorder;
    IDirect3DDevice9* m_pDevice; // not owned
    std::string m_strAudioRenderer;
};
