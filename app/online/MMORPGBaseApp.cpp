#include "app/online/MMORPGBaseApp.h"

#include <shellapi.h>
#include <time.h>

#include "app/VersionInfo.h"
#include "data/records/LocalizeInfo.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "net/WinsockLoader.h"
#include "platform/Vidizizuvu/SealedText.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"

IMPLEMENT_DYNAMIC(CMMORPGBaseApp, CGameWinApp)

namespace
{
const UINT kAppTitleStringId = 57344;
const int kChatLogBlockBytes = CMMORPGBaseApp::kChatLogBytes + 1;
}  // namespace

CMMORPGBaseApp* GetBaseApp()
{
    CWinApp* app = AfxGetApp();
    return app != NULL && app->IsKindOf(RUNTIME_CLASS(CMMORPGBaseApp)) ? static_cast<CMMORPGBaseApp*>(app) : NULL;
}

int GetClientCodePage()
{
    CMMORPGBaseApp* app = GetBaseApp();
    return app != NULL ? app->GetCodePage() : (int)::GetACP();
}

CMMORPGBaseApp::CMMORPGBaseApp(LPCTSTR lpszAppName)
    : CGameWinApp(lpszAppName),
      m_nWaitCursorCount(0),
      m_calendarTime(0),
      m_nConnectionState(0), m_bCloseFlag(FALSE), m_nVersionReplyLevel(0), m_nWorldListState(0),
      m_nLocalDataNoticeState(0), m_nLoginState(0), m_nLoginResult(0), m_nLoginSubState(0),
      m_nAuthState(0), m_nAuthValue(1), m_bAuthResult(FALSE), m_nLocalDataNoticeValue(1),
      m_bNoLocalData(FALSE), m_dwNetworkInterval(0), m_dwNetworkTime(0), m_dwPingInterval(0),
      m_dwPingTime(0),
      m_nCodePage((int)::GetACP()), m_nClientVersion(0),
      m_bMultiInstance(FALSE), m_nNetworkTimeout(60), m_hResourceDll(NULL),
      m_pChatLog(NULL), m_pChatLogSnapshot(NULL),
      m_nTimerPeriod(0), m_dwClockStartTime(0),
      m_pUpdateList(NULL), m_pNoticeText(NULL), m_nNoticeLength(0), m_nWorldPort(0),
      m_wSlotCount(0),
      m_pWebRequest(NULL), m_nWebParser(kWebParserNone), m_nWebResult(0), m_nWebResultDetail(0), m_nTokenAge(0),
      m_bTokenObtained(FALSE), m_nAccountListExtra(0),
      m_nAccountNumber(0), m_nAccountNumberCopy(0), m_dwAccountFlags(0)
{
    m_calendarTime = static_cast<__int64>(time(NULL));
    // The game clock runs at the finest period the multimedia timer offers.
    TIMECAPS caps;
    if (::timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR && ::timeBeginPeriod(caps.wPeriodMin) == TIMERR_NOERROR)
        m_nTimerPeriod = caps.wPeriodMin;
    m_dwClockStartTime = GameTimeMs();
}

CMMORPGBaseApp::~CMMORPGBaseApp()
{
    ReleaseWebRequest(TRUE);
    CancelAllWebRequests();
    ReleaseVersionList();
    FreeNoticeText();
    free(m_pChatLog);
    free(m_pChatLogSnapshot);
    if (m_nTimerPeriod != 0)
        ::timeEndPeriod(m_nTimerPeriod);
}

DWORD CMMORPGBaseApp::GetGameClockNow() const { return GameTimeMs(); }

// ---------------------------------------------------------------------------
// Start-up and exit.

