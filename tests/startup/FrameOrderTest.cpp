// One frame of the application object in order, the frames while a movie
// plays, and the pump's hold on the auto-repeat of an input method's key.
#include "StartupTestSupport.h"

#include "ui/ImeContext.h"
#include "ui/ImeManager.h"

namespace {

const DWORD kIntervalMs = 16;

class CFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        m_app.StartFrameClock(kIntervalMs);
        StandInLogClear();
    }
    void TearDown() override { StandInLogClear(); }

    CManualClock m_clock;
    CTestMarivelApp m_app;
};

const std::vector<std::string> kPostFrame = {"ScreenOverlay::Place", "InputModeIndicator::Place"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(CFrameTest, OneFrameEverySixteenMillisecondsInOrder)
{
    m_clock.Advance(kIntervalMs - 1);
    EXPECT_TRUE(m_app.OnFrame());
    EXPECT_TRUE(StandInLog().empty()) << "no frame before the interval";

    m_clock.Advance(1);
    EXPECT_TRUE(m_app.OnFrame());
    const std::vector<std::string> expected = Concat(
        {
            "SoundManager::Tick",
            "Update(0.016)",
            "FileInstaller::Step(0.016)",
            "InputModeIndicator::Update",
            "CoverPicture::Update",
            "BeginFrame",
            "AccessoryManager::Draw",
            "BattleLog::Draw",
            "Render",
            "Present",
        },
        kPostFrame);
    EXPECT_EQ(expected, StandInLog());

    // A late frame sees the whole elapsed time, and the next one is paced from it.
    StandInLogClear();
    m_clock.Advance(40);
    EXPECT_TRUE(m_app.OnFrame());
    EXPECT_TRUE(StandInLogHas("Update(0.040)"));
    StandInLogClear();
    m_clock.Advance(kIntervalMs - 1);
    EXPECT_TRUE(m_app.OnFrame());
    EXPECT_TRUE(StandInLog().empty());
}

TEST_F(CFrameTest, AFrameTheDeviceCannotBeginDrawsNothingButIsPlaced)
{
    m_app.m_bBeginFrameOk = FALSE;
    m_clock.Advance(kIntervalMs);
    EXPECT_TRUE(m_app.OnFrame());
    const std::vector<std::string> expected = Concat(
        {
            "SoundManager::Tick",
            "Update(0.016)",
            "FileInstaller::Step(0.016)",
            "InputModeIndicator::Update",
            "CoverPicture::Update",
            "BeginFrame",
        },
        kPostFrame);
    EXPECT_EQ(expected, StandInLog());
}

TEST_F(CFrameTest, WhileAMovieWindowIsSetEveryCallIsAFrameWithoutDrawing)
{
    CWnd movie;
    m_app.SetMovieWindow(&movie);
    for (int i = 0; i < 3; ++i) {
        StandInLogClear();
        EXPECT_TRUE(m_app.OnFrame());
        const std::vector<std::string> expected =
            Concat({"SoundManager::Tick", "Update(0.000)", "FileInstaller::Step(0.000)"}, kPostFrame);
        EXPECT_EQ(expected, StandInLog());
    }
    m_app.SetMovieWindow(NULL);
    StandInLogClear();
    EXPECT_TRUE(m_app.OnFrame());
    EXPECT_TRUE(StandInLog().empty()) << "paced again once the movie ends";
}

TEST_F(CFrameTest, NoFramesWithoutAnInterval)
{
    m_app.StartFrameClock(0);
    StandInLogClear();
    m_clock.Advance(1000);
    EXPECT_FALSE(m_app.OnFrame());
    EXPECT_TRUE(StandInLog().empty());
}

namespace {

int g_keyDowns;
int g_keyUps;

LRESULT CALLBACK CountKeysProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        ++g_keyDowns;
    if (message == WM_KEYUP)
        ++g_keyUps;
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeKeyWindow()
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = CountKeysProc;
    wc.hInstance = ::GetModuleHandle(NULL);
    wc.lpszClassName = "StartupTestKeys";
    ::RegisterClassA(&wc);
    return ::CreateWindowExA(0, wc.lpszClassName, "keys", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL, wc.hInstance,
                             NULL);
}

const LPARAM kFirstPress = 0x00510001;
const LPARAM kRepeat = 0x40510001;
const LPARAM kRelease = static_cast<LPARAM>(0xC0510001u);

}  // namespace

TEST_F(CFrameTest, AHeldPageDownGivesOneKeyDownAndItsKeyUpRearmsIt)
{
    DrainMessages();
    HWND window = MakeKeyWindow();
    ASSERT_NE(static_cast<HWND>(NULL), window);
    CWnd main;
    main.Attach(window);
    m_app.m_pMainWnd = &main;
    // The navigation keys are held back only while candidates show.
    CImeManager& ime = GetImeManager();
    ime.Attach(window, CImeManager::kModeOff);
    LPARAM none = 0;
    GetImeContext().DispatchMessage(WM_IME_NOTIFY, IMN_OPENCANDIDATE, &none);
    g_keyDowns = g_keyUps = 0;

    struct SStep
    {
        UINT message;
        WPARAM key;
        LPARAM flags;
        int keyDowns;  // dispatched so far
        int keyUps;
    };
    const SStep steps[] = {
        {WM_KEYDOWN, VK_NEXT, kFirstPress, 1, 0},
        {WM_KEYDOWN, VK_NEXT, kRepeat, 1, 0},
        {WM_KEYDOWN, VK_NEXT, kRepeat, 1, 0},
        {WM_KEYUP, VK_NEXT, kRelease, 1, 1},
        {WM_KEYDOWN, VK_NEXT, kFirstPress, 2, 1},
        {WM_KEYDOWN, 'A', kFirstPress, 3, 1},      // any other key clears the memory
        {WM_KEYDOWN, VK_NEXT, kFirstPress, 4, 1},
    };
    for (const SStep& s : steps) {
        ::PostMessageA(window, s.message, s.key, s.flags);
        MSG waiting;
        while (::PeekMessage(&waiting, NULL, 0, 0, PM_NOREMOVE))
            ASSERT_TRUE(m_app.PumpMessage());
        EXPECT_EQ(s.keyDowns, g_keyDowns);
        EXPECT_EQ(s.keyUps, g_keyUps);
    }
    GetImeContext().DispatchMessage(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, &none);
    ime.Detach();
    m_app.m_pMainWnd = NULL;
    main.Detach();
    ::DestroyWindow(window);
    DrainMessages();
}
