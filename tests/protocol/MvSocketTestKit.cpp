#include "tests/protocol/MvSocketTestKit.h"

int CRecordingMvSocket::OnGameMessage(const char* data, int length)
{
    if (length < 1)
        return CMvSocket::OnGameMessage(data, length);
    const uint8_t category = static_cast<uint8_t>(data[0]);
    if (category == kCatBroken)
        return -1;
    if (category < kFirstRecorded || category > kLastRecorded)
        return CMvSocket::OnGameMessage(data, length);
    delivered.push_back(Hex(std::string(data, static_cast<size_t>(length))));
    return 0;
}

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char c : bytes) {
        s.push_back(kDigits[c >> 4]);
        s.push_back(kDigits[c & 15]);
    }
    return s;
}

std::string Msg(uint8_t category, int n)
{
    std::string m(1, static_cast<char>(category));
    for (int i = 0; i < n; ++i)
        m.push_back(static_cast<char>(i));
    return m;
}

std::string Bundle(std::initializer_list<std::string> messages)
{
    std::string out(1, '\x63');
    for (const std::string& m : messages) {
        out.push_back(static_cast<char>(m.size() >> 8));
        out.push_back(static_cast<char>(m.size()));
        out += m;
    }
    return out;
}
