// Affairs, field values, load values and world objects of the character state
// channel, written byte by byte from their layouts: minimum lengths, one byte
// shorter, optional trailing fields absent and present, and the id bound of a
// battle between others.
#include <gtest/gtest.h>

#include <vector>

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "tests/protocol/CharaStateCapture.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const auto kAffairs = &CMvSocket::DecodeCharaStateAffair;

#define CHECK(Class, body) [](const CObject& object) { const Class& o = As<Class>(object); body; }

// Runs the message and, when it is accepted, its copy of the raised object.
template <class T>
int RunAffair(const std::string& message, T& out, int* raised = nullptr)
{
    CStateCapture<T> cap;
    const int result = cap.Run(kAffairs, message);
    if (raised)
        *raised = cap.raised;
    out = cap.object;
    return result;
}

// Each accepted at its minimum length and refused, nothing raised, one byte shorter.
template <class T>
void ExpectMinimum(const CWire& message, int minimum, T& out, const char* what)
{
    ASSERT_EQ(minimum, message.Length()) << what;
    T ignored;
    int raised = -1;
    EXPECT_EQ(kMsgShort, RunAffair(message.Cut(minimum - 1), ignored, &raised)) << what;
    EXPECT_EQ(0, raised) << what;
    ASSERT_EQ(kMsgOk, RunAffair(message.Str(), out, &raised)) << what;
    EXPECT_EQ(1, raised) << what;
}

} // namespace

TEST(CharaStateAffairsTest, AffairsCarryTheirArgumentsFlagAndText)
{
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        int argumentBytes;
        uint32_t flag;
    } rows[] = {
        {"size 0, nothing after", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD).U8(0), kMsgOk, 0, 0},
        {"size 0, flag 7", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD).U8(0).U8(7), kMsgOk, 0, 7},
        {"size 255", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD).U8(255).Fill(255, 0x5A), kMsgOk, 255, 0},
        {"size 255, flag 0xFF", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD).U8(255).Fill(255, 0x5A).U8(0xFF), kMsgOk,
         255, 0xFF},
        {"size 3 of 2 bytes", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD).U8(3).U8(1).U8(2), kMsgShort, 0, 0},
        {"8 bytes", StateMsg(CHS_AFFAIR).U32(0x11223344).U16(0xABCD), kMsgShort, 0, 0},
    };
    for (const SRow& row : rows) {
        CCharaAffairNotifyObj o;
        int raised = -1;
        ASSERT_EQ(row.expected, RunAffair(row.message.Str(), o, &raised)) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(0x11223344u, o.GetId()) << row.what;
        EXPECT_EQ(0xABCD, o.GetAffairId()) << row.what;
        EXPECT_EQ(row.flag, o.GetFlag()) << row.what;
        for (int i = 0; i < kAffairArgumentBytes; ++i)
            ASSERT_EQ(i < row.argumentBytes ? 0x5A : 0, o.GetArguments()[i]) << row.what << " byte " << i;
    }

    struct STextRow {
        const char* what;
        CWire message;
        int expected;
        uint32_t size;
        const wchar_t* text;
    } texts[] = {
        {"size 3, empty text", StateMsg(CHS_STR_AFFAIR).U32(5).U16(6).U8(3).U8(1).U8(2).U8(3).U8(0), kMsgOk, 3, L""},
        {"size 0, text", StateMsg(CHS_STR_AFFAIR).U32(5).U16(6).U8(0).Text("\xC3\xA9t\xC3\xA9"), kMsgOk, 0, L"\u00E9t\u00E9"},
        {"text unterminated", StateMsg(CHS_STR_AFFAIR).U32(5).U16(6).U8(0).Raw("ab"), kMsgShort, 0, L""},
        {"no text", StateMsg(CHS_STR_AFFAIR).U32(5).U16(6).U8(3).U8(1).U8(2).U8(3), kMsgShort, 0, L""},
    };
    for (const STextRow& row : texts) {
        CCharaStrAffairNotifyObj o;
        int raised = -1;
        ASSERT_EQ(row.expected, RunAffair(row.message.Str(), o, &raised)) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(5u, o.GetId()) << row.what;
        EXPECT_EQ(6, o.GetAffairId()) << row.what;
        EXPECT_EQ(row.size, o.GetArgumentSize()) << row.what;
        EXPECT_STREQ(row.text, o.GetText().GetString()) << row.what;
        if (row.size == 3)
            EXPECT_TRUE(o.GetArguments()[0] == 1 && o.GetArguments()[2] == 3 && o.GetArguments()[3] == 0) << row.what;
    }
    // The text keeps at most 640 bytes.
    CCharaStrAffairNotifyObj longText;
    ASSERT_EQ(kMsgOk, RunAffair(StateMsg(CHS_STR_AFFAIR).U32(5).U16(6).U8(0).Fill(700, 'a').U8(0).Str(), longText));
    EXPECT_EQ(640, longText.GetText().GetLength());
}

