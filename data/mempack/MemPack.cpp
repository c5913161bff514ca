#include "data/mempack/MemPack.h"

#include <zlib.h>

#include "data/DataFormatConstants.h"
#include "engine/ByteOrder.h"

namespace
{
// zlib cannot expand a deflate stream by more than about 1032 to 1: a larger
// stated length is a damaged envelope, refused before anything is allocated.
const unsigned long long kMaxInflateRatio = 1040;
const unsigned long long kInflateSlackBytes = 64;
const DWORD kInflateStepBytes = 8196;
const DWORD kWriteStepBytes = 4096;
// No data file comes near this; a larger one is refused rather than loaded.
const ULONGLONG kMaxDataFileBytes = 0x40000000;
const DWORD kLanguageHeaderBytes = 8 * kLanguageSlotCount;

int g_nClientCodePage = 949;

void FreeHeap(void* p)
{
    if (p)
        HeapFree(GetProcessHeap(), 0, p);
}
}  // namespace

// ---------------------------------------------------------------------------
// CMemPack

CMemPack::CMemPack(void* image, size_t length)
    : m_pImage(static_cast<BYTE*>(image)), m_pCursor(static_cast<BYTE*>(image)), m_nLength(length),
      m_bFailed(FALSE)
{
}

void CMemPack::SetImage(BYTE* image, size_t length)
{
    m_pImage = image;
    m_pCursor = image;
    m_nLength = image ? length : 0;
    m_bFailed = FALSE;
}

DWORD CMemPack::GetPosition() const
{
    return m_pImage ? static_cast<DWORD>(m_pCursor - m_pImage) : 0;
}

size_t CMemPack::GetRemaining() const
{
    if (m_pImage == NULL)
        return 0;
    if (m_nLength == kUnbounded)
        return kUnbounded;
    return m_nLength - static_cast<size_t>(m_pCursor - m_pImage);
}

BOOL CMemPack::Take(size_t count)
{
    if (m_pImage == NULL)
        return FALSE;
    if (count > GetRemaining())
    {
        m_bFailed = TRUE;
        return FALSE;
    }
    return TRUE;
}

BOOL CMemPack::Seek(DWORD offset)
{
    if (m_pImage == NULL)
        return FALSE;
    if (m_nLength != kUnbounded && offset > m_nLength)
    {
        m_bFailed = TRUE;
        return FALSE;
    }
    m_pCursor = m_pImage + offset;
    return TRUE;
}

BOOL CMemPack::SkipBytes(size_t count)
{
    if (!Take(count))
        return FALSE;
    m_pCursor += count;
    return TRUE;
}

char CMemPack::ReadChar()
{
    return static_cast<char>(ReadByte());
}

BYTE CMemPack::ReadByte()
{
    if (!Take(1))
        return 0;
    return *m_pCursor++;
}

WORD CMemPack::ReadWord()
{
    if (!Take(2))
        return 0;
    WORD v = static_cast<WORD>(m_pCursor[0] | (m_pCursor[1] << 8));
    m_pCursor += 2;
    return v;
}

short CMemPack::ReadShort()
{
    return static_cast<short>(ReadWord());
}

DWORD CMemPack::ReadDword()
{
    if (!Take(4))
        return 0;
    DWORD v = ReadLe32(m_pCursor);
    m_pCursor += 4;
    return v;
}

int CMemPack::ReadInt()
{
    return static_cast<int>(ReadDword());
}

float CMemPack::ReadFloat()
{
    if (!Take(4))
        return 0.0f;
    DWORD bits = ReadDword();
    float v;
    memcpy(&v, &bits, sizeof(v));
    return v;
}

BOOL CMemPack::ReadBytes(void* buffer, size_t count)
{
    if (!Take(count))
        return FALSE;
    if (count)
        memcpy(buffer, m_pCursor, count);
    m_pCursor += count;
    return TRUE;
}

BOOL CMemPack::ReadString(CString& out)
{
    if (m_pImage == NULL)
        return FALSE;
    const char* text = reinterpret_cast<const char*>(m_pCursor);
    size_t n;
    if (m_nLength == kUnbounded)
    {
        n = strlen(text);
    }
    else
    {
        const void* end = memchr(text, 0, GetRemaining());
        if (end == NULL)
        {
            m_bFailed = TRUE;
            return FALSE;
        }
        n = static_cast<size_t>(static_cast<const char*>(end) - text);
    }
    out = CString(text, static_cast<int>(n));
    m_pCursor += n + 1;
    return TRUE;
}

