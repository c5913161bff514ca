// The feature and mode notices of the character state channel: item results,
// dungeon key texts, warnings, automatic navigation, the two range families
// and ship states.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "scenes/base/WarningMessageStore.h"
#include "tests/handlers/CharaStateTestSupport.h"
#include "world/services/WorldFeatureServices.h"

namespace
{
typedef std::vector<std::string> Lines;

void EmptyWarningQueue()
{
    CWarningMessageStore& store = GetWarningMessageStore();
    CWarningMessageElement head;
    while (store.PeekWarning(head))
        store.RemoveWarning(head.id);
}

CStringW FatalText()
{
    CWarningMessageElement fatal;
    GetWarningMessageStore().PeekFatalWarning(fatal);
    return fatal.text;
}
}  // namespace

TEST_F(CharaStateTest, ItemResultsShowTheirTextsOrPushTheItemAffair)
{
    struct Row
    {
        int result;
        DWORD itemId;
        int count;
        Lines log;
    };
    const Row rows[] = {
        {1, 501, 3, {}},
        {-2203, 0, 0, {"QueueMessageAffair(30102,2,0)"}},
        {-2225, 7, 0, {"QueueMessageAffair(30103,2,0)", "QueueMessageText(30106,2,0,)"}},
        {-2223, 7, 2, {"QueueMessageAffair(30105,2,0)", "QueueMessageText(30107,2,0,,2)"}},
        {-2211, 7, -1, {"QueueMessageAffair(30104,2,0)", "QueueMessageText(30106,2,0,)"}},
        {-2206, 7, 2, {"QueueMessageText(30112,2,0,7,2)"}},
        {-2106, 7, 2, {"QueueMessageText(30101,2,0,2,7)"}},
        {-1040, 7, 2, {"QueueMessageText(30108,2,0,)"}},
        {-2000, 7, 2, {}},
        {0, 7, 2, {}},
    };
    for (const Row& r : rows)
    {
        GetAffairStack().ClearAffairs();
        StandInLogClear();
        CNotifyItemDB item;
        item.SetValue1((uint32_t)r.result);
        item.SetValue2(r.itemId);
        item.SetValue3((uint32_t)r.count);
        Push(69, &item);
        EXPECT_EQ(r.log, StandInLog()) << r.result;
        EXPECT_EQ(r.result == 1 ? 1 : 0, AffairCount()) << r.result;
        if (r.result == 1 && AffairCount() == 1)
        {
            EXPECT_EQ(341, Affair(0)->m_affairId);
            EXPECT_EQ(kPlayerId, Affair(0)->m_objectId);
            DWORD block[2];
            memcpy(block, Affair(0)->m_data, sizeof block);
            EXPECT_EQ(r.itemId, block[0]);
            EXPECT_EQ((DWORD)r.count, block[1]);
        }
    }
}

TEST_F(CharaStateTest, DungeonKeyFlagsShowTheirTextOnceSet)
{
    struct Row
    {
        int sub;
        uint8_t value;
        int alternative;
        DWORD flagA;
        DWORD flagB;
        Lines log;
    };
    const Row rows[] = {
        {110, 1, 0, 1, 0, {"QueueMessageAffair(8531,2,0)"}},
        {110, 5, 1, 1, 0, {"QueueMessageAffair(8577,2,0)"}},
        {111, 1, 0, 0, 1, {"QueueMessageAffair(8532,2,0)"}},
        {111, 1, 1, 0, 1, {"QueueMessageAffair(8578,2,0)"}},
        {110, 0, 0, 0, 0, {}},
    };
    for (const Row& r : rows)
    {
        m_core.GetInstanceDungeon().SetFlagA(r.sub == 110 ? 1 : 0);
        m_core.GetInstanceDungeon().SetFlagB(0);
        CServiceAnswer alternative("App::AlternativeFlag", r.alternative);
        StandInLogClear();
        CInstanceDungeonKeyFlagNotifyObj key;
        key.SetKeyFlag(r.value);
        Push(r.sub, &key);
        EXPECT_EQ(r.flagA, m_core.GetInstanceDungeon().m_flagA) << r.sub << " " << (int)r.value;
        EXPECT_EQ(r.flagB, m_core.GetInstanceDungeon().m_flagB) << r.sub << " " << (int)r.value;
        EXPECT_EQ(r.log, StandInLog()) << r.sub << " " << (int)r.value;
    }
}

