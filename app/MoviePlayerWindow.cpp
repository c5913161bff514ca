#include "app/MoviePlayerWindow.h"

#include <dshow.h>

const char kMovieWindowClassName[] = "MoviePlayer";

namespace {

const long kEventComplete = EC_COMPLETE;
const long kEventFullScreenLost = EC_FULLSCREEN_LOST;

SMoviePlayback* PlaybackOf(HWND window)
{
    return reinterpret_cast<SMoviePlayback*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

template <class T>
void ReleaseInterface(T*& object)
{
    if (object != NULL) {
        object->Release();
        object = NULL;
    }
}

void PlaceVideo(SMoviePlayback* playback)
{
    if (playback->videoWindow == NULL)
        return;
    RECT client;
    ::GetClientRect(playback->owner, &client);
    playback->videoWindow->SetWindowPosition(client.left, client.top, client.right - client.left,
                                             client.bottom - client.top);
}

void OnActivate(SMoviePlayback* playback, WPARAM wParam)
{
    if (playback->control == NULL)
        return;
    if (LOWORD(wParam) == WA_INACTIVE) {
        if (playback->state != SMoviePlayback::kPaused && SUCCEEDED(playback->control->Pause()))
            playback->state = SMoviePlayback::kPaused;
    } else if (playback->state == SMoviePlayback::kPaused && SUCCEEDED(playback->control->Run())) {
        playback->state = SMoviePlayback::kRunning;
    }
}

void OnMovieComplete(HWND window, SMoviePlayback* playback)
{
    if (!playback->loop) {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
    LONGLONG start = 0;
    HRESULT hr = playback->seeking != NULL
                     ? playback->seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, NULL,
                                                       AM_SEEKING_NoPositioning)
                     : E_NOINTERFACE;
    if (FAILED(hr) && playback->control != NULL) {
        playback->control->Stop();
        playback->control->Run();
    }
}

void DrainGraphEvents(HWND window, SMoviePlayback* playback)
{
    if (playback->events == NULL)
        return;
    long code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    // The events may tear the playback down (a posted close runs later), so
    // the interface is read again on every pass.
    while (playback->events != NULL && SUCCEEDED(playback->events->GetEvent(&code, &first, &second, 0))) {
        playback->events->FreeEventParams(code, first, second);
        if (code == kEventComplete)
            OnMovieComplete(window, playback);
        else if (code == kEventFullScreenLost)
            ::PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

}  // namespace

BOOL RegisterMovieWindowClass(HINSTANCE instance, HICON icon, HCURSOR cursor)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = MoviePlayerWindowProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor;
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kMovieWindowClassName;
    return ::RegisterClassA(&wc) != 0;
}

void AttachMoviePlayback(HWND window, SMoviePlayback* playback)
{
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(playback));
}

LRESULT CALLBACK MoviePlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SMoviePlayback* playback = PlaybackOf(window);
    if (playback == NULL)
        return ::DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_CLOSE:
        TearDownMoviePlayback(playback);
        break;
    case WM_DESTROY:
    case WM_SYSKEYDOWN:
        break;
    case WM_MOVE:
    case WM_SIZE:
        if (window == playback->owner && !playback->closing)
            PlaceVideo(playback);
        break;
    case WM_ACTIVATE:
        OnActivate(playback, wParam);
        break;
    case WM_LBUTTONDOWN:
        if (playback->clickToStop)
            TearDownMoviePlayback(playback);
        break;
    case kMovieGraphNotifyMessage:
        DrainGraphEvents(window, playback);
        break;
    default:
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    if (playback->videoWindow != NULL)
        playback->videoWindow->NotifyOwnerMessage(reinterpret_cast<OAHWND>(window), message, wParam, lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void TearDownMoviePlayback(SMoviePlayback* playback)
{
    if (playback == NULL)
        return;
    if (playback->control != NULL)
        playback->control->Stop();
    playback->state = SMoviePlayback::kStopped;
    playback->closing = TRUE;
    if (playback->events != NULL)
        playback->events->SetNotifyWindow(0, 0, 0);
    if (playback->rotCookie != 0) {
        IRunningObjectTable* table = NULL;
        if (SUCCEEDED(::GetRunningObjectTable(0, &table))) {
            table->Revoke(playback->rotCookie);
            table->Release();
        }
        playback->rotCookie = 0;
    }
    ReleaseInterface(playback->videoWindow);
    ReleaseInterface(playback->basicVideo);
    ReleaseInterface(playback->audio);
    ReleaseInterface(playback->seeking);
    ReleaseInterface(playback->events);
    ReleaseInterface(playback->control);
    ReleaseInterface(playback->graph);
    playback->playing = 0;
    playback->state = SMoviePlayback::kClosed;

    HWND window = playback->owner;
    if (window == NULL || !::IsWindow(window))
        return;
    ::InvalidateRect(window, NULL, TRUE);
    HWND parent = ::GetParent(window);
    ::DestroyWindow(window);
    if (parent != NULL)
        ::SetForegroundWindow(parent);
}

WCHAR* ToWideString(WCHAR* out, const char* text, int length, UINT codePage)
{
    if (out == NULL || text == NULL)
        return NULL;
    if (length > 0)
        out[0] = L'\0';
    if (::MultiByteToWideChar(codePage, 0, text, -1, out, length) == 0)
        return NULL;
    return out;
}