BOOL CMemPack::ReadWideString(CStringW& out)
{
    if (m_pImage == NULL)
        return FALSE;
    size_t left = GetRemaining();
    size_t n = 0;
    for (;; ++n)
    {
        if (2 * n + 2 > left)
        {
            m_bFailed = TRUE;
            return FALSE;
        }
        if (m_pCursor[2 * n] == 0 && m_pCursor[2 * n + 1] == 0)
            break;
    }
    out.Empty();
    for (size_t i = 0; i < n; ++i)
        out.AppendChar(static_cast<wchar_t>(m_pCursor[2 * i] | (m_pCursor[2 * i + 1] << 8)));
    m_pCursor += 2 * n + 2;
    return TRUE;
}

BOOL CMemPack::ReadGrowingCount(DWORD& count)
{
    DWORD v = ReadByte();
    if (v == 0xFF)
    {
        v = ReadWord();
        if (v == 0xFFFF)
            v = ReadDword();
    }
    if (m_bFailed || m_pImage == NULL)
        return FALSE;
    count = v;
    return TRUE;
}

void CMemPack::WriteByte(BYTE v)
{
    if (!Take(1))
        return;
    *m_pCursor++ = v;
}

void CMemPack::WriteWord(WORD v)
{
    if (!Take(2))
        return;
    m_pCursor[0] = static_cast<BYTE>(v);
    m_pCursor[1] = static_cast<BYTE>(v >> 8);
    m_pCursor += 2;
}

void CMemPack::WriteDword(DWORD v)
{
    if (!Take(4))
        return;
    for (int i = 0; i < 4; ++i)
        m_pCursor[i] = static_cast<BYTE>(v >> (8 * i));
    m_pCursor += 4;
}

void CMemPack::WriteBytes(const void* buffer, size_t count)
{
    if (!Take(count))
        return;
    if (count)
        memcpy(m_pCursor, buffer, count);
    m_pCursor += count;
}

void CMemPack::WriteString(LPCWSTR text)
{
    if (m_pImage == NULL)
        return;
    size_t n = text ? wcslen(text) : 0;
    if (!Take(2 * n + 2))
        return;
    for (size_t i = 0; i < n; ++i)
        WriteWord(static_cast<WORD>(text[i]));
    WriteWord(static_cast<WORD>(0));
}

// ---------------------------------------------------------------------------
// Whole files

BOOL ReadWholeFile(LPCSTR path, BYTE** image, DWORD* size, BOOL allowEmpty)
{
    *image = NULL;
    *size = 0;
    if (path == NULL)
        return FALSE;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    LARGE_INTEGER length;
    if (allowEmpty && GetFileSizeEx(h, &length) && length.QuadPart == 0)
    {
        CloseHandle(h);
        return TRUE;
    }
    BOOL ok = GetFileSizeEx(h, &length) && length.QuadPart > 0 &&
              static_cast<ULONGLONG>(length.QuadPart) <= kMaxDataFileBytes;
    BYTE* block = NULL;
    if (ok)
    {
        block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(length.QuadPart)));
        ok = block != NULL;
    }
    DWORD want = ok ? static_cast<DWORD>(length.QuadPart) : 0;
    DWORD done = 0;
    if (ok)
        ok = ::ReadFile(h, block, want, &done, NULL) && done == want;
    CloseHandle(h);
    if (!ok)
    {
        FreeHeap(block);
        return FALSE;
    }
    *image = block;
    *size = want;
    return TRUE;
}

namespace
{
// Reads length bytes at offset into a new heap block; FALSE when the file is
// shorter or unreadable.
BOOL ReadFileRange(HANDLE h, ULONGLONG fileSize, DWORD offset, DWORD length, BYTE** block)
{
    *block = NULL;
    if (static_cast<ULONGLONG>(offset) + length > fileSize || length == 0)
        return FALSE;
    LARGE_INTEGER to;
    to.QuadPart = offset;
    BYTE* bytes = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, length));
    DWORD done = 0;
    if (bytes == NULL || !SetFilePointerEx(h, to, NULL, FILE_BEGIN) || !::ReadFile(h, bytes, length, &done, NULL) ||
        done != length)
    {
        FreeHeap(bytes);
        return FALSE;
    }
    *block = bytes;
    return TRUE;
}
}  // namespace

// ---------------------------------------------------------------------------
// Inflating

