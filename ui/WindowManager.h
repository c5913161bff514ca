// The window manager: the global state of the engine windows (active, focus,
// capture, hover and last-hit windows, the mouse tracker, the z-order and
// modal lists, the serial registry and the notification queue) and the only
// entry from the main frame into them. Every input handler answers whether
// the windows took the message; the frame passes a declined one to the scene.
// Main thread only.
#pragma once

#include <windows.h>

#include "ui/DxWindow.h"

class CDxWindowManager
{
public:
    static CDxWindowManager* GetInstance();

    // From the main frame. Points are in the main window's client area.
    static BOOL OnLButtonDown(UINT flags, const POINT* pt);
    static BOOL OnLButtonUp(UINT flags, const POINT* pt);
    static BOOL OnLButtonDblClk(UINT flags, const POINT* pt);
    static BOOL OnRButtonDown(UINT flags, const POINT* pt);
    static BOOL OnRButtonUp(UINT flags, const POINT* pt);
    static BOOL OnRButtonDblClk(UINT flags, const POINT* pt);
    static BOOL OnMButtonDown(UINT flags, const POINT* pt);
    static BOOL OnMButtonUp(UINT flags, const POINT* pt);
    static BOOL OnMouseMove(UINT flags, const POINT* pt);
    static BOOL OnMouseWheel(UINT flags, short delta, const POINT* pt);
    static BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags);
    static BOOL OnKeyUp(UINT vk, UINT repeat, UINT flags);
    static BOOL OnChar(UINT ch, UINT repeat, UINT flags);
    static BOOL OnTabKey(BOOL forward);
    static void OnActivateApp(BOOL active);
    static void Tick();
    static void DrawWindows();
    static void OnScreenSize(int cx, int cy);
    static void KeepWindowsOnScreen();
    static void Reset();
    static void Shutdown();
    // The platform window whose client area the pointer is read in for the
    // hover step; without one the hover step does not run.
    static void SetMainWindow(HWND hwnd);
    // The hover step for a pointer position (the per-frame step reads it
    // from the platform).
    static void UpdateHover(const POINT* pt);
    // The last pointer position of a mouse message or hover step, in the
    // main window's client area: what lists and menus hover-test against.
    static POINT GetCursorPoint();

    static CDxWindow* GetActiveWindow();
    static CDxWindow* GetFocus();
    static CDxWindow* GetCapture();
    static CDxWindow* GetHoverWindow();
    static CDxWindow* GetLastHit();
    static CDxWindow* GetModalWindow();
    static CDxWindow* GetMouseTracker();
    static CDxWindow* GetDesktopRoot();
    static void GetScreenRect(RECT* out);
    static CDxWindow* GetKeyboardTarget();
    static CDxWindow* FindWindow(UINT id);
    static CDxWindow* FindWindowAt(const POINT* pt);
    static CDxWindow* GetMouseTarget(const POINT* pt, BOOL activate);
    static CDxWindow* WindowFromPoint(const POINT* pt);
    static BOOL ChildFromPoint(const POINT* pt, CDxWindow* w, CDxWindow** out);
    static BOOL CloseTopWindow();
    static BOOL MoveFocus(BOOL forward);

    // From the windows.
    static BOOL SetActive(CDxWindow* w, BOOL active);
    static BOOL SetFocus(CDxWindow* w);
    static void SetCapture(CDxWindow* w);
    static void ReleaseCapture(CDxWindow* w);
    static void BeginMouseTrack(CDxWindow* w, PFN_DX_TRACK_MSG msgProc, PFN_DX_TRACK_TICK tickProc,
                                const void* data40);
    static void EndMouseTrack(CDxWindow* w);
    static void PostCommand(CDxWindow* w, UINT id, UINT code, UINT param);
    static void CancelCommand(CDxWindow* w, UINT id, UINT code);
    static void CancelCommandByParam(CDxWindow* w, UINT id, UINT param);
    static BOOL IsRegistered(UINT serial);
    static CDxWindow* LookupSerial(UINT serial);
    // The last serial given; the next window gets the one after it.
    static void SetLastSerial(UINT serial);
    static int GetPendingCommandCount();

    // The window tree's bookkeeping (engine windows only).
    static void Register(CDxWindow* w);
    static void Unregister(CDxWindow* w);
    static void InsertZOrder(CDxWindow* w);
    static void PushModal(CDxWindow* w);
    static void RemoveModal(CDxWindow* w);
    // Drops the active, focus, last-hit and capture references and the
    // z-order entry of a window that leaves the tree.
    static void ForgetWindow(CDxWindow* w);
    // Hide or destruction: focus, capture, tracking and hover of the window.
    static void ReleaseWindow(CDxWindow* w);
    static void ClearFocusChildOf(CDxWindow* w);

private:
    CDxWindowManager() {}
};

inline CDxWindowManager* GetWindowManager() { return CDxWindowManager::GetInstance(); }
