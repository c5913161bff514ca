// Gauges, frame lines and decoration sprites, and the quick-slot sprites:
// their layouts as tables, and read back where the look is the point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/GaugeBar.h"
#include "ui/LineSprites.h"
#include "ui/QuickSlot.h"
#include "ui/StillCache.h"

namespace
{
// A link over the test window at the screen origin.
class GaugeTest : public CDrawTest
{
protected:
    void SetUp() override
    {
        CDrawTest::SetUp();
        const RECT area = {0, 0, 320, 240};
        m_link.SetRect(&area);
    }
    void TearDown() override { m_link.RemoveAll(TRUE); }

    CMvDrawLink m_link;
};

const int kFillImage = 111;

// Widths of the fill segments of a gauge's last build, in drawing order.
std::vector<int> FillWidths(const CMvBarBase& bar)
{
    std::vector<int> widths;
    for (const SGaugeQuad& q : bar.GetQuads())
        if (q.image == kFillImage)
            widths.push_back(q.rect.right - q.rect.left);
    return widths;
}
}

TEST_F(GaugeTest, BarFillsInSixtyFourBits)
{
    Install();
    CMvDrawLink& link = m_link;
    const struct
    {
        UINT maximum;
        UINT value;
        int fill;  // -1: no fill segment
    } rows[] = {
        {1000, 0, -1},
        {1000, 1, 1},
        {1000, 500, 49},
        {1000, 999, 97},  // below the maximum never full
        {1000, 1000, 98},
        {1000, 5000, 98},  // clamped
        {0, 0, -1},        // a maximum of 0 counts as 1
        {0, 1, 98},
        {4000000000u, 2000000000u, 49},  // 98 x 2,000,000,000 passes 32 bits
        {4000000000u, 1, 1},
        {4000000000u, 3999999999u, 97},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.value << " of " << row.maximum);
        const CBarInfo info = {10, 20, 100, 8, row.maximum, row.value, 0xFF00FF00, 0xFFFFFFFF, 0, 0};
        CMvBar* bar = link.AddBar(&info, 3);
        bar->BuildGeometry(TRUE);
        const std::vector<int> fills = FillWidths(*bar);
        if (row.fill < 0)
            EXPECT_TRUE(fills.empty());
        else
            EXPECT_EQ(std::vector<int>{row.fill}, fills);
        // Frame caps and middle, then the fill from the inner left edge.
        ASSERT_GE(bar->GetQuads().size(), 3u);
        EXPECT_EQ(4, bar->GetQuads()[0].rect.right - bar->GetQuads()[0].rect.left);
        if (!fills.empty())
            EXPECT_EQ(11, bar->GetQuads()[3].rect.left);
        EXPECT_EQ(static_cast<int>(bar->GetQuads().size()), bar->GetQuadCount());
    }
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, CargoAndRateTotalsDoNotWrap)
{
    Install();
    CMvDrawLink& link = m_link;
    const struct
    {
        UINT capacity;
        UINT a, b;
        int fillA, fillB;
    } cargo[] = {
        // Over capacity: scaled by the total, the spare pixel to the load
        // that lost the larger fraction (53.45 and 44.55 -> 53 and 45).
        {100, 60, 50, 53, 45},
        {100, 30, 20, 29, 19},  // below capacity: against the capacity
        {100, 50, 50, 49, 49},  // exactly full: 98 pixels
        {100, 4000000000u, 1000000000u, 78, 20},  // the total passes 32 bits
        {100, 1, 0, 1, -1},
    };
    for (const auto& row : cargo)
    {
        SCOPED_TRACE(testing::Message() << "cargo " << row.a << " + " << row.b << " of " << row.capacity);
        const SCargoBarValues values = {0, 0, 100, 8, row.capacity, row.a, row.b};
        CMvCargoBar* bar = link.AddCargoBar(&values, 0);
        bar->BuildGeometry(TRUE);
        std::vector<int> expected = {row.fillA};
        if (row.fillB >= 0)
            expected.push_back(row.fillB);
        EXPECT_EQ(expected, FillWidths(*bar));
    }

    const struct
    {
        UINT maximum;
        UINT a, b;
        int fillA, fillB;
    } rate[] = {
        {10, 8, 7, 52, 45},  // 98 x 8 / 15 and 98 x 7 / 15
        {10, 3, 4, 29, 39},
        {10, 4000000000u, 1000000000u, 78, 19},
        {1000, 1, 1, 1, 1},  // at least a pixel each
    };
    for (const auto& row : rate)
    {
        SCOPED_TRACE(testing::Message() << "rate " << row.a << " + " << row.b << " of " << row.maximum);
        const SRateBarValues values = {0, 0, 100, 8, row.maximum, row.a, row.b, 0xFFFF0000, 0xFF0000FF};
        CMvRateBar* bar = link.AddRateBar(&values, 0);
        bar->BuildGeometry(TRUE);
        EXPECT_EQ((std::vector<int>{row.fillA, row.fillB}), FillWidths(*bar));
        // B is stacked after A.
        ASSERT_EQ(5u, bar->GetQuads().size());
        EXPECT_EQ(bar->GetQuads()[3].rect.right, bar->GetQuads()[4].rect.left);
    }
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, SailorActAndPointSegments)
{
    Install();
    CMvDrawLink& link = m_link;

    // B alone shows only the brightening overlay, drawn additively.
    const SSailorBarValues sailor = {0, 0, 100, 8, 100, 0, 50, 0xFFAAFF80, 0x58585858, 0xFF404040};
    CMvSailorBar* overlay = link.AddSailorBar(&sailor, 0);
    overlay->BuildGeometry(TRUE);
    EXPECT_EQ(3, overlay->GetQuadCount());
    EXPECT_EQ(1, overlay->GetAdditiveQuadCount());
    EXPECT_EQ(std::vector<int>{49}, FillWidths(*overlay));

    // The Ex form shades the part beyond C.
    const SSailorBarValues shaded = {0, 0, 100, 8, 100, 40, 0, 50, 0xFFAAFF80, 0x58585858, 0xFF404040};
    CMvSailorBarEx* ex = link.AddSailorBarEx(&shaded, 0);
    ex->BuildGeometry(TRUE);
    ASSERT_EQ(5u, ex->GetQuads().size());
    EXPECT_EQ(1 + 49, ex->GetQuads()[3].rect.left);
    EXPECT_EQ(99, ex->GetQuads()[3].rect.right);
    EXPECT_EQ(0xFF404040u, ex->GetQuads()[3].color);

    // Without the frame flag the values use the whole rectangle.
    const SActBarValues act = {0, 0, 100, 8, 10, 10, 0, 0, 0, 0xFFFF80FF, 0xFFFFFF00, 0xFFFF00FF};
    CMvActBar* bare = link.AddActBar(&act, 0);
    bare->BuildGeometry(TRUE);
    EXPECT_EQ(std::vector<int>{100}, FillWidths(*bare));
    SActBarValues framed = act;
    framed.frame = 1;
    framed.valueA = 5;
    framed.valueC = 8;  // appended after A, cut at the inner right edge
    CMvActBar* withFrame = link.AddActBar(&framed, 0);
    withFrame->BuildGeometry(TRUE);
    EXPECT_EQ((std::vector<int>{49, 49}), FillWidths(*withFrame));

    // A maximum of 0 leaves the point gauge its frame.
    const SPointBarValues none = {0, 0, 100, 8, 0, 5, 5};
    CMvPointBar* empty = link.AddPointBar(&none, 0);
    empty->BuildGeometry(TRUE);
    EXPECT_EQ(3u, empty->GetQuads().size());
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, AdditiveBarShowsOnlyItsFill)
{
    m_graphics.SetImageColor(108, TC_WHITE);
    Install();
    for (BOOL additive : {FALSE, TRUE})
    {
        SCOPED_TRACE(additive ? "additive" : "normal");
        CMvDrawLink& link = m_link;
        const CBarInfo info = {20, 20, 100, 12, 100, 50, 0xFF00FF00, 0xFFFF0000, 0, 0};
        CMvBar* bar = new CMvBar;
        bar->AddRef();
        link.AddPrimitive(bar, 0);
        if (additive)
            bar->SetBlend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
        bar->SetValues(&info);
        std::vector<DWORD> px = Draw(link);
        EXPECT_TRUE(IsNear(additive ? 0xFF000000 : 0xFFFF0000, At(px, 20, 26))) << std::hex << At(px, 20, 26);
        EXPECT_TRUE(IsNear(additive ? 0xFF000000 : 0xFFFF0000, At(px, 90, 20))) << std::hex << At(px, 90, 20);
        EXPECT_TRUE(IsNear(0xFF00FF00, At(px, 40, 26))) << std::hex << At(px, 40, 26);
        link.RemoveAll(TRUE);
    }
}

