// The device on Wine's real Direct3D 9: creation, refusals through the device
// seam, frames, the lost-device protocol, resizing and window modes.
#include <gtest/gtest.h>

#include <string>

#include "engine/device/DX3DDevice.h"
#include "engine/objects/Light.h"
#include "engine/shader/VertexShader.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
// Records what the device tells device objects, in one shared log.
class CLoggingObject : public CDXDeviceMemory
{
public:
    CLoggingObject(std::string* log, char name, BOOL resetResult = TRUE)
        : m_pLog(log), m_name(name), m_resetResult(resetResult)
    {
    }
    void OnLostDevice(CDX3DDevice*) override { *m_pLog += std::string("L") + m_name; }
    BOOL OnResetDevice(CDX3DDevice*) override
    {
        *m_pLog += std::string("R") + m_name;
        return m_resetResult;
    }
    void OnDestroyDevice(CDX3DDevice*) override { *m_pLog += std::string("D") + m_name; }

    std::string* m_pLog;
    char m_name;
    BOOL m_resetResult;
};

// Logs sent states as "s" (once per run of states) into the same log.
class CProtocolSeam : public CCountingSeam
{
public:
    explicit CProtocolSeam(std::string* log) : m_pLog(log) {}
    void OnStateSent(EDeviceCall call, DWORD index, DWORD type) override
    {
        CCountingSeam::OnStateSent(call, index, type);
        if (m_pLog->empty() || (*m_pLog)[m_pLog->size() - 1] != 's')
            *m_pLog += "s";
    }
    HRESULT TestCooperativeLevel(IDirect3DDevice9* device) override
    {
        ++cooperativeTests;
        return CCountingSeam::TestCooperativeLevel(device);
    }
    std::string* m_pLog;
    UINT cooperativeTests = 0;
};

class DeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { m_hwnd = CreateTestWindow(320, 240); }
    void TearDown() override
    {
        m_device.Shutdown();
        DestroyWindow(m_hwnd);
        PumpMessages();
    }
    void Create()
    {
        DWORD error = 0;
        ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &m_req, &error)) << std::hex << error;
    }
    DWORD CenterPixel()
    {
        std::vector<DWORD> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(ReadBackBuffer(m_device.GetD3DDevice(), &pixels, &w, &h));
        return pixels.empty() ? 0 : PixelAt(pixels, w, w / 2, h / 2);
    }

    HWND m_hwnd;
    C3DDevice m_device;
    CDX3DDeviceRequirement m_req;
};
}  // namespace

TEST_F(DeviceTest, CreatesWindowedDeviceWithDesktopFormatDepthFromTableAndClears)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    D3DDISPLAYMODE desktop;
    m_device.GetD3D()->GetAdapterDisplayMode(0, &desktop);
    EXPECT_TRUE(m_device.IsWindowed());
    EXPECT_EQ(1u, m_device.m_windowedMode.valid);
    EXPECT_EQ(desktop.Format, m_device.m_windowedMode.format);
    const D3DFORMAT depth = m_device.m_windowedMode.depthFormat;
    EXPECT_NE(g_defaultDepthFormats + 6, std::find(g_defaultDepthFormats, g_defaultDepthFormats + 6, depth));
    EXPECT_TRUE(m_device.m_presentParams.EnableAutoDepthStencil);
    if (depth == D3DFMT_D24S8)
    {
        EXPECT_EQ(ldexpf(1.0f, -24), m_device.m_depthUnit);
        EXPECT_EQ(8u, m_device.m_stencilBits);
    }
    EXPECT_EQ(320u, m_device.GetBackBufferWidth());
    EXPECT_EQ(240u, m_device.GetBackBufferHeight());
    EXPECT_EQ((LONG_PTR)&m_device, GetWindowLongPtr(m_hwnd, GWLP_USERDATA));

    m_device.m_clearColor = 0xFF336699;
    ASSERT_TRUE(m_device.PrepareFrame());
    EXPECT_LE(ColorDistance(0xFF336699, CenterPixel()), 1);
    m_device.ClearTarget(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_LE(ColorDistance(0xFFFF7F00, CenterPixel()), 1);
}

