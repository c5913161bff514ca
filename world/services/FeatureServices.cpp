#include "platform/pch.h"

#include "world/services/FeatureServices.h"

#include "models/character/MvCharacter.h"
#include "protocol/CharacterRequests.h"
#include "protocol/MvSocket.h"
#include "world/GameCore.h"
#include "world/services/ChatServices.h"
#include "world/services/NetServices.h"
#include "world/services/ServiceCallObserver.h"

#include <map>

namespace {
// Width of one text unit in the stand-in measure.
const int kUnitWidthPx = 8;


int Sent(const char* line) { return OfferServiceRequest("%s", line); }
}  // namespace

BOOL CCommandController::ExecuteMenuCommand(int id, BOOL withSound) {
    NotifyServiceCall("ExecuteMenuCommand(%d,%d)", id, withSound ? 1 : 0);
    return FALSE;
}

void CCommandController::ClearPending(BOOL keepTarget) {
    m_pendingRequest = -1;
    NotifyServiceCall("ClearPending(%d)", keepTarget ? 1 : 0);
}

void CCommandController::AnswerYesNo(BOOL yes) { NotifyServiceCall("AnswerYesNo(%d)", yes ? 1 : 0); }
void CCommandController::EndCommand(int closeWindows, int restoreInterface) {
    NotifyServiceCall("EndCommand(%d,%d)", closeWindows, restoreInterface);
}
void CCommandController::RequestUseItemFromFrame() { NotifyServiceCall("RequestUseItemFromFrame"); }
void CCommandController::UpdateGMReportWindow(int result) { NotifyServiceCall("UpdateGMReportWindow(%d)", result); }
void CCommandController::UpdateGMCallWindow() { NotifyServiceCall("UpdateGMCallWindow"); }
void CCommandController::UpdateGMEnvironmentWindow(BOOL flag) {
    NotifyServiceCall("UpdateGMEnvironmentWindow(%d)", flag ? 1 : 0);
}

namespace {
// The player's character as the posture request sees it. The character does
// not carry the state byte, the ground attribute or the blocking states yet:
// it answers as one that may not lie down in place (posture 3 stays 3) and
// whose seat postures are not sent.
class CPlayerPostureCharacter : public IPostureCharacter {
public:
    explicit CPlayerPostureCharacter(CMvCharacter& character) : m_character(character) {}
    bool HasBodyMode() const override { return m_character.HasBodyMode() != FALSE; }
    bool IsBodyMode5() const override { return m_character.IsBodyMode5() != FALSE; }
    bool CheckPlace(bool take) override {
        SWalkSeat seat;
        return m_character.FindSeat(&seat, take ? TRUE : FALSE) != FALSE;
    }
    bool IsStateBit0Set() const override { return false; }
    int GetGroundAttribute() const override { return 0; }
    bool SetPosture(int posture) override { return m_character.SetPosture(posture) != FALSE; }
    bool CanChangePosture() const override { return false; }
    bool IsPlaced() const override { return (m_character.m_seatFlags & 1) != 0; }
    void ClearPlaced() override { m_character.m_seatFlags &= static_cast<BYTE>(~1); }

private:
    CMvCharacter& m_character;
};
}  // namespace

int SendPosture(BYTE posture, BYTE apply) {
    CMvSocket* socket = GetConnectedGameSocket();
    CGameCore* core = GetGameCore();
    if (socket != NULL && core != NULL) {
        CPlayerPostureCharacter character(core->GetPlayer());
        return SendPosture(*socket, character, posture, apply != 0);
    }
    return OfferServiceRequest("SendPosture(%u,%u)", posture, apply);
}
int SendCharacter98() {
    if (CMvSocket* socket = GetConnectedGameSocket()) return socket->SendCharacter98();
    return Sent("SendCharacter98");
}
int SendCharacter71() {
    if (CMvSocket* socket = GetConnectedGameSocket()) return SendCharacter71(*socket);
    return Sent("SendCharacter71");
}
int SendCharacter74() {
    if (CMvSocket* socket = GetConnectedGameSocket()) return SendCharacter74(*socket);
    return Sent("SendCharacter74");
}
int SendCharacter112() {
    if (CMvSocket* socket = GetConnectedGameSocket()) return SendCharacter112(*socket);
    return Sent("SendCharacter112");
}
int SendCharacter65(DWORD entryId) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return SendCharacter65(*socket, static_cast<uint16_t>(entryId));
    return OfferServiceRequest("SendCharacter65(%lu)", (unsigned long)entryId);
}
int SendLogin2(WORD value) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return socket->SendLogin2(value);
    return OfferServiceRequest("SendLogin2(%u)", value);
}
int SendLandBattleCommand9() { return Sent("SendLandBattleCommand9"); }
int SendFlagCommand(WORD commandId, BYTE flag, DWORD value) {
    if (flag > 1 || value == 0)
        return -1;
    return OfferServiceRequest("SendFlagCommand(%u,%u,%lu)", commandId, flag, (unsigned long)value);
}
int SendCommand450() { return Sent("SendCommand450"); }

