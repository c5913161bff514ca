// libgcrypt behind the client's own conventions (see Crypto.h).
#include "platform/crypto/Crypto.h"

#include <cstring>

#include <gcrypt.h>

namespace {

bool InitOnce()
{
    if (!gcry_check_version(GCRYPT_VERSION))
        return false;
    // The client keeps no long-lived secrets in cipher handles worth locking
    // into secure memory, and secure memory is not available under every host.
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
    return true;
}

gcry_mpi_t Mpi(void* p) { return static_cast<gcry_mpi_t>(p); }
gcry_cipher_hd_t Cipher(void* p) { return static_cast<gcry_cipher_hd_t>(p); }

// The kit's Blowfish halves are little-endian, libgcrypt's big-endian: the
// bytes of every 4-byte word are reversed on the way in and out. Word loads
// and stores let the compiler do this a register (or a vector) at a time.
uint32_t LoadSwapped(const uint8_t* p)
{
    uint32_t w;
    memcpy(&w, p, 4);
    return __builtin_bswap32(w);
}

void SwapWords(const uint8_t* in, uint8_t* out, size_t words)
{
    for (size_t i = 0; i < words; ++i) {
        const uint32_t w = LoadSwapped(in + 4 * i);
        memcpy(out + 4 * i, &w, 4);
    }
}

// One libgcrypt call over bytes already in the library's order; in and out
// are one buffer or do not overlap.
bool CallLibrary(void* handle, const uint8_t* in, uint8_t* out, size_t length, bool encrypt)
{
    gcry_cipher_hd_t h = Cipher(handle);
    const uint8_t* source = in == out ? nullptr : in;
    const size_t sourceLength = in == out ? 0 : length;
    return (encrypt ? gcry_cipher_encrypt(h, out, length, source, sourceLength)
                    : gcry_cipher_decrypt(h, out, length, source, sourceLength)) == 0;
}

// A ready cipher, whole blocks out, no more in than out, and buffers where
// there are bytes.
bool PaddedArgumentsOk(const void* handle, const uint8_t* in, size_t inLength, const uint8_t* out, size_t outLength,
                       size_t block)
{
    return handle != nullptr && outLength % block == 0 && inLength <= outLength &&
           (out != nullptr || outLength == 0) && (in != nullptr || inLength == 0);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

bool CryptoInit()
{
    static const bool ok = InitOnce();
    return ok;
}

bool CryptoRandomBytes(void* out, size_t count)
{
    if (!CryptoInit() || (out == nullptr && count > 0))
        return false;
    if (count > 0)
        gcry_randomize(out, count, GCRY_STRONG_RANDOM);
    return true;
}

bool CryptoSha1(const void* data, size_t count, uint8_t out[kSha1DigestBytes])
{
    if (!CryptoInit() || out == nullptr || (data == nullptr && count > 0))
        return false;
    gcry_md_hash_buffer(GCRY_MD_SHA1, out, data, count);
    return true;
}

bool CryptoMd5(const void* data, size_t count, uint8_t out[kMd5DigestBytes])
{
    if (!CryptoInit() || out == nullptr || (data == nullptr && count > 0))
        return false;
    gcry_md_hash_buffer(GCRY_MD_MD5, out, data, count);
    return true;
}

std::string CryptoToHexLower(const uint8_t* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 15]);
    }
    return text;
}

// ---------------------------------------------------------------- Blowfish

CBlowfishCipher::CBlowfishCipher(EBlowfishOrder order) : m_order(order), m_handle(nullptr) {}

CBlowfishCipher::~CBlowfishCipher()
{
    if (m_handle)
        gcry_cipher_close(Cipher(m_handle));
}

