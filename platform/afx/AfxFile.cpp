// CFile, CStdioFile and CFileFind over the system's wide-character file
// functions; narrow paths are converted through the framework's code page.
#include "platform/afx/afx.h"

#include <fcntl.h>
#include <io.h>
#include <cstdio>

IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CStdioFile, CFile)
IMPLEMENT_DYNAMIC(CFileFind, CObject)

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

CStringW FullPath(const CStringW& strPath) {
    wchar_t buffer[MAX_PATH];
    DWORD n = GetFullPathNameW(strPath.GetString(), MAX_PATH, buffer, NULL);
    if (n == 0) return strPath;
    if (n < MAX_PATH) return CStringW(buffer, (int)n);
    CStringW strFull;
    DWORD n2 = GetFullPathNameW(strPath.GetString(), n, strFull.GetBuffer((int)n), NULL);
    strFull.ReleaseBuffer(n2 < n ? (int)n2 : 0);
    return strFull.IsEmpty() ? strPath : strFull;
}

// Index just after the last path separator (0 when there is none).
int NameStart(const CString& strPath) {
    int iSlash = strPath.ReverseFind('\\');
    int iForward = strPath.ReverseFind('/');
    int iColon = strPath.ReverseFind(':');
    int i = iSlash > iForward ? iSlash : iForward;
    if (iColon > i) i = iColon;
    return i + 1;
}

CString TitleOf(const CString& strName) {
    int iDot = strName.ReverseFind('.');
    return iDot > 0 ? strName.Left(iDot) : strName;
}

void FillStatus(CFileStatus& rStatus, const WIN32_FILE_ATTRIBUTE_DATA& data, const CString& strFullName) {
    rStatus.m_ctime = data.ftCreationTime;
    rStatus.m_mtime = data.ftLastWriteTime;
    rStatus.m_atime = data.ftLastAccessTime;
    rStatus.m_size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    rStatus.m_attribute = (BYTE)(data.dwFileAttributes & 0xFF);
    lstrcpynA(rStatus.m_szFullName, strFullName.GetString(), MAX_PATH);
}

void SetError(CFileException* pError, DWORD dwOsError, const CString& strName) {
    if (pError == NULL) return;
    pError->m_lOsError = (LONG)dwOsError;
    pError->m_cause = CFileException::OsErrorToException((LONG)dwOsError);
    pError->m_strFileName = strName;
}

}  // namespace

// ---------------------------------------------------------------------------
// CFileException

int PASCAL CFileException::OsErrorToException(LONG lOsError) {
    switch ((DWORD)lOsError) {
    case NO_ERROR: return none;
    case ERROR_FILE_NOT_FOUND: return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
    case ERROR_FILENAME_EXCED_RANGE: return badPath;
    case ERROR_TOO_MANY_OPEN_FILES: return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return accessDenied;
    case ERROR_INVALID_HANDLE: return invalidFile;
    case ERROR_CURRENT_DIRECTORY: return removeCurrentDir;
    case ERROR_CANNOT_MAKE: return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK: return badSeek;
    case ERROR_SHARING_VIOLATION: return sharingViolation;
    case ERROR_LOCK_VIOLATION: return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return diskFull;
    case ERROR_HANDLE_EOF: return endOfFile;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE: return hardIO;
    default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != NULL) *pnHelpContext = 0;
    if (lpszError == NULL || nMaxError == 0) return FALSE;
    CString strText;
    strText.Format("%s: cause %d, system error %ld", m_strFileName.IsEmpty() ? "file" : m_strFileName.GetString(),
                   m_cause, (long)m_lOsError);
    lstrcpynA(lpszError, strText.GetString(), (int)nMaxError);
    return TRUE;
}

BOOL CFileException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (lpszError == NULL || nMaxError == 0) return FALSE;
    char buffer[512];
    if (!GetErrorMessage(buffer, sizeof(buffer), pnHelpContext)) return FALSE;
    CStringW strText(buffer);
    lstrcpynW(lpszError, strText.GetString(), (int)nMaxError);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CFile

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}

CFile::CFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFile::Open(lpszFileName, nOpenFlags, NULL);
}

CFile::CFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {
    CFile::Open(lpszFileName, nOpenFlags, NULL);
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete) CFile::Close();
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    return OpenW(CStringW(lpszFileName), nOpenFlags, pError);
}

BOOL CFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    return OpenW(CStringW(lpszFileName), nOpenFlags, pError);
}

