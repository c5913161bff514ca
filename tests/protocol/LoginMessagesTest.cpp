// Decoders of the login result, leave reply, ping echo, login result with
// names and pre-login reply: rows built by hand from the message layouts.
#include <gtest/gtest.h>

#include "net/PingTracker.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "tests/protocol/LoginTestKit.h"
#include "tests/protocol/WireBytes.h"

namespace {

// [cat][u16 ss][u16 result]
CWire LoginHeader(int category, int result)
{
    CWire w;
    w.U8(category).U16(0x1234).U16(result);
    return w;
}

} // namespace

TEST(LoginDecoderTest, LoginResultNeedsSevenBytesAndSignExtendsItsStatus)
{
    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int kind;
        int code;
        int status;
    } rows[] = {
        {"empty", "", kMsgShort, 0, 0, 0},
        {"category alone", "\x01", kMsgShort, 0, 0, 0},
        {"6 bytes hold every read field", LoginHeader(1, 1).U8(5).Str(), kMsgShort, 0, 0, 0},
        {"success, status 0xFF", LoginHeader(1, 1).U8(0xFF).U8(0).Str(), kMsgOk, kNotifyMessage, 1, -1},
        {"success, status 7", LoginHeader(1, 1).U8(7).U8(0xAA).Str(), kMsgOk, kNotifyMessage, 1, 7},
        {"failure 2", LoginHeader(1, 2).U8(0x80).U8(0).Str(), kMsgOk, kNotifyFailedReply, 2, -128},
        {"failure 0xFFFF", LoginHeader(1, 0xFFFF).U8(0).U8(0).Str(), kMsgOk, kNotifyFailedReply, -1, 0},
        {"longer message", LoginHeader(1, 1).U8(1).U8(0).U32(9).Str(), kMsgOk, kNotifyMessage, 1, 1},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty()) << row.what;
            // The before-login phase ends only with a message that passed its checks.
            EXPECT_EQ(0, bench.session.beforeLoginClears) << row.what;
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size()) << row.what;
        const SRaised& r = bench.sink.raised[0];
        EXPECT_EQ(row.kind, r.kind) << row.what;
        EXPECT_EQ(CAT_LOGIN, r.category) << row.what;
        EXPECT_EQ(0, r.sub) << row.what;
        EXPECT_EQ(row.code, r.code) << row.what;
        EXPECT_TRUE(r.hasObject) << row.what;
        EXPECT_EQ(row.status, r.login.GetStatus()) << row.what;
        EXPECT_EQ(1, bench.session.beforeLoginClears) << row.what;
    }
}

TEST(LoginDecoderTest, LeaveReplyRaisesItsResultWithoutAnObject)
{
    struct SRow {
        std::string message;
        int expected;
        int kind;
        int code;
    } rows[] = {
        {LoginHeader(2, 1).Cut(4), kMsgShort, 0, 0},
        {LoginHeader(2, 1).Str(), kMsgOk, kNotifyMessage, 1},
        {LoginHeader(2, 5).Str(), kMsgOk, kNotifyFailedReply, 5},
        {LoginHeader(2, 1).U8(9).Str(), kMsgOk, kNotifyMessage, 1},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.message.size();
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty());
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size());
        EXPECT_EQ(row.kind, bench.sink.raised[0].kind);
        EXPECT_EQ(CAT_LOGIN2, bench.sink.raised[0].category);
        EXPECT_EQ(0, bench.sink.raised[0].sub);
        EXPECT_EQ(row.code, bench.sink.raised[0].code);
        EXPECT_FALSE(bench.sink.raised[0].hasObject);
    }
}

namespace {
uint32_t g_pingNow = 0;
uint32_t PingClock() { return g_pingNow; }
} // namespace

