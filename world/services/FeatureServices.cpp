#include "platform/pch.h"

#include "world/services/FeatureServices.h"

#include "world/services/ChatServices.h"
#include "world/services/StandInLog.h"

#include <map>

namespace {
// Width of one text unit in the stand-in measure.
const int kUnitWidthPx = 8;

BOOL g_requestsRefused = FALSE;
int g_sequence = 0;
BOOL g_seaPartyAllowed = FALSE;
BOOL g_landPartyAllowed = FALSE;
DWORD g_ownWorldId = 0;
std::map<DWORD, CStringW>& WorldNames() {
    static std::map<DWORD, CStringW> names;
    return names;
}

int Sent(const char* line) {
    if (g_requestsRefused) {
        StandInLogAdd("%s refused", line);
        return -1;
    }
    StandInLogAdd("%s", line);
    return ++g_sequence;
}
}  // namespace

BOOL CCommandController::ExecuteMenuCommand(int id, BOOL withSound) {
    StandInLogAdd("ExecuteMenuCommand(%d,%d)", id, withSound ? 1 : 0);
    return m_bMenuOffered;
}

void CCommandController::ClearPending(BOOL keepTarget) {
    m_pendingRequest = -1;
    StandInLogAdd("ClearPending(%d)", keepTarget ? 1 : 0);
}

void CCommandController::RequestUseItemFromFrame() { StandInLogAdd("RequestUseItemFromFrame"); }
void CCommandController::UpdateGMReportWindow(int result) { StandInLogAdd("UpdateGMReportWindow(%d)", result); }
void CCommandController::UpdateGMCallWindow() { StandInLogAdd("UpdateGMCallWindow"); }
void CCommandController::UpdateGMEnvironmentWindow(BOOL flag) {
    StandInLogAdd("UpdateGMEnvironmentWindow(%d)", flag ? 1 : 0);
}

int SendPosture(BYTE posture, BYTE flag) {
    char line[48];
    sprintf(line, "SendPosture(%u,%u)", posture, flag);
    return Sent(line);
}
int SendCharacter98() { return Sent("SendCharacter98"); }
int SendCharacter71() { return Sent("SendCharacter71"); }
int SendCharacter74() { return Sent("SendCharacter74"); }
int SendCharacter112() { return Sent("SendCharacter112"); }
int SendCharacter65(DWORD entryId) {
    char line[48];
    sprintf(line, "SendCharacter65(%lu)", (unsigned long)entryId);
    return Sent(line);
}
int SendLogin2(WORD value) {
    char line[48];
    sprintf(line, "SendLogin2(%u)", value);
    return Sent(line);
}
int SendLandBattleCommand9() { return Sent("SendLandBattleCommand9"); }
int SendFlagCommand(WORD commandId, BYTE flag, DWORD value) {
    if (flag > 1 || value == 0)
        return -1;
    char line[64];
    sprintf(line, "SendFlagCommand(%u,%u,%lu)", commandId, flag, (unsigned long)value);
    return Sent(line);
}
int SendCommand450() { return Sent("SendCommand450"); }
void SetFrameRequestsRefused(BOOL refused) { g_requestsRefused = refused; }

BOOL CanRequestCharacter71() { return g_seaPartyAllowed; }
BOOL CanRequestCharacter74() { return g_landPartyAllowed; }
void SetPartyRequestsAllowed(BOOL sea, BOOL land) {
    g_seaPartyAllowed = sea;
    g_landPartyAllowed = land;
}

SPlayerShortcutState& GetPlayerShortcutState() {
    static SPlayerShortcutState state = {};
    return state;
}
void StartPlayerAction199(BOOL withNotice) { StandInLogAdd("StartAction199(%d)", withNotice ? 1 : 0); }
void PlayPlayerShipSoundAbove(WORD soundId) { StandInLogAdd("PlaySoundAbove(%u)", soundId); }

DWORD CWorldNameTable::GetOwnWorldId() { return g_ownWorldId; }
void CWorldNameTable::SetOwnWorldId(DWORD id) { g_ownWorldId = id; }
CStringW CWorldNameTable::GetName2(DWORD worldId) {
    std::map<DWORD, CStringW>::const_iterator it = WorldNames().find(worldId);
    return it != WorldNames().end() ? it->second : CStringW();
}
void CWorldNameTable::SetName2(DWORD worldId, LPCWSTR name) { WorldNames()[worldId] = name; }
void CWorldNameTable::Clear() {
    WorldNames().clear();
    g_ownWorldId = 0;
}

void QueueMessageAffair(int textId, int kind, int argument) {
    StandInLogAdd("QueueMessageAffair(%d,%d,%d)", textId, kind, argument);
}
void QueueMessageAffair1(const CChatLineInfo& line) {
    StandInLogAdd("QueueMessageAffair1(%lu,%lu)", (unsigned long)line.m_type, (unsigned long)line.m_code);
}

CCommandController& GetCommandController() {
    static CCommandController controller;
    return controller;
}

BOOL COperationManager::HasPart(int part) const { return part >= 0 && part < 32 && (m_parts & (1u << part)) != 0; }

void COperationManager::RemoveParts(DWORD mask) {
    m_parts &= ~mask;
    StandInLogAdd("RemoveParts(%08lx)", (unsigned long)mask);
}

void COperationManager::CreateParts(DWORD mask) {
    m_parts |= mask;
    StandInLogAdd("CreateParts(%08lx)", (unsigned long)mask);
}

int COperationManager::SendToParts(int part, int message, LPARAM argument) {
    StandInLogAdd("SendToParts(%d,%d,%ld)", part, message, (long)argument);
    return HasPart(part) ? 1 : 0;
}

COperationManager& GetOperationManager() {
    static COperationManager manager;
    return manager;
}

void ForgetTavernDrinkSelections() { StandInLogAdd("ForgetTavernDrinkSelections"); }

void CalcTextRect(LPCWSTR text, RECT& rect, int maxWidth, int lineGap, DWORD flags) {
    (void)maxWidth;
    (void)lineGap;
    (void)flags;
    int units = text ? (int)wcslen(text) : 0;
    rect.right = rect.left + units * kUnitWidthPx;
    rect.bottom = rect.top + 16;
}
