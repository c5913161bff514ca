// Threads, the application object, its message loop, profile and program entry.
#include "platform/afx/AfxWin.h"

#include <process.h>

#include "platform/afx/AfxWinState.h"
#include "platform/seams/MessageBoxSeam.h"

namespace {

CWinApp* g_pApp = nullptr;

char* DupString(const char* text) { return text ? _strdup(text) : nullptr; }

void FreeString(LPCTSTR& text)
{
    free((void*)text);
    text = nullptr;
}

LRESULT CALLBACK MsgFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState* state = AfxGetThreadState();
    CWinThread* pThread = state->pCurrentThread;
    if (code >= 0 && pThread != nullptr && pThread->ProcessMessageFilter(code, (LPMSG)lParam))
        return TRUE;
    return ::CallNextHookEx(state->hHookMsgFilter, code, wParam, lParam);
}

}  // namespace

void AfxInstallMsgFilterHook()
{
    AfxThreadState* state = AfxGetThreadState();
    if (!state->hHookMsgFilter)
        state->hHookMsgFilter = ::SetWindowsHookEx(WH_MSGFILTER, &MsgFilterHook, NULL, ::GetCurrentThreadId());
}

// ---------------------------------------------------------------------------
// CWinThread.

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread() { CommonConstruct(); }

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
{
    CommonConstruct();
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

void CWinThread::CommonConstruct()
{
    m_pMainWnd = NULL;
    m_pActiveWnd = NULL;
    m_bAutoDelete = TRUE;
    m_hThread = NULL;
    m_nThreadID = 0;
    memset(&m_msgCur, 0, sizeof(m_msgCur));
    m_ptCursorLast.x = m_ptCursorLast.y = -1;
    m_nMsgLast = 0;
    m_pfnThreadProc = NULL;
    m_pThreadParams = NULL;
}

CWinThread::~CWinThread()
{
    if (m_hThread != NULL)
        ::CloseHandle(m_hThread);
    AfxThreadState* state = AfxGetThreadState();
    if (state->pCurrentThread == this)
        state->pCurrentThread = NULL;
}

unsigned __stdcall CWinThread::ThreadEntry(void* pParam)
{
    CWinThread* pThread = (CWinThread*)pParam;
    AfxThreadState* state = AfxGetThreadState();
    state->pCurrentThread = pThread;

    UINT nResult;
    if (pThread->m_pfnThreadProc != NULL) {
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    } else {
        AfxInstallMsgFilterHook();
        nResult = pThread->InitInstance() ? (UINT)pThread->Run() : (UINT)pThread->ExitInstance();
    }
    state->pCurrentThread = NULL;
    pThread->Delete();
    AfxFreeThreadState();
    return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    unsigned id = 0;
    uintptr_t handle = _beginthreadex(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                                      dwCreateFlags | CREATE_SUSPENDED, &id);
    if (handle == 0)
        return FALSE;
    m_hThread = (HANDLE)handle;
    m_nThreadID = id;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }
DWORD CWinThread::SuspendThread() { return ::SuspendThread(m_hThread); }
int CWinThread::GetThreadPriority() { return ::GetThreadPriority(m_hThread); }
BOOL CWinThread::SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CWinThread::InitInstance() { return FALSE; }

CWnd* CWinThread::GetMainWnd() { return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd; }

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Idle work while nothing waits, until OnIdle has nothing more to do.
        while (bIdle && !::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        // Messages while they come; an idle message starts a new idle series.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, NULL, 0, 0))
        return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg))
        return TRUE;
    // A message of another top-level window still gets the main window's
    // accelerators.
    if (pMainWnd != NULL && pMsg->hwnd != NULL) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        // User-interface update of the main window and its children.
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        AfxDeleteTempObjects();
    }
    return lCount < 0;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // A mouse move to where the cursor already was, a paint and the caret's
    // blink timer do not start idle work again.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && m_nMsgLast == pMsg->message)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinThread::ProcessMessageFilter(int code, LPMSG lpMsg)
{
    (void)code;
    (void)lpMsg;
    return FALSE;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (pfnThreadProc == NULL)
        return NULL;
    CWinThread* pThread = new CWinThread(pfnThreadProc, pParam);
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->m_bAutoDelete = TRUE;
        pThread->Delete();
        return NULL;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    AfxThreadState* state = AfxGetThreadState();
    CWinThread* pThread = state->pCurrentThread;
    state->pCurrentThread = NULL;
    if (pThread != NULL && bDelete)
        pThread->Delete();
    AfxFreeThreadState();
    _endthreadex(nExitCode);
}

