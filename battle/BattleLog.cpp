#include "battle/BattleLog.h"

#include "world/services/ServiceCallObserver.h"

void CBattleLog::Draw(CDX3DDevice* device)
{
    (void)device;
    NotifyServiceCall("BattleLog::Draw");
}

CBattleLog& GetBattleLog()
{
    static CBattleLog log;
    return log;
}
