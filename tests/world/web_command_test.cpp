#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Base64.h"
#include "data/DataFormatConstants.h"
#include "data/LoginSettings.h"
#include "net/NetDigests.h"
#include "platform/Vidizizuvu/Vidizizuvu.h"
#include "world/HttpVelstraCommand.h"
#include "world/services/CharacterServices.h"

namespace
{
typedef CHttpVelstraCommand Cmd;

CStringArray& Lines(CStringArray& out, std::initializer_list<const char*> lines)
{
    out.RemoveAll();
    for (const char* l : lines)
        out.Add(CString(l));
    return out;
}

class CTokenRecorder : public ITokenReplySink
{
public:
    CTokenRecorder() : age(-1), obtained(FALSE) {}
    void SetTokenAge(int value) override { age = value; }
    void SetRefreshToken(const char* t) override { refresh = t; }
    void SetAccessToken(const char* t) override { access = t; }
    void SetAccountName(const char* n) override { name = n; }
    void SetTokenObtained(BOOL value) override { obtained = value; }

    int age;
    std::string refresh, access, name;
    BOOL obtained;
};

// An account record line of the login reply: 23 comma-separated fields.
std::string AccountLine(const char* id, const char* dateTime, const char* text, const char* flags = "5")
{
    std::vector<std::string> f(23);
    f[0] = id;
    f[1] = "16F4B1";
    f[3] = "2";
    f[5] = "3";
    f[6] = "0";
    f[7] = dateTime;
    f[14] = text;
    f[15] = "A";
    f[22] = flags;
    std::string line;
    for (size_t i = 0; i < f.size(); ++i)
        line += (i ? "," : "") + f[i];
    return line;
}
}  // namespace

TEST(WebCommand, UrlEncodingBothWays)
{
    CString out;
    EXPECT_TRUE(Cmd::UrlEncode("ab c,\xC7@", out));
    EXPECT_STREQ("ab+c%2C%C7%40", out);
    EXPECT_FALSE(Cmd::UrlEncode("", out));

    const struct {
        const char* text;
        BOOL ok;
        const char* plain;
    } rows[] = {
        {"a%2Cb+c", TRUE, "a,b c"}, {"%G1", FALSE, ""},     {"a.b", TRUE, "a.b"},     {"a\xB0", FALSE, ""},
        {"", FALSE, ""},            {"%2c%7e", TRUE, ",~"}, {"ab%2", FALSE, ""},      {"%", FALSE, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.ok, Cmd::UrlDecode(r.text, out));
        if (r.ok) {
            EXPECT_STREQ(r.plain, out);
        }
    }
}

TEST(WebCommand, LoginAndReadAddresses)
{
    CArray<DWORD, DWORD> codes;
    CString url;
    EXPECT_EQ(-150, Cmd::BuildLoginUrl(url, "web.example/auth", "ab c", "pw", codes, FALSE, FALSE));
    codes.Add(255);
    EXPECT_EQ(1, Cmd::BuildLoginUrl(url, "web.example/auth", "ab c", "pw", codes, FALSE, FALSE));
    // The command "Of Cab+c Ppw TFF R13567efm", encoded once more.
    EXPECT_STREQ("http://web.example/auth?a=Of+Cab%2Bc+Ppw+TFF+R13567efm", url);
    EXPECT_EQ(1, Cmd::BuildLoginUrl(url, "w.example", "id", "p@", codes, TRUE, TRUE));
    EXPECT_STREQ("https://w.example?a=Ofp+Cid+Pp%2540+TFF+R13567efhm", url);
    codes[0] = 0xFFFFFFFF;
    EXPECT_EQ(1, Cmd::BuildLoginUrl(url, "w.example", "id", "pw", codes, FALSE, TRUE));
    EXPECT_STREQ("https://w.example?a=Of+Cid+Ppw+T%252D1+R13567efm", url);
    EXPECT_EQ(-200, Cmd::BuildLoginUrl(url, "w.example", "", "pw", codes, FALSE, TRUE));
    EXPECT_EQ(-200, Cmd::BuildLoginUrl(url, "w.example", "id", "", codes, FALSE, TRUE));

    const int list[] = {1, 255, -16};
    CString hex;
    Cmd::FormatHexList(list, 3, hex);
    EXPECT_STREQ("1,FF,-10", hex);

    CArray<CAccountInfo, const CAccountInfo&> messages;
    EXPECT_EQ(0, Cmd::BuildReadUrl(url, "w.example", "id", "pw", messages, TRUE));
    CAccountInfo m(1);
    m.m_dwId = 16;
    messages.Add(m);
    m.m_dwId = 17;
    messages.Add(m);
    EXPECT_EQ(1, Cmd::BuildReadUrl(url, "w.example", "id", "pw", messages, FALSE));
    EXPECT_STREQ("http://w.example?read=Cid+Ppw+M10%252C11", url);
    EXPECT_EQ(-200, Cmd::BuildReadUrl(url, "w.example", "id", "", messages, FALSE));

    CString headers("x");
    EXPECT_EQ(1, Cmd::BuildRegisterHeaders(headers, "w.example/servlet/RegMRVWinTmpCitizenAccount", TRUE));
    EXPECT_TRUE(headers.IsEmpty());
}