TEST(CharaStateAffairsTest, FieldValuesFillTheirFieldsOfTheFieldObject)
{
    {
        CFieldNotifyObj o;
        ExpectMinimum(StateMsg(CHS_FIELD_CODE).U32(0xDEADBEEF).U8(0xFE), 7, o, "9");
        EXPECT_EQ(0xDEADBEEFu, o.GetValue1());
        EXPECT_EQ(0xFFFFFFFEu, o.GetValue2());   // sign-extended
        EXPECT_EQ(7, o.GetByte2());               // defaults kept
        EXPECT_EQ(-1, o.GetSigned());
    }
    {
        CFieldNotifyObj o;
        ExpectMinimum(StateMsg(CHS_FIELD_VALUE).U32(0x01020304).U8(0x99), 7, o, "52");
        EXPECT_EQ(0x01020304u, o.GetSix(5));
        EXPECT_EQ(0x99, o.GetByte5());
        EXPECT_EQ(0u, o.GetValue1());
        EXPECT_EQ(0u, o.GetSix(0));
    }
    {
        struct SRow {
            int flags;
            uint32_t bits[4];
        } rows[] = {{0x0A, {0, 1, 0, 1}}, {0xF5, {1, 0, 1, 0}}, {0x0F, {1, 1, 1, 1}}, {0xF0, {0, 0, 0, 0}}};
        for (const SRow& row : rows) {
            CFieldNotifyObj o;
            ExpectMinimum(StateMsg(CHS_FIELD_FLAGS).U32(3).U8(0x80).U8(row.flags), 8, o, "76");
            EXPECT_EQ(3u, o.GetValue1());
            EXPECT_EQ(0xFFFFFF80u, o.GetValue2());
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(row.bits[i], o.GetSix(i)) << row.flags << " bit " << i;
            EXPECT_EQ(0u, o.GetSix(4));
        }
    }
    {
        CFieldNotifyObj o;
        ExpectMinimum(StateMsg(CHS_FIELD_STATE).U32(12).U16(0xFFFF).U8(0xA1).U8(0xB2), 10, o, "80");
        EXPECT_EQ(12u, o.GetValue1());
        EXPECT_EQ(0xFFFFu, o.GetValue4());   // zero-extended
        EXPECT_EQ(0xA1, o.GetByte9());
        EXPECT_EQ(0xB2, o.GetByte10());
    }
    {
        CWire m = StateMsg(CHS_LOAD);
        for (uint32_t i = 0; i < 10; ++i)
            m.U32(0xF0000000u + i);
        CLoadNotifyObj o;
        ExpectMinimum(m, 42, o, "53");
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(0xF0000000u + i, o.GetLoadValues()[i]) << i;
    }
}

