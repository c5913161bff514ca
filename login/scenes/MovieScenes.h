// The scenes that play movies: the logo movies (scene 1), the opening movie
// (scene 2) and the credits (scene 26). Each owns one movie window over the
// frame's client area, which decodes and draws the movie itself; the scene
// draws nothing. With movies turned off in the sound settings the scenes pass
// on to their next scene without showing anything.
#pragma once

#include "login/scenes/PrepareScene.h"

class CMvMoviePlayWnd;

// One movie to play (the scenes keep theirs as constant tables).
struct SMovieParam
{
    DWORD dataFileIndex;
    LONG volume;           // hundredths of a decibel, -10000 to 0
    DWORD skippable;       // 1: a key or mouse button ends the movie
    float noSkipSeconds;   // from the start, during which it cannot be skipped
};

class CBaseMovieScene : public CPrepareScene
{
    DECLARE_DYNAMIC(CBaseMovieScene)

public:
    CBaseMovieScene();
    virtual ~CBaseMovieScene();

    // FALSE when the base fails or the movie window cannot be made.
    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;
    BOOL Render(C3DDevice* device) override;
    void OnWindowModeChanged(int width, int height) override;

    // TRUE when a movie may start or the scene may leave (the device is usable).
    BOOL CanPlayMovie();
    // TRUE while the current movie goes on.
    BOOL KeepPlaying();
    // TRUE when the movie started.
    BOOL PlayMovie(const SMovieParam& movie);
    void DestroyMovieWindow();

    CMvMoviePlayWnd* GetMovieWindow() const { return m_pMovieWnd; }

protected:
    // The movie scenes' states (the scene base's state word).
    enum
    {
        kStateStart = 0,
        kStateReady = 4,
        kStateWindow = 5,
        kStatePlaying = 6,
    };

    C3DDevice* GetDevice() const;
    // The frame window is minimized.
    BOOL IsFrameIconic() const;
    // Stops using the movie window: it is no longer the application's
    // current one, and is destroyed.
    void ReleaseMovieWindow();
    // The update of the scenes of one movie: play it, then request the next
    // scene once the device is usable.
    void UpdateSingleMovie(const SMovieParam& movie, int nextScene, DWORD* played);

    CMvMoviePlayWnd* m_pMovieWnd;
    C3DDevice* m_pDevice;
};

class CCreditMovieScene : public CBaseMovieScene
{
    DECLARE_DYNCREATE(CCreditMovieScene)

public:
    CCreditMovieScene();
    BOOL Update(float seconds) override;
    DWORD GetPlayedCount() const { return m_nPlayed; }

protected:
    DWORD m_nPlayed;
};

class COpeningMovieScene : public CBaseMovieScene
{
    DECLARE_DYNCREATE(COpeningMovieScene)

public:
    COpeningMovieScene();
    BOOL Update(float seconds) override;
    DWORD GetPlayedCount() const { return m_nPlayed; }

protected:
    DWORD m_nPlayed;
};

// A list of movies one after the other, then OnMoviesFinished.
class CCompanyLogoMovieScene : public CBaseMovieScene
{
    DECLARE_DYNAMIC(CCompanyLogoMovieScene)

public:
    CCompanyLogoMovieScene();
    BOOL Update(float seconds) override;
    // Requests scene 2.
    virtual void OnMoviesFinished();
    DWORD GetListIndex() const { return m_nListIndex; }

protected:
    DWORD m_nListIndex;
    DWORD m_nListCount;
    const SMovieParam* m_pList;
};

class CLogoMovieScene : public CCompanyLogoMovieScene
{
    DECLARE_DYNCREATE(CLogoMovieScene)

public:
    CLogoMovieScene();
    void OnMoviesFinished() override;
};
