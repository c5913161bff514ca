// The program's first scenes on the real engine start: the start message
// leads to the logo scene, which asks for the opening, which asks for the
// start scene (a test scene here), within a few frames; with movies off no
// movie window ever becomes current, and with the movie files missing each
// counts as played. No movie window is left behind.
#include "StartupTestSupport.h"

#include "app/MMORPGBaseMainFrame.h"
#include "app/settings/RenderSettings.h"
#include "data/DataFileNames.h"
#include "login/scenes/MovieScenes.h"

namespace {

// Stands for the start scene, which is not the subject here.
class CFlowEndScene : public CGameScene
{
    DECLARE_DYNCREATE(CFlowEndScene)
};
IMPLEMENT_DYNCREATE(CFlowEndScene, CGameScene)

class CFlowApp : public CTestMarivelApp
{
public:
    CRuntimeClass* GetSceneClass(int sceneId) override
    {
        return sceneId == 3 ? RUNTIME_CLASS(CFlowEndScene) : CTestMarivelApp::GetSceneClass(sceneId);
    }
};

class CFlowFrame : public CMMORPGBaseMainFrame
{
public:
    CFlowFrame(CMarivelApp* app, HWND window) : m_pApp(app), m_hWindow(window) {}
    BOOL InitEngine(int* error) override { return m_pApp->InitEngine(m_hWindow, NULL, error); }

private:
    CMarivelApp* m_pApp;
    HWND m_hWindow;
};

// Moves the logo movies away for as long as the object lives.
class CMissingMovies
{
public:
    CMissingMovies()
    {
        for (UINT index = 106; index <= 110; ++index) {
            CString path;
            if (GetDataFileName(index, path) && ::MoveFileA(path, path + ".away"))
                m_moved.push_back(static_cast<LPCSTR>(path));
        }
    }
    ~CMissingMovies()
    {
        for (const std::string& path : m_moved)
            ::MoveFileA((path + ".away").c_str(), path.c_str());
    }

private:
    std::vector<std::string> m_moved;
};

struct SFlow
{
    std::vector<std::string> scenes;  // each scene the frame ran, in order
    int frames;
    BOOL movieWindowSeen;
    BOOL movieWindowLeft;
    BOOL movieWindowsLeft;  // a window of the movie class still exists
};

BOOL CALLBACK FindMovieChild(HWND window, LPARAM found)
{
    if (::GetDlgCtrlID(window) == 0xE900)
        *reinterpret_cast<BOOL*>(found) = TRUE;
    return TRUE;
}

SFlow RunFlow(int movieSet)
{
    SFlow flow = {{}, 0, FALSE, FALSE, FALSE};
    CBoxRecorder boxes;
    CFlowApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.m_modes = {MakeMode(TRUE, 800, 600)};
    CSoundOptions& sound = GetSoundOptions();
    const int savedMovieSet = sound.movieSet;
    sound.movieSet = movieSet;
    HMODULE resources = ::LoadLibraryA("MrvNetRs.dll");
    AfxSetResourceHandle(resources != NULL ? resources : ::GetModuleHandle(NULL));
    CWnd main;
    main.CreateEx(0, AfxRegisterWndClass(0), "flow", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 800,
                  600, NULL, NULL);
    app.m_pMainWnd = &main;
    {
        CFlowFrame frame(&app, main.GetSafeHwnd());
        frame.OnStartGame(0, 0);
        if (frame.IsStarted()) {
            std::string last;
            while (flow.frames < 30) {
                frame.Update(0.016f);
                ++flow.frames;
                if (app.GetMovieWindow() != NULL)
                    flow.movieWindowSeen = TRUE;
                CGameScene* scene = frame.GetScene();
                const std::string name = scene != NULL ? scene->GetRuntimeClass()->m_lpszClassName : "";
                if (name != last)
                    flow.scenes.push_back(name);
                last = name;
                if (scene != NULL && scene->IsKindOf(RUNTIME_CLASS(CFlowEndScene)))
                    break;
            }
            flow.movieWindowLeft = app.GetMovieWindow() != NULL;
            ::EnumChildWindows(main.GetSafeHwnd(), FindMovieChild, reinterpret_cast<LPARAM>(&flow.movieWindowsLeft));
        }
        EXPECT_TRUE(CBoxRecorder::Boxes().empty());
    }
    app.m_pMainWnd = NULL;
    app.ExitInstance();
    main.DestroyWindow();
    sound.movieSet = savedMovieSet;
    DrainMessages();
    AfxSetResourceHandle(::GetModuleHandle(NULL));
    if (resources != NULL)
        ::FreeLibrary(resources);
    return flow;
}

const std::vector<std::string> kFlow = {"CLogoMovieScene", "COpeningMovieScene", "CFlowEndScene"};

}  // namespace

TEST(MovieFlowTest, WithMoviesOffTheStartLeadsThroughBothMovieScenesToTheStartSceneWithoutAMovieWindow)
{
    const SFlow flow = RunFlow(0);
    ASSERT_FALSE(flow.scenes.empty()) << "the engine did not start";
    EXPECT_EQ(kFlow, flow.scenes);
    EXPECT_LE(flow.frames, 12);
    EXPECT_FALSE(flow.movieWindowSeen);
    EXPECT_FALSE(flow.movieWindowLeft);
    EXPECT_FALSE(flow.movieWindowsLeft);
}

TEST(MovieFlowTest, WithTheMovieFilesMissingEachCountsAsPlayedAndTheFlowIsTheSame)
{
    CMissingMovies missing;
    const SFlow flow = RunFlow(1);
    ASSERT_FALSE(flow.scenes.empty()) << "the engine did not start";
    EXPECT_EQ(kFlow, flow.scenes);
    EXPECT_LE(flow.frames, 16);
    EXPECT_FALSE(flow.movieWindowLeft);
    EXPECT_FALSE(flow.movieWindowsLeft);
}
