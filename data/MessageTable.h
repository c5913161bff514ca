// Message tables: a message id maps to a record of text chunks, some literal and
// some parameter slots. Chunks stay in their stored form and are decoded at
// every build; built texts come from a ring of 128 strings shared by all tables.
#pragma once

#include <windows.h>

#include <vector>

class CParam;

// One chunk: kind 0 is literal text, any other kind a parameter slot. Its
// stored bytes lie in its table's data block.
struct CMessChunk
{
    WORD kind;
    DWORD start;
    DWORD length;
};

class CFormatMessage
{
public:
    CFormatMessage(UINT id, DWORD recordOffset)
        : m_nId(id), m_dwRecordOffset(recordOffset), m_nNumberCount(0), m_nStringCount(0)
    {
    }
    virtual ~CFormatMessage() {}

    UINT m_nId;
    DWORD m_dwRecordOffset;
    short m_nNumberCount;  // the highest number-slot position
    short m_nStringCount;  // the highest string-slot position
    std::vector<CMessChunk> m_chunks;
};

// One table; it owns its records and the data block that holds their chunks.
class CFormatMessageMap : public CMap<UINT, UINT, CFormatMessage*, CFormatMessage*>
{
public:
    CFormatMessageMap() : CMap<UINT, UINT, CFormatMessage*, CFormatMessage*>(64) {}
    ~CFormatMessageMap() { Clear(); }

    void Clear();

    std::vector<BYTE> m_block;
};

// Highest slot position a table may use; a slot beyond it is never filled.
const int kMaxMessageSlotPosition = 64;
// The decoding buffers hold this many units; longer chunks are cut there, and so
// is a built text.
const int kMaxMessageChunkUnits = 8192;
const int kMaxMessageTextUnits = 8192;
const int kMessageRingSize = 128;
// Widths and precisions of a slot's format are bounded by this.
const int kMaxMessageFormatWidth = 1024;

// FALSE when the file cannot be opened or its header, record list or data block
// does not fit in it. A record whose offset or chunks lie outside the data block
// is left out (its id then gives an empty text).
BOOL LoadMessageTable(CFormatMessageMap& table, LPCSTR path);

// The built text of a message, from params[0..count) in slot order (null
// pointers use up a position). Parameters beyond the message's slots are
// ignored; slots beyond the parameters given format as 0 or empty. An id not in
// the table gives an empty text. Every call takes the next ring string, which
// stays valid until 128 further builds.
LPCWSTR BuildMessageText(const CFormatMessageMap& table, UINT id, const CParam* const* params, int count);

// One slot's format: optional literal text ("%%" for a percent), then one
// conversion %[flags -+ 0#][width][.precision] ending the text in 'd' or 's'.
// FALSE for anything else (no '*', no 'n', no length modifiers).
struct SMessageFormat
{
    CStringW prefix;
    BOOL leftAlign;
    BOOL plusSign;
    BOOL spaceSign;
    BOOL zeroPad;
    int width;
    int precision;  // -1 when not given
    wchar_t conversion;
};
BOOL ParseMessageFormat(LPCWSTR formatText, int length, SMessageFormat& format);
void AppendFormattedNumber(CStringW& out, const SMessageFormat& format, int value);
void AppendFormattedString(CStringW& out, const SMessageFormat& format, LPCWSTR text);
