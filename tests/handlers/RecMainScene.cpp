#include "platform/pch.h"

#include "tests/handlers/RecMainScene.h"

#include "models/character/MvCharacter.h"

BOOL CRecHandlerMainScene::AddCharacterModel(CMvCharacter* character)
{
    StandInLogAdd("AddCharacterModel(%d)", character != NULL ? character->GetID() : 0);
    return FALSE;
}

void CRecHandlerMainScene::AttachCharacterObject(CMvCharacter* character)
{
    StandInLogAdd("AttachCharacterObject(%d)", character != NULL ? character->GetID() : 0);
}
