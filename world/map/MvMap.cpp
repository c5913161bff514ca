#include "platform/pch.h"

#include "world/map/MvMap.h"

#include <time.h>

#include "world/GameCore.h"
#include "world/services/CharacterServices.h"
#include "world/services/DataServices.h"
#include "world/services/SceneServices.h"

namespace {
// Music ids chosen by the situation of the map.
const DWORD kBattleMusic = 89;
const DWORD kSpecialMusic = 113;
const DWORD kOnceMusicA = 87;
const DWORD kJingleMusic = 103;
const DWORD kTimedMusic[2] = {104, 105};
const DWORD kTimedMusicWindowSeconds = 10;

DWORD SystemCalendarSeconds() { return (DWORD)time(NULL); }
PFN_CALENDAR_SECONDS g_calendarSource = SystemCalendarSeconds;

enum EAmbientBranch { kAmbientSea, kAmbientPositional, kAmbientPreset, kAmbientFixed, kAmbientStop };

// Ambient branch and field class of each kind 0 to 24.
struct SKindTraits {
    EAmbientBranch ambient;
    int fieldClass;
};
const SKindTraits kKindTraits[25] = {
    {kAmbientSea, 0},        {kAmbientPositional, 1}, {kAmbientPositional, 2}, {kAmbientPreset, 1},
    {kAmbientPreset, 1},     {kAmbientPreset, 1},     {kAmbientPositional, 0}, {kAmbientPreset, 0},
    {kAmbientPreset, 0},     {kAmbientPreset, 2},     {kAmbientFixed, 2},      {kAmbientFixed, 2},
    {kAmbientFixed, 2},      {kAmbientSea, 0},        {kAmbientFixed, 2},      {kAmbientFixed, 2},
    {kAmbientPositional, 1}, {kAmbientPositional, 0}, {kAmbientFixed, 2},      {kAmbientPositional, 0},
    {kAmbientStop, 2},       {kAmbientSea, 0},        {kAmbientPositional, 1}, {kAmbientPositional, 0},
    {kAmbientSea, 0},
};

CInstanceDungeonInfo* InstanceDungeon() {
    CGameCore* core = GetGameCore();
    return core ? &core->GetInstanceDungeon() : NULL;
}

BOOL ShowsCustomName(DWORD kind) { return kind == 4 || kind == 11; }
BOOL HasTownName(DWORD kind) { return kind == 1 || kind == 2 || kind == 6; }
}  // namespace

DWORD GetCalendarSeconds() { return g_calendarSource(); }

void SetCalendarSecondsSource(PFN_CALENDAR_SECONDS source) {
    g_calendarSource = source ? source : SystemCalendarSeconds;
}

CMvMap::CMvMap() {
    ResetState();
    m_musicOverride = 0;
    m_secondMarkState = 0;
    m_displayBytes[0] = m_displayBytes[1] = 0;
    m_battleMusic = 0;
    m_onceMusicA = 0;
    m_onceMusicB = 0;
    m_panelWords[0] = m_panelWords[1] = 0;
    m_timedMusicTime = 0;
    m_timedMusicVariant = 0;
    m_loadFailure.fileIndex = -1;
    m_loadFailure.missing = FALSE;
}

CMvMap::~CMvMap() { Clear(); }

void CMvMap::ResetState() {
    m_current = NULL;
    m_previous = NULL;
    m_firstMarkedField = 0;
    m_secondMarkedField = 0;
    m_firstMarkState = 2;
    m_viewWord = 0;
    m_specialMusic = 0;
}

void CMvMap::Clear() {
    ResetState();
    while (!m_fieldList.IsEmpty()) delete m_fieldList.RemoveHead();
    m_fieldMap.RemoveAll();
    for (CMvFieldInstanceMap& instances : m_instances) {
        POSITION pos = instances.GetStartPosition();
        while (pos != NULL) {
            int key = 0;
            CMvFieldInstance* record = NULL;
            instances.GetNextAssoc(pos, key, record);
            delete record;
        }
        instances.RemoveAll();
    }
    POSITION pos = m_customs.GetStartPosition();
    while (pos != NULL) {
        int key = 0;
        CMvFieldCustom* record = NULL;
        m_customs.GetNextAssoc(pos, key, record);
        delete record;
    }
    m_customs.RemoveAll();
}

