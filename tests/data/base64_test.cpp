#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/Base64.h"

namespace
{
std::string Encode(const std::string& plain)
{
    char out[64];
    const int n = Base64Encode(plain.data(), plain.size(), out, sizeof out);
    return n < 0 ? "<fail>" : std::string(out, static_cast<size_t>(n));
}

int Decode(const std::string& text, std::string& plain, size_t capacity = 64)
{
    char out[64] = {};
    const int n = Base64Decode(text.data(), text.size(), out, capacity);
    plain.assign(out, n > 0 ? static_cast<size_t>(n) : 0);
    return n;
}
}  // namespace

// The test vectors of RFC 4648, section 10, both ways.
TEST(Base64, PublishedVectors)
{
    const struct {
        const char* plain;
        const char* encoded;
    } rows[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.plain);
        EXPECT_EQ(r.encoded, Encode(r.plain));
        EXPECT_EQ(strlen(r.encoded), Base64EncodedLength(strlen(r.plain)));
        std::string plain;
        EXPECT_EQ(static_cast<int>(strlen(r.plain)), Decode(r.encoded, plain));
        EXPECT_EQ(r.plain, plain);
    }
    EXPECT_EQ(8u, Base64EncodedLength(4));
    // All 256 byte values survive the round trip.
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    char text[344];
    ASSERT_EQ(344, Base64Encode(all, sizeof all, text, sizeof text));
    unsigned char back[256];
    ASSERT_EQ(256, Base64Decode(text, sizeof text, back, sizeof back));
    EXPECT_EQ(0, memcmp(all, back, sizeof all));
}

TEST(Base64, SkippedCharactersPaddingAndLimits)
{
    std::string plain;
    EXPECT_EQ(3, Decode("Zm 9\r\nv", plain));
    EXPECT_EQ("foo", plain);
    EXPECT_EQ(1, Decode("Zg", plain));
    EXPECT_EQ("f", plain);
    EXPECT_EQ(1, Decode("Zg==", plain));
    // An embedded zero is skipped like any other character outside the alphabet.
    EXPECT_EQ(3, Decode(std::string("Zm\0" "9v", 5), plain));
    EXPECT_EQ("foo", plain);
    // One lone character gives no byte.
    EXPECT_EQ(3, Decode("Zm9vY", plain));

    // Four characters into a capacity of 2: refused, nothing written.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(-1, Base64Decode("Zm9v", 4, out, 2));
    EXPECT_EQ('x', out[0]);
    EXPECT_EQ(-1, Base64Decode(nullptr, 4, out, 4));
    EXPECT_EQ(-1, Base64Decode("Zm9v", 4, nullptr, 4));
    EXPECT_EQ(0, Base64Decode("", 0, out, 4));

    char small[7];
    EXPECT_EQ(-1, Base64Encode("foob", 4, small, sizeof small));
    EXPECT_EQ(-1, Base64Encode(nullptr, 4, small, sizeof small));
    EXPECT_EQ(-1, Base64Encode("f", 1, nullptr, 8));
}
