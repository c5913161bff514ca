#include "LoginTestSupport.h"

#include "app/SceneLayerHost.h"
#include "data/MessageText.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/DeviceRequirement.h"
#include "tests/ui/GlyphTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/GraphicManager.h"
#include "ui/StillCache.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

namespace
{
HWND g_hDeviceWindow = NULL;

// The device window's own messages, dispatched: a paint left in the queue
// would keep the frame tests' message drain busy for ever.
void PumpDeviceWindow(MSG* quit)
{
    MSG msg;
    while (g_hDeviceWindow != NULL && ::PeekMessage(&msg, g_hDeviceWindow, 0, 0, PM_REMOVE)) {
        // The thread's quit message comes through any window filter.
        if (msg.message == WM_QUIT) {
            if (quit != NULL)
                *quit = msg;
            continue;
        }
        ::DispatchMessage(&msg);
    }
    if (g_hDeviceWindow != NULL)
        ::ValidateRect(g_hDeviceWindow, NULL);
}
}  // namespace

C3DDevice* GetLoginTestDevice(const char** why)
{
    static C3DDevice* s_device = NULL;
    static const char* s_why = NULL;
    static BOOL s_tried = FALSE;
    if (!s_tried) {
        s_tried = TRUE;
        static CDX3DDeviceRequirement s_req;
        HWND hwnd = CreateDrawTestWindow(kLoginScreenWidth, kLoginScreenHeight);
        if (hwnd != NULL)
            ValidateRect(hwnd, NULL);
        g_hDeviceWindow = hwnd;
        C3DDevice* device = hwnd != NULL ? new C3DDevice : NULL;
        DWORD error = 0;
        if (hwnd == NULL) {
            s_why = "no window";
        } else if (!device->Create(hwnd, hwnd, &s_req, &error)) {
            s_why = "no Direct3D device under Wine";
            delete device;
        } else {
            device->SetDefaultState();
            s_device = device;
        }
    }
    if (s_device != NULL)
        SetCurrent3DDevice(s_device);
    if (why)
        *why = s_why;
    return s_device;
}

void DrainLoginMessages(MSG* quit)
{
    PumpDeviceWindow(quit);
    MSG late = {};
    DrainThreadMessages(&late);
    if (quit != NULL && late.message == WM_QUIT)
        *quit = late;
}

std::vector<CDrawPrimitive*> Primitives(const CDrawPrimitiveLink& link)
{
    std::vector<CDrawPrimitive*> out;
    for (CDrawPrimitive* p = link.GetFirst(); p != NULL; p = link.GetNext(p))
        out.push_back(p);
    return out;
}

void LoginTest::SetUp()
{
    const char* why = NULL;
    m_device = GetLoginTestDevice(&why);
    ASSERT_TRUE(m_device != NULL) << why;
    m_app.reset(new CFrameTestApp);
    ResetFrameStandIns();
    SetSceneLayerHost(GetAppSceneLayerHost());
    SetScreenSize(kLoginScreenWidth, kLoginScreenHeight);
    ASSERT_TRUE(Graphics().LoadCommonGraphics()) << "the login tree's common graphics are missing";
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    ASSERT_TRUE(InitStillSets(GetStillSets())) << "the login tree's still sets are missing";
    // The interface font, started once on the resource library as the program starts it.
    static HMODULE s_library = NULL;
    static BOOL s_fontStarted = StartInterfaceFont(&s_library);
    ASSERT_TRUE(s_library != NULL && s_fontStarted) << "the resource library's interface font did not start";
    SetFontSampleOption(0);
    ASSERT_TRUE(InitFontCaches()) << "the interface glyph cache has no texture";
}

void LoginTest::TearDown()
{
    CDxWindowManager::Reset();
    ReleaseFontCaches();
    ReleaseStillSets(GetStillSets());
    ClearGameMessageTables();
    DrainLoginMessages(NULL);
    m_app.reset();
}

void LoginTest::SetScreenSize(int width, int height) { CDxWindowManager::OnScreenSize(width, height); }

CMvGraphicManager& LoginTest::Graphics() { return m_app->GetGraphicManager(); }
