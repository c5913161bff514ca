#include "ui/InputModeIndicator.h"

#include "world/services/ServiceCallObserver.h"

namespace {

struct SIndicator
{
    BOOL started;
    BOOL linked;
};

SIndicator& Indicator()
{
    static SIndicator indicator = {FALSE, FALSE};
    return indicator;
}

}  // namespace

void InitInputModeIndicator()
{
    NotifyServiceCall("InputModeIndicator::Init");
    Indicator().started = TRUE;
}

void UpdateInputModeIndicator() { NotifyServiceCall("InputModeIndicator::Update"); }

void PlaceInputModeIndicator()
{
    NotifyServiceCall("InputModeIndicator::Place");
    Indicator().linked = TRUE;
}

void ReleaseInputModeIndicator()
{
    NotifyServiceCall("InputModeIndicator::Release");
    Indicator().started = FALSE;
    Indicator().linked = FALSE;
}

BOOL IsInputModeIndicatorPlaced() { return Indicator().linked; }
