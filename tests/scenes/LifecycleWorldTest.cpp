// The port and the town made by id through the frame, on the generated port
// tree, against the test peer's in-world side: the walk from loading to the
// running world, and the failures that end in the error scene or in the
// frame's fatal start-up box.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameText.h"
#include "app/settings/ScreenFade.h"
#include "sound/SeObj.h"
#include "data/MessageText.h"
#include "engine/device/DX3DDevice.h"
#include "engine/texture/Texture.h"
#include "platform/seams/GameClock.h"
#include "models/character/MvCharacter.h"
#include "scenes/base/MainScene.h"
#include "scenes/base/SceneSounds.h"
#include "scenes/base/WarningMessageStore.h"
#include "scenes/base/EndScenes.h"
#include "scenes/cameras/SceneCamera.h"
#include "tests/frame/FrameTestSupport.h"
#include "tests/scenes/LandTestFiles.h"
#include "tests/net/PeerControl.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/ui/DrawTestSupport.h"
#include "tests/ui/GlyphTestSupport.h"
#include "ui/RestoreManager.h"
#include "ui/WindowManager.h"
#include "ui/GraphicManager.h"
#include "world/GameCore.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

const DWORD kPlayerId = 1001;
const DWORD kPortField = 6001;
const DWORD kTownField = 6002;
const int kPortSceneId = 20;
const int kTownSceneId = 14;

struct SWorldRole
{
    const char* role;
    DWORD field;
    int sceneId;
};
const SWorldRole kPort = {"port", kPortField, kPortSceneId};
const SWorldRole kTown = {"town", kTownField, kTownSceneId};

// The peer's transcript lines of one event since a point.
std::vector<std::string> TranscriptLines(const std::string& whole, size_t from, const std::string& event)
{
    std::vector<std::string> out;
    const std::string t = whole.size() >= from ? whole.substr(from) : whole;
    size_t start = 0;
    while (start < t.size()) {
        size_t end = t.find('\n', start);
        if (end == std::string::npos) end = t.size();
        const std::string line = t.substr(start, end - start);
        if (line.find("\"event\": \"" + event + "\"") != std::string::npos ||
            line.find("\"event\":\"" + event + "\"") != std::string::npos)
            out.push_back(line);
        start = end + 1;
    }
    return out;
}

std::string JsonText(const std::string& line, const char* key)
{
    size_t at = line.find(std::string("\"") + key + "\"");
    if (at == std::string::npos) return "";
    at = line.find(':', at) + 1;
    while (at < line.size() && line[at] == ' ') ++at;
    if (at < line.size() && line[at] == '"') {
        const size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    size_t end = at;
    while (end < line.size() && (isdigit((unsigned char)line[end]) || line[end] == '-')) ++end;
    return line.substr(at, end - at);
}

// The thread's messages, a bounded number: the device window repaints for
// ever while nobody validates it.
void DrainSomeMessages(MSG* quit = NULL)
{
    MSG msg;
    for (int i = 0; i < 500 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            if (quit != NULL) *quit = msg;
            continue;
        }
        if (msg.message == WM_PAINT && msg.hwnd != NULL) ::ValidateRect(msg.hwnd, NULL);
        ::DispatchMessage(&msg);
    }
}

class WorldLifecycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the peer or a device these rows cannot run: a failure.
        ASSERT_TRUE(m_peer.Open()) << m_peer.Error();
        ASSERT_TRUE(m_peer.Command("reset"));
        const char* why = NULL;
        m_device = MakeDevice(&why);
        ASSERT_TRUE(m_device != NULL) << why;
        SetCurrent3DDevice(m_device);
        // One application at a time: the game core is the newest one's.
        m_app.reset();
        m_app.reset(new CFrameTestApp);
        ResetFrameStandIns();
        ASSERT_TRUE(m_app->GetGraphicManager().LoadCommonGraphics()) << "the port tree's common graphics are missing";
        ASSERT_TRUE(LoadGameMessageTables()) << "the port tree's message tables are missing";
        // As the frame does at start: the packed indexes (the land-battle
        // textures resolve through them), the part tables and the game core.
        int error = 0;
        ASSERT_TRUE(m_app->LoadGameData(&error)) << "the port tree's game data: " << std::hex << error;
        // The engine start's resource manager, with textures made on the
        // test device (the application's own device is not created here).
        ASSERT_TRUE(m_app->GetResourceManager().Init(static_cast<IFileManager*>(m_app.get()), 8));
        m_textures.SetDevice(m_device);
        m_app->GetResourceManager().SetCreator(0, &m_textures);
        // The sky, clouds and ocean load through the application's own
        // texture creator, and their shaders come from the resource library,
        // as in the program.
        m_app->GetTextureCreator(0).SetDevice(m_device);
        if (m_resources == NULL) {
            m_previousResources = AfxGetResourceHandle();
            m_resources = ::LoadLibraryA("MrvNetRs.dll");
            ASSERT_TRUE(m_resources != NULL) << "MrvNetRs.dll is not beside the test program";
            AfxSetResourceHandle(m_resources);
        }
        GetWarningMessageStore().Clear();
        GetScreenFade().ResetClear();
        // The game clock in whole milliseconds of real time, so that the
        // client's report interval is the one the peer measures.
        ::QueryPerformanceFrequency(&m_frequency);
        ::QueryPerformanceCounter(&m_start);
        m_clock = 9000000;
        SetManualClock(&m_clock);
    }
    void TearDown() override
    {
        if (m_app) {
            m_app->GetGameSocket().Close();
            if (m_frame != NULL) {
                m_frame->ChangeScene(NULL, 0, TRUE);
                m_app->m_pMainWnd = NULL;
                delete m_frame;
                m_frame = NULL;
            }
            SetMainScene(NULL);
            DrainSomeMessages();
            m_app.reset();
        }
        GetWarningMessageStore().Clear();
        ClearGameMessageTables();
        SetManualClock(nullptr);
        if (m_resources != NULL) {
            AfxSetResourceHandle(m_previousResources);
            ::FreeLibrary(m_resources);
            m_resources = NULL;
        }
    }

    CGameCore& Core() { return *m_app->GetGameCore(); }
    virtual C3DDevice* MakeDevice(const char** why) { return GetTestDevice(why); }

    // The field of the role is current, the player listed; "" or why not.
    std::string PrepareField(const SWorldRole& r)
    {
        if (Core().GetMap().GetField(r.field) == NULL && !Core().GetMap().Load())
            return "the port tree's field files are missing";
        if (!Core().GetMap().SetCurrentField(r.field)) return "the generated map lacks the field";
        Core().GetPlayer().SetID((int)kPlayerId);
        return "";
    }

    // Connects in game mode with the peer's settings for this connection.
    std::string Connect(const SWorldRole& r, const std::string& settings)
    {
        if (!m_peer.Command(std::string("next role=") + r.role + " " + settings))
            return std::string("the peer did not take: next role=") + r.role + " " + settings;
        const char* ready = getenv("MRV_PEER_READY");
        if (ready == NULL || *ready == 0) return "MRV_PEER_READY is not set: run through ctest";
        const unsigned port = ReadyNumber(ReadHostFile(ready), "game_server");
        if (port == 0) return "no game_server port in the peer's ready file";
        m_transcriptStart = Transcript().size();
        CMvSocket& sock = m_app->GetGameSocket();
        if (sock.Init() != TRUE) return "the socket did not start";
        m_app->BeginConnect();
        if (sock.Connect("127.0.0.1", static_cast<uint16_t>(port), Base::kModeGame) != 0)
            return "the connect was refused at once";
        if (!PumpUntil(sock, [this] { return m_app->GetLoginConnectStatus() >= 4; })) return "no admission notice";
        return "";
    }

    std::string Transcript()
    {
        const char* ready = getenv("MRV_PEER_READY");
        return ready != NULL ? ReadHostFile(ReadyText(ReadHostFile(ready), "transcript")) : std::string();
    }
    std::vector<std::string> Requests(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : TranscriptLines(Transcript(), m_transcriptStart, "request"))
            if (JsonText(line, "hex").rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // The scene of the id, made by the frame.
    CMainScene* MakeScene(int sceneId)
    {
        m_frame = new CTestFrame;
        m_app->m_pMainWnd = m_frame;
        m_frame->SetPendingScene(sceneId, 0);
        m_frame->Update(0.016f);
        return m_frame->GetMainScene();
    }
    static std::string FatalText()
    {
        CWarningMessageElement fatal;
        GetWarningMessageStore().PeekFatalWarning(fatal);
        return std::string(CStringA(fatal.text).GetString());
    }
    CMainScene* Scene() { return m_frame != NULL ? m_frame->GetMainScene() : NULL; }

    // One frame: the frame's update, the socket's bundle out and its input in.
    void Frame()
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        m_clock = 9000000 + (DWORD)((now.QuadPart - m_start.QuadPart) * 1000 / m_frequency.QuadPart);
        m_frame->Update(0.016f);
        m_app->GetGameSocket().FlushQueue();
        m_app->GetGameSocket().Run(1);
        Sleep(5);
    }
    // Frames until done or the passes run out; the scene's states on the way.
    bool Run(const std::function<bool()>& done, int passes = 1500)
    {
        for (int i = 0; i < passes; ++i) {
            Frame();
            if (CMainScene* s = Scene()) {
                const int st = s->GetSceneState();
                if (m_states.empty() || m_states.back() != st) m_states.push_back(st);
            }
            if (done()) return true;
        }
        return false;
    }

    // The fatal warning of the text comes up; once it is closed (or when it
    // cannot be shown) the frame goes on to the error scene. "" or why not.
    std::string EndsInErrorScene(CMainScene* scene, UINT text)
    {
        if (!Run([] {
                CWarningMessageElement fatal;
                return GetWarningMessageStore().PeekFatalWarning(fatal) != FALSE;
            }))
            return "no fatal warning; state " + std::to_string(scene->GetSceneState()) + "\n" + Transcript();
        CWarningMessageElement fatal;
        GetWarningMessageStore().PeekFatalWarning(fatal);
        const CStringW expected = GetMessageText(text);
        if (expected.IsEmpty())
            return "the port tree has no message text " + std::to_string(text) +
                   ": the fatal warning cannot be told apart from another";
        if (fatal.text.Left(7) != expected.Left(7))
            return "the fatal text is " + std::string(CStringA(fatal.text).GetString()) + ", not text " +
                   std::to_string(text) + " (" + std::string(CStringA(expected).GetString()) + ")";
        // The warning window is up in state 2: the player closes it.
        for (int i = 0; i < 50 && m_frame->GetMainScene() == scene && scene->GetSceneState() != 2; ++i) Frame();
        if (m_frame->GetMainScene() == scene && scene->GetSceneState() == 2) CBaseScene::OnFatalWarningClosed(scene);
        for (int i = 0; i < 50 && !IsErrorScene(); ++i) Frame();
        return IsErrorScene() ? "" : "the frame did not go on to the error scene";
    }
    bool IsErrorScene() { return m_frame->Scene() != NULL && m_frame->Scene()->IsKindOf(RUNTIME_CLASS(CErrorScene)); }

    // A failed scene change shows its box through the seam: never modal here.
    CBoxRecorder m_boxes;
    CPeerControl m_peer;
    C3DDevice* m_device = NULL;
    CTextureCreator m_textures;
    HMODULE m_resources = NULL;
    HINSTANCE m_previousResources = NULL;
    std::unique_ptr<CFrameTestApp> m_app;
    CTestFrame* m_frame = NULL;
    volatile DWORD m_clock = 0;
    LARGE_INTEGER m_frequency = {}, m_start = {};
    size_t m_transcriptStart = 0;
    std::vector<int> m_states;
};

}  // namespace

