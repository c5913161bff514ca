// The world select dialog: the worlds of the login server's list sorted by
// the server's order key, each with its crowding, the last chosen world
// preselected. The world select scene polls its result (3 none, 0 decided,
// 2 back) and acts on it.
#pragma once

#include <vector>

#include "login/dialogs/StartupWindow.h"
#include "login/scenes/LoginSceneHost.h"
#include "ui/MessageWindow.h"
#include "ui/command/SelectionList.h"

class CListGmsvWorldItem : public CSelectListItem
{
public:
    enum { kPrimName = 1, kPrimCrowding = 3 };
    enum { kGrey = 0xFFA6A6A6 };

    explicit CListGmsvWorldItem(const SLoginWorld* world);
    void Render(const RECT* rowRect, CDrawPrimitiveLink* link) override;
    const SLoginWorld* GetWorld() const { return m_pWorld; }

    // The crowding text's message id and colour for a player count (a
    // negative count: closed or not choosable, in the row's colour).
    static void GetCrowding(int count, DWORD rowColor, UINT* messageId, DWORD* color);

private:
    const SLoginWorld* m_pWorld;
};

class CListGmsvWorld : public CListBaseChild
{
    DECLARE_DYNAMIC(CListGmsvWorld)

public:
    enum { kRowHeight = 24, kMinRowWidth = 244 };

    CListGmsvWorld();
    // Rows for a copy of the worlds; the scroll positions are kept.
    void SetWorlds(const std::vector<SLoginWorld>& worlds);
    const SLoginWorld* GetWorld(int row) const;

private:
    std::vector<SLoginWorld> m_worlds;
};

class CWorldSelectDialog : public CStartupWindow
{
    DECLARE_DYNAMIC(CWorldSelectDialog)

public:
    enum EResult { kDecided = 0, kBack = 2, kNone = 3 };
    enum {
        kWindowId = 10007,
        kStyle = 0x10,
        kListId = 14000,
        kDecideId = 12000,
        kBackId = 12001,
        kCloseId = 12002,
        kWidth = 308,
        kHeight = 456,
        kIdleTimeoutMs = 300000,
    };

    CWorldSelectDialog();

    // Builds the list and creates the dialog centred on the screen.
    BOOL Show(BOOL lockedAllowed);
    void BuildWorldList();
    BOOL IsSelectable(const SLoginWorld* world) const;
    // The selected date status without a running play period: only worlds
    // with rules count.
    static BOOL IsWithoutPlayPeriod(int dateStatus) { return dateStatus == 3 || dateStatus == 5; }
    // The permission to choose locked worlds, as the rows read it.
    static BOOL IsLockedWorldAllowed();

    void OnCreate() override;
    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    BOOL Close(int code) override;

    int m_nResult;

    const std::vector<SLoginWorld>& GetWorlds() const { return m_worlds; }
    CListGmsvWorld& GetList() { return m_list; }
    CYesNoWindow& GetConfirmBox() { return m_confirm; }

private:
    void Decide();
    void OnSelectionChanged();
    void EnableDecide(const SLoginWorld* world);
    void RestartIdleTimer();

    BOOL m_bLockedAllowed;
    std::vector<SLoginWorld> m_worlds;
    CListGmsvWorld m_list;
    DWORD m_dwIdleStart;
    CYesNoWindow m_confirm;
};
