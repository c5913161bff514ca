// Authenticated sealing of short texts: AES-256-GCM with a random 96-bit
// nonce. A sealed blob is nonce || ciphertext || tag, so it carries all that
// opening needs besides the key and the associated data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

const size_t kAeadKeyBytes = 32;
const size_t kAeadNonceBytes = 12;
const size_t kAeadTagBytes = 16;
const size_t kAeadOverheadBytes = kAeadNonceBytes + kAeadTagBytes;

// Seals plain with a fresh random nonce. aad may be null when aadBytes is 0.
bool AeadSeal(const uint8_t key[kAeadKeyBytes], const void* aad, size_t aadBytes,
              const void* plain, size_t plainBytes, std::vector<uint8_t>& sealed);

// Opens a blob made by AeadSeal; false (and plain emptied) when the blob is
// short, was made with another key or associated data, or was altered.
bool AeadOpen(const uint8_t key[kAeadKeyBytes], const void* aad, size_t aadBytes,
              const void* sealed, size_t sealedBytes, std::vector<uint8_t>& plain);

// The raw GCM step with a caller's nonce (ciphertext || tag), for checking
// against published vectors. Never reuse a nonce with one key.
bool AeadEncryptWithNonce(const uint8_t key[kAeadKeyBytes], const uint8_t nonce[kAeadNonceBytes],
                          const void* aad, size_t aadBytes, const void* plain, size_t plainBytes,
                          std::vector<uint8_t>& cipherAndTag);