TEST(WebCommand, FieldReadersAndLetters)
{
    DWORD v = 1;
    const char* text = "12 ab";
    const char* p = Cmd::ReadDecimal(text, v, ' ');
    EXPECT_EQ(12u, v);
    EXPECT_STREQ("ab", p);
    EXPECT_EQ(nullptr, Cmd::ReadHex(p, v, ' '));
    EXPECT_EQ(0xABu, v);

    CString field;
    EXPECT_EQ(nullptr, Cmd::ReadField("", field, ','));
    p = Cmd::ReadField(",x", field, ',');
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_STREQ("x", p);
    // A UTF-8 lead byte takes its trail bytes along, even a separator among them.
    p = Cmd::ReadField("a\xC3,b,c", field, ',');
    EXPECT_STREQ("a\xC3,b", field);
    EXPECT_STREQ("c", p);
    p = Cmd::ReadField("tail", field, ',');
    EXPECT_STREQ("tail", field);
    EXPECT_STREQ("", p);

    int t[6] = {};
    EXPECT_TRUE(Cmd::ReadDateTime("20240131235959+0900", t[0], t[1], t[2], t[3], t[4], t[5]));
    EXPECT_EQ(2024, t[0]);
    EXPECT_EQ(59, t[5]);
    t[0] = 7;
    EXPECT_FALSE(Cmd::ReadDateTime("2024013123595", t[0], t[1], t[2], t[3], t[4], t[5]));
    EXPECT_EQ(7, t[0]);

    Cmd::SPiece pieces[3];
    EXPECT_EQ(3, Cmd::SplitText(",", "a,b,c,d", pieces, 3));
    EXPECT_EQ(1, pieces[2].length);
    EXPECT_EQ(2, Cmd::SplitText(",", "a,", pieces, 3));
    EXPECT_EQ(0, pieces[1].length);

    char letters[7] = "------";
    const struct {
        DWORD number;
        const char* letters;
    } rows[] = {{0, "pppppp"}, {21, "ppppoo"}, {63999999, "zzzzzz"}};
    for (const auto& r : rows) {
        ASSERT_TRUE(Cmd::NumberToLetters(r.number, letters));
        EXPECT_STREQ(r.letters, letters);
    }
    EXPECT_FALSE(Cmd::NumberToLetters(64000000, letters));
    EXPECT_STREQ("zzzzzz", letters);
}

