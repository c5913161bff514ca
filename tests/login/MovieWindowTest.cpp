// The movie window: input ends a skippable movie only after its no-skip
// time, the picture keeps the video's aspect ratio, the movie's sound follows
// the game's sound device, and the device runs without multisampling for as
// long as the window exists, the graph gone before the last reset.
#include "MovieTestSupport.h"

#include "sound/SoundManager.h"
#include "tests/support/StandInLog.h"

namespace {

class CMovieWindowTest : public CMovieTest
{
protected:
    void SetUp() override
    {
        CMovieTest::SetUp();
        if (HasFatalFailure())
            return;
        RECT client;
        Frame()->GetClientRect(&client);
        ASSERT_TRUE(m_window.Create(NULL, NULL, 0x52000000, client, Frame(), 0xE900, NULL));
        m_seam.watched = &m_window;
    }
    void TearDown() override
    {
        if (m_window.GetSafeHwnd() != NULL)
            m_window.DestroyWindow();
        CMovieTest::TearDown();
    }
    // A movie started through the window (a file that exists: the window
    // does not look).
    void Start(BOOL skippable, float noSkipSeconds)
    {
        ASSERT_TRUE(m_window.Play("0011/MvLOGO00.mpg", skippable, noSkipSeconds));
        ASSERT_TRUE(m_window.IsPlaying());
    }

    CMvMoviePlayWnd m_window;
};

TEST_F(CMovieWindowTest, MultisamplingIsOffForTheWindowsLifeAndTheGraphGoesBeforeTheLastReset)
{
    ASSERT_EQ(1u, m_seam.resets.size()) << "creating the window resets the device";
    EXPECT_EQ(D3DMULTISAMPLE_NONE, m_seam.resets[0].multisample);
    EXPECT_FALSE(IsMultisamplingAsked());

    Start(TRUE, 0.0f);
    EXPECT_TRUE(m_playback.startedWithoutMultisampling.back());
    m_window.DestroyWindow();
    ASSERT_EQ(2u, m_seam.resets.size()) << "destroying it resets the device again";
    EXPECT_NE(D3DMULTISAMPLE_NONE, m_seam.resets[1].multisample);
    EXPECT_FALSE(m_seam.resets[1].moviePlaying) << "the movie is stopped and its graph released before the reset";
    EXPECT_TRUE(IsMultisamplingAsked());
    EXPECT_FALSE(m_window.IsPlaying());
}

TEST_F(CMovieWindowTest, InputEndsASkippableMovieOnlyOnceItsNoSkipTimeIsOver)
{
    const UINT inputs[] = {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    for (UINT input : inputs) {
        SCOPED_TRACE(input);
        Start(TRUE, 1.0f);
        EXPECT_FALSE(m_window.IsSkipped()) << "Play clears the flag";
        m_window.SendMessage(input, VK_SPACE, 0);
        EXPECT_TRUE(m_window.IsPlaying()) << "input during the no-skip time does nothing";
        m_window.TickNoSkipTime(0.6f);
        m_window.SendMessage(input, VK_SPACE, 0);
        EXPECT_TRUE(m_window.IsPlaying());
        m_window.TickNoSkipTime(0.6f);
        EXPECT_EQ(0.0f, m_window.GetNoSkipTime()) << "the time stops at 0";
        m_window.SendMessage(input, VK_SPACE, 0);
        EXPECT_FALSE(m_window.IsPlaying());
        EXPECT_TRUE(m_window.IsSkipped());
    }
}

TEST_F(CMovieWindowTest, ANonSkippableMovieAndAWindowWithoutAMovieIgnoreInput)
{
    Start(FALSE, 0.0f);
    const UINT inputs[] = {WM_KEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    for (UINT input : inputs)
        m_window.SendMessage(input, VK_ESCAPE, 0);
    EXPECT_TRUE(m_window.IsPlaying());
    EXPECT_FALSE(m_window.IsSkipped());

    // A skipped movie keeps its flag through input while nothing plays.
    m_window.SetSkippable(TRUE);
    m_window.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(m_window.IsSkipped());
    m_window.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(m_window.IsSkipped());
    EXPECT_FALSE(m_window.IsPlaying());
}

TEST_F(CMovieWindowTest, PlayStopsTheMusicAndSendsTheSoundToTheGamesOwnDevice)
{
    CSoundManager& sound = GetSoundManager();
    StandInLogClear();
    Start(TRUE, 0.0f);
    EXPECT_TRUE(StandInLogHas("StopBgm(0)"));
    EXPECT_EQ("", m_playback.audioRenderers.back()) << "the default device: the graph's default renderer";

    const GUID device = {0x12345678, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
    sound.m_deviceGuid = device;
    sound.m_strDeviceDescription = "Speakers (Test)";
    Start(TRUE, 0.0f);
    EXPECT_EQ("DirectSound: Speakers (Test)", m_playback.audioRenderers.back());
    ZeroMemory(&sound.m_deviceGuid, sizeof(sound.m_deviceGuid));
    sound.m_strDeviceDescription.Empty();

    m_playback.result = E_FAIL;
    EXPECT_FALSE(m_window.Play("0011/MvLOGO00.mpg", TRUE, 0.0f));
}

TEST_F(CMovieWindowTest, ThePictureKeepsTheVideosAspectRatioAndFillsTheClientWhileItsSizeIsUnknown)
{
    const struct
    {
        int clientWidth, clientHeight, videoWidth, videoHeight;
        RECT expected;
    } rows[] = {
        {1280, 720, 640, 480, {160, 0, 1120, 720}},
        {1024, 768, 1280, 720, {0, 96, 1024, 672}},
        {800, 600, 0, 480, {0, 0, 800, 600}},
        {800, 600, 640, 0, {0, 0, 800, 600}},
    };
    for (const auto& row : rows) {
        m_window.SetWindowPos(NULL, 0, 0, row.clientWidth, row.clientHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_window.OnPlaybackStarted(row.videoWidth, row.videoHeight);
        RECT r;
        ASSERT_TRUE(m_window.GetVideoRect(&r));
        EXPECT_TRUE(::EqualRect(&r, &row.expected))
            << row.clientWidth << "x" << row.clientHeight << " video " << row.videoWidth << "x" << row.videoHeight
            << ": (" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    }
}

TEST_F(CMovieWindowTest, TheWindowHasNoBorderAndItsOwnClass)
{
    EXPECT_EQ(0u, m_window.GetStyle() & WS_BORDER);
    EXPECT_NE(0u, m_window.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_EQ(static_cast<DWORD>(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS),
              static_cast<DWORD>(::GetClassLongPtr(m_window.GetSafeHwnd(), GCL_STYLE)));
}

}  // namespace