namespace
{
// Refuses what Wine's device never refuses.
class CRefusingSeam : public CCountingSeam
{
public:
    IDirect3D9* Direct3DCreate(UINT sdk) override { return noDirect3D ? NULL : CDeviceSeam::Direct3DCreate(sdk); }
    HRESULT CheckDeviceType(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT back,
                            BOOL windowed) override
    {
        if (windowed && noWindowed)
            return D3DERR_NOTAVAILABLE;
        return CDeviceSeam::CheckDeviceType(d3d, adapter, type, display, back, windowed);
    }
    HRESULT CreateDevice(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                         D3DPRESENT_PARAMETERS* pp, IDirect3DDevice9** out) override
    {
        if (createResult != S_OK)
            return createResult;
        return CDeviceSeam::CreateDevice(d3d, adapter, type, focus, flags, pp, out);
    }
    BOOL noDirect3D = FALSE;
    BOOL noWindowed = FALSE;
    HRESULT createResult = S_OK;
};

class CRefusingRequirement : public CDX3DDeviceRequirement
{
public:
    DWORD ConfirmDevice(const D3DCAPS9*, DWORD, D3DFORMAT, const D3DADAPTER_IDENTIFIER9*) override { return 0; }
};
}  // namespace

TEST_F(DeviceTest, RefusalsGiveTheDeviceErrorCodes)
{
    struct SCase
    {
        const char* name;
        BOOL noDirect3D;
        BOOL noWindowed;
        BOOL windowedRequired;
        BOOL refuseAll;
        HRESULT createResult;
        DWORD expected;
    };
    const SCase cases[] = {
        {"no Direct3D", TRUE, FALSE, FALSE, FALSE, S_OK, 0x82000001},
        {"every flag set refused", FALSE, FALSE, FALSE, TRUE, S_OK, 0x82000003},
        {"windowed required but impossible", FALSE, TRUE, TRUE, FALSE, S_OK, 0x82000004},
        {"CreateDevice fails", FALSE, FALSE, FALSE, FALSE, D3DERR_NOTAVAILABLE, (DWORD)D3DERR_NOTAVAILABLE},
    };
    for (const SCase& c : cases)
    {
        CRefusingSeam seam;
        seam.noDirect3D = c.noDirect3D;
        seam.noWindowed = c.noWindowed;
        seam.createResult = c.createResult;
        CSeamScope scope(&seam);
        CRefusingRequirement refusing;
        CDX3DDeviceRequirement plain;
        CDX3DDeviceRequirement* req = c.refuseAll ? &refusing : &plain;
        req->windowedRequired = c.windowedRequired;
        C3DDevice device;
        DWORD error = 0;
        EXPECT_FALSE(device.Create(m_hwnd, m_hwnd, req, &error)) << c.name;
        EXPECT_EQ(c.expected, error) << c.name;
        EXPECT_EQ(NULL, device.GetD3DDevice()) << c.name;
    }
}

TEST_F(DeviceTest, WithoutWindowedUseOnlyTheFullScreenSlotIsChosen)
{
    CRefusingSeam seam;
    seam.noWindowed = TRUE;
    CSeamScope scope(&seam);
    C3DDevice device;
    device.m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    DWORD error = 0;
    EXPECT_TRUE(device.ChooseDevices(&m_req, &error));
    EXPECT_EQ(0u, device.m_windowedMode.valid);
    EXPECT_EQ(1u, device.m_fullScreenMode.valid);
}

