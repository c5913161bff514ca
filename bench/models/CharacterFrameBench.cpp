// The frame cost of fifty dressed kit characters walking on a 10 x 5 grid:
// each frame every character moves, updates (its motion controller playing
// the walk with its layers), takes the visibility test and draws its opaque
// and translucent passes. Printed next to the floor measured in the same run: a
// bare device of the same size and present parameters doing Clear + Present.
#include <cstdio>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/FrameFloor.h"
#include "engine/DeviceSeam.h"
#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/DeviceRequirement.h"
#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"
#include "engine/objects/Light.h"
#include "engine/texture/Texture.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"
#include "tests/data/TestData.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"

namespace
{
const int kWidth = 800;
const int kHeight = 600;
const int kCharacters = 50;
const int kColumns = 10;
const int kWarmFrames = 30;
const int kFrames = 300;
const float kStep = 1.0f / 60.0f;
const float kWalkSpeed = 80.0f;
const float kSpacing = 90.0f;
const int kWalkMotion = 1;

// The scenario's looks: body, face, second part, costume, head gear,
// equipment 4, hands, right-hand item.
const int kLooks[][8] = {
    {0, 1000, 1, 11, 21, 30, 40, 50},  {1, 2005, 1, 12, 23, 31, 40, 52}, {239, 21003, 2, 13, 20, 30, 40, 0},
    {127, 1001, 2, 15, 22, 31, 40, 53}, {3, 21000, 1, 14, 20, 30, 40, 51}, {2, 2000, 2, 10, 0, 0, 40, 0},
};

void Dress(CMvCharacterModel* model, const int* look)
{
    CImmediateLoading immediate;
    model->SetBody(look[0]);
    for (UINT slot = 0; slot < 6; ++slot)
        if (look[1 + slot] != 0)
            model->SetPart(slot, look[1 + slot]);
    if (look[7] != 0)
        model->SetHandItem(look[7], 0);
}

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}
}  // namespace

int main()
{
    HWND window = CreateBenchWindow("CharacterFrameBench", kWidth, kHeight);
    C3DDevice device;
    DWORD error = 0;
    CDX3DDeviceRequirement requirement;
    if (!device.Create(window, window, &requirement, &error)) {
        std::printf("no Direct3D device (0x%08lx)\n", (unsigned long)error);
        return 1;
    }
    CKitFiles files(&device);
    int result = 0;
    {
        CRecordingModelResources resources;
        resources.maker = [&](UINT kind, UINT id) { return files.Load(kind, id); };
        CKitTables kit;
        if (!kit.IsLoaded()) {
            std::printf("no generated kit part tables in gendata\n");
            device.Shutdown();
            return 1;
        }
        std::vector<CMvCharacterModel*> characters;
        for (int i = 0; i < kCharacters; ++i) {
            CMvCharacterModel* model = new CMvCharacterModel(TRUE);
            Dress(model, kLooks[i % (sizeof(kLooks) / sizeof(kLooks[0]))]);
            model->Update(0.0f);
            if (model->GetMotionController() != NULL)
                model->GetMotionController()->PlayMotion(model, kWalkMotion, FALSE, FALSE);
            characters.push_back(model);
        }
        CCamera camera;
        camera.SetProjection(D3DX_PI / 4, 1.0f, 10.0f, 5000.0f);
        const D3DXVECTOR4 eye(0.0f, 700.0f, 1100.0f, 1.0f), target(0.0f, 0.0f, -100.0f, 1.0f);
        camera.SetEyeTarget(&eye, &target);
        CParallelLight light;
        light.SetColor(1.0f, 1.0f, 1.0f, 1.0f, 0.4f);
        light.m_direction = D3DXVECTOR3(-0.4f, -0.7f, -0.6f);
        D3DXVec3Normalize(&light.m_direction, &light.m_direction);

        float walked = 0.0f;
        int drawn = 0;
        auto frame = [&]() {
            walked += kWalkSpeed * kStep;
            if (walked > kSpacing)
                walked -= kSpacing;
            if (!device.PrepareFrame())
                return;
            device.SetDefaultState();
            device.SetCamera(&camera);
            device.SetLight(0, &light);
            device.LightEnable(0, TRUE);
            device.SetAmbientColor(0xFF404040);
            BeginDeviceScene(device.GetD3DDevice());
            std::vector<CMvCharacterModel*> visible;
            for (int i = 0; i < kCharacters; ++i) {
                CMvCharacterModel* model = characters[i];
                const D3DXVECTOR4 at(kSpacing * (i % kColumns - kColumns / 2) + walked, 0.0f,
                                     -kSpacing * (float)(i / kColumns), 1.0f);
                const D3DXVECTOR4 along(1.0f, 0.0f, 0.0f, 0.0f);
                model->SetPositionDirection(&at, &along);
                model->Update(kStep);
                float depth = 0.0f;
                if (model->CheckVisible(&device, &depth))
                    visible.push_back(model);
            }
            device.SetAlphaBlendEnable(FALSE);
            for (CMvCharacterModel* model : visible)
                model->Render(&device);
            device.SetAlphaBlendEnable(TRUE);
            device.SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            for (auto it = visible.rbegin(); it != visible.rend(); ++it)
                (*it)->RenderTranslucent(&device);
            EndDeviceScene(device.GetD3DDevice());
            device.Present();
            drawn = (int)visible.size();
            Pump();
        };
        for (int i = 0; i < kWarmFrames; ++i)
            frame();
        const double wall0 = NowMs(), cpu0 = CpuMs();
        for (int i = 0; i < kFrames; ++i)
            frame();
        const double wallMs = (NowMs() - wall0) / kFrames, cpuMs = (CpuMs() - cpu0) / kFrames;
        int walking = 0;
        for (CMvCharacterModel* model : characters)
            walking += model->GetMotionController() != NULL && model->GetMotionController()->GetMotion() != NULL;
        std::printf("%d dressed kit characters, %d playing the walk, %d in view: %.3f ms per frame, processor %.3f ms\n",
                    kCharacters, walking, drawn, wallMs, cpuMs);

        SFrameFloorSetup setup;
        if (!CaptureFrameFloorSetup(device.GetD3DDevice(), &setup)) {
            std::printf("the device did not give its parameters\n");
            result = 1;
        } else {
            const SFrameFloor floor = MeasureFrameFloor(setup, kFrames);
            if (!floor.measured) {
                std::printf("no floor: %s\n", floor.failure);
                result = 1;
            } else {
                PrintAgainstFloor("50 dressed kit characters walking", wallMs, floor, setup);
            }
        }
        for (CMvCharacterModel* model : characters)
            delete model;
        device.SetCamera(NULL);
    }
    device.Shutdown();
    DestroyWindow(window);
    return result;
}
