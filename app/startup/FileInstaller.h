// The start-up version check and data-file installer. Before the player may
// start, it checks the client's version with the login server (record 23),
// learns the repair site and loads its list. Later it fetches missing data
// files on demand (a field's two files, a music stream, the credits movie)
// on the "FileInstall" worker, and the missing files of the world's fields in
// the background on "FileInstallBack". Stepped once a frame by the
// application; scenes ask it for files and show its error text.
#pragma once

#include <windows.h>

#include <atomic>

#include "net/TavrinOnlineGameBaseSocket.h"
#include "platform/afx/AfxString.h"

class CSimpleThread;
class CMMORPGBaseApp;

enum EInstallState
{
    INSTALL_CHECKING = 0,
    INSTALL_IDLE = 1,
    INSTALL_FIELD = 2,
    INSTALL_MUSIC = 3,
    INSTALL_CREDITS = 4,
    INSTALL_DONE = 5,
    INSTALL_BACKGROUND = 6,
    INSTALL_FAILED = 7,
    INSTALL_SHUTDOWN = 8,
};

enum EInstallError
{
    INSTALL_ERROR_NONE = 0,
    INSTALL_ERROR_CHECK = 1,      // with a detail
    INSTALL_ERROR_DISK_SPACE = 2,
    INSTALL_ERROR_DOWNLOAD = 3,   // a download returned a negative code
};

class CFileInstaller
{
public:
    enum { kRequestNone = 0, kRequestField = 1, kRequestMusic = 2, kRequestCredits = 3 };
    enum { kClientKindCode = 40000 };
    static const DWORD kWorkerStackBytes = 64 * 1024;
    // The background pass installs at most one field per this many seconds.
    static constexpr float kBackgroundPeriodSeconds = 30.0f;
    enum { kBuiltInLoginPort = 9070 };

    CFileInstaller();
    ~CFileInstaller();

    // Returns 1.
    int Step(float seconds);
    // 0 while a request is pending, else 1.
    int RequestInstall(BYTE kind, int id);
    CStringW GetErrorText() const;
    // 0 with a check failure, else 1.
    int Reset();
    int StartBackgroundInstall();
    int TickBackgroundInstall();
    int StopBackgroundInstall();
    // Ends the workers and the repair downloader; returns 1.
    int Shutdown();

    int GetState() const { return m_state.load(); }
    int GetErrorKind() const { return m_errorKind.load(); }
    int GetDetail() const { return m_nDetail; }
    int GetStep() const { return m_nStep; }
    int GetLastResult() const { return m_lastResult.load(); }
    BOOL IsRequestPending() const { return m_pendingRequest != kRequestNone; }
    // The start button is taken only then.
    BOOL IsReadyToStart() const { return GetErrorKind() == INSTALL_ERROR_NONE && GetState() == INSTALL_IDLE; }

    // The online layer the check runs over; the running application's when
    // none is set.
    void SetApp(CMMORPGBaseApp* app) { m_pApp = app; }
    // The program folder files are installed into; the module's when empty.
    void SetInstallFolder(const char* folder) { m_strInstallFolder = folder ? folder : ""; }
    // Where the field ids of the background pass come from (the world map's
    // fields of kinds 1, 3 and 5); none by default.
    typedef int (*FieldListProc)(int index, int* fieldId);
    void SetFieldList(FieldListProc proc) { m_fieldList = proc; }

    // Free-space check for one listed file: 1 enough, 2 the work volume
    // short, 3 the install volume short, 4 both, 0 a query failed.
    static int CheckDiskSpace(ULONGLONG fileSize, ULONGLONG downloadSize, ULONGLONG installFree,
                              ULONGLONG workFree, BOOL sameVolume);
    static BOOL AreFieldFilesPresent(int id, const CString& programFolder);

private:
    CMMORPGBaseApp* App() const;
    int EndWorkers();
    void StartupVersionStep();
    void Fail(int detail);
    int BeginRepair();
    void StartPendingRequest();
    void ShowWait();
    void ReleaseInstallThread();
    void ReleaseBackgroundThread();
    CString ProgramFolder() const;

    static DWORD InstallThreadMain(CSimpleThread* thread, void* self);
    void RunWorker(CSimpleThread* thread);
    int InstallFieldFiles(int id);
    int InstallMusicFile(int id);
    int InstallCreditsMovie();
    int InstallDataFile(const CString& relativePath);
    int CheckDiskSpace(const CString& relativePath) const;
    static int IsInstallCancelled(const struct SRepairProgress* progress);

    int m_nStep;
    int m_nDetail;
    DWORD m_dwStepStart;
    BOOL m_bSocketConnected;
    std::atomic<int> m_requestId;
    CSimpleThread* m_pInstallThread;
    CSimpleThread* m_pBackgroundThread;
    float m_backgroundTimer;
    BYTE m_pendingRequest;
    int m_pendingId;
    CString m_strProxyServer, m_strProxyUser, m_strProxyPassword;
    CMMORPGBaseApp* m_pApp;
    CString m_strInstallFolder;
    FieldListProc m_fieldList;

    // Shared with the workers.
    std::atomic<int> m_state;
    std::atomic<int> m_busy;
    std::atomic<int> m_backgroundDone;
    std::atomic<int> m_errorKind;
    std::atomic<int> m_quitThreads;
    std::atomic<int> m_lastResult;
};
