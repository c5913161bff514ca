// The window the movie scenes play their movies in: a key or a mouse button
// ends a skippable movie once its no-skip time is over, the picture keeps the
// video's aspect ratio, the sound goes to the game's own sound device, the
// background music stops when a movie starts, and the 3D device runs without
// multisampling for as long as the window exists.
#pragma once

#include "engine/video/DShowPlayWnd.h"

class CMvMoviePlayWnd;

// How the window starts a movie: the program builds and runs the DirectShow
// graph. Tests put a playback of their own in its place, so that the window
// and the scenes run where no movie can be decoded.
class CMoviePlaybackSeam
{
public:
    virtual ~CMoviePlaybackSeam() {}
    virtual HRESULT Play(CMvMoviePlayWnd* window, LPCSTR path, IDirect3DDevice9* device, LPCSTR audioRenderer);
};

// The seam in force (never NULL); NULL restores the graph. Returns the previous one.
CMoviePlaybackSeam* GetMoviePlaybackSeam();
CMoviePlaybackSeam* SetMoviePlaybackSeam(CMoviePlaybackSeam* seam);

class CMvMoviePlayWnd : public CDShowPlayWnd
{
public:
    CMvMoviePlayWnd();
    virtual ~CMvMoviePlayWnd();

    // Stops the music and starts the movie; FALSE when it did not start.
    BOOL Play(LPCSTR path, BOOL skippable, float noSkipSeconds);
    void SetSkippable(BOOL skippable) { m_bSkippable = skippable; }
    void TickNoSkipTime(float seconds);

    BOOL IsSkippable() const { return m_bSkippable; }
    BOOL IsSkipped() const { return m_bSkipped; }
    float GetNoSkipTime() const { return m_fNoSkipTime; }

    // The picture fills the client area's width or height, centred, with the
    // video's aspect ratio; the whole client area while the size is unknown.
    BOOL GetVideoRect(RECT* out) override;

    // The graph's own start: what the program's seam runs.
    HRESULT PlayGraph(LPCSTR path, IDirect3DDevice9* device, LPCSTR audioRenderer)
    {
        return CDShowPlayWnd::Play(path, device, audioRenderer);
    }
    // A playback without a graph reports its start here: the window then
    // plays a movie of that size until Stop.
    void OnPlaybackStarted(int videoWidth, int videoHeight);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg LRESULT OnSkipInput(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    BOOL m_bSkippable;
    BOOL m_bSkipped;
    float m_fNoSkipTime;
};
