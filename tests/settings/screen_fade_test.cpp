#include <gtest/gtest.h>

#include "app/settings/ScreenFade.h"
#include "platform/seams/GameClock.h"

namespace
{
SFadeFrame Frame(float seconds, int loginState = kLoginStatePlaying)
{
    SFadeFrame f = {1024, 768, seconds, loginState, FALSE};
    return f;
}

class ScreenFadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_now = 5000;
        SetManualClock(&m_now);
        m_fade.Create(1024, 768);
    }
    void TearDown() override { SetManualClock(NULL); }

    std::vector<SOverlayItem> Drawn() const
    {
        std::vector<SOverlayItem> items;
        m_fade.Render(&items);
        return items;
    }

    volatile DWORD m_now;
    CScreenFade m_fade;
};
}

TEST_F(ScreenFadeTest, DarkeningTakesAThirdOfASecondAndZeroFramesStillMove)
{
    m_fade.StartDarken();
    m_fade.Update(Frame(0.0f));
    EXPECT_EQ(1, m_fade.GetLevel());
    EXPECT_TRUE(m_fade.IsDarkening());
    for (int i = 0; i < 5; ++i)
        m_fade.Update(Frame(0.07f));
    EXPECT_TRUE(m_fade.IsBlack());
    EXPECT_EQ(kFadeLevelBlack, m_fade.GetLevel());
    m_fade.Update(Frame(0.07f));
    EXPECT_EQ(kFadeLevelBlack, m_fade.GetLevel());

    // The black tile covers the screen with the level's alpha.
    std::vector<SOverlayItem> items = Drawn();
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(SOverlayItem::TILE, items[0].kind);
    EXPECT_EQ(0xFF000000u, items[0].color);
    EXPECT_EQ(1024, items[0].rect.right);

    m_fade.StartBrighten();
    m_fade.Update(Frame(0.25f));
    EXPECT_EQ(286, m_fade.GetLevel());
    EXPECT_TRUE(m_fade.IsBrightening());
    EXPECT_EQ(0x48000000u, Drawn()[0].color);
    m_fade.Update(Frame(1.0f));
    EXPECT_TRUE(m_fade.IsClear());
    EXPECT_TRUE(Drawn().empty());

    m_fade.ResetBlack();
    EXPECT_TRUE(m_fade.IsBlack());
    m_fade.ResetClear();
    EXPECT_TRUE(m_fade.IsClear());
    EXPECT_FALSE(m_fade.IsDarkening());
}

TEST_F(ScreenFadeTest, PlayTimeNoticeAfterEachFullHourInLoginState3)
{
    m_fade.Update(Frame(0.016f));  // first update: the mark is taken
    m_now += kPlayTimeNoticePeriodMs - 1;
    m_fade.Update(Frame(0.016f));
    EXPECT_EQ(0u, m_fade.GetNotice().phase);

    m_now += 1;
    m_fade.Update(Frame(0.016f));
    EXPECT_EQ(1u, m_fade.GetNotice().phase);
    EXPECT_EQ(1u, m_fade.GetNotice().hours);
    std::vector<SOverlayItem> items = Drawn();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(0xE0000000u, items[0].color);
    EXPECT_EQ(22085u, items[1].id);
    EXPECT_EQ(1, items[1].number);
    EXPECT_EQ(768 - 80, m_fade.GetNotice().strip.top);

    m_fade.Update(Frame(3.0f));
    EXPECT_EQ(2u, m_fade.GetNotice().phase);
    items = Drawn();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(22086u, items[2].id);
    EXPECT_EQ(40, items[2].y);
    m_fade.Update(Frame(3.0f));
    EXPECT_EQ(0u, m_fade.GetNotice().phase);
    EXPECT_TRUE(Drawn().empty());

    // More than an hour outside login state 3 counts at once on returning.
    m_now += kPlayTimeNoticePeriodMs + 500;
    m_fade.Update(Frame(0.016f, 2));
    EXPECT_EQ(0u, m_fade.GetNotice().phase);
    m_fade.Update(Frame(0.016f));
    EXPECT_EQ(1u, m_fade.GetNotice().phase);
    EXPECT_EQ(2u, m_fade.GetNotice().hours);
    // Not drawn outside login state 3.
    m_fade.Update(Frame(0.016f, 2));
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ScreenFadeTest, ScreenshotCaptionsAreAddedWhileRequested)
{
    SFadeFrame f = Frame(0.016f);
    f.screenshotRequested = TRUE;
    m_fade.Update(f);
    std::vector<SOverlayItem> items = Drawn();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(131491u, items[0].id);
    EXPECT_EQ(1024 - 358, items[0].x);
    EXPECT_EQ(1024 - 358 + 256, items[2].x);
    EXPECT_EQ(768 - 24, items[2].y);
}
