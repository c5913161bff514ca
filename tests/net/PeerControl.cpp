#include "tests/net/PeerControl.h"

#include <cstdio>
#include <cstdlib>

namespace {
const uintptr_t kNoSocket = ~static_cast<uintptr_t>(0);
const DWORD kReplyTimeoutMs = 5000;
} // namespace

std::string HostPathToWindows(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return path;
    std::string out = "Z:" + path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const void* data, size_t length)
{
    static const char kDigits[] = "0123456789abcdef";
    const uint8_t* p = static_cast<const uint8_t*>(data);
    std::string s;
    for (size_t i = 0; i < length; ++i) {
        s.push_back(kDigits[p[i] >> 4]);
        s.push_back(kDigits[p[i] & 15]);
    }
    return s;
}

CPeerControl::CPeerControl() : m_socket(kNoSocket), m_gamePort(0), m_controlPort(0) {}

CPeerControl::~CPeerControl()
{
    if (IsOpen())
        closesocket(static_cast<SOCKET>(m_socket));
}

bool CPeerControl::Fail(const std::string& reason)
{
    m_error = reason;
    return false;
}

bool CPeerControl::Open()
{
    const char* portFile = getenv("MRV_PEER_PORTFILE");
    if (!portFile || !*portFile)
        return Fail("MRV_PEER_PORTFILE is not set: run the tests through ctest, whose fixture starts tools/peer");
    FILE* f = fopen(HostPathToWindows(portFile).c_str(), "r");
    if (!f)
        return Fail(std::string("the test peer did not start: no port file ") + portFile);
    unsigned game = 0, control = 0;
    int n = fscanf(f, "%u %u", &game, &control);
    fclose(f);
    if (n != 2)
        return Fail(std::string("the test peer's port file is not 'GAMEPORT CONTROLPORT': ") + portFile);
    m_gamePort = static_cast<uint16_t>(game);
    m_controlPort = static_cast<uint16_t>(control);
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return Fail("no socket for the test peer's control port");
    DWORD timeout = kReplyTimeoutMs;
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(m_controlPort);
    sa.sin_addr.s_addr = inet_addr("127.0.0.1");
    if (connect(s, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        closesocket(s);
        return Fail("the test peer does not answer on its control port " + std::to_string(m_controlPort));
    }
    m_socket = static_cast<uintptr_t>(s);
    return true;
}

bool CPeerControl::SendLine(const std::string& line)
{
    std::string text = line + "\n";
    size_t sent = 0;
    while (sent < text.size()) {
        int n = send(static_cast<SOCKET>(m_socket), text.data() + sent, static_cast<int>(text.size() - sent), 0);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool CPeerControl::ReadLine(std::string* line)
{
    for (;;) {
        size_t nl = m_pending.find('\n');
        if (nl != std::string::npos) {
            *line = m_pending.substr(0, nl);
            m_pending.erase(0, nl + 1);
            return true;
        }
        char buf[4096];
        int n = recv(static_cast<SOCKET>(m_socket), buf, sizeof buf, 0);
        if (n <= 0)
            return false;
        m_pending.append(buf, n);
    }
}

bool CPeerControl::Command(const std::string& line)
{
    std::string answer;
    return IsOpen() && SendLine(line) && ReadLine(&answer) && answer == "ok";
}

std::vector<std::string> CPeerControl::Transcript()
{
    std::vector<std::string> lines;
    if (!IsOpen() || !SendLine("transcript"))
        return lines;
    std::string line;
    while (ReadLine(&line) && line != "end")
        lines.push_back(line);
    return lines;
}

std::vector<std::string> CPeerControl::Lines(const std::string& prefix)
{
    std::vector<std::string> out;
    for (const std::string& l : Transcript()) {
        if (l.compare(0, prefix.size(), prefix) == 0)
            out.push_back(l);
    }
    return out;
}

bool CPeerControl::Has(const std::string& line)
{
    std::vector<std::string> all = Transcript();
    return std::find(all.begin(), all.end(), line) != all.end();
}

std::string ReadHostFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(HostPathToWindows(path).c_str(), "rb");
    if (!f)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0 && text.size() < (1u << 22))
        text.append(buffer, n);
    fclose(f);
    return text;
}

unsigned ReadyNumber(const std::string& json, const std::string& key)
{
    size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos)
        return 0;
    return static_cast<unsigned>(strtoul(json.c_str() + at + key.size() + 3, nullptr, 10));
}

std::string ReadyText(const std::string& json, const std::string& key)
{
    size_t at = json.find("\"" + key + "\": \"");
    if (at == std::string::npos)
        return std::string();
    size_t start = at + key.size() + 5;
    size_t end = json.find('"', start);
    return end == std::string::npos ? std::string() : json.substr(start, end - start);
}
