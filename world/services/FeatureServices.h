// Services of the feature subsystems (command controller, panels, card games,
// company, friends, school, discoveries, tavern, text layout) that the world
// state relies on. All are built above the world state; until they land the
// world state carries minimal versions here, which keep what it reads or
// writes and record what they are asked (StandInLog).
#pragma once

class CMainScene;

// The command controller.
class CCommandController {
public:
    CCommandController() : m_currentScene(NULL), m_runningCommand(0), m_pendingRequest(-1), m_listClears(0) {}
    CMainScene* GetCurrentScene() const { return m_currentScene; }
    BOOL IsCommandRunning() const { return m_runningCommand != 0; }
    BOOL HasPendingRequest() const { return m_pendingRequest != -1; }
    void ClearReplyList() { ++m_listClears; }

    CMainScene* m_currentScene;
    int m_runningCommand;
    int m_pendingRequest;
    int m_listClears;
};
CCommandController& GetCommandController();

// The heads-up panels, by part id and mask.
class COperationManager {
public:
    COperationManager() : m_parts(0) {}
    BOOL HasPart(int part) const;
    void RemoveParts(DWORD mask);
    void CreateParts(DWORD mask);
    int SendToParts(int part, int message, LPARAM argument);
    DWORD m_parts;  // bit n: part n exists
};
COperationManager& GetOperationManager();

// Card-game states.
class CCardPokerInfo {
public:
    CCardPokerInfo() : m_clears(0), m_resets(0) {}
    void RemoveAll() { ++m_clears; }
    void Reset() { ++m_resets; }
    int m_clears;
    int m_resets;
};
class CCardBattleInfo {
public:
    CCardBattleInfo() : m_clears(0), m_resets(0) {}
    void RemoveAll() { ++m_clears; }
    void Reset() { ++m_resets; }
    int m_clears;
    int m_resets;
};

// Per-login lists of the features, which the game core only empties.
#define MRV_EMPTIED_LIST(name)                     \
    class name {                                   \
    public:                                        \
        name() : m_clears(0) {}                    \
        void RemoveAll() { ++m_clears; }           \
        int m_clears;                              \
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
