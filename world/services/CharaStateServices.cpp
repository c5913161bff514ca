#include "platform/pch.h"

#include "world/services/CharaStateServices.h"

#include "models/character/MvCharacter.h"

void SetShipMove(CMvCharacter& character, float speed, const D3DXVECTOR4& position, const D3DXVECTOR4& direction)
{
    NotifyServiceCall("SetShipMove(%d,%.1f,%.1f,%.1f)", character.GetID(), speed, position.x, position.z);
    (void)direction;
}

void PlaceShip(CMvCharacter& character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction)
{
    character.SetPlacement(position, direction);
    NotifyServiceCall("PlaceShip(%d,%.1f,%.1f)", character.GetID(), position.x, position.z);
}

void ResetShipMovement(CMvCharacter& character)
{
    NotifyServiceCall("ResetShipMovement(%d)", character.GetID());
}

void TurnShip(CMvCharacter& character, float angle)
{
    NotifyServiceCall("TurnShip(%d,%.3f)", character.GetID(), angle);
}

void SetShipOar(CMvCharacter& character, int oar)
{
    NotifyServiceCall("SetShipOar(%d,%d)", character.GetID(), oar);
}

void SetShipAnchor(CMvCharacter& character, int anchor)
{
    NotifyServiceCall("SetShipAnchor(%d,%d)", character.GetID(), anchor);
}

void SetShipStateByte(CMvCharacter& character, BYTE state)
{
    NotifyServiceCall("SetShipStateByte(%d,%u)", character.GetID(), state);
}

void WalkPlayerLandController(const D3DXVECTOR4& position)
{
    NotifyServiceCall("WalkPlayerLandController(%.1f,%.1f)", position.x, position.z);
}

BOOL CastGroundRay(const D3DXVECTOR4& from, const D3DXVECTOR4& to, D3DXVECTOR4& hit)
{
    (void)to;
    if (!AnswerServiceQuery("Scene::CastGroundRay", FALSE))
        return FALSE;
    hit = from;
    hit.y = 0.0f;
    return TRUE;
}

void PlayEffectAt(int effectId, const D3DXVECTOR4& position)
{
    NotifyServiceCall("PlayEffectAt(%d,%.1f,%.1f)", effectId, position.x, position.z);
}

void PlayGameSound(int soundId)
{
    NotifyServiceCall("PlayGameSound(%d)", soundId);
}

void ShowPopup(DWORD value, float seconds)
{
    NotifyServiceCall("ShowPopup(%lu,%.1f)", (unsigned long)value, seconds);
}

void ReopenLargeTownMap()
{
    NotifyServiceCall("ReopenLargeTownMap");
}

void NotifySeaEffect(DWORD kind, const D3DXVECTOR4& position)
{
    NotifyServiceCall("NotifySeaEffect(%lu,%.1f,%.1f)", (unsigned long)kind, position.x, position.z);
}

void RestartSceneHelper()
{
    NotifyServiceCall("RestartSceneHelper");
}

void AddOtherBattle(const CNotifyOtherBattle& battle)
{
    (void)battle;
    NotifyServiceCall("AddOtherBattle");
}

void AddWaitingUser(DWORD value)
{
    NotifyServiceCall("CommandController::AddWaitingUser(%lu)", (unsigned long)value);
}

void RemoveWaitingUser(DWORD value)
{
    NotifyServiceCall("CommandController::RemoveWaitingUser(%lu)", (unsigned long)value);
}

// No emotion can be shown until the character models hold their motions.
BOOL DoEmotion(CMvCharacter& character, DWORD emotion)
{
    NotifyServiceCall("DoEmotion(%d,%lu)", character.GetID(), (unsigned long)emotion);
    return AnswerServiceQuery("Character::DoEmotion", FALSE);
}

void RefreshCreature(CMvCharacter& character, DWORD value)
{
    NotifyServiceCall("RefreshCreature(%d,%lu)", character.GetID(), (unsigned long)value);
}

void AddSkillEffect(CMvCharacter& character, WORD skillId)
{
    NotifyServiceCall("AddSkillEffect(%d,%u)", character.GetID(), skillId);
}

SCharaStateRecord& GetCharaStateRecord()
{
    static SCharaStateRecord record;
    return record;
}

void ResetCharaStateRecord()
{
    GetCharaStateRecord() = SCharaStateRecord();
}
