// Small numeric helpers shared by the cloud sources.
#pragma once

#include <cmath>
#include <cstdlib>

// The C library generator as the clouds use it: 0..32767 over 32767.
inline float CloudRand01()
{
    return static_cast<float>(rand()) / 32767.0f;
}

inline float CloudClamp01(float v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// A pair scaled to length 1; a zero pair stays zero.
inline void CloudNormalise2(float& a, float& b)
{
    const float l = sqrtf(a * a + b * b);
    if (l > 0.0f) {
        a /= l;
        b /= l;
    }
}
