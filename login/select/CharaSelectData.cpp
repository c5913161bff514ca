#include "login/select/CharaSelectData.h"

#include "world/services/AppServices.h"

CCharaSelectData::CCharaSelectData() : m_pMakeData(NULL), m_nMakeDataSize(0)
{
    Reset();
}

CCharaSelectData::~CCharaSelectData()
{
    delete[] m_pMakeData;
}

void CCharaSelectData::Reset()
{
    m_nState = kIdle;
    m_dwResultCode = 0;
    m_dwResultValue = 0;
    m_characters.RemoveAll();
    SetMakeData(0, NULL);
    for (int& field : m_nReplyFields)
        field = -1;
    m_dwCurrentWorld = 0;
}

void CCharaSelectData::SetWaiting(int kind)
{
    if (kind >= 0 && kind < kRequestKinds)
        m_nState = 3 * kind;
}

void CCharaSelectData::SetResult(int kind, BOOL failed, DWORD value)
{
    if (kind < 0 || kind >= kRequestKinds)
        return;
    if (failed)
    {
        m_nState = 3 * kind + 1;
        m_dwResultCode = value;
        return;
    }
    m_nState = 3 * kind + 2;
    if (kind == 2)
        m_dwResultValue = value;
    else
        m_dwResultCode = value;
}

void CCharaSelectData::LoadCharacterList(const CGameCharacterNotifyObj& reply)
{
    const CGameCharacterInfoArray& characters = reply.GetCharacters();
    m_characters.SetSize(characters.GetSize());
    for (INT_PTR i = 0; i < characters.GetSize(); ++i)
        m_characters[i] = characters[i];
}

void CCharaSelectData::SetReplyField4(int v)
{
    m_nReplyFields[1] = v;
    SetAppMaxCharacters(v >= 0 ? 4 : 3);
}

void CCharaSelectData::SetMakeData(int size, const BYTE* bytes)
{
    delete[] m_pMakeData;
    m_pMakeData = NULL;
    m_nMakeDataSize = 0;
    if (size <= 0 || bytes == NULL)
        return;
    m_pMakeData = new BYTE[size];
    memcpy(m_pMakeData, bytes, size);
    m_nMakeDataSize = size;
}

CCharaSelectData& GetCharaSelectData()
{
    static CCharaSelectData s_store;
    return s_store;
}
