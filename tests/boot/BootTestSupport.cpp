#include "tests/boot/BootTestSupport.h"

#include <fstream>

std::string BootDataPath(const char* relative)
{
    std::string path = std::string(kBootDataFolder) + "\\" + relative;
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return path;
}

const std::map<std::string, std::string>& SealedSamples()
{
    static const std::map<std::string, std::string> samples = [] {
        std::map<std::string, std::string> out;
        std::ifstream in(BootDataPath("samples/sealed.txt"));
        std::string line;
        while (std::getline(in, line)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                out[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return out;
    }();
    return samples;
}

const std::string& SealedSample(const char* name)
{
    static const std::string missing;
    auto it = SealedSamples().find(name);
    return it == SealedSamples().end() ? missing : it->second;
}

std::vector<BYTE> HexBytes(const std::string& hex)
{
    std::vector<BYTE> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::wstring Utf8ToWide(const char* text)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, NULL, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
    return out;
}

CScratchApp::CScratchApp(const char* name) : CWinApp(name), m_name(name)
{
    SetRegistryKey("MarivelTests");
    DeleteKey();
}

CScratchApp::~CScratchApp()
{
    DeleteKey();
}

std::string CScratchApp::KeyPath() const
{
    return "Software\\MarivelTests\\" + m_name;
}

void CScratchApp::DeleteKey()
{
    RegDeleteTreeA(HKEY_CURRENT_USER, KeyPath().c_str());
}
