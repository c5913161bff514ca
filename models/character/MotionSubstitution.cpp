#include "models/character/MotionSubstitution.h"

#include <stddef.h>

namespace
{
// The four body groups. A and B hold only ids from 239 to 457, C only ids
// from 246 to 500, so the range checks the groups once had are implied.
const uint16_t kBodyGroupA[] = {239, 240, 241, 242, 253, 254, 255, 256,
                                262, 272, 367, 368, 430, 431, 457};
const uint16_t kBodyGroupB[] = {243, 244, 270, 273};
const uint16_t kBodyGroupC[] = {246, 247, 248, 249, 250, 251, 257, 258, 259, 264, 265,
                                267, 268, 269, 271, 274, 275, 490, 499, 500};
const uint16_t kBodyGroupD[] = {239, 240, 241, 242, 243, 244, 245, 252, 253, 254,
                                255, 256, 262, 263, 266, 270, 272, 273, 367, 368,
                                430, 431, 456, 457};

template <size_t N>
bool InGroup(const uint16_t (&group)[N], uint16_t bodyId)
{
    for (size_t i = 0; i < N; ++i)
        if (group[i] == bodyId)
            return true;
    return false;
}

// One row per substituted motion: the replacement for each group, 0 = none.
struct SMotionSubstitute
{
    int motionId;
    int groupA;
    int groupB;
    int groupC;
    int groupD;
};

const SMotionSubstitute kSubstitutes[] = {
    {3, 177, 180, 0, 0},     {4, 178, 181, 0, 0},     {5, 179, 182, 0, 0},
    {30, 0, 0, 183, 184},    {107, 0, 0, 185, 0},     {129, 186, 189, 0, 0},
    {130, 187, 190, 0, 0},   {131, 188, 191, 0, 0},
};
}  // namespace

int RemapMotionForBody(uint16_t bodyId, int motionId)
{
    for (const SMotionSubstitute& row : kSubstitutes)
    {
        if (row.motionId != motionId)
            continue;
        if (row.groupA && InGroup(kBodyGroupA, bodyId))
            return row.groupA;
        if (row.groupB && InGroup(kBodyGroupB, bodyId))
            return row.groupB;
        if (row.groupC && InGroup(kBodyGroupC, bodyId))
            return row.groupC;
        if (row.groupD && InGroup(kBodyGroupD, bodyId))
            return row.groupD;
        return motionId;
    }
    return motionId;
}
