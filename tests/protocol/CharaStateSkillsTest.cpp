// Skill use, skill attention, the skill list, quick slots, skill status and
// a pet's survey on the character state channel, written byte by byte from
// their layouts: minimum lengths, one byte shorter, and each count at its
// bound and one above.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "tests/protocol/CharaStateCapture.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const auto kSkills = &CMvSocket::DecodeCharaStateSkill;

#define CHECK(Class, body) [](const CObject& object) { const Class& o = As<Class>(object); body; }

// id, skill, four target entries (u16, u8).
CWire SkillUse(int sub)
{
    CWire w = StateMsg(sub);
    w.U32(0x0A0B0C0D).U16(0x8123);
    if (sub != CHS_SKILL_USE_SHORT)
        w.U16(0xF005).U8(7).U16(0x0FFF).U8(0).U16(0x1001).U8(0xFF).U16(0).U8(1);
    return w;
}

} // namespace

TEST(CharaStateSkillsTest, SkillUseReadsItsEntriesAndTheFieldsItsFlagsAnnounce)
{
    struct SRow {
        const char* what;
        CWire message;
        int minimum;
        uint32_t targetValue;
        uint8_t byte1, byte2;
        uint32_t last;
    } rows[] = {
        {"35, flags 0", SkillUse(CHS_SKILL_USE_35).U8(0).U8(0xFE), 22, 0, 0, 0, 0xFE},
        {"67, flags 0", SkillUse(CHS_SKILL_USE_67).U8(0).U8(3), 22, 0, 0, 0, 3},
        {"35, flags 3", SkillUse(CHS_SKILL_USE_35).U8(3).U32(0xCAFEBABE).U8(0x80).U8(9).U8(4), 28, 0xCAFEBABE, 0x80, 9, 4},
        {"35, flags 2", SkillUse(CHS_SKILL_USE_35).U8(2).U8(1).U8(2).U8(4), 24, 0, 1, 2, 4},
        {"58, flags 0", SkillUse(CHS_SKILL_USE_SHORT).U8(0).U8(0xFF), 10, 0, 0, 0, 0xFF},
        {"58, flags 1", SkillUse(CHS_SKILL_USE_SHORT).U8(1).U32(5).U8(6), 14, 5, 0, 0, 6},
    };
    for (const SRow& row : rows) {
        ASSERT_EQ(row.minimum, row.message.Length()) << row.what;
        CStateCapture<CSkillUseNotifyObj> cap;
        EXPECT_EQ(kMsgShort, cap.Run(kSkills, row.message.Cut(row.minimum - 1))) << row.what;
        ASSERT_EQ(kMsgOk, cap.Run(kSkills, row.message.Str())) << row.what;
        ASSERT_EQ(1, cap.raised) << row.what;
        const CSkillUseNotifyObj& o = cap.object;
        EXPECT_EQ(0x0A0B0C0Du, o.GetId()) << row.what;
        EXPECT_EQ(0x8123, o.GetSkill()) << row.what;
        EXPECT_EQ(row.targetValue, o.GetValue1()) << row.what;
        EXPECT_EQ(row.byte1, o.GetByte1()) << row.what;
        EXPECT_EQ(row.byte2, o.GetByte2()) << row.what;
        EXPECT_EQ(row.last, o.GetValue2()) << row.what;
        const CSkillUseNotifyObj::STarget* t = o.GetTargets();
        if (row.minimum == 10 || row.minimum == 14) {
            for (int i = 0; i < CSkillUseNotifyObj::kTargets; ++i)
                EXPECT_TRUE(t[i].number == 0 && t[i].kind == 0 && t[i].value == 0) << row.what << " entry " << i;
            continue;
        }
        struct { uint16_t number, kind; uint8_t value; } expected[] = {{5, 15, 7}, {0xFFF, 0, 0}, {1, 1, 0xFF}, {0, 0, 1}};
        for (int i = 0; i < CSkillUseNotifyObj::kTargets; ++i) {
            EXPECT_EQ(expected[i].number, t[i].number) << row.what << " entry " << i;
            EXPECT_EQ(expected[i].kind, t[i].kind) << row.what << " entry " << i;
            EXPECT_EQ(expected[i].value, t[i].value) << row.what << " entry " << i;
        }
    }
}

