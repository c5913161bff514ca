// The character state channel's frame: the header, the refused and ignored
// sub-commands, the sub-commands that hand over one value or nothing, and the
// dispatcher's way to it, alone and inside a bundle.
#include <gtest/gtest.h>

#include "tests/protocol/CharaStateTestKit.h"
#include "tests/protocol/MvSocketTestKit.h"

TEST(CharaStateFrame, RefusedAndIgnoredSubCommandsRaiseNothing)
{
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"category alone", State(1).Cut(1), -1},
        {"sub-command 0", State(0).U32(1).U32(2).Str(), -1},
        {"sub-command 73", State(73).U32(1).U32(2).Str(), -1},
        {"sub-command 74", State(74).U32(1).U32(2).Str(), -1},
        {"sub-command 158", State(158).U32(1).U32(2).Str(), -1},
        {"sub-command 172", State(172).U32(1).U32(2).Str(), -1},
        {"sub-command 255 (not -1 read signed)", State(255).U32(1).U32(2).Str(), -1},
        {"20 alone", State(20).Str(), 0},
        {"20 with a body", State(20).U32(0xFFFFFFFF).Str(), 0},
    };
    for (const SRow& r : rows) {
        CStateProbe probe;
        EXPECT_EQ(r.expected, probe.Decode(r.message)) << r.what;
        EXPECT_TRUE(probe.events.empty()) << r.what;
    }
}

TEST(CharaStateFrame, ValueAndSignalSubCommandsHandOverTheirValueOrNothing)
{
    struct SRow {
        int sub;
        std::string body;
        intptr_t value;   // in the object argument; -1 means "refused short"
    } rows[] = {
        {86, std::string("\x00\x00\x01\x00", 4), 256},
        {107, std::string("\xFF\xFF\xFF\xFF", 4), static_cast<intptr_t>(0xFFFFFFFFu)},   // zero-extended
        {125, std::string("\x80\x00\x00\x01", 4), static_cast<intptr_t>(0x80000001u)},
        {141, std::string("\x00\x00\x00\x07\xEE", 5), 7},                                 // trailing byte ignored
        {86, std::string("\x00\x00\x01", 3), -1},
        {141, std::string(), -1},
        {99, "\xFF", 255},
        {115, "\x01", 1},
        {118, std::string("\x00", 1), 0},
        {120, "\x80", 128},
        {124, "\x03", 3},
        {127, "\x7F", 127},
        {128, "\x02", 2},
        {129, "\x04", 4},
        {130, "\x05", 5},
        {134, "\x06", 6},
        {140, "\x08", 8},
        {165, "\x09", 9},
        {99, std::string(), -1},
        {165, std::string(), -1},
        {101, std::string(), 0},
        {102, std::string(), 0},
        {116, std::string(), 0},
        {117, std::string(), 0},
        {136, std::string(), 0},
        {138, std::string(), 0},
        {169, std::string(), 0},
        {170, "\x11\x22", 0},   // a body is not read
    };
    for (const auto& r : rows) {
        CStateProbe probe;
        const std::string message = State(r.sub).Raw(r.body).Str();
        if (r.value < 0) {
            EXPECT_EQ(-1, probe.Decode(message)) << r.sub;
            EXPECT_TRUE(probe.events.empty()) << r.sub;
            continue;
        }
        EXPECT_EQ(0, probe.Decode(message)) << r.sub;
        ASSERT_EQ(1u, probe.events.size()) << r.sub;
        const SStateEvent& e = probe.events[0];
        EXPECT_EQ(4, e.kind) << r.sub;
        EXPECT_EQ(101, e.category) << r.sub;
        EXPECT_EQ(r.sub, e.sub) << r.sub;
        EXPECT_EQ(0, e.code) << r.sub;
        EXPECT_EQ(r.value, e.value) << r.sub;
    }
}

TEST(CharaStateFrame, TheDispatcherReachesTheDecoderAlsoInsideABundle)
{
    const std::string move = State(6).U32(9).U8(0).U16(1).U8(0).U16(2).U8(45).U16(3).U32(4).Str();
    const std::string signal = State(101).Str();
    const std::string value = State(86).U32(77).Str();
    const std::string ignored = State(20).Str();
    const std::string text = State(2).Text("hi").Str();

    CStateProbe probe;
    EXPECT_EQ(1, probe.Decode(Bundle({move, signal, ignored, value, text})));
    ASSERT_EQ(4u, probe.events.size());
    const int subs[] = {6, 101, 86, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(101, probe.events[i].category) << i;
        EXPECT_EQ(subs[i], probe.events[i].sub) << i;
    }
    EXPECT_EQ(77, probe.events[2].value);
    EXPECT_EQ("CCharaActionNotifyObj", probe.events[0].className);
    EXPECT_EQ("CServerMessageNotifyObj", probe.events[3].className);

    // A short entry ends the bundle with -1; the entries before it stay raised.
    probe.Reset();
    EXPECT_EQ(-1, probe.Decode(Bundle({signal, State(6).U32(9).Str(), value})));
    ASSERT_EQ(1u, probe.events.size());
    EXPECT_EQ(101, probe.events[0].sub);
}
