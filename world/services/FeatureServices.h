// Services of the feature subsystems (command controller, panels, card games,
// company, friends, school, discoveries, tavern, text layout) that the world
// state relies on. All are built above the world state; until they land the
// world state carries minimal versions here, which keep what it reads or
// writes and record what they are asked.
#pragma once

#include "world/services/ServiceCallObserver.h"

class IWorldSceneLink;

// The command controller.
class CCommandController {
public:
    enum { kMaxEntryRequests = 4 };

    CCommandController()
        : m_currentScene(NULL), m_runningCommand(0), m_pendingRequest(-1), m_commandTarget(0),
          m_targetWorldId(0), m_entryRequests(0) {}
    IWorldSceneLink* GetCurrentScene() const { return m_currentScene; }
    BOOL IsCommandRunning() const { return m_runningCommand != 0; }
    BOOL HasPendingRequest() const { return m_pendingRequest != -1; }
    void ClearReplyList() { NotifyServiceCall("CommandController::ClearReplyList"); }

    // Runs a menu command when the menu offers it now; FALSE otherwise (always,
    // until the menus are built).
    BOOL ExecuteMenuCommand(int id, BOOL withSound);
    void ClearPending(BOOL keepTarget);
    void RequestUseItemFromFrame();
    // The name of the current target character (empty without one).
    CStringW FindTargetCharacter() const { return m_targetName; }
    BYTE GetTargetWorldId() const { return m_targetWorldId; }
    // The frame's requests for the player's pending entries (at most 4).
    void CountEntryRequest() { if (m_entryRequests < kMaxEntryRequests) ++m_entryRequests; }
    void ClearCommandTarget() { m_commandTarget = 0; }
    void UpdateGMReportWindow(int result);
    void UpdateGMCallWindow();
    void UpdateGMEnvironmentWindow(BOOL flag);
    // The answer to the controller's yes/no question. No question is asked
    // until the controller is built, so there is no answer to pass on.
    void AnswerYesNo(BOOL yes);
    // Ends the current command: its windows close and the scene's interface
    // comes back (nothing runs a command until the controller is built).
    void EndCommand(int closeWindows, int restoreInterface);

    // Replies of the character category that the controller takes. Until it
    // is built no command waits for them: each records the call only.
    void OnReply(int sequence, BOOL rebuild);
    // A name check outside the selection flow: a negative result shows its
    // system line with the error sound (5110 for -1027, else 5118).
    void ShowCharaNameResult(int sequence, int result);
    void UpdateCharaRenameWindow(int sequence, int result);
    void OnCharaItemList(const CObject* list);
    void OnQuickSlotList(const CObject* list);
    void TakeActionResult(DWORD value, BYTE flag);
    void SetSelfCommandList(int sequence, const CObject* list);
    void TakeTownActionResult(DWORD value);
    // The scene whose world the controller serves; Detach lets go only of
    // the scene it holds.
    void Attach(IWorldSceneLink* scene);
    void Detach(IWorldSceneLink* scene);
    // Pushed by the character state channel (defined with the world feature
    // stand-ins): no command runs and no window is open until the controller
    // is built, so nothing is aborted, closed or takes an answer.
    void AbortCommand();
    void CloseCommand(int closeWindows);
    BOOL UpdateSelectTradeGoodsBuyWindow();

    IWorldSceneLink* m_currentScene;
    int m_runningCommand;
    int m_pendingRequest;
    DWORD m_commandTarget;
    CStringW m_targetName;
    BYTE m_targetWorldId;
    int m_entryRequests;
};
CCommandController& GetCommandController();
// Resets the controller: its command ends and its windows close. Until the
// controller is built there is nothing to close; the answer is 0.
int ResetCommandController();

// The heads-up panels, by part id and mask. A panel has a state word; -1
// answers for a panel that does not exist.
class COperationManager {
public:
    enum { kPartCount = 32, kSkillPanel = 2, kLandBattlePanel = 6 };

