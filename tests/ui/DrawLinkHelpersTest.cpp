// The draw link's Add family: every operation makes its primitive class,
// puts it at the layer with exactly one reference, held by the link; and the
// index labels' shared width.
#include <gtest/gtest.h>

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "GlyphTestSupport.h"
#include "data/MessageText.h"
#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"
#include "ui/GaugeBar.h"
#include "ui/GlyphCache.h"
#include "ui/ImageFont.h"
#include "ui/LineSprites.h"
#include "ui/StillCache.h"
#include "ui/StillKey.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"
#include "ui/WindowBrush.h"

namespace
{
// Captions are measured and drawn with the interface font and glyph cache.
typedef CGlyphTest DrawLinkHelpersTest;

struct SAddRow
{
    const char* name;
    std::type_index type;
    std::function<CDrawPrimitive*(CMvDrawLink&, UINT)> add;
};

template <class T>
std::type_index Type()
{
    return std::type_index(typeid(T));
}

// The primitives of a link in drawing order.
std::vector<CDrawPrimitive*> Walk(const CMvDrawLink& link)
{
    std::vector<CDrawPrimitive*> all;
    for (CDrawPrimitive* p = link.GetFirst(); p; p = link.GetNext(p))
        all.push_back(p);
    return all;
}

// Message ids of the boot tree's main table: a long caption, a one-letter
// one, and an id without a text.
const UINT kLongCaption = 1001;
const UINT kShortCaption = 1010;
const UINT kNoCaption = 999999;

int Width(LPCWSTR text)
{
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text, &r, -1, 0, 0);
    return r.right - r.left;
}
}

