#include "protocol/VersionMessages.h"

#include "platform/text/TextEncoding.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

namespace {

enum { kRecWorld = 30, kRecWorldCount = 31, kRecVersionNotice = 34, kRecVersionData = 36, kRecSiteList = 37 };

// A counted byte array of at most limit bytes into out; the position after
// it or the kit's negative result.
int ReadBytes(const char* data, int length, int pos, int limit, CArray<BYTE, BYTE>& out)
{
    out.SetSize(limit);
    int n = limit;
    int next = vce_get_u8_array(data, length, pos, limit > 0 ? reinterpret_cast<char*>(out.GetData()) : NULL, &n);
    out.SetSize(next < 0 ? 0 : n);
    return next;
}

int ReadText(const char* data, int length, int pos, int limit, CString& out)
{
    CArray<BYTE, BYTE> bytes;
    int next = ReadBytes(data, length, pos, limit, bytes);
    if (next >= 0)
        out = CString(reinterpret_cast<const char*>(bytes.GetData()), static_cast<int>(bytes.GetSize()));
    return next;
}

int ReadWideText(const char* data, int length, int pos, int limit, CStringW& out)
{
    CArray<BYTE, BYTE> bytes;
    int next = ReadBytes(data, length, pos, limit, bytes);
    if (next >= 0 && !Utf8ToWide(reinterpret_cast<const char*>(bytes.GetData()), out, static_cast<int>(bytes.GetSize())))
        return -1;
    return next;
}

int ReadI16(const char* data, int length, int pos, int* out)
{
    uint16_t v = 0;
    int next = vce_get_u16(data, length, pos, &v);
    if (next >= 0)
        *out = static_cast<int16_t>(v);
    return next;
}

int ReadI8(const char* data, int length, int pos, int* out)
{
    uint8_t v = 0;
    int next = vce_get_u8(data, length, pos, &v);
    if (next >= 0)
        *out = static_cast<int8_t>(v);
    return next;
}

// Records 34 and 36 share their fields; 34 reads the part bytes signed and
// carries a second text.
int ReadVersionRecordFields(const char* data, int length, bool notice, CVersionNotifyObj& obj, int32_t* code)
{
    int pos = 1;
    uint32_t c = 0;
    uint8_t count = 0, index = 0;
    if ((pos = vce_get_u32(data, length, pos, &obj.keyA)) < 0) return pos;
    if ((pos = vce_get_u32(data, length, pos, &obj.keyB)) < 0) return pos;
    if ((pos = vce_get_u32(data, length, pos, &c)) < 0) return pos;
    if ((pos = vce_get_u8(data, length, pos, &count)) < 0) return pos;
    if ((pos = vce_get_u8(data, length, pos, &index)) < 0) return pos;
    obj.partCount = notice ? static_cast<int8_t>(count) : count;
    obj.partIndex = notice ? static_cast<int8_t>(index) : index;
    if ((pos = ReadBytes(data, length, pos, VersionMessages::kMaxVersionDataBytes, obj.data)) < 0) return pos;
    if ((pos = ReadText(data, length, pos, VersionMessages::kMaxVersionText1Bytes, obj.text1)) < 0) return pos;
    if (notice && (pos = ReadText(data, length, pos, VersionMessages::kMaxVersionText2Bytes, obj.text2)) < 0) return pos;
    *code = static_cast<int32_t>(c);
    return pos;
}

int RaiseVersionRecord(CTavrinOnlineGameBaseSocket& socket, const char* data, int length, bool notice)
{
    CVersionNotifyObj obj;
    int32_t code = 0;
    int pos = ReadVersionRecordFields(data, length, notice, obj, &code);
    if (pos < 0)
        return pos;
    socket.NotifyEvent(CTavrinOnlineGameBaseSocket::kEventSystemRecord, notice ? kRecVersionNotice : kRecVersionData, 0,
                       code, &obj);
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Version-update list.

void CVersionUpdateInfo::SetState(int state)
{
    if (state >= kMinState && state <= kMaxState)
        m_nState = state;
}

void CVersionUpdateInfo::FreeBuffer()
{
    free(m_pBuffer);
    m_pBuffer = NULL;
    m_nBufferSize = 0;
    m_nFill = 0;
}

BOOL CVersionUpdateInfo::AllocBuffer(int parts)
{
    FreeBuffer();
    // A part count comes from one byte of a record; anything else is refused
    // before it can overflow the size.
    if (parts <= 0 || parts > 0xFFFF)
        return FALSE;
    m_pBuffer = static_cast<BYTE*>(calloc(static_cast<size_t>(parts), kPartBytes));
    if (m_pBuffer == NULL)
        return FALSE;
    m_nBufferSize = parts * kPartBytes;
    return TRUE;
}

int CVersionUpdateInfo::Append(const void* data, int length)
{
    if (m_pBuffer == NULL || data == NULL || length < 0)
        return 0;
    if (static_cast<int64_t>(m_nFill) + length > m_nBufferSize)
        return 0;
    if (length > 0)
        memcpy(m_pBuffer + m_nFill, data, static_cast<size_t>(length));
    m_nFill += static_cast<DWORD>(length);
    return 1;
}

BOOL CVersionUpdateInfoList::Build(DWORD keyA, const CArray<CCheckVerInfo, CCheckVerInfo&>& checks)
{
    Clear();
    for (INT_PTR i = 0; i < checks.GetSize(); ++i)
        AddTail(new CVersionUpdateInfo(keyA, checks[i].first));
    return !IsEmpty();
}

void CVersionUpdateInfoList::BuildOne(DWORD keyA, const DWORD* keyB)
{
    Clear();
    AddTail(new CVersionUpdateInfo(keyA, keyB != NULL ? *keyB : 0));
}

void CVersionUpdateInfoList::Clear()
{
    while (!IsEmpty())
        delete RemoveHead();
}

CVersionUpdateInfo* CVersionUpdateInfoList::Find(DWORD keyA, DWORD keyB) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CVersionUpdateInfo* e = GetNext(pos);
        if (e->GetKeyA() == keyA && e->GetKeyB() == keyB)
            return e;
    }
    return NULL;
}

