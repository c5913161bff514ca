// The title strip with its picture plate and caption ticker, the neon
// ticker's scrolling on the game clock, the glow wave of the wait texts and
// the frame edit's focus frame.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MessageText.h"
#include "tests/ui/MessageBoxTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/FrameEdit.h"
#include "ui/ImageFont.h"
#include "ui/LineSprites.h"
#include "ui/NeonWindow.h"
#include "ui/StillSprite.h"
#include "ui/TitleWindow.h"
#include "ui/WindowBrush.h"

namespace
{

template <class T>
struct Live : T
{
    template <class... A>
    explicit Live(A... args) : T(args...) {}
    ~Live() override { this->DestroyWindow(); }
};

int Width(LPCWSTR text)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(text, &rc, -1, 0, 0);
    return rc.right;
}

class TitleWindowTest : public MessageBoxTest
{
protected:
    void TearDown() override
    {
        HideTitleWindow();
        MessageBoxTest::TearDown();
    }
    // The title strip's sprites of the graphic manager: image id -> rectangle.
    static std::vector<std::pair<int, RECT>> Sprites(CMvBaseWindow& w)
    {
        std::vector<std::pair<int, RECT>> out;
        CMvDrawLink* link = w.GetClientLink();
        for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p))
            if (CSprite* s = dynamic_cast<CSprite*>(p); s != NULL && dynamic_cast<CStillSprite*>(p) == NULL)
                out.push_back({s->GetImageId(), s->GetContentRect()});
        return out;
    }
    template <class T>
    static int Count(CMvBaseWindow& w)
    {
        int n = 0;
        CMvDrawLink* link = w.GetClientLink();
        for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p))
            n += dynamic_cast<T*>(p) != NULL;
        return n;
    }
};

