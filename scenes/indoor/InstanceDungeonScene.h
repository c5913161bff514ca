#pragma once

#include "scenes/land/LandBaseScene.h"

class CInstanceDungeonScene : public CLandBaseScene {
    DECLARE_DYNCREATE(CInstanceDungeonScene)
public:
    // One of the scene's production reactions, chosen by the kind byte.
    void OnProduction(DWORD id, BYTE kind, DWORD value);
};

CInstanceDungeonScene* GetCurrentInstanceDungeonScene();
