// Base64 with the standard alphabet and "=" padding, on caller buffers: no
// allocation, no line breaks, no terminating zero written.
#pragma once

#include <cstddef>

// 4 x ceil(n / 3); 0 for 0.
size_t Base64EncodedLength(size_t n);
// Characters written, or -1 for a missing buffer or too small a capacity.
int Base64Encode(const void* source, size_t sourceLength, char* destination, size_t capacity);
// Bytes written, or -1 for a missing buffer or a result past capacity.
// Characters outside the alphabet ("=", blanks, line breaks, zeros) are skipped.
int Base64Decode(const char* source, size_t sourceLength, void* destination, size_t capacity);
