#include <gtest/gtest.h>

#include "models/character/MotionSubstitution.h"

TEST(MotionSubstitutionTest, BodiesTakeTheirOwnMotions)
{
    struct
    {
        int body;
        int motion;
        int expected;
    } const cases[] = {
        {239, 3, 177},  {457, 5, 179},  {243, 3, 180},  {273, 4, 181},  {244, 5, 182},
        {262, 129, 186}, {431, 131, 188}, {270, 130, 190}, {243, 131, 191},
        {490, 30, 183}, {246, 30, 183}, {500, 107, 185}, {251, 107, 185},
        {456, 30, 184}, {239, 30, 184}, {245, 30, 184},
        {456, 3, 3},     // 456 is in neither A nor B
        {245, 107, 107}, // group D has no 107 of its own
        {490, 3, 3},     // group C has none for 3
        {0, 3, 3},       {238, 3, 3},   {458, 129, 129}, {501, 107, 107},
        {239, 6, 6},     {239, 0, 0},   {239, -1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, RemapMotionForBody(static_cast<uint16_t>(c.body), c.motion))
            << "body " << c.body << " motion " << c.motion;
}
