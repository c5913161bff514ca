// The game socket without a connection: request numbers, pending requests,
// the receive dispatcher with its bundles, and the outgoing bundle's buffer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "net/PingTracker.h"
#include "protocol/GameCategories.h"
#include "protocol/MvSocket.h"
#include "tests/protocol/MvSocketTestKit.h"

namespace {

int g_draw = 0;
int Draw() { return g_draw; }

class MvSocketTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_sock.Close();
        CMvSocket::SetSequenceDraw(nullptr);
    }
    int InitWithDraw(int draw)
    {
        g_draw = draw;
        CMvSocket::SetSequenceDraw(&Draw);
        return m_sock.Init();
    }

    CRecordingMvSocket m_sock;
};

} // namespace

TEST_F(MvSocketTest, SequenceStartsAfterTheDrawAndWrapsToOne)
{
    struct { int draw; int first; } rows[] = {{32767, 1}, {0, 1}, {5, 6}, {32766, 32767}};
    for (const auto& r : rows) {
        ASSERT_NE(0, InitWithDraw(r.draw));
        EXPECT_EQ(r.first, m_sock.NextSequence()) << r.draw;
        m_sock.Close();
    }

    // Without a replaced draw the first number still lies in 1..32767.
    CMvSocket::SetSequenceDraw(nullptr);
    CRecordingMvSocket fresh;
    EXPECT_EQ(0, fresh.GetSequence());
    ASSERT_NE(0, fresh.Init());
    const int first = fresh.NextSequence();
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 32767);
    fresh.Close();

    ASSERT_NE(0, InitWithDraw(0));
    int n = 0;
    for (int i = 1; i <= 32767; ++i) {
        n = m_sock.NextSequence();
        if (n != i)
            break;
    }
    EXPECT_EQ(32767, n);
    EXPECT_EQ(1, m_sock.NextSequence());
}

TEST_F(MvSocketTest, PendingRequestsAreTakenOldestFirstAndOnlyOnce)
{
    CMvSocket::CCmdRequestData a, b, other;
    a.value1 = 7;
    a.text1 = L"first";
    b.value1 = 8;
    b.text3 = L"second";
    other.value2 = 9;
    EXPECT_EQ(1, m_sock.AddCmdRequest(12, 11, 4, a));
    EXPECT_EQ(1, m_sock.AddCmdRequest(12, 11, 5, other));
    EXPECT_EQ(1, m_sock.AddCmdRequest(12, 11, 4, b));

    CMvSocket::CCmdRequestData out;
    ASSERT_EQ(1, m_sock.FindCmdRequest(12, 11, 4, out));
    EXPECT_EQ(7u, out.value1);
    EXPECT_TRUE(out.text1 == L"first");
    ASSERT_EQ(1, m_sock.FindCmdRequest(12, 11, 4, out));
    EXPECT_EQ(8u, out.value1);
    EXPECT_TRUE(out.text3 == L"second");
    EXPECT_TRUE(out.text1.IsEmpty());

    out.value1 = 99;
    EXPECT_EQ(0, m_sock.FindCmdRequest(12, 11, 4, out));
    EXPECT_EQ(99u, out.value1);   // untouched
    EXPECT_EQ(0, m_sock.FindCmdRequest(13, 11, 5, out));
    EXPECT_EQ(1, m_sock.GetCmdRequestCount());
}

