#include "platform/pch.h"

#include "ui/OptionOverlay.h"

#include "world/GameOptions.h"
#include "world/services/ServiceCallObserver.h"

namespace
{
const DWORD kOptionOverlayFlag = 64;
}  // namespace

void DrawOptionOverlay()
{
    // The option overlay is not built: there is none to draw unless an observer says so.
    if (AnswerServiceQuery("OptionOverlayPresent", FALSE) && GetGameOptions().TestFlag(kOptionOverlayFlag))
        NotifyServiceCall("OptionOverlay.Draw");
}
