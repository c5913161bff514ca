#include "ui/command/SharedWindowHelpers.h"

namespace
{
const int kFirstKindImage = 607;
const int kKindCount = 20;
const int kFirstRankImage = 131408;
const int kTopRankImage = 131414;  // rank 5 stands apart from ranks 1 to 4
const DWORD kDimFactor = 144;
}

int GetKindImage607(int kind)
{
    // Kinds 18 and 19 have their images swapped.
    if (kind == 18)
        return 625;
    if (kind == 19)
        return 624;
    if (kind < 1 || kind > kKindCount)
        return -1;
    return kFirstKindImage + kind - 1;
}

int GetRankImage(int rank)
{
    if (rank >= 1 && rank <= 4)
        return kFirstRankImage + rank - 1;
    return rank == 5 ? kTopRankImage : -1;
}

DWORD DimColor(DWORD argb, BOOL dim)
{
    if (!dim)
        return argb;
    DWORD out = argb & 0xFF000000;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((argb >> shift) & 0xFF) * kDimFactor) / 255) << shift;
    return out;
}
