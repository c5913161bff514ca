// Talks to the test peer (tools/peer/peer.py) over its loopback control port.
// The CTest fixture starts the peer and names its port file in MRV_PEER_PORTFILE.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPeerControl {
public:
    CPeerControl();
    ~CPeerControl();

    // Reads the port file and connects to the control port; false without a
    // peer, with the reason in Error().
    bool Open();
    const std::string& Error() const { return m_error; }
    bool IsOpen() const { return m_socket != ~static_cast<uintptr_t>(0); }
    uint16_t GamePort() const { return m_gamePort; }

    // One command; true when the peer answered "ok".
    bool Command(const std::string& line);
    std::vector<std::string> Transcript();
    // Transcript lines that begin with prefix.
    std::vector<std::string> Lines(const std::string& prefix);
    bool Has(const std::string& line);

private:
    bool Fail(const std::string& reason);
    bool SendLine(const std::string& line);
    bool ReadLine(std::string* line);

    uintptr_t m_socket;
    uint16_t m_gamePort;
    uint16_t m_controlPort;
    std::string m_pending;
    std::string m_error;
};

// Unix path of the Wine host as a Windows path on drive Z:.
std::string HostPathToWindows(const std::string& path);
std::vector<uint8_t> FromHex(const std::string& hex);
// A file of the host, whole (at most 4 MiB); empty when it cannot be read.
std::string ReadHostFile(const std::string& path);
// The number after "key": in the ready file's JSON; 0 when it is not there.
unsigned ReadyNumber(const std::string& json, const std::string& key);
// The text after "key": in the ready file's JSON (the transcript path).
std::string ReadyText(const std::string& json, const std::string& key);
std::string ToHex(const void* data, size_t length);

// Heartbeat passes a wire test allows before it gives up.
const int kPeerPumpPasses = 4000;

// Runs the socket's heartbeat until done() holds; false when it never did.
template <class TSocket>
bool PumpUntil(TSocket& sock, const std::function<bool()>& done, int passes = kPeerPumpPasses)
{
    for (int i = 0; i < passes; ++i) {
        sock.Run(1);
        if (done())
            return true;
        Sleep(1);
    }
    return false;
}

// Keeps the socket's heartbeat going until the peer has recorded a line
// beginning with prefix; false when it never did.
template <class TSocket>
bool WaitForPeerLine(CPeerControl& peer, TSocket& sock, const std::string& prefix)
{
    for (int i = 0; i < 300; ++i) {
        if (!peer.Lines(prefix).empty())
            return true;
        sock.Run(1);
        Sleep(5);
    }
    return false;
}

// Connects the socket to the peer in game mode (settings are added to the
// peer's "next" command) and waits until the peer holds the key too.
template <class TSocket>
bool ConnectGameToPeer(CPeerControl& peer, TSocket& sock, const std::string& settings = "")
{
    if (!peer.Command("next cipher=blowfish mode=game " + settings))
        return false;
    const size_t keys = peer.Lines("key ").size();
    if (sock.Connect("127.0.0.1", peer.GamePort(), TSocket::kModeGame) != 0)
        return false;
    PumpUntil(sock, [&sock] { return sock.GetState() != TSocket::kStateConnecting; });
    if (sock.GetState() != TSocket::kStateConnected)
        return false;
    for (int i = 0; i < 300 && peer.Lines("key ").size() <= keys; ++i) {
        sock.Run(1);
        Sleep(2);
    }
    return peer.Lines("key ").size() > keys;
}
