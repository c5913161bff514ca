#include "data/MessageTable.h"

#include "data/DataFormatConstants.h"
#include "data/HangulPatchimCheck.h"
#include "data/MessageText.h"
#include "data/mempack/MemPack.h"
#include "engine/ByteOrder.h"

namespace
{
const DWORD kRecordHeadBytes = 4;       // ignored field, chunk count
const DWORD kChunkDescriptorBytes = 6;  // kind, offset from the record, length
const DWORD kRecordListEntryBytes = 8;  // id, record offset

enum ESlotFormatting
{
    kSlotPlain = 0,
    kSlotParticle = 1,
    kSlotPlainToo = 2,
};

CStringW g_ring[kMessageRingSize];
int g_nRingPosition = 0;
const wchar_t kEmptyText[] = L"";

// Units of a chunk, decoded: each stored unit byte-swapped, then XOR-ed with the
// mask of its position. At most kMaxMessageChunkUnits.
int DecodeChunk(UINT id, const BYTE* p, DWORD length, wchar_t* units)
{
    int count = static_cast<int>(length / 2);
    if (count > kMaxMessageChunkUnits)
        count = kMaxMessageChunkUnits;
    for (int k = 0; k < count; ++k)
    {
        WORD stored = static_cast<WORD>((p[2 * k] << 8) | p[2 * k + 1]);
        units[k] = static_cast<wchar_t>(stored ^ MessageUnitMask(id, static_cast<UINT>(k)));
    }
    return count;
}

int ZeroTerminatedLength(const wchar_t* units, int available)
{
    int n = 0;
    while (n < available && units[n] != 0)
        ++n;
    return n;
}

// A slot: [formatting kind, position] + format + 0 + suffix + 0.
struct SSlot
{
    int formatting;
    int position;
    const wchar_t* formatText;
    int formatLength;
    const wchar_t* suffix;
    int suffixLength;
};

BOOL SplitSlot(const wchar_t* units, int count, SSlot& slot)
{
    if (count < 3)
        return FALSE;
    slot.formatting = units[0];
    slot.position = units[1];
    slot.formatText = units + 2;
    slot.formatLength = ZeroTerminatedLength(slot.formatText, count - 2);
    int after = 2 + slot.formatLength + 1;
    slot.suffix = units + (after < count ? after : count);
    slot.suffixLength = after < count ? ZeroTerminatedLength(slot.suffix, count - after) : 0;
    return slot.formatLength > 0;
}

void AppendBounded(CStringW& out, const wchar_t* text, int length)
{
    int room = kMaxMessageTextUnits - out.GetLength();
    if (length > room)
        length = room;
    if (length > 0)
        out.Append(text, length);
}

BOOL DecodeRecord(CFormatMessage& record, const BYTE* block, DWORD blockSize)
{
    record.m_chunks.clear();
    record.m_nNumberCount = 0;
    record.m_nStringCount = 0;
    DWORD start = record.m_dwRecordOffset;
    if (start > blockSize || blockSize - start < kRecordHeadBytes)
        return FALSE;
    DWORD chunkCount = ReadLe16(block + start + 2);
    if (static_cast<ULONGLONG>(chunkCount) * kChunkDescriptorBytes > blockSize - start - kRecordHeadBytes)
        return FALSE;
    record.m_chunks.resize(chunkCount);
    static wchar_t units[kMaxMessageChunkUnits];
    for (DWORD i = 0; i < chunkCount; ++i)
    {
        const BYTE* descriptor = block + start + kRecordHeadBytes + i * kChunkDescriptorBytes;
        DWORD from = start + ReadLe16(descriptor + 2);
        DWORD length = ReadLe16(descriptor + 4);
        if (from > blockSize || length > blockSize - from)
            return FALSE;
        CMessChunk& chunk = record.m_chunks[i];
        chunk.kind = ReadLe16(descriptor);
        chunk.start = from;
        chunk.length = length;
        if (chunk.kind == 0)
            continue;
        SSlot slot;
        int count = DecodeChunk(record.m_nId, block + from, length, units);
        if (!SplitSlot(units, count, slot) || slot.position < 1 || slot.position > kMaxMessageSlotPosition)
            continue;
        wchar_t last = slot.formatText[slot.formatLength - 1];
        if (last == L's' && slot.position > record.m_nStringCount)
            record.m_nStringCount = static_cast<short>(slot.position);
        else if (last == L'd' && slot.position > record.m_nNumberCount)
            record.m_nNumberCount = static_cast<short>(slot.position);
    }
    return TRUE;
}

// Stops accumulating at the cap, so that no run of digits can overflow; the
// digits past it are passed over and the format is refused.
void ParseDigits(const wchar_t*& p, const wchar_t* end, int& value, BOOL& ok)
{
    value = 0;
    for (; p < end && *p >= L'0' && *p <= L'9'; ++p)
    {
        const int digit = *p - L'0';
        if (value > (kMaxMessageFormatWidth - digit) / 10)
            ok = FALSE;
        else if (ok)
            value = value * 10 + digit;
    }
}

void AppendPadding(CStringW& out, wchar_t c, int count)
{
    for (int i = 0; i < count && out.GetLength() < kMaxMessageTextUnits; ++i)
        out.AppendChar(c);
}
}  // namespace

