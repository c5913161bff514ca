#include "platform/pch.h"

#include "login/select/CharaSelectData.h"

#include "login/select/CharaMakeData.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectHost.h"
#include "protocol/CharacterMessages.h"
#include "platform/text/TextEncoding.h"
#include "world/GameCore.h"
#include "world/services/AppServices.h"

namespace {

// Room for a whole section of the largest entries.
const int kSectionBufferBytes = kCharaMakeMaxEntries * kCharaMakePlaceEntryBytes;

struct SSectionBuffer
{
    BYTE bytes[kSectionBufferBytes];
};

// The entry at an index of a list: the last one past the end, a zeroed entry
// for an empty list.
template <class T>
T PickEntry(const CList<T>& list, int index)
{
    T entry;
    memset(&entry, 0, sizeof entry);
    POSITION pos = list.GetHeadPosition();
    for (int i = 0; pos != NULL; ++i)
    {
        entry = list.GetNext(pos);
        if (i >= index)
            break;
    }
    return entry;
}

int PickInt(const CList<int>& list, int index)
{
    int value = 0;
    POSITION pos = list.GetHeadPosition();
    for (int i = 0; pos != NULL; ++i)
    {
        value = list.GetNext(pos);
        if (i >= index)
            break;
    }
    return value;
}

float FloatAt(const BYTE* p)
{
    const DWORD bits = CharaMakeDwordAt(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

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

BOOL CCharaSelectData::RemoveCharacter(DWORD id)
{
    for (INT_PTR i = 0; i < m_characters.GetSize(); ++i)
    {
        if (m_characters[i].GetId() == id)
        {
            m_characters.RemoveAt(i);
            return TRUE;
        }
    }
    return FALSE;
}

void CCharaSelectData::RenameCharacter(DWORD id, LPCWSTR name)
{
    for (INT_PTR i = 0; i < m_characters.GetSize(); ++i)
    {
        CGameCharacterInfo& character = m_characters[i];
        if (character.GetId() != id)
            continue;
        character.SetName(name);
        character.SetValueM(character.GetValueM() & ~kRenameFlag);
        return;
    }
}

BOOL CCharaSelectData::CanCreateCharacter() const
{
    int count = 0;
    for (INT_PTR i = 0; i < m_characters.GetSize(); ++i)
    {
        const CGameCharacterInfo& character = m_characters[i];
        if (character.GetByteH() > 3 && GetReplyField4() < 0)
            continue;
        if (character.GetValueX() == m_dwCurrentWorld)
            ++count;
    }
    return count < GetAppMaxCharacters();
}

void CCharaSelectData::EnterGame(DWORD characterId)
{
    if (CGameCore* core = GetGameCore())
        core->GetPlayer().SetID((int)characterId);
    ICharaSelectHost* host = GetCharaSelectHost();
    host->SetGameEnterTime((__int64)_time64(NULL));
    host->SetPlayPhase(TRUE);
}

// The creation data lookups. Each reads the block through the readers, which
// never pass its end; without a block every list is empty.

int CCharaSelectData::GetNationList(CList<BYTE>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_NATIONS,
                                          kCharaMakeByteEntryBytes);
    for (int i = 0; i < count; ++i)
        out.AddTail(buffer.bytes[i]);
    return count;
}

int CCharaSelectData::GetJobList(CList<BYTE>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count =
        GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_JOBS, kCharaMakeByteEntryBytes);
    for (int i = 0; i < count; ++i)
        out.AddTail(buffer.bytes[i]);
    return count;
}

WORD CCharaSelectData::GetJobValue(WORD job, int index) const
{
    SSectionBuffer buffer;
    const int count = GetJobValueEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, job);
    for (int i = 0; i < count; ++i)
    {
        const BYTE* entry = buffer.bytes + i * kCharaMakeWordTripleBytes;
        if (CharaMakeWordAt(entry + 2) == index)
            return CharaMakeWordAt(entry + 4);
    }
    return 0;
}

int CCharaSelectData::GetStyleList(CList<CCharaMakeStyle>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_STYLES,
                                          kCharaMakePairEntryBytes);
    for (int i = 0; i < count; ++i)
    {
        CCharaMakeStyle style = {buffer.bytes[2 * i], buffer.bytes[2 * i + 1]};
        out.AddTail(style);
    }
    return count;
}

namespace {

int ToColorList(const BYTE* bytes, int count, CList<CCharaMakeColor>& out)
{
    for (int i = 0; i < count; ++i)
    {
        const BYTE* entry = bytes + i * kCharaMakeColorEntryBytes;
        CCharaMakeColor color = {CharaMakeDwordAt(entry), CharaMakeDwordAt(entry + 4)};
        out.AddTail(color);
    }
    return count;
}

// The value bytes of two-byte keyed entries.
int ToValueList(const BYTE* bytes, int count, CList<int>& out)
{
    for (int i = 0; i < count; ++i)
        out.AddTail(bytes[2 * i + 1]);
    return count;
}

// The item ids of equipment entries.
int ToItemList(const BYTE* bytes, int count, CList<int>& out)
{
    for (int i = 0; i < count; ++i)
        out.AddTail((int)CharaMakeDwordAt(bytes + i * kCharaMakeEquipEntryBytes + 2));
    return count;
}

}  // namespace