BOOL CMMORPGBaseApp::InitInstance()
{
    if (!LoadLocalizeFromFile(GetLocalizeFileName(), GetLocalizeCode())) {
        int id = 0;
        int type = 10;
        if (!GetLocalizeResource(&id, &type) || !LoadLocalizeFromResource(id, GetLocalizeCode(), type)) {
            OnBootError(1);
            return FALSE;
        }
    }

    InitProfile();
    LoadSettings();
    LoadRegistrySettings();

    if (!m_bMultiInstance) {
        // A running copy is brought forward and this one ends without a word.
        if (IsMutexPresent(GetMutexName(), GetFrameClassName()))
            return FALSE;
        m_instanceMutex.Create(GetMutexName());
    }

    ::SetThreadLocale(::GetSystemDefaultLCID());

    const char* dllName = GetResourceDllName();
    if (dllName != NULL && *dllName != '\0') {
        CString path;
        MakeModulePath(dllName, path);
        m_hResourceDll = ::LoadLibraryA(path);
        if (m_hResourceDll == NULL) {
            OnBootError(2);
            return FALSE;
        }
        AfxSetResourceHandle(m_hResourceDll);
    }

    WNDCLASSEXA existing;
    if (!::GetClassInfoExA(AfxGetInstanceHandle(), GetFrameClassName(), &existing)) {
        WNDCLASSEXA wc;
        ZeroMemory(&wc, sizeof(wc));
        wc.cbSize = sizeof(wc);
        wc.style = GetFrameClassStyle();
        wc.lpfnWndProc = AfxGetAfxWndProc();
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = GetFrameClassIcon();
        wc.hCursor = GetFrameClassCursor();
        wc.hbrBackground = GetFrameClassBrush();
        wc.lpszClassName = GetFrameClassName();
        wc.hIconSm = GetFrameClassSmallIcon();
        if (!::RegisterClassExA(&wc)) {
            OnBootError(3);
            return FALSE;
        }
    }

    int services = InitServices();
    if (services != 0) {
        OnBootError(services);
        return FALSE;
    }
    return CGameWinApp::InitInstance();
}

int CMMORPGBaseApp::StartNetworkLibrary() { return LoadWinsock(NULL); }

char* CMMORPGBaseApp::AllocChatLogBlock() { return static_cast<char*>(calloc(1, kChatLogBlockBytes)); }

int CMMORPGBaseApp::InitServices()
{
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket == NULL || !socket->Init())
        return 6;
    if (StartNetworkLibrary() != 0)
        return 7;
    if (m_pChatLog == NULL)
        m_pChatLog = AllocChatLogBlock();
    if (m_pChatLogSnapshot == NULL)
        m_pChatLogSnapshot = AllocChatLogBlock();
    if (m_pChatLog == NULL || m_pChatLogSnapshot == NULL)
        return 8;
    return 0;
}

int CMMORPGBaseApp::ExitInstance()
{
    SaveSettings();
    ExitServices();
    return CGameWinApp::ExitInstance();
}

void CMMORPGBaseApp::ExitServices()
{
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket != NULL)
        socket->CVceSocket::Close();
    ReleaseWebRequest(TRUE);
    CancelAllWebRequests();
    free(m_pChatLog);
    m_pChatLog = NULL;
    free(m_pChatLogSnapshot);
    m_pChatLogSnapshot = NULL;
}

BOOL CMMORPGBaseApp::PreTranslateMessage(MSG* pMsg)
{
    UpdateNetwork();
    return CGameWinApp::PreTranslateMessage(pMsg);
}

void CMMORPGBaseApp::GetAppTitle(CString& title)
{
    title.Empty();
    char text[256] = {};
    if (::LoadStringA(AfxGetResourceHandle(), kAppTitleStringId, text, sizeof(text)) > 0)
        title = text;
    DWORD v = static_cast<DWORD>(m_nClientVersion);
    CString version;
    version.Format(" %u.%03u.%03u", v / 1000000, (v / 1000) % 1000, v % 1000);
    title += version;
}

void CMMORPGBaseApp::LoadSettings()
{
    CGameWinApp::LoadSettings();
    LoadClientVersion();
}

const char* CMMORPGBaseApp::GetProfileName() { return m_strProductName; }

BOOL CMMORPGBaseApp::LoadClientVersion()
{
    CMMORPGBaseVersionInfo info;
    return ReadClientVersion(info);
}

BOOL CMMORPGBaseApp::ReadClientVersion(CMMORPGBaseVersionInfo& info)
{
    BOOL failed = FALSE;
    m_nClientVersion = static_cast<int>(info.GetVersionFirst(GetServiceCodeChecked(), &failed, 0));
    return !failed;
}

