#include "ui/LightSets.h"

#include "world/services/ServiceCallObserver.h"

void CLightSet::Init()
{
    NotifyServiceCall("LightSet%d::Init", m_nNumber);
    m_bFilled = TRUE;
}

// The lights own nothing that needs releasing.
void CLightSet::Release() { NotifyServiceCall("LightSet%d::Release", m_nNumber); }

CLightSet& GetLightSet1()
{
    static CLightSet set(1);
    return set;
}

CLightSet& GetLightSet2()
{
    static CLightSet set(2);
    return set;
}
