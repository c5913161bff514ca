// The start-up order: each failing step shows its own box (or none) and
// stops start-up before the next; the instance limit; the exit after any
// failed start.
#include "StartupTestSupport.h"

#include <functional>

namespace {

const char kFileCheckerMutex[] = "Marivel File Checker Mutex";
const UINT kStartGameMessage = 0x8101;

BOOL TakeStartMessage(HWND frame)
{
    MSG msg;
    return frame != NULL && ::PeekMessage(&msg, frame, kStartGameMessage, kStartGameMessage, PM_REMOVE);
}

}  // namespace

TEST(StartupOrderTest, EachStepStopsOrGoesOnWithItsOwnBox)
{
    struct SCase
    {
        const char* name;
        std::function<void(CTestMarivelApp&)> setUp;
        BOOL holdCheckerMutex;
        BOOL started;
        int bootCode;        // 0: no boot box
        BOOL checkerBox;     // the file-repair tool's text
        BOOL frameOpened;    // the frame was made (and, when started, got the start message)
    };
    const SCase cases[] = {
        {"all steps succeed", [](CTestMarivelApp&) {}, FALSE, TRUE, 0, FALSE, TRUE},
        {"file-repair tool runs", [](CTestMarivelApp&) {}, TRUE, FALSE, 0, TRUE, FALSE},
        {"COM fails", [](CTestMarivelApp& a) { a.m_bFailCom = TRUE; }, FALSE, FALSE, 11, FALSE, FALSE},
        {"movie class fails", [](CTestMarivelApp& a) { a.m_bFailMovieClass = TRUE; }, FALSE, FALSE, 12, FALSE, FALSE},
        {"OLE fails", [](CTestMarivelApp& a) { a.m_bFailOle = TRUE; }, FALSE, FALSE, 13, FALSE, FALSE},
        {"chat-log store fails", [](CTestMarivelApp& a) { a.m_bFailChatLogStore = TRUE; }, FALSE, FALSE, 8, FALSE,
         FALSE},
        {"cursor missing", [](CTestMarivelApp& a) { a.m_bNoCursor = TRUE; }, FALSE, TRUE, 14, FALSE, TRUE},
        {"one other copy runs", [](CTestMarivelApp& a) { a.m_nOtherCopies = 1; }, FALSE, TRUE, 0, FALSE, TRUE},
        {"two other copies run", [](CTestMarivelApp& a) { a.m_nOtherCopies = 2; }, FALSE, FALSE, 0, FALSE, TRUE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxRecorder boxes;
        HANDLE checker = c.holdCheckerMutex ? ::CreateMutexA(NULL, FALSE, kFileCheckerMutex) : NULL;
        {
            CTestMarivelApp app;
            AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
            c.setUp(app);
            StandInLogClear();

            EXPECT_EQ(c.started, app.InitInstance());

            EXPECT_EQ(c.frameOpened, StandInLogHas("CreateMainFrame"));
            HWND frame = app.m_pMainWnd != NULL ? app.m_pMainWnd->GetSafeHwnd() : NULL;
            EXPECT_EQ(c.started, TakeStartMessage(frame));
            if (!c.started && c.frameOpened)
                EXPECT_EQ(NULL, app.m_pMainWnd) << "a third copy closes its frame";

            std::vector<std::string> expected;
            if (c.checkerBox)
                expected.push_back(LoadResourceText(10002));
            if (c.bootCode != 0) {
                char code[16];
                snprintf(code, sizeof(code), "\n(%08x)", c.bootCode);
                expected.push_back(LoadResourceText(10001) + code);
            }
            std::vector<std::string> shown;
            for (const CBoxRecorder::SBox& box : CBoxRecorder::Boxes()) {
                shown.push_back(box.text);
                EXPECT_EQ(static_cast<UINT>(MB_ICONSTOP), box.type & MB_ICONMASK);
            }
            EXPECT_EQ(expected, shown);
            if (c.holdCheckerMutex)
                EXPECT_FALSE(StandInLogHas("StartCom")) << "nothing starts while the tool runs";

            app.DestroyWindows();
            // The framework's exit runs after a failed start too.
            app.ExitInstance();
            EXPECT_EQ(NULL, app.GetHookHandle());
        }
        if (checker != NULL)
            ::CloseHandle(checker);
        DrainMessages();
    }
}

TEST(StartupOrderTest, BootBoxTextsComeFromTheResourceLibrary)
{
    CBoxRecorder boxes;
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.m_bFailCom = TRUE;
    EXPECT_FALSE(app.InitInstance());
    ASSERT_EQ(1u, CBoxRecorder::Boxes().size());
    EXPECT_EQ(CStringW(L"치명적인 오류가 발생하여 기동에 실패하였습니다.\nWindows를 다시시작하신 후 다시 실행하여 주십시오.\n(0000000b)"),
              CStringW(CBoxRecorder::Boxes()[0].text.c_str()));
    app.DestroyWindows();
    app.ExitInstance();
}

TEST(StartupOrderTest, ActivationReinstallsTheHookAndDeactivationRemovesIt)
{
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.SetActive(TRUE);
    ASSERT_NE(static_cast<HMODULE>(NULL), app.GetHookLibrary()) << "Daverezevo.dll beside the program";
    EXPECT_NE(static_cast<HANDLE>(NULL), app.GetHookHandle());
    EXPECT_TRUE(app.IsActive());
    app.SetActive(FALSE);
    EXPECT_EQ(NULL, app.GetHookHandle());
    EXPECT_FALSE(app.IsActive());
    app.SetActive(TRUE);
    EXPECT_NE(static_cast<HANDLE>(NULL), app.GetHookHandle());
    app.ExitInstance();
    EXPECT_EQ(NULL, app.GetHookHandle());
    EXPECT_EQ(NULL, app.GetHookLibrary());
}