TEST_F(GaugeTest, LineAndPlateSlices)
{
    m_graphics.SetImageSize(90, 8, 6);
    Install();
    CMvDrawLink& link = m_link;
    auto widths = [](const CSliceSprite& s) {
        std::vector<int> w;
        for (const SLineSlice& slice : s.GetSlices())
            w.push_back(slice.rect.right - slice.rect.left);
        return w;
    };

    // Index backs: 16-pixel caps in white, or half the width each below 32.
    CIndexBack* narrow = link.AddIndexBack(0, 0, 20, 20, 0, 0xFF123456);
    narrow->BuildGeometry(TRUE);
    EXPECT_EQ((std::vector<int>{10, 10}), widths(*narrow));
    EXPECT_EQ(811, narrow->GetSlices()[0].image);
    EXPECT_EQ(813, narrow->GetSlices()[1].image);
    CIndexBack* wide = link.AddIndexBack(0, 0, 100, 20, 0, 0xFF123456);
    wide->BuildGeometry(TRUE);
    EXPECT_EQ((std::vector<int>{16, 68, 16}), widths(*wide));
    EXPECT_EQ(0xFFFFFFFFu, wide->GetSlices()[0].leftColor);
    EXPECT_EQ(0xFF123456u, wide->GetSlices()[1].leftColor);

    // The legacy look takes the other index-back images.
    link.SetStyleVariant(1);
    CIndexBack* legacy = link.AddIndexBack(0, 0, 100, 20, 0, 0xFFFFFFFF);
    legacy->BuildGeometry(TRUE);
    EXPECT_EQ(162, legacy->GetSlices()[0].image);
    link.SetStyleVariant(0);

    // Horizontal and blue lines: 2- and 4-pixel caps.
    CWindowHorizntalLine* horizontal = link.AddHorizontalLine(0, 0, 50, 2, 0, 0xFFFFFFFF);
    horizontal->BuildGeometry(TRUE);
    EXPECT_EQ((std::vector<int>{2, 46, 2}), widths(*horizontal));
    CWindowBlueLine* blue = link.AddBlueLine(0, 0, 50, 2, 0, 0xFFFFFFFF);
    blue->BuildGeometry(TRUE);
    EXPECT_EQ((std::vector<int>{4, 42, 4}), widths(*blue));

    // Vertical line caps as high as image 90.
    CWindowVerticalLine* vertical = link.AddVerticalLine(5, 10, 2, 40, 0, 0xFFFFFFFF);
    vertical->BuildGeometry(TRUE);
    ASSERT_EQ(3u, vertical->GetSlices().size());
    EXPECT_EQ(16, vertical->GetSlices()[1].rect.top);
    EXPECT_EQ(44, vertical->GetSlices()[1].rect.bottom);

    // Event-text backs: nine pieces with 32-pixel borders.
    const RECT back = {0, 0, 100, 80};
    CEventSentenceBack* sentence = link.AddEventSentenceBackRect(&back, 0, 0xFFFFFFFF);
    sentence->BuildGeometry(TRUE);
    ASSERT_EQ(9u, sentence->GetSlices().size());
    EXPECT_EQ(1150, sentence->GetSlices()[4].image);
    EXPECT_EQ(36, sentence->GetSlices()[4].rect.right - sentence->GetSlices()[4].rect.left);
    EXPECT_EQ(16, sentence->GetSlices()[4].rect.bottom - sentence->GetSlices()[4].rect.top);
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, UnknownSliceImagesAreLeftOut)
{
    m_graphics.SetImageColor(811, TC_RED);
    m_graphics.SetImageColor(812, TC_GREEN);
    m_graphics.Forget(813);
    Install();
    CMvDrawLink& link = m_link;
    CIndexBack* plate = link.AddIndexBack(10, 10, 100, 20, 0, 0xFFFFFFFF);
    std::vector<DWORD> px = Draw(link);
    EXPECT_EQ(3u, plate->GetSlices().size());
    EXPECT_EQ(2u, plate->GetWrittenSlices());
    EXPECT_TRUE(IsNear(0xFFFF0000, At(px, 12, 20))) << std::hex << At(px, 12, 20);
    EXPECT_TRUE(IsNear(0xFF00FF00, At(px, 60, 20))) << std::hex << At(px, 60, 20);
    EXPECT_EQ(0xFF000000u, At(px, 102, 20)) << "the right cap's image is unknown: " << std::hex << At(px, 102, 20);
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, QuantityMarks)
{
    Install();
    CMvDrawLink& link = m_link;
    const struct
    {
        int quantity;
        std::vector<int> marks;
        int width;
    } rows[] = {
        {0, {}, 0},
        {4, {2, 2, 2, 2}, 48},
        {5, {1}, 20},
        {7, {1}, 20},
        {15, {0, 1}, 40},
        {50, {0, 0, 0, 0, 0}, 100},
        {57, {0, 0, 0, 0, 0}, 100},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.quantity);
        CBarQuantity* q = link.AddBarQuantity(700, row.quantity, 10, 30, 0, 0xFFFFFFFF);
        std::vector<int> marks;
        for (int i = 0; i < q->GetMarkCount(); ++i)
            marks.push_back(q->GetMark(i));
        EXPECT_EQ(row.marks, marks);
        EXPECT_EQ(row.width, q->GetMarksWidth());
        q->BuildGeometry(TRUE);
        ASSERT_EQ(row.marks.size(), q->GetSlices().size());
        for (size_t i = 0; i < row.marks.size(); ++i)
        {
            const SLineSlice& s = q->GetSlices()[i];
            EXPECT_EQ(700 + row.marks[i], s.image);
            EXPECT_EQ(row.marks[i] == 2 ? 38 : 30, s.rect.top);
        }
        const POINT inside = {10 + row.width - 1, 35}, beyond = {10 + row.width, 35};
        EXPECT_EQ(row.width > 0, q->HitTest(&inside));
        EXPECT_FALSE(q->HitTest(&beyond));
    }
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, LineSpriteRectanglesAndCorners)
{
    Install();
    CMvDrawLink& link = m_link;
    const struct
    {
        POINT from, to;
        RECT rect;
        POINT corners[4];
    } rows[] = {
        {{10, 10}, {10, 50}, {10, 10, 12, 50}, {{12, 10}, {10, 10}, {12, 50}, {10, 50}}},  // steep: widened
        {{10, 10}, {50, 12}, {10, 10, 50, 14}, {{10, 10}, {10, 12}, {50, 12}, {50, 14}}},  // flat: thickened
        {{50, 40}, {10, 10}, {10, 10, 50, 42}, {{50, 40}, {50, 42}, {10, 10}, {10, 12}}},
    };
    for (const auto& row : rows)
    {
        CMvLineSprite* line = link.AddLineSprite(row.from.x, row.from.y, row.to.x, row.to.y, 2, 0, 0xFFFFFFFF);
        EXPECT_TRUE(EqualRect(&row.rect, &line->GetContentRect()));
        line->BuildGeometry(TRUE);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(row.corners[i].x, line->GetCorners()[i].x) << i;
            EXPECT_EQ(row.corners[i].y, line->GetCorners()[i].y) << i;
        }
    }
    // The link's place on screen moves the corners.
    const RECT moved = {30, 40, 330, 280};
    link.SetRect(&moved);
    CMvLineSprite* line = link.AddLineSprite(10, 10, 10, 50, 2, 0, 0xFFFFFFFF);
    line->BuildGeometry(TRUE);
    EXPECT_EQ(42, line->GetCorners()[0].x);
    EXPECT_EQ(50, line->GetCorners()[0].y);
    link.RemoveAll(TRUE);
}

