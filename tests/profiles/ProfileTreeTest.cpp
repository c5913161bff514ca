// The boot and login trees of the sample-data generator (gen.py --profile),
// taken by the client's own readers. The test program runs from the tree it
// checks: CTest runs the BootTree cases from a copy beside the boot tree and
// the LoginTree cases beside the login tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelBaseApp.h"
#include "app/VersionInfo.h"
#include "app/install/ProxySettings.h"
#include "app/settings/CursorManager.h"
#include "data/MessageText.h"
#include "data/mempack/MemPack.h"
#include "data/records/LocalizeInfo.h"
#include "tests/support/TestProductApp.h"
#include "tests/support/TreeFiles.h"

namespace
{
// What the scenario (tools/gen/scenario/test_world.json) gives the trees.
const char kProfileName[] = "Marivel";
const int kCodePage = 949;
const DWORD kLocalizeParameter = 501301;
const DWORD kServiceCode949 = 503861;
const char kRegistryKey[] = "Software\\Tavrin\\Marivel";

class CTreeApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CTreeApp() : CTestProductApp<CMarivelBaseApp>("H13ProfileTree") {}
    using CMMORPGBaseApp::ReadSpecialDword;
};

// The manifest is JSON written with sort_keys and one value per line; the
// numbers the tests need are read by key.
int ManifestNumber(const std::string& manifest, const char* key)
{
    std::string quoted = std::string("\"") + key + "\": ";
    size_t at = manifest.find(quoted);
    return at == std::string::npos ? -1 : atoi(manifest.c_str() + at + quoted.size());
}

std::vector<UINT> ManifestList(const std::string& manifest, const char* key)
{
    std::vector<UINT> out;
    std::string quoted = std::string("\"") + key + "\": [";
    size_t at = manifest.find(quoted);
    if (at == std::string::npos)
        return out;
    size_t end = manifest.find(']', at);
    for (size_t p = at + quoted.size(); p < end; ++p) {
        if (manifest[p] >= '0' && manifest[p] <= '9') {
            out.push_back(static_cast<UINT>(strtoul(manifest.c_str() + p, NULL, 10)));
            while (p < end && manifest[p] >= '0' && manifest[p] <= '9')
                ++p;
        }
    }
    return out;
}

// Imports the tree's profile.reg into this prefix's registry for the lifetime
// of the object; the key is removed before and after.
class CImportedProfile
{
public:
    CImportedProfile()
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey);
        CString reg;
        MakeModulePath("profile.reg", reg);
        CString command;
        command.Format("regedit.exe /s \"%s\"", reg.GetString());
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        m_imported = ::CreateProcessA(NULL, command.GetBuffer(), NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process);
        command.ReleaseBuffer();
        if (m_imported) {
            ::WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 1;
            m_imported = ::GetExitCodeProcess(process.hProcess, &code) && code == 0;
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
        }
    }
    ~CImportedProfile() { ::RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryKey); }
    BOOL Imported() const { return m_imported; }

private:
    BOOL m_imported;
};
}  // namespace

TEST(BootTree, StartUpLoadSucceeds)
{
    CTreeApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    EXPECT_EQ(0, error);
}

TEST(BootTree, LocalisationRecordAndCursorFileMatchTheScenario)
{
    CString path;
    MakeModulePath("Marivel.id", path);
    CLocalizeInfo info;
    ASSERT_EQ(CLocalizeInfo::kOk, info.LoadSealedFile(path, kLocalizeParameter));
    EXPECT_EQ(kCodePage, info.GetCodePage());
    EXPECT_STREQ(kProfileName, info.GetName());

    const std::string manifest = ReadModuleFile("manifest.json");
    ASSERT_FALSE(manifest.empty());
    const int shapes = ManifestNumber(manifest, "cursor_shapes");
    ASSERT_GT(shapes, 0);
    CString cursor;
    MakeModulePath("0010/0000/00000001.bin", cursor);
    CMemPackDecodeFile file;
    ASSERT_TRUE(file.Open(cursor));
    CDxCursorManager manager;
    EXPECT_TRUE(manager.LoadFromPack(file, NULL, TRUE));
    file.Close();
    EXPECT_EQ(static_cast<DWORD>(shapes), manager.GetCount());
}

