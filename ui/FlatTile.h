// The two workhorse primitives of the 2D layer: a rectangle filled with four
// corner colours, and a sprite that shows one image of the graphic manager.
#pragma once

#include "ui/DrawPrimitive.h"

class CFlatTile : public CDrawPrimitive
{
public:
    enum { kBufferBytes = 160, kWrittenBytes = 80 };

    CFlatTile();
    ~CFlatTile() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void ReleaseDeviceData() override;
    void BuildGeometry(BOOL force) override;
    DWORD GetColor() const override { return m_colors[0]; }
    void SetCornerColors(const DWORD colors[4]) override;
    void SetColor(DWORD argb) override;
    void SetAlpha(BYTE alpha) override;

    void SetRectColor(const RECT* rect, DWORD argb);
    void SetRectXYWHColor(int x, int y, int w, int h, DWORD argb);
    DWORD GetCornerColor(int corner) const { return m_colors[corner & 3]; }
    const CDynamicVertexBuffer& GetVertexBuffer() const { return m_vb; }

protected:
    // The rectangle on screen (through the owner link when there is one).
    RECT GetScreenRect() const;
    BOOL IsEmptyRect() const { return m_rect.right <= m_rect.left || m_rect.bottom <= m_rect.top; }
    // Steps 1 and 2 of every build: FALSE when nothing is to be rebuilt.
    BOOL NeedsBuild(BOOL force);

    DWORD m_colors[4];  // top-left, top-right, bottom-left, bottom-right
    CDynamicVertexBuffer m_vb;
};

class CSprite : public CFlatTile
{
public:
    enum { kBufferBytes = 224, kWrittenBytes = 112 };

    CSprite();
    ~CSprite() override;

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    void SetImage(int imageId, int x, int y, DWORD argb);
    void SetImageAt(int imageId, const POINT* pos, DWORD argb);
    void SetImageColors(int imageId, int x, int y, const DWORD colors[4]);
    void SetImageRect(int imageId, int x, int y, int w, int h, DWORD argb);
    void SetImageId(int imageId);
    int GetImageId() const { return m_imageId; }
    void SetColorMode(DWORD mode) { m_colorMode = mode; }

protected:
    // Turns the four corners (strip order) about the pivot when rotation is on.
    void RotateCorners(float x[4], float y[4]) const;
    // FALSE when the primitive is in no link or lies outside the link's rectangle.
    BOOL MeetsOwnerLink(const RECT* linkRect) const;
    // Draws the built quad with the texture on stage 0.
    void DrawTexturedQuad(CDX3DDevice* device, IDirect3DTexture9* texture);

    int m_imageId;
    DWORD m_colorMode;  // 0: image colour times vertex colour; else vertex colour shaped by the image's alpha
    BOOL m_bHasImage;   // the last build found the image
};