void CFormatMessageMap::Clear()
{
    POSITION pos = GetStartPosition();
    while (pos != NULL)
    {
        UINT id;
        CFormatMessage* record;
        GetNextAssoc(pos, id, record);
        delete record;
    }
    RemoveAll();
    m_block.clear();
    m_block.shrink_to_fit();
}

BOOL LoadMessageTable(CFormatMessageMap& table, LPCSTR path)
{
    CMemPackDecodeLocalizeFile file;
    if (!file.Open(path))
        return FALSE;

    BOOL ok = FALSE;
    std::vector<BYTE> key;
    std::vector<BYTE>& block = table.m_block;
    int keyLength = file.ReadInt();
    if (!file.IsFailed() && keyLength >= 0 && static_cast<size_t>(keyLength) <= file.GetRemaining())
    {
        key.resize(keyLength);
        file.ReadBytes(key.data(), key.size());
        DWORD count = file.ReadDword();
        DWORD dataOffset = file.ReadDword();
        // The record list must fit in the file before anything is made for it.
        if (!file.IsFailed() && count <= file.GetRemaining() / kRecordListEntryBytes)
        {
            table.Clear();
            DWORD buckets = count * 6 / 5;
            table.InitHashTable(buckets ? buckets : 1);
            for (DWORD i = 0; i < count; ++i)
            {
                UINT id = file.ReadDword();
                DWORD offset = file.ReadDword();
                CFormatMessage* record = new CFormatMessage(id, offset);
                CFormatMessage* earlier = NULL;
                if (table.Lookup(id, earlier))
                    delete earlier;
                table.SetAt(id, record);
            }
            DWORD dataSize = 0;
            if (file.Seek(dataOffset))
                dataSize = file.ReadDword();
            ok = !file.IsFailed() && dataSize <= file.GetRemaining() && (dataSize == 0 || !key.empty());
            if (ok && dataSize > 0)
            {
                block.resize(dataSize);
                file.ReadBytes(block.data(), dataSize);
                for (DWORD i = 0; i < dataSize; ++i)
                    block[i] ^= key[i % key.size()];
            }
        }
    }
    if (ok && !block.empty())
    {
        // Records whose bytes lie outside the block are left out.
        std::vector<UINT> broken;
        POSITION pos = table.GetStartPosition();
        while (pos != NULL)
        {
            UINT id;
            CFormatMessage* record;
            table.GetNextAssoc(pos, id, record);
            if (!DecodeRecord(*record, block.data(), static_cast<DWORD>(block.size())))
                broken.push_back(id);
        }
        for (UINT id : broken)
        {
            CFormatMessage* record = NULL;
            if (table.Lookup(id, record))
                delete record;
            table.RemoveKey(id);
        }
    }
    if (!ok)
        table.Clear();
    file.Close();
    return ok;
}

BOOL ParseMessageFormat(LPCWSTR formatText, int length, SMessageFormat& format)
{
    format.prefix.Empty();
    format.leftAlign = format.plusSign = format.spaceSign = format.zeroPad = FALSE;
    format.width = 0;
    format.precision = -1;
    format.conversion = 0;
    const wchar_t* p = formatText;
    const wchar_t* end = formatText + length;
    for (;;)
    {
        if (p >= end)
            return FALSE;
        if (*p != L'%')
        {
            format.prefix.AppendChar(*p++);
            continue;
        }
        if (p + 1 < end && p[1] == L'%')
        {
            format.prefix.AppendChar(L'%');
            p += 2;
            continue;
        }
        break;
    }
    ++p;
    for (; p < end; ++p)
    {
        if (*p == L'-')
            format.leftAlign = TRUE;
        else if (*p == L'+')
            format.plusSign = TRUE;
        else if (*p == L' ')
            format.spaceSign = TRUE;
        else if (*p == L'0')
            format.zeroPad = TRUE;
        else if (*p != L'#')
            break;
    }
    BOOL ok = TRUE;
    ParseDigits(p, end, format.width, ok);
    if (p < end && *p == L'.')
    {
        ++p;
        ParseDigits(p, end, format.precision, ok);
    }
    if (!ok || p + 1 != end || (*p != L'd' && *p != L's'))
        return FALSE;
    format.conversion = *p;
    return TRUE;
}

