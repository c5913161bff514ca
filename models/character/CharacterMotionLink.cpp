#include "models/character/CharacterMotionLink.h"

// The motion controller is not attached to the character models yet: every
// model answers that it plays nothing.

int GetModelMotionId(CMvCharacterModel*) { return -1; }

BOOL IsModelMotionBusy(CMvCharacterModel*) { return FALSE; }

float GetModelMotionFraction(CMvCharacterModel*) { return 0.0f; }

float GetModelOverlayLength(CMvCharacterModel*) { return 0.0f; }

void PlayModelMotion(CMvCharacterModel*, int, BOOL, BOOL) {}

void SetModelOverlayMotion(CMvCharacterModel*, int, BOOL) {}

void SetModelExpression(CMvCharacterModel*, int, float) {}
