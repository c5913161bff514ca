// Diffie-Hellman key exchange, client side.
//
// Client hello: u32 version, u32 key length. Server: u32 status, then three
// u32-length-prefixed hex texts G, P, Y. Client reply: u32 length, own public
// value as hex text. The key is the first K bytes of the shared secret.
#include "net/vce/vce_internal.h"

#include "platform/crypto/Crypto.h"

namespace {

const int kHelloBytes = 8;
const int kParamHeaderBytes = 16;   // status and the three length words
const int kMaxGeneratorText = 62;
const int kMaxNumberText = 1022;
const unsigned kMinModulusBits = 512;
const unsigned kMaxModulusBits = 4096;

void CopyText(char* out, size_t capacity, const char* text, size_t length)
{
    size_t n = std::min(length, capacity - 1);
    memcpy(out, text, n);
    out[n] = 0;
}

// The server's group must be usable before any secret is derived from it:
// an odd modulus of sane size, 1 < G < P - 1 and 1 < Y < P - 1.
bool GroupIsSound(const CBigNum& g, const CBigNum& p, const CBigNum& y)
{
    if (!p.IsOdd() || p.BitCount() < kMinModulusBits || p.BitCount() > kMaxModulusBits)
        return false;
    CBigNum pMinus1 = p;
    if (!pMinus1.SubtractWord(1))
        return false;
    return g.CompareWord(1) > 0 && g.Compare(pMinus1) < 0 && y.CompareWord(1) > 0 && y.Compare(pMinus1) < 0;
}

int HexNibble(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return 0;
}

} // namespace

int keyex_start_client(conn_t* c)
{
    char hello[kHelloBytes];
    int major = 0;
    vce_get_version(&major, nullptr, nullptr);
    VceWriteU32(hello, static_cast<uint32_t>(major));
    VceWriteU32(hello + 4, static_cast<uint32_t>(c->keyLength));
    if (sbuf_append(&c->ewb, hello, kHelloBytes) < 0)
        return vce_set_error(VCE_EFULL);
    c->keyexState = kVceKeyexHelloSent;
    return vce_set_error(0);
}

int vce_keyex_client(conn_t* c)
{
    if (c->keyexState != kVceKeyexHelloSent)
        return vce_set_error(VCE_EALREADY);
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->erb, &p, &held);
    if (held < kParamHeaderBytes)
        return 0;
    if (VceReadU32(p) != 0)
        return vce_set_error(VCE_EKEYEXREFUSED);
    uint32_t gLen = VceReadU32(p + 4);
    if (gLen > static_cast<uint32_t>(kMaxGeneratorText))
        return vce_set_error(VCE_EFULL);
    if (held < static_cast<int>(gLen) + kParamHeaderBytes)
        return 0;
    const char* gText = p + 8;
    uint32_t pLen = VceReadU32(p + 8 + gLen);
    if (pLen > static_cast<uint32_t>(kMaxNumberText))
        return vce_set_error(VCE_EFULL);
    if (held < static_cast<int>(gLen + pLen) + kParamHeaderBytes)
        return 0;
    const char* pText = p + 12 + gLen;
    uint32_t yLen = VceReadU32(p + 12 + gLen + pLen);
    if (yLen > static_cast<uint32_t>(kMaxNumberText))
        return vce_set_error(VCE_EFULL);
    const int total = static_cast<int>(gLen + pLen + yLen) + kParamHeaderBytes;
    if (held < total)
        return 0;
    const char* yText = p + 16 + gLen + pLen;

    CopyText(c->generator, sizeof c->generator, gText, gLen);
    CopyText(c->modulus, sizeof c->modulus, pText, pLen);
    CopyText(c->peerPublic, sizeof c->peerPublic, yText, yLen);

    CBigNum g, mod, y;
    if (!g.SetHex(gText, gLen) || !mod.SetHex(pText, pLen) || !y.SetHex(yText, yLen) || !GroupIsSound(g, mod, y))
        return vce_set_error(VCE_EINVAL);

    char privateHex[41];
    if (vce_sha1_keygen(privateHex, sizeof privateHex) < 0)
        return vce_set_error(VCE_EGENERIC);
    CopyText(c->privateKey, sizeof c->privateKey, privateHex, strlen(privateHex));
    CBigNum x;
    x.SetHex(privateHex, strlen(privateHex));
    SecureZeroMemory(privateHex, sizeof privateHex);

    CBigNum own, secret;
    if (!CBigNum::ModPow(own, g, x, mod) || !CBigNum::ModPow(secret, y, x, mod))
        return vce_set_error(VCE_EINVAL);
    std::string ownHex = own.ToHex();
    std::string secretHex = secret.ToHex();
    vce_conn_set_key(c, secretHex.c_str());
    SecureZeroMemory(&secretHex[0], secretHex.size());
    CopyText(c->ownPublic, sizeof c->ownPublic, ownHex.data(), ownHex.size());

    const int replyBytes = static_cast<int>(ownHex.size()) + 4;
    if (sbuf_room(&c->ewb) < replyBytes)
        return vce_set_error(VCE_EKEYEX);
    sbuf_consume(&c->erb, nullptr, total);
    char lengthWord[4];
    VceWriteU32(lengthWord, static_cast<uint32_t>(ownHex.size()));
    sbuf_append(&c->ewb, lengthWord, 4);
    sbuf_append(&c->ewb, ownHex.data(), static_cast<int>(ownHex.size()));
    c->keyexState = kVceKeyexDone;
    vce_log_note("Note:10332 key exchange: encryption negotiation is done on fd %d\n", static_cast<int>(c->sock));
    return vce_set_error(0);
}

