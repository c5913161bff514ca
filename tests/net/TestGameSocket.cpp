#include "tests/net/TestGameSocket.h"

#include <cstdlib>

#include "platform/seams/GameClock.h"
#include "tests/net/PeerControl.h"

int CTestGameSocket::NotifyEvent(int kind, int category, int sub, int code, void* data)
{
    (void)sub;
    SSocketEvent e = {kind, category, code, reinterpret_cast<intptr_t>(data)};
    if (kind == kEventSystemRecord && data)
        e.value = *static_cast<uint8_t*>(data);
    if (kind == kEventAuthRecord && data)
        e.value = *static_cast<int32_t*>(data);
    events.push_back(e);
    return 0;
}

int CTestGameSocket::OnGameMessage(const char* data, int length)
{
    if (length < 1)
        return -1;
    const uint8_t category = static_cast<uint8_t>(data[0]);
    if (category == kCatBundle) {
        int pos = 1;
        while (pos < length) {
            uint16_t n = 0;
            int next = vce_get_u16(data, length, pos, &n);
            if (next < 0 || next + n > length)
                return -1;
            int r = OnGameMessage(data + next, n);
            if (r < 0)
                return r;
            pos = next + n;
        }
        return 1;
    }
    messages.push_back(ToHex(data, length));
    if (category == kCatNotice)
        return OnNoticeRecord(data, length);
    if (category == kCatPing) {
        uint32_t t = 0;
        if (vce_get_u32(data, length, 1, &t) < 0)
            return -1;
        tracker.OnPingReply(t);
        return 0;
    }
    if (category == kCatBroken)
        return -5;
    return 0;
}

int CTestGameSocket::SendPing()
{
    char msg[5];
    msg[0] = static_cast<char>(kCatPing);
    uint32_t t = GameTimeMs();
    vce_put_u32(msg, 1, sizeof msg, t);
    if (!Send(msg, sizeof msg))
        return 0;
    tracker.OnPingSent(t);
    return 1;
}

int CTestGameSocket::BeginBundle()
{
    if (GetBundleSize() < 1)
        return -1;
    BundleBuffer()[0] = static_cast<char>(kCatBundle);
    SetBundleFill(1);
    return 1;
}

int CTestGameSocket::AppendToBundle(const void* data, int length)
{
    int fill = GetBundleFill();
    int room = GetBundleSize() - fill;
    if (room < 2 || 2 + length > room)
        return -1;
    char* b = BundleBuffer();
    b[fill] = static_cast<char>(length >> 8);
    b[fill + 1] = static_cast<char>(length);
    memcpy(b + fill + 2, data, length);
    SetBundleFill(fill + 2 + length);
    return 1;
}

std::vector<int> CTestGameSocket::Kinds() const
{
    std::vector<int> k;
    for (const SSocketEvent& e : events)
        k.push_back(e.kind);
    return k;
}

const SSocketEvent* CTestGameSocket::Last(int kind) const
{
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->kind == kind)
            return &*it;
    }
    return nullptr;
}

std::string ConnectToPeerListener(CTestGameSocket& sock, const std::string& key, int mode,
                                  std::string* transcript)
{
    const char* ready = getenv("MRV_PEER_READY");
    if (!ready || !*ready)
        return "MRV_PEER_READY is not set: run through ctest, whose fixture starts tools/peer";
    std::string json = ReadHostFile(ready);
    unsigned port = ReadyNumber(json, key);
    *transcript = ReadyText(json, "transcript");
    if (port == 0)
        return "no " + key + " port in the peer's ready file " + ready;
    if (transcript->empty())
        return std::string("no transcript in the peer's ready file ") + ready;
    if (sock.Init() != TRUE)
        return "the socket did not start";
    if (sock.Connect("127.0.0.1", static_cast<uint16_t>(port), mode) != 0)
        return "the connect to " + key + " was refused at once";
    PumpUntil(sock, [&] { return sock.GetState() != CVceSocket::kStateConnecting; });
    if (sock.GetState() != CVceSocket::kStateConnected)
        return "no connection to the peer's " + key + " listener";
    return "";
}
