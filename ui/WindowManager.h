// The window manager of the in-game windows, as far as the frame and the
// application drive it: the per-frame step, drawing, keyboard and mouse entry
// points that answer "taken", the tab focus, the modal state and the screen
// size. A minimal version that tells a service-call observer what it is asked
// until the window system is built; no window takes an event.
#pragma once

class CDxWindow;

class CDxWindowManager
{
public:
    static CDxWindowManager* GetInstance();

    CDxWindowManager();

    void Reset();
    void Shutdown();
    void SetScreenSize(int width, int height);
    void OnScreenSize(int width, int height) { SetScreenSize(width, height); }
    void Relayout();
    void SetActive(BOOL active);
    void OnActivateApp(BOOL active) { SetActive(active); }
    BOOL HasKeyboardOwner() const { return m_bKeyboardOwner; }
    CDxWindow* GetKeyboardTarget() const { return m_bKeyboardOwner ? m_pActiveWnd : NULL; }
    CDxWindow* GetActiveWnd() const { return m_pActiveWnd; }
    CDxWindow* GetActiveWindow() const { return m_pActiveWnd; }
    CDxWindow* GetModalWindow() const { return m_pModalWnd; }
    BOOL HasModal() const { return m_pModalWnd != NULL; }

    void Tick();
    void DrawWindows();

    // Non-zero when a window took the event.
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags);
    BOOL OnKeyUp(UINT key, UINT repeat, UINT flags);
    BOOL OnChar(UINT ch, UINT repeat, UINT flags);
    BOOL OnLButtonDown(UINT flags, POINT* point);
    BOOL OnLButtonUp(UINT flags, POINT* point);
    BOOL OnLButtonDblClk(UINT flags, POINT* point);
    BOOL OnRButtonDown(UINT flags, POINT* point);
    BOOL OnRButtonUp(UINT flags, POINT* point);
    BOOL OnRButtonDblClk(UINT flags, POINT* point);
    BOOL OnMButtonDown(UINT flags, POINT* point);
    BOOL OnMButtonUp(UINT flags, POINT* point);
    BOOL OnMouseMove(UINT flags, POINT* point);
    BOOL OnMouseWheel(UINT flags, short delta, POINT* point);
    // 0 when no window has the focus.
    BOOL MoveTabFocus(BOOL forward);

    // The windows the queries answer with (the real manager finds them in
    // its window tree).
    CDxWindow* m_pActiveWnd;
    CDxWindow* m_pModalWnd;
    BOOL m_bKeyboardOwner;
    BOOL m_bActive;
    int m_nWidth;
    int m_nHeight;
};

CDxWindowManager* GetWindowManager();
