// The online layer's side of the connection: the network service run from the
// message loop, socket events turned into phase state, the version-update
// list, the notice text, the world list and the login-server address.
#include "app/online/MMORPGBaseApp.h"

#include "data/Checksum.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "world/ServerAddress.h"

// ---------------------------------------------------------------------------
// Network service.

BOOL CMMORPGBaseApp::OnIdleFrame(LONG count)
{
    if (m_pFileReader != NULL)
        m_pFileReader->Service();
    if (count <= 2) {
        UpdateNetwork();
        return TRUE;
    }
    if (count == 3) {
        OnFrame();
        return FALSE;
    }
    return FALSE;
}

void CMMORPGBaseApp::IdleSleep()
{
    CGameWinApp::IdleSleep();
    UpdateNetwork();
}

void CMMORPGBaseApp::StartClocks()
{
    StartFrameClock(GetFramePeriod());
    m_dwNetworkInterval = GetNetworkInterval();
    m_dwNetworkTime = GetGameClockNow();
}

void CMMORPGBaseApp::ResetPingTimer()
{
    m_dwPingInterval = GetPingInterval();
    m_dwPingTime = GetGameClockNow();
}

BOOL CMMORPGBaseApp::IsOnline()
{
    return m_nLoginState == 2 || m_nLoginState == 3 || m_nVersionReplyLevel == 1 || m_nLocalDataNoticeState == 1 ||
           m_nWorldListState == 8;
}

BOOL CMMORPGBaseApp::UpdateNetwork()
{
    PurgeWebRequests();
    if (m_dwNetworkInterval == 0)
        return TRUE;
    DWORD now = GetGameClockNow();
    CTavrinOnlineGameBaseSocket* socket = GetSocket();

    if (IsOnline() && m_dwPingInterval != 0 && TickDiff(m_dwPingTime, now) >= m_dwPingInterval) {
        m_dwPingTime = now;
        if (socket != NULL)
            socket->SendKeepAlive();
    }

    DWORD elapsed = TickDiff(m_dwNetworkTime, now);
    if (elapsed >= m_dwNetworkInterval) {
        DWORD n = elapsed / m_dwNetworkInterval;
        DWORD step = n * m_dwNetworkInterval;
        DWORD next = m_dwNetworkTime + step;
        // Past the wrap TickDiff counts one more; keep the carry in step with it.
        if (next < m_dwNetworkTime || next == 0xFFFFFFFF)
            ++next;
        m_dwNetworkTime = next;
        if (socket != NULL) {
            socket->FlushQueue();
            socket->Run(static_cast<int>(n));
        }
        CVceSocket* chat = GetChatSocket();
        if (chat != NULL)
            chat->Run(static_cast<int>(n));
    } else if (socket != NULL && socket->IsUrgent()) {
        m_dwNetworkTime = now;
        socket->FlushQueue();
        socket->Run(1);
    }

    UpdateKeepAlive();
    return TRUE;
}

// ---------------------------------------------------------------------------
// Socket events.

void CMMORPGBaseApp::OnSocketEvent(int kind, int a, int b, int c, void* d)
{
    switch (kind) {
    case 0:
        m_nConnectionState = 3;
        break;
    case 1:
        m_nConnectionState = 2;
        break;
    case 2:
        if (!IsExpectedClose(c))
            OnConnectionError(c);
        break;
    case 3:
        OnDisconnected(3, c);
        break;
    case 4:
        OnGameMessage(4, a, b, c, d);
        break;
    case 5:
        OnRequestFailed(5, c);
        OnGameMessage(5, a, b, c, d);
        break;
    case 6:
        OnBaseMessage(6, a, b, c, d);
        break;
    case 7:
        m_nConnectionState = reinterpret_cast<INT_PTR>(d) != 0 ? 4 : 5;
        break;
    case 8:
        OnAuthMessage(8, a, b, c, d);
        break;
    default:
        break;
    }
}

