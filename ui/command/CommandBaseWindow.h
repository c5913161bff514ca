// The bases of the command windows, the windows a player works in after
// choosing a command at a facility or on a person. Every command window is
// centred above the world screen's bottom bar, has a frame brush and a row of
// image buttons at its bottom right that stays in place when it is resized,
// and runs at most one server request at a time: the waited time counts
// while no error box is open, a failed reply or more than 10,000 ms without
// one shows the error box, and closing the error box closes the window.
#pragma once

#include <list>

#include "ui/MessageWindow.h"
#include "ui/NeonWindow.h"
#include "ui/command/SideMenu.h"

class CCommandButtonBackBrush;

// A bottom-row button: image and command id.
struct SCommandButtonDef
{
    int imageId;
    UINT commandId;
};

// A button at its own place; with alignRight, x is its right edge.
struct SButtonPlace
{
    int imageId;
    UINT commandId;
    int x;
    int y;
    BOOL alignRight;
};

// The bottom button row kept for resizing.
struct SResize
{
    struct SButton
    {
        UINT commandId;
        int fromRight;   // the left edge's distance from the client's right edge
        int fromBottom;  // the top's distance from the client's bottom
        int width;
        int height;
    };

    SResize() : present(FALSE), rowRect() {}
    void Clear()
    {
        present = FALSE;
        buttons.clear();
    }

    BOOL present;
    RECT rowRect;
    std::list<SButton> buttons;
};

// The side menu is never given rows yet, so its hooks are driven by nothing.
class CMvCmdBaseWindow : public CMvBaseWindow, public ISideMenuOwner
{
public:
    void OnSideMenuSelect(const SSideMenuEntry* entry) override;
    void OnSideMenuHover(const SSideMenuEntry* entry) override;
    BOOL HasSideMenu(int commandValue) override;
    virtual void* GetSideMenuStates(int* count);
    virtual const SSideMenuEntry* GetSideMenuItems(int* count);
    virtual void OnSideMenuCommand(int value);
    virtual BOOL IsSideMenuItemActive(int entry, UINT windowId);

    // Activate unless a modal window is open.
    void ActivateUnlessModal();
    // Tells OnSideMenuHover of the side menu's hovered row, when there is one.
    void UpdateSideMenuHover();
    CSideMenu& GetSideMenu() { return m_sideMenu; }

    void OnDisplayChange() override { Close(0); }
    BOOL CanClose() override { return TRUE; }
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override {}

protected:
    CSideMenu m_sideMenu;
};

class CCommandBaseWindow : public CMvCmdBaseWindow
{
public:
    enum
    {
        kErrorBoxId = 17031,
        kNetWaitId = 17032,
        kNetWaitTextId = 1271,
        kRequestFailedTextId = 2547,
        kNoReplyTextId = 2587,
        kRequestTimeoutMs = 10000,
        kBottomBarHeight = 104,
        kPlainStyle = 0x10000,  // plain frame brush and a grey button strip
        kButtonStyle = 0x100000,
        kErrorBoxMode = 1,
    };

    static const UINT kNoRequest = 0xFFFFFFFF;

    CCommandBaseWindow();
    ~CCommandBaseWindow() override;

    // Centres a rectangle of that size on the screen above the bottom bar.
    static void CenterCommandRect(RECT* rect);

    void CreateButtonRow(const SCommandButtonDef* defs, int count, int extra);
    void CreateButtons(const SButtonPlace* defs, int count, DWORD style);
    void CreateButtonsEx(const SButtonPlace* defs, int count, DWORD style, int extra);
    void CreateSkinButtons(const SButtonPlace* defs, int count, int set, int skin, DWORD style, int extra);
    void CreateButtonsAt(const SCommandButtonDef* defs, UINT count, const POINT* origin, DWORD style, int extra);