// ---------------------------------------------------------------------------
// Localisation record and registry switches.

BOOL CMMORPGBaseApp::LoadLocalizeFromFile(const char* name, int code)
{
    if (name == NULL || *name == '\0')
        return FALSE;
    CLocalizeInfo info(NULL, 932);
    CString path;
    MakeModulePath(name, path);
    int result = code != 0 ? info.LoadSealedFile(path, static_cast<DWORD>(code)) : info.LoadPlain(path);
    if (result != CLocalizeInfo::kOk)
        return FALSE;
    m_nCodePage = ValidateCodePage(info.GetCodePage());
    m_strProductName = info.GetName();
    return TRUE;
}

BOOL CMMORPGBaseApp::LoadLocalizeFromResource(int id, int code, int type)
{
    CLocalizeInfo info(NULL, 932);
    if (info.LoadFromResource(static_cast<UINT>(id), MAKEINTRESOURCEA(type), static_cast<DWORD>(code)) != CLocalizeInfo::kOk)
        return FALSE;
    m_nCodePage = ValidateCodePage(info.GetCodePage());
    m_strProductName = info.GetName();
    return TRUE;
}

HKEY CMMORPGBaseApp::OpenProfileKey(const char* subKey)
{
    // Read-only and opened directly: reading a switch never creates a key.
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    CString path;
    path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    if (subKey != NULL)
        path += CString("\\") + subKey;
    HKEY key = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return NULL;
    return key;
}

HKEY CMMORPGBaseApp::OpenSpecialKey(const char* subKey)
{
    CString path("Special");
    if (subKey != NULL)
        path += CString("\\") + subKey;
    return OpenProfileKey(path);
}