BOOL CMMORPGBaseApp::IsExpectedClose(int reason)
{
    if (m_nConnectionState == 1 || m_nVersionReplyLevel == 1 || m_nLocalDataNoticeState == 1 ||
        m_nWorldListState == 8 || m_nAuthState == 1 || m_nAuthState == 3) {
        m_bCloseFlag = TRUE;
        return TRUE;
    }
    if ((reason & 0xFFFF) != 0) {
        m_bCloseFlag = TRUE;
        return FALSE;
    }
    return IsCloseReasonReported(reason) == 0;
}

void CMMORPGBaseApp::OnConnectionError(int reason)
{
    if (m_nLoginState <= 3)
        OnDisconnected(2, reason);
}

// Records 30 and 31 carry a CWorldNotifyObj, 34 and 36 a CVersionNotifyObj
// with the record's result as the code, 38 one signed byte.
void CMMORPGBaseApp::OnBaseMessage(int kind, int type, int b, int code, void* record)
{
    (void)kind;
    (void)b;
    switch (type) {
    case 30:
        if (record != NULL)
            StoreWorldInfo(static_cast<const CWorldNotifyObj*>(record)->world);
        break;
    case 31:
        if (record != NULL)
            SetWorldCount(static_cast<const CWorldNotifyObj*>(record)->value);
        break;
    case 32:
        MergeServerList();
        m_nWorldListState = 9;
        break;
    case 34:
    case 36:
        if (record != NULL) {
            const CVersionNotifyObj* obj = static_cast<const CVersionNotifyObj*>(record);
            CVersionRecord r;
            r.serviceCode = obj->keyA;
            r.kindCode = obj->keyB;
            r.count = obj->partCount;
            r.index = obj->partIndex;
            r.chunk = obj->data.GetSize() > 0 ? obj->data.GetData() : NULL;
            r.chunkLength = static_cast<int>(obj->data.GetSize());
            r.firstText = obj->text1;
            r.secondText = obj->text2;
            r.result = code;
            OnVersionRecord(type, r);
        }
        break;
    case 38:
        if (record != NULL) {
            signed char v = *static_cast<const signed char*>(record);
            if (v < 0) {
                m_nLocalDataNoticeValue = 2;
            } else {
                m_nLocalDataNoticeValue = 1;
                m_bNoLocalData = v != 0;
            }
            m_nLocalDataNoticeState = 2;
        }
        break;
    default:
        break;
    }
}

void CMMORPGBaseApp::OnAuthMessage(int kind, int type, int b, int c, void* values)
{
    (void)kind;
    (void)b;
    (void)c;
    if (values == NULL)
        return;
    int v = *static_cast<const int*>(values);
    if (type == 10 || type == 12) {
        m_nAuthState = 2;
        m_nAuthValue = v;
    } else if (type == 11 || type == 13) {
        m_nAuthState = 4;
        m_bAuthResult = v >= 0;
    }
}

// ---------------------------------------------------------------------------
// Phase state.

BOOL CMMORPGBaseApp::ReleaseConnection()
{
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket != NULL) {
        uint32_t state = socket->GetState();
        if (state == CVceSocket::kStateConnecting || state == CVceSocket::kStateConnected)
            return FALSE;
        socket->ReleaseContext();
    }
    m_nConnectionState = 0;
    return TRUE;
}

void CMMORPGBaseApp::CloseGameConnection()
{
    m_nLoginState = 0;
    m_dwPingInterval = 0;
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket != NULL)
        socket->CloseConnection();
}

void CMMORPGBaseApp::CloseLoginConnection()
{
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket == NULL)
        return;
    uint32_t state = socket->GetState();
    if (state == CVceSocket::kStateConnecting || state == CVceSocket::kStateConnected)
        socket->CloseConnection();
}

void CMMORPGBaseApp::ResetNetworkState()
{
    CTavrinOnlineGameBaseSocket* socket = GetSocket();
    if (socket != NULL)
        socket->SetBundling(FALSE);
}

void CMMORPGBaseApp::ResetAccountInfo()
{
    SetAccountNumbers(0, 0);
    m_dwSelectedServiceCode = 0;
    m_bySelectedDateStatus = 0;
}

