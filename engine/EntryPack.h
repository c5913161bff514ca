// "PRES" entry packs: several embedded files in one data file. The header is
// the magic, the end offset (the pack's total size), the entry count and one
// start offset per entry from the file's start; entry i runs to the start of
// entry i + 1, the last one to the end offset. Readers hand an entry to code
// that expects a whole file through a CPartialFile window.
#pragma once

#include <vector>

#include "engine/File.h"

class C3DResource;
class IResourceCreator;

class CEntryPack
{
public:
    static const DWORD kMagic = 0x53455250;  // "PRES"
    static const DWORD kHeaderBytes = 12;

    CEntryPack();

    // Reads the header from the start of the file. The pack is refused (FALSE,
    // no entries) for a wrong magic, no entries, an offset table that does not
    // fit the file, an end offset past the file, or an entry that starts
    // before the table's end, past the end offset or before its predecessor.
    BOOL Open(IFile* file);
    void Close();

    BOOL IsOpen() const { return !m_starts.empty(); }
    DWORD GetCount() const { return static_cast<DWORD>(m_starts.size()); }
    DWORD GetEndOffset() const { return m_dwEnd; }
    // Start and size of entry index; FALSE for a number not below the count.
    BOOL GetEntry(DWORD index, DWORD* start, DWORD* size) const;

    // The resource the creator makes from entry index read through a window
    // of file; NULL for a refused pack, a bad number or a failed creation.
    C3DResource* CreateResource(IFile* file, DWORD index, IResourceCreator* creator) const;

private:
    std::vector<DWORD> m_starts;
    DWORD m_dwEnd;
};
