// Reading and writing game messages by the shared rules, and the message-object bases.
#include <gtest/gtest.h>

#include "protocol/MessageConventions.h"
#include "protocol/objects/MessageObjects.h"

TEST(MessageHeader, ShortMessagesAndSubCommandSigns)
{
    const uint8_t one[] = {13};
    CMsgReader r1(one, 1);
    SMsgHeader h;
    EXPECT_EQ(kMsgShort, ReadPushHeader(r1, h));

    const uint8_t reply[] = {13, 0x85, 0x12, 0x34, 0xFF, 0xFF};
    CMsgReader r5(reply, 5);
    EXPECT_EQ(kMsgShort, ReadReplyHeader(r5, h));
    CMsgReader r6(reply, 6);
    ASSERT_EQ(kMsgOk, ReadReplyHeader(r6, h));
    EXPECT_EQ(-123, h.sub);
    EXPECT_EQ(0x1234, h.sequence);
    EXPECT_EQ(-1, h.result);
    EXPECT_EQ(kNotifyFailedReply, NotifyKindForResult(h.result));
    EXPECT_EQ(kNotifyMessage, NotifyKindForResult(1));

    CMsgReader ru(reply, 6);
    ASSERT_EQ(kMsgOk, ReadPushHeader(ru, h, true));
    EXPECT_EQ(0x85, h.sub);
    EXPECT_TRUE(IsCommandCategory(CAT_SEA_BATTLE));
    EXPECT_FALSE(IsCommandCategory(CAT_BATTLE_FIELD));
}

TEST(MessageReader, FieldsAreCheckedBeforeTheyAreRead)
{
    const uint8_t msg[] = {0x01, 0x02, 0x03, 0x04, 0xFF, 0xFF, 0xFF, 0x00, 0x10, 0x00};
    CMsgReader r(msg, sizeof msg);
    uint32_t u32;
    int32_t pos;
    ASSERT_TRUE(r.U32(u32));
    EXPECT_EQ(0x01020304u, u32);
    ASSERT_TRUE(r.Pos24(pos));
    EXPECT_EQ(-1, pos);
    ASSERT_TRUE(r.Pos24(pos));
    EXPECT_EQ(0x1000, pos);
    EXPECT_FALSE(r.U32(u32));   // one byte left
    EXPECT_EQ(kMsgShort, r.Error());
    uint8_t u8;
    EXPECT_FALSE(r.U8(u8));     // a failure sticks

    CMsgReader counts(msg, sizeof msg);
    EXPECT_TRUE(counts.Bounded(15, 15));
    EXPECT_FALSE(counts.Bounded(16, 15));
    EXPECT_EQ(kMsgCountTooLarge, counts.Error());

    CMsgReader nothing(nullptr, 10);
    EXPECT_FALSE(nothing.U8(u8));
}

TEST(MessageReader, StringsOfCapacityN)
{
    struct { std::vector<uint8_t> bytes; bool ok; std::wstring text; int next; } rows[] = {
        {{'a', 'b', 0, 'z'}, true, L"ab", 3},
        {{0, 'z'}, true, L"", 1},
        {{'a', 'b', 'c', 'd', 'X', 'z'}, true, L"abcd", 5},   // cut to N-1; the 5th byte ends it
        {{'a', 'b', 'c', 'd'}, false, L"", 0},                 // the terminator would lie outside
        {{'a', 'b'}, false, L"", 0},
        {{0xED, 0x95, 0x9C, 0}, true, L"\xD55C", 4},            // UTF-8 becomes wide text
    };
    for (const auto& r : rows) {
        CMsgReader reader(r.bytes.data(), static_cast<int>(r.bytes.size()));
        CStringW text;
        EXPECT_EQ(r.ok, reader.String(5, text)) << r.bytes.size();
        if (r.ok) {
            EXPECT_EQ(r.text, std::wstring(static_cast<const wchar_t*>(text)));
            EXPECT_EQ(r.next, reader.Offset());
        } else {
            EXPECT_EQ(kMsgShort, reader.Error());
        }
    }
    const uint8_t raw[] = {'h', 'i', 0};
    CMsgReader reader(raw, 3);
    char out[5];
    ASSERT_TRUE(reader.Utf8String(5, out));
    EXPECT_STREQ("hi", out);
}

TEST(MessageWriter, RequestsAreBigEndianAndNeverOverflow)
{
    char buf[12];
    CMsgWriter w(buf, sizeof buf);
    ASSERT_TRUE(w.RequestHeader(CAT_SESSION, 2, 0x1234));
    ASSERT_TRUE(w.String(L"\xD55C" L"a"));
    EXPECT_EQ(9, w.Length());
    EXPECT_EQ(0, memcmp(buf, "\x19\x02\x12\x34\xED\x95\x9C" "a\0", 9));
    EXPECT_FALSE(w.U32(1));
    EXPECT_TRUE(w.Overflowed());
    EXPECT_EQ(9, w.Length());
    EXPECT_FALSE(w.U8(1));   // stays failed

    char pos[3];
    CMsgWriter p(pos, 3);
    ASSERT_TRUE(p.Pos24(-1));
    EXPECT_EQ(0, memcmp(pos, "\xFF\xFF\xFF", 3));
}

TEST(MessageObjects, DefaultsCopiesAndBoundedGetters)
{
    CResultNotifyObj r;
    EXPECT_EQ(0, r.GetResult());
    EXPECT_EQ(0xFFFF, r.GetSequence());
    EXPECT_FALSE(r.IsSuccess());
    r.SetResult(1);
    r.SetSequence(7);
    CResultNotifyObj copy;
    copy = r;
    EXPECT_TRUE(copy.IsSuccess());
    EXPECT_EQ(7, copy.GetSequence());

    CCharaBaseInfoNotifyObj a;
    a.SetId(42);
    a.SetName(L"name");
    a.SetByte(4, 9);
    a.SetByte(5, 9);   // ignored
    CCharaBaseInfoNotifyObj b(a);
    EXPECT_EQ(42u, b.GetId());
    EXPECT_EQ(CStringW(L"name"), b.GetName());
    EXPECT_EQ(9, b.GetByte(4));
    EXPECT_EQ(0, b.GetByte(5));
    b.SetName(nullptr);
    EXPECT_TRUE(b.GetName().IsEmpty());
    EXPECT_EQ(CStringW(L"name"), a.GetName());

    CUINotifyObj n;
    EXPECT_EQ(CUINotifyObj::kTargetNone, n.GetTargetKind());
    EXPECT_EQ(nullptr, n.GetRecord());
    CUIRecvObj u;
    int record = 5;
    u.Set(3, 1, 300, &record, 9);
    CUIRecvObj v = u;
    EXPECT_EQ(&record, v.GetData());
    EXPECT_EQ(300u, v.GetCommandId());

    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CCharaNotifyBaseObj)));
    EXPECT_STREQ("CCharaBaseInfoNotifyObj", b.GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(0xFFFFu, b.GetRuntimeClass()->m_wSchema);
}
