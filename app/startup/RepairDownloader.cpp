#include "app/startup/RepairDownloader.h"

#include "data/Checksum.h"
#include "data/DataFormatConstants.h"
#include "data/mempack/MemPack.h"
#include "platform/afx/AfxInet.h"

#include <cstring>

namespace {

const DWORD kNoCacheWrite = 0x04000000;  // keep the response out of the cache
const char kListDownloadName[] = "repair.tmp";
const char kListInflatedName[] = "repair.tmp_";
const char kListName[] = "repair.dat";
const DWORD kRepairCrcBlockBytes = 65536;

CRepairDownloader* g_pDownloader = NULL;

// A bounds-checked reader over the plain list.
class CRepairListReader
{
public:
    CRepairListReader(const BYTE* data, size_t length) : m_data(data), m_length(length), m_pos(0) {}

    bool AtEnd() const { return m_pos >= m_length; }
    bool Byte(DWORD* out) { return Bytes(out, 1); }
    bool Dword(DWORD* out) { return Bytes(out, 4); }
    bool FileTime(FILETIME* out)
    {
        DWORD low, high;
        if (!Dword(&low) || !Dword(&high))
            return false;
        out->dwLowDateTime = low;
        out->dwHighDateTime = high;
        return true;
    }
    // One byte below 0xFF, else 0xFF and a 16-bit value below 0xFFFF, else
    // 0xFF, 0xFFFF and a 32-bit value.
    bool Number(DWORD* out)
    {
        if (!Byte(out))
            return false;
        if (*out < 0xFF)
            return true;
        if (!Bytes(out, 2))
            return false;
        if (*out < 0xFFFF)
            return true;
        return Dword(out);
    }
    // A counted name below kMaxNameLength bytes.
    bool Name(CString* out)
    {
        DWORD n;
        if (!Number(&n) || n >= CRepairDownloader::kMaxNameLength || n > m_length - m_pos)
            return false;
        *out = CString(reinterpret_cast<const char*>(m_data + m_pos), (int)n);
        m_pos += n;
        return true;
    }

private:
    bool Bytes(DWORD* out, size_t n)
    {
        if (n > m_length - m_pos)
            return false;
        DWORD v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<DWORD>(m_data[m_pos + i]) << (8 * i);
        m_pos += n;
        *out = v;
        return true;
    }

    const BYTE* m_data;
    size_t m_length;
    size_t m_pos;
};

CString PartFileName(const CString& partName)
{
    int slash = partName.ReverseFind('/');
    return slash < 0 ? partName : partName.Mid(slash + 1);
}

BOOL CreateRepairFolderPath(const CString& folder)
{
    // Every prefix ending with a backslash, past the drive or share root.
    for (int i = 3; i < folder.GetLength(); ++i) {
        if (folder[i] != '\\')
            continue;
        CString prefix = folder.Left(i);
        if (!CreateDirectoryA(prefix, NULL) && GetLastError() != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return TRUE;
}

CString RepairFolderOf(const CString& path)
{
    int slash = path.ReverseFind('\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

// Removes a folder and what is in it. A reparse point (a link to a folder
// elsewhere) is removed itself and never entered. A failing deletion stops
// the walk of that folder and leaves it in place.
BOOL RemoveRepairFolderTree(const CString& folder)
{
    CString base = folder;
    if (base.Right(1) != "\\")
        base += "\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(base + "*", &found);
    BOOL ok = TRUE;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (strcmp(found.cFileName, ".") == 0 || strcmp(found.cFileName, "..") == 0)
                continue;
            CString path = base + found.cFileName;
            BOOL isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            BOOL isLink = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesA(path, found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            if (isFolder && !isLink)
                ok = RemoveRepairFolderTree(path);
            else if (isFolder)
                ok = RemoveDirectoryA(path);
            else
                ok = DeleteFileA(path);
        } while (ok && FindNextFileA(find, &found));
        FindClose(find);
    }
    return ok && RemoveDirectoryA(base.Left(base.GetLength() - 1));
}

struct SRepairCopyContext
{
    CRepairDownloader* self;
    BOOL (*report)(CRepairDownloader*, ULONGLONG, ULONGLONG);
};

}  // namespace

// ---------------------------------------------------------------------------
// Helpers.

BOOL IsPlainPartName(LPCSTR partName)
{
    if (partName == NULL)
        return FALSE;
    CString name = PartFileName(partName);
    if (name.IsEmpty() || name == "." || name == "..")
        return FALSE;
    return name.FindOneOf("\\:") < 0;
}

int InflateRepairFile(LPCSTR source, LPCSTR target)
{
    HANDLE file = CreateFileA(source, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return kInflateSourceFailed;
    BYTE head[kEnvelopeHeaderBytes];
    DWORD got = 0;
    BOOL read = ReadFile(file, head, sizeof(head), &got, NULL);
    CloseHandle(file);
    if (!read)
        return kInflateSourceFailed;
    DWORD magic = got >= 4 ? (DWORD)head[0] | (DWORD)head[1] << 8 | (DWORD)head[2] << 16 | (DWORD)head[3] << 24 : 0;
    if (got < sizeof(head) || magic != kEnvelopeMagic)
        return kInflateBadMagic;
    DWORD stated = (DWORD)head[4] | (DWORD)head[5] << 8 | (DWORD)head[6] << 16 | (DWORD)head[7] << 24;
    if (stated > CRepairDownloader::kMaxInflatedBytes)
        return kInflateBadArgument;
    // The inflater yields exactly the stated size or fails.
    return InflateFile(source, target, NULL, 0);
}

int CCrc32forBI::AddFile(LPCSTR path, DWORD* error)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        if (error)
            *error = GetLastError();
        return 0;
    }
    std::vector<BYTE> block(kRepairCrcBlockBytes);
    int result = 1;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, block.data(), kRepairCrcBlockBytes, &got, NULL)) {
            if (error)
                *error = GetLastError();
            result = 0;
            break;
        }
        if (got == 0)
            break;
        m_crc.Update(block.data(), got);
    }
    CloseHandle(file);
    return result;
}