TEST(WebCommand, LoginReplyHeader)
{
    CStringArray lines;
    CArray<CAccountInfo, const CAccountInfo&> accounts, messages;
    int detail = 0;
    EXPECT_EQ(-150, Cmd::ParseLoginReply(lines, accounts, messages, FALSE, &detail));
    const struct {
        const char* line;
        int result;
        int detail;
    } rows[] = {
        {"0 1 20240131235959+0900 0 0", 0, 99},
        {"0 1 20240131235959 0 0", 0, 99},
        {"21 5 20240131235959", -101, 21},
        {"3 1", -100, 3},
        {"7", -102, -1},
        {"0 0 20240131235959+0900 0 0", -102, 99},
        {"0 1 2024013123595x 0 0", -102, 99},
        {"0 1 20240131235959+0900", -102, 99},
        {"x 1", -151, 99},
        {"", -151, 99},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        detail = 99;
        EXPECT_EQ(r.result, Cmd::ParseLoginReply(Lines(lines, {r.line}), accounts, messages, FALSE, &detail));
        EXPECT_EQ(r.detail, detail);
        EXPECT_EQ(0, accounts.GetSize());
        EXPECT_EQ(0, messages.GetSize());
    }
    EXPECT_EQ(0, Cmd::ParseLoginReply(Lines(lines, {"0 1 20240131235959+0900 0 0"}), accounts, messages, FALSE,
                                      nullptr));
    EXPECT_EQ(2024, Cmd::ServerTime[0]);
    EXPECT_EQ(1, Cmd::ServerTime[1]);
    EXPECT_EQ(31, Cmd::ServerTime[2]);
    EXPECT_EQ(23, Cmd::ServerTime[3]);

    // The edition form carries the extra value as a third number.
    EXPECT_EQ(0, Cmd::ParseLoginReply(Lines(lines, {"0 1 20240131235959+0900 0 0 -1F"}), accounts, messages, TRUE,
                                      nullptr));
    EXPECT_EQ(-31, Cmd::ExtraValue);
    EXPECT_TRUE(Cmd::ExtraValueSet);
    EXPECT_EQ(0, Cmd::ParseLoginReply(Lines(lines, {"0 1 20240131235959+0900 0 0 -1F"}), accounts, messages, FALSE,
                                      nullptr));
    EXPECT_EQ(0, Cmd::ExtraValue);
}

TEST(WebCommand, LoginReplyAccountsAndMessages)
{
    const std::string good = AccountLine("-1F", "20240131235959", "Hello+W%21");
    const std::string sameId = AccountLine("-1F", "20230101000000", "Second", "");
    const std::string badDate = AccountLine("2", "2024013123595x", "x");
    const std::string filledEmpty = AccountLine("3", "20240131235959", "x") + ",more";
    // "Hi!" as pieces; the index-1 piece arrives first. Message 2 names three
    // pieces and brings two; message 3 names 0xFFFFFFFF; message 4 has a
    // duplicate index 0 (the first one counts).
    CStringArray lines;
    Lines(lines, {"0 1 20240131235959+0900 0 0", good.c_str(), badDate.c_str(), sameId.c_str(),
                  filledEmpty.c_str(), "", "1,2,1,%21", "1,2,0,Hi", "", "2,3,0,a", "2,3,1,b", "3,FFFFFFFF,0,x",
                  "4,1,0,one", "4,1,0,two", "5,1", "6,1,0,%G0"});
    CArray<CAccountInfo, const CAccountInfo&> accounts, messages;
    ASSERT_EQ(0, Cmd::ParseLoginReply(lines, accounts, messages, FALSE, nullptr));

    ASSERT_EQ(2, accounts.GetSize());
    EXPECT_EQ(0xFFFFFFE1u, accounts[0].m_dwId);
    EXPECT_EQ(0x16F4B1, accounts[0].m_nServiceCode);
    EXPECT_EQ(2, accounts[0].m_nExtra);
    EXPECT_EQ(3, accounts[0].m_nNumber);
    EXPECT_EQ(2024, accounts[0].m_nYear);
    EXPECT_EQ(10, accounts[0].m_nLimit);
    EXPECT_EQ(5u, accounts[0].m_dwFlags);
    EXPECT_STREQ("Hello W!", accounts[0].m_strText);
    EXPECT_EQ(0xFFFFFFE1u, accounts[1].m_dwId);
    EXPECT_EQ(0u, accounts[1].m_dwFlags);
    EXPECT_EQ(2023, accounts[1].m_nYear);

    ASSERT_EQ(2, messages.GetSize());
    EXPECT_EQ(1, messages[0].m_nKind);
    EXPECT_EQ(1u, messages[0].m_dwId);
    EXPECT_STREQ("Hi!", messages[0].m_strMessage);
    EXPECT_EQ(4u, messages[1].m_dwId);
    EXPECT_STREQ("one", messages[1].m_strMessage);
}

