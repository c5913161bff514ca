// The text primitive by read-back on Wine's device: glyphs in the text
// colour, shadow and outline around them, line pitch and line ends, wrapping
// in a box, colours of the drawn glyphs, and the work area's limit.
#include "GlyphTestSupport.h"

#include <string>

#include "ui/ImageFont.h"

namespace {

const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;
const DWORD kBlue = 0xFF0000FF;
const DWORD kRed = 0xFFFF0000;

class CImageFontTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        const RECT area = {0, 0, 320, 240};
        m_link.SetRect(&area);
    }
    void TearDown() override
    {
        m_link.RemoveAll(TRUE);
        CGlyphTest::TearDown();
    }
    CImageFont* Add()
    {
        CImageFont* font = new CImageFont;
        font->AddRef();
        m_link.AddPrimitive(font, 0);
        return font;
    }
    // The glyphs are drawn into the cache as a frame does, then the link.
    std::vector<DWORD> Frame()
    {
        ServiceFontCaches();
        return Draw(m_link);
    }
    std::vector<BOOL> MaskOf(CImageFont* font, int glyph)
    {
        const SGlyphRecord* g = font->GetGlyph(glyph);
        return CellMask(GetFontCachePage(g->page), g->cell);
    }
    static BOOL In(const std::vector<BOOL>& mask, int x, int y)
    {
        return x >= 0 && y >= 0 && x < kCell && y < kCell && mask[y * kCell + x];
    }

    CMvDrawLink m_link;
};

}  // namespace

TEST_F(CImageFontTest, GlyphsShadowAndOutlineByReadBack)
{
    struct SCase
    {
        const char* name;
        DWORD style;
        int neighbours;  // 0 none, 1 the shadow at (+1, +1), 8 the outline
    };
    const SCase cases[] = {
        {"plain", 0, 0},
        {"shadow", CImageFont::kStyleShadow, 1},
        {"outline", CImageFont::kStyleOutline, 8},
    };
    const int x0 = 40, y0 = 30;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImageFont* font = Add();
        if (c.neighbours == 0)
            font->SetText(L"H", x0, y0, kWhite, -1);
        else if (c.neighbours == 1)
            font->SetTextShadow(L"H", x0, y0, kWhite, kBlue, -1);
        else
            font->SetTextOutline(L"H", x0, y0, kWhite, kBlue, -1);
        EXPECT_EQ(c.style, font->GetStyle());
        ASSERT_EQ(1, font->GetGlyphCount());
        const std::vector<DWORD> pixels = Frame();
        const std::vector<BOOL> mask = MaskOf(font, 0);
        // The glyphs are point-sampled; the shadow and outline are drawn with
        // linear filtering, so their edges blend into the background.
        int glyphPixels = 0, secondPixels = 0, otherPixels = 0;
        int secondBlue = 0, otherBlue = 0;
        for (int y = -2; y < kCell + 2; ++y) {
            for (int x = -2; x < kCell + 2; ++x) {
                BOOL second = FALSE;
                if (c.neighbours == 1)
                    second = In(mask, x - 1, y - 1);
                for (int dy = -1; c.neighbours == 8 && dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        second = second || ((dx != 0 || dy != 0) && In(mask, x - dx, y - dy));
                const DWORD seen = At(pixels, x0 + x, y0 + y);
                const int blue = seen & 0xFF;
                const BOOL noRedOrGreen = (seen & 0x00FFFF00) == 0;
                if (In(mask, x, y)) {
                    EXPECT_TRUE(IsNear(kWhite, seen)) << x << "," << y << std::hex << " seen " << seen;
                    ++glyphPixels;
                } else if (second) {
                    EXPECT_TRUE(noRedOrGreen && blue >= 0x40) << x << "," << y << std::hex << " seen " << seen;
                    ++secondPixels;
                    secondBlue += blue;
                } else {
                    EXPECT_TRUE(c.neighbours == 0 ? IsNear(kBlack, seen) : noRedOrGreen)
                        << x << "," << y << std::hex << " seen " << seen;
                    ++otherPixels;
                    otherBlue += blue;
                }
            }
        }
        EXPECT_GT(glyphPixels, 10);
        EXPECT_EQ(c.neighbours != 0, secondPixels > 0);
        if (secondPixels > 0)
            EXPECT_GT(secondBlue / secondPixels, 4 * otherBlue / otherPixels) << "the second colour lies around the glyph";
        m_link.RemoveAll(TRUE);
    }
}