bool CBlowfishCipher::SetKey(const uint8_t* key, size_t keyBytes)
{
    if (m_handle) {
        gcry_cipher_close(Cipher(m_handle));
        m_handle = nullptr;
    }
    if (!CryptoInit() || key == nullptr || keyBytes < kMinKeyBytes || keyBytes > kMaxKeyBytes)
        return false;
    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, GCRY_CIPHER_BLOWFISH, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return false;
    // About one key in 30,000 is "weak" to libgcrypt; refusing them would
    // drop that share of connections, and the peer accepts them.
    gcry_cipher_ctl(h, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
    gcry_error_t err = gcry_cipher_setkey(h, key, keyBytes);
    if (err != 0 && gcry_err_code(err) != GPG_ERR_WEAK_KEY) {
        gcry_cipher_close(h);
        return false;
    }
    m_handle = h;
    return true;
}

bool CBlowfishCipher::EncryptPadded(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength)
{
    if (!PaddedArgumentsOk(m_handle, in, inLength, out, outLength, kBlockBytes))
        return false;
    if (outLength == 0)
        return true;
    size_t filled = inLength;
    if (m_order == kBlowfishKitOrder) {
        const size_t whole = inLength / 4;
        SwapWords(in, out, whole);
        filled = 4 * whole;
        if (filled < inLength) {
            uint8_t last[4] = {0, 0, 0, 0};
            memcpy(last, in + filled, inLength - filled);
            SwapWords(last, out + filled, 1);
            filled += 4;
        }
    } else if (in != out) {
        memcpy(out, in, inLength);
    }
    memset(out + filled, 0, outLength - filled);
    if (!CallLibrary(m_handle, out, out, outLength, true))
        return false;
    if (m_order == kBlowfishKitOrder)
        SwapWords(out, out, outLength / 4);
    return true;
}

bool CBlowfishCipher::Decrypt(const uint8_t* in, uint8_t* out, size_t length)
{
    if (!PaddedArgumentsOk(m_handle, in, length, out, length, kBlockBytes))
        return false;
    if (length == 0)
        return true;
    if (m_order != kBlowfishKitOrder)
        return CallLibrary(m_handle, in, out, length, false);
    SwapWords(in, out, length / 4);
    if (!CallLibrary(m_handle, out, out, length, false))
        return false;
    SwapWords(out, out, length / 4);
    return true;
}

bool CBlowfishCipher::Encrypt(uint8_t* data, size_t length) { return EncryptPadded(data, length, data, length); }

bool CBlowfishCipher::Decrypt(uint8_t* data, size_t length) { return Decrypt(data, data, length); }

// ---------------------------------------------------------------- AES

CAesCipher::CAesCipher() : m_handle(nullptr) {}

CAesCipher::~CAesCipher()
{
    if (m_handle)
        gcry_cipher_close(Cipher(m_handle));
}

bool CAesCipher::SetKey(const uint8_t* key, size_t keyBytes)
{
    if (m_handle) {
        gcry_cipher_close(Cipher(m_handle));
        m_handle = nullptr;
    }
    int algo;
    switch (keyBytes) {
    case 16: algo = GCRY_CIPHER_AES128; break;
    case 24: algo = GCRY_CIPHER_AES192; break;
    case 32: algo = GCRY_CIPHER_AES256; break;
    default: return false;
    }
    if (!CryptoInit() || key == nullptr)
        return false;
    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, algo, GCRY_CIPHER_MODE_ECB, 0) != 0)
        return false;
    if (gcry_cipher_setkey(h, key, keyBytes) != 0) {
        gcry_cipher_close(h);
        return false;
    }
    m_handle = h;
    return true;
}

bool CAesCipher::EncryptPadded(const uint8_t* in, size_t inLength, uint8_t* out, size_t outLength)
{
    if (!PaddedArgumentsOk(m_handle, in, inLength, out, outLength, kBlockBytes))
        return false;
    if (outLength == 0)
        return true;
    if (in != out)
        memcpy(out, in, inLength);
    memset(out + inLength, 0, outLength - inLength);
    return CallLibrary(m_handle, out, out, outLength, true);
}

bool CAesCipher::Decrypt(const uint8_t* in, uint8_t* out, size_t length)
{
    if (!PaddedArgumentsOk(m_handle, in, length, out, length, kBlockBytes))
        return false;
    if (length == 0)
        return true;
    return CallLibrary(m_handle, in, out, length, false);
}

