#include "app/startup/BadWordChecker.h"

#include "world/services/StandInLog.h"

BOOL CBadWordCheckerBase::Load()
{
    StandInLogAdd("%s::Load", m_pszName);
    m_bLoaded = TRUE;
    return TRUE;
}

void CBadWordCheckerBase::Release()
{
    StandInLogAdd("%s::Release", m_pszName);
    m_bLoaded = FALSE;
}

CMvBadNameChecker& CMvBadNameChecker::GetInstance()
{
    static CMvBadNameChecker checker;
    return checker;
}

CMvBadWordChecker& CMvBadWordChecker::GetInstance()
{
    static CMvBadWordChecker checker;
    return checker;
}

CMvBadWordChecker2& CMvBadWordChecker2::GetInstance()
{
    static CMvBadWordChecker2 checker;
    return checker;
}
