// The engine start on a real device: the interface services start in order,
// and each that fails ends the start with its own code.
#include "StartupTestSupport.h"

#include <memory>

#include "app/MMORPGBaseMainFrame.h"
#include "data/DataFileNames.h"
#include "data/text/BadWordChecker.h"
#include "tests/support/SeamScope.h"
#include "ui/GlyphCache.h"

namespace {

// A device without the glyph pages' texture formats: from the start, or
// only once the interface glyph cache stands (the small cache then fails).
class CGlyphFormatSeam : public CDeviceSeam
{
public:
    explicit CGlyphFormatSeam(BOOL afterInterfaceCache) : m_afterInterfaceCache(afterInterfaceCache) {}
    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override
    {
        const BOOL glyphFormat = format == D3DFMT_A4R4G4B4 || format == D3DFMT_A8R8G8B8;
        if (rtype == D3DRTYPE_TEXTURE && glyphFormat &&
            (!m_afterInterfaceCache || GetFontCacheArray().m_bInitialized))
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceFormat(d3d, adapter, type, adapterFormat, usage, rtype, format);
    }

private:
    BOOL m_afterInterfaceCache;
};

const std::vector<std::string> kStartOrder = {
    "AccessoryManager::Init",
    "CoverPicture::Init",     "LightSet1::Init",      "LightSet2::Init",         "ScreenOverlay::Init",
    "InputModeIndicator::Init", "StartSoundPlayers",
};

// The stand-in lines of the start, without the window manager's and others'.
std::vector<std::string> StartLines()
{
    std::vector<std::string> lines;
    for (const std::string& line : StandInLog())
        if (std::find(kStartOrder.begin(), kStartOrder.end(), line) != kStartOrder.end())
            lines.push_back(line);
    return lines;
}

}  // namespace

TEST(EngineStartTest, InterfaceServicesStartInOrderAndEachFailureHasItsCode)
{
    struct SCase
    {
        const char* name;
        int error;  // 0: nothing fails
        const char* lastStarted;  // the failing service when there is an error; NULL: none of these started
        int glyphFormats;         // 0 offered, 1 refused, 2 refused to the small cache
        int missingFile;          // a data file taken away for the case, -1 none
    };
    const SCase cases[] = {
        {"all start", 0, "StartSoundPlayers", 0, -1},
        // No resource library: no face name, so the real text renderer fails.
        {"text renderer", 0x20000002, NULL, 0, -1},
        {"interface glyph cache", 0x20000003, NULL, 1, -1},
        {"small glyph cache", 0x20000004, NULL, 2, -1},
        // Without the common graphic set the start stops after the glyph caches.
        {"common graphics", 0x20000005, NULL, 0, 35},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxRecorder boxes;
        CTestMarivelApp app;
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        app.m_modes = {MakeMode(TRUE, 800, 600)};
        HWND window = ::CreateWindowExA(0, "STATIC", "engine", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL,
                                        ::GetModuleHandle(NULL), NULL);
        std::unique_ptr<CServiceAnswer> failure(c.error != 0 && c.lastStarted != NULL && c.glyphFormats == 0 &&
                                                            c.missingFile < 0
                                                    ? new CServiceAnswer(c.lastStarted, FALSE)
                                                    : NULL);
        CString missing;
        if (c.missingFile >= 0)
            GetDataFileName(c.missingFile, missing);
        const CString aside = missing + ".aside";
        if (c.missingFile >= 0) {
            ASSERT_TRUE(::MoveFileA(missing, aside)) << static_cast<LPCSTR>(missing);
        }
        CGlyphFormatSeam glyphSeam(c.glyphFormats == 2);
        std::unique_ptr<CSeamScope> seam(c.glyphFormats != 0 ? new CSeamScope(&glyphSeam) : NULL);
        // The font's face name comes from the resource library.
        const BOOL textRendererFails = c.error == 0x20000002;
        HMODULE resources = !textRendererFails ? ::LoadLibraryA("MrvNetRs.dll") : NULL;
        AfxSetResourceHandle(resources != NULL ? resources : ::GetModuleHandle(NULL));
        StandInLogClear();
        int error = 0;
        const BOOL started = app.InitEngine(window, NULL, &error);
        failure.reset();
        seam.reset();
        if (c.missingFile >= 0)
            ::MoveFileA(aside, missing);
        if (error > 0 && error < 0x20000000) {
            // No device on this machine: the services cannot be checked, and a
            // test that cannot run fails.
            ::DestroyWindow(window);
            app.ExitInstance();
            FAIL() << "the device could not be created: " << error;
        }
        EXPECT_EQ(c.error == 0, started);
        EXPECT_EQ(c.error, error);
        const std::vector<std::string> lines = StartLines();
        const auto last = c.lastStarted == NULL ? kStartOrder.begin()
                                                : std::find(kStartOrder.begin(), kStartOrder.end(), c.lastStarted) + 1;
        EXPECT_EQ(std::vector<std::string>(kStartOrder.begin(), last), lines);
        EXPECT_EQ(started, app.GetEventManager() != NULL);
        EXPECT_TRUE(CBoxRecorder::Boxes().empty());
        if (started) {
            EXPECT_TRUE(GetFontCacheArray().m_bInitialized);
            EXPECT_NE(nullptr, GetPageTexture(1));
            EXPECT_NE(nullptr, GetSmallFontTexture());
        }

        // The word lists are read right after the text renderer starts, and
        // emptied at exit.
        EXPECT_EQ(!textRendererFails, !CMvBadWordChecker::IsClean(L"BADWORD"));

        StandInLogClear();
        app.ExitInstance();
        EXPECT_TRUE(CMvBadWordChecker::IsClean(L"BADWORD"));
        EXPECT_EQ(NULL, app.GetEventManager());
        EXPECT_FALSE(GetFontCacheArray().m_bInitialized);
        EXPECT_EQ(nullptr, GetSmallFontCachePage());
        ::DestroyWindow(window);
        DrainMessages();
        AfxSetResourceHandle(::GetModuleHandle(NULL));
        if (resources != NULL)
            ::FreeLibrary(resources);
    }
}