void CMMORPGBaseApp::SetLoginResult(BOOL failed, int code)
{
    m_nLoginResult = code;
    if (failed) {
        m_nLoginState = 4;
    } else {
        m_nLoginState = 2;
        ResetPingTimer();
    }
}

void CMMORPGBaseApp::SetCharacterActive(BOOL active)
{
    if (active && m_nLoginState == 2)
        m_nLoginState = 3;
    else if (!active && m_nLoginState == 3)
        m_nLoginState = 2;
}

int CMMORPGBaseApp::AgreementStateToCode(int state)
{
    switch (state) {
    case 0: return 0;
    case 1: return 256;
    case 3: return 2;
    case 4: return 3;
    default: return -1;
    }
}

BOOL CMMORPGBaseApp::IsStaffAccount()
{
    CString code;
    return FormatAccountCode(m_nAccountNumber, code) && code.Left(1) == "S";
}

// ---------------------------------------------------------------------------
// Version-update list.

BOOL CMMORPGBaseApp::SetCheckVersionList(const CArray<CCheckVerInfo, CCheckVerInfo&>& checks)
{
    if (m_pUpdateList == NULL)
        m_pUpdateList = new CVersionUpdateInfoList;
    return m_pUpdateList->Build(GetServiceCode(), checks);
}

void CMMORPGBaseApp::ReleaseVersionList()
{
    delete m_pUpdateList;
    m_pUpdateList = NULL;
}

CVersionUpdateInfo* CMMORPGBaseApp::FindUpdateInfo(DWORD serviceCode, DWORD kindCode)
{
    return m_pUpdateList != NULL ? m_pUpdateList->Find(serviceCode, kindCode) : NULL;
}

CVersionUpdateInfo* CMMORPGBaseApp::FindUpdateRequiredEntry()
{
    return m_pUpdateList != NULL ? m_pUpdateList->FindState(2) : NULL;
}

void CMMORPGBaseApp::RaiseVersionReplyLevel(int level)
{
    if (level >= 2 && level <= 7 && level > m_nVersionReplyLevel)
        m_nVersionReplyLevel = level;
}

void CMMORPGBaseApp::UpdateVersionReplyLevel()
{
    if (m_pUpdateList == NULL)
        return;
    int pending = 0;
    int highest = m_pUpdateList->GetMaxState(&pending);
    if (pending)
        return;
    switch (highest) {
    case 0: break;
    case 1:
    case 2: RaiseVersionReplyLevel(2); break;
    case 3: RaiseVersionReplyLevel(3); break;
    case 4: RaiseVersionReplyLevel(4); break;
    case 5: RaiseVersionReplyLevel(6); break;
    case 6: RaiseVersionReplyLevel(7); break;
    case 7: RaiseVersionReplyLevel(5); break;
    default: RaiseVersionReplyLevel(7); break;
    }
}

