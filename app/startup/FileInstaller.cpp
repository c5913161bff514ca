#include "app/startup/FileInstaller.h"

#include "app/GameWinApp.h"
#include "app/install/ProxySettings.h"
#include "app/online/MMORPGBaseApp.h"
#include "app/settings/ScreenFade.h"
#include "app/startup/RepairDownloader.h"
#include "data/DataFileNames.h"
#include "data/MessageText.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "platform/afx/AfxThread.h"
#include "platform/seams/GameClock.h"
#include "scenes/CoverPicture.h"
#include "world/services/ServiceCallObserver.h"

namespace {

// The cancel callback of the downloader has no context: the flag it reads
// and the state it checks belong to the one installer of the run.
std::atomic<int> g_cancel(0);
std::atomic<int>* g_pState = NULL;

const UINT kTextInstallWait = 5044;
const UINT kTextDiskSpace = 5035;
const UINT kTextCheckFailed = 5068;
const UINT kTextUnknown = 21001;
const UINT kFieldFileIndex = 58;     // "0002/%08d.bin"
const UINT kCreditsMovieIndex = 110;
const int kFieldFirstOffset = 0x20000;
const int kFieldSecondOffset = 0x10000;
const char kBuiltInLoginHost[] = "127.0.0.1";
const int kNeverFetchedFields[] = {2163, 6008, 2194, 2195, 2196, 2197, 2198, 2199, 2202};

CString InstallPathOf(CString path)
{
    path.Replace('/', '\\');
    return path;
}

CString InstallRootOf(const CString& folder)
{
    char root[MAX_PATH + 1] = {};
    if (!GetVolumePathNameA(folder, root, MAX_PATH))
        return folder.Left(3);
    CString out = root;
    if (out.Right(1) != "\\")
        out += "\\";
    return out;
}

}  // namespace

CFileInstaller::CFileInstaller()
    : m_nStep(0), m_nDetail(0), m_dwStepStart(0), m_bSocketConnected(FALSE), m_requestId(0), m_pInstallThread(NULL), m_pBackgroundThread(NULL),
      m_backgroundTimer(0), m_pendingRequest(kRequestNone), m_pendingId(0), m_pApp(NULL), m_fieldList(NULL),
      m_state(INSTALL_CHECKING), m_busy(0), m_backgroundDone(0), m_errorKind(INSTALL_ERROR_NONE), m_quitThreads(0),
      m_lastResult(0)
{
    g_cancel = 0;
    g_pState = &m_state;
}

CFileInstaller::~CFileInstaller()
{
    EndWorkers();
    if (g_pState == &m_state)
        g_pState = NULL;
}

CMMORPGBaseApp* CFileInstaller::App() const
{
    return m_pApp != NULL ? m_pApp : GetBaseApp();
}

CString CFileInstaller::ProgramFolder() const
{
    CString folder = m_strInstallFolder;
    if (folder.IsEmpty())
        GetModuleFolder(folder);
    if (folder.Right(1) != "\\")
        folder += "\\";
    return folder;
}

// ---------------------------------------------------------------------------
// The version check.

void CFileInstaller::Fail(int detail)
{
    m_nStep = 7;
    m_nDetail = detail;
    m_errorKind = INSTALL_ERROR_CHECK;
}