TEST_F(CImageFontTest, LinePitchAndLineEnds)
{
    const int a = Advance(L'A');
    struct SCase
    {
        const wchar_t* text;
        int spacing;
        int glyphs;
        int lastTop;  // of the last glyph
        int width, height;
    };
    const SCase cases[] = {
        {L"A\nA", -1, 2, 16, a, 32},
        {L"A\nA", 0, 2, 16, a, 32},
        {L"A\nA", 4, 2, 20, a, 40},
        {L"A\rA", -1, 2, 16, a, 32},
        {L"A\r\nA", -1, 2, 16, a, 32},
        {L"A\r\n\nA", -1, 2, 32, a, 48},
        {L"A\r\rA", -1, 2, 32, a, 48},
        {L"AA", -1, 2, 0, 2 * a, 16},
        {L"AA\n", -1, 2, 0, 2 * a, 16},
        {L"AA\r\n", 4, 2, 0, 2 * a, 20},
        {L"AA\nA", -1, 3, 16, 2 * a, 32},
        {L"\nA", -1, 1, 16, a, 32},
        {L"", -1, 0, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.glyphs << " glyphs, spacing " << c.spacing << ", last top "
                                          << c.lastTop);
        CImageFont font;
        font.SetText(c.text, 5, 7, kWhite, c.spacing);
        ASSERT_EQ(c.glyphs, font.GetGlyphCount());
        if (c.glyphs > 0) {
            const SGlyphRecord* last = font.GetGlyph(c.glyphs - 1);
            EXPECT_EQ(c.lastTop, last->rect.top);
            EXPECT_EQ(c.lastTop + 16, last->rect.bottom);
        }
        RECT r = font.GetContentRect();
        EXPECT_EQ(5, r.left);
        EXPECT_EQ(7, r.top);
        EXPECT_EQ(c.width, font.GetWidth());
        EXPECT_EQ(c.height, font.GetHeight());
    }
}

TEST_F(CImageFontTest, WrappedTextBreaksAtTheBoxAndDropsLinesBelowIt)
{
    // The currency mark is a full cell wide.
    ASSERT_EQ(16, Advance(CTextRenderer::kCurrencyMark));
    const std::wstring five(5, static_cast<wchar_t>(CTextRenderer::kCurrencyMark));
    struct SCase
    {
        const char* name;
        SIZE box;
        int glyphs;
        int height;
    };
    const SCase cases[] = {
        {"40 x 64: three lines", {40, 64}, 5, 48},
        {"40 x 32: two lines kept", {40, 32}, 4, 32},
        {"40 x 15: nothing fits", {40, 15}, 0, 0},
        {"8 x 64: one wide character a line", {8, 64}, 4, 64},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CImageFont font;
        font.SetTextWrapped(five.c_str(), 0, 0, &c.box, kWhite, -1);
        ASSERT_EQ(c.glyphs, font.GetGlyphCount());
        EXPECT_EQ(c.height, font.GetHeight());
        for (int i = 0; i < c.glyphs; ++i) {
            const int perLine = c.box.cx >= 32 ? 2 : 1;
            EXPECT_EQ((i % perLine) * 16, font.GetGlyph(i)->rect.left) << i;
            EXPECT_EQ((i / perLine) * 16, font.GetGlyph(i)->rect.top) << i;
        }
    }
}

