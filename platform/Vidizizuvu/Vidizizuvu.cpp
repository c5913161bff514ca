// The sealing library. A sealed text is "V1" followed by the unpadded
// URL-safe base64 of an AES-256-GCM blob (nonce, ciphertext, tag), so it is
// safe in the registry, in a profile file and on a command line. The two
// families use different associated data, and the text family binds its
// context number, so nothing opens in the wrong place.
//
// The key is one setting: the environment variable MRV_SEAL_KEY (64 hex
// digits) when it is set, else the built-in default below. A set but
// malformed value disables sealing rather than falling back silently.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Vidizizuvu/Vidizizuvu.h"
#include "platform/crypto/Aead.h"

namespace {

const char kKeyVariable[] = "MRV_SEAL_KEY";
const char kDefaultKeyHex[] = "6d61726976656c2d7365616c2d6b65792d6275696c742d696e2d64656661756c";
const char kPrefix[] = "V1";
const size_t kPrefixChars = 2;
const char kRecordDomain[] = "Vidizizuvu.record.v1";
const char kTextDomain[] = "Vidizizuvu.text.v1";
// Far above any text the client keeps; keeps every size computation in int.
const int kMaxPlainBytes = 1 << 20;

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseKey(const char* hex, uint8_t key[kAeadKeyBytes])
{
    if (strlen(hex) != 2 * kAeadKeyBytes)
        return false;
    for (size_t i = 0; i < kAeadKeyBytes; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        key[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

bool GetKey(uint8_t key[kAeadKeyBytes])
{
    char value[2 * kAeadKeyBytes + 2];
    DWORD length = GetEnvironmentVariableA(kKeyVariable, value, sizeof value);
    if (length == 0)
        return ParseKey(kDefaultKeyHex, key);
    if (length >= sizeof value)
        return false;
    return ParseKey(value, key);
}

size_t EncodedChars(size_t bytes) { return (bytes * 4 + 2) / 3; }

std::string EncodeText(const std::vector<uint8_t>& blob)
{
    std::string out(kPrefix);
    out.reserve(kPrefixChars + EncodedChars(blob.size()));
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : blob) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(acc >> bits) & 63];
        }
    }
    if (bits > 0)
        out += kAlphabet[(acc << (6 - bits)) & 63];
    return out;
}

int AlphabetValue(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// Strict: the prefix, alphabet characters only, no impossible length, and
// unused trailing bits zero, so every blob has exactly one text.
bool DecodeText(const char* text, std::vector<uint8_t>& blob)
{
    blob.clear();
    if (text == nullptr || strncmp(text, kPrefix, kPrefixChars) != 0)
        return false;
    const char* body = text + kPrefixChars;
    size_t chars = strlen(body);
    if (chars % 4 == 1 || chars > EncodedChars(kMaxPlainBytes + kAeadOverheadBytes))
        return false;
    blob.reserve(chars * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < chars; ++i) {
        int v = AlphabetValue(body[i]);
        if (v < 0)
            return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            blob.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0)
        return false;
    return true;
}

std::vector<uint8_t> TextDomain(DWORD context)
{
    std::vector<uint8_t> aad(kTextDomain, kTextDomain + sizeof kTextDomain - 1);
    for (int i = 0; i < 4; ++i)
        aad.push_back(static_cast<uint8_t>(context >> (8 * i)));
    return aad;
}

bool Seal(const std::vector<uint8_t>& aad, const void* plain, size_t plainBytes, std::string& text)
{
    uint8_t key[kAeadKeyBytes];
    if (plainBytes > static_cast<size_t>(kMaxPlainBytes) || !GetKey(key))
        return false;
    std::vector<uint8_t> blob;
    bool ok = AeadSeal(key, aad.data(), aad.size(), plain, plainBytes, blob);
    SecureZeroMemory(key, sizeof key);
    if (ok)
        text = EncodeText(blob);
    return ok;
}

bool Open(const std::vector<uint8_t>& aad, const char* text, std::vector<uint8_t>& plain)
{
    std::vector<uint8_t> blob;
    uint8_t key[kAeadKeyBytes];
    if (!DecodeText(text, blob) || !GetKey(key))
        return false;
    bool ok = AeadOpen(key, aad.data(), aad.size(), blob.data(), blob.size(), plain);
    SecureZeroMemory(key, sizeof key);
    return ok;
}

std::vector<uint8_t> RecordDomain()
{
    return std::vector<uint8_t>(kRecordDomain, kRecordDomain + sizeof kRecordDomain - 1);
}

char* CopyResult(const void* bytes, size_t count)
{
    char* out = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, count + 1));
    if (out) {
        memcpy(out, bytes, count);
        out[count] = '\0';
    }
    return out;
}

