#include "models/character/CharacterMoveWorld.h"

namespace {

IMvCharacterMoveWorld* g_installed = NULL;

BOOL InRange(int value, int first, int last) { return value >= first && value <= last; }

}  // namespace

IMvCharacterMoveWorld& GetCharacterMoveWorld() {
    static IMvCharacterMoveWorld none;
    return g_installed != NULL ? *g_installed : none;
}

void SetCharacterMoveWorld(IMvCharacterMoveWorld* world) { g_installed = world; }

int GetLandBattleActionClass(int action) {
    if (action == 0 || action == 1 || action == 29 || action == 34 || InRange(action, 36, 39) ||
        InRange(action, 46, 52) || InRange(action, 54, 57))
        return 2;
    if (InRange(action, 3, 5) || action == 40 || action == 41 || action == 53) return 1;
    if (action == 24 || action == 42 || action == 43 || action == 207) return 5;
    if (action == 78 || action == 85 || action == 92 || action == 99 || action == 106 || action == 113 ||
        action == 130 || action == 154)
        return 3;
    if (InRange(action, 79, 84) || InRange(action, 86, 91) || InRange(action, 93, 98) || InRange(action, 100, 105) ||
        InRange(action, 107, 112) || InRange(action, 114, 119) || InRange(action, 124, 129) ||
        InRange(action, 131, 140) || InRange(action, 145, 147) || action == 151 || InRange(action, 155, 161) ||
        action == 164)
        return 4;
    return -1;
}
