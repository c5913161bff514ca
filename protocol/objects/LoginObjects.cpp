#include "protocol/objects/LoginObjects.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CLoginNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CLoginNMNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CQlTokenNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CLocalizeZrPreloginObj, CObject)
IMPLEMENT_DYNAMIC(CUserNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CLogoutNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CServerMessageNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CGameCharacterNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CGameCharacterMakingNotifyObj, CObject)
IMPLEMENT_DYNAMIC(CLoadNotifyObj, CResultNotifyObj)

CLoginNotifyObj& CLoginNotifyObj::operator=(const CLoginNotifyObj& other)
{
    m_status = other.m_status;
    return *this;
}

CLoginNMNotifyObj& CLoginNMNotifyObj::operator=(const CLoginNMNotifyObj& other)
{
    m_valueB = other.m_valueB;
    m_name1 = other.m_name1;
    m_name2 = other.m_name2;
    m_valueC = other.m_valueC;
    m_valueA = other.m_valueA;
    return *this;
}

CQlTokenNotifyObj& CQlTokenNotifyObj::operator=(const CQlTokenNotifyObj& other)
{
    m_first = other.m_first;
    m_second = other.m_second;
    return *this;
}

CLocalizeZrPreloginObj& CLocalizeZrPreloginObj::operator=(const CLocalizeZrPreloginObj& other)
{
    m_valueA = other.m_valueA;
    m_valueB = other.m_valueB;
    m_valueC = other.m_valueC;
    m_text = other.m_text;
    return *this;
}

CUserNotifyObj& CUserNotifyObj::operator=(const CUserNotifyObj& other)
{
    m_value = other.m_value;
    m_text = other.m_text;
    return *this;
}

CLogoutNotifyObj& CLogoutNotifyObj::operator=(const CLogoutNotifyObj& other)
{
    m_value1 = other.m_value1;
    m_value2 = other.m_value2;
    return *this;
}

CServerMessageNotifyObj& CServerMessageNotifyObj::operator=(const CServerMessageNotifyObj& other)
{
    m_senderId = other.m_senderId;
    m_displayValue = other.m_displayValue;
    m_kind = other.m_kind;
    m_senderName = other.m_senderName;
    m_message = other.m_message;
    m_messageId = other.m_messageId;
    return *this;
}

CGameCharacterInfo::CGameCharacterInfo()
    : m_id(0), m_byteH(0), m_valueX(0), m_valueJ(0), m_valueK(0), m_byteL(0), m_valueM(0), m_wordN(0), m_wordP(0),
      m_equipmentCount(0)
{
    memset(m_lookBytes, 0, sizeof m_lookBytes);
    memset(m_bodyLook, 0, sizeof m_bodyLook);
    memset(m_equipment, 0, sizeof m_equipment);
}

void CGameCharacterInfo::SetLookBytes(uint8_t nation, uint8_t job, uint8_t third)
{
    m_lookBytes[0] = nation;
    m_lookBytes[1] = job;
    m_lookBytes[2] = third;
}

void CGameCharacterInfo::SetBodyLook(const uint8_t* bytes, int count)
{
    memset(m_bodyLook, 0, sizeof m_bodyLook);
    if (!bytes || count <= 0)
        return;
    memcpy(m_bodyLook, bytes, static_cast<size_t>(count < kLookBytes ? count : kLookBytes));
}

void CGameCharacterInfo::SetEquipment(const uint16_t* ids, int count)
{
    memset(m_equipment, 0, sizeof m_equipment);
    m_equipmentCount = 0;
    if (!ids || count <= 0)
        return;
    m_equipmentCount = count < kMaxEquipment ? count : kMaxEquipment;
    memcpy(m_equipment, ids, sizeof(uint16_t) * static_cast<size_t>(m_equipmentCount));
}

CGameCharacterNotifyObj::CGameCharacterNotifyObj() : m_value1(0), m_value2(0), m_value7(0)
{
    for (int32_t& v : m_listValues)
        v = -1;
}

CGameCharacterNotifyObj& CGameCharacterNotifyObj::operator=(const CGameCharacterNotifyObj& other)
{
    m_value1 = other.m_value1;
    m_value2 = other.m_value2;
    memcpy(m_listValues, other.m_listValues, sizeof m_listValues);
    m_value7 = other.m_value7;
    m_characters.Copy(other.m_characters);
    return *this;
}

void CGameCharacterNotifyObj::SetListValue(int index, int32_t v)
{
    if (index >= 0 && index < kListValueCount)
        m_listValues[index] = v;
}

CGameCharacterMakingNotifyObj::~CGameCharacterMakingNotifyObj()
{
    SetData(nullptr, 0);
}

