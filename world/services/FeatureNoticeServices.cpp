#include "platform/pch.h"

#include "world/services/FeatureNoticeServices.h"

#include "models/character/MvCharacter.h"
#include "world/services/ServiceCallObserver.h"
#include "world/services/WorldFeatureServices.h"

void CFeatureNoticeState::Reset() {
    memset(m_dungeonHp, 0, sizeof m_dungeonHp);
    m_dungeonHpCount = 0;
    memset(m_gimmicks, 0, sizeof m_gimmicks);
    m_dungeonCaution = 0;
    m_historicalEvents.RemoveAll();
    m_eventFlag = 0;
    m_specialPositionByte = 0;
    m_specialPositionValue = 0;
    m_specialPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    m_landFlags[0] = m_landFlags[1] = FALSE;
    m_skillStatusFlags[0] = m_skillStatusFlags[1] = FALSE;
    m_skillStatusByte = 0;
    m_seals.RemoveAll();
    m_permit = FALSE;
    m_specialSeaId = 0;
    m_specialSeaBytes[0] = m_specialSeaBytes[1] = 0;
    m_specialSeaPosition = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
    m_specialSeaByte = 0;
    m_piratesWarMapValue = 0;
    memset(m_piratesWarAppValues, 0, sizeof m_piratesWarAppValues);
    memset(m_piratesWarPlayerValues, 0, sizeof m_piratesWarPlayerValues);
    m_gunPowderSides.RemoveAll();
    memset(m_sailorItem, 0, sizeof m_sailorItem);
    memset(m_atkDefPlus, 0, sizeof m_atkDefPlus);
}

const CFeatureNoticeState::SDungeonHp* CFeatureNoticeState::FindDungeonHp(DWORD id) const {
    for (int i = 0; i < m_dungeonHpCount; ++i)
        if (m_dungeonHp[i].id == id) return &m_dungeonHp[i];
    return NULL;
}

BOOL CFeatureNoticeState::SetDungeonHp(DWORD id, DWORD value1, DWORD value2, DWORD value3) {
    SDungeonHp* entry = const_cast<SDungeonHp*>(FindDungeonHp(id));
    if (entry == NULL) {
        if (m_dungeonHpCount >= kDungeonHpEntries) return FALSE;
        entry = &m_dungeonHp[m_dungeonHpCount++];
        entry->id = id;
    }
    entry->values[0] = value1;
    entry->values[1] = value2;
    entry->values[2] = value3;
    return TRUE;
}

BOOL CFeatureNoticeState::SetGimmick(DWORD id, DWORD value) {
    SGimmick* free = NULL;
    for (SGimmick& entry : m_gimmicks) {
        if (entry.id == id) {
            entry.value = value;
            return TRUE;
        }
        if (entry.id == 0 && free == NULL) free = &entry;
    }
    if (free == NULL) return FALSE;
    free->id = id;
    free->value = value;
    return TRUE;
}

const CFeatureNoticeState::SGunPowderSide* CFeatureNoticeState::FindGunPowderSide(DWORD characterId) const {
    for (INT_PTR i = 0; i < m_gunPowderSides.GetSize(); ++i)
        if (m_gunPowderSides[i].characterId == characterId) return &m_gunPowderSides[i];
    return NULL;
}

BOOL CFeatureNoticeState::SetGunPowderSide(DWORD characterId, DWORD battleId, DWORD sideFlag) {
    for (INT_PTR i = 0; i < m_gunPowderSides.GetSize(); ++i) {
        if (m_gunPowderSides[i].characterId == characterId) {
            m_gunPowderSides[i].battleId = battleId;
            m_gunPowderSides[i].sideFlag = sideFlag;
            return TRUE;
        }
    }
    if (m_gunPowderSides.GetSize() >= kGunPowderSides) return FALSE;
    SGunPowderSide side = {characterId, battleId, sideFlag};
    m_gunPowderSides.Add(side);
    return TRUE;
}

CFeatureNoticeState& GetFeatureNoticeState() {
    static CFeatureNoticeState state;
    return state;
}

int GetCurrentMapState() { return AnswerServiceQuery("Map::State", 0); }

CStringW GetFieldNameById(DWORD fieldId) {
    NotifyServiceCall("GetFieldNameById(%lu)", (unsigned long)fieldId);
    return CStringW();
}

void AddMapTriangle(const D3DXVECTOR4 corners[3]) {
    NotifyServiceCall("AddMapTriangle(%.1f,%.1f,%.1f,%.1f,%.1f,%.1f)", corners[0].x, corners[0].z, corners[1].x,
                      corners[1].z, corners[2].x, corners[2].z);
}

void AddMapSurvey(const D3DXVECTOR4* positions, int count) {
    (void)positions;
    NotifyServiceCall("AddMapSurvey(%d)", count);
}

void UpdateMapInfoWindow(int windowId) { NotifyServiceCall("CommandController::UpdateMapInfoWindow(%d)", windowId); }

void RecreateHeadsUpPanel(DWORD mask) { NotifyServiceCall("RecreateHeadsUpPanel(0x%lx)", (unsigned long)mask); }

void PlaceNewTownObject(CNewTownScene& scene, int index, WORD objectId, const BYTE values[6]) {
    (void)scene;
    NotifyServiceCall("NewTownScene::PlaceObject(%d,%u,%u,%u,%u,%u,%u,%u)", index, objectId, values[0], values[1],
                      values[2], values[3], values[4], values[5]);
}

void AddNoticeCutIn(UINT textId, LPCWSTR extra, UINT firstNameText, UINT secondNameText, LPCWSTR name) {
    NotifyServiceCall("AddNoticeCutIn(%u,%d,%u,%u,%d)", textId, (int)wcslen(extra ? extra : L""), firstNameText,
                      secondNameText, (int)wcslen(name ? name : L""));
}

void PlayShipEffect(CMvCharacter& character, int effect, int timedEffect, int sound, float spread) {
    NotifyServiceCall("PlayShipEffect(%d,%d,%d,%d,%.1f)", character.GetID(), effect, timedEffect, sound, spread);
}

void PlaceShipEffect(CMvCharacter& character, int effect, float scale) {
    NotifyServiceCall("PlaceShipEffect(%d,%d,%.2f)", character.GetID(), effect, scale);
}

int GetShipModelKind(const CMvCharacter& character) {
    return character.GetShipModel() != NULL ? AnswerServiceQuery("ShipModel::Kind", -1) : -1;
}