namespace
{
// A display with made-up modes, so that the order of modes can be checked.
class CModeSeam : public CCountingSeam
{
public:
    UINT GetAdapterModeCount(IDirect3D9*, UINT, D3DFORMAT format) override
    {
        return (UINT)ModesOf(format).size();
    }
    HRESULT EnumAdapterModes(IDirect3D9*, UINT, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override
    {
        const std::vector<D3DDISPLAYMODE> list = ModesOf(format);
        if (mode >= list.size())
            return D3DERR_INVALIDCALL;
        *out = list[mode];
        return S_OK;
    }
    std::vector<D3DDISPLAYMODE> ModesOf(D3DFORMAT format) const
    {
        std::vector<D3DDISPLAYMODE> list;
        for (const D3DDISPLAYMODE& m : modes)
        {
            if (m.Format == format)
                list.push_back(m);
        }
        return list;
    }
    std::vector<D3DDISPLAYMODE> modes;
};

D3DDISPLAYMODE Mode(UINT w, UINT h, UINT refresh, D3DFORMAT f)
{
    D3DDISPLAYMODE m = {w, h, refresh, f};
    return m;
}
}  // namespace

TEST_F(DeviceTest, ModeOrderPutsThePreferredSizeFirstThenLowFormatThenWidest)
{
    CModeSeam seam;
    seam.modes = {Mode(800, 600, 60, D3DFMT_X8R8G8B8),  Mode(800, 600, 75, D3DFMT_X8R8G8B8),
                  Mode(1280, 1024, 60, D3DFMT_X8R8G8B8), Mode(640, 480, 60, D3DFMT_X8R8G8B8),
                  Mode(1280, 1024, 60, D3DFMT_R5G6B5),   Mode(320, 200, 60, D3DFMT_X8R8G8B8)};
    CSeamScope scope(&seam);
    C3DDevice device;
    device.m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    std::vector<SDX3DDeviceMode> records;
    device.EnumerateDevices(&records, &m_req);
    ASSERT_FALSE(records.empty());
    // 640 x 480 first; 320 x 200 is below the minimum; 800 x 600 listed once.
    EXPECT_EQ(640u, records[0].width);
    UINT x8Hal = 0;
    for (const SDX3DDeviceMode& r : records)
    {
        EXPECT_NE(320u, r.width);
        if (r.deviceType == D3DDEVTYPE_HAL && r.format == D3DFMT_X8R8G8B8)
            ++x8Hal;
    }
    EXPECT_EQ(3u, x8Hal);
    DWORD error = 0;
    ASSERT_TRUE(device.ChooseDevices(&m_req, &error));
    EXPECT_EQ(640u, device.m_fullScreenMode.width);

    // Without the preferred size the widest mode of the lowest format number wins.
    seam.modes = {Mode(800, 600, 60, D3DFMT_X8R8G8B8), Mode(1280, 1024, 60, D3DFMT_X8R8G8B8),
                  Mode(1600, 1200, 60, D3DFMT_R5G6B5)};
    ASSERT_TRUE(device.ChooseDevices(&m_req, &error));
    EXPECT_EQ(1280u, device.m_fullScreenMode.width);
    EXPECT_EQ(D3DFMT_X8R8G8B8, device.m_fullScreenMode.format);
}

namespace
{
class CNoDepthRequirement : public CDX3DDeviceRequirement
{
public:
    UINT GetDepthFormats(const D3DFORMAT** table) override
    {
        *table = NULL;
        return 0;
    }
};
}  // namespace

TEST_F(DeviceTest, NoDepthTableGivesNoDepthBufferAndClearsStillWork)
{
    CNoDepthRequirement req;
    DWORD error = 0;
    ASSERT_TRUE(m_device.Create(m_hwnd, m_hwnd, &req, &error));
    EXPECT_EQ(0, m_device.m_windowedMode.depthFormat);
    EXPECT_FALSE(m_device.m_presentParams.EnableAutoDepthStencil);
    m_device.m_clearColor = 0xFF00FF00;
    ASSERT_TRUE(m_device.PrepareFrame());
    EXPECT_LE(ColorDistance(0xFF00FF00, CenterPixel()), 1);
}

TEST_F(DeviceTest, ForcedResetTellsObjectsInOrderAndResendsStatesInBetween)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    std::string log;
    CLoggingObject a(&log, 'a'), b(&log, 'b'), c(&log, 'c');
    m_device.AddDeviceObject(&a);
    m_device.AddDeviceObject(&b);
    m_device.AddDeviceObject(&c);
    m_device.SetBlendFunc(D3DBLEND_ONE, D3DBLEND_ZERO);
    ASSERT_TRUE(m_device.PrepareFrame());

    CProtocolSeam seam(&log);
    CSeamScope scope(&seam);
    log.clear();
    seam.cooperativeLevel = D3DERR_DEVICENOTRESET;
    ASSERT_TRUE(m_device.PrepareFrame());
    // The generator registered first, then a, b and c: oldest told first.
    const std::string protocol = log.substr(0, log.find("Rc") + 2);
    EXPECT_EQ("LaLbLcsRaRbRc", protocol);
    EXPECT_EQ(1u, seam.resets);
    // Cached states were sent again, set ones only.
    EXPECT_NE(seam.renderStates.end(), std::find(seam.renderStates.begin(), seam.renderStates.end(), D3DRS_SRCBLEND));
    EXPECT_EQ(seam.renderStates.end(), std::find(seam.renderStates.begin(), seam.renderStates.end(), D3DRS_FILLMODE));

