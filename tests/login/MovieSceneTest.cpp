// The movie scenes on a stand-in playback: the order of the logo movies, the
// skip of the opening, movies turned off or missing, the stop when the
// full-screen client loses its activation or its device and the wait for a
// usable device before the next scene, muting while minimized, and no movie
// window outliving its scene.
#include "MovieTestSupport.h"

#include "app/GameMainFrame.h"
#include "data/DataFileNames.h"
#include "login/scenes/MovieScenes.h"

namespace {

// Records the scenes asked for.
class CRequestLog : public ISceneHost
{
public:
    BOOL RequestScene(CGameScene*, BOOL flag, int sceneId, int) override
    {
        if (!flag)
            requested.push_back(sceneId);
        return TRUE;
    }
    std::vector<int> requested;
};

std::string MoviePath(UINT index)
{
    CString path;
    GetDataFileName(index, path);
    return static_cast<LPCSTR>(path);
}

// The generator writes the logo movies only: the opening movie is the first
// logo movie under the opening's name for as long as the object lives.
class COpeningMovieFile
{
public:
    COpeningMovieFile() { ok = ::CopyFileA(MoviePath(106).c_str(), MoviePath(109).c_str(), FALSE); }
    ~COpeningMovieFile() { ::DeleteFileA(MoviePath(109).c_str()); }
    BOOL ok;
};

// Moves the logo movies away for as long as the object lives.
class CMissingMovies
{
public:
    CMissingMovies()
    {
        for (UINT index = 106; index <= 108; ++index)
            ::MoveFileA(MoviePath(index).c_str(), (MoviePath(index) + ".away").c_str());
    }
    ~CMissingMovies()
    {
        for (UINT index = 106; index <= 108; ++index)
            ::MoveFileA((MoviePath(index) + ".away").c_str(), MoviePath(index).c_str());
    }
};

class CMovieSceneTest : public CMovieTest
{
protected:
    void SetUp() override
    {
        CMovieTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_opening.ok) << "no generated logo movie at " << MoviePath(106);
        static CMvGraphicManager* s_graphics = new CMvGraphicManager;
        (void)s_graphics;
    }
    void TearDown() override
    {
        if (m_pScene != NULL)
            m_pScene->Destroy();
        m_pScene = NULL;
        CMovieTest::TearDown();
    }

public:
    template <class T>
    T* Make()
    {
        T* scene = new T;
        scene->SetHost(&m_requests);
        m_pScene = scene;
        if (!scene->Create(Device(), &m_frame, 0))
            return NULL;
        scene->Enter(0);
        return scene;
    }
protected:
    // Runs frames until a scene is requested or the limit is reached; the
    // count of frames run.
    int RunUntilRequest(int limit = 20)
    {
        int frames = 0;
        while (m_requests.requested.empty() && frames < limit) {
            m_pScene->Update(0.016f);
            ++frames;
        }
        return frames;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_pScene->Update(0.016f);
    }
    // What the graph does at the end of a movie.
    void EndMovie() { Window()->Stop(); }
    CMvMoviePlayWnd* Window() { return static_cast<CBaseMovieScene*>(m_pScene)->GetMovieWindow(); }

    CGameMainFrame m_frame;
    CRequestLog m_requests;
    COpeningMovieFile m_opening;
    CBaseMovieScene* m_pScene = NULL;
};

// Each movie scene and the scene it asks for next.
struct SSceneRow
{
    CBaseMovieScene* (*make)(CMovieSceneTest*);
    int next;
};
const SSceneRow kSceneRows[] = {
    {[](CMovieSceneTest* t) -> CBaseMovieScene* { return t->Make<CLogoMovieScene>(); }, 2},
    {[](CMovieSceneTest* t) -> CBaseMovieScene* { return t->Make<COpeningMovieScene>(); }, 3},
    {[](CMovieSceneTest* t) -> CBaseMovieScene* { return t->Make<CCreditMovieScene>(); }, 5},
};

