#include "net/TavrinOnlineGameBaseSocket.h"

#include "platform/seams/GameClock.h"

IMPLEMENT_DYNAMIC(CTavrinOnlineGameBaseSocket, CVceSocket)

namespace {

const int kBundleEntryHeaderBytes = 2;
const int kAuthRecordBytes = 512;

enum ESystemRecord {
    kSys20 = 20, kSys21 = 21, kSys23 = 23, kSysKeepAlive = 29,
    kSysWorld = 30, kSysValue = 31, kSysEnd = 32, kSysVersionNotice = 34, kSysVersionData = 36,
    kSysSiteList = 37, kSysFlag = 38,
};

int PackAuth(uint8_t type, char* buffer, int size, uint32_t a, const char* text, uint32_t c, uint32_t b)
{
    if (!buffer || size < 1)
        return VCE_EFULL;
    buffer[0] = static_cast<char>(type);
    int pos = 1;
    if ((pos = vce_put_u32(buffer, pos, size, 1)) < 0) return pos;
    if ((pos = vce_put_u32(buffer, pos, size, a)) < 0) return pos;
    if ((pos = vce_put_u32(buffer, pos, size, b)) < 0) return pos;
    if ((pos = vce_put_u32(buffer, pos, size, 0)) < 0) return pos;
    size_t n = text ? strlen(text) : 0;
    if (static_cast<int64_t>(pos) + static_cast<int64_t>(n) + 1 > size)
        return VCE_EFULL;
    if (n > 0)
        memcpy(buffer + pos, text, n);
    pos += static_cast<int>(n);
    buffer[pos++] = 0;
    return vce_put_u32(buffer, pos, size, c);
}

// Reads [type][u32 first][u32 result]; a record shorter than that is refused.
int UnpackAuth(uint8_t type, const char* data, int length, int32_t* result)
{
    uint8_t t = 0;
    int pos = vce_get_u8(data, length, 0, &t);
    if (pos < 0)
        return pos;
    if (t != type)
        return -1;
    uint32_t first = 0, value = 0;
    if ((pos = vce_get_u32(data, length, pos, &first)) < 0)
        return pos;
    if ((pos = vce_get_u32(data, length, pos, &value)) < 0)
        return pos;
    *result = static_cast<int32_t>(value);
    return 0;
}

} // namespace

CTavrinOnlineGameBaseSocket::CTavrinOnlineGameBaseSocket()
    : m_flags(0), m_port(0), m_cipherFlags(0), m_keyLength(0), m_receive(nullptr), m_alive(0), m_bundle(nullptr),
      m_bundleFill(0)
{
}

CTavrinOnlineGameBaseSocket::~CTavrinOnlineGameBaseSocket()
{
    CVceSocket::CloseConnection();
    free(m_receive);
    free(m_bundle);
}

int CTavrinOnlineGameBaseSocket::Init()
{
    if (!CVceSocket::StartKit(1, 0))
        return 0;
    free(m_receive);
    free(m_bundle);
    m_receive = static_cast<char*>(calloc(1, kReceiveBufferBytes));
    int bundleSize = GetBundleSize();
    m_bundle = static_cast<char*>(calloc(1, bundleSize > 0 ? bundleSize : 1));
    if (!m_receive || !m_bundle)
        return 0;
    m_bundleFill = 0;
    return CreateConnection(0, 0);
}

int CTavrinOnlineGameBaseSocket::Connect(const char* host, uint16_t port, int mode)
{
    if (mode < kModeSystem || mode > kModeAuth)
        return -1;
    m_flags = static_cast<uint8_t>(mode);   // also clears the urgent and quiet bits
    m_host = host ? host : "";
    m_port = port;
    switch (mode) {
    case kModeSystem:
        m_cipherFlags = 0;
        m_keyLength = 0;
        break;
    case kModeGame:
        m_cipherFlags = GetGameCipherFlags();
        m_keyLength = GetGameKeyLength();
        break;
    default:
        m_cipherFlags = VCE_BLOCK_CIPHER_BLOWFISH;
        m_keyLength = 16;
        break;
    }
    m_alive = 0;
    m_bundleFill = 0;
    return CVceSocket::Connect() ? 0 : -1;
}

void CTavrinOnlineGameBaseSocket::Close()
{
    CVceSocket::Close();
    CVceSocket::StopKit();
}

void CTavrinOnlineGameBaseSocket::Run(int n)
{
    CVceSocket::Run(n);
    m_flags &= static_cast<uint8_t>(~kFlagUrgent);
}

void CTavrinOnlineGameBaseSocket::OnClose(int code)
{
    CVceSocket::OnClose(code);
    OnDisconnected(code);
}

void CTavrinOnlineGameBaseSocket::OnConnectResult(int code)
{
    if (code == 0) {
        m_alive = 1;
        NotifyEvent(kEventConnected, 0, 0, 0, nullptr);
        return;
    }
    CVceSocket::CloseConnection();
    NotifyEvent(kEventConnectFailed, 0, 0, code, nullptr);
}