TEST(WebCommand, TokenReply)
{
    CStringArray lines;
    CTokenRecorder none;
    EXPECT_EQ(-150, Cmd::ParseTokenReply(lines, none, nullptr));
    EXPECT_EQ(-151, Cmd::ParseTokenReply(Lines(lines, {""}), none, nullptr));

    // The line the token service sends.
    CTokenRecorder peer;
    int detail = 0;
    EXPECT_EQ(0, Cmd::ParseTokenReply(Lines(lines, {"{\"data\":{\"access_token\":\"AT1\",\"expires_in\":3600},"
                                                    "\"refresh_token\":\"RT1\",\"age\":30,"
                                                    "\"userInfoExt\":{\"userName\":\"tester\",\"x\":0}}"}),
                                      peer, &detail));
    EXPECT_EQ("AT1", peer.access);
    EXPECT_EQ("RT1", peer.refresh);
    EXPECT_EQ(30, peer.age);
    EXPECT_EQ("tester", peer.name);
    EXPECT_TRUE(peer.obtained);

    CTokenRecorder error;
    detail = 0;
    EXPECT_EQ(-152, Cmd::ParseTokenReply(Lines(lines, {"{\"error\":\"invalid_token\"}"}), error, &detail));
    EXPECT_EQ(-152, detail);
    EXPECT_EQ(-1, error.age);
    EXPECT_TRUE(error.refresh.empty());
    EXPECT_FALSE(error.obtained);

    CTokenRecorder last;
    EXPECT_EQ(0, Cmd::ParseTokenReply(Lines(lines, {"{\"refresh_token\":\"R\",\"age\":30}"}), last, nullptr));
    EXPECT_EQ(30, last.age);

    // Values of 1,024 bytes or more, and pieces too short for their value, are
    // not handed over; 1,023 bytes are.
    const std::string big(2000, 'v'), edge(1024, 'e'), fits(1023, 'f');
    const std::string longLine = "{\"refresh_token\":\"" + big + "\",\"data\":{\"access_token\":\"" + edge +
                                 "\",\"userInfoExt\":{\"userName\":\"" + fits + "\",\"x\":0}}";
    CTokenRecorder longValues;
    EXPECT_EQ(0, Cmd::ParseTokenReply(Lines(lines, {longLine.c_str()}), longValues, nullptr));
    EXPECT_TRUE(longValues.refresh.empty());
    EXPECT_TRUE(longValues.access.empty());
    EXPECT_EQ(fits, longValues.name);

    CTokenRecorder shortPieces;
    EXPECT_EQ(0, Cmd::ParseTokenReply(Lines(lines, {"{\"refresh_token\":\",\"data\":{\"access_token\","
                                                    "\"data\",\"userInfoExt\":{\"userName\":\"\"}"}),
                                      shortPieces, nullptr));
    EXPECT_TRUE(shortPieces.refresh.empty());
    EXPECT_TRUE(shortPieces.access.empty());
    EXPECT_TRUE(shortPieces.name.empty());
    EXPECT_TRUE(shortPieces.obtained);
}

namespace
{
// A registration token: the digest's first and last eight digits around middle.
std::string RegistrationToken(const char* saved, const std::string& middle)
{
    char digest[33];
    Md5Hex(saved, strlen(saved), digest);
    const std::string plain = std::string(digest, 8) + middle + std::string(digest + 24, 8);
    std::vector<char> text(Base64EncodedLength(plain.size()) + 1);
    const int n = Base64Encode(plain.data(), plain.size(), text.data(), text.size());
    return std::string(text.data(), static_cast<size_t>(n));
}

struct SQx
{
    CString rk, id, pass;
};

SQx ReadQx()
{
    SQx qx;
    GetLoginSettings().GetQxRk(qx.rk);
    GetLoginSettings().GetQxId(qx.id);
    GetLoginSettings().GetQxPass(qx.pass);
    return qx;
}
}  // namespace

