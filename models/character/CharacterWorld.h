// What the character code asks of the world around it: the game core (the
// player, the characters by id, the current field, options, timed states, data
// tables, the escort, affairs), the application (the game socket, the look
// cache, the screen fade, the field mode) and the battle and
// party records. The world state installs its implementation; with none
// installed every question is answered "none": no player, no field, no
// battle, no table entry, FALSE and 0.
//
// Each operation has that "none" answer as its default body, so that an
// implementation (or a test double) overrides only what it knows.
#pragma once

class CMvCharacter;
class CMvSocket;

// A record of the game core's item look table (by item id).
struct SItemLookRecord {
    WORD holdKind;     // 0, 1, 3 and 4 are tested
    BYTE bodyRecord[16];  // the body record bytes; byte 9 holds the body mode in its low four bits
};

// A record of the game core's mark table (by mark byte).
struct SMarkRecord {
    BYTE poseFlag;
    BYTE carriedFlag;
    BYTE bone;
};

class IMvCharacterWorld {
public:
    virtual ~IMvCharacterWorld() {}

    // The game core.
    virtual CMvCharacter* GetPlayerCharacter() { return NULL; }
    virtual CMvCharacter* FindCharacter(DWORD /*id*/) { return NULL; }
    // The kind of the current field, -1 without one; its level and id.
    virtual int GetFieldKind() { return -1; }
    virtual int GetFieldLevel() { return 0; }
    virtual DWORD GetFieldId() { return 0; }
    // The map's state value is 3, 5 or 7 for the current field.
    virtual BOOL IsEventState() { return FALSE; }
    virtual BOOL TestGameOptionFlag(DWORD /*mask*/) { return FALSE; }
    virtual DWORD GetGameOptionValue(int /*index*/) { return 0; }
    // The game core's two timed states (0 and 1).
    virtual BOOL IsTimedStateActive(int /*which*/) { return FALSE; }
    // Bits 12 to 14 give the weather level.
    virtual DWORD GetWeatherWord() { return 0; }
    virtual const SItemLookRecord* FindItemLook(DWORD /*itemId*/) { return NULL; }
    virtual const SMarkRecord* FindMark(BYTE /*mark*/) { return NULL; }
    virtual BOOL IsItemBoundAction(int /*action*/) { return FALSE; }
    virtual DWORD GetEscortCharacterId() { return 0; }
    // Runs one affair at once for the character.
    virtual void ExecuteAffair(CMvCharacter* /*object*/, int /*affairId*/) {}
    virtual BOOL CanTouchFieldObjects() { return FALSE; }

    // The application.
    virtual CMvSocket* GetGameSocket() { return NULL; }
    // The look cache: TRUE with the stamp and the 257-byte record copied out
    // (a hit marks the entry as recently used).
    virtual BOOL GetCachedLandLook(DWORD /*id*/, WORD& /*stamp*/, BYTE* /*record257*/) { return FALSE; }
    virtual BOOL GetCachedSeaLook(DWORD /*id*/, WORD& /*stamp*/, BYTE* /*record257*/) { return FALSE; }
    // The screen fade overlay covers the screen fully.
    virtual BOOL IsScreenFadeCovered() { return FALSE; }
    // The field mode value that the field-entry handler sets.
    virtual DWORD GetFieldModeValue() { return 0; }
    // Either movement lock is active.
    virtual BOOL IsMovementLocked() { return FALSE; }
    // Moves the sound listener (the player's position each frame).
    virtual void SetListenerPosition(float /*x*/, float /*y*/, float /*z*/) {}

    // The battle records.
    virtual BOOL IsLandBattleRunning() { return FALSE; }
    virtual BOOL IsLandBattleMember(DWORD /*id*/) { return FALSE; }
    // The member's values (first, second; -1 for a non-member's second) and state.
    virtual int GetLandBattleMemberValue(DWORD /*id*/, int /*which*/) { return 0; }
    virtual int GetLandBattleMemberState(DWORD /*id*/) { return 0; }
    virtual BOOL IsSeaBattleRunning() { return FALSE; }
    virtual DWORD GetSeaBattleId() { return 0; }
    virtual BOOL IsSeaBattleParticipant(const CMvCharacter* /*character*/) { return FALSE; }
    virtual BOOL IsOnSeaBattleSecondSide(const CMvCharacter* /*character*/) { return FALSE; }

    // The player's party.
    virtual int GetPartyCount() { return 0; }
    virtual DWORD GetPartyMemberId(int /*index*/) { return 0; }
    virtual BOOL IsPartyMember(DWORD /*id*/) { return FALSE; }

    // The event scripts: one plays, and its two exclusion bytes.
    virtual BOOL IsEventPlaying() { return FALSE; }
    virtual BOOL GetEventExclusion(int /*which*/) { return FALSE; }
};

// The installed world, or one that answers "none" to everything; never NULL.
IMvCharacterWorld& GetCharacterWorld();
// NULL uninstalls.
void SetCharacterWorld(IMvCharacterWorld* world);

// The current field is a sea field: of kind 0, 13, 21 or 24, or of kind 6, 7,
// 8, 17, 19 or 23. Characters are then shown by their ship models.
BOOL IsSpecialFieldMode();
// The field is of the first sea group (kind 0, 13, 21 or 24).
BOOL IsSeaField();
// The field is of kind 6, 7, 8, 17, 19 or 23.
BOOL IsFieldGroupA();
// A sea battle runs.
BOOL IsInSeaBattle();
// The player's party has members.
BOOL IsInParty();
