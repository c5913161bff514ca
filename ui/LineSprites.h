// Separators, heading plates, event-text backs, quantity marks and free thick
// lines. The textured members cut images of the graphic manager into slices
// (caps and a stretched middle, or nine pieces) drawn from the texture page
// of their first image; a slice whose image is unknown is left out.
#pragma once

#include <vector>

#include "ui/FlatTile.h"

// One slice of the last build, in screen pixels.
struct SLineSlice
{
    RECT rect;
    int image;
    DWORD leftColor;
    DWORD rightColor;
};

class CSliceSprite : public CFlatTile
{
public:
    CSliceSprite();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    const std::vector<SLineSlice>& GetSlices() const { return m_slices; }
    // Slices written by the last build (known images only).
    UINT GetWrittenSlices() const { return m_written; }

protected:
    // Lays out the slices over the screen rectangle r.
    virtual void Layout(const RECT& r) = 0;
    virtual UINT GetMaxSlices() const { return 3; }
    virtual int GetTextureImage() const = 0;
    virtual BOOL UsesAlphaTest() const { return FALSE; }
    virtual BOOL WrapsTexture() const { return FALSE; }
    // The texture coordinates of a slice from its image's rectangle.
    virtual void SliceUV(const SLineSlice& slice, const float* imageUV, float uv[4]) const;
    void AddSlice(LONG left, LONG top, LONG right, LONG bottom, int image, DWORD color);
    // Left cap, stretched middle and right cap over the full height.
    void AddHorizontalCaps(const RECT& r, int cap, int firstImage, DWORD capColor, DWORD middleColor);

    std::vector<SLineSlice> m_slices;
    UINT m_written;
};

// Top cap, stretched middle, bottom cap; the caps as high as the first image.
class CWindowVerticalLine : public CSliceSprite
{
public:
    CWindowVerticalLine() : m_styleVariant(0) {}
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

protected:
    void Layout(const RECT& r) override;
    int GetTextureImage() const override;
    BYTE m_styleVariant;
};

class CWindowHorizntalLine : public CSliceSprite
{
public:
    CWindowHorizntalLine() : m_styleVariant(0) {}
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

protected:
    void Layout(const RECT& r) override;
    int GetTextureImage() const override { return 93; }
    BYTE m_styleVariant;
};

class CWindowBlueLine : public CSliceSprite
{
public:
    CWindowBlueLine() : m_styleVariant(0) {}
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

protected:
    void Layout(const RECT& r) override;
    int GetTextureImage() const override { return 96; }
    BYTE m_styleVariant;
};

// Heading plate: white 16-pixel caps (half the width each when narrower
// than 32) and a middle in the plate's colour.
class CIndexBack : public CSliceSprite
{
public:
    CIndexBack() : m_styleVariant(0) {}
    BOOL GetStyleVariant() const override { return m_styleVariant; }
    void SetStyleVariant(BYTE variant) override { m_styleVariant = variant; }

protected:
    void Layout(const RECT& r) override;
    int GetTextureImage() const override;
    BOOL UsesAlphaTest() const override { return TRUE; }
    BYTE m_styleVariant;
};

// A title strip whose texture repeats every 32 pixels, white on the left
// fading to a pale blue on the right.
class CTitleBackLine : public CSliceSprite
{
protected:
    void Layout(const RECT& r) override;
    UINT GetMaxSlices() const override { return 1; }
    int GetTextureImage() const override { return 1081; }
    BOOL WrapsTexture() const override { return TRUE; }
    void SliceUV(const SLineSlice& slice, const float* imageUV, float uv[4]) const override;
};

// Nine pieces with 32-pixel borders behind event texts.
class CEventSentenceBack : public CSliceSprite
{
protected:
    void Layout(const RECT& r) override;
    UINT GetMaxSlices() const override { return 9; }
    int GetTextureImage() const override { return 1146; }
    BOOL UsesAlphaTest() const override { return TRUE; }
};

// A quantity as a row of marks: tens, a five and ones.
class CBarQuantity : public CSliceSprite
{
public:
    enum { kMaxMarks = 5, kHeight = 20, kMarkTen = 0, kMarkFive = 1, kMarkOne = 2 };

    CBarQuantity();

    BOOL HitTest(const POINT* pt) override;

    void SetQuantity(const POINT* pos, int baseImage, int quantity, DWORD argb);
    void SetQuantity(int x, int y, int baseImage, int quantity, DWORD argb);
    int GetQuantity() const { return m_quantity; }
    int GetMarkCount() const { return m_markCount; }
    int GetMark(int i) const { return i >= 0 && i < m_markCount ? m_marks[i] : -1; }
    int GetMarksWidth() const { return m_width; }

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxSlices() const override { return kMaxMarks; }
    int GetTextureImage() const override { return m_baseImage; }

    int m_quantity;
    int m_marks[kMaxMarks];
    int m_markCount;
    int m_width;
    int m_height;
    int m_baseImage;
};

// A free thick line in the four corner colours, without a texture.
class CMvLineSprite : public CFlatTile
{
public:
    enum { kBufferBytes = 160, kWrittenBytes = 80 };

    CMvLineSprite();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    void SetLine(const POINT* from, const POINT* to, int width, DWORD argb);
    // The four strip corners of the last build, on screen.
    const POINT* GetCorners() const { return m_corners; }

protected:
    POINT m_from;
    POINT m_to;
    int m_width;
    POINT m_corners[4];
};