// ---------------------------------------------------------------------------
// The downloader.

CRepairDownloader::CRepairDownloader()
    : m_bOwnWorkFolder(FALSE), m_dwAccessType(INTERNET_OPEN_TYPE_PRECONFIG), m_nInstallMode(0), m_progress(NULL),
      m_bytesDone(0), m_bytesTotal(0), m_dwLastError(0)
{
    m_current.crc = m_current.size = 0;
    m_current.partCount = 0;
}

CRepairDownloader::~CRepairDownloader()
{
    Teardown();
}

void CRepairDownloader::SetInstallFolder(LPCSTR folder)
{
    m_strInstallFolder = folder ? folder : "";
    if (m_strInstallFolder.Right(1) != "\\")
        m_strInstallFolder += "\\";
}

BOOL CRepairDownloader::SetWorkFolder(LPCSTR folder)
{
    CString base;
    if (folder != NULL && *folder != '\0') {
        base = folder;
    } else {
        char temp[MAX_PATH + 1] = {};
        DWORD n = GetTempPathA(MAX_PATH, temp);
        if (n == 0 || n > MAX_PATH)
            return FALSE;
        base = temp;
    }
    if (base.Right(1) != "\\")
        base += "\\";
    CString own;
    own.Format("w_%08x%08x", (unsigned)GetCurrentProcessId(), (unsigned)GetTickCount());
    m_strWorkFolder = base + own + "\\";
    if (!CreateRepairFolderPath(base))
        return FALSE;
    // Only a folder made here is ours to remove at teardown.
    if (!CreateDirectoryA(base + own, NULL)) {
        m_dwLastError = GetLastError();
        m_bOwnWorkFolder = FALSE;
        return m_dwLastError == ERROR_ALREADY_EXISTS;
    }
    m_bOwnWorkFolder = TRUE;
    return TRUE;
}

void CRepairDownloader::SetBaseUrl(LPCSTR url)
{
    m_strBaseUrl = url ? url : "";
    if (m_strBaseUrl.Right(1) != "/")
        m_strBaseUrl += "/";
}

void CRepairDownloader::SetProxy(DWORD accessType, LPCSTR server, LPCSTR user, LPCSTR password)
{
    m_dwAccessType = accessType;
    m_strProxyServer = server ? server : "";
    m_strProxyUser = user ? user : "";
    m_strProxyPassword = password ? password : "";
}

BOOL CRepairDownloader::Report(int phase, ULONGLONG done, ULONGLONG total)
{
    if (m_progress == NULL)
        return TRUE;
    SRepairProgress p = {m_current.name, phase, done, total, m_current.size, 0};
    return m_progress(&p) == 0;
}

const SFileInfo* CRepairDownloader::FindFile(LPCSTR relativePath) const
{
    if (relativePath == NULL)
        return NULL;
    std::map<std::string, SFileInfo>::const_iterator it = m_files.find(relativePath);
    return it == m_files.end() ? NULL : &it->second;
}

