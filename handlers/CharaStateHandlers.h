// The parts of the character state handler (category 101): the frame and
// the character, ship and player sub-commands in CharaStateHandlers.cpp, the
// feature and mode notices in CharaStateFeatures.cpp.
#pragma once

class CGameCore;
class CMvCharacter;

namespace chara_state {
// The size of the argument block of an affair that carries texts, and of
// the string affair's block (its arguments and its text).
const int kTextAffairBlockBytes = 256;
const int kStringAffairBlockBytes = 641;

// Writes the text as UTF-16 at the offset, cut at a character boundary so
// that the text and its terminator end inside the block. Returns the offset
// after the terminator; the block size when not even the terminator fits
// (nothing is written then).
int WriteBlockText(BYTE* block, int blockBytes, int offset, LPCWSTR text);

// The listed character, or NULL; also NULL without a game core.
CMvCharacter* FindCharacter(DWORD id);
// The listed character when its model is shown, else NULL.
CMvCharacter* FindShownCharacter(DWORD id);
BOOL IsPlayerId(DWORD id);
}  // namespace chara_state

// The feature and mode notices; FALSE when the sub-command is not one of them.
BOOL HandleCharaStateFeature(int subCommand, void* object);
