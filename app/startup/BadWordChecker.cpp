#include "app/startup/BadWordChecker.h"

#include "world/services/ServiceCallObserver.h"

BOOL CBadWordCheckerBase::Load()
{
    // The enciphered lists are not read yet: the checker stays empty and says so.
    NotifyServiceCall("%s::Load", m_pszName);
    return FALSE;
}

void CBadWordCheckerBase::Release()
{
    NotifyServiceCall("%s::Release", m_pszName);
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