int CRepairDownloader::HttpDownloadToFile(LPCSTR url, LPCSTR path, ULONGLONG limit)
{
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url, service, server, object, port)) {
        m_dwLastError = ERROR_INTERNET_INVALID_URL;
        return kRepairOtherError;
    }
    CInternetSession session(NULL, 1, m_dwAccessType, m_strProxyServer.IsEmpty() ? NULL : (LPCSTR)m_strProxyServer);
    if (!session.IsOpen()) {
        m_dwLastError = session.GetLastError();
        return kRepairInternetError;
    }
    CHttpConnection* connection = session.GetHttpConnection(server, port, m_strProxyUser, m_strProxyPassword);
    if (connection == NULL) {
        m_dwLastError = session.GetLastError();
        return kRepairInternetError;
    }
    CHttpFile* request = connection->OpenRequest(HTTP_VERB_GET, object, NULL, 1, NULL, NULL, kNoCacheWrite);
    int result = kRepairDone;
    HANDLE file = INVALID_HANDLE_VALUE;
    if (request == NULL) {
        m_dwLastError = connection->GetLastError();
        result = kRepairInternetError;
    } else if (!request->SendRequest()) {
        m_dwLastError = request->GetLastError();
        result = kRepairInternetError;
    } else {
        DWORD status = 0;
        if (request->QueryInfoStatusCode(status) && (status < 200 || status > 299))
            result = kRepairHttpStatus;
        else if (!Report(kPhaseDownload, m_bytesDone, m_bytesTotal))
            result = kRepairCancelled;
    }
    if (result == kRepairDone) {
        file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            m_dwLastError = GetLastError();
            result = kRepairFileError;
        }
    }
    if (result == kRepairDone) {
        std::vector<BYTE> chunk(kDownloadChunkBytes);
        ULONGLONG received = 0;
        for (;;) {
            UINT got = request->Read(chunk.data(), kDownloadChunkBytes);
            if (got == 0) {
                if (request->GetLastError() != 0) {
                    m_dwLastError = request->GetLastError();
                    result = kRepairInternetError;
                }
                break;
            }
            received += got;
            // More than the list promised (or than a list may be): stop.
            if (received > limit) {
                m_dwLastError = ERROR_INVALID_DATA;
                result = kRepairOtherError;
                break;
            }
            m_bytesDone += got;
            if (!Report(kPhaseDownload, m_bytesDone, m_bytesTotal)) {
                result = kRepairCancelled;
                break;
            }
            DWORD written = 0;
            if (!WriteFile(file, chunk.data(), got, &written, NULL) || written != got) {
                m_dwLastError = GetLastError();
                result = kRepairFileError;
                break;
            }
        }
        CloseHandle(file);
        if (result == kRepairOtherError)
            DeleteFileA(path);
    }
    delete request;
    delete connection;
    session.Close();
    return result;
}

int CRepairDownloader::UpdateRepairList(LPCSTR listUrl)
{
    CString downloaded = m_strWorkFolder + kListDownloadName;
    CString inflated = m_strWorkFolder + kListInflatedName;
    CString plain = m_strWorkFolder + kListName;
    int result = HttpDownloadToFile(listUrl, downloaded, kMaxListBytes);
    if (result != kRepairDone)
        return result;

    int inflate = InflateRepairFile(downloaded, inflated);
    // A list that is not packed is refused as the move of its missing
    // output would be.
    if (inflate == kInflateBadMagic) {
        m_dwLastError = ERROR_FILE_NOT_FOUND;
        return kRepairMoveListFailed;
    }
    if (inflate != kInflateOk)
        return kRepairInflateListFailed;
    if (!MoveFileExA(inflated, plain, MOVEFILE_REPLACE_EXISTING)) {
        m_dwLastError = GetLastError();
        return kRepairMoveListFailed;
    }
    DeleteFileA(downloaded);

    BYTE* image = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(plain, &image, &size, TRUE) || size > kMaxInflatedBytes) {
        m_dwLastError = GetLastError();
        FreeInflated(image);
        DeleteFileA(plain);
        return kRepairMalformedList;
    }
    result = ParseRepairList(image, size);
    FreeInflated(image);
    DeleteFileA(plain);
    return result;
}

