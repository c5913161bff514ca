// The engine window: one node of the tree of rectangles that the client draws
// itself over the 3D scene. No platform window stands behind it; the window
// manager routes the frame's input to it and keeps the global window state.
// A top-level window keeps its rectangles in screen coordinates, a child
// window relative to its parent's client area.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/afx/AfxCore.h"

// Frame metrics: what a class reserves around its client area.
struct SDxFrame
{
    int captionHeight;
    int borderWidth;
    int borderHeight;
    int minClientWidth;
    int minClientHeight;
};

struct SDxMinMax
{
    int minWidth;
    int minHeight;
    int maxWidth;
    int maxHeight;
};

// What a mouse tracker's procedures see of every mouse message.
struct SDxTrackRecord
{
    UINT message;
    UINT keyFlags;
    short wheelDelta;
    int x;
    int y;
    BYTE data[40];
};

class CDxWindow;
typedef BOOL (*PFN_DX_TRACK_MSG)(CDxWindow* window, SDxTrackRecord* record);
typedef void (*PFN_DX_TRACK_TICK)(CDxWindow* window, SDxTrackRecord* record);
// A tree walk's visitor; for the pre-order walk its answer says whether to
// descend into the visited window.
typedef BOOL (*PFN_DX_WALK)(CDxWindow* window, void* param);

class CDxWindow : public CObject
{
    DECLARE_DYNAMIC(CDxWindow)

public:
    enum EKind { kTopLevel = 0, kChild = 1 };

    enum EStyle
    {
        kStyleMovable = 0x1,
        kStyleResizable = 0x2,
        kStyleCaption = 0x4,
        kStyleBorder = 0x8,
        kStyleClosable = 0x10,
        kStyleClipToParent = 0x20,
        kStyleFocusable = 0x40,
        kStyleModal = 0x80,
        kStyleTopmost = 0x100,
        kStyleBottommost = 0x200,
        kStyleMouseTransparent = 0x400,
    };

    enum EState
    {
        kStateShown = 0x1,
        kStateDisabledRequested = 0x2,
        kStateVisible = 0x10000,
        kStateDisabled = 0x20000,
    };

    enum EEdge { kEdgeTop = 1, kEdgeBottom = 2, kEdgeLeft = 4, kEdgeRight = 8 };

    // The walks over siblings and children stop after this many links, so a
    // damaged list cannot hang the client.
    static const int kMaxLinks = 1000;

    CDxWindow();
    ~CDxWindow() override;

    virtual BOOL Create(const RECT* rect, int kind, DWORD style, UINT id, CDxWindow* parent);
    virtual void DestroyWindow();
    virtual void SetSparePoint(const POINT* pt);
    virtual BOOL HitTest(const POINT* screenPt, BOOL outsideClientOnly);
    virtual BOOL HitTestClient(const POINT* screenPt);
    virtual BOOL HitTestCaption(const POINT* screenPt);
    virtual UINT HitTestSizeBorder(const POINT* screenPt);
    virtual BOOL IsClippedToParent() { return FALSE; }
    virtual const SDxFrame* GetFrame();
    virtual void OnMouseTrackEnd(PFN_DX_TRACK_MSG msgProc) { (void)msgProc; }
    virtual void ShowWindow(int cmd);
    virtual void OnDestroy();
    virtual void Update(DWORD elapsedMs) { (void)elapsedMs; }
    virtual void Draw() {}
    virtual void UpdateShown(DWORD elapsedMs) { (void)elapsedMs; }
    virtual void OnShowWindow(int cmd) { (void)cmd; }
    virtual void OnActivate(BOOL active) { (void)active; }
    virtual void OnEnable(BOOL enabled) { (void)enabled; }
    virtual void OnParentPosChanged(BOOL moved, BOOL sized) { (void)moved, (void)sized; }
    virtual void OnActivateApp(BOOL active) { (void)active; }
    virtual BOOL IsMouseTarget(const POINT* clientPt);

