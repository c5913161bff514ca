// Every start-up failure of the online layer, as the game reports it: one
// box through the message-box seam with the game's boot-error text and the
// code, and nothing of the later steps run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MarivelApp.h"
#include "net/TavrinOnlineGameBaseSocket.h"
#include "platform/seams/MessageBoxSeam.h"

namespace
{
std::vector<std::string> g_bootBoxes;

int RecordBootBox(HWND, const char* text, const char*, UINT)
{
    g_bootBoxes.push_back(text ? text : "");
    return IDOK;
}

const char* const kBootProduct = "OnlineBootTest";
const char* const kBootLocalizeFile = "online_boot_localize.txt";
const UINT kBootErrorTextId = 10001;

class CBootSocket : public CTavrinOnlineGameBaseSocket
{
public:
    CBootSocket() : initResult(1), initCalls(0) {}
    int Init() override { ++initCalls; return initResult; }
    int NotifyEvent(int, int, int, int, void*) override { return 0; }

    int initResult;
    int initCalls;
};

// The game's application with the systems that can fail stood in for.
class CBootApp : public CMarivelApp
{
public:
    CBootApp()
        : localizeFile(kBootLocalizeFile), resourceDll(NULL), frameClass("Online Boot Test Frame"),
          networkResult(0), networkCalls(0), failChatBlock(FALSE), chatBlockCalls(0)
    {
    }

    const char* GetLocalizeFileName() override { return localizeFile; }
    int GetLocalizeCode() override { return 0; }
    const char* GetResourceDllName() override { return resourceDll != NULL ? resourceDll : CMarivelApp::GetResourceDllName(); }
    const char* GetFrameClassName() override { return frameClass.c_str(); }
    const char* GetMutexName() override { return "Online Boot Test Mutex"; }
    CTavrinOnlineGameBaseSocket* GetSocket() override { return &socket; }

    const char* localizeFile;
    const char* resourceDll;
    std::string frameClass;
    int networkResult;
    int networkCalls;
    BOOL failChatBlock;
    int chatBlockCalls;
    CBootSocket socket;

protected:
    int StartNetworkLibrary() override { ++networkCalls; return networkResult; }
    char* AllocChatLogBlock() override
    {
        ++chatBlockCalls;
        return failChatBlock ? NULL : CMarivelApp::AllocChatLogBlock();
    }
};

// The game's boot-error text, read from the resource library itself.
std::string BootErrorText()
{
    CString path;
    MakeModulePath("MrvNetRs.dll", path);
    HMODULE library = ::LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
    char text[512] = {};
    if (library != NULL) {
        ::LoadStringA(library, kBootErrorTextId, text, sizeof(text));
        ::FreeLibrary(library);
    }
    return text;
}

BOOL IsClassRegistered(const std::string& name)
{
    WNDCLASSEXA info;
    return ::GetClassInfoExA(AfxGetInstanceHandle(), name.c_str(), &info);
}
}  // namespace

TEST(OnlineBootErrorTest, EachStartFailureShowsItsOwnCodeAndGoesNoFurther)
{
    CString localize;
    MakeModulePath(kBootLocalizeFile, localize);
    FILE* f = fopen(localize, "wb");
    ASSERT_TRUE(f != NULL);
    fprintf(f, "949\n%s\n", kBootProduct);
    fclose(f);
    const std::string bootText = BootErrorText();
    ASSERT_FALSE(bootText.empty()) << "string 10001 of the resource library";

    struct Row
    {
        const char* what;
        int code;
        const char* suffix;
        int initCalls;
        int networkCalls;
        int chatBlockCalls;
    };
    const Row rows[] = {
        {"no localisation file, no resource", 1, "\n(00000001)", 0, 0, 0},
        {"resource library missing", 2, "\n(00000002)", 0, 0, 0},
        {"window class refused", 3, "\n(00000003)", 0, 0, 0},
        {"socket initialisation", 6, "\n(00000006)", 1, 0, 0},
        {"network library", 7, "\n(00000007)", 1, 1, 0},
        {"chat-log block", 8, "\n(00000008)", 1, 1, 1},
    };
    PFN_MESSAGE_BOX previous = SetMessageBoxHandler(RecordBootBox);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        g_bootBoxes.clear();
        {
            CBootApp app;
            AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
            app.frameClass = std::string("Online Boot Test Frame ") + std::to_string(row.code);
            switch (row.code) {
            case 1: app.localizeFile = "online_boot_no_such_localize.txt"; break;
            case 2: app.resourceDll = "online_boot_no_such_resources.dll"; break;
            case 3: app.frameClass = std::string(300, 'x'); break;  // no class takes so long a name
            case 6: app.socket.initResult = 0; break;
            case 7: app.networkResult = 10045; break;
            case 8: app.failChatBlock = TRUE; break;
            }
            EXPECT_FALSE(app.InitInstance());

            ASSERT_EQ(1u, g_bootBoxes.size());
            const std::string& box = g_bootBoxes[0];
            // Before the resource library loads (1, 2) the game's built-in
            // wording stands in for string 10001.
            EXPECT_EQ(bootText + row.suffix, box);
            // Nothing after the failing step ran.
            EXPECT_EQ(row.code == 1, app.m_pszRegistryKey == NULL) << "profile chosen after the record";
            EXPECT_EQ(row.code > 3, IsClassRegistered(app.frameClass) != FALSE);
            EXPECT_EQ(row.initCalls, app.socket.initCalls);
            EXPECT_EQ(row.networkCalls, app.networkCalls);
            EXPECT_LE(row.chatBlockCalls, app.chatBlockCalls);
            if (row.chatBlockCalls == 0) {
                EXPECT_EQ(0, app.chatBlockCalls);
            }
            EXPECT_EQ(NULL, app.GetChatLog());
            if (IsClassRegistered(app.frameClass))
                ::UnregisterClassA(app.frameClass.c_str(), AfxGetInstanceHandle());
            AfxWinTerm();
        }
        // The next start begins from the program's own resources.
        AfxSetResourceHandle(::GetModuleHandle(NULL));
    }
    SetMessageBoxHandler(previous);
    ::DeleteFileA(localize);
}