TEST(CharaStateAffairsTest, WorldObjectsAtTheirMinimumLengths)
{
    {
        CWire m = StateMsg(CHS_OBSERVATION).U32(77);
        CObservationNotifyObj o;
        ExpectMinimum(MapPair(m, 0xFFFFFF, 3), 12, o, "41");
        EXPECT_EQ(77u, o.GetValue());
        EXPECT_EQ(0u, o.GetId());
        EXPECT_EQ(-10.0f, o.GetPosition().x);
        EXPECT_EQ(0.0f, o.GetPosition().y);
        EXPECT_EQ(30.0f, o.GetPosition().z);
        EXPECT_EQ(1.0f, o.GetPosition().w);
    }
    {
        CCreatureNotifyObj o;
        ExpectMinimum(StateMsg(CHS_CREATURE).U32(0xFFFFFFFF), 6, o, "42");
        EXPECT_EQ(0xFFFFFFFFu, o.GetValue());
    }
    {
        CFishingDataNotifyObj o;
        ExpectMinimum(StateMsg(CHS_FISHING_43).U32(8).U8(0x80), 7, o, "43");
        EXPECT_EQ(8u, o.GetValue1());
        EXPECT_TRUE(o.IsFlagSet());
        EXPECT_EQ(0u, o.GetValue2());
    }
    {
        CFishingDataNotifyObj o;
        ExpectMinimum(StateMsg(CHS_FISHING_44).U32(8).U32(9).U8(1).U8(2), 12, o, "44");
        EXPECT_EQ(9u, o.GetValue2());
        EXPECT_EQ(1, o.GetByte1());
        EXPECT_EQ(2, o.GetByte2());
        EXPECT_FALSE(o.IsFlagSet());
    }
    {
        CBFMagicNotifyObj o;
        ExpectMinimum(StateMsg(CHS_BF_MAGIC).U32(4).U16(0x8001), 8, o, "56");
        EXPECT_EQ(4u, o.GetValue());
        EXPECT_EQ(0x8001, o.GetShort1());
        EXPECT_EQ(0, o.GetTargets().GetSize());
    }
    {
        struct SRow {
            const char* what;
            CWire message;
            int expected;
            int targets;
        } rows[] = {
            {"count -1", StateMsg(CHS_BF_MAGIC_LIST).U32(4).U16(5).U8(0xFF).U8(0xFF), kMsgOk, 0},
            {"count 2", StateMsg(CHS_BF_MAGIC_LIST).U32(4).U16(5).U8(0xFF).U8(2).U32(100).U32(101), kMsgOk, 2},
            {"count 2 of 7 bytes", StateMsg(CHS_BF_MAGIC_LIST).U32(4).U16(5).U8(0xFF).U8(2).U32(100).U16(0).U8(1), kMsgShort, 0},
            {"9 bytes", StateMsg(CHS_BF_MAGIC_LIST).U32(4).U16(5).U8(1), kMsgShort, 0},
        };
        for (const SRow& row : rows) {
            CBFMagicNotifyObj o;
            ASSERT_EQ(row.expected, RunAffair(row.message.Str(), o)) << row.what;
            if (row.expected != kMsgOk)
                continue;
            EXPECT_EQ(0xFFFF, o.GetShort2()) << row.what;   // sign-extended
            ASSERT_EQ(row.targets, o.GetTargets().GetSize()) << row.what;
            for (int i = 0; i < row.targets; ++i) {
                EXPECT_EQ(static_cast<uint32_t>(100 + i), o.GetTargets()[i].id) << row.what;
                EXPECT_EQ(0, o.GetTargets()[i].value1 | o.GetTargets()[i].value2 | o.GetTargets()[i].value3) << row.what;
            }
        }
    }
    {
        struct SRow {
            int flagByte;
            uint32_t flag;
        } rows[] = {{0x80, 0}, {0x01, 1}, {0x00, 0}, {0x7F, 1}, {0xFF, 0}};
        for (const SRow& row : rows) {
            CSalvageNotifyObj o;
            ExpectMinimum(StateMsg(CHS_SALVAGE).U32(6).U8(row.flagByte), 7, o, "60");
            EXPECT_EQ(6u, o.GetValue());
            EXPECT_EQ(row.flag, o.GetFlag()) << row.flagByte;
            EXPECT_EQ(0u, o.GetId());
        }
    }
    {
        CWire m = StateMsg(CHS_EFFECT).U32(0x55);
        MapPair(m, 1, 0xFFFFFF).U8(0xEE).U32(0x66);
        CEffectNotifyObj o;
        ExpectMinimum(m, 17, o, "61");
        EXPECT_EQ(0x55u, o.GetId());
        EXPECT_EQ(10.0f, o.GetPosition().x);
        EXPECT_EQ(-10.0f, o.GetPosition().z);
        EXPECT_EQ(0xEEu, o.GetByteValue());
        EXPECT_EQ(0x66u, o.GetValue());
        EXPECT_EQ(1148u, o.GetEffectId());
    }
}

