#include "tests/engine/MotionTestFiles.h"

#include <string.h>

namespace motiontest
{
namespace
{
void Align16(std::vector<BYTE>* b)
{
    while (b->size() % 16)
        b->push_back(0);
}

void AddU16(std::vector<BYTE>* b, WORD v)
{
    b->push_back(static_cast<BYTE>(v));
    b->push_back(static_cast<BYTE>(v >> 8));
}

void AddU32(std::vector<BYTE>* b, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b->push_back(static_cast<BYTE>(v >> (8 * i)));
}

void AddF32(std::vector<BYTE>* b, float v)
{
    DWORD bits;
    memcpy(&bits, &v, 4);
    AddU32(b, bits);
}
}  // namespace

void PutU16(std::vector<BYTE>* b, size_t at, WORD v)
{
    (*b)[at] = static_cast<BYTE>(v);
    (*b)[at + 1] = static_cast<BYTE>(v >> 8);
}

void PutU32(std::vector<BYTE>* b, size_t at, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        (*b)[at + i] = static_cast<BYTE>(v >> (8 * i));
}

std::vector<BYTE> BuildFcvd(WORD frameCount, const std::vector<SCurve>& curves, const char* tag)
{
    std::vector<BYTE> b(tag, tag + 4);
    b.resize(0x0C, 0);
    AddU16(&b, frameCount);
    AddU16(&b, static_cast<WORD>(curves.size()));
    const size_t table = b.size();
    b.resize(table + 4 * curves.size(), 0);
    Align16(&b);
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const SCurve& c = curves[i];
        PutU32(&b, table + 4 * i, static_cast<DWORD>(b.size() / 16));
        AddU32(&b, 0);
        b.push_back(c.interpolation);
        b.push_back(c.channel);
        AddU16(&b, c.target);
        AddU32(&b, static_cast<DWORD>(c.pieces.size()));
        AddU32(&b, 0);
        if (c.interpolation == 3)
            for (const SPiece& p : c.pieces)
            {
                AddU16(&b, 0);
                AddU16(&b, p.lastFrame);
                AddF32(&b, p.c0);
                AddF32(&b, p.c1);
                AddF32(&b, p.c2);
            }
        else
            for (const SKey& k : c.keys)
            {
                const bool hermite = c.interpolation == 2;
                AddU16(&b, hermite ? 4 : 2);
                AddU16(&b, k.frame);
                AddF32(&b, k.value);
                if (hermite)
                {
                    AddF32(&b, k.in);
                    AddF32(&b, k.out);
                }
            }
        Align16(&b);
    }
    return b;
}

size_t FcvdCurveStart(const std::vector<BYTE>& file, UINT i)
{
    const BYTE* p = &file[0x10 + 4 * i];
    return 16 * static_cast<size_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
}

std::vector<BYTE> BuildTod2(const std::vector<std::vector<SRecord> >& blocks)
{
    std::vector<BYTE> b = {'T', 'O', 'D', '2'};
    b.resize(0x1C, 0);
    AddU16(&b, static_cast<WORD>(blocks.size()));
    AddU16(&b, 0);
    const size_t table = b.size();
    b.resize(table + 4 * blocks.size(), 0);
    Align16(&b);
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        PutU32(&b, table + 4 * i, static_cast<DWORD>(b.size() / 16));
        AddU32(&b, 0);
        AddU32(&b, static_cast<DWORD>(blocks[i].size()));
        AddU32(&b, 0);
        AddU32(&b, 0);
        for (const SRecord& r : blocks[i])
        {
            const size_t at = b.size();
            b.resize(at + 16 * static_cast<size_t>(r.units), 0);
            for (const SValues& v : r.data)
                for (size_t k = 0; k < v.values.size(); ++k)
                    memcpy(&b[at + v.at + 4 * k], &v.values[k], 4);
            PutU16(&b, at + 0x0C, r.target);
            b[at + 0x0E] = r.units;
            b[at + 0x0F] = r.type;
        }
    }
    return b;
}

size_t Tod2BlockStart(const std::vector<BYTE>& file, UINT i)
{
    const BYTE* p = &file[0x20 + 4 * i];
    return 16 * static_cast<size_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
}

SRecord Scale(WORD target, float x, float y, float z)
{
    return {3, target, 1, {{0x00, {x, y, z}}}};
}

SRecord Angles(WORD target, float x, float y, float z)
{
    return {2, target, 1, {{0x00, {x, y, z}}}};
}

SRecord Full(WORD target, const float t[3], const float a[3], const float s[3])
{
    return {0, target, 3, {{0x00, {t[0], t[1], t[2]}}, {0x10, {a[0], a[1], a[2]}}, {0x20, {s[0], s[1], s[2]}}}};
}

SRecord Camera(BYTE type, const float eye[3], const float target[3], float roll, float fov)
{
    return {type, 0, 3,
            {{0x00, {eye[0], eye[1], eye[2]}}, {0x10, {target[0], target[1], target[2], roll}}, {0x20, {fov}}}};
}

CRefBuffer ToBuffer(const std::vector<BYTE>& bytes)
{
    CRefBuffer buffer;
    buffer.Allocate(static_cast<UINT>(bytes.size()));
    if (!bytes.empty())
        memcpy(buffer.GetData(), &bytes[0], bytes.size());
    return buffer;
}
}  // namespace motiontest