TEST_F(DrawLinkHelpersTest, EveryAddMakesItsClassAtTheLayerWithOneReference)
{
    Install();
    const CBarInfo bar = {0, 0, 50, 8, 10, 5, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0};
    const SSailorBarValues sailor = {0, 0, 50, 8, 10, 5, 2, 7, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const SLassitudeBarValues lassitude = {0, 0, 50, 8, 10, 5, 0xFFFFFFFF};
    const SActBarValues act = {0, 0, 50, 8, 10, 5, 2, 1, 1, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const SCargoBarValues cargo = {0, 0, 50, 8, 10, 5, 2};
    const SRateBarValues rate = {0, 0, 50, 8, 10, 5, 2, 0xFFFFFFFF, 0xFFFFFFFF};
    const SPointBarValues point = {0, 0, 50, 8, 10, 5, 2};
    const SStillKey still = {4, 0, 0};
    const POINT pt = {12, 14};
    const RECT rect = {4, 6, 60, 40};
    const BYTE key[8] = {0};
    const SIndexLabelItem items[2] = {{0, 0, static_cast<int>(kLongCaption), 7}, {0, 20, 0, 7}};

    const SIZE cell = {12, 12}, box = {40, 32};
    const SAddRow rows[] = {
        {"AddText", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddText(L"ab", 1, 2, n, 0xFFFFFFFF, -1); }},
        {"AddTextAt", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextAt(L"ab", pt, n, 0xFFFFFFFF, 0); }},
        {"AddTextShadow", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddTextShadow(L"ab", 1, 2, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextShadowAt", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextShadowAt(L"ab", pt, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextOutlined", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddTextOutlined(L"ab", 1, 2, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextOutlinedAt", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextOutlinedAt(L"ab", pt, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextBottomRight", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddTextBottomRight(L"ab", 90, 40, n, 0xFFFFFFFF, 0); }},
        {"AddTextBottomRightAt", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextBottomRightAt(L"ab", pt, n, 0xFFFFFFFF, 0); }},
        {"AddTextShadowBottomRight", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddTextShadowBottomRight(L"ab", 90, 40, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextOutlinedBottomRight", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddTextOutlinedBottomRight(L"ab", 90, 40, n, 0xFFFFFFFF, 0xFF000000, 0); }},
        {"AddTextSizedAt", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextSizedAt(L"ab", pt, n, &cell, 0xFFFFFFFF, 0); }},
        {"AddTextWrapped", Type<CImageFont>(), [&](CMvDrawLink& l, UINT n) { return l.AddTextWrapped(L"abcdef", 1, 2, n, &box, 0xFFFFFFFF, 0); }},
        {"AddMessageText", Type<CImageFont>(), [](CMvDrawLink& l, UINT n) { return l.AddMessageText(kLongCaption, 1, 2, n, 0xFFFFFFFF, 0); }},
        {"AddFrameSprite", Type<CFrameSprite>(), [](CMvDrawLink& l, UINT n) { return l.AddFrameSprite(5, 1, 2, n, 0xFFFFFFFF, 0xFF000000); }},
        {"AddBarQuantity", Type<CBarQuantity>(), [](CMvDrawLink& l, UINT n) { return l.AddBarQuantity(700, 15, 1, 2, n, 0xFFFFFFFF); }},
        {"AddGoldNumberXY", Type<CGold8Poly>(), [](CMvDrawLink& l, UINT n) { return l.AddGoldNumberXY(1234, 90, 20, n, 0xFFFFFFFF); }},
        {"AddGoldNumber", Type<CGold8Poly>(), [&](CMvDrawLink& l, UINT n) { return l.AddGoldNumber(1234, pt, n, 0xFFFFFFFF); }},
        {"AddGoldNumberBox", Type<CGold8Poly>(), [](CMvDrawLink& l, UINT n) { return l.AddGoldNumberBox(1234, 1, 2, n, 0xFFFFFFFF, 0xFF000000); }},
        {"AddGoldThousands", Type<CGold8Poly>(), [](CMvDrawLink& l, UINT n) { return l.AddGoldThousands(12, 90, 20, n, 0xFFFFFFFF); }},
        {"AddGoldThousandsAt", Type<CGold8Poly>(), [&](CMvDrawLink& l, UINT n) { return l.AddGoldThousandsAt(12, pt, n, 0xFFFFFFFF); }},
        {"AddGoldMillions", Type<CGold8Poly>(), [](CMvDrawLink& l, UINT n) { return l.AddGoldMillions(12, 90, 20, n, 0xFFFFFFFF); }},
        {"AddGoldMillionsAt", Type<CGold8Poly>(), [&](CMvDrawLink& l, UINT n) { return l.AddGoldMillionsAt(12, pt, n, 0xFFFFFFFF); }},
        {"AddNumberLeft", Type<CNumPoly8>(), [](CMvDrawLink& l, UINT n) { return l.AddNumberLeft(42, 1, 2, n, 0xFFFFFFFF); }},
        {"AddNumberLeftAt", Type<CNumPoly8>(), [&](CMvDrawLink& l, UINT n) { return l.AddNumberLeftAt(42, pt, n, 0xFFFFFFFF); }},
        {"AddNumber", Type<CNumPoly8>(), [](CMvDrawLink& l, UINT n) { return l.AddNumber(42, 90, 20, n, 0xFFFFFFFF); }},
        {"AddNumberAt", Type<CNumPoly8>(), [&](CMvDrawLink& l, UINT n) { return l.AddNumberAt(42, pt, n, 0xFFFFFFFF); }},
        {"AddSmallNumberLeft", Type<CNumPoly6>(), [](CMvDrawLink& l, UINT n) { return l.AddSmallNumberLeft(42, 1, 2, n, 0xFFFFFFFF); }},
        {"AddSmallNumber", Type<CNumPoly6>(), [](CMvDrawLink& l, UINT n) { return l.AddSmallNumber(42, 90, 20, n, 0xFFFFFFFF); }},
        {"AddSmallGoldNumber", Type<CGold6Poly>(), [](CMvDrawLink& l, UINT n) { return l.AddSmallGoldNumber(42, 90, 20, n, 0xFFFFFFFF); }},
        {"AddPriceAt", Type<CPrice>(), [&](CMvDrawLink& l, UINT n) { return l.AddPriceAt(4200, pt, n, 0xFFFFFFFF); }},
        {"AddBar", Type<CMvBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddBar(&bar, n); }},
        {"AddSailorBar", Type<CMvSailorBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddSailorBar(&sailor, n); }},
        {"AddSailorBarEx", Type<CMvSailorBarEx>(), [&](CMvDrawLink& l, UINT n) { return l.AddSailorBarEx(&sailor, n); }},
        {"AddLassitudeBar", Type<CMvLassitudeBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddLassitudeBar(&lassitude, n); }},
        {"AddActBar", Type<CMvActBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddActBar(&act, n); }},
        {"AddCargoBar", Type<CMvCargoBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddCargoBar(&cargo, n); }},
        {"AddRateBar", Type<CMvRateBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddRateBar(&rate, n); }},
        {"AddPointBar", Type<CMvPointBar>(), [&](CMvDrawLink& l, UINT n) { return l.AddPointBar(&point, n); }},
        {"AddStillSprite", Type<CStillSprite>(), [](CMvDrawLink& l, UINT n) { return l.AddStillSprite(4, 0, 0, 1, 2, n, 0xFFFFFFFF, 0.0f, 0, 0); }},
        {"AddStillSpritePt", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpritePt(4, 0, 0, &pt, n, 0xFFFFFFFF, 0.0f, 0, 0); }},
        {"AddStillSpriteEx", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpriteEx(4, 0, 0, &rect, n, 0xFFFFFFFF, 0.5f, 2, 2); }},
        {"AddStillSpriteAt", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpriteAt(&still, 1, 2, n, 0xFFFFFFFF, 0.0f, 0, 0); }},
        {"AddStillSpritePtAt", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpritePtAt(&still, &pt, n, 0xFFFFFFFF, 0.0f, 0, 0); }},
        {"AddStillSpriteExAt", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpriteExAt(&still, &rect, n, 0xFFFFFFFF, 0.0f, 0, 0); }},
        {"AddStillSpriteSimple", Type<CStillSprite>(), [](CMvDrawLink& l, UINT n) { return l.AddStillSpriteSimple(1, 2, n, 0xFFFFFFFF); }},
        {"AddStillSpriteSimpleAt", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpriteSimpleAt(pt, n, 0xFFFFFFFF); }},
        {"AddStillSpriteKeyed", Type<CStillSprite>(), [&](CMvDrawLink& l, UINT n) { return l.AddStillSpriteKeyed(key, sizeof(key), 3, 1, 2, n, 0xFFFFFFFF); }},
        {"AddStillSpriteRow", Type<CStillSprite>(), [](CMvDrawLink& l, UINT n) { return l.AddStillSpriteRow(4, 0, 0, 1, L"", 1, 2, n, 5, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0); }},
        {"AddVerticalLine", Type<CWindowVerticalLine>(), [](CMvDrawLink& l, UINT n) { return l.AddVerticalLine(1, 2, 2, 40, n, 0xFFFFFFFF); }},
        {"AddHorizontalLine", Type<CWindowHorizntalLine>(), [](CMvDrawLink& l, UINT n) { return l.AddHorizontalLine(1, 2, 40, 2, n, 0xFFFFFFFF); }},
        {"AddBlueLine", Type<CWindowBlueLine>(), [](CMvDrawLink& l, UINT n) { return l.AddBlueLine(1, 2, 40, 2, n, 0xFFFFFFFF); }},
        {"AddBlueLineRect", Type<CWindowBlueLine>(), [&](CMvDrawLink& l, UINT n) { return l.AddBlueLineRect(&rect, n, 0xFFFFFFFF); }},
        {"AddLineSprite", Type<CMvLineSprite>(), [](CMvDrawLink& l, UINT n) { return l.AddLineSprite(1, 2, 30, 40, 2, n, 0xFFFFFFFF); }},
        {"AddEventSentenceBackRect", Type<CEventSentenceBack>(), [&](CMvDrawLink& l, UINT n) { return l.AddEventSentenceBackRect(&rect, n, 0xFFFFFFFF); }},
        {"AddWindowBrush", Type<CWindowBrush>(), [](CMvDrawLink& l, UINT n) { return l.AddWindowBrush(0, 1, 2, 40, 40, n, 0xFFFFFFFF, 0); }},
        {"AddWindowBrushRect", Type<CWindowBrush>(), [&](CMvDrawLink& l, UINT n) { return l.AddWindowBrushRect(0, &rect, n, 0xFFFFFFFF, 0); }},
        {"AddSideMenuBrush", Type<CSideMenuWindowBrush>(), [](CMvDrawLink& l, UINT n) { return l.AddSideMenuBrush(0, 1, 2, 40, 40, n, 0xFFFFFFFF, 0); }},
        {"AddIndexBack", Type<CIndexBack>(), [](CMvDrawLink& l, UINT n) { return l.AddIndexBack(1, 2, 40, 20, n, 0xFFFFFFFF); }},
        {"AddIndexBackRect", Type<CIndexBack>(), [&](CMvDrawLink& l, UINT n) { return l.AddIndexBackRect(&rect, n, 0xFFFFFFFF); }},
        {"AddIndexLabel", Type<CIndexBack>(), [](CMvDrawLink& l, UINT n) { return l.AddIndexLabel(1, 2, 40, 20, n, kNoCaption, 4, 9, 0xFF000000, 0); }},
        {"AddIndexLabelRect", Type<CIndexBack>(), [&](CMvDrawLink& l, UINT n) { return l.AddIndexLabelRect(&rect, n, kNoCaption, 4, 9, 0xFF000000, 0); }},
        {"AddIndexLabels", Type<CIndexBack>(), [&](CMvDrawLink& l, UINT n) { l.AddIndexLabels(items + 1, 1, 30, n, 4, 0); return l.FindPrimitive(7); }},
    };

    CStillCache** sets = GetStillSets();
    InitStillSets(sets);
    UINT layer = 0;
    for (const SAddRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        layer = (layer + 5) % CMvDrawLink::kLayerCount;
        // One marker tile per layer: the new primitive must follow the
        // marker of its layer.
        CMvDrawLink link;
        const RECT area = {0, 0, 320, 240};
        link.SetRect(&area);
        std::vector<CFlatTile*> markers;
        for (UINT n = 0; n < CMvDrawLink::kLayerCount; ++n)
            markers.push_back(link.AddTile(&rect, n, 0xFFFFFFFF));
        CDrawPrimitive* p = row.add(link, layer);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(row.type, std::type_index(typeid(*p)));
        EXPECT_EQ(1, p->GetRefCount());
        EXPECT_EQ(&link, p->GetOwner());
        const std::vector<CDrawPrimitive*> all = Walk(link);
        ASSERT_EQ(CMvDrawLink::kLayerCount + 1, all.size());
        EXPECT_EQ(markers[layer], all[layer]);
        EXPECT_EQ(p, all[layer + 1]);
        link.RemoveAll(TRUE);
    }
    ReleaseStillSets(sets);
}

