// Colour operations on four-float colours (r, g, b, a; D3DXCOLOR layout), in
// place, and the key curve that turns timed four-component keys into a chain
// of cubic segments (paths of moving objects, camera moves).
#pragma once

#include <d3dx9math.h>

#include "engine/objects/EngineMath.h"

class CColorValue : public D3DXCOLOR
{
public:
    CColorValue() : D3DXCOLOR(0.0f, 0.0f, 0.0f, 0.0f) {}
    CColorValue(float red, float green, float blue, float alpha) : D3DXCOLOR(red, green, blue, alpha) {}

    void ColorAdd(const D3DXCOLOR& c);
    void ColorModulate(const D3DXCOLOR& c);
    void ColorScale(float s);
    void ColorLerp(const D3DXCOLOR& a, const D3DXCOLOR& b, float t);
    void ColorMulAdd(const D3DXCOLOR& a, const D3DXCOLOR& b, float s);
    void ColorAddScaled(const D3DXCOLOR& c, float s);
    void ColorSaturate();
};

// A box kept as half size and centre after a leading word that is left alone.
struct SCornerBox
{
    DWORD tag;
    D3DXVECTOR4 halfSize;
    D3DXVECTOR4 centre;

    void SetFromCorners(const D3DXVECTOR4& a, const D3DXVECTOR4& b);
};

struct SColorModulation
{
    D3DXCOLOR multiplyA;
    D3DXCOLOR multiplyB;
    D3DXCOLOR addA;
    D3DXCOLOR addB;
    float weight;

    void Combine(const SColorModulation& other);
};

class CKeyCurve
{
public:
    CKeyCurve();
    ~CKeyCurve();

    void Clear();
    BOOL Allocate(UINT n);
    // Every segment the constant (0, 0, 0, 1): the neutral rotation.
    BOOL InitIdentity(UINT n);
    BOOL SetLinear(float t0, const D3DXVECTOR4& value, const D3DXVECTOR4& slope);
    // n >= 2 keys; after the last key the curve goes on in a straight line.
    BOOL Build(UINT n, const float* times, const D3DXVECTOR4* keys, const D3DXVECTOR4& startSlope);
    // The last segment whose start time is not above t (segment 0 before the first).
    CurveSegment* FindSegment(float t);

    UINT GetCapacity() const { return m_capacity; }
    UINT GetUsed() const { return m_used; }
    CurveSegment* GetSegment(UINT i) { return &m_pSegments[i]; }

private:
    CKeyCurve(const CKeyCurve&);
    CKeyCurve& operator=(const CKeyCurve&);

    UINT m_capacity;
    UINT m_used;
    CurveSegment* m_pSegments;
};
