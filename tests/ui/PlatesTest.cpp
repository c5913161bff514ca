// Label, money, gauge and still plates and the discovery cards: where their
// parts land on the draw link, which figures and colours they carry, and the
// card data read from the generator's table file.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataFileNames.h"
#include "tests/ui/GlyphTestSupport.h"
#include "ui/DiscoveryCard.h"
#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"
#include "ui/FlatTile.h"
#include "ui/GaugeBar.h"
#include "ui/GaugePlates.h"
#include "ui/ImageFont.h"
#include "ui/Plates.h"
#include "ui/StillSprite.h"
#include "ui/WindowBrush.h"
#include "world/GameCore.h"

namespace
{
const DWORD kId = 77, kParam = 5;

// A label of the given width in the interface font, made of letters and
// digits whose advances add up to it (empty when none do).
std::wstring LabelOfWidth(int width)
{
    std::vector<std::wstring> best(width + 1);
    std::vector<bool> reached(width + 1, false);
    reached[0] = true;
    const wchar_t* letters = L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int sum = 0; sum < width; ++sum)
    {
        if (!reached[sum])
            continue;
        for (const wchar_t* c = letters; *c != 0; ++c)
        {
            const wchar_t one[2] = {*c, 0};
            const int next = sum + MeasurePlateText(one);
            if (next > sum && next <= width && !reached[next])
            {
                reached[next] = true;
                best[next] = best[sum] + *c;
            }
        }
    }
    return best[width];
}

class PlatesTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        const RECT area = {0, 0, 640, 480};
        m_link.SetRect(&area);
    }
    void TearDown() override
    {
        m_link.RemoveAll(TRUE);
        CGlyphTest::TearDown();
    }

    template <class T>
    std::vector<T*> All()
    {
        std::vector<T*> out;
        for (CDrawPrimitive* p = m_link.GetFirst(); p != NULL; p = m_link.GetNext(p))
            if (T* t = dynamic_cast<T*>(p))
                out.push_back(t);
        return out;
    }
    // Plain sprites (not still sprites) of an image.
    std::vector<CSprite*> Sprites(int image)
    {
        std::vector<CSprite*> out;
        for (CSprite* s : All<CSprite>())
            if (dynamic_cast<CStillSprite*>(s) == NULL && s->GetImageId() == image)
                out.push_back(s);
        return out;
    }
    CSprite* Background() { return Sprites(kPlateBackgroundImage).empty() ? NULL : Sprites(kPlateBackgroundImage)[0]; }
    int Width(CDrawPrimitive* p) { return p->GetContentRect().right - p->GetContentRect().left; }
    BOOL AllTagged()
    {
        for (CDrawPrimitive* p = m_link.GetFirst(); p != NULL; p = m_link.GetNext(p))
            if (p->GetId() != kId || p->GetUserValue() != kParam)
                return FALSE;
        return m_link.GetPrimitiveCount() > 0;
    }
    void Clear() { m_link.RemoveAll(TRUE); }

    CMvDrawLink m_link;
};
}  // namespace

