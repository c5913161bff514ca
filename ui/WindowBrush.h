// Window brushes: flat tiles that cover a rectangle of a draw link with a
// frame cut from small images of the graphic manager, built into textured
// quads whenever the rectangle or the style changes and drawn in one call.
// A window adds its brush to a link first (the link hands it its style
// variant) and sets the style after, so the style is mapped for its look.
#pragma once

#include "ui/FlatTile.h"

class CDrawPrimitiveLink;

class CWindowBrush : public CFlatTile
{
public:
    enum { kStyleCount = 32 };

    CWindowBrush();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

    // Styles outside 0..31 draw nothing.
    void SetStyle(int style, const RECT* rect, DWORD argb);
    void SetStyle(int style, int x, int y, int width, int height, DWORD argb);
    int GetStyle() const { return m_style; }

    // The frame-style table: first of the nine piece images and piece size.
    static BOOL GetStyleInfo(int style, DWORD* firstImage, float* pieceSize);

protected:
    // The window-brush family draws eight border quads and, unless this is
    // FALSE, the centre.
    virtual BOOL HasCentre() const { return TRUE; }

    int m_style;
    BYTE m_styleVariant;
    int m_quads;  // quads written by the last build
};

// The nine-piece frame of side menus.
class CSideMenuWindowBrush : public CWindowBrush
{
};

// The eight border quads only.
class CWindowFrameBrush : public CWindowBrush
{
protected:
    BOOL HasCentre() const override { return FALSE; }
};

// The brushes below colour their quads through the vertex colour and draw
// one texture; the subclasses tell which quads and images.
class CPieceBrush : public CFlatTile
{
public:
    CPieceBrush();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    // One quad: its screen cell and the image stretched over it.
    struct SPiece
    {
        float x, y, w, h;
        int image;
    };
    enum { kMaxPieces = 12 };

protected:

    // Fills the pieces for the screen rectangle L, T, R, B; returns their
    // count (0: nothing to build).
    virtual int BuildPieces(float l, float t, float r, float b, SPiece* out) const = 0;
    // The image whose texture the brush draws from; -1 for none.
    virtual int GetTextureImage() const = 0;
    // Whether Render sets bilinear filtering (else the previous filter stays).
    virtual BOOL UsesLinearFilter() const { return TRUE; }

    int m_quads;
};

// A piece brush with the look of its link (the link hands it the variant).
class CSkinnedPieceBrush : public CPieceBrush
{
public:
    CSkinnedPieceBrush() : m_styleVariant(0) {}
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

protected:
    BYTE m_styleVariant;
};

class CSelectWordBrush : public CSkinnedPieceBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override;
};

class CSelectWordFrameBrush : public CSelectWordBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override;
};

class CSelectImagePlateFrameBrush : public CSelectWordBrush
{
public:
    CSelectImagePlateFrameBrush();
    // plate 0..3; -1 draws nothing.
    void SetPlate(int plate, const RECT* rect, DWORD argb);

protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override;
    int m_plate;
};

class CCommandButtonBackBrush : public CSkinnedPieceBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override;
    BOOL UsesLinearFilter() const override { return FALSE; }
};

class CCommandWindowBrush : public CSkinnedPieceBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override;
    BOOL UsesLinearFilter() const override { return FALSE; }
};

class CChatBrush : public CPieceBrush
{
public:
    CChatBrush();
    void SetFrame(const RECT* rect, int tabWidth);

protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
    int GetTextureImage() const override { return m_firstImage; }
    int m_firstImage;
    int m_tabWidth;
};

// The white panels cut from images 45..53.
class CPanelBrush : public CPieceBrush
{
public:
    void SetRect(const RECT* rect) override;

protected:
    int GetTextureImage() const override { return 45; }
    BOOL UsesLinearFilter() const override { return FALSE; }
};

class CSkillPanelBrush : public CPanelBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
};

class CLandBattlePanelBrush : public CPanelBrush
{
protected:
    int BuildPieces(float l, float t, float r, float b, SPiece* out) const override;
};

// Create a window brush, add it to the link at the layer (the link holds the
// reference) and set its style.
CWindowBrush* AddWindowBrush(CDrawPrimitiveLink* link, int style, int x, int y, int width, int height,
                             UINT layer, DWORD argb);
CWindowBrush* AddWindowBrushRect(CDrawPrimitiveLink* link, int style, const RECT* rect, UINT layer, DWORD argb);