BOOL CMvMap::Load() {
    ResetState();
    m_loadFailure.fileIndex = -1;
    m_loadFailure.missing = FALSE;
    return LoadFieldTable() && LoadSeagullPaths() && LoadTownMaps() && LoadSeaGrids(18) && LoadSeaGrids(20) &&
           LoadSeaGrids(33);
}

BOOL CMvMap::Fail(int fileIndex, BOOL missing) {
    m_loadFailure.fileIndex = fileIndex;
    m_loadFailure.missing = missing;
    return FALSE;
}

// ---------------------------------------------------------------------------
// Lookups

CMvField* CMvMap::GetField(DWORD fieldId) const { return MapFindPtr(m_fieldMap, (int)fieldId); }

CMvField* CMvMap::FindFieldByKindAndTown(DWORD kind, DWORD townId) const {
    POSITION pos = m_fieldList.GetHeadPosition();
    while (pos != NULL) {
        CMvField* field = m_fieldList.GetNext(pos);
        if (field->m_kind == kind && field->m_townId == townId) return field;
    }
    return NULL;
}

CMvFieldCustom* CMvMap::GetCustomField(DWORD fieldId) const { return MapFindPtr(m_customs, (int)fieldId); }

const CSeaGridBlock& CMvMap::GetSeaGrid() const {
    static const CSeaGridBlock empty;
    return m_current ? m_current->m_seaGrid : empty;
}

int CMvMap::GetFieldKind() const { return m_current ? (int)m_current->m_kind : -1; }
int CMvMap::GetCurrentFieldId() const { return m_current ? (int)m_current->m_fieldId : -1; }
int CMvMap::GetTownId() const { return m_current ? (int)m_current->m_townId : -1; }
int CMvMap::GetMapId() const { return m_current ? (int)m_current->m_mapId : -1; }
DWORD CMvMap::GetFieldBgm() const { return m_current ? m_current->m_bgm : 0; }
float CMvMap::GetFieldBgmVolume() const { return m_current ? (float)m_current->m_bgmVolume * 0.01f : 0.0f; }
BYTE CMvMap::GetFieldMode() const { return m_current ? m_current->m_fieldMode : 0; }
BYTE CMvMap::GetTownState() const { return m_current ? m_current->m_townState : 7; }
DWORD CMvMap::GetFieldNation1() const { return m_current ? m_current->m_nation1 : 0; }
DWORD CMvMap::GetFieldNation2() const { return m_current ? m_current->m_nation2 : 0; }
DWORD CMvMap::GetFieldEventValue() const { return m_current ? m_current->m_eventValue : 0; }
DWORD CMvMap::GetFieldEventArgument() const { return m_current ? m_current->m_eventArgument : 0; }
BOOL CMvMap::HasFieldFlag1() const { return m_current ? (m_current->m_flags & 1) : 0; }

int CMvMap::GetFieldClass() const {
    if (m_current == NULL) return 1;
    if (m_current->m_kind > 24) return 2;
    return kKindTraits[m_current->m_kind].fieldClass;
}

BOOL CMvMap::GetFieldName(CStringW& text) const {
    text.Empty();
    if (m_current == NULL) return FALSE;
    if (ShowsCustomName(m_current->m_kind))
        text = m_current->m_customName;
    else
        text = m_current->GetDecodedName();
    return TRUE;
}

CStringW CMvMap::GetCurrentFieldName() const {
    CStringW text;
    GetFieldName(text);
    return text;
}

CStringW CMvMap::GetTownName() const {
    CGameCore* core = GetGameCore();
    if (m_current == NULL || core == NULL || !HasTownName(m_current->m_kind)) return CStringW();
    return core->GetRecordName(core->GetTables().m_townTable, m_current->m_townId);
}

