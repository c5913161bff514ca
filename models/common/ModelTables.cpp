#include "models/common/ModelTables.h"

#include <string.h>

#include <algorithm>

#include "models/common/ModelTableData.h"

namespace
{
// Bodies are packed into table rows in three groups: 0-99 keep their
// number, 100-199 start at row 10, 200 and above at row 41.
struct SBodyGroup
{
    int firstBody;
    int firstRow;
};
const SBodyGroup kBodyGroups[] = {{0, 0}, {100, 10}, {200, 41}};

const int kPartConnectorCount = 20;

bool IsSpecialBody(int bodyId)
{
    return bodyId == 127 || bodyId == 128;
}

const SFaceMotionRow* FindFaceRow(int row)
{
    const SFaceMotionRow* end = kFaceMotionTable + kFaceMotionRowCount;
    const SFaceMotionRow* it = std::lower_bound(
        kFaceMotionTable, end, row, [](const SFaceMotionRow& r, int key) { return r.row < key; });
    return it != end && it->row == row ? it : NULL;
}

const SMotionFileRow* FindMotionRow(int row, int motionId)
{
    const SMotionFileRow* end = kMotionFileTable + kMotionFileRowCount;
    const SMotionFileRow* it = std::lower_bound(
        kMotionFileTable, end, std::make_pair(row, motionId),
        [](const SMotionFileRow& r, const std::pair<int, int>& key) {
            return r.row != key.first ? r.row < key.first : r.motionId < key.second;
        });
    return it != end && it->row == row && it->motionId == motionId ? it : NULL;
}
}  // namespace

const SCharaStateEntry* GetCharaStateEntry(int state)
{
    return state >= 0 && state < kCharaStateCount ? &kCharaStateTable[state] : NULL;
}

const SActionEntry* GetActionEntry(int action)
{
    return action >= 0 && action < kActionCount ? &kActionTable[action] : NULL;
}

const SMotionEventSet* GetMotionEventSet(int n)
{
    return n >= 0 && n < kMotionEventSetCount ? &kMotionEventSetTable[n] : NULL;
}

const SMotionRecord* GetMotionRecord(int motionId)
{
    return motionId >= 0 && motionId < kMotionIdCount ? &kMotionRecordTable[motionId] : NULL;
}

const SExpressionRecord* GetExpressionRecord(int expressionId)
{
    return expressionId >= 0 && expressionId < kExpressionCount ? &kExpressionTable[expressionId]
                                                                : NULL;
}

int GetBodyMotionRow(int bodyId)
{
    if (bodyId < 0)
        return -1;
    int row = -1;
    for (const SBodyGroup& g : kBodyGroups)
        if (bodyId >= g.firstBody)
            row = bodyId - g.firstBody + g.firstRow;
    return row < kBodyMotionRowCount ? row : -1;
}

int16_t GetMotionIndex(int bodyId, int motionId, int variant)
{
    if (motionId < 0 || motionId >= kMotionIdCount || variant < 0 || variant >= kMotionVariantCount)
        return -1;
    const int row = GetBodyMotionRow(bodyId);
    if (row < 0)
        return -1;
    const SMotionFileRow* r = FindMotionRow(row, motionId);
    return r ? r->files[variant] : -1;
}

int16_t GetFaceMotionIndex(int bodyId, int faceNumber)
{
    if (faceNumber < 0 || faceNumber >= kFaceMotionCount)
        return -1;
    const int row = GetBodyMotionRow(bodyId);
    if (row < 0)
        return -1;
    const SFaceMotionRow* r = FindFaceRow(row);
    return r ? r->files[faceNumber] : -1;
}

int GetLandmarkLightEffect(int kind)
{
    // Two lights: 32 for the kinds below, 33 for every other kind but 0.
    static const int kFirstLightKinds[] = {1, 2, 3, 4, 5, 6, 35, 37, 39, 41, 43, 44, 48, 53};
    const int kFirstLight = 32, kSecondLight = 33;
    if (kind < 0 || kind >= kLandmarkKindCount)
        return kNoEffectId;
    if (kind == 0)
        return kNoTableId;
    for (int k : kFirstLightKinds)
        if (k == kind)
            return kFirstLight;
    return kSecondLight;
}

int GetPartConnectIndex(int /*bodyId*/, int partNumber)
{
    return partNumber >= 0 && partNumber < kPartConnectorCount ? partNumber : 0;
}

int RemapBodyState(int bodyId, int state)
{
    if (!IsSpecialBody(bodyId))
        return state;
    switch (state)
    {
    case 0:
    case 58:
        return 78;
    case 1:
        return 79;
    case 2:
        return 80;
    case 72:
        return 81;
    default:
        return state;
    }
}

int RemapBodyAction(int bodyId, int action)
{
    if (!IsSpecialBody(bodyId))
        return action;
    switch (action)
    {
    case 24:
        return 148;
    case 29:
        return 0;
    case 31:
        return 149;
    case 43:
        return 150;
    default:
        return action;
    }
}

float GetBodyMotionRate(int bodyId)
{
    return IsSpecialBody(bodyId) ? 1.5f : 0.0f;
}

BOOL ReplaceBodySound(int bodyId, uint16_t* soundId)
{
    if (!IsSpecialBody(bodyId))
        return FALSE;
    if (soundId && *soundId >= 1289 && *soundId <= 1291)
        *soundId = static_cast<uint16_t>(*soundId - 1289 + 1385);
    return TRUE;
}

BOOL IsNotBody121(int bodyId)
{
    return bodyId != 121;
}

BOOL IsBody128(int bodyId)
{
    return bodyId == 128;
}

BOOL GetEffectTableEntry(SEffectTableEntry* out, int effectId)
{
    if (!out)
        return FALSE;
    if (effectId < 0 || effectId >= kEffectTableCount)
    {
        memset(out, 0, sizeof(*out));
        out->effectDataNumber = kNoTableId;
        out->textureNumber = kNoTableId;
        for (SEffectSound& s : out->sounds)
            s.soundId = kNoTableId;
        return FALSE;
    }
    *out = kEffectTable[effectId];
    return TRUE;
}
