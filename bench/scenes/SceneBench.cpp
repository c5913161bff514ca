// The frame cost of the town (scene 14) running in state 5 with 100 people in
// view, against the empty frame of the same application in the same run. The
// application starts for real (data, device, interface services, main frame);
// the empty frame is its idle frame. The town frame is that same frame plus
// the town's per-frame world update, its begin-render step and its drawing,
// with "visible_model" at 10 and at 100. Prints milliseconds per frame and
// the ratio to the empty frame.
#include <cstdio>
#include <vector>

#include "app/MarivelApp.h"
#include "bench/support/BenchApp.h"
#include "bench/support/BenchMeasure.h"
#include "models/character/MvCharacter.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"
#include "scenes/effects/GraphicOptions.h"
#include "scenes/land/RealTimeLandScene.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"

namespace {

const int kFrames = 400;
const int kPeople = 100;
const DWORD kTownField = 6002;

class CBenchApp : public CMarivelApp
{
};

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// Milliseconds per frame of frames driven on a manual clock; town may be NULL.
double RunFrames(CBenchApp& app, CRealTimeLandScene* town)
{
    volatile DWORD now = GameTimeMs();
    SetManualClock(&now);
    app.ResetFrameTime();
    C3DDevice* device = &app.GetDevice();
    const float dt = app.GetFrameInterval() / 1000.0f;
    const double start = NowMs();
    for (int i = 0; i < kFrames; ++i) {
        now += app.GetFrameInterval();
        if (town != NULL) {
            town->UpdateWorld(dt);
            town->BeginRender(device);
            if (SUCCEEDED(device->GetD3DDevice()->BeginScene())) {
                town->RenderScene(device);
                device->GetD3DDevice()->EndScene();
            }
        }
        app.OnFrame();
        Pump();
    }
    const double ms = (NowMs() - start) / kFrames;
    SetManualClock(NULL);
    return ms;
}

}  // namespace

int main()
{
    CBenchApp app;
    if (!StartBenchApp(app))
        return 1;

    int result = 1;
    RunFrames(app, NULL);  // warm-up: first draws load what the interface needs
    const double emptyMs = RunFrames(app, NULL);
    std::printf("empty frame (the idle frame of the frame benchmark): %.3f ms per frame\n", emptyMs);

    CMvMap& map = GetGameCore()->GetMap();
    if (map.GetField(kTownField) == NULL) map.Load();
    CRealTimeLandScene* town = new CRealTimeLandScene;
    std::vector<CMvCharacter*> people;
    if (!map.SetCurrentField(kTownField)) {
        std::printf("the town field %u is not in the data\n", (unsigned)kTownField);
    } else if (!town->CreateWorld()) {
        std::printf("the town's world was not built: %s\n", (LPCSTR)town->GetTraceText());
    } else {
        town->SetSceneState(CMainScene::kStateRunning);
        for (int i = 0; i < kPeople; ++i) {
            CMvCharacter* person = new CMvCharacter;
            person->SetID(100000 + i);
            town->AddCharacterModel(person);
            people.push_back(person);
        }
        std::printf("town: %d people, %d point lights (%u lit)\n", kPeople, (int)town->GetPointLightCount(),
                    (unsigned)town->GetActivePointLights());
        const int limits[2] = {10, 100};
        for (int limit : limits) {
            GetGraphicOptions().m_current.visibleModel = limit;
            const double townMs = RunFrames(app, town);
            std::printf("town frame, state 5, visible_model %d: %.3f ms per frame, %.2f x the empty frame\n", limit,
                        townMs, emptyMs > 0 ? townMs / emptyMs : 0.0);
        }
        // The anchor again once the town has run, with the town's world still
        // built, so that a drift of the machine shows.
        std::printf("empty frame again: %.3f ms per frame\n", RunFrames(app, NULL));
        result = 0;
    }
    for (CMvCharacter* person : people) {
        person->ForgetModel();
        delete person;
    }
    town->Destroy();
    if (app.m_pMainWnd != NULL) app.m_pMainWnd->DestroyWindow();
    Pump();
    app.ExitInstance();
    return result;
}
