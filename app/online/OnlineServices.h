// Small records of the online layer: the extra server list entry, the
// authentication-server address and the account code of an account number.
#pragma once

#include <windows.h>

#include "protocol/VersionMessages.h"

// One entry of the extra server list.
struct CSwpIpInfo
{
    CString host;
    int port;
    DWORD number;
};

// Gathers the system-information report on a worker thread and posts it to a
// window line by line: kind 0 with a UTF-16 line allocated on the process heap
// (the receiver frees it), then kind 1 when the report is complete or kind 2
// when it failed. Only the window's thread touches what it receives.
class CSystemInfoCollector
{
public:
    enum { kLine = 0, kDone = 1, kFailed = 2 };

    CSystemInfoCollector() : m_hWindow(NULL), m_nMessage(0), m_hThread(NULL) {}
    // Waits for a running worker.
    ~CSystemInfoCollector();

    void Set(HWND window, UINT message);
    // FALSE while an earlier report is still being gathered or when no
    // worker can be started.
    BOOL Start();
    // Waits until the worker has posted its last message.
    void Wait();

private:
    static DWORD WINAPI WorkerMain(LPVOID param);
    BOOL PostLine(const wchar_t* text) const;
    void Collect() const;

    HWND m_hWindow;
    UINT m_nMessage;
    HANDLE m_hThread;
};

// The nine-letter account code of an account number; FALSE for a number
// without a code.
BOOL FormatAccountCode(int number, CString& out);
// The number the conversion was last asked for.
int GetLastAccountNumberAsked();
