// A dressed kit character drawn on Wine's device in a test window and read
// back: it stands lit; the opaque and translucent passes follow its alpha;
// the camera inside its near box hides it; a far character coming into view
// pops in; a part made fully transparent draws nothing. The pictures are kept
// for people.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/File.h"
#include "engine/device/DeviceRequirement.h"
#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "engine/texture/Texture.h"
#include "models/character/MvCharacterModel.h"
#include "tests/data/TestData.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"

namespace
{
const UINT kWindow = 256;
const DWORD kClear = 0xFF202020;

// The window, its device, the kit's files and a camera looking at a
// character standing at the origin.
class CCharacterWindow
{
public:
    CCharacterWindow() : hwnd(CreateTestWindow(kWindow, kWindow)), files(&device)
    {
        DWORD error = 0;
        CDX3DDeviceRequirement requirement;
        device.Create(hwnd, hwnd, &requirement, &error);
        camera.SetProjection(D3DX_PI / 4, 1.0f, 10.0f, 4000.0f);
        LookFrom(D3DXVECTOR4(0.0f, 100.0f, 320.0f, 1.0f));
        light.SetColor(1.0f, 1.0f, 1.0f, 1.0f, 0.4f);
        light.m_direction = D3DXVECTOR3(-0.4f, -0.6f, -0.7f);
        D3DXVec3Normalize(&light.m_direction, &light.m_direction);
        resources.maker = [this](UINT kind, UINT id) { return files.Load(kind, id); };
    }
    ~CCharacterWindow()
    {
        device.Shutdown();
        DestroyWindow(hwnd);
    }

    void LookFrom(const D3DXVECTOR4& eye)
    {
        const D3DXVECTOR4 target(0.0f, 90.0f, 0.0f, 1.0f);
        camera.SetEyeTarget(&eye, &target);
    }

    // One frame: the visibility test, then the asked passes. FALSE when the
    // frame could not be drawn.
    BOOL Draw(CMvCharacterModel& model, BOOL opaque, BOOL translucent, BOOL* visible)
    {
        device.m_clearColor = kClear;
        if (!device.PrepareFrame())
            return FALSE;
        device.SetDefaultState();
        device.SetCamera(&camera);
        device.SetLight(0, &light);
        device.LightEnable(0, TRUE);
        device.SetAmbientColor(0xFF404040);
        if (!BeginDeviceScene(device.GetD3DDevice()))
            return FALSE;
        float depth = 0.0f;
        *visible = model.CheckVisible(&device, &depth);
        device.SetAlphaBlendEnable(FALSE);
        if (opaque)
            model.Render(&device);
        device.SetAlphaBlendEnable(TRUE);
        device.SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
        if (translucent)
            model.RenderTranslucent(&device);
        EndDeviceScene(device.GetD3DDevice());
        UINT w = 0, h = 0;
        pixels.clear();
        const BOOL read = ReadBackBuffer(device.GetD3DDevice(), &pixels, &w, &h) && w == kWindow && h == kWindow;
        device.SetCamera(NULL);
        return read;
    }

    // Pixels that are not the clear colour.
    UINT Covered() const
    {
        UINT n = 0;
        for (DWORD p : pixels)
            n += ColorDistance(p, kClear) > 8;
        return n;
    }

    HWND hwnd;
    C3DDevice device;
    CKitFiles files;
    CCamera camera;
    CParallelLight light;
    CRecordingModelResources resources;
    std::vector<DWORD> pixels;
};

// Aldo of the scenario, dressed at once (as the player is).
void DressAldo(CMvCharacterModel& model)
{
    CImmediateLoading immediate;
    model.SetBody(0);
    model.SetColoredPartA(1000, 0xC89678);
    model.SetColoredPartB(1, 0x14283C);
    model.SetPart(2, 11);
    model.SetPart(3, 21);
    model.SetPart(4, 30);
    model.SetPart(5, 40);
    model.SetHandItem(50, 0);
}
}  // namespace

