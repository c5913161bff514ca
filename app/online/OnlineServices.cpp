#include "app/online/OnlineServices.h"

namespace
{
int s_lastAccountNumberAsked = 0;
}  // namespace

BOOL FormatAccountCode(int number, CString& out)
{
    // The account-code conversion belongs to the account services; until they
    // are in, no number has a code.
    s_lastAccountNumberAsked = number;
    out.Empty();
    return FALSE;
}

int GetLastAccountNumberAsked() { return s_lastAccountNumberAsked; }

// ---------------------------------------------------------------------------
// System-information report.

CSystemInfoCollector::~CSystemInfoCollector() { Wait(); }

void CSystemInfoCollector::Set(HWND window, UINT message)
{
    m_hWindow = window;
    m_nMessage = message;
}

BOOL CSystemInfoCollector::Start()
{
    // A report needs a window to go to; a null one would post to the worker itself.
    if (m_hWindow == NULL || (m_hThread != NULL && ::WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT))
        return FALSE;
    Wait();
    m_hThread = ::CreateThread(NULL, 0, WorkerMain, this, 0, NULL);
    return m_hThread != NULL;
}

void CSystemInfoCollector::Wait()
{
    if (m_hThread == NULL)
        return;
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = NULL;
}

DWORD WINAPI CSystemInfoCollector::WorkerMain(LPVOID param)
{
    static_cast<const CSystemInfoCollector*>(param)->Collect();
    return 0;
}

BOOL CSystemInfoCollector::PostLine(const wchar_t* text) const
{
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    wchar_t* line = static_cast<wchar_t*>(::HeapAlloc(::GetProcessHeap(), 0, bytes));
    if (line == NULL)
        return FALSE;
    memcpy(line, text, bytes);
    if (::PostMessageW(m_hWindow, m_nMessage, kLine, reinterpret_cast<LPARAM>(line)))
        return TRUE;
    // Not delivered: the block is still ours.
    ::HeapFree(::GetProcessHeap(), 0, line);
    return FALSE;
}

void CSystemInfoCollector::Collect() const
{
    wchar_t text[256];
    BOOL ok = TRUE;

    OSVERSIONINFOW os;
    ZeroMemory(&os, sizeof(os));
    os.dwOSVersionInfoSize = sizeof(os);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL haveOs = ::GetVersionExW(&os);
#pragma GCC diagnostic pop
    if (haveOs) {
        _snwprintf(text, 255, L"OS: Windows %lu.%lu build %lu %ls", os.dwMajorVersion, os.dwMinorVersion,
                   os.dwBuildNumber, os.szCSDVersion);
        text[255] = L'\0';
        ok = PostLine(text);
    }

    SYSTEM_INFO cpu;
    ::GetNativeSystemInfo(&cpu);
    if (ok) {
        _snwprintf(text, 255, L"CPU: %lu processors, architecture %u", cpu.dwNumberOfProcessors,
                   static_cast<unsigned>(cpu.wProcessorArchitecture));
        text[255] = L'\0';
        ok = PostLine(text);
    }

    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof(memory);
    if (ok && ::GlobalMemoryStatusEx(&memory)) {
        _snwprintf(text, 255, L"Memory: %llu MiB, %llu MiB available",
                   static_cast<unsigned long long>(memory.ullTotalPhys >> 20),
                   static_cast<unsigned long long>(memory.ullAvailPhys >> 20));
        text[255] = L'\0';
        ok = PostLine(text);
    }

    ::PostMessageW(m_hWindow, m_nMessage, ok ? kDone : kFailed, 0);
}
