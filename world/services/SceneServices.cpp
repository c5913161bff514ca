#include "platform/pch.h"

#include "world/services/SceneServices.h"

#include "data/mempack/MemPack.h"
#include "data/records/SceneParamTable.h"
#include "world/services/CharacterServices.h"
#include "world/services/ServiceCallObserver.h"

namespace {
CMainScene* g_mainScene = NULL;
}  // namespace

void CInstanceDungeonInfo::Reset() {
    Clear();
    NotifyServiceCall("InstanceDungeon::Reset");
}

void CInstanceDungeonInfo::Clear() {
    m_mode = 0;
    m_secondFlag = 0;
    m_level = 0;
    m_fieldId = 0;
    m_flagA = 0;
    m_flagB = 0;
    memset(m_areas, 0, sizeof(m_areas));
    memset(m_marks, 0, sizeof(m_marks));
    m_timer = -1.0f;
}

IMPLEMENT_DYNCREATE(CMainScene, CBaseScene)

CMainScene::CMainScene()
    : m_busy(0), m_bFlowLocked(FALSE), m_dragBits(0), m_bHasCamera(FALSE), m_nParamOverride(-1), m_nParamDefault(-1),
      m_sceneFlags(0), m_bOverlayTile(FALSE) {}
CMainScene::~CMainScene() {}

void CMainScene::UpdateCameraAspect() { NotifyServiceCall("UpdateCameraAspect"); }

const SSceneParamRecord* CMainScene::GetSceneParamRecord() const {
    return SelectSceneParamRecord(m_nParamOverride, m_nParamDefault);
}

void CMainScene::AddCharacterModel(CMvCharacter* character) {
    NotifyServiceCall("AddCharacterModel(%d)", character ? character->GetID() : 0);
}
void CMainScene::RemoveCharacterModel(int id) { NotifyServiceCall("RemoveCharacterModel(%d)", id); }
void CMainScene::AttachCharacterObject(CMvCharacter* character) {
    NotifyServiceCall("AttachCharacterObject(%d)", character ? character->GetID() : 0);
}
void CMainScene::DetachCharacterObject(int id) { NotifyServiceCall("DetachCharacterObject(%d)", id); }
void CMainScene::RemoveShownName(int id) { NotifyServiceCall("RemoveShownName(%d)", id); }
void CMainScene::SetWorldEntered() {
    m_sceneFlags |= kWorldEntered;
    OnWorldReady();
}
void CMainScene::SetPhenomenon(BOOL on, DWORD id, const D3DXVECTOR4& position, DWORD value, BYTE kind) {
    NotifyServiceCall("MainScene::SetPhenomenon(%d,%lu,%.1f,%.1f,%lu,%u)", on ? 1 : 0, (unsigned long)id, position.x,
                      position.z, (unsigned long)value, kind);
}
void CMainScene::StartLoreScenePath(int record, WORD id, DWORD value, const D3DXVECTOR4& position, BYTE kind) {
    NotifyServiceCall("MainScene::StartLoreScenePath(%d,%u,%lu,%.1f,%.1f,%u)", record, id, (unsigned long)value,
                      position.x, position.z, kind);
}
void CMainScene::StartPursuitProduction(DWORD id, const D3DXVECTOR4& direction) {
    NotifyServiceCall("MainScene::StartPursuitProduction(%lu,%.2f,%.2f)", (unsigned long)id, direction.x, direction.z);
}
void CMainScene::OnWorldReady() { NotifyServiceCall("MainScene::OnWorldReady"); }

CMainScene* GetMainScene() { return g_mainScene; }
void SetMainScene(CMainScene* scene) { g_mainScene = scene; }
// Neither is shown or under way until the world scene's effects are built.
BOOL IsBlackoutShown() { return AnswerServiceQuery("IsBlackoutShown", FALSE); }
BOOL IsWarpInFieldUnderway() { return AnswerServiceQuery("IsWarpInFieldUnderway", FALSE); }
void ClearShortcutTable() { NotifyServiceCall("ClearShortcutTable"); }