void CMMORPGBaseApp::OnVersionRecord(int type, const CVersionRecord& r)
{
    CVersionUpdateInfo* entry = FindUpdateInfo(r.serviceCode, r.kindCode);
    if (entry == NULL) {
        RaiseVersionReplyLevel(7);
        return;
    }
    int chunkLength = r.chunk != NULL && r.chunkLength > 0 ? (r.chunkLength < kNoticeTextBytes ? r.chunkLength : kNoticeTextBytes) : 0;
    if (type == 36) {
        switch (r.result) {
        case 1:
            if (r.index == 0 && !entry->AllocBuffer(r.count + 1)) {
                RaiseVersionReplyLevel(7);
                return;
            }
            // A part that does not fit the block (or finds none) loses data:
            // the check has failed.
            if (!entry->Append(r.chunk, r.chunkLength)) {
                RaiseVersionReplyLevel(7);
                return;
            }
            if (r.index == r.count - 1)
                RaiseVersionReplyLevel(2);
            break;
        case -100:
        case -98:
            if (r.index == r.count)
                RaiseVersionReplyLevel(r.result == -98 ? 4 : 3);
            break;
        case -99:
        case -2:
        case 0:
            RaiseVersionReplyLevel(7);
            break;
        case -1:
            RaiseVersionReplyLevel(6);
            break;
        default:
            break;
        }
        return;
    }

    // Outcomes 1, 0, 2 and 3 use the index; at index 0 and below they carry
    // the notice chunk and the two addresses instead. The failure outcomes act
    // alike at every index.
    switch (r.result) {
    case 1:
    case 0:
    case 2:
    case 3:
        if (r.index <= 0) {
            AppendNoticeText(r.chunk, chunkLength);
            if (r.index == 0) {
                SetServiceAddress(r.firstText);
                GetServerAddress().Set(r.secondText);
            }
        } else if (r.result == 1) {
            if (r.index == 1 && !entry->AllocBuffer(r.count))
                entry->SetState(6);
            // A part that finds no block or does not fit it fails the entry;
            // a failed entry stays failed, so its last part cannot report it
            // ready with the data cut short.
            if (entry->GetState() != 6 && !entry->Append(r.chunk, r.chunkLength))
                entry->SetState(6);
            if (r.index == r.count && entry->GetState() != 6)
                entry->SetState(2);
        } else if (r.index == r.count) {
            entry->SetState(1);
        }
        break;
    case -100:
        AppendNoticeText(r.chunk, chunkLength);
        if (r.index == 0)
            entry->SetState(3);
        break;
    case -99:
        entry->SetState(7);
        break;
    case -2:
        entry->SetState(6);
        break;
    case -1:
        RaiseVersionReplyLevel(6);
        entry->SetState(5);
        break;
    default:
        RaiseVersionReplyLevel(7);
        break;
    }
    UpdateVersionReplyLevel();
}

// ---------------------------------------------------------------------------
// Notice text.

BOOL CMMORPGBaseApp::AllocNoticeText()
{
    FreeNoticeText();
    m_pNoticeText = static_cast<char*>(calloc(1, kNoticeTextBytes + 1));
    return m_pNoticeText != NULL;
}

void CMMORPGBaseApp::FreeNoticeText()
{
    free(m_pNoticeText);
    m_pNoticeText = NULL;
    m_nNoticeLength = 0;
}

void CMMORPGBaseApp::AppendNoticeText(const void* bytes, int n)
{
    if (m_pNoticeText == NULL || bytes == NULL || n <= 0)
        return;
    // The block holds kNoticeTextBytes: what does not fit is cut off.
    int room = kNoticeTextBytes - m_nNoticeLength;
    if (n > room)
        n = room;
    if (n > 0) {
        memcpy(m_pNoticeText + m_nNoticeLength, bytes, static_cast<size_t>(n));
        m_nNoticeLength += n;
    }
    m_pNoticeText[m_nNoticeLength] = '\0';
}

BOOL CMMORPGBaseApp::SplitNoticeText(CStringArray& lines)
{
    lines.RemoveAll();
    if (m_pNoticeText == NULL || m_nNoticeLength == 0 || m_pNoticeText[0] == '\0')
        return FALSE;
    // Work on a copy so the block itself stays whole for a later split.
    std::string text(m_pNoticeText, strnlen(m_pNoticeText, kNoticeTextBytes));
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xE0) == 0xE0) {
            i += 3;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            i += 2;
            continue;
        }
        if (c == '^' && i + 1 < text.size() && text[i + 1] == 'p') {
            if (i > start)
                lines.Add(CString(text.c_str() + start, static_cast<int>(i - start)));
            i += 2;
            if (i < text.size() && text[i] == '\r')
                ++i;
            if (i < text.size() && text[i] == '\n')
                ++i;
            start = i;
            continue;
        }
        ++i;
    }
    if (start < text.size())
        lines.Add(CString(text.c_str() + start, static_cast<int>(text.size() - start)));
    return lines.GetSize() > 0;
}

// ---------------------------------------------------------------------------
// World list.

BOOL CMMORPGBaseApp::SetWorldCount(int n)
{
    m_worlds.SetSize(n > 0 ? n : 0);
    for (INT_PTR i = 0; i < m_worlds.GetSize(); ++i)
        m_worlds[i].valid = 0;
    return n > 0;
}

