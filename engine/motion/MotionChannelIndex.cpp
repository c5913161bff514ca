#include "engine/motion/MotionChannelIndex.h"

#include <string.h>

#include <algorithm>
#include <new>

#include "engine/ByteOrder.h"

namespace
{
const UINT kTod2RelocatedAt = 0x10;
const UINT kTod2BlockCountAt = 0x1C;
const UINT kTod2BlockTableAt = 0x20;
const UINT kTod2BlockHeaderBytes = 0x10;
const UINT kTod2RecordCountAt = 0x04;
const UINT kRecordTargetAt = 0x0C;
const UINT kRecordSizeAt = 0x0E;
const UINT kRecordTypeAt = 0x0F;
const UINT kRecordUnitBytes = 16;

const UINT kFcvdFrameCountAt = 0x0C;
const UINT kFcvdCurveCountAt = 0x0E;
const UINT kFcvdCurveTableAt = 0x10;
const UINT kCurveHeaderBytes = 0x10;
const UINT kCurveInterpolationAt = 0x04;
const UINT kCurveChannelAt = 0x05;
const UINT kCurveTargetAt = 0x06;
const UINT kCurvePieceCountAt = 0x08;
const UINT kKeyDistanceAt = 0x00;
const UINT kKeyFrameAt = 0x02;
const UINT kKeyUnitBytes = 4;
const UINT kPieceBytes = 16;
const UINT kOffsetUnitBytes = 16;

// Does [offset, offset + length) lie in an image of the given size?
bool SpanInImage(UINT64 offset, UINT64 length, UINT size)
{
    return offset <= size && length <= size - offset;
}

// The bytes a key of the interpolation takes (what sampling reads).
UINT KeyBytes(BYTE interpolation)
{
    return interpolation == kInterpolationHermite ? 16u : 8u;
}

// Record types with a handler and the 16-byte units their data needs; 0 for
// the types without one (skipped when sampled).
UINT RecordUnitsNeeded(BYTE type)
{
    switch (type)
    {
    case kRecordTranslationAnglesScale:
    case kRecordTranslationScaleQuaternion:
    case kRecordCamera6:
    case kRecordCamera7:
    case kRecordCamera8:
        return 3;
    case kRecordAnglesScale:
    case kRecordScaleQuaternion:
    case kRecordQuaternion:
        return 2;
    case kRecordAngles:
    case kRecordScale:
        return 1;
    default:
        return 0;
    }
}

void FreeIndexMemory(SMotionChannelIndex* index)
{
    delete[] index->table;
    delete[] index->curves;
    delete[] index->blocks;
    index->table = NULL;
    index->curves = NULL;
    index->blocks = NULL;
    index->curveCount = 0;
    index->blockCount = 0;
}

void ClearIndex(SMotionChannelIndex* index)
{
    FreeIndexMemory(index);
    index->data = NULL;
    index->size = 0;
    index->kind = 0;
    index->countA = 0;
    index->countB = 0;
    index->marked = FALSE;
}

// The end of a curve's bytes: the nearest start of another curve after it
// (sorted holds every start in 16-byte units, ascending), else the end of
// the file. Keys carry no count; this keeps a walk inside its own curve.
UINT64 CurveEnd(const DWORD* sorted, UINT count, UINT64 start, UINT size)
{
    const DWORD* next = std::upper_bound(sorted, sorted + count, static_cast<DWORD>(start / kOffsetUnitBytes));
    if (next == sorted + count)
        return size;
    const UINT64 other = static_cast<UINT64>(*next) * kOffsetUnitBytes;
    return other < size ? other : size;
}

// Checks one curve and resolves its keys; false when it is unusable.
bool ResolveCurve(const SMotionChannelIndex& index, DWORD stored, const DWORD* sorted, UINT count,
                  SMotionCurve* out)
{
    const UINT64 start = static_cast<UINT64>(stored) * kOffsetUnitBytes;
    if (!SpanInImage(start, kCurveHeaderBytes, index.size))
        return false;
    const BYTE* header = index.data + start;
    out->header = header;
    out->keys = header + kCurveHeaderBytes;
    out->interpolation = header[kCurveInterpolationAt];
    out->channel = header[kCurveChannelAt];
    out->target = ReadLe16(header + kCurveTargetAt);
    const UINT64 first = start + kCurveHeaderBytes;
    if (out->interpolation == kInterpolationQuadratic)
    {
        const DWORD pieces = ReadLe32(header + kCurvePieceCountAt);
        if (pieces == 0 || !SpanInImage(first, static_cast<UINT64>(pieces) * kPieceBytes, index.size))
            return false;
        out->keyCount = pieces;
        return true;
    }
    if (out->interpolation > kInterpolationHermite)
        return false;
    const UINT keyBytes = KeyBytes(out->interpolation);
    const UINT64 end = CurveEnd(sorted, count, start, index.size);
    if (first + keyBytes > end)
        return false;
    UINT keys = 1;
    UINT64 at = first;
    for (;;)
    {
        const BYTE* key = index.data + at;
        const WORD distance = ReadLe16(key + kKeyDistanceAt);
        const UINT64 next = at + static_cast<UINT64>(distance) * kKeyUnitBytes;
        if (distance == 0 || next + keyBytes > end)
            break;
        if (ReadLe16(index.data + next + kKeyFrameAt) <= ReadLe16(key + kKeyFrameAt))
            break;
        ++keys;
        at = next;
    }
    out->keyCount = keys;
    return true;
}

// Where a curve goes in the table of its kind; -1 when it is not filed.
int TableSlot(UINT kind, BYTE code, WORD target)
{
    if (kind == kMotionKindCurvePose)
    {
        static const signed char kSlots[38] = {6, 7, 8, 0, 1, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                               -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1,
                                               2, 9};
        if (code >= sizeof(kSlots))
            return -1;
        return kSlots[code] < 0 ? -1 : static_cast<int>(target) * kPoseSlotCount + kSlots[code];
    }
    if (kind == kMotionKindCurveCamera)
        return code >= 9 && code <= 16 ? code - 9 : -1;
    if (code < 17 || code > 25)
        return -1;
    const UINT g = target;
    if (code == 20 || code == 21 || code == 22)
        return g < 3 ? static_cast<int>(6 * g + 3 + (code - 20)) : 18 + (code - 20);
    if (g >= 3)
        return -1;
    const UINT within = (code - 17) % 3;  // 17 and 23, 18 and 24, 19 and 25
    return static_cast<int>(6 * g + within);
}
}  // namespace

