#include "ui/LightSets.h"

#include "world/services/StandInLog.h"

void CLightSet::Init()
{
    StandInLogAdd("LightSet%d::Init", m_nNumber);
    m_bFilled = TRUE;
}

// The lights own nothing that needs releasing.
void CLightSet::Release() { StandInLogAdd("LightSet%d::Release", m_nNumber); }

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
