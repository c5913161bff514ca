// Stream frame codecs: plain, Blowfish and Rijndael.
//
// Frame: u32 L (enciphered length, whole blocks), u32 N (real bytes), then L
// bytes; the first N deciphered bytes are stream data, the rest zero padding.
#include "net/vce/vce_internal.h"

#include "platform/crypto/Crypto.h"

namespace {

const int kPlainChunkBytes = 8192;
const int kFrameHeaderBytes = 8;

struct SCodecLimits {
    int block;
    int maxRealBytes;   // most real bytes the writer puts in one frame
    int maxFrameBytes;  // largest L the reader accepts
};
const SCodecLimits kBlowfishLimits = {8, 32752, 32760};
const SCodecLimits kRijndaelLimits = {16, 8168, 8184};

// The cipher key of a Rijndael connection: every nibble of 10 or more
// becomes nibble - 9, as the servers derive it.
void RijndaelKey(const uint8_t* keyCopy, uint8_t out[16])
{
    for (int i = 0; i < 16; ++i) {
        int hi = keyCopy[i] >> 4;
        int lo = keyCopy[i] & 15;
        if (hi >= 10) hi -= 9;
        if (lo >= 10) lo -= 9;
        out[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
}

template <typename Cipher>
int EncodeFrame(conn_t* c, const SCodecLimits& lim, Cipher* (*setUp)(conn_t*))
{
    int u = sbuf_used(&c->wb);
    if (u <= 0)
        return 0;
    int room = sbuf_room(&c->ewb);
    if (room < kFrameHeaderBytes + lim.block)
        return 0;
    // Take fewer bytes when the whole frame would not fit the queue.
    int fitting = ((room - kFrameHeaderBytes - lim.block) / lim.block) * lim.block + lim.block - 1;
    int n = std::min(std::min(u, lim.maxRealBytes), fitting);
    int l = n / lim.block * lim.block + lim.block;
    if (room < l + kFrameHeaderBytes)
        return 0;
    Cipher* cipher = setUp(c);
    if (!cipher)
        return VCE_EGENERIC;
    // The frame is built and enciphered where it goes, in the send queue.
    uint8_t* frame = reinterpret_cast<uint8_t*>(sbuf_reserve(&c->ewb, l + kFrameHeaderBytes));
    if (!frame)
        return 0;
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->wb, &p, &held);
    VceWriteU32(frame, static_cast<uint32_t>(l));
    VceWriteU32(frame + 4, static_cast<uint32_t>(n));
    if (!cipher->EncryptPadded(reinterpret_cast<const uint8_t*>(p), n, frame + kFrameHeaderBytes, l))
        return VCE_EGENERIC;
    sbuf_consume(&c->wb, nullptr, n);
    sbuf_commit(&c->ewb, l + kFrameHeaderBytes);
    return n;
}

template <typename Cipher>
int DecodeFrame(conn_t* c, const SCodecLimits& lim, Cipher* (*setUp)(conn_t*))
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->erb, &p, &held);
    if (held < kFrameHeaderBytes)
        return 0;
    uint32_t l = VceReadU32(p);
    uint32_t n = VceReadU32(p + 4);
    if (l >= 0x80000000u)
        return VCE_ENEGATIVE;
    if (l > static_cast<uint32_t>(lim.maxFrameBytes))
        return VCE_EFULL;
    if (static_cast<uint32_t>(held) < l + kFrameHeaderBytes)
        return 0;
    if (l % lim.block != 0)
        return VCE_EBLOCKSIZE;
    if (n >= 0x80000000u || n > l)
        return VCE_ERANGE;
    if (static_cast<int>(n) > sbuf_room(&c->rb))
        return 0;
    Cipher* cipher = setUp(c);
    if (!cipher)
        return VCE_EGENERIC;
    const uint8_t* body = reinterpret_cast<const uint8_t*>(p + kFrameHeaderBytes);
    // Deciphered straight into the read queue when it has room for the
    // padding too; otherwise in place in the receive queue, which gives the
    // frame up anyway, and only the real bytes are copied on.
    if (uint8_t* out = reinterpret_cast<uint8_t*>(sbuf_reserve(&c->rb, static_cast<int>(l)))) {
        if (!cipher->Decrypt(body, out, l))
            return VCE_EGENERIC;
        sbuf_commit(&c->rb, static_cast<int>(n));
    } else {
        uint8_t* frame = reinterpret_cast<uint8_t*>(p + kFrameHeaderBytes);
        if (!cipher->Decrypt(frame, frame, l))
            return VCE_EGENERIC;
        sbuf_append(&c->rb, frame, static_cast<int>(n));
    }
    sbuf_consume(&c->erb, nullptr, static_cast<int>(l) + kFrameHeaderBytes);
    return static_cast<int>(n);
}