TEST(CharaStateAffairsTest, BattleOfOthersHoldsAtMostFifteenIdsASide)
{
    auto battle = [](int first, int second, int idsSecond) {
        CWire w = StateMsg(CHS_OTHER_BATTLE);
        w.U32(1).U8(first);
        for (int i = 0; i < first; ++i)
            w.U32(100 + i);
        w.U8(second);
        for (int i = 0; i < idsSecond; ++i)
            w.U32(200 + i);
        w.U32(2);
        MapPair(w, 0xFFFFFF, 4);
        return MapPair(w, 5, 0xFFFFFF);
    };
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        int first, second;
    } rows[] = {
        {"no ids", battle(0, 0, 0), kMsgOk, 0, 0},
        {"15 and 1", battle(15, 1, 1), kMsgOk, 15, 1},
        {"16 on the first side", battle(16, 0, 0), kMsgCountTooLarge, 0, 0},
        {"16 on the second side", battle(1, 16, 16), kMsgCountTooLarge, 0, 0},
        {"255 ids promised, 1 there", battle(0, 255, 1), kMsgCountTooLarge, 0, 0},
        {"2 ids promised, 1 there", CWire().Raw(battle(0, 2, 1).Cut(2 + 4 + 1 + 1 + 4)), kMsgShort, 0, 0},
        {"extent cut", CWire().Raw(battle(1, 1, 1).Cut(battle(1, 1, 1).Length() - 1)), kMsgShort, 0, 0},
    };
    for (const SRow& row : rows) {
        CNotifyOtherBattle o;
        int raised = -1;
        ASSERT_EQ(row.expected, RunAffair(row.message.Str(), o, &raised)) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(1u, o.GetValue1()) << row.what;
        EXPECT_EQ(2u, o.GetValue2()) << row.what;
        ASSERT_EQ(row.first, o.GetParticipant(0)->GetSize()) << row.what;
        ASSERT_EQ(row.second, o.GetParticipant(1)->GetSize()) << row.what;
        for (int i = 0; i < row.first; ++i)
            EXPECT_EQ(100 + i, (*o.GetParticipant(0))[i]) << row.what;
        for (int i = 0; i < row.second; ++i)
            EXPECT_EQ(200 + i, (*o.GetParticipant(1))[i]) << row.what;
        EXPECT_EQ(nullptr, o.GetParticipant(2));
        EXPECT_EQ(-10.0f, o.GetVector().x) << row.what;
        EXPECT_EQ(40.0f, o.GetVector().z) << row.what;
        EXPECT_EQ(1.0f, o.GetVector().w) << row.what;
        EXPECT_EQ(50.0f, o.GetScalar1()) << row.what;
        EXPECT_EQ(-10.0f, o.GetScalar2()) << row.what;
    }
}

TEST(CharaStateAffairsTest, FieldObjectTakesItsOptionalSignedByte)
{
    auto object = [](int height) {
        CWire w = StateMsg(CHS_FIELD_OBJECT);
        w.U32(0xCAFE);
        MapPair(w, 2, 0xFFFFFF);
        MapPair(w, 0xFFFFFF, 7);
        return w.U32(static_cast<uint32_t>(height)).U8(45).U8(0xFE).U32(0xABCDEF01);
    };
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        int32_t trailing;
    } rows[] = {
        {"28 bytes", object(3), kMsgOk, 0},
        {"29 bytes, 0xFE", object(3).U8(0xFE), kMsgOk, -2},
        {"29 bytes, 0x7F", object(3).U8(0x7F), kMsgOk, 127},
        {"27 bytes", CWire().Raw(object(3).Cut(27)), kMsgShort, 0},
        {"13 bytes", CWire().Raw(object(3).Cut(13)), kMsgShort, 0},
    };
    for (const SRow& row : rows) {
        CFieldObjectNotifyObj o;
        int raised = -1;
        ASSERT_EQ(row.expected, RunAffair(row.message.Str(), o, &raised)) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(0xCAFEu, o.GetObjectId()) << row.what;
        EXPECT_EQ(-2, o.GetValue()) << row.what;
        EXPECT_EQ(20.0f, o.GetPosition().x) << row.what;
        EXPECT_EQ(30.0f, o.GetPosition().y) << row.what;
        EXPECT_EQ(-10.0f, o.GetPosition().z) << row.what;
        EXPECT_EQ(1.0f, o.GetPosition().w) << row.what;
        EXPECT_NEAR(1.0f, o.GetFacing().x, 1e-4f) << row.what;   // code 45: along +x
        EXPECT_NEAR(0.0f, o.GetFacing().z, 1e-4f) << row.what;
        EXPECT_EQ(-10.0f, o.GetScalar1()) << row.what;
        EXPECT_EQ(70.0f, o.GetScalar2()) << row.what;
        EXPECT_EQ(0xABCDEF01u, o.GetValue2()) << row.what;
        EXPECT_EQ(row.trailing, o.GetValue3()) << row.what;
        EXPECT_EQ(0u, o.GetFlag1()) << row.what;
        EXPECT_EQ(0u, o.GetFlag2()) << row.what;
    }
}

