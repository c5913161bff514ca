// Services of the character, ship and creature models that the world state
// relies on. The model layer is built above the world state; until it lands
// the world state carries minimal versions here, which keep only the state the
// world state reads or writes and record what they are asked.
#pragma once

#include "data/MessageText.h"
#include "world/services/AppServices.h"

// Bits of a character's state word that the world state sets and tests.
enum ECharacterState : DWORD {
    kCharaInfoArrived = 0x1,
    kCharaPlaced = 0x2,
    kCharaWantBasic = 0x100,
    kCharaWantSecond = 0x200,
    kCharaWantLandLook = 0x400,
    kCharaWantSeaLook = 0x800,
    kCharaWantLandEquip = 0x1000,
    kCharaWantSeaEquip = 0x2000,
    kCharaAskedShift = 8,  // asked-for bit = wanted bit << 8
    // The two movement states in which the field's music plays.
    kCharaMusicStateA = 0x10,
    kCharaMusicStateB = 0x20,
};

// One account of the player as the account list and the login reply give it.
// The layout is 15 fields of 4 bytes (60 bytes on the 32-bit client).
class CAccountInfo {
public:
    explicit CAccountInfo(int kind = 0)
        : m_nKind(kind), m_dwId(0), m_nNumber(0), m_nYear(0), m_nMonth(0), m_nDay(0), m_nHour(0), m_nMinute(0),
          m_nSecond(0), m_nServiceCode(0), m_nLimit(0), m_dwFlags(0), m_nExtra(0)
    {
    }

    int m_nKind;
    DWORD m_dwId;
    int m_nNumber;
    int m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_nSecond;
    int m_nServiceCode;
    int m_nLimit;
    DWORD m_dwFlags;
    CString m_strText;
    CString m_strMessage;
    int m_nExtra;
};

class CMvCharacter : public CGameObject, public IParamNameSource {
    DECLARE_DYNCREATE(CMvCharacter)
public:
    CMvCharacter();

    // A text parameter built from the character carries its name.
    LPCWSTR GetParamName() const override { return m_name; }
    BYTE GetParamAttribute() const override { return m_attribute; }

    // The player's own character held by the game core (address comparison).
    BOOL IsPlayer() const;

    void GetPosition(float& x, float& y, float& z, float& w) const override {
        x = m_position.x;
        y = m_position.y;
        z = m_position.z;
        w = m_position.w;
    }
    void OnRemove() override { ReleaseModels(); }
    BOOL CanDelete() const override { return !IsPlayer(); }

    DWORD GetState() const { return m_state; }
    BOOL TestState(DWORD bits) const { return (m_state & bits) != 0; }
    void SetState(DWORD bits) { m_state |= bits; }
    void ClearState(DWORD bits) { m_state &= ~bits; }
    // Setting a wanted bit always clears its asked-for bit.
    void SetWanted(DWORD wantedBit) { m_state = (m_state | wantedBit) & ~(wantedBit << kCharaAskedShift); }
    BOOL IsWantedNotAsked(DWORD wantedBit) const {
        return (m_state & wantedBit) != 0 && (m_state & (wantedBit << kCharaAskedShift)) == 0;
    }

    // Sends the information request of a category 10 sub-command (41 to 46)
    // for this character; on success the wanted bit becomes asked-for.
    BOOL SendInfoRequest(int subCommand);

    // In either movement state in which the field's music plays.
    BOOL IsInFieldMusicState() const { return TestState(kCharaMusicStateA | kCharaMusicStateB); }
    BOOL IsInLandBattle() const { return m_inLandBattle; }

    BOOL IsModelReady() const { return m_modelReady; }
    BOOL IsModelShown() const { return (m_modelState & 3) == 3; }
    BOOL IsPresent() const { return m_present && IsModelShown(); }
    BOOL IsMarkShown() const { return m_markShown; }

    void SetMotion(int motion);
    void DoAction(int action);

    // Reuse of the embedded player character for a new login.
    void ResetForReuse();
    void RestartMovement(const CPosition3D& position, float heading);
    void ReleaseLandModel();
    void ReleaseShipModel();
    void ReleaseGroundObject();
    void ReleaseModels();
    BOOL HasLandModel() const { return m_hasLandModel; }
    BOOL HasShipModel() const { return m_hasShipModel; }

    // State that the world state reads; set by the character messages and the
    // model code.
    DWORD m_state;
    BYTE m_kind;
    DWORD m_ownerId;
    BYTE m_actionState;
    CPosition3D m_position;
    CPosition3D m_moveVector;
    CStringW m_name;
    BYTE m_attribute;
    DWORD m_modelState;
    BOOL m_modelReady;
    BOOL m_present;
    BOOL m_markShown;
    BOOL m_hasLandModel;
    BOOL m_hasShipModel;
    BOOL m_hasGroundObject;
    int m_modelBusy;            // the character model's busy word
    int m_shipActionCounters[2];
    int m_shipSinkingCount;
    BYTE m_appearanceVersion;   // version of the cached appearance record
    BOOL m_inLandBattle;        // set while the character fights in a land battle

    // What was done to it.
    int m_lastMotion;
    int m_lastAction;
    int m_reuses;
    int m_modelReleases;
};

// TRUE when the current field is of a sea kind (0, 13, 21, 24) or of kind
// 6, 7, 8, 17, 19 or 23: the character is then shown aboard its ship.
BOOL IsSpecialFieldMode();

// Direction code of a movement vector (two-degree steps, as a signed byte).
signed char DirectionToByte(const CPosition3D& vector);

// The cached field-object messages, by field object id.
class CMvObjCache {
public:
    void RemoveAll() { m_ids.RemoveAll(); }
    CMap<DWORD, DWORD, DWORD, DWORD> m_ids;  // id -> refresh word
};

// The skill-use map of the character code.
void ClearSkillUseMap();

// Music and ambient sound of the field.
void PlayBgm(int musicId, float volume);
void PlayBgmOnce(int musicId, float volume);
BOOL IsBgmPlaying();
BOOL PlayAmbientSound(int a, int b);
BOOL PlayAmbientSoundEx(int a, int b, int c, int d, int e);
BOOL PlayAmbientPreset(int preset, int value);
BOOL StopAmbientSound();
