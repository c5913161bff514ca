#include <gtest/gtest.h>

#include "data/records/LocalizeInfo.h"
#include "platform/Vidizizuvu/SealedText.h"
#include "platform/crypto/Aead.h"
#include "tests/boot/BootTestSupport.h"

namespace {

std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

const SSealingLibrary& Lib()
{
    return GetSealingLibrary();
}

std::string SealRecord(const std::vector<BYTE>& bytes)
{
    const int size = Lib().Func0103(static_cast<int>(bytes.size()));
    std::vector<char> out(size > 0 ? size : 1);
    if (!Lib().Func0101(bytes.data(), static_cast<int>(bytes.size()), out.data(), size))
        return std::string();
    return out.data();
}

// Opens as the client does: size from Func0104, bytes from Func0102.
std::vector<BYTE> OpenRecord(const std::string& text)
{
    const int size = Lib().Func0104(static_cast<int>(text.size()));
    std::vector<BYTE> out(size > 0 ? size : 1);
    const int n = Lib().Func0102(text.c_str(), out.data(), size);
    out.resize(n > 0 ? n : 0);
    return out;
}

} // namespace

TEST(Aead, PublishedGcmVectors)
{
    // AES-256 cases 13, 14 and 16 of McGrew and Viega's published GCM test vectors.
    struct Case {
        const char *key, *nonce, *aad, *plain, *cipherAndTag;
    } cases[] = {
        { "0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "", "",
          "530f8afbc74536b9a963b4f1c4cb738b" },
        { "0000000000000000000000000000000000000000000000000000000000000000", "000000000000000000000000", "",
          "00000000000000000000000000000000", "cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919" },
        { "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
          "feedfacedeadbeeffeedfacedeadbeefabaddad2",
          "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39",
          "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662"
          "76fc6ece0f4e1768cddf8853bb2d551b" },
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> key = HexBytes(c.key), nonce = HexBytes(c.nonce), aad = HexBytes(c.aad);
        const std::vector<BYTE> plain = HexBytes(c.plain);
        std::vector<uint8_t> out;
        ASSERT_TRUE(AeadEncryptWithNonce(key.data(), nonce.data(), aad.data(), aad.size(), plain.data(), plain.size(), out));
        EXPECT_EQ(c.cipherAndTag, Hex(out)) << c.plain;

        // The same bytes behind their nonce open again, and only unaltered.
        std::vector<uint8_t> blob(nonce.begin(), nonce.end());
        blob.insert(blob.end(), out.begin(), out.end());
        std::vector<uint8_t> opened;
        ASSERT_TRUE(AeadOpen(key.data(), aad.data(), aad.size(), blob.data(), blob.size(), opened));
        EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.end()), opened);
        blob.back() ^= 1;
        EXPECT_FALSE(AeadOpen(key.data(), aad.data(), aad.size(), blob.data(), blob.size(), opened));
        EXPECT_TRUE(opened.empty());
    }
}

TEST(Aead, SealUsesFreshNonceAndRejectsWrongDataOrShortBlob)
{
    const uint8_t key[kAeadKeyBytes] = { 1, 2, 3 };
    const char aad[] = "context";
    std::vector<uint8_t> a, b, opened;
    ASSERT_TRUE(AeadSeal(key, aad, sizeof aad, "secret", 6, a));
    ASSERT_TRUE(AeadSeal(key, aad, sizeof aad, "secret", 6, b));
    EXPECT_NE(a, b);
    EXPECT_EQ(6 + kAeadOverheadBytes, a.size());
    EXPECT_FALSE(AeadOpen(key, "other", 5, a.data(), a.size(), opened));
    EXPECT_FALSE(AeadOpen(key, aad, sizeof aad, a.data(), kAeadOverheadBytes - 1, opened));
    ASSERT_TRUE(AeadOpen(key, aad, sizeof aad, a.data(), a.size(), opened));
    EXPECT_EQ("secret", std::string(opened.begin(), opened.end()));
}