    BOOL BeginRequest(UINT requestId);
    void EndRequest(BOOL result);
    void ClearRequest();
    BOOL HasPendingRequest() const { return m_pendingRequest != kNoRequest; }
    UINT GetPendingRequest() const { return m_pendingRequest; }
    BOOL GetRequestResult() const { return m_requestResult; }
    int GetWaitedMs() const { return m_waitedMs; }
    // TRUE (and the error box shows) after more than 10,000 ms of waiting.
    BOOL CheckRequestTimeout();

    // Drops the text when the error box is already open.
    void ShowErrorMessage(LPCWSTR text);
    BOOL IsConfirmOpen() const { return m_confirm.IsCreated(); }
    void ShowNetWait(int x, int y);
    void HideNetWait();

    virtual BOOL OnRequestResult(int result, UINT requestId);
    virtual BOOL UpdateState() { return FALSE; }

    CConfirmWindow& GetConfirm() { return m_confirm; }
    CMvNetWaitWindow& GetNetWait() { return m_netWait; }
    CMvPopupNeonWindow& GetPopupNeon() { return m_popupNeon; }
    CCommandButtonBackBrush* GetButtonBack() const { return m_pButtonBack; }
    const SResize& GetRowLayout() const { return m_rowLayout; }

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;

private:
    void PlaceButtons(const SButtonPlace* defs, int count, DWORD style, CStillCache* cache, int skin);

    CCommandButtonBackBrush* m_pButtonBack;
    SResize m_rowLayout;
    UINT m_pendingRequest;
    int m_waitedMs;
    BOOL m_requestResult;
    CMvNetWaitWindow m_netWait;
    CConfirmWindow m_confirm;
    CMvPopupNeonWindow m_popupNeon;
};

// The legacy command window: always 782 x 428 above the bottom bar, in the
// legacy look, on a tiled picture unless plain.
class CCommandLegacyBaseWindow : public CCommandBaseWindow
{
public:
    enum
    {
        kWidth = 782,
        kHeight = 428,
        kStyle = kStyleClosable,
        kTileStillSet = 3,
        kTileGroup = 33,
        kTileCount = 28,
        kTileColumns = 7,
        kTileSize = 128,
        kTileTop = 24,
    };

    CCommandLegacyBaseWindow();

    BOOL CreateCentered(UINT id, CDxWindow* parent);
    // The rectangle, kind and style are the legacy window's own.
    BOOL Create(const RECT* rect, int kind, DWORD style, UINT id, CDxWindow* parent) override;

    void OnCreate() override;
    void CreateFrameBrush() override;
};

// The command controller's yes/no question: not modal, answered through the
// controller, which destroys it.
class CCommandYesNoWindow : public CYesNoWindow
{
public:
    enum { kWindowId = 30000, kStyle = kStyleFocusable | kStyleClosable | kStyleBorder };  // 0x58

    CCommandYesNoWindow() : m_a(0), m_b(0), m_c(0), m_d(0) {}

    BOOL Create(CDxWindow* parent, LPCWSTR text, DWORD a, WORD b, WORD c, DWORD d, int defaultButton);
    using CYesNoWindow::Create;

    DWORD GetA() const { return m_a; }
    WORD GetB() const { return m_b; }
    WORD GetC() const { return m_c; }
    DWORD GetD() const { return m_d; }

    BOOL Close(int code) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

private:
    DWORD m_a;
    WORD m_b;
    WORD m_c;
    DWORD m_d;
};

// A modal box that only shows a glowing wait message.
class CCommandBaseNetFlowWindow : public CMvBaseWindow
{
public:
    enum { kNetWaitId = 10090, kMargin = 16 };

    explicit CCommandBaseNetFlowWindow(int messageId = CCommandBaseWindow::kNetWaitTextId);
    ~CCommandBaseNetFlowWindow() override;

    BOOL Create(UINT id, CDxWindow* parent);
    using CDxWindow::Create;

    CMvNetWaitWindow& GetNetWait() { return m_netWait; }

    void OnCreate() override;

private:
    int m_messageId;
    CMvNetWaitWindow m_netWait;
};
