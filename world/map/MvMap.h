// The world map: every field of the world for the whole run, the field the
// player is in and the one before, and the answers about the current field
// that scenes, windows, handlers and affairs ask.
#pragma once

#include "world/map/MvField.h"

class CMemPack;

// Why a map load stopped: the data-file index of the file and how it failed.
struct SMapLoadFailure {
    int fileIndex;   // -1 when nothing failed
    BOOL missing;    // TRUE: the file is not there; FALSE: it is there but broken
};

class CMvMap {
public:
    CMvMap();
    virtual ~CMvMap();

    // Loading and clearing.
    BOOL Load();
    void Clear();
    BOOL LoadFieldTable();
    BOOL LoadSeagullPaths();
    BOOL LoadTownMaps();
    BOOL LoadSeaGrids(int fileIndex);
    const SMapLoadFailure& GetLoadFailure() const { return m_loadFailure; }

    // Lookups.
    CMvField* GetCurrentField() const { return m_current; }
    CMvField* GetPreviousField() const { return m_previous; }
    CMvField* GetField(DWORD fieldId) const;
    CMvField* FindFieldByKindAndTown(DWORD kind, DWORD townId) const;
    CMvFieldCustom* GetCustomField(DWORD fieldId) const;
    const CSeaGridBlock& GetSeaGrid() const;
    int GetFieldKind() const;
    int GetCurrentFieldId() const;
    int GetTownId() const;
    int GetMapId() const;
    DWORD GetFieldBgm() const;
    float GetFieldBgmVolume() const;
    BYTE GetFieldMode() const;
    BYTE GetTownState() const;
    DWORD GetFieldNation1() const;
    DWORD GetFieldNation2() const;
    DWORD GetFieldEvent1() const { return FieldEvent(0); }
    DWORD GetFieldEvent2() const { return FieldEvent(1); }
    DWORD GetFieldEvent3() const { return FieldEvent(2); }
    DWORD GetFieldEvent4() const { return FieldEvent(3); }
    DWORD GetFieldEventValue() const;
    DWORD GetFieldEventArgument() const;
    BOOL HasFieldFlag1() const;
    int GetFieldClass() const;
    BOOL GetFieldName(CStringW& text) const;
    CStringW GetCurrentFieldName() const;
    CStringW GetTownName() const;
    float GetViewDistance(BYTE index) const;

    // Tests; all FALSE without a current field.
    BOOL IsFieldKind0() const { return IsKind(0); }
    BOOL IsFieldKind1() const { return IsKind(1); }
    BOOL IsFieldKind3() const { return IsKind(3); }
    BOOL IsFieldKind5() const { return IsKind(5); }
    BOOL IsFieldKind9() const { return IsKind(9); }
    BOOL IsFieldKind12() const { return IsKind(12); }
    BOOL IsFieldKind13() const { return IsKind(13); }
    BOOL IsFieldKind14() const { return IsKind(14); }
    BOOL IsFieldKind15() const { return IsKind(15); }
    BOOL IsFieldKind16() const { return IsKind(16); }
    BOOL IsFieldKind18() const { return IsKind(18); }
    BOOL IsFieldKind20() const { return IsKind(20); }
    BOOL IsFieldKind21() const { return IsKind(21); }
    BOOL IsFieldKind22() const { return IsKind(22); }
    BOOL IsFieldKind24() const { return IsKind(24); }
    BOOL IsFieldKindGroupA() const;
    BOOL IsFieldKindGroupB() const;
    BOOL IsFieldKind11Low() const;
    BOOL IsFieldKind11Level() const;
    BOOL IsFieldKind11Mode6() const;
    BOOL IsFieldKind11Mode7() const;
    BOOL IsTownState0() const;
    BOOL IsTownState1() const;
    BOOL IsTownState2To4() const;
    BOOL IsSpecialField() const;
    BOOL IsSeaToSeaMove() const;
    // The names the sky, clouds and weather ask by: the field without weather,
    // and a move between two different fields of kind 0.
    BOOL IsField8A40000() const { return IsSpecialField(); }
    BOOL IsBetweenKind0Fields() const { return IsSeaToSeaMove(); }
    // The altitude of the current field's map above the world (selector 0, 1
    // or 2); 0 for other maps, other selectors or without a field.
    float GetFieldAltitudeOffset(int selector) const;
    BOOL IsFirstMarkState4() const;
    BOOL IsSecondMarkOdd() const;

