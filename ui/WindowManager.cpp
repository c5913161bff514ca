#include "platform/pch.h"

#include "ui/WindowManager.h"

#include "world/services/ServiceCallObserver.h"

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
    NotifyServiceCall("WindowManager.Reset");
}

void CDxWindowManager::Shutdown()
{
    Reset();
    NotifyServiceCall("WindowManager.Shutdown");
}

void CDxWindowManager::SetScreenSize(int width, int height)
{
    if (width == m_nWidth && height == m_nHeight)
        return;
    m_nWidth = width;
    m_nHeight = height;
    NotifyServiceCall("WindowManager.SetScreenSize(%d,%d)", width, height);
}

void CDxWindowManager::Relayout() { NotifyServiceCall("WindowManager.Relayout"); }

void CDxWindowManager::SetActive(BOOL active)
{
    m_bActive = active;
    NotifyServiceCall("WindowManager.SetActive(%d)", active ? 1 : 0);
}

void CDxWindowManager::Tick() { NotifyServiceCall("WindowManager.Tick"); }
void CDxWindowManager::DrawWindows() { NotifyServiceCall("DrawWindows"); }

namespace
{
// No window exists yet to take an event.
BOOL TakesKeys() { return AnswerServiceQuery("WindowManager.TakesKeys", FALSE); }
BOOL TakesMouse() { return AnswerServiceQuery("WindowManager.TakesMouse", FALSE); }
}  // namespace

BOOL CDxWindowManager::OnKeyDown(UINT key, UINT, UINT)
{
    NotifyServiceCall("WindowManager.OnKeyDown(%u)", key);
    return TakesKeys();
}

BOOL CDxWindowManager::OnKeyUp(UINT key, UINT, UINT)
{
    NotifyServiceCall("WindowManager.OnKeyUp(%u)", key);
    return TakesKeys();
}

BOOL CDxWindowManager::OnChar(UINT ch, UINT, UINT)
{
    NotifyServiceCall("WindowManager.OnChar(%u)", ch);
    return TakesKeys();
}

#define MRV_MOUSE_ENTRY(name)                                              \
    BOOL CDxWindowManager::name(UINT, POINT* point)                        \
    {                                                                      \
        NotifyServiceCall("WindowManager." #name "(%ld,%ld)", point ? point->x : 0L, point ? point->y : 0L); \
        return TakesMouse();                                             \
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
    NotifyServiceCall("WindowManager.OnMouseWheel(%d)", delta);
    return TakesMouse();
}

BOOL CDxWindowManager::MoveTabFocus(BOOL forward)
{
    NotifyServiceCall("WindowManager.MoveTabFocus(%d)", forward ? 1 : 0);
    return AnswerServiceQuery("WindowManager.TabMoves", FALSE);
}
