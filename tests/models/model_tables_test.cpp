#include <gtest/gtest.h>

#include "models/common/ModelTables.h"

// The rows below come from data/tables/static_model_tables.json, which the
// kit generator reads too.
TEST(ModelTablesTest, RowsAnswerFromTheTableFile)
{
    const SCharaStateEntry* walk = GetCharaStateEntry(1);
    ASSERT_TRUE(walk != NULL);
    EXPECT_EQ(1, walk->motionId);
    EXPECT_EQ(1, walk->events[0].kind);
    EXPECT_EQ(250, walk->events[0].timeMs);
    EXPECT_EQ(1289, walk->events[0].id);
    EXPECT_EQ(4, walk->events[0].connector);
    EXPECT_EQ(-1, walk->events[2].kind);
    ASSERT_TRUE(GetCharaStateEntry(99) != NULL);
    EXPECT_EQ(-1, GetCharaStateEntry(99)->motionId);  // unlisted row: none

    const SActionEntry* bow = GetActionEntry(24);
    ASSERT_TRUE(bow != NULL);
    EXPECT_EQ(24, bow->motionId);
    EXPECT_EQ(4, bow->events[1].kind);
    EXPECT_EQ(1, bow->events[1].id);
    EXPECT_EQ(1, GetActionEntry(40)->noLook);

    const SMotionEventSet* set = GetMotionEventSet(0);
    ASSERT_TRUE(set != NULL);
    EXPECT_EQ(1, set->events[0].kind);
    EXPECT_EQ(200, set->events[0].timeMs);
    EXPECT_EQ(-1, set->events[11].kind);
    EXPECT_EQ(-1, GetMotionEventSet(25)->events[0].kind);

    const SMotionRecord* r7 = GetMotionRecord(7);
    ASSERT_TRUE(r7 != NULL);
    EXPECT_EQ(8, r7->linkedMotionId);
    EXPECT_EQ(1, r7->loop);
    EXPECT_EQ(10, GetMotionRecord(24)->expressionEndFrames);
    EXPECT_EQ(0xFFFF, GetMotionRecord(277)->linkedMotionId);

    const struct
    {
        int id;
        uint32_t a, b;
        float blend, period;
    } expressions[] = {{0, 0, 0, 0.0f, 0.0f},  {1, 0, 3, 0.07f, 5.0f}, {2, 0, 6, 0.3f, 0.0f},
                       {3, 9, 9, 0.0f, 0.0f},  {4, 12, 12, 0.0f, 0.0f}, {5, 3, 3, 0.0f, 0.0f}};
    for (const auto& e : expressions)
    {
        const SExpressionRecord* x = GetExpressionRecord(e.id);
        ASSERT_TRUE(x != NULL) << e.id;
        EXPECT_EQ(e.a, x->frameA) << e.id;
        EXPECT_EQ(e.b, x->frameB) << e.id;
        EXPECT_FLOAT_EQ(e.blend, x->blendTime) << e.id;
        EXPECT_FLOAT_EQ(e.period, x->blinkPeriod) << e.id;
    }
}

TEST(ModelTablesTest, MotionFilesByBodyRow)
{
    const struct
    {
        int body, motion, variant, expected;
    } cases[] = {
        {0, 0, 0, 0},   {0, 0, 5, 5},    {0, 2, 1, 13},  {0, 2, 2, -1},  {1, 1, 0, 106},
        {0, 3, 0, -1},  {0, -1, 0, -1},  {0, 0, 6, -1},  {0, 0, -1, -1}, {2, 0, 0, -1},
        {127, 78, 0, 3719}, {239, 271, 1, 8021},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, GetMotionIndex(c.body, c.motion, c.variant))
            << c.body << "/" << c.motion << "/" << c.variant;
    // Rows: 0-99 keep the body id, 100-199 use body - 90, 200 on body - 159.
    EXPECT_EQ(0, GetBodyMotionRow(0));
    EXPECT_EQ(99, GetBodyMotionRow(99));
    EXPECT_EQ(10, GetBodyMotionRow(100));
    EXPECT_EQ(37, GetBodyMotionRow(127));
    EXPECT_EQ(41, GetBodyMotionRow(200));
    EXPECT_EQ(80, GetBodyMotionRow(239));
    EXPECT_EQ(117, GetBodyMotionRow(276));

    EXPECT_EQ(0, GetFaceMotionIndex(0, 0));
    EXPECT_EQ(121, GetFaceMotionIndex(1, 21));
    EXPECT_EQ(8003, GetFaceMotionIndex(239, 3));
    EXPECT_EQ(-1, GetFaceMotionIndex(0, -1));
    EXPECT_EQ(-1, GetFaceMotionIndex(2, 0));  // a row the file does not list

    EXPECT_EQ(0, GetPartConnectIndex(0, 0));
    EXPECT_EQ(19, GetPartConnectIndex(0, 19));
    EXPECT_EQ(0, GetPartConnectIndex(0, 20));
}

