#include <gtest/gtest.h>

TEST(Platform, AnsiCodePageIsKorean) { EXPECT_EQ(949u, GetACP()); }
