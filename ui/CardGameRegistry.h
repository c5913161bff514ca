// The card-game window registry: the one place that opens and closes the card
// poker and card battle dialogs in a world scene, and keeps the heads-up
// interface and the chat window out of the way meanwhile.
#pragma once

class CMainScene;
class CMvBaseWindow;

// What the registry needs from above it: the main frame's chat window and the
// card dialogs themselves. Without a host the chat is left as it is and no
// dialog can be created.
class ICardGameHost
{
public:
    virtual ~ICardGameHost() {}
    virtual void CollapseChat() = 0;
    virtual void RestoreChat() = 0;
    // Constructs the dialog and creates it centred on the desktop (window ids
    // 30224 poker, 30225 battle); NULL when creation fails, nothing left over.
    virtual CMvBaseWindow* CreateCardPokerDlg() = 0;
    virtual CMvBaseWindow* CreateCardBattleDlg() = 0;
};

class CCardGameRegistry
{
public:
    enum {
        kPokerTitleId = 95, kPokerTextId = 6515,
        kBattleTitleId = 107, kBattleTextId = 6516,
        kFleetPanelPart = 0, kWorldClockPart = 1,
    };

    CCardGameRegistry();
    ~CCardGameRegistry();

    void SetHost(ICardGameHost* host) { m_pHost = host; }
    // The main scene registers when it starts and leaves when it ends.
    void SetScene(CMainScene* scene) { m_pScene = scene; }
    void LeaveScene(CMainScene* scene);
    CMainScene* GetScene() const { return m_pScene; }

    void OpenCardPoker();
    void OpenCardBattle();
    // Both close whichever game is open.
    void CloseCardPoker();
    void CloseCardBattle();
    BOOL IsActive() const { return m_dwActive != 0; }
    // Destroys and deletes every registered dialog and removes the title window.
    void CloseAll();
    // The registered dialog of a window id, NULL without one.
    CMvBaseWindow* FindWindow(int windowId) const;
    int GetWindowCount() const { return (int)m_windows.GetCount(); }

private:
    CCardGameRegistry(const CCardGameRegistry&);
    CCardGameRegistry& operator=(const CCardGameRegistry&);

    void Open(int titleId, int textId, BOOL poker);
    void Close();

    CMap<int, int, CMvBaseWindow*, CMvBaseWindow*&> m_windows;
    CMainScene* m_pScene;
    DWORD m_dwActive;
    ICardGameHost* m_pHost;
};

CCardGameRegistry& GetCardGameRegistry();
