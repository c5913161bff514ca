// Files of the framework layer: CFile over a system file handle, CStdioFile
// over a C stream (text lines), CFileFind, and CFileException.
//
// Unlike the original, nothing here throws: Open reports failure by its
// result (and fills the optional CFileException), the opening constructors
// leave the file closed (m_hFile == hFileNull) when the open fails, Read
// returns the bytes actually read (0 on failure), Rename and Remove return
// FALSE, and GetLastError()-style details go to the exception object when
// one is given. Sizes and positions are 64-bit.
#pragma once

#include "platform/afx/AfxCore.h"
#include "platform/afx/AfxString.h"

#include <cstdio>

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCSTR lpszArchiveName = NULL)
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName) {}

    // Maps a system error code to a cause.
    static int PASCAL OsErrorToException(LONG lOsError);

    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

struct CFileStatus {
    FILETIME m_ctime;   // creation
    FILETIME m_mtime;   // last write
    FILETIME m_atime;   // last access
    ULONGLONG m_size;
    BYTE m_attribute;   // CFile::Attribute bits
    char m_szFullName[MAX_PATH];
};

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000
    };
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20 };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;  // INVALID_HANDLE_VALUE

    CFile();
    explicit CFile(HANDLE hFile);  // wraps the handle: Close() closes it, the destructor does not
    CFile(LPCSTR lpszFileName, UINT nOpenFlags);
    CFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    virtual ~CFile();

    operator HANDLE() const { return m_hFile; }

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL);

    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);  // new position, or (ULONGLONG)-1 on failure
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(ULONGLONG dwNewLen);
    virtual ULONGLONG GetLength() const;

    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Flush();
    virtual void Close();
    virtual void Abort();  // closes without reporting anything

    virtual CString GetFileName() const;   // "name.ext"
    virtual CString GetFileTitle() const;  // "name"
    virtual CString GetFilePath() const;   // the path as opened
    virtual void SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL PASCAL GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus);
    static BOOL PASCAL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);
    static BOOL PASCAL Remove(LPCSTR lpszFileName);

    HANDLE m_hFile;

protected:
    BOOL OpenW(const CStringW& strPath, UINT nOpenFlags, CFileException* pError);

    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};

// A file read and written through a C stream; text mode (the default unless
// typeBinary is given) turns "\r\n" into "\n" and back.
class CStdioFile : public CFile {
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile();
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags);
    CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags);
    virtual ~CStdioFile();

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;
    virtual BOOL Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError = NULL) override;

    // One line without its line feed; FALSE at end of file with nothing read.
    virtual BOOL ReadString(CString& rString);
    // At most nMax-1 characters including the line feed; NULL at end of file.
    virtual LPSTR ReadString(LPSTR lpsz, UINT nMax);
    virtual void WriteString(LPCSTR lpsz);

    virtual ULONGLONG GetPosition() const override;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    virtual ULONGLONG GetLength() const override;
    virtual UINT Read(void* lpBuf, UINT nCount) override;
    virtual void Write(const void* lpBuf, UINT nCount) override;
    virtual void Flush() override;
    virtual void Close() override;
    virtual void Abort() override;

    FILE* m_pStream;

private:
    BOOL AttachStream(UINT nOpenFlags, CFileException* pError);
};

// Directory search: FindFile starts, then each FindNextFile moves to the next
// match and answers FALSE when the match it moved to is the last one.
class CFileFind : public CObject {
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind();
    virtual ~CFileFind();

    virtual BOOL FindFile(LPCSTR pstrName = NULL, DWORD dwUnused = 0);  // NULL: "*.*"
    virtual BOOL FindNextFile();
    void Close();

    ULONGLONG GetLength() const;
    virtual CString GetFileName() const;
    virtual CString GetFilePath() const;
    virtual CString GetFileTitle() const;
    virtual CString GetRoot() const;
    BOOL GetLastWriteTime(FILETIME* pTimeStamp) const;
    BOOL GetCreationTime(FILETIME* pTimeStamp) const;
    BOOL MatchesMask(DWORD dwMask) const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsCompressed() const { return MatchesMask(FILE_ATTRIBUTE_COMPRESSED); }
    BOOL IsSystem() const { return MatchesMask(FILE_ATTRIBUTE_SYSTEM); }
    BOOL IsHidden() const { return MatchesMask(FILE_ATTRIBUTE_HIDDEN); }
    BOOL IsTemporary() const { return MatchesMask(FILE_ATTRIBUTE_TEMPORARY); }
    BOOL IsNormal() const { return MatchesMask(FILE_ATTRIBUTE_NORMAL); }
    BOOL IsArchived() const { return MatchesMask(FILE_ATTRIBUTE_ARCHIVE); }

private:
    HANDLE m_hContext;
    WIN32_FIND_DATAW m_found;     // the current match
    WIN32_FIND_DATAW m_next;      // the match after it, read ahead
    BOOL m_bHaveFound;
    BOOL m_bHaveNext;
    CString m_strRoot;            // folder of the search, with a trailing separator

    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;
};
