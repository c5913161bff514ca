// Machine identifier and the hex digests of the network layer.
#pragma once

#include <cstddef>
#include <cstdint>

// 32 lower-case hex digits (MD5 of the MAC and first IPv4 address of the
// adapter that reaches the server) and a terminator into out (33 chars at
// least). Returns 0, or a Windows error code: 87 null out, 50 no route,
// 232 no adapter list or no matching adapter, 8 no memory.
uint32_t GetMachineId(uint32_t serverAddressNetOrder, char* out);

// 40 lower-case hex digits and a terminator when outCapacity >= 41; else out is untouched.
void Sha1Hex(const void* bytes, size_t length, char* out, size_t outCapacity);

// 32 lower-case hex digits and a terminator; 1, or 0 for a null input.
int Md5Hex(const void* bytes, size_t length, char* out);