TEST_F(DrawLinkHelpersTest, IndexLabelsShareTheWidestCaptionWidth)
{
    Install();
    ASSERT_TRUE(LoadGameMessageTables()) << "the boot tree's message tables are missing";
    const int longWidth = Width(GetMessageText(kLongCaption));
    const int shortWidth = Width(GetMessageText(kShortCaption));
    ASSERT_GT(longWidth, shortWidth);
    ASSERT_GT(shortWidth, 0);
    const SIndexLabelItem items[3] = {{0, 0, static_cast<int>(kShortCaption), 101},
                                      {0, 30, static_cast<int>(kLongCaption), 102},
                                      {40, 60, static_cast<int>(kNoCaption), 103}};
    const struct
    {
        int count;
        int minimum;
        int padding;
        int width;
    } rows[] = {
        {3, 10, 6, longWidth + 12},
        {1, 10, 6, shortWidth + 12},
        {3, longWidth + 50, 6, longWidth + 50},  // never below the minimum
        {0, 33, 6, 33},
        {-2, 33, 6, 33},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.count << " items, minimum " << row.minimum);
        EXPECT_EQ(row.width, CMvDrawLink::MeasureIndexLabels(items, row.count, row.minimum, row.padding));
        CMvDrawLink link;
        const RECT area = {0, 0, 320, 240};
        link.SetRect(&area);
        EXPECT_EQ(row.width, link.AddIndexLabels(items, row.count, row.minimum, 2, row.padding, 0));
        for (int i = 0; i < row.count; ++i)
        {
            CDrawPrimitive* plate = NULL;
            int captions = 0;
            for (CDrawPrimitive* p : Walk(link))
            {
                if (p->GetId() != static_cast<DWORD>(items[i].primitiveId))
                    continue;
                if (typeid(*p) == typeid(CIndexBack))
                    plate = p;
                else
                    ++captions;
            }
            ASSERT_NE(nullptr, plate) << i;
            const RECT expected = {items[i].x, items[i].y, items[i].x + row.width, items[i].y + 20};
            EXPECT_TRUE(EqualRect(&expected, &plate->GetContentRect())) << i;
            // An empty caption makes only the plate.
            EXPECT_EQ(items[i].messageId == static_cast<int>(kNoCaption) ? 0 : 1, captions) << i;
        }
        link.RemoveAll(TRUE);
    }
    ClearGameMessageTables();
}

