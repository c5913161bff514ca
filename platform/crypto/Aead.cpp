#include "platform/crypto/Aead.h"

#include <gcrypt.h>

#include "platform/crypto/Crypto.h"

namespace {

// One GCM pass; on decryption the tag at the end of input is checked.
bool RunGcm(const uint8_t* key, const uint8_t* nonce, const void* aad, size_t aadBytes,
            const uint8_t* input, size_t inputBytes, uint8_t* output, uint8_t* tag, bool encrypt)
{
    if (!CryptoInit())
        return false;
    gcry_cipher_hd_t handle = nullptr;
    if (gcry_cipher_open(&handle, GCRY_CIPHER_AES256, GCRY_CIPHER_MODE_GCM, GCRY_CIPHER_SECURE) != 0)
        return false;
    bool ok = gcry_cipher_setkey(handle, key, kAeadKeyBytes) == 0
        && gcry_cipher_setiv(handle, nonce, kAeadNonceBytes) == 0
        && (aadBytes == 0 || gcry_cipher_authenticate(handle, aad, aadBytes) == 0);
    if (ok) {
        // GCM in libgcrypt wants the last data call flagged before the tag step.
        gcry_cipher_final(handle);
        if (encrypt) {
            ok = gcry_cipher_encrypt(handle, output, inputBytes, input, inputBytes) == 0
                && gcry_cipher_gettag(handle, tag, kAeadTagBytes) == 0;
        } else {
            ok = gcry_cipher_decrypt(handle, output, inputBytes, input, inputBytes) == 0
                && gcry_cipher_checktag(handle, tag, kAeadTagBytes) == 0;
        }
    }
    gcry_cipher_close(handle);
    return ok;
}

} // namespace

bool AeadEncryptWithNonce(const uint8_t key[kAeadKeyBytes], const uint8_t nonce[kAeadNonceBytes],
                          const void* aad, size_t aadBytes, const void* plain, size_t plainBytes,
                          std::vector<uint8_t>& cipherAndTag)
{
    cipherAndTag.assign(plainBytes + kAeadTagBytes, 0);
    // libgcrypt rejects a null buffer even for zero bytes.
    static const uint8_t kEmpty = 0;
    const uint8_t* in = plainBytes ? static_cast<const uint8_t*>(plain) : &kEmpty;
    uint8_t scratch = 0;
    uint8_t* out = plainBytes ? cipherAndTag.data() : &scratch;
    if (!RunGcm(key, nonce, aad, aadBytes, in, plainBytes, out, cipherAndTag.data() + plainBytes, true)) {
        cipherAndTag.clear();
        return false;
    }
    return true;
}

bool AeadSeal(const uint8_t key[kAeadKeyBytes], const void* aad, size_t aadBytes,
              const void* plain, size_t plainBytes, std::vector<uint8_t>& sealed)
{
    sealed.clear();
    uint8_t nonce[kAeadNonceBytes];
    if (!CryptoRandomBytes(nonce, sizeof nonce))
        return false;
    std::vector<uint8_t> body;
    if (!AeadEncryptWithNonce(key, nonce, aad, aadBytes, plain, plainBytes, body))
        return false;
    sealed.reserve(kAeadNonceBytes + body.size());
    sealed.assign(nonce, nonce + kAeadNonceBytes);
    sealed.insert(sealed.end(), body.begin(), body.end());
    return true;
}

bool AeadOpen(const uint8_t key[kAeadKeyBytes], const void* aad, size_t aadBytes,
              const void* sealed, size_t sealedBytes, std::vector<uint8_t>& plain)
{
    plain.clear();
    if (sealed == nullptr || sealedBytes < kAeadOverheadBytes)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(sealed);
    const size_t bodyBytes = sealedBytes - kAeadOverheadBytes;
    std::vector<uint8_t> out(bodyBytes);
    static const uint8_t kEmpty = 0;
    uint8_t scratch = 0;
    const uint8_t* in = bodyBytes ? bytes + kAeadNonceBytes : &kEmpty;
    uint8_t tag[kAeadTagBytes];
    memcpy(tag, bytes + kAeadNonceBytes + bodyBytes, kAeadTagBytes);
    if (!RunGcm(key, bytes, aad, aadBytes, in, bodyBytes, bodyBytes ? out.data() : &scratch, tag, false)) {
        // Never hand back text that failed its tag.
        std::fill(out.begin(), out.end(), 0);
        return false;
    }
    plain.swap(out);
    return true;
}