BOOL CFile::OpenW(const CStringW& strPath, UINT nOpenFlags, CFileException* pError) {
    if (m_hFile != hFileNull) CFile::Close();
    if (pError != NULL) {
        pError->m_cause = CFileException::none;
        pError->m_lOsError = 0;
    }
    if (strPath.IsEmpty()) {
        SetError(pError, ERROR_INVALID_NAME, CString());
        return FALSE;
    }
    const CStringW strFull = FullPath(strPath);

    DWORD dwAccess = 0;
    switch (nOpenFlags & 3) {
    case modeRead: dwAccess = GENERIC_READ; break;
    case modeWrite: dwAccess = GENERIC_WRITE; break;
    case modeReadWrite: dwAccess = GENERIC_READ | GENERIC_WRITE; break;
    default: SetError(pError, ERROR_INVALID_PARAMETER, CString(strFull)); return FALSE;
    }
    DWORD dwShare = 0;
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: dwShare = 0; break;
    case shareDenyWrite: dwShare = FILE_SHARE_READ; break;
    case shareDenyRead: dwShare = FILE_SHARE_WRITE; break;
    case shareDenyNone: dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default: SetError(pError, ERROR_INVALID_PARAMETER, CString(strFull)); return FALSE;
    }
    DWORD dwCreate = OPEN_EXISTING;
    if (nOpenFlags & modeCreate) dwCreate = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD dwFlags = FILE_ATTRIBUTE_NORMAL;
    if (nOpenFlags & osNoBuffer) dwFlags |= FILE_FLAG_NO_BUFFERING;
    if (nOpenFlags & osWriteThrough) dwFlags |= FILE_FLAG_WRITE_THROUGH;
    if (nOpenFlags & osRandomAccess) dwFlags |= FILE_FLAG_RANDOM_ACCESS;
    if (nOpenFlags & osSequentialScan) dwFlags |= FILE_FLAG_SEQUENTIAL_SCAN;
    SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    HANDLE h = CreateFileW(strFull.GetString(), dwAccess, dwShare, &sa, dwCreate, dwFlags, NULL);
    if (h == INVALID_HANDLE_VALUE) {
        SetError(pError, GetLastError(), CString(strFull));
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    m_strFileName = strFull;
    return TRUE;
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero, pos;
    zero.QuadPart = 0;
    if (m_hFile == hFileNull || !SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT)) return 0;
    return (ULONGLONG)pos.QuadPart;
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom) {
    DWORD dwMethod = nFrom == begin ? FILE_BEGIN : nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : 0xFFFFFFFF;
    if (m_hFile == hFileNull || dwMethod == 0xFFFFFFFF) return (ULONGLONG)-1;
    LARGE_INTEGER off, pos;
    off.QuadPart = lOff;
    if (!SetFilePointerEx(m_hFile, off, &pos, dwMethod)) return (ULONGLONG)-1;
    return (ULONGLONG)pos.QuadPart;
}

void CFile::SetLength(ULONGLONG dwNewLen) {
    if (Seek((LONGLONG)dwNewLen, begin) == (ULONGLONG)-1) return;
    SetEndOfFile(m_hFile);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    if (m_hFile == hFileNull || !GetFileSizeEx(m_hFile, &size)) return 0;
    return (ULONGLONG)size.QuadPart;
}

UINT CFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0 || lpBuf == NULL || m_hFile == hFileNull) return 0;
    DWORD dwRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &dwRead, NULL)) return 0;
    return (UINT)dwRead;
}

void CFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0 || lpBuf == NULL || m_hFile == hFileNull) return;
    DWORD dwWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &dwWritten, NULL) || dwWritten != nCount)
        TRACE("CFile::Write: %u of %u bytes written to %s\n", (unsigned)dwWritten, nCount, m_strFileName.GetString());
}

void CFile::Flush() {
    if (m_hFile != hFileNull) FlushFileBuffers(m_hFile);
}

void CFile::Close() {
    if (m_hFile != hFileNull) CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Abort() {
    CFile::Close();
}

CString CFile::GetFileName() const {
    return m_strFileName.Mid(NameStart(m_strFileName));
}

CString CFile::GetFileTitle() const {
    return TitleOf(GetFileName());
}

CString CFile::GetFilePath() const {
    return m_strFileName;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const {
    memset(&rStatus, 0, sizeof(rStatus));
    BY_HANDLE_FILE_INFORMATION info;
    if (m_hFile == hFileNull || !GetFileInformationByHandle(m_hFile, &info)) return FALSE;
    WIN32_FILE_ATTRIBUTE_DATA data;
    data.dwFileAttributes = info.dwFileAttributes;
    data.ftCreationTime = info.ftCreationTime;
    data.ftLastAccessTime = info.ftLastAccessTime;
    data.ftLastWriteTime = info.ftLastWriteTime;
    data.nFileSizeHigh = info.nFileSizeHigh;
    data.nFileSizeLow = info.nFileSizeLow;
    FillStatus(rStatus, data, m_strFileName);
    return TRUE;
}

BOOL PASCAL CFile::GetStatus(LPCSTR lpszFileName, CFileStatus& rStatus) {
    memset(&rStatus, 0, sizeof(rStatus));
    if (lpszFileName == NULL || *lpszFileName == '\0') return FALSE;
    const CStringW strFull = FullPath(CStringW(lpszFileName));
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(strFull.GetString(), GetFileExInfoStandard, &data)) return FALSE;
    FillStatus(rStatus, data, CString(strFull));
    return TRUE;
}

BOOL PASCAL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName) {
    if (lpszOldName == NULL || lpszNewName == NULL) return FALSE;
    return MoveFileW(CStringW(lpszOldName).GetString(), CStringW(lpszNewName).GetString());
}

