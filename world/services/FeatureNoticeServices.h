// The feature state the character state channel's notices write (instance
// dungeon entries, historical events, the special-sea and special-position
// records, permits, seals, the player's feature values) and the minimal
// versions of the panels and windows they tell, until those land. The
// versions record what they are asked and draw nothing.
#pragma once

#include <d3dx9math.h>

#include "world/services/SceneServices.h"

class CMvCharacter;
class CNewTownScene;

class CFeatureNoticeState {
public:
    enum { kGimmickEntries = 6, kDungeonHpEntries = 16 };
    struct SDungeonHp {
        DWORD id;
        DWORD values[3];
    };
    struct SGimmick {
        DWORD id;
        DWORD value;
    };
    struct SHistoricalEvent {
        BYTE values[3];
    };

    struct SGunPowderSide {
        DWORD characterId;
        DWORD battleId;
        DWORD sideFlag;
    };
    enum { kGunPowderSides = 256 };

    CFeatureNoticeState() { Reset(); }
    void Reset();

    // The dungeon HP entry of an id, made when there is room; FALSE when the
    // entries are full and the id is not among them.
    BOOL SetDungeonHp(DWORD id, DWORD value1, DWORD value2, DWORD value3);
    const SDungeonHp* FindDungeonHp(DWORD id) const;
    // The battle id and side flag a character carries for the gunpowder
    // effects; FALSE when the table is full and the character not in it.
    BOOL SetGunPowderSide(DWORD characterId, DWORD battleId, DWORD sideFlag);
    const SGunPowderSide* FindGunPowderSide(DWORD characterId) const;
    // The entry of the id, else the first free one; FALSE when all six hold
    // other gimmicks.
    BOOL SetGimmick(DWORD id, DWORD value);

    SDungeonHp m_dungeonHp[kDungeonHpEntries];
    int m_dungeonHpCount;
    SGimmick m_gimmicks[kGimmickEntries];
    DWORD m_dungeonCaution;
    CArray<SHistoricalEvent, const SHistoricalEvent&> m_historicalEvents;
    DWORD m_eventFlag;
    // The special position: a byte, a value and the position.
    BYTE m_specialPositionByte;
    DWORD m_specialPositionValue;
    D3DXVECTOR4 m_specialPosition;
    BOOL m_landFlags[2];
    BOOL m_skillStatusFlags[2];
    BYTE m_skillStatusByte;
    CArray<int, int> m_seals;
    BOOL m_permit;
    // The special sea's record and its byte.
    DWORD m_specialSeaId;
    BYTE m_specialSeaBytes[2];
    D3DXVECTOR4 m_specialSeaPosition;
    BYTE m_specialSeaByte;
    // The pirates' war: a map value, two values of the application and the
    // player's eleven values.
    DWORD m_piratesWarMapValue;
    DWORD m_piratesWarAppValues[2];
    DWORD m_piratesWarPlayerValues[11];
    CArray<SGunPowderSide, const SGunPowderSide&> m_gunPowderSides;
    BYTE m_sailorItem[4];
    BYTE m_atkDefPlus[2];
};

CFeatureNoticeState& GetFeatureNoticeState();

// The map's state of the current field (3 and 5 are the atlas land states);
// 0 until the map keeps it.
int GetCurrentMapState();
// The name of a field by its id; empty until the field table is reachable.
CStringW GetFieldNameById(DWORD fieldId);

// The map marker panel's triangle and survey records.
void AddMapTriangle(const D3DXVECTOR4 corners[3]);
void AddMapSurvey(const D3DXVECTOR4* positions, int count);
// The open map information window (window id 30198) is told of a change.
void UpdateMapInfoWindow(int windowId);
// The heads-up panel of a mask is removed and made again.
void RecreateHeadsUpPanel(DWORD mask);
// An effect on a character's ship model: the model's effect, a timed effect
// of five seconds and a positional sound (0: none), moved by a random offset
// of up to half the spread on both ground axes.
void PlayShipEffect(CMvCharacter& character, int effect, int timedEffect, int sound, float spread);
// The kind of a character's ship model; -1 while the character has no model
// or the models do not tell their kinds.
int GetShipModelKind(const CMvCharacter& character);
// An effect placed at the ship's position, turned to its heading, scaled.
void PlaceShipEffect(CMvCharacter& character, int effect, float scale);

// A new-town object placed by its index.
void PlaceNewTownObject(CNewTownScene& scene, int index, WORD objectId, const BYTE values[6]);
// A cut-in of the notice: its text (with an extra text when present) and the
// pair of texts that carry the name.
void AddNoticeCutIn(UINT textId, LPCWSTR extra, UINT firstNameText, UINT secondNameText, LPCWSTR name);
