#include "platform/pch.h"

#include "ui/WindowManager.h"

#include "world/services/StandInLog.h"

CDxWindowManager* CDxWindowManager::GetInstance()
{
    static CDxWindowManager s_manager;
    return &s_manager;
}

CDxWindowManager* GetWindowManager() { return CDxWindowManager::GetInstance(); }

CDxWindowManager::CDxWindowManager()
    : m_pActiveWnd(NULL),
      m_pModalWnd(NULL),
      m_bKeyboardOwner(FALSE),
      m_bTakeKeys(FALSE),
      m_bTakeMouse(FALSE),
      m_bTabMoves(FALSE),
      m_bActive(FALSE),
      m_nWidth(0),
      m_nHeight(0)
{
}

void CDxWindowManager::Reset()
{
    m_pActiveWnd = NULL;
    m_pModalWnd = NULL;
    m_bKeyboardOwner = FALSE;
    StandInLogAdd("WindowManager.Reset");
}

void CDxWindowManager::Shutdown()
{
    Reset();
    StandInLogAdd("WindowManager.Shutdown");
}

void CDxWindowManager::SetScreenSize(int width, int height)
{
    if (width == m_nWidth && height == m_nHeight)
        return;
    m_nWidth = width;
    m_nHeight = height;
    StandInLogAdd("WindowManager.SetScreenSize(%d,%d)", width, height);
}

void CDxWindowManager::Relayout() { StandInLogAdd("WindowManager.Relayout"); }

void CDxWindowManager::SetActive(BOOL active)
{
    m_bActive = active;
    StandInLogAdd("WindowManager.SetActive(%d)", active ? 1 : 0);
}

void CDxWindowManager::Tick() { StandInLogAdd("WindowManager.Tick"); }
void CDxWindowManager::DrawWindows() { StandInLogAdd("DrawWindows"); }

BOOL CDxWindowManager::OnKeyDown(UINT key, UINT, UINT)
{
    StandInLogAdd("WindowManager.OnKeyDown(%u)", key);
    return m_bTakeKeys;
}

BOOL CDxWindowManager::OnKeyUp(UINT key, UINT, UINT)
{
    StandInLogAdd("WindowManager.OnKeyUp(%u)", key);
    return m_bTakeKeys;
}

BOOL CDxWindowManager::OnChar(UINT ch, UINT, UINT)
{
    StandInLogAdd("WindowManager.OnChar(%u)", ch);
    return m_bTakeKeys;
}

#define MRV_MOUSE_ENTRY(name)                                              \
    BOOL CDxWindowManager::name(UINT, POINT* point)                        \
    {                                                                      \
        StandInLogAdd("WindowManager." #name "(%ld,%ld)", point ? point->x : 0L, point ? point->y : 0L); \
        return m_bTakeMouse;                                               \
    }
MRV_MOUSE_ENTRY(OnLButtonDown)
MRV_MOUSE_ENTRY(OnLButtonUp)
MRV_MOUSE_ENTRY(OnLButtonDblClk)
MRV_MOUSE_ENTRY(OnRButtonDown)
MRV_MOUSE_ENTRY(OnRButtonUp)
MRV_MOUSE_ENTRY(OnRButtonDblClk)
MRV_MOUSE_ENTRY(OnMButtonDown)
MRV_MOUSE_ENTRY(OnMButtonUp)
MRV_MOUSE_ENTRY(OnMouseMove)
#undef MRV_MOUSE_ENTRY

BOOL CDxWindowManager::OnMouseWheel(UINT, short delta, POINT*)
{
    StandInLogAdd("WindowManager.OnMouseWheel(%d)", delta);
    return m_bTakeMouse;
}

BOOL CDxWindowManager::MoveTabFocus(BOOL forward)
{
    StandInLogAdd("WindowManager.MoveTabFocus(%d)", forward ? 1 : 0);
    return m_bTabMoves;
}