float CMvMap::GetViewDistance(BYTE index) const {
    static const struct {
        int mapId;
        float distances[3];
    } kViews[] = {
        {6120, {8000.0f, 3000.0f, 500.0f}},
        {6121, {6000.0f, 3000.0f, 0.0f}},
        {6122, {18000.0f, 7000.0f, 1000.0f}},
    };
    if (m_current == NULL || index > 2) return 0.0f;
    for (const auto& view : kViews)
        if ((int)m_current->m_mapId == view.mapId) return view.distances[index];
    return 0.0f;
}

BOOL CMvMap::IsFieldKindGroupA() const {
    if (m_current == NULL) return FALSE;
    switch (m_current->m_kind) {
    case 6: case 7: case 8: case 17: case 19: case 23: return TRUE;
    default: return FALSE;
    }
}

BOOL CMvMap::IsFieldKindGroupB() const {
    if (m_current == NULL) return FALSE;
    DWORD kind = m_current->m_kind;
    return kind == 2 || kind == 9 || kind == 10;
}

BOOL CMvMap::IsFieldKind11Low() const { return IsKind(11) && m_current->m_fieldMode < 2; }
BOOL CMvMap::IsFieldKind11Level() const {
    return IsKind(11) && m_current->m_fieldMode >= 2 && m_current->m_fieldMode <= 5;
}
BOOL CMvMap::IsFieldKind11Mode6() const { return IsKind(11) && m_current->m_fieldMode == 6; }
BOOL CMvMap::IsFieldKind11Mode7() const { return IsKind(11) && m_current->m_fieldMode == 7; }
BOOL CMvMap::IsTownState0() const { return m_current != NULL && m_current->m_townState == 0; }
BOOL CMvMap::IsTownState1() const { return m_current != NULL && m_current->m_townState == 1; }
BOOL CMvMap::IsTownState2To4() const {
    return m_current != NULL && m_current->m_townState >= 2 && m_current->m_townState <= 4;
}
BOOL CMvMap::IsSpecialField() const { return m_current != NULL && m_current->m_fieldId == kSpecialFieldId; }

BOOL CMvMap::IsSeaToSeaMove() const {
    return m_current != NULL && m_previous != NULL && m_previous != m_current && m_previous->m_kind == 0 &&
           m_current->m_kind == 0;
}

float CMvMap::GetFieldAltitudeOffset(int selector) const {
    // Three maps lie above the world; the sky is lowered by the first value.
    static const struct {
        DWORD mapId;
        float offsets[3];
    } kRaisedMaps[] = {
        {6120, {8000.0f, 3000.0f, 500.0f}},
        {6121, {6000.0f, 3000.0f, 0.0f}},
        {6122, {18000.0f, 7000.0f, 1000.0f}},
    };
    if (m_current == NULL || selector < 0 || selector > 2) return 0.0f;
    for (size_t i = 0; i < sizeof(kRaisedMaps) / sizeof(kRaisedMaps[0]); ++i)
        if (kRaisedMaps[i].mapId == m_current->m_mapId) return kRaisedMaps[i].offsets[selector];
    return 0.0f;
}

BOOL CMvMap::IsFirstMarkState4() const {
    return m_current != NULL && m_current->m_fieldId == m_firstMarkedField && m_firstMarkState == 4;
}

BOOL CMvMap::IsSecondMarkOdd() const {
    if (m_current == NULL || m_current->m_fieldId != m_secondMarkedField) return FALSE;
    return m_secondMarkState == 3 || m_secondMarkState == 5 || m_secondMarkState == 7;
}

// ---------------------------------------------------------------------------
// Changes

