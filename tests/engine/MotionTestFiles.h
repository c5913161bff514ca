// Motion files written out byte by byte for the motion tests: curve files
// ("FCVD") and per-frame files ("TOD2") laid out as the formats give them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "engine/File.h"

namespace motiontest
{
struct SKey
{
    WORD frame;
    float value;
    float in;   // Hermite only
    float out;  // Hermite only
};

struct SPiece
{
    WORD lastFrame;
    float c0, c1, c2;
};

struct SCurve
{
    BYTE interpolation;
    BYTE channel;
    WORD target;
    std::vector<SKey> keys;
    std::vector<SPiece> pieces;
};

// Curves 16-byte aligned one after the other behind the offset table.
std::vector<BYTE> BuildFcvd(WORD frameCount, const std::vector<SCurve>& curves, const char* tag = "FCVD");
// Where curve i starts (for patching a built file).
size_t FcvdCurveStart(const std::vector<BYTE>& file, UINT i);

struct SValues
{
    UINT at;
    std::vector<float> values;
};

struct SRecord
{
    BYTE type;
    WORD target;
    BYTE units;  // size in 16-byte units
    std::vector<SValues> data;
};

// Blocks 16-byte aligned behind the offset table; relocated byte 0.
std::vector<BYTE> BuildTod2(const std::vector<std::vector<SRecord> >& blocks);
size_t Tod2BlockStart(const std::vector<BYTE>& file, UINT i);

// Shorthands for records of each type.
SRecord Scale(WORD target, float x, float y, float z);
SRecord Angles(WORD target, float x, float y, float z);
SRecord Full(WORD target, const float t[3], const float a[3], const float s[3]);
SRecord Camera(BYTE type, const float eye[3], const float target[3], float roll, float fov);

CRefBuffer ToBuffer(const std::vector<BYTE>& bytes);
void PutU16(std::vector<BYTE>* b, size_t at, WORD v);
void PutU32(std::vector<BYTE>* b, size_t at, DWORD v);
}  // namespace motiontest
