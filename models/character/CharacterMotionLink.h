// The character's side of its model's motion controller: the few questions
// and orders the states, movement and facing code gives it. Each answers
// "no motion" (-1, FALSE, 0) and does nothing without a model or controller.
#pragma once

class CMvCharacterModel;

// The motion the controller plays (-1 none).
int GetModelMotionId(CMvCharacterModel* model);
// The played motion has not reached its end.
BOOL IsModelMotionBusy(CMvCharacterModel* model);
// How far the played motion has run, as a fraction of its length.
float GetModelMotionFraction(CMvCharacterModel* model);
// The length in seconds of the overlay motion (0 none).
float GetModelOverlayLength(CMvCharacterModel* model);
void PlayModelMotion(CMvCharacterModel* model, int motionId, BOOL blend, BOOL keepPhase);
void SetModelOverlayMotion(CMvCharacterModel* model, int motionId, BOOL blend);
void SetModelExpression(CMvCharacterModel* model, int expressionId, float holdTime);