TEST(LoginDecoderTest, PingEchoReachesOnlyThePingTracker)
{
    SDecoderBench bench;
    CPingTracker tracker;
    tracker.SetClock(&PingClock);
    bench.socket.SetPingTracker(&tracker);
    g_pingNow = 5000;
    tracker.OnPingSent(5000);
    const int slot = tracker.GetOldest();
    EXPECT_EQ(CPingTracker::kSent, tracker.GetSlotState(slot));

    CWire shortEcho;
    shortEcho.U8(3).U16(0).U8(0x13);
    EXPECT_EQ(kMsgShort, bench.Decode(shortEcho.Str()));
    EXPECT_EQ(CPingTracker::kSent, tracker.GetSlotState(slot));

    g_pingNow = 5120;
    CWire echo;
    echo.U8(3).U32(5000);
    EXPECT_EQ(kMsgOk, bench.Decode(echo.Str()));
    EXPECT_TRUE(bench.sink.raised.empty());
    EXPECT_EQ(CPingTracker::kAnswered, tracker.GetSlotState(slot));
    EXPECT_EQ(120, tracker.GetLatency());

    // Without a tracker the echo is still taken.
    bench.socket.SetPingTracker(nullptr);
    EXPECT_EQ(kMsgOk, bench.Decode(echo.Str()));
    EXPECT_TRUE(bench.sink.raised.empty());
}

namespace {
// [4][ss][result][i8 A][u32 B][u16 L1][name 1][u16 L2][name 2][u32 C][u8 flag]
CWire LoginNm(int result, int a, const std::string& name1, const std::string& name2, int flag,
              int length1 = -1, int length2 = -1)
{
    CWire w = LoginHeader(4, result);
    w.U8(a).U32(0x01020304).U16(length1 < 0 ? static_cast<int>(name1.size()) : length1).Raw(name1);
    w.U16(length2 < 0 ? static_cast<int>(name2.size()) : length2).Raw(name2).U32(0xA0B0C0D0).U8(flag);
    return w;
}
} // namespace

TEST(LoginDecoderTest, LoginWithNamesBoundsItsNamesAndSetsTheNameDataFlag)
{
    const std::string forty(40, 'n'), twenty(20, 'm');
    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int kind;
        std::string name1, name2;
        int valueA;
        int flag;
    } rows[] = {
        {"L1 = 41", LoginNm(1, 0, std::string(41, 'x'), "b", 1).Str(), kMsgCountTooLarge, 0, "", "", 0, 0},
        {"L1 = 41, name missing", LoginHeader(4, 1).U8(0).U32(0).U16(41).Str(), kMsgCountTooLarge, 0, "", "", 0, 0},
        {"L2 = 21", LoginNm(1, 0, "a", std::string(21, 'y'), 1).Str(), kMsgCountTooLarge, 0, "", "", 0, 0},
        {"L1 = 40, L2 = 20", LoginNm(1, 3, forty, twenty, 1).Str(), kMsgOk, kNotifyMessage, forty, twenty, 3, 1},
        {"name 1 cut short", LoginNm(1, 0, "abcde", "", 1, 10).Cut(12 + 5), kMsgShort, 0, "", "", 0, 0},
        {"name 2 cut short", LoginNm(1, 0, "ab", "cdef", 1).Cut(12 + 2 + 2 + 3), kMsgShort, 0, "", "", 0, 0},
        {"flag missing", LoginNm(1, 0, "ab", "cd", 1).Cut(12 + 2 + 2 + 2 + 4), kMsgShort, 0, "", "", 0, 0},
        {"name ends at a zero byte", LoginNm(1, -2, std::string("ab\0cd", 5), "z", 0).Str(), kMsgOk, kNotifyMessage,
         "ab", "z", -2, 0},
        {"failure 9, flag 7", LoginNm(9, 0, "", "", 7).Str(), kMsgOk, kNotifyFailedReply, "", "", 0, 1},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty()) << row.what;
            EXPECT_TRUE(bench.session.nameData.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size()) << row.what;
        const SRaised& r = bench.sink.raised[0];
        EXPECT_EQ(row.kind, r.kind) << row.what;
        EXPECT_EQ(CAT_LOGIN_NM, r.category) << row.what;
        EXPECT_EQ(0, r.sub) << row.what;
        EXPECT_EQ(row.name1, std::string(static_cast<const char*>(r.loginNm.GetName1()))) << row.what;
        EXPECT_EQ(row.name2, std::string(static_cast<const char*>(r.loginNm.GetName2()))) << row.what;
        EXPECT_EQ(0x01020304u, r.loginNm.GetValueB()) << row.what;
        EXPECT_EQ(0xA0B0C0D0u, r.loginNm.GetValueC()) << row.what;
        EXPECT_EQ(row.valueA, r.loginNm.GetValueA()) << row.what;
        EXPECT_EQ(std::vector<int>({row.flag}), bench.session.nameData) << row.what;
    }
}

