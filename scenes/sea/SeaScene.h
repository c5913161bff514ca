// The sea scene, as far as it is built: it keeps the pets, fireworks and
// field-object events the handlers give it.
#pragma once

#include "scenes/base/MainScene.h"
#include "world/services/ServiceCallObserver.h"

// The sea scene: its pets, fireworks, field objects and marks.
class CSeaScene : public CMainScene {
    DECLARE_DYNCREATE(CSeaScene)
public:
    CSeaScene() : m_bPetDisplay(TRUE) {}
    BOOL IsSeaScene() const override { return TRUE; }

    BOOL HasPet(DWORD ownerId) const;
    // The pet of a character: owner, kind, value, a record of five values,
    // variant and mode.
    void AddPet(DWORD ownerId, DWORD kind, DWORD value, const DWORD record[5], DWORD variant, int mode);
    void RemovePet(DWORD ownerId);
    // Every pet of the owner takes the action.
    void SetPetAction(DWORD ownerId, DWORD action);
    void SetPetDisplay(BOOL shown) { m_bPetDisplay = shown; }
    BOOL IsPetDisplayed() const { return m_bPetDisplay; }
    void AddOwnFirework(DWORD value1, DWORD value2);
    void AddFirework(DWORD ownerId, DWORD value1, DWORD value2);
    void AddEventFirework(WORD kind, BYTE value, float x, float y, float z, float scale);
    // FALSE when the swap is not possible.
    BOOL SwapAssistant(DWORD firstId, DWORD secondId);
    BOOL SwapShips(DWORD firstId, DWORD secondId);

    // The two queues of field-object events the scene plays in its update:
    // pairs of object id and event value.
    struct SObjectEvent {
        DWORD objectId;
        DWORD value;
    };
    enum { kObjectEventQueues = 2 };
    void QueueObjectEvent(int queue, DWORD objectId, DWORD value);
    const CArray<SObjectEvent, const SObjectEvent&>& GetObjectEvents(int queue) const;

    CArray<DWORD, DWORD> m_petOwners;
    BOOL m_bPetDisplay;
    CArray<SObjectEvent, const SObjectEvent&> m_objectEvents[kObjectEventQueues];
};

// The current world scene when it is a sea scene, else NULL.
CSeaScene* GetCurrentSeaScene();