TEST_F(CharaStateTest, WarningValuesQueueTheirTextsOfKind2)
{
    struct Row
    {
        DWORD value;
        UINT textId;
    };
    const Row rows[] = {{0, 9134}, {1, 9135}, {2, 35006}, {3, 35005}, {255, 35005}};
    for (const Row& r : rows)
    {
        EmptyWarningQueue();
        const CStringW pending = FatalText();
        PushValue(124, r.value);
        CWarningMessageElement head;
        ASSERT_TRUE(GetWarningMessageStore().PeekWarning(head)) << r.value;
        EXPECT_EQ(1, GetWarningMessageStore().GetWarningCount());
        EXPECT_EQ(CStringW(GetMessageText(r.textId)), head.text) << r.value;
        EXPECT_EQ(2u, head.kind);
        // The fatal slot is left alone.
        EXPECT_EQ(pending, FatalText());
    }
    EmptyWarningQueue();
}

TEST_F(CharaStateTest, AutomaticNavigationToRoute208WhileNavigatingMarksTheArrival)
{
    struct Row
    {
        DWORD routeBefore;
        bool message;
        DWORD route;
        uint8_t state;
        BOOL arrived;
        DWORD routeAfter;
        BYTE stateAfter;
        Lines log;
    };
    const Row rows[] = {
        {55, true, 208, 4, TRUE, 208, 4, {}},
        {0, true, 208, 4, FALSE, 208, 4, {}},
        {55, true, 207, 1, FALSE, 207, 1, {}},
        {55, true, 0, 3, FALSE, 0, 3, {"SendToParts(4,8,0)"}},
        {55, false, 0, 0, FALSE, 0, 0, {"SendToParts(4,8,0)"}},
    };
    for (const Row& r : rows)
    {
        CNaviInfo& navi = m_core.GetNaviInfo();
        navi.SetArrived(FALSE);
        navi.SetDestination(r.routeBefore);
        navi.SetRouteVariant(9);
        StandInLogClear();
        CAutoNavigationNotifyObj message;
        message.routeId = r.route;
        message.state = r.state;
        Push(92, r.message ? &message : NULL);
        EXPECT_EQ(r.arrived, navi.IsArrived()) << r.routeBefore << " " << r.route;
        EXPECT_EQ(r.routeAfter, navi.GetDestination()) << r.route;
        EXPECT_EQ(r.stateAfter, navi.GetRouteVariant()) << r.route;
        EXPECT_EQ(r.log, StandInLog()) << r.route;
    }
}

