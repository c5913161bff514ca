#include "app/startup/FileInstaller.h"

#include "world/services/ServiceCallObserver.h"

int CFileInstaller::Step(float seconds)
{
    NotifyServiceCall("FileInstaller::Step(%.3f)", seconds);
    return 1;
}

int CFileInstaller::Shutdown()
{
    NotifyServiceCall("FileInstaller::Shutdown");
    return 1;
}