bool CAesCipher::Encrypt(uint8_t* data, size_t length) { return EncryptPadded(data, length, data, length); }
bool CAesCipher::Decrypt(uint8_t* data, size_t length) { return Decrypt(data, data, length); }

// ---------------------------------------------------------------- big numbers

CBigNum::CBigNum() : m_mpi(nullptr)
{
    CryptoInit();
    m_mpi = gcry_mpi_new(0);
}

CBigNum::~CBigNum()
{
    gcry_mpi_release(Mpi(m_mpi));
}

CBigNum::CBigNum(const CBigNum& other) : m_mpi(gcry_mpi_copy(Mpi(other.m_mpi))) {}

CBigNum& CBigNum::operator=(const CBigNum& other)
{
    if (this != &other)
        gcry_mpi_set(Mpi(m_mpi), Mpi(other.m_mpi));
    return *this;
}

bool CBigNum::SetHex(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return false;
    std::vector<uint8_t> bytes((length + 1) / 2);
    // An odd count of digits has an implied leading zero nibble.
    size_t out = 0;
    size_t i = 0;
    if (length % 2 != 0) {
        int d = HexDigit(text[0]);
        if (d < 0)
            return false;
        bytes[out++] = static_cast<uint8_t>(d);
        i = 1;
    }
    for (; i < length; i += 2) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[out++] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return SetBytes(bytes.data(), bytes.size());
}

bool CBigNum::SetBytes(const uint8_t* bytes, size_t count)
{
    if (count == 0) {
        SetWord(0);
        return true;
    }
    if (bytes == nullptr)
        return false;
    gcry_mpi_t m = nullptr;
    if (gcry_mpi_scan(&m, GCRYMPI_FMT_USG, bytes, count, nullptr) != 0)
        return false;
    gcry_mpi_set(Mpi(m_mpi), m);
    gcry_mpi_release(m);
    return true;
}

void CBigNum::SetWord(uint32_t value)
{
    gcry_mpi_set_ui(Mpi(m_mpi), value);
}

std::vector<uint8_t> CBigNum::ToBytes() const
{
    std::vector<uint8_t> bytes;
    unsigned char* buf = nullptr;
    size_t n = 0;
    if (gcry_mpi_aprint(GCRYMPI_FMT_USG, &buf, &n, Mpi(m_mpi)) != 0)
        return bytes;
    size_t skip = 0;
    while (skip < n && buf[skip] == 0)
        ++skip;
    bytes.assign(buf + skip, buf + n);
    gcry_free(buf);
    return bytes;
}

std::string CBigNum::ToHex() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::vector<uint8_t> bytes = ToBytes();
    if (bytes.empty())
        return "0";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

unsigned CBigNum::BitCount() const { return gcry_mpi_get_nbits(Mpi(m_mpi)); }
bool CBigNum::IsOdd() const { return gcry_mpi_test_bit(Mpi(m_mpi), 0) != 0; }
bool CBigNum::IsZero() const { return gcry_mpi_cmp_ui(Mpi(m_mpi), 0) == 0; }

int CBigNum::Compare(const CBigNum& other) const
{
    int c = gcry_mpi_cmp(Mpi(m_mpi), Mpi(other.m_mpi));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CBigNum::CompareWord(uint32_t value) const
{
    int c = gcry_mpi_cmp_ui(Mpi(m_mpi), value);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool CBigNum::SubtractWord(uint32_t value)
{
    if (CompareWord(value) < 0)
        return false;
    gcry_mpi_sub_ui(Mpi(m_mpi), Mpi(m_mpi), value);
    return true;
}

bool CBigNum::ModPow(CBigNum& result, const CBigNum& base, const CBigNum& exponent, const CBigNum& modulus)
{
    // libgcrypt aborts the process on a zero modulus.
    if (modulus.IsZero())
        return false;
    gcry_mpi_powm(Mpi(result.m_mpi), Mpi(base.m_mpi), Mpi(exponent.m_mpi), Mpi(modulus.m_mpi));
    return true;
}