CWorldInfo* CMMORPGBaseApp::StoreWorldInfo(const CWorldInfo& record)
{
    INT_PTR target = -1;
    for (INT_PTR i = 0; i < m_worlds.GetSize(); ++i) {
        if (m_worlds[i].IsValid() && m_worlds[i].worldId == record.worldId) {
            target = i;
            break;
        }
    }
    if (target < 0) {
        for (INT_PTR i = 0; i < m_worlds.GetSize(); ++i) {
            if (!m_worlds[i].IsValid()) {
                target = i;
                break;
            }
        }
    }
    if (target < 0)
        return NULL;
    m_worlds[target] = record;
    return &m_worlds[target];
}

BOOL CMMORPGBaseApp::HasOpenSpecialWorld()
{
    for (INT_PTR i = 0; i < m_worlds.GetSize(); ++i)
        if (m_worlds[i].IsValid() && m_worlds[i].HasRules())
            return TRUE;
    return FALSE;
}

BOOL CMMORPGBaseApp::LoadServerListFile(CArray<CSwpIpInfo, const CSwpIpInfo&>& list, int* mode)
{
    list.RemoveAll();
    if (!IsStaffAccount())
        return FALSE;
    DWORD add = 0;
    CString fileName;
    if (!ReadSpecialDword("SWP", "Add", &add) || (add != 1 && add != 2) || !ReadSpecialString("SWP", "List", fileName))
        return FALSE;
    FILE* file = fopen(fileName, "rt");
    if (file == NULL)
        return FALSE;
    char buffer[1024];
    while (fgets(buffer, sizeof(buffer), file) != NULL) {
        CString line(buffer);
        line.Trim();
        if (line.IsEmpty() || line[0] == '#' || line.Left(2) == "//")
            continue;
        int colon = line.Find(':');
        if (colon <= 0)
            continue;
        int port = atoi(line.Mid(colon + 1));
        if (port == 0)
            continue;
        CSwpIpInfo entry;
        entry.host = line.Left(colon);
        entry.port = port;
        entry.number = 0;
        list.Add(entry);
    }
    fclose(file);
    if (mode != NULL)
        *mode = static_cast<int>(add);
    return list.GetSize() > 0;
}

void CMMORPGBaseApp::MergeServerList()
{
    CArray<CSwpIpInfo, const CSwpIpInfo&> list;
    int mode = 0;
    if (!LoadServerListFile(list, &mode))
        return;
    CArray<CWorldInfo, const CWorldInfo&> kept;
    DWORD highest = 0;
    BOOL any = FALSE;
    for (INT_PTR i = 0; i < m_worlds.GetSize(); ++i) {
        if (!m_worlds[i].IsValid())
            continue;
        kept.Add(m_worlds[i]);
        if (!any || m_worlds[i].GetSortKey() > highest)
            highest = m_worlds[i].GetSortKey();
        any = TRUE;
    }
    DWORD next = !any ? 1 : (highest == 0xFFFFFFFF ? highest : highest + 1);
    if (mode == 2)
        kept.RemoveAll();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        CWorldInfo world(list[i].host, list[i].port, static_cast<int>(next));
        kept.Add(world);
    }
    m_worlds.Copy(kept);
}

// ---------------------------------------------------------------------------
// Login server address.

void CMMORPGBaseApp::GetLoginServerAddress(CString& host, int& port)
{
    host = GetLoginServerHost();
    port = GetLoginServerPort();
    CString setting = GetProfileString("Login", "Server", host);
    setting.Trim();
    if (setting.IsEmpty())
        return;
    int colon = setting.Find(':', 1);
    if (colon < 0) {
        host = setting;
        return;
    }
    host = setting.Left(colon);
    host.Trim();
    CString rest = setting.Mid(colon + 1);
    CString portText;
    int second = rest.Find(':');
    portText = second < 0 ? rest : rest.Left(second);
    if (!portText.IsEmpty())
        port = atoi(portText);
}
