#include "models/character/CharacterMotionLink.h"

#include "engine/motion/MotionData.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"

namespace {

CMvCharacterModelController* ControllerOf(CMvCharacterModel* model) {
    return model != NULL ? model->GetMotionController() : NULL;
}

}  // namespace

int GetModelMotionId(CMvCharacterModel* model) {
    CMvCharacterModelController* controller = ControllerOf(model);
    return controller != NULL ? controller->GetMotionId() : -1;
}

BOOL IsModelMotionBusy(CMvCharacterModel* model) {
    CMvCharacterModelController* controller = ControllerOf(model);
    return controller != NULL && controller->IsBusy();
}

float GetModelMotionFraction(CMvCharacterModel* model) {
    CMvCharacterModelController* controller = ControllerOf(model);
    return controller != NULL ? controller->GetMotionFraction() : 0.0f;
}

float GetModelOverlayLength(CMvCharacterModel* model) {
    CMvCharacterModelController* controller = ControllerOf(model);
    if (controller == NULL || controller->GetOverlayLayer().motion == NULL) return 0.0f;
    return controller->GetOverlayLayer().motion->GetLength();
}

void PlayModelMotion(CMvCharacterModel* model, int motionId, BOOL blend, BOOL keepPhase) {
    CMvCharacterModelController* controller = ControllerOf(model);
    if (controller != NULL) controller->PlayMotion(model, motionId, blend, keepPhase);
}

void SetModelOverlayMotion(CMvCharacterModel* model, int motionId, BOOL blend) {
    CMvCharacterModelController* controller = ControllerOf(model);
    if (controller != NULL) controller->SetOverlayMotion(model, motionId, blend);
}

void SetModelExpression(CMvCharacterModel* model, int expressionId, float holdTime) {
    CMvCharacterModelController* controller = ControllerOf(model);
    if (controller != NULL) controller->SetExpression(model, expressionId, holdTime);
}

void SetModelMotionEvents(CMvCharacterModel* model, int state) {
    if (model != NULL) model->SetMotionEvents(state);
}

void SetModelActionEvents(CMvCharacterModel* model, int actionId) {
    if (model != NULL) model->SetActionEvents(actionId);
}

void ClearModelActionEvents(CMvCharacterModel* model) {
    if (model != NULL) model->ClearActionEvents();
}
