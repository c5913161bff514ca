#include "app/online/OnlineServices.h"

void CWorldInfo::SetFromServerEntry(const char* host, int port, DWORD listNumber)
{
    Clear();
    m_fields[0] = 1;
    m_fields[2] = static_cast<DWORD>(port);
    m_fields[6] = listNumber;
    SetName(host);
}

BOOL CVersionUpdateInfo::AllocData(int size)
{
    FreeData();
    if (size <= 0)
        return FALSE;
    m_pData = static_cast<BYTE*>(calloc(1, static_cast<size_t>(size)));
    if (m_pData == NULL)
        return FALSE;
    m_nCapacity = size;
    return TRUE;
}

void CVersionUpdateInfo::FreeData()
{
    free(m_pData);
    m_pData = NULL;
    m_nCapacity = 0;
    m_nFilled = 0;
}

BOOL CVersionUpdateInfo::AppendData(const void* bytes, int n)
{
    if (m_pData == NULL || n < 0 || bytes == NULL || n > m_nCapacity - m_nFilled)
        return FALSE;
    memcpy(m_pData + m_nFilled, bytes, static_cast<size_t>(n));
    m_nFilled += n;
    return TRUE;
}

BOOL CVersionUpdateInfoList::Build(DWORD serviceCode, const BYTE* checkList, int entries, size_t checkListBytes)
{
    RemoveAll();
    if (entries < 0 || (entries > 0 && checkList == NULL) ||
        static_cast<ULONGLONG>(entries) * kCheckEntryBytes > checkListBytes)
        return FALSE;
    for (int i = 0; i < entries; ++i) {
        const BYTE* e = checkList + static_cast<size_t>(i) * kCheckEntryBytes;
        DWORD kind = e[0] | (e[1] << 8) | (e[2] << 16) | (static_cast<DWORD>(e[3]) << 24);
        m_entries.Add(new CVersionUpdateInfo(serviceCode, kind));
    }
    return TRUE;
}

void CVersionUpdateInfoList::RemoveAll()
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        delete static_cast<CVersionUpdateInfo*>(m_entries[i]);
    m_entries.RemoveAll();
}

CVersionUpdateInfo* CVersionUpdateInfoList::Find(DWORD serviceCode, DWORD kindCode) const
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        CVersionUpdateInfo* e = static_cast<CVersionUpdateInfo*>(m_entries[i]);
        if (e->m_dwServiceCode == serviceCode && e->m_dwKindCode == kindCode)
            return e;
    }
    return NULL;
}

CVersionUpdateInfo* CVersionUpdateInfoList::FindState(int state) const
{
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        CVersionUpdateInfo* e = static_cast<CVersionUpdateInfo*>(m_entries[i]);
        if (e->m_nState == state)
            return e;
    }
    return NULL;
}

int CVersionUpdateInfoList::GetHighestState(BOOL* pending) const
{
    int highest = 0;
    BOOL anyPending = FALSE;
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        const CVersionUpdateInfo* e = static_cast<CVersionUpdateInfo*>(m_entries[i]);
        if (e->m_nState == 0)
            anyPending = TRUE;
        if (e->m_nState > highest)
            highest = e->m_nState;
    }
    if (pending)
        *pending = anyPending;
    return highest;
}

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
