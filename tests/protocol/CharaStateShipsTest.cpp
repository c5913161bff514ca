// Ship courses, sail rate, follow state, assistant ship, automatic navigation
// and ship state of the character state channel, written byte by byte from
// their layouts: each at its minimum length, one byte shorter, and the
// optional and flagged parts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "protocol/CharaStateSubs.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "tests/protocol/CharaStateCapture.h"
#include "tests/protocol/CharaStateTestKit.h"

namespace {

const float kPi = 3.14159265f;
const float kTolerance = 1e-3f;
const auto kShips = &CMvSocket::DecodeCharaStateShip;

#define CHECK(Class, body) [](const CObject& object) { const Class& o = As<Class>(object); body; }

// Map (100, 200) is world (1000, 0, 2000).
const uint32_t kMapX = 100, kMapZ = 200;
const float kWorldX = 1000.0f, kWorldZ = 2000.0f;

struct SVec {
    float x, y, z;
};

void ExpectPoint(const CShipNotifyObj& ship, int index, SVec expected, const char* what)
{
    D3DXVECTOR4 p;
    ASSERT_TRUE(ship.GetCoursePoint(index, p)) << what;
    EXPECT_NEAR(expected.x, p.x, kTolerance) << what << " point " << index;
    EXPECT_NEAR(expected.y, p.y, kTolerance) << what << " point " << index;
    EXPECT_NEAR(expected.z, p.z, kTolerance) << what << " point " << index;
    EXPECT_EQ(1.0f, p.w) << what << " point " << index;
}

// id, map pair, direction code: what every course begins with.
CWire CourseStart(int sub, int code, uint32_t x = kMapX, uint32_t z = kMapZ)
{
    CWire w = StateMsg(sub);
    w.U32(0x01020304);
    MapPair(w, x, z).U8(code);
    return w;
}

} // namespace

// Code 45 points along +x, code 0 along -z, code -45 along -x.
TEST(CharaStateShipsTest, CoursesAtTheirMinimumLengthGiveTheirPointsHeadingsAndTimes)
{
    struct SRow {
        const char* what;
        CWire message;
        uint32_t kind;
        float headings[3];
        SVec points[3];
        float duration;
    } rows[] = {
        {"26 straight, code 45, length 10, time 0",
         CourseStart(CHS_SHIP_COURSE, 45).U16(10).U16(0).U8(0xD5),
         1, {-kPi / 2, -kPi / 2, -kPi / 2},
         {{kWorldX, 0, kWorldZ}, {kWorldX + 50, 0, kWorldZ}, {kWorldX + 100, 0, kWorldZ}}, 0.001f},
        {"27 two legs: 0 for 3, then -45 for 2",
         CourseStart(CHS_SHIP_TURN, 45).U8(0xD3).U8(0).U16(3).U8(10).U8(0xD3).U16(2).U16(2500).U8(0xD5),
         1, {-kPi / 2, kPi / 2, -kPi * 10 / 90},
         {{kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ - 30}, {kWorldX - 20, 0, kWorldZ - 30}}, 2.5f},
        {"28 heading, time -5", CourseStart(CHS_SHIP_HEADING, 45).U16(0xFFFB).U8(0xD5),
         3, {-kPi / 2, 0, 0}, {{kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}}, 0.001f},
        {"29 stop", CourseStart(CHS_SHIP_STOP, 45).U16(2500).U8(0xD5),
         4, {-kPi / 2, -kPi / 2, -kPi / 2},
         {{kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}}, 2.5f},
        {"30 hold", CourseStart(CHS_SHIP_HOLD, 45).U16(1).U8(0xD5),
         2, {-kPi / 2, -kPi / 2, -kPi / 2},
         {{kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}, {kWorldX, 0, kWorldZ}}, 0.001f},
    };
    for (const SRow& row : rows) {
        CStateCapture<CShipNotifyObj> shorter;
        EXPECT_EQ(kMsgShort, shorter.Run(kShips, row.message.Cut(row.message.Length() - 1))) << row.what;
        EXPECT_EQ(0, shorter.raised) << row.what;

        CStateCapture<CShipNotifyObj> cap;
        ASSERT_EQ(kMsgOk, cap.Run(kShips, row.message.Str())) << row.what;
        ASSERT_EQ(1, cap.raised) << row.what;
        EXPECT_EQ(kNotifyMessage, cap.lastKind) << row.what;
        EXPECT_EQ(CAT_CHARA_STATE, cap.lastCategory) << row.what;
        EXPECT_EQ(0, cap.lastCode) << row.what;
        const CShipNotifyObj& ship = cap.object;
        EXPECT_EQ(0x01020304u, ship.GetId()) << row.what;
        EXPECT_EQ(row.kind, ship.GetCourseKind()) << row.what;
        EXPECT_NEAR(kWorldX, ship.GetPosition().x, kTolerance) << row.what;
        EXPECT_NEAR(kWorldZ, ship.GetPosition().z, kTolerance) << row.what;
        EXPECT_NEAR(1.0f, ship.GetDirection().x, kTolerance) << row.what;
        EXPECT_NEAR(0.0f, ship.GetDirection().z, kTolerance) << row.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(row.headings[i], ship.GetHeading(i), kTolerance) << row.what << " heading " << i;
            ExpectPoint(ship, i, row.points[i], row.what);
        }
        EXPECT_FLOAT_EQ(row.duration, ship.GetDuration()) << row.what;
        // State byte 0xD5: low 5, middle 2, top 3 (middle, low, top in the object).
        EXPECT_EQ(2u, ship.GetState(0)) << row.what;
        EXPECT_EQ(5u, ship.GetState(1)) << row.what;
        EXPECT_EQ(3u, ship.GetState(2)) << row.what;
        EXPECT_EQ(0u, ship.GetPackedExtra()) << row.what;
        EXPECT_EQ(0u, ship.GetExtraPresent()) << row.what;

        CWire longer = row.message;
        longer.U8(0x81);
        CStateCapture<CShipNotifyObj> extra;
        ASSERT_EQ(kMsgOk, extra.Run(kShips, longer.Str())) << row.what;
        EXPECT_EQ(129u, extra.object.GetPackedExtra()) << row.what;
        EXPECT_EQ(1u, extra.object.GetExtraPresent()) << row.what;
        EXPECT_EQ(1u, extra.object.GetExtraNumber()) << row.what;
        EXPECT_TRUE(extra.object.GetExtraFlag()) << row.what;
    }
}

