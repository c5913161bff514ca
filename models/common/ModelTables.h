// The fixed tables of character motion and effects, compiled into the client
// from data/tables/static_model_tables.json: character states, actions,
// motion events, motion records, expressions, the motion and face-motion file
// indexes, the rules of the special bodies 127 and 128 and the effect table.
// Every accessor is a plain lookup; an id outside its table answers none
// (NULL, -1 or an empty entry), because these ids come from the server and
// from data.
#pragma once

#include <stdint.h>

// Table bounds: ids at or above these have no row.
const int kCharaStateCount = 100;
const int kActionCount = 208;
const int kMotionEventSetCount = 26;
const int kMotionEventsPerSet = 12;
const int kMotionIdCount = 278;
const int kMotionVariantCount = 6;
const int kFaceMotionCount = 22;
const int kBodyMotionRowCount = 118;
const int kExpressionCount = 6;
const int kEffectTableCount = 1148;
const int kLandmarkKindCount = 57;

// The effect-table id that means "no effect".
const int kNoEffectId = 1148;
// 16-bit sound and table ids use this for none.
const uint16_t kNoTableId = 0xFFFF;

// Motion file variants.
enum EMotionVariant
{
    MOTION_VARIANT_BODY = 0,
    MOTION_VARIANT_HANDS = 1,
    MOTION_VARIANT_COSTUME_FIRST = 2,  // costume motion kind k uses variant k + 1
    MOTION_VARIANT_ITEM = 5,
};

#pragma pack(push, 1)
// A timed event of a motion: kinds 1-3 are carried out at their time (1 a
// sound at a body bone, 2 a sound at the held item, 3 a shot effect); kind 4
// stands for the events of event set (id - 1); -1 is none.
struct SMotionEvent
{
    int32_t kind;
    int32_t timeMs;
    uint16_t id;
    uint16_t connector;
};

struct SCharaStateEntry
{
    int16_t motionId;
    uint16_t propMode;
    uint16_t propIds[3];
    uint8_t flags;  // bit 0: a flag the character code tests
    uint8_t kind;   // 0 to 4
    SMotionEvent events[3];
};

struct SActionEntry
{
    int16_t motionId;
    uint16_t propMode;
    uint16_t propIds[3];
    uint16_t noLook;
    SMotionEvent events[3];
};

struct SMotionEventSet
{
    SMotionEvent events[kMotionEventsPerSet];
};

struct SMotionRecord
{
    uint16_t linkedMotionId;  // played when the body lacks the motion; 0xFFFF none
    uint16_t expressionId;
    int16_t expressionEndFrames;
    uint8_t loop;  // 1 loops, 0 plays once
    uint8_t flag;
};

struct SExpressionRecord
{
    uint32_t frameA;
    uint32_t frameB;
    float blendTime;
    float blinkPeriod;  // mean seconds between blinks; 0 none
};

struct SEffectSound
{
    uint16_t soundId;  // 0xFFFF none
    uint16_t delayMs;
};

struct SEffectTableEntry
{
    uint16_t effectDataNumber;  // 0xFFFF none
    uint16_t textureNumber;     // 0xFFFF none
    uint8_t value;
    uint8_t placementKind;  // each user reads it its own way
    uint16_t flag;
    uint16_t worldFrame;  // 1: placed in the owner's world frame, not attached
    SEffectSound sounds[3];
};
#pragma pack(pop)

static_assert(sizeof(SMotionEvent) == 12, "timed event is 12 bytes");
static_assert(sizeof(SCharaStateEntry) == 48, "state row is 48 bytes");
static_assert(sizeof(SActionEntry) == 48, "action row is 48 bytes");
static_assert(sizeof(SMotionEventSet) == 144, "event set is 144 bytes");
static_assert(sizeof(SMotionRecord) == 8, "motion record is 8 bytes");
static_assert(sizeof(SExpressionRecord) == 16, "expression record is 16 bytes");
static_assert(sizeof(SEffectTableEntry) == 22, "effect entry is 22 bytes");

// Rows: NULL for an id outside the table.
const SCharaStateEntry* GetCharaStateEntry(int state);
const SActionEntry* GetActionEntry(int action);
// Event set n (0 to 25); a kind-4 event names set (id - 1).
const SMotionEventSet* GetMotionEventSet(int n);
const SMotionRecord* GetMotionRecord(int motionId);
const SExpressionRecord* GetExpressionRecord(int expressionId);

// The row of a body in the motion tables, or -1 past the table.
int GetBodyMotionRow(int bodyId);
// Motion file number of (body, motion, variant); -1 when the table has none.
int16_t GetMotionIndex(int bodyId, int motionId, int variant);
// File number of one of the body's 22 face motions; -1 when none.
int16_t GetFaceMotionIndex(int bodyId, int faceNumber);
// Bone index of a part's connector: the part itself, 0 above 19.
int GetPartConnectIndex(int bodyId, int partNumber);

// Bodies 127 and 128 have states, actions, speed and sounds of their own.
int RemapBodyState(int bodyId, int state);
int RemapBodyAction(int bodyId, int action);
// The rate a body plays its motions at; 0 keeps the file's rate.
float GetBodyMotionRate(int bodyId);
// Replaces the body's own sounds; TRUE for bodies 127 and 128.
BOOL ReplaceBodySound(int bodyId, uint16_t* soundId);
BOOL IsNotBody121(int bodyId);
BOOL IsBody128(int bodyId);

// The light effect (an effect-table id) of a landmark model kind 0 to 56;
// kind 0 answers kNoTableId, a kind outside the table kNoEffectId.
int GetLandmarkLightEffect(int kind);

// A copy of the entry of an effect id; an id outside the table gives an
// entry that names no effect data, no texture and no sounds. FALSE then.
BOOL GetEffectTableEntry(SEffectTableEntry* out, int effectId);