TEST_F(MvSocketTest, BundlesUnpackInOrderAndBadEntriesAreProtocolErrors)
{
    const std::string big8192 = Msg(0x0A, 8191);
    const std::string big8193 = Msg(0x0A, 8192);
    struct Row {
        const char* name;
        std::string record;
        int result;
        std::vector<std::string> delivered;
    } rows[] = {
        {"empty record", "", -1, {}},
        {"bundle byte alone", "\x63", 1, {}},
        {"two entries", Bundle({"\x0a\x01", "\x0b\x02\x03"}), 1, {"0a01", "0b0203"}},
        {"empty entries skipped", Bundle({"", "\x0a\x01", "", "\x0b"}), 1, {"0a01", "0b"}},
        {"nested in order", Bundle({"\x0a\x01", Bundle({"\x0b", Bundle({"\x0c"}), "\x0d"}), "\x0e"}), 1,
         {"0a01", "0b", "0c", "0d", "0e"}},
        {"last entry one byte short", Bundle({"\x0a\x01"}) + std::string("\x00\x0a", 2) + std::string(9, '\x10'), -1,
         {"0a01"}},
        {"entry header cut", Bundle({"\x0a\x01"}) + std::string("\x00", 1), -1, {"0a01"}},
        {"8192-byte entry", Bundle({big8192}), 1, {Hex(big8192)}},
        {"8193-byte entry", Bundle({"\x0a", big8193}), -3, {"0a"}},
        {"failing entry stops the bundle", Bundle({"\x0a", "\x7e", "\x0b"}), -1, {"0a"}},
        {"category 200", "\xc8\x01", -1, {}},
        {"category 0", std::string("\x00\x01", 2), -1, {}},
        {"category 26", "\x1a\x01", -1, {}},
        {"category 200 inside a bundle", Bundle({"\x0a", "\xc8"}), -1, {"0a"}},
    };
    for (const Row& r : rows) {
        m_sock.Reset();
        EXPECT_EQ(r.result, m_sock.OnGameMessage(r.record.data(), static_cast<int>(r.record.size()))) << r.name;
        EXPECT_EQ(r.delivered, m_sock.delivered) << r.name;
    }
}

TEST_F(MvSocketTest, NestingPastTheBoundIsRefusedWithoutExhaustingTheStack)
{
    auto nest = [](int depth) {
        std::string m = "\x0a\x01";
        for (int i = 0; i < depth; ++i)
            m = Bundle({m});
        return m;
    };
    const std::string deepest = nest(CMvSocket::kMaxBundleDepth);
    EXPECT_EQ(1, m_sock.OnGameMessage(deepest.data(), static_cast<int>(deepest.size())));
    EXPECT_EQ(std::vector<std::string>{"0a01"}, m_sock.delivered);

    m_sock.Reset();
    const std::string tooDeep = nest(CMvSocket::kMaxBundleDepth + 1);
    EXPECT_EQ(-1, m_sock.OnGameMessage(tooDeep.data(), static_cast<int>(tooDeep.size())));
    EXPECT_TRUE(m_sock.delivered.empty());

    // As deep as entries of at most 8192 bytes allow: three bytes per level.
    const int levels = 2730;
    std::string hostile;
    for (int k = levels; k >= 1; --k) {
        const int inner = 3 * (k - 1) + 1;
        hostile += static_cast<char>(CAT_BUNDLE);
        hostile += static_cast<char>(inner >> 8);
        hostile += static_cast<char>(inner);
    }
    hostile += '\x0a';
    m_sock.Reset();
    EXPECT_EQ(-1, m_sock.OnGameMessage(hostile.data(), static_cast<int>(hostile.size())));
    EXPECT_TRUE(m_sock.delivered.empty());

    // The refusal leaves no depth behind: the next bundle unpacks fully.
    m_sock.Reset();
    EXPECT_EQ(1, m_sock.OnGameMessage(deepest.data(), static_cast<int>(deepest.size())));
    EXPECT_EQ(std::vector<std::string>{"0a01"}, m_sock.delivered);
}