namespace {

// A 4-byte REG_DWORD value of an open key; closes the key.
BOOL ReadDwordAndClose(HKEY key, const char* value, DWORD* out)
{
    BOOL ok = FALSE;
    if (key != NULL) {
        DWORD type = 0;
        DWORD data = 0;
        DWORD size = sizeof(data);
        if (::RegQueryValueExA(key, value, NULL, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof(DWORD)) {
            *out = data;
            ok = TRUE;
        }
        ::RegCloseKey(key);
    }
    return ok;
}

}  // namespace

BOOL CMMORPGBaseApp::ReadSpecialDword(const char* subKey, const char* value, DWORD* out)
{
    return ReadDwordAndClose(OpenSpecialKey(subKey), value, out);
}

BOOL CMMORPGBaseApp::ReadProfileDword(const char* value, DWORD* out)
{
    return ReadDwordAndClose(OpenProfileKey(NULL), value, out);
}

BOOL CMMORPGBaseApp::ReadSpecialString(const char* subKey, const char* value, CString& out)
{
    out.Empty();
    HKEY key = OpenSpecialKey(subKey);
    BOOL ok = FALSE;
    if (key != NULL) {
        char data[MAX_PATH + 1] = {};
        DWORD type = 0;
        DWORD size = MAX_PATH;
        if (::RegQueryValueExA(key, value, NULL, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            data[size < MAX_PATH ? size : MAX_PATH] = '\0';
            out = data;
            ok = TRUE;
        }
        ::RegCloseKey(key);
    }
    return ok;
}

void CMMORPGBaseApp::LoadRegistrySettings()
{
    m_bMultiInstance = TRUE;
    DWORD value = 0;
    if (ReadSpecialDword(NULL, "MultiInstance", &value))
        m_bMultiInstance = value != 0;
}

BOOL CMMORPGBaseApp::UseHttps()
{
    DWORD value = 0;
    return !(ReadSpecialDword(NULL, "HTTP", &value) && value != 0);
}

BOOL CMMORPGBaseApp::IsWorldRealUsersEnabled()
{
    DWORD value = 0;
    return ReadSpecialDword(NULL, "WorldRealUsers", &value) && value != 0;
}

BOOL CMMORPGBaseApp::IsLockedWorldEnabled()
{
    DWORD value = 0;
    return ReadSpecialDword(NULL, "EnableLockedWorld", &value) && value != 0;
}

void CMMORPGBaseApp::GetServiceCodes(CArray<DWORD, DWORD>& codes)
{
    codes.RemoveAll();
    codes.Add(GetServiceCode());
}

void CMMORPGBaseApp::OnBootError(int code)
{
    CString text;
    text.Format("Boot Error[%d]", code);
    ShowMessageBox(NULL, text, AfxGetAppName(), MB_ICONERROR);
}

// ---------------------------------------------------------------------------
// Credential store.

void CMMORPGBaseApp::OpenSlot(const CString& slot, CString& out)
{
    out.Empty();
    if (slot.IsEmpty())
        return;
    std::string plain;
    if (OpenText(plain, slot))
        out = plain.c_str();
    SecureZeroMemory(&plain[0], plain.size());
}

void CMMORPGBaseApp::SealSlot(CString& slot, const char* plain)
{
    slot.Empty();
    if (plain == NULL || *plain == '\0')
        return;
    std::string sealed;
    if (::SealText(sealed, plain))
        slot = sealed.c_str();
}

void CMMORPGBaseApp::OpenSealedText(CString& out, const char* sealed)
{
    out.Empty();
    if (sealed == NULL || *sealed == '\0')
        return;
    std::string plain;
    if (OpenText(plain, sealed))
        out = plain.c_str();
}

void CMMORPGBaseApp::SealText(CString& out, const char* plain) { SealSlot(out, plain); }

BOOL CMMORPGBaseApp::OpenUrl(const char* address)
{
    char program[MAX_PATH] = {};
    HINSTANCE found = ::FindExecutableA(address, NULL, program);
    if (reinterpret_cast<INT_PTR>(found) == SE_ERR_NOASSOC) {
        ShowNoticeBox();
        return FALSE;
    }
    ::ShellExecuteA(NULL, "open", address, NULL, NULL, SW_SHOWNORMAL);
    return TRUE;
}

// ---------------------------------------------------------------------------
// System-information report and recent chat log.

void CMMORPGBaseApp::StartSystemReport(HWND window, UINT message)
{
    m_reportLines.RemoveAll();
    m_reportCollector.Set(window, message);
    m_reportCollector.Start();
}

LRESULT CMMORPGBaseApp::OnSystemReportMessage(WPARAM kind, LPARAM data)
{
    switch (kind) {
    case 0: {
        wchar_t* text = reinterpret_cast<wchar_t*>(data);
        if (text != NULL) {
            m_reportLines.Add(CString(CStringW(text)));
            ::HeapFree(::GetProcessHeap(), 0, text);
        }
        break;
    }
    case 1:
        OnSystemReportDone();
        break;
    case 2:
        OnSystemReportFailed();
        break;
    default:
        break;
    }
    return 0;
}

namespace
{
std::string ToUtf8(const wchar_t* text)
{
    if (text == NULL || *text == L'\0')
        return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    if (n <= 1)
        return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, NULL, NULL);
    out.resize(static_cast<size_t>(n - 1));
    return out;
}
}  // namespace

BOOL CMMORPGBaseApp::AppendChatLog(int number, const wchar_t* name, const wchar_t* text)
{
    if (m_pChatLog == NULL)
        return FALSE;
    char numberText[32];
    _snprintf(numberText, sizeof(numberText), "(%d)", number);
    numberText[sizeof(numberText) - 1] = '\0';
    time_t now = time(NULL);
    struct tm local;
    char timeText[16] = {};
    if (localtime_s(&local, &now) == 0)
        strftime(timeText, sizeof(timeText), "(%H:%M)", &local);
    std::string line = ToUtf8(name) + numberText + ">" + ToUtf8(text) + timeText + "\n";
    size_t length = line.size();
    if (length > static_cast<size_t>(kChatLogBytes))
        return FALSE;
    memmove(m_pChatLog + length, m_pChatLog, kChatLogBytes - length);
    memcpy(m_pChatLog, line.data(), length);
    m_pChatLog[kChatLogBytes] = '\0';
    return TRUE;
}

BOOL CMMORPGBaseApp::SnapshotChatLog()
{
    if (m_pChatLog == NULL || m_pChatLogSnapshot == NULL)
        return FALSE;
    memcpy(m_pChatLogSnapshot, m_pChatLog, kChatLogBytes);
    return TRUE;
}