void CFileInstaller::StartupVersionStep()
{
    CMMORPGBaseApp* app = App();
    if (app == NULL)
        return;
    CTavrinOnlineGameBaseSocket* socket = app->GetSocket();
    const DWORD timeoutMs = static_cast<DWORD>(app->GetNetworkTimeout()) * 1000;
    switch (m_nStep) {
    case 0:
        m_nStep = 1;
        break;
    case 1: {
        app->BeginConnect();
        CArray<CCheckVerInfo, CCheckVerInfo&> checks;
        CCheckVerInfo check = {static_cast<uint32_t>(app->GetClientKindCode()), 1};
        checks.Add(check);
        if (!app->SetCheckVersionList(checks)) {
            Fail(4);
            break;
        }
        app->BeginVersionCheck();
        m_dwStepStart = GameTimeMs();
        // The launcher's hand-off has no source here: the login-server
        // setting, else the built-in address.
        CString host;
        int port = 0;
        app->GetLoginServerAddress(host, port);
        if (host.IsEmpty()) {
            host = kBuiltInLoginHost;
            port = kBuiltInLoginPort;
        }
        if (socket == NULL || port <= 0 || port > 0xFFFF ||
            socket->Connect(host, static_cast<uint16_t>(port), CTavrinOnlineGameBaseSocket::kModeSystem) != 0) {
            Fail(5);
            break;
        }
        m_bSocketConnected = FALSE;
        m_nStep = 2;
        break;
    }
    case 2:
        if (socket->GetState() == CVceSocket::kStateConnected)
            m_bSocketConnected = TRUE;
        if (app->m_nConnectionState == 1) {
            // A refused connect reaches the online layer as a close: one
            // before the socket ever connected is the failed connect.
            if (app->m_bCloseFlag)
                Fail(m_bSocketConnected ? 6 : 8);
            else if (GameTimeMs() - m_dwStepStart > timeoutMs)
                Fail(7);
        } else if (app->m_nConnectionState == 3) {
            m_dwStepStart = GameTimeMs();
            if (socket->SendSystem23(app->GetServiceCode(), app->GetClientKindCode()) <= 0)
                Fail(9);
            else
                m_nStep = 3;
        } else {
            Fail(8);
        }
        break;
    case 3:
        if (app->m_nVersionReplyLevel == 1) {
            if (app->m_bCloseFlag)
                Fail(10);
            else if (GameTimeMs() - m_dwStepStart > timeoutMs)
                Fail(11);
        } else {
            socket->CloseConnection();
            m_nStep = 4;
        }
        break;
    case 4:
        if (app->ReleaseConnection())
            m_nStep = 5;
        break;
    case 5:
        switch (app->m_nVersionReplyLevel) {
        case 2:
            if (BeginRepair())
                m_nStep = 6;
            break;
        case 3: Fail(12); break;
        case 4: Fail(13); break;
        case 5: Fail(14); break;
        case 6: Fail(15); break;
        default: Fail(16); break;
        }
        break;
    default:
        break;
    }
}

int CFileInstaller::BeginRepair()
{
    CProxySettings proxy;
    if (!proxy.ReadProxySettings()) {
        Fail(4);
        return 0;
    }
    int mode = proxy.GetProxyConfig(m_strProxyServer, m_strProxyUser, m_strProxyPassword);

    CMMORPGBaseApp* app = App();
    CVersionUpdateInfo* info = app->FindUpdateInfo(app->GetServiceCode(), static_cast<DWORD>(app->GetClientKindCode()));
    CString text;
    if (info != NULL && info->GetBuffer() != NULL && info->GetFill() > 0) {
        const DWORD size = static_cast<DWORD>(info->GetBufferSize());
        const DWORD filled = info->GetFill() < size ? info->GetFill() : size;
        const BYTE* data = info->GetBuffer();
        DWORD n = 0;
        while (n < filled && data[n] != 0)
            ++n;
        text = CString(reinterpret_cast<const char*>(data), static_cast<int>(n));
    }
    if (text.IsEmpty()) {
        Fail(2);
        return 0;
    }
    int feed = text.Find('\n');
    CString listUrl = feed < 0 ? text : text.Left(feed);
    CString baseUrl = feed < 0 ? CString() : text.Mid(feed + 1);
    listUrl.Trim();
    baseUrl.Trim();

    CString folder = ProgramFolder();
    SRepairSetup setup = {folder, NULL, listUrl, baseUrl, mode, m_strProxyServer, m_strProxyUser,
                          m_strProxyPassword, 0};
    int result = RunRepair(&setup, NULL);
    m_lastResult = result;
    if (result != kRepairDone) {
        Fail(3);
        return 0;
    }
    m_state = INSTALL_IDLE;
    return 1;
}

// ---------------------------------------------------------------------------
// The frame step.

