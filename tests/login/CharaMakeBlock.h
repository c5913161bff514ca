// A creation data block written field by field as the server lays it out:
// 24 little-endian u16 offsets, then each section as its count byte and
// entries (sections 5 to 9 and 22 a count byte and one value).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

class CCharaMakeBlock
{
public:
    enum { kSections = 24 };

    CCharaMakeBlock() : m_sections(kSections), m_counts(kSections, 0)
    {
        for (int s = 5; s <= 9; ++s)
            Value16(s, 0);
        Value32(22, 0);
    }

    CCharaMakeBlock& Byte(int section, uint8_t v) { return Entry(section, {v}); }
    CCharaMakeBlock& Pair(int section, uint8_t a, uint8_t b) { return Entry(section, {a, b}); }
    CCharaMakeBlock& Triple(int section, uint16_t a, uint16_t b, uint16_t c)
    {
        std::vector<uint8_t> e;
        Put16(e, a);
        Put16(e, b);
        Put16(e, c);
        return Entry(section, e);
    }
    CCharaMakeBlock& Color(int section, uint32_t c1, uint32_t c2)
    {
        std::vector<uint8_t> e;
        Put32(e, c1);
        Put32(e, c2);
        return Entry(section, e);
    }
    CCharaMakeBlock& Equip(int section, uint8_t job, uint8_t bodyType, uint32_t item)
    {
        std::vector<uint8_t> e{job, bodyType};
        Put32(e, item);
        return Entry(section, e);
    }
    CCharaMakeBlock& Place(int32_t place, float x, float y, float z, float dx, float dy, float dz)
    {
        std::vector<uint8_t> e;
        Put32(e, (uint32_t)place);
        for (float f : {x, y, z, dx, dy, dz})
        {
            uint32_t bits;
            memcpy(&bits, &f, sizeof bits);
            Put32(e, bits);
        }
        return Entry(23, e);
    }
    CCharaMakeBlock& FixedItem(uint32_t item) { return Value32(22, item); }

    // The whole block, with the section offsets as laid out.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out(2 * kSections);
        for (int s = 0; s < kSections; ++s)
        {
            const size_t at = out.size();
            out[2 * s] = (uint8_t)(at & 0xFF);
            out[2 * s + 1] = (uint8_t)(at >> 8);
            out.push_back((uint8_t)m_counts[s]);
            out.insert(out.end(), m_sections[s].begin(), m_sections[s].end());
        }
        return out;
    }
    // The byte position of a section's count byte in Bytes().
    size_t OffsetOf(int section) const
    {
        std::vector<uint8_t> b = Bytes();
        return b[2 * section] | (b[2 * section + 1] << 8);
    }

private:
    static void Put16(std::vector<uint8_t>& e, uint16_t v)
    {
        e.push_back((uint8_t)v);
        e.push_back((uint8_t)(v >> 8));
    }
    static void Put32(std::vector<uint8_t>& e, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            e.push_back((uint8_t)(v >> (8 * i)));
    }
    CCharaMakeBlock& Entry(int section, const std::vector<uint8_t>& e)
    {
        m_sections[section].insert(m_sections[section].end(), e.begin(), e.end());
        ++m_counts[section];
        return *this;
    }
    CCharaMakeBlock& Value16(int section, uint16_t v)
    {
        m_sections[section].clear();
        Put16(m_sections[section], v);
        m_counts[section] = 1;
        return *this;
    }
    CCharaMakeBlock& Value32(int section, uint32_t v)
    {
        m_sections[section].clear();
        Put32(m_sections[section], v);
        m_counts[section] = 1;
        return *this;
    }

    std::vector<std::vector<uint8_t>> m_sections;
    std::vector<int> m_counts;
};
