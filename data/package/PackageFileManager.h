// Package files: one file on disk holding an offset table and the entries'
// bytes. A manager opens one package and hands out entries by number; entries
// read stay in a per-package cache, most recently used first, counted while
// handles hold them.
#pragma once

#include <windows.h>

#include <vector>

class CPackageFileManager;

// One cached entry. Its block comes from the process heap and is owned here.
class CPackedDataCash
{
public:
    CPackedDataCash(DWORD index, BYTE* data, DWORD size);
    virtual ~CPackedDataCash();

    DWORD m_dwIndex;
    BYTE* m_pData;
    DWORD m_dwSize;
    LONG m_nRefCount;

private:
    CPackedDataCash(const CPackedDataCash&) = delete;
    CPackedDataCash& operator=(const CPackedDataCash&) = delete;
};

// Head: most recently used; tail: least.
class CPackedDataCashList : public CTypedPtrList<CPtrList, CPackedDataCash*>
{
public:
    explicit CPackedDataCashList(DWORD limit);
    virtual ~CPackedDataCashList();

    // Evicts unheld entries from the tail while the list holds the limit or
    // more, then adds the new entry (count 0) at the head. Held entries are never
    // evicted, so the list may grow past the limit. NULL when out of memory.
    virtual CPackedDataCash* Add(DWORD index, BYTE* data, DWORD size);
    virtual void MoveToFront(POSITION position);
    POSITION FindByIndex(DWORD index) const;
    void DeleteAll();

    DWORD GetLimit() const { return m_dwLimit; }

private:
    DWORD m_dwLimit;
};

// A caller's counted reference to one cached entry, kept on the stack for the
// span of one read. It must not outlive its manager. Readers use the block and
// size directly; a size of 0 names an empty entry.
class CPackedDataHandle
{
public:
    explicit CPackedDataHandle(BOOL freeOnRelease = FALSE);
    ~CPackedDataHandle();

    BOOL Attach(CPackageFileManager* manager, DWORD index, DWORD size, BYTE* block);

    DWORD m_dwIndex;  // 0xFFFFFFFF while empty
    BYTE* m_pBlock;
    DWORD m_dwSize;
    CPackageFileManager* m_pManager;
    BOOL m_bFreeOnRelease;

private:
    CPackedDataHandle(const CPackedDataHandle&) = delete;
    CPackedDataHandle& operator=(const CPackedDataHandle&) = delete;
};
typedef CPackedDataHandle CPackageDataHandle;

class CPackageFileManager
{
public:
    struct CDataIndex
    {
        DWORD offset;
        DWORD size;
    };

    static constexpr DWORD kNoEntry = 0xFFFFFFFF;

    // cacheLimit: 20 for the file reader's worker, 0 for the main thread's reads.
    explicit CPackageFileManager(DWORD cacheLimit);
    virtual ~CPackageFileManager();

    // Reads the entry count and the offset table. FALSE for a missing file, a
    // short table, decreasing offsets, a count the file cannot hold, or an
    // entry that runs past the end of the file (so that no read allocates for
    // bytes that are not there).
    virtual BOOL Open(LPCSTR path);
    virtual CPackedDataCashList& GetCacheList() { return m_cache; }
    // The hook through which a derived package type would transform an entry;
    // here the bytes are handed back unchanged.
    virtual BOOL Unpack(BYTE* bytes, DWORD size, BYTE** unpacked, DWORD* unpackedSize);

    // Fills an empty handle with entry index and adds one reference. FALSE (the
    // handle untouched) for an index past the table, no memory or a short read.
    BOOL ReadEntry(DWORD index, CPackedDataHandle& handle);
    BOOL GetData(DWORD index, CPackedDataHandle* handle) { return handle && ReadEntry(index, *handle); }
    BOOL AddRef(DWORD index);
    // discard: the entry leaves the cache when its last reference goes.
    BOOL Release(DWORD index, BOOL discard);
    void ClearCache();

    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }
    const CString& GetPath() const { return m_strPath; }
    DWORD GetLastUse() const { return m_dwLastUse; }
    DWORD GetEntryCount() const { return static_cast<DWORD>(m_index.size()); }

private:
    CPackageFileManager(const CPackageFileManager&) = delete;
    CPackageFileManager& operator=(const CPackageFileManager&) = delete;

    void CloseFile();
    BOOL ReadAt(ULONGLONG offset, void* buffer, DWORD size);

    CPackedDataCashList m_cache;
    CCriticalSection m_lock;
    std::vector<CDataIndex> m_index;
    HANDLE m_hFile;
    CString m_strPath;
    DWORD m_dwLastUse;
};

// Open packages of one thread, found by path.
class CPackageFileManagerList : public CTypedPtrList<CPtrList, CPackageFileManager*>
{
public:
    CPackageFileManagerList() {}
    virtual ~CPackageFileManagerList();

    // Compared without regard to case (multi-byte aware); NULL when not open.
    CPackageFileManager* FindByPath(LPCSTR path) const;
    void RemoveAll();
    // Deletes every manager unused for maxIdleMs or longer.
    void ExpireIdle(DWORD maxIdleMs);

private:
    CPackageFileManagerList(const CPackageFileManagerList&) = delete;
    CPackageFileManagerList& operator=(const CPackageFileManagerList&) = delete;
};
