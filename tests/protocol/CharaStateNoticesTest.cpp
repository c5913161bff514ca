// Character state channel: notices about a character or the player, each
// sub-command written byte by byte at its minimum length, and the bazaar
// record with its entry bound.
#include <cstring>

#include <gtest/gtest.h>

#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const uint32_t kId = 0x11223344;

#define CHECK(Class, body) [](const CObject& object) { const Class& o = As<Class>(object); body; }

std::vector<SStateRow> NoticeRows()
{
    std::vector<SStateRow> rows = {
        {"11", State(11).U32(kId).U8(0xFF), "CCharaCommandExecNotifyObj",
         CHECK(CCharaCommandExecNotifyObj, EXPECT_EQ(kId, o.GetId()); EXPECT_EQ(0xFF, o.GetCommand()))},
        {"12", State(12).U32(kId).U32(0x80000001).U8(0xFE), "CCharaTroubleNotifyObj",
         CHECK(CCharaTroubleNotifyObj, EXPECT_EQ(kId, o.GetId()); EXPECT_EQ(0x80000001u, o.GetValue());
               EXPECT_EQ(0xFE, o.GetByte()))},
        {"13", State(13).U32(kId).U8(1).U8(0xFF), "CCharaShipTroubleNotifyObj",
         CHECK(CCharaShipTroubleNotifyObj, EXPECT_EQ(1, o.GetByte1()); EXPECT_EQ(0xFF, o.GetByte2()))},
        {"14: the word", State(14).U32(kId).U16(0xFFFE), "CCharaConditionNotifyObj",
         CHECK(CCharaConditionNotifyObj, EXPECT_EQ(0xFFFE, o.GetShort()); EXPECT_EQ(0u, o.GetValue()))},
        {"15: the byte zero-extended", State(15).U32(kId).U8(0xFF), "CCharaConditionNotifyObj",
         CHECK(CCharaConditionNotifyObj, EXPECT_EQ(255u, o.GetValue()); EXPECT_EQ(0, o.GetShort()))},
        {"16: both", State(16).U32(kId).U16(0x1234).U8(0x80), "CCharaConditionNotifyObj",
         CHECK(CCharaConditionNotifyObj, EXPECT_EQ(0x1234, o.GetShort()); EXPECT_EQ(0x80u, o.GetValue());
               EXPECT_EQ(kId, o.GetId()))},
        {"17", State(17).U32(kId).U16(0xABCD), "CCharaUserStateNotifyObj",
         CHECK(CCharaUserStateNotifyObj, EXPECT_EQ(0xABCD, o.GetUserState()))},
        {"18", State(18).U32(kId).U8(9), "CCharaAppealNotifyObj",
         CHECK(CCharaAppealNotifyObj, EXPECT_EQ(9, o.GetAppeal()); EXPECT_EQ(kId, o.GetId()))},
        {"19: empty comment", State(19).U32(kId).Text(""), "CCharaAppealCommentNotifyObj",
         CHECK(CCharaAppealCommentNotifyObj, EXPECT_TRUE(o.GetComment().IsEmpty()); EXPECT_EQ(kId, o.GetId()))},
        {"19: a 60-byte comment keeps 48", State(19).U32(kId).Fill(48, 'c').Raw("Z").Fill(11, 'q').U8(0),
         "CCharaAppealCommentNotifyObj", CHECK(CCharaAppealCommentNotifyObj, EXPECT_EQ(48, o.GetComment().GetLength())),
         false},
        {"40: the second value first", State(40).U32(1).U32(2).U32(3), "CCharaBlackoutNotifyObj",
         CHECK(CCharaBlackoutNotifyObj, EXPECT_EQ(1u, o.GetId()); EXPECT_EQ(3u, o.GetValue1());
               EXPECT_EQ(2u, o.GetValue2()))},
        {"45: 0x8000 sign-extended", State(45).U16(0x8000), "CCharaCompanyNotifyObj",
         CHECK(CCharaCompanyNotifyObj, EXPECT_EQ(0xFFFF8000u, o.GetCompanyId());
               EXPECT_TRUE(o.GetCompanyName().IsEmpty()))},
        {"46: empty name and the id", State(46).Text("").U32(0xFFFFFFFF), "CCharaCompanyNotifyObj",
         CHECK(CCharaCompanyNotifyObj, EXPECT_TRUE(o.GetCompanyName().IsEmpty());
               EXPECT_EQ(0xFFFFFFFFu, o.GetCompanyId()))},
        {"46: a name", State(46).Text("Tide").U32(5), "CCharaCompanyNotifyObj",
         CHECK(CCharaCompanyNotifyObj, EXPECT_TRUE(o.GetCompanyName() == L"Tide"); EXPECT_EQ(5u, o.GetCompanyId()))},
        {"48", State(48).U32(0xFFFFFFFF), "CCharaNotifyTraceObj",
         CHECK(CCharaNotifyTraceObj, EXPECT_EQ(0xFFFFFFFFu, o.GetValue1()); EXPECT_EQ(0u, o.GetValue2()))},
        {"49: exactly 3 bytes", State(49).U8(0xFF), "CCharaNotifyTraceObj",
         CHECK(CCharaNotifyTraceObj, EXPECT_EQ(0xFFFFFFFFu, o.GetValue2()); EXPECT_TRUE(o.GetText1().IsEmpty());
               EXPECT_TRUE(o.GetText2().IsEmpty()))},
        {"49: first name only", State(49).U8(1).Text("Ana"), "CCharaNotifyTraceObj",
         CHECK(CCharaNotifyTraceObj, EXPECT_TRUE(o.GetText1() == L"Ana"); EXPECT_TRUE(o.GetText2().IsEmpty())),
         false},
        {"49: both names", State(49).U8(1).Text("Ana").Text("Bo"), "CCharaNotifyTraceObj",
         CHECK(CCharaNotifyTraceObj, EXPECT_TRUE(o.GetText1() == L"Ana"); EXPECT_TRUE(o.GetText2() == L"Bo")), false},
        {"50: i16 sign-extended", State(50).U32(7).U16(0xFFFF), "CNPCEmotionNotifyObj",
         CHECK(CNPCEmotionNotifyObj, EXPECT_EQ(7u, o.GetValue1()); EXPECT_EQ(0xFFFFFFFFu, o.GetValue2()))},
        {"65: FF 01", State(65).U8(0xFF).U8(0x01), "CFortuneNotifyObj",
         CHECK(CFortuneNotifyObj, EXPECT_EQ(0xFFFFFFFFu, o.GetValue1()); EXPECT_EQ(1u, o.GetValue2()))},
        {"66", State(66).U32(kId).U8(0xFF), "CPrivateLandNotifyObj",
         CHECK(CPrivateLandNotifyObj, EXPECT_EQ(kId, o.GetId()); EXPECT_EQ(0xFF, o.GetByte()))},
        {"69: the first replaces its default 1", State(69).U32(0).U32(2).U32(0xFFFFFFFF), "CNotifyItemDB",
         CHECK(CNotifyItemDB, EXPECT_EQ(0u, o.GetValue1()); EXPECT_EQ(2u, o.GetValue2());
               EXPECT_EQ(0xFFFFFFFFu, o.GetValue3()))},
        {"88", State(88).U32(0x80000000), "CUserNotifyObj",
         CHECK(CUserNotifyObj, EXPECT_EQ(0x80000000u, o.GetValue()); EXPECT_TRUE(o.GetText().IsEmpty()))},
        {"89", State(89).U32(1), "CUserNotifyObj", CHECK(CUserNotifyObj, EXPECT_EQ(1u, o.GetValue()))},
        {"106", State(106).U8(1).U8(0x80).U8(0xFF), "CHistoricalEventNotifyObj",
         CHECK(CHistoricalEventNotifyObj, EXPECT_EQ(1, o.GetBytes(0)); EXPECT_EQ(0x80, o.GetBytes(1));
               EXPECT_EQ(0xFF, o.GetBytes(2)))},
        {"108", State(108).U32(kId).U16(0xFFFF).U16(2), "CCharaOtherNameNotifyObj",
         CHECK(CCharaOtherNameNotifyObj, EXPECT_EQ(kId, o.GetId()); EXPECT_EQ(0xFFFF, o.GetShort1());
               EXPECT_EQ(2, o.GetShort2()))},
        {"119: the id stays 0", State(119).U8(0xFF).U8(3), "CCharaStageBenefitNotifyObj",
         CHECK(CCharaStageBenefitNotifyObj, EXPECT_EQ(0u, o.GetId()); EXPECT_EQ(0xFF, o.GetByte1());
               EXPECT_EQ(3, o.GetByte2()))},
        {"133", State(133).U8(1).U8(0xFF), "CCharaAtlasLandFlagNotifyObj",
         CHECK(CCharaAtlasLandFlagNotifyObj, EXPECT_EQ(1, o.flag1); EXPECT_EQ(0xFF, o.flag2))},
        {"171", State(171).U8(0x80).U8(2), "CCharaAtkDefPlusNotifyObj",
         CHECK(CCharaAtkDefPlusNotifyObj, EXPECT_EQ(0x80, o.byte1); EXPECT_EQ(2, o.byte2))},
    };
    return rows;
}