void AppendFormattedNumber(CStringW& out, const SMessageFormat& format, int value)
{
    wchar_t digits[16];
    int n = 0;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<long long>(value) : static_cast<unsigned long long>(value);
    while (magnitude > 0)
    {
        digits[n++] = static_cast<wchar_t>(L'0' + magnitude % 10);
        magnitude /= 10;
    }
    if (n == 0 && format.precision != 0)
        digits[n++] = L'0';
    int zeros = format.precision > n ? format.precision - n : 0;
    wchar_t sign = value < 0 ? L'-' : format.plusSign ? L'+' : format.spaceSign ? L' ' : 0;
    int body = (sign ? 1 : 0) + zeros + n;
    int pad = format.width > body ? format.width - body : 0;
    BOOL padZeros = format.zeroPad && !format.leftAlign && format.precision < 0;
    AppendBounded(out, format.prefix, format.prefix.GetLength());
    if (!format.leftAlign && !padZeros)
        AppendPadding(out, L' ', pad);
    if (sign)
        AppendPadding(out, sign, 1);
    if (padZeros)
        AppendPadding(out, L'0', pad);
    AppendPadding(out, L'0', zeros);
    for (int i = n - 1; i >= 0; --i)
        AppendPadding(out, digits[i], 1);
    if (format.leftAlign)
        AppendPadding(out, L' ', pad);
}

void AppendFormattedString(CStringW& out, const SMessageFormat& format, LPCWSTR text)
{
    int length = text ? static_cast<int>(wcslen(text)) : 0;
    if (format.precision >= 0 && length > format.precision)
        length = format.precision;
    int pad = format.width > length ? format.width - length : 0;
    AppendBounded(out, format.prefix, format.prefix.GetLength());
    if (!format.leftAlign)
        AppendPadding(out, L' ', pad);
    AppendBounded(out, text, length);
    if (format.leftAlign)
        AppendPadding(out, L' ', pad);
}

LPCWSTR BuildMessageText(const CFormatMessageMap& table, UINT id, const CParam* const* params, int count)
{
    CStringW& out = g_ring[g_nRingPosition];
    g_nRingPosition = (g_nRingPosition + 1) % kMessageRingSize;
    out.Empty();

    CFormatMessage* record = NULL;
    if (!table.Lookup(id, record))
        return kEmptyText;

    const int numberCount = record->m_nNumberCount;
    const int stringCount = record->m_nStringCount;
    int numbers[kMaxMessageSlotPosition] = {};
    const CParamString* strings[kMaxMessageSlotPosition] = {};
    int nextNumber = 0;
    int nextString = 0;
    int positions = numberCount + stringCount;
    if (count > positions)
        count = positions;
    for (int i = 0; i < count; ++i)
    {
        const CParam* param = params ? params[i] : NULL;
        if (param == NULL)
            continue;
        int type = param->GetParamType();
        if (type == CParam::kDigit && nextNumber < numberCount)
            numbers[nextNumber++] = static_cast<const CParamDigit*>(param)->m_nValue;
        else if (type == CParam::kString && nextString < stringCount)
            strings[nextString++] = static_cast<const CParamString*>(param);
    }

    static wchar_t units[kMaxMessageChunkUnits];
    for (const CMessChunk& chunk : record->m_chunks)
    {
        int n = DecodeChunk(id, table.m_block.data() + chunk.start, chunk.length, units);
        if (chunk.kind == 0)
        {
            AppendBounded(out, units, ZeroTerminatedLength(units, n));
            continue;
        }
        SSlot slot;
        if (!SplitSlot(units, n, slot) || slot.formatting < kSlotPlain || slot.formatting > kSlotPlainToo)
            continue;
        wchar_t last = slot.formatText[slot.formatLength - 1];
        int index = slot.position - 1;
        if (last == L'd')
        {
            SMessageFormat format;
            if (index >= 0 && index < numberCount && ParseMessageFormat(slot.formatText, slot.formatLength, format))
                AppendFormattedNumber(out, format, numbers[index]);
        }
        else if (last == L's' && index >= 0 && index < stringCount)
        {
            LPCWSTR text = strings[index] ? strings[index]->m_strText.GetString() : L"";
            CStringW suffix(slot.suffix, slot.suffixLength);
            if (slot.formatting == kSlotParticle)
            {
                LPCWSTR withParticle = AppendKoreanParticle(text, suffix);
                AppendBounded(out, withParticle, static_cast<int>(wcslen(withParticle)));
                continue;
            }
            SMessageFormat format;
            if (!ParseMessageFormat(slot.formatText, slot.formatLength, format))
                continue;
            AppendFormattedString(out, format, text);
            AppendBounded(out, suffix, suffix.GetLength());
        }
    }
    return out.GetString();
}