TEST(CharaStateShipsTest, NoPositionIsMinusOneMapUnit)
{
    CStateCapture<CShipNotifyObj> cap;
    ASSERT_EQ(kMsgOk, cap.Run(kShips, CourseStart(CHS_SHIP_STOP, 0, 0xFFFFFF, 0xFFFFFF).U16(1).U8(0).Str()));
    const D3DXVECTOR4& p = cap.object.GetPosition();
    EXPECT_EQ(-10.0f, p.x);
    EXPECT_EQ(0.0f, p.y);
    EXPECT_EQ(-10.0f, p.z);
    EXPECT_EQ(1.0f, p.w);
}

TEST(CharaStateShipsTest, SailRateFollowAssistantAndNavigationAtTheirMinimumLengths)
{
    {
        struct SRow {
            CWire message;
            int rate;
        } rows[] = {{StateMsg(CHS_SAIL_RATE_32).U8(0xFE), 0xFE}, {StateMsg(CHS_SAIL_RATE_33).U8(3), 3}};
        for (const SRow& row : rows) {
            CStateCapture<CShipSailrateNotifyObj> cap;
            ASSERT_EQ(kMsgOk, cap.Run(kShips, row.message.Str()));
            EXPECT_EQ(row.rate, cap.object.GetSailRate());
            EXPECT_EQ(0u, cap.object.GetId());
            EXPECT_EQ(kMsgShort, cap.Run(kShips, row.message.Cut(2)));
            EXPECT_EQ(1, cap.raised);
        }
    }
    {
        struct SRow {
            const char* what;
            CWire message;
            int expected;
            uint32_t value;
            const wchar_t* first;
            const wchar_t* second;
        } rows[] = {
            {"value alone", StateMsg(CHS_SHIP_FOLLOW).U8(0xFF), kMsgOk, 0xFFFFFFFF, L"", L""},
            {"one text", StateMsg(CHS_SHIP_FOLLOW).U8(2).Text("Ana"), kMsgOk, 2, L"Ana", L""},
            {"two texts", StateMsg(CHS_SHIP_FOLLOW).U8(2).Text("Ana").Text("Bo"), kMsgOk, 2, L"Ana", L"Bo"},
            {"text of 63 bytes and one more", StateMsg(CHS_SHIP_FOLLOW).U8(1).Fill(63, 'x').U8('y').Text("Bo"), kMsgOk, 1,
             nullptr, L"Bo"},
            {"first text unterminated", StateMsg(CHS_SHIP_FOLLOW).U8(2).Raw("Ana"), kMsgShort, 0, L"", L""},
            {"second text unterminated", StateMsg(CHS_SHIP_FOLLOW).U8(2).Text("Ana").Raw("B"), kMsgShort, 0, L"", L""},
            {"no value", StateMsg(CHS_SHIP_FOLLOW), kMsgShort, 0, L"", L""},
        };
        for (const SRow& row : rows) {
            CStateCapture<CShipFollowNotifyObj> cap;
            ASSERT_EQ(row.expected, cap.Run(kShips, row.message.Str())) << row.what;
            EXPECT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
            if (row.expected != kMsgOk)
                continue;
            EXPECT_EQ(row.value, cap.object.GetValue()) << row.what;
            if (row.first)
                EXPECT_STREQ(row.first, cap.object.GetText1().GetString()) << row.what;
            else
                EXPECT_EQ(63, cap.object.GetText1().GetLength()) << row.what;
            EXPECT_STREQ(row.second, cap.object.GetText2().GetString()) << row.what;
        }
    }
    {
        const CWire m = StateMsg(CHS_ASSISTANT_SHIP_EXCHANGE).U32(0xA1A2A3A4).U32(7).U16(0xFFFF).U16(2).U16(3).U16(4).U8(0x99);
        ASSERT_EQ(19, m.Length());
        CStateCapture<CAssistantShipExchangeNotifyObj> cap;
        EXPECT_EQ(kMsgShort, cap.Run(kShips, m.Cut(18)));
        ASSERT_EQ(kMsgOk, cap.Run(kShips, m.Str()));
        const CAssistantShipExchangeNotifyObj& o = cap.object;
        EXPECT_EQ(0xA1A2A3A4u, o.GetValue1());
        EXPECT_EQ(7u, o.GetValue2());
        EXPECT_EQ(0xFFFF, o.GetShort1());
        EXPECT_EQ(2, o.GetShort2());
        EXPECT_EQ(3, o.GetShort3());
        EXPECT_EQ(4, o.GetShort4());
        EXPECT_EQ(0x99, o.GetByte());
        EXPECT_EQ(1, cap.raised);
    }
    {
        const CWire m = StateMsg(CHS_ASSISTANT_ACTION_POWER).U32(0x80000001).U16(0xBEEF);
        CStateCapture<CAssistantActionPowerNotifyObj> cap;
        EXPECT_EQ(kMsgShort, cap.Run(kShips, m.Cut(7)));
        ASSERT_EQ(kMsgOk, cap.Run(kShips, m.Str()));
        EXPECT_EQ(0x80000001u, cap.object.GetValue());
        EXPECT_EQ(0xBEEF, cap.object.GetActionPower());
    }
    {
        const CWire m = StateMsg(CHS_AUTO_NAVIGATION).U32(42).U8(0xF0);
        CStateCapture<CAutoNavigationNotifyObj> cap;
        EXPECT_EQ(kMsgShort, cap.Run(kShips, m.Cut(6)));
        ASSERT_EQ(kMsgOk, cap.Run(kShips, m.Str()));
        EXPECT_EQ(42u, cap.object.routeId);
        EXPECT_EQ(0xF0, cap.object.state);
    }
}

