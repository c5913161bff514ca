// Scroll bars and the spin control on the window tree: the wheel, the thumb's
// size and place, held arrows and track presses counted in frames, thumb
// drags, and the owner's setters that never call back.
#include "platform/pch.h"

#include "tests/ui/ControlTestSupport.h"
#include "ui/ScrollBar.h"
#include "ui/SpinControl.h"

namespace
{
const UINT kBarId = 13000;
// A vertical bar 16 x 132 at (100, 50): the track is 100 pixels long.
const RECT kBarRect = {100, 50, 116, 182};

class ScrollBarTest : public ControlTest
{
protected:
    void Make(int range, int page, int pos, int step)
    {
        const SScrollRange init = {range, page, pos, step};
        ASSERT_TRUE(m_bar.Create(&kBarRect, kBarId, &init, &m_owner));
        m_bar.ShowWindow(2);
        Calls().clear();
    }
    RECT Thumb() const { return m_bar.GetThumb()->GetContentRect(); }
    int Scrolls() { return static_cast<int>(Take("OnVScroll").size()); }

    Live<CMvScrollV> m_bar;
};

TEST_F(ScrollBarTest, WheelMovesByNotchesOfTheLineStep)
{
    struct
    {
        int range, page, pos, step;
        short delta;
        BOOL handled;
        int expectPos, notices;
    } cases[] = {
        {1000, 100, 100, 20, 240, TRUE, 60, 1},     // two notches back
        {1000, 100, 100, 20, 60, TRUE, 100, 0},     // less than a notch: handled, no change
        {1000, 100, 100, 20, -360, TRUE, 160, 1},   // three notches on
        {1000, 100, 890, 20, -240, TRUE, 900, 1},   // stops at range - page
        {1000, 100, 0, 20, 120, TRUE, 0, 0},        // already at the start
        {100, 100, 0, 20, -120, FALSE, 0, 0},       // nothing to scroll: not handled
    };
    for (const auto& c : cases) {
        Make(c.range, c.page, c.pos, c.step);
        const POINT pt = {108, 100};
        EXPECT_EQ(c.handled, m_bar.OnMouseWheel(0, c.delta, &pt)) << c.delta;
        EXPECT_EQ(c.expectPos, m_bar.GetPos()) << c.delta;
        EXPECT_EQ(c.notices, Scrolls()) << c.delta;
        m_bar.DestroyWindow();
    }
}

TEST_F(ScrollBarTest, ThumbIsProportionalAndNeverShorterThanSixteen)
{
    struct
    {
        int range, page, pos;
        int top, bottom;
        BOOL firstOff, secondOff;
    } cases[] = {
        {1000, 10, 0, 16, 32, TRUE, FALSE},       // 84 * 10 / 1000 = 0: the 16-pixel minimum
        {1000, 100, 0, 16, 40, TRUE, FALSE},      // e = 8
        {1000, 100, 500, 58, 82, FALSE, FALSE},   // o = 42
        {1000, 100, 900, 91, 116, FALSE, TRUE},   // at the end: touches the second arrow
        {100, 100, 0, 16, 116, TRUE, TRUE},       // nothing to scroll: fills the track
        {0, 0, 0, 16, 116, TRUE, TRUE},
    };
    for (const auto& c : cases) {
        Make(c.range, c.page, c.pos, 1);
        EXPECT_EQ(c.top, Thumb().top) << c.range << "/" << c.page << "/" << c.pos;
        EXPECT_EQ(c.bottom, Thumb().bottom) << c.range << "/" << c.page << "/" << c.pos;
        EXPECT_EQ(c.firstOff, m_bar.GetFirstArrow()->IsDisabled());
        EXPECT_EQ(c.secondOff, m_bar.GetSecondArrow()->IsDisabled());
        m_bar.DestroyWindow();
    }
}

TEST_F(ScrollBarTest, HeldArrowStepsEveryFourthFrameAndPausesOffTheArrow)
{
    Make(1000, 100, 0, 10);
    m_bar.SetRepeatIntervals(4, 4);
    Down(108, 50 + 132 - 8);  // the second arrow
    EXPECT_TRUE(m_bar.GetSecondArrow()->IsPressed());
    std::vector<int> positions;
    for (int frame = 0; frame < 9; ++frame) {
        Frame();
        positions.push_back(m_bar.GetPos());
    }
    EXPECT_EQ((std::vector<int>{10, 10, 10, 10, 20, 20, 20, 20, 30}), positions);
    EXPECT_EQ(3, Scrolls());

    Move(300, 250);  // off the arrow: paused, not pressed-looking
    EXPECT_FALSE(m_bar.GetSecondArrow()->IsPressed());
    for (int frame = 0; frame < 8; ++frame)
        Frame();
    EXPECT_EQ(30, m_bar.GetPos());
    Move(108, 50 + 132 - 8);  // back on: resumes on the frame counter
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(40, m_bar.GetPos());
    Up(108, 50 + 132 - 8);
    EXPECT_EQ(NULL, m_bar.GetRepeat());
    EXPECT_FALSE(m_bar.GetSecondArrow()->IsPressed());
    Frame();
    EXPECT_EQ(40, m_bar.GetPos());
}

TEST_F(ScrollBarTest, TrackPagingStopsWhenTheThumbReachesThePressPoint)
{
    Make(1000, 100, 0, 1);
    const int pressY = 50 + 90;  // client y 90, below the thumb (16..40)
    Down(108, pressY);
    ASSERT_NE(nullptr, m_bar.GetRepeat());
    EXPECT_EQ(SScrollRepeat::kTrackAfter, m_bar.GetRepeat()->part);
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    // Pages of 100 until the thumb (o = pos * 84 / 1000) covers client y 90.
    EXPECT_FALSE(m_bar.GetRepeat()->active);
    const RECT thumb = Thumb();
    EXPECT_LE(thumb.top, 90);
    EXPECT_GT(thumb.bottom, 90);
    EXPECT_EQ(700, m_bar.GetPos());
    Up(108, pressY);
}

TEST_F(ScrollBarTest, ThumbDragMovesInWholeLineSteps)
{
    Make(1000, 100, 0, 50);
    Down(108, 50 + 20);  // on the thumb
    ASSERT_NE(nullptr, m_bar.GetRepeat());
    EXPECT_EQ(SScrollRepeat::kThumb, m_bar.GetRepeat()->part);
    Move(108, 50 + 21);  // 10 units: rounds up to one step of 50
    EXPECT_EQ(50, m_bar.GetPos());
    Move(108, 50 + 22);  // 20 units from 21's 10: both round to 50, no move
    EXPECT_EQ(50, m_bar.GetPos());
    Move(108, 50 + 30);  // 100 units: two steps from 20 = 50
    EXPECT_EQ(100, m_bar.GetPos());
    EXPECT_EQ(2, Scrolls());
    Up(108, 50 + 30);
}

TEST_F(ScrollBarTest, SettersNeverNotify)
{
    Make(1000, 100, 500, 1);
    m_bar.SetPos(-5);
    EXPECT_EQ(0, m_bar.GetPos());
    m_bar.SetPos(5000);
    EXPECT_EQ(900, m_bar.GetPos());
    m_bar.SetPos(30);
    m_bar.SetRange(50, 100);
    EXPECT_EQ(0, m_bar.GetPos());
    const SScrollRange info = {300, 100, 150, 0};
    m_bar.SetScrollInfo(&info);
    EXPECT_EQ(1, m_bar.GetLineStep());
    EXPECT_EQ(-10, m_bar.ScrollBy(-10));
    EXPECT_EQ(0, Scrolls());
}

TEST_F(ScrollBarTest, HorizontalBarTellsOnHScroll)
{
    Live<CMvScrollH> bar;
    const RECT rc = {10, 200, 142, 216};
    const SScrollRange init = {1000, 100, 0, 25};
    ASSERT_TRUE(bar.Create(&rc, 13001, &init, &m_owner));
    bar.ShowWindow(2);
    Calls().clear();
    Down(142 - 8, 208);
    Frame();
    EXPECT_EQ(25, bar.GetPos());
    EXPECT_EQ((std::vector<std::string>{"Owner.OnHScroll(13001)"}), Take("OnHScroll"));
    Up(142 - 8, 208);
}

// ---------------------------------------------------------------------------
// Spin control

class SpinTest : public ControlTest
{
protected:
    void Make(int maximum, int value)
    {
        const SSpinState init = {maximum, value};
        const RECT rc = {200, 100, 216, 140};
        ASSERT_TRUE(m_spin.Create(&rc, 77, &init, &m_owner));
        m_spin.ShowWindow(2);
        Calls().clear();
    }
    Live<CMvSpin> m_spin;
};

TEST_F(SpinTest, HeldDownButtonCountsToZeroThenThePressEnds)
{
    Make(5, 5);
    EXPECT_TRUE(m_spin.GetUpButton()->IsDisabled());
    Down(208, 105);  // the up button is disabled: nothing starts
    EXPECT_EQ(nullptr, m_spin.GetRepeat());
    EXPECT_EQ(0, CountSound(1536));
    Up(208, 105);

    Down(208, 135);
    EXPECT_EQ(1, CountSound(1536));
    std::vector<int> stepFrames;
    for (int frame = 0; frame < 24; ++frame) {
        const int before = m_spin.GetValue();
        Frame();
        if (m_spin.GetValue() != before)
            stepFrames.push_back(frame);
    }
    EXPECT_EQ((std::vector<int>{0, 4, 8, 12, 16}), stepFrames);
    EXPECT_EQ(0, m_spin.GetValue());
    EXPECT_EQ(5u, Take("OnVScroll").size());
    EXPECT_EQ(nullptr, m_spin.GetRepeat());
    EXPECT_TRUE(m_spin.GetDownButton()->IsDisabled());
    EXPECT_FALSE(m_spin.GetDownButton()->IsPressed());
    Up(208, 135);
}

TEST_F(SpinTest, MovingOffPausesAndSettersDoNotNotify)
{
    Make(10, 0);
    Down(208, 105);
    Frame();
    EXPECT_EQ(1, m_spin.GetValue());
    Move(300, 250);
    for (int frame = 0; frame < 8; ++frame)
        Frame();
    EXPECT_EQ(1, m_spin.GetValue());
    Move(208, 105);
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(2, m_spin.GetValue());
    Up(208, 105);

    m_spin.StepBy(2);
    m_spin.SetMax(2);
    EXPECT_EQ(2, m_spin.GetValue());
    Take("OnVScroll");
    m_spin.SetMax(1);
    EXPECT_EQ(1, m_spin.GetValue());
    EXPECT_TRUE(Take("OnVScroll").empty());
}

TEST_F(SpinTest, DisabledSpinShowsBothButtonsDisabled)
{
    Make(5, 2);
    EXPECT_FALSE(m_spin.GetUpButton()->IsDisabled());
    m_spin.EnableWindow(FALSE);
    EXPECT_TRUE(m_spin.GetUpButton()->IsDisabled());
    EXPECT_TRUE(m_spin.GetDownButton()->IsDisabled());
    // 60 % brightness, alpha kept.
    m_spin.GetUpButton()->SetColor(0x80FF6432);
    EXPECT_EQ(0x80993C1Eu, m_spin.GetUpButton()->GetDisabledColor());
}
}
