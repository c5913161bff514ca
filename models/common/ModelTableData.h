// The compiled rows behind ModelTables.h, defined in the source that the
// build generates from data/tables/static_model_tables.json. Only the
// accessors read them.
#pragma once

#include "models/common/ModelTables.h"

// One (row, motion) of the motion file index: file numbers by variant, -1 none.
struct SMotionFileRow
{
    int16_t row;
    int16_t motionId;
    int16_t files[kMotionVariantCount];
};

struct SFaceMotionRow
{
    int16_t row;
    int16_t files[kFaceMotionCount];
};

extern const SCharaStateEntry kCharaStateTable[kCharaStateCount];
extern const SActionEntry kActionTable[kActionCount];
extern const SMotionEventSet kMotionEventSetTable[kMotionEventSetCount];
extern const SMotionRecord kMotionRecordTable[kMotionIdCount];
extern const SExpressionRecord kExpressionTable[kExpressionCount];
extern const SEffectTableEntry kEffectTable[kEffectTableCount];
// Sorted by row, then motion id.
extern const SMotionFileRow kMotionFileTable[];
extern const int kMotionFileRowCount;
// Sorted by row.
extern const SFaceMotionRow kFaceMotionTable[];
extern const int kFaceMotionRowCount;
