// The crypto wrapper against published vectors, and the traps it must handle.
#include <gtest/gtest.h>

#include "platform/crypto/Crypto.h"
#include "tests/net/PeerControl.h"

namespace {

// The kit reads each 4-byte half little-endian: its view of a published
// (big-endian) block is the same bytes with every word reversed.
std::vector<uint8_t> KitOrder(std::vector<uint8_t> b)
{
    for (size_t i = 0; i + 4 <= b.size(); i += 4) {
        std::swap(b[i], b[i + 3]);
        std::swap(b[i + 1], b[i + 2]);
    }
    return b;
}

std::string BlowfishKitEncrypt(const std::string& keyHex, const std::string& plainHex)
{
    std::vector<uint8_t> key = FromHex(keyHex);
    std::vector<uint8_t> block = KitOrder(FromHex(plainHex));
    CBlowfishCipher bf;
    if (!bf.SetKey(key.data(), key.size()) || !bf.Encrypt(block.data(), block.size()))
        return "failed";
    std::vector<uint8_t> back = block;
    if (!bf.Decrypt(back.data(), back.size()) || back != KitOrder(FromHex(plainHex)))
        return "no round trip";
    block = KitOrder(block);
    return ToHex(block.data(), block.size());
}

} // namespace

TEST(CryptoBlowfish, PublishedEcbVectorsInKitByteOrder)
{
    struct { const char* key; const char* plain; const char* cipher; } rows[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
        {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
        {"1111111111111111", "0123456789abcdef", "7d0cc630afda1ec7"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
        {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
        {"0131d9619dc1376e", "5cd54ca83def57da", "b1b8cc0b250f09a0"},
        {"fedcba9876543210", "ffffffffffffffff", "6b5c5a9c5d9e0a5a"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.cipher, BlowfishKitEncrypt(r.key, r.plain)) << r.key;
}

TEST(CryptoBlowfish, PublishedVariableKeyVectors)
{
    const std::string fullKey = "f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677";
    const char* ciphers[] = {
        "f9ad597c49db005e", "e91d21c1d961a6d6", "e9c2b70a1bc65cf3", "be1e639408640f05", "b39e44481bdb1e6e",
        "9457aa83b1928c0d", "8bb77032f960629d", "e87a244e2cc85e82", "15750e7a4f4ec577", "122ba70b3ab64ae0",
        "3a833c9affc537f6", "9409da87a90f6bf2", "884f80625060b8b4", "1f85031c19e11968", "79d9373a714ca34f",
        "93142887ee3be15c", "03429e838ce2d14b", "a4299e27469ff67b", "afd5aed1c1bc96a8", "10851c0e3858da9f",
        "e6f51ed79b9db21f", "64a6e14afd36b46f", "80c7d7d45a5479ad", "05044b62fa52d080",
    };
    for (size_t len = 1; len <= 24; ++len)
        EXPECT_EQ(ciphers[len - 1], BlowfishKitEncrypt(fullKey.substr(0, len * 2), "fedcba9876543210")) << len;
}

TEST(CryptoBlowfish, HalvesAreLittleEndianWords)
{
    // The block 01 00 00 00 02 00 00 00 is the pair (left 1, right 2).
    std::vector<uint8_t> key = FromHex("0123456789abcdef");
    uint8_t kit[8] = {1, 0, 0, 0, 2, 0, 0, 0};
    CBlowfishCipher bf;
    ASSERT_TRUE(bf.SetKey(key.data(), key.size()));
    ASSERT_TRUE(bf.Encrypt(kit, sizeof kit));
    EXPECT_EQ(BlowfishKitEncrypt("0123456789abcdef", "0000000100000002"),
              ToHex(KitOrder(std::vector<uint8_t>(kit, kit + 8)).data(), 8));
}

TEST(CryptoBlowfish, WholeBuffersInOneCallMatchTheBlocks)
{
    // Published vectors under one key, three blocks in one call, both orders.
    const std::vector<uint8_t> key = FromHex("fedcba9876543210");
    const std::vector<uint8_t> plain = FromHex("0123456789abcdefffffffffffffffff0123456789abcdef");
    const std::string cipher = "0aceab0fc6a0a28d6b5c5a9c5d9e0a5a0aceab0fc6a0a28d";
    CBlowfishCipher standard(kBlowfishStandardOrder);
    ASSERT_TRUE(standard.SetKey(key.data(), key.size()));
    std::vector<uint8_t> b = plain;
    ASSERT_TRUE(standard.Encrypt(b.data(), b.size()));
    EXPECT_EQ(cipher, ToHex(b.data(), b.size()));
    std::vector<uint8_t> back(b.size());
    ASSERT_TRUE(standard.Decrypt(b.data(), back.data(), b.size()));
    EXPECT_EQ(plain, back);

    CBlowfishCipher kit;
    ASSERT_TRUE(kit.SetKey(key.data(), key.size()));
    b = KitOrder(plain);
    ASSERT_TRUE(kit.Encrypt(b.data(), b.size()));
    EXPECT_EQ(cipher, ToHex(KitOrder(b).data(), b.size()));

    // Padded from a separate input: every length up to three blocks, against
    // the zero-padded input enciphered one block per call, and back.
    std::vector<uint8_t> source(24);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<uint8_t>(0xA5 ^ (i * 13));
    for (size_t length = 0; length <= 24; ++length) {
        const size_t padded = (length / 8 + 1) * 8;
        std::vector<uint8_t> reference(source.begin(), source.begin() + length);
        reference.resize(padded, 0);
        for (size_t i = 0; i < padded; i += 8)
            ASSERT_TRUE(kit.Encrypt(reference.data() + i, 8));
        std::vector<uint8_t> out(padded, 0xEE);
        ASSERT_TRUE(kit.EncryptPadded(source.data(), length, out.data(), padded)) << length;
        EXPECT_EQ(reference, out) << length;
        std::vector<uint8_t> round(padded);
        ASSERT_TRUE(kit.Decrypt(out.data(), round.data(), padded));
        EXPECT_EQ(0, memcmp(source.data(), round.data(), length)) << length;
        EXPECT_EQ(std::vector<uint8_t>(padded - length, 0), std::vector<uint8_t>(round.begin() + length, round.end()));
    }
    uint8_t small[8];
    EXPECT_FALSE(kit.EncryptPadded(source.data(), 9, small, 8));
    EXPECT_FALSE(kit.EncryptPadded(source.data(), 4, small, 6));
}

TEST(CryptoBlowfish, WeakKeysAreAcceptedAndPartialBlocksRefused)
{
    std::vector<uint8_t> weak = FromHex("e6a415e9049a95fe");
    CBlowfishCipher bf;
    ASSERT_TRUE(bf.SetKey(weak.data(), weak.size()));
    uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t copy[8];
    memcpy(copy, block, 8);
    ASSERT_TRUE(bf.Encrypt(block, 8));
    ASSERT_TRUE(bf.Decrypt(block, 8));
    EXPECT_EQ(0, memcmp(block, copy, 8));
    EXPECT_FALSE(bf.Encrypt(block, 7));
    EXPECT_FALSE(bf.SetKey(weak.data(), 57));
    EXPECT_FALSE(bf.SetKey(weak.data(), 0));
}

TEST(CryptoAes, Fips197Vectors)
{
    struct { const char* key; const char* plain; const char* cipher; } rows[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& r : rows) {
        std::vector<uint8_t> key = FromHex(r.key), block = FromHex(r.plain);
        CAesCipher aes;
        ASSERT_TRUE(aes.SetKey(key.data(), key.size()));
        ASSERT_TRUE(aes.Encrypt(block.data(), block.size()));
        EXPECT_EQ(r.cipher, ToHex(block.data(), block.size()));
        ASSERT_TRUE(aes.Decrypt(block.data(), block.size()));
        EXPECT_EQ(r.plain, ToHex(block.data(), block.size()));
    }
    CAesCipher bad;
    uint8_t k[20] = {0};
    EXPECT_FALSE(bad.SetKey(k, 20));
}

TEST(CryptoDigest, Sha1AndMd5PublishedVectors)
{
    std::string million(1000000, 'a');
    struct { std::string input; const char* sha1; } sha[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {million, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& r : sha) {
        uint8_t d[kSha1DigestBytes];
        ASSERT_TRUE(CryptoSha1(r.input.data(), r.input.size(), d));
        EXPECT_EQ(r.sha1, CryptoToHexLower(d, sizeof d)) << r.input.size();
    }
    struct { std::string input; const char* md5; } md[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& r : md) {
        uint8_t d[kMd5DigestBytes];
        ASSERT_TRUE(CryptoMd5(r.input.data(), r.input.size(), d));
        EXPECT_EQ(r.md5, CryptoToHexLower(d, sizeof d)) << r.input;
    }
}

TEST(CryptoBigNum, HexTextHasTheKitForm)
{
    struct { const char* in; bool ok; const char* out; } rows[] = {
        {"0", true, "0"},
        {"000", true, "0"},
        {"ff", true, "FF"},          // no leading "00" although the top bit is set
        {"7", true, "07"},            // two digits a byte
        {"80000000", true, "80000000"},
        {"00abc", true, "0ABC"},
        {"1", true, "01"},
        {"xyz", false, nullptr},
        {"12 3", false, nullptr},
        {"-5", false, nullptr},
        {"0x10", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& r : rows) {
        CBigNum n;
        n.SetWord(7);
        EXPECT_EQ(r.ok, n.SetHex(r.in, strlen(r.in))) << r.in;
        EXPECT_EQ(r.ok ? r.out : "07", n.ToHex()) << r.in;
    }
}

TEST(CryptoBigNum, ModPowRefusesAZeroModulus)
{
    CBigNum base, exp, mod, result;
    base.SetWord(4);
    exp.SetWord(13);
    mod.SetWord(497);
    ASSERT_TRUE(CBigNum::ModPow(result, base, exp, mod));
    EXPECT_EQ("01BD", result.ToHex());   // 4^13 mod 497 = 445
    mod.SetWord(0);
    EXPECT_FALSE(CBigNum::ModPow(result, base, exp, mod));
}

TEST(CryptoRandom, FillsBytes)
{
    uint8_t a[32] = {0}, b[32] = {0};
    ASSERT_TRUE(CryptoRandomBytes(a, sizeof a));
    ASSERT_TRUE(CryptoRandomBytes(b, sizeof b));
    EXPECT_NE(0, memcmp(a, b, sizeof a));
}