TEST_F(GaugeTest, QuickSlotCountsAndStillReferences)
{
    Install();
    CStillCache** sets = GetStillSets();
    InitStillSets(sets);
    ASSERT_NE(nullptr, sets[4]) << "the boot tree's still set 4 is missing";
    const SStillKey key = {4, 0, 0};  // 32 x 16
    auto references = [&]() {
        CCacheItem* probe = sets[4]->AcquireImage(0, 0);
        const int n = probe ? probe->references - 1 : -1;
        sets[4]->ReleaseImage(0, 0);
        return n;
    };
    {
        CMvDrawLink& link = m_link;
        const struct
        {
            int count;
            std::vector<int> digitImages;  // from the last digit backwards
        } rows[] = {
            {0, {}}, {1, {}}, {12, {664 + 2, 664 + 1}}, {1500, {673, 673, 673}},
        };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.count);
            CQuickSlotItemSprite* sprite = new CQuickSlotItemSprite;
            sprite->AddRef();
            link.AddPrimitive(sprite, 0);
            sprite->SetItem(0, 100, 50, &key, row.count);
            const RECT icon = {100, 50, 132, 66};
            EXPECT_TRUE(EqualRect(&icon, &sprite->GetContentRect()));
            sprite->BuildGeometry(TRUE);
            ASSERT_EQ(static_cast<int>(row.digitImages.size()), sprite->GetDigitsDrawn());
            EXPECT_TRUE(sprite->GetQuads().IsWritten(CQuickSlotItemSprite::kIconQuad));
            // The frame image of set 2 is not in the test's graphics: left out.
            EXPECT_FALSE(sprite->GetQuads().IsWritten(CQuickSlotItemSprite::kFrameQuad));
            for (int i = 0; i < sprite->GetDigitsDrawn(); ++i)
            {
                const CSlotQuads::SQuad& digit = sprite->GetQuads().Get(CQuickSlotItemSprite::kFirstDigitQuad + i);
                EXPECT_EQ(132 - 4 - 8 * i, digit.rect.right) << i;
                EXPECT_EQ(46, digit.rect.top);
                EXPECT_EQ(62, digit.rect.bottom);
            }
        }
        EXPECT_EQ(4, references());

        // Setting the same key again gives the old reference back first.
        CQuickSlotItemSprite* again = new CQuickSlotItemSprite;
        again->AddRef();
        link.AddPrimitive(again, 1);
        for (int i = 0; i < 3; ++i)
            again->SetItem(0, 0, 0, &key, 2);
        EXPECT_EQ(5, references());
        link.Remove(again, TRUE);
        EXPECT_EQ(4, references());
        link.RemoveAll(TRUE);
        EXPECT_EQ(0, references());
    }
    ReleaseStillSets(sets);
}