int CRepairDownloader::ParseRepairList(const BYTE* data, size_t length)
{
    m_files.clear();
    CRepairListReader in(data, length);
    while (!in.AtEnd()) {
        SFileInfo info;
        DWORD count, flags, size;
        if (!in.Byte(&count) || !in.Byte(&flags) || !in.Dword(&info.crc) || !in.Number(&size) ||
            !in.FileTime(&info.created) || !in.FileTime(&info.modified) || !in.Name(&info.name)) {
            m_dwLastError = ERROR_INVALID_DATA;
            m_files.clear();
            return kRepairMalformedList;
        }
        info.size = size;
        info.partCount = count == 0 ? 1 : (int)count;
        for (int i = 0; i < info.partCount; ++i) {
            SDownloadFileInfo part;
            part.flags = flags;
            DWORD skipped;
            // A list that ends inside a record is malformed, never kept
            // with empty parts.
            if (count != 0 && (!in.Byte(&part.flags) || !in.Dword(&skipped) || !in.Number(&skipped))) {
                m_dwLastError = ERROR_INVALID_DATA;
                m_files.clear();
                return kRepairMalformedList;
            }
            if (!in.Dword(&part.crc) || !in.Number(&part.size) || !in.Name(&part.name)) {
                m_dwLastError = ERROR_INVALID_DATA;
                m_files.clear();
                return kRepairMalformedList;
            }
            info.parts.push_back(part);
        }
        m_files[std::string(info.name)] = info;
    }
    return kRepairDone;
}

int CRepairDownloader::InstallRepairFiles(LPCSTR relativePath)
{
    const SFileInfo* listed = FindFile(relativePath);
    if (listed == NULL)
        return kRepairNotListed;
    m_current = *listed;
    CString destination = m_strInstallFolder + relativePath;
    if (m_nInstallMode == 0 && GetFileAttributesA(destination) != INVALID_FILE_ATTRIBUTES)
        return kRepairDone;
    // Part files live in the work folder under the last component of their
    // name: one that could point elsewhere fails the install before anything
    // is fetched.
    for (size_t i = 0; i < m_current.parts.size(); ++i) {
        if (!IsPlainPartName(m_current.parts[i].name))
            return kRepairNotListed;
    }

    m_bytesDone = 0;
    m_bytesTotal = 0;
    for (size_t i = 0; i < m_current.parts.size(); ++i)
        m_bytesTotal += m_current.parts[i].size;
    for (size_t i = 0; i < m_current.parts.size(); ++i) {
        const SDownloadFileInfo& part = m_current.parts[i];
        CString local = m_strWorkFolder + PartFileName(part.name);
        int result = HttpDownloadToFile(m_strBaseUrl + part.name, local, part.size);
        if (result != kRepairDone)
            return result;
    }

    CString tempPath;
    tempPath.Format("%s_afc%08x%08x.tmp", (LPCSTR)m_strWorkFolder, (unsigned)GetCurrentProcessId(),
                    (unsigned)GetTickCount());
    int result = JoinParts(tempPath);
    if (result != kRepairDone) {
        DeleteFileA(tempPath);
        return result;
    }
    result = PlaceFile(tempPath, destination);
    DeleteFileA(tempPath);
    if (result != kRepairDone)
        return result;

    CCrc32forBI crc;
    DWORD error = 0;
    if (!crc.AddFile(destination, &error)) {
        DeleteFileA(destination);
        m_dwLastError = error;
        return kRepairReadFailed;
    }
    if (crc.GetValue() != m_current.crc) {
        DeleteFileA(destination);
        return kRepairCrcMismatch;
    }
    HANDLE file = CreateFileA(destination, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        SetFileTime(file, &m_current.created, NULL, &m_current.modified);
        CloseHandle(file);
    }
    for (size_t i = 0; i < m_current.parts.size(); ++i)
        DeleteFileA(m_strWorkFolder + PartFileName(m_current.parts[i].name));
    return kRepairDone;
}