TEST(CharacterDrawTest, DressedKitCharacterInATestWindow)
{
    CKitTables kit;
    ASSERT_TRUE(kit.IsLoaded()) << "no generated kit part tables";
    CCharacterWindow window;
    ASSERT_TRUE(window.device.GetD3DDevice() != NULL) << "no Direct3D device";
    CMvCharacterModel model(TRUE);
    DressAldo(model);
    model.Update(0.0f);
    ASSERT_FALSE(model.GetLoadingFlag());
    ASSERT_TRUE(model.GetPart(2)->GetModelData() != NULL) << "kit costume model not loaded";
    ASSERT_TRUE(model.GetPart(0)->GetModelData() != NULL) << "kit face model not loaded";
    BOOL visible = FALSE;

    // Standing lit: both passes draw the character at full alpha.
    ASSERT_TRUE(window.Draw(model, TRUE, TRUE, &visible));
    EXPECT_TRUE(visible);
    KeepPicturePng(window.pixels, kWindow, kWindow, "character_dressed.png");
    const UINT dressed = window.Covered();
    EXPECT_GT(dressed, 1500u);
    // Lit: the costume's pixels are not all one flat shade.
    DWORD lightest = 0, darkest = 0xFFFFFF;
    for (DWORD p : window.pixels) {
        if (ColorDistance(p, kClear) <= 8)
            continue;
        const DWORD sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        lightest = sum > lightest ? sum : lightest;
        darkest = sum < darkest ? sum : darkest;
    }
    EXPECT_GT(lightest, darkest + 30);

    // Alpha 1.0 draws in the opaque pass.
    ASSERT_TRUE(window.Draw(model, TRUE, FALSE, &visible));
    EXPECT_GT(window.Covered(), dressed / 2);
    // Alpha 0.999: nothing in the opaque pass, everything in the translucent one.
    model.SetAlpha(0.999f);
    ASSERT_TRUE(window.Draw(model, TRUE, FALSE, &visible));
    EXPECT_EQ(0u, window.Covered());
    model.SetAlpha(0.999f);
    ASSERT_TRUE(window.Draw(model, FALSE, TRUE, &visible));
    EXPECT_GT(window.Covered(), dressed / 2);
    KeepPicturePng(window.pixels, kWindow, kWindow, "character_translucent.png");
    model.SetAlpha(1.0f);

    // Part transparency 255 on every part: nothing in either pass.
    for (UINT k = 0; k < CMvCharacterModel::kSlotCount; ++k)
        model.GetPart(k)->SetTransparency(255);
    model.SetAlpha(1.0f);
    ASSERT_TRUE(window.Draw(model, TRUE, TRUE, &visible));
    EXPECT_EQ(0u, window.Covered());
    for (UINT k = 0; k < CMvCharacterModel::kSlotCount; ++k)
        model.GetPart(k)->SetTransparency(0);

    // The camera inside the near box, close to the body: not drawn, alpha 0.
    window.LookFrom(D3DXVECTOR4(0.0f, 95.0f, 12.0f, 1.0f));
    ASSERT_TRUE(window.Draw(model, TRUE, TRUE, &visible));
    EXPECT_FALSE(visible);
    EXPECT_FLOAT_EQ(0.0f, model.GetAlpha());
    EXPECT_FALSE(model.IsVisible());
    EXPECT_EQ(0u, window.Covered());

    // Back far away: a character that was not visible pops in at alpha 1.
    window.LookFrom(D3DXVECTOR4(0.0f, 100.0f, 900.0f, 1.0f));
    ASSERT_TRUE(window.Draw(model, TRUE, TRUE, &visible));
    EXPECT_TRUE(visible);
    EXPECT_FLOAT_EQ(1.0f, model.GetAlpha());
    EXPECT_EQ(CMvCharacterModel::kFadeNone, model.GetFadeMode());
    EXPECT_GT(window.Covered(), 100u);
    KeepPicturePng(window.pixels, kWindow, kWindow, "character_far.png");

    // Near, outside the box, coming back into view: it fades in from 0.
    model.SetActive(FALSE);
    window.LookFrom(D3DXVECTOR4(0.0f, 100.0f, 150.0f, 1.0f));
    ASSERT_TRUE(window.Draw(model, FALSE, FALSE, &visible));
    EXPECT_TRUE(visible);
    EXPECT_FLOAT_EQ(0.0f, model.GetAlpha());
    EXPECT_EQ(CMvCharacterModel::kFadeIn, model.GetFadeMode());
    model.Update(0.25f);
    EXPECT_NEAR(0.5f, model.GetAlpha(), 1e-5f);
}