TEST_F(CharaStateTest, RangesTakeUsableFloatsTenTimesAndKind0ResetsTheSize)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        bool monster;
        int kind;         // A
        float b, c, d;    // the range vector
        float e, f;       // inner and outer
        int g;            // second kind (monster)
        float h;          // height (monster)
        float size[3];
        float inner, outer;
        int kindAfter;
        int secondKind;
        float height;
    };
    // Every range starts with size (1, 2, 3), inner 4, outer 5, kind 6, second kind 7, height 8.
    const Row rows[] = {
        {false, -1, 2, 3, 4, 0, 0, -1, -1, {20, 30, 40}, 4, 5, 6, 7, 8},
        {false, -1, 2, 3, 0, 0, 0, -1, -1, {20, 30, 1000}, 4, 5, 6, 7, 8},
        {false, -1, 2, 3, nan, 0, 0, -1, -1, {20, 30, 1000}, 4, 5, 6, 7, 8},
        {false, -1, 0, 3, 4, 0, 0, -1, -1, {1, 2, 3}, 4, 5, 6, 7, 8},      // first float 0: unchanged
        {false, -1, 2, nan, 4, 0, 0, -1, -1, {1, 2, 3}, 4, 5, 6, 7, 8},
        {false, -1, 0, 0, 0, 1.5f, 2.5f, -1, -1, {1, 2, 3}, 15, 25, 6, 7, 8},
        {false, -1, 0, 0, 0, -1, nan, -1, -1, {1, 2, 3}, 4, 5, 6, 7, 8},
        {false, 3, 0, 0, 0, 0, 0, -1, -1, {1, 2, 3}, 4, 5, 3, 7, 8},
        {false, 0, 2, 3, 4, 0, 0, -1, -1, {0, 0, 1000}, 4, 5, 0, 7, 8},    // kind 0 resets the size
        {true, -1, 2, 3, 4, 1, 1, 2, 9.5f, {20, 30, 40}, 10, 10, 6, 2, 9.5f},
        {true, -1, 0, 0, 0, 0, 0, -1, -1, {1, 2, 3}, 4, 5, 6, 7, 8},       // absent G and H
        {true, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 1000}, 4, 5, 0, 0, 0},
    };
    for (const Row& r : rows)
    {
        ForgetRangeAccessories();
        CRangeAccessory& range = r.monster ? GetRangeAccessory(4, 2) : GetRangeAccessory(0, 3);
        range.SetSize(1, 2, 3);
        range.SetInner(4);
        range.SetOuter(5);
        range.SetKind(6);
        range.SetSecondKind(7);
        range.SetHeight(8);
        if (r.monster)
        {
            CMonsterRangeNotifyObj message;
            message.monsterKind = 4;
            message.monsterByte = 2;
            message.a = r.kind;
            message.rangeVector = D3DXVECTOR4(r.b, r.c, r.d, 1.0f);
            message.e = r.e;
            message.f = r.f;
            message.g = r.g;
            message.h = r.h;
            Push(163, &message);
        }
        else
        {
            CPiratesWarRangeNotifyObj message;
            message.rangeKind = 3;
            message.a = r.kind;
            message.rangeVector = D3DXVECTOR4(r.b, r.c, r.d, 1.0f);
            message.e = r.e;
            message.f = r.f;
            Push(148, &message);
        }
        const std::string what = std::string(r.monster ? "monster" : "pirates") + " kind " + std::to_string(r.kind) +
                                 " b " + std::to_string(r.b) + " d " + std::to_string(r.d) + " e " + std::to_string(r.e);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(r.size[i], range.m_size[i]) << what << " size " << i;
        EXPECT_FLOAT_EQ(r.inner, range.m_inner) << what;
        EXPECT_FLOAT_EQ(r.outer, range.m_outer) << what;
        EXPECT_EQ(r.kindAfter, range.m_kind) << what;
        EXPECT_EQ(r.secondKind, range.m_secondKind) << what;
        EXPECT_FLOAT_EQ(r.height, range.m_height) << what;
    }
    ForgetRangeAccessories();
}

TEST_F(CharaStateTest, ShipStatesSetLooksAndSailColoursByTheirFlagBits)
{
    struct Row
    {
        BYTE flags;
        uint32_t index;
        WORD colours[4];
        WORD looks[2];
    };
    const Row rows[] = {
        {0x2, 1, {1, 11, 3, 4}, {0, 0}},
        {0x2, 3, {1, 2, 3, 13}, {0, 0}},
        {0x2, 4, {1, 2, 3, 4}, {0, 0}},          // index 4 and above change nothing
        {0x2, 0xFFFFFFFF, {1, 2, 3, 4}, {0, 0}},
        {0x4, 9, {10, 11, 12, 13}, {0, 0}},
        {0x1, 0, {1, 2, 3, 4}, {70, 71}},
        {0x0, 0, {1, 2, 3, 4}, {0, 0}},
    };
    for (const Row& r : rows)
    {
        CMvCharacter& ship = Other();
        const WORD before[4] = {1, 2, 3, 4};
        memcpy(ship.m_sailColours, before, sizeof before);
        ship.m_shipLookValues[0] = ship.m_shipLookValues[1] = 0;
        CShipStateNotifyObj state;
        state.value = kOtherId;
        state.flags = r.flags;
        state.short1 = 70;
        state.short2 = 71;
        state.slotIndex = r.index;
        for (int i = 0; i < CShipStateNotifyObj::kSlots; ++i)
            state.slots[i] = (uint16_t)(10 + i);
        Push(154, &state);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(r.colours[i], ship.m_sailColours[i]) << (int)r.flags << " index " << r.index << " colour " << i;
        EXPECT_EQ(r.looks[0], ship.m_shipLookValues[0]);
        EXPECT_EQ(r.looks[1], ship.m_shipLookValues[1]);
    }
}