CWire Bazaar(const std::string& name, int count, int entriesOnWire)
{
    CWire w = State(39).U32(kId).U32(0xAAAA0001).Text(name).U32(0xBBBB0002).U8(count);
    for (int i = 0; i < entriesOnWire; ++i)
        w.U32(0x100 + i).U16(0xFF00 + i);
    return w;
}

const CCharaBazaarNotifyObj::SRecord& Record(const CObject& object)
{
    return As<CCharaBazaarNotifyObj>(object).GetRecord();
}

} // namespace

TEST(CharaStateNotices, EachSubCommandAtItsMinimumLength)
{
    for (const SStateRow& row : NoticeRows())
        ExpectStateRow(row);
}

TEST(CharaStateNotices, BazaarRecordAndItsEntryBound)
{
    ExpectStateRow({"39: no entries, empty name", Bazaar("", 0, 0), "CCharaBazaarNotifyObj", [](const CObject& o) {
                        const auto& r = Record(o);
                        EXPECT_EQ(0u, As<CCharaBazaarNotifyObj>(o).GetId());
                        EXPECT_EQ(0xBBBB0002u, r.value1);
                        EXPECT_EQ(0xAAAA0001u, r.value2);
                        EXPECT_EQ(0u, r.value3);
                        const uint8_t zeros[144] = {};
                        EXPECT_EQ(0, memcmp(zeros, r.block1, sizeof r.block1));
                    }});
    // The bound: 8 entries are read, each id and zero-extended value in place.
    ExpectStateRow({"39: eight entries and a name", Bazaar("Sea\xC3\xA9", 8, 8), "CCharaBazaarNotifyObj",
                    [](const CObject& o) {
                        const auto& r = Record(o);
                        EXPECT_EQ(8u, r.value3);
                        uint32_t entries[16];
                        memcpy(entries, r.block2, sizeof entries);
                        for (int i = 0; i < 8; ++i) {
                            EXPECT_EQ(0x100u + i, entries[2 * i]) << i;
                            EXPECT_EQ(0xFF00u + i, entries[2 * i + 1]) << i;
                        }
                        const wchar_t* name = As<CCharaBazaarNotifyObj>(o).GetNameAddress();
                        EXPECT_EQ(0, wmemcmp(L"Sea\u00E9", name, 4));
                        EXPECT_EQ(L'\0', name[4]);   // zero-filled after the name
                    }});
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"nine entries, all on the wire", Bazaar("", 9, 9).Str(), -3},
        {"count 255, no entries", Bazaar("", 255, 0).Str(), -3},
        {"two entries announced, one there", Bazaar("", 2, 1).Str(), -1},
        {"name without its terminator", State(39).U32(kId).U32(1).Raw("abc").Str(), -1},
    };
    for (const SRow& r : rows) {
        CStateProbe probe;
        EXPECT_EQ(r.expected, probe.Decode(r.message)) << r.what;
        EXPECT_TRUE(probe.events.empty()) << r.what;
    }
}

TEST(CharaStateNotices, TraceNamesMustEndInsideTheMessage)
{
    const std::string rows[] = {
        State(49).U8(1).Raw("Ana").Str(),
        State(49).U8(1).Text("Ana").Raw("B").Str(),
        State(46).Text("Tide").U16(5).Str(),
    };
    for (const std::string& m : rows) {
        CStateProbe probe;
        EXPECT_EQ(-1, probe.Decode(m));
        EXPECT_TRUE(probe.events.empty());
    }
}