int InflateMemory(const void* envelope, DWORD length, BYTE** out, DWORD* outLength, HWND progressWindow,
                  UINT progressMessage)
{
    if (out)
        *out = NULL;
    if (outLength)
        *outLength = 0;
    if (envelope == NULL || out == NULL || outLength == NULL || length < kEnvelopeHeaderBytes)
        return kInflateBadArgument;
    const BYTE* bytes = static_cast<const BYTE*>(envelope);
    if (ReadLe32(bytes) != kEnvelopeMagic)
        return kInflateBadMagic;
    DWORD plainLength = ReadLe32(bytes + 4);
    DWORD streamLength = ReadLe32(bytes + 8);
    if (static_cast<unsigned long long>(streamLength) + kEnvelopeHeaderBytes != length)
        return kInflateBadArgument;
    if (plainLength > streamLength * kMaxInflateRatio + kInflateSlackBytes)
        return Z_DATA_ERROR;

    // HeapAlloc of 0 bytes still gives a block, so an empty file has an image.
    BYTE* buffer = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, plainLength));
    if (buffer == NULL)
        return kInflateNoMemory;

    z_stream stream = {};
    int result = inflateInit(&stream);
    if (result != Z_OK)
    {
        FreeHeap(buffer);
        return result < 0 ? result : Z_STREAM_ERROR;
    }
    const BYTE* input = bytes + kEnvelopeHeaderBytes;
    BOOL ended = FALSE;
    int error = Z_OK;
    while (stream.total_out < plainLength && stream.total_in < streamLength)
    {
        DWORD inLeft = streamLength - static_cast<DWORD>(stream.total_in);
        DWORD outLeft = plainLength - static_cast<DWORD>(stream.total_out);
        stream.next_in = const_cast<Bytef*>(input + stream.total_in);
        stream.avail_in = inLeft < kInflateStepBytes ? inLeft : kInflateStepBytes;
        stream.next_out = buffer + stream.total_out;
        stream.avail_out = outLeft < kInflateStepBytes ? outLeft : kInflateStepBytes;
        int step = inflate(&stream, Z_NO_FLUSH);
        if (progressWindow)
            SendMessage(progressWindow, progressMessage, 0, 0);
        if (step == Z_STREAM_END)
        {
            ended = TRUE;
            break;
        }
        if (step == Z_BUF_ERROR)  // no progress possible with what is left
            break;
        if (step < 0 || step == Z_NEED_DICT)
        {
            error = step < 0 ? step : Z_DATA_ERROR;
            break;
        }
    }
    // The stated length reached without the end marker: the end must follow.
    if (error == Z_OK && !ended && stream.total_out == plainLength)
    {
        Bytef spare;
        stream.next_in = const_cast<Bytef*>(input + stream.total_in);
        stream.avail_in = streamLength - static_cast<DWORD>(stream.total_in);
        stream.next_out = &spare;
        stream.avail_out = 0;
        ended = inflate(&stream, Z_NO_FLUSH) == Z_STREAM_END;
        if (!ended)
            error = Z_DATA_ERROR;
    }
    if (error == Z_OK && !ended)
        error = stream.total_in >= streamLength ? Z_BUF_ERROR : Z_DATA_ERROR;
    if (error == Z_OK && stream.total_out != plainLength)
        error = Z_DATA_ERROR;
    int endResult = inflateEnd(&stream);
    if (error == Z_OK && endResult != Z_OK)
        error = endResult;
    if (progressWindow)
        SendMessage(progressWindow, progressMessage, 0, 0);
    if (error != Z_OK)
    {
        FreeHeap(buffer);
        return error;
    }
    *out = buffer;
    *outLength = plainLength;
    return kInflateOk;
}

int FreeInflated(void* buffer)
{
    if (buffer == NULL)
        return 0;
    return HeapFree(GetProcessHeap(), 0, buffer) ? 0 : kInflateBadArgument;
}