BOOL CMvMap::SetCurrentField(DWORD fieldId) {
    m_previous = m_current;
    m_current = NULL;
    CMvField* field = GetField(fieldId);
    if (field == NULL) return FALSE;
    m_current = field;
    if (m_previous != NULL && m_previous != field) {
        if (m_previous->m_fieldMode >= 2 && m_previous->m_fieldMode <= 5) {
            if (CInstanceDungeonInfo* dungeon = InstanceDungeon()) dungeon->Reset();
        }
        m_previous->m_fieldMode = 0;
    }
    m_specialMusic = 0;
    return TRUE;
}

void CMvMap::SetTownState(DWORD fieldId, DWORD nation1, BYTE townState, DWORD nation2) {
    CMvField* field = GetField(fieldId);
    if (field == NULL) return;
    field->m_nation1 = nation1;
    field->m_townState = townState;
    field->m_nation2 = nation2;
}

void CMvMap::SetFieldEvents(DWORD fieldId, DWORD event1, DWORD event2, DWORD event3, DWORD event4, DWORD argument,
                            DWORD value) {
    CMvField* field = GetField(fieldId);
    if (field == NULL) return;
    field->m_events[0] = event1;
    field->m_events[1] = event2;
    field->m_events[2] = event3;
    field->m_events[3] = event4;
    field->m_eventArgument = argument;
    field->m_eventValue = value;
}

void CMvMap::SetFieldEventValue(DWORD fieldId, DWORD value) {
    if (CMvField* field = GetField(fieldId)) field->m_eventValue = value;
}

void CMvMap::SetFieldCustomName(DWORD fieldId, LPCWSTR name) {
    CMvField* field = GetField(fieldId);
    if (field == NULL) return;
    field->m_customName.Empty();
    if (name != NULL) field->m_customName = name;
}

void CMvMap::SetFirstMark(DWORD fieldId, BYTE mode) {
    m_firstMarkedField = fieldId;
    m_firstMarkState = mode == 0 ? 4 : mode == 1 ? 3 : 2;
}

void CMvMap::SetSecondMark(DWORD fieldId, BYTE state) {
    m_secondMarkedField = fieldId;
    m_secondMarkState = state;
}

void CMvMap::SetDisplayBytes(BYTE first, BYTE second) {
    m_displayBytes[0] = first;
    m_displayBytes[1] = second;
}

void CMvMap::StartTimedMusic(BYTE variant) {
    m_timedMusicTime = GetCalendarSeconds();
    m_timedMusicVariant = variant;
}

void CMvMap::ApplyFieldInstance1(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName) {
    ApplyInstanceRecord(1, mode, fieldId, key, customName);
}
void CMvMap::ApplyFieldInstance2(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName) {
    ApplyInstanceRecord(2, mode, fieldId, key, customName);
}
void CMvMap::ApplyFieldInstance3(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName) {
    ApplyInstanceRecord(3, mode, fieldId, key, customName);
}
void CMvMap::ApplyFieldInstance4(BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName) {
    ApplyInstanceRecord(4, mode, fieldId, key, customName);
}

void CMvMap::ApplyInstanceRecord(int table, BYTE mode, DWORD fieldId, DWORD key, LPCWSTR customName) {
    CMvField* field = GetField(fieldId);
    if (field == NULL) return;
    // Tables 1 and 4 always store the mode; 2 and 3 only a non-zero one.
    if (table == 1 || table == 4 || mode != 0) field->m_fieldMode = mode;
    CMvFieldInstance* record = MapFindPtr(m_instances[table - 1], (int)key);
    if (record == NULL) return;
    field->m_text2 = record->text2;
    field->m_text3 = record->text3;
    field->m_mapId = record->mapId;
    field->m_mapWord = record->mapWord;

    CInstanceDungeonInfo* dungeon = InstanceDungeon();
    BOOL inDungeonMode = dungeon != NULL && dungeon->GetMode() != 0;
    switch (table) {
    case 1:
    case 4:
        field->m_bgm = GetInstanceModeBgm(mode);
        break;
    case 3:
        if (mode != 0) field->m_bgm = GetInstanceModeBgm(mode);
        break;
    case 2:
        if (inDungeonMode) {
            if (mode == 0 && !dungeon->GetSecondFlag()) field->m_bgm = GetInstanceModeBgm(5);
        } else if (mode != 0) {
            field->m_bgm = GetInstanceModeBgm(mode);
        }
        break;
    }
    SetFieldCustomName(fieldId, customName);
    if (table == 2 && inDungeonMode) {
        dungeon->SetFieldId(fieldId);
        field->m_townKey = record->mapId;
        field->m_townMapNumber = record->mapId;
    }
}

