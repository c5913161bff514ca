#include "models/character/CharacterWorld.h"

namespace {

IMvCharacterWorld* g_installed = NULL;

BOOL IsKindAmong(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (kind == k)
            return TRUE;
    return FALSE;
}

} // namespace

IMvCharacterWorld& GetCharacterWorld()
{
    static IMvCharacterWorld none;
    return g_installed != NULL ? *g_installed : none;
}

void SetCharacterWorld(IMvCharacterWorld* world) { g_installed = world; }

BOOL IsSeaField() { return IsKindAmong(GetCharacterWorld().GetFieldKind(), {0, 13, 21, 24}); }

BOOL IsFieldGroupA() { return IsKindAmong(GetCharacterWorld().GetFieldKind(), {6, 7, 8, 17, 19, 23}); }

BOOL IsSpecialFieldMode() { return IsSeaField() || IsFieldGroupA(); }

BOOL IsInSeaBattle() { return GetCharacterWorld().IsSeaBattleRunning(); }

BOOL IsInParty() { return GetCharacterWorld().GetPartyCount() > 0; }
