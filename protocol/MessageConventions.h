// Rules shared by every game message: header, big-endian fields, strings,
// bounded counts, and the results decoders and senders give.
//
// A message begins with u8 category and u8 sub-command. Requests then carry a
// u16 sequence number (body at 4); replies of command categories (below 100)
// the echoed u16 sequence and an i16 result (body at 6); pushes (100 and
// above) neither (body at 2).
#pragma once

#include <cstdint>

// Categories of this share of the protocol.
enum ECategory {
    CAT_CHARACTER = 10,
    CAT_CHAT = 11,
    CAT_SEA_BATTLE = 13,
    CAT_FIELD = 14,
    CAT_FRIEND = 19,
    CAT_COMPANY = 20,
    CAT_EVENT = 21,
    CAT_CARD_POKER_CMD = 22,
    CAT_DISCOVERY_CARD = 23,
    CAT_SESSION = 25,
    CAT_ARENA_CMD = 27,
    CAT_GM = 60,
    CAT_CHARA_STATE = 101,
    CAT_FIELD_OBJECT = 103,
    CAT_CHAT_LINE = 104,
    CAT_BATTLE_FIELD = 106,
    CAT_GM_PUSH = 107,
    CAT_EVENT_NPC = 112,
    CAT_MASTER_PUPIL = 113,
    CAT_LAND_BATTLE = 114,
    CAT_CARD_POKER = 116,
    CAT_COMPANY_NAMES = 117,
    CAT_CARD_BATTLE = 118,
    CAT_SESSION_STATE = 120,
    CAT_DECK_BATTLE = 122,
    CAT_ARENA = 123,
    CAT_GANADOR = 124,
};

// Decoder results.
const int kMsgOk = 0;
const int kMsgShort = -1;            // too short for a field, or a sub-command not accepted
const int kMsgCountTooLarge = -3;    // a count above its bound
// Notification kinds of decoded messages.
const int kNotifyMessage = 4;
const int kNotifyFailedReply = 5;
const int16_t kResultSuccess = 1;
// Sequence numbers run 1..32767 and come back to 1.
const int kMaxSequence = 32767;
// A 3-byte position of all ones means "no position".
const uint32_t kNoPosition24 = 0xFFFFFF;

inline bool IsCommandCategory(int category) { return category < 100; }
inline int NotifyKindForResult(int16_t result) { return result == kResultSuccess ? kNotifyMessage : kNotifyFailedReply; }

// The one bounds-checked reader of received messages. Every read checks that
// the field lies wholly inside the message first; the first failure sticks,
// and Error() gives the decoder's result for it (-1 or -3).
class CMsgReader {
public:
    CMsgReader(const void* message, int length);

    int Offset() const { return m_offset; }
    int Length() const { return m_length; }
    int Remaining() const { return m_length - m_offset; }
    bool Failed() const { return m_error != 0; }
    int Error() const { return m_error; }
    bool Seek(int offset);
    bool Skip(int count);

    bool U8(uint8_t& v);
    bool I8(int8_t& v);
    bool U16(uint16_t& v);
    bool I16(int16_t& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    // Unsigned 24-bit map coordinate; all ones gives -1.
    bool Pos24(int32_t& v);
    bool Bytes(void* out, int count);
    // A count and its bound: above it fails with -3 before any element is read.
    bool Bounded(uint32_t count, uint32_t bound);
    // A zero-terminated UTF-8 string of capacity N: at most N-1 bytes are
    // kept; after N-1 bytes the next byte counts as the terminator whatever
    // its value. The terminator must lie inside the message.
    bool String(int capacity, CStringW& out);
    // The same, keeping the UTF-8 bytes (zero-terminated, capacity bytes at most).
    bool Utf8String(int capacity, char* out);

private:
    bool Need(int count);
    bool StringBytes(int capacity, const char** start, int* kept);

    const uint8_t* m_data;
    int m_length;
    int m_offset;
    int m_error;
};

// Header of a received message.
struct SMsgHeader {
    uint8_t category;
    int sub;              // sign-extended, or zero-extended for unsigned categories
    uint16_t sequence;    // replies only
    int16_t result;       // replies only; 0 for pushes
};
// Reads category and sub-command (signed unless told otherwise); -1 when short.
int ReadPushHeader(CMsgReader& reader, SMsgHeader& header, bool unsignedSub = false);
// Reads category, sub-command, sequence and result; -1 when short.
int ReadReplyHeader(CMsgReader& reader, SMsgHeader& header);

// Writer of requests into a sender's local buffer. A write that would pass
// the buffer's end writes nothing and makes Overflowed() true for good.
class CMsgWriter {
public:
    CMsgWriter(void* buffer, int capacity);

    int Length() const { return m_length; }
    bool Overflowed() const { return m_overflow; }
    const char* Data() const { return reinterpret_cast<const char*>(m_buffer); }

    bool U8(uint8_t v);
    bool U16(uint16_t v);
    bool U32(uint32_t v);
    bool Pos24(int32_t v);
    bool Bytes(const void* data, int count);
    // Wide text as UTF-8 and one zero byte, no length prefix.
    bool String(const wchar_t* text);
    // Category, sub-command and sequence number of a request.
    bool RequestHeader(uint8_t category, uint8_t sub, uint16_t sequence);

private:
    bool Room(int count);

    uint8_t* m_buffer;
    int m_capacity;
    int m_length;
    bool m_overflow;
};

// Whole seconds since 1970-01-01 UTC: the last-send time senders store.
uint64_t CurrentUnixSeconds();