TEST(CharaStateShipsTest, ShipStateReadsThePartsItsFlagsAnnounce)
{
    struct SRow {
        const char* what;
        CWire message;
        int expected;
        uint16_t word1, word2;
        uint32_t slotIndex;
        uint16_t slots[4];
    } rows[] = {
        {"no parts", StateMsg(CHS_SHIP_STATE).U32(9).U8(0), kMsgOk, 0, 0, 0, {0, 0, 0, 0}},
        {"words", StateMsg(CHS_SHIP_STATE).U32(9).U8(1).U16(0x1111).U16(0x2222), kMsgOk, 0x1111, 0x2222, 0, {0, 0, 0, 0}},
        {"index 7 alone", StateMsg(CHS_SHIP_STATE).U32(9).U8(2).U8(7), kMsgOk, 0, 0, 7, {0, 0, 0, 0}},
        {"index 3 and its value", StateMsg(CHS_SHIP_STATE).U32(9).U8(2).U8(3).U16(0x3333), kMsgOk, 0, 0, 3, {0, 0, 0, 0x3333}},
        {"index 1, then all four", StateMsg(CHS_SHIP_STATE).U32(9).U8(6).U8(1).U16(0x5555).U16(1).U16(2).U16(3).U16(4),
         kMsgOk, 0, 0, 1, {1, 2, 3, 4}},
        {"all parts", StateMsg(CHS_SHIP_STATE).U32(9).U8(7).U16(5).U16(6).U8(4).U16(1).U16(2).U16(3).U16(4),
         kMsgOk, 5, 6, 4, {1, 2, 3, 4}},
        {"6 bytes", StateMsg(CHS_SHIP_STATE).U32(9), kMsgShort, 0, 0, 0, {0, 0, 0, 0}},
        {"words cut", StateMsg(CHS_SHIP_STATE).U32(9).U8(1).U16(1).U8(0), kMsgShort, 0, 0, 0, {0, 0, 0, 0}},
        {"index without byte", StateMsg(CHS_SHIP_STATE).U32(9).U8(2), kMsgShort, 0, 0, 0, {0, 0, 0, 0}},
        {"index 0 without value", StateMsg(CHS_SHIP_STATE).U32(9).U8(2).U8(0).U8(1), kMsgShort, 0, 0, 0, {0, 0, 0, 0}},
        {"three slots of four", StateMsg(CHS_SHIP_STATE).U32(9).U8(4).U16(1).U16(2).U16(3), kMsgShort, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const SRow& row : rows) {
        CStateCapture<CShipStateNotifyObj> cap;
        ASSERT_EQ(row.expected, cap.Run(kShips, row.message.Str())) << row.what;
        ASSERT_EQ(row.expected == kMsgOk ? 1 : 0, cap.raised) << row.what;
        if (row.expected != kMsgOk)
            continue;
        EXPECT_EQ(9u, cap.object.value) << row.what;
        EXPECT_EQ(row.word1, cap.object.short1) << row.what;
        EXPECT_EQ(row.word2, cap.object.short2) << row.what;
        EXPECT_EQ(row.slotIndex, cap.object.slotIndex) << row.what;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(row.slots[i], cap.object.slots[i]) << row.what << " slot " << i;
    }
}

TEST(CharaStateShipsTest, SubCommandsOfOtherGroupsAreRefused)
{
    CStateCapture<CShipNotifyObj> cap;
    for (int sub : {0, 31, 35, 86, 155, 172})
        EXPECT_EQ(kMsgShort, cap.Run(kShips, StateMsg(sub).Fill(40, 0).Str())) << sub;
    EXPECT_EQ(0, cap.raised);
}

// Every ship sub-command reaches its reader through the receive dispatcher,
// raises its class and is refused one byte short.
TEST(CharaStateShipsTest, EachSubCommandThroughTheDispatcher)
{
    auto course = [](int sub) {
        CWire w = State(sub);
        w.U32(7);
        return MapPair(w, 1, 2).U8(0);
    };
    const std::vector<SStateRow> rows = {
        {"26", course(26).U16(1).U16(1).U8(0), "CShipNotifyObj", CHECK(CShipNotifyObj, EXPECT_EQ(1u, o.GetCourseKind()))},
        {"27", course(27).U8(0).U8(0).U16(1).U8(0).U8(0).U16(1).U16(1).U8(0), "CShipNotifyObj",
         CHECK(CShipNotifyObj, EXPECT_EQ(1u, o.GetCourseKind()))},
        {"28", course(28).U16(1).U8(0), "CShipNotifyObj", CHECK(CShipNotifyObj, EXPECT_EQ(3u, o.GetCourseKind()))},
        {"29", course(29).U16(1).U8(0), "CShipNotifyObj", CHECK(CShipNotifyObj, EXPECT_EQ(4u, o.GetCourseKind()))},
        {"30", course(30).U16(1).U8(0), "CShipNotifyObj", CHECK(CShipNotifyObj, EXPECT_EQ(2u, o.GetCourseKind()))},
        {"32", State(32).U8(4), "CShipSailrateNotifyObj", CHECK(CShipSailrateNotifyObj, EXPECT_EQ(4, o.GetSailRate()))},
        {"33", State(33).U8(5), "CShipSailrateNotifyObj", CHECK(CShipSailrateNotifyObj, EXPECT_EQ(5, o.GetSailRate()))},
        {"34", State(34).U8(6), "CShipFollowNotifyObj", CHECK(CShipFollowNotifyObj, EXPECT_EQ(6u, o.GetValue()))},
        {"85", State(85).U32(1).U32(2).U16(3).U16(4).U16(5).U16(6).U8(7), "CAssistantShipExchangeNotifyObj",
         CHECK(CAssistantShipExchangeNotifyObj, EXPECT_EQ(7, o.GetByte()))},
        {"87", State(87).U32(1).U16(2), "CAssistantActionPowerNotifyObj",
         CHECK(CAssistantActionPowerNotifyObj, EXPECT_EQ(2, o.GetActionPower()))},
        {"92", State(92).U32(1).U8(2), "CAutoNavigationNotifyObj", CHECK(CAutoNavigationNotifyObj, EXPECT_EQ(2, o.state))},
        {"154", State(154).U32(1).U8(0), "CShipStateNotifyObj", CHECK(CShipStateNotifyObj, EXPECT_EQ(1u, o.value))},
    };
    for (const SStateRow& row : rows)
        ExpectStateRow(row);
}
