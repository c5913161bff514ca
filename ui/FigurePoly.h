// Figures drawn from small digit images instead of the font: money amounts,
// counts and prices, several glyphs per primitive in one draw call; and two
// sprites that draw one image several times (an outlined image, and a base
// image with an overlay faded in by a percentage).
#pragma once

#include <string>

#include "ui/FlatTile.h"

// Shared by the glyph figures: the glyphs of one build and their draw.
class CGlyphFigure : public CFlatTile
{
public:
    CGlyphFigure();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    // Glyph quads the last build wrote; only these are drawn.
    UINT GetWrittenQuads() const { return m_written; }

protected:
    struct SGlyph
    {
        int x, y, w, h;
        int image;
        BOOL effect;  // drawn in the effect colour
    };

    // Writes the glyphs that the graphic manager holds; room for `counted`
    // glyph quads is reserved (twice over, as the buffer is made once).
    void WriteGlyphs(BOOL force, UINT counted, const SGlyph* glyphs, UINT count, DWORD effectColor);
    virtual int GetTextureImage() const = 0;
    virtual BOOL RaisesAlphaReference() const { return TRUE; }
    // The rectangle of a figure of `size` anchored at its top-left corner or
    // its bottom-right corner.
    void Place(const SIZE& size, int x, int y, BOOL bottomRight, DWORD argb);

    UINT m_written;
};

// Money amounts with thousands commas; 8-pixel digits 16 high.
class CGold8Poly : public CGlyphFigure
{
public:
    enum EEffect { EFFECT_NONE = 0, EFFECT_SHADOW = 1, EFFECT_OUTLINE = 2 };

    CGold8Poly();

    void BuildGeometry(BOOL force) override;

    void SetValue(int value, int x, int y, DWORD argb);
    void SetValueBottomRight(int value, int x, int y, DWORD argb);
    // The value followed by ",000" when it is above 0.
    void SetThousands(int value, int x, int y, DWORD argb);
    void SetThousandsBottomRight(int value, int x, int y, DWORD argb);
    // The value followed by ",000,000" when it is above 0.
    void SetMillions(int value, int x, int y, DWORD argb);
    void SetMillionsBottomRight(int value, int x, int y, DWORD argb);
    void SetValueShadow(int value, int x, int y, DWORD argb, DWORD shadow);
    void SetValueShadowBottomRight(int value, int x, int y, DWORD argb, DWORD shadow);
    void SetValueOutline(int value, int x, int y, DWORD argb, DWORD outline);
    void SetValueOutlineBottomRight(int value, int x, int y, DWORD argb, DWORD outline);

    RECT Measure() const;
    const std::string& GetText() const { return m_text; }
    UINT GetGlyphCount() const { return m_glyphCount; }

    // "%d" of the absolute value with a comma before every third digit from
    // the right, a minus sign in front when negative.
    static std::string FormatAmount(int value);

protected:
    struct SGlyphSet
    {
        int digit0;
        int comma;
        int minus;
        int advance;
        int commaAdvance;
        int height;
    };
    explicit CGold8Poly(const SGlyphSet& glyphs);
    int GetTextureImage() const override { return m_glyphs.digit0; }
    void SetText(const std::string& text, int value, int x, int y, BOOL bottomRight, DWORD argb);
    int GlyphImage(char c) const;
    int GlyphAdvance(char c) const;

    SGlyphSet m_glyphs;
    int m_value;
    UINT m_glyphCount;
    DWORD m_effectMode;
    std::string m_text;
    DWORD m_effectColor;
};

// The same with 6-pixel digits 12 high (no millions form is used).
class CGold6Poly : public CGold8Poly
{
public:
    CGold6Poly();
};

// Unsigned numbers laid out from the right edge; digit d is image digit0 + d.
class CNumPoly : public CGlyphFigure
{
public:
    CNumPoly();

    void BuildGeometry(BOOL force) override;

    void SetValue(UINT value, int x, int y, DWORD argb);
    void SetValueBottomRight(UINT value, int x, int y, DWORD argb);
    static UINT CountDigits(UINT value);
    RECT Measure(UINT value) const;
    UINT GetDigitCount() const { return m_digits; }

protected:
    CNumPoly(UINT digitWidth, UINT digitHeight, int digit0);
    int GetTextureImage() const override { return m_digit0; }
    BOOL RaisesAlphaReference() const override { return FALSE; }

    UINT m_value;
    UINT m_digits;
    UINT m_digitWidth;
    UINT m_digitHeight;
    int m_digit0;
};

class CNumPoly8 : public CNumPoly
{
public:
    CNumPoly8() : CNumPoly(8, 16, 664) {}
};

class CNumPoly6 : public CNumPoly
{
public:
    CNumPoly6() : CNumPoly(6, 12, 1005) {}
};

// Prices: below 100,000 the amount; below 10,000,000 'S' and thousands;
// below 1,000,000,000 'G' and millions; beyond that "GGG".
class CPrice : public CGlyphFigure
{
public:
    CPrice();

    void BuildGeometry(BOOL force) override;

    void SetPrice(UINT value, int x, int y, DWORD argb);
    void SetPriceBottomRight(UINT value, int x, int y, DWORD argb);
    RECT Measure() const;
    const std::string& GetText() const { return m_text; }

    static std::string FormatPrice(UINT value);

protected:
    int GetTextureImage() const override { return 686; }
    void SetText(UINT value, int x, int y, BOOL bottomRight, DWORD argb);

    UINT m_value;
    UINT m_glyphCount;
    std::string m_text;
};

// An image with a one-pixel outline in its own colour.
class CFrameSprite : public CSprite
{
public:
    CFrameSprite();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    void SetImage(int imageId, int x, int y, DWORD argb, DWORD outline);
    void SetImageColors(int imageId, int x, int y, const DWORD colors[4], DWORD outline);

protected:
    DWORD m_outline;
};

// A base image with an overlay faded in by a percentage (both on one texture).
class CAlphaSprite : public CFlatTile
{
public:
    CAlphaSprite();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    void SetImages(int overlayId, int baseId, int x, int y, DWORD argb);
    void SetImagesColors(int overlayId, int baseId, int x, int y, const DWORD colors[4]);
    void SetImagesAt(int overlayId, int baseId, const POINT* pos, DWORD argb);
    void SetPercent(UINT percent);
    void AddPercent(int delta);
    UINT GetPercent() const { return m_percent; }

protected:
    UINT m_percent;
    int m_overlayId;
    int m_baseId;
    UINT m_written;
};
