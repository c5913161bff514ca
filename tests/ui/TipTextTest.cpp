// The hover tip: one box a frame, placed under or above its anchor and kept
// on the screen, measured with the interface font of the resource library.
#include <gtest/gtest.h>

#include "GlyphTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/WindowBrush.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"

namespace
{
const int kScreenWidth = 800;
const int kScreenHeight = 600;

// The interface font and glyph caches on the shared device, as the program
// starts them, and the tip made for each case.
class TipTextTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        CDxWindowManager::OnScreenSize(kScreenWidth, kScreenHeight);
        InitTipText();
        ASSERT_TRUE(GetTipTextLink() != NULL);
    }
    void TearDown() override
    {
        ExitTipText();
        CGlyphTest::TearDown();
    }

    // The frame of the tip shown, or NULL.
    static CWindowBrush* Frame()
    {
        for (CDrawPrimitive* p = GetTipTextLink()->GetFirst(); p != NULL; p = GetTipTextLink()->GetNext(p))
            if (CWindowBrush* brush = dynamic_cast<CWindowBrush*>(p))
                return brush;
        return NULL;
    }
    // The text of the tip shown, or NULL.
    static CImageFont* Text()
    {
        for (CDrawPrimitive* p = GetTipTextLink()->GetFirst(); p != NULL; p = GetTipTextLink()->GetNext(p))
            if (CImageFont* font = dynamic_cast<CImageFont*>(p))
                return font;
        return NULL;
    }
    static RECT Box()
    {
        CWindowBrush* frame = Frame();
        return frame != NULL ? frame->GetContentRect() : RECT{0, 0, 0, 0};
    }
    static SIZE Measured(LPCWSTR text)
    {
        RECT r = {0, 0, 0, 0};
        CalcTextRect(text, &r, -1, 0, 2);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
};
}  // namespace

TEST_F(TipTextTest, BoxStandsUnderItsAnchorOrAboveItAndStaysOnTheScreen)
{
    const SIZE text = Measured(L"Tip");
    ASSERT_GT(text.cx, 0);
    const int w = text.cx + 8, h = text.cy + 8;
    const struct
    {
        const char* name;
        RECT anchor;
        RECT box;
    } rows[] = {
        {"under, 4 pixels down", {100, 100, 200, 120}, {100, 124, 100 + w, 124 + h}},
        {"would reach below the screen: above, 4 pixels up",
         {100, kScreenHeight - 30, 200, kScreenHeight - 10},
         {100, kScreenHeight - 30 - h - 4, 100 + w, kScreenHeight - 30 - 4}},
        {"past the right edge: 4 pixels inside", {kScreenWidth - 10, 100, kScreenWidth, 120},
         {kScreenWidth - 4 - w, 124, kScreenWidth - 4, 124 + h}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowTipText(&row.anchor, L"Tip"));
        const RECT box = Box();
        EXPECT_EQ(row.box.left, box.left);
        EXPECT_EQ(row.box.top, box.top);
        EXPECT_EQ(row.box.right, box.right);
        EXPECT_EQ(row.box.bottom, box.bottom);
        ASSERT_TRUE(Frame() != NULL);
        EXPECT_EQ(7, Frame()->GetStyle());
        ASSERT_TRUE(Text() != NULL);
        EXPECT_EQ(box.left + 4, Text()->GetContentRect().left) << "4 pixels of space round the text";
        EXPECT_EQ(box.top + 4, Text()->GetContentRect().top);
        EXPECT_EQ(0xFFFFFFFFu, Text()->GetColor());
    }
}

TEST_F(TipTextTest, LastTipOfTheFrameWinsAndAFrameWithoutOneShowsNone)
{
    const RECT anchor = {10, 10, 50, 30};
    ASSERT_TRUE(ShowTipText(&anchor, L"A first, longer tip"));
    const UINT count = GetTipTextLink()->GetPrimitiveCount();
    ASSERT_TRUE(ShowTipText(&anchor, L"Second"));
    EXPECT_EQ(2u, count) << "a frame and a text";
    EXPECT_EQ(count, GetTipTextLink()->GetPrimitiveCount()) << "the first tip is replaced";
    ASSERT_TRUE(Text() != NULL);
    EXPECT_EQ(Measured(L"Second").cx + 8, Box().right - Box().left);

    EXPECT_FALSE(ShowTipText(&anchor, L"")) << "an empty text shows nothing";
    EXPECT_EQ(0u, GetTipTextLink()->GetPrimitiveCount()) << "and removes the tip shown before";
    EXPECT_FALSE(ShowTipText(&anchor, NULL));

    ASSERT_TRUE(ShowTipText(&anchor, L"Hover"));
    ResetTipText();  // the next frame starts
    EXPECT_EQ(0u, GetTipTextLink()->GetPrimitiveCount());

    ExitTipText();
    EXPECT_EQ(NULL, GetTipTextLink());
    EXPECT_FALSE(ShowTipText(&anchor, L"Hover")) << "no tip after the exit";
}