    // Client-area mouse handlers: the point is in client coordinates.
    virtual BOOL OnLButtonDblClk(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnLButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnLButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnRButtonDblClk(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnRButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnRButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnMButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnMButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnMouseMove(UINT, const POINT*) { return TRUE; }
    // The point stays in screen coordinates; handlers test it themselves.
    virtual BOOL OnMouseWheel(UINT, short, const POINT*) { return FALSE; }
    // Frame-area (caption and border) handlers: window coordinates.
    virtual BOOL OnNcLButtonDblClk(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcLButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcLButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcRButtonDblClk(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcRButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcRButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcMButtonDown(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcMButtonUp(UINT, const POINT*) { return TRUE; }
    virtual BOOL OnNcMouseMove(UINT, const POINT*) { return TRUE; }

    virtual BOOL OnChar(UINT, UINT, UINT) { return TRUE; }
    virtual BOOL OnSysChar(UINT, UINT, UINT) { return TRUE; }
    virtual BOOL OnKeyDown(UINT, UINT, UINT) { return TRUE; }
    virtual BOOL OnKeyUp(UINT, UINT, UINT) { return TRUE; }
    virtual BOOL OnSysKeyDown(UINT, UINT, UINT) { return TRUE; }
    virtual BOOL OnSysKeyUp(UINT, UINT, UINT) { return TRUE; }
    virtual void OnDisplayChange() {}
    virtual BOOL OnMouseEnter() { return TRUE; }
    virtual void OnHoverUpdate(BOOL underMouse) { (void)underMouse; }
    virtual BOOL OnMouseLeave() { return TRUE; }
    virtual BOOL OnHighlight() { return TRUE; }
    virtual BOOL OnUnhighlight() { return TRUE; }
    // A child passes both to its parent, so closing a control closes its
    // top-level window. Code 1: closed by Escape or a right click.
    virtual BOOL Close(int code);
    virtual BOOL CanClose();
    virtual void OnCreate() {}
    virtual void OnWindowPosChanged(BOOL moved, BOOL sized) { (void)moved, (void)sized; }
    virtual void GetMinMaxSize(SDxMinMax* out);
    virtual void OnKillFocus() {}
    virtual void OnSetFocus() {}
    virtual void OnCommand(UINT id, UINT code, UINT param) { (void)id, (void)code, (void)param; }
    virtual void OnVScroll(int) {}
    virtual void OnHScroll(int) {}

    BOOL IsCreated() const { return m_pParent != NULL || m_pFirstChild != NULL; }
    BOOL IsWindowVisible() const { return IsCreated() && (m_dwState & kStateVisible) != 0; }
    BOOL IsEnabled() const { return IsCreated() && (m_dwState & kStateDisabled) == 0; }
    BOOL IsActive() const;
    BOOL IsChild() const { return m_nKind == kChild; }

    void Show(int cmd) { ShowWindow(cmd); }
    void EnableWindow(BOOL enable);
    void MoveWindow(const RECT* rc);
    void MoveWindowTo(int x, int y, int width, int height);
    void Activate();
    void SetActiveState(BOOL active);
    BOOL SetFocus();
    void SetCapture();
    void ReleaseCapture();
    void PostCommand(UINT id, UINT code, UINT param);
    void SendCommand(UINT id, UINT code, UINT param) { OnCommand(id, code, param); }
    CDxWindow* FindChild(UINT id) const;

    void GetWindowScreenRect(RECT* out) const;
    void GetClientScreenRect(RECT* out) const;
    void ClientToScreen(POINT* pt) const;
    void ScreenToClient(POINT* pt) const;
    void ScreenToWindow(POINT* pt) const;
    BOOL IsClientPoint(const POINT* clientPt);

    static CDxWindow* GetTopLevelParent(CDxWindow* window);
    void SetZOrder(CDxWindow* sibling);
    BOOL IsBelowSibling(const CDxWindow* sibling) const;
    void SetResizeEdges(UINT mask, BOOL on);
    void BeginMouseTrack(PFN_DX_TRACK_MSG msgProc, PFN_DX_TRACK_TICK tickProc, const void* data40);
    // Starts a caption drag or border resize at a press point; TRUE when one started.
    BOOL StartDragOrResize(const POINT* screenPt);

    void WalkChildrenPreOrder(PFN_DX_WALK proc, void* param);
    // Every descendant of kind 1 in pre-order, appended to out; owned
    // top-level windows are skipped with their subtrees.
    void CollectChildren(std::vector<CDxWindow*>& out);
    void WalkChildrenPostOrder(PFN_DX_WALK proc, void* param);

    UINT GetId() const { return m_nId; }
    UINT GetSerial() const { return m_nSerial; }
    CDxWindow* GetParent() const { return m_pParent; }
    CDxWindow* GetFirstChild() const { return m_pFirstChild; }
    CDxWindow* GetNextSibling() const { return m_pNextSibling; }
    CDxWindow* GetPrevSibling() const { return m_pPrevSibling; }
    CDxWindow* GetFocusChild() const { return m_pFocusChild; }
    int GetKind() const { return m_nKind; }
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetState() const { return m_dwState; }
    UINT GetResizeEdges() const { return m_nResizeEdges; }
    const RECT& GetWindowRect() const { return m_rcWindow; }
    const RECT& GetClientRect() const { return m_rcClient; }
    POINT GetClientOrigin() const { return m_ptClientOrigin; }
    int GetTabOrder() const { return m_nTabOrder; }
    UINT GetUserValue() const { return m_nUserValue; }
    void SetUserValue(UINT value) { m_nUserValue = value; }

protected:
    // The child links and fields that the manager walks.
    friend class CDxWindowManager;

    void ComputeClientArea();
    void UnlinkFromParent();
    void ReleaseOnHide();
    void SetDisabledBit(BOOL disabled);

    UINT m_nId;
    UINT m_nSerial;
    CDxWindow* m_pParent;
    CDxWindow* m_pPrevSibling;
    CDxWindow* m_pNextSibling;
    CDxWindow* m_pListOwner;
    CDxWindow* m_pFirstChild;
    CDxWindow* m_pFocusChild;
    int m_nKind;
    DWORD m_dwStyle;
    DWORD m_dwState;
    UINT m_nResizeEdges;
    RECT m_rcWindow;
    RECT m_rcClient;
    POINT m_ptClientOrigin;
    POINT m_ptSpare;
    int m_nTabOrder;
    UINT m_nUserValue;
};
