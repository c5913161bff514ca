// Display-mode switching: the window corner rule within a window, the centre
// kept from full screen to a window, the device calls between the kinds, and
// a choice from an empty list.
#include "StartupTestSupport.h"

#include "app/GameMainFrame.h"

namespace {

RECT WorkArea()
{
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

class CDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        m_window = ::CreateWindowExA(0, "STATIC", "display", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, NULL, NULL,
                                     ::GetModuleHandle(NULL), NULL);
        m_main.Attach(m_window);
        m_app.m_pMainWnd = &m_main;
        StandInLogClear();
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = NULL;
        m_main.Detach();
        ::DestroyWindow(m_window);
        DrainMessages();
    }

    RECT WindowRect() const
    {
        RECT r;
        ::GetWindowRect(m_window, &r);
        return r;
    }
    SIZE ClientSize() const
    {
        RECT r;
        ::GetClientRect(m_window, &r);
        SIZE s = {r.right - r.left, r.bottom - r.top};
        return s;
    }

    CMemoryProfile m_profile;
    CTestMarivelApp m_app;
    HWND m_window;
    CWnd m_main;
};

}  // namespace

TEST(DisplayModeRulesTest, CornerStaysUnlessBeyondTheWorkAreaGrip)
{
    const RECT work = {0, 0, 1280, 1000};
    struct SCase
    {
        POINT corner;
        POINT expected;
    };
    const SCase cases[] = {
        {{100, 100}, {100, 100}},      // well inside
        {{1248, 968}, {1248, 968}},    // exactly at the limit
        {{1270, 50}, {1248, 50}},      // right of the limit: x only
        {{50, 990}, {50, 968}},        // below the limit: y only
        {{3000, 3000}, {1248, 968}},
        {{-40, -40}, {-40, -40}},      // left and top are not limited
    };
    for (const SCase& c : cases) {
        const POINT p = ClampWindowCorner(c.corner, work);
        EXPECT_EQ(c.expected.x, p.x) << c.corner.x << "," << c.corner.y;
        EXPECT_EQ(c.expected.y, p.y) << c.corner.x << "," << c.corner.y;
    }
}

TEST(DisplayModeRulesTest, CentreIsKeptButNeverAboveOrLeftOfTheOrigin)
{
    struct SCase
    {
        RECT old;
        int width, height;
        RECT expected;
    };
    const SCase cases[] = {
        {{100, 100, 900, 700}, 400, 300, {300, 250, 700, 550}},
        {{0, 0, 200, 200}, 800, 600, {0, 0, 800, 600}},
        {{0, 500, 1280, 1524}, 800, 600, {240, 712, 1040, 1312}},
        {{-300, 0, 100, 400}, 300, 100, {0, 150, 300, 250}},
    };
    for (const SCase& c : cases) {
        const RECT r = CentreWindowOn(c.old, c.width, c.height);
        EXPECT_EQ(c.expected.left, r.left);
        EXPECT_EQ(c.expected.top, r.top);
        EXPECT_EQ(c.expected.right, r.right);
        EXPECT_EQ(c.expected.bottom, r.bottom);
    }
}