TEST_F(WorldLifecycleTest, ThePortAndTheTownWalkFromLoadingToTheRunningWorld)
{
    for (const SWorldRole* r : {&kPort, &kTown}) {
        SCOPED_TRACE(r->role);
        SetUp();
        ASSERT_EQ("", PrepareField(*r));
        ASSERT_EQ("", Connect(*r, ""));
        // The player faces +x: the land camera's reset at the entry turns
        // its yaw to -90 degrees behind it.
        Core().GetPlayer().m_direction = D3DXVECTOR4(1.0f, 0.0f, 0.0f, 0.0f);
        CMainScene* scene = MakeScene(r->sceneId);
        ASSERT_TRUE(scene != NULL) << "the frame made no world scene for id " << r->sceneId << ": "
                                   << CBoxRecorder::s_boxes.size() << " boxes";
        EXPECT_STREQ(r->sceneId == kPortSceneId ? "CRealTimePortScene" : "CRealTimeLandScene",
                     scene->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(CMainScene::kStateLoading, scene->GetSceneState());
        EXPECT_FALSE(scene->m_bRenderFull);
        m_states.assign(1, CMainScene::kStateLoading);

        ASSERT_TRUE(Run([&] { return scene->GetSceneState() == CMainScene::kStateRunning; }))
            << "states " << ::testing::PrintToString(m_states) << ", fatal: " << FatalText() << "\n" << Transcript();
        // 8 waits for flag 1; 9 waits for flag 2; 4 is passed within the frame.
        EXPECT_EQ((std::vector<int>{6, 8, 9, 5}), m_states);
        EXPECT_TRUE(scene->m_bRenderFull) << "isReady";
        EXPECT_FALSE(scene->m_bRenderPlain);
        CWarningMessageElement fatal;
        EXPECT_FALSE(GetWarningMessageStore().PeekFatalWarning(fatal)) << CStringA(fatal.text).GetString();
        // The running world goes on reporting its position.
        Run([&] { return Requests("0a0c").size() >= 6; }, 400);
        EXPECT_TRUE(GetScreenFade().IsBrightening() || GetScreenFade().IsClear()) << "the screen fades in";

        // 14/1 first; then position reports at least 250 ms apart. The peer
        // stamps each when its loop reads it, so one report read late makes
        // the next gap short: the average over the run is what the client's
        // interval decides.
        ASSERT_GE(Requests("0e01").size(), 1u) << Transcript();
        const std::vector<std::string> reports = Requests("0a0c");
        ASSERT_GE(reports.size(), 6u) << Transcript();
        const int span = atoi(JsonText(reports.back(), "ms").c_str()) - atoi(JsonText(reports.front(), "ms").c_str());
        EXPECT_GE(span / (int)(reports.size() - 1), 240) << reports.front() << "\n" << reports.back();

        // The environment file's one sound object (loop 3) was read at
        // creation into the field's sound set.
        EXPECT_EQ(kLoopSoundCount, scene->m_pSeObjectsA->GetLoopCount());
        CMv2dLoopSE* loop = scene->m_pSeObjectsA->GetLoop(3);
        ASSERT_TRUE(loop != NULL);
        EXPECT_EQ(1u, loop->points.size());
        EXPECT_TRUE(scene->GetEffManager() != NULL && scene->GetEffFoamManager() != NULL);
        // The scene's camera is the device's and the ocean environment's.
        ASSERT_TRUE(scene->GetCamera() != NULL);
        EXPECT_EQ(static_cast<CSceneCamera*>(scene->GetCamera()),
                  static_cast<IOceanEnvironment*>(scene)->GetCamera());
        if (r->sceneId == kPortSceneId) {
            EXPECT_TRUE(dynamic_cast<CPortSceneCamera*>(scene->GetCamera()) != NULL);
            EXPECT_FLOAT_EQ(51500.0f, scene->GetCamera()->GetEye().x);
        } else {
            CRealTimeLandSceneCamera* camera = dynamic_cast<CRealTimeLandSceneCamera*>(scene->GetCamera());
            ASSERT_TRUE(camera != NULL);
            const D3DXVECTOR4 facing = Core().GetPlayer().m_direction;
            ASSERT_TRUE(facing.x != 0.0f || facing.z != 0.0f) << "the entry left the player no facing";
            const float length = sqrtf(facing.x * facing.x + facing.z * facing.z);
            const float a = acosf(-facing.z / length);
            EXPECT_NEAR(facing.x < 0.0f ? a : -a, camera->angles[1], 1e-3f) << "ResetView at the entry";
            EXPECT_FLOAT_EQ(camera->GetDefaultDistance(), camera->distance);
        }
        if (r->sceneId == kPortSceneId) {
            EXPECT_EQ(1u, Requests("0a3f").size()) << "the port sends 63 once\n" << Transcript();
            EXPECT_TRUE(Core().GetPlayer().GetPortController() != NULL);
        } else {
            EXPECT_EQ(0u, Requests("0a3f").size());
            EXPECT_TRUE(Core().GetPlayer().GetLandController() != NULL);
            ASSERT_TRUE(scene->m_pSeObjectsA->GetBaseAmbience() != NULL) << "the town's base ambience";
            EXPECT_EQ(kBaseAmbienceSound, scene->m_pSeObjectsA->GetBaseAmbience()->soundId);
        }
        TearDown();
    }
}

// Each row ends with the fatal warning of its text and then the error scene.
TEST_F(WorldLifecycleTest, FailuresOnTheWireEndInTheErrorScene)
{
    struct Row
    {
        const char* name;
        const char* settings;
        bool connect;
        UINT text;
    } rows[] = {
        {"no connection at state 6", "", false, 2553},
        {"the field request fails", "field-fail=-1", true, 2552},
        {"the peer drops the connection in the world", "drop-in-world=0.3", true, 2549},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        ASSERT_EQ("", PrepareField(kPort));
        if (r.connect) ASSERT_EQ("", Connect(kPort, r.settings));
        CMainScene* scene = MakeScene(kPortSceneId);
        ASSERT_TRUE(scene != NULL);
        EXPECT_EQ("", EndsInErrorScene(scene, r.text));
        TearDown();
    }
}

TEST_F(WorldLifecycleTest, AServerNotReadyWaitsInState8)
{
    ASSERT_EQ("", PrepareField(kPort));
    ASSERT_EQ("", Connect(kPort, "field-fail=-1044"));
    CMainScene* scene = MakeScene(kPortSceneId);
    ASSERT_TRUE(scene != NULL);
    ASSERT_TRUE(Run([&] { return Requests("0e01").size() >= 1; }, 600)) << Transcript();
    Run([] { return false; }, 200);
    EXPECT_EQ(CMainScene::kStateFieldBuilt, scene->GetSceneState());
    CWarningMessageElement fatal;
    EXPECT_FALSE(GetWarningMessageStore().PeekFatalWarning(fatal));
}

namespace {
// A file of the tree moved aside (and another put in its place) while it lives.
class CMovedFile
{
public:
    CMovedFile(const char* relative, const char* replacement)
    {
        GetDataFileName(57, m_path);
        m_path += relative;
        m_path.Replace('/', '\\');
        m_aside = m_path + ".aside";
        m_ok = ::MoveFileA(m_path, m_aside) != FALSE;
        if (m_ok && replacement != NULL) {
            CString from;
            GetDataFileName(57, from);
            from += replacement;
            from.Replace('/', '\\');
            m_ok = ::CopyFileA(from, m_path, FALSE) != FALSE;
        }
    }
    ~CMovedFile()
    {
        ::DeleteFileA(m_path);
        ::MoveFileA(m_aside, m_path);
    }
    bool m_ok;

private:
    CString m_path, m_aside;
};
}  // namespace

// Broken or missing files of the port and the town: the field is built and
// then the world cannot be made (20969 and the error scene), or the frame
// cannot make the scene at all (its start-up failure box, -1), or the scene
// runs on.
TEST_F(WorldLifecycleTest, BrokenOrMissingFilesOfThePortAndTheTown)
{
    enum { kRuns, kWorldFails, kCreateFails };
    const char* const kPortEnvironment = "0002/00071537.bin";
    const char* const kPortGround = "0002/00137073.bin";
    const char* const kGridFile = "0000/bin/10000000.bin";
    struct Row
    {
        const char* name;
        const SWorldRole* role;
        const char* file;
        const char* replacement;
        int outcome;
    } rows[] = {
        {"environment of version 2", &kPort, kPortEnvironment, "broken/port/ground_version_2.bin", kWorldFails},
        {"environment of another id", &kPort, kPortEnvironment, "broken/port/ground_other_id.bin", kWorldFails},
        {"environment section past its end", &kPort, kPortEnvironment, "broken/port/ground_section_past_end.bin",
         kWorldFails},
        {"0x7FFFFFFF point-light definitions", &kPort, kPortEnvironment, "broken/port/ground_point_lights_huge.bin",
         kWorldFails},
        {"colour table 75 missing", &kTown, "0003/cm000001.bin", NULL, kWorldFails},
        {"ground file of another id", &kPort, kPortGround, "broken/port/device_other_id.bin", kWorldFails},
        {"set 37 missing", &kPort, "0010/local/gm000002.bin", NULL, kCreateFails},
        {"the town without the weather zone's grid", &kTown, kGridFile, "broken/port/grid_without_weather_field.bin",
         kCreateFails},
        {"the port without the weather zone's grid", &kPort, kGridFile, "broken/port/grid_without_weather_field.bin",
         kRuns},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The grid is read with the game data at the start: moved first.
        const bool early = r.file == kGridFile;
        std::unique_ptr<CMovedFile> moved(early ? new CMovedFile(r.file, r.replacement) : NULL);
        SetUp();
        if (!early) moved.reset(new CMovedFile(r.file, r.replacement));
        ASSERT_TRUE(moved->m_ok) << r.file;
        ASSERT_EQ("", PrepareField(*r.role));
        ASSERT_EQ("", Connect(*r.role, ""));
        if (r.outcome == kCreateFails) {
            CBoxRecorder::s_boxes.clear();
            EXPECT_TRUE(MakeScene(r.role->sceneId) == NULL);
            ASSERT_EQ(1u, CBoxRecorder::s_boxes.size());
            EXPECT_EQ(std::string(CStringA(LoadFatalStartText()).GetString()), CBoxRecorder::s_boxes[0].text);
            MSG quit = {};
            DrainSomeMessages(&quit);
            EXPECT_EQ(static_cast<UINT>(WM_QUIT), quit.message);
            EXPECT_EQ(-1, static_cast<int>(quit.wParam));
        } else if (r.outcome == kRuns) {
            CMainScene* scene = MakeScene(r.role->sceneId);
            ASSERT_TRUE(scene != NULL);
            EXPECT_TRUE(Run([&] { return scene->GetSceneState() == CMainScene::kStateRunning; }))
                << "states " << ::testing::PrintToString(m_states) << ", fatal: " << FatalText();
        } else {
            CMainScene* scene = MakeScene(r.role->sceneId);
            ASSERT_TRUE(scene != NULL);
            EXPECT_EQ("", EndsInErrorScene(scene, 20969));
        }
        TearDown();
    }
}

namespace {

// The screenshot rows run on a client of 1280 x 1024, the display's size.
class WorldScreenshotTest : public WorldLifecycleTest
{
protected:
    enum { kWidth = 1280, kHeight = 1024 };
    C3DDevice* MakeDevice(const char** why) override
    {
        static C3DDevice* s_device = NULL;
        static const char* s_why = NULL;
        static BOOL s_tried = FALSE;
        if (!s_tried) {
            s_tried = TRUE;
            static CDX3DDeviceRequirement s_req;
            HWND hwnd = ::CreateWindowA("STATIC", "world screenshots", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                        NULL, NULL, ::GetModuleHandle(NULL), NULL);
            C3DDevice* device = hwnd != NULL ? new C3DDevice : NULL;
            DWORD error = 0;
            if (device == NULL) {
                s_why = "no window of 1280 x 1024";
            } else if (!device->Create(hwnd, hwnd, &s_req, &error)) {
                s_why = "no Direct3D device under Wine";
                delete device;
            } else if (device->GetBackBufferWidth() != kWidth || device->GetBackBufferHeight() != kHeight) {
                s_why = "the display gave no back buffer of 1280 x 1024";
                delete device;
            } else {
                device->SetDefaultState();
                s_device = device;
            }
        }
        *why = s_why;
        return s_device;
    }
    void SetUp() override
    {
        WorldLifecycleTest::SetUp();
        CDxWindowManager::OnScreenSize(kWidth, kHeight);
        // The interface font on the resource library, as the program starts it.
        static HMODULE s_library = NULL;
        static BOOL s_fontStarted = StartInterfaceFont(&s_library);
        ASSERT_TRUE(s_library != NULL && s_fontStarted) << "the resource library's interface font did not start";
        ASSERT_TRUE(InitFontCaches()) << "the interface glyph cache has no texture";
    }
    void TearDown() override
    {
        WorldLifecycleTest::TearDown();
        ReleaseFontCaches();
    }
    // The scene's 2D layer and the windows over a green background.
    std::vector<DWORD> Shot(CBaseScene* scene, const char* name)
    {
        std::vector<DWORD> pixels;
        SetCurrent3DDevice(m_device);
        ClearBack(m_device, kGreen);
        EXPECT_TRUE(GetCurrent3DDevice() == m_device);
        if (CMvDrawLink* link = scene->GetDrawLink()) {
            // As the frame draws: the links' geometry refreshed, the glyphs
            // uploaded, then the scene's layer and the windows.
            if (CRestoreManager* links = GetRestoreManager()) links->RefreshLinks();
            link->DeviceReset(FALSE);
            ServiceFontCaches();
            link->Draw();
            int drawn = 0;
            for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p))
                drawn += p->HasFlags(DPF_DRAWN) ? 1 : 0;
            RECT screen;
            CDxWindowManager::GetScreenRect(&screen);
            const RECT r = link->GetRect();
            EXPECT_EQ((int)link->GetPrimitiveCount(), drawn)
                << "link " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " screen " << screen.right
                << "x" << screen.bottom << " back " << m_device->GetBackBufferWidth();
        }
        CDxWindowManager::DrawWindows();
        EXPECT_TRUE(ReadBack(m_device, &pixels));
        KeepPicturePng(pixels, kWidth, kHeight, name);
        return pixels;
    }
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) { return PixelAt(m_device, pixels, x, y); }
    static const DWORD kGreen = 0xFF00FF00;
};