namespace {

// The frame's start on the real engine start of the application.
class CEngineFrame : public CMMORPGBaseMainFrame
{
public:
    CEngineFrame(CMarivelApp* app, HWND window) : m_pApp(app), m_hWindow(window) {}
    BOOL InitEngine(int* error) override { return m_pApp->InitEngine(m_hWindow, NULL, error); }

private:
    CMarivelApp* m_pApp;
    HWND m_hWindow;
};

}  // namespace

TEST(EngineStartTest, WithoutTheCommonGraphicSetTheFrameShowsTheStartError)
{
    CBoxRecorder boxes;
    CTestMarivelApp app;
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
    app.m_modes = {MakeMode(TRUE, 800, 600)};
    HWND window = ::CreateWindowExA(0, "STATIC", "engine", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL,
                                    ::GetModuleHandle(NULL), NULL);
    HMODULE resources = ::LoadLibraryA("MrvNetRs.dll");
    AfxSetResourceHandle(resources != NULL ? resources : ::GetModuleHandle(NULL));
    CString common;
    ASSERT_TRUE(GetDataFileName(35, common));
    ASSERT_TRUE(::MoveFileA(common, common + ".aside")) << static_cast<LPCSTR>(common);
    {
        CEngineFrame frame(&app, window);
        EXPECT_EQ(0, frame.OnStartGame(0, 0));
        EXPECT_FALSE(frame.IsStarted());
    }
    ::MoveFileA(common + ".aside", common);
    ASSERT_EQ(1u, CBoxRecorder::Boxes().size());
    EXPECT_EQ("Failed to initialize 3D-system(" + std::to_string(0x20000005) + ")", CBoxRecorder::Boxes()[0].text);
    app.ExitInstance();
    ::DestroyWindow(window);
    DrainMessages();
    AfxSetResourceHandle(::GetModuleHandle(NULL));
    if (resources != NULL)
        ::FreeLibrary(resources);
}
