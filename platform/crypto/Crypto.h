// The client's one wrapper over libgcrypt. Everything here is usable from the
// first call on: CryptoInit runs by itself when needed, once per process.
//
// Deliberate departures from libgcrypt's own defaults, each relied on by the
// connection kit and its peers:
// - Blowfish reads each 4-byte half of a block little-endian (libgcrypt reads
//   big-endian), in both directions, unless asked for the standard order, and
//   accepts the rare weak keys.
// - Big-number hex text is the kit's form: upper-case, no leading zero bytes,
//   zero as "0"; parsing is strict (hex digits only, either case).
// - A modular exponentiation with a zero modulus fails instead of aborting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Initialises libgcrypt once (thread-safe); false when the library is unusable.
bool CryptoInit();

// Cryptographically strong random bytes; false when the source failed.
bool CryptoRandomBytes(void* out, size_t count);

const size_t kSha1DigestBytes = 20;
const size_t kMd5DigestBytes = 16;
bool CryptoSha1(const void* data, size_t count, uint8_t out[kSha1DigestBytes]);
bool CryptoMd5(const void* data, size_t count, uint8_t out[kMd5DigestBytes]);

// Lower-case hex of bytes ("a1b2..."), two digits per byte.
std::string CryptoToHexLower(const uint8_t* bytes, size_t count);

// Blowfish in ECB over whole 8-byte blocks. The kit's byte order reads each
// 4-byte half little-endian; the standard order is the published algorithm's
// (big-endian halves, libgcrypt's own), which the benchmarks measure against.
enum EBlowfishOrder { kBlowfishKitOrder, kBlowfishStandardOrder };

class CBlowfishCipher {
public:
    static constexpr size_t kBlockBytes = 8;
    static constexpr size_t kMinKeyBytes = 1;
    static constexpr size_t kMaxKeyBytes = 56;

    explicit CBlowfishCipher(EBlowfishOrder order = kBlowfishKitOrder);
    ~CBlowfishCipher();
    CBlowfishCipher(const CBlowfishCipher&) = delete;
    CBlowfishCipher& operator=(const CBlowfishCipher&) = delete;

    // The standard key schedule over key bytes taken cyclically. Weak keys pass.
    bool SetKey(const uint8_t* key, size_t keyBytes);
    bool IsReady() const { return m_handle != nullptr; }
    // In place; length must be a multiple of the block.
    bool Encrypt(uint8_t* data, size_t length);
    bool Decrypt(uint8_t* data, size_t length);
    // One call for a whole frame: enciphers inLength bytes of in, followed by
    // zeros up to outLength (a multiple of the block, not below inLength),
    // into out. in and out are the same buffer or do not overlap.
    bool EncryptPadded(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength);
    // Deciphers length bytes (a multiple of the block) of in into out; the
    // same buffer or no overlap.
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t length);

private:
    EBlowfishOrder m_order;
    void* m_handle;
};

// AES (Rijndael, 128-bit blocks) in ECB over whole 16-byte blocks.
class CAesCipher {
public:
    static constexpr size_t kBlockBytes = 16;

    CAesCipher();
    ~CAesCipher();
    CAesCipher(const CAesCipher&) = delete;
    CAesCipher& operator=(const CAesCipher&) = delete;

    // 16, 24 or 32 key bytes.
    bool SetKey(const uint8_t* key, size_t keyBytes);
    bool IsReady() const { return m_handle != nullptr; }
    bool Encrypt(uint8_t* data, size_t length);
    bool Decrypt(uint8_t* data, size_t length);
    // As CBlowfishCipher's: zero padding up to outLength, one call per frame.
    bool EncryptPadded(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength);
    bool Decrypt(const uint8_t* in, uint8_t* out, size_t length);

private:
    void* m_handle;
};

// A non-negative big number.
class CBigNum {
public:
    CBigNum();
    ~CBigNum();
    CBigNum(const CBigNum& other);
    CBigNum& operator=(const CBigNum& other);

    // Hex digits of either case, at least one, nothing else (no sign, no
    // prefix, no spaces). False leaves the number unchanged.
    bool SetHex(const char* text, size_t length);
    bool SetHex(const std::string& text) { return SetHex(text.data(), text.size()); }
    // Unsigned big-endian bytes (leading zeros allowed).
    bool SetBytes(const uint8_t* bytes, size_t count);
    void SetWord(uint32_t value);

    // Upper-case hex without leading zero bytes; zero is "0".
    std::string ToHex() const;
    // Unsigned big-endian bytes without leading zeros; zero gives no bytes.
    std::vector<uint8_t> ToBytes() const;

    unsigned BitCount() const;
    bool IsOdd() const;
    bool IsZero() const;
    // -1, 0 or 1.
    int Compare(const CBigNum& other) const;
    int CompareWord(uint32_t value) const;
    // this - value; false (unchanged) when the result would be negative.
    bool SubtractWord(uint32_t value);

    // result = base ^ exponent mod modulus; false for a zero modulus.
    static bool ModPow(CBigNum& result, const CBigNum& base, const CBigNum& exponent, const CBigNum& modulus);

private:
    void* m_mpi;
};
