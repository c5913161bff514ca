#include "ui/InputModeIndicator.h"

#include "world/services/StandInLog.h"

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
    StandInLogAdd("InputModeIndicator::Init");
    Indicator().started = TRUE;
}

void UpdateInputModeIndicator() { StandInLogAdd("InputModeIndicator::Update"); }

void PlaceInputModeIndicator()
{
    StandInLogAdd("InputModeIndicator::Place");
    Indicator().linked = TRUE;
}

void ReleaseInputModeIndicator()
{
    StandInLogAdd("InputModeIndicator::Release");
    Indicator().started = FALSE;
    Indicator().linked = FALSE;
}

BOOL IsInputModeIndicatorPlaced() { return Indicator().linked; }
