#include "battle/BattleLog.h"

#include "world/services/StandInLog.h"

void CBattleLog::Draw(CDX3DDevice* device)
{
    (void)device;
    StandInLogAdd("BattleLog::Draw");
}

CBattleLog& GetBattleLog()
{
    static CBattleLog log;
    return log;
}
