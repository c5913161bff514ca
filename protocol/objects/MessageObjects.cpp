#include "protocol/objects/MessageObjects.h"

IMPLEMENT_DYNAMIC(CResultNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CCharaNotifyBaseObj, CObject)
IMPLEMENT_DYNAMIC(CCharaBaseInfoNotifyObj, CCharaNotifyBaseObj)
IMPLEMENT_DYNAMIC(CLandBattleAttackNotifyBaseObj, CObject)
IMPLEMENT_DYNAMIC(CUIRecvObj, CObject)
IMPLEMENT_DYNAMIC(CUINotifyObj, CObject)

CResultNotifyObj& CResultNotifyObj::operator=(const CResultNotifyObj& other)
{
    m_result = other.m_result;
    m_sequence = other.m_sequence;
    return *this;
}

CCharaNotifyBaseObj& CCharaNotifyBaseObj::operator=(const CCharaNotifyBaseObj& other)
{
    m_id = other.m_id;
    return *this;
}

CCharaBaseInfoNotifyObj::CCharaBaseInfoNotifyObj() : m_baseValue(0), m_value16(0)
{
    memset(m_bytes, 0, sizeof m_bytes);
}

CCharaBaseInfoNotifyObj& CCharaBaseInfoNotifyObj::operator=(const CCharaBaseInfoNotifyObj& other)
{
    CCharaNotifyBaseObj::operator=(other);
    m_baseValue = other.m_baseValue;
    m_name = other.m_name;
    m_value16 = other.m_value16;
    memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
    return *this;
}

void CCharaBaseInfoNotifyObj::SetByte(int index, uint8_t value)
{
    if (index >= 0 && index < kByteCount)
        m_bytes[index] = value;
}

CLandBattleAttackNotifyBaseObj::CLandBattleAttackNotifyBaseObj()
{
    memset(values, 0, sizeof values);
}

CLandBattleAttackNotifyBaseObj& CLandBattleAttackNotifyBaseObj::operator=(const CLandBattleAttackNotifyBaseObj& other)
{
    memcpy(values, other.values, sizeof values);
    return *this;
}

CUIRecvObj& CUIRecvObj::operator=(const CUIRecvObj& other)
{
    Set(other.m_sequence, other.m_result, other.m_commandId, other.m_data, other.m_extra);
    return *this;
}

void CUIRecvObj::Set(uint16_t sequence, uint16_t result, uint32_t commandId, const void* data, uint32_t extra)
{
    m_sequence = sequence;
    m_result = result;
    m_commandId = commandId;
    m_data = data;
    m_extra = extra;
}

CUINotifyObj& CUINotifyObj::operator=(const CUINotifyObj& other)
{
    m_sequence = other.m_sequence;
    m_commandId = other.m_commandId;
    m_targetKind = other.m_targetKind;
    m_targetId = other.m_targetId;
    m_record = other.m_record;
    m_extra = other.m_extra;
    return *this;
}
