// The engine's read-only file interface and the shared byte buffer in which file
// data travels to whoever parses it. Parsers see an IFile and never know whether
// the bytes come from a loose file, an unpacked package entry or a window of
// another file.
#pragma once

#include <windows.h>

class IFile
{
public:
    virtual ~IFile() {}
    virtual DWORD GetSize() = 0;
    // Bytes copied; 0 on failure, at the end, or for a count of 0.
    virtual DWORD Read(void* buffer, DWORD count) = 0;
    virtual BOOL SeekToBegin() = 0;
    virtual BOOL Skip(LONG delta) = 0;
    virtual BOOL Seek(LONG position) = 0;
    virtual void Close() = 0;
    virtual BOOL IsOpen() = 0;
};

// A loose file on disk, opened for shared reading.
class CWinFile : public IFile
{
public:
    CWinFile();
    ~CWinFile() override;

    // Does not close a handle that is already open.
    BOOL Open(const char* path);

    DWORD GetSize() override;  // the low 32 bits of the size
    DWORD Read(void* buffer, DWORD count) override;
    BOOL SeekToBegin() override;
    BOOL Skip(LONG delta) override;
    BOOL Seek(LONG position) override;
    void Close() override;
    BOOL IsOpen() override;

private:
    CWinFile(const CWinFile&) = delete;
    CWinFile& operator=(const CWinFile&) = delete;

    HANDLE m_hFile;
};

// A file over a memory block, normally someone else's (an unpacked package
// entry). Only an owned block is freed, from the process heap, by Close or the
// destructor.
class CWinMemFile : public IFile
{
public:
    CWinMemFile(const void* data, DWORD size, BOOL ownsBlock = FALSE);
    ~CWinMemFile() override;

    DWORD GetSize() override;
    DWORD Read(void* buffer, DWORD count) override;
    BOOL SeekToBegin() override;
    BOOL Skip(LONG delta) override;  // FALSE below 0; no upper bound (reads there give 0)
    BOOL Seek(LONG position) override;
    void Close() override;
    BOOL IsOpen() override;

    virtual void FreeBlock(void* block);
    virtual void CopyBytes(void* destination, const void* source, DWORD count);

    // Hands the block back without freeing it; the file is closed afterwards.
    void* Detach();

private:
    CWinMemFile(const CWinMemFile&) = delete;
    CWinMemFile& operator=(const CWinMemFile&) = delete;

    DWORD m_dwPosition;
    DWORD m_dwSize;
    BYTE* m_pData;
    BOOL m_bOwnsBlock;
};

// A window of known offset and size inside another open file, sharing the
// parent's position. Reads stop at the window's end, so a reader that trusts
// the size it is given cannot run into the next embedded file. The window
// counts its own position: nothing else may move the parent meanwhile.
class CPartialFile : public IFile
{
public:
    // Positions the parent at the window's first byte.
    CPartialFile(IFile* parent, DWORD offset, DWORD size);

    DWORD GetSize() override;
    DWORD Read(void* buffer, DWORD count) override;
    BOOL SeekToBegin() override;
    BOOL Skip(LONG delta) override;
    BOOL Seek(LONG position) override;
    void Close() override;  // the parent stays open
    BOOL IsOpen() override;

private:
    IFile* m_pParent;
    DWORD m_dwOffset;
    DWORD m_dwSize;
    LONGLONG m_position;  // from the window's start
};

// Handle to a reference-counted, chainable byte buffer. A 16-byte header lies in
// front of the 16-byte aligned data: "BUFF", the count, the next buffer's
// handle, a reserved word. Copying a handle does not share: use operator=.
class CRefBuffer
{
public:
    static constexpr DWORD kMagic = 0x46465542;  // "BUFF"

    CRefBuffer() : m_pData(NULL) {}
    CRefBuffer(const CRefBuffer& other);
    ~CRefBuffer() { Release(); }

    // Releases what the handle held, then allocates; FALSE leaves a null handle.
    BOOL Allocate(UINT size);
    void Release();
    CRefBuffer& operator=(const CRefBuffer& other);

    // Puts the other buffer at the end of this chain; its position there (0 for a
    // null handle).
    int Append(const CRefBuffer& other);
    CRefBuffer* GetNext() const;

    BYTE* GetData() const { return m_pData; }
    // The size given to Allocate (0 for a null handle).
    UINT GetSize() const;
    BOOL IsNull() const { return m_pData == NULL; }
    LONG GetRefCount() const;

private:
    struct SHeader;
    SHeader* Header() const;

    BYTE* m_pData;
};