int CFileInstaller::Step(float seconds)
{
    NotifyServiceCall("FileInstaller::Step(%.3f)", seconds);
    switch (m_state.load()) {
    case INSTALL_CHECKING:
        StartupVersionStep();
        break;
    case INSTALL_IDLE:
        if (m_pendingRequest != kRequestNone)
            StartPendingRequest();
        break;
    case INSTALL_FIELD:
    case INSTALL_MUSIC:
    case INSTALL_CREDITS:
        if (!m_busy)
            m_state = m_errorKind != INSTALL_ERROR_NONE ? INSTALL_FAILED : INSTALL_DONE;
        break;
    case INSTALL_DONE:
        ReleaseInstallThread();
        GetScreenFade().ResetBlack();
        // fall through: as a failed install
    case INSTALL_FAILED:
        GetCoverPicture().SetInputBlock(FALSE);
        m_pendingRequest = kRequestNone;
        m_pendingId = 0;
        m_state = INSTALL_IDLE;
        break;
    case INSTALL_BACKGROUND:
        if (!m_busy)
            m_state = m_errorKind != INSTALL_ERROR_NONE ? INSTALL_FAILED : INSTALL_IDLE;
        break;
    default:
        break;
    }
    if (m_backgroundTimer <= kBackgroundPeriodSeconds)
        m_backgroundTimer += seconds;
    return 1;
}

// ---------------------------------------------------------------------------
// Foreground installs.

void CFileInstaller::ShowWait()
{
    GetScreenFade().StartBrighten();
    CCoverPicture& cover = GetCoverPicture();
    cover.Begin();
    cover.Clear();
    cover.SetInputBlock(TRUE);
    cover.SetMessage(0, kTextInstallWait);
    cover.SetMessageParam(0);
}

int CFileInstaller::RequestInstall(BYTE kind, int id)
{
    if (m_pendingRequest != kRequestNone)
        return 0;
    if (kind < kRequestField || kind > kRequestCredits)
        return 1;
    if (kind != kRequestMusic)
        ShowWait();
    m_pendingRequest = kind;
    m_pendingId = id;
    return 1;
}

void CFileInstaller::StartPendingRequest()
{
    if (m_pBackgroundThread != NULL) {
        StopBackgroundInstall();
        return;
    }
    ReleaseInstallThread();
    g_cancel = 0;
    m_pInstallThread = CSimpleThread::Create(InstallThreadMain, this, kWorkerStackBytes,
                                             CSimpleThread::kPriorityNormal, "FileInstall");
    if (m_pInstallThread == NULL)
        return;
    m_requestId = m_pendingId;
    switch (m_pendingRequest) {
    case kRequestField: m_state = INSTALL_FIELD; break;
    case kRequestMusic: m_state = INSTALL_MUSIC; break;
    default:
        m_state = INSTALL_CREDITS;
        ShowWait();
        break;
    }
    m_busy = 1;
    m_pInstallThread->SetEvent();
}

void CFileInstaller::ReleaseInstallThread()
{
    if (m_pInstallThread == NULL)
        return;
    m_pInstallThread->SetEvent();
    m_pInstallThread->Join();
    m_pInstallThread->Release();
    m_pInstallThread = NULL;
}

// ---------------------------------------------------------------------------
// Background installs.

int CFileInstaller::StartBackgroundInstall()
{
    if (m_backgroundDone) {
        ReleaseBackgroundThread();
        return 1;
    }
    if (m_errorKind != INSTALL_ERROR_NONE) {
        ReleaseBackgroundThread();
        return 0;
    }
    if (m_pInstallThread != NULL)
        return 0;
    if (m_pBackgroundThread == NULL) {
        g_cancel = 0;
        m_backgroundTimer = 0;
        m_pBackgroundThread = CSimpleThread::Create(InstallThreadMain, this, kWorkerStackBytes,
                                                    CSimpleThread::kPriorityIdle, "FileInstallBack");
    }
    return m_pBackgroundThread != NULL;
}

int CFileInstaller::TickBackgroundInstall()
{
    if (m_pBackgroundThread == NULL)
        return 0;
    if (m_backgroundDone) {
        ReleaseBackgroundThread();
        return 0;
    }
    if (!m_busy && m_pInstallThread == NULL && m_state == INSTALL_IDLE &&
        m_backgroundTimer >= kBackgroundPeriodSeconds) {
        m_state = INSTALL_BACKGROUND;
        m_busy = 1;
        m_pBackgroundThread->SetEvent();
        m_backgroundTimer = 0;
        return 1;
    }
    return 0;
}

