// The compiled-in model tables answer none at and past each bound: ids come
// from the server and from data.
#include <gtest/gtest.h>

#include "models/common/ModelTables.h"

TEST(StaticModelTables, EveryAccessorAnswersNoneOutsideItsTable)
{
    struct
    {
        const char* what;
        bool inside;   // the last valid index answers a row
        bool outside;  // the first index past it (and -1) answers none
    } rows[] = {
        {"state 99 / 100", GetCharaStateEntry(99) != NULL, GetCharaStateEntry(100) == NULL && GetCharaStateEntry(-1) == NULL},
        {"motion event 207 / 208", GetActionEntry(207) != NULL, GetActionEntry(208) == NULL && GetActionEntry(-1) == NULL},
        {"event list 25 / 26", GetMotionEventSet(25) != NULL, GetMotionEventSet(26) == NULL && GetMotionEventSet(-1) == NULL},
        {"motion attributes 277 / 278", GetMotionRecord(277) != NULL, GetMotionRecord(278) == NULL && GetMotionRecord(-1) == NULL},
        {"expression 5 / 6", GetExpressionRecord(5) != NULL, GetExpressionRecord(6) == NULL && GetExpressionRecord(-1) == NULL},
        {"motion file variant 5 / 6", true, GetMotionIndex(0, 0, 6) == -1 && GetMotionIndex(0, 0, -1) == -1},
        {"motion file motion 278 / -1", true, GetMotionIndex(0, 278, 0) == -1 && GetMotionIndex(0, -1, 0) == -1},
        {"extra motion 21 / 22", true, GetFaceMotionIndex(0, 22) == -1 && GetFaceMotionIndex(0, -1) == -1},
        {"third group has no extra motions", true, GetFaceMotionIndex(200, 0) == -1},
        {"part connector 19 / 20", GetPartConnectIndex(0, 19) == 19, GetPartConnectIndex(0, 20) == 0},
        {"landmark light 56 / 57", GetLandmarkLightEffect(56) == 33, GetLandmarkLightEffect(57) == kNoEffectId && GetLandmarkLightEffect(-1) == kNoEffectId},
    };
    for (const auto& row : rows) {
        EXPECT_TRUE(row.inside) << row.what;
        EXPECT_TRUE(row.outside) << row.what;
    }

    SEffectTableEntry entry;
    EXPECT_TRUE(GetEffectTableEntry(&entry, 1147));
    EXPECT_FALSE(GetEffectTableEntry(&entry, kNoEffectId));
    EXPECT_EQ(kNoTableId, entry.effectDataNumber);
    EXPECT_EQ(kNoTableId, entry.sounds[0].soundId);
    EXPECT_FALSE(GetEffectTableEntry(&entry, -1));
}

TEST(StaticModelTables, ExpressionRowsKindGroupsAndLandmarkLights)
{
    const SExpressionRecord* blink = GetExpressionRecord(1);
    ASSERT_TRUE(blink != NULL);
    EXPECT_EQ(3u, blink->frameB);
    EXPECT_FLOAT_EQ(0.07f, blink->blendTime);
    EXPECT_FLOAT_EQ(5.0f, blink->blinkPeriod);

    struct
    {
        int kind, row;
    } groups[] = {{0, 0}, {9, 9}, {100, 10}, {130, 40}, {200, 41}, {-1, -1}};
    for (const auto& g : groups)
        EXPECT_EQ(g.row, GetBodyMotionRow(g.kind)) << g.kind;

    struct
    {
        int kind, light;
    } lights[] = {{0, 65535}, {1, 32}, {6, 32}, {7, 33}, {35, 32}, {36, 33}, {53, 32}, {54, 33}};
    for (const auto& l : lights)
        EXPECT_EQ(l.light, GetLandmarkLightEffect(l.kind)) << l.kind;
}
