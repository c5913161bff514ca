// The interface font: every character's pixel size, and single characters
// rasterised into locked cache textures. Text is laid out in 16 x 16 cells,
// a line 16 pixels plus the caller's gap.
#pragma once

#include <d3d9.h>

class CTextRenderer
{
public:
    enum {
        kCellSize = 16,
        kFontSize = 16,
        kFontWeight = 500,
        kFaceNameStringId = 150,
        kCurrencyMark = 0x3326,
        kRangeCount = 10,
        kGlyphCount = 11880,
    };

    CTextRenderer();
    ~CTextRenderer();

    // FALSE when the face name, the font or the size table cannot be made.
    BOOL Init();
    void Exit();
    BOOL IsReady() const { return m_ready != 0; }
    BOOL IsWideMode() const { return m_wideMode != 0; }
    UINT GetCodePage() const { return m_codePage; }

    BOOL CreateFont(const char* face);
    BOOL CreateWideFont(const wchar_t* face, int size, BYTE charset, int weight, BOOL italic);
    BOOL CreateMultiByteFont(const char* face, int size, BYTE charset, int weight, BOOL italic);
    BOOL BuildGlyphTable();
    BOOL CreateGlyphCells();

    // (0, 0) before Init.
    SIZE GetGlyphSize(WCHAR ch) const;
    // Writes a white two-level mask of ch into cell, clipped to clip; only
    // A8R8G8B8 and A4R4G4B4 targets are written. colours has no effect.
    void DrawGlyph(WCHAR ch, const D3DLOCKED_RECT& target, const RECT& clip, const RECT& cell, D3DFORMAT format,
                   const DWORD* colours);

private:
    struct SRange
    {
        WORD first;
        WORD last;
        WORD base;
    };
    struct SGlyphCell
    {
        HDC dc;
        HGDIOBJ oldFont;
        HGDIOBJ oldBitmap;
        HBITMAP dib;
        BYTE* bits;
        UINT size;
        UINT pitch;
    };

    SIZE MeasureOnDc(HDC dc, WCHAR ch) const;
    int GetLeftOverhang(HDC dc, WCHAR ch) const;
    BOOL CreateCell(SGlyphCell& cell, int bitsPerPixel);
    static void ReleaseCell(SGlyphCell& cell);
    void RasterizeGlyph(WCHAR ch, const D3DLOCKED_RECT& target, const RECT& r, int bytesPerPixel);
    void DeleteFont();

    UINT m_ready;
    UINT m_wideMode;
    UINT m_codePage;
    HFONT m_font;
    BYTE m_glyphSizes[kGlyphCount][2];
    SRange m_ranges[kRangeCount + 1];
    SGlyphCell m_cell32;
};

// The one renderer, built on first use.
CTextRenderer& GetTextRenderer();

// Measures text as the line breaker lays it out: out = {0, 0, width, height}.
// reserved has no effect (-1); maxWidth <= 0: no wrapping. A negative line
// gap measures as 0, as the text primitive draws it.
BOOL CalcTextRect(LPCWSTR text, RECT* out, int reserved, int maxWidth, int lineGap);
int CalcTextWidth(LPCWSTR text, int maxWidth, int lineGap);