void CFileInstaller::ReleaseBackgroundThread()
{
    m_quitThreads = 1;
    int saved = m_state.exchange(INSTALL_BACKGROUND);
    if (m_pBackgroundThread != NULL) {
        m_pBackgroundThread->SetEvent();
        m_pBackgroundThread->Join();
        m_pBackgroundThread->Release();
        m_pBackgroundThread = NULL;
    }
    m_state = saved;
    m_quitThreads = 0;
}

int CFileInstaller::StopBackgroundInstall()
{
    g_cancel = 1;
    ReleaseBackgroundThread();
    return 1;
}

int CFileInstaller::Reset()
{
    if (m_errorKind == INSTALL_ERROR_CHECK)
        return 0;
    if (m_nStep != 6)
        return 1;
    g_cancel = 1;
    ReleaseInstallThread();
    ReleaseBackgroundThread();
    g_cancel = 0;
    m_errorKind = INSTALL_ERROR_NONE;
    m_lastResult = 0x7FFFFFFF;
    m_state = INSTALL_IDLE;
    m_busy = 0;
    m_backgroundTimer = 0;
    m_requestId = 0;
    m_pendingRequest = kRequestNone;
    m_pendingId = 0;
    return 1;
}

int CFileInstaller::Shutdown()
{
    NotifyServiceCall("FileInstaller::Shutdown");
    return EndWorkers();
}

int CFileInstaller::EndWorkers()
{
    m_state = INSTALL_SHUTDOWN;
    ReleaseInstallThread();
    ReleaseBackgroundThread();
    m_state = INSTALL_SHUTDOWN;
    EndRepair();
    return 1;
}

// ---------------------------------------------------------------------------
// The workers.

DWORD CFileInstaller::InstallThreadMain(CSimpleThread* thread, void* self)
{
    static_cast<CFileInstaller*>(self)->RunWorker(thread);
    return 0;
}

void CFileInstaller::RunWorker(CSimpleThread* thread)
{
    switch (m_state.load()) {
    case INSTALL_FIELD:
        if (m_requestId != 0)
            InstallFieldFiles(m_requestId);
        m_busy = 0;
        return;
    case INSTALL_MUSIC:
        if (m_requestId != 0)
            InstallMusicFile(m_requestId);
        m_busy = 0;
        return;
    case INSTALL_CREDITS:
        InstallCreditsMovie();
        m_busy = 0;
        return;
    case INSTALL_BACKGROUND:
        break;
    default:
        return;
    }
    if (m_quitThreads)
        return;
    CString folder = ProgramFolder();
    int fieldId = 0;
    for (int i = 0; m_fieldList != NULL && m_fieldList(i, &fieldId); ++i) {
        if (AreFieldFilesPresent(fieldId, folder))
            continue;
        m_busy = 0;
        thread->WaitEvent();
        if (m_quitThreads)
            return;
        InstallFieldFiles(fieldId);
        if (m_errorKind != INSTALL_ERROR_NONE) {
            m_backgroundDone = 1;
            m_busy = 0;
            return;
        }
    }
    if (m_errorKind == INSTALL_ERROR_NONE)
        m_backgroundDone = 1;
    m_busy = 0;
}

BOOL CFileInstaller::AreFieldFilesPresent(int id, const CString& programFolder)
{
    for (size_t i = 0; i < sizeof(kNeverFetchedFields) / sizeof(kNeverFetchedFields[0]); ++i) {
        if (kNeverFetchedFields[i] == id)
            return TRUE;
    }
    CString first, second;
    if (!FormatDataFileName(kFieldFileIndex, first, id + kFieldFirstOffset) ||
        !FormatDataFileName(kFieldFileIndex, second, id + kFieldSecondOffset))
        return FALSE;
    return DataFileExists(programFolder + InstallPathOf(first)) && DataFileExists(programFolder + InstallPathOf(second));
}