TEST_F(PlatesTest, MoneyPlatesMeasureCapAndPlaceTheirFigures)
{
    m_graphics.SetImageSize(700, 20, 16);
    Install();
    const std::wstring label40 = LabelOfWidth(40);
    ASSERT_EQ(40, MeasurePlateText(label40.c_str())) << "no 40-pixel label in the interface font";
    const LPCWSTR label = label40.c_str();
    enum { kNormal, kLarge, kMillions, kIconText };
    const struct
    {
        const char* name;
        int kind;
        LPCWSTR label;
        int value;
        DWORD id;
        int width;
        const char* figure;
        int figureRight;  // relative to the plate's x
    } rows[] = {
        {"no label", kNormal, NULL, 1234, kId, 116, "1,234", 94},
        {"40-pixel label", kNormal, label, 1234, kId, 164, "1,234", 50 + 92},
        {"capped", kNormal, NULL, 600000000, kId, 116, "500,000,000", 94},
        {"large cap", kLarge, NULL, 600000000, kId, 116, "600,000,000", 94},
        {"millions", kMillions, NULL, 7, kId, 132, "7,000,000", 110},
        {"icon and text, id 2", kIconText, label, 1900000000, 2, 164, "1,900,000,000", 50 + 92},
        {"icon and text, other id", kIconText, label, 1900000000, kId, 164, "500,000,000", 50 + 92},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Clear();
        const int x = 30, y = 40;
        CSprite* coin = NULL;
        int width = 0;
        const SMoneyPlate money = {row.value, row.label, row.id, kParam, 0xFFFFFFFF, 0xFF00FF00};
        const SIconTextMoneyPlate iconText = {row.value, -1, row.label, row.id, kParam, 0xFFFFFFFF, 0xFF00FF00};
        switch (row.kind)
        {
        case kNormal:
            width = GetMoneyPlateWidth(&money);
            coin = DrawMoneyPlate(&m_link, &money, x, y, 2);
            break;
        case kLarge:
            width = GetMoneyPlateWidth(&money);
            coin = DrawMoneyPlateLarge(&m_link, &money, x, y, 2);
            break;
        case kMillions:
            width = GetMillionsPlateWidth(&money);
            coin = DrawMillionsPlate(&m_link, &money, x, y, 2);
            break;
        default:
            width = GetIconTextMoneyPlateWidth(&iconText);
            coin = DrawIconTextMoneyPlate(&m_link, &iconText, x, y, 2);
            break;
        }
        EXPECT_EQ(row.width, width);
        ASSERT_NE(nullptr, Background());
        EXPECT_EQ(row.width, Width(Background()));
        ASSERT_NE(nullptr, coin);
        EXPECT_EQ(kPlateCoinImage, coin->GetImageId());
        EXPECT_EQ(x + row.figureRight + 4, coin->GetContentRect().left);
        EXPECT_EQ(y + 2, coin->GetContentRect().top);
        std::vector<CGold8Poly*> figures = All<CGold8Poly>();
        ASSERT_EQ(1u, figures.size());
        EXPECT_EQ(row.figure, figures[0]->GetText());
        EXPECT_EQ(x + row.figureRight, figures[0]->GetContentRect().right);
        EXPECT_EQ(y + 18, figures[0]->GetContentRect().bottom);
        EXPECT_EQ(static_cast<size_t>(row.label != NULL ? 1 : 0), All<CImageFont>().size());
        for (CDrawPrimitive* p = m_link.GetFirst(); p != NULL; p = m_link.GetNext(p))
            EXPECT_EQ(kParam, p->GetUserValue());
    }
    // The above form ends the plate at x and sits it on y.
    Clear();
    const SMoneyPlate money = {5, label, kId, kParam, 0xFFFFFFFF, 0xFFFFFFFF};
    DrawMoneyPlateAbove(&m_link, &money, 300, 100, 2);
    ASSERT_NE(nullptr, Background());
    EXPECT_EQ(300, Background()->GetContentRect().right);
    EXPECT_EQ(100, Background()->GetContentRect().bottom);
    EXPECT_TRUE(AllTagged());
}

