// Id lists, fireworks, the companion dolphin and the notices of the character
// state channel: each sub-command at its minimum length, the count bounds,
// and a fireworks count whose records would wrap the length test.
#include "tests/protocol/CharaStateGroupKit.h"

#include <cstdlib>
#include <new>

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/WorldFeatureObjects.h"

namespace {

// While a watch is set, a request above it is refused (and remembered): a
// decoder that sizes an array from a count it has not held against the
// bytes fails here at once instead of building millions of elements.
size_t g_listsAllocationWatch = 0;
size_t g_listsRefusedAllocation = 0;

struct SAllocationWatch {
    explicit SAllocationWatch(size_t cap)
    {
        g_listsRefusedAllocation = 0;
        g_listsAllocationWatch = cap;
    }
    ~SAllocationWatch() { g_listsAllocationWatch = 0; }
};

const CharaStateGroupReader kLists = &CMvSocket::DecodeCharaStateList;

template <class T>
const T& As(const void* object)
{
    return *static_cast<const T*>(object);
}

std::vector<int> ListIds(const CList<int, int&>& list)
{
    std::vector<int> ids;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        ids.push_back(list.GetNext(pos));
    return ids;
}

CWire IdList(int sub, int count)
{
    CWire w = CharaState(sub);
    w.U16(count);
    for (int i = 0; i < count; ++i)
        w.U32(0x01000000u + static_cast<uint32_t>(i));
    return w;
}

} // namespace

