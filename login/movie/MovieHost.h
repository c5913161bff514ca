// What the movie window and the movie scenes ask of the application, which is
// built above them: it registers its answers at start-up. Without a
// registered host the answers are those of an active application with movies
// on and no device requirement to change.
#pragma once

class IMovieHost
{
public:
    virtual ~IMovieHost() {}
    // The application holds the system's activation.
    virtual BOOL IsAppActive() = 0;
    // The sound settings' "movie_set": 0 turns every movie off.
    virtual int GetMovieSetting() = 0;
    // The current movie window: while set, the frame loop runs a frame on
    // every pass and draws nothing itself.
    virtual CWnd* GetMovieWindow() = 0;
    virtual void SetMovieWindow(CWnd* window) = 0;
    // The multisampling flag of the application's device requirement, used
    // by the next device reset.
    virtual void SetMultisampling(BOOL on) = 0;
    // The frame the movie window covers (the main window).
    virtual CWnd* GetFrameWindow() = 0;
};

IMovieHost* GetMovieHost();
// NULL puts the default answers back. Returns the previous host.
IMovieHost* SetMovieHost(IMovieHost* host);
