// Shared pieces of the start-up tests: the generated data folder, the
// generator's sealed samples and a scratch application object with its own
// registry key.
#pragma once

#include <map>
#include <string>
#include <vector>

// Relative to the test's working folder, where the generator wrote it.
const char kBootDataFolder[] = "data";

std::string BootDataPath(const char* relative);

// samples/sealed.txt as name -> value.
const std::map<std::string, std::string>& SealedSamples();
const std::string& SealedSample(const char* name);

std::vector<BYTE> HexBytes(const std::string& hex);
std::wstring Utf8ToWide(const char* text);

// An application object whose profile lives under
// HKCU\Software\MarivelTests\<name>, emptied on construction and destruction.
class CScratchApp : public CWinApp {
public:
    explicit CScratchApp(const char* name);
    ~CScratchApp() override;

    // HKCU-relative path of the application key.
    std::string KeyPath() const;

private:
    void DeleteKey();
    std::string m_name;
};