TEST_F(CDisplayTest, WindowToWindowResizesTheClientAndPullsTheCornerIn)
{
    const RECT work = WorkArea();
    ::SetWindowPos(m_window, NULL, work.right - 10, 100, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_app.ApplyDisplayMode(MakeMode(TRUE, 640, 480));
    EXPECT_EQ(work.right - 32, WindowRect().left);
    EXPECT_EQ(100, WindowRect().top);
    EXPECT_EQ(640, ClientSize().cx);
    EXPECT_EQ(480, ClientSize().cy);
    EXPECT_TRUE(StandInLog().empty()) << "the device follows the window size by itself";

    ::SetWindowPos(m_window, NULL, 120, 90, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_app.ApplyDisplayMode(MakeMode(TRUE, 800, 600));
    EXPECT_EQ(120, WindowRect().left);
    EXPECT_EQ(90, WindowRect().top);
    EXPECT_EQ(800, ClientSize().cx);
    const SFrameLayout& layout = GetFrameLayout();
    EXPECT_FALSE(layout.bFullScreen);
    EXPECT_EQ(800, layout.right - layout.left);
    EXPECT_EQ(600, layout.bottom - layout.top);
}

TEST_F(CDisplayTest, FullScreenToWindowKeepsTheCentreWithinTheScreen)
{
    m_app.m_bDeviceWindowed = FALSE;
    ::SetWindowPos(m_window, NULL, 400, 300, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT before = WindowRect();
    m_app.ApplyDisplayMode(MakeMode(TRUE, 200, 100));
    EXPECT_EQ(std::vector<std::string>({"ToggleScreenMode"}), StandInLog());
    const RECT after = WindowRect();
    EXPECT_EQ(200, ClientSize().cx);
    EXPECT_EQ(100, ClientSize().cy);
    EXPECT_NEAR((before.left + before.right) / 2, (after.left + after.right) / 2, 1);
    EXPECT_NEAR((before.top + before.bottom) / 2, (after.top + after.bottom) / 2, 1);

    ::SetWindowPos(m_window, NULL, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_app.ApplyDisplayMode(MakeMode(TRUE, 800, 600));
    EXPECT_EQ(0, WindowRect().left);
    EXPECT_EQ(0, WindowRect().top);
    EXPECT_EQ(800, ClientSize().cx);
}

TEST_F(CDisplayTest, FullScreenEntriesGoToTheDevice)
{
    struct SCase
    {
        BOOL deviceWindowed;
        std::vector<std::string> expected;
    };
    const SCase cases[] = {
        {FALSE, {"SetFullScreenMode(1024x768)"}},
        {TRUE, {"SetFullScreenMode(1024x768)", "ToggleScreenMode"}},
    };
    for (const SCase& c : cases) {
        StandInLogClear();
        m_app.m_bDeviceWindowed = c.deviceWindowed;
        m_app.ApplyDisplayMode(MakeMode(FALSE, 1024, 768));
        EXPECT_EQ(c.expected, StandInLog());
        EXPECT_TRUE(GetFrameLayout().bFullScreen);
        EXPECT_EQ(0u, GetSelectedRequirement().startWindowed);
        EXPECT_EQ(1024u, GetSelectedRequirement().preferredWidth);
    }
}

TEST_F(CDisplayTest, ChoosingFromAnEmptyListFailsAndSwitchesNothing)
{
    SetFrameLayout(FALSE, 640, 480, 10, 20);
    const SFrameLayout before = GetFrameLayout();
    const RECT window = WindowRect();
    EXPECT_FALSE(m_app.ChooseDisplayMode(TRUE));
    EXPECT_FALSE(m_app.ChooseDisplayMode(FALSE));
    EXPECT_TRUE(StandInLog().empty());
    EXPECT_EQ(before.right, GetFrameLayout().right);
    EXPECT_EQ(before.bottom, GetFrameLayout().bottom);
    EXPECT_EQ(window.right, WindowRect().right);
}

TEST_F(CDisplayTest, ChoosingAppliesTheRememberedEntry)
{
    m_app.m_modes = {MakeMode(FALSE, 800, 600), MakeMode(TRUE, 800, 600), MakeMode(FALSE, 1024, 768)};
    m_app.m_bDeviceWindowed = FALSE;
    m_profile.WriteString("window", "select_device", "0,0,1024,768,22,0");
    EXPECT_TRUE(m_app.ChooseDisplayMode(FALSE));
    EXPECT_EQ(std::vector<std::string>({"SetFullScreenMode(1024x768)"}), StandInLog());
    EXPECT_EQ(3, static_cast<int>(m_app.GetDisplayModes().GetCount()));

    // A remembered window mode without a windowed entry fails unless falling back.
    m_app.m_modes = {MakeMode(FALSE, 800, 600), MakeMode(FALSE, 1024, 768)};
    m_profile.WriteString("window", "select_device", "0,0,640,480,22,1");
    StandInLogClear();
    EXPECT_FALSE(m_app.ChooseDisplayMode(FALSE));
    EXPECT_TRUE(StandInLog().empty());
    EXPECT_TRUE(m_app.ChooseDisplayMode(TRUE));
    EXPECT_EQ(std::vector<std::string>({"SetFullScreenMode(800x600)"}), StandInLog());
}