int InflateFile(LPCSTR sourcePath, LPCSTR targetPath, HWND progressWindow, UINT progressMessage)
{
    if (sourcePath == NULL || targetPath == NULL)
        return kInflateBadArgument;
    BYTE* source = NULL;
    DWORD sourceSize = 0;
    if (!ReadWholeFile(sourcePath, &source, &sourceSize))
        return kInflateSourceFailed;
    HANDLE target = CreateFileA(targetPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (target == INVALID_HANDLE_VALUE)
    {
        FreeHeap(source);
        return kInflateTargetFailed;
    }
    BYTE* plain = NULL;
    DWORD plainSize = 0;
    int result = InflateMemory(source, sourceSize, &plain, &plainSize, progressWindow, progressMessage);
    FreeHeap(source);
    for (DWORD done = 0; result == kInflateOk && done < plainSize;)
    {
        DWORD step = plainSize - done < kWriteStepBytes ? plainSize - done : kWriteStepBytes;
        DWORD written = 0;
        if (!WriteFile(target, plain + done, step, &written, NULL) || written != step)
            result = kInflateTargetFailed;
        done += step;
    }
    FreeInflated(plain);
    CloseHandle(target);
    if (result != kInflateOk)
        DeleteFileA(targetPath);
    return result;
}

// ---------------------------------------------------------------------------
// File-backed packs

void CMemPackReadFile::Adopt(BYTE* image, DWORD size)
{
    SetImage(image, size);
    m_dwSize = image ? size : 0;
}

BOOL CMemPackReadFile::Open(LPCSTR path)
{
    BYTE* image = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(path, &image, &size))
    {
        m_dwSize = 0;
        return FALSE;
    }
    Adopt(image, size);
    return TRUE;
}

void CMemPackReadFile::Close()
{
    FreeHeap(GetImage());
    Adopt(NULL, 0);
}

BOOL CMemPackDecodeFile::OpenEnvelope(const BYTE* envelope, size_t length)
{
    BYTE* plain = NULL;
    DWORD plainSize = 0;
    int result = length > 0xFFFFFFFFu ? kInflateBadArgument
                                      : InflateMemory(envelope, static_cast<DWORD>(length), &plain, &plainSize, NULL, 0);
    if (result != kInflateOk)
    {
        Close();
        return FALSE;
    }
    Adopt(plain, plainSize);
    return TRUE;
}

BOOL CMemPackDecodeFile::Open(LPCSTR path)
{
    BYTE* file = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(path, &file, &size))
    {
        Close();
        return FALSE;
    }
    BOOL ok = OpenEnvelope(file, size);
    FreeHeap(file);
    return ok;
}

BOOL CMemPackDecodeFile::Open(LPCSTR path, UINT index)
{
    BYTE* file = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(path, &file, &size))
    {
        Close();
        return FALSE;
    }
    CMemPack reader(file, size);
    UINT count = reader.ReadByte();
    BOOL ok = index < count && reader.Seek(1 + 4 * index);
    DWORD start = ok ? reader.ReadDword() : 0;
    DWORD next = ok ? reader.ReadDword() : 0;
    ok = ok && !reader.IsFailed() && start <= next && next <= size;
    ok = ok && OpenEnvelope(file + start, next - start);
    if (!ok)
        Close();
    FreeHeap(file);
    return ok;
}

void CMemPackDecodeFile::Close()
{
    FreeInflated(GetImage());
    Adopt(NULL, 0);
}

BOOL CMemPackDecodeLocalizeFile::Open(LPCSTR path)
{
    // Only the header and the one variant are read: the file holds five.
    HANDLE h = path ? CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL)
                    : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE)
    {
        Close();
        return FALSE;
    }
    int slot = m_nLanguage >= 0 ? m_nLanguage : GetLanguageSlot();
    LARGE_INTEGER fileSize;
    BYTE* header = NULL;
    BYTE* envelope = NULL;
    BOOL ok = slot < kLanguageSlotCount && GetFileSizeEx(h, &fileSize) &&
              ReadFileRange(h, fileSize.QuadPart, 0, kLanguageHeaderBytes, &header);
    DWORD offset = ok ? ReadLe32(header + 8 * slot) : 0;
    DWORD length = ok ? ReadLe32(header + 8 * slot + 4) : 0;
    ok = ok && ReadFileRange(h, fileSize.QuadPart, offset, length, &envelope);
    CloseHandle(h);
    ok = ok && OpenEnvelope(envelope, length);
    if (!ok)
        Close();
    FreeHeap(header);
    FreeHeap(envelope);
    return ok;
}

// ---------------------------------------------------------------------------
// Language slot

int LanguageSlotOfCodePage(int codePage)
{
    switch (codePage)
    {
    case 932: return 0;
    case 949: return 1;
    case 950: return 2;
    case 936: return 3;
    default: return 4;
    }
}

void SetClientCodePage(int codePage)
{
    g_nClientCodePage = codePage;
}

int GetLanguageSlot()
{
    return LanguageSlotOfCodePage(g_nClientCodePage);
}
