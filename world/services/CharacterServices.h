// Services around the characters that the world state relies on: the
// character itself is the model layer's (models/character); what its
// neighbours do not provide yet stands here in minimal versions that record
// what they are asked.
#pragma once

#include "data/MessageText.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "models/character/SkillUse.h"
#include "world/services/AppServices.h"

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

// The sea controller's restart of a character's course from its place and
// heading when the character is refreshed at sea. The sea controller is not
// built yet: nothing moves, and the call is recorded for the tests.
void RestartCharacterMovement(CMvCharacter& character, const CPosition3D& position, float heading);

// The cached field-object messages, by field object id.
class CMvObjCache {
public:
    void RemoveAll() { m_ids.RemoveAll(); }
    CMap<DWORD, DWORD, DWORD, DWORD> m_ids;  // id -> refresh word
};

// Music and ambient sound of the field.
void PlayBgm(int musicId, float volume);
void PlayBgmOnce(int musicId, float volume);
BOOL IsBgmPlaying();
BOOL PlayAmbientSound(int a, int b);
BOOL PlayAmbientSoundEx(int a, int b, int c, int d, int e);
BOOL PlayAmbientPreset(int preset, int value);
BOOL StopAmbientSound();