TEST(SealingLibrary, RecordsAndTextsRoundTrip)
{
    ASSERT_TRUE(Lib().IsLoaded());
    for (const char* plain : { "a", "launcher parameter", "\xBE\xC8\xB3\xE7 949", "" }) {
        std::vector<BYTE> bytes(plain, plain + strlen(plain));
        bytes.push_back(0);  // records may hold zero bytes
        const std::string sealed = SealRecord(bytes);
        ASSERT_FALSE(sealed.empty());
        EXPECT_EQ(static_cast<size_t>(Lib().Func0103(static_cast<int>(bytes.size()))), sealed.size() + 1);
        EXPECT_EQ(bytes, OpenRecord(sealed));

        std::string text, opened;
        ASSERT_TRUE(SealTextWithContext(text, plain, 77));
        ASSERT_TRUE(OpenTextWithContext(opened, text.c_str(), 77));
        EXPECT_EQ(plain, opened);
        if (*plain) {
            EXPECT_FALSE(OpenTextWithContext(opened, text.c_str(), 78)) << "the context is bound";
            EXPECT_TRUE(opened.empty());
            char* raw = nullptr;
            EXPECT_FALSE(Lib().Func0202(sealed.c_str(), 77, &raw)) << "a record is not a text";
            EXPECT_EQ(nullptr, raw);
        }
    }
}

TEST(SealingLibrary, TamperedOrMalformedTextsDoNotOpen)
{
    const std::vector<BYTE> bytes = { 'p', 'a', 's', 's' };
    const std::string sealed = SealRecord(bytes);
    for (size_t i = 0; i < sealed.size(); ++i) {
        std::string altered = sealed;
        altered[i] = altered[i] == 'A' ? 'B' : 'A';
        EXPECT_TRUE(OpenRecord(altered).empty()) << "position " << i;
    }
    for (const std::string& bad : { std::string(), std::string("V1"), std::string("X1") + sealed.substr(2),
                                     sealed.substr(0, sealed.size() - 1), sealed + "=", sealed + "AA" }) {
        EXPECT_TRUE(OpenRecord(bad).empty()) << bad;
    }
    // An output one byte too small is refused, not overrun.
    std::vector<BYTE> small(bytes.size() - 1);
    EXPECT_EQ(0, Lib().Func0102(sealed.c_str(), small.data(), static_cast<int>(small.size())));
    EXPECT_EQ(-1, Lib().Func0103(-1));
    EXPECT_EQ(-1, Lib().Func0104(-1));
}

TEST(SealingLibrary, KeyComesFromOneSettingWithBuiltInDefault)
{
    const std::vector<BYTE> bytes = { 1, 2, 3 };
    const std::string withDefault = SealRecord(bytes);
    SetEnvironmentVariableA("MRV_SEAL_KEY", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
    const std::string withOther = SealRecord(bytes);
    EXPECT_TRUE(OpenRecord(withDefault).empty());
    EXPECT_EQ(bytes, OpenRecord(withOther));
    SetEnvironmentVariableA("MRV_SEAL_KEY", "not a key");
    EXPECT_TRUE(SealRecord(bytes).empty()) << "a malformed setting disables sealing";
    SetEnvironmentVariableA("MRV_SEAL_KEY", NULL);
    EXPECT_EQ(bytes, OpenRecord(withDefault));
}

TEST(SealingLibrary, EmptyTextsNeedNoLibraryAndGeneratorTextsOpen)
{
    std::string out = "stale";
    EXPECT_TRUE(SealText(out, ""));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(OpenText(out, ""));
    EXPECT_TRUE(out.empty());

    std::string plain;
    ASSERT_TRUE(OpenTextWithContext(plain, SealedSample("text.sealed").c_str(),
                                    std::stoul(SealedSample("text.context"))));
    EXPECT_EQ(SealedSample("text.plain"), plain);

    // The localisation line: a text under the record's parameter holding a sealed record.
    std::string inner;
    ASSERT_TRUE(OpenTextWithContext(inner, SealedSample("localize.sealed").c_str(),
                                    std::stoul(SealedSample("localize.context"))));
    EXPECT_EQ(HexBytes(SealedSample("localize.record")), OpenRecord(inner));
}

// The sealed localisation line of the generator opens through the library
// into the code page and profile name.
TEST(Sealing, SealedLocalisationRecordOpensInTheClient)
{
    CLocalizeInfo info;
    ASSERT_EQ(CLocalizeInfo::kOk, info.ParseSealed(SealedSample("localize.sealed").c_str(),
                                                   std::stoul(SealedSample("localize.context"))));
    EXPECT_EQ(949, info.GetCodePage());
    EXPECT_STREQ("Marivel Korea", info.GetName());

    CLocalizeInfo tampered;
    std::string bad = SealedSample("localize.sealed");
    bad[bad.size() / 2] = bad[bad.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(CLocalizeInfo::kRefused, tampered.ParseSealed(bad.c_str(), 501301));
}