TEST_F(CMovieSceneTest, WithMoviesOffEachSceneRequestsItsNextSceneWithinAFewFramesAndShowsNoWindow)
{
    m_host.movieSetting = 0;
    for (const SSceneRow& row : kSceneRows) {
        m_requests.requested.clear();
        ASSERT_TRUE(row.make(this) != NULL);
        EXPECT_LE(RunUntilRequest(), 4);
        EXPECT_EQ(std::vector<int>({row.next}), m_requests.requested);
        EXPECT_TRUE(Window() == NULL) << "the window is gone once the scene asks for the next one";
        EXPECT_EQ(0, m_host.windowSets) << "no movie window became current";
        EXPECT_TRUE(m_playback.paths.empty());
        m_pScene->Leave();
        m_pScene->Destroy();
        m_pScene = NULL;
    }
}

TEST_F(CMovieSceneTest, MissingMovieFilesCountAsPlayed)
{
    CMissingMovies missing;
    ::DeleteFileA(MoviePath(109).c_str());
    for (const SSceneRow& row : kSceneRows) {
        m_requests.requested.clear();
        ASSERT_TRUE(row.make(this) != NULL);
        EXPECT_LE(RunUntilRequest(), 10);
        EXPECT_EQ(std::vector<int>({row.next}), m_requests.requested);
        EXPECT_TRUE(m_playback.paths.empty()) << "nothing was started";
        EXPECT_TRUE(Window() == NULL);
        EXPECT_TRUE(m_host.window == NULL);
        m_pScene->Leave();
        m_pScene->Destroy();
        m_pScene = NULL;
    }
}

TEST_F(CMovieSceneTest, TheLogoMoviesPlayInOrderAndIgnoreInput)
{
    CLogoMovieScene* scene = Make<CLogoMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    EXPECT_EQ(Window(), m_host.window) << "the scene's window is the application's current movie window";
    ASSERT_EQ(1u, m_playback.paths.size());
    EXPECT_EQ(MoviePath(106), m_playback.paths[0]);

    Window()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Window()->SendMessage(WM_LBUTTONDOWN, 0, 0);
    Frames(5);
    EXPECT_TRUE(Window()->IsPlaying()) << "the logo movies cannot be skipped";
    EXPECT_EQ(1u, m_playback.paths.size());

    EndMovie();
    Frames(1);
    EndMovie();
    Frames(1);
    EXPECT_EQ(std::vector<std::string>({MoviePath(106), MoviePath(107), MoviePath(108)}),
              m_playback.paths);
    EXPECT_TRUE(m_requests.requested.empty());
    EndMovie();
    EXPECT_LE(RunUntilRequest(), 4);
    EXPECT_EQ(std::vector<int>({2}), m_requests.requested);
    EXPECT_TRUE(m_host.window == NULL);
    EXPECT_TRUE(Window() == NULL);
}

TEST_F(CMovieSceneTest, AKeyEndsTheOpeningMovieAndTheStartSceneFollows)
{
    COpeningMovieScene* scene = Make<COpeningMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    ASSERT_EQ(1u, m_playback.paths.size());
    ASSERT_TRUE(Window()->IsPlaying());
    EXPECT_EQ(::GetFocus(), Window()->GetSafeHwnd()) << "key presses reach the window";
    Window()->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_FALSE(Window()->IsPlaying());
    EXPECT_LE(RunUntilRequest(), 3);
    EXPECT_EQ(std::vector<int>({3}), m_requests.requested);
    EXPECT_EQ(1u, scene->GetPlayedCount());
}

TEST_F(CMovieSceneTest, LosingFullScreenActivationStopsTheMovieAndTheNextSceneWaitsForAUsableDevice)
{
    COpeningMovieScene* scene = Make<COpeningMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    ASSERT_TRUE(Window()->IsPlaying());

    Device()->m_bWindowed = FALSE;
    m_host.active = FALSE;
    Frames(1);
    EXPECT_FALSE(Window() != NULL && Window()->IsPlaying()) << "the movie stops";
    Frames(5);
    EXPECT_TRUE(m_requests.requested.empty()) << "inactive in full screen: the scene waits";
    m_host.active = TRUE;
    m_seam.cooperativeLevel = D3DERR_DEVICELOST;
    Frames(5);
    EXPECT_TRUE(m_requests.requested.empty()) << "a lost device: the scene waits";
    m_seam.cooperativeLevel = S_OK;
    Device()->m_bWindowed = TRUE;
    EXPECT_LE(RunUntilRequest(), 3);
    EXPECT_EQ(std::vector<int>({3}), m_requests.requested);
}