TEST(CharaStateAffairsTest, SubCommandsOfOtherGroupsAreRefused)
{
    CFieldNotifyObj o;
    int raised = -1;
    for (int sub : {0, 10, 26, 35, 54, 99, 172}) {
        EXPECT_EQ(kMsgShort, RunAffair(StateMsg(sub).Fill(40, 0).Str(), o, &raised)) << sub;
        EXPECT_EQ(0, raised) << sub;
    }
}

// Every affair, field and world-object sub-command reaches its reader through
// the receive dispatcher, raises its class and is refused one byte short.
TEST(CharaStateAffairsTest, EachSubCommandThroughTheDispatcher)
{
    const std::vector<SStateRow> rows = {
        {"9", State(9).U32(1).U8(2), "CFieldNotifyObj", CHECK(CFieldNotifyObj, EXPECT_EQ(2u, o.GetValue2()))},
        {"41", State(41).U32(1).U16(0).U16(0).U16(0), "CObservationNotifyObj",
         CHECK(CObservationNotifyObj, EXPECT_EQ(1u, o.GetValue()))},
        {"42", State(42).U32(1), "CCreatureNotifyObj", CHECK(CCreatureNotifyObj, EXPECT_EQ(1u, o.GetValue()))},
        {"43", State(43).U32(1).U8(1), "CFishingDataNotifyObj", CHECK(CFishingDataNotifyObj, EXPECT_TRUE(o.IsFlagSet()))},
        {"44", State(44).U32(1).U32(2).U8(3).U8(4), "CFishingDataNotifyObj",
         CHECK(CFishingDataNotifyObj, EXPECT_EQ(4, o.GetByte2()))},
        {"51", State(51).U32(1).U16(2).U8(1).U8(9), "CCharaAffairNotifyObj",
         CHECK(CCharaAffairNotifyObj, EXPECT_EQ(9, o.GetArguments()[0]); EXPECT_EQ(0u, o.GetFlag()))},
        {"52", State(52).U32(1).U8(2), "CFieldNotifyObj", CHECK(CFieldNotifyObj, EXPECT_EQ(2, o.GetByte5()))},
        {"53", State(53).Fill(40, 1), "CLoadNotifyObj", CHECK(CLoadNotifyObj, EXPECT_EQ(0x01010101u, o.GetLoadValues()[9]))},
        {"55", State(55).U32(1).U16(2).U8(0).U8(0), "CCharaStrAffairNotifyObj",
         CHECK(CCharaStrAffairNotifyObj, EXPECT_EQ(2, o.GetAffairId()))},
        {"56", State(56).U32(1).U16(2), "CBFMagicNotifyObj", CHECK(CBFMagicNotifyObj, EXPECT_EQ(2, o.GetShort1()))},
        {"57", State(57).U32(1).U16(2).U8(3).U8(0), "CBFMagicNotifyObj", CHECK(CBFMagicNotifyObj, EXPECT_EQ(3, o.GetShort2()))},
        {"60", State(60).U32(1).U8(1), "CSalvageNotifyObj", CHECK(CSalvageNotifyObj, EXPECT_EQ(1u, o.GetFlag()))},
        {"61", State(61).U32(1).Fill(6, 0).U8(2).U32(3), "CEffectNotifyObj", CHECK(CEffectNotifyObj, EXPECT_EQ(3u, o.GetValue()))},
        {"71", State(71).U32(1).U8(0).U8(0).U32(2).Fill(12, 0), "CNotifyOtherBattle",
         CHECK(CNotifyOtherBattle, EXPECT_EQ(2u, o.GetValue2()))},
        {"76", State(76).U32(1).U8(2).U8(1), "CFieldNotifyObj", CHECK(CFieldNotifyObj, EXPECT_EQ(1u, o.GetSix(0)))},
        {"80", State(80).U32(1).U16(2).U8(3).U8(4), "CFieldNotifyObj", CHECK(CFieldNotifyObj, EXPECT_EQ(4, o.GetByte10()))},
        {"98", State(98).U32(1).Fill(12, 0).U32(0).U8(0).U8(0).U32(5), "CFieldObjectNotifyObj",
         CHECK(CFieldObjectNotifyObj, EXPECT_EQ(5u, o.GetValue2()))},
    };
    for (const SStateRow& row : rows)
        ExpectStateRow(row);
}