TEST_F(DrawLinkHelpersTest, TextHelpersPlaceAndStyleTheirText)
{
    Install();
    CMvDrawLink link;
    const RECT area = {0, 0, 320, 240};
    link.SetRect(&area);
    const int width = Width(L"\xAC00\xB098");
    ASSERT_GT(width, 0);

    // Line spacing: below 0 and 0 give 16-pixel lines, 4 gives 20.
    const struct
    {
        int spacing;
        int height;
    } pitches[] = {{-1, 32}, {0, 32}, {4, 40}};
    for (const auto& row : pitches)
    {
        CImageFont* text = link.AddText(L"\xAC00\n\xAC00", 5, 6, 0, 0xFFFFFFFF, row.spacing);
        EXPECT_EQ(row.height, text->GetHeight()) << row.spacing;
        EXPECT_EQ(5, text->GetContentRect().left);
        EXPECT_EQ(6, text->GetContentRect().top);
    }

    // Bottom-right anchoring; an empty text is of size zero at the point.
    const struct
    {
        LPCWSTR text;
        RECT rect;
    } anchored[] = {
        {L"", {50, 60, 50, 60}},
        {L"\xAC00\xB098", {50 - width, 60 - 16, 50, 60}},
    };
    for (const auto& row : anchored)
    {
        CImageFont* text = link.AddTextBottomRight(row.text, 50, 60, 1, 0xFFFFFFFF, 0);
        EXPECT_TRUE(EqualRect(&row.rect, &text->GetContentRect())) << text->GetContentRect().left;
    }

    // Shadow and outline carry their style and second colour.
    CImageFont* shadow = link.AddTextShadowBottomRight(L"\xAC00", 50, 60, 1, 0xFFFFFFFF, 0xFF102030, 0);
    EXPECT_EQ(static_cast<DWORD>(CImageFont::kStyleShadow), shadow->GetStyle());
    EXPECT_EQ(0xFF102030u, shadow->GetSecondColor());
    CImageFont* outline = link.AddTextOutlined(L"\xAC00", 5, 6, 1, 0xFFFFFFFF, 0xFF405060, 0);
    EXPECT_EQ(static_cast<DWORD>(CImageFont::kStyleOutline), outline->GetStyle());
    EXPECT_EQ(0xFF405060u, outline->GetSecondColor());
    link.RemoveAll(TRUE);
}
