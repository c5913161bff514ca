// The repair downloader: loads the repair list of the site that the version
// check names, then installs single listed files on request by downloading
// their parts into a work folder of its own, joining them, moving the result
// into the installation and checking its CRC-32 and times.
//
// One downloader for the run, created by RunRepair and destroyed by
// EndRepair. It holds no locks: the list is loaded before any install, and
// only one installer thread installs at a time.
#pragma once

#include <windows.h>

#include "data/Checksum.h"
#include "platform/afx/AfxString.h"

#include <map>
#include <string>
#include <vector>

// Result codes.
enum ERepairResult
{
    kRepairDone = 1,
    kRepairCancelled = 0,
    kRepairMoveListFailed = -1,
    kRepairInflateListFailed = -2,
    kRepairMalformedList = -3,
    kRepairNoDownloader = -4,
    kRepairNotListed = -5,
    kRepairInternetError = -6,
    kRepairFileError = -7,
    kRepairOtherError = -8,
    kRepairTempFileFailed = -9,
    kRepairInflatePartFailed = -10,
    kRepairOpenPartFailed = -11,
    kRepairNoMemory = -12,
    kRepairPlaceFailed = -13,
    kRepairReadFailed = -14,
    kRepairCrcMismatch = -15,
    kRepairHttpStatus = -16,
};

// One part of a listed file.
struct SDownloadFileInfo
{
    DWORD flags;   // kPartUnpacked: the part is the file's bytes as they are
    DWORD crc;     // as listed; not checked
    DWORD size;    // bytes of the part as downloaded
    CString name;  // relative to the base URL, with "/"
};

// One listed file.
struct SFileInfo
{
    CString name;  // relative to the install folder, with backslashes
    DWORD crc;
    DWORD size;
    FILETIME created;
    FILETIME modified;
    int partCount;
    std::vector<SDownloadFileInfo> parts;
};

struct SRepairSetup
{
    LPCSTR installFolder;
    LPCSTR workFolder;  // NULL: under the system temporary folder
    LPCSTR listUrl;
    LPCSTR baseUrl;
    int proxyMode;      // 0 system settings, 1 direct, 2 named proxy
    LPCSTR proxyServer;
    LPCSTR proxyUser;
    LPCSTR proxyPassword;
    int installMode;    // 0: only missing files are fetched
};

struct SRepairProgress
{
    LPCSTR name;
    int phase;  // kPhaseDownload, kPhaseJoin, kPhaseCopy
    ULONGLONG done;
    ULONGLONG total;
    DWORD fileSize;
    DWORD reserved;
};

// A non-zero result cancels the running work.
typedef int (*RepairProgressProc)(const SRepairProgress* progress);

// CRC-32 of whole files, read in 64 KiB blocks through a shared-read handle.
class CCrc32forBI
{
public:
    CCrc32forBI() {}
    // 1, or 0 with the system error when the file cannot be opened or read.
    int AddFile(LPCSTR path, DWORD* error);
    DWORD GetValue() const { return m_crc.GetValue(); }

private:
    CCrc32 m_crc;
};

class CRepairDownloader
{
public:
    enum { kPartUnpacked = 0x40 };
    enum { kPhaseDownload = 1, kPhaseJoin = 2, kPhaseCopy = 3 };
    // Limits on what the site may send: a list download, and any inflated
    // list or part (the envelope's stated size must also be met exactly).
    static const DWORD kMaxListBytes = 16u << 20;
    static const DWORD kMaxInflatedBytes = 256u << 20;
    enum { kMaxNameLength = 260, kDownloadChunkBytes = 40960, kJoinBufferBytes = 10240 };

    CRepairDownloader();
    ~CRepairDownloader();

    void SetInstallFolder(LPCSTR folder);
    // Makes "w_<pid><tick>" under the folder (the system temporary folder
    // when NULL); FALSE when it cannot be made.
    BOOL SetWorkFolder(LPCSTR folder);
    void SetBaseUrl(LPCSTR url);
    void SetProxy(DWORD accessType, LPCSTR server, LPCSTR user, LPCSTR password);
    void SetInstallMode(int mode) { m_nInstallMode = mode; }
    void SetProgress(RepairProgressProc proc) { m_progress = proc; }

    int UpdateRepairList(LPCSTR listUrl);
    int InstallRepairFiles(LPCSTR relativePath);
    // Parses a plain list held in memory into the file map; 1 or -3.
    int ParseRepairList(const BYTE* data, size_t length);
    // Downloads the URL into the file; at most limit bytes (else -8).
    int HttpDownloadToFile(LPCSTR url, LPCSTR path, ULONGLONG limit);
    // Empties the map and removes the work folder this object made.
    void Teardown();

    const SFileInfo* FindFile(LPCSTR relativePath) const;
    int GetFileCount() const { return (int)m_files.size(); }
    const CString& GetWorkFolder() const { return m_strWorkFolder; }
    DWORD GetLastErrorCode() const { return m_dwLastError; }

private:
    BOOL Report(int phase, ULONGLONG done, ULONGLONG total);
    int JoinParts(const CString& tempPath);
    int PlaceFile(const CString& tempPath, const CString& destination);

    std::map<std::string, SFileInfo> m_files;
    CString m_strInstallFolder;
    CString m_strWorkFolder;
    BOOL m_bOwnWorkFolder;
    CString m_strBaseUrl;
    DWORD m_dwAccessType;
    CString m_strProxyServer, m_strProxyUser, m_strProxyPassword;
    int m_nInstallMode;
    RepairProgressProc m_progress;
    SFileInfo m_current;
    ULONGLONG m_bytesDone;
    ULONGLONG m_bytesTotal;
    DWORD m_dwLastError;
};

// The downloader of the run.
int RunRepair(const SRepairSetup* setup, RepairProgressProc progress);
void EndRepair();
int InstallListedFile(LPCSTR relativePath, RepairProgressProc progress);
ULONGLONG GetRepairFileSize(LPCSTR relativePath);
ULONGLONG GetRepairDownloadSize(LPCSTR relativePath);
// The downloader of the run, or NULL (for tests and the benchmark).
CRepairDownloader* GetRepairDownloader();

// Inflates an envelope file into a plain file: 0 done, 3 not an envelope,
// another value when it fails (stated size above kMaxInflatedBytes included).
int InflateRepairFile(LPCSTR source, LPCSTR target);
// Whether the last "/" component of a part name can be a file of the work
// folder: not empty, not "." or "..", without "\" or ":".
BOOL IsPlainPartName(LPCSTR partName);