    COperationManager() : m_parts(0), m_bHidden(FALSE) { for (int i = 0; i < kPartCount; ++i) m_states[i] = 0; }
    BOOL HasPart(int part) const;
    void RemoveParts(DWORD mask);
    void CreateParts(DWORD mask);
    // Hide and show the heads-up panels (the card games keep them away).
    void HideParts();
    void ShowParts();
    BOOL ArePartsHidden() const { return m_bHidden; }
    int SendToParts(int part, int message, LPARAM argument);
    int GetPartState(int part) const { return HasPart(part) ? m_states[part] : -1; }
    void SetPartState(int part, int state) { if (part >= 0 && part < kPartCount) m_states[part] = state; }
    DWORD m_parts;  // bit n: part n exists
    BOOL m_bHidden;
    int m_states[kPartCount];
};
COperationManager& GetOperationManager();

// Requests of the frame's shortcuts (categories 2, 10, 17 and 18). The leave
// request (SendLogin2), the posture (11) and sub-commands 65, 71, 74, 98 and
// 112 go out through the connected game socket; the others' senders are not
// built yet. Without a connected socket a request answers -1 unless a
// service-call observer took it.
// The player's posture; with apply set the character takes it first.
int SendPosture(BYTE posture, BYTE apply);
int SendCharacter98();
int SendCharacter71();
int SendCharacter74();
int SendCharacter112();
int SendCharacter65(DWORD entryId);
int SendLogin2(WORD value);
int SendLandBattleCommand9();
// -1 for a flag above 1 or a zero value.
int SendFlagCommand(WORD commandId, BYTE flag, DWORD value);
int SendCommand450();
// Whether the party requests of the sea and the land may be sent now.
BOOL CanRequestCharacter71();
BOOL CanRequestCharacter74();

// What the frame's shortcuts read of the player character until the model
// layer carries it.
struct SPlayerShortcutState {
    BYTE controlMode;
    DWORD companyNumber;
    BYTE companyFlags;        // bit 0: bit 1 must be set as well
    DWORD pendingEntries[4];  // ids, 0 for none
    BOOL shipOfKind4;         // the ship model's record kind is 4
    DWORD objectId;
    DWORD schoolId;           // the application's school record
};
SPlayerShortcutState& GetPlayerShortcutState();
void StartPlayerAction199(BOOL withNotice);
void PlayPlayerShipSoundAbove(WORD soundId);

// On-screen notices of the message layer: a message text of a kind, or a
// chat-log line.
class CChatLineInfo;
void QueueMessageAffair(int textId, int kind, int argument);
void QueueMessageAffair1(const CChatLineInfo& line);

// Replies that the skill panel and the quick-slot holder take; until they are
// built nothing holds skills or slots, so each records the call only.
void TakeSkillReply(const CObject* skills);
// The fleet panel redraws the player's fleet (nothing to redraw until the
// panels are built).
void RefreshFleetPanel();
void TakeQuickSlotUseReply(const CObject* use);

// Card-game states.
class CCardPokerInfo {
public:
    void RemoveAll() { NotifyServiceCall("CardPoker::RemoveAll"); }
    void Reset() { NotifyServiceCall("CardPoker::Reset"); }
};
class CCardBattleInfo {
public:
    void RemoveAll() { NotifyServiceCall("CardBattle::RemoveAll"); }
    void Reset() { NotifyServiceCall("CardBattle::Reset"); }
};

// Per-login lists of the features, which the game core only empties.
#define MRV_EMPTIED_LIST(name)                                        \
    class name {                                                      \
    public:                                                           \
        void RemoveAll() { NotifyServiceCall(#name "::RemoveAll"); } \
    };
MRV_EMPTIED_LIST(CCompanyList)
MRV_EMPTIED_LIST(CCompanyMemberElementList)
MRV_EMPTIED_LIST(CCompanyApplyList)
MRV_EMPTIED_LIST(CFriendElementList)
MRV_EMPTIED_LIST(CSchoolManager)
MRV_EMPTIED_LIST(CDiscoveryElementList)
MRV_EMPTIED_LIST(CDiscoveryCardElementList)
MRV_EMPTIED_LIST(CSkillInfoMapHolder)
MRV_EMPTIED_LIST(CInfluenceArray)
#undef MRV_EMPTIED_LIST

// One step of a quest as the quest windows show it.
class CQuestInfoStep {
public:
    CQuestInfoStep() : m_value(0) {}
    DWORD m_value;
    CStringW m_text;
};

// The tavern drink window's two remembered selections.
void ForgetTavernDrinkSelections();

// Line-breaks and measures a text (width limit -1 for none).
void CalcTextRect(LPCWSTR text, RECT& rect, int maxWidth, int lineGap, DWORD flags);
