#include "scenes/base/WorldNames.h"

#include "world/GameCore.h"
#include "world/map/MvMap.h"
#include "world/services/FeatureServices.h"

void CWorldNameTable::AddWorld(BYTE id, const wchar_t* name, const wchar_t* name2)
{
    CUnitedWorld world;
    world.id = id;
    world.name = name ? name : L"";
    world.text = name2 ? name2 : L"";
    m_worlds.push_back(world);
}

const CUnitedWorld* CWorldNameTable::FindWorld(BYTE id) const
{
    for (const CUnitedWorld& world : m_worlds)
        if (world.id == id)
            return &world;
    return NULL;
}

CStringW CWorldNameTable::GetName(BYTE id) const
{
    const CUnitedWorld* world = FindWorld(id);
    return world != NULL ? world->name : CStringW();
}

CStringW CWorldNameTable::GetName2(BYTE id) const
{
    const CUnitedWorld* world = FindWorld(id);
    return world != NULL ? world->text : CStringW();
}

BYTE CWorldNameTable::FindWorldIdByName(const wchar_t* text) const
{
    if (text == NULL)
        return 0;
    for (const CUnitedWorld& world : m_worlds)
        if (wcscmp(world.name, text) == 0)
            return (BYTE)world.id;
    return 0;
}

void CWorldNameTable::Reset()
{
    m_ownWorldId = 0;
    m_secondWorldId = 0;
    m_worlds.clear();
}

CWorldNameTable& GetWorldNameTable()
{
    static CWorldNameTable table;
    return table;
}

namespace
{
int FieldCountdownMinutes(double seconds)
{
    return (int)((seconds + 59.9) / 60.0);
}

const int kFieldCountdownKind = 15;
}

int CFieldTimeLimit::GetMinutesLeft() const
{
    return FieldCountdownMinutes(secondsLeft);
}

CFieldTimeLimit::SFieldView CFieldTimeLimit::GetCurrentFieldView()
{
    SFieldView view = {-1, 0};
    CGameCore* core = GetGameCore();
    if (core != NULL && core->GetMap().GetCurrentField() != NULL)
        view.kind = core->GetMap().GetFieldKind();
    return view;
}

BOOL CFieldTimeLimit::IsInCountdownField(const SFieldView& field) const
{
    return fieldGroupId != 0 && field.kind == kFieldCountdownKind && field.groupId == fieldGroupId;
}

void CFieldTimeLimit::Update(float dt)
{
    if (Update(dt, GetCurrentFieldView()))
        RefreshFleetPanel();
}

BOOL CFieldTimeLimit::Update(float dt, const SFieldView& field)
{
    if (!IsInCountdownField(field))
        return FALSE;
    const int before = GetMinutesLeft();
    secondsLeft -= dt;
    if (secondsLeft < 0.0)
        secondsLeft = 0.0;
    return GetMinutesLeft() != before;
}

int CFieldTimeLimit::GetFieldBgm() const
{
    return GetFieldBgm(GetCurrentFieldView());
}

int CFieldTimeLimit::GetFieldBgm(const SFieldView& view) const
{
    const int kDefaultBgm = 115;
    CGameCore* core = GetGameCore();
    if (!IsInCountdownField(view) || core == NULL)
        return kDefaultBgm;
    const CMvField* field = core->GetMap().GetField((DWORD)fieldId);
    if (field == NULL)
        return kDefaultBgm;
    if (GetMinutesLeft() >= 1)
        return field->GetKind() == 16 || field->GetKind() == 22 ? 23 : 39;
    return (int)field->m_bgm;
}

CFieldTimeLimit& GetFieldTimeLimit()
{
    static CFieldTimeLimit limit;
    return limit;
}