TEST(CharaStateSkillsTest, SkillAttentionHoldsAtMostFourSkills)
{
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        std::vector<int> values;
    } rows[] = {
        {"none", StateMsg(CHS_SKILL_ATTENTION).U16(0), kMsgOk, {}},
        {"four", StateMsg(CHS_SKILL_ATTENTION).U16(4).U16(1).U16(2).U16(0xFFFF).U16(4), kMsgOk, {1, 2, 0xFFFF, 4}},
        {"five", StateMsg(CHS_SKILL_ATTENTION).U16(5).U16(1).U16(2).U16(3).U16(4).U16(5), kMsgCountTooLarge, {}},
        {"count 0xFFFF", StateMsg(CHS_SKILL_ATTENTION).U16(0xFFFF), kMsgCountTooLarge, {}},
        {"four of seven bytes", StateMsg(CHS_SKILL_ATTENTION).U16(4).U16(1).U16(2).U16(3).U8(0), kMsgShort, {}},
        {"no count", StateMsg(CHS_SKILL_ATTENTION).U8(0), kMsgShort, {}},
    };
    for (const SRow& row : rows) {
        CStateCapture<CSkillAttentionNotifyObj> cap;
        ASSERT_EQ(row.expected, cap.Run(kSkills, row.message.Str())) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        ASSERT_EQ(static_cast<INT_PTR>(row.values.size()), cap.object.GetValues().GetSize()) << row.what;
        for (size_t i = 0; i < row.values.size(); ++i)
            EXPECT_EQ(row.values[i], cap.object.GetValues()[static_cast<INT_PTR>(i)]) << row.what;
    }
}

TEST(CharaStateSkillsTest, SkillListAcceptsTwoHundredEntriesAndRefusesMoreOrANegativeCount)
{
    auto list = [](int count, int entries) {
        CWire w = StateMsg(CHS_SKILL_LIST);
        w.U8(0xFF).U16(0x1234).U16(0x5678).U16(count);
        for (int i = 0; i < entries; ++i)
            w.U16(i == 0 ? 0x8000 : i).U8(5).U8(0xFF);
        return w;
    };
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        uint32_t count;
    } rows[] = {
        {"none, 9 bytes", list(0, 0), kMsgOk, 0},
        {"one", list(1, 1), kMsgOk, 1},
        {"200", list(200, 200), kMsgOk, 200},
        {"201", list(201, 201), kMsgCountTooLarge, 0},
        {"-1", list(0xFFFF, 1), kMsgCountTooLarge, 0},
        {"two of seven bytes", CWire().Raw(list(2, 2).Cut(16)), kMsgShort, 0},
        {"8 bytes", CWire().Raw(list(0, 0).Cut(8)), kMsgShort, 0},
    };
    for (const SRow& row : rows) {
        CStateCapture<CCharaSkillNotifyObj> cap;
        ASSERT_EQ(row.expected, cap.Run(kSkills, row.message.Str())) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        const CCharaSkillNotifyObj& o = cap.object;
        EXPECT_EQ(0xFF, o.GetSequence()) << row.what;
        EXPECT_EQ(0x1234, o.GetWord1()) << row.what;
        EXPECT_EQ(0x5678, o.GetWord2()) << row.what;
        EXPECT_EQ(row.count, o.GetCount()) << row.what;
        if (row.count == 0)
            continue;
        const CCharaSkillNotifyObj::SSkillEntry* e = o.GetEntry(0);
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(-32768, e->id) << row.what;
        EXPECT_EQ(-1, e->value) << row.what;
        EXPECT_EQ(5u, e->byte1) << row.what;
        EXPECT_EQ(0u, e->byte2) << row.what;
        EXPECT_EQ(0u, e->extra) << row.what;
        if (row.count > 1)
            EXPECT_EQ(static_cast<int32_t>(row.count - 1), o.GetEntry(static_cast<int>(row.count - 1))->id) << row.what;
    }
}

