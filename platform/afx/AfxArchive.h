// The framework's archive, as far as the client serialises with it: a stream
// over a file that stores or loads element counts and wide strings in the
// framework's encodings. A read past the file's end or a length the file
// cannot hold fails and stays failed; nothing throws.
#pragma once

#include "platform/afx/AfxFile.h"
#include "platform/afx/AfxString.h"

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode);

    BOOL IsStoring() const { return m_mode == store; }
    BOOL IsLoading() const { return m_mode == load; }
    BOOL IsFailed() const { return m_failed; }
    void SetFailed() { m_failed = TRUE; }
    CFile* GetFile() const { return m_pFile; }

    // Raw bytes; FALSE (and failed) when the file ends first.
    BOOL Read(void* out, UINT bytes);
    void Write(const void* data, UINT bytes);
    // Bytes left to load.
    ULONGLONG GetRemaining() const;

    // Counts: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
    void WriteCount(DWORD_PTR count);
    // FALSE when the count is unreadable or larger than maxCount.
    BOOL ReadCount(DWORD_PTR* count, DWORD_PTR maxCount);

private:
    CFile* m_pFile;
    UINT m_mode;
    BOOL m_failed;
};

// A string in the archive's wide-string encoding: the Unicode marker, the
// length in characters, then the UTF-16 code units. Reading also accepts a
// narrow string (converted from the system code page). FALSE on failure.
BOOL ArchiveReadWideString(CArchive& ar, CStringW& out);
void ArchiveWriteWideString(CArchive& ar, const CStringW& text);
