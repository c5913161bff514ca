#include "ui/ScreenOverlay.h"

#include "world/services/ServiceCallObserver.h"

namespace {

BOOL& OverlayLinked()
{
    static BOOL linked = FALSE;
    return linked;
}

}  // namespace

void InitScreenOverlay()
{
    NotifyServiceCall("ScreenOverlay::Init");
    OverlayLinked() = FALSE;
}

void PlaceScreenOverlay()
{
    NotifyServiceCall("ScreenOverlay::Place");
    OverlayLinked() = TRUE;
}

void ReleaseScreenOverlay()
{
    NotifyServiceCall("ScreenOverlay::Release");
    OverlayLinked() = FALSE;
}

BOOL IsScreenOverlayPlaced() { return OverlayLinked(); }
