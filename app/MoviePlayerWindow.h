// The "MoviePlayer" window class the application registers at start-up: a
// window whose procedure drives a windowed DirectShow playback attached to
// it. The game's own movies play in the movie scenes' window instead; this
// class serves playbacks attached by other callers.
#pragma once

// The DirectShow headers define macros that clash with the client's names:
// only the sources that drive a graph include them.
struct IBasicAudio;
struct IBasicVideo;
struct IGraphBuilder;
struct IMediaControl;
struct IMediaEventEx;
struct IMediaSeeking;
struct IVideoWindow;

// The playback a window of the class drives, reached through the window's
// user data. The window does not own the structure; teardown releases the
// graph interfaces it holds.
struct SMoviePlayback
{
    enum EState { kStopped = 0, kPaused = 1, kRunning = 2, kClosed = 3 };

    HWND owner;
    BYTE playing;
    int state;
    BOOL closing;
    BOOL loop;
    BOOL clickToStop;
    // Registration of the graph in the running object table (0: none).
    DWORD rotCookie;
    IGraphBuilder* graph;
    IMediaControl* control;
    IMediaEventEx* events;
    IMediaSeeking* seeking;
    IVideoWindow* videoWindow;
    IBasicAudio* audio;
    IBasicVideo* basicVideo;
};

// The graph posts its events to the window as this message.
const UINT kMovieGraphNotifyMessage = WM_USER + 13;

extern const char kMovieWindowClassName[];

BOOL RegisterMovieWindowClass(HINSTANCE instance, HICON icon, HCURSOR cursor);
LRESULT CALLBACK MoviePlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Attaches a playback to a window of the class (NULL detaches).
void AttachMoviePlayback(HWND window, SMoviePlayback* playback);
// Stops and releases the playback's graph and destroys its window.
void TearDownMoviePlayback(SMoviePlayback* playback);
// The text converted from the code page into the buffer of at most length
// characters (emptied first); NULL when either is missing or the conversion
// fails.
WCHAR* ToWideString(WCHAR* out, const char* text, int length, UINT codePage);
