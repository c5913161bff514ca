#include "engine/File.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

// ---------------------------------------------------------------------------
// CWinFile

CWinFile::CWinFile() : m_hFile(INVALID_HANDLE_VALUE) {}

CWinFile::~CWinFile()
{
    Close();
}

BOOL CWinFile::Open(const char* path)
{
    SECURITY_ATTRIBUTES security = {};
    security.nLength = sizeof(security);
    security.lpSecurityDescriptor = NULL;
    security.bInheritHandle = FALSE;
    HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    m_hFile = h;
    return TRUE;
}

DWORD CWinFile::GetSize()
{
    return GetFileSize(m_hFile, NULL);
}

DWORD CWinFile::Read(void* buffer, DWORD count)
{
    if (count == 0)
        return 0;
    DWORD done = 0;
    if (!::ReadFile(m_hFile, buffer, count, &done, NULL))
        return 0;
    return done;
}

BOOL CWinFile::SeekToBegin()
{
    return SetFilePointer(m_hFile, 0, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

BOOL CWinFile::Skip(LONG delta)
{
    return SetFilePointer(m_hFile, delta, NULL, FILE_CURRENT) != INVALID_SET_FILE_POINTER;
}

BOOL CWinFile::Seek(LONG position)
{
    return SetFilePointer(m_hFile, position, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
}

void CWinFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CWinFile::IsOpen()
{
    return m_hFile != INVALID_HANDLE_VALUE;
}

// ---------------------------------------------------------------------------
// CWinMemFile

CWinMemFile::CWinMemFile(const void* data, DWORD size, BOOL ownsBlock)
    : m_dwPosition(0), m_dwSize(size), m_pData(static_cast<BYTE*>(const_cast<void*>(data))),
      m_bOwnsBlock(ownsBlock)
{
}

CWinMemFile::~CWinMemFile()
{
    // Not the virtual Close: a derived part is already gone here.
    m_dwPosition = 0;
    m_dwSize = 0;
    if (m_pData && m_bOwnsBlock)
        HeapFree(GetProcessHeap(), 0, m_pData);
    m_pData = NULL;
}

DWORD CWinMemFile::GetSize()
{
    return m_dwSize;
}

DWORD CWinMemFile::Read(void* buffer, DWORD count)
{
    if (count == 0 || m_dwPosition >= m_dwSize || m_pData == NULL)
        return 0;
    DWORD left = m_dwSize - m_dwPosition;
    DWORD n = count < left ? count : left;
    CopyBytes(buffer, m_pData + m_dwPosition, n);
    m_dwPosition += n;
    return n;
}

BOOL CWinMemFile::SeekToBegin()
{
    m_dwPosition = 0;
    return TRUE;
}

BOOL CWinMemFile::Skip(LONG delta)
{
    long long target = static_cast<long long>(m_dwPosition) + delta;
    if (static_cast<LONG>(target) < 0)
        return FALSE;
    m_dwPosition = static_cast<DWORD>(static_cast<LONG>(target));
    return TRUE;
}

BOOL CWinMemFile::Seek(LONG position)
{
    m_dwPosition = static_cast<DWORD>(position);
    return TRUE;
}

void CWinMemFile::Close()
{
    m_dwPosition = 0;
    m_dwSize = 0;
    if (m_pData && m_bOwnsBlock)
        FreeBlock(m_pData);
    m_pData = NULL;
}

BOOL CWinMemFile::IsOpen()
{
    return m_pData != NULL;
}

void CWinMemFile::FreeBlock(void* block)
{
    HeapFree(GetProcessHeap(), 0, block);
}

void CWinMemFile::CopyBytes(void* destination, const void* source, DWORD count)
{
    memcpy(destination, source, count);
}

void* CWinMemFile::Detach()
{
    void* block = m_pData;
    m_dwPosition = 0;
    m_dwSize = 0;
    m_pData = NULL;
    return block;
}

// ---------------------------------------------------------------------------
// CPartialFile

CPartialFile::CPartialFile(IFile* parent, DWORD offset, DWORD size)
    : m_pParent(parent), m_dwOffset(offset), m_dwSize(size), m_position(0)
{
    SeekToBegin();
}

DWORD CPartialFile::GetSize()
{
    return m_dwSize;
}

DWORD CPartialFile::Read(void* buffer, DWORD count)
{
    if (m_pParent == NULL || m_position < 0 || m_position >= m_dwSize)
        return 0;
    const ULONGLONG left = m_dwSize - static_cast<ULONGLONG>(m_position);
    if (count > left)
        count = static_cast<DWORD>(left);
    const DWORD read = m_pParent->Read(buffer, count);
    m_position += read;
    return read;
}

BOOL CPartialFile::SeekToBegin()
{
    return Seek(0);
}

BOOL CPartialFile::Skip(LONG delta)
{
    if (m_pParent == NULL || !m_pParent->Skip(delta))
        return FALSE;
    m_position += delta;
    return TRUE;
}

BOOL CPartialFile::Seek(LONG position)
{
    const LONGLONG target = static_cast<LONGLONG>(m_dwOffset) + position;
    if (m_pParent == NULL || target < 0 || target > 0x7FFFFFFF || !m_pParent->Seek(static_cast<LONG>(target)))
        return FALSE;
    m_position = position;
    return TRUE;
}

void CPartialFile::Close() {}

BOOL CPartialFile::IsOpen()
{
    return m_pParent ? m_pParent->IsOpen() : FALSE;
}

// ---------------------------------------------------------------------------
// CRefBuffer

// The shipped 32-bit layout is exactly 16 bytes; a 64-bit build rounds the
// header up so that the data stays 16-byte aligned. The reserved word keeps the
// size that Allocate was given.
struct CRefBuffer::SHeader
{
    DWORD magic;
    volatile LONG count;
    BYTE* next;
    DWORD size;
};
static_assert(sizeof(void*) != 4 || sizeof(CRefBuffer) == 4, "a handle is one pointer");

static const size_t kHeaderSpace = (sizeof(void*) == 4) ? 16 : 32;

CRefBuffer::SHeader* CRefBuffer::Header() const
{
    return m_pData ? reinterpret_cast<SHeader*>(m_pData - kHeaderSpace) : NULL;
}

CRefBuffer::CRefBuffer(const CRefBuffer& other) : m_pData(NULL)
{
    *this = other;
}

BOOL CRefBuffer::Allocate(UINT size)
{
    Release();
    if (size > 0xFFFFFFFFu - kHeaderSpace)
        return FALSE;
    BYTE* block = static_cast<BYTE*>(_aligned_malloc(size + kHeaderSpace, 16));
    if (block == NULL)
        return FALSE;
    memset(block, 0, kHeaderSpace);
    m_pData = block + kHeaderSpace;
    SHeader* h = Header();
    h->magic = kMagic;
    h->count = 1;
    h->next = NULL;
    h->size = size;
    return TRUE;
}

void CRefBuffer::Release()
{
    SHeader* h = Header();
    if (h == NULL)
        return;
    if (h->count < 2)
    {
        GetNext()->Release();
        _aligned_free(m_pData - kHeaderSpace);
    }
    else
    {
        InterlockedDecrement(&h->count);
    }
    m_pData = NULL;
}

CRefBuffer& CRefBuffer::operator=(const CRefBuffer& other)
{
    if (this == &other || m_pData == other.m_pData)
        return *this;
    Release();
    if (other.m_pData)
    {
        InterlockedIncrement(&other.Header()->count);
        m_pData = other.m_pData;
    }
    return *this;
}

int CRefBuffer::Append(const CRefBuffer& other)
{
    if (m_pData == NULL)
        return 0;
    int position = 1;
    CRefBuffer* last = this;
    while (!last->GetNext()->IsNull())
    {
        last = last->GetNext();
        ++position;
    }
    *last->GetNext() = other;
    return position;
}

CRefBuffer* CRefBuffer::GetNext() const
{
    SHeader* h = Header();
    return h ? reinterpret_cast<CRefBuffer*>(&h->next) : NULL;
}

UINT CRefBuffer::GetSize() const
{
    SHeader* h = Header();
    return h ? h->size : 0;
}

LONG CRefBuffer::GetRefCount() const
{
    SHeader* h = Header();
    return h ? h->count : 0;
}
