// The small questions that many parts of the client ask the game core: ranges
// of the current situation, the target point, the player-state tests of the
// world's input, item values and the emotion records.
#include "platform/pch.h"

#include "world/GameCore.h"

#include "data/MessageText.h"
#include "world/GameText.h"

namespace {
const int kPlateRangeParameter = 12;
const DWORD kSupplyFirstItem = 1400100;
const DWORD kSupplyItemStep = 100;
const int kSupplyCount = 4;
const UINT kEllipsisText = 38;
const int kEllipsisRoomPx = 16;

BOOL IsFieldKindForTownFeature(int kind) { return kind == 1 || kind == 2; }
}  // namespace

BOOL CGameCore::EnterCurrentField() {
    m_map.SetCurrentField((DWORD)m_currentField);
    m_map.PlayFieldAmbient(m_seaBattle.IsInBattle(), 0, -1);
    return TRUE;
}

float CGameCore::RangeParameter(int index) const {
    return 10.0f * (float)GetGameOptions().GetWorldValue(index);
}

float CGameCore::GetRange0() const {
    return m_seaBattle.IsInBattle() ? m_seaBattle.GetRange() : RangeParameter(4 * m_map.GetFieldClass());
}

float CGameCore::GetRange1() const { return RangeParameter(4 * m_map.GetFieldClass() + 1); }

float CGameCore::GetRange2() const {
    return m_seaBattle.IsInBattle() ? m_seaBattle.GetRange() : RangeParameter(4 * m_map.GetFieldClass() + 2);
}

float CGameCore::GetRange3() const { return RangeParameter(4 * m_map.GetFieldClass() + 3); }

float CGameCore::GetPlateRange0() const {
    if (m_seaBattle.IsInBattle()) return m_seaBattle.GetRange();
    return RangeParameter(m_map.GetFieldClass() != 0 ? kPlateRangeParameter : 13);
}

float CGameCore::GetPlateRange1() const {
    if (m_seaBattle.IsInBattle()) return m_seaBattle.GetRange();
    return RangeParameter(m_map.GetFieldClass() != 0 ? kPlateRangeParameter : 14);
}

float CGameCore::GetPlateRange2() const {
    if (m_seaBattle.IsInBattle()) return m_seaBattle.GetRange();
    return RangeParameter(m_map.GetFieldClass() != 0 ? kPlateRangeParameter : 15);
}

int CGameCore::GetTargetPointState() const {
    if (!m_targetPoint.active) return -1;
    if (m_map.IsFieldKind24()) return 1;
    if (m_targetPoint.exactMatch && (int)m_targetPoint.fieldNumber == m_currentField) return 0;
    return -1;
}

int CGameCore::GetTargetPointStateAt(const CGameObject* object) const {
    if (object == NULL || !m_targetPoint.active) return -1;
    if (m_map.IsFieldKind24()) return 1;
    if (!m_targetPoint.exactMatch || (int)m_targetPoint.fieldNumber != m_currentField) return -1;
    const CPosition3D position = GetObjectPosition(*object);
    // Exact comparison: a NaN never matches.
    if (position.x == m_targetPoint.position.x && position.z == m_targetPoint.position.z) return 0;
    return -1;
}

BOOL CGameCore::IsTownFeatureOn() const {
    return m_targetPoint.featureWord != 0 && IsFieldKindForTownFeature(m_map.GetFieldKind());
}

namespace {
// The tests that every kind of world input shares.
BOOL PlayerMayAct(CGameCore& core) {
    CMvCharacter& player = core.GetPlayer();
    // The model (the ship model at sea) must be there; whether it is busy the
    // models will tell once they play actions.
    if (IsSpecialFieldMode() ? player.GetShipModel() == NULL : player.GetModel() == NULL) return FALSE;
    IWorldSceneLink* scene = GetWorldSceneLink();
    if (scene == NULL || GetCommandController().GetCurrentScene() != scene) return FALSE;
    if (IsBlackoutShown() || GetLandBattleFallState() != 0 || IsWarpInFieldUnderway()) return FALSE;
    return player.IsPresent();
}
}  // namespace