SMotionChannelIndex::SMotionChannelIndex()
    : data(NULL), size(0), table(NULL), kind(0), countA(0), countB(0), curves(NULL), curveCount(0), blocks(NULL),
      blockCount(0), marked(FALSE)
{
}

SMotionChannelIndex::~SMotionChannelIndex()
{
    FreeIndexMemory(this);
}

int PrepareMotionChannels(SMotionChannelIndex* index, BYTE* file, UINT size)
{
    ClearIndex(index);
    index->data = file;
    index->size = size;
    if (file == NULL || size < 4)
        return 0;
    const DWORD tag = ReadLe32(file);
    if (tag == kMotionTagFCVD)
    {
        index->kind = kMotionKindCurvePose;
        return IndexFcvdChannels(index);
    }
    if (tag == kMotionTagTOD2)
    {
        index->kind = kMotionKindFramePose;
        return IndexTod2Blocks(index);
    }
    if (tag == kMotionTagFCSD || tag == kMotionTagFCVQ)
    {
        if (size < 0x10)
            return 0;
        index->kind = kMotionKindSeparate;
        index->countA = ReadLe16(file + 0x0C);
        index->countB = ReadLe16(file + 0x0E);
        return 1;
    }
    return 0;
}

int IndexFcvdChannels(SMotionChannelIndex* index)
{
    if (index->size < kFcvdCurveTableAt)
        return 0;
    const BYTE* file = index->data;
    const UINT count = ReadLe16(file + kFcvdCurveCountAt);
    if (!SpanInImage(kFcvdCurveTableAt, static_cast<UINT64>(count) * 4, index->size))
        return 0;
    index->countB = ReadLe16(file + kFcvdFrameCountAt);

    DWORD* sorted = new (std::nothrow) DWORD[count ? count : 1];
    index->curves = new (std::nothrow) SMotionCurve[count ? count : 1];
    if (sorted == NULL || index->curves == NULL)
    {
        delete[] sorted;
        return 0;
    }
    for (UINT i = 0; i < count; ++i)
        sorted[i] = ReadLe32(file + kFcvdCurveTableAt + 4 * i);
    std::sort(sorted, sorted + count);
    bool usable = true;
    for (UINT i = 0; i < count && usable; ++i)
        usable = ResolveCurve(*index, ReadLe32(file + kFcvdCurveTableAt + 4 * i), sorted, count, &index->curves[i]);
    delete[] sorted;
    if (!usable)
        return 0;
    index->curveCount = count;

    bool camera = false, family = false;
    UINT targets = 0;
    for (UINT i = 0; i < count; ++i)
    {
        const BYTE code = index->curves[i].channel;
        camera = camera || (code >= 9 && code <= 16);
        family = family || (code >= 17 && code <= 25);
        if (index->curves[i].target + 1u > targets)
            targets = index->curves[i].target + 1u;
    }
    UINT slots;
    if (camera)
    {
        index->kind = kMotionKindCurveCamera;
        slots = kCameraSlotCount;
    }
    else if (family)
    {
        index->kind = kMotionKindCurveFamily;
        slots = kFamilySlotCount;
    }
    else
    {
        // A target of 0xFFFF would need a row count the index cannot hold.
        if (targets > 0xFFFF)
            return 0;
        index->countA = static_cast<WORD>(targets);
        slots = targets * kPoseSlotCount;
    }
    index->table = new (std::nothrow) const SMotionCurve*[slots ? slots : 1];
    if (index->table == NULL)
        return 0;
    memset(index->table, 0, sizeof(index->table[0]) * (slots ? slots : 1));
    for (UINT i = 0; i < count; ++i)
    {
        const int slot = TableSlot(index->kind, index->curves[i].channel, index->curves[i].target);
        if (slot >= 0 && static_cast<UINT>(slot) < slots)
            index->table[slot] = &index->curves[i];
    }
    return 1;
}