TEST_F(TitleWindowTest, StripLeftPartFollowsTheTitleImage)
{
    Install();  // images 1073 to 1075 of 8 x 8 pixels
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    CMemoryStills titles(4, {{0, 31, 20, 24, 0xFFFF0000}, {0, 32, 100, 24, 0xFF00FF00}});
    ASSERT_TRUE(titles.IsMade());
    const struct
    {
        int image;
        int left;
        std::vector<std::pair<int, RECT>> sprites;
    } rows[] = {
        {31, 88, {{1073, {16, 0, 24, 8}}, {1075, {60, 0, 68, 8}}}},
        {32, 148, {{1073, {16, 0, 24, 8}}, {1074, {60, 0, 120, 8}}, {1075, {120, 0, 128, 8}}}},
        {-1, 88, {{1073, {16, 0, 24, 8}}, {1075, {60, 0, 68, 8}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.image);
        ShowTitleWindow(row.image, 2587, FALSE);
        CMvTitleWindow& title = GetTitleWindow();
        ASSERT_TRUE(title.IsWindowVisible());
        EXPECT_EQ(row.image, GetTitleText());
        EXPECT_EQ(2587u, GetTitleSubText());
        EXPECT_EQ(10020u, title.GetId());
        EXPECT_EQ(0x500u, title.GetStyle());
        const RECT strip = {0, 4, 320, 40};
        EXPECT_TRUE(EqualRect(&strip, &title.GetWindowRect()));
        EXPECT_EQ(row.left, title.GetLeftWidth());
        const std::vector<std::pair<int, RECT>> sprites = Sprites(title);
        ASSERT_EQ(row.sprites.size(), sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(row.sprites[i].first, sprites[i].first) << i;
            EXPECT_TRUE(EqualRect(&row.sprites[i].second, &sprites[i].second))
                << i << ": " << sprites[i].second.left << "," << sprites[i].second.right;
        }
        EXPECT_EQ(row.image >= 0 ? 1 : 0, Count<CStillSprite>(title));
        EXPECT_EQ(1, Count<CTitleBackLine>(title));
        // The caption runs in the neon strip right of the left part.
        CNeonWindow& neon = title.GetNeon();
        ASSERT_TRUE(neon.IsWindowVisible());
        EXPECT_EQ(10134u, neon.GetId());
        const RECT caption = {row.left + 24, 0, 320, 28};
        EXPECT_TRUE(EqualRect(&caption, &neon.GetWindowRect()))
            << neon.GetWindowRect().left << "," << neon.GetWindowRect().top << "," << neon.GetWindowRect().right;
        EXPECT_EQ(std::wstring(L"[2587] [2587] [2587]"), std::wstring(neon.GetDisplayText().Left(20).GetString()));
    }
    // A new title replaces the strip, caption included; no caption is empty.
    ShowTitleWindow(31, 0xFFFFFFFF, FALSE);
    EXPECT_TRUE(GetTitleWindow().GetNeon().GetDisplayText().IsEmpty());
    EXPECT_EQ(nullptr, GetTitleWindow().GetNeon().GetLabel());
    EXPECT_EQ(0xFFFFFFFFu, GetTitleSubText());
    HideTitleWindow();
    EXPECT_FALSE(GetTitleWindow().IsCreated());
    EXPECT_EQ(31, GetTitleText()) << "the last title stays readable";

    // Fitted to 4:3 on a wide screen: 720 rounds up to 768, 4/3 of it is 1024.
    CDxWindowManager::OnScreenSize(1280, 720);
    ShowTitleWindow(31, 2587, TRUE);
    const RECT fitted = {128, 4, 1152, 40};
    EXPECT_TRUE(EqualRect(&fitted, &GetTitleWindow().GetWindowRect()));
    GetTitleWindow().OnDisplayChange();
    const RECT full = {0, 4, 1280, 40};
    EXPECT_TRUE(EqualRect(&full, &GetTitleWindow().GetWindowRect()));
}

TEST_F(TitleWindowTest, NeonScrollsOnlyATextWiderThanItsStrip)
{
    const std::wstring text = L"NEON TICKER";
    const int width = Width(text.c_str());
    ASSERT_GT(width, 40);
    // Fits: still at x 0, centred vertically.
    Live<CNeonWindow> still;
    const RECT wide = {0, 0, width + 10, 24};
    ASSERT_TRUE(still.Create(&wide, 1, &m_top, text.c_str(), 0xFF000000, 0x40404040));
    still.ShowWindow(0);
    EXPECT_EQ(0x20u, still.GetStyle());
    EXPECT_EQ(4, still.GetTextY());
    EXPECT_EQ(text, std::wstring(still.GetDisplayText().GetString()));
    EXPECT_EQ((DWORD)CImageFont::kStyleShadow, still.GetLabel()->GetStyle() & CImageFont::kStyleShadow);
    for (int i = 0; i < 5; ++i)
        Step(1000);
    EXPECT_EQ(0, still.GetTextX());

    // Wider than its strip: the text, an ideographic space and the text again,
    // one pixel a frame at usual frame times, 16 a frame at one second.
    Live<CNeonWindow> ticker;
    const RECT narrow = {0, 30, 40, 50};
    ASSERT_TRUE(ticker.Create(&narrow, 2, &m_top, text.c_str(), 0xFF000000, 0));
    ticker.ShowWindow(0);
    const std::wstring loop = text + L"\x3000";
    EXPECT_EQ(loop + text, std::wstring(ticker.GetDisplayText().GetString()));
    const int period = Width(loop.c_str());
    EXPECT_EQ(period, ticker.GetTextWidth());
    EXPECT_EQ(0, ticker.GetLabel()->GetStyle() & CImageFont::kStyleShadow);
    Step(16);
    EXPECT_EQ(-1, ticker.GetTextX());
    Step(1000);
    EXPECT_EQ(-17, ticker.GetTextX());
    RECT label;
    ticker.GetLabel()->GetRect(&label);
    RECT client;
    ticker.GetClientScreenRect(&client);
    EXPECT_EQ(client.left - 17, label.left) << "the label moves with x";
    while (ticker.GetTextX() > -period + 1)
        Step(16);
    Step(16);
    EXPECT_EQ(0, ticker.GetTextX()) << "after text and space it shows the same picture again";
    Step(16);
    EXPECT_EQ(-1, ticker.GetTextX());
    // Resizing restarts at x 0.
    ticker.MoveWindowTo(0, 30, 30, 20);
    EXPECT_EQ(0, ticker.GetTextX());
}

TEST_F(TitleWindowTest, WaitTextsGlowInAWaveIndependentOfFrameTime)
{
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    EXPECT_EQ(0xFF00F0F0u, CGlowTextWindow::ColorAt(0));
    EXPECT_EQ(0xFFF0F0F0u, CGlowTextWindow::ColorAt(90));
    EXPECT_EQ(0xFF00F0F0u, CGlowTextWindow::ColorAt(180) & 0xFF00FFFF);

    Live<CMvNetWaitWindow> wait(1271);
    const POINT at = {10, 20};
    ASSERT_TRUE(wait.Create(&at, 17032, &m_top));
    wait.ShowWindow(0);
    const int width = Width(GetMessageText(1271));
    EXPECT_EQ(10 + width, wait.GetWindowRect().right);
    EXPECT_EQ(20 + 16, wait.GetWindowRect().bottom);
    CImageFont* label = wait.GetLabel();
    ASSERT_NE(nullptr, label);
    ASSERT_GT(label->GetGlyphCount(), 3);
    const DWORD elapsed[] = {1, 1000, 16};
    int phase = 0;
    for (DWORD ms : elapsed) {
        SCOPED_TRACE(ms);
        Step(ms);
        int p = phase;
        for (int i = 0; i < label->GetGlyphCount(); ++i) {
            const SGlyphRecord* g = label->GetGlyph(i);
            EXPECT_EQ(CGlowTextWindow::ColorAt(p), g->colors[0]) << i;
            EXPECT_EQ(CGlowTextWindow::ColorAt(p), g->colors[2]) << i;
            p = (p + 6) % 180;
            EXPECT_EQ(CGlowTextWindow::ColorAt(p), g->colors[1]) << i;
            EXPECT_EQ(CGlowTextWindow::ColorAt(p), g->colors[3]) << i;
        }
        phase = (phase + 174) % 180;
        EXPECT_EQ(phase, wait.GetPhase());
    }
    // The text is fetched once; a later Create keeps it.
    wait.DestroyWindow();
    ASSERT_TRUE(wait.Create(&at, 17032, &m_top));
    EXPECT_EQ(0, wait.GetPhase());

    // The popup form: a modal box with a 16-pixel margin, centred.
    Live<CMvPopupNeonWindow> popup;
    ASSERT_TRUE(popup.Create(L"WAIT", 9, &m_top));
    const int w = Width(L"WAIT") + 32;
    const RECT box = {(320 - w) / 2, (240 - 48) / 2, (320 - w) / 2 + w, (240 - 48) / 2 + 48};
    EXPECT_TRUE(EqualRect(&box, &popup.GetWindowRect()));
    EXPECT_EQ((DWORD)CDxWindow::kStyleModal, popup.GetStyle());
    popup.ShowWindow(0);
    Step(16);
    EXPECT_EQ(CGlowTextWindow::ColorAt(0), popup.GetLabel()->GetGlyph(0)->colors[0]);
    Step(16);
    EXPECT_EQ(CGlowTextWindow::ColorAt(174), popup.GetLabel()->GetGlyph(0)->colors[0]);
}

TEST_F(TitleWindowTest, FrameEditGlowsOnlyWithTheFocus)
{
    for (DWORD multiLine : {(DWORD)0, (DWORD)CMvEditBox::kStyleMultiLine}) {
        SCOPED_TRACE(multiLine);
        Live<CMvFrameEdit> edit(20);
        Live<CMvFrameEdit> other(20);
        const RECT rc = {10, 10, 110, 34};
        const DWORD style = CDxWindow::kStyleFocusable | CDxWindow::kStyleBorder | multiLine;
        ASSERT_TRUE(edit.Create(&rc, style, 1, &m_top));
        const RECT rc2 = {10, 60, 110, 84};
        ASSERT_TRUE(other.Create(&rc2, style, 2, &m_top));
        edit.ShowWindow(2);
        other.ShowWindow(2);
        EXPECT_EQ(92, edit.GetClientRect().right - edit.GetClientRect().left) << "4-pixel borders";
        CWindowBrush* outer = dynamic_cast<CWindowBrush*>(edit.GetOuterFrame());
        CWindowBrush* inner = dynamic_cast<CWindowBrush*>(edit.GetInnerFrame());
        ASSERT_NE(nullptr, outer);
        ASSERT_NE(nullptr, inner);
        const RECT whole = {0, 0, 100, 24};
        EXPECT_TRUE(EqualRect(&whole, &outer->GetContentRect()));
        EXPECT_EQ(3, outer->GetStyle());
        EXPECT_EQ(0xFF0BD2AAu, outer->GetColor());
        const RECT text = {4, 4, multiLine ? 80 : 96, 20};
        EXPECT_TRUE(EqualRect(&text, &inner->GetContentRect()))
            << inner->GetContentRect().left << "," << inner->GetContentRect().right;
        EXPECT_EQ(1, inner->GetStyle());
        EXPECT_FALSE(outer->IsVisible());
        EXPECT_TRUE(inner->IsVisible());

        m_top.Activate();
        edit.SetFocus();
        EXPECT_TRUE(outer->IsVisible());
        other.SetFocus();
        EXPECT_FALSE(outer->IsVisible()) << "another control took the focus";
        EXPECT_TRUE(dynamic_cast<CWindowBrush*>(other.GetOuterFrame())->IsVisible());
        // A resize places both frames again.
        edit.MoveWindowTo(10, 10, 120, 30);
        EXPECT_EQ(120, outer->GetContentRect().right);
        EXPECT_EQ(26, inner->GetContentRect().bottom);
    }
}

}  // namespace