int CCharaSelectData::GetColorListA(CList<CCharaMakeColor>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToColorList(buffer.bytes, GetColor1Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes), out);
}

int CCharaSelectData::GetColorListB(CList<CCharaMakeColor>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToColorList(buffer.bytes, GetColor2Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes), out);
}

int CCharaSelectData::GetPartATypeList(CList<int>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_PART_A_TYPES,
                                          kCharaMakeByteEntryBytes);
    for (int i = 0; i < count; ++i)
        out.AddTail(buffer.bytes[i]);
    return count;
}

int CCharaSelectData::GetPartBList(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetStyleParam1Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, GetBodyModel(param));
    return ToValueList(buffer.bytes, count, out);
}

int CCharaSelectData::GetPartAVariantList(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetStyleParam3Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, GetBodyType(param));
    return ToValueList(buffer.bytes, count, out);
}

int CCharaSelectData::GetPartATypeCount() const
{
    return LocateCharaMakeSection(m_pMakeData, m_nMakeDataSize, CHARA_MAKE_PART_A_TYPES, kCharaMakeByteEntryBytes,
                                  NULL);
}

int CCharaSelectData::GetPartBMaxCount() const
{
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_PART_B,
                                          kCharaMakePairEntryBytes);
    // Keys that differ only in bit 7 share a group.
    int groups[0x80] = {};
    int largest = 0;
    for (int i = 0; i < count; ++i)
    {
        int& group = groups[buffer.bytes[2 * i] & 0x7F];
        if (++group > largest)
            largest = group;
    }
    return largest;
}

int CCharaSelectData::GetPartAVariantMaxCount() const
{
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_PART_A_VARIANTS,
                                          kCharaMakePairEntryBytes);
    int groups[2] = {0, 0};
    for (int i = 0; i < count; ++i)
        ++groups[buffer.bytes[2 * i] & 1];
    return groups[0] > groups[1] ? groups[0] : groups[1];
}

int CCharaSelectData::GetEquipCandidates1(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToItemList(buffer.bytes,
                      GetEquip1Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob(), GetBodyType(param)),
                      out);
}

int CCharaSelectData::GetEquipCandidates2(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToItemList(buffer.bytes,
                      GetEquip2Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob(), GetBodyType(param)),
                      out);
}

int CCharaSelectData::GetEquipCandidates3(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToItemList(buffer.bytes,
                      GetEquip3Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob(), GetBodyType(param)),
                      out);
}

int CCharaSelectData::GetEquipCandidates4(CList<int>& out, const CCharaMakeParam& param) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    return ToItemList(buffer.bytes,
                      GetEquip4Entries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob(), GetBodyType(param)),
                      out);
}

DWORD CCharaSelectData::GetFixedItem() const
{
    DWORD item = 0;
    GetCharaMakeValue(m_pMakeData, m_nMakeDataSize, CHARA_MAKE_FIXED_ITEM, item);
    return item;
}

int CCharaSelectData::GetStartPositions(CList<CCharaMakePos>& out) const
{
    out.RemoveAll();
    SSectionBuffer buffer;
    const int count = GetCharaMakeEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, CHARA_MAKE_PLACES,
                                          kCharaMakePlaceEntryBytes);
    for (int i = 0; i < count; ++i)
    {
        const BYTE* entry = buffer.bytes + i * kCharaMakePlaceEntryBytes;
        CCharaMakePos pos;
        pos.place = (int)CharaMakeDwordAt(entry);
        for (int k = 0; k < 3; ++k)
        {
            pos.pos[k] = FloatAt(entry + 4 + 4 * k);
            pos.dir[k] = FloatAt(entry + 16 + 4 * k);
        }
        pos.pos[3] = 1.0f;
        pos.dir[3] = 0.0f;
        out.AddTail(pos);
    }
    return count;
}

BYTE CCharaSelectData::GetStyleBodyType(int index) const
{
    CList<CCharaMakeStyle> styles;
    GetStyleList(styles);
    return PickEntry(styles, index).bodyType;
}

BYTE CCharaSelectData::GetBodyType(const CCharaMakeParam& param) const
{
    return GetStyleBodyType(param.GetStyleIndex());
}

BYTE CCharaSelectData::GetBodyModel(const CCharaMakeParam& param) const
{
    CList<CCharaMakeStyle> styles;
    GetStyleList(styles);
    return PickEntry(styles, param.GetStyleIndex()).bodyModel;
}

int CCharaSelectData::GetPartB(const CCharaMakeParam& param) const
{
    CList<int> list;
    GetPartBList(list, param);
    return PickInt(list, param.GetPartBIndex());
}

int CCharaSelectData::GetPartAType(const CCharaMakeParam& param) const
{
    CList<int> list;
    GetPartATypeList(list);
    return PickInt(list, param.GetPartATypeIndex());
}

