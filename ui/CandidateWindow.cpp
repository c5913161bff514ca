#include "platform/pch.h"

#include "ui/CandidateWindow.h"

#include "world/GameOptions.h"
#include "world/services/StandInLog.h"

namespace
{
const DWORD kOptionOverlayFlag = 64;
BOOL g_optionOverlay = FALSE;
}  // namespace

void CCandidateWindow::Draw() { StandInLogAdd("CandidateWindow.Draw"); }

CCandidateWindow*& CandidateWindowSlot()
{
    static CCandidateWindow* window = NULL;
    return window;
}

void DrawCandidateWindow()
{
    if (CandidateWindowSlot() != NULL)
        CandidateWindowSlot()->Draw();
}

void SetOptionOverlayPresent(BOOL present) { g_optionOverlay = present; }

void DrawOptionOverlay()
{
    if (g_optionOverlay && GetGameOptions().TestFlag(kOptionOverlayFlag))
        StandInLogAdd("OptionOverlay.Draw");
}
