// The glyph caches on Wine's device: cells shared by reference, kept after
// release until reused, the second page once the first is full, drawing once
// a frame, the page formats and the cells' texture coordinates.
#include "GlyphTestSupport.h"

#include <memory>

#include "ui/ImageFont.h"

namespace {

const WCHAR kHangulFirst = 0xAC00;

int PageOf(int location) { return static_cast<int>(static_cast<DWORD>(location) >> 16); }
int CellOf(int location) { return location & 0xFFFF; }

// A device that offers only some of the glyph pages' formats.
class CFormatSeam : public CDeviceSeam
{
public:
    CFormatSeam(BOOL a4r4g4b4, BOOL a8r8g8b8) : m_a4r4g4b4(a4r4g4b4), m_a8r8g8b8(a8r8g8b8) {}
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        if (rtype == D3DRTYPE_TEXTURE && ((format == D3DFMT_A4R4G4B4 && !m_a4r4g4b4) ||
                                          (format == D3DFMT_A8R8G8B8 && !m_a8r8g8b8)))
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }

private:
    BOOL m_a4r4g4b4;
    BOOL m_a8r8g8b8;
};

}  // namespace

TEST_F(CGlyphTest, OneCharacterTwiceSharesOneCellUntilBothReferencesAreGone)
{
    const int first = AcquireGlyph(L'A');
    const int second = AcquireGlyph(L'A');
    ASSERT_NE(-1, first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(0, PageOf(first));
    CFontCacheMap* page = GetFontCachePage(0);
    const CFontCacheElement* cell = page->GetCell(CellOf(first));
    EXPECT_EQ(2, cell->refCount);
    EXPECT_EQ(L'A', cell->character);
    EXPECT_EQ(Advance(L'A'), cell->width);
    EXPECT_EQ(16, cell->height);
    EXPECT_FALSE(cell->listed);

    ServiceFontCaches();
    ReleaseGlyph(0, CellOf(first));
    EXPECT_EQ(1, cell->refCount);
    EXPECT_FALSE(cell->listed);
    EXPECT_FALSE(page->IsReleasedGlyph(L'A'));
    ReleaseGlyph(0, CellOf(first));
    EXPECT_EQ(0, cell->refCount);
    EXPECT_TRUE(cell->listed);
    EXPECT_TRUE(page->IsReleasedGlyph(L'A'));
    // One release too many changes nothing.
    ReleaseGlyph(0, CellOf(first));
    EXPECT_EQ(0, cell->refCount);
    EXPECT_TRUE(page->IsReleasedGlyph(L'A'));
}

TEST_F(CGlyphTest, AReleasedGlyphIsFoundAgainWithoutDrawingUntilItsCellIsReused)
{
    CFontCacheMap* page = GetFontCachePage(0);
    const int a = AcquireGlyph(L'A');
    ServiceFontCaches();
    EXPECT_EQ(1u, page->GetDrawCount());
    const std::vector<BOOL> drawn = CellMask(page, CellOf(a));
    ReleaseGlyph(0, CellOf(a));

    EXPECT_EQ(a, AcquireGlyph(L'A'));
    EXPECT_FALSE(page->IsPending(L'A'));
    ServiceFontCaches();
    EXPECT_EQ(1u, page->GetDrawCount()) << "found in the released cells, not drawn again";
    EXPECT_EQ(drawn, CellMask(page, CellOf(a)));
    ReleaseGlyph(0, CellOf(a));

    // Its cell is now the newest free one: 1,023 other characters take the
    // older cells, the 1,024th takes it and the glyph is gone.
    for (int i = 0; i < 1023; ++i)
        EXPECT_EQ(0, PageOf(AcquireGlyph(static_cast<WCHAR>(kHangulFirst + i))));
    EXPECT_TRUE(page->IsReleasedGlyph(L'A'));
    EXPECT_EQ(a, AcquireGlyph(static_cast<WCHAR>(kHangulFirst + 1023)));
    EXPECT_FALSE(page->IsReleasedGlyph(L'A'));
    EXPECT_EQ(1, PageOf(AcquireGlyph(L'A'))) << "page 0 is full: drawn anew on page 1";
    ServiceFontCaches();
    EXPECT_EQ(1u + 1024u, page->GetDrawCount());
    EXPECT_EQ(1u, GetFontCachePage(1)->GetDrawCount());
}

TEST_F(CGlyphTest, TheSecondPageTakesOverAndBothFullGiveMinusOneAndABlank)
{
    for (int i = 0; i < 2048; ++i) {
        const int location = AcquireGlyph(static_cast<WCHAR>(kHangulFirst + i));
        ASSERT_NE(-1, location) << i;
        ASSERT_EQ(i < 1024 ? 0 : 1, PageOf(location)) << i;
        ASSERT_EQ(i % 1024, CellOf(location)) << i;
    }
    EXPECT_EQ(-1, AcquireGlyph(L'A'));
    // A character already in use is still found.
    EXPECT_EQ((1 << 16) | 5, AcquireGlyph(static_cast<WCHAR>(kHangulFirst + 1024 + 5)));

    CImageFont text;
    text.SetText(L"AB", 0, 0, 0xFFFFFFFF, -1);
    EXPECT_EQ(0, text.GetGlyphCount());
    EXPECT_EQ(Advance(L'A') + Advance(L'B'), text.GetWidth()) << "the characters keep their space";
    EXPECT_EQ(0, text.GetHeight()) << "no glyph record on the line";

    // A text that drops a glyph gives its cell back.
    ReleaseGlyph(0, 7);
    text.SetText(L"AB", 0, 0, 0xFFFFFFFF, -1);
    ASSERT_EQ(1, text.GetGlyphCount());
    EXPECT_EQ(7, text.GetGlyph(0)->cell);
    EXPECT_EQ(Advance(L'A'), text.GetGlyph(0)->rect.right);
    text.SetText(L"", 0, 0, 0xFFFFFFFF, -1);
    EXPECT_EQ(0, GetFontCachePage(0)->GetCell(7)->refCount);
}

TEST_F(CGlyphTest, AcquiredAndReleasedInOneFrameIsDrawnButNotKept)
{
    CFontCacheMap* page = GetFontCachePage(0);
    const int q = AcquireGlyph(L'Q');
    ReleaseGlyph(0, CellOf(q));
    EXPECT_TRUE(page->IsPending(L'Q'));
    EXPECT_FALSE(page->IsReleasedGlyph(L'Q'));
    ServiceFontCaches();
    EXPECT_EQ(1u, page->GetDrawCount());
    EXPECT_TRUE(page->GetCell(CellOf(q))->drawn);
    EXPECT_FALSE(page->IsPending(L'Q'));
    EXPECT_FALSE(page->IsReleasedGlyph(L'Q'));

    // Not found again: a fresh cell, drawn at the next flush.
    const int again = AcquireGlyph(L'Q');
    EXPECT_NE(q, again);
    EXPECT_TRUE(page->IsPending(L'Q'));
    ServiceFontCaches();
    EXPECT_EQ(2u, page->GetDrawCount());
    EXPECT_EQ(CellMask(page, CellOf(q)), CellMask(page, CellOf(again)));
}

TEST_F(CGlyphTest, AGlyphIsDrawnOnceAFrameIntoItsCell)
{
    CFontCacheMap* page = GetFontCachePage(0);
    const int h = AcquireGlyph(L'H');
    AcquireGlyph(L'H');
    EXPECT_EQ(0u, page->GetDrawCount()) << "nothing is drawn before the frame";
    ServiceFontCaches();
    ServiceFontCaches();
    EXPECT_EQ(1u, page->GetDrawCount());
    const std::vector<BOOL> mask = CellMask(page, CellOf(h));
    int covered = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (mask[y * kCell + x]) {
                ++covered;
                EXPECT_LT(x, Advance(L'H')) << "inside the glyph's advance";
            }
    EXPECT_GT(covered, 10);
}

TEST_F(CGlyphTest, AReusedCellKeepsNothingOfItsLastGlyph)
{
    ASSERT_LT(Advance(L'i'), Advance(L'W'));
    CFontCacheMap* page = GetFontCachePage(0);
    const int w = AcquireGlyph(L'W');
    ServiceFontCaches();
    ReleaseGlyph(0, CellOf(w));
    for (int i = 0; i < 1023; ++i)
        AcquireGlyph(static_cast<WCHAR>(kHangulFirst + i));
    ASSERT_EQ(w, AcquireGlyph(L'i')) << "the last free cell is the one W left";
    ServiceFontCaches();
    const std::vector<BOOL> mask = CellMask(page, CellOf(w));
    for (int y = 0; y < kCell; ++y)
        for (int x = Advance(L'i'); x < kCell; ++x)
            EXPECT_FALSE(mask[y * kCell + x]) << x << "," << y << ": left over from W";
}

TEST_F(CGlyphTest, PagesTakeTheFirstFormatTheDeviceOffers)
{
    struct SCase
    {
        const char* name;
        BOOL a4r4g4b4, a8r8g8b8;
        BOOL started;
        int format;
        D3DFORMAT textureFormat;
    };
    const SCase cases[] = {
        {"both", TRUE, TRUE, TRUE, CFontCacheMap::kFormatA4R4G4B4, D3DFMT_A4R4G4B4},
        {"32-bit only", FALSE, TRUE, TRUE, CFontCacheMap::kFormatA8R8G8B8, D3DFMT_A8R8G8B8},
        {"neither", FALSE, FALSE, FALSE, CFontCacheMap::kFormatNone, D3DFMT_UNKNOWN},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFormatSeam seam(c.a4r4g4b4, c.a8r8g8b8);
        CSeamScope scope(&seam);
        EXPECT_EQ(c.started, InitFontCaches());
        EXPECT_EQ(c.started, GetFontCacheArray().m_bInitialized);
        EXPECT_EQ(c.started, InitSmallFontCache());
        ASSERT_NE(nullptr, GetFontCachePage(0));
        EXPECT_EQ(c.format, GetFontCachePage(0)->GetFormatIndex());
        EXPECT_EQ(c.format, GetSmallFontCachePage()->GetFormatIndex());
        if (c.started) {
            EXPECT_EQ(c.textureFormat, GetFontCachePage(1)->GetTextureElement()->GetFormat());
            // Both formats hold the same mask.
            const int h = AcquireGlyph(L'H');
            ServiceFontCaches();
            const std::vector<BOOL> mask = CellMask(GetFontCachePage(0), CellOf(h));
            EXPECT_NE(std::vector<BOOL>(kCell * kCell, FALSE), mask);
        } else {
            EXPECT_EQ(nullptr, GetPageTexture(0));
            EXPECT_EQ(nullptr, GetSmallFontTexture());
        }
    }
}

TEST_F(CGlyphTest, CellsMapToTheirTextureRectangles)
{
    for (int i = 0; i < 33; ++i)
        AcquireGlyph(static_cast<WCHAR>(kHangulFirst + i));
    const int m = AcquireGlyph(L'M');  // cell 33: column 1, row 1 of 32
    ASSERT_EQ(33, m);
    const float w = static_cast<float>(Advance(L'M'));
    struct SCase
    {
        int fontSample;
        float uv[4];
    };
    const SCase cases[] = {
        {0, {16.5f / 512, 16.5f / 512, (16 + w) / 512, 32.0f / 512}},
        {10, {16.5f / 512, 16.5f / 512, (16.5f + w) / 512, 32.5f / 512}},
        {-3, {16.5f / 512, 16.5f / 512, (16 + w) / 512, 32.0f / 512}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.fontSample);
        SetFontSampleOption(c.fontSample);
        float uv[4] = {-1, -1, -1, -1};
        GetGlyphUV(0, 33, uv);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.uv[i], uv[i]) << i;
    }
    SetFontSampleOption(0);
    float none[4] = {-1, -1, -1, -1};
    GetGlyphUV(2, 0, none);
    for (float f : none)
        EXPECT_EQ(0.0f, f);
    EXPECT_EQ(GetPageTexture(0), GetPageTexture(2)) << "a page past the end gives page 0's texture";
    EXPECT_NE(GetPageTexture(0), GetPageTexture(1));
}

TEST_F(CGlyphTest, TheSmallCacheHasOnePageOf256Cells)
{
    CFontCacheMap* page = GetSmallFontCachePage();
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(256, page->GetCellCount());
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(i, AcquireSmallGlyph(static_cast<WCHAR>(kHangulFirst + i)));
    EXPECT_EQ(-1, AcquireSmallGlyph(L'A'));
    ServiceSmallFontCache();
    EXPECT_EQ(256u, page->GetDrawCount());
    EXPECT_EQ(0u, GetFontCachePage(0)->GetDrawCount()) << "the interface cache is apart";
    ReleaseSmallGlyph(17);
    EXPECT_EQ(17, AcquireSmallGlyph(static_cast<WCHAR>(kHangulFirst + 17)));
    float uv[4];
    GetSmallGlyphUV(17, uv);
    EXPECT_FLOAT_EQ(16.5f / 256, uv[0]);
    EXPECT_FLOAT_EQ(16.5f / 256, uv[1]);
    EXPECT_NE(nullptr, GetSmallFontTexture());
    ReleaseSmallFontCache();
    EXPECT_EQ(-1, AcquireSmallGlyph(L'A'));
    EXPECT_EQ(nullptr, GetSmallFontTexture());
}
