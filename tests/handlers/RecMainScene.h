// A world scene for the handler tests: it records what the game core and
// the handlers ask of it.
#pragma once

#include "scenes/base/MainScene.h"
#include "tests/support/StandInLog.h"

class CRecHandlerMainScene : public CMainScene
{
public:
    BOOL AddCharacterModel(CMvCharacter* character) override;
    BOOL RemoveCharacterModel(int id) override
    {
        StandInLogAdd("RemoveCharacterModel(%d)", id);
        return FALSE;
    }
    void AttachCharacterObject(CMvCharacter* character) override;
    void DetachCharacterObject(int id) override { StandInLogAdd("DetachCharacterObject(%d)", id); }
    void RemoveShownName(int id) override { StandInLogAdd("RemoveShownName(%d)", id); }
    void OnWorldReady() override { StandInLogAdd("MainScene::OnWorldReady"); }
};