    // Changes made by the server message handlers and the affairs.
    BOOL SetCurrentField(DWORD fieldId);
    void SetTownState(DWORD fieldId, DWORD nation1, BYTE townState, DWORD nation2);
    void SetFieldEvents(DWORD fieldId, DWORD event1, DWORD event2, DWORD event3, DWORD event4, DWORD argument,
                        DWORD value);
    void SetFieldEventValue(DWORD fieldId, DWORD value);
    void ApplyFieldInstance1(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName);
    void ApplyFieldInstance2(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName);
    void ApplyFieldInstance3(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName);
    void ApplyFieldInstance4(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName);
    void CopyFieldInstance(BYTE mode, DWORD fieldId, DWORD sourceFieldId, LPCWSTR customName);
    void SetFieldCustomName(DWORD fieldId, LPCWSTR name);
    void SetMusicOverride(BYTE music) { m_musicOverride = music; }
    void SetFirstMark(DWORD fieldId, BYTE mode);
    void SetFirstMarkedField(DWORD fieldId) { m_firstMarkedField = fieldId; }
    void SetFirstMarkState(BYTE state) { m_firstMarkState = state; }
    void SetSecondMark(DWORD fieldId, BYTE state);
    void SetSecondMarkedField(DWORD fieldId) { m_secondMarkedField = fieldId; }
    void SetSecondMarkState(BYTE state) { m_secondMarkState = state; }
    void SetViewWord(BYTE value) { m_viewWord = value; }
    void SetDisplayBytes(BYTE first, BYTE second);
    void SetBattleMusic(DWORD on) { m_battleMusic = on; }
    void SetOnceMusicA(BOOL on) { m_onceMusicA = on ? kOnceMusicCount : 0; }
    void SetJingleCountdown(BOOL on) { m_onceMusicB = on ? kOnceMusicCount : 0; }
    void StartTimedMusic(BYTE variant);
    void SetPanelWord1(DWORD value) { m_panelWords[0] = value; }
    void SetPanelWord2(DWORD value) { m_panelWords[1] = value; }
    void SetSpecialMusic(DWORD on) { m_specialMusic = on; }

    BYTE GetMusicOverride() const { return m_musicOverride; }
    DWORD GetBattleMusic() const { return m_battleMusic; }
    DWORD GetViewWord() const { return m_viewWord; }
    BYTE GetDisplayByte1() const { return m_displayBytes[0]; }
    BYTE GetDisplayByte2() const { return m_displayBytes[1]; }
    BOOL IsOnceMusicA() const { return m_onceMusicA > 0; }
    DWORD GetPanelWord1() const { return m_panelWords[0]; }
    DWORD GetPanelWord2() const { return m_panelWords[1]; }
    BYTE GetFirstMarkState() const { return m_firstMarkState; }
    DWORD GetTimedMusicTime() const { return m_timedMusicTime; }

    // Sound.
    void PlayFieldBgm();
    BOOL PlayFieldAmbient(int a, int b, int c);

    const CMvFieldList& GetFieldList() const { return m_fieldList; }

    static const int kOnceMusicCount = 60;
    static const DWORD kSpecialFieldId = 0x08A40000;

private:
    BOOL IsKind(DWORD kind) const { return m_current != NULL && m_current->m_kind == kind; }
    DWORD FieldEvent(int index) const { return m_current ? m_current->m_events[index] : 0; }
    void ResetState();
    void ApplyInstanceRecord(int table, BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName);
    BOOL Fail(int fileIndex, BOOL missing);
    // Opens one of the map's data files; FALSE, with the failure recorded,
    // when the file has no name or does not open.
    template <class TPack>
    BOOL OpenDataPack(int fileIndex, TPack& pack);
    BOOL ReadFieldRecord(CMemPack& pack, CMvField& field);
    void ComputeOpenSeaCells();

    CMvField* m_current;
    CMvField* m_previous;
    BYTE m_musicOverride;
    BYTE m_firstMarkState;
    BYTE m_secondMarkState;
    BYTE m_displayBytes[2];
    DWORD m_firstMarkedField;
    DWORD m_secondMarkedField;
    DWORD m_viewWord;
    DWORD m_battleMusic;
    int m_onceMusicA;
    int m_onceMusicB;
    DWORD m_panelWords[2];
    DWORD m_timedMusicTime;
    BYTE m_timedMusicVariant;
    DWORD m_specialMusic;
    CMvFieldMap m_fieldMap;
    CMvFieldList m_fieldList;
    CMvFieldInstanceMap m_instances[4];
    CMvFieldCustomMap m_customs;
    SMapLoadFailure m_loadFailure;
};

// Clears the town key and the town map number of a field of the game core's
// map (the instance-dungeon scene calls it when it leaves).
void ResetInstanceTownMap(DWORD fieldId);

// Calendar time in seconds, for the timed music cue; tests set their own.
typedef DWORD (*PFN_CALENDAR_SECONDS)();
DWORD GetCalendarSeconds();
void SetCalendarSecondsSource(PFN_CALENDAR_SECONDS source);