CGameCharacterMakingNotifyObj& CGameCharacterMakingNotifyObj::operator=(const CGameCharacterMakingNotifyObj& other)
{
    if (this != &other)
        SetData(other.m_data, other.m_size);
    return *this;
}

void CGameCharacterMakingNotifyObj::SetData(const void* data, uint32_t size)
{
    delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    if (!data || size == 0)
        return;
    m_data = new uint8_t[size];
    memcpy(m_data, data, size);
    m_size = size;
}

SClientSettings::SClientSettings() : valueA(0), valueC(0), valueD(0), valueE(0), valueF(0), byteG(0), byteB(0)
{
    memset(colours, 0, sizeof colours);
    memset(floats, 0, sizeof floats);
}

CLoadNotifyObj::CLoadNotifyObj()
    : m_valueA(0), m_valueC(0), m_valueD(0), m_valueE(0), m_valueF(0), m_byteG(0), m_byteB(0), m_loadByte1(0),
      m_loadByte2(0), m_entryCount(0), m_loadByte3(0), m_loadByte4(0)
{
    memset(m_colours, 0, sizeof m_colours);
    memset(m_floats, 0, sizeof m_floats);
    memset(m_settingList, 0, sizeof m_settingList);
    memset(m_loadValues, 0, sizeof m_loadValues);
    memset(m_entryBytes, 0, sizeof m_entryBytes);
}

CLoadNotifyObj& CLoadNotifyObj::operator=(const CLoadNotifyObj& other)
{
    if (this == &other)
        return *this;
    CResultNotifyObj::operator=(other);
    m_ids.RemoveAll();
    for (INT_PTR i = 0; i < other.m_ids.GetSize(); ++i)
        m_ids.Add(other.m_ids[i]);
    SClientSettings settings;
    other.GetSettings(settings);
    SetSettings(settings);
    memcpy(m_settingList, other.m_settingList, sizeof m_settingList);
    memcpy(m_loadValues, other.m_loadValues, sizeof m_loadValues);
    m_loadByte1 = other.m_loadByte1;
    m_loadByte2 = other.m_loadByte2;
    m_entryCount = other.m_entryCount;
    for (int i = 0; i < kMaxEntries; ++i) {
        m_entryBytes[i] = other.m_entryBytes[i];
        m_entryNames[i] = other.m_entryNames[i];
        m_entryTags[i] = other.m_entryTags[i];
    }
    m_loadByte3 = other.m_loadByte3;
    m_loadByte4 = other.m_loadByte4;
    return *this;
}

void CLoadNotifyObj::GetSettings(SClientSettings& out) const
{
    out.valueA = m_valueA;
    out.valueC = m_valueC;
    out.valueD = m_valueD;
    out.valueE = m_valueE;
    out.valueF = m_valueF;
    out.byteG = m_byteG;
    memcpy(out.colours, m_colours, sizeof out.colours);
    out.byteB = m_byteB;
    memcpy(out.floats, m_floats, sizeof out.floats);
}

void CLoadNotifyObj::SetSettings(const SClientSettings& settings)
{
    m_valueA = settings.valueA;
    m_valueC = settings.valueC;
    m_valueD = settings.valueD;
    m_valueE = settings.valueE;
    m_valueF = settings.valueF;
    m_byteG = settings.byteG;
    memcpy(m_colours, settings.colours, sizeof m_colours);
    m_byteB = settings.byteB;
    memcpy(m_floats, settings.floats, sizeof m_floats);
}

uint8_t CLoadNotifyObj::GetSettingByte(int index) const
{
    const int at = ((index % kSettingListBytes) + kSettingListBytes) % kSettingListBytes;
    return m_settingList[at];
}

void CLoadNotifyObj::SetSettingList(const uint8_t* bytes, int count)
{
    memset(m_settingList, 0, sizeof m_settingList);
    if (!bytes || count <= 0)
        return;
    memcpy(m_settingList, bytes, static_cast<size_t>(count < kSettingListBytes ? count : kSettingListBytes));
}

void CLoadNotifyObj::SetLoadValue(int index, uint32_t v)
{
    if (index >= 0 && index < kLoadValueCount)
        m_loadValues[index] = v;
}

void CLoadNotifyObj::SetLoadBytes(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4)
{
    m_loadByte1 = b1;
    m_loadByte2 = b2;
    m_loadByte3 = b3;
    m_loadByte4 = b4;
}

void CLoadNotifyObj::SetEntry(int index, uint8_t value, const wchar_t* name, const wchar_t* tag)
{
    if (!ValidEntry(index))
        return;
    m_entryBytes[index] = value;
    m_entryNames[index] = name ? name : L"";
    m_entryTags[index] = tag ? tag : L"";
}
