// Frame time of the character selection dialog with its figure turning,
// next to the same dialog with the figure hidden (the anchor), in one run.
// Each frame runs as the character select scene's frame runs the dialog: the
// game clock moves 16 ms, the window manager ticks (the figure turns and
// advances its motion in its shown update), every window is drawn, and the
// frame is presented. Prints wall and processor time per frame of both and
// their ratios.
#include "CharaViewTestSupport.h"

#include <cstdio>

#include "bench/support/BenchMeasure.h"
#include "data/LoginSettings.h"
#include "engine/device/DX3DDevice.h"
#include "login/dialogs/CharaSelectDialog.h"
#include "login/select/CharaSelectData.h"
#include "models/character/MvCharacterModel.h"
#include "platform/seams/GameClock.h"

namespace
{
const int kSettleFrames = 20;
const int kFrames = 300;
const DWORD kFrameMs = 16;

struct SRun
{
    double wallMs;
    double cpuMs;
};

class CharaSelectBench : public CharaViewTest
{
protected:
    void SetUp() override
    {
        CharaViewTest::SetUp();
        if (HasFatalFailure())
            return;
        SetManualClock(&m_clock);
        // Aldo of the generated kit: body 0, face 1000, part B 1, dressed.
        CGameCharacterInfo aldo;
        aldo.SetId(1);
        aldo.SetName(L"Aldo");
        aldo.SetValueX(1);
        const BYTE look[17] = {0, 200, 150, 120, 0, 0, 0, 1, 0, 1, 60, 40, 20, 0, 0, 0, 0};
        aldo.SetBodyLook(look, 17);
        const WORD equipment[4] = {11, 21, 30, 40};
        aldo.SetEquipment(equipment, 4);
        CGameCharacterNotifyObj reply;
        reply.GetCharacters().Add(aldo);
        GetCharaSelectData().Reset();
        GetCharaSelectData().LoadCharacterList(reply);
        GetCharaSelectData().SetCurrentWorld(1);
        GetLoginSettings().m_lastCharacter = 1;
    }
    void TearDown() override
    {
        SetManualClock(NULL);
        GetCharaSelectData().Reset();
        CharaViewTest::TearDown();
    }

    SRun Run(bool figure)
    {
        CCharaSelectDialog dialog;
        EXPECT_TRUE(dialog.Create());
        dialog.ShowWindow(0);
        dialog.GetPreview().SetAutoRotate(1);
        if (!figure)
            dialog.GetPreview().ShowWindow(1);
        IDirect3DDevice9* d3d = m_device->GetD3DDevice();
        auto frame = [&] {
            m_clock += kFrameMs;
            CDxWindowManager::Tick();
            ClearBack(m_device, 0xFF000000);
            CDxWindowManager::DrawWindows();
            d3d->Present(NULL, NULL, NULL, NULL);
        };
        for (int f = 0; f < kSettleFrames; ++f)
            frame();
        if (figure)
            EXPECT_TRUE(dialog.GetPreview().GetModel() != NULL) << "the figure was not built";
        const double wall = NowMs(), cpu = CpuMs();
        for (int f = 0; f < kFrames; ++f)
            frame();
        const SRun run = {(NowMs() - wall) / kFrames, (CpuMs() - cpu) / kFrames};
        dialog.DestroyWindow();
        return run;
    }

    volatile DWORD m_clock = 100000;
};

TEST_F(CharaSelectBench, FrameTimeWithTheTurningFigureAgainstTheFigureHidden)
{
    // Alternating runs, so that a drift of the machine's load falls on both.
    SRun shown = {0, 0}, hidden = {0, 0};
    for (int round = 0; round < 2; ++round) {
        const SRun h = Run(false);
        const SRun s = Run(true);
        hidden.wallMs += h.wallMs / 2;
        hidden.cpuMs += h.cpuMs / 2;
        shown.wallMs += s.wallMs / 2;
        shown.cpuMs += s.cpuMs / 2;
    }
    printf("character selection, %d frames of %lu ms, 1024 x 768:\n", kFrames, static_cast<unsigned long>(kFrameMs));
    printf("  figure hidden (anchor): %.3f ms wall, %.3f ms cpu per frame\n", hidden.wallMs, hidden.cpuMs);
    printf("  figure turning:         %.3f ms wall, %.3f ms cpu per frame\n", shown.wallMs, shown.cpuMs);
    printf("  ratio turning / hidden: %.2f wall, %.2f cpu\n", shown.wallMs / hidden.wallMs,
           hidden.cpuMs > 0 ? shown.cpuMs / hidden.cpuMs : 0.0);
}
}  // namespace