namespace {
// [80][sub][ss][result][u32 A][i8 B][u32 C][u16 n][text]
CWire Prelogin(int sub, int result, int valueB, int n, const std::string& text)
{
    CWire w;
    w.U8(80).U8(sub).U16(7).U16(result).U32(0x0000002A).U8(valueB).U32(13).U16(n).Raw(text);
    return w;
}
} // namespace

TEST(LoginDecoderTest, PreloginReplyCarriesExactlyItsTextBytes)
{
    const std::string hangul = "\xEA\xB0\x80\xEB\x82\x98";   // two syllables
    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int kind;
        int valueB;
        std::wstring text;
    } rows[] = {
        {"sub-command 2", Prelogin(2, 1, 0, 0, "").Str(), kMsgShort, 0, 0, L""},
        {"three bytes", Prelogin(1, 1, 0, 0, "").Cut(3), kMsgShort, 0, 0, L""},
        {"n = 33", Prelogin(1, 1, 0, 33, std::string(33, 'a')).Str(), kMsgCountTooLarge, 0, 0, L""},
        {"n = 33 without its bytes", Prelogin(1, 1, 0, 33, "").Str(), kMsgCountTooLarge, 0, 0, L""},
        {"n = 0", Prelogin(1, 1, 0, 0, "").Str(), kMsgOk, kNotifyMessage, 0, L""},
        {"no zero byte", Prelogin(1, 1, 0, 3, "abc").Str(), kMsgOk, kNotifyMessage, 0, L"abc"},
        {"n = 32", Prelogin(1, 1, 0, 32, std::string(32, 'q')).Str(), kMsgOk, kNotifyMessage, 0,
         std::wstring(32, L'q')},
        {"UTF-8 text", Prelogin(1, 1, 0, 6, hangul).Str(), kMsgOk, kNotifyMessage, 0, L"\xAC00\xB098"},
        {"text cut short", Prelogin(1, 1, 0, 5, "abc").Str(), kMsgShort, 0, 0, L""},
        {"value C cut short", Prelogin(1, 1, 0, 0, "").Cut(13), kMsgShort, 0, 0, L""},
        {"failure -524, B = 0xFF", Prelogin(1, -524, 0xFF, 0, "").Str(), kMsgOk, kNotifyFailedReply, -1, L""},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size()) << row.what;
        const SRaised& r = bench.sink.raised[0];
        EXPECT_EQ(row.kind, r.kind) << row.what;
        EXPECT_EQ(CAT_PRELOGIN, r.category) << row.what;
        EXPECT_EQ(1, r.sub) << row.what;
        EXPECT_EQ(42u, r.prelogin.GetValueA()) << row.what;
        EXPECT_EQ(row.valueB, r.prelogin.GetValueB()) << row.what;
        EXPECT_EQ(13u, r.prelogin.GetValueC()) << row.what;
        EXPECT_EQ(row.text, std::wstring(static_cast<const wchar_t*>(r.prelogin.GetText()))) << row.what;
    }
    SDecoderBench bench;
    EXPECT_EQ(kMsgOk, bench.Decode(Prelogin(1, -524, 0, 0, "").Str()));
    ASSERT_EQ(1u, bench.sink.raised.size());
    EXPECT_EQ(-524, bench.sink.raised[0].code);
}