TEST_F(PlatesTest, LabelStillAndIconPlatesLayOutTheirParts)
{
    m_graphics.SetImageSize(300, 12, 16);
    Install();
    const LPCWSTR one = L"Sail", two = L"North";
    const int w1 = MeasurePlateText(one), w2 = MeasurePlateText(two);
    ASSERT_GT(w1, 0);

    // A label plate of style 3 has no background; an empty one is 4 wide.
    SLabelPlate label = {300, one, kId, kParam, 0xFFFF0000, kPlateNoBackground, 0xFFFFFFFF};
    EXPECT_EQ(12 + 4 + 8 + w1, GetLabelPlateWidth(&label));
    DrawLabelPlate(&m_link, &label, 10, 10, 1);
    EXPECT_EQ(nullptr, Background());
    ASSERT_EQ(1u, All<CImageFont>().size());
    EXPECT_EQ(10 + 2 + 12 + 8, All<CImageFont>()[0]->GetContentRect().left);
    EXPECT_TRUE(AllTagged());
    SLabelPlate empty = {-1, NULL, kId, kParam, 0, kPlateTextPlain, 0};
    EXPECT_EQ(4, GetLabelPlateWidth(&empty));

    // A still plate without a still is 12 plus its text wide.
    const SStillPlate noStill = {kNoStillType, 1, 2, one, kId, kParam, 0xFFFFFFFF, 0};
    EXPECT_EQ(12 + w1, GetStillPlateWidth(&noStill));
    const SStillPlate numberZero = {2, 1, 0, one, kId, kParam, 0xFFFFFFFF, 0};
    EXPECT_EQ(12 + w1, GetStillPlateWidth(&numberZero));
    Clear();
    DrawStillPlate(&m_link, &noStill, 10, 10, 1, TRUE);
    EXPECT_TRUE(All<CStillSprite>().empty());
    ASSERT_NE(nullptr, Background());
    EXPECT_EQ(20, Background()->GetContentRect().top);

    // Icon plate 3: text 2 ends 2 pixels inside the right edge.
    const SIconPlate icon = {300, one, two, kId, kParam, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
    const int iconWidth = GetIconPlateWidth(&icon);
    EXPECT_EQ(4 + 12 + 4 + w1 + w2 + 8, iconWidth);
    Clear();
    DrawIconPlate3(&m_link, &icon, 10, 10, 1);
    std::vector<CImageFont*> texts = All<CImageFont>();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(10 + 2 + 12 + 4, texts[0]->GetContentRect().left);
    EXPECT_EQ(10 + iconWidth - 2, texts[1]->GetContentRect().right);
    EXPECT_EQ(10 + 18, texts[1]->GetContentRect().bottom);

    // Icon plate 4: text 1, the image, then text 2; without the image text 2
    // follows text 1 with a 4-pixel gap. The above form rises 18, not 20.
    const struct
    {
        const char* name;
        int image;
        int imageLeft;
        int text2Left;
    } rows[] = {
        {"with image", 300, 10 + 6 + w1, 10 + 6 + w1 + 12 + 4},
        {"without image", -1, -1, 10 + 2 + w1 + 4},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Clear();
        const SIconPlate plate = {row.image, one, two, kId, kParam, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
        const int width = GetIconPlateWidth(&plate);
        DrawIconPlate4Above(&m_link, &plate, 10 + width, 50, 1);
        ASSERT_NE(nullptr, Background());
        EXPECT_EQ(10, Background()->GetContentRect().left);
        EXPECT_EQ(32, Background()->GetContentRect().top);
        texts = All<CImageFont>();
        ASSERT_EQ(2u, texts.size());
        EXPECT_EQ(12, texts[0]->GetContentRect().left);
        EXPECT_EQ(row.text2Left, texts[1]->GetContentRect().left);
        EXPECT_GE(texts[1]->GetContentRect().right, texts[0]->GetContentRect().right + 4) << "no overlap";
        EXPECT_LE(texts[1]->GetContentRect().right, 10 + width) << "inside the plate";
        if (row.image != -1)
        {
            ASSERT_EQ(1u, Sprites(300).size());
            EXPECT_EQ(row.imageLeft, Sprites(300)[0]->GetContentRect().left);
        }
        EXPECT_TRUE(AllTagged());
    }
}

TEST_F(PlatesTest, GaugePlatesFormatTheirFiguresAndFeedTheirBars)
{
    m_graphics.SetImageSize(319, 16, 16);
    m_graphics.SetImageSize(1115, 16, 16);
    Install();
    // Sailor gauge: dashes only when asked and the maximum is 0; the bar caps
    // the current value at the maximum.
    const struct
    {
        const char* name;
        int maximum, current;
        BOOL dashes;
        LPCWSTR text;
        UINT barValue;
    } sailors[] = {
        {"dashes", 0, 0, TRUE, L"  -/  -", 0},
        {"figures without the flag", 0, 0, FALSE, L"  0/  0", 0},
        {"above the maximum", 30, 45, TRUE, L" 45/ 30", 30},
    };
    for (const auto& row : sailors)
    {
        SCOPED_TRACE(row.name);
        Clear();
        const SSailorGauge gauge = {row.maximum, row.current, 3, kId, kParam, 0xFFFFFFFF};
        DrawSailorGaugePlate(&m_link, &gauge, 10, 10, 1, row.dashes);
        ASSERT_NE(nullptr, Background());
        EXPECT_EQ(4 + 16 + 8 + MeasurePlateText(row.text), Width(Background()));
        std::vector<CMvSailorBar*> bars = All<CMvSailorBar>();
        ASSERT_EQ(1u, bars.size());
        EXPECT_EQ(30, bars[0]->GetContentRect().top);
        EXPECT_EQ(84, Width(bars[0]));
        EXPECT_TRUE(AllTagged());
    }

    // Load gauge over its capacity: red figures, the parts scaled into it,
    // the bar as wide as the plate.
    Clear();
    CMvCargoBar* bar = DrawLoadGaugePlate(&m_link, 100, 90, 60, 10, 10, 1, kId, kParam);
    ASSERT_NE(nullptr, bar);
    ASSERT_EQ(1u, All<CImageFont>().size());
    EXPECT_EQ(0xFFFF8080, All<CImageFont>()[0]->GetColor());
    const int plateWidth = 4 + 16 + 8 + MeasurePlateText(L" 150/ 100");
    EXPECT_EQ(plateWidth, Width(Background()));
    EXPECT_EQ(plateWidth, bar->GetValues().width);
    EXPECT_EQ(100u, bar->GetValues().maximum);
    EXPECT_EQ(60u, bar->GetValues().loadA);
    EXPECT_EQ(40u, bar->GetValues().loadB);
    EXPECT_TRUE(AllTagged());
    // Within the capacity: white, the parts as given.
    Clear();
    bar = DrawLoadGaugePlate(&m_link, 100, 30, 20, 10, 10, 1, kId, kParam);
    EXPECT_EQ(0xFFFFFFFF, All<CImageFont>()[0]->GetColor());
    EXPECT_EQ(30u, bar->GetValues().loadA);
    EXPECT_EQ(20u, bar->GetValues().loadB);
    // Anchored, it measures the four-digit text it draws and ends at x.
    Clear();
    bar = DrawLoadGaugePlateAbove(&m_link, 1000, 900, 5, 400, 300, 1, kId, kParam);
    EXPECT_EQ(400, Background()->GetContentRect().right);
    EXPECT_EQ(274, Background()->GetContentRect().top);
    EXPECT_EQ(400, bar->GetContentRect().right);

    // Cargo gauge: figures capped at 9999, the bar fed capacity, B, A.
    Clear();
    const SCargoGauge cargo = {9000, 2000, 12000, kId, kParam, 0xFFFFFFFF};
    DrawCargoLoadGaugePlate(&m_link, &cargo, 10, 10, 1, TRUE);
    EXPECT_EQ(4 + 16 + 8 + MeasurePlateText(L"9999/9999"), Width(Background()));
    ASSERT_EQ(1u, All<CMvCargoBar>().size());
    EXPECT_EQ(2000u, All<CMvCargoBar>()[0]->GetValues().loadA);
    EXPECT_EQ(9000u, All<CMvCargoBar>()[0]->GetValues().loadB);
    EXPECT_EQ(100, All<CMvCargoBar>()[0]->GetValues().width);
}

TEST_F(PlatesTest, DiscoveryCardsFromTheGeneratedTable)
{
    Install();
    ASSERT_TRUE(m_graphics.Install(2));
    CGameCore core;
    CString tableFile, busStopFile;
    ASSERT_TRUE(GetDataFileName(4, tableFile));
    ASSERT_TRUE(GetDataFileName(26, busStopFile));
    ASSERT_TRUE(core.GetTables().LoadDataTables(tableFile, busStopFile)) << static_cast<LPCSTR>(tableFile);

    const int kBack = kDiscoveryCardBackImage, kDigit0 = kDiscoveryCardBackImage + '0';
    // 33001: rarity 3, category 5; 33002: rarity 5, category 18; 33003: rarity 7.
    const struct
    {
        const char* name;
        int card, number;
        std::vector<int> images;  // plain sprites in drawing order
        int stills;
    } rows[] = {
        {"card back, number set", 0, 12, {kBack}, 0},
        {"rarity 3 with 40", 33001, 40, {131410, 611, kDigit0 + 4, kDigit0}, 1},
        {"number 0", 33002, 0, {131414, 625, kDigit0}, 1},
        {"no number", 33001, -1, {131410, 611}, 1},
        {"rarity 7: no frame", 33003, -1, {}, 1},
        {"unknown id", 33999, 3, {}, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Clear();
        SDiscoveryCard card;
        InitDiscoveryCard(&card);
        card = {row.card, row.number, kId, kParam};
        DrawDiscoveryCard(&m_link, &card, 20, 30, 2, 0xFFFFFFFF, 0xFFFFFF00);
        std::vector<int> images;
        for (CSprite* s : All<CSprite>())
            if (dynamic_cast<CStillSprite*>(s) == NULL)
                images.push_back(s->GetImageId());
        EXPECT_EQ(row.images, images);
        EXPECT_EQ(static_cast<size_t>(row.stills), All<CStillSprite>().size());
        if (row.card == 33001 && row.number == 40)
        {
            std::vector<CSprite*> digits = Sprites(kDigit0);
            ASSERT_EQ(1u, digits.size());
            EXPECT_EQ(20 + 29 + 12, digits[0]->GetContentRect().left);
            EXPECT_EQ(0xFFFFFF00, digits[0]->GetColor());
            ASSERT_EQ(1u, All<CStillSprite>().size());
            EXPECT_EQ(33001u, All<CStillSprite>()[0]->GetNumber());
            EXPECT_EQ(11u, All<CStillSprite>()[0]->GetGroup());
        }
        if (m_link.GetPrimitiveCount() > 0)
        {
            EXPECT_TRUE(AllTagged());
        }
    }

    // The large card: frame style rarity + 12 fixed to the card, the name
    // plate in the rarity colour times the caller's, the name centred in its
    // box; rarity 7 has no frame and keeps the caller's colour.
    const struct
    {
        const char* name;
        int card;
        std::vector<int> brushStyles;
        DWORD plateColor;
    } large[] = {
        {"rarity 3", 33001, {15, 11}, ModulateColor(0xFFAAD2FF, 0x80FFFFFF)},
        {"rarity 7", 33003, {11}, 0x80FFFFFF},
    };
    for (const auto& row : large)
    {
        SCOPED_TRACE(row.name);
        Clear();
        const SDiscoveryCard card = {row.card, 5, kId, kParam};
        DrawDiscoveryCardLarge(&m_link, &card, 100, 50, 2, 0x80FFFFFF);
        std::vector<int> styles;
        for (CWindowBrush* b : All<CWindowBrush>())
        {
            styles.push_back(b->GetStyle());
            EXPECT_FALSE(b->IsAutoSize());
            EXPECT_FALSE(b->IsFollowOffset());
        }
        EXPECT_EQ(row.brushStyles, styles);
        ASSERT_EQ(1u, Sprites(kDiscoveryNamePlateImage).size());
        CSprite* plate = Sprites(kDiscoveryNamePlateImage)[0];
        EXPECT_EQ(row.plateColor, plate->GetColor());
        EXPECT_EQ(152, Width(plate));
        ASSERT_EQ(1u, All<CImageFont>().size());
        const RECT name = All<CImageFont>()[0]->GetContentRect();
        EXPECT_LE(std::abs((name.left + name.right) / 2 - (100 + 36 + 64)), 1);
        EXPECT_EQ(1u, Sprites(kDigit0 + 5).size());
        EXPECT_TRUE(AllTagged());
    }
    Clear();
    const SDiscoveryCard unknown = {33999, 5, kId, kParam};
    DrawDiscoveryCardLarge(&m_link, &unknown, 100, 50, 2, 0xFFFFFFFF);
    EXPECT_EQ(0u, m_link.GetPrimitiveCount());
}

TEST_F(PlatesTest, MoneyPlateAndCardBackReadBackFromTheDevice)
{
    m_graphics.SetImageColor(kPlateBackgroundImage, TC_BLUE);
    m_graphics.SetImageColor(kPlateCoinImage, TC_YELLOW);
    m_graphics.SetImageColor(kDiscoveryCardBackImage & 0xFFFF, TC_RED);
    m_graphics.SetImageSize(kDiscoveryCardBackImage & 0xFFFF, 64, 80);
    Install();
    ASSERT_TRUE(m_graphics.Install(2));
    const SMoneyPlate money = {12, NULL, kId, kParam, 0xFFFFFFFF, 0xFFFFFFFF};
    DrawMoneyPlate(&m_link, &money, 30, 40, 2);
    SDiscoveryCard back;
    InitDiscoveryCard(&back);
    back.number = 3;
    DrawDiscoveryCard(&m_link, &back, 200, 100, 2, 0xFFFFFFFF, 0xFFFFFFFF);
    const std::vector<DWORD> pixels = Draw(m_link);
    // The strip is stretched over all 116 pixels; the coin stands at x' + 96.
    EXPECT_TRUE(IsNear(0xFF0000FF, At(pixels, 31, 41))) << std::hex << At(pixels, 31, 41);
    EXPECT_TRUE(IsNear(0xFF0000FF, At(pixels, 30 + 114, 58))) << std::hex << At(pixels, 144, 58);
    EXPECT_TRUE(IsNear(0xFF000000, At(pixels, 30 + 117, 50))) << "the plate ends at 116";
    EXPECT_TRUE(IsNear(0xFFFFFF00, At(pixels, 30 + 2 + 96 + 4, 40 + 2 + 4)));
    // The card back alone, its number not drawn.
    EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, 200 + 32, 100 + 40)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, 200 + 29 + 6, 100 + 4 + 6)));
}
