#include <gtest/gtest.h>

#include "data/Checksum.h"

TEST(Checksum, PublishedCheckValues)
{
    const char* check = "123456789";
    CCrc32 crc;
    crc.Update(check, 9);
    EXPECT_EQ(0xCBF43926u, crc.GetValue());

    BuildCrc16Table();
    EXPECT_EQ(0x906E, Crc16(check, 9));
    EXPECT_EQ(0, Crc16(check, 0));

    // Fed in pieces, the running value is the same.
    CCrc32 pieces;
    pieces.Update(check, 4);
    pieces.Update(check + 4, 5);
    EXPECT_EQ(crc.GetValue(), pieces.GetValue());
}

TEST(Checksum, TickDiffAcrossTheWrap)
{
    EXPECT_EQ(5u, TickDiff(10, 15));
    EXPECT_EQ(4294967290u, TickDiff(10, 5));
    EXPECT_EQ(0x1Fu, TickDiff(0xFFFFFFF0, 0x10));
}
