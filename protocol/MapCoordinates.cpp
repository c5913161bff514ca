#include "protocol/MapCoordinates.h"

#include <cmath>

namespace {

struct SDirectionTable {
    float x[kDirectionCodeCount];
    float z[kDirectionCodeCount];
    // Entry i is code i - 90: the heading of 2 * code degrees, measured from
    // the -z axis towards +x, as DirectionToByte measures it.
    SDirectionTable()
    {
        const double kDegreesToRadians = 3.14159265358979323846 / 180.0;
        for (int i = 0; i < kDirectionCodeCount; ++i) {
            const double angle = 2.0 * (i - 90) * kDegreesToRadians;
            x[i] = static_cast<float>(std::sin(angle));
            z[i] = static_cast<float>(-std::cos(angle));
        }
    }
};

const SDirectionTable& DirectionTable()
{
    static const SDirectionTable table;
    return table;
}

} // namespace

void MapToWorldPosition3D(D3DXVECTOR4* out, int32_t x, int32_t y, int32_t z)
{
    out->x = static_cast<float>(x) * kMapToWorldScale;
    out->y = static_cast<float>(y) * kMapToWorldScale;
    out->z = static_cast<float>(z) * kMapToWorldScale;
    out->w = 1.0f;
}

void MapToWorldScalar(float* out, int32_t value)
{
    *out = static_cast<float>(value) * kMapToWorldScale;
}

void DirectionFromByte(D3DXVECTOR4* out, int code)
{
    const int index = ((code + 90) % kDirectionCodeCount + kDirectionCodeCount) % kDirectionCodeCount;
    const SDirectionTable& table = DirectionTable();
    out->x = table.x[index];
    out->y = 0.0f;
    out->z = table.z[index];
    out->w = 0.0f;
}

void DirectionFromByte(D3DXVECTOR4* out, const int8_t* code)
{
    DirectionFromByte(out, static_cast<int>(*code));
}

signed char DirectionToByte(float x, float z)
{
    const double degrees = std::atan2(static_cast<double>(x), -static_cast<double>(z)) * 180.0 / 3.14159265358979;
    return static_cast<signed char>(static_cast<int>(std::floor(degrees / 2.0 + 0.5)));
}