CVersionUpdateInfo* CVersionUpdateInfoList::FindState(int state) const
{
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        CVersionUpdateInfo* e = GetNext(pos);
        if (e->GetState() == state)
            return e;
    }
    return NULL;
}

int CVersionUpdateInfoList::GetMaxState(int* pending) const
{
    int highest = 0;
    int waiting = 0;
    for (POSITION pos = GetHeadPosition(); pos != NULL;) {
        const CVersionUpdateInfo* e = GetNext(pos);
        if (e->GetState() == 0)
            waiting = 1;
        if (e->GetState() > highest)
            highest = e->GetState();
    }
    if (pending != NULL)
        *pending = waiting;
    return highest;
}

// ---------------------------------------------------------------------------
// World entries.

CWorldInfo::CWorldInfo(const char* hostText, int portNumber, int value)
{
    Clear();
    valid = 1;
    host = hostText != NULL ? hostText : "";
    port = portNumber;
    extra = value;
    status = 8;
    CString label;
    label.Format("%s:%u", static_cast<const char*>(host), static_cast<unsigned>(portNumber));
    int n = MultiByteToWideChar(CP_THREAD_ACP, 0, label, label.GetLength(), NULL, 0);
    if (n > 0) {
        wchar_t* p = name.GetBufferSetLength(n);
        MultiByteToWideChar(CP_THREAD_ACP, 0, label, label.GetLength(), p, n);
        name.ReleaseBufferSetLength(n);
    }
}

void CWorldInfo::Clear()
{
    valid = 0;
    worldId = secondId = 0;
    name.Empty();
    host.Empty();
    port = extra = status = value2 = 0;
    open = 0;
    featureFlags = 0;
    extension1 = extension2 = 0;
}

DWORD CWorldInfo::GetFeatureFlags() const
{
    if (!IsAvailable())
        return 0;
    static const struct { DWORD from, to; } kMap[] = {
        {0x4, 0x4}, {0x8, 0x8}, {0x10, 0x10}, {0x20, 0x40}, {0x40, 0x2}, {0x80, 0x20}, {0x100, 0x80},
    };
    DWORD out = 0;
    for (const auto& m : kMap)
        if (featureFlags & m.from)
            out |= m.to;
    return out;
}

// ---------------------------------------------------------------------------
// Readers.