BOOL PASCAL CFile::Remove(LPCSTR lpszFileName) {
    if (lpszFileName == NULL) return FALSE;
    return DeleteFileW(CStringW(lpszFileName).GetString());
}

// ---------------------------------------------------------------------------
// CStdioFile

CStdioFile::CStdioFile() : m_pStream(NULL) {}

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream) {
    if (pOpenStream != NULL) m_hFile = (HANDLE)_get_osfhandle(_fileno(pOpenStream));
}

CStdioFile::CStdioFile(LPCSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
    CStdioFile::Open(lpszFileName, nOpenFlags, NULL);
}

CStdioFile::CStdioFile(LPCWSTR lpszFileName, UINT nOpenFlags) : m_pStream(NULL) {
    CStdioFile::Open(lpszFileName, nOpenFlags, NULL);
}

CStdioFile::~CStdioFile() {
    if (m_pStream != NULL && m_bCloseOnDelete) CStdioFile::Close();
}

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_pStream != NULL) CStdioFile::Close();
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError)) return FALSE;
    return AttachStream(nOpenFlags, pError);
}

BOOL CStdioFile::Open(LPCWSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    if (m_pStream != NULL) CStdioFile::Close();
    if (!CFile::Open(lpszFileName, nOpenFlags & ~(UINT)(typeText | typeBinary), pError)) return FALSE;
    return AttachStream(nOpenFlags, pError);
}

BOOL CStdioFile::AttachStream(UINT nOpenFlags, CFileException* pError) {
    // The stream mode the original chooses for these flags: creating without
    // truncation, or writing without creating, appends every write.
    char szMode[4];
    int nMode = 0;
    if (nOpenFlags & modeCreate) szMode[nMode++] = (nOpenFlags & modeNoTruncate) ? 'a' : 'w';
    else if (nOpenFlags & modeWrite) szMode[nMode++] = 'a';
    else szMode[nMode++] = 'r';
    if ((szMode[0] == 'r' && (nOpenFlags & modeReadWrite)) || (szMode[0] != 'r' && !(nOpenFlags & modeWrite)))
        szMode[nMode++] = '+';
    int nFlags = _O_RDONLY | _O_TEXT;
    if (nOpenFlags & (modeWrite | modeReadWrite)) nFlags ^= _O_RDONLY;
    if (nOpenFlags & typeBinary) {
        szMode[nMode++] = 'b';
        nFlags ^= _O_TEXT;
        nFlags |= _O_BINARY;
    } else {
        szMode[nMode++] = 't';
    }
    szMode[nMode] = '\0';

    int fd = _open_osfhandle((intptr_t)m_hFile, nFlags);
    FILE* pStream = fd != -1 ? _fdopen(fd, szMode) : NULL;
    if (pStream == NULL) {
        if (fd != -1) _close(fd);  // closes the handle too
        else CloseHandle(m_hFile);
        m_hFile = hFileNull;
        m_bCloseOnDelete = FALSE;
        SetError(pError, ERROR_TOO_MANY_OPEN_FILES, m_strFileName);
        m_strFileName.Empty();
        return FALSE;
    }
    m_pStream = pStream;
    return TRUE;
}

BOOL CStdioFile::ReadString(CString& rString) {
    rString.Empty();
    if (m_pStream == NULL) return FALSE;
    char buffer[256];
    BOOL bReadAny = FALSE;
    while (fgets(buffer, sizeof(buffer), m_pStream) != NULL) {
        bReadAny = TRUE;
        size_t n = strlen(buffer);
        if (n > 0 && buffer[n - 1] == '\n') {
            rString.Append(buffer, (int)n - 1);
            return TRUE;
        }
        rString.Append(buffer, (int)n);
    }
    return bReadAny;
}

