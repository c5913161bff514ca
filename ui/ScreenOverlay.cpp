#include "ui/ScreenOverlay.h"

#include "world/services/StandInLog.h"

namespace {

BOOL& OverlayLinked()
{
    static BOOL linked = FALSE;
    return linked;
}

}  // namespace

void InitScreenOverlay()
{
    StandInLogAdd("ScreenOverlay::Init");
    OverlayLinked() = FALSE;
}

void PlaceScreenOverlay()
{
    StandInLogAdd("ScreenOverlay::Place");
    OverlayLinked() = TRUE;
}

void ReleaseScreenOverlay()
{
    StandInLogAdd("ScreenOverlay::Release");
    OverlayLinked() = FALSE;
}

BOOL IsScreenOverlayPlaced() { return OverlayLinked(); }