int IndexTod2Blocks(SMotionChannelIndex* index)
{
    if (index->size < kTod2BlockTableAt)
        return 0;
    BYTE* file = index->data;
    const UINT count = ReadLe16(file + kTod2BlockCountAt);
    if (!SpanInImage(kTod2BlockTableAt, static_cast<UINT64>(count) * 4, index->size))
        return 0;
    index->blocks = new (std::nothrow) SMotionBlock[count ? count : 1];
    if (index->blocks == NULL)
        return 0;
    for (UINT i = 0; i < count; ++i)
    {
        const UINT64 start = static_cast<UINT64>(ReadLe32(file + kTod2BlockTableAt + 4 * i)) * kOffsetUnitBytes;
        if (!SpanInImage(start, kTod2BlockHeaderBytes, index->size))
            return 0;
        const DWORD stored = ReadLe32(file + start + kTod2RecordCountAt);
        SMotionBlock& block = index->blocks[i];
        block.records = file + start + kTod2BlockHeaderBytes;
        block.recordCount = 0;
        UINT64 at = start + kTod2BlockHeaderBytes;
        for (DWORD r = 0; r < stored; ++r)
        {
            if (!SpanInImage(at, kRecordUnitBytes, index->size))
                return 0;
            const BYTE units = file[at + kRecordSizeAt];
            if (units == 0)
                break;
            const UINT64 bytes = static_cast<UINT64>(units) * kRecordUnitBytes;
            if (!SpanInImage(at, bytes, index->size) || units < RecordUnitsNeeded(file[at + kRecordTypeAt]))
                return 0;
            ++block.recordCount;
            at += bytes;
        }
    }
    index->blockCount = count;
    index->countB = static_cast<WORD>(count);

    UINT targets = 0;
    for (UINT i = 0; i < count; ++i)
    {
        const SMotionBlock& block = index->blocks[i];
        // A block's type is that of its first record; a block without
        // records decides nothing.
        if (block.recordCount > 0)
        {
            const BYTE type = block.records[kRecordTypeAt];
            if (type == kRecordCamera6)
            {
                index->kind = kMotionKindFrameCamera6;
                break;
            }
            if (type == kRecordCamera7 || type == kRecordCamera8)
            {
                index->kind = kMotionKindFrameCamera78;
                break;
            }
        }
        const BYTE* record = block.records;
        for (UINT r = 0; r < block.recordCount; ++r)
        {
            const UINT target = ReadLe16(record + kRecordTargetAt);
            if (target + 1 > targets)
                targets = target + 1;
            record += static_cast<UINT>(record[kRecordSizeAt]) * kRecordUnitBytes;
        }
    }
    // A target of 0xFFFF would need a node count the index cannot hold.
    if (targets > 0xFFFF)
        return 0;
    index->countA = static_cast<WORD>(targets);
    // The image keeps its stored offsets; the relocated byte only tells that
    // the file is indexed, however often that happens.
    file[kTod2RelocatedAt] = 1;
    index->marked = TRUE;
    return 1;
}

void ReleaseMotionChannels(SMotionChannelIndex* index)
{
    // Per-frame files of every kind go back to their loaded form; curve
    // files were never rewritten.
    if (index->marked)
        index->data[kTod2RelocatedAt] = 0;
    ClearIndex(index);
}