LPSTR CStdioFile::ReadString(LPSTR lpsz, UINT nMax) {
    if (m_pStream == NULL || lpsz == NULL || nMax == 0) return NULL;
    if (nMax > INT_MAX) nMax = INT_MAX;
    return fgets(lpsz, (int)nMax, m_pStream);
}

void CStdioFile::WriteString(LPCSTR lpsz) {
    if (m_pStream != NULL && lpsz != NULL) fputs(lpsz, m_pStream);
}

ULONGLONG CStdioFile::GetPosition() const {
    if (m_pStream == NULL) return 0;
    long long pos = _ftelli64(m_pStream);
    return pos < 0 ? 0 : (ULONGLONG)pos;
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom) {
    int origin = nFrom == begin ? SEEK_SET : nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : -1;
    if (m_pStream == NULL || origin < 0 || _fseeki64(m_pStream, lOff, origin) != 0) return (ULONGLONG)-1;
    return GetPosition();
}

ULONGLONG CStdioFile::GetLength() const {
    if (m_pStream == NULL) return 0;
    long long pos = _ftelli64(m_pStream);
    if (pos < 0 || _fseeki64(m_pStream, 0, SEEK_END) != 0) return 0;
    long long len = _ftelli64(m_pStream);
    _fseeki64(m_pStream, pos, SEEK_SET);
    return len < 0 ? 0 : (ULONGLONG)len;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount) {
    if (m_pStream == NULL || lpBuf == NULL || nCount == 0) return 0;
    return (UINT)fread(lpBuf, 1, nCount, m_pStream);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount) {
    if (m_pStream == NULL || lpBuf == NULL || nCount == 0) return;
    if (fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        TRACE("CStdioFile::Write: short write to %s\n", m_strFileName.GetString());
}

void CStdioFile::Flush() {
    if (m_pStream != NULL) fflush(m_pStream);
}

void CStdioFile::Close() {
    if (m_pStream != NULL) {
        fclose(m_pStream);  // closes the system handle as well
        m_pStream = NULL;
        m_hFile = hFileNull;
    }
    CFile::Close();
}

void CStdioFile::Abort() {
    CStdioFile::Close();
}

// ---------------------------------------------------------------------------
// CFileFind

CFileFind::CFileFind() : m_hContext(NULL), m_bHaveFound(FALSE), m_bHaveNext(FALSE) {
    memset(&m_found, 0, sizeof(m_found));
    memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind() {
    Close();
}

void CFileFind::Close() {
    if (m_hContext != NULL && m_hContext != INVALID_HANDLE_VALUE) FindClose(m_hContext);
    m_hContext = NULL;
    m_bHaveFound = FALSE;
    m_bHaveNext = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD dwUnused) {
    (void)dwUnused;
    Close();
    CStringW strPattern(pstrName != NULL && *pstrName != '\0' ? pstrName : "*.*");
    HANDLE h = FindFirstFileW(strPattern.GetString(), &m_next);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    m_hContext = h;
    m_bHaveNext = TRUE;
    CString strFull(FullPath(strPattern));
    m_strRoot = strFull.Left(NameStart(strFull));
    return TRUE;
}

BOOL CFileFind::FindNextFile() {
    if (m_hContext == NULL || !m_bHaveNext) return FALSE;
    m_found = m_next;
    m_bHaveFound = TRUE;
    m_bHaveNext = ::FindNextFileW(m_hContext, &m_next);
    return m_bHaveNext;
}

ULONGLONG CFileFind::GetLength() const {
    return m_bHaveFound ? (((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow) : 0;
}

CString CFileFind::GetFileName() const {
    return m_bHaveFound ? CString(m_found.cFileName) : CString();
}

CString CFileFind::GetFilePath() const {
    return m_bHaveFound ? m_strRoot + GetFileName() : CString();
}

CString CFileFind::GetFileTitle() const {
    return TitleOf(GetFileName());
}

CString CFileFind::GetRoot() const {
    return m_strRoot;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTimeStamp) const {
    if (!m_bHaveFound || pTimeStamp == NULL) return FALSE;
    *pTimeStamp = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTimeStamp) const {
    if (!m_bHaveFound || pTimeStamp == NULL) return FALSE;
    *pTimeStamp = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const {
    return m_bHaveFound && (m_found.dwFileAttributes & dwMask) != 0;
}

BOOL CFileFind::IsDots() const {
    if (!m_bHaveFound || !IsDirectory()) return FALSE;
    const wchar_t* n = m_found.cFileName;
    return (n[0] == L'.' && (n[1] == L'\0' || (n[1] == L'.' && n[2] == L'\0'))) ? TRUE : FALSE;
}