    // A lost device skips frames without resetting.
    seam.cooperativeLevel = D3DERR_DEVICELOST;
    log.clear();
    EXPECT_FALSE(m_device.PrepareFrame());
    EXPECT_EQ("", log);

    // An object whose reset fails stops the walk and the frame is skipped;
    // the next frame goes on without another reset.
    b.m_resetResult = FALSE;
    seam.cooperativeLevel = D3DERR_DEVICENOTRESET;
    log.clear();
    EXPECT_FALSE(m_device.PrepareFrame());
    EXPECT_EQ("LaLbLcsRaRb", log.substr(0, log.find("Rb") + 2));
    EXPECT_EQ(std::string::npos, log.find("Rc"));
    EXPECT_EQ(2u, seam.resets);
    EXPECT_TRUE(m_device.PrepareFrame());
    EXPECT_EQ(2u, seam.resets);

    // A failed Direct3D reset skips the frame and leaves the objects lost.
    b.m_resetResult = TRUE;
    seam.failReset = TRUE;
    seam.cooperativeLevel = D3DERR_DEVICENOTRESET;
    log.clear();
    EXPECT_FALSE(m_device.PrepareFrame());
    EXPECT_EQ("LaLbLc", log);
    seam.failReset = FALSE;
    EXPECT_TRUE(m_device.PrepareFrame());

    // An object destroyed in between is not told any more; shutdown destroys the rest.
    b.Remove();
    log.clear();
    m_device.Shutdown();
    EXPECT_EQ("DaDc", log);
    EXPECT_FALSE(a.IsLinked());
}

TEST_F(DeviceTest, MinimisedFrameIsSkippedWithoutTouchingTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    std::string log;
    CProtocolSeam seam(&log);
    CSeamScope scope(&seam);
    ShowWindow(m_hwnd, SW_MINIMIZE);
    PumpMessages();
    seam.ClearCounts();
    seam.cooperativeTests = 0;
    EXPECT_FALSE(m_device.PrepareFrame());
    EXPECT_EQ(0u, seam.cooperativeTests);
    EXPECT_EQ(0u, seam.Total());
    EXPECT_EQ(0u, seam.resets);
    ShowWindow(m_hwnd, SW_RESTORE);
    PumpMessages();
    EXPECT_TRUE(m_device.PrepareFrame());
}

