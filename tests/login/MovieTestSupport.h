// The movie window's and the movie scenes' test fixture: a frame window with
// a real device on it, the generator's login tree (graphic sets and the logo
// movies) as the working folder, and stand-ins for the playback and the
// application's movie host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "login/movie/MovieHost.h"
#include "login/movie/MvMoviePlayWnd.h"
#include "ui/GraphicManager.h"

// The application as the movie code sees it.
class CTestMovieHost : public IMovieHost
{
public:
    CTestMovieHost() : active(TRUE), movieSetting(1), window(NULL), frame(NULL), windowSets(0) {}
    BOOL IsAppActive() override { return active; }
    int GetMovieSetting() override { return movieSetting; }
    CWnd* GetMovieWindow() override { return window; }
    void SetMovieWindow(CWnd* w) override
    {
        window = w;
        if (w != NULL)
            ++windowSets;
    }
    void SetMultisampling(BOOL on) override;
    CWnd* GetFrameWindow() override { return frame; }

    BOOL active;
    int movieSetting;
    CWnd* window;
    CWnd* frame;
    int windowSets;
};

// Starts a movie without a graph: it plays (at 640 x 480) until the window
// stops it or the test ends it.
class CStandInPlayback : public CMoviePlaybackSeam
{
public:
    CStandInPlayback() : result(S_OK) {}
    HRESULT Play(CMvMoviePlayWnd* window, LPCSTR path, IDirect3DDevice9* device, LPCSTR audioRenderer) override;

    HRESULT result;
    std::vector<std::string> paths;
    std::vector<std::string> audioRenderers;
    // Whether each start found the device without multisampling.
    std::vector<BOOL> startedWithoutMultisampling;
};

// The device as the movie code meets it: its cooperative level, and every
// reset with the multisampling it asked for and whether a movie still played.
class CMovieDeviceSeam : public CDeviceSeam
{
public:
    CMovieDeviceSeam() : cooperativeLevel(S_OK), watched(NULL) {}
    HRESULT TestCooperativeLevel(IDirect3DDevice9* device) override;
    HRESULT Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp) override;

    HRESULT cooperativeLevel;
    struct SReset
    {
        D3DMULTISAMPLE_TYPE multisample;
        BOOL moviePlaying;
    };
    std::vector<SReset> resets;
    CDShowPlayWnd* watched;
};

class CMovieTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The frame's client area.
    void SizeFrame(int width, int height);

    static CWnd* Frame();
    static C3DDevice* Device();

    CTestMovieHost m_host;
    CStandInPlayback m_playback;
    CMovieDeviceSeam m_seam;

private:
    IMovieHost* m_pPreviousHost;
    CMoviePlaybackSeam* m_pPreviousPlayback;
    CDeviceSeam* m_pPreviousSeam;
};

// The multisampling the host asked for last, which the device's requirement
// puts into every reset.
BOOL IsMultisamplingAsked();