TEST_F(MvSocketTest, NoticesAndResultOnlyReplies)
{
    struct Row {
        std::string message;
        bool reply;
        int result;
        int kind, category, sub, code;
        intptr_t value;
    } rows[] = {
        {std::string("\xff\x00", 2), false, 0, 7, 255, 0, 0, 0},
        {"\xff\x05", false, 0, 7, 255, 0, 0, 1},
        {"\xff", false, -1, -1, 0, 0, 0, 0},
        {std::string("\x0a\x07\x00\x05\x00\x01", 6), true, 0, 4, 10, 7, 1, 0},
        {std::string("\x12\x81\x00\x05\x00\x00", 6), true, 0, 5, 18, 0x81, 0, 0},
        {std::string("\x16\x02\x00\x05\x00\x02\x99", 7), true, 0, 5, 22, 2, 2, 0},
        {std::string("\x3c\x02\x00\x05\xff\xfe", 6), true, 0, 5, 60, 2, -2, 0},
        {std::string("\x0a\x07\x00\x05\x00", 5), true, -1, -1, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        m_sock.Reset();
        const int n = static_cast<int>(r.message.size());
        const int got = r.reply ? m_sock.NotifyReplyResult(r.message.data(), n) : m_sock.OnGameMessage(r.message.data(), n);
        if (r.result < 0) {
            EXPECT_LT(got, 0) << Hex(r.message);
            EXPECT_TRUE(m_sock.log.events.empty()) << Hex(r.message);
            continue;
        }
        EXPECT_EQ(r.result, got) << Hex(r.message);
        ASSERT_EQ(1u, m_sock.log.events.size()) << Hex(r.message);
        const SLoggedEvent& e = m_sock.log.events[0];
        EXPECT_EQ(r.kind, e.kind) << Hex(r.message);
        EXPECT_EQ(r.category, e.category) << Hex(r.message);
        EXPECT_EQ(r.sub, e.sub) << Hex(r.message);
        EXPECT_EQ(r.code, e.code) << Hex(r.message);
        EXPECT_EQ(r.value, e.value) << Hex(r.message);
    }
}

TEST_F(MvSocketTest, BundleBufferKeepsTheSizeRules)
{
    ASSERT_NE(0, InitWithDraw(0));
    EXPECT_EQ(1024, m_sock.GetBundleSize());
    EXPECT_EQ(600, m_sock.GetTimeoutSeconds());

    ASSERT_EQ(1, m_sock.BeginBundle());
    const std::string m1020 = Msg(0x0A, 1019);
    EXPECT_EQ(1, m_sock.AppendToBundle(m1020.data(), 1020));
    ASSERT_EQ(1023, m_sock.GetBundleFill());
    EXPECT_EQ("6303fc" + Hex(m1020), Hex(std::string(m_sock.Bundle(), 1023)));

    // 1017 used: a 5-byte message fills it to exactly 1024, a 6-byte one is
    // refused and leaves the used count as it was.
    const std::string m1014 = Msg(0x0A, 1013);
    const std::string m5 = Msg(0x0B, 4), m6 = Msg(0x0B, 5);
    struct { const std::string* message; int result; int fill; } rows[] = {{&m6, -1, 1017}, {&m5, 1, 1024}};
    for (const auto& r : rows) {
        ASSERT_EQ(1, m_sock.BeginBundle());
        ASSERT_EQ(1, m_sock.AppendToBundle(m1014.data(), 1014));
        ASSERT_EQ(1017, m_sock.GetBundleFill());
        EXPECT_EQ(r.result, m_sock.AppendToBundle(r.message->data(), static_cast<int>(r.message->size())));
        EXPECT_EQ(r.fill, m_sock.GetBundleFill());
    }
    EXPECT_EQ(-1, m_sock.AppendToBundle("\x0a", 1));   // room below 2
}

TEST_F(MvSocketTest, PingOnAClosedConnectionSendsNothingAndRecordsNothing)
{
    ASSERT_NE(0, InitWithDraw(0));
    CPingTracker tracker;
    m_sock.SetPingTracker(&tracker);
    EXPECT_EQ(0, m_sock.SendPing());
    for (int i = 0; i < CPingTracker::kSlots; ++i)
        EXPECT_EQ(CPingTracker::kFree, tracker.GetSlotState(i));
}