void CTavrinOnlineGameBaseSocket::OnDisconnected(int code)
{
    m_alive = 0;
    CVceSocket::CloseConnection();
    if (!(m_flags & kFlagQuiet))
        NotifyEvent(kEventClosed, 0, 0, code, nullptr);
}

void CTavrinOnlineGameBaseSocket::OnSendFailed(int code, int extra)
{
    m_alive = 0;
    CVceSocket::CloseConnection();
    NotifyEvent(kEventSendFailed, 0, 0, code, reinterpret_cast<void*>(static_cast<intptr_t>(extra)));
}

void CTavrinOnlineGameBaseSocket::Disconnect()
{
    m_flags |= kFlagQuiet;
    OnSendFailed(3, 0);
}

void CTavrinOnlineGameBaseSocket::SetBundling(BOOL on)
{
    if (on)
        m_flags |= kFlagUrgent;
    else
        m_flags &= static_cast<uint8_t>(~kFlagUrgent);
}

int CTavrinOnlineGameBaseSocket::AppendToBundle(const void* data, int length)
{
    (void)data;
    (void)length;
    return 0;
}

BOOL CTavrinOnlineGameBaseSocket::Send(const void* data, int length)
{
    if (m_state != kStateConnected && m_state != kStateClosed) {
        if (m_alive)
            OnSendFailed(0, 2);
        return FALSE;
    }
    int mode = GetMode();
    if (mode == kModeSystem || mode == kModeAuth)
        return CVceSocket::Send(data, length);

    const int bundleSize = GetBundleSize();
    if (m_bundleFill > 0 && m_bundleFill + kBundleEntryHeaderBytes + length > bundleSize) {
        if (!CVceSocket::Send(m_bundle, m_bundleFill))
            return FALSE;
        m_bundleFill = 0;
    }
    if (length > bundleSize - 4)
        return CVceSocket::Send(data, length);
    if (m_bundleFill == 0) {
        BeginBundle();
        if (AppendToBundle(data, length) != 1) {
            m_bundleFill = 0;
            return FALSE;
        }
        return TRUE;
    }
    return AppendToBundle(data, length) == 1 ? TRUE : FALSE;
}

int CTavrinOnlineGameBaseSocket::FlushQueue()
{
    if (m_bundleFill < 1)
        return 1;
    if (!CVceSocket::Send(m_bundle, m_bundleFill))
        return 0;
    m_bundleFill = 0;
    return 1;
}

int CTavrinOnlineGameBaseSocket::SendRecord(const char* data, int length)
{
    return Send(data, length) ? 1 : 0;
}

int CTavrinOnlineGameBaseSocket::SendKeepAlive()
{
    switch (GetMode()) {
    case kModeGame:
        return SendPing();
    case kModeSystem: {
        char record[5];
        record[0] = static_cast<char>(kSysKeepAlive);
        int pos = vce_put_u32(record, 1, sizeof record, GameTickCountMs());
        if (pos < 0)
            return pos;
        return SendRecord(record, pos);
    }
    default:
        return 1;
    }
}

int CTavrinOnlineGameBaseSocket::SendSystem20(uint32_t a, uint32_t b)
{
    char record[20];
    record[0] = static_cast<char>(kSys20);
    int pos = vce_put_u32(record, 1, sizeof record, a);
    if (pos >= 0 && b != 0)
        pos = vce_put_u32(record, pos, sizeof record, b);
    if (pos < 0)
        return pos;
    return SendRecord(record, pos);
}

int CTavrinOnlineGameBaseSocket::SendSystem23(uint32_t a, uint32_t b)
{
    char record[256];
    record[0] = static_cast<char>(kSys23);
    int pos = vce_put_u32(record, 1, sizeof record, 1);
    if (pos >= 0)
        pos = vce_put_u32(record, pos, sizeof record, a);
    if (pos >= 0)
        pos = vce_put_u32(record, pos, sizeof record, b);
    if (pos < 0)
        return pos;
    return SendRecord(record, pos);
}

int CTavrinOnlineGameBaseSocket::PackVersionCheck(char* buffer, int size, uint32_t serviceCode,
                                                  const CArray<CCheckVerInfo, CCheckVerInfo&>& checks)
{
    if (!buffer || size < 1)
        return VCE_EFULL;
    buffer[0] = static_cast<char>(kSys21);
    int pos = vce_put_u32(buffer, 1, size, static_cast<uint32_t>(checks.GetSize()));
    for (INT_PTR i = 0; pos >= 0 && i < checks.GetSize(); ++i) {
        if ((pos = vce_put_u32(buffer, pos, size, serviceCode)) < 0) break;
        if ((pos = vce_put_u32(buffer, pos, size, checks[i].first)) < 0) break;
        pos = vce_put_u32(buffer, pos, size, checks[i].second);
    }
    return pos;
}

int CTavrinOnlineGameBaseSocket::SendVersionCheckList(uint32_t serviceCode, const CArray<CCheckVerInfo, CCheckVerInfo&>& checks)
{
    if (checks.GetSize() == 0)
        return 0;
    char record[kVersionCheckBytes];
    int n = PackVersionCheck(record, sizeof record, serviceCode, checks);
    if (n < 0)
        return n;
    return SendRecord(record, n);
}