int vce_sha1_keygen(char* output, int size)
{
    if (!output || size < 1)
        return vce_set_error(VCE_EINVAL);
    if (size < 41)
        vce_log_note("Warning:4220 SHA-1 keygen output buffer is smaller than 40byte. It usually needs 40 byte. len:%d\n", size);
    // The exponent comes from the system's cryptographic random source; the
    // digest keeps the 40-digit form the exchange has always used.
    uint8_t seed[32];
    uint8_t digest[kSha1DigestBytes];
    if (!CryptoRandomBytes(seed, sizeof seed) || !CryptoSha1(seed, sizeof seed, digest))
        return vce_set_error(VCE_EGENERIC);
    SecureZeroMemory(seed, sizeof seed);
    std::string hex = CryptoToHexLower(digest, sizeof digest);
    SecureZeroMemory(digest, sizeof digest);
    int n = std::min(static_cast<int>(hex.size()), size - 1);
    memcpy(output, hex.data(), n);
    output[n] = 0;
    SecureZeroMemory(&hex[0], hex.size());
    vce_set_error(0);
    return n;
}

int vce_bn_modexp_hex(const char* base, const char* modulus, const char* exponent, char* output, int size)
{
    if (!base || !modulus || !exponent || !output || size < 2)
        return vce_set_error(VCE_EINVAL);
    CBigNum b, m, e, r;
    if (!b.SetHex(base, strlen(base)) || !m.SetHex(modulus, strlen(modulus)) || !e.SetHex(exponent, strlen(exponent)))
        return vce_set_error(VCE_EINVAL);
    if (!CBigNum::ModPow(r, b, e, m))
        return vce_set_error(VCE_EINVAL);
    std::string hex = r.ToHex();
    if (static_cast<int>(hex.size()) > size - 1)
        return vce_set_error(VCE_EFULL);
    memcpy(output, hex.c_str(), hex.size() + 1);
    vce_set_error(0);
    return static_cast<int>(hex.size());
}

void vce_hex_to_bytes(uint8_t* output, int n, const char* text)
{
    if (!output || !text || n <= 0)
        return;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    int len = static_cast<int>(strlen(text));
    if (len < 2)
        return;
    int pairs = len / 2;
    int out = 0;
    for (int i = 0; i < pairs && out < n; ++i)
        output[out++] = static_cast<uint8_t>(HexNibble(text[2 * i]) << 4 | HexNibble(text[2 * i + 1]));
    if ((len % 2) != 0 && out < n)
        output[out++] = static_cast<uint8_t>(HexNibble(text[len - 1]) << 4);
}

void vce_conn_set_key(conn_t* c, const char* secret)
{
    int k = std::min(c->keyLength, kVceMaxKeyBytes);
    // A secret shorter than the key leaves zeros, never stale bytes.
    memset(c->sendKey, 0, sizeof c->sendKey);
    memset(c->recvKey, 0, sizeof c->recvKey);
    vce_hex_to_bytes(c->sendKey, k, secret);
    vce_hex_to_bytes(c->recvKey, k, secret);
}
