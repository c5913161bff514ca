// The interface font on Wine: glyph sizes from the font the resource library
// names, measuring and the line breaker as one table, and glyph masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlyphTestSupport.h"
#include "ui/LineBreaker.h"
#include "ui/TextRenderer.h"

namespace {

// The renderer started on the resource library, as the program starts it.
class TextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_started = StartInterfaceFont(&s_library); }
    static void TearDownTestSuite() { StopInterfaceFont(s_library); }
    void SetUp() override
    {
        ASSERT_NE(nullptr, s_library) << "the resource library MrvNetRs.dll was not found";
        ASSERT_TRUE(s_started) << "the text renderer did not start on the library's face name";
    }

    static int Width(WCHAR ch) { return GetTextRenderer().GetGlyphSize(ch).cx; }

    static HMODULE s_library;
    static BOOL s_started;
};

HMODULE TextTest::s_library = NULL;
BOOL TextTest::s_started = FALSE;

std::wstring Repeat(wchar_t ch, int n) { return std::wstring(n, ch); }

}  // namespace

TEST_F(TextTest, TheLibraryFaceResolvesHangulAndTheCurrencyMark)
{
    char face[64] = {};
    ASSERT_GT(::LoadStringA(s_library, CTextRenderer::kFaceNameStringId, face, sizeof(face)), 0);
    EXPECT_TRUE(GetTextRenderer().IsWideMode());
    // Hangul syllables measure, so Wine found the face (or a font with Hangul).
    for (WCHAR ch : {0xAC00, 0xB098, 0xD7A3, 0x3131}) {
        SCOPED_TRACE(ch);
        const SIZE size = GetTextRenderer().GetGlyphSize(ch);
        EXPECT_GT(size.cx, 0);
        EXPECT_GT(size.cy, 0);
    }
    EXPECT_GT(Width(L'a'), 0);
    const SIZE mark = GetTextRenderer().GetGlyphSize(0x3326);
    EXPECT_EQ(16, mark.cx);
    EXPECT_EQ(16, mark.cy);
    // Outside the fixed ranges a character is measured when asked.
    EXPECT_GT(Width(0x4E00), 0);
}

TEST_F(TextTest, BeforeInitEveryCharacterIsZero)
{
    CTextRenderer fresh;
    const SIZE size = fresh.GetGlyphSize(L'a');
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    DWORD pixels[16 * 16] = {};
    pixels[0] = 0x12345678;
    D3DLOCKED_RECT target = {16 * 4, pixels};
    const RECT all = {0, 0, 16, 16};
    fresh.DrawGlyph(L'A', target, all, all, D3DFMT_A8R8G8B8, NULL);
    EXPECT_EQ(0x12345678u, pixels[0]);
}

TEST_F(TextTest, MeasuringAndBreakingAsOneTable)
{
    const int a = Width(L'a');
    const int sp = Width(L' ');
    ASSERT_GT(a, 0);
    ASSERT_GT(sp, 0);
    ASSERT_LE(sp, a) << "the cases assume a space no wider than a letter";
    // Letters of the clipped case: line 2 stops once it reaches maxWidth - 16.
    const int clipWidth = 8 * a;
    int second = 0;
    while (second * a < clipWidth - 16)
        ++second;

    struct SCase
    {
        const char* name;
        const wchar_t* text;  // NULL: no text
        int maxWidth;
        int lineGap;
        int maxLines;   // > 0: BuildClipped
        int pageLines;  // > 0: BuildPaged
        int width;      // -1: not checked
        int height;
        std::wstring lines;  // the text re-broken
    };
    const std::wstring thirteen = Repeat(L'a', 13);
    const std::wstring longText = Repeat(L'a', 40);
    const SCase cases[] = {
        {"null text", NULL, 0, 0, 0, 0, 0, 0, L""},
        {"empty text", L"", 0, 0, 0, 0, 0, 0, L""},
        {"two letters and a line feed", L"ab\n", 0, 0, 0, 0, Width(L'a') + Width(L'b'), 32, L"ab\n"},
        {"gap 4 after every line", L"a\na", 0, 4, 0, 0, a, 40, L"a\na"},
        {"negative gap measures as no gap", L"a\na", 0, -1, 0, 0, a, 32, L"a\na"},
        {"break at the width", thirteen.c_str(), 12 * a + a / 2, 0, 0, 0, 12 * a, 32, Repeat(L'a', 12) + L"\na"},
        {"single space at the break dropped", L"aaa a", 3 * a, 0, 0, 0, 3 * a, 32, L"aaa\na"},
        {"two spaces at the break start line 2", L"aaa  a", 3 * a, 0, 0, 0, 3 * a, 32, L"aaa\n  a"},
        {"leading space stays", L" a", 0, 0, 0, 0, sp + a, 16, L" a"},
        {"spaces after a line feed dropped", L"a\n  a", 0, 0, 0, 0, a, 32, L"a\na"},
        {"CR LF", L"a\r\na", 0, 0, 0, 0, a, 32, L"a\na"},
        {"CR", L"a\ra", 0, 0, 0, 0, a, 32, L"a\na"},
        {"two line feeds", L"a\n\na", 0, 0, 0, 0, a, 48, L"a\n\na"},
        {"line feed first", L"\na", 0, 0, 0, 0, a, 16, L"a"},
        {"two line feeds first", L"\n\na", 0, 0, 0, 0, a, 32, L"\na"},
        {"form feed pads to the next page", L"a\fa", 0, 0, 0, 3, -1, 0, L"a\n\n\na"},
        {"form feed at a page start", L"a\na\na\fa", 0, 0, 0, 3, -1, 0, L"a\na\na\na"},
        {"form feed at the end dropped", L"a\f", 0, 0, 0, 3, -1, 0, L"a"},
        {"form feed without pages ignored", L"a\fa", 0, 0, 0, 0, 2 * a, 16, L"aa"},
        {"clipped with an ellipsis", longText.c_str(), clipWidth, 0, 2, 0, -1, 0,
         Repeat(L'a', 8) + L"\n" + Repeat(L'a', second) + L"\x2026"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.width >= 0) {
            RECT rc = {-1, -1, -1, -1};
            EXPECT_TRUE(CalcTextRect(c.text, &rc, -1, c.maxWidth, c.lineGap));
            EXPECT_EQ(0, rc.left);
            EXPECT_EQ(0, rc.top);
            EXPECT_EQ(c.width, rc.right);
            EXPECT_EQ(c.height, rc.bottom);
            EXPECT_EQ(c.width, CalcTextWidth(c.text, c.maxWidth, c.lineGap));
        }
        CStringW out(L"x");
        if (c.maxLines > 0)
            CReviseLineList::BuildClipped(out, c.text, c.maxWidth, c.maxLines);
        else if (c.pageLines > 0)
            CReviseLineList::BuildPaged(out, c.text, c.maxWidth, c.pageLines);
        else
            CReviseLineList::Build(out, c.text, c.maxWidth);
        EXPECT_EQ(c.lines, std::wstring(static_cast<LPCWSTR>(out)));
    }
}