// ---------------------------------------------------------------------------
// CWinApp.

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(DupString(lpszAppName)),
      m_pszExeName(NULL),
      m_pszProfileName(NULL),
      m_pszRegistryKey(NULL),
      m_hInstance(NULL),
      m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL)
{
    g_pApp = this;
    AfxGetThreadState()->pCurrentThread = this;
    m_bAutoDelete = FALSE;
    m_hThread = NULL;  // the running thread's pseudo handle is not ours to close
    m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp()
{
    FreeString(m_pszAppName);
    FreeString(m_pszExeName);
    FreeString(m_pszProfileName);
    FreeString(m_pszRegistryKey);
    if (g_pApp == this)
        g_pApp = NULL;
}

void CWinApp::SetCurrentHandles()
{
    if (m_hInstance == NULL)
        m_hInstance = AfxGetInstanceHandle();
    char path[MAX_PATH] = {};
    ::GetModuleFileName(m_hInstance, path, MAX_PATH - 1);
    const char* title = strrchr(path, '\\');
    title = title ? title + 1 : path;
    CString exeName(title);
    const int dot = exeName.ReverseFind('.');
    if (dot >= 0)
        exeName = exeName.Left(dot);

    if (m_pszExeName == NULL)
        m_pszExeName = DupString(exeName);
    if (m_pszAppName == NULL) {
        CString appTitle;
        m_pszAppName = DupString(appTitle.LoadString(AFX_IDS_APP_TITLE) ? (LPCTSTR)appTitle : m_pszExeName);
    }
    if (m_pszProfileName == NULL)
        m_pszProfileName = DupString(CString(m_pszExeName) + ".INI");
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    // Without a window there is nothing to wait for.
    if (m_pMainWnd == NULL)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 1) {
        CWinThread::OnIdle(lCount);  // 0: user interface; 1: temporary objects
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::SaveAllModified() { return TRUE; }

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != NULL)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    (void)nIDPrompt;
    HWND hOwner = NULL;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && ::IsWindowEnabled(pMainWnd->m_hWnd))
        hOwner = ::GetLastActivePopup(pMainWnd->m_hWnd);

    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ShowMessageBox(hOwner, lpszPrompt, m_pszAppName, nType);
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const { return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCE(nIDResource)); }
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(NULL, lpszIconName); }

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const { return LoadCursor(MAKEINTRESOURCE(nIDResource)); }
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(NULL, lpszCursorName); }

