#pragma once

#include "scenes/base/MainScene.h"
#include "world/services/ServiceCallObserver.h"

// The land scenes: towns, their fields and the special land modes.
class CLandBaseScene : public CMainScene {
    DECLARE_DYNCREATE(CLandBaseScene)
public:
    void AddEventFirework(BYTE value, float x, float y, float z, float scale);
};

// The current world scene when it is a land scene, else NULL.
CLandBaseScene* GetCurrentLandScene();