TEST_F(TextTest, CurrencyMarkDrawsItsThreeAlphaLevels)
{
    const RECT all = {0, 0, 16, 16};
    DWORD argb[16 * 16];
    std::fill(argb, argb + 256, 0xDEADBEEF);
    D3DLOCKED_RECT target32 = {16 * 4, argb};
    GetTextRenderer().DrawGlyph(0x3326, target32, all, all, D3DFMT_A8R8G8B8, NULL);
    // Row 3 is "...13332332.....", row 7 "..1333331..231..".
    const DWORD row3[16] = {0, 0, 0, 0x55FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xAAFFFFFF,
                            0xFFFFFFFF, 0xFFFFFFFF, 0xAAFFFFFF, 0, 0, 0, 0, 0};
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(row3[x], argb[3 * 16 + x]) << "x " << x;
    EXPECT_EQ(0xAAFFFFFFu, argb[7 * 16 + 11]);
    EXPECT_EQ(0u, argb[0]);
    EXPECT_EQ(0u, argb[15 * 16 + 15]);

    WORD a4[16 * 16];
    std::fill(a4, a4 + 256, 0xBEEF);
    D3DLOCKED_RECT target16 = {16 * 2, a4};
    GetTextRenderer().DrawGlyph(0x3326, target16, all, all, D3DFMT_A4R4G4B4, NULL);
    EXPECT_EQ(0x6FFF, a4[3 * 16 + 3]);
    EXPECT_EQ(0xFFFF, a4[3 * 16 + 4]);
    EXPECT_EQ(0xBFFF, a4[3 * 16 + 7]);
    EXPECT_EQ(0, a4[0]);
}

TEST_F(TextTest, BothFormatsGetTheSameMaskAndOthersNothing)
{
    const RECT all = {0, 0, 16, 16};
    for (WCHAR ch : {L'A', (WCHAR) 0xAC00}) {
        SCOPED_TRACE(ch);
        DWORD argb[16 * 16] = {};
        WORD a4[16 * 16] = {};
        D3DLOCKED_RECT target32 = {16 * 4, argb};
        D3DLOCKED_RECT target16 = {16 * 2, a4};
        GetTextRenderer().DrawGlyph(ch, target32, all, all, D3DFMT_A8R8G8B8, NULL);
        GetTextRenderer().DrawGlyph(ch, target16, all, all, D3DFMT_A4R4G4B4, NULL);
        int lit = 0;
        for (int i = 0; i < 256; ++i) {
            EXPECT_TRUE(argb[i] == 0 || argb[i] == 0xFFFFFFFF) << i;
            EXPECT_EQ(argb[i] != 0, a4[i] != 0) << i;
            lit += argb[i] != 0;
        }
        EXPECT_GT(lit, 0);
        // Nothing outside the glyph's measured width.
        const int width = GetTextRenderer().GetGlyphSize(ch).cx;
        for (int y = 0; y < 16; ++y)
            for (int x = width; x < 16; ++x)
                EXPECT_EQ(0u, argb[y * 16 + x]);
    }
    DWORD other[16 * 16];
    std::fill(other, other + 256, 0x01020304);
    D3DLOCKED_RECT target = {16 * 4, other};
    GetTextRenderer().DrawGlyph(L'A', target, all, all, D3DFMT_X8R8G8B8, NULL);
    for (DWORD p : other)
        EXPECT_EQ(0x01020304u, p);
    // A clip rectangle away from the cell writes nothing.
    const RECT away = {100, 100, 116, 116};
    GetTextRenderer().DrawGlyph(L'A', target, away, all, D3DFMT_A8R8G8B8, NULL);
    for (DWORD p : other)
        EXPECT_EQ(0x01020304u, p);
}