int CCharaSelectData::GetPartAVariant(const CCharaMakeParam& param) const
{
    CList<int> list;
    GetPartAVariantList(list, param);
    return PickInt(list, param.GetPartAVariantIndex());
}

CCharaMakeColor CCharaSelectData::GetColorA(const CCharaMakeParam& param) const
{
    CList<CCharaMakeColor> list;
    GetColorListA(list);
    return PickEntry(list, param.GetColorAIndex());
}

CCharaMakeColor CCharaSelectData::GetColorB(const CCharaMakeParam& param) const
{
    CList<CCharaMakeColor> list;
    GetColorListB(list);
    return PickEntry(list, param.GetColorBIndex());
}

int CCharaSelectData::CountStartSkills(WORD nation, WORD job) const
{
    SSectionBuffer buffer;
    int skills = 0;
    int count = GetNationSkillEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, nation);
    for (int i = 0; i < count; ++i)
        if (CharaMakeWordAt(buffer.bytes + i * kCharaMakeWordTripleBytes + 4) != 0)
            ++skills;
    count = GetJobSkillEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, job);
    for (int i = 0; i < count; ++i)
        if (CharaMakeWordAt(buffer.bytes + i * kCharaMakeWordTripleBytes + 4) != 0)
            ++skills;
    return skills;
}

void CCharaSelectData::ApplyNationSkills(CCharaMakeParam& param) const
{
    if (!HasMakeData())
        return;
    SSectionBuffer buffer;
    const int count = GetNationSkillEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetNation());
    int stored = 0;
    for (int i = 0; i < count && stored < CCharaMakeParam::kNationSkills; ++i)
    {
        const BYTE* entry = buffer.bytes + i * kCharaMakeWordTripleBytes;
        const WORD level = CharaMakeWordAt(entry + 4);
        if (level == 0)
            continue;
        param.SetNationSkill(stored++, CharaMakeWordAt(entry + 2), level);
    }
    for (; stored < CCharaMakeParam::kNationSkills; ++stored)
        param.SetNationSkill(stored, 0, 0);
}

void CCharaSelectData::ApplyJobParams(CCharaMakeParam& param) const
{
    if (!HasMakeData())
        return;
    SSectionBuffer buffer;
    for (int i = 0; i < CCharaMakeParam::kJobValues; ++i)
        param.SetJobValue(i, 0);
    int count = GetJobValueEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob());
    for (int i = 0; i < count; ++i)
    {
        const BYTE* entry = buffer.bytes + i * kCharaMakeWordTripleBytes;
        const WORD index = CharaMakeWordAt(entry + 2);
        const WORD value = CharaMakeWordAt(entry + 4);
        // A later entry for the same index wins.
        if (value != 0 && index < CCharaMakeParam::kJobValues)
            param.SetJobValue(index, value);
    }
    // One pair per entry, in order; a level-0 entry keeps its pair empty.
    for (int i = 0; i < CCharaMakeParam::kJobSkills; ++i)
        param.SetJobSkill(i, 0, 0);
    count = GetJobSkillEntries(m_pMakeData, m_nMakeDataSize, buffer.bytes, param.GetJob());
    for (int i = 0; i < count && i < CCharaMakeParam::kJobSkills; ++i)
    {
        const BYTE* entry = buffer.bytes + i * kCharaMakeWordTripleBytes;
        const WORD level = CharaMakeWordAt(entry + 4);
        if (level != 0)
            param.SetJobSkill(i, CharaMakeWordAt(entry + 2), level);
    }
}

void CCharaSelectData::InitMakeParam(CCharaMakeParam& param) const
{
    param = CCharaMakeParam();
    CList<BYTE> list;
    if (GetNationList(list) > 0)
        param.SetNation(list.GetHead());
    if (GetJobList(list) > 0)
        param.SetJob(list.GetHead());
    ApplyNationSkills(param);
    ApplyJobParams(param);
}

void CCharaSelectData::BuildCreateRequest(SCharaMakeRecord& out, const CCharaMakeParam& param) const
{
    memset(&out, 0, sizeof out);
    // The name page keeps names to 60 bytes; the field keeps its last byte 0
    // whatever comes.
    EncodeUtf8(out.name, SCharaMakeRecord::kNameBytes - 1, param.GetName(), -1);
    out.bodyType = GetBodyType(param);
    out.nation = (BYTE)(param.GetNation() & 0xFF);
    out.job = param.GetJob();
    param.GetPackedLook(out.look);
    out.look[SCharaMakeRecord::kLookBytes - 1] = 0;
    out.values[0] = param.GetEquipItem(CCharaMakeParam::EQUIP_CLASS0);
    out.values[1] = param.GetEquipItem(CCharaMakeParam::EQUIP_CLASS1);
    out.values[2] = param.GetEquipItem(CCharaMakeParam::EQUIP_CLASS3);
    out.values[3] = param.GetEquipItem(CCharaMakeParam::EQUIP_CLASS2);
    out.values[4] = 0;
}