TEST_F(CMovieSceneTest, ALostDeviceStopsALogoMovieAndTheNextOnePlaysOnceTheDeviceIsBack)
{
    CLogoMovieScene* scene = Make<CLogoMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    EndMovie();
    Frames(1);
    ASSERT_EQ(2u, m_playback.paths.size());
    m_seam.cooperativeLevel = D3DERR_DEVICELOST;
    Frames(3);
    EXPECT_FALSE(Window()->IsPlaying());
    EXPECT_EQ(2u, m_playback.paths.size()) << "nothing starts on a lost device";
    m_seam.cooperativeLevel = S_OK;
    Frames(1);
    EXPECT_EQ(3u, m_playback.paths.size());
    EXPECT_EQ(MoviePath(108), m_playback.paths.back());
}

TEST_F(CMovieSceneTest, AMinimizedWindowedClientMutesTheMovieAndKeepsPlaying)
{
    COpeningMovieScene* scene = Make<COpeningMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    ASSERT_TRUE(Window()->IsPlaying());
    EXPECT_FALSE(Window()->IsMuted());

    Frame()->ShowWindow(SW_MINIMIZE);
    Frames(2);
    EXPECT_TRUE(Window()->IsPlaying());
    EXPECT_TRUE(Window()->IsMuted());
    m_host.active = FALSE;
    Frames(2);
    EXPECT_TRUE(Window()->IsPlaying()) << "inactive but windowed: it plays on";
    EXPECT_TRUE(Window()->IsMuted());

    m_host.active = TRUE;
    Frame()->ShowWindow(SW_RESTORE);
    Frames(1);
    EXPECT_FALSE(Window()->IsMuted()) << "heard again when restored";
    EXPECT_TRUE(m_requests.requested.empty());
}

TEST_F(CMovieSceneTest, NoMovieWindowOutlivesItsScene)
{
    // Left while playing.
    CLogoMovieScene* scene = Make<CLogoMovieScene>();
    ASSERT_TRUE(scene != NULL);
    Frames(3);
    HWND window = Window()->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(window));
    ASSERT_TRUE(m_host.window != NULL);
    scene->Leave();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(m_host.window == NULL);
    EXPECT_TRUE(Window() == NULL);
    scene->Destroy();
    m_pScene = NULL;

    // Destroyed while playing, without leaving first.
    COpeningMovieScene* opening = Make<COpeningMovieScene>();
    ASSERT_TRUE(opening != NULL);
    Frames(3);
    window = Window()->GetSafeHwnd();
    ASSERT_TRUE(m_host.window != NULL);
    opening->Destroy();
    m_pScene = NULL;
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_TRUE(m_host.window == NULL);
    ASSERT_FALSE(m_seam.resets.empty());
    EXPECT_NE(D3DMULTISAMPLE_NONE, m_seam.resets.back().multisample) << "the last reset brought multisampling back";
}

TEST_F(CMovieSceneTest, CreateFailsWithoutAFrameToCover)
{
    m_host.frame = NULL;
    COpeningMovieScene* scene = new COpeningMovieScene;
    scene->SetHost(&m_requests);
    EXPECT_FALSE(scene->Create(Device(), &m_frame, 0));
    EXPECT_TRUE(scene->GetMovieWindow() == NULL);
    scene->Destroy();
}

TEST_F(CMovieSceneTest, TheSceneDrawsNothingAndShowsNoBackground)
{
    COpeningMovieScene* scene = Make<COpeningMovieScene>();
    ASSERT_TRUE(scene != NULL);
    EXPECT_TRUE(scene->Render(Device()));
    EXPECT_EQ(CPrepareScene::kBackgroundNone, scene->GetBackgroundKind());
    EXPECT_EQ(0x52000000u, Window()->GetStyle() & 0xFFFF0000u & ~WS_BORDER);
    EXPECT_EQ(0xE900, Window()->GetDlgCtrlID());
}

}  // namespace
