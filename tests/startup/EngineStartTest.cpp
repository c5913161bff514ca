// The engine start on a real device: the interface services start in order,
// and each that fails ends the start with its own code.
#include "StartupTestSupport.h"

#include <functional>

#include "ui/FontCache.h"
#include "ui/TextRenderer.h"

namespace {

const std::vector<std::string> kStartOrder = {
    "TextRenderer::Init",     "ImeHolder::Init",      "BadWordChecker::Load",    "BadWordChecker2::Load",
    "BadNameChecker::Load",   "FontCache1::Init",     "FontCache2::Init",        "GraphicManager::Start",
    "AccessoryManager::Init", "CoverPicture::Init",   "LightSet1::Init",         "LightSet2::Init",
    "StillCache::Init",       "ScreenOverlay::Init",  "InputModeIndicator::Init", "StartSoundPlayers",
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
        std::function<void(CTestMarivelApp&, BOOL)> fail;  // sets (TRUE) or clears (FALSE) the failure
        int error;
        const char* lastStarted;
    };
    const SCase cases[] = {
        {"all start", [](CTestMarivelApp&, BOOL) {}, 0, "StartSoundPlayers"},
        {"text renderer", [](CTestMarivelApp&, BOOL on) { GetTextRenderer().m_bFailInit = on; }, 0x20000002,
         "TextRenderer::Init"},
        {"first font cache", [](CTestMarivelApp&, BOOL on) { GetFontCache1().m_bFailInit = on; }, 0x20000003,
         "FontCache1::Init"},
        {"second font cache", [](CTestMarivelApp&, BOOL on) { GetFontCache2().m_bFailInit = on; }, 0x20000004,
         "FontCache2::Init"},
        {"graphic manager", [](CTestMarivelApp& a, BOOL on) { a.GetGraphicManager().m_bFailStart = on; }, 0x20000005,
         "GraphicManager::Start"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CBoxRecorder boxes;
        CTestMarivelApp app;
        AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_HIDE);
        app.m_modes = {MakeMode(TRUE, 800, 600)};
        HWND window = ::CreateWindowExA(0, "STATIC", "engine", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, NULL, NULL,
                                        ::GetModuleHandle(NULL), NULL);
        c.fail(app, TRUE);
        StandInLogClear();
        int error = 0;
        const BOOL started = app.InitEngine(window, NULL, &error);
        c.fail(app, FALSE);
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
        const auto last = std::find(kStartOrder.begin(), kStartOrder.end(), c.lastStarted);
        EXPECT_EQ(std::vector<std::string>(kStartOrder.begin(), last + 1), lines);
        EXPECT_EQ(started, app.GetEventManager() != NULL);
        EXPECT_TRUE(CBoxRecorder::Boxes().empty());

        StandInLogClear();
        app.ExitInstance();
        EXPECT_EQ(NULL, app.GetEventManager());
        ::DestroyWindow(window);
        DrainMessages();
    }
}