void* operator new(size_t size)
{
    if (g_listsAllocationWatch != 0 && size > g_listsAllocationWatch) {
        g_listsRefusedAllocation = size;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}

TEST(CharaStateLists, EachSubCommandAtItsMinimumLength)
{
    std::vector<SCharaStateRow> rows = {
        {"37 two ids in message order", IdList(CHS_OUTSIGHT, 2), [](const void* o) {
             EXPECT_EQ((std::vector<int>{0x01000000, 0x01000001}), ListIds(As<CCharaOutsightNotifyObj>(o)));
         }},
        {"142 two seals", CharaState(CHS_HONG_SHOP_SEAL).U16(2).U32(7).U32(0xFFFFFFFFu), [](const void* o) {
             EXPECT_EQ((std::vector<int>{7, -1}), ListIds(As<CHongShopSealNotifyObj>(o)));
         }},
        {"78 fireworks item", CharaState(CHS_FIREWORKS_ITEM).U32(0x01020304).U16(0xFFFE).U8(0x80), [](const void* o) {
             const auto& item = As<CFireworksItemNotifyObj>(o);
             EXPECT_EQ(0x01020304u, item.GetValue());
             EXPECT_EQ(0xFFFE, item.GetShort());
             EXPECT_EQ(0x80, item.GetByte());
             EXPECT_EQ(0u, item.GetId());
         }},
        {"79 one fireworks event", CharaState(CHS_FIREWORKS_EVENT).U16(0x1234).U8(9).U32(11).U32(33), [](const void* o) {
             const auto& event = As<CFireworksEventNotifyObj>(o);
             EXPECT_EQ(0x1234, event.GetShort());
             EXPECT_EQ(9, event.GetByte());
             EXPECT_EQ(11u, event.GetValue1());
             EXPECT_EQ(0u, event.GetValue2());
             EXPECT_EQ(33u, event.GetValue3());
             EXPECT_TRUE(event.IsStateZero());
             EXPECT_FALSE(event.IsStateOne());
         }},
        {"135 two events", CharaState(CHS_FIREWORKS_EVENTS).U32(2).U8(1).U32(2).U32(3).U32(4).U8(5).U32(6).U32(7).U32(8),
         [](const void* o) {
             const auto& events = As<CFireworksEventNotifyArray>(o);
             ASSERT_EQ(2, events.GetSize());
             for (int i = 0; i < 2; ++i) {
                 EXPECT_EQ(0, events[i].GetShort());
                 EXPECT_EQ(1 + 4 * i, events[i].GetByte());
                 EXPECT_EQ(2u + 4 * i, events[i].GetValue1());
                 EXPECT_EQ(3u + 4 * i, events[i].GetValue2());
                 EXPECT_EQ(4u + 4 * i, events[i].GetValue3());
                 EXPECT_TRUE(events[i].IsStateOne());
             }
         }},
        {"135 count 0", CharaState(CHS_FIREWORKS_EVENTS).U32(0),
         [](const void* o) { EXPECT_EQ(0, As<CFireworksEventNotifyArray>(o).GetSize()); }},
        {"135 negative count", CharaState(CHS_FIREWORKS_EVENTS).U32(0xFFFFFFFFu),
         [](const void* o) { EXPECT_EQ(0, As<CFireworksEventNotifyArray>(o).GetSize()); }},
        {"70 absent dolphin", CharaState(CHS_COMPANION).U32(0xA1B2C3D4u).U8(0), [](const void* o) {
             const auto& dolphin = As<CDolphinNotifyObj>(o);
             EXPECT_EQ(0xA1B2C3D4u, dolphin.GetValue1());
             EXPECT_FALSE(dolphin.IsPresent());
             EXPECT_EQ(0, dolphin.GetByte1());
             EXPECT_EQ(0, dolphin.GetByte2());
             EXPECT_EQ(0u, dolphin.GetValue2());
             for (int i = 0; i < CDolphinNotifyObj::kPackedLookBytes; ++i)
                 EXPECT_EQ(0, dolphin.GetPackedLook()[i]) << i;
         }},
        {"70 dolphin with three look bytes", CharaState(CHS_COMPANION).U32(1).U8(2).U8(3).U8(4).U16(3).U8(0x11).U8(0x22).U8(0x33).U32(0xCAFEBABEu),
         [](const void* o) {
             const auto& dolphin = As<CDolphinNotifyObj>(o);
             EXPECT_EQ(2, dolphin.GetFlag());
             EXPECT_EQ(3, dolphin.GetByte1());
             EXPECT_EQ(4, dolphin.GetByte2());
             EXPECT_EQ(0x11, dolphin.GetPackedLook()[0]);
             EXPECT_EQ(0x33, dolphin.GetPackedLook()[2]);
             EXPECT_EQ(0, dolphin.GetPackedLook()[3]);
             EXPECT_EQ(0xCAFEBABEu, dolphin.GetValue2());
         }},
        {"75 dolphin action", CharaState(CHS_COMPANION_ACTION).U32(0x10203040).U8(0xFF), [](const void* o) {
             EXPECT_EQ(0x10203040u, As<CDolphinActionNotifyObj>(o).GetValue());
             EXPECT_EQ(0xFF, As<CDolphinActionNotifyObj>(o).GetByte());
         }},
        {"121 notice without its second part", CharaState(CHS_NOTICE).U8(7).Text("Ab").U8(0x80).U8(0), [](const void* o) {
             const auto& notice = As<SCharaStateNotice>(o);
             EXPECT_EQ(7, notice.GetKind());
             EXPECT_STREQ(L"Ab", notice.GetName().GetString());
             EXPECT_EQ(1u, notice.GetFlag1());
             EXPECT_EQ(0u, notice.GetFlag2());
             EXPECT_EQ(0u, notice.GetValue());
             EXPECT_STREQ(L"", notice.GetText().GetString());
         }},
        {"121 notice with value and text", CharaState(CHS_NOTICE).U8(1).Text("").U8(0).U8(2).U32(500).Text("\xC3\xA9t\xC3\xA9"),
         [](const void* o) {
             const auto& notice = As<SCharaStateNotice>(o);
             EXPECT_EQ(0u, notice.GetFlag1());
             EXPECT_EQ(1u, notice.GetFlag2());
             EXPECT_EQ(500u, notice.GetValue());
             EXPECT_STREQ(L"\u00E9t\u00E9", notice.GetText().GetString());
         }},
        {"151 login notice kept as UTF-8 bytes", CharaState(CHS_LOGIN_NOTICE).U8(3).Text("\xE6\x97\xA5\xE6\x9C\xAC").Text("").U32(0x0A0B0C0D).U8(9),
         [](const void* o) {
             const auto& notice = As<CLoginNoticeNotifyObj>(o);
             EXPECT_EQ(3, notice.byte1);
             EXPECT_STREQ("\xE6\x97\xA5\xE6\x9C\xAC", notice.text1);
             EXPECT_STREQ("", notice.text2);
             EXPECT_EQ(0x0A0B0C0Du, notice.value);
             EXPECT_EQ(9, notice.byte2);
             EXPECT_EQ(0u, notice.GetId());
         }},
    };
    RunMinimumLengthRows(kLists, rows);
}

// Counts at their bound are read whole; one above gives -3 before any element.
TEST(CharaStateLists, CountBounds)
{
    CWire look18 = CharaState(CHS_COMPANION).U32(1).U8(1).U8(0).U8(0).U16(18).Fill(18, 1).U32(0);
    CWire look17 = CharaState(CHS_COMPANION).U32(1).U8(1).U8(0).U8(0).U16(17).Fill(16, 1).U8(0x5A).U32(0x99);
    struct {
        const char* name;
        CWire message;
        int result;
        int elements;   // list size, or -1 when nothing is raised or counted
    } rows[] = {
        {"37 at 64", IdList(CHS_OUTSIGHT, 64), kMsgOk, 64},
        {"37 at 65", IdList(CHS_OUTSIGHT, 65), kMsgCountTooLarge, -1},
        {"142 at 100", IdList(CHS_HONG_SHOP_SEAL, 100), kMsgOk, 100},
        {"142 at 101", IdList(CHS_HONG_SHOP_SEAL, 101), kMsgCountTooLarge, -1},
        {"70 look of 17", look17, kMsgOk, -1},
        {"70 look of 18", look18, kMsgCountTooLarge, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaStateGroupSocket socket(kLists);
        int size = -1;
        const int sub = static_cast<uint8_t>(row.message.Str()[1]);
        EXPECT_EQ(row.result, socket.Decode(row.message.Str(), [&](const void* o) {
            if (sub != CHS_COMPANION)
                size = static_cast<int>(As<CList<int, int&>>(o).GetCount());
            else
                EXPECT_EQ(0x99u, As<CDolphinNotifyObj>(o).GetValue2());
        }));
        EXPECT_EQ(row.result == kMsgOk ? 1u : 0u, socket.capture.raised.size());
        EXPECT_EQ(row.elements, size);
    }
    // 64 ids come out in message order.
    CCharaStateGroupSocket socket(kLists);
    socket.Decode(IdList(CHS_OUTSIGHT, 64).Str(), [](const void* o) {
        std::vector<int> ids = ListIds(As<CCharaOutsightNotifyObj>(o));
        ASSERT_EQ(64u, ids.size());
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(0x01000000 + i, ids[static_cast<size_t>(i)]);
    });
}

// 6 + 13 x 0x13B13B14 wraps to 2 in 32 bits: the count must be held against
// the bytes there before the array is sized.
TEST(CharaStateLists, FireworksCountThatWouldWrapIsRefusedBeforeSizing)
{
    struct {
        const char* name;
        uint32_t count;
        int records;
    } rows[] = {
        {"wrapping count", 0x13B13B14u, 1},
        {"largest positive count", 0x7FFFFFFFu, 1},
        {"one record more than the bytes", 2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CWire w = CharaState(CHS_FIREWORKS_EVENTS).U32(row.count);
        w.Fill(13 * row.records, 0x42).Fill(1, 0);
        CCharaStateGroupSocket socket(kLists);
        {
            SAllocationWatch watch(1 << 20);
            EXPECT_EQ(kMsgShort, socket.Decode(w.Str()));
        }
        EXPECT_EQ(0u, g_listsRefusedAllocation);
        EXPECT_TRUE(socket.capture.raised.empty());
    }
    // The issue's own case: 20 bytes.
    CWire twenty = CharaState(CHS_FIREWORKS_EVENTS).U32(0x13B13B14u).Fill(14, 0);
    ASSERT_EQ(20, twenty.Length());
    CCharaStateGroupSocket socket(kLists);
    {
        SAllocationWatch watch(1 << 20);
        EXPECT_EQ(kMsgShort, socket.Decode(twenty.Str()));
    }
    EXPECT_EQ(0u, g_listsRefusedAllocation);
    EXPECT_TRUE(socket.capture.raised.empty());
}

TEST(CharaStateLists, LoginNoticeTextLongerThanItsBufferIsCutAndTerminated)
{
    // 92 bytes fill text 1: 91 are kept and the 92nd stands for the terminator.
    CWire w = CharaState(CHS_LOGIN_NOTICE).U8(0).Fill(92, 'a').Fill(200, 'b').U32(1).U8(2);
    CCharaStateGroupSocket socket(kLists);
    EXPECT_EQ(kMsgOk, socket.Decode(w.Str(), [](const void* o) {
        const auto& notice = As<CLoginNoticeNotifyObj>(o);
        EXPECT_EQ(std::string(91, 'a'), std::string(notice.text1));
        EXPECT_EQ(std::string(181, 'b'), std::string(notice.text2));
        EXPECT_EQ(0, notice.text2[CLoginNoticeNotifyObj::kText2Bytes - 1]);
    }));
    EXPECT_EQ(1u, socket.capture.raised.size());
}

TEST(CharaStateLists, SubCommandsOfOtherGroupsAreRefused)
{
    CCharaStateGroupSocket socket(kLists);
    for (int sub : {0, 20, 36, 80, 171, 172}) {
        EXPECT_EQ(kMsgShort, socket.Decode(CharaState(sub).Fill(40, 0).Str())) << sub;
        EXPECT_TRUE(socket.capture.raised.empty());
    }
}

// What follows an absent part is not read into the object.
TEST(CharaStateLists, BytesAfterAnAbsentPartAreIgnored)
{
    CCharaStateGroupSocket socket(kLists);
    EXPECT_EQ(kMsgOk, socket.Decode(CharaState(CHS_NOTICE).U8(1).Text("N").U8(1).U8(0).U32(99).Text("text").Str(),
                                    [](const void* o) {
                                        EXPECT_EQ(0u, As<SCharaStateNotice>(o).GetValue());
                                        EXPECT_STREQ(L"", As<SCharaStateNotice>(o).GetText().GetString());
                                    }));
    EXPECT_EQ(kMsgOk, socket.Decode(CharaState(CHS_COMPANION).U32(1).U8(0).U8(2).U8(3).U16(1).U8(4).U32(5).Str(),
                                    [](const void* o) {
                                        EXPECT_EQ(0, As<CDolphinNotifyObj>(o).GetByte1());
                                        EXPECT_EQ(0, As<CDolphinNotifyObj>(o).GetPackedLook()[0]);
                                        EXPECT_EQ(0u, As<CDolphinNotifyObj>(o).GetValue2());
                                    }));
    EXPECT_EQ(1u, socket.capture.raised.size());
}
