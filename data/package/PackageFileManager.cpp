#include "data/package/PackageFileManager.h"

#include "data/Checksum.h"
#include "data/mempack/MemPack.h"
#include "platform/seams/GameClock.h"

namespace
{
// The count's growing form: one byte below 0xFF; 0xFF and 16 bits below
// 0xFFFF; 0xFF, 0xFFFF and 32 bits.
const DWORD kCountHeadMaxBytes = 7;
}  // namespace

// ---------------------------------------------------------------------------
// CPackedDataCash

CPackedDataCash::CPackedDataCash(DWORD index, BYTE* data, DWORD size)
    : m_dwIndex(index), m_pData(data), m_dwSize(size), m_nRefCount(0)
{
}

CPackedDataCash::~CPackedDataCash()
{
    if (m_pData)
        HeapFree(GetProcessHeap(), 0, m_pData);
}

// ---------------------------------------------------------------------------
// CPackedDataCashList

CPackedDataCashList::CPackedDataCashList(DWORD limit) : m_dwLimit(limit) {}

CPackedDataCashList::~CPackedDataCashList()
{
    DeleteAll();
}

void CPackedDataCashList::DeleteAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CPackedDataCash* CPackedDataCashList::Add(DWORD index, BYTE* data, DWORD size)
{
    POSITION pos = GetTailPosition();
    while (pos != NULL && static_cast<DWORD>(GetCount()) >= m_dwLimit)
    {
        POSITION here = pos;
        CPackedDataCash* entry = GetPrev(pos);
        if (entry->m_nRefCount < 1)
        {
            RemoveAt(here);
            delete entry;
        }
    }
    CPackedDataCash* entry = new (std::nothrow) CPackedDataCash(index, data, size);
    if (entry)
        AddHead(entry);
    return entry;
}

void CPackedDataCashList::MoveToFront(POSITION position)
{
    if (position == NULL || position == GetHeadPosition())
        return;
    CPackedDataCash* entry = GetAt(position);
    RemoveAt(position);
    AddHead(entry);
}

POSITION CPackedDataCashList::FindByIndex(DWORD index) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;)
    {
        POSITION here = pos;
        if (GetNext(pos)->m_dwIndex == index)
            return here;
    }
    return NULL;
}

// ---------------------------------------------------------------------------
// CPackedDataHandle

CPackedDataHandle::CPackedDataHandle(BOOL freeOnRelease)
    : m_dwIndex(CPackageFileManager::kNoEntry), m_pBlock(NULL), m_dwSize(0), m_pManager(NULL),
      m_bFreeOnRelease(freeOnRelease)
{
}

CPackedDataHandle::~CPackedDataHandle()
{
    if (m_pManager)
        m_pManager->Release(m_dwIndex, m_bFreeOnRelease);
}

BOOL CPackedDataHandle::Attach(CPackageFileManager* manager, DWORD index, DWORD size, BYTE* block)
{
    m_pManager = manager;
    m_dwIndex = index;
    m_dwSize = size;
    m_pBlock = block;
    if (manager)
        manager->AddRef(index);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CPackageFileManager

CPackageFileManager::CPackageFileManager(DWORD cacheLimit)
    : m_cache(cacheLimit), m_hFile(INVALID_HANDLE_VALUE), m_dwLastUse(0)
{
}

CPackageFileManager::~CPackageFileManager()
{
    CloseFile();
    ClearCache();
}

void CPackageFileManager::CloseFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CPackageFileManager::ReadAt(ULONGLONG offset, void* buffer, DWORD size)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!SetFilePointerEx(m_hFile, to, NULL, FILE_BEGIN))
        return FALSE;
    DWORD done = 0;
    return size == 0 || (::ReadFile(m_hFile, buffer, size, &done, NULL) && done == size);
}

BOOL CPackageFileManager::Open(LPCSTR path)
{
    CSingleLock lock(&m_lock, TRUE);
    CloseFile();
    m_index.clear();
    m_hFile = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;

    BOOL ok = FALSE;
    LARGE_INTEGER fileSize;
    if (GetFileSizeEx(m_hFile, &fileSize))
    {
        BYTE head[kCountHeadMaxBytes];
        DWORD want = fileSize.QuadPart < kCountHeadMaxBytes ? static_cast<DWORD>(fileSize.QuadPart) : kCountHeadMaxBytes;
        DWORD count = 0;
        CMemPack reader(head, want);
        if (want > 0 && ReadAt(0, head, want) && reader.ReadGrowingCount(count))
        {
            // count + 1 offsets must fit in what follows the count.
            ULONGLONG tableStart = reader.GetPosition();
            ULONGLONG tableBytes = (static_cast<ULONGLONG>(count) + 1) * 4;
            if (tableStart + tableBytes <= static_cast<ULONGLONG>(fileSize.QuadPart))
            {
                std::vector<BYTE> table(static_cast<size_t>(tableBytes));
                if (ReadAt(tableStart, table.data(), static_cast<DWORD>(tableBytes)))
                {
                    CMemPack offsets(table.data(), table.size());
                    m_index.resize(count);
                    DWORD previous = offsets.ReadDword();
                    ok = TRUE;
                    for (DWORD i = 0; i < count && ok; ++i)
                    {
                        DWORD next = offsets.ReadDword();
                        ok = next >= previous;
                        m_index[i].offset = previous;
                        m_index[i].size = next - previous;
                        previous = next;
                    }
                    // The offsets never decrease: the last one bounds every entry.
                    ok = ok && previous <= static_cast<ULONGLONG>(fileSize.QuadPart);
                }
            }
        }
    }
    if (!ok)
    {
        CloseFile();
        m_index.clear();
        m_cache.DeleteAll();
        return FALSE;
    }
    m_strPath = path;
    m_dwLastUse = GameTimeMs();
    return TRUE;
}

