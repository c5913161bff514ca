// A scene change that fails ends the program through the application's exit,
// not at once: the display record is saved before the -1 comes back.
#include "StartupTestSupport.h"

#include "app/GameMainFrame.h"

namespace {

// No scene class answers this id, so the change to it fails.
const int kSceneWithoutAClass = 99;
const UINT kSystemModalError = 0x1010;

class CSceneFailApp : public CTestMarivelApp
{
public:
    // The program's own frame: the failure path is its own.
    CWnd* CreateMainFrame() override { return CMarivelApp::CreateMainFrame(); }
    // What a start that got past the online layer leaves: an open profile.
    void MarkOnlineStarted() { m_bOnlineStarted = TRUE; }
};

}  // namespace

TEST(SceneFailureExitTest, AFailedSceneChangeQuitsThroughTheExitThatSavesTheDisplayRecord)
{
    CBoxRecorder boxes;
    CMemoryProfile profile;
    const SFrameLayout saved = GetFrameLayout();
    {
        CSceneFailApp app;
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        app.MarkOnlineStarted();
        // The frame's window class, as the online start registers it.
        WNDCLASSEXA existing;
        if (!::GetClassInfoExA(AfxGetInstanceHandle(), app.GetFrameClassName(), &existing)) {
            WNDCLASSEXA wc = {};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = AfxGetAfxWndProc();
            wc.hInstance = AfxGetInstanceHandle();
            wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
            wc.lpszClassName = app.GetFrameClassName();
            ASSERT_TRUE(::RegisterClassExA(&wc));
        }
        ASSERT_TRUE(app.CreateMainFrame() != NULL);
        CGameMainFrame* frame = static_cast<CGameMainFrame*>(app.m_pMainWnd);
        SetFrameLayout(FALSE, 800, 600, 12, 34);
        ASSERT_TRUE(profile.GetString("window", "select_device").IsEmpty());

        frame->SetPendingScene(kSceneWithoutAClass, 0);
        frame->Update(0.1f);
        ASSERT_EQ(1u, CBoxRecorder::Boxes().size());
        EXPECT_EQ(kSystemModalError, CBoxRecorder::Boxes()[0].type);
        EXPECT_TRUE(profile.GetString("window", "select_device").IsEmpty()) << "nothing is saved before the exit";

        // The framework's loop takes the quit, the application's exit runs and its code comes back.
        EXPECT_EQ(-1, app.Run());
        const CString record = profile.GetString("window", "select_device");
        EXPECT_EQ(0, strncmp(record, "12,34,", 6)) << static_cast<LPCSTR>(record);
        EXPECT_EQ(1u, CBoxRecorder::Boxes().size());
        app.DestroyWindows();
    }
    GetFrameLayout() = saved;
    DrainMessages();
}
