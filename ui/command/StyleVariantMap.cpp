#include "ui/command/StyleVariantMap.h"

namespace
{
const BYTE kLegacyLook = 1;

struct SMapPair
{
    int from;
    int to;
};

template <size_t N>
int MapByTable(BYTE styleVariant, int value, const SMapPair (&table)[N])
{
    if (styleVariant != kLegacyLook)
        return value;
    for (const SMapPair& pair : table)
        if (pair.from == value)
            return pair.to;
    return value;
}

// Value in [first, last] moves by delta.
int MapByRange(BYTE styleVariant, int value, int first, int last, int delta)
{
    if (styleVariant != kLegacyLook || value < first || value > last)
        return value;
    return value + delta;
}

const SMapPair kFrameStyles[] = {{0, 24}, {1, 27}, {2, 28}, {3, 29}, {5, 26}, {8, 25}};
const SMapPair kSkinImages[] = {{4, 4042},   {7, 4045},   {10, 4048}, {34, 4051},
                                {13, 4054}, {139, 4057}, {142, 4060}, {37, 4063}};
}

int MapFrameStyle(BYTE v, int value) { return MapByTable(v, value, kFrameStyles); }
int MapSkinImage(BYTE v, int value) { return MapByTable(v, value, kSkinImages); }
int MapButtonSkinImage(BYTE v, int value) { return MapByRange(v, value, 711, 713, 147 - 711); }
int MapIndexBackImage(BYTE v, int value) { return MapByRange(v, value, 811, 813, 162 - 811); }
int MapScrollArrowImage(BYTE v, int value) { return MapByRange(v, value, 840, 842, 150 - 840); }
int MapScrollArrowImage2(BYTE v, int value) { return MapByRange(v, value, 843, 845, 153 - 843); }
int MapScrollBarImage(BYTE v, int value) { return MapByRange(v, value, 852, 856, 156 - 852); }
int MapScrollThumbImage(BYTE v, int value) { return MapByRange(v, value, 864, 864, 161 - 864); }
int MapVerticalLineImage(BYTE v, int value) { return MapByRange(v, value, 90, 92, 144 - 90); }
int MapHorizontalLineImage(BYTE, int value) { return value; }
int MapBlueLineImage(BYTE, int value) { return value; }

int MapCommandButtonBackImage(BYTE v, int value)
{
    return v == kLegacyLook && value >= 129 && value <= 131 ? -1 : value;
}

int MapCommandWindowImage(BYTE, int value) { return value; }
int MapSelectWordImage(BYTE v, int value) { return MapByRange(v, value, 18, 26, 165 - 18); }
int MapSelectWordFrameImage(BYTE v, int value) { return MapByRange(v, value, 27, 35, 174 - 27); }
int MapPlateImage(BYTE, int value) { return value; }