void CMvMap::CopyFieldInstance(BYTE mode, DWORD fieldId, DWORD sourceFieldId, LPCWSTR customName) {
    CMvField* field = GetField(fieldId);
    if (field == NULL) return;
    if (mode != 0) {
        field->m_fieldMode = mode;
        field->m_bgm = GetInstanceModeBgm(mode);
    }
    if (CMvField* source = GetField(sourceFieldId)) {
        field->m_text2 = source->m_text2;
        field->m_text3 = source->m_text3;
        field->m_mapId = source->m_mapId;
        field->m_mapWord = source->m_mapWord;
    }
    SetFieldCustomName(fieldId, customName);
}

void ResetInstanceTownMap(DWORD fieldId) {
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    if (CMvField* field = core->GetMap().GetField(fieldId)) {
        field->m_townKey = 0;
        field->m_townMapNumber = 0;
    }
}

// ---------------------------------------------------------------------------
// Sound

void CMvMap::PlayFieldBgm() {
    DWORD music = m_current ? m_current->m_bgm : 0;
    BOOL once = FALSE;
    if (m_musicOverride != 0) music = m_musicOverride;
    if (m_battleMusic != 0) music = kBattleMusic;
    if (m_specialMusic != 0) music = kSpecialMusic;
    // While the once-only music still plays its counter stays at 1, so that
    // it is not started again before it ends.
    const int floor = IsBgmPlaying() ? 1 : 0;
    if (m_onceMusicA > 0) {
        music = kOnceMusicA;
        once = TRUE;
        m_onceMusicA = std::max(m_onceMusicA - 1, floor);
    }
    if (m_onceMusicB > 0) {
        music = kJingleMusic;
        once = TRUE;
        m_onceMusicB = std::max(m_onceMusicB - 1, floor);
    }
    if (m_timedMusicTime != 0) {
        DWORD now = GetCalendarSeconds();
        if (now >= m_timedMusicTime) {
            if (now - m_timedMusicTime <= kTimedMusicWindowSeconds && m_timedMusicVariant <= 1) {
                music = kTimedMusic[m_timedMusicVariant];
                once = FALSE;
            } else {
                m_timedMusicTime = 0;
                m_timedMusicVariant = 0;
            }
        }
    }
    if (music == 0) return;
    const float volume = GetFieldBgmVolume();
    if (once)
        PlayBgmOnce((int)music, volume);
    else
        PlayBgm((int)music, volume);
}

BOOL CMvMap::PlayFieldAmbient(int a, int b, int c) {
    if (m_current == NULL) return TRUE;
    const DWORD kind = m_current->m_kind;
    if (kind > 24) return FALSE;
    switch (kKindTraits[kind].ambient) {
    case kAmbientSea:
        return PlayAmbientSound(a, b);
    case kAmbientPositional:
        return PlayAmbientSoundEx((int)m_current->m_ambient1, (int)m_current->m_ambient2,
                                  (int)m_current->m_ambientPreset, b, c);
    case kAmbientPreset:
        return PlayAmbientPreset((int)m_current->m_ambientPreset, b);
    case kAmbientStop:
        return StopAmbientSound();
    case kAmbientFixed:
        break;
    }
    if (kind == 10) return PlayAmbientSoundEx(2, 2, 3, 0, -1);
    if (kind == 11) return PlayAmbientSoundEx(2, IsFieldKind11Mode6() ? 7 : 10, 3, b, -1);
    return PlayAmbientSoundEx(2, 11, 3, b, -1);  // kinds 12, 14, 15 and 18
}
