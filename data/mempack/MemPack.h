// Little-endian field reader and writer over a memory image, and the readers of
// the compressed data files.
//
// Every pack knows the length of its image: a read or write that would pass the
// end does nothing, returns 0 (targets stay unchanged) and marks the pack failed,
// so a loader can read a whole record and test IsFailed once. A pack over a
// caller's memory without a length reads and writes as far as the caller's
// fields go, as before.
#pragma once

#include <windows.h>

class CMemPack
{
public:
    static constexpr size_t kUnbounded = static_cast<size_t>(-1);

    explicit CMemPack(void* image = NULL, size_t length = kUnbounded);
    virtual ~CMemPack() {}

    BYTE* GetImage() const { return m_pImage; }
    DWORD GetPosition() const;
    size_t GetLength() const { return m_pImage ? m_nLength : 0; }
    size_t GetRemaining() const;
    BOOL IsFailed() const { return m_bFailed; }
    void ClearFailed() { m_bFailed = FALSE; }

    // Absolute, from the image's first byte; FALSE (and failed) past the end.
    BOOL Seek(DWORD offset);

    char ReadChar();
    BYTE ReadByte();
    WORD ReadWord();
    short ReadShort();
    DWORD ReadDword();
    int ReadInt();
    float ReadFloat();
    BOOL ReadBytes(void* buffer, size_t count);
    // Bytes up to a zero byte, which is consumed. FALSE, target unchanged, when
    // no zero byte is left.
    BOOL ReadString(CString& out);
    BOOL ReadWideString(CStringW& out);
    // A count in the growing form: one byte; 0xFF and 16 bits; 0xFF, 0xFFFF and
    // 32 bits.
    BOOL ReadGrowingCount(DWORD& count);
    // Where the cursor is, without reading (NULL without an image).
    const BYTE* Peek() const { return m_pImage ? m_pCursor : NULL; }
    BOOL SkipBytes(size_t count);

    void WriteByte(BYTE v);
    void WriteByte(char v) { WriteByte(static_cast<BYTE>(v)); }
    void WriteWord(WORD v);
    void WriteWord(short v) { WriteWord(static_cast<WORD>(v)); }
    void WriteDword(DWORD v);
    void WriteDword(int v) { WriteDword(static_cast<DWORD>(v)); }
    void WriteInt(int v) { WriteDword(static_cast<DWORD>(v)); }
    void WriteBytes(const void* buffer, size_t count);
    // Every unit of the text, low byte first, then a zero unit.
    void WriteString(LPCWSTR text);

protected:
    // Points the pack at a new image (NULL for none) and clears the failure.
    void SetImage(BYTE* image, size_t length);

private:
    BOOL Take(size_t count);  // room for count more bytes at the cursor

    BYTE* m_pImage;
    BYTE* m_pCursor;
    size_t m_nLength;
    BOOL m_bFailed;
};

// A file read whole and unchanged. It owns its image.
class CMemPackReadFile : public CMemPack
{
public:
    CMemPackReadFile() : m_dwSize(0) {}
    // Does not free: owners call Close.
    ~CMemPackReadFile() override {}

    BOOL Open(LPCSTR path);
    virtual void Close();
    DWORD GetSize() const { return m_dwSize; }

protected:
    // Takes a heap image (from the process heap) as this pack's own.
    void Adopt(BYTE* image, DWORD size);

    DWORD m_dwSize;
};

// A compressed data file, inflated into memory.
class CMemPackDecodeFile : public CMemPackReadFile
{
public:
    BOOL Open(LPCSTR path);
    // Entry index of a multi-entry compressed file.
    BOOL Open(LPCSTR path, UINT index);
    BOOL OpenEntry(LPCSTR path, UINT index) { return Open(path, index); }
    void Close() override;

protected:
    // Inflates an envelope held in memory into this pack's image.
    BOOL OpenEnvelope(const BYTE* envelope, size_t length);
};

// The language variant of a compressed data file that holds one per language.
class CMemPackDecodeLocalizeFile : public CMemPackDecodeFile
{
public:
    CMemPackDecodeLocalizeFile() : m_nLanguage(-1) {}

    // A negative slot goes back to the client's own language.
    void SetLanguage(int slot) { m_nLanguage = slot; }
    BOOL Open(LPCSTR path);

private:
    int m_nLanguage;
};

// The language slot of the client, from the code page of its localisation
// record: 932 -> 0, 949 -> 1, 950 -> 2, 936 -> 3, any other -> 4. The
// application sets the code page once the record is read; 949 until then.
const int kLanguageSlotCount = 5;
void SetClientCodePage(int codePage);
int GetLanguageSlot();
int LanguageSlotOfCodePage(int codePage);

// Result codes of InflateMemory and InflateFile.
enum EInflateResult
{
    kInflateOk = 0,
    kInflateNoMemory = 2,
    kInflateBadMagic = 3,
    kInflateSourceFailed = 4,
    kInflateTargetFailed = 5,
    kInflateBadArgument = 6,
    // negative: the zlib error. A stream that ends early, or yields fewer bytes
    // than the envelope states, is Z_DATA_ERROR; one cut short is Z_BUF_ERROR.
};

// Inflates an envelope into a new process-heap buffer. On success *out and
// *outLength are the data; on failure *out is NULL. Free with FreeInflated.
int InflateMemory(const void* envelope, DWORD length, BYTE** out, DWORD* outLength, HWND progressWindow,
                  UINT progressMessage);
int FreeInflated(void* buffer);
// Inflates a file holding one envelope into a new plain file; on failure the
// target is deleted.
int InflateFile(LPCSTR sourcePath, LPCSTR targetPath, HWND progressWindow, UINT progressMessage);
inline int InflatePackedFile(LPCSTR sourcePath, LPCSTR targetPath, HWND progressWindow, UINT progressMessage)
{
    return InflateFile(sourcePath, targetPath, progressWindow, progressMessage);
}

// Reads a whole file into a new process-heap block. FALSE for a missing or
// unreadable file, one too large to be a data file, or an empty one unless
// allowEmpty (then TRUE with no block).
BOOL ReadWholeFile(LPCSTR path, BYTE** image, DWORD* size, BOOL allowEmpty = FALSE);