// Ids from the server and from data past the tables answer none and never
// read outside them.
TEST(ModelTablesTest, IdsPastTheTablesGiveNone)
{
    EXPECT_TRUE(GetCharaStateEntry(100) == NULL);
    EXPECT_TRUE(GetCharaStateEntry(-1) == NULL);
    EXPECT_TRUE(GetActionEntry(208) == NULL);
    EXPECT_TRUE(GetActionEntry(207) != NULL);
    EXPECT_TRUE(GetActionEntry(-1) == NULL);
    EXPECT_TRUE(GetMotionEventSet(26) == NULL);
    EXPECT_TRUE(GetMotionEventSet(-1) == NULL);  // a kind-4 event naming set 0
    EXPECT_TRUE(GetMotionRecord(278) == NULL);
    EXPECT_TRUE(GetMotionRecord(277) != NULL);
    EXPECT_TRUE(GetExpressionRecord(6) == NULL);
    EXPECT_EQ(-1, GetMotionIndex(0, 278, 0));
    EXPECT_EQ(-1, GetMotionIndex(277, 0, 0));  // row 118: past the table
    EXPECT_EQ(-1, GetMotionIndex(0xFFFF, 0, 0));
    EXPECT_EQ(-1, GetBodyMotionRow(277));
    EXPECT_EQ(-1, GetBodyMotionRow(-1));
    EXPECT_EQ(-1, GetFaceMotionIndex(0, 22));
    EXPECT_EQ(-1, GetFaceMotionIndex(277, 0));

    SEffectTableEntry e;
    EXPECT_FALSE(GetEffectTableEntry(&e, 1148));
    EXPECT_EQ(0xFFFF, e.effectDataNumber);
    EXPECT_EQ(0xFFFF, e.textureNumber);
    for (const SEffectSound& s : e.sounds)
        EXPECT_EQ(0xFFFF, s.soundId);
    EXPECT_FALSE(GetEffectTableEntry(&e, -1));
    EXPECT_FALSE(GetEffectTableEntry(&e, 70000));
}

TEST(ModelTablesTest, EffectTableEntries)
{
    SEffectTableEntry e;
    ASSERT_TRUE(GetEffectTableEntry(&e, 0));
    EXPECT_EQ(0xFFFF, e.effectDataNumber);
    EXPECT_EQ(0, e.textureNumber);
    ASSERT_TRUE(GetEffectTableEntry(&e, 1));
    EXPECT_EQ(0, e.effectDataNumber);
    EXPECT_EQ(1, e.textureNumber);
    EXPECT_EQ(0xFFFF, e.sounds[0].soundId);
    ASSERT_TRUE(GetEffectTableEntry(&e, 1141));
    EXPECT_EQ(1094, e.effectDataNumber);
    EXPECT_EQ(1, e.textureNumber);
    EXPECT_EQ(1, e.flag);
    EXPECT_EQ(1793, e.sounds[0].soundId);
    EXPECT_EQ(0xFFFF, e.sounds[1].soundId);
}

TEST(ModelTablesTest, SpecialBodies)
{
    const struct
    {
        int body, in, state, action;
    } cases[] = {
        {127, 0, 78, 0},     {128, 58, 78, 58},   {127, 1, 79, 1},     {128, 2, 80, 2},
        {127, 72, 81, 72},   {127, 24, 24, 148},  {128, 29, 29, 0},    {127, 31, 31, 149},
        {128, 43, 43, 150},  {127, 3, 3, 3},      {126, 0, 0, 0},      {129, 24, 24, 24},
        {0, 58, 58, 58},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.state, RemapBodyState(c.body, c.in)) << c.body << "/" << c.in;
        EXPECT_EQ(c.action, RemapBodyAction(c.body, c.in)) << c.body << "/" << c.in;
    }
    EXPECT_FLOAT_EQ(1.5f, GetBodyMotionRate(127));
    EXPECT_FLOAT_EQ(1.5f, GetBodyMotionRate(128));
    EXPECT_FLOAT_EQ(0.0f, GetBodyMotionRate(0));

    const struct
    {
        int body;
        uint16_t in, out;
        BOOL answer;
    } sounds[] = {{127, 1289, 1385, TRUE}, {128, 1290, 1386, TRUE}, {127, 1291, 1387, TRUE},
                  {127, 1292, 1292, TRUE}, {128, 1288, 1288, TRUE}, {0, 1289, 1289, FALSE}};
    for (const auto& s : sounds)
    {
        uint16_t id = s.in;
        EXPECT_EQ(s.answer, ReplaceBodySound(s.body, &id)) << s.body << "/" << s.in;
        EXPECT_EQ(s.out, id) << s.body << "/" << s.in;
    }
    EXPECT_FALSE(IsNotBody121(121));
    EXPECT_TRUE(IsNotBody121(120));
    EXPECT_TRUE(IsBody128(128));
    EXPECT_FALSE(IsBody128(127));
}
