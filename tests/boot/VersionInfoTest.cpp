#include <gtest/gtest.h>

#include "app/VersionInfo.h"
#include "tests/boot/BootTestSupport.h"

namespace {

class VersionInfo : public ::testing::Test {
protected:
    VersionInfo() : m_app("VersionInfoTest") {}

    void SetString(const char* subkey, const std::string& text)
    {
        Set(subkey, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
    }
    void SetBinary(const char* subkey, const std::vector<BYTE>& bytes)
    {
        Set(subkey, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    void CreateKey(const char* subkey)
    {
        HKEY key = NULL;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Path(subkey).c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL));
        RegCloseKey(key);
    }

    CScratchApp m_app;

private:
    std::string Path(const char* subkey) const
    {
        return m_app.KeyPath() + (subkey ? std::string("\\") + subkey : std::string());
    }
    void Set(const char* subkey, DWORD type, const BYTE* data, DWORD bytes)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetKeyValueA(HKEY_CURRENT_USER, Path(subkey).c_str(), "PL", type, data, bytes));
    }
};

const int kKoreanCodePage = 949;

} // namespace

TEST(VersionInfoKeys, ExpansionKeyNamesAndProductIds)
{
    CMMORPGBaseVersionInfo info;
    struct {
        UINT expansion;
        const char* key;
    } rows[] = { { 1, "Exp01" }, { 3, "Exp03" }, { 12, "Exp12" }, { 100, "Exp100" } };
    for (const auto& row : rows) {
        CString name;
        info.FormatExpansionKey(name, row.expansion);
        EXPECT_STREQ(row.key, name);
    }
    EXPECT_EQ(10000u, CMvOVersionSetting(kKoreanCodePage).GetExpansionProductId(0));
}

TEST_F(VersionInfo, GeneratorVersionPairOpens)
{
    SetString(NULL, SealedSample("version.pl"));
    CMvOVersionSetting setting(kKoreanCodePage);
    UINT first = 0, second = 0;
    ASSERT_TRUE(setting.ReadClientVersion(&first, &second));
    EXPECT_EQ(std::stoul(SealedSample("version.first")), first);
    EXPECT_EQ(std::stoul(SealedSample("version.second")), second);
    BOOL failed = TRUE;
    EXPECT_EQ(first, setting.GetClientVersionMajor(&failed));
    EXPECT_FALSE(failed);
    EXPECT_EQ(second, setting.GetClientVersionMinor(&failed));
    EXPECT_FALSE(failed);

    // The pair is bound to its service code: another code page does not open it.
    CMvOVersionSetting other(932);
    EXPECT_FALSE(other.ReadClientVersion(&first, &second));
    EXPECT_EQ(0u, first);
    EXPECT_EQ(0u, second);
}

TEST_F(VersionInfo, MissingOrMalformedVersionPairIsAFailure)
{
    CMvOVersionSetting setting(kKoreanCodePage);
    BOOL failed = FALSE;
    EXPECT_EQ(0u, setting.GetClientVersionMajor(&failed));
    EXPECT_TRUE(failed) << "no value";

    for (const char* sample : { "version.pl_malformed", "version.pl_one_word" }) {
        ASSERT_FALSE(SealedSample(sample).empty());
        SetString(NULL, SealedSample(sample));
        UINT first = 7, second = 7;
        EXPECT_FALSE(setting.ReadClientVersion(&first, &second)) << sample;
        EXPECT_EQ(0u, first);
        EXPECT_EQ(0u, second);
    }
    SetString(NULL, "V1garbage");
    EXPECT_EQ(0u, setting.GetClientVersionMinor(&failed));
    EXPECT_TRUE(failed);

    SetBinary(NULL, { 1, 2, 3, 4, 5, 6, 7, 8 });
    UINT first = 7, second = 7;
    EXPECT_FALSE(setting.ReadClientVersion(&first, &second)) << "a binary value is not a string";
    EXPECT_EQ(0u, first);
}

TEST_F(VersionInfo, PatchLevels)
{
    const UINT service = std::stoul(SealedSample("version.service"));
    SetBinary("Exp01", HexBytes(SealedSample("patch.1.pl")));
    SetBinary("Exp02", HexBytes(SealedSample("patch.2.pl")));
    CreateKey("Exp04");                       // key without a value
    SetBinary("Exp05", { 1, 2, 3 });          // three bytes
    SetBinary("Exp06", { 1, 2, 3, 4, 5 });    // five bytes
    SetString("Exp07", "00000001");           // not binary

    struct {
        UINT expansion;
        UINT level;
        BOOL failed;
    } rows[] = {
        { 1, static_cast<UINT>(std::stoul(SealedSample("patch.1.level"))), FALSE },
        { 2, static_cast<UINT>(std::stoul(SealedSample("patch.2.level"))), FALSE },
        { 3, 0, FALSE },  // no key: level 0, not a failure
        { 4, 0, TRUE }, { 5, 0, TRUE }, { 6, 0, TRUE }, { 7, 0, TRUE },
    };
    CMMORPGBaseVersionInfo info;
    for (const auto& row : rows) {
        BOOL failed = !row.failed;
        EXPECT_EQ(row.level, info.GetPatchLevel(row.expansion, service, &failed, FALSE)) << row.expansion;
        EXPECT_EQ(row.failed, failed) << row.expansion;
    }
    // Each level is bound to its expansion's mask.
    BOOL failed = TRUE;
    EXPECT_NE(std::stoul(SealedSample("patch.1.level")), info.GetPatchLevel(1, service + 1, &failed, FALSE));
}
