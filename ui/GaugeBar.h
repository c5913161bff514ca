// Gauges: horizontal bars of a value against a maximum, drawn from three
// frame images (left cap, stretched middle, right cap) and a stretched fill
// image. Each gauge takes its value record as the caller fills it; widths
// are W x v / m in 64 bits and truncated, so large quantities do not wrap.
#pragma once

#include <vector>

#include "ui/FlatTile.h"

struct CBarInfo
{
    int x, y, width, height;
    UINT maximum;
    UINT value;
    DWORD fillColor;
    DWORD frameColor;
    UINT clampedMaximum;  // set by the gauge
    UINT clampedValue;    // set by the gauge
};

struct SSailorBarValues
{
    int x, y, width, height;
    UINT maximum;
    UINT valueA, valueB, valueC;
    DWORD colorA, colorB, colorC;
};

struct SActBarValues
{
    int x, y, width, height;
    UINT maximum;
    UINT valueA, valueB, valueC;
    UINT frame;  // non-zero: framed, values inside the frame
    DWORD colorA, colorB, colorC;
};

struct SCargoBarValues
{
    int x, y, width, height;
    UINT maximum;  // capacity
    UINT loadA, loadB;
};

struct SLassitudeBarValues
{
    int x, y, width, height;
    UINT maximum;
    UINT value;
    DWORD fillColor;
};

struct SRateBarValues
{
    int x, y, width, height;
    UINT maximum;
    UINT valueA, valueB;
    DWORD colorA, colorB;
};

struct SPointBarValues
{
    int x, y, width, height;
    UINT maximum;
    UINT valueA, valueB;
};

struct SInstallBarValues
{
    int x, y, width;
    UINT maximum;
    UINT value;
};

// One quad of a gauge as its last build laid it out, in screen pixels.
struct SGaugeQuad
{
    RECT rect;
    int image;
    DWORD color;
    BOOL additive;  // drawn with (source alpha, one)
};

class CMvBarBase : public CFlatTile
{
public:
    enum { kDefaultFrameImage = 108, kDefaultFillImage = 111, kCapWidth = 4 };

    CMvBarBase();

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    void SetImages(int frameImage, int fillImage);
    // Quads written by the last build: normal ones, then additive ones.
    int GetQuadCount() const { return m_quadCount; }
    int GetAdditiveQuadCount() const { return m_additiveCount; }
    // The quads of the last build, normal ones first.
    const std::vector<SGaugeQuad>& GetQuads() const { return m_layout; }
    // W x v / m, truncated; 0 when m is 0.
    static UINT ScaleWidth(int width, UINT64 value, UINT64 maximum);

protected:
    // Lays the gauge out over the screen rectangle r.
    virtual void Layout(const RECT& r) = 0;
    virtual UINT GetMaxQuads() const { return 4; }

    void AddFrame(const RECT& r, DWORD color);
    void AddSegment(int left, int top, int right, int bottom, DWORD color, BOOL additive = FALSE);
    void SetFrameRect(int x, int y, int width, int height);
    // W x min(v, m) / m from the inner left edge, at least a pixel for v > 0;
    // returns the width.
    int AddLeadSegment(const RECT& in, UINT value, UINT maximum, DWORD color);
    // The part of value beyond the lead's a pixels, cut at the inner right
    // edge, while the lead is below the maximum.
    void AddAppendedSegment(const RECT& in, int a, UINT lead, UINT value, UINT maximum, DWORD color);

    int m_quadCount;
    int m_additiveCount;
    int m_frameImage;
    int m_fillImage;
    std::vector<SGaugeQuad> m_layout;
};

class CMvBar : public CMvBarBase
{
public:
    CMvBar();
    void SetValues(const CBarInfo* values);
    void SetFillAlpha(int alpha);
    const CBarInfo& GetValues() const { return m_values; }

protected:
    void Layout(const RECT& r) override;
    CBarInfo m_values;
};

class CMvLassitudeBar : public CMvBarBase
{
public:
    CMvLassitudeBar();
    void SetValues(const SLassitudeBarValues* values);

protected:
    void Layout(const RECT& r) override;
    SLassitudeBarValues m_values;
};

class CMvInstallBar : public CMvBarBase
{
public:
    CMvInstallBar();
    void SetValues(const SInstallBarValues* values);

protected:
    void Layout(const RECT& r) override;
    SInstallBarValues m_values;
};

// Value A against the maximum, value B as a brightening overlay over it.
class CMvSailorBar : public CMvBarBase
{
public:
    CMvSailorBar();
    void SetValues(const SSailorBarValues* values);

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxQuads() const override { return 5; }
    // The shaded part beyond value C (the Ex form only).
    virtual void LayoutShade(int innerLeft, int innerTop, int innerRight, int innerBottom) {}
    SSailorBarValues m_values;
};

class CMvSailorBarEx : public CMvSailorBar
{
protected:
    UINT GetMaxQuads() const override { return 6; }
    void LayoutShade(int innerLeft, int innerTop, int innerRight, int innerBottom) override;
};

class CMvActBar : public CMvBarBase
{
public:
    CMvActBar();
    void SetValues(const SActBarValues* values);

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxQuads() const override { return 6; }
    SActBarValues m_values;
};

class CMvPointBar : public CMvBarBase
{
public:
    CMvPointBar();
    void SetValues(const SPointBarValues* values);

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxQuads() const override { return 5; }
    SPointBarValues m_values;
};

// Two loads side by side against a capacity; over capacity both scale by
// their total and a full hold fills the bar exactly.
class CMvCargoBar : public CMvBarBase
{
public:
    CMvCargoBar();
    void SetValues(const SCargoBarValues* values);
    const SCargoBarValues& GetValues() const { return m_values; }

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxQuads() const override { return 5; }
    SCargoBarValues m_values;
};

// Two values stacked; over the maximum both scale by their total.
class CMvRateBar : public CMvBarBase
{
public:
    CMvRateBar();
    void SetValues(const SRateBarValues* values);

protected:
    void Layout(const RECT& r) override;
    UINT GetMaxQuads() const override { return 5; }
    SRateBarValues m_values;
};