int CTavrinOnlineGameBaseSocket::SendVersionCheck(uint32_t serviceCode, uint32_t first, uint32_t second)
{
    CArray<CCheckVerInfo, CCheckVerInfo&> checks;
    CCheckVerInfo entry = {first, second};
    checks.Add(entry);
    return SendVersionCheckList(serviceCode, checks);
}

int CTavrinOnlineGameBaseSocket::PackAuth12(char* buffer, int size, uint32_t a, const char* text, uint32_t c, uint32_t b)
{
    return PackAuth(12, buffer, size, a, text, c, b);
}

int CTavrinOnlineGameBaseSocket::PackAuth13(char* buffer, int size, uint32_t a, const char* text, uint32_t c, uint32_t b)
{
    return PackAuth(13, buffer, size, a, text, c, b);
}

int CTavrinOnlineGameBaseSocket::SendAuth12(uint32_t a, const char* text, uint32_t c, uint32_t b)
{
    char record[kAuthRecordBytes];
    int n = PackAuth12(record, sizeof record, a, text, c, b);
    int result = n < 0 ? n : SendRecord(record, n);
    SecureZeroMemory(record, sizeof record);
    return result;
}

int CTavrinOnlineGameBaseSocket::SendAuth13(uint32_t a, const char* text, uint32_t c, uint32_t b)
{
    char record[kAuthRecordBytes];
    int n = PackAuth13(record, sizeof record, a, text, c, b);
    int result = n < 0 ? n : SendRecord(record, n);
    SecureZeroMemory(record, sizeof record);
    return result;
}

int CTavrinOnlineGameBaseSocket::UnpackAuth10(const char* d, int n, int32_t* r) { return UnpackAuth(10, d, n, r); }
int CTavrinOnlineGameBaseSocket::UnpackAuth11(const char* d, int n, int32_t* r) { return UnpackAuth(11, d, n, r); }
int CTavrinOnlineGameBaseSocket::UnpackAuth12(const char* d, int n, int32_t* r) { return UnpackAuth(12, d, n, r); }
int CTavrinOnlineGameBaseSocket::UnpackAuth13(const char* d, int n, int32_t* r) { return UnpackAuth(13, d, n, r); }

int CTavrinOnlineGameBaseSocket::OnRecord(const char* data, int length)
{
    switch (GetMode()) {
    case kModeSystem: return OnSystemRecord(data, length);
    case kModeGame: return OnGameMessage(data, length);
    case kModeAuth: return OnAuthRecord(data, length);
    default: return -1;
    }
}

int CTavrinOnlineGameBaseSocket::OnGameMessage(const char* data, int length)
{
    (void)data;
    (void)length;
    return -1;
}

int CTavrinOnlineGameBaseSocket::OnVersionRecord(const char* data, int length)
{
    (void)data;
    (void)length;
    return -1;
}

int CTavrinOnlineGameBaseSocket::OnSystemRecord(const char* data, int length)
{
    if (!data || length < 1)
        return -1;
    const uint8_t type = static_cast<uint8_t>(data[0]);
    switch (type) {
    case kSysWorld:
    case kSysValue:
    case kSysVersionNotice:
    case kSysVersionData:
    case kSysSiteList:
        return OnVersionRecord(data, length);
    case kSysEnd:
        NotifyEvent(kEventSystemRecord, type, 0, 0, nullptr);
        return 0;
    case kSysFlag: {
        uint8_t flag = 0;
        int pos = vce_get_u8(data, length, 1, &flag);
        if (pos < 0)
            return pos;
        NotifyEvent(kEventSystemRecord, type, 0, 0, &flag);
        return 0;
    }
    default:
        return -1;
    }
}

int CTavrinOnlineGameBaseSocket::OnAuthRecord(const char* data, int length)
{
    if (!data || length < 1)
        return -1;
    const uint8_t type = static_cast<uint8_t>(data[0]);
    int32_t result = 0;
    int r;
    switch (type) {
    case 10: r = UnpackAuth10(data, length, &result); break;
    case 11: r = UnpackAuth11(data, length, &result); break;
    case 12: r = UnpackAuth12(data, length, &result); break;
    case 13: r = UnpackAuth13(data, length, &result); break;
    default: return -1;
    }
    // A reply shorter than its fields is refused rather than read past its end.
    if (r < 0)
        return r;
    int32_t value = result;
    if (type == 10 || type == 12)
        value = result == 0 ? 1 : (result == 1 ? 0 : 2);
    NotifyEvent(kEventAuthRecord, type, 0, 0, &value);
    return 0;
}

int CTavrinOnlineGameBaseSocket::OnNoticeRecord(const char* data, int length)
{
    uint8_t flag = 0;
    int pos = vce_get_u8(data, length, 1, &flag);
    if (pos < 0)
        return pos;
    NotifyEvent(kEventNotice, static_cast<uint8_t>(data[0]), 0, 0, reinterpret_cast<void*>(static_cast<intptr_t>(flag ? 1 : 0)));
    return 0;
}