namespace VersionMessages {

BOOL ReadWorldExtension(const char* data, int length, CWorldInfo& world)
{
    uint8_t open = 0;
    uint32_t flags = 0, e1 = 0, e2 = 0;
    int pos = vce_get_u8(data, length, 0, &open);
    if (pos >= 0) pos = vce_get_u32(data, length, pos, &flags);
    if (pos >= 0) pos = vce_get_u32(data, length, pos, &e1);
    if (pos >= 0) pos = vce_get_u32(data, length, pos, &e2);
    if (pos < 0)
        return FALSE;
    world.open = open;
    world.featureFlags = flags;
    world.extension1 = e1;
    world.extension2 = e2;
    return TRUE;
}

int ParseWorldNotice(const char* data, int length, CWorldInfo& world)
{
    world.Clear();
    int pos = 1;
    uint32_t skipped32 = 0;
    uint8_t skipped8 = 0;
    uint16_t port = 0;
    CArray<BYTE, BYTE> extension;
    if ((pos = ReadI16(data, length, pos, &world.worldId)) < 0) return pos;
    if ((pos = ReadI16(data, length, pos, &world.secondId)) < 0) return pos;
    if ((pos = vce_get_u32(data, length, pos, &skipped32)) < 0) return pos;
    if ((pos = ReadWideText(data, length, pos, kMaxWorldNameBytes, world.name)) < 0) return pos;
    if ((pos = vce_get_u8(data, length, pos, &skipped8)) < 0) return pos;
    if ((pos = ReadText(data, length, pos, kMaxWorldHostBytes, world.host)) < 0) return pos;
    // Ports from 32768 up arrive as negative 16-bit values: the port is the 16 bits.
    if ((pos = vce_get_u16(data, length, pos, &port)) < 0) return pos;
    if ((pos = ReadI8(data, length, pos, &world.status)) < 0) return pos;
    if ((pos = ReadI16(data, length, pos, &world.value2)) < 0) return pos;
    if ((pos = ReadBytes(data, length, pos, kMaxWorldExtensionBytes, extension)) < 0) return pos;
    world.port = port;
    if (pos < length) {
        if ((pos = ReadI8(data, length, pos, &world.extra)) < 0) return pos;
    } else {
        world.extra = -1 - world.worldId;
    }
    world.valid = 1;
    if (extension.GetSize() > 0 &&
        !ReadWorldExtension(reinterpret_cast<const char*>(extension.GetData()), static_cast<int>(extension.GetSize()), world)) {
        world.open = 0;
        world.featureFlags = 0;
        world.extension1 = world.extension2 = 0;
    }
    return 0;
}

int ReadWorldNotice(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    CWorldNotifyObj obj;
    int r = ParseWorldNotice(data, length, obj.world);
    if (r < 0)
        return r;
    socket.NotifyEvent(CTavrinOnlineGameBaseSocket::kEventSystemRecord, kRecWorld, 0, 0, &obj);
    return 0;
}

int ReadWorldCount(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    CWorldNotifyObj obj;
    int pos = ReadI16(data, length, 1, &obj.value);
    if (pos < 0)
        return pos;
    socket.NotifyEvent(CTavrinOnlineGameBaseSocket::kEventSystemRecord, kRecWorldCount, 0, 0, &obj);
    return 0;
}

int ReadVersionNotice(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    return RaiseVersionRecord(socket, data, length, true);
}

int ReadVersionData(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    return RaiseVersionRecord(socket, data, length, false);
}

int ReadWorldSiteList(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    CWorldSiteListNotifyObj obj;
    int pos = vce_get_u32(data, length, 1, &obj.count);
    if (pos < 0)
        return pos;
    // Every entry takes at least 15 bytes, so a count beyond what the record
    // holds fails before anything is allocated for it.
    for (uint32_t i = 0; i < obj.count; ++i) {
        CWorldSiteInfo site;
        uint8_t small = 0;
        uint32_t unused = 0;
        if ((pos = vce_get_u32(data, length, pos, &site.first)) < 0) return pos;
        if ((pos = vce_get_u32(data, length, pos, &site.second)) < 0) return pos;
        if ((pos = ReadWideText(data, length, pos, kMaxSiteTextBytes, site.name)) < 0) return pos;
        if ((pos = ReadText(data, length, pos, kMaxSiteTextBytes, site.text)) < 0) return pos;
        if ((pos = vce_get_u8(data, length, pos, &small)) < 0) return pos;
        if ((pos = vce_get_u32(data, length, pos, &site.third)) < 0) return pos;
        if ((pos = vce_get_u32(data, length, pos, &unused)) < 0) return pos;
        site.smallValue = static_cast<int8_t>(small);
        obj.sites.Add(site);
    }
    socket.NotifyEvent(CTavrinOnlineGameBaseSocket::kEventSystemRecord, kRecSiteList, 0, 0, &obj);
    return 0;
}

int ReadVersionRecord(CTavrinOnlineGameBaseSocket& socket, const char* data, int length)
{
    if (data == NULL || length < 1)
        return -1;
    switch (static_cast<uint8_t>(data[0])) {
    case kRecWorld: return ReadWorldNotice(socket, data, length);
    case kRecWorldCount: return ReadWorldCount(socket, data, length);
    case kRecVersionNotice: return ReadVersionNotice(socket, data, length);
    case kRecVersionData: return ReadVersionData(socket, data, length);
    case kRecSiteList: return ReadWorldSiteList(socket, data, length);
    default: return -1;
    }
}

} // namespace VersionMessages

int CMvSocket::OnVersionRecord(const char* data, int length)
{
    return VersionMessages::ReadVersionRecord(*this, data, length);
}