CBlowfishCipher* BlowfishEncoder(conn_t* c)
{
    if (!c->bfEncoder) {
        CBlowfishCipher* cipher = new CBlowfishCipher();
        if (!cipher->SetKey(c->sendKey, c->keyLength)) {
            delete cipher;
            return nullptr;
        }
        c->bfEncoder = cipher;
        c->encoderReady = 1;
        vce_log_note("Note:10011 init blowfish encoder on fd:%d\n", static_cast<int>(c->sock));
    }
    return c->bfEncoder;
}

CBlowfishCipher* BlowfishDecoder(conn_t* c)
{
    if (!c->bfDecoder) {
        CBlowfishCipher* cipher = new CBlowfishCipher();
        if (!cipher->SetKey(c->recvKey, c->keyLength)) {
            delete cipher;
            return nullptr;
        }
        c->bfDecoder = cipher;
        c->decoderReady = 1;
        vce_log_note("Note:10010 init blowfish decoder on fd:%d\n", static_cast<int>(c->sock));
    }
    return c->bfDecoder;
}

CAesCipher* MakeAes(conn_t* c, const uint8_t* keyCopy)
{
    if (c->keyLength > 16)
        c->keyLength = 16;
    uint8_t key[16];
    RijndaelKey(keyCopy, key);
    CAesCipher* cipher = new CAesCipher();
    bool ok = cipher->SetKey(key, sizeof key);
    SecureZeroMemory(key, sizeof key);
    if (!ok) {
        delete cipher;
        return nullptr;
    }
    return cipher;
}

CAesCipher* RijndaelEncoder(conn_t* c)
{
    if (!c->aesEncoder) {
        c->aesEncoder = MakeAes(c, c->sendKey);
        if (!c->aesEncoder)
            return nullptr;
        c->encoderReady = 1;
        vce_log_note("Note:10013 init rijndael encoder on fd:%d\n", static_cast<int>(c->sock));
    }
    return c->aesEncoder;
}

CAesCipher* RijndaelDecoder(conn_t* c)
{
    if (!c->aesDecoder) {
        c->aesDecoder = MakeAes(c, c->recvKey);
        if (!c->aesDecoder)
            return nullptr;
        c->decoderReady = 1;
        vce_log_note("Note:10012 init rijindael decoder on fd:%d\n", static_cast<int>(c->sock));
    }
    return c->aesDecoder;
}

} // namespace

int vce_decode_plain(conn_t* c)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->erb, &p, &held);
    int n = std::min(std::min(held, sbuf_room(&c->rb)), kPlainChunkBytes);
    if (n > 0) {
        sbuf_append(&c->rb, p, n);
        sbuf_consume(&c->erb, nullptr, n);
    }
    return 0;
}

int vce_encode_plain(conn_t* c)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->wb, &p, &held);
    int n = std::min(std::min(held, sbuf_room(&c->ewb)), kPlainChunkBytes);
    if (n > 0) {
        sbuf_append(&c->ewb, p, n);
        sbuf_consume(&c->wb, nullptr, n);
    }
    return 0;
}

int vce_encode_blowfish(conn_t* c) { return EncodeFrame(c, kBlowfishLimits, BlowfishEncoder); }
int vce_decode_blowfish(conn_t* c) { return DecodeFrame(c, kBlowfishLimits, BlowfishDecoder); }

int vce_encode_rijndael(conn_t* c)
{
    if (sbuf_room(&c->ewb) < 24)
        return 0;
    return EncodeFrame(c, kRijndaelLimits, RijndaelEncoder);
}

int vce_decode_rijndael(conn_t* c) { return DecodeFrame(c, kRijndaelLimits, RijndaelDecoder); }