TEST_F(GaugeTest, QuickSlotButtonFacesByReadBack)
{
    m_graphics.SetImageColor(5, TC_RED);  // the shadow
    Install();
    CStillCache** sets = GetStillSets();
    InitStillSets(sets);
    ASSERT_NE(nullptr, sets[4]) << "the boot tree's still set 4 is missing";
    const DWORD kIcon = 0xFF346614;  // picture (0, 0) of set 4, 32 x 16
    const SStillKey key = {4, 0, 0};
    const struct
    {
        const char* name;
        DWORD state;
        int shadow;
        DWORD at10, at43;  // pixels (10, 10) and (43, 27)
    } rows[] = {
        {"released", 0, 5, kIcon, 0xFFFF0000},
        {"released without shadow", 0, -1, kIcon, 0xFF000000},
        {"pressed", 1, 5, 0xFF000000, kIcon},
        {"checked", CMvButtonBrush::kCheckedBit, 5, 0xFF000000, kIcon},
        {"disabled", CMvButtonBrush::kDisabledBit, -1, ModulateColor(kIcon, 0xFF909090), 0xFF000000},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CMvDrawLink& link = m_link;
        CQuickSlotStillButtonBrush* brush = new CQuickSlotStillButtonBrush;
        brush->AddRef();
        link.AddPrimitive(brush, 0);
        brush->SetStill(0, 10, 10, &key, row.shadow);
        brush->SetState(row.state);
        const RECT expected = {10, 10, 44, 28};
        EXPECT_TRUE(EqualRect(&expected, &brush->GetContentRect()));
        std::vector<DWORD> px = Draw(link);
        EXPECT_TRUE(IsNear(row.at10, At(px, 10, 10))) << std::hex << At(px, 10, 10);
        EXPECT_TRUE(IsNear(row.at43, At(px, 43, 27))) << std::hex << At(px, 43, 27);
        link.RemoveAll(TRUE);
    }
    ReleaseStillSets(sets);
}
