// The channel index of a loaded motion file: the one parser of the four
// motion forms. It checks the image once, decides the motion's kind from its
// channels and keeps the resolved positions of curves and frame blocks beside
// the image, so that sampling never reads past the file. Stored offsets stay
// as stored: the image is never rewritten with addresses; of a per-frame file
// only its relocated byte (0x10) changes, 1 while indexed, 0 after release.
#pragma once

#include <windows.h>

// The first four bytes of a motion file, read as a little-endian word.
const DWORD kMotionTagTOD2 = 0x32444F54;  // "TOD2"
const DWORD kMotionTagFCVD = 0x44564346;  // "FCVD"
const DWORD kMotionTagFCSD = 0x44534346;  // "FCSD"
const DWORD kMotionTagFCVQ = 0x51564346;  // "FCVQ"

enum EMotionKind
{
    kMotionKindFramePose = 0,      // TOD2 per-bone motion
    kMotionKindFrameCamera6 = 1,   // TOD2 whose deciding block has type 6
    kMotionKindFrameCamera78 = 2,  // TOD2 whose deciding block has type 7 or 8
    kMotionKindCurvePose = 3,      // FCVD per-target curves
    kMotionKindCurveCamera = 4,    // FCVD with channel codes 9 to 16
    kMotionKindCurveFamily = 5,    // FCVD with channel codes 17 to 25
    kMotionKindSeparate = 6,       // FCSD or FCVQ: read, never indexed
};

// Slots of a pose row (10 per target) and of the camera table (8).
enum EMotionPoseSlot
{
    kPoseSlotRotationX = 0,  // angle x or quaternion x
    kPoseSlotRotationY = 1,
    kPoseSlotRotationZ = 2,
    kPoseSlotScaleX = 3,
    kPoseSlotScaleY = 4,
    kPoseSlotScaleZ = 5,
    kPoseSlotTranslationX = 6,
    kPoseSlotTranslationY = 7,
    kPoseSlotTranslationZ = 8,
    kPoseSlotQuaternionW = 9,
    kPoseSlotCount = 10,
};
enum EMotionCameraSlot
{
    kCameraSlotEyeX = 0,
    kCameraSlotTargetX = 3,
    kCameraSlotRoll = 6,
    kCameraSlotFieldOfView = 7,
    kCameraSlotCount = 8,
};
const UINT kFamilySlotCount = 21;

// Curve interpolations.
enum EMotionInterpolation
{
    kInterpolationStep = 0,
    kInterpolationLinear = 1,
    kInterpolationHermite = 2,
    kInterpolationQuadratic = 3,
};

// Per-frame record types.
enum EMotionRecordType
{
    kRecordTranslationAnglesScale = 0,
    kRecordAnglesScale = 1,
    kRecordAngles = 2,
    kRecordScale = 3,
    kRecordCamera6 = 6,
    kRecordCamera7 = 7,
    kRecordCamera8 = 8,
    kRecordTranslationScaleQuaternion = 12,
    kRecordScaleQuaternion = 13,
    kRecordQuaternion = 14,
};

// One curve of a curve file. Its keys (or pieces) lie in the image: keys end
// at the next curve's start, the end of the file, a key of distance 0 or a key
// whose frame does not follow the one before; the count says how many the
// walk may visit.
struct SMotionCurve
{
    const BYTE* header;
    const BYTE* keys;  // first key or piece
    UINT keyCount;     // at least 1
    BYTE interpolation;
    BYTE channel;
    WORD target;
};

// One frame block of a per-frame file: its records lie in the image, up to
// the stored count or the first record of size 0.
struct SMotionBlock
{
    const BYTE* records;
    UINT recordCount;
};

struct SMotionChannelIndex
{
    SMotionChannelIndex();
    ~SMotionChannelIndex();  // frees the tables; the image is not touched

    BYTE* data;  // the loaded file
    UINT size;
    // Kind 3: countA rows of kPoseSlotCount; kind 4: kCameraSlotCount;
    // kind 5: kFamilySlotCount; null otherwise. Empty slots are null.
    const SMotionCurve** table;
    UINT kind;
    WORD countA;  // targets (TOD2, FCVD kind 3); FCSD/FCVQ: u16 at 0x0C
    WORD countB;  // frames (TOD2 blocks, FCVD u16 at 0x0C); FCSD/FCVQ: u16 at 0x0E

    // The resolved positions, beside the image.
    SMotionCurve* curves;  // FCVD: one per stored curve offset, in file order
    UINT curveCount;
    SMotionBlock* blocks;  // TOD2: one per frame block
    UINT blockCount;
    BOOL marked;  // this index set the file's relocated byte

private:
    SMotionChannelIndex(const SMotionChannelIndex&);
    SMotionChannelIndex& operator=(const SMotionChannelIndex&);
};

// 1 on success; 0 for a tag other than the four, an image that fails the
// checks (offsets, counts and records outside the file, a quadratic curve
// without piece, an unknown interpolation, a per-frame record smaller than
// its type) or when a table cannot be allocated. The index is cleared first.
int PrepareMotionChannels(SMotionChannelIndex* index, BYTE* file, UINT size);
// The curve part of the preparation (data, size and kind 3 already set).
int IndexFcvdChannels(SMotionChannelIndex* index);
// The per-frame part (data, size and kind 0 already set).
int IndexTod2Blocks(SMotionChannelIndex* index);
// Frees the tables and puts the file back as it was loaded.
void ReleaseMotionChannels(SMotionChannelIndex* index);
