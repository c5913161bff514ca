// Small records of the online layer: the world list entry, the version-update
// list, the extra server list entry, the authentication-server address and the
// account code of an account number.
#pragma once

#include <windows.h>

// One world of the service: 16 little 32-bit fields as the server sends them.
// Field 0 is non-zero while the entry is in use, field 1 is the world number,
// field 6 the number that an extra server list continues.
class CWorldInfo
{
public:
    enum { kFieldCount = 16 };

    CWorldInfo() { Clear(); }
    void Clear() { ZeroMemory(m_fields, sizeof(m_fields)); m_strName.Empty(); }

    BOOL IsInUse() const { return m_fields[0] != 0; }
    void SetInUse(BOOL inUse) { m_fields[0] = inUse ? 1 : 0; }
    DWORD GetWorldNumber() const { return m_fields[1]; }
    DWORD GetListNumber() const { return m_fields[6]; }
    DWORD GetField(int i) const { return (i >= 0 && i < kFieldCount) ? m_fields[i] : 0; }
    void SetField(int i, DWORD v) { if (i >= 0 && i < kFieldCount) m_fields[i] = v; }
    const CString& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name ? name : ""; }

    // An entry of the extra server list: in use, host as name, the port, the
    // list number as field 6.
    void SetFromServerEntry(const char* host, int port, DWORD listNumber);
    // Worlds marked open for special use (field 3 bit 0x1, in use).
    BOOL IsOpenSpecial() const { return IsInUse() && (m_fields[3] & 0x1) != 0; }

private:
    DWORD m_fields[kFieldCount];
    CString m_strName;
};

// One entry of the extra server list.
struct CSwpIpInfo
{
    CString host;
    int port;
    DWORD number;
};

// One entry of the version-update list.
class CVersionUpdateInfo
{
public:
    CVersionUpdateInfo(DWORD serviceCode, DWORD kindCode)
        : m_nState(0), m_dwServiceCode(serviceCode), m_dwKindCode(kindCode), m_pData(NULL), m_nCapacity(0), m_nFilled(0) {}
    ~CVersionUpdateInfo() { FreeData(); }

    // A zero-filled block of the size; FALSE when it cannot be had.
    BOOL AllocData(int size);
    void FreeData();
    // Appends the chunk when it fits the block; FALSE (dropped) when not.
    BOOL AppendData(const void* bytes, int n);

    int m_nState;
    DWORD m_dwServiceCode;
    DWORD m_dwKindCode;
    BYTE* m_pData;
    int m_nCapacity;
    int m_nFilled;
};

// The version-update entries of one check, by (service code, kind code).
class CVersionUpdateInfoList
{
public:
    ~CVersionUpdateInfoList() { RemoveAll(); }

    static const size_t kCheckEntryBytes = 8;

    // One entry per kind code of the check list (8-byte entries, kind code in
    // the first 32 bits); FALSE for a bad list or one of more entries than
    // its checkListBytes hold.
    BOOL Build(DWORD serviceCode, const BYTE* checkList, int entries, size_t checkListBytes);
    void RemoveAll();
    CVersionUpdateInfo* Find(DWORD serviceCode, DWORD kindCode) const;
    CVersionUpdateInfo* FindState(int state) const;
    // The highest state; *pending when some entry is still in state 0.
    int GetHighestState(BOOL* pending) const;
    int GetCount() const { return (int)m_entries.GetSize(); }

private:
    CPtrArray m_entries;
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