int CFileInstaller::InstallFieldFiles(int id)
{
    CString first, second;
    if (!FormatDataFileName(kFieldFileIndex, first, id + kFieldFirstOffset) ||
        !FormatDataFileName(kFieldFileIndex, second, id + kFieldSecondOffset))
        return 0;
    return InstallDataFile(InstallPathOf(first)) && InstallDataFile(InstallPathOf(second));
}

int CFileInstaller::InstallMusicFile(int id)
{
    // The sound system does not name its streams to the installer yet: a
    // music request fetches nothing and counts as failed.
    (void)id;
    m_lastResult = kRepairNotListed;
    return 0;
}

int CFileInstaller::InstallCreditsMovie()
{
    CString path;
    if (!GetDataFileName(kCreditsMovieIndex, path) || path.IsEmpty())
        return 0;
    return InstallDataFile(InstallPathOf(path));
}

int CFileInstaller::InstallDataFile(const CString& relativePath)
{
    if (CheckDiskSpace(relativePath) != 1) {
        m_errorKind = INSTALL_ERROR_DISK_SPACE;
        return 0;
    }
    int code = InstallListedFile(relativePath, IsInstallCancelled);
    m_lastResult = code;
    if (code >= kRepairHttpStatus && code <= -1) {
        int none = INSTALL_ERROR_NONE;
        m_errorKind.compare_exchange_strong(none, INSTALL_ERROR_DOWNLOAD);
    }
    return code == kRepairDone || code == kRepairCancelled;
}

int CFileInstaller::CheckDiskSpace(ULONGLONG fileSize, ULONGLONG downloadSize, ULONGLONG installFree,
                                   ULONGLONG workFree, BOOL sameVolume)
{
    ULONGLONG workNeed = 4 * fileSize + 2 * downloadSize;
    if (sameVolume)
        return installFree > workNeed ? 1 : 2;
    BOOL workOk = workFree > workNeed;
    BOOL installOk = installFree > fileSize;
    if (workOk && installOk)
        return 1;
    if (workOk)
        return 3;
    return installOk ? 2 : 4;
}

int CFileInstaller::CheckDiskSpace(const CString& relativePath) const
{
    char temp[MAX_PATH + 1] = {};
    DWORD n = GetTempPathA(MAX_PATH, temp);
    if (n == 0 || n > MAX_PATH)
        return 0;
    CString installRoot = InstallRootOf(ProgramFolder());
    CString workRoot = InstallRootOf(temp);
    ULARGE_INTEGER installFree, workFree;
    if (!GetDiskFreeSpaceExA(installRoot, &installFree, NULL, NULL) ||
        !GetDiskFreeSpaceExA(workRoot, &workFree, NULL, NULL))
        return 0;
    return CheckDiskSpace(GetRepairFileSize(relativePath), GetRepairDownloadSize(relativePath), installFree.QuadPart,
                          workFree.QuadPart, installRoot.CompareNoCase(workRoot) == 0);
}

int CFileInstaller::IsInstallCancelled(const SRepairProgress* progress)
{
    (void)progress;
    return g_cancel.load() != 0 || (g_pState != NULL && g_pState->load() == INSTALL_SHUTDOWN);
}

// ---------------------------------------------------------------------------
// The error text.

CStringW CFileInstaller::GetErrorText() const
{
    int kind = m_errorKind;
    int last = m_lastResult;
    if (kind == INSTALL_ERROR_CHECK && m_nDetail >= 2 && m_nDetail <= 16) {
        CParamDigit p1(kind), p2(m_nDetail == 3 ? last : m_nDetail);
        return GetMessageText(kTextCheckFailed, &p1, &p2);
    }
    if (kind == INSTALL_ERROR_DISK_SPACE)
        return GetMessageText(kTextDiskSpace);
    if (kind == INSTALL_ERROR_DOWNLOAD && last >= kRepairHttpStatus && last <= -1) {
        CParamDigit p1(kind), p2(last);
        return GetMessageText(kTextCheckFailed, &p1, &p2);
    }
    return GetMessageText(kTextUnknown);
}
