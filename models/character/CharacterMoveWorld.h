// What a character's movement, states and facing ask of the layers above the
// models beyond the game core (CharacterWorld.h): the command controller, the
// land battle's target, the server events, the field objects and the message
// affairs. The scenes and the world state install an implementation; with none
// every question is answered "none" (no target, no event, no field object,
// FALSE and 0) and every request does nothing.
#pragma once

#include <d3dx9math.h>

class CMvCharacter;

class IMvCharacterMoveWorld {
public:
    virtual ~IMvCharacterMoveWorld() {}

    // The command controller: an open command has this character as its
    // target; the person of an open command with a person target (or NULL).
    virtual BOOL IsCommandTargetCharacter(DWORD /*id*/) { return FALSE; }
    // The character an open command targets (0 none).
    virtual DWORD GetCommandTargetCharacterId() { return 0; }
    virtual CMvCharacter* GetCommandTargetPerson() { return NULL; }
    // The field object of an open command (0 none).
    virtual DWORD GetCommandTargetFieldObject() { return 0; }
    // Asks again for the commands of the person or object with the id.
    virtual BOOL RequestPersonCommandsAgain(DWORD /*id*/) { return FALSE; }

    // The land battle: the id of the character it keeps as the current target.
    virtual DWORD GetLandBattleTargetId() { return 0; }

    // A server event runs.
    virtual BOOL IsServerEventActive() { return FALSE; }

    // Field objects by id: the position, and the head point a look turns to.
    virtual BOOL GetFieldObjectPosition(DWORD /*id*/, D3DXVECTOR4* /*out*/) { return FALSE; }
    virtual BOOL GetFieldObjectHeadPoint(DWORD /*id*/, D3DXVECTOR4* /*out*/) { return FALSE; }
    // The head point of a person the command controller targets.
    virtual BOOL GetPersonHeadPoint(CMvCharacter* /*person*/, D3DXVECTOR4* /*out*/) { return FALSE; }
    // The first touchable field object (flag bits 1 and 4, kind 2 or 3) whose
    // pick shape the segment meets; 0 none.
    virtual DWORD FindTouchedFieldObject(const D3DXVECTOR4& /*from*/, const D3DXVECTOR4& /*to*/) { return 0; }

    // The game core's 16-bit counter.
    virtual WORD GetGameCoreCounter() { return 0; }
    // Queues a text as a message affair.
    virtual void QueueMessageAffair(LPCWSTR /*text*/) {}
};

// The installed implementation, or one that answers "none"; never NULL.
IMvCharacterMoveWorld& GetCharacterMoveWorld();
// NULL uninstalls.
void SetCharacterMoveWorld(IMvCharacterMoveWorld* world);

// The class the land battle gives an action: 1 to 5, -1 for the others.
int GetLandBattleActionClass(int action);