// The colours of still set 10's pictures of group 0 by number, as the
// generator wrote them into the tree's manifest.
std::map<int, DWORD> StillSetColours(int set)
{
    std::map<int, DWORD> out;
    char module[MAX_PATH] = {};
    ::GetModuleFileNameA(NULL, module, MAX_PATH);
    std::string path(module);
    path = path.substr(0, path.find_last_of("\\/") + 1) + "manifest.json";
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL) return out;
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    fclose(f);
    auto number = [](const std::string& object, const char* key, int* value) {
        const size_t at = object.find(std::string("\"") + key + "\":");
        if (at == std::string::npos) return false;
        *value = atoi(object.c_str() + at + strlen(key) + 3);
        return true;
    };
    // The picture records hold no nested objects.
    for (size_t open = text.find('{', 1); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        const std::string object = text.substr(open, close - open);
        if (object.find('{', 1) != std::string::npos) continue;
        int s = -1, group = -1, num = -1;
        const size_t colour = object.find("\"colour\":");
        if (!number(object, "set", &s) || !number(object, "group", &group) || !number(object, "number", &num) ||
            colour == std::string::npos || s != set || group != 0)
            continue;
        int rgb[3] = {};
        const char* p = object.c_str() + object.find('[', colour) + 1;
        for (int i = 0; i < 3; ++i) {
            rgb[i] = (int)strtol(p, const_cast<char**>(&p), 10);
            while (*p == ',' || *p == ' ' || *p == '\n' || *p == '\r') ++p;
        }
        out[num] = 0xFF000000u | ((DWORD)rgb[0] << 16) | ((DWORD)rgb[1] << 8) | (DWORD)rgb[2];
    }
    return out;
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// The error scene on 1280 x 1024: the picture is 1368 wide from x = -44 over
// the backdrop tile, twelve tiles of 342 x 342 in still set 10's pictures 20
// to 31, four to a row; the yes/no box is up over it.
TEST_F(WorldScreenshotTest, TheErrorSceneShowsItsPictureAndTheQuestion)
{
    const std::map<int, DWORD> colours = StillSetColours(CErrorScene::kStillSet);
    ASSERT_EQ(24u, colours.size()) << "still set 10's pictures in the tree's manifest";
    GetWarningMessageStore().SetFatalWarning(L"The connection to the server was lost.");
    m_frame = new CTestFrame;
    m_app->m_pMainWnd = m_frame;
    m_frame->SetPendingScene(28, 0);
    for (int i = 0; i < 3; ++i) m_frame->Update(0.016f);
    CErrorScene* scene = dynamic_cast<CErrorScene*>(m_frame->Scene());
    ASSERT_TRUE(scene != NULL) << "the frame made no error scene";
    ASSERT_TRUE(scene->GetQuestionWindow().IsCreated()) << "the yes/no box";
    ASSERT_TRUE(scene->GetDrawLink() != NULL);
    EXPECT_EQ(13u, scene->GetDrawLink()->GetPrimitiveCount()) << "the backdrop tile and twelve pictures";
    int width = 0, left = 0;
    CErrorScene::GetPictureLayout(kWidth, kHeight, &width, &left);
    EXPECT_EQ(1368, width);
    EXPECT_EQ(-44, left);

    const std::vector<DWORD> pixels = Shot(scene, "error_scene.png");
    const RECT box = scene->GetQuestionWindow().GetWindowRect();
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const RECT tile = {left + (i % 4) * 342, (i / 4) * 342, left + (i % 4 + 1) * 342, (i / 4 + 1) * 342};
        const DWORD expected = colours.at(20 + i);
        const POINT probes[] = {{std::max<int>(tile.left, 0) + 12, tile.top + 12},
                                {std::min<int>(tile.right, kWidth) - 13, std::min<int>(tile.bottom, kHeight) - 13},
                                {(std::max<int>(tile.left, 0) + std::min<int>(tile.right, kWidth)) / 2,
                                 (tile.top + std::min<int>(tile.bottom, kHeight)) / 2}};
        for (const POINT& p : probes) {
            if (Inside(box, p.x, p.y)) continue;
            EXPECT_TRUE(IsNear(expected, At(pixels, p.x, p.y), 12))
                << std::hex << At(pixels, p.x, p.y) << " at " << std::dec << p.x << "," << p.y << ", not " << std::hex
                << expected;
        }
    }
    // The box covers its part of the picture.
    const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    ASSERT_TRUE(box.right > box.left && box.bottom > box.top);
    EXPECT_FALSE(IsNear(colours.at(20 + 4 * (cy / 342) + (cx - left) / 342), At(pixels, cx, cy), 12))
        << "the box is not drawn over the picture";
}

