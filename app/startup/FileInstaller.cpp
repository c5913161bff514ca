#include "app/startup/FileInstaller.h"

#include "world/services/StandInLog.h"

int CFileInstaller::Step(float seconds)
{
    StandInLogAdd("FileInstaller::Step(%.3f)", seconds);
    ++m_nSteps;
    return 1;
}

int CFileInstaller::Shutdown()
{
    StandInLogAdd("FileInstaller::Shutdown");
    m_bShutDown = TRUE;
    return 1;
}