TEST(BootTree, ImportedProfileGivesTheScenariosSettings)
{
    CImportedProfile imported;
    ASSERT_TRUE(imported.Imported()) << "regedit could not import profile.reg";
    CTreeApp app;
    ASSERT_TRUE(app.LoadLocalizeFromFile("Marivel.id", kLocalizeParameter));
    app.InitProfile();
    EXPECT_STREQ(kProfileName, app.m_pszProfileName);

    DWORD multi = 7;
    EXPECT_TRUE(app.ReadSpecialDword(NULL, "MultiInstance", &multi));
    EXPECT_EQ(1u, multi);
    EXPECT_EQ(0, static_cast<int>(app.GetProfileInt("sound", "movie_set", 7)));
    CString host;
    int port = 0;
    app.GetLoginServerAddress(host, port);
    EXPECT_STREQ("127.0.0.1", host);
    EXPECT_EQ(47611, port);
    CProxySettings proxy;
    EXPECT_TRUE(proxy.ReadProxySettings(kRegistryKey));
    EXPECT_EQ(CProxySettings::kProxyDirect, proxy.GetMode());

    CMMORPGBaseVersionInfo version;
    UINT first = 0, second = 0;
    EXPECT_TRUE(version.GetVersion(kServiceCode949, &first, &second, FALSE));
    EXPECT_EQ(3u, first);
    EXPECT_EQ(17u, second);
}

TEST(BootTree, EachRemovedOrBrokenFileGivesItsStartCode)
{
    struct Row
    {
        const char* file;
        const char* replacement;  // NULL: removed
        int code;
    };
    const Row rows[] = {
        {"0001/0000.tbl", NULL, 0x10000001},
        {"0001/0001.tbl", "broken/index_crc.tbl", 0x10000002},
        {"0001/0002.tbl", NULL, 0x10000003},
        {"0010/0000/10000000.tbl", "broken/index_short_read.tbl", 0x10000004},
        {"0001/fi0000.tbl", NULL, 0x10000008},
        {"0001/0000.bin", NULL, 0x10000005},
        {"0001/0002.bin", NULL, 0x10000006},
        {"0000/local/dt000001.bin", NULL, 0x10000007},
        {"0000/local/dt000001.bin", "broken/idata_cut.bin", 0x10000007},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " <- " + (row.replacement ? row.replacement : "(removed)"));
        CFileSwap swap(row.file, row.replacement);
        ASSERT_TRUE(swap.Done());
        CTreeApp app;
        int error = 0;
        EXPECT_FALSE(app.LoadGameData(&error));
        EXPECT_EQ(row.code, error);
    }
}

TEST(LoginTree, EveryScenarioMessageBeginsWithItsId)
{
    const std::vector<UINT> ids = ManifestList(ReadModuleFile("manifest.json"), "messages");
    ASSERT_GE(ids.size(), 80u);
    CTreeApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;
    CParamDigit number(42);
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        wchar_t expected[64];
        swprintf(expected, 64, L"[%u] [%u] [%u]", id, id, id);
        std::wstring text = GetMessageText(id, &number);
        EXPECT_EQ(0u, text.find(expected)) << "got: " << std::string(text.begin(), text.end());
    }
    // The error texts carry their number.
    EXPECT_EQ(std::wstring(L"[2516] [2516] [2516] 42"), std::wstring(GetMessageText(2516, &number)));
    EXPECT_EQ(std::wstring(L"[2578] [2578] [2578]"), std::wstring(GetMessageText(2578, &number)));
}
