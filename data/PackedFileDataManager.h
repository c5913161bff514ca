// A packed-file index: for a 32-bit resource id, which package file holds it and
// which entry of that package it is. The application holds five of these and
// picks one by the id's top byte.
#pragma once

#include <windows.h>

class CPackedFileDataManager
{
public:
    // Results of LoadIndex in its error variable.
    enum ELoadError
    {
        kLoadOk = 0,
        kLoadNoMemory = 1,
        kLoadCannotOpen = 2,
        kLoadShortRead = 3,
        kLoadMalformed = 4,
        kLoadBadCrc = 5,
        kLoadConflict = 6,
    };

    struct CPackageInfo;

    // One resource: its entry number inside its package, and the package.
    struct CPackedData
    {
        DWORD offset;
        const CPackageInfo* package;
    };

    struct CPackageInfo
    {
        CString path;
        CPackedData* entries;  // owned
        DWORD count;
    };

    CPackedFileDataManager();
    virtual ~CPackedFileDataManager();

    // Reads one index file. folder (may be NULL) is put in front of every package
    // name, with a backslash when it does not end in one. FALSE with the reason in
    // *error; what was read before a failure stays loaded.
    BOOL LoadIndex(LPCSTR indexPath, LPCSTR folder, BOOL shortIds, BOOL clearFirst, int* error);

    // FALSE, nothing changed, for an id that is not in the index.
    BOOL Find(DWORD id, DWORD& offset, CString& packagePath) const;
    BOOL Find(WORD high, WORD low, DWORD& offset, CString& packagePath) const;
    BOOL FindShortId(WORD id, DWORD& offset, CString& packagePath) const;

    void Clear();
    INT_PTR GetCount() const { return m_map.GetCount(); }

private:
    CPackedFileDataManager(const CPackedFileDataManager&) = delete;
    CPackedFileDataManager& operator=(const CPackedFileDataManager&) = delete;

    int ParseIndex(class CMemPack& in, const CString& prefix, BOOL shortIds);
    void ReserveMap(size_t moreEntries);

    CTypedPtrList<CPtrList, CPackageInfo*> m_packages;
    CMap<DWORD, DWORD, CPackedData*, CPackedData*> m_map;
};