int CRepairDownloader::JoinParts(const CString& tempPath)
{
    HANDLE out = CreateFileA(tempPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (out == INVALID_HANDLE_VALUE) {
        m_dwLastError = GetLastError();
        return kRepairTempFileFailed;
    }
    int result = kRepairDone;
    for (size_t i = 0; i < m_current.parts.size() && result == kRepairDone; ++i) {
        const SDownloadFileInfo& part = m_current.parts[i];
        CString local = m_strWorkFolder + PartFileName(part.name);
        CString source = local;
        if ((part.flags & kPartUnpacked) == 0) {
            source = local + ".tmp";
            if (InflateRepairFile(local, source) != kInflateOk) {
                m_dwLastError = GetLastError();
                result = kRepairInflatePartFailed;
                break;
            }
        }
        HANDLE in = CreateFileA(source, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
        if (in == INVALID_HANDLE_VALUE) {
            m_dwLastError = GetLastError();
            result = kRepairOpenPartFailed;
            break;
        }
        std::vector<BYTE> buffer(kJoinBufferBytes);
        for (;;) {
            DWORD got = 0, written = 0;
            if (!ReadFile(in, buffer.data(), kJoinBufferBytes, &got, NULL)) {
                m_dwLastError = GetLastError();
                result = kRepairOpenPartFailed;
                break;
            }
            if (got == 0)
                break;
            if (!WriteFile(out, buffer.data(), got, &written, NULL) || written != got) {
                m_dwLastError = GetLastError();
                result = kRepairTempFileFailed;
                break;
            }
        }
        CloseHandle(in);
        DeleteFileA(source);
        if (result == kRepairDone && !Report(kPhaseJoin, i + 1, m_current.parts.size()))
            result = kRepairCancelled;
    }
    CloseHandle(out);
    return result;
}

static DWORD CALLBACK RepairCopyProgress(LARGE_INTEGER total, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER, DWORD,
                                   DWORD, HANDLE, HANDLE, LPVOID data)
{
    SRepairCopyContext* context = static_cast<SRepairCopyContext*>(data);
    return context->report(context->self, done.QuadPart, total.QuadPart) ? PROGRESS_CONTINUE : PROGRESS_CANCEL;
}

int CRepairDownloader::PlaceFile(const CString& tempPath, const CString& destination)
{
    CString folder = RepairFolderOf(destination);
    if (!folder.IsEmpty())
        CreateRepairFolderPath(folder);
    BOOL placed;
    if (tempPath.Left(2).CompareNoCase(destination.Left(2)) == 0) {
        placed = MoveFileExA(tempPath, destination, MOVEFILE_REPLACE_EXISTING);
    } else {
        SRepairCopyContext context = {this, [](CRepairDownloader* self, ULONGLONG done, ULONGLONG total) {
                                    return self->Report(kPhaseCopy, done, total);
                                }};
        placed = CopyFileExA(tempPath, destination, RepairCopyProgress, &context, NULL, 0);
    }
    if (placed)
        return kRepairDone;
    m_dwLastError = GetLastError();
    return m_dwLastError == ERROR_REQUEST_ABORTED ? kRepairCancelled : kRepairPlaceFailed;
}

void CRepairDownloader::Teardown()
{
    m_files.clear();
    // Only the folder made here goes, never the folder it was made in.
    if (m_bOwnWorkFolder && !m_strWorkFolder.IsEmpty())
        RemoveRepairFolderTree(m_strWorkFolder);
    m_bOwnWorkFolder = FALSE;
    m_strWorkFolder.Empty();
}

// ---------------------------------------------------------------------------
// The downloader of the run.

CRepairDownloader* GetRepairDownloader()
{
    return g_pDownloader;
}

int RunRepair(const SRepairSetup* setup, RepairProgressProc progress)
{
    if (setup == NULL)
        return kRepairNoDownloader;
    if (g_pDownloader == NULL)
        g_pDownloader = new CRepairDownloader;
    CRepairDownloader* d = g_pDownloader;
    d->SetInstallFolder(setup->installFolder);
    if (d->GetWorkFolder().IsEmpty() && !d->SetWorkFolder(setup->workFolder))
        return kRepairFileError;
    d->SetBaseUrl(setup->baseUrl);
    static const DWORD kAccessTypes[] = {INTERNET_OPEN_TYPE_PRECONFIG, INTERNET_OPEN_TYPE_DIRECT,
                                         INTERNET_OPEN_TYPE_PROXY};
    DWORD access = setup->proxyMode >= 0 && setup->proxyMode <= 2 ? kAccessTypes[setup->proxyMode]
                                                                   : INTERNET_OPEN_TYPE_PRECONFIG;
    d->SetProxy(access, setup->proxyServer, setup->proxyUser, setup->proxyPassword);
    d->SetInstallMode(setup->installMode);
    d->SetProgress(progress);
    return d->UpdateRepairList(setup->listUrl);
}

void EndRepair()
{
    delete g_pDownloader;
    g_pDownloader = NULL;
}

int InstallListedFile(LPCSTR relativePath, RepairProgressProc progress)
{
    if (g_pDownloader == NULL)
        return kRepairNoDownloader;
    g_pDownloader->SetProgress(progress);
    return g_pDownloader->InstallRepairFiles(relativePath);
}

ULONGLONG GetRepairFileSize(LPCSTR relativePath)
{
    const SFileInfo* f = g_pDownloader ? g_pDownloader->FindFile(relativePath) : NULL;
    return f ? f->size : 0;
}

ULONGLONG GetRepairDownloadSize(LPCSTR relativePath)
{
    const SFileInfo* f = g_pDownloader ? g_pDownloader->FindFile(relativePath) : NULL;
    ULONGLONG sum = 0;
    for (size_t i = 0; f != NULL && i < f->parts.size(); ++i)
        sum += f->parts[i].size;
    return sum;
}