TEST_F(CImageFontTest, SetColorChangesTheGlyphsButNotTheTextColour)
{
    CImageFont* font = Add();
    font->SetText(L"H", 20, 20, kWhite, -1);
    font->SetColor(kRed);
    EXPECT_EQ(kWhite, font->GetColor());
    for (DWORD corner : font->GetGlyph(0)->colors)
        EXPECT_EQ(kRed, corner);
    std::vector<DWORD> pixels = Frame();
    const std::vector<BOOL> mask = MaskOf(font, 0);
    int red = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (In(mask, x, y)) {
                EXPECT_TRUE(IsNear(kRed, At(pixels, 20 + x, 20 + y))) << x << "," << y;
                ++red;
            }
    EXPECT_GT(red, 10);

    // The text colour comes back with the next text; alpha changes only alpha.
    font->ResetText(L"HH", -1);
    EXPECT_EQ(2, font->GetGlyphCount());
    EXPECT_EQ(kWhite, font->GetGlyph(1)->colors[3]);
    font->SetAlpha(0x80);
    EXPECT_EQ(0x80FFFFFFu, font->GetGlyph(1)->colors[0]);
    const DWORD corners[4] = {1, 2, 3, 4};
    font->SetCornerColors(corners);
    EXPECT_EQ(3u, font->GetGlyph(0)->colors[2]);
    EXPECT_EQ(kWhite, font->GetColor());
}

TEST_F(CImageFontTest, MovingKeepsTheTextSizeAndAnEmptyTextDrawsNothing)
{
    CImageFont* font = Add();
    font->SetText(L"AB", 10, 10, kWhite, -1);
    const int width = font->GetWidth();
    font->SetRectXYWH(50, 60, 1, 1);
    EXPECT_EQ(50, font->GetContentRect().left);
    EXPECT_EQ(60, font->GetContentRect().top);
    EXPECT_EQ(width, font->GetWidth());
    EXPECT_EQ(16, font->GetHeight());
    font->SetSize(3, 3);
    EXPECT_EQ(width, font->GetWidth());
    std::vector<DWORD> pixels = Frame();
    EXPECT_TRUE(font->WasDrawn());
    int lit = 0;
    for (int y = 60; y < 76; ++y)
        for (int x = 50; x < 50 + width; ++x)
            lit += At(pixels, x, y) != kBlack;
    EXPECT_GT(lit, 0) << "drawn at the new place";

    font->SetText(L"", 10, 10, kWhite, -1);
    EXPECT_EQ(0, font->GetWidth());
    EXPECT_EQ(0, font->GetHeight());
    pixels = Frame();
    EXPECT_FALSE(font->WasDrawn());
}

TEST_F(CImageFontTest, CellSizeScalesGlyphsAndPitch)
{
    const SIZE big = {32, 24};
    CImageFont font;
    font.SetTextSized(L"A\nA", 0, 0, &big, kWhite, 2);
    ASSERT_EQ(2, font.GetGlyphCount());
    EXPECT_EQ(32 * Advance(L'A') / 16, font.GetGlyph(0)->rect.right);
    EXPECT_EQ(24, font.GetGlyph(0)->rect.bottom);
    EXPECT_EQ(26, font.GetGlyph(1)->rect.top);
    EXPECT_TRUE(font.HasFlags(DPF_SCALED));
    const SIZE standard = {16, 16};
    font.SetTextSized(L"A", 0, 0, &standard, kWhite, -1);
    EXPECT_FALSE(font.HasFlags(DPF_SCALED));
}

TEST_F(CImageFontTest, ATextPastTheWorkAreaDropsTheRest)
{
    const std::wstring text(CImageFont::kWorkAreaGlyphs + 10, L'A');
    CImageFont font;
    font.SetText(text.c_str(), 0, 0, kWhite, -1);
    EXPECT_EQ(CImageFont::kWorkAreaGlyphs, font.GetGlyphCount());
    EXPECT_EQ(CImageFont::kWorkAreaGlyphs * Advance(L'A'), font.GetWidth());
    const int cell = font.GetGlyph(0)->cell;
    EXPECT_EQ(CImageFont::kWorkAreaGlyphs, GetFontCachePage(0)->GetCell(cell)->refCount);
    font.SetText(L"", 0, 0, kWhite, -1);
    EXPECT_EQ(0, GetFontCachePage(0)->GetCell(cell)->refCount);
}
