#include "protocol/objects/BattleFieldObjects.h"

IMPLEMENT_DYNAMIC(CBFInfoNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFCharaNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFDerectionNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFCharaDetailNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFAttackDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFDamageDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFShootResultNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFCrashNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFConditionStartNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFSIConditionStartNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFCombatStartNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFCombatNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFMagicNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFMineNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFMineExplodeNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFMineDamageNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFDefeatShipNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFNewShipNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBRReinforceAssistantNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFSummonEffectNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFReinforceNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CBFReconnectionNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CHBFAttackDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CHBFEffectDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CHBFEffectDataSelfNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CHBFTownInfoNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CHBFStartStopNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CGanadorEffectDataNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CCharNotifyParamObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSailorItemBattleNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CSailorItemEffectNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CBattleMapTargetNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CBattleMapTargetAllNotifyObj, CCharaNotifyBaseObj)

int32_t CBFInfoNotifyObj::Lookup(uint32_t key) const
{
    const uint32_t used = m_EntryCount < static_cast<uint32_t>(kTableEntries) ? m_EntryCount : kTableEntries;
    for (uint32_t i = 0; i < used; ++i)
        if (m_table[i].key == key)
            return static_cast<int32_t>(m_table[i].value);
    return -1;
}

void CBFInfoNotifyObj::SetEntry(int index, uint32_t key, uint32_t value)
{
    if (index < 0 || index >= kTableEntries)
        return;
    m_table[index].key = key;
    m_table[index].value = value;
}

uint32_t CBFAttackFields::GetRemaining() const
{
    const uint32_t spent = static_cast<uint32_t>(m_B) + m_C;
    return spent > m_A ? 0 : m_A - spent;
}

int32_t CBFReconnectionNotifyObj::Lookup(uint32_t shipId) const
{
    const uint32_t used = m_ShipCount < static_cast<uint32_t>(kShipEntries) ? m_ShipCount : kShipEntries;
    for (uint32_t i = 0; i < used; ++i)
        if (m_ships[i].id == shipId)
            return static_cast<int32_t>(m_ships[i].nibble);
    return -1;
}