TEST(CharaStateSkillsTest, QuickSlotRecordsTakeTheFormTheirKindSelects)
{
    // 24 kinds, then 24 records: 2 bytes for kind 0, 4 for any other kind.
    auto slots = [](int kind) {
        CWire w = StateMsg(CHS_QUICK_SLOT_USE);
        w.U8(0xFF).U16(0x0102).U16(0x0304).Fill(24, kind);
        for (int i = 0; i < 24; ++i) {
            if (kind == 0)
                w.U8(i).U8(0xFE);
            else
                w.U16(0x1000 + i).U8(i).U8(0xFE);
        }
        return w;
    };
    const CWire empty = slots(0), filled = slots(1), negative = slots(0xFF);
    ASSERT_EQ(7 + 24 + 48, empty.Length());
    ASSERT_EQ(7 + 24 + 96, filled.Length());
    CWire extra = filled;
    extra.U8(0).U8(2).U8(0).U8(0).U8(9).U8(0x80).U16(0x2222).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6);

    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int kind;   // of the 24 slots
        int extraSlots;
    } rows[] = {
        {"all kinds 0", empty.Str(), kMsgOk, 0, 0},
        {"all kinds 1", filled.Str(), kMsgOk, 1, 0},
        {"all kinds -1", negative.Str(), kMsgOk, -1, 0},
        {"four more slots", extra.Str(), kMsgOk, 1, 4},
        {"one byte short", empty.Cut(empty.Length() - 1), kMsgShort, 0, 0},
        {"kinds cut", empty.Cut(7 + 23), kMsgShort, 0, 0},
        {"header cut", empty.Cut(6), kMsgShort, 0, 0},
        {"more slots cut", extra.Cut(extra.Length() - 1), kMsgShort, 0, 0},
    };
    for (const SRow& row : rows) {
        CStateCapture<CQuickSlotUseNotifyObj> cap;
        ASSERT_EQ(row.expected, cap.Run(kSkills, row.message)) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        const CQuickSlotUseNotifyObj& o = cap.object;
        EXPECT_EQ(0xFFFF, o.GetSequence()) << row.what;
        EXPECT_EQ(0x0102, o.GetWord1()) << row.what;
        EXPECT_EQ(0x0304, o.GetWord2()) << row.what;
        ASSERT_EQ(24, o.GetSlots().GetSize()) << row.what;
        for (int i = 0; i < 24; ++i) {
            const CQuickSlotUseNotifyObj::CItem& item = o.GetSlots()[i];
            EXPECT_EQ(static_cast<uint32_t>(row.kind), item.kind) << row.what << " slot " << i;
            EXPECT_EQ(0u, item.slotId) << row.what;
            EXPECT_EQ(0u, item.word1) << row.what;
            EXPECT_EQ(0u, item.byte3) << row.what;
            EXPECT_EQ(0u, item.word3) << row.what;
            if (row.kind == 0) {
                EXPECT_EQ(static_cast<uint32_t>(i), item.byte2) << row.what;
                EXPECT_EQ(-2, item.byte4) << row.what;   // signed in the empty form
                EXPECT_EQ(0u, item.word2) << row.what;
            } else {
                EXPECT_EQ(static_cast<uint32_t>(0x1000 + i), item.word2) << row.what;
                EXPECT_EQ(static_cast<uint32_t>(i), item.byte1) << row.what;
                EXPECT_EQ(0xFE, item.byte4) << row.what;   // unsigned in the filled form
                EXPECT_EQ(0u, item.byte2) << row.what;
            }
        }
        ASSERT_EQ(row.extraSlots, o.GetExtraSlots().GetSize()) << row.what;
        if (row.extraSlots) {
            const CQuickSlotUseNotifyObj::CItemArray& more = o.GetExtraSlots();
            EXPECT_EQ(2u, more[1].kind);
            EXPECT_EQ(9u, more[0].byte2);
            EXPECT_EQ(-128, more[0].byte4);
            EXPECT_EQ(0x2222u, more[1].word2);
            EXPECT_EQ(1u, more[1].byte1);
            EXPECT_EQ(2, more[1].byte4);
            EXPECT_EQ(3u, more[2].byte2);
            EXPECT_EQ(4, more[2].byte4);
            EXPECT_EQ(-1, CQuickSlotUseNotifyObj::CItem().byte4);
        }
    }
}