TEST(DeviceWindowTest, ZeroSizeDoesNotResetAndARealResizeResizesTheBackBuffer)
{
    HWND hwnd = CreateTestWindow(200, 150, WS_POPUP | WS_VISIBLE);
    C3DDevice device;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    ASSERT_TRUE(device.Create(hwnd, hwnd, &req, &error));
    CCountingSeam seam;
    CSeamScope scope(&seam);

    SetWindowPos(hwnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    EXPECT_EQ(0u, seam.resets);
    EXPECT_EQ(200u, device.GetBackBufferWidth());

    SetWindowPos(hwnd, NULL, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    EXPECT_EQ(1u, seam.resets);
    EXPECT_EQ(300u, device.GetBackBufferWidth());
    EXPECT_EQ(100u, device.GetBackBufferHeight());
    device.m_clearColor = 0xFFFF0000;
    ASSERT_TRUE(device.PrepareFrame());
    std::vector<DWORD> pixels;
    UINT w, h;
    ASSERT_TRUE(ReadBackBuffer(device.GetD3DDevice(), &pixels, &w, &h));
    EXPECT_EQ(300u, w);
    EXPECT_LE(ColorDistance(0xFFFF0000, PixelAt(pixels, w, 299, 99)), 1);

    // Minimising sends SIZE_MINIMIZED: nothing is reset.
    ShowWindow(hwnd, SW_MINIMIZE);
    PumpMessages();
    EXPECT_EQ(1u, seam.resets);
    device.Shutdown();
    // The hooks are gone: the window's own procedure is back.
    EXPECT_EQ(0, GetWindowLongPtr(hwnd, GWLP_USERDATA));
    DestroyWindow(hwnd);
}

TEST_F(DeviceTest, ActivationWithoutUsableRecordAsksToClose)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    // No full-screen record either: the toggle cannot happen and the device asks to close.
    m_device.m_windowedMode.valid = 0;
    m_device.m_fullScreenMode.valid = 0;
    MSG msg;
    while (PeekMessage(&msg, m_hwnd, WM_QUIT, WM_QUIT, PM_REMOVE))
    {
    }
    SendMessage(m_hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
    ASSERT_TRUE(PeekMessage(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ((WPARAM)-1, msg.wParam);
}

namespace
{
// A desktop whose format changed to 16 bits and that offers no windowed use.
class CDesktopChangeSeam : public CRefusingSeam
{
public:
    HRESULT GetAdapterDisplayMode(IDirect3D9* d3d, UINT adapter, D3DDISPLAYMODE* mode) override
    {
        const HRESULT hr = CDeviceSeam::GetAdapterDisplayMode(d3d, adapter, mode);
        mode->Format = D3DFMT_R5G6B5;
        return hr;
    }
};
}  // namespace

TEST_F(DeviceTest, DesktopFormatChangeWithoutWindowedRecordInvalidatesItWhileMinimised)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    CDesktopChangeSeam seam;
    seam.noWindowed = TRUE;
    CSeamScope scope(&seam);
    ShowWindow(m_hwnd, SW_MINIMIZE);
    PumpMessages();
    // A change with a non-zero WPARAM is not a display change.
    SendMessage(m_hwnd, WM_SETTINGCHANGE, 1, 0);
    EXPECT_EQ(1u, m_device.m_windowedMode.valid);
    SendMessage(m_hwnd, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(0u, m_device.m_windowedMode.valid);
    EXPECT_TRUE(m_device.IsWindowed());
}

TEST_F(DeviceTest, ToggleToFullScreenAndBackFollowsTheWindowRules)
{
    HMENU menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 1, "File");
    SetMenu(m_hwnd, menu);
    PumpMessages();
    ASSERT_NO_FATAL_FAILURE(Create());
    RECT windowed;
    GetWindowRect(m_hwnd, &windowed);
    const LONG style = GetWindowLong(m_hwnd, GWL_STYLE);
    const BOOL toFullScreen = m_device.ToggleScreenMode();
    PumpMessages();
    // Wine's Direct3D adds WS_SYSMENU to a full-screen window of its own accord.
    EXPECT_EQ((LONG)(WS_POPUP | WS_VISIBLE),
              GetWindowLong(m_hwnd, GWL_STYLE) & ~(WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU));
    EXPECT_EQ(0, GetWindowLong(m_hwnd, GWL_EXSTYLE) & ~WS_EX_TOPMOST);
    EXPECT_EQ(NULL, GetMenu(m_hwnd));
    EXPECT_FALSE(m_device.IsWindowed());
    EXPECT_FALSE(m_device.m_presentParams.Windowed);
    RECT full;
    GetWindowRect(m_hwnd, &full);
    EXPECT_EQ(0, full.left);
    EXPECT_EQ(0, full.top);
    EXPECT_EQ((LONG)m_device.m_fullScreenMode.width, full.right - full.left);
    if (toFullScreen)
    {
        EXPECT_EQ(m_device.m_fullScreenMode.width, m_device.GetBackBufferWidth());
        m_device.m_clearColor = 0xFF0000FF;
        EXPECT_TRUE(m_device.PrepareFrame());
        EXPECT_LE(ColorDistance(0xFF0000FF, CenterPixel()), 1);
    }
    else
    {
        ADD_FAILURE() << "full-screen reset refused by this display";
    }

    EXPECT_TRUE(m_device.ToggleScreenMode());
    PumpMessages();
    EXPECT_TRUE(m_device.IsWindowed());
    EXPECT_EQ(style & ~WS_MINIMIZE, GetWindowLong(m_hwnd, GWL_STYLE) & ~WS_MINIMIZE);
    EXPECT_EQ(menu, GetMenu(m_hwnd));
    RECT back;
    GetWindowRect(m_hwnd, &back);
    EXPECT_EQ(windowed.left, back.left);
    EXPECT_EQ(windowed.top, back.top);
    EXPECT_EQ(windowed.right, back.right);
    EXPECT_EQ(windowed.bottom, back.bottom);
    EXPECT_EQ(320u, m_device.GetBackBufferWidth());
    EXPECT_TRUE(m_device.PrepareFrame());
}

namespace
{
// Makes the device's next frame reset it, as a lost device that came back does.
BOOL ForceReset(C3DDevice& device)
{
    CCountingSeam seam;
    CSeamScope scope(&seam);
    seam.cooperativeLevel = D3DERR_DEVICENOTRESET;
    return device.PrepareFrame() && seam.resets == 1;
}

// The Direct3D device a shader was made on.
IDirect3DDevice9* ShaderDevice(IDirect3DVertexShader9* shader)
{
    IDirect3DDevice9* device = NULL;
    if (shader == NULL || FAILED(shader->GetDevice(&device)))
        return NULL;
    device->Release();
    return device;
}
}  // namespace

TEST_F(DeviceTest, FogAndHemisphereLightsThatDrawingSwitchedOffStayOffAfterAReset)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    IDirect3DDevice9* d3d = NULL;
    const struct
    {
        const char* name;
        BOOL on;
    } rows[] = {{"switched off", FALSE}, {"left on", TRUE}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_device.SetFog(D3DFOG_LINEAR, 10.0f, 20.0f, 0xFF808080);
        m_device.SetFogEnable(row.on);
        CHemisphereLight sky;
        sky.m_color = D3DXCOLOR(0.5f, 0.5f, 0.5f, 1.0f);
        sky.m_direction = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        ASSERT_TRUE(m_device.SetLight(2, &sky));
        ASSERT_TRUE(m_device.LightEnable(2, row.on));

        ASSERT_TRUE(ForceReset(m_device));
        d3d = m_device.GetD3DDevice();
        DWORD fog = 2;
        d3d->GetRenderState(D3DRS_FOGENABLE, &fog);
        EXPECT_EQ((DWORD)row.on, fog);
        EXPECT_EQ(row.on, (m_device.GetStateBits() & CDXRenderState::SB_FOG) != 0);
        for (DWORD slot : {2u, 3u})
        {
            BOOL lit = 2;
            d3d->GetLightEnable(slot, &lit);
            EXPECT_EQ(row.on, lit != FALSE) << "slot " << slot;
        }
        EXPECT_EQ(row.on ? 0xCu : 0u, m_device.GetLights().enableMask & 0xC);
        m_device.SetLight(2, NULL);
        m_device.SetFog(D3DFOG_NONE, 0.0f, 0.0f, 0);
    }
}

TEST_F(DeviceTest, GeneratedShadersSurviveAResetButNotARecreatedDevice)
{
    ASSERT_NO_FATAL_FAILURE(Create());
    CDXVertexShader& gen = m_device.GetVertexShaderGenerator();
    m_device.SetVertexShaderGenerator(&gen);
    m_device.SetVertexFormat(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_TRUE(m_device.PrepareFrame());  // the state every later frame starts from
    auto applied = [&]() {
        EXPECT_TRUE(gen.Apply(&m_device));
        gen.End(&m_device);
        return gen.GetCurrentShader();
    };
    IDirect3DVertexShader9* first = applied();
    ASSERT_TRUE(first != NULL);
    EXPECT_EQ(m_device.GetD3DDevice(), ShaderDevice(first));

    ASSERT_TRUE(ForceReset(m_device));
    EXPECT_EQ(first, applied()) << "a reset keeps the cache";

    IDirect3DDevice9* old = m_device.GetD3DDevice();
    ASSERT_TRUE(m_device.Reset(TRUE));
    ASSERT_NE(old, m_device.GetD3DDevice());
    // A shader of the old device would draw nothing on the new one (or worse).
    EXPECT_EQ(m_device.GetD3DDevice(), ShaderDevice(applied()));
    m_device.SetVertexShaderGenerator(NULL);
}

TEST_F(DeviceTest, CreatingTwiceHooksTheWindowOnce)
{
    const LONG_PTR original = GetWindowLongPtr(m_hwnd, GWLP_WNDPROC);
    ASSERT_NO_FATAL_FAILURE(Create());
    const LONG_PTR hooked = GetWindowLongPtr(m_hwnd, GWLP_WNDPROC);
    EXPECT_NE(original, hooked);
    ASSERT_NO_FATAL_FAILURE(Create());
    EXPECT_EQ(hooked, GetWindowLongPtr(m_hwnd, GWLP_WNDPROC));
    // A hook chained to itself would call itself for ever on any message.
    EXPECT_EQ(0, SendMessage(m_hwnd, WM_NULL, 0, 0));
    m_device.Shutdown();
    EXPECT_EQ(original, GetWindowLongPtr(m_hwnd, GWLP_WNDPROC));
    EXPECT_EQ(0, GetWindowLongPtr(m_hwnd, GWLP_USERDATA));
}