// ---------------------------------------------------------------------------
// CWinApp: profile.

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    FreeString(m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey ? lpszRegistryKey : "");
    // Under a registry key the profile name is the application's name.
    FreeString(m_pszProfileName);
    m_pszProfileName = DupString(m_pszAppName ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    key.LoadString(nIDRegistryKey);
    SetRegistryKey((LPCTSTR)key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    HKEY hSoftKey = NULL, hCompanyKey = NULL, hAppKey = NULL;
    DWORD disposition;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        if (::RegCreateKeyEx(hSoftKey, m_pszRegistryKey, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                             NULL, &hCompanyKey, &disposition) == ERROR_SUCCESS) {
            ::RegCreateKeyEx(hCompanyKey, m_pszProfileName, 0, NULL, REG_OPTION_NON_VOLATILE,
                             KEY_WRITE | KEY_READ, NULL, &hAppKey, &disposition);
        }
    }
    if (hSoftKey != NULL)
        ::RegCloseKey(hSoftKey);
    if (hCompanyKey != NULL)
        ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    if (lpszSection == NULL)
        return NULL;
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hSectionKey = NULL;
    DWORD disposition;
    ::RegCreateKeyEx(hAppKey, lpszSection, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL,
                     &hSectionKey, &disposition);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    if (m_pszRegistryKey == NULL)
        return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return (UINT)nDefault;
    DWORD value = 0, type = 0, size = sizeof(value);
    const LONG result = ::RegQueryValueEx(hSecKey, lpszEntry, NULL, &type, (LPBYTE)&value, &size);
    ::RegCloseKey(hSecKey);
    if (result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value))
        return (UINT)value;
    return (UINT)nDefault;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    const CString fallback(lpszDefault ? lpszDefault : "");
    if (m_pszRegistryKey == NULL) {
        std::vector<char> buffer(4096, 0);
        ::GetPrivateProfileString(lpszSection, lpszEntry, fallback, buffer.data(), (DWORD)buffer.size(),
                                  m_pszProfileName);
        return CString(buffer.data());
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return fallback;
    CString value = fallback;
    DWORD type = 0, size = 0;
    if (::RegQueryValueEx(hSecKey, lpszEntry, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The stored text need not end with its terminator: read into a zeroed
        // buffer one longer than the value.
        std::vector<char> buffer((size_t)size + 1, 0);
        DWORD read = size;
        if (::RegQueryValueEx(hSecKey, lpszEntry, NULL, &type, (LPBYTE)buffer.data(), &read) == ERROR_SUCCESS &&
            type == REG_SZ && read <= size)
            value = buffer.data();
    }
    ::RegCloseKey(hSecKey);
    return value;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    if (ppData == NULL || pBytes == NULL)
        return FALSE;
    *ppData = NULL;
    *pBytes = 0;
    if (m_pszRegistryKey == NULL)
        return FALSE;  // binary values live only in the registry
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    BOOL ok = FALSE;
    DWORD type = 0, size = 0;
    if (::RegQueryValueEx(hSecKey, lpszEntry, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_BINARY) {
        LPBYTE data = new BYTE[size ? size : 1];
        DWORD read = size;
        if (::RegQueryValueEx(hSecKey, lpszEntry, NULL, &type, data, &read) == ERROR_SUCCESS && type == REG_BINARY &&
            read <= size) {
            *ppData = data;
            *pBytes = read;
            ok = TRUE;
        } else {
            delete[] data;
        }
    }
    ::RegCloseKey(hSecKey);
    return ok;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    if (m_pszRegistryKey == NULL) {
        char text[16];
        _snprintf(text, sizeof(text), "%d", nValue);
        text[sizeof(text) - 1] = 0;
        return ::WritePrivateProfileString(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    const DWORD value = (DWORD)nValue;
    const LONG result = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
    ::RegCloseKey(hSecKey);
    return result == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (m_pszRegistryKey == NULL)
        return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
    if (lpszSection == NULL)
        return FALSE;
    LONG result;
    if (lpszEntry == NULL) {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == NULL)
            return FALSE;
        result = ::RegDeleteKey(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return result == ERROR_SUCCESS;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    if (lpszValue == NULL)
        result = ::RegDeleteValue(hSecKey, lpszEntry);
    else
        result = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                 (DWORD)(strlen(lpszValue) + 1));
    ::RegCloseKey(hSecKey);
    return result == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    if (m_pszRegistryKey == NULL)
        return FALSE;
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    const LONG result = ::RegSetValueEx(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSecKey);
    return result == ERROR_SUCCESS;
}

// ---------------------------------------------------------------------------
// Global access and program entry.

CWinApp* AFXAPI AfxGetApp() { return g_pApp; }

CWinThread* AFXAPI AfxGetThread() { return AfxGetThreadState()->pCurrentThread; }

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

LPCTSTR AFXAPI AfxGetAppName() { return g_pApp != NULL ? g_pApp->m_pszAppName : NULL; }

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return ShowMessageBox(NULL, lpszText, NULL, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox((LPCTSTR)text, nType, nIDHelp);
}

BOOL AFXAPI AfxOleInit() { return SUCCEEDED(::OleInitialize(NULL)); }

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    (void)hPrevInstance;
    AfxSetInstanceHandle(hInstance);
    AfxSetResourceHandle(hInstance);
    if (CWinApp* pApp = AfxGetApp()) {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        pApp->SetCurrentHandles();
    }
    // Menu and move/size loops run their own message loops; this hook lets
    // the thread object see their messages (ProcessMessageFilter).
    AfxInstallMsgFilterHook();
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxDeleteTempObjects();
    AfxRemoveHooks();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    if (pThread == NULL || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        goto InitFailure;
    if (pApp != NULL && !pApp->InitApplication())
        goto InitFailure;
    if (!pThread->InitInstance()) {
        if (pThread->m_pMainWnd != NULL)
            pThread->m_pMainWnd->DestroyWindow();
        nReturnCode = pThread->ExitInstance();
        goto InitFailure;
    }
    nReturnCode = pThread->Run();

InitFailure:
    AfxWinTerm();
    return nReturnCode;
}