BOOL CPackageFileManager::Unpack(BYTE* bytes, DWORD size, BYTE** unpacked, DWORD* unpackedSize)
{
    *unpacked = bytes;
    *unpackedSize = size;
    return TRUE;
}

BOOL CPackageFileManager::ReadEntry(DWORD index, CPackedDataHandle& handle)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index >= m_index.size())
        return FALSE;

    POSITION cached = m_cache.FindByIndex(index);
    if (cached != NULL)
    {
        CPackedDataCash* entry = m_cache.GetAt(cached);
        handle.Attach(this, index, entry->m_dwSize, entry->m_pData);
        m_cache.MoveToFront(cached);
        m_dwLastUse = GameTimeMs();
        return TRUE;
    }

    const CDataIndex& where = m_index[index];
    if (where.size == 0)
    {
        if (m_cache.Add(index, NULL, 0) == NULL)
            return FALSE;
        handle.Attach(this, index, 0, NULL);
        m_dwLastUse = GameTimeMs();
        return TRUE;
    }

    if (m_hFile == INVALID_HANDLE_VALUE)
        return FALSE;
    BYTE* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, where.size));
    if (block == NULL)
        return FALSE;
    if (!ReadAt(where.offset, block, where.size))
    {
        HeapFree(GetProcessHeap(), 0, block);
        return FALSE;
    }
    BYTE* bytes = NULL;
    DWORD size = 0;
    if (!Unpack(block, where.size, &bytes, &size))
    {
        HeapFree(GetProcessHeap(), 0, block);
        return FALSE;
    }
    if (bytes != block)
        HeapFree(GetProcessHeap(), 0, block);
    if (m_cache.Add(index, bytes, size) == NULL)
    {
        if (bytes)
            HeapFree(GetProcessHeap(), 0, bytes);
        return FALSE;
    }
    handle.Attach(this, index, size, bytes);
    m_dwLastUse = GameTimeMs();
    return TRUE;
}

BOOL CPackageFileManager::AddRef(DWORD index)
{
    CSingleLock lock(&m_lock, TRUE);
    POSITION pos = m_cache.FindByIndex(index);
    if (pos != NULL)
        ++m_cache.GetAt(pos)->m_nRefCount;
    return TRUE;
}

BOOL CPackageFileManager::Release(DWORD index, BOOL discard)
{
    CSingleLock lock(&m_lock, TRUE);
    POSITION pos = m_cache.FindByIndex(index);
    if (pos == NULL)
        return TRUE;
    CPackedDataCash* entry = m_cache.GetAt(pos);
    --entry->m_nRefCount;
    if (discard && entry->m_nRefCount < 1)
    {
        m_cache.RemoveAt(pos);
        delete entry;
    }
    return TRUE;
}

void CPackageFileManager::ClearCache()
{
    CSingleLock lock(&m_lock, TRUE);
    m_cache.DeleteAll();
}

// ---------------------------------------------------------------------------
// CPackageFileManagerList

CPackageFileManagerList::~CPackageFileManagerList()
{
    RemoveAll();
}

CPackageFileManager* CPackageFileManagerList::FindByPath(LPCSTR path) const
{
    if (path == NULL)
        return NULL;
    for (POSITION pos = GetHeadPosition(); pos != NULL;)
    {
        CPackageFileManager* manager = GetNext(pos);
        if (lstrcmpiA(manager->GetPath(), path) == 0)
            return manager;
    }
    return NULL;
}

void CPackageFileManagerList::RemoveAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CPackageFileManagerList::ExpireIdle(DWORD maxIdleMs)
{
    DWORD now = GameTimeMs();
    for (POSITION pos = GetHeadPosition(); pos != NULL;)
    {
        POSITION here = pos;
        CPackageFileManager* manager = GetNext(pos);
        if (TickDiff(manager->GetLastUse(), now) >= maxIdleMs)
        {
            RemoveAt(here);
            delete manager;
        }
    }
}
