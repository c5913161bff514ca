// The version check and world list of the system connection: the records the
// login server answers a version check (34, 36) and a world-list request
// (30, 31, 37) with, the objects the socket raises for them with event 6, and
// the list in which the application keeps each product's answer.
#pragma once

#include <windows.h>

#include "net/TavrinOnlineGameBaseSocket.h"

// One product's answer to a version check and the update data received for it.
class CVersionUpdateInfo
{
public:
    enum { kPartBytes = 2048, kMinState = 1, kMaxState = 7 };

    CVersionUpdateInfo(DWORD keyA, DWORD keyB) : m_nState(0), m_dwKeyA(keyA), m_dwKeyB(keyB), m_pBuffer(NULL), m_nBufferSize(0), m_nFill(0) {}
    virtual ~CVersionUpdateInfo() { FreeBuffer(); }

    int GetState() const { return m_nState; }
    // Values outside 1..7 are ignored.
    void SetState(int state);
    DWORD GetKeyA() const { return m_dwKeyA; }
    DWORD GetKeyB() const { return m_dwKeyB; }
    // Frees any buffer and reserves parts x 2048 zero-filled bytes; FALSE (and
    // no buffer) for a count of 0 or less or when the memory cannot be had.
    BOOL AllocBuffer(int parts);
    int GetBufferSize() const { return m_pBuffer != NULL ? m_nBufferSize : 0; }
    const BYTE* GetBuffer() const { return m_pBuffer; }
    DWORD GetFill() const { return m_nFill; }
    // 0 (nothing copied) without a buffer or data, or when the bytes do not fit.
    int Append(const void* data, int length);

private:
    CVersionUpdateInfo(const CVersionUpdateInfo&) = delete;
    CVersionUpdateInfo& operator=(const CVersionUpdateInfo&) = delete;
    void FreeBuffer();

    int m_nState;
    DWORD m_dwKeyA;
    DWORD m_dwKeyB;
    BYTE* m_pBuffer;
    int m_nBufferSize;
    DWORD m_nFill;
};

// Owns its entries: every way of emptying it frees them.
class CVersionUpdateInfoList : public CList<CVersionUpdateInfo*, CVersionUpdateInfo*>
{
public:
    CVersionUpdateInfoList() : CList<CVersionUpdateInfo*, CVersionUpdateInfo*>(10) {}
    ~CVersionUpdateInfoList() { Clear(); }

    CVersionUpdateInfoList(const CVersionUpdateInfoList&) = delete;
    CVersionUpdateInfoList& operator=(const CVersionUpdateInfoList&) = delete;

    // One entry (key a, element first) per check entry, in order; TRUE when the list is not empty.
    BOOL Build(DWORD keyA, const CArray<CCheckVerInfo, CCheckVerInfo&>& checks);
    void BuildOne(DWORD keyA, const DWORD* keyB);
    void Clear();
    CVersionUpdateInfo* Find(DWORD keyA, DWORD keyB) const;
    // The largest state (0 for an empty list); *pending is 1 while some entry is still at 0.
    int GetMaxState(int* pending) const;
    // The first entry in the state, NULL when none.
    CVersionUpdateInfo* FindState(int state) const;
};

// A version notice (34) or a part of version data (36).
class CVersionNotifyObj : public CObject
{
public:
    CVersionNotifyObj() : keyA(0), keyB(0), partCount(0), partIndex(0) {}

    uint32_t keyA;
    uint32_t keyB;
    int partCount;
    int partIndex;
    CArray<BYTE, BYTE> data;
    CString text1;
    CString text2;
};

// One world of the world list.
class CWorldInfo
{
public:
    CWorldInfo() { Clear(); }
    // A world of the local server list: "host:port" as its name, status 8.
    CWorldInfo(const char* host, int port, int value);

    void Clear();

    BOOL IsValid() const { return valid != 0; }
    // Open to login: feature bit 0, status 9 and the open byte.
    BOOL IsAvailable() const { return (featureFlags & 1) != 0 && status == 9 && open != 0; }
    DWORD GetFeatureFlags() const;
    int GetBit9() const { return (featureFlags & 0x200) != 0 ? 1 : 0; }

    // The names the world-selection dialog uses.
    DWORD GetSortKey() const { return static_cast<DWORD>(extra); }
    int GetState() const { return status; }
    int GetUsers() const { return value2; }
    BYTE GetRuleByte() const { return open; }
    DWORD GetRuleFlags() const { return featureFlags; }
    BOOL HasRules() const { return IsAvailable(); }

    DWORD valid;
    int worldId;
    int secondId;
    CStringW name;
    CString host;
    int port;
    int extra;
    int status;
    int value2;
    BYTE open;
    DWORD featureFlags;
    unsigned __int64 extension1;
    unsigned __int64 extension2;
};

// Record 30 (value 0, the world) and record 31 (its count as value, an empty world).
class CWorldNotifyObj : public CObject
{
public:
    CWorldNotifyObj() : value(0) {}
    int value;
    CWorldInfo world;
};

struct CWorldSiteInfo
{
    CWorldSiteInfo() : reserved1(0), first(0), second(0), smallValue(0), third(0), reserved2(0) {}
    uint32_t reserved1;
    uint32_t first;
    uint32_t second;
    CStringW name;
    CString text;
    int smallValue;
    uint32_t third;
    uint32_t reserved2;
};

class CWorldSiteListNotifyObj : public CObject
{
public:
    CWorldSiteListNotifyObj() : count(0) {}
    uint32_t count;
    CArray<CWorldSiteInfo, CWorldSiteInfo&> sites;
};

// The readers of the records above. Each raises event 6 through the socket
// and returns 0, or the first negative field result with no event.
namespace VersionMessages {
enum {
    kMaxVersionDataBytes = 8192,
    kMaxVersionText1Bytes = 256,
    kMaxVersionText2Bytes = 259,
    kMaxWorldNameBytes = 64,
    kMaxWorldHostBytes = 64,
    kMaxWorldExtensionBytes = 1024,
    kWorldExtensionBytes = 13,
    kMaxSiteTextBytes = 128,
};
int ReadWorldNotice(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
int ReadWorldCount(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
int ReadVersionNotice(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
int ReadVersionData(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
int ReadWorldSiteList(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
// The 13 bytes of record 30's extension; FALSE (fields untouched) when too short.
BOOL ReadWorldExtension(const char* data, int length, CWorldInfo& world);
// Record 30 into a world; 0 or the field reader's negative result.
int ParseWorldNotice(const char* data, int length, CWorldInfo& world);
// Types 30, 31, 34, 36 and 37 to their readers; -1 for any other.
int ReadVersionRecord(CTavrinOnlineGameBaseSocket& socket, const char* data, int length);
}
