#include <gtest/gtest.h>

#include "data/LoginSettings.h"
#include "platform/Vidizizuvu/SealedText.h"
#include "tests/boot/BootTestSupport.h"

namespace {

const char kSection[] = "login";

class LoginSettings : public ::testing::Test {
protected:
    LoginSettings() : m_app("LoginSettingsTest") {}

    CString Stored(const char* entry) { return m_app.GetProfileString(kSection, entry, "<none>"); }
    void Store(const char* entry, const char* value) { m_app.WriteProfileString(kSection, entry, value); }

    CScratchApp m_app;
};

CString Opened(const CString& sealed)
{
    std::string plain;
    OpenText(plain, sealed);
    return CString(plain.c_str());
}

} // namespace

TEST_F(LoginSettings, SelectionRoundTripsAndCredentialsStaySealed)
{
    CLoginSettings saved;
    saved.m_save = TRUE;
    saved.SetLoginId("captain");
    saved.SetPassword("s3cret");
    saved.m_lastCharacter = 5;
    saved.m_lastWorld = 2;
    saved.m_lastAccount = 300;
    saved.Save(kSection, TRUE);

    // Nothing plain reaches the registry.
    EXPECT_EQ(-1, Stored("login_id").Find("captain"));
    EXPECT_EQ(-1, Stored("login_pass").Find("s3cret"));
    EXPECT_STREQ("captain", Opened(Stored("login_id")));
    EXPECT_STREQ("s3cret", Opened(Stored("login_pass")));
    const CString selection = Opened(Stored("prof"));
    EXPECT_STREQ(CLoginSettings::FormatSelection(5, 2, 300), selection);
    EXPECT_EQ(CString("50000000"), selection.Right(8)) << "ends with the reversed character group";
    EXPECT_EQ(0u, m_app.GetProfileInt(kSection, "login_world", 7));

    CLoginSettings loaded;
    loaded.Load(kSection);
    EXPECT_TRUE(loaded.m_save);
    EXPECT_EQ(5, loaded.m_lastCharacter);
    EXPECT_EQ(2, loaded.m_lastWorld);
    EXPECT_EQ(300, loaded.m_lastAccount);
    CString id, password;
    EXPECT_TRUE(loaded.GetLoginId(id));
    EXPECT_TRUE(loaded.GetPassword(password));
    EXPECT_STREQ("captain", id);
    EXPECT_STREQ("s3cret", password);
}

TEST_F(LoginSettings, CredentialsAreWrittenOnlyWhenTheUserAskedToSaveThem)
{
    CLoginSettings settings;
    settings.m_save = TRUE;
    settings.SetLoginId("captain");
    settings.SetPassword("s3cret");
    settings.Save(kSection, FALSE);
    ASSERT_FALSE(Stored("login_id").IsEmpty());

    // The player unticks "save": the stored credentials go, and nothing new is written.
    settings.m_save = FALSE;
    settings.Save(kSection, FALSE);
    EXPECT_TRUE(Stored("login_id").IsEmpty());
    EXPECT_TRUE(Stored("login_pass").IsEmpty());
    EXPECT_EQ(0u, m_app.GetProfileInt(kSection, "save", 1));

    // With "save" 0, credentials in the registry are not taken.
    std::string sealedId;
    ASSERT_TRUE(SealText(sealedId, "captain"));
    Store("login_id", sealedId.c_str());
    CLoginSettings loaded;
    loaded.Load(kSection);
    CString id;
    loaded.GetLoginId(id);
    EXPECT_TRUE(id.IsEmpty());
}

TEST_F(LoginSettings, SelectionTextForms)
{
    struct {
        const char* stored;  // plain selection text, sealed before storing; NULL: none
        int character, world, account;
    } rows[] = {
        { "0000000000000000ffffffff", -1, 0, 0 },        // reversed: the character group comes first
        { "a000000050000000c2100000", 0x12c, 5, 10 },   // upper part of each group reversed
        { "00000000000000000000000", 0, 0, 0 },         // 23 characters
        { "0000000000000000000000000", 0, 0, 0 },       // 25 characters
        { "zz000000500000001000000z", 0, 5, 0 },        // a group with a non-hex character reads 0
    };
    for (const auto& row : rows) {
        std::string sealed;
        ASSERT_TRUE(SealText(sealed, row.stored));
        Store("prof", sealed.c_str());
        CLoginSettings loaded;
        loaded.Load(kSection);
        EXPECT_EQ(row.character, loaded.m_lastCharacter) << row.stored;
        EXPECT_EQ(row.world, loaded.m_lastWorld) << row.stored;
        EXPECT_EQ(row.account, loaded.m_lastAccount) << row.stored;
    }
    // Without "prof" the older three values are read.
    Store("prof", "");
    m_app.WriteProfileInt(kSection, "login_chara", 4);
    m_app.WriteProfileInt(kSection, "login_world", 3);
    CLoginSettings loaded;
    loaded.Load(kSection);
    EXPECT_EQ(4, loaded.m_lastCharacter);
    EXPECT_EQ(3, loaded.m_lastWorld);
}

TEST_F(LoginSettings, PublisherValuesAreSealed)
{
    CLoginSettings settings;
    settings.SetQxRk("rk");
    settings.SetQxId("publisher-id");
    settings.SetQxPass("publisher-pass");
    settings.SaveQx(kSection);
    EXPECT_STREQ("publisher-pass", Opened(Stored("qx_pass")));
    EXPECT_EQ(-1, Stored("qx_pass").Find("publisher"));
    settings.SetQxPass("");
    CString pass = "stale";
    EXPECT_TRUE(settings.GetQxPass(pass));
    EXPECT_TRUE(pass.IsEmpty());
}

TEST(LoginMessages, SortByIdThenText)
{
    CLoginMessageInfoArray messages;
    struct {
        int id;
        const wchar_t* text;
    } input[] = { { 3, L"c" }, { 2, L"beta" }, { 1, L"z" }, { 2, L"be" }, { 2, L"alpha" } };
    for (const auto& m : input) {
        CLoginMessageInfo info;
        info.SetId(m.id);
        info.SetText(m.text);
        messages.Add(info);
    }
    messages.Sort();
    const wchar_t* expected[] = { L"z", L"alpha", L"be", L"beta", L"c" };
    ASSERT_EQ(5, messages.GetSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::wstring(expected[i]), std::wstring(messages[i].GetText())) << i;
    EXPECT_EQ(-1, CLoginMessageInfo().GetId());
}