TEST(CharaStateSkillsTest, QuickSlotSuccessAndSkillStatus)
{
    {
        struct SRow {
            const char* what;
            CWire message;
            int expected;
            uint32_t value;
        } rows[] = {
            {"90", StateMsg(CHS_QUICK_SLOT_SUCCESS).U32(0xFFFFFFFE), kMsgOk, 0xFFFFFFFE},
            {"90 of 5 bytes", StateMsg(CHS_QUICK_SLOT_SUCCESS).U16(1).U8(1), kMsgShort, 0},
            {"91 of 2 bytes", StateMsg(CHS_QUICK_SLOT_SUCCESS_NONE), kMsgOk, 0},
            {"91 with a body it ignores", StateMsg(CHS_QUICK_SLOT_SUCCESS_NONE).U32(5), kMsgOk, 0},
        };
        for (const SRow& row : rows) {
            CStateCapture<CQuickSlotUseSuccessNotifyObj> cap;
            ASSERT_EQ(row.expected, cap.Run(kSkills, row.message.Str())) << row.what;
            ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
            if (row.expected == kMsgOk) {
                EXPECT_TRUE(cap.hasObject) << row.what;
                EXPECT_EQ(row.value, cap.object.GetValue()) << row.what;
            }
        }
    }
    {
        struct SRow {
            int flags;
            uint32_t first, second;
        } rows[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {0xFF, 1, 1}};
        for (const SRow& row : rows) {
            const CWire m = StateMsg(CHS_JA_SKILL_STATUS).U8(row.flags).U8(0xAB);
            CStateCapture<CJASkillStatusNotifyObj> cap;
            EXPECT_EQ(kMsgShort, cap.Run(kSkills, m.Cut(3))) << row.flags;
            ASSERT_EQ(kMsgOk, cap.Run(kSkills, m.Str())) << row.flags;
            EXPECT_EQ(row.first, cap.object.flag1) << row.flags;
            EXPECT_EQ(row.second, cap.object.flag2) << row.flags;
            EXPECT_EQ(0xAB, cap.object.byte1) << row.flags;
        }
    }
}

TEST(CharaStateSkillsTest, PetSurveyHoldsAtMostSixtyFourPositions)
{
    auto survey = [](uint32_t count, int pairs) {
        CWire w = StateMsg(CHS_PET_SKILL_SURVEY);
        w.U32(count);
        for (int i = 0; i < pairs; ++i)
            MapPair(w, i == 0 ? 0xFFFFFF : static_cast<uint32_t>(i), 0x10);
        return w;
    };
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        uint32_t count;
    } rows[] = {
        {"none", survey(0, 0), kMsgOk, 0},
        {"negative means none", survey(0x80000000u, 0), kMsgOk, 0},
        {"two", survey(2, 2), kMsgOk, 2},
        {"64", survey(64, 64), kMsgOk, 64},
        {"65", survey(65, 65), kMsgCountTooLarge, 0},
        // 6 x count wraps 32 bits to 2: the bound catches it before any size test.
        {"count whose bytes wrap", survey(0x2AAAAAABu, 1), kMsgCountTooLarge, 0},
        {"two of eleven bytes", CWire().Raw(survey(2, 2).Cut(17)), kMsgShort, 0},
        {"5 bytes", CWire().Raw(survey(0, 0).Cut(5)), kMsgShort, 0},
    };
    for (const SRow& row : rows) {
        CStateCapture<CPetSkillSurveyNotifyObj> cap;
        ASSERT_EQ(row.expected, cap.Run(kSkills, row.message.Str())) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(row.count, cap.object.count) << row.what;
        if (row.count == 0)
            continue;
        EXPECT_EQ(-10.0f, cap.object.positions[0].x) << row.what;
        EXPECT_EQ(160.0f, cap.object.positions[0].z) << row.what;
        EXPECT_EQ(1.0f, cap.object.positions[0].w) << row.what;
        const D3DXVECTOR4& last = cap.object.positions[row.count - 1];
        EXPECT_EQ(static_cast<float>((row.count - 1) * 10), last.x) << row.what;
        EXPECT_EQ(1.0f, last.w) << row.what;
    }
}

