#include "protocol/MessageConventions.h"

#include <ctime>

#include "platform/text/TextEncoding.h"

// ---------------------------------------------------------------- reader

CMsgReader::CMsgReader(const void* message, int length)
    : m_data(static_cast<const uint8_t*>(message)), m_length(message ? std::max(length, 0) : 0), m_offset(0),
      m_error(0)
{
}

bool CMsgReader::Need(int count)
{
    if (m_error != 0)
        return false;
    if (count < 0 || count > m_length - m_offset) {
        m_error = kMsgShort;
        return false;
    }
    return true;
}

bool CMsgReader::Seek(int offset)
{
    if (m_error != 0)
        return false;
    if (offset < 0 || offset > m_length) {
        m_error = kMsgShort;
        return false;
    }
    m_offset = offset;
    return true;
}

bool CMsgReader::Skip(int count)
{
    if (!Need(count))
        return false;
    m_offset += count;
    return true;
}

bool CMsgReader::U8(uint8_t& v)
{
    if (!Need(1))
        return false;
    v = m_data[m_offset++];
    return true;
}

bool CMsgReader::I8(int8_t& v)
{
    uint8_t u;
    if (!U8(u))
        return false;
    v = static_cast<int8_t>(u);
    return true;
}

bool CMsgReader::U16(uint16_t& v)
{
    if (!Need(2))
        return false;
    v = static_cast<uint16_t>(m_data[m_offset] << 8 | m_data[m_offset + 1]);
    m_offset += 2;
    return true;
}

bool CMsgReader::I16(int16_t& v)
{
    uint16_t u;
    if (!U16(u))
        return false;
    v = static_cast<int16_t>(u);
    return true;
}

bool CMsgReader::U32(uint32_t& v)
{
    if (!Need(4))
        return false;
    const uint8_t* p = m_data + m_offset;
    v = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
    m_offset += 4;
    return true;
}

bool CMsgReader::I32(int32_t& v)
{
    uint32_t u;
    if (!U32(u))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool CMsgReader::Pos24(int32_t& v)
{
    if (!Need(3))
        return false;
    const uint8_t* p = m_data + m_offset;
    uint32_t u = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    v = u == kNoPosition24 ? -1 : static_cast<int32_t>(u);
    m_offset += 3;
    return true;
}

bool CMsgReader::Bytes(void* out, int count)
{
    if (!Need(count))
        return false;
    if (count > 0)
        memcpy(out, m_data + m_offset, count);
    m_offset += count;
    return true;
}

bool CMsgReader::Bounded(uint32_t count, uint32_t bound)
{
    if (m_error != 0)
        return false;
    if (count > bound) {
        m_error = kMsgCountTooLarge;
        return false;
    }
    return true;
}

bool CMsgReader::StringBytes(int capacity, const char** start, int* kept)
{
    if (m_error != 0)
        return false;
    if (capacity < 1) {
        m_error = kMsgShort;
        return false;
    }
    const int maxKept = capacity - 1;
    int i = 0;
    for (; i < maxKept; ++i) {
        if (m_offset + i >= m_length) {
            m_error = kMsgShort;   // no terminator inside the message
            return false;
        }
        if (m_data[m_offset + i] == 0)
            break;
    }
    // Either the zero byte at i, or after N-1 bytes the next byte, whatever it holds.
    if (m_offset + i >= m_length) {
        m_error = kMsgShort;
        return false;
    }
    *start = reinterpret_cast<const char*>(m_data + m_offset);
    *kept = i;
    m_offset += i + 1;
    return true;
}

bool CMsgReader::String(int capacity, CStringW& out)
{
    const char* start = nullptr;
    int kept = 0;
    if (!StringBytes(capacity, &start, &kept))
        return false;
    if (!Utf8ToWide(start, out, kept)) {
        m_error = kMsgShort;
        return false;
    }
    return true;
}

bool CMsgReader::Utf8String(int capacity, char* out)
{
    const char* start = nullptr;
    int kept = 0;
    if (!StringBytes(capacity, &start, &kept))
        return false;
    memcpy(out, start, kept);
    out[kept] = 0;
    return true;
}

int ReadPushHeader(CMsgReader& reader, SMsgHeader& header, bool unsignedSub)
{
    header.sequence = 0;
    header.result = 0;
    uint8_t sub = 0;
    if (!reader.U8(header.category) || !reader.U8(sub))
        return kMsgShort;
    header.sub = unsignedSub ? sub : static_cast<int8_t>(sub);
    return kMsgOk;
}

int ReadReplyHeader(CMsgReader& reader, SMsgHeader& header)
{
    if (ReadPushHeader(reader, header) != kMsgOk || !reader.U16(header.sequence) || !reader.I16(header.result))
        return kMsgShort;
    return kMsgOk;
}

// ---------------------------------------------------------------- writer

CMsgWriter::CMsgWriter(void* buffer, int capacity)
    : m_buffer(static_cast<uint8_t*>(buffer)), m_capacity(buffer ? std::max(capacity, 0) : 0), m_length(0),
      m_overflow(false)
{
}

bool CMsgWriter::Room(int count)
{
    if (m_overflow || count < 0 || count > m_capacity - m_length) {
        m_overflow = true;
        return false;
    }
    return true;
}

bool CMsgWriter::U8(uint8_t v)
{
    if (!Room(1))
        return false;
    m_buffer[m_length++] = v;
    return true;
}

bool CMsgWriter::U16(uint16_t v)
{
    if (!Room(2))
        return false;
    m_buffer[m_length++] = static_cast<uint8_t>(v >> 8);
    m_buffer[m_length++] = static_cast<uint8_t>(v);
    return true;
}

bool CMsgWriter::U32(uint32_t v)
{
    if (!Room(4))
        return false;
    for (int shift = 24; shift >= 0; shift -= 8)
        m_buffer[m_length++] = static_cast<uint8_t>(v >> shift);
    return true;
}

bool CMsgWriter::Pos24(int32_t v)
{
    if (!Room(3))
        return false;
    uint32_t u = v < 0 ? kNoPosition24 : static_cast<uint32_t>(v) & kNoPosition24;
    for (int shift = 16; shift >= 0; shift -= 8)
        m_buffer[m_length++] = static_cast<uint8_t>(u >> shift);
    return true;
}

bool CMsgWriter::Bytes(const void* data, int count)
{
    if (!Room(count))
        return false;
    if (count > 0)
        memcpy(m_buffer + m_length, data, count);
    m_length += count;
    return true;
}

bool CMsgWriter::String(const wchar_t* text)
{
    CString utf8;
    WideToUtf8(text, utf8, -1);
    if (!Room(utf8.GetLength() + 1))
        return false;
    return Bytes(static_cast<const char*>(utf8), utf8.GetLength()) && U8(0);
}

bool CMsgWriter::RequestHeader(uint8_t category, uint8_t sub, uint16_t sequence)
{
    return U8(category) && U8(sub) && U16(sequence);
}

uint64_t CurrentUnixSeconds()
{
    return static_cast<uint64_t>(time(nullptr));
}