// Neither party request may go out until the party code is built.
BOOL CanRequestCharacter71() { return AnswerServiceQuery("CanRequestCharacter71", FALSE); }
BOOL CanRequestCharacter74() { return AnswerServiceQuery("CanRequestCharacter74", FALSE); }

SPlayerShortcutState& GetPlayerShortcutState() {
    static SPlayerShortcutState state = {};
    return state;
}
void StartPlayerAction199(BOOL withNotice) { NotifyServiceCall("StartAction199(%d)", withNotice ? 1 : 0); }
void PlayPlayerShipSoundAbove(WORD soundId) { NotifyServiceCall("PlaySoundAbove(%u)", soundId); }

void QueueMessageAffair(int textId, int kind, int argument) {
    NotifyServiceCall("QueueMessageAffair(%d,%d,%d)", textId, kind, argument);
}
void QueueMessageAffair1(const CChatLineInfo& line) {
    NotifyServiceCall("QueueMessageAffair1(%lu,%lu)", (unsigned long)line.m_type, (unsigned long)line.m_code);
}

void CCommandController::OnReply(int sequence, BOOL rebuild) {
    NotifyServiceCall("CommandController::OnReply(%d,%d)", sequence, rebuild ? 1 : 0);
}
void CCommandController::ShowCharaNameResult(int sequence, int result) {
    NotifyServiceCall("CommandController::ShowCharaNameResult(%d,%d)", sequence, result);
    if (result < 0) QueueMessageAffair(result == -1027 ? 5110 : 5118, 2, 0);
}
void CCommandController::UpdateCharaRenameWindow(int sequence, int result) {
    NotifyServiceCall("CommandController::UpdateCharaRenameWindow(%d,%d)", sequence, result);
}
void CCommandController::OnCharaItemList(const CObject* list) {
    NotifyServiceCall("CommandController::OnCharaItemList(%d)", list != NULL ? 1 : 0);
}
void CCommandController::OnQuickSlotList(const CObject* list) {
    NotifyServiceCall("CommandController::OnQuickSlotList(%d)", list != NULL ? 1 : 0);
}
void CCommandController::TakeActionResult(DWORD value, BYTE flag) {
    NotifyServiceCall("CommandController::TakeActionResult(%lu,%d)", (unsigned long)value, flag);
}
void CCommandController::SetSelfCommandList(int sequence, const CObject* list) {
    NotifyServiceCall("CommandController::SetSelfCommandList(%d,%d)", sequence, list != NULL ? 1 : 0);
}
void CCommandController::TakeTownActionResult(DWORD value) {
    NotifyServiceCall("CommandController::TakeTownActionResult(%lu)", (unsigned long)value);
}
void CCommandController::Attach(IWorldSceneLink* scene) { m_currentScene = scene; }

void CCommandController::Detach(IWorldSceneLink* scene) {
    NotifyServiceCall("CommandController::Detach(%d)", scene != NULL ? 1 : 0);
    if (scene != NULL && m_currentScene == scene) m_currentScene = NULL;
}

void RefreshFleetPanel() { NotifyServiceCall("RefreshFleetPanel"); }
void TakeSkillReply(const CObject* skills) { NotifyServiceCall("TakeSkillReply(%d)", skills != NULL ? 1 : 0); }
void TakeQuickSlotUseReply(const CObject* use) {
    NotifyServiceCall("TakeQuickSlotUseReply(%d)", use != NULL ? 1 : 0);
}

CCommandController& GetCommandController() {
    static CCommandController controller;
    return controller;
}

int ResetCommandController() {
    CCommandController& controller = GetCommandController();
    controller.m_runningCommand = 0;
    controller.m_pendingRequest = -1;
    NotifyServiceCall("ResetCommandController");
    return 0;
}

void COperationManager::HideParts() {
    m_bHidden = TRUE;
    NotifyServiceCall("HideParts");
}

void COperationManager::ShowParts() {
    m_bHidden = FALSE;
    NotifyServiceCall("ShowParts");
}

BOOL COperationManager::HasPart(int part) const { return part >= 0 && part < 32 && (m_parts & (1u << part)) != 0; }

void COperationManager::RemoveParts(DWORD mask) {
    m_parts &= ~mask;
    NotifyServiceCall("RemoveParts(%08lx)", (unsigned long)mask);
}

void COperationManager::CreateParts(DWORD mask) {
    m_parts |= mask;
    NotifyServiceCall("CreateParts(%08lx)", (unsigned long)mask);
}

int COperationManager::SendToParts(int part, int message, LPARAM argument) {
    NotifyServiceCall("SendToParts(%d,%d,%ld)", part, message, (long)argument);
    return HasPart(part) ? 1 : 0;
}

COperationManager& GetOperationManager() {
    static COperationManager manager;
    return manager;
}

void ForgetTavernDrinkSelections() { NotifyServiceCall("ForgetTavernDrinkSelections"); }

void CalcTextRect(LPCWSTR text, RECT& rect, int maxWidth, int lineGap, DWORD flags) {
    (void)maxWidth;
    (void)lineGap;
    (void)flags;
    int units = text ? (int)wcslen(text) : 0;
    rect.right = rect.left + units * kUnitWidthPx;
    rect.bottom = rect.top + 16;
}