BOOL CGameCore::CanTakeWorldInput() {
    if (!PlayerMayAct(*this) || IsAppEventRunning()) return FALSE;
    return !GetWorldSceneLink()->IsSceneBusy();
}

BOOL CGameCore::CanTakeEventWindowInput() {
    if (!PlayerMayAct(*this)) return FALSE;
    return !GetWorldSceneLink()->IsSceneBusy();
}

BOOL CGameCore::CanOpenCommand() {
    if (!PlayerMayAct(*this)) return FALSE;
    const CCommandController& controller = GetCommandController();
    if (controller.IsCommandRunning() || controller.HasPendingRequest() || IsAppEventRunning()) return FALSE;
    return FunctionWindowMapWord() == 0;
}

int CGameCore::GetItemClassValue(DWORD itemId) const {
    // The item's maximum durability, from the record of its class.
    const int itemClass = GetIdClass(itemId);
    if (itemClass >= 0 && itemClass <= 5) {
        const CDataEquipment* record = m_tables.m_equipmentTable.Find(itemId);
        return record ? record->m_field2[4] : 0;
    }
    switch (itemClass) {
    case 6: {
        const CDataSail* record = m_tables.m_sailTable.Find(itemId);
        return record ? record->m_field1[3] : 0;
    }
    case 7: {
        const CDataCannon* record = m_tables.m_cannonTable.Find(itemId);
        return record ? record->m_field1[6] : 0;
    }
    case 8: {
        const CDataExtraArmor* record = m_tables.m_extraArmorTable.Find(itemId);
        return record ? record->m_field2 : 0;
    }
    case 9: {
        const CDataSpecialEquip* record = m_tables.m_specialEquipTable.Find(itemId);
        return record ? record->m_field1[2] : 0;
    }
    case 10: {
        const CDataFigureHead* record = m_tables.m_figureHeadTable.Find(itemId);
        return record ? record->m_field1[4] : 0;
    }
    case 26: {
        const CDataShipSailorItem* record = m_tables.m_shipSailorItemTable.Find(itemId);
        return record ? record->m_field3 : 0;
    }
    default:
        return 0;
    }
}

CStringW CGameCore::GetSupplyName(int index) {
    if (index < 0 || index >= kSupplyCount) return CStringW();
    return GetItemName(kSupplyFirstItem + kSupplyItemStep * (DWORD)index);
}

CDataEmotion* CGameCore::FindEmotionByCode(WORD code) const {
    const CDataEmotionTable& table = m_tables.m_emotionTable;
    POSITION pos = table.GetStartPosition();
    while (pos != NULL) {
        UINT id = 0;
        CDataBaseObject* record = NULL;
        table.GetNextAssoc(pos, id, record);
        CDataEmotion* emotion = static_cast<CDataEmotion*>(record);
        if (emotion->m_field1[1] == code) return emotion;
    }
    return NULL;
}

BOOL CGameCore::IsInIdSet(UINT id) const {
    for (INT_PTR i = 0; i < m_idSet.GetSize(); ++i)
        if (m_idSet[i] == id) return TRUE;
    return FALSE;
}

void CGameCore::CountFrame(int step) {
    if (step == 0)
        m_frameCounter = 0;
    else
        ++m_frameCounter;
}

UINT GetEmotionTextId(const CDataEmotion& emotion, int which) {
    static const UINT kOffsets[4] = {10000, 11000, 12000, 13000};
    return which >= 0 && which < 4 ? emotion.m_id + kOffsets[which] : 0;
}

CStringW& FitTextToWidth(CStringW& out, LPCWSTR text, int width) {
    out = text;
    RECT rect = {0, 0, 0, 0};
    CalcTextRect(out, rect, -1, 0, 0);
    if (rect.right - rect.left <= width) return out;
    do {
        out.Truncate(out.GetLength() - 1);
        rect.left = rect.top = rect.right = rect.bottom = 0;
        CalcTextRect(out, rect, -1, 0, 0);
    } while (!out.IsEmpty() && rect.right - rect.left > width - kEllipsisRoomPx);
    out += GetMessageText(kEllipsisText);
    return out;
}
