// The text primitive: one string in a draw link. Characters are laid out with
// the text renderer's advances, each takes a cell of the interface glyph cache
// and becomes a textured quad; quads are grouped by cache page, so a text costs
// at most two vertex buffers and four draw calls whatever its length. A text
// may carry a one-pixel shadow or an eight-direction outline in a second colour.
#pragma once

#include "ui/DrawPrimitive.h"

// One drawn character.
struct SGlyphRecord
{
    RECT rect;  // relative to the primitive's origin
    WORD page;
    WORD cell;
    DWORD colors[4];  // top-left, top-right, bottom-left, bottom-right
};

struct CFloatRect
{
    float left, top, right, bottom;
};

class CImageFont : public CDrawPrimitive
{
public:
    enum {
        kStyleShadow = 0x1,
        kStyleOutline = 0x2,
        kCellSize = 16,
        kDefaultPitch = 16,
        // Characters past this many records are dropped.
        kWorkAreaGlyphs = 6656,
        kPageCount = 2,
        kVertexBytesPerTriangle = 84,
    };

    CImageFont();
    ~CImageFont() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    int Release() override;
    void ReleaseDeviceData() override;
    void BuildGeometry(BOOL force) override;
    // Both only move the origin; the size stays the text's.
    void SetRect(const RECT* rect) override;
    void SetRectXYWH(int x, int y, int w, int h) override;
    void MoveToPoint(const POINT* pt) override;
    void MoveTo(int x, int y) override;
    void SetSize(int w, int h) override;
    // The colour the text was set in; SetColor does not change it.
    DWORD GetColor() const override { return m_textColor; }
    void SetCornerColors(const DWORD colors[4]) override;
    void SetColor(DWORD argb) override;
    void SetAlpha(BYTE alpha) override;

    // lineSpacing: the line pitch is 16 + lineSpacing, 16 for a negative value.
    void SetText(LPCWSTR text, int x, int y, DWORD argb, int lineSpacing);
    // At the current origin in the current colour.
    void ResetText(LPCWSTR text, int lineSpacing);
    // Glyphs scaled to cellSize; the line pitch counts from its height.
    void SetTextSized(LPCWSTR text, int x, int y, const SIZE* cellSize, DWORD argb, int lineSpacing);
    // Wrapped at the box's width, the lines past its height dropped.
    void SetTextWrapped(LPCWSTR text, int x, int y, const SIZE* box, DWORD argb, int lineSpacing);
    void SetTextShadow(LPCWSTR text, int x, int y, DWORD argb, DWORD shadowArgb, int lineSpacing);
    void SetTextOutline(LPCWSTR text, int x, int y, DWORD argb, DWORD outlineArgb, int lineSpacing);

    // NULL outside 0 .. count - 1.
    SGlyphRecord* GetGlyph(int i);
    int GetGlyphCount() const { return m_glyphCount; }
    DWORD GetStyle() const { return m_style; }
    DWORD GetSecondColor() const { return m_secondColor; }
    int GetWidth() const { return m_rect.right - m_rect.left; }
    int GetHeight() const { return m_rect.bottom - m_rect.top; }

private:
    struct SPageBuffer
    {
        CDynamicVertexBuffer vb;
        UINT mainTriangles;
        UINT extraTriangles;
    };

    // Lays text out from pen (0, 0); box NULL: no wrapping. Returns the size.
    SIZE Layout(LPCWSTR text, const SIZE& cell, DWORD argb, int pitch, const SIZE* box);
    void Place(LPCWSTR text, int x, int y, const SIZE& cell, DWORD argb, int lineSpacing, const SIZE* box);
    void ReleaseText();
    BOOL NeedsBuild() const;

    int m_glyphCount;
    DWORD m_style;
    DWORD m_textColor;
    DWORD m_secondColor;
    SGlyphRecord* m_pGlyphs;
    SPageBuffer m_pages[kPageCount];
};
