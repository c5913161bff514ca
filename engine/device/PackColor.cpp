#include "engine/device/PackColor.h"

#include <cmath>

namespace
{
// The product of a float and 255 is exact in a double (24 + 8 bits), and the
// remainder of its truncation keeps the low byte for every finite value
// without converting an out-of-range float to an integer.
DWORD PackChannel(float value)
{
    if (!std::isfinite(value))
        return 0;
    double low = std::fmod(std::trunc(static_cast<double>(value) * 255.0), 256.0);
    if (low < 0.0)
        low += 256.0;
    return static_cast<DWORD>(low);
}
}  // namespace

DWORD PackColor(float r, float g, float b, float a)
{
    return PackChannel(a) << 24 | PackChannel(r) << 16 | PackChannel(g) << 8 | PackChannel(b);
}