// The end-connection scene: black, and its text only in the rectangle that
// ends 32 pixels from the bottom-right corner.
TEST_F(WorldScreenshotTest, TheEndConnectionSceneIsBlackWithItsTextAtTheBottomRight)
{
    ASSERT_TRUE(*GetMessageText(CEndConnectScene::kMessageText) != 0) << "message text 287 in the tree";
    m_frame = new CTestFrame;
    m_app->m_pMainWnd = m_frame;
    m_frame->SetPendingScene(27, 0);
    for (int i = 0; i < 12; ++i) m_frame->Update(0.016f);
    CBaseScene* scene = dynamic_cast<CEndConnectScene*>(m_frame->Scene());
    ASSERT_TRUE(scene != NULL) << "the frame made no end-connection scene";
    const std::vector<DWORD> pixels = Shot(scene, "end_connection_scene.png");
    int textPixels = 0, outside = 0;
    RECT bounds = {kWidth, kHeight, 0, 0};
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD p = At(pixels, x, y) & 0xFFFFFF;
            if (p == 0) continue;
            ++textPixels;
            bounds.left = std::min<LONG>(bounds.left, x);
            bounds.top = std::min<LONG>(bounds.top, y);
            bounds.right = std::max<LONG>(bounds.right, x + 1);
            bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            if (x >= kWidth - 32 || y >= kHeight - 32) ++outside;
        }
    EXPECT_GT(textPixels, 20) << "no text drawn";
    EXPECT_EQ(0, outside) << "pixels beyond the 32-pixel margin";
    // Everything lit lies in the text's rectangle: near the bottom right.
    EXPECT_GT(bounds.left, kWidth / 2);
    EXPECT_GT(bounds.top, kHeight - 32 - 64);
}
