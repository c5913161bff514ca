#include "data/Base64.h"

#include <climits>
#include <cstdint>

namespace
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

size_t Base64EncodedLength(size_t n)
{
    return (n / 3 + (n % 3 != 0 ? 1 : 0)) * 4;
}

int Base64Encode(const void* source, size_t sourceLength, char* destination, size_t capacity)
{
    if (!source || !destination || sourceLength > (size_t)INT_MAX / 4 * 3)
        return -1;
    const size_t need = Base64EncodedLength(sourceLength);
    if (capacity < need)
        return -1;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    char* out = destination;
    size_t i = 0;
    for (; i + 3 <= sourceLength; i += 3) {
        const uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8 | in[i + 2];
        *out++ = kAlphabet[v >> 18 & 63];
        *out++ = kAlphabet[v >> 12 & 63];
        *out++ = kAlphabet[v >> 6 & 63];
        *out++ = kAlphabet[v & 63];
    }
    const size_t rest = sourceLength - i;
    if (rest == 1) {
        *out++ = kAlphabet[in[i] >> 2];
        *out++ = kAlphabet[(in[i] & 3) << 4];
        *out++ = '=';
        *out++ = '=';
    } else if (rest == 2) {
        const uint32_t v = (uint32_t)in[i] << 8 | in[i + 1];
        *out++ = kAlphabet[v >> 10 & 63];
        *out++ = kAlphabet[v >> 4 & 63];
        *out++ = kAlphabet[(v & 15) << 2];
        *out++ = '=';
    }
    return static_cast<int>(need);
}

int Base64Decode(const char* source, size_t sourceLength, void* destination, size_t capacity)
{
    if (!source || !destination)
        return -1;
    unsigned char* out = static_cast<unsigned char*>(destination);
    size_t written = 0;
    size_t pos = 0;
    while (pos < sourceLength) {
        uint32_t bits = 0;
        int taken = 0;
        while (taken < 4 && pos < sourceLength) {
            const int v = ValueOf(static_cast<unsigned char>(source[pos++]));
            if (v < 0)
                continue;
            bits = bits << 6 | (uint32_t)v;
            ++taken;
        }
        const size_t bytes = (size_t)taken * 6 / 8;
        if (bytes > capacity - written)
            return -1;
        // The step's bits, highest first; bits past the last whole byte are dropped.
        const int totalBits = taken * 6;
        for (size_t b = 0; b < bytes; ++b)
            out[written + b] = static_cast<unsigned char>(bits >> (totalBits - 8 * (int)(b + 1)));
        written += bytes;
        if (written > (size_t)INT_MAX)
            return -1;
    }
    return static_cast<int>(written);
}