TEST(WebCommand, RegistrationReply)
{
    ASSERT_TRUE(GetSealingLibrary().IsLoaded()) << "Vidizizuvu.dll must lie beside the test program";
    CLoginSettings& settings = GetLoginSettings();
    settings.SetQxRk("SAVED");
    settings.SetQxId("before");
    settings.SetQxPass("old");
    const std::string good = RegistrationToken("SAVED", "");  // exactly 16 bytes
    const std::string wrong = RegistrationToken("OTHER", "middle");
    const std::string tooShort = RegistrationToken("SAVED", "").substr(0, 20);  // 15 bytes
    const std::string tooLong = RegistrationToken("SAVED", std::string(1020, 'm'));

    const struct {
        std::string line;
        int result;
        int detail;
    } rows[] = {
        {"", -151, 99},
        {"5", -301, -1},
        {"-1 x", -302, -1},
        {"-2 x", -303, -2},
        {"-4 x", -304, -4},
        {"-81 x", -381, -81},
        {"-85 x", -385, -85},
        {"-3 x", -309, -3},
        {"7 x", -309, 7},
        {"0  21 pw x", -301, 99},
        {"0 " + wrong + " 21 pw x", -301, 99},
        {"0 " + tooShort + " 21 pw x", -301, 99},
        {"0 " + tooLong + " 21 pw x", -301, 99},
        {"0 " + good + " 64000000 pw x", -301, 99},
        // Failing after the token check changes nothing either.
        {"0 " + good + " 21 pw", -301, 99},
        {"0 " + good + " 21", -301, 99},
    };
    CStringArray lines;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        int detail = 99;
        EXPECT_EQ(r.result, Cmd::ParseRegisterReply(Lines(lines, {r.line.c_str()}), &detail));
        EXPECT_EQ(r.detail, detail);
        const SQx qx = ReadQx();
        EXPECT_STREQ("SAVED", qx.rk);
        EXPECT_STREQ("before", qx.id);
        EXPECT_STREQ("old", qx.pass);
    }
    lines.RemoveAll();
    EXPECT_EQ(-150, Cmd::ParseRegisterReply(lines, nullptr));

    EXPECT_EQ(0, Cmd::ParseRegisterReply(Lines(lines, {("0 " + good + " 21 pw x").c_str()}), nullptr));
    const SQx qx = ReadQx();
    EXPECT_STREQ(good.c_str(), qx.rk);
    EXPECT_STREQ("ppppoo", qx.id);
    EXPECT_STREQ("pw", qx.pass);
}

namespace
{
int __cdecl RefusingSize(int) { return -1; }
int __cdecl NeverSeal(const void*, int, char*, int)
{
    ADD_FAILURE() << "sealed after a negative size";
    return 0;
}
}  // namespace

TEST(WebCommand, SealedLoginTexts)
{
    // Masking: the key byte leads, the running key steps by the shared constant.
    const char text[] = "ab";
    BYTE masked[4];
    Cmd::MaskText(text, 3, 0xF0, masked);
    EXPECT_EQ(0xF0, masked[0]);
    EXPECT_EQ('a' ^ 0xF0, masked[1]);
    EXPECT_EQ('b' ^ static_cast<BYTE>(0xF0 + kLoginTextMaskStep), masked[2]);
    EXPECT_EQ(static_cast<BYTE>(0xF0 + 2 * kLoginTextMaskStep), masked[3]);

    // A negative size from the library is a refusal.
    SSealingLibrary refusing = {};
    refusing.Func0101 = NeverSeal;
    refusing.Func0103 = RefusingSize;
    CString out;
    EXPECT_FALSE(Cmd::SealTextWith(refusing, text, 3, 1, out));
    EXPECT_FALSE(Cmd::SealTextWith(SSealingLibrary(), text, 3, 1, out));

    const SSealingLibrary& library = GetSealingLibrary();
    ASSERT_TRUE(library.IsLoaded()) << "Vidizizuvu.dll must lie beside the test program";
    CString first, second, empty;
    ASSERT_TRUE(Cmd::SealTextWith(library, text, 3, 0x11, first));
    ASSERT_TRUE(Cmd::SealTextWith(library, text, 3, 0x12, second));
    EXPECT_STRNE(first, second);
    // What the library sealed is the masked buffer: key byte, then the text.
    BYTE opened[16] = {};
    ASSERT_EQ(4, library.Func0102(first, opened, sizeof opened));
    EXPECT_EQ(0x11, opened[0]);
    EXPECT_EQ('a', opened[1] ^ 0x11);
    ASSERT_TRUE(Cmd::SealTextWith(library, "", 0, 0x33, empty));
    ASSERT_EQ(1, library.Func0102(empty, opened, sizeof opened));
    EXPECT_EQ(0x33, opened[0]);
    EXPECT_TRUE(Cmd::SealText(text, 3, out));
    EXPECT_FALSE(out.IsEmpty());
}