void Wipe(std::vector<uint8_t>& bytes)
{
    if (!bytes.empty())
        SecureZeroMemory(bytes.data(), bytes.size());
}

} // namespace

extern "C" {

__declspec(dllexport) int __cdecl Func0103(int inputSize)
{
    if (inputSize < 0 || inputSize > kMaxPlainBytes)
        return -1;
    return static_cast<int>(kPrefixChars + EncodedChars(inputSize + kAeadOverheadBytes) + 1);
}

__declspec(dllexport) int __cdecl Func0104(int sealedLength)
{
    if (sealedLength < 0)
        return -1;
    // Every opened byte takes more than one character of the text.
    return sealedLength < 1 ? 1 : sealedLength;
}

__declspec(dllexport) int __cdecl Func0101(const void* input, int inputSize, char* output, int outputSize)
{
    if (output == nullptr || outputSize <= 0 || inputSize < 0 || (input == nullptr && inputSize > 0))
        return 0;
    output[0] = '\0';
    std::string text;
    if (!Seal(RecordDomain(), input, static_cast<size_t>(inputSize), text))
        return 0;
    if (text.size() + 1 > static_cast<size_t>(outputSize))
        return 0;
    memcpy(output, text.c_str(), text.size() + 1);
    return 1;
}

__declspec(dllexport) int __cdecl Func0102(const char* sealed, void* output, int outputSize)
{
    if (output == nullptr || outputSize <= 0)
        return 0;
    std::vector<uint8_t> plain;
    if (!Open(RecordDomain(), sealed, plain))
        return 0;
    int result = 0;
    if (!plain.empty() && plain.size() <= static_cast<size_t>(outputSize)) {
        memcpy(output, plain.data(), plain.size());
        result = static_cast<int>(plain.size());
    }
    Wipe(plain);
    return result;
}

__declspec(dllexport) BOOL __cdecl Func0201(const char* plain, DWORD context, char** result)
{
    if (result == nullptr)
        return FALSE;
    *result = nullptr;
    if (plain == nullptr)
        return FALSE;
    std::string text;
    if (!Seal(TextDomain(context), plain, strlen(plain), text))
        return FALSE;
    *result = CopyResult(text.data(), text.size());
    return *result != nullptr;
}

__declspec(dllexport) BOOL __cdecl Func0202(const char* sealed, DWORD context, char** result)
{
    if (result == nullptr)
        return FALSE;
    *result = nullptr;
    std::vector<uint8_t> plain;
    if (!Open(TextDomain(context), sealed, plain))
        return FALSE;
    // A text sealed by Func0201 holds no zero byte; one that does is not ours.
    if (!plain.empty() && memchr(plain.data(), 0, plain.size()) != nullptr) {
        Wipe(plain);
        return FALSE;
    }
    *result = CopyResult(plain.data(), plain.size());
    Wipe(plain);
    return *result != nullptr;
}

__declspec(dllexport) void __cdecl Func0203(char* result)
{
    if (result)
        HeapFree(GetProcessHeap(), 0, result);
}

} // extern "C"