TEST(CharaStateSkillsTest, SubCommandsOfOtherGroupsAreRefused)
{
    CStateCapture<CSkillUseNotifyObj> cap;
    for (int sub : {0, 26, 51, 93, 138, 172})
        EXPECT_EQ(kMsgShort, cap.Run(kSkills, StateMsg(sub).Fill(40, 0).Str())) << sub;
    EXPECT_EQ(0, cap.raised);
}

// Every skill sub-command reaches its reader through the receive dispatcher,
// raises its class and is refused one byte short.
TEST(CharaStateSkillsTest, EachSubCommandThroughTheDispatcher)
{
    CWire quickSlots = State(94);
    quickSlots.U8(0).U16(0).U16(0).Fill(24, 0).Fill(48, 0);
    const std::vector<SStateRow> rows = {
        {"35", State(35).U32(1).U16(2).Fill(12, 0).U8(0).U8(3), "CSkillUseNotifyObj",
         CHECK(CSkillUseNotifyObj, EXPECT_EQ(3u, o.GetValue2()))},
        {"67", State(67).U32(1).U16(2).Fill(12, 0).U8(0).U8(3), "CSkillUseNotifyObj",
         CHECK(CSkillUseNotifyObj, EXPECT_EQ(2, o.GetSkill()))},
        {"58", State(58).U32(1).U16(2).U8(0).U8(3), "CSkillUseNotifyObj",
         CHECK(CSkillUseNotifyObj, EXPECT_EQ(1u, o.GetId()))},
        {"36", State(36).U16(1).U16(9), "CSkillAttentionNotifyObj",
         CHECK(CSkillAttentionNotifyObj, EXPECT_EQ(1, o.GetValues().GetSize()))},
        {"90", State(90).U32(8), "CQuickSlotUseSuccessNotifyObj",
         CHECK(CQuickSlotUseSuccessNotifyObj, EXPECT_EQ(8u, o.GetValue()))},
        {"91", State(91), "CQuickSlotUseSuccessNotifyObj", CHECK(CQuickSlotUseSuccessNotifyObj, EXPECT_EQ(0u, o.GetValue())),
         false},
        {"94", quickSlots, "CQuickSlotUseNotifyObj", CHECK(CQuickSlotUseNotifyObj, EXPECT_EQ(24, o.GetSlots().GetSize()))},
        {"95", State(95).U8(1).U16(2).U16(3).U16(1).U16(4).U8(5).U8(6), "CCharaSkillNotifyObj",
         CHECK(CCharaSkillNotifyObj, EXPECT_EQ(1u, o.GetCount()))},
        {"137", State(137).U32(1).U16(0).U16(0).U16(0), "CPetSkillSurveyNotifyObj",
         CHECK(CPetSkillSurveyNotifyObj, EXPECT_EQ(1u, o.count))},
        {"139", State(139).U8(1).U8(2), "CJASkillStatusNotifyObj", CHECK(CJASkillStatusNotifyObj, EXPECT_EQ(2, o.byte1))},
    };
    for (const SStateRow& row : rows)
        ExpectStateRow(row);
}
